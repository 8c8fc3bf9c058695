// The opening, the title with the first-play question, the main menu and the
// menu frame, run frame by frame through the dispatcher.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "front_support.h"
#include "files/save_file.h"
#include "frontend/battle_screens.h"
#include "frontend/game_settings.h"
#include "frontend/main_menu.h"
#include "frontend/menu_frame.h"
#include "frontend/title.h"
#include "modes/battle.h"
#include "play/run_state.h"
#include "progress/saved_state.h"
#include "shell/drawing.h"
#include "shell/graphics.h"
#include "tools/datagen/art_rects.h"

namespace {

// Puts the front end's globals into a known state for each test, then lets the test press injected
// keys and step frames. The screens share TitleState, MenuSlideOffset and ScreenMode, so a test
// can start in the middle of the flow by setting those instead of playing through the earlier
// screens.
class FrontDoorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetFrontEndState();
        // LaunchCount decides whether the opening can be skipped and whether the title asks its
        // question, so tests change it freely. It and GameType are kept here and put back in
        // TearDown.
        SavedLaunchCount = LaunchCount;
        SavedGameType = GameType;
        TitleState = 0;
        MenuSlideOffset = 0;
        OpeningRunnerX = 640;
        OpeningLogoAlpha = 255;
        std::memset(TitleBlockCells, 0, sizeof(TitleBlockCells));
        MainMenuCursor = 0;
        QuitRequest = 0;
        LaunchCount = 1;
        ScreenMode = SCREEN_OPENING;
        ClearPlayedSounds();
    }
    void TearDown() override {
        ClearInjectedInput();
        LaunchCount = SavedLaunchCount;
        GameType = SavedGameType;
        // A quit request left at 1 would make the next RunMainLoopTurn return false, so it is
        // cleared for the tests that follow.
        QuitRequest = 0;
        ScreenMode = SCREEN_NOTHING;
    }

    // Looks through the log of played sounds for a looping one whose path contains the track's
    // file name. Clear the log before the step under test, or an earlier start of the same track
    // could satisfy it.
    static bool MusicStarted(int track) {
        for (int i = 0; i < GetPlayedSoundCount(); i++) {
            const PlayedSound* sound = GetPlayedSound(i);
            if (sound->type == PLAY_LOOP && std::strstr(sound->path, BgmTrackFile(track))) return true;
        }
        return false;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; i++) RunOneFrame();
    }
    // The title from its first step up to the question or the scroll.
    static void PressTitleKey() {
        // Two frames take the title from its start to waiting for a key, and the frame with the
        // key down moves it to the first-play check. It stops there on later launches too; what
        // the check decides shows in the following frame. The ASSERT macros return from the
        // function they stand in, so this helper has to return void.
        ScreenMode = SCREEN_TITLE;
        TitleState = TITLE_START;
        Frames(2);
        ASSERT_EQ(TitleState, TITLE_WAIT_KEY);
        SetInjectedKey(KEY_P1_DECIDE, true);
        RunOneFrame();
        SetInjectedKey(KEY_P1_DECIDE, false);
        ASSERT_EQ(TitleState, TITLE_FIRST_PLAY_CHECK);
    }
    // The menu as drawn with the backdrop and the bob at rest.
    static std::vector<uint32_t> MenuPicture() {
        // The backdrop scroll and the bob are zeroed so that two pictures taken at different
        // frames differ just by what the test changed.
        ScrollOffsetX = ScrollOffsetY = 0;
        UiBobIndex = 0;
        SetDrawTarget(DRAW_TARGET_BACK);
        ClearDrawTarget();
        DrawMainMenu();
        return DrawTargetPixels();
    }

    static std::vector<uint32_t> Rows(const std::vector<uint32_t>& pixels, int y, int height) {
        // Pixels lie row after row, 640 to a row: y 420 with height 50 is the range from 268800 up
        // to, not including, 300800.
        return std::vector<uint32_t>(pixels.begin() + y * 640, pixels.begin() + (y + height) * 640);
    }

    int32_t SavedLaunchCount = 0;
    int32_t SavedGameType = 0;
};

TEST_F(FrontDoorTest, TheOpeningRunsItsThreeHundredFramesOnTheFirstStart) {
    std::vector<int> keys = {KEY_P1_UP, KEY_P1_DOWN, KEY_P1_RIGHT, KEY_P1_LEFT, KEY_P1_DECIDE, KEY_P1_CANCEL};
    // The bound is inclusive: the pass with f equal to OPENING_FRAMES still begins in the opening,
    // and its frame makes the switch to the title.
    for (int f = 0; f <= OPENING_FRAMES; f++) {
        SCOPED_TRACE(f);
        ASSERT_EQ(ScreenMode, SCREEN_OPENING);
        // TitleState doubles as the opening's frame counter, going up by one a frame.
        ASSERT_EQ(TitleState, f);
        // Every one of the skip keys, pressed on every other frame, does nothing.
        for (int key : keys) SetInjectedKey(key, f % 2 == 0);
        const int runnerBefore = OpeningRunnerX;
        RunOneFrame();
        std::vector<int> played = PlayedSoundSlots();
        // Comparing two truth values checks both directions: the voice must play at frame 224 and
        // must not be the sound heard at another frame. After frame 240 other sounds are allowed.
        EXPECT_EQ(f == 224, played == std::vector<int>{SOUND_VO_ZERIN_ACTION2});
        EXPECT_EQ(f == 240, played == std::vector<int>{SOUND_SE_CB});
        if (f < 240 && f != 224) { EXPECT_TRUE(played.empty()); }
        // From frame 80 the runner moves 2 pixels left while it stands at 354 or more. From 640
        // that is 144 steps, the last on frame 223, which leaves it at 352 for good.
        EXPECT_EQ(OpeningRunnerX, f >= 80 && runnerBefore >= 354 ? runnerBefore - 2 : runnerBefore);
        // The fade takes 8 off per frame from frame 130: 31 steps bring 255 down to 7 at frame
        // 160, and the next stops at 0 instead of going to -1.
        if (f == 129) { EXPECT_EQ(OpeningLogoAlpha, 255); }
        if (f == 130) { EXPECT_EQ(OpeningLogoAlpha, 247); }
        if (f == 160) { EXPECT_EQ(OpeningLogoAlpha, 7); }
        if (f == 161) { EXPECT_EQ(OpeningLogoAlpha, 0); }
        if (f == 240) {
            EXPECT_EQ(TitleBlockCells[7][9].startDelay, 0);
            EXPECT_EQ(TitleBlockCells[7][9].frameWait, 1);   // started, and drawn, at once
            // A corner starts with a delay of 32, and the wave already runs once in the frame that
            // starts it, so 31 is left.
            EXPECT_EQ(TitleBlockCells[0][0].startDelay, 31);
            EXPECT_EQ(TitleBlockCells[0][0].animation, 7);
        }
    }
    ClearInjectedInput();
    EXPECT_EQ(OpeningRunnerX, 352);
    EXPECT_EQ(ScreenMode, SCREEN_TITLE);
    EXPECT_EQ(TitleState, TITLE_START);
    EXPECT_EQ(MenuSlideOffset, 0);
}

TEST_F(FrontDoorTest, FromTheSecondStartEachOfTheSixActionsSkipsTheOpening) {
    LaunchCount = 2;
    for (int key : {KEY_P1_UP, KEY_P1_DOWN, KEY_P1_RIGHT, KEY_P1_LEFT, KEY_P1_DECIDE, KEY_P1_CANCEL}) {
        SCOPED_TRACE(key);
        ResetMenuInput();
        ScreenMode = SCREEN_OPENING;
        TitleState = 0;
        // A leftover slide is planted so that the 0 expected below has to come from the skip
        // itself.
        MenuSlideOffset = 40;
        Frames(10);
        // The log is emptied after the ten opening frames, so the music found below was started by
        // the key.
        ClearPlayedSounds();
        SetInjectedKey(key, true);
        RunOneFrame();
        SetInjectedKey(key, false);
        EXPECT_EQ(ScreenMode, SCREEN_TITLE);
        EXPECT_EQ(TitleState, TITLE_START);
        EXPECT_EQ(MenuSlideOffset, 0);
        EXPECT_TRUE(MusicStarted(BGM_ZERIN));
    }
    // The other keys leave it running.
    ResetMenuInput();
    ScreenMode = SCREEN_OPENING;
    TitleState = 0;
    TapKey(46);   // seal
    TapKey(57);   // pause
    EXPECT_EQ(ScreenMode, SCREEN_OPENING);
    // Each tap lasts two frames, one with the key down and one with it up, so two taps move the
    // opening's counter from 0 to 4.
    EXPECT_EQ(TitleState, 4);
}

TEST_F(FrontDoorTest, TheBlockWaveStartsFromTheCentreCells) {
    // A cell waits two frames for each row away from row 7 and each column away from the nearer of
    // columns 9 and 10. Cell 6,9 waits 2; cell 0,0 is 7 rows and 9 columns off and waits 14 + 18 =
    // 32.
    StartBlockWave(8);
    struct Cell {
        int row, column, delay;
    } cells[] = {{7, 9, 0}, {7, 10, 0}, {0, 0, 32}, {0, 19, 32}, {14, 0, 32}, {14, 19, 32},
                 {6, 9, 2}, {7, 8, 2}, {0, 9, 14}, {7, 0, 18}, {14, 10, 14}};
    for (const Cell& c : cells) {
        EXPECT_EQ(TitleBlockCells[c.row][c.column].startDelay, c.delay) << c.row << "," << c.column;
        EXPECT_EQ(TitleBlockCells[c.row][c.column].active, 1);
        EXPECT_EQ(TitleBlockCells[c.row][c.column].animation, 8);
    }
    // The title's cells are drawn while they wait; the opening's only once
    // started. The sheet is lent a solid picture, so any frame drawn shows.
    const int sheet = GraphicSlots[GRAPHIC_TIT_02];
    const int solid = CreateEmptyGraphic(640, 480);
    SetDrawTarget(solid);
    DrawRectangle(0, 0, 640, 480, MakeColorValue(200, 180, 40), 1);
    GraphicSlots[GRAPHIC_TIT_02] = solid;
    SetDrawTarget(DRAW_TARGET_BACK);
    ClearDrawTarget();
    // Cells are 32 pixels square, so the region checked is cell 0,0, which still has most of its
    // delay of 32 to wait. Ink there shows that passing true draws waiting cells.
    RunBlockWave(true);
    EXPECT_GT(CountInk(DrawTargetPixels(), 0, 0, 32, 32), 0);
    StartBlockWave(7);
    ClearDrawTarget();
    RunBlockWave(false);
    std::vector<uint32_t> pixels = DrawTargetPixels();
    EXPECT_EQ(CountInk(pixels, 0, 0, 32, 32), 0);
    // x 288 to 352 and y 224 to 256 are the two centre cells, columns 9 and 10 of row 7, whose
    // delay is 0, so they have started and are drawn even with false.
    EXPECT_GT(CountInk(pixels, 288, 224, 352, 256), 0);
    // The slot gets its own sheet back before the solid picture is deleted; in the other order it
    // would name a deleted graphic for a while.
    GraphicSlots[GRAPHIC_TIT_02] = sheet;
    DeleteGraphic(solid);
    // The title's wave plays backwards and ends: every cell goes out.
    StartBlockWave(8);
    // 200 passes outlast the longest delay of 32 and the animation after it, so even the corner
    // cells have finished.
    for (int i = 0; i < 200; i++) RunBlockWave(true);
    for (const auto& row : TitleBlockCells)
        for (const TitleBlockCell& cell : row) EXPECT_EQ(cell.active, 0);
}

TEST_F(FrontDoorTest, OnTheFirstStartDeclinedTheQuestionScrollsInTheFrameAfterTheClose) {
    PressTitleKey();
    RunOneFrame();
    EXPECT_EQ(TitleState, TITLE_FIRST_PLAY_ASK);
    EXPECT_EQ(MessageBox.active, 1);
    EXPECT_EQ(MessageBox.kind, MSGBOX_YES_NO);
    EXPECT_EQ(MessageBox.choice, 0);
    EXPECT_EQ(MessageBox.x, 88);
    EXPECT_EQ(MessageBox.y, 238);
    EXPECT_EQ(MessageBox.width, 54);
    EXPECT_EQ(MessageBox.height, 20);
    TapKey(KEY_P1_RIGHT);   // しない
    SetInjectedKey(KEY_P1_DECIDE, true);
    RunOneFrame();       // the box closes in this frame's tail
    SetInjectedKey(KEY_P1_DECIDE, false);
    EXPECT_EQ(MessageBox.active, 0);
    // The title's step comes before the message box's update within a frame. The frame that closes
    // the box therefore leaves the title still asking, and the answer is taken up in the next one.
    EXPECT_EQ(TitleState, TITLE_FIRST_PLAY_ASK);
    EXPECT_EQ(MenuSlideOffset, 0);
    ClearPlayedSounds();
    RunOneFrame();       // the title reads the answer and scrolls at once
    EXPECT_EQ(TitleState, TITLE_SCROLL);
    EXPECT_EQ(MenuSlideOffset, 10);
    EXPECT_EQ(PlayedSoundSlots(), std::vector<int>{SOUND_SE_CANCEL});
    // The slide gains 10 a frame: 10 so far, 290 after these 28 frames, and 300, the full
    // distance, one frame later.
    Frames(28);
    EXPECT_EQ(ScreenMode, SCREEN_TITLE);
    // A cursor away from the top is planted just before the last scroll frame, so the 0 below
    // shows that arriving at the menu resets it.
    MainMenuCursor = 5;
    RunOneFrame();
    EXPECT_EQ(MenuSlideOffset, MENU_SLIDE_DISTANCE);
    EXPECT_EQ(ScreenMode, SCREEN_MAIN_MENU);
    EXPECT_EQ(MainMenuCursor, 0);
}

TEST_F(FrontDoorTest, OnTheFirstStartAcceptedTheQuestionStartsThePrologue) {
    PressTitleKey();
    RunOneFrame();
    ASSERT_EQ(MessageBox.active, 1);
    // The box opens with choice 0, which accepts, so decide alone is enough and no direction key
    // comes first.
    SetInjectedKey(KEY_P1_DECIDE, true);
    RunOneFrame();
    SetInjectedKey(KEY_P1_DECIDE, false);
    EXPECT_EQ(ScreenMode, SCREEN_TITLE);
    RunOneFrame();
    EXPECT_EQ(ScreenMode, SCREEN_EVENT_SCRIPT);
    EXPECT_EQ(MenuSlideOffset, 0);
    EXPECT_EQ(TransitionState, TRANSITION_NONE);   // a direct switch, no wipe
}

TEST_F(FrontDoorTest, FromTheSecondStartTheTitleKeyGoesStraightToTheScroll) {
    LaunchCount = 2;
    // The helper ends in the first-play check. On a second launch the next frame passes straight
    // through it, opening no box and making the first scroll step of 10 at once.
    PressTitleKey();
    EXPECT_EQ(MenuSlideOffset, 0);
    RunOneFrame();
    EXPECT_EQ(MessageBox.active, 0);
    EXPECT_EQ(TitleState, TITLE_SCROLL);
    EXPECT_EQ(MenuSlideOffset, 10);
}

TEST_F(FrontDoorTest, TheMenuCursorWrapsAndEachMoveRestartsTheDescription) {
    ScreenMode = SCREEN_MAIN_MENU;
    // The moves form one chain through entries 0 to 8: up from 0 gives 8, then 7, and down gives
    // 8, 0 and 1. The order of the rows matters because the cursor is not reset between them.
    struct Move {
        int key;
        int cursor;
    } moves[] = {{KEY_P1_UP, 8}, {KEY_P1_UP, 7}, {KEY_P1_DOWN, 8}, {KEY_P1_DOWN, 0}, {KEY_P1_DOWN, 1}};
    for (const Move& m : moves) {
        // The reveal values are set to what a restart must undo. With the delay back at 0 the
        // count grows by one a frame, so the two frames of a tap leave it at 2; without the
        // restart it would not drop below 50.
        TextRevealCount = 50;
        TextRevealForced = 1;
        TextRevealTick = 0;
        TextRevealDelay = 3;
        ClearPlayedSounds();
        TapKey(m.key);
        EXPECT_EQ(MainMenuCursor, m.cursor);
        EXPECT_EQ(PlayedSoundSlots(), std::vector<int>{SOUND_SE_SELECT2});
        EXPECT_EQ(TextRevealForced, 0);
        EXPECT_EQ(TextRevealDelay, 0);
        EXPECT_EQ(TextRevealCount, 2);   // restarted, then two frames of reveal
    }
}

TEST_F(FrontDoorTest, TheMenuSlidesInFromTheTitle) {
    ScreenMode = SCREEN_MAIN_MENU;
    MenuSlideOffset = MENU_SLIDE_DISTANCE;
    TitleState = TITLE_TO_MENU;
    // This is the title's scroll in reverse, again 10 a frame: 300 falls to 10 after 29 frames.
    // TitleState has to keep its value until the slide reaches 0, since it is what marks the slide
    // as unfinished.
    Frames(29);
    EXPECT_EQ(MenuSlideOffset, 10);
    EXPECT_EQ(TitleState, TITLE_TO_MENU);
    RunOneFrame();
    EXPECT_EQ(MenuSlideOffset, 0);
    EXPECT_EQ(TitleState, 0);
}

TEST_F(FrontDoorTest, ALockedItemReadsAsQuestionMarksAndOnlyRefuses) {
    struct Case {
        int item, special;
    } cases[] = {{MENU_ENDLESS, SPECIAL_ENDLESS},
                 {MENU_SURVIVAL, SPECIAL_SURVIVAL},
                 {MENU_STAGE_EDITOR, SPECIAL_STAGE_EDITOR}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        ItemStates[CATEGORY_SPECIAL][c.special].owned = 0;
        EXPECT_TRUE(IsMainMenuItemLocked(c.item));
        MainMenuCursor = static_cast<uint8_t>(c.item);
        // A count of 10000 is where the reveal stops, so the whole description is drawn. It is set
        // again before the second picture because the tap in between runs frames of its own, and
        // both pictures must differ by the lock alone.
        TextRevealCount = 10000;
        std::vector<uint32_t> locked = MenuPicture();
        ScreenMode = SCREEN_MAIN_MENU;
        ClearPlayedSounds();
        TapKey(KEY_P1_DECIDE);
        // A refusal is the cancel sound and nothing else: the screen stays, no transition starts
        // and no quit is asked for.
        EXPECT_EQ(PlayedSoundSlots(), std::vector<int>{SOUND_SE_CANCEL});
        EXPECT_EQ(ScreenMode, SCREEN_MAIN_MENU);
        EXPECT_EQ(TransitionState, TRANSITION_NONE);
        EXPECT_EQ(QuitRequest, 0);
        ItemStates[CATEGORY_SPECIAL][c.special].owned = 1;
        EXPECT_FALSE(IsMainMenuItemLocked(c.item));
        TextRevealCount = 10000;
        std::vector<uint32_t> open = MenuPicture();
        // Its label and the description change; the last label does not.
        EXPECT_NE(Rows(locked, 16 + 42 * c.item, 32), Rows(open, 16 + 42 * c.item, 32));
        // Labels are 42 pixels apart from y 16, so entry 8 covers y 352 to 383. The description
        // lies in y 420 to 469, apart from the labels, so either one can change without the other.
        EXPECT_NE(Rows(locked, 420, 50), Rows(open, 420, 50));
        EXPECT_EQ(Rows(locked, 16 + 42 * 8, 32), Rows(open, 16 + 42 * 8, 32));
        ItemStates[CATEGORY_SPECIAL][c.special].owned = 0;
    }
    // By now the three special items are unowned again, so this shows that the remaining six
    // entries do not depend on them.
    for (int item : {MENU_QUEST, MENU_SIMPLE, MENU_CUSTOM, MENU_MUSEUM, MENU_SHOP, MENU_QUIT})
        EXPECT_FALSE(IsMainMenuItemLocked(item)) << item;
}

// Quest mode: left Ctrl opens the special quests once talk story 17 has come.
TEST_F(FrontDoorTest, QuestModeOpensTheQuestSelectOrWithLeftCtrlTheSpecialOne) {
    constexpr int KEY_LEFT_CONTROL = 0x1D;
    // Ctrl by itself is not enough: with the story locked it still leads to the ordinary quests. A
    // story that is new opens the special ones just as a read one does.
    struct Case {
        bool ctrl;
        int8_t story;
        int gameType, screen, sound;
    } const cases[] = {
        {false, STORY_READ, GAME_QUEST, SCREEN_QUEST_SELECT, SOUND_SE_DECIDE},
        {true, STORY_LOCKED, GAME_QUEST, SCREEN_QUEST_SELECT, SOUND_SE_DECIDE},
        {true, STORY_NEW, GAME_SPECIAL_QUEST, SCREEN_SPECIAL_QUEST_SELECT, SOUND_SE_LASER},
        {true, STORY_READ, GAME_SPECIAL_QUEST, SCREEN_SPECIAL_QUEST_SELECT, SOUND_SE_LASER},
    };
    // Both indices are kept and put back at the end, so that entering either quest screen here
    // cannot change what a later test finds selected.
    const int8_t quest = QuestIndex, special = SpecialQuestIndex;
    for (const Case& c : cases) {
        // The tap of the previous case left a transition under way, so each case begins from a
        // reset front end.
        ResetFrontEndState();
        ScreenMode = SCREEN_MAIN_MENU;
        MainMenuCursor = MENU_QUEST;
        TalkStoryStatus[17] = c.story;
        SurvivalActive = 1;   // every mode starts with the others' flags cleared
        QuestFlowActive = 0;
        // GameType starts as a mode that no case expects, so a decide that did nothing would fail
        // in all four cases.
        GameType = GAME_SIMPLE;
        ClearPlayedSounds();
        // Ctrl is already down when the tap begins and stays down through both of its frames, so
        // decide is seen together with it.
        SetInjectedKey(KEY_LEFT_CONTROL, c.ctrl);
        TapKey(KEY_P1_DECIDE);
        SetInjectedKey(KEY_LEFT_CONTROL, false);
        EXPECT_EQ(GameType, c.gameType) << c.ctrl << int(c.story);
        EXPECT_EQ(QuestFlowActive, 1);
        EXPECT_EQ(SurvivalActive, 0);
        EXPECT_EQ(TransitionState, TRANSITION_COVER);
        // The wipe is still covering the old screen at this point, so the destination is read from
        // the transition's target and not from ScreenMode.
        EXPECT_EQ(TransitionTargetScreen, c.screen);
        EXPECT_EQ(PlayedSoundSlots(), std::vector<int>{c.sound});
    }
    TalkStoryStatus[17] = STORY_LOCKED;
    QuestFlowActive = SurvivalActive = 0;
    QuestIndex = quest;
    SpecialQuestIndex = special;
}

// Custom mode: left Ctrl opens the battle settings once the second heroine is owned.
TEST_F(FrontDoorTest, CustomModeWithLeftCtrlOpensTheBattleSettingsOnceTwoPlayersAreOwned) {
    struct Case {
        bool ctrl, owned;
        bool battle;
    } const cases[] = {
        {false, false, false},
        {true, false, false},
        {false, true, false},
        {true, true, true},
    };
    for (const Case& c : cases) {
        ResetFrontEndState();
        ScreenMode = SCREEN_MAIN_MENU;
        MainMenuCursor = MENU_CUSTOM;
        // One player and no battle stages are planted, so the 2 and the 4 expected in the battle
        // case must be set by the decide. The other three cases must leave the single player
        // alone.
        PlayerCount = 1;
        BattleStageCount = 0;
        SurvivalActive = 1;   // every mode starts with the others' flags cleared
        ItemStates[CATEGORY_SPECIAL][SPECIAL_TWO_PLAYERS].owned = c.owned ? 1 : 0;
        ClearPlayedSounds();
        SetInjectedKey(KEY_LEFT_CONTROL, c.ctrl);
        TapKey(KEY_P1_DECIDE);
        SetInjectedKey(KEY_LEFT_CONTROL, false);
        EXPECT_EQ(SurvivalActive, 0);
        if (c.battle) {
            EXPECT_EQ(GameType, GAME_BATTLE);
            EXPECT_EQ(PlayerCount, 2);
            EXPECT_EQ(BattleStageCount, 4);   // the program folder's battle stages
            EXPECT_EQ(TransitionState, TRANSITION_COVER);
            EXPECT_EQ(TransitionTargetScreen, SCREEN_BATTLE_SETTINGS);
            EXPECT_EQ(PlayedSoundSlots(), std::vector<int>{SOUND_SE_LASER});
        } else {
            EXPECT_EQ(GameType, GAME_CUSTOM) << c.ctrl << c.owned;
            EXPECT_EQ(PlayerCount, 1);
            EXPECT_NE(TransitionTargetScreen, SCREEN_BATTLE_SETTINGS);
        }
    }
    ItemStates[CATEGORY_SPECIAL][SPECIAL_TWO_PLAYERS].owned = 0;
    PlayerCount = 1;
}

TEST_F(FrontDoorTest, BothPrizeBoxesComeCustomFirstAndBankUpToTheLimit) {
    ScreenMode = SCREEN_MAIN_MENU;
    // There is room for 120: the custom prize of 100 leaves 20, and the battle prize of 50 fills
    // just those 20. The rest is dropped, yet that prize is still cleared to 0.
    Gold = GOLD_MAX - 120;
    CustomModePrizeGold = 100;
    BattleModePrizeGold = 50;
    RunOneFrame();
    ASSERT_EQ(MessageBox.active, 1);
    EXPECT_EQ(MessageBox.kind, MSGBOX_CUSTOM_PRIZE);
    EXPECT_EQ(MessageBox.x, 104);
    EXPECT_EQ(MessageBox.y, 146);
    SetInjectedKey(KEY_P1_DECIDE, true);
    int frames = 0;
    // The limit of 20 frames keeps a box that never closes from hanging the test; the count check
    // below then fails.
    while (MessageBox.active && frames < 20) {
        RunOneFrame();
        frames++;
    }
    SetInjectedKey(KEY_P1_DECIDE, false);
    EXPECT_EQ(frames, 4);   // five updates in all, the first in the frame it opened
    EXPECT_EQ(Gold, GOLD_MAX - 20);
    EXPECT_EQ(CustomModePrizeGold, 0);
    EXPECT_EQ(MainMenuCursor, 0);   // the decide that closed the box did not reach the menu
    RunOneFrame();   // the next frame opens the battle box
    ASSERT_EQ(MessageBox.active, 1);
    EXPECT_EQ(MessageBox.kind, MSGBOX_BATTLE_PRIZE);
    // Cancel closes a prize box as decide does, and the gold is banked all the same.
    SetInjectedKey(KEY_P1_CANCEL, true);
    Frames(5);
    SetInjectedKey(KEY_P1_CANCEL, false);
    EXPECT_EQ(MessageBox.active, 0);
    EXPECT_EQ(Gold, GOLD_MAX);
    EXPECT_EQ(BattleModePrizeGold, 0);
    // With both prizes at 0, one more frame must not open a third box.
    RunOneFrame();
    EXPECT_EQ(MessageBox.active, 0);
}

TEST_F(FrontDoorTest, MenuInputWaitsForNoticesAndTheNoticesComeAfterIt) {
    ScreenMode = SCREEN_MAIN_MENU;
    QuestUnlocks[4] = QUEST_STATE_NEW;
    StartNewQuestNotice();
    TapKey(KEY_P1_DOWN);
    EXPECT_EQ(MainMenuCursor, 0);   // the notice covers the menu
    EXPECT_EQ(NewQuestNotice.framesShown, 2);
    // The first tap counted for two frames, so the notice has been up for 21 when decide is
    // pressed. Closing it also moves the quest from new to announced, and after that the cursor
    // answers again.
    Frames(19);
    TapKey(KEY_P1_DECIDE);
    EXPECT_EQ(NewQuestNotice.active, 0);
    EXPECT_EQ(QuestUnlocks[4], QUEST_STATE_ANNOUNCED);
    TapKey(KEY_P1_DOWN);
    EXPECT_EQ(MainMenuCursor, 1);
}

TEST_F(FrontDoorTest, QuitSavesTheGameThenEndsTheLoop) {
    char folder[] = "/tmp/front_quit_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    char savedDirectory[PROGRAM_DIRECTORY_SIZE];
    // Saves go to ProgramDirectory, so it is pointed at a temporary folder for this test. The
    // whole buffer is copied, so the old path comes back byte for byte.
    std::memcpy(savedDirectory, ProgramDirectory, sizeof(savedDirectory));
    std::snprintf(ProgramDirectory, sizeof(ProgramDirectory), "%s", folder);
    ScreenMode = SCREEN_MAIN_MENU;
    Gold = 4321;
    TapKey(KEY_P1_UP);   // 0 wraps to the last entry
    ASSERT_EQ(MainMenuCursor, MENU_QUIT);
    ClearPlayedSounds();
    SetInjectedKey(KEY_P1_DECIDE, true);
    RunOneFrame();
    SetInjectedKey(KEY_P1_DECIDE, false);
    EXPECT_EQ(QuitRequest, 1);
    EXPECT_EQ(PlayedSoundSlots(), std::vector<int>{SOUND_SE_CANCEL});
    // Zeroing the gold first means that 4321 can come back only from the file. The load has to run
    // before the old directory is restored, as it reads from wherever ProgramDirectory points.
    Gold = 0;
    LoadGameData();   // the file just written holds the gold
    std::memcpy(ProgramDirectory, savedDirectory, sizeof(savedDirectory));
    EXPECT_EQ(Gold, 4321);
    EXPECT_FALSE(RunMainLoopTurn());   // the loop ends before the next frame
    std::system(("rm -rf '" + std::string(folder) + "'").c_str());
}

// The frame's tabs: all at a quarter alpha, the lit one drawn again opaque.
class MenuFrameTest : public FrontDoorTest {
protected:
    // Sets the game type because the frame picks its tabs by it; the base TearDown puts the old
    // value back. It also selects the back buffer, which TabAlone then draws to without selecting
    // it, so call this first.
    static std::vector<uint32_t> FramePicture(int kind, int gameType) {
        GameType = gameType;
        SetDrawTarget(DRAW_TARGET_BACK);
        ClearDrawTarget();
        DrawMenuFrame(kind);
        return DrawTargetPixels();
    }
    static std::vector<uint32_t> TabAlone(int picture, int x) {
        const SheetRect& r = MenuTabRects[picture];
        ClearDrawTarget();
        DrawGraphicPart(x, 441, r.x, r.y, r.width, r.height, GraphicSlots[GRAPHIC_ITF_TAB], 1, 0);
        return DrawTargetPixels();
    }
    // Of the tab's inked pixels, how many the frame shows exactly as the tab.
    static double ShareShownOpaque(const std::vector<uint32_t>& frame, int picture, int x) {
        // The tab is drawn by itself at the same place and compared pixel by pixel over its 88 by
        // 32 area, with the top byte masked off. Black pixels count as empty. An opaque tab gives
        // exactly 1.0, while a faint one is blended with what lies behind it and matches little.
        std::vector<uint32_t> tab = TabAlone(picture, x);
        int ink = 0, same = 0;
        for (int y = 441; y < 473; y++)
            for (int px = x; px < x + 88; px++) {
                uint32_t t = tab[y * 640 + px] & 0xFFFFFF;
                if (t == 0) continue;
                ink++;
                if ((frame[y * 640 + px] & 0xFFFFFF) == t) same++;
            }
        // -1 tells a tab with no ink from one whose ink was all altered, which gives 0. Without
        // it, an empty picture would pass the check for a faint tab.
        return ink == 0 ? -1 : static_cast<double>(same) / ink;
    }
};

TEST_F(MenuFrameTest, TheLitTabIsTheScreensOwn) {
    // Tabs are 88 wide and 96 apart, centred on x 320: three run from 180 to 460, and the fourth
    // that custom mode adds moves the start to 132 and the end to 508. lit is an index into
    // pictures, not a tab number.
    struct Case {
        int kind, gameType;
        std::vector<int> pictures, x;
        int lit;
    } cases[] = {
        {FRAME_STAGE_SELECT, GAME_SIMPLE, {TAB_PLAYER_SETUP, TAB_STAGE_LIST, TAB_GAME_SETTINGS}, {180, 276, 372}, 1},
        {FRAME_STAGE_SELECT, GAME_CUSTOM,
         {TAB_PLAYER_SETUP, TAB_STAGE_LIST, TAB_CUSTOM_QUEST, TAB_GAME_SETTINGS}, {132, 228, 324, 420}, 1},
        {FRAME_QUEST_SELECT, GAME_QUEST, {TAB_PLAYER_SETUP, TAB_QUEST_LIST, TAB_GAME_SETTINGS}, {180, 276, 372}, 1},
        {FRAME_BATTLE, GAME_BATTLE, {TAB_PLAYER_SETUP, TAB_BATTLE, TAB_GAME_SETTINGS}, {180, 276, 372}, 1},
        {FRAME_BATTLE, GAME_ENDLESS, {TAB_PLAYER_SETUP, TAB_ENDLESS, TAB_GAME_SETTINGS}, {180, 276, 372}, 1},
        {FRAME_SURVIVAL, GAME_SURVIVAL, {TAB_PLAYER_SETUP, TAB_SURVIVAL, TAB_GAME_SETTINGS}, {180, 276, 372}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " game " << c.gameType);
        std::vector<uint32_t> frame = FramePicture(c.kind, c.gameType);
        for (size_t i = 0; i < c.pictures.size(); i++) {
            double share = ShareShownOpaque(frame, c.pictures[i], c.x[i]);
            ASSERT_GE(share, 0) << "the tab picture has no ink";
            if (static_cast<int>(i) == c.lit)
                EXPECT_EQ(share, 1.0) << i;
            else
                EXPECT_LT(share, 0.5) << i;
        }
    }
}

// An open overlay lights its own tab, game settings before player setup; the
// screen's own tab is then drawn faint.
TEST_F(MenuFrameTest, AnOpenOverlayLightsItsTab) {
    // With both overlays open, game settings wins, as the third row shows. The x values follow the
    // same centring, so custom mode's game settings tab sits at 420 where the other modes have it
    // at 372.
    struct Case {
        int kind, gameType;
        uint8_t settings, setup;
        int litPicture, litX, ownPicture, ownX;
    } cases[] = {
        {FRAME_SURVIVAL, GAME_SURVIVAL, 1, 0, TAB_GAME_SETTINGS, 372, TAB_SURVIVAL, 276},
        {FRAME_SURVIVAL, GAME_SURVIVAL, 0, 1, TAB_PLAYER_SETUP, 180, TAB_SURVIVAL, 276},
        {FRAME_SURVIVAL, GAME_SURVIVAL, 1, 1, TAB_GAME_SETTINGS, 372, TAB_SURVIVAL, 276},
        {FRAME_STAGE_SELECT, GAME_SIMPLE, 1, 0, TAB_GAME_SETTINGS, 372, TAB_STAGE_LIST, 276},
        {FRAME_STAGE_SELECT, GAME_CUSTOM, 1, 0, TAB_GAME_SETTINGS, 420, TAB_STAGE_LIST, 228},
        {FRAME_STAGE_SELECT, GAME_CUSTOM, 0, 1, TAB_PLAYER_SETUP, 132, TAB_STAGE_LIST, 228},
        {FRAME_QUEST_SELECT, GAME_QUEST, 0, 1, TAB_PLAYER_SETUP, 180, TAB_QUEST_LIST, 276},
        {FRAME_BATTLE, GAME_ENDLESS, 1, 0, TAB_GAME_SETTINGS, 372, TAB_ENDLESS, 276},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " game " << c.gameType << " settings "
                                        << int{c.settings} << " setup " << int{c.setup});
        GameSettingsOpen = c.settings;
        PlayerSetupOpen = c.setup;
        std::vector<uint32_t> frame = FramePicture(c.kind, c.gameType);
        EXPECT_EQ(ShareShownOpaque(frame, c.litPicture, c.litX), 1.0);
        EXPECT_LT(ShareShownOpaque(frame, c.ownPicture, c.ownX), 0.5);
    }
    // An overlay flag left set would light the wrong tab in whichever frame is drawn next.
    GameSettingsOpen = PlayerSetupOpen = 0;
}

TEST_F(MenuFrameTest, AStageSelectOfAnotherGameTypeHasNoTabs) {
    std::vector<uint32_t> none = FramePicture(FRAME_STAGE_SELECT, GAME_QUEST);
    std::vector<uint32_t> simple = FramePicture(FRAME_STAGE_SELECT, GAME_SIMPLE);
    std::vector<uint32_t> bands = none;
    // The frame without tabs is rebuilt by hand: ten 64-pixel pieces across for the top band and
    // ten for the bottom one. The 128 by 24 piece goes last because its upper 8 rows lie over the
    // top band. The comparison covers the whole picture, so one stray tab pixel would fail it.
    ClearDrawTarget();
    for (int x = 0; x < 640; x += 64) {
        DrawGraphicPart(x, 0, 0, 288, 64, 16, GraphicSlots[GRAPHIC_ITF_02], 1, 0);
        DrawGraphicPart(x, 432, 0, 304, 64, 48, GraphicSlots[GRAPHIC_ITF_02], 1, 0);
    }
    DrawGraphicPart(496, 8, 384, 184, 128, 24, GraphicSlots[GRAPHIC_ITF_02], 1, 0);
    EXPECT_EQ(none, DrawTargetPixels());
    EXPECT_NE(none, simple);
    // A kind outside the five draws nothing.
    EXPECT_EQ(CountInk(FramePicture(5, GAME_SIMPLE), 0, 0, 640, 480), 0);
}

}  // namespace

namespace {

// The tab pictures the frame draws are the ones the data folder paints.
TEST(MenuTabPictures, AreTheRectanglesTheArtPaints) {
    // A tab passes when some painted rectangle on the same sheet agrees with it in position and
    // size; overlapping is not enough. The check runs one way: a painted rectangle that no tab
    // uses goes unreported.
    for (int t = 0; t < MENU_TAB_PICTURE_COUNT; t++) {
        const SheetRect& r = MenuTabRects[t];
        bool painted = false;
        for (int i = 0; i < STATED_ART_RECT_COUNT; i++) {
            const ArtRect& a = STATED_ART_RECTS[i];
            painted = painted || (a.slot == GRAPHIC_ITF_TAB && a.x == r.x && a.y == r.y && a.w == r.width &&
                                  a.h == r.height);
        }
        EXPECT_TRUE(painted) << t;
    }
}

}  // namespace
