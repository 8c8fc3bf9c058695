// The battle settings screen and the result panel on the started game: the
// battle stages listed, the stage row, a round started and won, the panel's
// rematch and its way back, the pause menu's restart, and the refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "files/stage_list.h"
#include "front_support.h"
#include "frontend/battle_screens.h"
#include "frontend/game_settings.h"
#include "frontend/main_menu.h"
#include "modes/battle.h"
#include "play/run_state.h"
#include "play/stage_flow.h"
#include "program_folder.h"
#include "progress/play_clock.h"
#include "progress/saved_state.h"
#include "shell/frame_loop.h"
#include "shell/screen_wipe.h"
#include "shell/sound.h"

namespace {

class BattleScreens : public ::testing::Test {
protected:
    void SetUp() override {
        ResetFrontEndState();
        PlayerCount = 2;
        GameType = GAME_BATTLE;
        ListBattleStages();
        ScreenMode = SCREEN_BATTLE_SETTINGS;
        ClearPlayedSounds();
    }
    void TearDown() override {
        std::remove(TestProgramPath("QX_SaveData.sav").c_str());
        ResetGameGlobals();
    }
    void RunFrames(int n) {
        for (int i = 0; i < n; i++) RunOneFrame();
    }
};

TEST_F(BattleScreens, TheBattleFolderIsListedAndTheRowWrapsThroughRandom) {
    EXPECT_EQ(BattleStageCount, 4);
    EXPECT_EQ(StageListCount, 4);
    EXPECT_EQ(BattleRandomStage, 0);
    BattleSettingsRow = BATTLE_ROW_STAGE;
    TapKey(KEY_P1_DECIDE);   // edit the stage row
    ASSERT_EQ(BattleSettingsEditing, 1);
    for (int i = 0; i < 4; i++) TapKey(KEY_P1_RIGHT);
    EXPECT_EQ(BattleStageChoice, 4);
    EXPECT_EQ(BattleRandomStage, 1);
    TapKey(KEY_P1_RIGHT);
    EXPECT_EQ(BattleStageChoice, 0);
    TapKey(KEY_P1_CANCEL);   // cancel while editing only ends the editing
    EXPECT_EQ(BattleSettingsEditing, 0);
    EXPECT_EQ(TransitionState, TRANSITION_NONE);
    // A choice from elsewhere is kept inside the list.
    BattleStageChoice = 42;
    ListBattleStages();
    EXPECT_EQ(BattleStageChoice, 4);
    EXPECT_EQ(BattleRandomStage, 1);
}

TEST_F(BattleScreens, ARoundStartsIsWonAndThePanelPlaysAgainOrGoesBack) {
    BattleSettingsRow = BATTLE_ROW_START;
    BattleStageChoice = 1;
    BattleRandomStage = 0;
    TapKey(KEY_P1_DECIDE);
    EXPECT_EQ(GameType, GAME_BATTLE);
    EXPECT_EQ(BattleActive, 1);
    EXPECT_EQ(TransitionTargetScreen, SCREEN_PLAY);
    RunFrames(80);
    ASSERT_EQ(ScreenMode, SCREEN_PLAY);

    EndBattleRound(1);
    EXPECT_EQ(BattleWins[1], 1);
    StageEnded = 1;   // the round's end has run its course
    RunOneFrame();
    TapKey(KEY_P1_DECIDE);   // もう１度プレイする
    EXPECT_EQ(BattleRoundOver, 0);
    EXPECT_EQ(StageEnded, 0);
    EXPECT_EQ(ScreenMode, SCREEN_PLAY);

    EndBattleRound(1);
    EXPECT_EQ(BattleStreaks[1], 2);
    StageEnded = 1;
    TapKey(KEY_P1_DOWN);
    EXPECT_EQ(BattleResultCursor, 1);
    TapKey(KEY_P1_DECIDE);   // 設定画面へ戻る
    EXPECT_EQ(TransitionTargetScreen, SCREEN_BATTLE_SETTINGS);
}

TEST_F(BattleScreens, WithNoBattleStagesAStartOnlyRefuses) {
    ResetStageList();
    BattleStageCount = 0;
    BattleStageChoice = 0;
    BattleRandomStage = 1;
    BattleSettingsRow = BATTLE_ROW_START;
    // A folder without battle stages: listing finds none either.
    const std::string battle = TestProgramPath("Battle");
    const std::string kept = TestProgramPath("Battle.kept");
    ASSERT_EQ(std::rename(battle.c_str(), kept.c_str()), 0);
    TapKey(KEY_P1_DECIDE);
    ASSERT_EQ(std::rename(kept.c_str(), battle.c_str()), 0);
    EXPECT_EQ(PlayedSoundSlots(), std::vector<int>{SOUND_SE_CANCEL});
    EXPECT_EQ(TransitionState, TRANSITION_NONE);
    EXPECT_EQ(BattleActive, 0);
}

TEST_F(BattleScreens, CancelLeavesForTheMainMenuAndBanksTheSeconds) {
    BattlePlaySeconds = 127;
    TapKey(KEY_P1_CANCEL);
    EXPECT_EQ(BattleModePrizeGold, 120);
    EXPECT_EQ(BattlePlaySeconds, 0);
    EXPECT_EQ(PlayerCount, 1);
    EXPECT_EQ(TransitionTargetScreen, SCREEN_MAIN_MENU);
}

}  // namespace
