/*
 * Puts the listed game globals back to the bytes they held at program start, so that many tests
 * can share one process and one started headless game. A single macro list gives each global's
 * name, address and size. A snapshot is those bytes joined in list order, and every copy or
 * comparison walks the same order. One snapshot holds the values from program start, and a second
 * holds the values after start-up, with a flag for each global that start-up altered.
 * ResetGameGlobals restores the first and marks a start-up as due; EnsurePlayKit, called after it,
 * then replays the second by copying, or really starts the program when no usable kit is running.
 */
#include "game_reset.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "editor/editor.h"
#include "enemies/enemy_pool.h"
#include "enemies/generators.h"
#include "modes/battle.h"
#include "modes/endless.h"
#include "modes/survival.h"
#include "enemies/shots.h"
#include "files/archive_reader.h"
#include "files/progress_counters.h"
#include "files/quest_file.h"
#include "files/replay_file.h"
#include "files/stage_file.h"
#include "files/stage_list.h"
#include "frontend/control_settings_page.h"
#include "frontend/ending.h"
#include "frontend/museum.h"
#include "frontend/event_script.h"
#include "frontend/game_settings.h"
#include "frontend/item_shop.h"
#include "frontend/battle_result.h"
#include "frontend/main_menu.h"
#include "frontend/message_box.h"
#include "frontend/notices.h"
#include "frontend/player_setup.h"
#include "frontend/stage_result.h"
#include "frontend/stage_select.h"
#include "frontend/talk_stories.h"
#include "frontend/title.h"
#include "program_folder.h"
#include "platform/kit.h"
#include "platform/testing.h"
#include "play/damage.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/pickups.h"
#include "play/play_input.h"
#include "play/player.h"
#include "play/replay_log.h"
#include "play/run_state.h"
#include "play/stage_flow.h"
#include "play/stage_messages.h"
#include "play/status_strip.h"
#include "progress/carry_over.h"
#include "progress/play_clock.h"
#include "progress/quest_grading.h"
#include "progress/rewards.h"
#include "progress/saved_state.h"
#include "shell/drawing.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/screen_wipe.h"
#include "shell/sound.h"

namespace {

// Every global the game changes while it runs, by folder and file. A new global
// goes here too (the test GameReset.EveryGameGlobalIsPutBack names any missed).
#define GAME_GLOBALS(X)                                                                          \
    /* shell/frame_loop */                                                                       \
    X(ScreenMode) X(TargetTicksPerSecond) X(PlayTicksPerSecond) X(SubStepsPerFrame)               \
    X(SubStepIndex) X(TextRevealCount) X(TextRevealDelay) X(TextRevealTick) X(TextRevealForced)   \
    X(QuitRequest) X(ProgramDirectory) X(FrameStartTime) X(FrameCorrectionCounter) X(GameType)    \
    X(PlayerCount) X(ReplayPlayerCount) X(ReplayDifficulty) X(ReplayGameSpeed) X(ReplayNightmare) \
    /* editor/editor_state */                                                                   \
    X(EditorTool) X(EditorMenuFocus) X(EditorPaletteOpen) X(EditorHelpShown) X(EditorLayersHidden) \
    X(EditorBackgroundOnly) X(StageSettingsOpen) X(QuestSettingsOpen) X(QuestStageListOpen)       \
    X(TestPlaySetupOpen) X(GeneratorPanelOpen) X(EditorRowCursor) X(EditorCursorX)               \
    X(EditorCursorY) X(QuestStageCursor) X(BlockClipboard) X(BackgroundTileClipboard)            \
    X(EnemyClipboard) X(ItemClipboard) X(GeneratorClipboard) X(BackdropObjectClipboard)          \
    X(GeneratorTemplate) X(EditorStageFilePath)                                                  \
    /* files/quest_file_state */                                                                \
    X(CustomQuestName) X(CustomQuestAuthor) X(CustomQuestDescription) X(CustomQuestTargetTime)   \
    X(CustomQuestTargetDamage) X(CustomQuestStageCount) X(CustomQuestStagePaths)                 \
    X(CustomQuestPath) X(CustomQuestBests) X(CustomQuestContinue) X(CustomQuestContinueHp)       \
    X(CustomQuestList)                                                                           \
    /* files/archive_reader (its tables are closed by ResetArchiveReader) */                     \
    X(ArchiveExtension) X(ArchiveKeyString) X(ArchiveKeyStringSet)                                \
    /* frontend/ending */                                                                        \
    X(EndingActive) X(StaffRollPage) X(StaffRollTimer) X(EndingNightmareBackup)                  \
    /* frontend/museum, control_settings_page */                                                 \
    X(MuseumCursor) X(MuseumListActive) X(GalleryCursor) X(GalleryViewOpen) X(GalleryTextShown)  \
    X(TalkStoryCursor) X(TalkStoryOpen) X(ControlPlayer) X(ControlActionCursor)                 \
    X(ControlCaptureActive) X(PadCaptureCounters)                                                \
    /* modes/battle */                                                                           \
    X(BattleMedals) X(BattleMedalTarget) X(BattleWins) X(BattleStreaks) X(BattleResultCursor)    \
    X(BattleSettingsRow) X(BattleSettingsEditing) X(BattleRandomStage) X(BattleStageCount)       \
    /* shell/input */                                                                            \
    X(ActionInputs) X(SystemKeys) X(KeyboardBindings) X(PadBindings) X(KeyRepeatDelay)            \
    X(KeyRepeatInterval) X(KeyPressCounters) X(PadButtonCounters)                                 \
    /* shell/screen_wipe */                                                                      \
    X(TransitionState) X(TransitionStyle) X(TransitionLevel) X(TransitionDelayCounter)            \
    X(TransitionHoldCounter) X(TransitionTargetScreen) X(TransitionTiles)                         \
    /* shell/sound */                                                                            \
    X(SoundRequests) X(BgmHeard) X(IntroVoiceTicks)                                               \
    /* shell/ui_anim */                                                                          \
    X(UiBobIndex) X(UiPulseAlpha) X(UiPulseFalling) X(SpinAngle) X(GoldShown) X(ScrollOffsetX)    \
    X(ScrollOffsetY) X(DrawTransFlag) X(MenuSpriteStates)                                         \
    /* files/progress_counters */                                                                \
    X(StageSeconds) X(QuestSeconds) X(Sand) X(StageSecondTicks)                                   \
    /* files/replay_file */                                                                      \
    X(ReplayStageSnapshot) X(ReplaySpawnCount) X(ReplayRowCount) X(ReplayItemCount)               \
    X(ReplayEquipment)                                                                            \
    /* files/stage_file */                                                                       \
    X(FileSignature) X(CurrentStageHeader) X(StageBlockLayer) X(StageBackgroundLayer)             \
    X(StageEnemies) X(StageItems) X(StageGenerators) X(StageBackgroundObjects)                    \
    X(CurrentStagePath) X(CurrentStageRecord)                                                     \
    /* progress/saved_state */                                                                   \
    X(LaunchCount) X(PlayClock) X(Gold) X(ItemStates) X(Difficulty) X(GameSpeed)                  \
    X(PlayerEquipment) X(NightmareMode) X(SurvivalBestScores) X(QuestClearRecords)                \
    X(QuestUnlocks) X(SimpleBestGold) X(CustomModePrizeGold) X(BattleModePrizeGold)               \
    X(StageRecords) X(EnemyUnlocks) X(QuestContinue) X(Hourglasses) X(WindowedMode)               \
    X(TalkStoryStatus) X(StoryUnlockSeconds) X(ShopHintSeconds) X(BackgroundSetsSeen)             \
    X(EndingPictureSeen) X(QuestBestRecords) X(SpecialQuestContinue) X(SpecialQuestContinueHp)    \
    X(SpecialQuestClearRecords) X(SpecialQuestBestRecords) X(SpecialQuestUnlocks)                 \
    X(EndlessBestScores) X(AltCostume) X(CostumeOverlayOff)                                       \
    /* progress/play_clock, carry_over, rewards */                                               \
    X(PlayClockFrames) X(CustomPlaySeconds) X(BattlePlaySeconds)                                  \
    X(PlayerEquipmentBackup) X(PlayerVitalsBackup) X(AdventurerRank) X(AwardCount)                \
    /* play/damage */                                                                            \
    X(StageDamaged) X(StageMagicUsed) X(EscapeCountdown) X(BattleSkillBackup)                     \
    /* play/effects */                                                                           \
    X(Effects) X(EffectCount) X(SharedLoopFrame) X(SharedLoopTimer) X(BackdropSprites)            \
    X(BackdropSpriteCount) X(EffectRandomState)                                                   \
    /* play/field_build, play/field_cells */                                                     \
    X(MedalTotal) X(CandleTotal) X(CandlesLit) X(MarkedEnemyTotal) X(MarkedEnemiesDefeated)       \
    X(BossGaugeList) X(RareEnemyFlags) X(RareGeneratorFlags) X(RareMonstersSeen) X(NoJumpRule)    \
    X(NoBlockRule) X(NoSkillRule) X(NoAttackRule) X(CombatRules) X(FieldCells) X(SolidCells)      \
    X(CollisionMap) X(OccupancyGrid) X(BombRegrowSlots)                                           \
    /* play/pickups */                                                                           \
    X(Pickups) X(MedalsCollected)                                                                 \
    /* play/play_input_state */                                                                  \
    X(PlayerInputBytes) X(IdleTicks) X(PauseOpen) X(PauseCursor) X(PauseConfirmOpen)              \
    X(PauseConfirmChoice) X(PlaybackPlayerCountBackup) X(PlaybackGameSpeedBackup)                 \
    X(PlaybackDifficultyBackup) X(PlaybackNightmareBackup)                                        \
    /* play/play_input_state: the playback's equipment backup (skills) */                        \
    X(PlaybackEquipmentBackup)                                                                    \
    /* play/player */                                                                            \
    X(Players) X(StageEndRequest) X(KoAutosavePending) X(KoAutosaveTicks) X(PlayerHp)             \
    X(PlayerHpLimit)                                                                              \
    /* play/replay_log */                                                                        \
    X(ReplayInputLog) X(ReplayTick) X(ReplayLength) X(ReplayOldFormat) X(ReplayVersion)           \
    X(ReplayPromptPending) X(ReplayPromptChoice)                                                  \
    /* play/run_state */                                                                         \
    X(QuestFlowActive) X(QuestDamageTaken) X(QuestMedalsCollected) X(BattleActive)                \
    X(BattleRoundOver) X(BattleRule) X(BattleLifePercent) X(InfiniteMagic) X(BattleHeartsOn)      \
    X(BattleEscapeTime)                                                                           \
    /* play/run_state: the battle enemy level (combat enemies) */                                \
    X(BattleEnemyLevel)                                                                           \
    /* play/run_state: the quest run */                                                          \
    X(QuestMedalTotal) X(QuestIndex) X(SpecialQuestIndex) X(QuestStageIndex) X(CustomQuestStage)  \
    /* play/stage_flow, play/status_strip */                                                     \
    X(PlayFrozen) X(StageIntroState) X(StageIntroCounter) X(StageEndState) X(StageEndCounter)     \
    X(StageEnded) X(PlayersShown) X(ReplayStartLives) X(ReplayStartMagic) X(ReplayStartHp)        \
    X(ConsecutiveClears) X(HpGaugeShown)                                                          \
    /* enemies */                                                                                \
    X(Enemies) X(EnemyCount) X(Shots) X(ShotCount)                                                \
    /* frontend/event_script */                                                                  \
    X(EventScriptTable) X(EventScript) X(EventStep) X(EventStepDone) X(EventEnded)                \
    X(EventActorsMoving) X(EventTextShown) X(EventAutoAdvance) X(EventVoicePlayed)                \
    X(EventSoundPlayed) X(EventWaitCounter) X(EventFadeAlpha) X(EventPictureShown)                \
    X(EventTextWindowVisible) X(EventSkipAllowed) X(PrologueRevealY) X(EventPortraitShown)        \
    X(EventPortraitFace) X(EventPortraitX) X(EventPortraitY) X(EventPortraitSlid)                 \
    X(EventPortraitSlideIn) X(EventPortraitSlide2) X(EventPortraitCounter) X(EventActors)         \
    X(EventBalloons)                                                                              \
    /* frontend/message_box, notices, talk_stories */                                            \
    X(MessageBox) X(NewQuestNotice) X(ShopArrivalNotice) X(TalkStoryNotice) X(TalkStoryIndex)     \
    X(TalkLineIndex) X(TalkPictureShown)                                                          \
    /* frontend/stage_result */                                                                  \
    X(ResultLife) X(ResultMagic) X(ResultMedals) X(ResultTime) X(ResultLifeGold)                  \
    X(ResultMagicGold) X(ResultMedalGold) X(ResultStreak) X(ResultStreakBonus) X(ResultScore)     \
    X(ResultBest) X(ResultGoldGained) X(ResultGoldTotal) X(ResultStep) X(ResultStepDelay)         \
    X(ResultMenuCursor) X(ResultPage2) X(PrizeFlags) X(PrizeStamps)                               \
    /* progress/quest_grading */                                                                 \
    X(ResultRank) X(ResultRankStamp)                                                              \
    /* frontend/main_menu, title */                                                              \
    X(MainMenuCursor) X(NoCustomQuests) X(TitleState) X(MenuSlideOffset) X(OpeningRunnerX)       \
    X(OpeningLogoAlpha) X(TitleBlockCells)                                                       \
    /* files/stage_list, play/run_state (stage lists and loaders) */                             \
    X(StageList) X(StageListCount) X(ListedStageRecords) X(StageSelectEntries)                    \
    X(StageSelectEmpty) X(StageListIndex) X(CurrentListEntry) X(SurvivalActive) X(SurvivalStage)  \
    X(EndlessActive) X(EndlessVersus) X(EndlessVariant)                                           \
    /* play/run_state (battle options in replays), modes/endless_logs */                         \
    X(BattleStageChoice) X(BattleSpikeDamage) X(EndlessRowLog) X(EndlessRowLogIndex)              \
    X(EndlessItemLog) X(EndlessItemLogIndex)                                                      \
    /* modes/endless, modes/endless_rows */                                                      \
    X(EndlessSharedField) X(EndlessVersusDecided) X(EndlessScore) X(EndlessLevel)                 \
    X(EndlessFallInterval) X(EndlessFallDistance) X(EndlessEnemyDensity) X(EndlessFallCountdown)  \
    X(EndlessSecondTicks) X(EndlessRowsToFall) X(EndlessRowTimer) X(EndlessRowsUntilEnemy)        \
    X(EndlessRowCount) X(EndlessNewRow) X(EndlessDropColumn) X(EndlessItemPattern)                \
    X(EndlessItemDrop) X(EndlessLogsExhausted)                                                    \
    /* frontend/game_settings */                                                                 \
    X(GameSettingsOpen) X(GameSettingsCursor) X(PlayerSetupOpen) X(PlayerSetupPage) X(OverlayFocus) \
    /* frontend/player_setup */                                                                  \
    X(SkillSlotCursor) X(SkillPickerOpen) X(SkillGridCursor)                                      \
    /* frontend/stage_select */                                                                  \
    X(StageListShowNames) X(CustomQuestPanelOpen) X(CustomQuestListCursor)                        \
    X(CustomQuestContinuePrompt) X(CustomQuestContinueChoice)                                     \
    /* frontend/item_shop */                                                                     \
    X(ShopCategory) X(ShopListEntries) X(ShopCursor) X(ShopListEmpty) X(ShopState) X(ShopChoice) \
    /* enemies/generators, modes/survival */                                                     \
    X(Generators) X(SpawnLog) X(SpawnLogIndex) X(PendingSpawn) X(SurvivalLevel)                   \
    X(SurvivalLevelTimer) X(SurvivalSpawnTimer) X(SurvivalSpawnPending) X(SurvivalSpawnStep)      \
    X(SurvivalScore)                                                                              \
    /* play/stage_messages */                                                                    \
    X(StageMessageOpen) X(StageMessageGroup) X(StageMessageLine) X(StageMessageShown)             \
    X(StageMessageSkillsGiven) X(StageMessageEquipmentBefore)

// Left alone: constant tables (read-only, reached through references) and the
// handles of what the kit has loaded, which only the kit's start and end change.
const char* const GLOBALS_LEFT_ALONE[] = {
    "GraphicSlots", "SoundSlots", "FontGlyphTable", "WipePatterns", "FadePictureFiles",
    "TileAnimFrames", "PickupAnimFrames", "EffectAnimFrames", "BackdropAnimFrames",
    "PlayerAnimFrames", "PlayerAnimFrameCounts", "EnemyKinds", "EnemyAnimFrames",
    "IceAnimFrames", "ShotKinds", "ShotAnimFrames", "ShopCategoryLabels",
    "LockedMenuText", "MainMenuEntries", "SurvivalStageFiles", "EndlessStageFiles",
    // modes/endless, frontend/endless_select, frontend/endless_result: rule and name tables
    "EndlessEnemyKinds", "EndlessPatternItems", "EndlessDensityWords", "EndlessSelectNames",
    "EndlessVariantNames",
    "GeneratorAnimFrames", "SurvivalSpawnIntervals", "SurvivalSpawnKinds", "SurvivalStageNames",
    "QuestStageTable", "SpecialQuestStageTable", "QuestScoreParams", "SpecialQuestScoreParams",
    // play/stage_messages: the triggers and the lines
    "StageMessageTriggers", "StageMessages",
    // frontend/quest_select: the quests' introductions
    "QuestIntroTexts", "SpecialQuestIntroTexts",
    // frontend/museum: its labels, titles and texts, the capturable keys
    "MuseumItemLabels", "RankTitles", "GalleryCredits", "GalleryComments", "TalkScenes", "CapturableKeys",
    // editor/editor_state: the palette sizes and the tool menu
    "EditorPaletteCounts", "EditorToolTexts",
    // references into the continue snapshots, which are reset with the save
    "QuestContinuesUsed", "SpecialQuestContinuesUsed",
};

// A view of one global's storage. It owns nothing, and the address stays valid for the whole run
// because the listed objects have static storage.
struct GlobalBytes {
    // Points at the string literal the macro makes from the identifier, so it matches the spelling
    // in the list exactly.
    const char* name;
    // Not const, because restoring a snapshot writes through it. For a name that is a reference,
    // this is the address of the object referred to.
    void* at;
    // Size of the whole object: an array counts with all its elements, while a pointer counts only
    // as the pointer itself, so what it points to is neither saved nor restored.
    size_t size;
};

// Makes one array element out of one X(...) entry: X(Gold) becomes GlobalBytes{"Gold",
// static_cast<void*>(&Gold), sizeof(Gold)}, and the comma at the end lets the entries follow each
// other without separators in the list.
#define LIST_GLOBAL(name)                                                                 \
    GlobalBytes{#name, static_cast<void*>(&name), sizeof(name)},
// The position in this array is the key to everything below. It fixes where a global's bytes lie
// inside a snapshot and which flag in ChangedByStartUp belongs to it.
const GlobalBytes GLOBALS[] = {GAME_GLOBALS(LIST_GLOBAL)};
#undef LIST_GLOBAL

// Snapshots are copied with memcpy, which is only defined for trivially copyable types. A
// std::vector or std::string in the list would get back old internal pointers to memory it may
// since have freed, so such a type stops the build here, with the global's name as the message.
// The reference is stripped first because decltype keeps it for names declared as references, and
// a reference type would fail the check.
#define CHECK_COPYABLE(name) \
    static_assert(std::is_trivially_copyable_v<std::remove_reference_t<decltype(name)>>, #name);
// Expands to one static_assert for each listed global; nothing of it runs.
GAME_GLOBALS(CHECK_COPYABLE)
#undef CHECK_COPYABLE

constexpr size_t GLOBAL_COUNT = sizeof(GLOBALS) / sizeof(GLOBALS[0]);

// The bytes of every listed global, one after the other.
std::vector<uint8_t> TakeSnapshot()
{
    // The list is not empty, so a finished snapshot always has bytes in it. An empty vector can
    // therefore stand for "not taken yet" in the checks further down.
    std::vector<uint8_t> bytes;
    for (const GlobalBytes& g : GLOBALS) {
        const uint8_t* at = static_cast<const uint8_t*>(g.at);
        // Packed without gaps: globals of 4, 1 and 8 bytes land at offsets 0, 4 and 5. The pieces
        // may be misaligned for their types, so they are read only by memcpy and memcmp, never
        // through a typed pointer.
        bytes.insert(bytes.end(), at, at + g.size);
    }
    return bytes;
}

// Copies the kept bytes back, of every global or only of those marked.
void PutSnapshotBack(const std::vector<uint8_t>& bytes, const std::vector<bool>* only = nullptr)
{
    // Offsets are not stored with a snapshot. They are rebuilt by adding up sizes in list order,
    // so the bytes must come from TakeSnapshot, which walks the same array.
    size_t offset = 0;
    for (size_t i = 0; i < GLOBAL_COUNT; i++) {
        // When a selection is given it needs one flag for each entry of GLOBALS, since it is read
        // at the same index without a range check.
        if (only == nullptr || (*only)[i]) std::memcpy(GLOBALS[i].at, bytes.data() + offset, GLOBALS[i].size);
        // Advances for skipped globals too. With sizes 4, 1 and 8 and only the third marked, the
        // offset still goes 0, 4, 5, so the third gets its own bytes; moving this into the
        // condition would copy the first global's bytes into it.
        offset += GLOBALS[i].size;
    }
}

std::vector<uint8_t> ProgramStartValues;   // taken before the first test runs
// Stays empty until a full start has succeeded, which is how RedoGameStartUp knows that there is
// nothing to replay.
std::vector<uint8_t> AfterStartUp;
// One flag for each entry of GLOBALS, at the same index. It is filled together with AfterStartUp,
// and the two are only meaningful as a pair.
std::vector<bool> ChangedByStartUp;

// The globals are constant-initialised, so before any test they hold the
// values the program starts with.
class KeepProgramStartValues : public ::testing::Environment {
public:
    // GoogleTest runs environments before any suite's or test's own set-up, so a suite that starts
    // the game in its set-up still comes after this snapshot.
    void SetUp() override { ProgramStartValues = TakeSnapshot(); }
};
::testing::Environment* const KeepProgramStartValuesOnce =
    ::testing::AddGlobalTestEnvironment(new KeepProgramStartValues);

// A start-up is due again after each test's start and each reset.
bool StartUpDue = true;

// Raises the flag at the start of each test, before the fixture is built, so the first
// EnsurePlayKit call in a fixture's SetUp does its work even if the test before it had already
// used up the flag. Within one test, further calls do nothing until a reset raises the flag again.
class NoteTestStart : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { StartUpDue = true; }
};
// The lambda runs while the program's statics are initialised, which gets the listener registered
// before the tests run without any call from main. Append hands the object over to GoogleTest,
// which deletes it.
const bool NoteTestStartOnce = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new NoteTestStart);
    // The value carries no information; it only gives the constant something to be initialised
    // with.
    return true;
}();

// Start-up done over again on the reset globals, for a kit still running with
// the pictures start-up loaded: every global that start-up changed gets the
// value start-up gave it. False when there is no such kit.
bool RedoGameStartUp()
{
    // The empty screen copy and the first sound effect are loaded by start-up
    // and go only with the kit's end (or the end of its sound).
    int width = 0, height = 0;
    // The empty check comes first, so the slots are not looked at before a start has been
    // recorded. The size call is used as a probe: only its result counts, and the width and height
    // are dropped. For the sound only a negative answer means it is gone; a loaded sound that is
    // merely silent passes. Any failed check sends EnsurePlayKit on to a full start.
    if (AfterStartUp.empty() || GetGraphicSize(GraphicSlots[GRAPHIC_SCREEN_COPY], &width, &height) != 0 ||
        IsSoundPlaying(SoundSlots[SOUND_SE_APPEAR]) < 0)
        return false;
    // Only marked globals are written, so this relies on ResetGameGlobals having run before. Say
    // start-up turns A from 0 to 5 and leaves B at 0, and a test then sets both to 7. Without the
    // reset, A would come back as 5 but B would stay 7; with it, B is already 0 when A gets its 5.
    PutSnapshotBack(AfterStartUp, &ChangedByStartUp);
    return true;
}

// Remembers which globals start-up changed and to what.
void NoteStartUpChanges(const std::vector<uint8_t>& before)
{
    // Has to be taken straight after the start, before a frame runs, or changes made by play would
    // be remembered as start-up's own.
    AfterStartUp = TakeSnapshot();
    // Clears the flags of any earlier start, so after a second full start they describe that one
    // alone.
    ChangedByStartUp.assign(GLOBAL_COUNT, false);
    size_t offset = 0;
    for (size_t i = 0; i < GLOBAL_COUNT; i++) {
        // Compares raw bytes between the two snapshots at the same offset. A global that start-up
        // wrote with the value it already had is not marked, and a replay then leaves it as the
        // reset put it. A difference in padding bytes alone also marks a global, which costs one
        // more copy and changes no value.
        ChangedByStartUp[i] =
            std::memcmp(before.data() + offset, AfterStartUp.data() + offset, GLOBALS[i].size) != 0;
        offset += GLOBALS[i].size;
    }
}

}  // namespace

// The raw bytes go back first and the clears run on top of them, so whatever a clear sets has the
// last word over the snapshot. The game is not started here: until EnsurePlayKit is called, the
// globals lack the values that start-up gives them.
void ResetGameGlobals()
{
    // For a call made before GoogleTest has run its environments. The snapshot is then taken on
    // the spot, so the call has to come before game code has changed a listed global.
    if (ProgramStartValues.empty()) ProgramStartValues = TakeSnapshot();   // before the environment
    // No selection is passed, so every listed global is overwritten, including those that start-up
    // had set. The handles of loaded pictures and sounds are not in the list, which is what allows
    // a running kit to be used again.
    PutSnapshotBack(ProgramStartValues);
    // The bytes restored above cover only the reader's extension and key settings; its tables are
    // not in the list and need this call of their own.
    ResetArchiveReader();
    // A test that moved the current folder (a dialog, a save elsewhere) leaves it behind.
    EnterTestProgramFolder();
    // The pools through their own clears, which also reset what they keep unseen.
    ClearEnemies();
    ClearShots();
    ClearPickups();
    ResetEffectsForStage();
    // Otherwise a key that a test left pressed would still be down in the first frame of the next
    // one.
    ClearInjectedInput();
    // Starts the record of played sounds afresh, so a test that reads it does not find sounds from
    // the test before.
    ClearPlayedSounds();
    // Both arguments are null, so neither pointer that an earlier test handed over stays in place
    // after that test has ended.
    SetModalFrameHook(nullptr, nullptr);
    // The copy above has just wiped out start-up's values. Without raising the flag, a second
    // reset within the same test would make EnsurePlayKit return at once and leave the globals as
    // they were before start-up.
    StartUpDue = true;
}

// Gives the caller a started game, by the cheap way if it can. It expects freshly reset globals,
// so ResetGameGlobals goes before it, as EnsureFrontEndKit does. The assertions return from this
// function only: a caller in a fixture goes on running unless it checks for a fatal failure
// itself.
void EnsurePlayKit()
{
    if (!StartUpDue) return;
    // Lowered before the work and not after it, so a start that fails is not tried again by later
    // calls in the same test; the next test or reset raises it again.
    StartUpDue = false;
    // Done ahead of both ways, so a replayed start-up leaves the current folder where a full one
    // would begin.
    ASSERT_TRUE(EnterTestProgramFolder());
    // The usual way once a first start has succeeded and its kit is still running: a few memory
    // copies in place of loading everything again.
    if (RedoGameStartUp()) return;
    // This and the virtual clock are switched on before StartProgram, so that start-up itself
    // already runs under them.
    UseHeadlessPlatform(true);
    UseVirtualClock(true);
    // Taken directly before the start, with nothing in between, so each difference found
    // afterwards comes from StartProgram.
    const std::vector<uint8_t> before = TakeSnapshot();
    // Any result but 0 fails the test and returns before the changes are noted, so a failed start
    // is never kept as the one to replay.
    ASSERT_EQ(StartProgram(), 0);
    NoteStartUpChanges(before);
}

// The names come from the array that the snapshots use, so this list cannot drift from what is
// really restored.
std::vector<std::string> ListResetGlobals()
{
    std::vector<std::string> names;
    for (const GlobalBytes& g : GLOBALS) names.push_back(g.name);
    return names;
}

// The counterpart of ListResetGlobals: together they let a test tell a global that is left out on
// purpose from one that was forgotten. These names are plain strings, so the compiler does not
// check them; after a rename the old spelling still builds and has to be changed by hand.
std::vector<std::string> ListGlobalsLeftAlone()
{
    return std::vector<std::string>(std::begin(GLOBALS_LEFT_ALONE), std::end(GLOBALS_LEFT_ALONE));
}
