// The quest result screens: the clear screen's steps, its rank stamp, what it
// records (unlocks, the cleared flag, the suspended run, the gold) and where it
// leaves for; the failed screen's silent start, its banking and its exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "front_support.h"
#include "frontend/event_script.h"
#include "frontend/quest_result.h"
#include "frontend/stage_result.h"
#include "frontend/stage_select.h"
#include "play/run_state.h"
#include "program_folder.h"
#include "progress/quest_grading.h"
#include "progress/saved_state.h"
#include "progress/shop_unlocks.h"
#include "shell/drawing.h"

namespace {

// One-letter aliases keep the nine-entry unlock rows of the chain test on one line each.
constexpr int8_t L = QUEST_STATE_LOCKED, N = QUEST_STATE_NEW, A = QUEST_STATE_ANNOUNCED;
// The step each screen rests on after banking. Each is one past the bankStep passed to RunToStep:
// 9 for the clear screen, 10 for the failed one, which has one step more.
constexpr int CLEAR_EXIT_STEP = 10;
constexpr int FAILED_EXIT_STEP = 11;

class QuestResultTest : public ::testing::Test {
protected:
    // Tests also call this by hand at the top of their loops, so whatever a case changes and a
    // later one relies on has to be put back here.
    void SetUp() override {
        ResetFrontEndState();
        for (int8_t& s : SpecialQuestUnlocks) s = QUEST_STATE_LOCKED;
        std::memset(SpecialQuestClearRecords, 0, sizeof(SpecialQuestClearRecords));
        QuestContinue = ContinueSnapshot{};
        SpecialQuestContinue = ContinueSnapshot{};
        PlayerCount = 1;
        Difficulty = 0;
        NightmareMode = 0;
        GameType = GAME_QUEST;
        QuestFlowActive = 1;
        SurvivalActive = EndlessActive = 0;
        QuestIndex = 2;
        SpecialQuestIndex = 0;
        // -1 stands for no scene started; the exit test expects it unchanged wherever the screen
        // leaves for a select.
        EventScript = -1;
        CustomQuestPanelOpen = 0;
        // The balance before banking. RunToStep compares against this literal 1000, and
        // ResultGoldTotal below starts from it, so the three must change together.
        Gold = 1000;
        // The figures as the grading leaves them: 3 hurts, 5 medals worth 20,
        // 90 seconds, 420 gold in all.
        ResultLife = {0, 3};
        // Each pair is the number on display, then the number it counts up to: {0, 5} shows 0 now
        // and 5 when the row is done.
        ResultMedals = {0, 5};
        ResultMedalGold = {0, 20};
        ResultTime = {0, 90};
        ResultMagic = {0, 0};
        ResultGoldGained = {0, 420};
        // The total starts at the gold already held and not at zero: 1000 plus the 420 gained
        // gives 1420, the balance expected after banking.
        ResultGoldTotal = {1000, 1420};
        ResultStep = ResultStepDelay = 0;
        ResultRank = RANK_A;
        ResultRankStamp = {0, 255, 0, 0};
        ScreenMode = SCREEN_RESULTS;
    }
    // Injected keys and the save file outlive a test, so both are cleared here; a leftover save
    // would satisfy SaveExists in the next test.
    void TearDown() override {
        ClearInjectedInput();
        ScreenMode = SCREEN_NOTHING;
        std::remove(TestProgramPath("QX_SaveData.sav").c_str());
    }

    static bool SaveExists() {
        std::FILE* f = std::fopen(TestProgramPath("QX_SaveData.sav").c_str(), "rb");
        if (f) std::fclose(f);
        return f != nullptr;
    }

    // Frames until the step (at most 3000); the steps in the order reached. The
    // gold may only be banked on the banking step.
    static std::vector<int> RunToStep(int last, int bankStep, bool hurry = false, int* frames = nullptr) {
        // The starting step is recorded before any frame runs, which is why the expected lists
        // begin with 0.
        std::vector<int> steps{ResultStep};
        int n = 0;
        // The frame limit turns a stuck screen into a step list that fails its comparison, where
        // an endless loop would hang the whole run.
        while (ResultStep != last && n < 3000) {
            if (hurry) {
                // A tap is charged as two frames, this increment and the shared one below, so the
                // hurried total can be compared with the plain one. A step that came and went
                // inside one tap would be missing from the list; the hurried test ignores the
                // list.
                TapKey(KEY_P1_DECIDE);
                ++n;
            } else {
                RunOneFrame();
            }
            ++n;
            // A step is added just when it changes, so a step lasting many frames appears once.
            if (steps.back() != ResultStep) steps.push_back(ResultStep);
            // With bankStep 9 the gold must still read 1000 on every frame that ends on step 9 or
            // earlier; it may differ from the first frame that ends on step 10.
            if (ResultStep <= bankStep) { EXPECT_EQ(Gold, 1000) << "banked early at step " << ResultStep; }
        }
        if (frames) *frames = n;
        return steps;
    }

    // The counting sound repeats as the figures run up, so it is filtered out before comparing.
    // The vector is a copy, and the order of the remaining sounds is kept.
    static std::vector<int> Without(std::vector<int> sounds, int slot) {
        sounds.erase(std::remove(sounds.begin(), sounds.end(), slot), sounds.end());
        return sounds;
    }

    // One frame of the clear screen drawn with the backdrop at its start.
    static std::vector<uint32_t> ClearPicture() {
        SetDrawTarget(DRAW_TARGET_BACK);
        ClearDrawTarget();
        // With the scroll pinned at zero, two pictures can differ just by what the screen draws
        // over its backdrop.
        ScrollOffsetX = ScrollOffsetY = 0;
        // This runs the real screen, so taking a picture also moves its state on by a frame. The
        // stamp test counts its frames through this helper.
        RunQuestClearScreen();
        return DrawTargetPixels();
    }

    // The rectangle excludes x2 and y2, the buffers are 640 pixels wide, and the top byte of each
    // pixel is masked off so that only the colour counts.
    static int CountDifferent(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int x1, int y1, int x2,
                              int y2) {
        int count = 0;
        for (int y = y1; y < y2; y++)
            for (int x = x1; x < x2; x++)
                if ((a[y * 640 + x] & 0xFFFFFF) != (b[y * 640 + x] & 0xFFFFFF)) count++;
        return count;
    }
};

// A custom quest goes from step 6 straight to 9, leaving out 7 and 8, and its gold stays at 1000.
// The other two kinds visit each step from 0 to 10 once and end at 1420.
TEST_F(QuestResultTest, TheClearCountsEachRowInTurnThenBanksOnceAndSaves) {
    struct Case {
        int32_t gameType;
        std::vector<int> steps;
        int gold;
    } cases[] = {
        {GAME_QUEST, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1420},
        {GAME_SPECIAL_QUEST, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1420},
        {GAME_CUSTOM_QUEST, {0, 1, 2, 3, 4, 5, 6, 9, 10}, 1000},   // no reward, no gold rows
    };
    for (const Case& c : cases) {
        SetUp();
        GameType = c.gameType;
        ClearPlayedSounds();
        EXPECT_EQ(RunToStep(CLEAR_EXIT_STEP, 9), c.steps) << c.gameType;
        // The list is exact and ordered: one voice and one prize sound, so a voice or stamp played
        // twice fails too.
        EXPECT_EQ(Without(PlayedSoundSlots(), SOUND_SE_COUNT),
                  (std::vector<int>{SOUND_VO_ZERIN_END, SOUND_SE_PRIZE}))
            << c.gameType;
        EXPECT_EQ(Gold, c.gold) << c.gameType;
        EXPECT_TRUE(SaveExists()) << c.gameType;
        // Thirty more frames resting on the exit step would expose a bank that repeats.
        for (int i = 0; i < 30; i++) RunOneFrame();
        EXPECT_EQ(Gold, c.gold) << "banked once";
        EXPECT_EQ(ResultLife.shown, 3);
        EXPECT_EQ(ResultMedals.shown, 5);
        EXPECT_EQ(ResultTime.shown, 90);
    }
}

TEST_F(QuestResultTest, TheDecideKeyShortensTheWaits) {
    int plain = 0, hurried = 0;
    RunToStep(CLEAR_EXIT_STEP, 9, false, &plain);
    // The first run left the screen on its exit step. Without this reset the second run would end
    // at once with 0 frames and the comparison would prove nothing.
    SetUp();
    RunToStep(CLEAR_EXIT_STEP, 9, true, &hurried);
    // The hurried run has to win by more than 60 frames, even with each tap charged as two.
    EXPECT_LT(hurried, plain - 60);
}

TEST_F(QuestResultTest, TheRankIsStampedWhenTheTimeRowsWaitIsOver) {
    // Taken before any row is counted, so the place of the rank is still bare; the last check
    // compares against it.
    const std::vector<uint32_t> blank = ClearPicture();
    RunToStep(4, 9);
    while (ResultTime.shown != ResultTime.target) RunOneFrame();
    // The time row is done (its last frame waited one): twenty frames of waiting.
    ClearPlayedSounds();
    // Nineteen frames must stay on step 4 and the twentieth must leave it, which fixes the length
    // of the wait exactly.
    for (int i = 0; i < 19; i++) RunOneFrame();
    EXPECT_EQ(ResultStep, 4);
    RunOneFrame();
    EXPECT_EQ(ResultStep, 5);
    EXPECT_EQ(ResultRankStamp.active, 0);
    // Step 5 lasts a single frame: the stamp is still inactive on reaching it, and the frame into
    // step 6 starts the stamp and its sound.
    RunOneFrame();
    EXPECT_EQ(ResultStep, 6);
    EXPECT_EQ(Without(PlayedSoundSlots(), SOUND_SE_COUNT), std::vector<int>{SOUND_SE_PRIZE});
    // Thirteen frames of a copy that swells and fades, then the rank alone.
    int frames = 0;
    // Each picture runs one frame of the screen, so the count is the life of the stamp; the limit
    // of 100 catches a stamp that does not end.
    while (ResultRankStamp.active && frames < 100) {
        ClearPicture();
        ++frames;
    }
    EXPECT_EQ(frames, 13);
    // 65 is 13 frames at 5 each.
    EXPECT_EQ(ResultRankStamp.growX, 65);
    // The swelling copy is finished by now, so what differs from the blank picture is the rank
    // that stays.
    EXPECT_GT(CountDifferent(blank, ClearPicture(), 320, 268, 400, 300), 200) << "the rank's picture";
}

TEST_F(QuestResultTest, AClearOpensTheNextQuestOfTheChainOnly) {
    // Each row is the unlock table before and after clearing one quest. A locked successor becomes
    // new (quest 1 opens 2), a new one becomes announced (quest 3 with 4), and an announced one
    // stays. Built-in quests 6 and 7 and special quest 6 leave a locked successor locked, and
    // quest 8 has none.
    struct Case {
        int32_t gameType;
        int quest;
        std::vector<int8_t> before, after;
    } cases[] = {
        {GAME_QUEST, 0, {A, A, L, L, L, L, L, L, L}, {A, A, L, L, L, L, L, L, L}},
        {GAME_QUEST, 1, {A, A, L, L, L, L, L, L, L}, {A, A, N, L, L, L, L, L, L}},
        {GAME_QUEST, 3, {A, A, A, A, A, L, L, L, L}, {A, A, A, A, A, L, L, L, L}},
        {GAME_QUEST, 3, {A, A, A, A, N, L, L, L, L}, {A, A, A, A, A, L, L, L, L}},
        {GAME_QUEST, 5, {A, A, A, A, A, A, L, L, L}, {A, A, A, A, A, A, N, L, L}},
        {GAME_QUEST, 6, {A, A, A, A, A, A, A, L, L}, {A, A, A, A, A, A, A, L, L}},
        {GAME_QUEST, 7, {A, A, A, A, A, A, A, A, L}, {A, A, A, A, A, A, A, A, L}},
        {GAME_QUEST, 8, {A, A, A, A, A, A, A, A, A}, {A, A, A, A, A, A, A, A, A}},
        {GAME_SPECIAL_QUEST, 0, {A, L, L, L, L, L, L, L, L}, {A, N, L, L, L, L, L, L, L}},
        {GAME_SPECIAL_QUEST, 5, {A, A, A, A, A, A, L, L, L}, {A, A, A, A, A, A, N, L, L}},
        {GAME_SPECIAL_QUEST, 6, {A, A, A, A, A, A, A, L, L}, {A, A, A, A, A, A, A, L, L}},
        {GAME_SPECIAL_QUEST, 8, {A, A, A, A, A, A, A, A, A}, {A, A, A, A, A, A, A, A, A}},
    };
    for (const Case& c : cases) {
        for (int players = 1; players <= 2; players++) {
            SetUp();
            const bool special = c.gameType == GAME_SPECIAL_QUEST;
            GameType = c.gameType;
            PlayerCount = static_cast<uint8_t>(players);
            (special ? SpecialQuestIndex : QuestIndex) = static_cast<int8_t>(c.quest);
            // A reference to the whole array lets one loop body serve both chains, with the other
            // table held for the untouched check.
            int8_t(&unlocks)[QUEST_COUNT] = special ? SpecialQuestUnlocks : QuestUnlocks;
            int8_t(&others)[QUEST_COUNT] = special ? QuestUnlocks : SpecialQuestUnlocks;
            for (int q = 0; q < QUEST_COUNT; q++) unlocks[q] = c.before[q];
            ContinueSnapshot& snapshot = special ? SpecialQuestContinue : QuestContinue;
            snapshot.valid = 1;
            // Nonzero, so that the reset to 0 checked below is visible.
            snapshot.continuesUsed = 3;
            // Starting on the banking step means a single frame does all the recording and moves
            // to the exit step.
            ResultStep = 9;
            RunOneFrame();
            EXPECT_EQ(ResultStep, CLEAR_EXIT_STEP);
            EXPECT_EQ(std::vector<int8_t>(unlocks, unlocks + QUEST_COUNT), c.after) << c.gameType << ":" << c.quest;
            EXPECT_EQ(std::count(others, others + QUEST_COUNT, L), QUEST_COUNT) << "the other chain is untouched";
            EXPECT_EQ(snapshot.valid, 0);
            EXPECT_EQ(snapshot.continuesUsed, 0);
            QuestClearRecord(&records)[2][QUEST_COUNT] = special ? SpecialQuestClearRecords : QuestClearRecords;
            EXPECT_EQ(records[players - 1][c.quest].cleared, 1);
            // The index 2 - players picks the other row: 1 for one player, 0 for two.
            EXPECT_EQ(records[2 - players][c.quest].cleared, 0) << "only the current player count's record";
            EXPECT_EQ(Gold, 1420);
        }
    }
}

TEST_F(QuestResultTest, TheClearLeavesForTheNextSceneOrTheSelectOfItsKind) {
    struct Case {
        int32_t gameType;
        int quest;
        int32_t screen;
        int script;
    } cases[] = {
        {GAME_QUEST, 6, SCREEN_EVENT_SCRIPT, 7},
        {GAME_QUEST, 2, SCREEN_QUEST_SELECT, -1},
        {GAME_QUEST, 8, SCREEN_QUEST_SELECT, -1},
        {GAME_SPECIAL_QUEST, 6, SCREEN_SPECIAL_QUEST_SELECT, -1},
        {GAME_CUSTOM_QUEST, 0, SCREEN_STAGE_SELECT, -1},
    };
    for (const Case& c : cases) {
        SetUp();
        GameType = c.gameType;
        QuestUnlocks[0] = SpecialQuestUnlocks[0] = QUEST_STATE_ANNOUNCED;
        (c.gameType == GAME_SPECIAL_QUEST ? SpecialQuestIndex : QuestIndex) = static_cast<int8_t>(c.quest);
        ResultStep = 9;
        RunOneFrame();
        // On an earlier step the decide key would shorten a wait instead of leaving, so the rest
        // of the case depends on having reached the exit step.
        ASSERT_EQ(ResultStep, CLEAR_EXIT_STEP);
        TapKey(KEY_P1_DECIDE);
        EXPECT_NE(TransitionState, TRANSITION_NONE) << c.gameType << ":" << c.quest;
        EXPECT_EQ(TransitionTargetScreen, c.screen) << c.gameType << ":" << c.quest;
        EXPECT_EQ(EventScript, c.script) << c.gameType << ":" << c.quest;
        // A custom quest returns to the stage select in the custom mode with its quest panel open,
        // so the game type has to change on the way out.
        if (c.gameType == GAME_CUSTOM_QUEST) {
            EXPECT_EQ(GameType, GAME_CUSTOM);
            EXPECT_EQ(CustomQuestPanelOpen, 1);
        }
    }
}

TEST_F(QuestResultTest, ACustomQuestShowsNoRewardOrGoldRows) {
    // The part of the screen that holds the reward and gold rows. Nothing else may be drawn there,
    // since a custom quest must leave it with no pixel changed.
    constexpr int X1 = 40, Y1 = 316, X2 = 620, Y2 = 440;
    for (int32_t gameType : {GAME_QUEST, GAME_CUSTOM_QUEST}) {
        SetUp();
        GameType = gameType;
        RunToStep(CLEAR_EXIT_STEP, 9);
        const std::vector<uint32_t> shown = ClearPicture();
        ClearDrawTarget();
        ScrollOffsetX = ScrollOffsetY = 0;
        // The bare backdrop for comparison. It has to match the clear screen's own tile and
        // scroll, or the custom quest's count could not be zero.
        DrawScrollingBackground(GRAPHIC_TIL_05, 1, 1);
        const std::vector<uint32_t> backdrop = DrawTargetPixels();
        const int ink = CountDifferent(shown, backdrop, X1, Y1, X2, Y2);
        if (gameType == GAME_CUSTOM_QUEST) EXPECT_EQ(ink, 0);
        else EXPECT_GT(ink, 500);
    }
}

TEST_F(QuestResultTest, TheFailedScreenIsSilentBanksTheMedalGoldAndGoesBack) {
    struct Case {
        int32_t gameType;
        int32_t screen;
    } cases[] = {
        {GAME_QUEST, SCREEN_QUEST_SELECT},
        {GAME_SPECIAL_QUEST, SCREEN_SPECIAL_QUEST_SELECT},
        {GAME_SIMPLE, SCREEN_QUEST_SELECT},   // any other run goes back to the quest select
    };
    for (const Case& c : cases) {
        SetUp();
        GameType = c.gameType;
        QuestUnlocks[0] = SpecialQuestUnlocks[0] = QUEST_STATE_ANNOUNCED;
        // A failed run gains the medal gold alone: 1000 plus 20 gives the 1020 expected below.
        ResultGoldGained = {0, 20};
        ResultGoldTotal = {1000, 1020};
        ResultMagic = {0, 7};
        ScreenMode = SCREEN_QUEST_FAILED;
        ClearPlayedSounds();
        // The failed screen goes through all twelve steps, and the gold must stay at 1000 until
        // step 10 has been left.
        EXPECT_EQ(RunToStep(FAILED_EXIT_STEP, 10), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
        EXPECT_EQ(Without(PlayedSoundSlots(), SOUND_SE_COUNT), std::vector<int>{}) << "no voice";
        EXPECT_EQ(Gold, 1020);
        EXPECT_EQ(ResultMagic.shown, 7);
        EXPECT_TRUE(SaveExists());
        // The exit key must start the wipe without adding the gold a second time.
        TapKey(KEY_P1_DECIDE);
        EXPECT_EQ(TransitionTargetScreen, c.screen) << c.gameType;
        EXPECT_EQ(Gold, 1020) << "banked once";
    }
}

}  // namespace
