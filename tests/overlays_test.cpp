// The pause menu's picture for each game type, and the replay strip.
#include <gtest/gtest.h>

#include <vector>

#include "files/stage_file.h"
#include "front_support.h"
#include "frontend/pause_overlay.h"
#include "frontend/replay_hud.h"
#include "play/replay_log.h"
#include "play/run_state.h"
#include "shell/drawing.h"

namespace {

// Saves the game type, battle rule and stage header that its tests overwrite and puts them back
// afterwards. The tests draw into the back target and judge the picture by counting inked pixels
// in fixed regions.
class OverlaysTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetFrontEndState();
        SavedGameType = GameType;
        SavedRule = BattleRule;
        SavedHeader = CurrentStageHeader;
        // Restrictions, forced skills and name are emptied together, so the pictures do not depend
        // on whichever stage header was loaded before.
        CurrentStageHeader.restrictions = 0;
        for (uint8_t& s : CurrentStageHeader.forcedSkills) s = 254;   // free slots: no forced skills drawn
        std::memset(CurrentStageHeader.name, 0, sizeof(CurrentStageHeader.name));
        SetDrawTarget(DRAW_TARGET_BACK);
    }
    void TearDown() override {
        GameType = SavedGameType;
        BattleRule = SavedRule;
        CurrentStageHeader = SavedHeader;
        // The replay test ends on sub-step 2 of 4, a state in which the strip is not drawn, so
        // both values go back to normal speed here.
        SubStepsPerFrame = 1;
        SubStepIndex = 0;
    }

    // Clears the target first, so two returned pictures can be compared whole. It leaves the pause
    // menu open and does not touch PauseConfirmOpen, which must be 0 for the rows to appear.
    static std::vector<uint32_t> PausePicture(int gameType, int cursor = 0) {
        GameType = gameType;
        PauseOpen = 1;
        PauseCursor = static_cast<uint8_t>(cursor);
        ClearDrawTarget();
        DrawPauseMenu();
        return DrawTargetPixels();
    }

    // Rows with ink in the middle of each 32-pixel text line centred on x 320
    // (lines 24 pixels apart overlap at their edges).
    static std::vector<int> RowsDrawn(const std::vector<uint32_t>& pixels) {
        std::vector<int> rows;
        // Only y + 10 to y + 22 is sampled. A line at 176 reaches down to 207, while the sample
        // for 200 starts at 210, so a neighbour's overlap is not taken for a row.
        for (int y : {176, 200, 224, 248, 272})
            if (CountInk(pixels, 200, y + 10, 440, y + 22) > 0) rows.push_back(y);
        return rows;
    }

    int SavedGameType = 0;
    uint8_t SavedRule = 0;
    StageHeader SavedHeader{};
};

TEST_F(OverlaysTest, EachGameTypeDrawsItsOwnHeaderAndRows) {
    struct Case {
        int gameType;
        std::vector<int> rows;
        bool header;   // something drawn in the header band
    } cases[] = {
        {GAME_SIMPLE, {176, 224, 272}, true},       {GAME_CUSTOM, {176, 224, 272}, true},
        {GAME_SURVIVAL, {176, 224, 272}, true},     {GAME_QUEST, {200, 248}, true},
        {GAME_SPECIAL_QUEST, {200, 248}, true},     {GAME_CUSTOM_QUEST, {200, 248}, true},
        {GAME_EDITOR_TEST, {176, 224, 272}, false}, {GAME_ENDLESS, {176, 224, 272}, false},
        {GAME_BATTLE, {176, 224, 272}, false},      {GAME_REPLAY, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gameType);
        std::vector<uint32_t> pixels = PausePicture(c.gameType, 9);   // no row lifted
        EXPECT_EQ(RowsDrawn(pixels), c.rows);
        EXPECT_EQ(CountInk(pixels, 0, 36, 640, 76) > 0, c.header);
    }
    // The battle's rule stands above the rows.
    for (int rule = 0; rule <= BATTLE_RULE_RANDOM; rule++) {
        // BATTLE_RULE_RANDOM is the loop's upper end, so a rule numbered after it would go
        // untested.
        BattleRule = static_cast<uint8_t>(rule);
        EXPECT_GT(CountInk(PausePicture(GAME_BATTLE), 320, 124, 460, 156), 0) << rule;
    }
    // The pictures differ between the game types whose texts differ.
    EXPECT_NE(PausePicture(GAME_SIMPLE), PausePicture(GAME_ENDLESS));
    // These two share the same row positions and both have a header, so only comparing the whole
    // pictures tells them apart.
    EXPECT_NE(PausePicture(GAME_QUEST), PausePicture(GAME_SPECIAL_QUEST));
    EXPECT_NE(PausePicture(GAME_EDITOR_TEST), PausePicture(GAME_BATTLE));
    EXPECT_NE(PausePicture(GAME_ENDLESS), PausePicture(GAME_EDITOR_TEST));
}

TEST_F(OverlaysTest, TheRowUnderTheCursorIsHighlighted) {
    std::vector<uint32_t> first = PausePicture(GAME_SIMPLE, 0);
    std::vector<uint32_t> second = PausePicture(GAME_SIMPLE, 1);
    // Takes 48 full-width rows, the 32-pixel line with 8 more on either side. The bands for 176,
    // 224 and 272 start at 168, 216 and 264, so they adjoin without overlapping.
    auto band = [](const std::vector<uint32_t>& p, int y) {
        return std::vector<uint32_t>(p.begin() + (y - 8) * 640, p.begin() + (y + 40) * 640);
    };
    EXPECT_NE(band(first, 176), band(second, 176));
    EXPECT_NE(band(first, 224), band(second, 224));
    // Moving the cursor from 0 to 1 changes the row it leaves and the row it enters; the third
    // must stay identical.
    EXPECT_EQ(band(first, 272), band(second, 272));
}

TEST_F(OverlaysTest, TheScreenIsDimmedAndTheConfirmationReplacesTheRows) {
    GameType = GAME_SIMPLE;
    ClearDrawTarget();
    FillScreen(MakeColorValue(255, 255, 255));
    DrawPauseMenu();
    EXPECT_EQ(DrawTargetPixels()[5 * 640 + 5] & 0xFFFFFF, 0xFFFFFFu);   // closed: nothing drawn
    PauseOpen = 1;
    // White again, so the dimming is measured from a known 255: half is about 127, and 119 to 135
    // passes.
    FillScreen(MakeColorValue(255, 255, 255));
    DrawPauseMenu();
    uint32_t dimmed = DrawTargetPixels()[5 * 640 + 5];
    EXPECT_NEAR(static_cast<int>(dimmed & 0xFF), 127, 8);

    // PauseOpen stays 1, as the confirmation is drawn as a state of the open menu.
    PauseConfirmOpen = 1;
    ClearDrawTarget();
    DrawPauseMenu();
    std::vector<uint32_t> pixels = DrawTargetPixels();
    // The third row would stand at 272, below the question and its answers, so an empty area from
    // 270 down shows that it is gone.
    EXPECT_EQ(CountInk(pixels, 0, 270, 640, 480), 0);     // no rows
    EXPECT_GT(CountInk(pixels, 100, 192, 540, 224), 0);   // the question
    EXPECT_GT(CountInk(pixels, 200, 232, 300, 270), 0);   // する
    EXPECT_GT(CountInk(pixels, 340, 232, 450, 270), 0);   // しない
    EXPECT_EQ(CountInk(pixels, 0, 0, 640, 186), 0);       // no header
}

// The strip is drawn only on a frame's last sub-step: index 31 of 32 draws it, index 2 of 4 does
// not. The speed needs more than one sub-step as well, so 1 with index 0 shows just the tick and
// length.
TEST_F(OverlaysTest, TheReplayStripShowsTheSpeedOnlyWhenFastForwarded) {
    ReplayTick = 120;
    ReplayLength = 400;
    struct Case {
        int subSteps;
        int index;
        bool drawn, speed;
    } cases[] = {{1, 0, true, false}, {2, 1, true, true}, {32, 31, true, true}, {4, 2, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subSteps);
        SubStepsPerFrame = c.subSteps;
        SubStepIndex = c.index;
        ClearDrawTarget();
        DrawReplayHud();
        std::vector<uint32_t> pixels = DrawTargetPixels();
        EXPECT_EQ(CountInk(pixels, 0, 8, 160, 24) > 0, c.drawn);      // tick / length
        EXPECT_EQ(CountInk(pixels, 8, 416, 40, 440) > 0, c.speed);    // the two marks
        EXPECT_EQ(CountInk(pixels, 40, 416, 80, 440) > 0, c.speed);   // the speed
    }
}

}  // namespace
