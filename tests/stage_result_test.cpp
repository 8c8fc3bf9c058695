// The stage result screen: the figures and prizes of a clear, the gold, sand and
// hourglasses, the steps and their waits, the stamps and the menu.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "files/progress_counters.h"
#include "files/stage_file.h"
#include "files/stage_list.h"
#include "frontend/stage_result.h"
#include "front_support.h"
#include "program_folder.h"
#include "play/damage.h"
#include "play/field.h"
#include "play/pickups.h"
#include "play/player.h"
#include "play/run_state.h"
#include "play/stage_flow.h"
#include "progress/saved_state.h"
#include "progress/stage_records.h"

namespace {

// The fixture sets the globals to one known clear of list index 0, which the tests call the worked
// clear. A test changes only the values it is about. It then reads the row targets straight after
// ComputeSimpleClearResults, or plays the screen with StartScreen followed by RunUntilStep or
// RunToMenu.
class StageResult : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetFrontEndState();
        GameType = GAME_SIMPLE;
        PlayerCount = 1;
        Difficulty = 0;
        NightmareMode = 0;
        // Both players are cleared, so player 2 adds nothing in the tests that set PlayerCount to
        // 2 unless they fill him in.
        std::memset(Players, 0, sizeof Players);
        Players[0].lives = 3;
        Players[0].magic = 2;
        MedalsCollected = 4;
        MedalTotal = 4;
        StageSeconds = 50;
        CurrentStageHeader.targetTime = 60;
        CurrentStageHeader.excellentConditions = 15;
        StageDamaged = 0;
        StageMagicUsed = 0;
        ConsecutiveClears = 1;
        StageListIndex = 0;
        Gold = 0;
        Sand = 0;
        Hourglasses = 0;
        // With no earlier best, the gold of the worked clear, 46, becomes the new best.
        SimpleBestGold = 0;
        PlayerEquipment[0].character = 0;
    }
    // The screen saves the game: no later harness run may start from that save.
    void TearDown() override { std::remove(TestProgramPath("QX_SaveData.sav").c_str()); }

    // Frames of the result screen, through the frame loop, until the step is
    // reached; the frames it took (at most limit).
    static int RunUntilStep(int step, int limit = 2000)
    {
        // Returns 0 when the step is already current. A step that never comes ends the loop at the
        // limit without failing, so the caller's later checks have to notice it.
        int n = 0;
        while (ResultStep != step && n < limit) {
            RunOneFrame();
            ++n;
        }
        return n;
    }

    // Frames up to the menu (step 15, at most 2000 frames): the steps in the
    // order they were reached; `eachFrame` checks after every frame.
    static std::vector<int> RunToMenu(const std::function<void()>& eachFrame = [] {})
    {
        // The list opens with the step current at the call and grows only when a frame ends on a
        // different step. A step entered and left within a single frame would therefore not
        // appear.
        std::vector<int> steps{ResultStep};
        int frames = 0;
        while (ResultStep != 15 && frames < 2000) {
            RunOneFrame();
            ++frames;
            if (steps.back() != ResultStep) steps.push_back(ResultStep);
            eachFrame();
        }
        return steps;
    }

    static void StartScreen()
    {
        // The results are computed first because the steps count toward the targets set here. The
        // transition must be off, since step 0 waits for the wipe to end.
        ComputeSimpleClearResults();
        ScreenMode = SCREEN_RESULTS;
        TransitionState = TRANSITION_NONE;
    }

};

TEST_F(StageResult, TheWorkedClearEarnsFortySixGoldAndTwelveSand)
{
    // Starting gold other than zero tells the bank from the gain: the total row starts at 100 and
    // aims at 100 + 46 = 146, while the gained row starts at 0.
    Gold = 100;
    ComputeSimpleClearResults();
    EXPECT_EQ(ResultLife.target, 3);
    EXPECT_EQ(ResultMagic.target, 2);
    EXPECT_EQ(ResultMedals.target, 4);
    EXPECT_EQ(ResultTime.target, 50);
    // Each life is worth 4 gold at difficulty 0, so 3 lives give 12. The 2 magic give 1 each, and
    // all medals on the first stage give 100 * 4 * 2 / 100 = 8.
    EXPECT_EQ(ResultLifeGold.target, 12);
    EXPECT_EQ(ResultMagicGold.target, 2);
    EXPECT_EQ(ResultMedalGold.target, 8);
    EXPECT_EQ(ResultStreak.target, 1);
    EXPECT_EQ(ResultStreakBonus.target, 10);
    EXPECT_EQ(ResultScore.target, 5);
    EXPECT_EQ(ResultBest.target, 100);
    EXPECT_EQ(ResultGoldGained.target, 46);
    EXPECT_EQ(ResultGoldTotal.target, 146);
    EXPECT_EQ(ResultGoldTotal.shown, 100);
    EXPECT_EQ(ResultGoldGained.shown, 0);
    EXPECT_EQ(SimpleBestGold, 46);
    // Sand is credited by the computation itself, unlike gold, so computing the same clear twice
    // adds it twice.
    EXPECT_EQ(Sand, 12);
    EXPECT_EQ(Gold, 100);   // banked only when the screen has counted it
    // The first five prizes are won. The last is the nightmare prize, which stays 0 because
    // nightmare mode is off.
    const uint8_t won[AWARD_KIND_COUNT] = {1, 1, 1, 1, 1, 0};
    for (int k = 0; k < AWARD_KIND_COUNT; ++k) {
        EXPECT_EQ(PrizeFlags[k], won[k]) << k;
        EXPECT_EQ(PrizeStamps[k].shown, 0);
        // Six stamps at a pitch of 96 run from x 96 to x 576.
        EXPECT_EQ(PrizeStamps[k].x, 96 + 96 * k);
        EXPECT_EQ(PrizeStamps[k].y, 380);
    }
}

// Each row changes several factors at once. Difficulty multiplies by 1, 1.5 or 2 and fractions are
// dropped: on hard, 3 lives give 3 * 4 * 1.5 = 18 and 3 magic give 4.5, paid as 4. The medal share
// is a whole percentage, so 1 of 3 counts as 33.
TEST_F(StageResult, GoldFollowsTheDifficultyThePlayersAndTheMedals)
{
    struct Case {
        uint8_t difficulty, players;
        int8_t lives1, lives2, magic1, magic2;
        int32_t medals, medalTotal, listIndex;
        int32_t lifeGold, magicGold, medalGold;
    } const cases[] = {
        // hard: magic x 1.5 truncated; medals 75 % of stage 3: 75 * 6 * 2 * 1.5 / 100
        {1, 1, 3, 0, 3, 0, 3, 4, 2, 18, 4, 13},
        // very hard: 33 % of stage 1: 33 * 4 * 2 * 2 / 100
        {2, 1, 2, 0, 5, 0, 1, 3, 0, 16, 10, 5},
        // a stage without medals gives no medal gold (and wins the medal prize)
        {0, 1, 1, 0, 1, 0, 0, 0, 5, 4, 1, 0},
        // two players add up
        {0, 2, 2, 3, 4, 5, 2, 2, 0, 20, 9, 8},
    };
    for (const Case& c : cases) {
        Difficulty = c.difficulty;
        PlayerCount = c.players;
        Players[0].lives = c.lives1;
        Players[1].lives = c.lives2;
        Players[0].magic = c.magic1;
        Players[1].magic = c.magic2;
        MedalsCollected = c.medals;
        MedalTotal = c.medalTotal;
        StageListIndex = c.listIndex;
        ComputeSimpleClearResults();
        // Player 2's lives count only in a two-player game.
        EXPECT_EQ(ResultLife.target, c.lives1 + (c.players == 2 ? c.lives2 : 0));
        EXPECT_EQ(ResultLifeGold.target, c.lifeGold) << int(c.difficulty);
        EXPECT_EQ(ResultMagicGold.target, c.magicGold) << int(c.difficulty);
        EXPECT_EQ(ResultMedalGold.target, c.medalGold) << int(c.difficulty);
        // Reaching the total wins the prize, so 0 of 0 medals also counts as complete.
        EXPECT_EQ(PrizeFlags[AWARD_MEDAL], c.medals >= c.medalTotal);
    }
}

TEST_F(StageResult, GoldGainedStopsAt9999AndTheBankAtItsMaximum)
{
    PlayerCount = 2;
    // 120 still fits the signed 8-bit lives and magic, and doubled over two players it pushes the
    // sum past the cap.
    Players[0].lives = Players[1].lives = 120;
    Players[0].magic = Players[1].magic = 120;
    Difficulty = 2;
    NightmareMode = 1;
    ConsecutiveClears = 255;
    StageListIndex = 59;
    // Only 1000 gold fits below the maximum, so adding the capped 9999 has to be cut a second
    // time, at the bank.
    Gold = GOLD_MAX - 1000;
    SimpleBestGold = 20000;
    ComputeSimpleClearResults();
    EXPECT_EQ(ResultGoldGained.target, 9999);
    EXPECT_EQ(ResultGoldTotal.target, GOLD_MAX);
    EXPECT_EQ(SimpleBestGold, 20000);   // only a better clear replaces the best
    // This computes the clear again. The targets come out the same because Gold has not been
    // banked yet.
    StartScreen();
    RunUntilStep(15);
    EXPECT_EQ(Gold, GOLD_MAX);
}

TEST_F(StageResult, ThirtySandMakeAnHourglassUpTo255)
{
    // 29 + 12 = 41 sand makes one hourglass and leaves 11. At 255 hourglasses the 30 sand are
    // still taken, though the count stays at 255. With 0 + 12 nothing is exchanged.
    struct Case {
        int32_t sand, hourglasses, sandAfter, hourglassesAfter;
    } const cases[] = {{29, 0, 11, 1}, {29, 255, 11, 255}, {0, 7, 12, 7}};
    for (const Case& c : cases) {
        Sand = c.sand;
        Hourglasses = c.hourglasses;
        ComputeSimpleClearResults();   // the worked clear: 12 sand
        EXPECT_EQ(Sand, c.sandAfter);
        EXPECT_EQ(Hourglasses, c.hourglassesAfter);
    }
}

TEST_F(StageResult, NightmarePrizesFollowTheStagesDemand)
{
    // Damage loses the excellent prize in every row, and so does a demand for nightmare that was
    // not met. The nightmare prize depends on the mode alone, so a damaged nightmare clear still
    // wins it.
    struct Case {
        bool demanded, nightmare, damaged;
        uint8_t excellent, nightmarePrize;
    } const cases[] = {
        {false, false, false, 1, 0}, {false, true, false, 1, 1},
        {true, false, false, 0, 0},  {true, true, false, 1, 1},
        {false, true, true, 0, 1},   {true, false, true, 0, 0},
    };
    for (const Case& c : cases) {
        CurrentStageHeader.excellentConditions = EXCELLENT_LIFE | (c.demanded ? EXCELLENT_NIGHTMARE : 0);
        NightmareMode = c.nightmare;
        StageDamaged = c.damaged;
        ComputeSimpleClearResults();
        EXPECT_EQ(PrizeFlags[AWARD_EXCELLENT], c.excellent) << c.demanded << c.nightmare << c.damaged;
        EXPECT_EQ(PrizeFlags[AWARD_NIGHTMARE], c.nightmarePrize) << c.demanded << c.nightmare << c.damaged;
        EXPECT_EQ(PrizeFlags[AWARD_LIFE], !c.damaged);
        // Nightmare play makes room for the sixth stamp.
        EXPECT_EQ(PrizeStamps[0].x, c.nightmare ? 48 : 96);
        // The pitch stays 96 and the whole row moves 48 to the left: 48 + 5 * 96 = 528.
        EXPECT_EQ(PrizeStamps[5].x, c.nightmare ? 528 : 576);
    }
}

TEST_F(StageResult, ASimpleClearCountsBothPagesThenBanksAndSaves)
{
    Gold = 100;
    const std::string savePath = TestProgramPath("QX_SaveData.sav");
    // An older save is removed first, so that finding the file afterwards proves this run wrote
    // it.
    std::remove(savePath.c_str());
    StartScreen();
    const std::vector<int> steps = RunToMenu([] {
        // The check runs after each frame, and the frame that enters step 14 may already have
        // banked the gold. Only the steps before it must still show 100.
        if (ResultStep < 14) {
            EXPECT_EQ(Gold, 100);
        }
    });
    // Steps 12 and 13 are not part of a simple clear; 13 appears on the custom path instead.
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15}));
    EXPECT_EQ(ResultPage2, 1);
    EXPECT_EQ(Gold, 146);
    EXPECT_EQ(ResultGoldTotal.shown, 146);
    EXPECT_EQ(ResultGoldGained.shown, 46);
    EXPECT_EQ(ResultTime.shown, 50);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(PrizeStamps[k].shown, 1) << k;
    EXPECT_EQ(PrizeStamps[AWARD_NIGHTMARE].shown, 0);
    FILE* save = std::fopen(savePath.c_str(), "rb");
    ASSERT_NE(save, nullptr);   // saved before the menu shows
    std::fclose(save);
}

TEST_F(StageResult, ACustomClearShowsOnePageAndBanksNothing)
{
    GameType = GAME_CUSTOM;
    Gold = 500;
    Sand = 3;
    // Picks the list slot whose record the clear must mark, checked below as
    // ListedStageRecords[2].
    CurrentListEntry = 2;
    const std::string stagePath = TestProgramPath("result_custom.qxsd");
    const std::string recordPath = TestProgramPath("result_custom.csav");
    // The record file takes its name from this stage path, with the ending .csav in place of
    // .qxsd.
    std::snprintf(CurrentStagePath, sizeof CurrentStagePath, "%s", stagePath.c_str());
    std::remove(recordPath.c_str());
    StartScreen();
    EXPECT_EQ(Sand, 3);
    // These are the gold rows and the rows of the second page. Lives, magic, medals and time are
    // left out because a custom clear still shows them.
    for (CountUpValue* row : {&ResultLifeGold, &ResultMagicGold, &ResultMedalGold, &ResultStreak, &ResultStreakBonus,
                              &ResultScore, &ResultBest, &ResultGoldGained, &ResultGoldTotal})
        EXPECT_EQ(row->target, 0);
    EXPECT_EQ(PrizeFlags[AWARD_LIFE], 1);   // the prizes still stamp
    const std::vector<int> steps = RunToMenu();
    // After step 7 the path jumps to 13, leaving out the second page's steps 8 to 11.
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 13, 14, 15}));
    EXPECT_EQ(ResultPage2, 0);
    EXPECT_EQ(Gold, 500);
    EXPECT_EQ(Sand, 3);
    // The clear is still recorded, in the stage's own record file.
    EXPECT_EQ(ListedStageRecords[2].cleared[CurrentRecordSlot()], 1);
    // The simple mode's own records must stay untouched by a custom clear.
    EXPECT_EQ(StageRecords[2].cleared[CurrentRecordSlot()], 0);
    FILE* record = std::fopen(recordPath.c_str(), "rb");
    EXPECT_NE(record, nullptr);
    if (record) std::fclose(record);
    std::remove(recordPath.c_str());
}

TEST_F(StageResult, TheBlockKeyHurriesOnlyRowsThatAreDone)
{
    Players[0].lives = 100;   // a row that counts for a while
    StartScreen();
    RunUntilStep(2);
    RunOneFrame();
    ASSERT_LT(ResultLife.shown, ResultLife.target);
    // The key is pressed while the life row is still counting, so it must neither skip the step
    // nor jump the row to its target.
    TapKey(KEY_P1_DECIDE);
    EXPECT_EQ(ResultStep, 2);
    EXPECT_LT(ResultLife.shown, ResultLife.target);   // still counting
    RunUntilStep(3);
    // The step waits twenty frames once its rows are done...
    const int waited = RunUntilStep(4);
    // The count covers the frames the rows of step 3 need as well as the twenty frames of waiting,
    // hence more than 20.
    EXPECT_GT(waited, 20);
    // ...or moves on the frame after a press once they are.
    RunUntilStep(5);
    while (ResultTime.shown != ResultTime.target) RunOneFrame();
    // The first frame reads the press and the second moves on, so two frames reach step 6 without
    // the twenty-frame wait.
    SetInjectedKey(KEY_P1_DECIDE, true);
    RunOneFrame();
    SetInjectedKey(KEY_P1_DECIDE, false);
    RunOneFrame();
    EXPECT_EQ(ResultStep, 6);
}

TEST_F(StageResult, TheTimeRowCountsTwiceAsFast)
{
    // Both rows count from 0 to 100, so their frame counts can be compared directly.
    Players[0].lives = 100;
    StageSeconds = 100;
    StartScreen();
    RunUntilStep(2);
    int lifeFrames = 0;
    while (ResultLife.shown != ResultLife.target) {
        RunOneFrame();
        ++lifeFrames;
    }
    RunUntilStep(5);
    int timeFrames = 0;
    while (ResultTime.shown != ResultTime.target) {
        RunOneFrame();
        ++timeFrames;
    }
    // Two counts fit in one frame and an odd one left over takes a frame of its own: 15 life
    // frames would make 8 time frames.
    EXPECT_EQ(timeFrames, (lifeFrames + 1) / 2);
    EXPECT_GT(lifeFrames, 10);
}

TEST_F(StageResult, RowsCountAQuarterOfTheRestAtLeastOne)
{
    int32_t v = 0;
    std::vector<int32_t> seen;
    while (!ApproachValue(&v, 10, 4)) seen.push_back(v);
    // From 0 the steps are 10 / 4 = 2, 8 / 4 = 2, then 1 each time. The 10 is in the list because
    // the call that lands on the target still returns false; only a call that starts there returns
    // true.
    EXPECT_EQ(seen, (std::vector<int32_t>{2, 4, 5, 6, 7, 8, 9, 10}));
    v = 0;
    // -3 / 4 truncates to 0, so the minimum step applies, in the direction of the target.
    EXPECT_FALSE(ApproachValue(&v, -3, 4));
    EXPECT_EQ(v, -1);
    EXPECT_TRUE(ApproachValue(&v, -1, 4));
}

TEST_F(StageResult, AStampJumpsUpAndDropsOntoTheLine)
{
    StartScreen();
    ResultStep = 16;   // no step acts
    std::memset(PrizeFlags, 0, sizeof PrizeFlags);   // and no row stamps a prize
    ClearSoundRequests();
    ShowPrizeStamp(AWARD_TIME);
    // Read before any frame runs, because the requests are gone by the frame's end.
    EXPECT_EQ(SoundRequests[SOUND_SE_PRIZE].pending, 1);
    // y grows downward, so the highest point is the smallest y. The stamp starts at 380, rises 45
    // to 335 and comes to rest at 384, 4 below its start.
    int top = 380, frames = 0;
    while (!PrizeStamps[AWARD_TIME].landed && frames < 100) {
        RunOneFrame();
        ++frames;
        if (PrizeStamps[AWARD_TIME].y < top) top = PrizeStamps[AWARD_TIME].y;
    }
    EXPECT_EQ(top, 335);
    EXPECT_EQ(PrizeStamps[AWARD_TIME].y, 384);
    EXPECT_EQ(PrizeStamps[AWARD_LIFE].shown, 0);
    ShowPrizeStamp(AWARD_KIND_COUNT);   // no such prize: nothing happens
}

TEST_F(StageResult, TheEndVoiceIsTheFirstPlayersCharacters)
{
    // The index is the character. The fourth has no voice, and -1 matches none of the three
    // sounds, so all of them must stay silent.
    const int voices[] = {SOUND_VO_ZERIN_END, SOUND_VO_QUEEN_END, SOUND_VO_RIVAL_END, -1};
    for (int c = 0; c < 4; ++c) {
        PlayerEquipment[0].character = static_cast<uint8_t>(c);
        StartScreen();
        TransitionState = TRANSITION_UNCOVER;
        // The previous round left the screen on step 1.
        ResultStep = 0;
        // The screen is called directly, not through a frame, so the wipe state set above holds
        // and the sound requests survive to be checked.
        RunStageResultScreen();
        EXPECT_EQ(ResultStep, 0);   // waits for the wipe
        TransitionState = TRANSITION_NONE;
        ClearSoundRequests();
        RunStageResultScreen();
        EXPECT_EQ(ResultStep, 1);
        for (int v : {SOUND_VO_ZERIN_END, SOUND_VO_QUEEN_END, SOUND_VO_RIVAL_END})
            EXPECT_EQ(SoundRequests[v].pending, v == voices[c]) << c;
    }
}

// Brings the screen to its menu after a clear of the first stage, with the second stage open, so
// each test starts with the cursor on entry 0.
class StageResultMenu : public StageResult {
protected:
    void SetUp() override
    {
        StageResult::SetUp();
        // A streak of 2 lets the tests tell a kept streak from one that has ended, which reads 0.
        ConsecutiveClears = 2;
        ASSERT_TRUE(LoadSimpleStageList());
        // The clear has to be recorded before the list is built, because the list decides from the
        // records which stages are selectable.
        StageRecords[0].cleared[CurrentRecordSlot()] = 1;   // stage 2 is open
        BuildStageSelectList();
        StartMapStage(TWO_START_FLOOR_MAP);
        CurrentListEntry = 0;
        StageListIndex = 0;
        StartScreen();
        RunUntilStep(15);
        ClearSoundRequests();
    }
    // Moves the cursor to the entry and takes it.
    static void Take(int entry)
    {
        // Counts from entry 0, so it works only while the cursor has not been moved.
        for (int i = 0; i < entry; ++i) TapKey(KEY_P1_DOWN);
        EXPECT_EQ(ResultMenuCursor, entry);
        // Drops the sounds of the cursor moves, leaving only what the decide key requests.
        ClearSoundRequests();
        SetInjectedKey(KEY_P1_DECIDE, true);
        RunStageResultScreen();   // the sounds stay requested until the frame's end
        SetInjectedKey(KEY_P1_DECIDE, false);
    }
};

TEST_F(StageResultMenu, TheCursorWrapsOverTheThreeEntries)
{
    TapKey(KEY_P1_UP);
    EXPECT_EQ(ResultMenuCursor, 2);
    TapKey(KEY_P1_DOWN);
    EXPECT_EQ(ResultMenuCursor, 0);
    EXPECT_EQ(TransitionState, TRANSITION_NONE);
}

TEST_F(StageResultMenu, NextStageKeepsTheStreakAndLoadsTheNextEntry)
{
    const int32_t plays = StageRecords[0].playCount[CurrentRecordSlot()];
    Take(0);
    EXPECT_EQ(SoundRequests[SOUND_SE_DECIDE].pending, 1);
    EXPECT_EQ(ConsecutiveClears, 2);
    EXPECT_EQ(StageListIndex, 1);
    EXPECT_EQ(CurrentListEntry, 1);
    EXPECT_EQ(TransitionTargetScreen, SCREEN_PLAY);
    EXPECT_EQ(StageIntroState, INTRO_DARKEN);
    // Going on is not another play of the cleared stage, so its count and its clear stay as they
    // were.
    EXPECT_EQ(StageRecords[0].playCount[CurrentRecordSlot()], plays);
    EXPECT_EQ(StageRecords[0].cleared[CurrentRecordSlot()], 1);
}

TEST_F(StageResultMenu, NextStageWithoutOneGoesBackToTheSelect)
{
    StageListIndex = 1;   // the last open stage
    Take(0);
    // The streak survives even though the player lands on the select screen; choosing the select
    // from the menu ends it.
    EXPECT_EQ(ConsecutiveClears, 2);
    EXPECT_EQ(TransitionTargetScreen, SCREEN_STAGE_SELECT);
}

TEST_F(StageResultMenu, RetryEndsTheStreakCountsAPlayAndStartsTheStageAgain)
{
    const int32_t plays = CurrentStageRecord.playCount[CurrentRecordSlot()];
    // With no lives left, the check below proves that the restart hands out new ones.
    Players[0].lives = 0;
    Take(1);
    EXPECT_EQ(ConsecutiveClears, 0);
    EXPECT_EQ(CurrentStageRecord.playCount[CurrentRecordSlot()], plays + 1);
    // The play is counted both in the current stage's record and in the list's copy, which must
    // not drift apart.
    EXPECT_EQ(StageRecords[0].playCount[CurrentRecordSlot()], plays + 1);
    EXPECT_EQ(StageIntroState, INTRO_DARKEN);
    EXPECT_EQ(PlayFrozen, PLAY_INTRO);
    EXPECT_GT(Players[0].lives, 0);
    EXPECT_EQ(TransitionTargetScreen, SCREEN_PLAY);
}

TEST_F(StageResultMenu, BackToTheSelectEndsTheStreak)
{
    Take(2);
    EXPECT_EQ(ConsecutiveClears, 0);
    EXPECT_EQ(SoundRequests[SOUND_SE_CANCEL].pending, 1);
    EXPECT_EQ(TransitionTargetScreen, SCREEN_STAGE_SELECT);
    // The stage opened by the clear is still offered on the way back.
    EXPECT_EQ(StageSelectEntries[1].selectable, 1);
}

}  // namespace
