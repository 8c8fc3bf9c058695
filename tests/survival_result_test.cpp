// The survival result screen: the score counted against the stage's best, the
// gold banked and saved before the menu, and the menu's retry and back.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "front_support.h"
#include "frontend/stage_result.h"
#include "frontend/survival_result.h"
#include "modes/survival.h"
#include "play/run_state.h"
#include "program_folder.h"
#include "progress/saved_state.h"
#include "progress/survival_result.h"
#include "shell/screen_wipe.h"

namespace {

constexpr int MENU_STEP = 7;

class SurvivalResult : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetFrontEndState();
        GameType = GAME_SURVIVAL;
        SurvivalActive = 1;
        SurvivalStage = 1;
        PlayerCount = 1;
        NightmareMode = 0;
        SurvivalBestScores[0][0][1] = 1000;
        SurvivalScore = 2500;
        Gold = 100;
        ComputeSurvivalResult();
        ScreenMode = SCREEN_RESULTS;
    }
    // The screen saves the game: no later harness run may start from that save.
    void TearDown() override { std::remove(TestProgramPath("QX_SaveData.sav").c_str()); }

    // Frames until the menu step (at most 3000); the steps in the order reached.
    static std::vector<int> RunToMenu(bool hurry = false, int* frames = nullptr)
    {
        std::vector<int> steps{ResultStep};
        int n = 0;
        while (ResultStep != MENU_STEP && n < 3000) {
            if (hurry) {
                TapKey(KEY_P1_DECIDE);
                ++n;
            } else {
                RunOneFrame();
            }
            ++n;
            if (steps.back() != ResultStep) steps.push_back(ResultStep);
            // Nothing is banked before the step that banks it.
            if (ResultStep < 6) { EXPECT_EQ(Gold, 100); }
            // The best shown keeps up with the score once the score passes it.
            if (ResultScore.shown >= 1000) {
                EXPECT_EQ(ResultBest.shown, ResultScore.shown);
            } else {
                EXPECT_EQ(ResultBest.shown, 1000);
            }
        }
        if (frames) *frames = n;
        return steps;
    }
};

}  // namespace

TEST_F(SurvivalResult, CountsUpBanksTheGoldAndSavesBeforeTheMenu)
{
    EXPECT_EQ(SurvivalBestScores[0][0][1], 2500);
    EXPECT_EQ(RunToMenu(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(ResultScore.shown, 2500);
    EXPECT_EQ(ResultBest.shown, 2500);
    EXPECT_EQ(ResultGoldGained.shown, 250);
    EXPECT_EQ(ResultGoldTotal.shown, 350);
    EXPECT_EQ(Gold, 350);
    std::FILE* save = std::fopen(TestProgramPath("QX_SaveData.sav").c_str(), "rb");
    EXPECT_NE(save, nullptr) << "the game is saved before the menu";
    if (save) std::fclose(save);
}

TEST_F(SurvivalResult, TheDecideKeyShortensTheWaits)
{
    int plain = 0, hurried = 0;
    RunToMenu(false, &plain);
    SetUp();
    RunToMenu(true, &hurried);
    EXPECT_LT(hurried, plain - 40) << "four waits of twenty frames are cut short";
}

TEST_F(SurvivalResult, TheMenuRetriesTheStageOrGoesBackToTheSelect)
{
    struct Case {
        int downs;
        int32_t screen;
    } cases[] = {{0, SCREEN_PLAY}, {1, SCREEN_SURVIVAL_SELECT}, {2, SCREEN_PLAY}};
    for (const Case& c : cases) {
        SetUp();
        RunToMenu();
        for (int i = 0; i < c.downs; ++i) TapKey(KEY_P1_DOWN);
        GameType = GAME_SIMPLE;   // the retry must set it again
        TapKey(KEY_P1_DECIDE);
        EXPECT_NE(TransitionState, TRANSITION_NONE) << c.downs;
        EXPECT_EQ(TransitionTargetScreen, c.screen) << c.downs;
        if (c.screen == SCREEN_PLAY) {
            EXPECT_EQ(GameType, GAME_SURVIVAL);
            EXPECT_EQ(SurvivalActive, 1);
        }
        EXPECT_EQ(Gold, 350) << "banked once";
    }
}
