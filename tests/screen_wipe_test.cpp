// The screen wipe on the started game: its phases frame by frame, the tiles, the
// switch on the hold frame and the music around it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "game_reset.h"
#include "platform/kit.h"
#include "platform/testing.h"
#include "progress/saved_state.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"
#include "shell/screen_wipe.h"
#include "shell/sound.h"

namespace {

// Each spot names a style, row, column and expected start level, so a change to a pattern's rule
// shows at hand-picked tiles. The loops after them bound the whole table.
TEST(WipePatterns, FollowTheirRules) {
    struct Spot {
        int style, row, column, level;
    } spots[] = {
        {0, 0, 0, 1},   {0, 0, 31, 32}, {0, 1, 0, 32},  {0, 1, 31, 1},
        {1, 0, 0, 0},   {1, 0, 1, 23},  {1, 5, 14, 12}, {1, 0, 16, 7},  {1, 0, 17, 30},
        {1, 3, 31, 20},  {2, 0, 0, 0},   {2, 1, 0, 11},  {2, 2, 1, 15},  {2, 0, 4, 15},
        {2, 4, 0, 15},  {2, 4, 4, 0},   {2, 3, 7, 21},  {3, 0, 0, 0},   {3, 0, 1, 31},
        {3, 1, 0, 16},  {3, 1, 1, 15},  {3, 0, 30, 15}, {4, 0, 5, 23},  {4, 1, 16, 1},
        {4, 1, 15, 22}, {4, 22, 5, 22}, {4, 23, 20, 0}, {4, 12, 7, 12},
    };
    for (const Spot& s : spots)
        EXPECT_EQ(WipePatterns[s.style][s.row][s.column], s.level)
            << "style " << s.style << " row " << s.row << " column " << s.column;
    // Every tile starts turning early enough to be in place at level 40.
    for (int style = 0; style < WIPE_STYLE_COUNT; style++)
        for (int j = 0; j < WIPE_ROWS; j++)
            for (int i = 0; i < WIPE_COLUMNS; i++) {
                // A tile turns from 90 to 0 degrees in nine steps of 10. One that starts at level
                // 32 takes its ninth step at level 40, so a larger value here would leave it
                // tilted when the cover ends.
                EXPECT_GE(WipePatterns[style][j][i], 0);
                EXPECT_LE(WipePatterns[style][j][i], 32);
            }
}

// The game started headless from the build folder, as the program starts.
class Wipe : public ::testing::Test {
protected:
    // Transition state, screen mode and the sound log are globals, so each test sets them to known
    // values first. The log is emptied last, so what a test finds there was played after set-up.
    void SetUp() override {
        ResetGameGlobals();
        EnsurePlayKit();
        TransitionState = TRANSITION_NONE;
        ScreenMode = SCREEN_OPENING;
        ClearPlayedSounds();
    }
    // One frame of the main loop (without its pacing).
    static void Frame() {
        SetDrawTarget(DRAW_TARGET_BACK);
        RunFrame();
        FlipScreen();
    }
    // Searches the log since its last clearing for a looped sound whose path contains the text. A
    // match means the music was started, not that it is still playing; IsSoundPlaying answers
    // that.
    static bool MusicStartedWith(const char* file) {
        for (int i = 0; i < GetPlayedSoundCount(); i++) {
            const PlayedSound* sound = GetPlayedSound(i);
            if (sound->type == PLAY_LOOP && strstr(sound->path, file)) return true;
        }
        return false;
    }
};

// Frames 0 to 39 cover, frame 40 holds and frames 41 to 80 uncover. The checks read the state
// after the frame has run, so frame 0 already shows level 1.
TEST_F(Wipe, CoversHoldsSwitchesAndUncoversOnItsFrames) {
    // This rate differs from the 40 expected at the switch, so a switch that left the rate alone
    // would fail.
    SetFrameRate(60);
    BeginScreenTransition(0, TRANSITION_COVER, SCREEN_MAIN_MENU);
    for (int frame = 0; frame <= 80; frame++) {
        SCOPED_TRACE(frame);
        Frame();
        if (frame < 39) {
            EXPECT_EQ(TransitionState, TRANSITION_COVER);
            EXPECT_EQ(TransitionLevel, frame + 1);
            EXPECT_EQ(ScreenMode, SCREEN_OPENING);
            EXPECT_EQ(TargetTicksPerSecond, 60);
        } else if (frame == 39) {
            EXPECT_EQ(TransitionState, TRANSITION_HOLD);
            EXPECT_EQ(TransitionLevel, WIPE_LEVEL_COVERED);
            EXPECT_EQ(ScreenMode, SCREEN_OPENING);
        } else if (frame == 40) {   // the switch
            // The frame that begins in the hold state changes the screen and the rate and moves on
            // to uncovering, but keeps the level. The level first drops on frame 41, to 80 - 41 =
            // 39.
            EXPECT_EQ(TransitionState, TRANSITION_UNCOVER);
            EXPECT_EQ(ScreenMode, SCREEN_MAIN_MENU);
            EXPECT_EQ(TargetTicksPerSecond, 40);
            EXPECT_EQ(TransitionLevel, WIPE_LEVEL_COVERED);
        } else if (frame < 80) {
            EXPECT_EQ(TransitionState, TRANSITION_UNCOVER);
            EXPECT_EQ(TransitionLevel, 80 - frame);
        } else {
            EXPECT_EQ(TransitionState, TRANSITION_NONE);
            EXPECT_EQ(TransitionLevel, 0);
        }
    }
}

TEST_F(Wipe, LastCoverFrameShowsTheWholeFadePicture) {
    BeginScreenTransition(0, TRANSITION_COVER, SCREEN_TITLE);
    // Written after the call, so the test does not depend on the style the call leaves behind.
    TransitionStyle = 0;   // its last tiles start turning at level 32
    for (int frame = 0; frame < 40; frame++) Frame();
    ASSERT_EQ(TransitionState, TRANSITION_HOLD);
    for (const auto& column : TransitionTiles)
        for (const TransitionTile& tile : column) {
            EXPECT_EQ(tile.alpha, 255);
            EXPECT_EQ(tile.angle, 0);
        }
    std::vector<uint32_t> lastCover(GetPresentedPixels(), GetPresentedPixels() + 640 * 480);
    Frame();   // the hold frame draws the fade picture itself
    std::vector<uint32_t> hold(GetPresentedPixels(), GetPresentedPixels() + 640 * 480);
    int differing = 0;
    for (size_t i = 0; i < hold.size(); i++) differing += (lastCover[i] & 0xFFFFFF) != (hold[i] & 0xFFFFFF);
    EXPECT_EQ(differing, 0);

    // Uncovering turns every tile away again, down to the last frame.
    for (int frame = 0; frame < 40; frame++) Frame();
    // The hold frame has already run, so these 40 frames are exactly the uncovering, and the last
    // of them takes the level from 1 to 0.
    ASSERT_EQ(TransitionState, TRANSITION_NONE);
    for (const auto& column : TransitionTiles)
        for (const TransitionTile& tile : column) {
            EXPECT_EQ(tile.alpha, 0);
            EXPECT_EQ(tile.angle, 90);
        }
}

TEST_F(Wipe, TileFadesInOverSevenFramesAndTurnsOverNine) {
    BeginScreenTransition(0, TRANSITION_COVER, SCREEN_TITLE);
    TransitionStyle = 1;   // the top-left tile starts turning at level 0
    ASSERT_EQ(WipePatterns[1][0][0], 0);
    // Alpha gains 40 a frame and is capped: six frames give 240, and the seventh would give 280
    // but stays at 255. The angle loses 10 a frame from 90 and reaches 0 on the ninth; the tenth
    // entry shows that both then stay put.
    const int alphas[] = {40, 80, 120, 160, 200, 240, 255, 255, 255, 255};
    const int angles[] = {80, 70, 60, 50, 40, 30, 20, 10, 0, 0};
    for (int frame = 0; frame < 10; frame++) {
        Frame();
        EXPECT_EQ(TransitionTiles[0][0].alpha, alphas[frame]) << frame;
        EXPECT_EQ(TransitionTiles[0][0].angle, angles[frame]) << frame;
    }
}

TEST_F(Wipe, MusicStopsUnderTheCoverAndTheNewScreenStartsItsOwn) {
    LoadBgmTrack(BGM_TITLE);   // the title music, as start-up leaves it playing
    StartBgmLoop();
    ASSERT_TRUE(IsSoundPlaying(SoundSlots[SOUND_BGM]) == 1);
    BeginScreenTransition(0, TRANSITION_COVER, SCREEN_MUSEUM);
    for (int frame = 0; frame < 40; frame++) {
        Frame();
        // The title music must be silent from the first cover frame on, not just once the screen
        // is covered.
        EXPECT_EQ(IsSoundPlaying(SoundSlots[SOUND_BGM]), 0) << frame;
    }
    EXPECT_FALSE(MusicStartedWith("BGM_KAIWA"));
    Frame();   // the hold frame
    EXPECT_TRUE(MusicStartedWith("BGM_KAIWA"));
    EXPECT_EQ(IsSoundPlaying(SoundSlots[SOUND_BGM]), 1);

    // Play starts its own music: the wipe leaves it stopped.
    ClearPlayedSounds();
    // The previous wipe has only just begun uncovering, so this call also replaces a running
    // transition. The 41 frames are 40 of cover plus the hold frame that switches the screen.
    BeginScreenTransition(0, TRANSITION_COVER, SCREEN_PLAY);
    for (int frame = 0; frame < 41; frame++) Frame();
    EXPECT_EQ(ScreenMode, SCREEN_PLAY);
    EXPECT_EQ(GetPlayedSoundCount(), 0);
    EXPECT_EQ(IsSoundPlaying(SoundSlots[SOUND_BGM]), 0);
}

TEST_F(Wipe, StartingAgainMidwayRestartsFromTheTop) {
    BeginScreenTransition(0, TRANSITION_COVER, SCREEN_TITLE);
    for (int frame = 0; frame < 20; frame++) Frame();
    BeginScreenTransition(0, TRANSITION_COVER, SCREEN_ITEM_SHOP);
    // Level, target and tiles are checked before another frame runs, so the call itself must reset
    // them. The full 41 frames are then needed again, not just the 21 that were left.
    EXPECT_EQ(TransitionLevel, 0);
    EXPECT_EQ(TransitionTargetScreen, SCREEN_ITEM_SHOP);
    for (const auto& column : TransitionTiles)
        for (const TransitionTile& tile : column) {
            EXPECT_EQ(tile.alpha, 0);
            EXPECT_EQ(tile.angle, 90);
        }
    for (int frame = 0; frame < 41; frame++) Frame();
    EXPECT_EQ(ScreenMode, SCREEN_ITEM_SHOP);
}

// Fade pictures open with cleared quests (one player or two) and owned art.
TEST_F(Wipe, FadePicturesOpenWithClearedQuestsAndOwnedArt) {
    // In these cases art items 0 to 6 open picture item + 8, and from item 9 on it is item + 6,
    // because items 7 and 8 open none: item 6 gives 14, item 9 gives 15.
    struct Case {
        int picture;
        int players, quest;   // quest -1: by art item
        int art;
    } const cases[] = {
        {1, 0, 0, -1}, {2, 1, 1, -1}, {3, 0, 2, -1}, {4, 1, 3, -1}, {5, 0, 5, -1}, {6, 1, 6, -1}, {7, 0, 6, -1},
        {8, 0, -1, 0}, {14, 0, -1, 6}, {15, 0, -1, 9}, {16, 0, -1, 10}, {19, 0, -1, 13},
    };
    for (const Case& c : cases) {
        // Picture 0 is open with no progress at all. Run before each case, this also proves that
        // the case before it was undone.
        for (int p = 0; p < FADE_PICTURE_COUNT; p++) EXPECT_EQ(IsFadePictureUnlocked(p), p == 0) << p;
        if (c.quest >= 0) QuestClearRecords[c.players][c.quest].cleared = 1;
        else ItemStates[CATEGORY_ART][c.art].owned = 2;
        EXPECT_TRUE(IsFadePictureUnlocked(c.picture)) << c.picture;
        int open = 0;
        // Counting the open pictures catches a condition that opens others besides its own;
        // picture 0 is left out since it is open anyway.
        for (int p = 1; p < FADE_PICTURE_COUNT; p++) open += IsFadePictureUnlocked(p);
        EXPECT_EQ(open, c.quest == 6 ? 2 : 1) << c.picture;   // quest 6 opens two
        if (c.quest >= 0) QuestClearRecords[c.players][c.quest].cleared = 0;
        else ItemStates[CATEGORY_ART][c.art].owned = 0;
    }
    // Art items 7 and 8 and quests 4, 7 and 8 open none; a special quest's clear neither.
    ItemStates[CATEGORY_ART][7].owned = ItemStates[CATEGORY_ART][8].owned = 1;
    QuestClearRecords[0][4].cleared = QuestClearRecords[1][7].cleared = QuestClearRecords[0][8].cleared = 1;
    SpecialQuestClearRecords[0][0].cleared = 1;
    for (int p = 1; p < FADE_PICTURE_COUNT; p++) EXPECT_FALSE(IsFadePictureUnlocked(p)) << p;
    EXPECT_FALSE(IsFadePictureUnlocked(-1));
    EXPECT_FALSE(IsFadePictureUnlocked(FADE_PICTURE_COUNT));
}

}  // namespace
