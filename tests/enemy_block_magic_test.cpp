// The rival's block spell: where the block goes, what refuses it, what it
// breaks instead, and how far she is pushed out of it.
#include <string>

#include "enemies/bosses.h"
#include "enemies/enemy_pool.h"
#include "play_support.h"
#include "shell/sound.h"

namespace {

constexpr int RIVAL_KIND = 51;
constexpr int ROW = 8;               // the row she casts into (feet on row 8)
// Pixel 287 is the last pixel row of cell row 8, so the feet rest directly on the solid row that
// FieldWithFloor lays from pixel 288.
constexpr int FEET = ROW * 32 + 31;

std::string FieldWithFloor(const char* row8) {
    std::string map = "map\n";
    for (int r = 0; r < FIELD_ROWS; ++r) {
        if (r == ROW) map += std::string(row8) + "\n";
        else if (r == ROW + 1) map += "####################\n";
        else map += "....................\n";
    }
    return map;
}

class EnemyBlockMagicTest : public GameGlobalsTest {
 protected:
    // ClearEnemies runs before the spawn so that the rival takes slot 0, which the tests index
    // directly. The sound requests are wiped last, so one found pending later comes from the cast
    // and not from the setup.
    void Start(const char* row8) {
        StartMapStage(FieldWithFloor(row8));
        Players[0].x = 2 * 32 + 16;   // far from the cells under test
        Players[0].y = FEET;
        ClearEnemies();
        SpawnEnemy(RIVAL_KIND, DIR_RIGHT, 0, 0, 0, 0, 0, -1, RIVAL_WALK);
        for (SoundRequest& r : SoundRequests) r.pending = 0;
    }
};

TEST_F(EnemyBlockMagicTest, MakesAndBreaksTheCellBeside) {
    // Cells are 32 pixels wide, so x 315 lies in column 9 and side 0 aims at column 10, which
    // starts at 320. She ends at 311, where a reach of 8 pixels stops at 319. From 340, side 1
    // aims at column 9 and her left reach of 332 is already clear. From 620 the target would be
    // column 20, off the field, so column 19 must stay untouched.
    struct Case {
        const char* name;
        const char* row8;
        int x, side;
        int column;       // the cell looked at
        int tileAfter;
        int xAfter;
    } const cases[] = {
        {"right, pushed back", "....................", 315, 0, 10, TILE_MAGIC_BLOCK, 311},
        {"left, already clear", "....................", 340, 1, 9, TILE_MAGIC_BLOCK, 340},
        {"breaks a magic block", "..........m.........", 315, 0, 10, TILE_EMPTY, 315},
        {"breaks a bomb block", ".........b..........", 340, 1, 9, TILE_EMPTY, 340},
        {"a wall stays", "..........#.........", 315, 0, 10, TILE_WALL, 315},
        {"no third side", "....................", 315, 2, 10, TILE_EMPTY, 315},
        {"past the right edge", "....................", 620, 0, 19, TILE_EMPTY, 620},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.row8);
        Enemies[0].X = c.x;
        Enemies[0].Y = FEET;
        CreateBlockByEnemy(0, Enemies[0].X, Enemies[0].Y, c.side);
        EXPECT_EQ(FieldCells[ROW][c.column].tile, c.tileAfter);
        EXPECT_EQ(SolidCells[ROW][c.column], c.tileAfter == TILE_EMPTY ? 0 : 1);
        EXPECT_EQ(Enemies[0].X, c.xAfter);
        // The sound is requested in the refused cases too: the wall, the unknown side and the
        // field edge.
        EXPECT_EQ(SoundRequests[SOUND_SE_CB].pending, 1);
        EXPECT_TRUE(CheckFieldMapsConsistent());
    }
}

TEST_F(EnemyBlockMagicTest, RefusedByWhatStandsInTheCell) {
    struct Case {
        const char* name;
        bool otherEnemy, otherShown, player, playerAlive;
        bool made;
    } const cases[] = {
        {"free", false, false, false, false, true},
        {"another enemy", true, true, false, false, false},
        {"another enemy not on show", true, false, false, false, true},
        {"a living player", false, false, true, true, false},
        {"a player out of lives", false, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start("....................");
        Enemies[0].X = 315;
        Enemies[0].Y = FEET;
        // The rival holds slot 0, so this spawn lands in slot 1, and x 336 is the middle of column
        // 10. Shown is set by hand because it alone separates the second case from the third.
        if (c.otherEnemy) {
            SpawnEnemy(0, DIR_RIGHT, 0, 0, 0, 0, 0, -1, 0);
            Enemies[1].X = 10 * 32 + 16;
            Enemies[1].Y = FEET;
            Enemies[1].Shown = c.otherShown ? 1 : 0;
        }
        if (c.player) {
            Players[0].x = 10 * 32 + 16;
            Players[0].lives = c.playerAlive ? 3 : 0;
        }
        CreateBlockByEnemy(0, Enemies[0].X, Enemies[0].Y, 0);
        EXPECT_EQ(FieldCells[ROW][10].tile, c.made ? TILE_MAGIC_BLOCK : TILE_EMPTY);
        // Pixel (325, 261) lies inside the target cell, so the pixel map is checked along with the
        // tile.
        EXPECT_EQ(CollisionMap[ROW * 32 + 5][10 * 32 + 5].solid, c.made ? 1 : 0);
        EXPECT_EQ(Enemies[0].X, c.made ? 311 : 315);
        EXPECT_EQ(SoundRequests[SOUND_SE_CB].pending, 1);
    }
}

}  // namespace
