// The editor's placement operations: what each places, the refusals (taken
// cell, locked kind, full list), the first free entry, copy and paste, and
// the per-placement toggles and cycles.
#include <gtest/gtest.h>

#include <cstring>

#include "editor/editor.h"
#include "game_reset.h"
#include "progress/saved_state.h"

namespace {

// Calls the placement functions directly on a fresh stage and reads the global lists afterwards,
// with no screen or key input in between. An enemy, item or backdrop object takes its kind from
// the tool's row in EditorRowCursor, while a generator takes its settings from GeneratorTemplate.
// New entries go to the lowest free index, so a test can tell from the index whether a call added
// something. Cells are given as column, then row, and the brace initialisers of the entries begin
// with used, column and row.
constexpr int KIND_FOUR_WAYS = 0, KIND_RIGHT_LEFT = 8, KIND_UP_DOWN = 16;

class EditorPlacementsTest : public GameGlobalsTest {
protected:
    void SetUp() override
    {
        GameGlobalsTest::SetUp();
        EnsurePlayKit();   // before anything changes: start-up notes what it sets
        // The lists start empty for each test, so the first thing placed lands in entry 0; the
        // index checks below rest on that.
        ResetEditorStage();
        // A kind is then locked only where a test locks it itself, as with kind 9 below.
        std::memset(EnemyUnlocks, 1, sizeof EnemyUnlocks);
    }
    // Counts the entries whose used is exactly 1: the comparison adds 0 or 1 for each, and another
    // value in used would not count.
    static int CountUsed(const EnemyPlacement* list, int n)
    {
        int used = 0;
        for (int i = 0; i < n; i++) used += list[i].used == 1;
        return used;
    }
};

TEST_F(EditorPlacementsTest, ANewEnemyFacesTheFirstDirectionItsKindAllows)
{
    // Directions are 0 up, 1 right, 2 down and 3 left. Kinds 0 and 16 may go up, so they start at
    // 0; kind 8 goes only right and left, so it starts at 1.
    const int cases[][2] = {{KIND_FOUR_WAYS, 0}, {KIND_RIGHT_LEFT, 1}, {KIND_UP_DOWN, 0}};
    int column = 0;
    for (const auto& c : cases) {
        EditorRowCursor[EDITOR_TOOL_ENEMIES] = static_cast<uint8_t>(c[0]);
        PlaceEnemy(column, 2);
        // Each enemy gets a column of its own, so no cell is taken and the entry index equals the
        // column.
        const EnemyPlacement& e = StageEnemies[column];
        EXPECT_EQ(e.used, 1);
        EXPECT_EQ(e.column, column);
        EXPECT_EQ(e.row, 2);
        EXPECT_EQ(e.kind, c[0]);
        EXPECT_EQ(e.direction, c[1]) << "kind " << c[0];
        EXPECT_EQ(e.minDifficulty + e.invincible + e.target, 0);
        column++;
    }
}

TEST_F(EditorPlacementsTest, RotationCyclesThroughTheAllowedDirections)
{
    struct Case {
        int kind;
        std::vector<int> turns;   // directions after each S, from the new enemy's
    };
    // The direction at placement is not listed: kind 8 starts at 1, so its first turn gives 3 and
    // the second wraps to 1.
    const Case cases[] = {{KIND_FOUR_WAYS, {1, 2, 3, 0}}, {KIND_RIGHT_LEFT, {3, 1, 3}}, {KIND_UP_DOWN, {2, 0, 2}}};
    for (const Case& c : cases) {
        // Frees cell (4, 4) and makes the next enemy entry 0 again; without it the second kind
        // would be refused and the first one turned further.
        ResetEditorStage();
        EditorRowCursor[EDITOR_TOOL_ENEMIES] = static_cast<uint8_t>(c.kind);
        PlaceEnemy(4, 4);
        for (int expected : c.turns) {
            RotateEnemy(4, 4);
            EXPECT_EQ(StageEnemies[0].direction, expected) << "kind " << c.kind;
        }
    }
    // A kind outside the table (from a loaded file) keeps its direction.
    StageEnemies[1] = {1, 9, 9, 200, 2, 0, 0, 0};
    RotateEnemy(9, 9);
    EXPECT_EQ(StageEnemies[1].direction, 2);
}

TEST_F(EditorPlacementsTest, PlacementsAreRefusedOnATakenCellALockedKindOrAFullList)
{
    EditorRowCursor[EDITOR_TOOL_ENEMIES] = 9;
    EnemyUnlocks[9] = 0;
    PlaceEnemy(1, 1);
    EXPECT_EQ(CountUsed(StageEnemies, STAGE_ENEMY_SLOTS), 0);
    EnemyUnlocks[9] = 1;
    PlaceEnemy(1, 1);
    PlaceEnemy(1, 1);
    EXPECT_EQ(CountUsed(StageEnemies, STAGE_ENEMY_SLOTS), 1);

    PlaceItem(1, 1);
    PlaceItem(1, 1);
    PlaceBackdropObject(1, 1);
    PlaceBackdropObject(1, 1);
    PlaceGenerator(1, 1);
    PlaceGenerator(1, 1);
    // The first call of each pair took entry 0, so a second one that was not refused would show up
    // in entry 1.
    EXPECT_EQ(StageItems[1].used + StageBackgroundObjects[1].used + StageGenerators[1].used, 0);

    // Full lists: the 129th enemy and the 17th generator find no entry.
    for (int i = 0; i < STAGE_ENEMY_SLOTS; i++) StageEnemies[i] = {1, 0, 0, 8, 1, 0, 0, 0};
    // The enemies all stand at (0, 0), so cell (5, 5) is free of them and only the lack of an
    // entry can stop a new one there.
    for (int i = 0; i < STAGE_GENERATOR_SLOTS; i++) StageGenerators[i].used = 1;
    StageData before;
    CopyCurrentStage(&before);
    PlaceEnemy(5, 5);
    PlaceGenerator(5, 5);
    PasteEnemy(5, 5);
    StageData after;
    CopyCurrentStage(&after);
    // Comparing the whole arrays also catches a call that overwrites some used entry instead of
    // adding one.
    EXPECT_EQ(std::memcmp(before.enemies, after.enemies, sizeof before.enemies), 0);
    EXPECT_EQ(std::memcmp(before.generators, after.generators, sizeof before.generators), 0);

    // A deleted entry is the first free one again.
    StageEnemies[40] = {1, 5, 5, 8, 1, 0, 0, 0};
    DeleteEnemy(5, 5);
    EXPECT_EQ(StageEnemies[40].used, 0);
    // The other entries are all still used, so the new enemy can only land in entry 40.
    PlaceEnemy(6, 6);
    EXPECT_EQ(StageEnemies[40].column, 6);
}

TEST_F(EditorPlacementsTest, PasteOverwritesWhateverTheClipboardHoldsButAddsOnlyFromAFilledOne)
{
    // Empty clipboards: an item at the cell becomes kind 0, not hidden; a
    // free cell gets nothing.
    StageItems[0] = {1, 3, 3, 5, 1};
    PasteItem(3, 3);
    EXPECT_EQ(StageItems[0].used, 1);
    EXPECT_EQ(StageItems[0].kind, 0);
    EXPECT_EQ(StageItems[0].hidden, 0);
    PasteItem(4, 4);
    PasteEnemy(4, 4);
    PasteBackdropObject(4, 4);
    // Entry 0 of the items holds the one at (3, 3), so an added item would be in entry 1; the
    // other two lists are empty and would use entry 0.
    EXPECT_EQ(StageItems[1].used + StageEnemies[0].used + StageBackgroundObjects[0].used, 0);

    // Copy takes the first placement at the cell whole; paste copies its content.
    StageEnemies[3] = {1, 7, 2, 12, 3, 2, 1, 1};
    // A second enemy on the same cell, with kind 13 instead of 12, shows which of the two the copy
    // takes.
    StageEnemies[4] = {1, 7, 2, 13, 1, 0, 0, 0};
    CopyEnemy(7, 2);
    EXPECT_EQ(std::memcmp(&EnemyClipboard, &StageEnemies[3], sizeof EnemyClipboard), 0);
    // The clipboard still holds cell (7, 2), so the paste has to put in the target cell and keep
    // the other fields.
    PasteEnemy(10, 11);
    const EnemyPlacement expected = {1, 10, 11, 12, 3, 2, 1, 1};
    EXPECT_EQ(std::memcmp(&StageEnemies[0], &expected, sizeof expected), 0);

    // A deleted object also has cell (0, 0), so a lookup there must go by used as well as by the
    // cell.
    StageBackgroundObjects[9] = {1, 0, 0, 6, 12};
    CopyBackdropObject(0, 0);
    PasteBackdropObject(19, 13);
    EXPECT_EQ(StageBackgroundObjects[0].kind, 6);
    EXPECT_EQ(StageBackgroundObjects[0].opacity, 12);

    // Generators only add: one at the cell is left alone.
    PasteGenerator(2, 2);
    EXPECT_EQ(StageGenerators[0].used, 0);
    StageGenerators[5] = {1, 8, 8, 2, 1, 1, 30, 3, 4, 0, 1};
    CopyGenerator(8, 8);
    StageGenerators[0] = {1, 2, 2, 0, 0, 0, 8, 255, 1, 2, 0};
    PasteGenerator(2, 2);
    // The clipboard holds enemy kind 30, so an 8 here means the generator on the cell was not
    // overwritten.
    EXPECT_EQ(StageGenerators[0].enemyKind, 8);
    PasteGenerator(3, 2);
    const GeneratorPlacement pasted = {1, 3, 2, 2, 1, 1, 30, 3, 4, 0, 1};
    EXPECT_EQ(std::memcmp(&StageGenerators[1], &pasted, sizeof pasted), 0);
}

TEST_F(EditorPlacementsTest, NewPlacementsTakeThePaletteOrTheTemplate)
{
    EditorRowCursor[EDITOR_TOOL_ITEMS] = 7;
    EditorRowCursor[EDITOR_TOOL_OBJECTS] = 22;
    // These eight values follow used, column and row in the new generator in the same order, as
    // the expected entry below shows.
    GeneratorTemplate = {3, 2, 1, 41, 2, 0, 4, 1};
    PlaceItem(19, 13);
    PlaceBackdropObject(19, 13);
    PlaceGenerator(19, 13);
    const ItemPlacement item = {1, 19, 13, 7, 0};
    // A new object starts at opacity 32, the top of the range that ChangeBackdropOpacity steps
    // through.
    const BackgroundObjectPlacement object = {1, 19, 13, 22, 32};
    const GeneratorPlacement generator = {1, 19, 13, 3, 2, 1, 41, 2, 0, 4, 1};
    EXPECT_EQ(std::memcmp(&StageItems[0], &item, sizeof item), 0);
    EXPECT_EQ(std::memcmp(&StageBackgroundObjects[0], &object, sizeof object), 0);
    EXPECT_EQ(std::memcmp(&StageGenerators[0], &generator, sizeof generator), 0);
    // Outside the field nothing is placed.
    PlaceItem(20, 0);
    PlaceItem(0, -1);
    EXPECT_EQ(StageItems[1].used, 0);
}

TEST_F(EditorPlacementsTest, TogglesCyclesAndDeletions)
{
    StageEnemies[0] = {1, 1, 1, 8, 1, 0, 0, 0};
    StageGenerators[0] = {1, 1, 1, 2, 0, 1, 20, 1, 1, 2, 1};
    StageItems[0] = {1, 1, 1, 3, 0};
    StageBackgroundObjects[0] = {1, 1, 1, 4, 32};
    // Both start at 0, and the fourth step shows that 2 wraps to 0 and the cycle goes on.
    const int difficulties[] = {1, 2, 0, 1};
    for (int expected : difficulties) {
        CycleEnemyDifficulty(1, 1);
        CycleGeneratorDifficulty(1, 1);
        EXPECT_EQ(StageEnemies[0].minDifficulty, expected);
        EXPECT_EQ(StageGenerators[0].minDifficulty, expected);
    }
    ToggleEnemyInvincible(1, 1);
    ToggleEnemyMarked(1, 1);
    ToggleItemHidden(1, 1);
    EXPECT_EQ(StageEnemies[0].invincible + StageEnemies[0].target + StageItems[0].hidden, 3);
    ToggleEnemyMarked(1, 1);
    EXPECT_EQ(StageEnemies[0].target, 0);

    // Opacity steps by 4 within 4..32.
    const int steps[][2] = {{1, 32}, {-1, 28}, {-1, 24}, {-1, 20}, {-1, 16}, {-1, 12}, {-1, 8}, {-1, 4}, {-1, 4}, {1, 8}};
    for (const auto& s : steps) {
        // The third argument gives only the way, 1 or -1: from 32, seven steps down reach 4, and
        // the eighth stays there.
        ChangeBackdropOpacity(1, 1, s[0]);
        EXPECT_EQ(StageBackgroundObjects[0].opacity, s[1]);
    }

    DeleteGenerator(1, 1);
    DeleteItem(1, 1);
    DeleteBackdropObject(1, 1);
    EXPECT_EQ(StageGenerators[0].used + StageGenerators[0].column + StageGenerators[0].row, 0);
    EXPECT_EQ(StageGenerators[0].enemyKind, 20);   // only the cell goes
    const ItemPlacement noItem = {};
    EXPECT_EQ(std::memcmp(&StageItems[0], &noItem, sizeof noItem), 0);
    // A deleted object is not all zero like a deleted item: its opacity goes back to 32.
    const BackgroundObjectPlacement noObject = {0, 0, 0, 0, 32};
    EXPECT_EQ(std::memcmp(&StageBackgroundObjects[0], &noObject, sizeof noObject), 0);
}

}  // namespace
