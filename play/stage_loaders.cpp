// The loaders that start every stage of play: the listed stages of simple,
// custom and battle play and the built-in stages of the data folder.
#include "modes/endless.h"
#include "modes/survival.h"
#include "play/stage_loaders.h"

#include <cstring>

#include "files/progress_counters.h"
#include "files/quest_file.h"
#include "files/stage_list.h"
#include "frontend/main_menu.h"
#include "progress/carry_over.h"
#include "progress/quest_grading.h"
#include "progress/quest_tables.h"
#include "play/damage.h"
#include "play/field.h"
#include "play/player.h"
#include "play/run_state.h"
#include "shell/frame_loop.h"
#include "shell/screen_wipe.h"
#include "shell/sound.h"

// Brings a stage into play from the stage list, the data folder or a custom quest file, for a new
// run, a next stage or a continue. The usual path checks the index, reads the file, resets the
// players, starts the stage and wipes to the play screen; a failure wipes to the main menu
// instead. Because starting a stage resets the players, values that carry over are saved before
// the load and restored after it, and a snapshot's values are written only after it. Indices,
// player count and settings, in contrast, must be in place before the load.
const char* const SurvivalStageFiles[SURVIVAL_STAGE_COUNT] = {
    "survival1.qxsd",
    "survival2.qxsd",
    "survival3.qxsd",
    "survival4.qxsd",
};

// One player reads entries 0-7 by variant, two players entries 4-11.
const char* const EndlessStageFiles[ENDLESS_STAGE_FILE_COUNT] = {
    "tower1.qxsd",        "tower2.qxsd",        "tower3.qxsd",        "tower4.qxsd",
    "tower1_Battle.qxsd", "tower2_Battle.qxsd", "tower3_Battle.qxsd", "tower4_Battle.qxsd",
    "tower1.qxsd",        "tower2.qxsd",        "tower3.qxsd",        "tower4.qxsd",
};

namespace {

// Expects the stage to have been read already. Any player values set before this call are lost to
// the reset.
void StartLoadedStage() {
    ResetPlayersForStage();
    StartStage();
    BeginScreenTransition(0, TRANSITION_COVER, SCREEN_PLAY);
}

// A stage that cannot be read sends the player back to the main menu.
void FailStageLoad() {
    MainMenuCursor = 0;
    BeginScreenTransition(0, TRANSITION_COVER, SCREEN_MAIN_MENU);
    QueueSound(SOUND_SE_CANCEL, 100);
}

}  // namespace

// A built-in stage from the data folder, all seven blocks, official signature
// only; a short or broken file is refused whole.
bool ReadBuiltInStage(const char* fileName) {
    static const char folder[] = "\\Data\\Quest\\";
    size_t directory = std::strlen(ProgramDirectory), name = std::strlen(fileName);
    char path[STAGE_PATH_BYTES];
    // The folder's size includes its terminator, which is taken off, and the name's own is added:
    // a directory of 20 characters with "tower1.qxsd" needs 20 + 12 + 11 + 1 = 44 bytes. A path
    // that does not fit is refused, not cut short.
    if (directory + sizeof folder - 1 + name + 1 > sizeof path) return false;
    std::memcpy(path, ProgramDirectory, directory);
    std::memcpy(path + directory, folder, sizeof folder - 1);
    // The extra byte copies the name's terminator, which ends the whole path.
    std::memcpy(path + directory + sizeof folder - 1, fileName, name + 1);
    return LoadStageFile(path, STAGE_FILE_OFFICIAL, true) == FILE_OK;
}

// Reports failure to the caller and starts no wipe either way, so the caller has to change the
// screen.
bool LoadListedStage(int32_t entry, int32_t kind) {
    if (entry < 0 || entry >= STAGE_LIST_SIZE) return false;
    // Checked as a plain number, so that the cast below can only give a known file kind.
    if (kind < STAGE_FILE_CUSTOM || kind > STAGE_FILE_EITHER) return false;
    CurrentListEntry = entry;
    if (LoadStageFile(StageList[entry].path, static_cast<StageFileKind>(kind), true) != FILE_OK) return false;
    // Reached only after a good read: a failed one leaves the earlier record in place, though
    // CurrentListEntry already names the new entry.
    CurrentStageRecord = ListedStageRecords[entry];
    ResetPlayersForStage();
    StartStage();
    return true;
}

void LoadNextListStage() {
    ++StageListIndex;
    CurrentListEntry = StageListIndex;
    // Has to come before StartLoadedStage, whose reset would otherwise be what gets saved.
    BackupPlayerVitals();
    const int32_t entry = StageListIndex;
    // Simple play accepts official stages only, while other types also take custom ones.
    const StageFileKind kind = GameType == GAME_SIMPLE ? STAGE_FILE_OFFICIAL : STAGE_FILE_EITHER;
    // Running past the end of the list is handled like an unreadable file. The bounds are tested
    // first, so StageList is never read outside its filled part.
    if (entry >= 0 && entry < StageListCount && LoadStageFile(StageList[entry].path, kind, true) == FILE_OK) {
        CurrentStageRecord = ListedStageRecords[entry];
        StartLoadedStage();
    } else {
        FailStageLoad();
    }
    // The players go on with what they had at the end of the stage just cleared.
    RestorePlayerVitals();
    // The load reset both players, so one who was out is knocked out again here, judged by the
    // restored values after the clamp.
    for (int player = 0; player < 2; ++player) {
        ClampPlayerLife(player);
        if (Players[player].lives == 0 || (CombatRules != 0 && PlayerHp[player] == 0))
            SetPlayerAction(player, ACT_KO);
    }
}

void LoadSurvivalStage() {
    if (SurvivalStage >= SURVIVAL_STAGE_COUNT || !ReadBuiltInStage(SurvivalStageFiles[SurvivalStage])) {
        FailStageLoad();
        return;
    }
    // The mode and its session change only once the file has been read; a failed load leaves them
    // as they were.
    GameType = GAME_SURVIVAL;
    SurvivalActive = 1;
    ResetSurvivalSession();
    StartLoadedStage();
}

void LoadEndlessStage() {
    // Variant 3 gives entry 3 for one player and entry 3 + 4 = 7 for two; variant 7 with two
    // players gives 11, the last entry.
    const int32_t file = EndlessVariant + (PlayerCount == 2 ? 4 : 0);
    // The variant needs its own limit: for one player, variant 8 would pass the table check as
    // entry 8.
    if (EndlessVariant > 7 || file >= ENDLESS_STAGE_FILE_COUNT || !ReadBuiltInStage(EndlessStageFiles[file])) {
        FailStageLoad();
        return;
    }
    GameType = GAME_ENDLESS;
    EndlessActive = 1;
    ResetEndlessSession();
    StartLoadedStage();
}

void LoadQuestStage() {
    // The indices come from a save's snapshot too: outside the table nothing loads.
    if (QuestIndex < 0 || QuestIndex >= QUEST_COUNT || QuestStageIndex >= QUEST_STAGE_SLOTS ||
        QuestStageTable[QuestIndex][QuestStageIndex].file[0] == '\0' ||
        !ReadBuiltInStage(QuestStageTable[QuestIndex][QuestStageIndex].file)) {
        FailStageLoad();
        return;
    }
    StartLoadedStage();
}

void LoadSpecialQuestStage() {
    // The index tests stand first because || stops at the first that holds, so the table is not
    // read outside its bounds.
    if (SpecialQuestIndex < 0 || SpecialQuestIndex >= QUEST_COUNT || QuestStageIndex >= SPECIAL_QUEST_STAGE_SLOTS ||
        SpecialQuestStageTable[SpecialQuestIndex][QuestStageIndex].file[0] == '\0' ||
        !ReadBuiltInStage(SpecialQuestStageTable[SpecialQuestIndex][QuestStageIndex].file)) {
        FailStageLoad();
        return;
    }
    StartLoadedStage();
}

namespace {

void ResetQuestRunCounters() {
    QuestDamageTaken = 0;
    QuestMedalsCollected = 0;
    QuestMedalTotal = 0;
    QuestSeconds = 0;
}

// A snapshot names a stage of the tables and settings the game has; one that
// does not (a broken save) cannot be continued from.
bool IsSnapshotPlayable(const ContinueSnapshot& s, int stageCount) {
    // The stage counts from 0, so a quest of 5 stages accepts 0 to 4. Speeds 0 to 3 are the ones
    // PlayRateForSpeed has a rate for.
    return s.valid == 1 && s.stage < stageCount && s.difficulty <= 2 && s.gameSpeed <= 3 && s.nightmare <= 1 &&
           (s.playerCount == 1 || s.playerCount == 2);
}

// Must run before the quest loaders, which pick the file by QuestStageIndex.
void TakeSnapshotSettings(const ContinueSnapshot& s) {
    QuestStageIndex = s.stage;
    Difficulty = s.difficulty;
    GameSpeed = s.gameSpeed;
    NightmareMode = s.nightmare;
    PlayerCount = s.playerCount;
    QuestFlowActive = 1;
}

// The run goes on with the snapshot's counters; the medals taken count from 0.
void TakeSnapshotRun(const ContinueSnapshot& s) {
    // Must run after the load, which would reset the lives and magic written here.
    QuestDamageTaken = s.damage;
    QuestMedalTotal = s.medalTotal;
    QuestSeconds = s.seconds;
    for (int p = 0; p < 2; ++p) {
        Players[p].lives = static_cast<int8_t>(s.lives[p]);
        Players[p].magic = static_cast<int8_t>(s.magic[p]);
    }
    QuestMedalsCollected = 0;
}

// Holds at INT32_MAX, since going past it would overflow a signed number.
void CountContinue(int32_t& used) {
    if (used < INT32_MAX) ++used;
}

}  // namespace

void StartQuest(int32_t quest) {
    ResetQuestRunCounters();
    QuestStageIndex = 0;
    QuestFlowActive = 1;
    GameType = GAME_QUEST;
    LoadQuestStageChain(quest);
    LoadQuestStage();
    // A new run gives up the old continue. The first stage saves no snapshot, so there is nothing
    // to continue from until the second one begins.
    QuestContinue.valid = 0;
    QuestContinuesUsed = 0;
}

void StartSpecialQuest(int32_t quest) {
    ResetQuestRunCounters();
    QuestStageIndex = 0;
    QuestFlowActive = 1;
    GameType = GAME_SPECIAL_QUEST;
    LoadSpecialQuestStageChain(quest);
    LoadSpecialQuestStage();
    SpecialQuestContinue.valid = 0;
    SpecialQuestContinuesUsed = 0;
}

void ContinueQuest() {
    // A reference to the live snapshot and not a copy: nothing may change it before
    // TakeSnapshotRun reads it at the end.
    const ContinueSnapshot& s = QuestContinue;
    if (Hourglasses < 1 || !IsSnapshotPlayable(s, CountQuestStages(s.quest))) {
        QueueSound(SOUND_SE_CANCEL, 100);
        return;
    }
    // Paid only after the checks, so a refused continue costs nothing.
    --Hourglasses;
    QuestIndex = static_cast<int8_t>(s.quest);
    TakeSnapshotSettings(s);
    GameType = GAME_QUEST;
    CountContinue(QuestContinuesUsed);
    LoadQuestStage();
    TakeSnapshotRun(s);
}

void ContinueSpecialQuest() {
    const ContinueSnapshot& s = SpecialQuestContinue;
    if (Hourglasses < 1 || !IsSnapshotPlayable(s, CountSpecialQuestStages(s.quest))) {
        QueueSound(SOUND_SE_CANCEL, 100);
        return;
    }
    --Hourglasses;
    SpecialQuestIndex = static_cast<int8_t>(s.quest);
    TakeSnapshotSettings(s);
    GameType = GAME_SPECIAL_QUEST;
    CountContinue(SpecialQuestContinuesUsed);
    LoadSpecialQuestStage();
    TakeSnapshotRun(s);
    // HP is kept apart from the snapshot and, like the lives, is written after the load's reset.
    PlayerHp[0] = SpecialQuestContinueHp[0];
    PlayerHp[1] = SpecialQuestContinueHp[1];
}

void BeginCustomQuestPlay() {
    GameType = GAME_CUSTOM_QUEST;
    ResetQuestRunCounters();
    CustomQuestStage = 0;
    QuestFlowActive = 1;
    CountCustomQuestMedals();
}

void LoadCustomStage() {
    if (LoadQuestFile(CustomQuestPath, CustomQuestStage) != FILE_OK) {
        FailStageLoad();
        return;
    }
    StartLoadedStage();
}

void StartCustomQuest() {
    // The record file may come from anywhere: its snapshot must name a stage of this quest.
    const ContinueSnapshot& s = CustomQuestContinue;
    if (!IsSnapshotPlayable(s, CustomQuestStageCount)) {
        QueueSound(SOUND_SE_CANCEL, 100);
        return;
    }
    // Goes first, because it sets the stage to 0 and clears the counters that the snapshot then
    // fills. No hourglass is taken for a custom quest.
    BeginCustomQuestPlay();
    // A quest number outside the table becomes 0 and does not stop the continue, since the stage
    // is chosen by CustomQuestStage.
    QuestIndex = static_cast<int8_t>(s.quest < QUEST_COUNT ? s.quest : 0);
    CustomQuestStage = s.stage;
    Difficulty = s.difficulty;
    GameSpeed = s.gameSpeed;
    NightmareMode = s.nightmare;
    PlayerCount = s.playerCount;
    // Counted inside the snapshot itself, unlike the built-in quests, which have counters of their
    // own.
    CountContinue(CustomQuestContinue.continuesUsed);
    LoadCustomStage();
    TakeSnapshotRun(s);
    PlayerHp[0] = CustomQuestContinueHp[0];
    PlayerHp[1] = CustomQuestContinueHp[1];
}

void AdvanceCustomQuest() {
    ++CustomQuestStage;
    // With 5 stages, clearing stage 4 moves the number to 5 and the quest is graded without
    // another load.
    if (CustomQuestStage >= CustomQuestStageCount) {
        GradeQuestClear();
        BeginScreenTransition(0, TRANSITION_COVER, SCREEN_RESULTS);
        return;
    }
    BackupPlayerVitals();
    LoadCustomStage();
    RestorePlayerVitals();
    for (int p = 0; p < 2; ++p)
        if (Players[p].lives == 0) ShareLifeWithPartner(p);
}
