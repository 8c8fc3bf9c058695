// The museum: its list, the gallery's locks and moves, the talk stories'
// paging, gifts and unlocks, the replay start that loads nothing, the records
// page, and the control-settings pages' capture, defaults and saving.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "files/progress_counters.h"
#include "files/save_file.h"
#include "front_support.h"
#include "frontend/control_settings_page.h"
#include "frontend/main_menu.h"
#include "frontend/message_box.h"
#include "frontend/museum.h"
#include "frontend/talk_stories.h"
#include "game_reset.h"
#include "play/replay_log.h"
#include "program_folder.h"
#include "progress/rewards.h"
#include "progress/saved_state.h"
#include "shell/frame_loop.h"
#include "shell/screen_wipe.h"
#include "shell/sound.h"

namespace {

constexpr int KEY_TAB = 0x0F, KEY_ENTER = 0x1C, KEY_SPACE = 0x39, KEY_LEFT_CTRL = 0x1D, KEY_D = 0x20, KEY_ESC = 1;

class Museum : public ::testing::Test {
protected:
    void SetUp() override {
        ResetFrontEndState();
        for (int8_t& s : TalkStoryStatus) s = STORY_LOCKED;
        TalkStoryStatus[0] = STORY_NEW;
        ComputeAdventurerRank();
        ScreenMode = SCREEN_MUSEUM;
        ClearSoundRequests();
    }
    void TearDown() override {
        std::remove(TestProgramPath("QX_SaveData.sav").c_str());
        std::remove(TestProgramPath("QX_ControlData.sav").c_str());
        ResetGameGlobals();
    }
    void Open(int32_t item) {
        MuseumCursor = item;
        MuseumListActive = 0;
    }
    // Pages through the open story to its end or until it closes.
    int ReadStoryThrough() {
        int lines = 0;
        while (TalkStoryOpen && lines < 40) {
            TapKey(KEY_P1_DECIDE);   // completes the line
            TapKey(KEY_P1_DECIDE);   // the next line
            while (MessageBox.active) TapKey(KEY_P1_DECIDE);
            lines++;
        }
        return lines;
    }
};

// The stories as their table says: the lines before the end, the pictures
// and events that bind, and which faces may appear.
TEST(TalkScenesTable, EveryStoryHasItsShape) {
    const int lines[TALK_STORY_COUNT] = {6, 8, 7, 19, 14, 9, 10, 6, 10, 9, 17, 17, 13, 13, 19, 13, 15, 8, 8, 10};
    struct Picture {
        int story, picture, first, last;
    };
    const Picture pictures[] = {{4, 0, 5, 7},  {4, 1, 8, 8},  {4, 2, 9, 9},  {4, 3, 10, 13}, {7, 10, 2, 3}, {7, 11, 4, 5},
                                {8, 4, 3, 3},  {8, 5, 4, 5},  {8, 6, 6, 6},  {8, 7, 7, 9},   {9, 8, 5, 5},  {9, 9, 6, 8}};
    for (int s = 0; s < TALK_STORY_COUNT; s++) {
        SCOPED_TRACE(s);
        int end = -1;
        for (int l = 0; l < TALK_LINE_COUNT && end < 0; l++)
            if (TalkScenes[s][l].text && std::strcmp(TalkScenes[s][l].text, "ＥＮＤ") == 0) end = l;
        EXPECT_EQ(end, lines[s]);
        const bool wideFaces = s == 6 || (s >= 10 && s <= 16) || s == 19;
        for (int l = 0; l < lines[s]; l++) {
            const TalkLine& line = TalkScenes[s][l];
            ASSERT_NE(line.text, nullptr) << l;
            EXPECT_LT(line.face, wideFaces ? 20 : 10) << l;
            int breaks = 0;
            for (const char* at = line.text; (at = std::strstr(at, "↓")) != nullptr; at += std::strlen("↓")) breaks++;
            EXPECT_LE(breaks, 2) << l;
            uint8_t picture = 255;
            for (const Picture& p : pictures)
                if (p.story == s && l >= p.first && l <= p.last) picture = static_cast<uint8_t>(p.picture);
            EXPECT_EQ(line.picture, picture) << l;
            const uint8_t event = s == 4 && l == 10 ? TALK_EVENT_SOUND : TALK_EVENT_NONE;
            EXPECT_EQ(line.event, event) << l;
        }
        EXPECT_EQ(TalkScenes[s][lines[s]].event, s == 2 ? TALK_EVENT_HOURGLASS : TALK_EVENT_NONE);
    }
}

TEST_F(Museum, TheListWrapsOpensItsPagesAndLeavesSaving) {
    TapKey(KEY_P1_UP);
    EXPECT_EQ(MuseumCursor, MUSEUM_SCREEN_MODE);
    TapKey(KEY_P1_DOWN);
    EXPECT_EQ(MuseumCursor, MUSEUM_RECORDS);
    TapKey(KEY_P1_DECIDE);
    EXPECT_EQ(MuseumListActive, 0);
    TapKey(KEY_P1_CANCEL);
    EXPECT_EQ(MuseumListActive, 1);
    // Without a joypad the pad page stays shut.
    MuseumCursor = MUSEUM_PAD_CONFIG;
    ClearPlayedSounds();
    TapKey(KEY_P1_DECIDE);
    EXPECT_EQ(MuseumListActive, 1);
    EXPECT_EQ(PlayedSoundSlots(), std::vector<int>{SOUND_SE_CANCEL});
    // Leaving saves the game and wipes to the main menu.
    std::remove(TestProgramPath("QX_SaveData.sav").c_str());
    MainMenuCursor = MENU_MUSEUM;
    TapKey(KEY_P1_CANCEL);
    EXPECT_TRUE(std::filesystem::exists(TestProgramPath("QX_SaveData.sav")));
    EXPECT_EQ(MainMenuCursor, 0);
    EXPECT_EQ(TransitionTargetScreen, SCREEN_MAIN_MENU);
}

TEST_F(Museum, TheMainMenuEntersItAfresh) {
    MuseumCursor = 3;
    MuseumListActive = 0;
    GalleryTextShown = 0;
    ControlCaptureActive = 1;
    ScreenMode = SCREEN_MAIN_MENU;
    MainMenuCursor = MENU_MUSEUM;
    ActivateMainMenuItem();
    EXPECT_EQ(TransitionTargetScreen, SCREEN_MUSEUM);
    EXPECT_EQ(MuseumCursor, 0);
    EXPECT_EQ(MuseumListActive, 1);
    EXPECT_EQ(GalleryTextShown, 1);
    EXPECT_EQ(ControlCaptureActive, 0);
}

TEST_F(Museum, GalleryLocksMovesAndItsTextWindows) {
    std::memset(ItemStates, 0, sizeof ItemStates);
    EndingPictureSeen[0] = EndingPictureSeen[1] = 0;
    ItemStates[CATEGORY_ART][3].owned = 1;
    EndingPictureSeen[1] = 1;
    for (int i = 0; i < GALLERY_PICTURE_COUNT; i++) EXPECT_EQ(IsGalleryPictureUnlocked(i), i == 3 || i == 15) << i;

    Open(MUSEUM_GALLERY);
    struct Move {
        int32_t from, key, to;
    };
    for (const Move& m : {Move{1, KEY_P1_UP, 13}, Move{0, KEY_P1_LEFT, 15}, Move{15, KEY_P1_RIGHT, 0}, Move{14, KEY_P1_DOWN, 2}}) {
        GalleryCursor = m.from;
        TapKey(m.key);
        EXPECT_EQ(GalleryCursor, m.to) << m.from;
    }
    GalleryCursor = 2;   // locked
    ClearPlayedSounds();
    TapKey(KEY_P1_DECIDE);
    EXPECT_EQ(GalleryViewOpen, 0);
    EXPECT_EQ(PlayedSoundSlots(), std::vector<int>{SOUND_SE_CANCEL});

    GalleryCursor = 3;
    TapKey(KEY_P1_DECIDE);
    EXPECT_EQ(GalleryViewOpen, 1);
    EXPECT_EQ(GalleryTextShown, 1);
    TapKey(KEY_TAB);
    EXPECT_EQ(GalleryTextShown, 0);
    TapKey(KEY_P1_CANCEL);
    EXPECT_EQ(GalleryViewOpen, 0);
    GalleryCursor = 15;   // an ending picture, drawn from its corner
    TapKey(KEY_P1_DECIDE);
    EXPECT_EQ(GalleryViewOpen, 1);
    EXPECT_EQ(GalleryTextShown, 0);   // still hidden for the next picture
    RunOneFrame();
    TapKey(KEY_P1_CANCEL);
    TapKey(KEY_P1_CANCEL);
    EXPECT_EQ(MuseumListActive, 1);
}

TEST_F(Museum, TalkStoriesPageGiveOnceAndUnlockQuests) {
    Open(MUSEUM_TALK_STORIES);
    // Only story 0: both ways stay on it.
    TapKey(KEY_P1_LEFT);
    TapKey(KEY_P1_RIGHT);
    EXPECT_EQ(TalkStoryCursor, 0);
    TalkStoryStatus[2] = STORY_NEW;
    TalkStoryStatus[14] = STORY_NEW;
    TapKey(KEY_P1_RIGHT);
    EXPECT_EQ(TalkStoryCursor, 2);
    TapKey(KEY_P1_LEFT);
    TapKey(KEY_P1_LEFT);
    EXPECT_EQ(TalkStoryCursor, 14);   // wraps round past the locked ones

    // Story 2 read through pays one hourglass, once.
    TalkStoryCursor = 2;
    const int hourglasses = Hourglasses;
    Sand = 0;
    TapKey(KEY_P1_DECIDE);
    ASSERT_EQ(TalkStoryOpen, 1);
    EXPECT_EQ(ReadStoryThrough(), 7);
    EXPECT_EQ(TalkStoryStatus[2], STORY_READ);
    EXPECT_EQ(Hourglasses, hourglasses + 1);
    TapKey(KEY_P1_DECIDE);
    ReadStoryThrough();
    EXPECT_EQ(Hourglasses, hourglasses + 1);

    // Leaving with cancel marks nothing read.
    TalkStoryCursor = 0;
    TapKey(KEY_P1_DECIDE);
    TapKey(KEY_P1_CANCEL);
    EXPECT_EQ(TalkStoryOpen, 0);
    EXPECT_EQ(TalkStoryStatus[0], STORY_NEW);

    // Story 14 opens quest 7: new from locked, announced when already open.
    for (int8_t before : {QUEST_STATE_LOCKED, QUEST_STATE_NEW}) {
        QuestUnlocks[7] = before;
        TalkStoryCursor = 14;
        TapKey(KEY_P1_DECIDE);
        EXPECT_EQ(ReadStoryThrough(), 19);
        EXPECT_EQ(QuestUnlocks[7], before == QUEST_STATE_LOCKED ? QUEST_STATE_NEW : QUEST_STATE_ANNOUNCED);
    }
}

TEST_F(Museum, ADamagedSaveCannotHangOrMisreadThePages) {
    for (int8_t& s : TalkStoryStatus) s = STORY_LOCKED;
    Open(MUSEUM_TALK_STORIES);
    TalkStoryCursor = 5;
    TapKey(KEY_P1_RIGHT);   // every story locked: the scan ends
    EXPECT_EQ(TalkStoryCursor, 5);
    ClearPlayedSounds();
    TapKey(KEY_P1_DECIDE);   // a locked story does not open
    EXPECT_EQ(TalkStoryOpen, 0);
    EXPECT_EQ(PlayedSoundSlots(), std::vector<int>{SOUND_SE_CANCEL});
    // A rank beyond the titles draws the last one.
    AdventurerRank = 77;
    Open(MUSEUM_RECORDS);
    RunOneFrame();
    SUCCEED();
}

TEST_F(Museum, AReplayDialogThatLoadsNothingChangesNothing) {
    GameType = GAME_SIMPLE;
    SubStepsPerFrame = 1;
    const uint8_t version = ReplayVersion;
    MuseumCursor = MUSEUM_REPLAYS;
    struct EscHook {
        static void Press(void* frame) {
            int& n = *static_cast<int*>(frame);
            SetInjectedKey(KEY_ESC, ++n == 2);
        }
    };
    int frames = 0;
    SetModalFrameHook(EscHook::Press, &frames);
    TapKey(KEY_P1_DECIDE);
    SetModalFrameHook(nullptr, nullptr);
    SetInjectedKey(KEY_ESC, false);
    EXPECT_GT(frames, 0);
    EXPECT_EQ(GameType, GAME_SIMPLE);
    EXPECT_EQ(ReplayVersion, version);
    EXPECT_EQ(MuseumListActive, 1);
    EXPECT_EQ(TransitionState, TRANSITION_NONE);
}

TEST_F(Museum, KeysAreCapturedResetAndSaved) {
    Open(MUSEUM_KEY_CONFIG);
    ControlActionCursor = 0;
    TapKey(KEY_P1_UP);
    EXPECT_EQ(ControlActionCursor, 8);   // up from うえ: the pause row
    TapKey(KEY_P1_LEFT);
    EXPECT_EQ(ControlPlayer, 1);
    TapKey(KEY_P1_RIGHT);
    EXPECT_EQ(ControlPlayer, 0);

    ControlActionCursor = BIND_JUMP;
    TapKey(KEY_ENTER);
    ASSERT_EQ(ControlCaptureActive, 1);
    TapKey(0x3B);   // F1 is not capturable: the capture waits on
    EXPECT_EQ(ControlCaptureActive, 1);
    TapKey(KEY_ENTER);   // ENTER itself can be taken
    EXPECT_EQ(ControlCaptureActive, 0);
    EXPECT_EQ(KeyboardBindings[0][BIND_JUMP], KEY_ENTER);
    EXPECT_EQ(ActionInputs[0][CONTROL_JUMP].keyCode, KEY_ENTER);
    EXPECT_STREQ(KeyName(KeyboardBindings[0][BIND_JUMP]), "ＥＮＴＥＲ");
    EXPECT_STREQ(KeyName(1), "？？？");

    // Left Ctrl + D puts the shown player's keys back.
    SetInjectedKey(KEY_LEFT_CTRL, true);
    TapKey(KEY_D);
    SetInjectedKey(KEY_LEFT_CTRL, false);
    EXPECT_EQ(KeyboardBindings[0][BIND_JUMP], DefaultKeyboardBindings[0][BIND_JUMP]);

    ControlActionCursor = BIND_SEAL;
    TapKey(KEY_ENTER);
    TapKey(0x1E);   // A
    EXPECT_EQ(KeyboardBindings[0][BIND_SEAL], 0x1E);
    std::remove(TestProgramPath("QX_ControlData.sav").c_str());
    TapKey(KEY_SPACE);
    EXPECT_EQ(MuseumListActive, 1);
    EXPECT_TRUE(std::filesystem::exists(TestProgramPath("QX_ControlData.sav")));
}

TEST_F(Museum, PadButtonsAreCapturedAndAPadPulledOutEndsTheCapture) {
    ControlPlayer = 0;
    // The low buttons through the shared counters, the high ones through the page's own.
    for (int bit : {16, 2048, 4096}) {
        SetInjectedPad(1, 0);
        CapturePadButtonForAction(0, BIND_BLOCK);
        SetInjectedPad(1, bit);
        EXPECT_TRUE(CapturePadButtonForAction(0, BIND_BLOCK)) << bit;
        EXPECT_EQ(PadBindings[0][BIND_BLOCK], bit);
        EXPECT_FALSE(CapturePadButtonForAction(0, BIND_BLOCK)) << bit;   // held: no new press
    }
    SetInjectedPad(1, 0);
    EXPECT_STREQ(PadButtonName(4096), "スタートボタン");
    EXPECT_STREQ(PadButtonName(3), "？？？");

    // A capture waiting on a joypad that is no longer there ends (player 2's needs two).
    ASSERT_LT(GetJoypadCount(), 2);
    Open(MUSEUM_PAD_CONFIG);
    ControlPlayer = 1;
    ControlCaptureActive = 1;
    ClearPlayedSounds();
    RunOneFrame();
    EXPECT_EQ(ControlCaptureActive, 0);
    EXPECT_EQ(PlayedSoundSlots(), std::vector<int>{SOUND_SE_CANCEL});
}

}  // namespace
