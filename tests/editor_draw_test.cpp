// The editor's picture where a mistake shows: the help window's side, the
// background-only view, the start marker of a start in the top row, the
// object opacity, the marked invincible enemy, and ids from a loaded file
// that name nothing.
#include <cstring>

#include "editor/editor.h"
#include "front_support.h"
#include "play/effects.h"

namespace {

constexpr int CELL = 32;

class EditorDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetFrontEndState();
        InitEditorStage();
        SetDrawTarget(DRAW_TARGET_BACK);
    }
    static std::vector<uint32_t> Draw(void (*draw)())
    {
        ClearDrawTarget();
        draw();
        return DrawTargetPixels();
    }
};

TEST_F(EditorDrawTest, TheHelpWindowStandsOppositeTheCursor)
{
    EditorMenuFocus = 0;
    EditorHelpShown = 1;
    EditorCursorY = 8;
    struct Case {
        int column;
        bool left;
    };
    for (const Case& c : {Case{10, false}, Case{11, true}, Case{0, false}, Case{19, true}}) {
        EditorCursorX = c.column;
        const auto pixels = Draw(DrawStageEditor);
        const int left = CountInk(pixels, 8, 48, 200, 200);
        const int right = CountInk(pixels, 440, 48, 640, 200);
        EXPECT_EQ(left > 0, c.left) << c.column;
        EXPECT_EQ(right > 0, !c.left) << c.column;
    }
    // No help window while the help is off, in the stage settings, or with the menu focused.
    EditorCursorX = 3;
    for (int variant = 0; variant < 3; variant++) {
        EditorHelpShown = variant != 0;
        EditorTool = variant == 1 ? EDITOR_TOOL_STAGE_SETTINGS : EDITOR_TOOL_BLOCKS;
        EditorMenuFocus = variant == 2;
        EXPECT_EQ(CountInk(Draw(DrawStageEditor), 440, 48, 640, 200), 0) << variant;
    }
}

TEST_F(EditorDrawTest, TheBackgroundOnlyViewHidesPlacementsAndNonShadowBlocks)
{
    // Cells in row 4: 2 an enemy, 4 an item, 6 a non-shadow block (door), 8 a
    // shadow-casting block, 10 nothing; the cursor sits on cell 12.
    StageEnemies[0] = {1, 2, 4, 8, 1, 0, 0, 0};
    StageItems[0] = {1, 4, 4, 2, 0};
    StageBlockLayer.cells[4 * 20 + 6] = 8;
    StageBlockLayer.cells[4 * 20 + 8] = 1;
    EditorCursorX = 12;
    EditorCursorY = 4;
    EditorMenuFocus = 0;
    EditorHelpShown = 0;
    EditorTool = EDITOR_TOOL_BACKGROUND;
    for (int view = 0; view < 2; view++) {
        EditorBackgroundOnly = static_cast<uint8_t>(view);
        const auto pixels = Draw(DrawEditorScreen);
        // A cell drawn like the empty cell 10 of the same row.
        auto looksEmpty = [&](int column) {
            for (int py = 4 * CELL; py < 5 * CELL; py++)
                for (int px = 0; px < CELL; px++)
                    if (pixels[py * 640 + column * CELL + px] != pixels[py * 640 + 10 * CELL + px]) return false;
            return true;
        };
        for (int column : {2, 4, 6}) EXPECT_EQ(looksEmpty(column), view == 1) << "cell " << column << " view " << view;
        EXPECT_FALSE(looksEmpty(8)) << "the shadow block stays, view " << view;
        EXPECT_FALSE(looksEmpty(12)) << "the cursor stays, view " << view;
    }
}

TEST_F(EditorDrawTest, AStartInTheTopRowHasItsMarkerBelow)
{
    struct Case {
        int row;
        int markerTop;   // where player 1's marker must be
        int emptyTop;    // where it must not be
    };
    for (const Case& c : {Case{0, 32, -1}, Case{1, 0, 64}, Case{6, 160, 224}}) {
        CurrentStageHeader.startX[0] = 5;
        CurrentStageHeader.startY[0] = static_cast<uint8_t>(c.row);
        CurrentStageHeader.startX[1] = 15;
        CurrentStageHeader.startY[1] = 13;
        const auto pixels = Draw(DrawEditorStarts);
        EXPECT_GT(CountInk(pixels, 5 * CELL, c.markerTop, 5 * CELL + 16, c.markerTop + 32), 0) << c.row;
        if (c.emptyTop >= 0) EXPECT_EQ(CountInk(pixels, 5 * CELL, c.emptyTop, 5 * CELL + 16, c.emptyTop + 32), 0) << c.row;
        // Player 2's marker stands in the right half of its column.
        EXPECT_GT(CountInk(pixels, 15 * CELL + 16, 12 * CELL, 16 * CELL, 13 * CELL), 0);
    }
}

TEST_F(EditorDrawTest, ObjectsBelowFullOpacityAreBlendedAtEightTimesLessOne)
{
    StageBackgroundObjects[0] = {1, 4, 4, 0, 32};
    const auto opaque = Draw(DrawBackdropObjects);
    StageBackgroundObjects[0].opacity = 4;
    const auto faint = Draw(DrawBackdropObjects);
    // On black, each channel of a blended pixel is the opaque one times 31/255.
    int checked = 0;
    for (size_t i = 0; i < opaque.size(); i++) {
        const int red = (opaque[i] >> 16) & 0xFF;
        if (red < 200) continue;
        const int faintRed = (faint[i] >> 16) & 0xFF;
        EXPECT_NEAR(faintRed, red * 31 / 255, 2);
        checked++;
    }
    EXPECT_GT(checked, 0);
    // Blending is off afterwards: a plain draw is not dimmed.
    StageBackgroundObjects[0].used = 0;
    StageItems[0] = {1, 4, 4, 0, 0};
    const auto item = Draw(DrawEditorItems);
    StageBackgroundObjects[0] = {1, 4, 4, 0, 4};
    ClearDrawTarget();
    DrawBackdropObjects();
    ClearDrawTarget();
    DrawEditorItems();
    EXPECT_EQ(DrawTargetPixels(), item);
}

TEST_F(EditorDrawTest, AMarkedInvincibleEnemyShowsTheSquareUnderAndTheGlowOver)
{
    StageEnemies[0] = {1, 6, 6, 8, 1, 0, 0, 0};
    const auto plain = Draw(DrawEditorEnemies);
    StageEnemies[0].target = 1;
    const auto marked = Draw(DrawEditorEnemies);
    StageEnemies[0].invincible = 1;
    const auto both = Draw(DrawEditorEnemies);
    int red = 0, brighter = 0;
    for (int py = 6 * CELL; py < 7 * CELL; py++)
        for (int px = 6 * CELL; px < 7 * CELL; px++) {
            const size_t i = py * 640 + px;
            if (plain[i] == 0 && marked[i] == 0xFF0000) red++;
            if ((both[i] & 0xFF) > (marked[i] & 0xFF)) brighter++;
        }
    EXPECT_GT(red, 0);        // the square shows where the icon leaves the cell open
    EXPECT_GT(brighter, 0);   // the glow adds light over it
}

TEST_F(EditorDrawTest, IdsThatNameNothingDrawNothing)
{
    CurrentStageHeader.backgroundSet = 9;
    for (int i = 0; i < STAGE_CELLS; i++) {
        StageBlockLayer.cells[i] = static_cast<uint8_t>(30 + i % 200);
        StageBackgroundLayer.cells[i] = static_cast<uint8_t>(100 + i % 150);
    }
    StageEnemies[0] = {1, 1, 1, 200, 9, 7, 0, 0};
    StageItems[0] = {1, 2, 2, 77, 0};
    StageGenerators[0] = {1, 3, 3, 40, 9, 0, 8, 255, 1, 2, 0};
    StageBackgroundObjects[0] = {1, 4, 4, 99, 0};
    EXPECT_EQ(CountInk(Draw([] {
                  DrawBackgroundLayer();
                  DrawForegroundLayer();
                  DrawEditorEnemies();
                  DrawEditorItems();
                  DrawEditorGenerators();
                  DrawBackdropObjects();
              }),
                       0, 0, 640, 448),
              0);
}

}  // namespace
