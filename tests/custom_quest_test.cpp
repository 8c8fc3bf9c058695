// Custom quests as played: the record file beside a quest, the bests of its
// clears, the quest list of the custom folder, the medal total, the continue,
// the grading by the quest's own targets, and a whole run from custom mode's
// quest panel through a game over and its continue to the quest clear.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "files/progress_counters.h"
#include "files/quest_file.h"
#include "files/replay_file.h"
#include "front_support.h"
#include "harness_folder.h"
#include "frontend/custom_quest_panel.h"
#include "frontend/main_menu.h"
#include "frontend/quest_result.h"
#include "frontend/stage_result.h"
#include "frontend/stage_select.h"
#include "files/stage_list.h"
#include "play/pickups.h"
#include "play/player.h"
#include "play/run_state.h"
#include "play/stage_flow.h"
#include "play/stage_loaders.h"
#include "progress/quest_grading.h"
#include "stage_folder_support.h"
#include "tools/stagemap/stagemap.h"

namespace {

std::string GameForm(std::string path)
{
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

// A walled room: the player at the left on the floor, a medal on the way and
// the open door at the right; spikes, when asked, on the floor left of the start.
std::string RoomMap(const char* name, bool spikes)
{
    std::string map = std::string("name ") + name + "\nitem 12 12 4\nmap\n";
    for (int row = 0; row < 12; ++row) map += "#..................#\n";
    map += spikes ? "#^^^^^^^.1.......O.#\n" : "#1...............O.#\n";
    map += "####################\n";
    return map;
}

void WriteRoom(const std::string& path, const char* name, bool spikes)
{
    StageData stage;
    char error[256] = {};
    ASSERT_TRUE(ParseStageMap(RoomMap(name, spikes).c_str(), &stage, error, sizeof error)) << error;
    ASSERT_EQ(WriteStageMapStage(stage, path.c_str()), FILE_OK);
}

void SetQuestText(const char* name)
{
    std::memset(CustomQuestName, 0, sizeof CustomQuestName);
    std::strcpy(CustomQuestName, name);
    std::strcpy(CustomQuestAuthor, "Maker");
    std::memset(CustomQuestStagePaths, 0, sizeof CustomQuestStagePaths);
}

class CustomQuestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetFrontEndState();
        ASSERT_TRUE(EnterTestProgramFolder());
        std::memcpy(savedDirectory, ProgramDirectory, sizeof savedDirectory);
        const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
        folder = MakeStageProgramFolder("custom_quest_" + test, true);
        std::filesystem::create_directories(folder + "/Custom");
    }
    void TearDown() override
    {
        ClearInjectedInput();
        std::memcpy(ProgramDirectory, savedDirectory, sizeof savedDirectory);
        ScreenMode = SCREEN_NOTHING;
        TransitionState = TRANSITION_NONE;
        EnterTestProgramFolder();
    }

    // A quest of the rooms at paths 0, 1 and 3 (2 left empty); the last room has spikes.
    std::string MakeTrip()
    {
        WriteRoom(folder + "/Custom/s0.qxsd", "S0", false);
        WriteRoom(folder + "/Custom/s1.qxsd", "S1", false);
        WriteRoom(folder + "/Custom/s3.qxsd", "S3", true);
        SetQuestText("Trip");
        CustomQuestTargetTime = 60;
        CustomQuestTargetDamage = 3;
        std::strcpy(CustomQuestStagePaths[0], "Custom\\s0.qxsd");
        std::strcpy(CustomQuestStagePaths[1], "Custom\\s1.qxsd");
        std::strcpy(CustomQuestStagePaths[3], "Custom\\s3.qxsd");
        const std::string path = GameForm(folder + "/Custom/trip.qxcq");
        EXPECT_EQ(SaveQuestFile(path.c_str()), FILE_OK);
        return path;
    }

    // Lists the custom folder's quests as custom mode does, and chooses entry index.
    void ChooseListed(int index)
    {
        ASSERT_GE(ListQuestFiles(QUEST_LIST_PATTERN), index + 1);
        CustomQuestListCursor = index;
        ASSERT_EQ(LoadQuestFile(CustomQuestList[index].path, -1), FILE_OK);
    }

    std::string folder;
    char savedDirectory[PROGRAM_DIRECTORY_SIZE];
};

TEST_F(CustomQuestTest, TheRecordFileKeepsTheBestsAndTheSnapshotAndRefusesOtherFiles)
{
    MakeTrip();
    ChooseListed(0);
    CustomQuestBests[1] = {1, RANK_S, 250, 5, 8};
    CustomQuestContinue = ContinueSnapshot{};
    CustomQuestContinue.valid = 1;
    CustomQuestContinue.stage = 2;
    CustomQuestContinue.seconds = 77;
    CustomQuestContinueHp[1] = 4;
    ASSERT_EQ(SaveQuestRecordFile(), FILE_OK);
    const std::vector<uint8_t> good = ReadFileBytes(folder + "/Custom/trip.csav");
    ASSERT_EQ(good.size(), QUEST_RECORD_BYTES);
    EXPECT_EQ(std::memcmp(good.data(), STAGE_PLAY_SIGNATURE, 27), 0);
    EXPECT_EQ(good[32 + 8 + 1], RANK_S);
    EXPECT_EQ(good[32 + 8 + 2], 250);

    ResetCustomQuestBests();
    CustomQuestContinue = ContinueSnapshot{};
    CustomQuestContinueHp[1] = 0;
    ASSERT_EQ(LoadQuestRecordFile(CustomQuestList[0].path), FILE_OK);
    EXPECT_EQ(CustomQuestBests[1].time, 250);
    EXPECT_EQ(CustomQuestBests[1].damage, 8);
    EXPECT_EQ(CustomQuestBests[0].time, -1);
    EXPECT_EQ(CustomQuestContinue.stage, 2);
    EXPECT_EQ(CustomQuestContinue.seconds, 77);
    EXPECT_EQ(CustomQuestContinueHp[1], 4);

    // Too short for a signature, or another kind of file: nothing changes.
    std::vector<uint8_t> wrong = good;
    wrong[3] ^= 1;
    for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{}, std::vector<uint8_t>(good.begin(), good.begin() + 31),
                                              wrong, StageFileImage(CUSTOM_STAGE_SIGNATURE, "x")}) {
        WriteFileBytes(folder + "/Custom/trip.csav", bytes);
        CustomQuestBests[0] = {1, 2, 3, 4, 5};
        EXPECT_EQ(LoadQuestRecordFile(CustomQuestList[0].path), FILE_BAD_SIGNATURE) << bytes.size();
        EXPECT_EQ(CustomQuestBests[0].damage, 5);
        EXPECT_EQ(CustomQuestContinue.seconds, 77);
    }
    // A short record keeps the tail it had; no record at all says so.
    WriteFileBytes(folder + "/Custom/trip.csav", std::vector<uint8_t>(good.begin(), good.begin() + 40));
    CustomQuestContinue.seconds = 9;
    EXPECT_EQ(LoadQuestRecordFile(CustomQuestList[0].path), FILE_OK);
    EXPECT_EQ(CustomQuestBests[0].time, -1);
    EXPECT_EQ(CustomQuestContinue.seconds, 9);
    std::filesystem::remove(folder + "/Custom/trip.csav");
    EXPECT_EQ(LoadQuestRecordFile(CustomQuestList[0].path), FILE_CANNOT_OPEN);

    // A record that cannot be written leaves what was there and says so.
    std::filesystem::create_directories(folder + "/Custom/trip.csav");
    EXPECT_EQ(SaveQuestRecordFile(), FILE_CANNOT_CREATE);
    MessageBox = MessageBoxState{};
    SaveQuestRecordWithNotice();
    EXPECT_EQ(MessageBox.active, 1);
    EXPECT_STREQ(MessageBox.text, "記録を保存できませんでした。");
}

TEST_F(CustomQuestTest, AStageRecordOfTheSameNameIsTheSameFileAndItsSnapshotIsNeverPlayed)
{
    MakeTrip();
    WriteRoom(folder + "/Custom/trip.qxsd", "Same name", false);
    ChooseListed(0);
    CustomQuestContinue = ContinueSnapshot{};
    ASSERT_EQ(SaveQuestRecordFile(), FILE_OK);
    const std::string stagePath = GameForm(folder + "/Custom/trip.qxsd");
    EXPECT_EQ(LoadStageRecordFile(stagePath.c_str()), FILE_OK);   // the quest's record, read as the stage's

    // The stage's record written over it reads back as the quest's, junk and all.
    StageRecord junk{};
    junk.played = 1;
    for (int slot = 0; slot < 6; ++slot) junk.playCount[slot] = 0x01010101;
    CurrentStageRecord = junk;
    ASSERT_EQ(SaveStageRecordFile(stagePath.c_str()), FILE_OK);
    EXPECT_EQ(ReadFileBytes(folder + "/Custom/trip.csav").size(), STAGE_RECORD_FILE_BYTES);
    ASSERT_EQ(LoadQuestRecordFile(CustomQuestList[0].path), FILE_OK);
    EXPECT_EQ(CustomQuestContinue.valid, 1);
    // It names no stage and settings of the quest: continuing only refuses.
    GameType = GAME_CUSTOM;
    ScreenMode = SCREEN_STAGE_SELECT;
    ClearSoundRequests();
    StartCustomQuest();
    EXPECT_EQ(GameType, GAME_CUSTOM);
    EXPECT_EQ(TransitionState, TRANSITION_NONE);
    EXPECT_EQ(PendingSounds(), std::vector<int>{SOUND_SE_CANCEL});
}

TEST_F(CustomQuestTest, EachClearKeepsTheBestOfEveryFigureAndTheLatestRank)
{
    struct Clear {
        int seconds, medals, damage, rank;
    };
    const Clear clears[] = {{300, 5, 8, RANK_B}, {250, 3, 10, RANK_C}};
    for (const Clear& c : clears) {
        QuestSeconds = c.seconds;
        QuestMedalsCollected = c.medals;
        QuestDamageTaken = c.damage;
        ResultRank = c.rank;
        UpdateCustomQuestBest(1);
    }
    const CustomQuestBest& best = CustomQuestBests[1];
    EXPECT_EQ(best.cleared, 1);
    EXPECT_EQ(best.time, 250);
    EXPECT_EQ(best.medals, 5);
    EXPECT_EQ(best.damage, 8);
    EXPECT_EQ(best.lastRank, RANK_C);
    EXPECT_EQ(CustomQuestBests[0].cleared, 0);   // the other player count keeps none
    EXPECT_EQ(CustomQuestBests[0].time, -1);
}

TEST_F(CustomQuestTest, TheQuestsOwnTargetsGradeItsClear)
{
    // Time and damage graded against the quest file's targets, all medals taken.
    struct Case {
        int32_t targetTime;
        uint8_t targetDamage;
        int32_t seconds, damage;
        int32_t rank;
    };
    const Case cases[] = {
        {100, 2, 100, 2, RANK_A},      // 10 + 10 + 10
        {100, 2, 125, 5, RANK_B},      // 7 + 10 + 7
        {0, 2, 1, 0, RANK_B},          // no time target: time grade 0
        {10000, 200, 1, 105, RANK_B},  // damage target kept to 100: 5 + 10 + 10
        {50000, 0, 15000, 1, RANK_B},  // time target kept to 10000: 9 + 10 + 5
    };
    for (const Case& c : cases) {
        GameType = GAME_CUSTOM_QUEST;
        Difficulty = 0;
        NightmareMode = 0;
        CustomQuestTargetTime = c.targetTime;
        CustomQuestTargetDamage = c.targetDamage;
        QuestSeconds = c.seconds;
        QuestDamageTaken = c.damage;
        QuestMedalTotal = QuestMedalsCollected = 4;
        const int32_t gold = Gold = 500;
        GradeQuestClear();
        EXPECT_EQ(ResultRank, c.rank) << c.targetTime << " " << c.seconds;
        EXPECT_EQ(ResultGoldGained.target, 0);
        EXPECT_EQ(Gold, gold);
    }
}

TEST_F(CustomQuestTest, TheListHoldsTheReadableQuestFilesInNameOrder)
{
    const std::string trip = MakeTrip();
    std::filesystem::copy_file(folder + "/Custom/trip.qxcq", folder + "/Custom/a_copy.qxcq");
    WriteFileBytes(folder + "/Custom/b_broken.qxcq", {1, 2, 3});
    std::filesystem::create_directories(folder + "/Custom/c_folder.qxcq");
    WriteFileBytes(folder + "/Custom/notes.txt", {1});
    EXPECT_EQ(ListQuestFiles(QUEST_LIST_PATTERN), 2);
    EXPECT_EQ(std::string(CustomQuestList[0].path), GameForm(folder + "/Custom/a_copy.qxcq"));
    EXPECT_EQ(std::string(CustomQuestList[1].path), trip);
    EXPECT_EQ(CustomQuestList[2].valid, 0);
    EXPECT_EQ(CustomQuestList[2].path[0], 0);

    std::filesystem::remove_all(folder + "/Custom");
    EXPECT_EQ(ListQuestFiles(QUEST_LIST_PATTERN), 0);
    EXPECT_EQ(CustomQuestList[0].valid, 0);
}

TEST_F(CustomQuestTest, TheMedalTotalCountsEveryEmbeddedStageAndNothingOfAnEmptyQuest)
{
    MakeTrip();
    ChooseListed(0);
    StageItems[0] = {1, 2, 2, PICKUP_MEDAL, 0};
    CountCustomQuestMedals();
    EXPECT_EQ(QuestMedalTotal, 3);
    SetQuestText("Empty");
    ASSERT_EQ(SaveQuestFile(GameForm(folder + "/Custom/empty.qxcq").c_str()), FILE_OK);
    ASSERT_EQ(LoadQuestFile(GameForm(folder + "/Custom/empty.qxcq").c_str(), -1), FILE_OK);
    CountCustomQuestMedals();   // the last stage read stays in CurrentStage, with its medal
    EXPECT_EQ(QuestMedalTotal, 0);
}

TEST_F(CustomQuestTest, AContinueAtTheThirdStagePlaysTheThirdEmbeddedStageWithTheSnapshotsRun)
{
    MakeTrip();
    ChooseListed(0);
    for (const char* name : {"s0", "s1", "s3"}) std::filesystem::remove(folder + "/Custom/" + name + ".qxsd");
    ContinueSnapshot& s = CustomQuestContinue;
    s = ContinueSnapshot{};
    s.valid = 1;
    s.stage = 2;
    s.difficulty = 1;
    s.playerCount = 1;
    s.lives[0] = 2;
    s.magic[0] = 3;
    s.damage = 6;
    s.medals = 1;
    s.medalTotal = 3;
    s.seconds = 90;
    s.continuesUsed = 1;
    CustomQuestContinueHp[0] = 7;
    StartCustomQuest();
    EXPECT_EQ(GameType, GAME_CUSTOM_QUEST);
    EXPECT_EQ(QuestFlowActive, 1);
    EXPECT_EQ(CustomQuestStage, 2);
    EXPECT_STREQ(CurrentStageHeader.name, "S3");
    EXPECT_EQ(TransitionTargetScreen, SCREEN_PLAY);
    EXPECT_EQ(Difficulty, 1);
    EXPECT_EQ(Players[0].lives, 2);
    EXPECT_EQ(Players[0].magic, 3);
    EXPECT_EQ(PlayerHp[0], 7);
    EXPECT_EQ(QuestDamageTaken, 6);
    EXPECT_EQ(QuestSeconds, 90);
    EXPECT_EQ(QuestMedalTotal, 3);
    EXPECT_EQ(QuestMedalsCollected, 0);
    EXPECT_EQ(s.continuesUsed, 2);

    // A snapshot of a stage the quest does not hold, or of settings the game
    // does not have, is never continued from.
    for (auto spoil : std::vector<std::function<void(ContinueSnapshot&)>>{
             [](ContinueSnapshot& c) { c.stage = 3; }, [](ContinueSnapshot& c) { c.playerCount = 3; },
             [](ContinueSnapshot& c) { c.difficulty = 9; }, [](ContinueSnapshot& c) { c.valid = 0; }}) {
        s.valid = 1;
        s.stage = 1;
        s.playerCount = 1;
        s.difficulty = 0;
        spoil(s);
        TransitionState = TRANSITION_NONE;
        GameType = GAME_CUSTOM;
        ClearSoundRequests();
        StartCustomQuest();
        EXPECT_EQ(GameType, GAME_CUSTOM);
        EXPECT_EQ(TransitionState, TRANSITION_NONE);
        EXPECT_EQ(PendingSounds(), std::vector<int>{SOUND_SE_CANCEL});
    }
}

TEST_F(CustomQuestTest, CyclingTakesTheNextQuestWithItsRecordsAndLeavesWhenItNoLongerReads)
{
    const std::string trip = MakeTrip();
    std::filesystem::copy_file(folder + "/Custom/trip.qxcq", folder + "/Custom/a_copy.qxcq");
    ASSERT_EQ(ListQuestFiles(QUEST_LIST_PATTERN), 2);
    CustomQuestListCursor = 0;
    CustomQuestBests[0] = {1, 3, 100, 2, 1};   // the other quest's, shown before
    CustomQuestContinue.valid = 1;
    CycleCustomQuestList(false);
    EXPECT_EQ(CustomQuestListCursor, 1);
    EXPECT_EQ(std::string(CustomQuestPath), trip);
    EXPECT_EQ(CustomQuestBests[0].cleared, 0);   // no record file: none
    EXPECT_EQ(CustomQuestContinue.valid, 0);
    CycleCustomQuestList(false);   // past the last listed entry, round to the first
    EXPECT_EQ(CustomQuestListCursor, 0);
    CycleCustomQuestList(true);
    EXPECT_EQ(CustomQuestListCursor, 1);

    WriteFileBytes(folder + "/Custom/a_copy.qxcq", {1, 2, 3});
    ClearSoundRequests();
    CycleCustomQuestList(true);
    EXPECT_EQ(TransitionTargetScreen, SCREEN_MAIN_MENU);
    EXPECT_EQ(MainMenuCursor, 0);
    EXPECT_EQ(PendingSounds(), (std::vector<int>{SOUND_SE_SELECT, SOUND_SE_CANCEL}));
}

TEST_F(CustomQuestTest, StartingOverInsteadOfContinuingErasesTheContinue)
{
    MakeTrip();
    ChooseListed(0);
    CustomQuestContinue = ContinueSnapshot{};
    CustomQuestContinue.valid = 1;
    CustomQuestContinue.stage = 2;
    CustomQuestContinue.playerCount = 1;
    CustomQuestContinue.continuesUsed = 4;
    GameType = GAME_CUSTOM;
    NoCustomQuests = 0;
    CustomQuestPanelOpen = 1;
    CustomQuestContinuePrompt = 1;
    CustomQuestContinueChoice = 0;   // しない
    ScreenMode = SCREEN_STAGE_SELECT;
    RunOneFrame();
    TapKey(KEY_P1_DECIDE);
    EXPECT_EQ(GameType, GAME_CUSTOM_QUEST);
    EXPECT_EQ(CustomQuestStage, 0);
    EXPECT_STREQ(CurrentStageHeader.name, "S0");
    EXPECT_EQ(CustomQuestContinue.valid, 0);
    EXPECT_EQ(CustomQuestContinue.continuesUsed, 0);
}

TEST_F(CustomQuestTest, ThePanelShowsTheBestsOfThePlayerCountAndAsksOnlyWhenPrompted)
{
    MakeTrip();
    ChooseListed(0);
    NoCustomQuests = 0;
    ResetCustomQuestBests();
    CustomQuestBests[1] = {1, 200, 250, 5, 8};   // a rank beyond the table draws as the lowest
    auto inkOf = [](int x1, int y1, int x2, int y2) {
        SetDrawTarget(DRAW_TARGET_BACK);
        ClearDrawTarget();
        DrawCustomQuestInfo();
        return CountInk(DrawTargetPixels(), x1, y1, x2, y2);
    };
    PlayerCount = 1;
    EXPECT_EQ(inkOf(320, 100, 640, 200), 0);
    EXPECT_EQ(inkOf(224, 208, 320, 240), 0);
    PlayerCount = 2;
    EXPECT_GT(inkOf(320, 100, 640, 200), 200);
    EXPECT_GT(inkOf(224, 208, 320, 240), 50);
    PlayerCount = 1;
    EXPECT_EQ(inkOf(300, 120, 500, 140), 0);
    CustomQuestContinuePrompt = 1;
    EXPECT_GT(inkOf(300, 120, 500, 140), 50);
}

// ---- A whole run from the main menu --------------------------------------------------

constexpr int KEY_RIGHT = 205, KEY_LEFT = 203, KEY_UP = 200;

// Frames until the condition holds; false when it did not within the limit.
bool RunUntil(const std::function<bool()>& done, int limit = 3000)
{
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        RunOneFrame();
    }
    return done();
}

bool AtRest(int32_t screen) { return ScreenMode == screen && TransitionState == TRANSITION_NONE; }

bool Playing() { return AtRest(SCREEN_PLAY) && StageIntroState == INTRO_PLAYING; }

// Until the screen is at rest, and one frame more: the keys that closed the
// last screen are read once as let go before a press counts.
bool ArriveAt(int32_t screen)
{
    const bool arrived = RunUntil([&] { return AtRest(screen); });
    RunOneFrame();
    return arrived;
}

// Plays the started stage with key held (and a jump now and then) until the
// replay-save prompt comes up, then declines it.
bool PlayUntilPrompt(int key, bool hop)
{
    if (!RunUntil(Playing)) return false;
    SetInjectedKey(key, true);
    int frame = 0;
    const bool ended = RunUntil([&] {
        if (hop) SetInjectedKey(KEY_UP, ++frame % 40 < 2);
        return ReplayPromptPending == 1;
    }, 6000);
    SetInjectedKey(key, false);
    SetInjectedKey(KEY_UP, false);
    RunOneFrame();
    TapKey(KEY_P1_DECIDE);
    return ended;
}

TEST_F(CustomQuestTest, APanelQuestIsPlayedThroughAGameOverAndItsContinueToTheClearAndItsRecordKept)
{
    MakeTrip();
    // Another quest before it in the list, of one stage.
    SetQuestText("First");
    std::strcpy(CustomQuestStagePaths[0], "Custom\\s0.qxsd");
    ASSERT_EQ(SaveQuestFile(GameForm(folder + "/Custom/a_first.qxcq").c_str()), FILE_OK);
    // The quests travel without their stage files.
    for (const char* name : {"s0", "s1", "s3"}) std::filesystem::remove(folder + "/Custom/" + name + ".qxsd");

    ScreenMode = SCREEN_MAIN_MENU;
    MainMenuCursor = MENU_CUSTOM;
    ActivateMainMenuItem();
    ASSERT_TRUE(ArriveAt(SCREEN_STAGE_SELECT));
    EXPECT_EQ(NoCustomQuests, 0);
    EXPECT_EQ(StageSelectEmpty, 1);
    EXPECT_STREQ(CustomQuestName, "First");
    TapKey(KEY_P1_RIGHT);   // the quest panel
    ASSERT_EQ(CustomQuestPanelOpen, 1);
    TapKey(KEY_P1_DOWN);
    EXPECT_EQ(CustomQuestListCursor, 1);
    EXPECT_STREQ(CustomQuestName, "Trip");
    EXPECT_EQ(CustomQuestStageCount, 3);
    EXPECT_EQ(CustomQuestBests[0].cleared, 0);
    TapKey(KEY_P1_DECIDE);
    EXPECT_EQ(GameType, GAME_CUSTOM_QUEST);
    EXPECT_EQ(QuestMedalTotal, 3);

    // Paths 0, 1 and 3 are the quest's stages 0, 1 and 2, played in that order.
    const char* names[] = {"S0", "S1"};
    for (int stage = 0; stage < 2; ++stage) {
        ASSERT_TRUE(RunUntil(Playing));
        EXPECT_STREQ(CurrentStageHeader.name, names[stage]);
        ASSERT_TRUE(PlayUntilPrompt(KEY_RIGHT, false)) << stage;
        ASSERT_TRUE(RunUntil([&] { return CustomQuestStage == stage + 1 && Playing(); })) << stage;
    }
    EXPECT_STREQ(CurrentStageHeader.name, "S3");
    EXPECT_EQ(CustomQuestStage, 2);
    EXPECT_EQ(CustomQuestContinue.valid, 1);   // taken as the later stage began
    EXPECT_EQ(CustomQuestContinue.stage, 2);
    const int32_t medalsBefore = CustomQuestContinue.medals;
    EXPECT_EQ(medalsBefore, 2);

    // Into the spikes until no life is left: back on the panel, the record written.
    ASSERT_TRUE(PlayUntilPrompt(KEY_LEFT, true));
    ASSERT_TRUE(ArriveAt(SCREEN_STAGE_SELECT));
    EXPECT_EQ(GameType, GAME_CUSTOM);
    EXPECT_EQ(CustomQuestPanelOpen, 1);
    EXPECT_EQ(CustomQuestListCursor, 1);
    EXPECT_EQ(ReadFileBytes(folder + "/Custom/trip.csav").size(), QUEST_RECORD_BYTES);
    EXPECT_FALSE(std::filesystem::exists(folder + "/Custom/a_first.csav"));

    // Decide asks first; する resumes the third stage.
    TapKey(KEY_P1_DECIDE);
    EXPECT_EQ(CustomQuestContinuePrompt, 1);
    TapKey(KEY_P1_DECIDE);
    EXPECT_EQ(GameType, GAME_CUSTOM_QUEST);
    ASSERT_TRUE(RunUntil(Playing));
    EXPECT_STREQ(CurrentStageHeader.name, "S3");
    EXPECT_EQ(CustomQuestContinue.continuesUsed, 1);
    EXPECT_EQ(QuestMedalsCollected, 0);
    ASSERT_TRUE(PlayUntilPrompt(KEY_RIGHT, false));

    // The quest clear: graded, no gold, the bests and the dropped snapshot kept.
    ASSERT_TRUE(ArriveAt(SCREEN_RESULTS));
    const int32_t gold = Gold;
    ASSERT_TRUE(RunUntil([] { return ResultStep == 10; }));
    EXPECT_EQ(Gold, gold);
    EXPECT_EQ(CustomQuestBests[0].cleared, 1);
    EXPECT_EQ(CustomQuestBests[0].medals, 1);
    EXPECT_EQ(CustomQuestBests[0].lastRank, ResultRank);
    EXPECT_EQ(CustomQuestContinue.valid, 0);
    TapKey(KEY_P1_DECIDE);
    ASSERT_TRUE(ArriveAt(SCREEN_STAGE_SELECT));
    EXPECT_EQ(GameType, GAME_CUSTOM);
    EXPECT_EQ(CustomQuestPanelOpen, 1);

    // The record file beside the quest holds it.
    const int32_t seconds = CustomQuestBests[0].time;
    ResetCustomQuestBests();
    CustomQuestContinue.valid = 1;
    ASSERT_EQ(LoadQuestRecordFile(GameForm(folder + "/Custom/trip.qxcq").c_str()), FILE_OK);
    EXPECT_EQ(CustomQuestBests[0].cleared, 1);
    EXPECT_EQ(CustomQuestBests[0].time, seconds);
    EXPECT_EQ(CustomQuestContinue.valid, 0);
    EXPECT_FALSE(std::filesystem::exists(folder + "/Custom/a_first.csav"));
}

}  // namespace

namespace {

// The harness finds a quest of the custom folder in custom mode and plays it from the panel.
TEST(CustomQuestHarness, AScriptStartsAQuestListedInCustomMode)
{
    ResetGameGlobals();
    char savedDirectory[PROGRAM_DIRECTORY_SIZE];
    std::memcpy(savedDirectory, ProgramDirectory, sizeof savedDirectory);
    HarnessFolder folder("custom_quest_run");
    ASSERT_FALSE(folder.path.empty());
    ASSERT_EQ(symlink(GAME_BUILD_DIR "/Data", (folder.path + "/Data").c_str()), 0);
    std::filesystem::create_directories(folder.path + "/Custom");
    std::snprintf(ProgramDirectory, sizeof ProgramDirectory, "%s", GameForm(folder.path).c_str());
    WriteRoom(folder.path + "/Custom/s0.qxsd", "S0", false);
    SetQuestText("Scripted");
    std::strcpy(CustomQuestStagePaths[0], "Custom\\s0.qxsd");
    ASSERT_EQ(SaveQuestFile(GameForm(folder.path + "/Custom/scripted.qxcq").c_str()), FILE_OK);
    std::memcpy(ProgramDirectory, savedDirectory, sizeof savedDirectory);
    EnterTestProgramFolder();

    auto tap = [](int frame, const char* key) {
        return std::to_string(frame) + " key " + key + " down\n" + std::to_string(frame + 1) + " key " + key + " up\n";
    };
    const std::string script = tap(100, "Z") + tap(320, "Z") + tap(330, "RIGHT") + tap(340, "Z") +   // opening, title
                               tap(420, "DOWN") + tap(430, "DOWN") + tap(440, "Z") +                // カスタムモード
                               tap(580, "RIGHT") + tap(600, "Z");                                  // the quest panel
    ASSERT_EQ(folder.Run(script, 760, {570, 590, 759}), 0);
    const std::string select = folder.Dump(570), panel = folder.Dump(590), play = folder.Dump(759);
    EXPECT_EQ(ReadDumpNumber(select, "ScreenMode"), SCREEN_STAGE_SELECT);
    EXPECT_EQ(ReadDumpNumber(select, "NoCustomQuests"), 0);
    EXPECT_NE(select.find("\"CustomQuestName\":\"Scripted\""), std::string::npos);
    EXPECT_NE(select.find("scripted.qxcq\"}]"), std::string::npos);   // the one listed entry
    EXPECT_EQ(ReadDumpNumber(panel, "CustomQuestPanelOpen"), 1);
    EXPECT_EQ(ReadDumpNumber(play, "ScreenMode"), SCREEN_PLAY);
    EXPECT_EQ(ReadDumpNumber(play, "GameType"), GAME_CUSTOM_QUEST);
    EXPECT_EQ(ReadDumpNumber(play, "CustomQuestStage"), 0);
    EXPECT_EQ(ReadDumpNumber(play, "CustomQuestStageCount"), 1);
}

}  // namespace
