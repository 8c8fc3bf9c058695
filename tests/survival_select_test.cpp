// The survival select: which stages are open, the cursor, the footer tabs and
// the overlays below them, leaving for the main menu, and the way in from the
// main menu.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "files/save_file.h"
#include "front_support.h"
#include "frontend/game_settings.h"
#include "frontend/main_menu.h"
#include "frontend/menu_frame.h"
#include "frontend/survival_select.h"
#include "play/run_state.h"
#include "program_folder.h"
#include "shell/drawing.h"
#include "shell/graphics.h"

namespace {

class SurvivalSelectTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetFrontEndState();
        std::memset(SurvivalBestScores, 0, sizeof(SurvivalBestScores));
        PlayerCount = 1;
        NightmareMode = 0;
        GameType = GAME_SURVIVAL;
        SurvivalActive = 1;
        EnterSurvivalSelect();
        ScreenMode = SCREEN_SURVIVAL_SELECT;
    }
    void TearDown() override {
        ClearInjectedInput();
        ScreenMode = SCREEN_NOTHING;
        GameSettingsOpen = PlayerSetupOpen = 0;
        OverlayFocus[0] = 0;
    }


    // The tab open: 0 player setup, 1 the list, 2 game settings.
    static int OpenTab() {
        return GameSettingsOpen ? 2 : PlayerSetupOpen ? 0 : 1;
    }

    // The screen drawn with the backdrop at the same place each time.
    static std::vector<uint32_t> Picture() {
        SetDrawTarget(DRAW_TARGET_BACK);
        ClearDrawTarget();
        ScrollOffsetX = ScrollOffsetY = 0;
        DrawSurvivalSelect();
        return DrawTargetPixels();
    }

    // Pixels of the box that differ between two pictures.
    static int CountDifferent(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int x1, int y1, int x2,
                              int y2) {
        int count = 0;
        for (int y = y1; y < y2; y++)
            for (int x = x1; x < x2; x++)
                if ((a[y * 640 + x] & 0xFFFFFF) != (b[y * 640 + x] & 0xFFFFFF)) count++;
        return count;
    }
};

TEST_F(SurvivalSelectTest, StagesOpenWithTwoThousandPointsOnTheOneBefore) {
    struct Case {
        int stage, players;
        int scoreTable, scoreMode, scoreStage, score;   // one best score set
        int questPlayers, quest;                        // a quest cleared (-1: none)
        bool open;
    };
    const Case cases[] = {
        {0, 1, 0, 0, 0, 0, -1, 0, true},
        {1, 1, 0, 0, 0, 1999, -1, 0, false},
        {1, 1, 0, 0, 0, 2000, -1, 0, true},
        {1, 1, 0, 1, 0, 2000, -1, 0, true},      // the nightmare table counts too
        {1, 2, 0, 0, 0, 2000, -1, 0, false},     // only the current player count's table
        {1, 2, 1, 1, 0, 5000, -1, 0, true},
        {2, 1, 0, 0, 0, 2000, -1, 0, false},     // the stage just before, not any
        {2, 1, 0, 0, 1, 2000, -1, 0, true},
        {3, 1, 0, 0, 2, 2000, -1, 0, false},     // also needs quest 7
        {3, 1, 0, 0, 2, 2000, 0, 7, true},
        {3, 1, 0, 1, 2, 2000, 1, 7, true},       // cleared with two players counts for one
        {3, 2, 1, 0, 2, 2000, 0, 7, true},
        {3, 1, 0, 0, 2, 1999, 0, 7, false},
        {3, 1, 0, 0, 2, 2000, 0, 6, false},
    };
    for (const Case& c : cases) {
        std::memset(SurvivalBestScores, 0, sizeof(SurvivalBestScores));
        std::memset(QuestClearRecords, 0, sizeof(QuestClearRecords));
        SurvivalBestScores[c.scoreTable][c.scoreMode][c.scoreStage] = c.score;
        if (c.questPlayers >= 0) QuestClearRecords[c.questPlayers][c.quest].cleared = 1;
        SurvivalStage = static_cast<uint8_t>(c.stage);
        PlayerCount = static_cast<uint8_t>(c.players);
        EXPECT_EQ(IsSurvivalStageUnlocked(), c.open)
            << "stage " << c.stage << " players " << c.players << " score " << c.score << " in ["
            << c.scoreTable << "][" << c.scoreMode << "][" << c.scoreStage << "] quest " << c.quest;
    }
}

TEST_F(SurvivalSelectTest, EnteringPutsTheCursorAndTheTabsBack) {
    SurvivalStage = 3;
    GameSettingsCursor = 2;
    PlayerSetupPage[0] = 1;
    PlayerSetupPage[1] = 2;
    GameSettingsOpen = PlayerSetupOpen = 1;
    EnterSurvivalSelect();
    EXPECT_EQ(SurvivalStage, 0);
    EXPECT_EQ(GameSettingsCursor, 0);
    EXPECT_EQ(PlayerSetupPage[0], 0);
    EXPECT_EQ(PlayerSetupPage[1], 0);
    EXPECT_EQ(GameSettingsOpen, 0);
    EXPECT_EQ(PlayerSetupOpen, 0);
}

TEST_F(SurvivalSelectTest, CursorWrapsOverTheFourStages) {
    std::vector<int> seen;
    for (int key : {KEY_P1_UP, KEY_P1_UP, KEY_P1_DOWN, KEY_P1_DOWN, KEY_P1_DOWN}) {
        ClearPlayedSounds();
        SetInjectedKey(key, true);
        RunOneFrame();
        SetInjectedKey(key, false);
        EXPECT_EQ(PlayedSoundSlots(), std::vector<int>{SOUND_SE_SELECT2});
        RunOneFrame();
        seen.push_back(SurvivalStage);
    }
    EXPECT_EQ(seen, (std::vector<int>{3, 2, 3, 0, 1}));
}

// Left and right walk the tabs player setup, list, game settings and wrap; the
// overlay's own keys work once it is open; tabs stay while a row is edited.
TEST_F(SurvivalSelectTest, TabsWrapAndWaitWhileARowIsEdited) {
    std::vector<int> tabs;
    for (int key : {KEY_P1_RIGHT, KEY_P1_RIGHT, KEY_P1_RIGHT, KEY_P1_LEFT, KEY_P1_LEFT, KEY_P1_LEFT}) {
        TapKey(key);
        tabs.push_back(OpenTab());
    }
    EXPECT_EQ(tabs, (std::vector<int>{2, 0, 1, 0, 2, 1}));
    EXPECT_EQ(SurvivalStage, 0);

    TapKey(KEY_P1_RIGHT);
    ASSERT_EQ(GameSettingsOpen, 1);
    TapKey(KEY_P1_DOWN);   // the overlay's cursor, not the stage's
    EXPECT_EQ(GameSettingsCursor, SETTINGS_DIFFICULTY);
    EXPECT_EQ(SurvivalStage, 0);
    TapKey(KEY_P1_DECIDE);
    ASSERT_EQ(OverlayFocus[0], 1);
    TapKey(KEY_P1_RIGHT);
    TapKey(KEY_P1_LEFT);
    EXPECT_EQ(GameSettingsOpen, 1);   // editing: left and right change the value only
    TapKey(KEY_P1_CANCEL);
    EXPECT_EQ(OverlayFocus[0], 0);
    EXPECT_EQ(GameSettingsOpen, 1);   // the cancel left the row, not the tab
    ClearPlayedSounds();
    TapKey(KEY_P1_CANCEL);
    EXPECT_EQ(GameSettingsOpen, 0);
    EXPECT_EQ(ScreenMode, SCREEN_SURVIVAL_SELECT);
    EXPECT_EQ(TransitionState, TRANSITION_NONE);
    TapKey(KEY_P1_LEFT);
    ASSERT_EQ(PlayerSetupOpen, 1);
    TapKey(KEY_P1_CANCEL);
    EXPECT_EQ(PlayerSetupOpen, 0);
    EXPECT_EQ(TransitionState, TRANSITION_NONE);
}

TEST_F(SurvivalSelectTest, DecideOnALockedStageIsRefused) {
    SurvivalStage = 2;
    ClearPlayedSounds();
    SetInjectedKey(KEY_P1_DECIDE, true);
    RunOneFrame();
    EXPECT_EQ(PlayedSoundSlots(), std::vector<int>{SOUND_SE_CANCEL});
    EXPECT_EQ(TransitionState, TRANSITION_NONE);
    EXPECT_EQ(ScreenMode, SCREEN_SURVIVAL_SELECT);
}

TEST_F(SurvivalSelectTest, DecideOnAnOpenStagePlaysIt) {
    SurvivalBestScores[0][1][0] = 2000;
    SurvivalStage = 1;
    SetInjectedKey(KEY_P1_DECIDE, true);
    RunOneFrame();
    SetInjectedKey(KEY_P1_DECIDE, false);
    EXPECT_EQ(PlayedSoundSlots(), std::vector<int>{SOUND_SE_PRIZE});
    EXPECT_EQ(TransitionTargetScreen, SCREEN_PLAY);
    EXPECT_NE(std::strstr(CurrentStagePath, "survival2.qxsd"), nullptr) << CurrentStagePath;
}

TEST_F(SurvivalSelectTest, CancelSavesAndGoesBackToTheMainMenu) {
    char folder[] = "/tmp/survival_leave_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    // The wipe loads its picture from the program folder too.
    ASSERT_EQ(symlink(TestProgramPath("Data").c_str(), (std::string(folder) + "/Data").c_str()), 0);
    char savedDirectory[PROGRAM_DIRECTORY_SIZE];
    std::memcpy(savedDirectory, ProgramDirectory, sizeof(savedDirectory));
    std::snprintf(ProgramDirectory, sizeof(ProgramDirectory), "%s", folder);
    MainMenuCursor = 4;
    NightmareMode = 1;
    SetInjectedKey(KEY_P1_CANCEL, true);
    RunOneFrame();
    SetInjectedKey(KEY_P1_CANCEL, false);
    EXPECT_EQ(MainMenuCursor, 0);
    EXPECT_EQ(TransitionTargetScreen, SCREEN_MAIN_MENU);
    NightmareMode = 0;
    LoadGameData();   // the settings went into the save
    EXPECT_EQ(NightmareMode, 1);
    std::memcpy(ProgramDirectory, savedDirectory, sizeof(savedDirectory));
    std::system(("rm -rf '" + std::string(folder) + "'").c_str());
}

TEST_F(SurvivalSelectTest, AnOpenStageShowsItsPictureALockedOneItsCondition) {
    const std::vector<uint32_t> open = Picture();
    ClearDrawTarget();
    DrawGraphicPart(56, 64, 0, 0, 256, 192, GraphicSlots[GRAPHIC_SUR], 0, 0);
    const std::vector<uint32_t> stagePicture = DrawTargetPixels();
    EXPECT_EQ(CountDifferent(open, stagePicture, 56, 64, 312, 256), 0);
    SurvivalStage = 3;
    const std::vector<uint32_t> locked = Picture();
    EXPECT_GT(CountDifferent(locked, stagePicture, 56, 64, 312, 256), 256 * 192 / 2);
    EXPECT_GT(CountDifferent(locked, open, 80, 100, 290, 220), 0);   // the condition's lines
    // The nightmare table is named when it is the one shown.
    NightmareMode = 1;
    EXPECT_GT(CountDifferent(Picture(), locked, 200, 272, 440, 304), 0);
    // With an overlay open only the backdrop and the frame are drawn.
    for (int overlay = 0; overlay < 2; overlay++) {
        GameSettingsOpen = overlay == 0;
        PlayerSetupOpen = overlay == 1;
        const std::vector<uint32_t> behind = Picture();
        ClearDrawTarget();
        ScrollOffsetX = ScrollOffsetY = 0;
        DrawScrollingBackground(GRAPHIC_TIL_04, 1, 1);
        DrawMenuFrame(FRAME_SURVIVAL);
        EXPECT_EQ(behind, DrawTargetPixels()) << "overlay " << overlay;
    }
}

// The main menu's survival entry opens the select, cleared of other runs'
// marks, once the shop has sold it.
TEST_F(SurvivalSelectTest, TheMainMenuEntryLeadsHere) {
    ScreenMode = SCREEN_MAIN_MENU;
    MainMenuCursor = MENU_SURVIVAL;
    SurvivalActive = 0;
    ClearPlayedSounds();
    SetInjectedKey(KEY_P1_DECIDE, true);
    RunOneFrame();
    SetInjectedKey(KEY_P1_DECIDE, false);
    EXPECT_EQ(PlayedSoundSlots(), std::vector<int>{SOUND_SE_CANCEL});   // not yet bought
    EXPECT_EQ(TransitionState, TRANSITION_NONE);

    ItemStates[CATEGORY_SPECIAL][SPECIAL_SURVIVAL].owned = 1;
    QuestFlowActive = BattleActive = EndlessActive = EndlessVersus = 1;
    SurvivalStage = 2;
    GameType = GAME_SIMPLE;
    RunOneFrame();
    ClearPlayedSounds();
    SetInjectedKey(KEY_P1_DECIDE, true);
    RunOneFrame();
    SetInjectedKey(KEY_P1_DECIDE, false);
    EXPECT_EQ(PlayedSoundSlots(), std::vector<int>{SOUND_SE_DECIDE});
    EXPECT_EQ(GameType, GAME_SURVIVAL);
    EXPECT_EQ(SurvivalActive, 1);
    EXPECT_EQ(QuestFlowActive + BattleActive + EndlessActive + EndlessVersus, 0);
    EXPECT_EQ(SurvivalStage, 0);
    for (int frame = 0; frame < 60 && ScreenMode != SCREEN_SURVIVAL_SELECT; frame++) RunOneFrame();
    EXPECT_EQ(ScreenMode, SCREEN_SURVIVAL_SELECT);
}

}  // namespace
