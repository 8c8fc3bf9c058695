// The shot movers on short courses: straight shots against walls and blocks,
// aimed shots through walls, lasers through mirrors, blocks, candles and
// gates, blasts off the field and falling shots.
#include <cmath>

#include "enemies/direction.h"
#include "enemies/shots.h"
#include "play/effects.h"
#include "play_support.h"

namespace {

// An open room with a wall column, a magic block, a mirror, a candle and gates;
// the player stands far right, out of the way.
const char* COURSE_MAP =
    "map\n"
    "####################\n"
    "#..................#\n"
    "#.......#..........#\n"
    "#.......m..........#\n"
    "#.......#..........#\n"
    "#..................#\n"
    "#..................#\n"
    "#..................#\n"
    "#..................#\n"
    "#..................#\n"
    "#..................#\n"
    "#..................#\n"
    "#.................1#\n"
    "####################\n";

class ShotMovers : public testing::Test {
protected:
    void SetUp() override {
        ResetGameGlobals();
        StartMapStage(COURSE_MAP);
        SkipToLivePlay();
        ClearShots();
        RemoveAllEffects();
    }
    // Only the shots move: the rest of the play tick is not needed here.
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) UpdateShots();
    }
    int Cell(int column, int row) { return FieldCells[row][column].tile; }
    int CountEffects(int animation, int x, int y) {
        int n = 0;
        for (const EffectSlot& e : Effects)
            if (e.active && e.animation == animation && e.x == x && e.y == y) ++n;
        return n;
    }
};

TEST_F(ShotMovers, StraightShotsStopAtWallsAndOnlyWallImpactBreaksBlocks) {
    struct Case {
        int kind;
        bool breaksBlock;
    };
    // Kind 0 reacts to terrain; kind 77 only spends its hit on it.
    for (const Case c : {Case{0, true}, Case{77, false}}) {
        SCOPED_TRACE(c.kind);
        SetUp();
        // Row 3 runs into the magic block at column 8, row 2 into the wall.
        SpawnShot(0, c.kind, 100, 112, DIR_RIGHT, SHOT_OWNER_PLAYER, 0, 0);
        SpawnShot(0, c.kind, 100, 80, DIR_RIGHT, SHOT_OWNER_PLAYER, 0, 0);
        Tick(60);
        EXPECT_EQ(ShotCount, 0);
        EXPECT_EQ(Cell(8, 3), c.breaksBlock ? TILE_EMPTY : TILE_MAGIC_BLOCK);
        EXPECT_EQ(Cell(8, 2), TILE_WALL);
    }
}

TEST_F(ShotMovers, StraightShotWithUnlimitedHitsStaysAgainstTheWall) {
    SpawnShot(0, 0, 200, 80, DIR_RIGHT, SHOT_OWNER_PLAYER, 0, 0);
    Shots[0].HitsLeft = -1;
    Tick(20);
    ASSERT_TRUE(Shots[0].Active);
    // Its box (8 wide) ends on the last free column before the wall at x 256.
    EXPECT_EQ(Shots[0].X, 256 - 4);
}

TEST_F(ShotMovers, AimedShotsFlyThroughWallsUnlessTheyReactToThem) {
    // The player's point of aim is 11 above the feet: (592, 404) - 11.
    const int px = Players[0].x, py = Players[0].y;
    SpawnShot(0, 84, 200, py - 11, 0, SHOT_OWNER_ENEMY, -1, 0);   // passes walls, speed 1
    SpawnShot(0, 81, 200, 120, 0, SHOT_OWNER_ENEMY, -1, 0);       // stops at walls
    Tick(1);
    EXPECT_DOUBLE_EQ(Shots[0].VelocityX, 1.0);
    EXPECT_DOUBLE_EQ(Shots[0].VelocityY, 0.0);
    EXPECT_EQ(Shots[0].X, 201);
    // Aimed down and to the right from above the wall column: it meets row 13's wall.
    const double dx = px - 200.0, dy = py - 11.0 - 120.0, len = std::sqrt(dx * dx + dy * dy);
    EXPECT_DOUBLE_EQ(Shots[1].VelocityX, 3.0 * dx / len);
    EXPECT_DOUBLE_EQ(Shots[1].VelocityY, 3.0 * dy / len);

    ClearShots();
    SpawnShot(0, 84, 200, 112, 0, SHOT_OWNER_ENEMY, -1, 0);
    Shots[0].VelocityX = 1.0;   // aimed already: straight through the magic block at x 256..287
    Shots[0].Started = 1;
    SpawnShot(0, 81, 200, 112, 0, SHOT_OWNER_ENEMY, -1, 0);
    Shots[1].VelocityX = 1.0;
    Shots[1].Started = 1;
    Tick(100);
    EXPECT_TRUE(Shots[0].Active);
    EXPECT_EQ(Shots[0].X, 300);
    EXPECT_FALSE(Shots[1].Active);
    EXPECT_EQ(Cell(8, 3), TILE_MAGIC_BLOCK);
}

TEST_F(ShotMovers, AShotSpawnedOnItsTargetPointStays) {
    const int px = Players[0].x, py = Players[0].y;
    for (int offset : {0, 30}) {
        ClearShots();
        SpawnShot(0, 84, px, py - 11, offset, SHOT_OWNER_PLAYER, 0, 0);
        Tick(3);
        EXPECT_EQ(Shots[0].VelocityX, 0.0);
        EXPECT_EQ(Shots[0].VelocityY, 0.0);
        EXPECT_EQ(Shots[0].X, px);
        EXPECT_EQ(Shots[0].Y, py - 11);
    }
}

TEST_F(ShotMovers, AimOffsetsTurnTheVelocity) {
    // Aimed straight right, then turned 90 degrees: straight down at Speed 3.
    SpawnShot(0, 81, 200, Players[0].y - 11, 90, SHOT_OWNER_ENEMY, -1, 0);
    Tick(1);
    EXPECT_EQ(Shots[0].Angle, 90);
    EXPECT_NEAR(Shots[0].VelocityX, 0.0, 1e-6);
    EXPECT_NEAR(Shots[0].VelocityY, 3.0, 1e-9);
}

class ShotAngles : public GameGlobalsTest {};

TEST_F(ShotAngles, VectorAngleDegreesAlongTheAxes) {
    struct Case {
        double dx, dy, degrees;
    };
    const Case cases[] = {{1, 0, 0}, {0, 1, 90}, {-1, 0, 180}, {0, -1, 270}, {1, 1, 45}, {-2, -2, 225}};
    for (const Case& c : cases) EXPECT_NEAR(VectorAngleDegrees(c.dx, c.dy), c.degrees, 1e-9) << c.dx << "," << c.dy;
    EXPECT_EQ(VectorAngleDegrees(0, 0), 0.0);
}

TEST_F(ShotMovers, CrawlingShotThatTurnsToFaceLeftMovesTwiceInThatStep) {
    // A ball crawling up (wall on its right-hand side) meets the wall at (8, 4)
    // overhead: it turns left and steps twice, then once in each later step.
    SpawnShot(0, 7, 272, 164, DIR_UP, SHOT_OWNER_PLAYER, 0, 0);
    Tick();
    EXPECT_EQ(Shots[0].Direction, DIR_LEFT);
    EXPECT_EQ(Shots[0].X, 272 - 2 - 3);
    EXPECT_EQ(Shots[0].Y, 164);
    // In the open it keeps straight on.
    ClearShots();
    SpawnShot(0, 8, 400, 300, DIR_DOWN, SHOT_OWNER_PLAYER, 0, 0);
    Tick();
    EXPECT_EQ(Shots[0].Y, 304);
    EXPECT_EQ(Shots[0].X, 400);
}

TEST_F(ShotMovers, AngledFallingShotFliesLevelForFiveTicksThenSinks) {
    SpawnShot(0, 85, 100, 200, 0, SHOT_OWNER_PLAYER, 0, 0);
    int ys[9];
    for (int& y : ys) {
        Tick();
        y = Shots[0].Y;
    }
    for (int t = 0; t < 5; ++t) EXPECT_EQ(ys[t], 200) << t;
    EXPECT_EQ(ys[5], 201);
    EXPECT_EQ(Shots[0].X, 100 + 9 * 5);
}

TEST_F(ShotMovers, LaserTurnsOnMagicBlocksByItsKindAndLaysItsCorners) {
    struct Case {
        int kind, direction, turned;
        int dx49, dy49, dx48, dy48;
    };
    // The magic block's centre is (272, 112).
    const Case cases[] = {
        {1, DIR_UP, DIR_RIGHT, 0, 8, 8, 0},    {1, DIR_RIGHT, DIR_DOWN, 0, 8, -8, 0},
        {1, DIR_DOWN, DIR_LEFT, 0, -8, -8, 0}, {1, DIR_LEFT, DIR_UP, 0, -8, 8, 0},
        {3, DIR_UP, DIR_LEFT, 0, 8, -8, 0},    {3, DIR_RIGHT, DIR_UP, 0, -8, -8, 0},
        {3, DIR_DOWN, DIR_RIGHT, 0, -8, 8, 0}, {3, DIR_LEFT, DIR_DOWN, 0, 8, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " from " << c.direction);
        SetUp();
        SpawnShot(SHOT_ANIM_EMPTY, c.kind, 272, 112, c.direction, SHOT_OWNER_ENEMY, -1, 0);
        Tick();
        ASSERT_TRUE(Shots[0].Active);
        EXPECT_EQ(Shots[0].Direction, c.turned);
        EXPECT_EQ(CountEffects(49, 272 + c.dx49, 112 + c.dy49), 1);
        EXPECT_EQ(CountEffects(48, 272 + c.dx48, 112 + c.dy48), 1);
        EXPECT_EQ(CountEffects(46, 272, 112) + CountEffects(47, 272, 112), 0);   // no segment on the block
        // It keeps the block and becomes the beam of its new axis, one cell on.
        EXPECT_EQ(Cell(8, 3), TILE_MAGIC_BLOCK);
        const bool vertical = c.turned == DIR_UP || c.turned == DIR_DOWN;
        EXPECT_EQ(Shots[0].Kind, c.kind + (vertical ? 1 : 0));
        EXPECT_EQ(std::abs(Shots[0].X - 272) + std::abs(Shots[0].Y - 112), 32);
    }
}

TEST_F(ShotMovers, LaserTilesMirrorCandleAndGates) {
    SetCellTile(4, 5, TILE_MIRROR);
    SetCellTile(12, 5, TILE_GATE1_OFF);
    SetCellTile(12, 6, TILE_GATE1_ON);
    SetCellTile(14, 7, TILE_CANDLE_UNLIT);
    CandleTotal = 1;
    CandlesLit = 0;
    SetCellTile(17, 12, TILE_DOOR_CLOSED);

    // Into the mirror: it comes back the way it came.
    SpawnShot(SHOT_ANIM_EMPTY, 1, 240, 176, DIR_LEFT, SHOT_OWNER_ENEMY, -1, 0);
    Tick(4);
    EXPECT_EQ(Shots[0].Direction, DIR_RIGHT);
    EXPECT_EQ(Shots[0].X, 176);
    // Through the open gate and on; the closed gate ends the other beam.
    SpawnShot(SHOT_ANIM_EMPTY, 1, 336, 208, DIR_RIGHT, SHOT_OWNER_ENEMY, -1, 0);
    Tick(8);
    EXPECT_TRUE(Shots[0].Active);
    EXPECT_GT(Shots[0].X, 416);
    EXPECT_FALSE(Shots[1].Active);
    ClearShots();
    // The unlit candle is lit, the last one opens the doors, and the beam ends.
    SpawnShot(SHOT_ANIM_EMPTY, 2, 464, 304, DIR_UP, SHOT_OWNER_ENEMY, -1, 0);
    Tick(3);
    EXPECT_EQ(ShotCount, 0);
    EXPECT_EQ(Cell(14, 7), TILE_CANDLE_LIT);
    EXPECT_EQ(CandlesLit, 1);
    EXPECT_EQ(Cell(17, 12), TILE_DOOR_OPEN);
}

TEST_F(ShotMovers, BlastOutsideTheFieldDisappearsAndOneInsideHitsOnlyOnItsLastTick) {
    SpawnShot(SHOT_ANIM_EMPTY, 5, -16, 300, DIR_LEFT, SHOT_OWNER_NEUTRAL, -1, 0);
    SpawnShot(SHOT_ANIM_EMPTY, 5, 300, 460, DIR_DOWN, SHOT_OWNER_NEUTRAL, -1, 0);
    Tick();
    EXPECT_EQ(ShotCount, 0);

    // A blast over the player: classic rules take a heart, on the fourth tick only.
    const int lives = Players[0].lives;
    SpawnShot(SHOT_ANIM_EMPTY, 5, Players[0].x, Players[0].y - 10, DIR_UP, SHOT_OWNER_NEUTRAL, -1, 0);
    Tick(3);
    EXPECT_EQ(Players[0].lives, lives);
    EXPECT_EQ(Shots[0].CanHit, 0);
    Tick();
    EXPECT_EQ(Players[0].lives, lives - 1);
    EXPECT_EQ(ShotCount, 0);
}

TEST_F(ShotMovers, BreakingABombBlockSetsOffItsNeighbour) {
    SetCellTile(5, 8, TILE_BOMB_BLOCK);
    SetCellTile(6, 8, TILE_BOMB_BLOCK);
    DestroyBlockAt(5, 8);
    EXPECT_EQ(ShotCount, 4);
    Tick(4);   // the right-hand blast breaks the second bomb block on its last tick
    EXPECT_EQ(Cell(6, 8), TILE_EMPTY);
    EXPECT_EQ(ShotCount, 4);   // which fired four blasts of its own
    Tick(4);
    EXPECT_EQ(ShotCount, 0);
}

TEST_F(ShotMovers, FollowShotsOnlyFollowOwnersInRange) {
    // No kind follows anyone yet: the movers are run by hand on an attack box.
    SpawnShot(SHOT_ANIM_EMPTY, 22, 10, 10, 0, SHOT_OWNER_PLAYER, 1, 0);   // player 2 is not playing
    AttachShotToPlayer(0);
    EXPECT_EQ(Shots[0].X, 10);
    Shots[0].OwnerIndex = 0;
    Players[0].facing = 1;
    AttachShotToPlayer(0);
    EXPECT_EQ(Shots[0].X, Players[0].x - ShotKinds[22].BoxWidth);
    EXPECT_EQ(Shots[0].Y, Players[0].y + ShotKinds[22].BoxHeight);
    Shots[0].OwnerIndex = 500;
    AttachShotToEnemy(0);
    EXPECT_EQ(Shots[0].X, Players[0].x - ShotKinds[22].BoxWidth);
}

}  // namespace
