// The editor's whole-stage operations: the palette and byte steppers, the
// cursor, shifting and shading the layers, the background set, validation
// and the new-stage reset.
#include <gtest/gtest.h>

#include <cstring>

#include "editor/editor.h"
#include "files/quest_file.h"
#include "frontend/game_settings.h"
#include "game_reset.h"
#include "play/field.h"
#include "progress/saved_state.h"
#include "shell/input.h"

namespace {

// These tests drive the editor through its global state: a test writes the cursor, layers, header
// or placements, calls one operation, then reads the same globals back. Table-driven tests run one
// row per loop pass and name the row's inputs in most failure messages. The fixture resets the
// stage before a test begins, and the loops that place blocks reset it again per row, since tiles
// left by one row would alter the next. The other tests therefore lean on the reset that the last
// test checks field by field.
class EditorStageTest : public GameGlobalsTest {
protected:
    void SetUp() override
    {
        GameGlobalsTest::SetUp();
        EnsurePlayKit();   // before anything changes: start-up notes what it sets
        ResetEditorStage();
    }
    // Cells are stored row after row, so with 20 columns cell (19, 4) is index 4 * 20 + 19 = 99.
    // The bounds are not checked: column 20 of row 0 would name the cell at (0, 1). Returning a
    // reference lets a test both set and read a cell.
    static uint8_t& Block(int c, int r) { return StageBlockLayer.cells[r * STAGE_COLUMNS + c]; }
    static uint8_t& Back(int c, int r) { return StageBackgroundLayer.cells[r * STAGE_COLUMNS + c]; }
};

// The two directions wrap differently. Ten forward past the end keeps the units digit: block 25
// goes to 35, which is past 29, and lands on 5. Going below 0 lands on the last entry, so block 5
// stepped back ten gives 29, not 25.
TEST_F(EditorStageTest, PaletteStepsWrapByRowsOfTen)
{
    struct Case {
        int tool, start, step, expected;
    };
    const Case cases[] = {
        {EDITOR_TOOL_BLOCKS, 25, 10, 5},    {EDITOR_TOOL_BLOCKS, 5, -10, 29},  {EDITOR_TOOL_BLOCKS, 29, 1, 0},
        {EDITOR_TOOL_BLOCKS, 0, -1, 29},    {EDITOR_TOOL_ENEMIES, 47, 10, 7},  {EDITOR_TOOL_ENEMIES, 3, -10, 53},
        {EDITOR_TOOL_ITEMS, 3, 10, 3},      {EDITOR_TOOL_ITEMS, 8, 1, 0},      {EDITOR_TOOL_BACKGROUND, 95, 10, 5},
        {EDITOR_TOOL_STAGE_SETTINGS, 18, 1, 0}, {EDITOR_TOOL_QUEST, 0, -1, 10}, {EDITOR_TOOL_OBJECTS, 12, 10, 22},
        // Tools without entries choose nothing.
        {EDITOR_TOOL_STARTS, 0, 1, 0},      {EDITOR_TOOL_CLEAR_STAGE, 0, -1, 0}, {EDITOR_TOOL_EXIT, 0, 1, 0},
    };
    for (const Case& c : cases) {
        EditorTool = static_cast<uint8_t>(c.tool);
        // The selection is remembered per tool, and the step receives no tool argument, so both
        // EditorTool and that tool's own entry must be set before the call.
        EditorRowCursor[c.tool] = static_cast<uint8_t>(c.start);
        StepPaletteSelection(c.step);
        EXPECT_EQ(EditorRowCursor[c.tool], c.expected) << "tool " << c.tool << " from " << c.start << " by " << c.step;
    }
}

// The range includes both ends, so 0..6 holds seven values: 5 + 3 = 8 comes round to 1, and 1 - 9
// = -8 comes round to 6. A step may exceed the whole range. With a minimum of -2 the byte holds
// negatives as 254 and 255, so 26 + 1 wraps to -2 and is stored as 254.
TEST_F(EditorStageTest, ByteStepsWrapUnitByUnit)
{
    struct Case {
        int start, step, min, max, expected;
    };
    const Case cases[] = {
        {0, -1, 0, 6, 6}, {6, 1, 0, 6, 0}, {3, 0, 0, 6, 3}, {5, 3, 0, 6, 1}, {1, -9, 0, 6, 6},
        {254, 1, -2, 26, 255}, {26, 1, -2, 26, 254}, {254, -1, -2, 26, 26}, {0, -2, -2, 26, 254},
    };
    for (const Case& c : cases) {
        uint8_t value = static_cast<uint8_t>(c.start);
        StepByteWrapped(&value, c.step, c.min, c.max);
        EXPECT_EQ(value, c.expected) << c.start << " by " << c.step << " in " << c.min << ".." << c.max;
    }
}

TEST_F(EditorStageTest, TheCursorStopsAtTheFieldsEdges)
{
    struct Case {
        int x, y, dx, dy, ex, ey;
    };
    // The corners (0, 0) and (19, 13) are the limits. Unlike the steppers, the cursor stays put
    // there instead of wrapping.
    const Case cases[] = {{0, 0, -1, 0, 0, 0}, {0, 0, 0, -1, 0, 0},   {19, 13, 1, 0, 19, 13},
                          {19, 13, 0, 1, 19, 13}, {5, 5, 1, 0, 6, 5}, {5, 5, 0, -1, 5, 4}};
    for (const Case& c : cases) {
        EditorCursorX = c.x;
        EditorCursorY = c.y;
        MoveEditorCursor(c.dx, c.dy);
        EXPECT_EQ(EditorCursorX, c.ex);
        EXPECT_EQ(EditorCursorY, c.ey);
    }
}

// Directions 0 to 3 move the tiles up, right, down and left. A tile pushed off one edge re-enters
// at the opposite one, so up takes row 0 to row 13 and left takes column 0 to column 19.
TEST_F(EditorStageTest, ShiftingMovesBothLayersWithWrapAndLeavesPlacements)
{
    struct Case {
        int direction, toColumn, toRow;   // where the cell at (0, 0) goes
    };
    const Case cases[] = {{0, 0, 13}, {1, 1, 0}, {2, 0, 1}, {3, 19, 0}};
    for (const Case& c : cases) {
        ResetEditorStage();
        Block(0, 0) = 5;
        Back(0, 0) = 42;
        Block(7, 3) = 6;
        // The enemy and the start column sit on the very cell whose tiles move, so a shift that
        // also carried placements would show up in the checks below.
        StageEnemies[0] = {1, 0, 0, 8, 0, 0, 0, 0};
        CurrentStageHeader.startX[0] = 0;
        ShiftTileLayers(c.direction);
        EXPECT_EQ(Block(c.toColumn, c.toRow), 5) << c.direction;
        EXPECT_EQ(Back(c.toColumn, c.toRow), 42) << c.direction;
        // The neighbour that slides into (0, 0) was empty, so a 0 here shows the tile was moved
        // and not copied.
        EXPECT_EQ(Block(0, 0), 0) << c.direction;
        EXPECT_EQ(StageEnemies[0].column, 0);
        EXPECT_EQ(StageEnemies[0].row, 0);
        EXPECT_EQ(CurrentStageHeader.startX[0], 0);
    }
    // The snapshot holds what the last row left: block 5 at (19, 0) and block 6 at (6, 3). Up then
    // down, and right then left, must cancel out, so the whole layer has to match again.
    StageLayer before = StageBlockLayer;
    ShiftTileLayers(0);
    ShiftTileLayers(2);
    ShiftTileLayers(1);
    ShiftTileLayers(3);
    EXPECT_EQ(std::memcmp(&before, &StageBlockLayer, sizeof before), 0);
}

// With a block directly above, the tile becomes 17 if both upper corners are filled, 18 for the
// left one, 16 for the right one and 19 for neither. With nothing directly above it becomes 1,
// even when both corners are filled. Tile 2 stays as it is, and so does tile 0 under the cell's
// own block 27.
TEST_F(EditorStageTest, AutoShadeFollowsTheBlocksAbove)
{
    // Each case: the blocks above-left, above, above-right of cell (5, 5), the
    // cell's own block and background tile, and the tile it becomes.
    struct Case {
        int left, above, right, own, tile, expected;
    };
    const Case cases[] = {
        {1, 1, 1, 0, 0, 17},  {4, 23, 0, 0, 1, 18}, {0, 26, 7, 0, 16, 16}, {0, 5, 0, 0, 18, 19},
        {1, 0, 1, 0, 17, 1},  {0, 2, 0, 27, 0, 0},  {1, 1, 1, 0, 2, 2},    {0, 0, 0, 0, 19, 1},
    };
    for (const Case& c : cases) {
        ResetEditorStage();
        Block(4, 4) = static_cast<uint8_t>(c.left);
        Block(5, 4) = static_cast<uint8_t>(c.above);
        Block(6, 4) = static_cast<uint8_t>(c.right);
        Block(5, 5) = static_cast<uint8_t>(c.own);
        // Tile 2 is one that shading leaves alone, so filling the layer with it makes (5, 5) the
        // one cell that can change. The fill has to come before that cell's own tile is set.
        for (int r = 0; r < STAGE_ROWS; r++)
            for (int col = 0; col < STAGE_COLUMNS; col++) Back(col, r) = 2;
        Back(5, 5) = static_cast<uint8_t>(c.tile);
        AutoShadeBackground();
        EXPECT_EQ(Back(5, 5), c.expected) << c.left << " " << c.above << " " << c.right << " own " << c.own;
    }
    // The top row has nothing above it; the rightmost column has no right neighbour.
    ResetEditorStage();
    Block(19, 0) = 27;
    Block(18, 4) = 1;
    Block(19, 4) = 1;
    Back(19, 5) = 0;
    AutoShadeBackground();
    // Block 27 in the cell itself keeps tile 0 here, while the bare cell at (0, 0) turns into the
    // unshaded tile 1.
    EXPECT_EQ(Back(19, 0), 0);
    EXPECT_EQ(Back(0, 0), 1);
    // Blocks lie above and above-left; the missing right neighbour counts as empty, which gives
    // 18. Reading one index further would hit column 0 of the next row.
    EXPECT_EQ(Back(19, 5), 18);
}

// Direction 1 looks forward and 0 looks back, both wrapping round. From set 2 with 0 and 2 seen,
// forward passes 3 and arrives at 0. If the current set is the one seen, it is chosen again, and a
// start of 9, outside the four listed, still ends on seen set 3.
TEST_F(EditorStageTest, BackgroundSetsStepOverTheUnseen)
{
    struct Case {
        uint8_t seen[4];
        int from, direction, expected;
    };
    const Case cases[] = {
        {{1, 0, 1, 0}, 0, 1, 2}, {{1, 0, 1, 0}, 2, 1, 0}, {{1, 0, 1, 0}, 0, 0, 2},
        {{1, 1, 1, 1}, 3, 1, 0}, {{1, 0, 0, 0}, 0, 1, 0}, {{0, 0, 0, 1}, 9, 0, 3},
    };
    for (const Case& c : cases) {
        std::memcpy(BackgroundSetsSeen, c.seen, sizeof c.seen);
        CurrentStageHeader.backgroundSet = static_cast<uint8_t>(c.from);
        CycleStageBackground(c.direction);
        EXPECT_EQ(CurrentStageHeader.backgroundSet, c.expected) << "from " << c.from;
    }
}

// The result is 0 for a valid stage, -2 without a door (block 8 or 9) and -1 when the forced
// skills cost too many lives. The door is checked first, so four costly skills without a door
// still give -2. A net cost of two passes and three fails: 0, 26, 0 costs three, but adding 23
// brings it back to two.
TEST_F(EditorStageTest, ValidationWantsADoorThenLife)
{
    struct Case {
        int block;
        uint8_t forced[4];
        int expected;
    };
    // Skill 0 costs a life, 26 one, 23 gives one; 254 and 255 count nothing.
    const Case cases[] = {
        {0, {254, 254, 254, 254}, -2}, {0, {0, 26, 0, 26}, -2},     {8, {254, 254, 254, 254}, 0},
        {9, {255, 255, 255, 255}, 0},  {9, {0, 26, 254, 254}, 0},   {9, {0, 26, 0, 254}, -1},
        {8, {0, 26, 0, 23}, 0},        {10, {254, 254, 254, 254}, -2},
    };
    for (const Case& c : cases) {
        ResetEditorStage();
        Block(3, 3) = static_cast<uint8_t>(c.block);
        std::memcpy(CurrentStageHeader.forcedSkills, c.forced, 4);
        EXPECT_EQ(ValidateStage(), c.expected) << "block " << c.block << " forced " << int(c.forced[0]) << ","
                                               << int(c.forced[1]) << "," << int(c.forced[2]) << "," << int(c.forced[3]);
    }
}

// Fields are first given values that differ from what the reset should leave, so one it skipped
// would be noticed. Some are meant to survive: the cursor's row, the enemy clipboard, path 128 and
// the enemy kind of a placed generator.
TEST_F(EditorStageTest, TheResetEmptiesTheStageAndKeepsWhatItShould)
{
    // Everything touched first.
    EditorCursorX = 7;
    EditorCursorY = 9;
    EditorTool = EDITOR_TOOL_OBJECTS;
    EditorRowCursor[1] = 12;
    EditorHelpShown = 0;
    EditorMenuFocus = 0;
    StageSettingsOpen = QuestSettingsOpen = QuestStageListOpen = TestPlaySetupOpen = GeneratorPanelOpen = 1;
    EditorPaletteOpen = EditorBackgroundOnly = 1;
    BlockClipboard = 4;
    BackgroundTileClipboard = 33;
    EnemyClipboard = {1, 2, 3, 9, 1, 1, 1, 1};
    GameSettingsOpen = PlayerSetupOpen = 1;
    PlayerSetupPage[1] = 3;
    QuestStageCursor = 40;
    std::strcpy(CustomQuestStagePaths[127], "a.qxsd");
    std::strcpy(CustomQuestStagePaths[128], "kept.qxsd");
    std::strcpy(EditorStageFilePath, "/tmp/mine.qxsd");
    SystemKeys[SYSKEY_Z].keyCode = 99;
    // Each header byte becomes 51, which matches none of the numbers checked below (0, 10, 15 and
    // 60).
    std::memset(&CurrentStageHeader, 0x33, sizeof CurrentStageHeader);
    Block(1, 1) = 8;
    Back(2, 2) = 8;
    StageEnemies[5] = {1, 1, 1, 8, 0, 0, 0, 0};
    StageItems[127] = {1, 1, 1, 2, 1};
    StageGenerators[15] = {1, 4, 4, 3, 2, 1, 20, 2, 4, 4, 1};
    StageBackgroundObjects[3] = {1, 1, 1, 5, 8};
    GeneratorTemplate = {3, 2, 1, 30, 1, 4, 4, 1};

    ResetEditorStage();

    EXPECT_EQ(EditorCursorX, 0);
    // Only the cursor's column returns to 0; its row stays at the 9 set above.
    EXPECT_EQ(EditorCursorY, 9);
    EXPECT_EQ(EditorTool, EDITOR_TOOL_BLOCKS);
    EXPECT_EQ(EditorRowCursor[1], 0);
    EXPECT_EQ(EditorHelpShown, 1);
    EXPECT_EQ(EditorMenuFocus, 1);
    EXPECT_EQ(StageSettingsOpen + QuestSettingsOpen + QuestStageListOpen + TestPlaySetupOpen + GeneratorPanelOpen, 0);
    EXPECT_EQ(EditorPaletteOpen + EditorBackgroundOnly + BlockClipboard + BackgroundTileClipboard, 0);
    EXPECT_EQ(EnemyClipboard.kind, 9);   // the other clipboards keep their content
    EXPECT_EQ(GameSettingsOpen + PlayerSetupOpen + PlayerSetupPage[1], 0);
    EXPECT_EQ(QuestStageCursor, 0);
    // Entries 127 and 128 straddle the limit of what the reset clears in this list.
    EXPECT_EQ(CustomQuestStagePaths[127][0], 0);
    EXPECT_STREQ(CustomQuestStagePaths[128], "kept.qxsd");
    EXPECT_EQ(EditorStageFilePath[0], 0);
    // The key goes back to its entry in the default table, dropping the 99 assigned earlier.
    EXPECT_EQ(SystemKeys[SYSKEY_Z].keyCode, SystemKeyCodes[SYSKEY_Z]);

    EXPECT_EQ(CurrentStageHeader.name[0], 0);
    EXPECT_EQ(CurrentStageHeader.author[0], 0);
    EXPECT_EQ(CurrentStageHeader.targetTime, 60);
    EXPECT_EQ(CurrentStageHeader.reward, 10);
    EXPECT_EQ(CurrentStageHeader.excellentConditions, 15);
    EXPECT_EQ(CurrentStageHeader.backgroundSet + CurrentStageHeader.bgm + CurrentStageHeader.combatRules, 0);
    EXPECT_EQ(CurrentStageHeader.startX[1] + CurrentStageHeader.startY[1] + CurrentStageHeader.restrictions, 0);
    for (uint8_t skill : CurrentStageHeader.forcedSkills) EXPECT_EQ(skill, FORCED_SKILL_FREE);
    EXPECT_EQ(Block(1, 1) + Back(2, 2), 0);
    EXPECT_EQ(StageEnemies[5].used + StageEnemies[5].kind, 0);
    EXPECT_EQ(StageItems[127].used + StageItems[127].kind, 0);
    const GeneratorPlacement& g = StageGenerators[15];
    EXPECT_EQ(g.used + g.column + g.look + g.minDifficulty + g.invincible + g.enemyInvincible, 0);
    EXPECT_EQ(g.enemyDirection, 255);
    EXPECT_EQ(g.intervalCode, 1);
    EXPECT_EQ(g.lifetimeCode, 2);
    EXPECT_EQ(g.enemyKind, 20);   // left as it was
    EXPECT_EQ(StageBackgroundObjects[3].used + StageBackgroundObjects[3].kind, 0);
    // An emptied object slot gets opacity 32 in place of the 8 it held, so clearing a slot is not
    // the same as zeroing it.
    EXPECT_EQ(StageBackgroundObjects[3].opacity, 32);
    const GeneratorTemplateSettings& t = GeneratorTemplate;
    EXPECT_EQ(t.look + t.minDifficulty + t.invincible + t.enemyInvincible, 0);
    // The template's enemy kind does get a default, going from 30 to 8, unlike the placed
    // generator, which keeps its 20.
    EXPECT_EQ(t.enemyKind, 8);
    EXPECT_EQ(t.enemyDirection, 255);
    EXPECT_EQ(t.intervalCode, 1);
    EXPECT_EQ(t.lifetimeCode, 2);
}

}  // namespace
