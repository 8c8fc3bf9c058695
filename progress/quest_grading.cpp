// The medal total of a quest's chain, the continue snapshots and the grading
// of a quest run that ended in a clear or in a game over.
#include "progress/quest_grading.h"

#include <algorithm>
#include <cstring>

#include "files/progress_counters.h"
#include "files/quest_file.h"
#include "files/stage_file.h"
#include "frontend/stage_result.h"
#include "play/field.h"
#include "play/pickups.h"
#include "play/player.h"
#include "play/run_state.h"
#include "play/stage_loaders.h"
#include "progress/quest_tables.h"
#include "progress/saved_state.h"
#include "shell/frame_loop.h"

int32_t ResultRank = RANK_E;
RankStamp ResultRankStamp = {0, 255, 0, 0};

// Medals outside the field are left out, since counting them would put a full medal grade out of
// reach.
int CountPlacedMedals() {
    int medals = 0;
    for (const ItemPlacement& item : StageItems)   // the same medals the field places
        if (item.used == 1 && item.kind == PICKUP_MEDAL && item.column < FIELD_COLUMNS && item.row < FIELD_ROWS)
            ++medals;
    return medals;
}

// Everything but the quest and stage is copied from the live run, so the snapshot describes the
// moment of the call.
void TakeContinueSnapshot(ContinueSnapshot& s, uint8_t quest, uint8_t stage) {
    s.valid = 1;
    s.quest = quest;
    s.stage = stage;
    s.difficulty = Difficulty;
    s.gameSpeed = GameSpeed;
    s.equipment[0] = PlayerEquipment[0];
    s.equipment[1] = PlayerEquipment[1];
    s.nightmare = NightmareMode;
    s.playerCount = PlayerCount;
    for (int p = 0; p < 2; ++p) {
        s.lives[p] = Players[p].lives;
        s.magic[p] = Players[p].magic;
    }
    s.damage = QuestDamageTaken;
    s.medals = QuestMedalsCollected;
    s.medalTotal = QuestMedalTotal;
    s.reserved2 = 0;
    s.seconds = QuestSeconds;
    // continuesUsed counts on: it is the run's own counter.
}

namespace {

constexpr int32_t FULL_GRADE = 10;

// The score entry of the quest being played; none outside the tables (and for
// custom quests, which pay no gold).
const QuestScoreEntry* PlayedQuestScores() {
    if (GameType == GAME_QUEST && QuestIndex >= 0 && QuestIndex < QUEST_COUNT)
        return &QuestScoreParams[QuestIndex];
    if (GameType == GAME_SPECIAL_QUEST && SpecialQuestIndex >= 0 && SpecialQuestIndex < QUEST_COUNT)
        return &SpecialQuestScoreParams[SpecialQuestIndex];
    return nullptr;
}

// A Difficulty above 2 falls back to slot 0, which keeps the index inside the three-entry reward
// arrays.
int DifficultySlot() { return Difficulty <= 2 ? Difficulty : 0; }

// The 64-bit parameter lets callers multiply and add first and cap afterwards, without overflowing
// 32 bits on the way.
int32_t ClampGold(int64_t gold) { return static_cast<int32_t>(std::clamp<int64_t>(gold, 0, GOLD_MAX)); }

// For quest index 1 at Difficulty 2 a medal pays 5, so 7 medals give 35 gold.
int32_t MedalGold(const QuestScoreEntry* e) {
    if (e == nullptr) return 0;
    return ClampGold(int64_t{QuestMedalsCollected} * e->medalReward[DifficultySlot()]);
}

// The rows every quest result counts up, from 0 toward the run's figures.
void StartQuestResultRows() {
    ResultStep = 0;
    ResultStepDelay = 0;
    for (CountUpValue* row : {&ResultLife, &ResultMedals, &ResultTime, &ResultMagic, &ResultMedalGold, &ResultGoldGained})
        row->shown = 0;
    // The total counts up from the gold already owned, unlike the other rows, which start at 0.
    ResultGoldTotal.shown = Gold;
    ResultLife.target = QuestDamageTaken;
    ResultMedals.target = QuestMedalsCollected;
    ResultTime.target = QuestSeconds;
    ResultMagic.target = 0;
}

// Only the total is capped against the gold owned. A player already at GOLD_MAX still sees the
// full gain in its own row, while the total stays put.
void SetResultGold(int32_t medalGold, int32_t gained) {
    ResultMedalGold.target = medalGold;
    ResultGoldGained.target = gained;
    ResultGoldTotal.target = ClampGold(int64_t{Gold} + gained);
}

// Each point of damage over par costs one grade: with a par of 5, damage 8 gives 7, and 15 or more
// gives 0.
int32_t DamageGrade(int32_t damage, int32_t par) {
    const int64_t over = int64_t{damage} - par;
    if (over <= 0) return FULL_GRADE;
    return over < FULL_GRADE ? FULL_GRADE - static_cast<int32_t>(over) : 0;
}

// A quest without medals earns the full grade, which also avoids dividing by zero. Otherwise the
// percentage is rounded down to tens: 7 of 9 is 77 percent and gives 7.
int32_t MedalGrade(int32_t taken, int32_t total) {
    if (total < 1) return FULL_GRADE;
    const int64_t percent = int64_t{taken} * 100 / total;
    if (percent >= 100) return FULL_GRADE;
    return percent < 0 ? 0 : static_cast<int32_t>(percent / 10);
}

// The percentage is truncated before it is graded. With a par of 300, 302 seconds still count as
// 100 percent and give 10, while 303 seconds are 101 percent and give 9. A par of 0 or less gives
// no points.
int32_t TimeGrade(int32_t seconds, int32_t par) {
    if (par <= 0) return 0;
    const int64_t percent = int64_t{seconds} * 100 / par;
    if (percent <= 100) return FULL_GRADE;
    if (percent > 190) return 0;
    return FULL_GRADE - static_cast<int32_t>((percent - 91) / 10);   // 101-110 give 9, ..., 181-190 give 1
}

// The two parts add up, so Difficulty 2 in nightmare mode brings the maximum of 30.
int32_t DifficultyBonus() {
    int32_t bonus = Difficulty == 1 ? 10 : Difficulty == 2 ? 15 : 0;
    if (NightmareMode == 1) bonus += 15;
    return bonus;
}

// The three grades give at most 30 and the bonus another 30. Without any bonus a perfect run
// therefore stops at the floor of 26, three ranks below SSS. The subtraction needs the rank values
// to be consecutive.
int32_t RankForScore(int32_t score) {
    static const int32_t floors[] = {59, 52, 36, 26, 20, 14, 8};   // SSS down to D
    for (int i = 0; i < 7; ++i)
        if (score >= floors[i]) return RANK_SSS - i;
    return RANK_E;
}

// Values too large for the 16-bit record are held at its maximum; a wrap could turn them negative,
// which reads as no record.
int16_t AsRecordValue(int32_t value) { return static_cast<int16_t>(std::clamp<int32_t>(value, 0, INT16_MAX)); }

// Records only improve; a negative stored value counts as none.
void KeepBetterRecords(QuestClearRecord& clear, QuestBestRecord& best) {
    // Each figure is compared separately, so a record can combine the rank of one run with the
    // time of another.
    if (ResultRank >= clear.bestRank) clear.bestRank = static_cast<uint8_t>(ResultRank);
    const int16_t time = AsRecordValue(QuestSeconds);
    const int16_t medals = AsRecordValue(QuestMedalsCollected);
    const int16_t damage = AsRecordValue(QuestDamageTaken);
    if (best.time < 0 || time <= best.time) best.time = time;
    if (best.medals < 0 || medals >= best.medals) best.medals = medals;
    if (best.damage < 0 || damage <= best.damage) best.damage = damage;
    best.graded = 0;
}

// Each stage has to be read before its name is checked and its medals counted, because both come
// from the current stage data. That data is overwritten on the way. The first entry that is empty,
// unreadable or wrongly named ends the walk, and the medals counted so far stay in the total.
template <int Slots>
void TotalChainMedals(const QuestStageEntry (&chain)[Slots]) {
    for (const QuestStageEntry& entry : chain) {
        if (entry.file[0] == '\0' || !ReadBuiltInStage(entry.file)) return;
        if (std::strncmp(entry.code, CurrentStageHeader.name, STAGE_NAME_BYTES) != 0) return;
        QuestMedalTotal += CountPlacedMedals();
        if (entry.last == 1) return;
    }
}

}  // namespace

// The total is cleared before the range check, so an index outside the table leaves 0, which
// MedalGrade answers with the full grade.
void LoadQuestStageChain(int32_t quest) {
    QuestMedalTotal = 0;
    if (quest >= 0 && quest < QUEST_COUNT) TotalChainMedals(QuestStageTable[quest]);
}

void LoadSpecialQuestStageChain(int32_t quest) {
    QuestMedalTotal = 0;
    if (quest >= 0 && quest < QUEST_COUNT) TotalChainMedals(SpecialQuestStageTable[quest]);
}

void SaveQuestContinue() {
    if (QuestFlowActive != 1 || GameType != GAME_QUEST) return;
    TakeContinueSnapshot(QuestContinue, static_cast<uint8_t>(QuestIndex), QuestStageIndex);
}

// Hit points have no place in ContinueSnapshot, so they are kept beside it and must be saved in
// the same call.
void SaveSpecialQuestContinue() {
    if (QuestFlowActive != 1 || GameType != GAME_SPECIAL_QUEST) return;
    TakeContinueSnapshot(SpecialQuestContinue, static_cast<uint8_t>(SpecialQuestIndex), QuestStageIndex);
    SpecialQuestContinueHp[0] = PlayerHp[0];
    SpecialQuestContinueHp[1] = PlayerHp[1];
}

// ResultRank has to be set before the records are updated, since KeepBetterRecords reads it.
void GradeQuestClear() {
    StartQuestResultRows();
    ResultRankStamp = {0, 255, 0, 0};

    const QuestScoreEntry* e = PlayedQuestScores();
    const int32_t medalGold = MedalGold(e);
    // Quest index 1 at Difficulty 0 with 10 medals pays 200 + 30 = 230 gold.
    const int32_t gained = e == nullptr ? 0 : ClampGold(int64_t{e->baseReward[DifficultySlot()]} + medalGold);
    SetResultGold(medalGold, gained);

    // A custom quest's targets come with its quest file, kept to the editor's ranges.
    const bool custom = GameType == GAME_CUSTOM_QUEST;
    const int32_t parDamage = e != nullptr ? e->parDamage : custom ? std::min<int32_t>(CustomQuestTargetDamage, 100) : 0;
    const int32_t parTime = e != nullptr ? e->parTime : custom ? std::clamp<int32_t>(CustomQuestTargetTime, 0, 10000) : 0;
    const int32_t score = DamageGrade(QuestDamageTaken, parDamage) + MedalGrade(QuestMedalsCollected, QuestMedalTotal) +
                          TimeGrade(QuestSeconds, parTime) + DifficultyBonus();
    ResultRank = RankForScore(score);

    // Row 1 holds two-player records; any other player count goes to row 0.
    const int players = PlayerCount == 2 ? 1 : 0;
    if (GameType == GAME_QUEST && e != nullptr)
        KeepBetterRecords(QuestClearRecords[players][QuestIndex], QuestBestRecords[players][QuestIndex]);
    else if (GameType == GAME_SPECIAL_QUEST && e != nullptr)
        KeepBetterRecords(SpecialQuestClearRecords[players][SpecialQuestIndex],
                          SpecialQuestBestRecords[players][SpecialQuestIndex]);
}

// Rank, stamp and records are left untouched. The medal gold is the whole gain, so the same figure
// fills both rows.
void ComputeQuestFailResult() {
    StartQuestResultRows();
    const int32_t medalGold = MedalGold(PlayedQuestScores());   // no base reward for a failed run
    SetResultGold(medalGold, medalGold);
}
