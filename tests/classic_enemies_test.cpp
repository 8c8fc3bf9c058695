// The classic enemy behaviours, one family at a time on small maps, and a
// recorded run with every family on the field that plays back the same at one
// and at thirty-two sub-steps per frame.
#include <algorithm>
#include <map>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "enemies/classic_enemies.h"
#include "enemies/enemy_pool.h"
#include "enemies/shots.h"
#include "harness_run.h"
#include "play_support.h"
#include "shell/screen_wipe.h"
#include "shell/sound.h"
#include "progress/saved_state.h"

namespace {

// Rows 0..11 from the text, then two rows of floor.
std::string Room(const std::vector<const char*>& rows) {
    std::string map = "map\n";
    for (const char* row : rows) map += std::string(row) + "\n";
    map += "####################\n####################\n";
    return map;
}

// Tests copy this and swap in rows of their own. Row 11 is the one above the floor, with player 1
// at column 1, so an enemy spawned there stands on the floor with Y = 11 * 32 + 31 = 383.
const std::vector<const char*> OPEN = {
    "####################", "#..................#", "#..................#", "#..................#",
    "#..................#", "#..................#", "#..................#", "#..................#",
    "#..................#", "#..................#", "#..................#", "#1.................#",
};

void StartRoom(const std::string& map) {
    StartMapStage(map);
    SkipToLivePlay();
    NightmareMode = 0;
}

int Spawn(int kind, int direction, int column, int row, uint8_t invincible = 0) {
    int slot = 0;
    while (slot < ENEMY_SLOTS && Enemies[slot].Active == 1) ++slot;
    SpawnEnemy(kind, direction, column * 32, row * 32, 0, invincible, 0, -1, 0);
    return slot;
}

// Ticks the pool until the state is reached; the number of ticks, or -1.
int TicksUntil(int slot, int state, int limit = 400) {
    // The state is looked at after each tick, so the answer is at least 1 even for an enemy
    // already in the state, and an assertion of more than 0 means that it was reached. Whether the
    // enemy is still active is not checked.
    for (int t = 1; t <= limit; ++t) {
        UpdateEnemies();
        if (Enemies[slot].AiState == state) return t;
    }
    return -1;
}

class Walker : public GameGlobalsTest {};

TEST_F(Walker, PausesTwentyOneTicksAtAWallThenTurnsAndRunsAtAPlayerAhead) {
    std::vector<const char*> rows = OPEN;
    rows[11] = "#1..............#..#";
    StartRoom(Room(rows));
    const int slot = Spawn(8, DIR_RIGHT, 13, 11);
    ASSERT_GT(TicksUntil(slot, 2), 0);
    const int x = Enemies[slot].X;
    // The body reaches 8 pixels to either side of X, and the wall of column 16 starts at pixel
    // 512, so the walker halts at X 503 with its right edge on 511.
    EXPECT_EQ(x + 8, 16 * 32 - 1);   // against the wall
    for (int t = 1; t <= 20; ++t) {
        UpdateEnemies();
        ASSERT_EQ(Enemies[slot].Direction, DIR_RIGHT) << t;
        EXPECT_EQ(Enemies[slot].Animation, 2);
    }
    UpdateEnemies();
    EXPECT_EQ(Enemies[slot].Direction, DIR_LEFT);
    // Player 1 stands ahead on its row now: the walker runs, Variant steps a tick.
    UpdateEnemies();
    EXPECT_EQ(Enemies[slot].AiState, 1);
    EXPECT_EQ(Enemies[slot].X, x - EnemyKinds[8].Variant);
}

TEST_F(Walker, NeverWalksOffALedge) {
    std::vector<const char*> rows = OPEN;
    rows[10] = "#...........########";
    StartRoom(Room(rows));
    // A walker on the ledge of row 10 walking left toward the drop.
    const int slot = Spawn(9, DIR_LEFT, 14, 9);
    const int y = Enemies[slot].Y;
    ASSERT_GT(TicksUntil(slot, 2), 0);
    // The ledge begins at column 12, pixel 384. At X 376 the body spans 368 to 384, so a single
    // pixel holds it up and one more step would take it off.
    EXPECT_EQ(Enemies[slot].X + 8, 12 * 32);   // one pixel still on the ledge
    for (int t = 0; t < 60; ++t) {
        UpdateEnemies();
        ASSERT_NE(Enemies[slot].AiState, 4);
    }
    EXPECT_EQ(Enemies[slot].Direction, DIR_RIGHT);
    EXPECT_EQ(Enemies[slot].Y, y);
}

TEST_F(Walker, FallsWhenItsGroundGoesAndDiesOnLandingUnlessInvincible) {
    std::vector<const char*> rows = OPEN;
    rows[10] = "#......m......m....#";
    StartRoom(Room(rows));
    const int mortal = Spawn(8, DIR_RIGHT, 7, 9);
    const int invincible = Spawn(8, DIR_RIGHT, 14, 9, 1);
    UpdateEnemies();
    DestroyBlockAt(7, 10);
    DestroyBlockAt(14, 10);
    UpdateEnemies();
    EXPECT_EQ(Enemies[mortal].AiState, 4);
    EXPECT_EQ(Enemies[mortal].Inert, 1);
    const int y = Enemies[mortal].Y;
    for (int t = 0; t < 16; ++t) UpdateEnemies();
    EXPECT_EQ(Enemies[mortal].Y, y);   // it hangs for 16 ticks
    // Both walkers drop the same 64 pixels, from row 9 to row 11, so the loop that waits for the
    // mortal one to vanish also sees the other land. The limit of 60 keeps a walker that does not
    // land from hanging the test.
    for (int t = 0; t < 60 && Enemies[mortal].Active == 1; ++t) UpdateEnemies();
    EXPECT_EQ(Enemies[mortal].Active, 0);
    EXPECT_EQ(Enemies[invincible].Active, 1);
    EXPECT_EQ(Enemies[invincible].Y, 11 * 32 + 31);
    EXPECT_EQ(Enemies[invincible].Inert, 0);
    EXPECT_NE(Enemies[invincible].AiState, 4);
}

TEST_F(Walker, BreaksABlockAheadOnTheSixteenthTickAndWalksOnAtTheFortieth) {
    std::vector<const char*> rows = OPEN;
    rows[11] = "#1..........m......#";
    StartRoom(Room(rows));
    const int slot = Spawn(8, DIR_RIGHT, 10, 11);
    ASSERT_GT(TicksUntil(slot, 3), 0);
    for (int t = 1; t <= 40; ++t) {
        UpdateEnemies();
        // State 3 is the stop at the block. The block stays for 15 ticks and is gone from the
        // 16th, yet the walker waits 24 ticks more and is back in state 0 on the 40th.
        EXPECT_EQ(FieldCells[11][12].tile, t < 16 ? TILE_MAGIC_BLOCK : TILE_EMPTY) << t;
        EXPECT_EQ(Enemies[slot].AiState, t < 40 ? 3 : 0) << t;
    }
}

class Crawler : public GameGlobalsTest {};

TEST_F(Crawler, FollowsTheWallRoundABlockOnItsSide) {
    struct Case {
        int kind, column;   // the crawler's start cell left or right of the block
    };
    // Kinds 4 to 7 keep the wall on their right hand, 0 to 3 on their left.
    for (const Case c : {Case{4, 9}, Case{0, 11}}) {
        // The block at column 10, row 6 covers pixels 320 to 351 across and 192 to 223 down, far
        // from the floor at 384, so it is the one wall near the crawler.
        StartRoom(Room({"....................", "....................", "....................",
                        "....................", "....................", "....................",
                        "..........#.........", "....................", "....................",
                        "....................", "....................", ".1.................."}));
        const int slot = Spawn(c.kind, DIR_UP, c.column, 6);
        EnemySlot& e = Enemies[slot];
        // Touching means no free pixel between the two: left of the block X 311 puts the right
        // edge on 319, and right of it X 360 puts the left edge on 352.
        e.X = c.column == 9 ? 10 * 32 - 9 : 11 * 32 + 8;   // touching the block's side
        bool left = false, right = false, above = false, below = false;
        for (int t = 0; t < 400; ++t) {
            UpdateEnemies();
            const int l = e.X - 8, r = e.X + 8, top = e.Y - 15, bottom = e.Y;
            // Each gap counts the free pixels between body and block along one axis: with the
            // right edge at 319 it is 320 - 319 - 1 = 0. An overlap on that axis gives negative
            // numbers, which the 0 in the list replaces. The larger of the two gaps may reach 1,
            // which leaves room for rounding a corner.
            const int gapX = std::max({0, 320 - r - 1, l - 351 - 1});
            const int gapY = std::max({0, 192 - bottom - 1, top - 223 - 1});
            ASSERT_LE(std::max(gapX, gapY), 1) << "kind " << c.kind << " tick " << t;
            left |= r < 320;
            right |= l > 351;
            above |= bottom < 192;
            below |= top > 223;
        }
        EXPECT_TRUE(left && right && above && below) << c.kind;
    }
}

class Patrol : public GameGlobalsTest {};

TEST_F(Patrol, BreaksTheBlockOnTheEleventhTickAndGoesBack) {
    std::vector<const char*> rows = OPEN;
    rows[11] = "#1..........m......#";
    StartRoom(Room(rows));
    const int slot = Spawn(12, DIR_RIGHT, 9, 11);
    ASSERT_GT(TicksUntil(slot, 2), 0);
    for (int t = 1; t <= 10; ++t) UpdateEnemies();
    EXPECT_EQ(FieldCells[11][12].tile, TILE_MAGIC_BLOCK);
    UpdateEnemies();
    EXPECT_EQ(FieldCells[11][12].tile, TILE_EMPTY);
    EXPECT_EQ(Enemies[slot].Direction, DIR_LEFT);
    const int x = Enemies[slot].X;
    UpdateEnemies();
    EXPECT_EQ(Enemies[slot].X, x - 1);
}

TEST_F(Patrol, AVerticalPatrolTurnsAtTheFloorAfterElevenTicks) {
    StartRoom(Room(OPEN));
    const int slot = Spawn(17, DIR_DOWN, 10, 9);   // two steps a tick
    ASSERT_GT(TicksUntil(slot, 1), 0);
    EXPECT_EQ(Enemies[slot].Y, 12 * 32 - 1);
    for (int t = 0; t < 10; ++t) UpdateEnemies();
    EXPECT_EQ(Enemies[slot].Direction, DIR_DOWN);
    UpdateEnemies();
    EXPECT_EQ(Enemies[slot].Direction, DIR_UP);
    UpdateEnemies();
    EXPECT_EQ(Enemies[slot].Y, 12 * 32 - 3);
}

// The ticks on which a sound was asked for.
std::vector<int> SoundTicks(int sound, int ticks) {
    std::vector<int> at;
    // The request is cleared before the first tick and after each one, so that a request counts
    // for one tick and an older one for none. Ticks are numbered from 1 at each call, not from the
    // start of the room.
    SoundRequests[sound].pending = 0;
    for (int t = 1; t <= ticks; ++t) {
        UpdateEnemies();
        if (SoundRequests[sound].pending) at.push_back(t);
        SoundRequests[sound].pending = 0;
    }
    return at;
}

class Cannon : public GameGlobalsTest {};

TEST_F(Cannon, TurretsAndGunnersFireOnFrameSevenOfTheirVolley) {
    struct Case {
        int kind, direction, fireAnimation, sound, shotKind, shotAnimation;
    };
    const Case cases[] = {
        {23, DIR_UP, 6, SOUND_SE_PRIZE, 0, 0},
        {21, DIR_LEFT, 12, SOUND_SE_PRIZE, 0, 0},
        {35, DIR_RIGHT, 16, SOUND_SE_LASER, 1, 2},
        {34, DIR_UP, 14, SOUND_SE_LASER, 2, 2},
        {39, DIR_DOWN, 26, SOUND_SE_LASER, 4, 2},
        {37, DIR_LEFT, 28, SOUND_SE_LASER, 3, 2},
    };
    for (const Case& c : cases) {
        StartRoom(Room(OPEN));
        const int slot = Spawn(c.kind, c.direction, 10, 6);
        const int speed = EnemyKinds[c.kind].Speed;
        // To take an example, with a Speed of 30 and a Wait of 3 a frame lasts 4 ticks, the shot
        // comes on tick 31 + 28 = 59, and a volley with its pause takes 31 + 40 = 71. The numbers
        // are read from the tables, so a change there moves the expected ticks too. Frame 0 stands
        // for the whole animation here, which takes its frames to have equal waits.
        const int frameTicks = EnemyAnimFrames[c.fireAnimation][0].Wait + 1;
        // The pause counts up, the firing pose starts, the shot leaves on frame 7;
        // frame 10 ends the volley and the pause starts over.
        const int first = speed + 1 + 7 * frameTicks;
        const int period = speed + 1 + 10 * frameTicks;
        EXPECT_EQ(SoundTicks(c.sound, first - 1), std::vector<int>{}) << c.kind;
        ASSERT_EQ(ShotCount, 0);
        EXPECT_EQ(SoundTicks(c.sound, 1), std::vector<int>{1}) << c.kind;
        ASSERT_EQ(ShotCount, 1) << c.kind;
        EXPECT_EQ(Shots[0].Kind, c.shotKind) << c.kind;
        EXPECT_EQ(Shots[0].Animation, c.shotAnimation) << c.kind;
        EXPECT_EQ(Shots[0].Owner, SHOT_OWNER_ENEMY);
        EXPECT_EQ(Shots[0].X, Enemies[slot].X);
        EXPECT_EQ(Shots[0].Y, Enemies[slot].Y - 16);
        EXPECT_EQ(Shots[0].Direction, c.direction);
        EXPECT_EQ(SoundTicks(c.sound, 2 * period), (std::vector<int>{period, 2 * period})) << c.kind;
    }
}

class Warper : public GameGlobalsTest {};

TEST_F(Warper, WalksOffALedgeAndTurnsAtAWallAfterSeventeenTicks) {
    std::vector<const char*> rows = OPEN;
    rows[10] = "#...........####...#";
    StartRoom(Room(rows));
    const int slot = Spawn(24, DIR_RIGHT, 14, 9);
    // State numbers have their own meaning in each family: 2 is the fall here, while for the
    // walker it is the pause at a wall. Unlike a mortal walker this one outlives its landing.
    ASSERT_GT(TicksUntil(slot, 2), 0);   // off the ledge
    ASSERT_GT(TicksUntil(slot, 0), 0);
    EXPECT_EQ(Enemies[slot].Y, 11 * 32 + 31);
    ASSERT_GT(TicksUntil(slot, 3), 0);   // the wall on the right
    for (int t = 0; t < 16; ++t) UpdateEnemies();
    EXPECT_EQ(Enemies[slot].Direction, DIR_RIGHT);
    UpdateEnemies();
    EXPECT_EQ(Enemies[slot].Direction, DIR_LEFT);
}

class Tracker : public GameGlobalsTest {};

TEST_F(Tracker, BreaksABlockAndWalksOnTheSameWay) {
    std::vector<const char*> rows = OPEN;
    rows[11] = "#1..........m......#";
    StartRoom(Room(rows));
    const int slot = Spawn(45, DIR_RIGHT, 9, 11);
    ASSERT_GT(TicksUntil(slot, 1), 0);
    for (int t = 0; t < 20; ++t) UpdateEnemies();
    EXPECT_EQ(FieldCells[11][12].tile, TILE_MAGIC_BLOCK);
    UpdateEnemies();
    EXPECT_EQ(FieldCells[11][12].tile, TILE_EMPTY);
    EXPECT_EQ(Enemies[slot].Direction, DIR_RIGHT);
    const int x = Enemies[slot].X;
    UpdateEnemies();
    EXPECT_EQ(Enemies[slot].X, x + 1);
}

TEST_F(Tracker, LandsFacingThePlayerItGoesFor) {
    std::vector<const char*> rows = OPEN;
    rows[8] = "#.........m........#";
    StartRoom(Room(rows));
    // It is spawned facing right with the player on its left, so facing left at the end has to
    // come from the landing.
    const int slot = Spawn(46, DIR_RIGHT, 10, 7);
    UpdateEnemies();
    DestroyBlockAt(10, 8);
    ASSERT_GT(TicksUntil(slot, 2), 0);
    ASSERT_GT(TicksUntil(slot, 0), 0);
    EXPECT_EQ(Enemies[slot].Y, 11 * 32 + 31);
    EXPECT_EQ(Enemies[slot].Direction, DIR_LEFT);   // player 1 is on its left
}

class RangeTests : public GameGlobalsTest {};

TEST_F(RangeTests, MeasureThePlayerTheEnemyGoesFor) {
    StartMapStage(Room(OPEN), 2);
    SkipToLivePlay();
    const int slot = Spawn(8, DIR_RIGHT, 10, 11);
    const int x = Enemies[slot].X, y = Enemies[slot].Y;
    // Player 2 is the nearer but out of range on x; player 1 is far off but in
    // range on x: the tests measure player 2 all the same.
    Players[0].x = x + 20;
    Players[0].y = y - 200;
    Players[1].x = x + 60;
    Players[1].y = y;
    // Player 2 is 60 away across and 0 in height, player 1 is 20 and 200. The limits are
    // inclusive: 60 is in range of 60, 0 of 0 and 200 of 200, while 199 is too short.
    EXPECT_FALSE(IsPlayerInHorizontalRange(slot, 40));
    EXPECT_TRUE(IsPlayerInHorizontalRange(slot, 60));
    EXPECT_TRUE(IsPlayerInVerticalRange(slot, 0));
    Players[1].lives = 0;   // player 2 out: player 1 is the target
    EXPECT_TRUE(IsPlayerInHorizontalRange(slot, 40));
    EXPECT_FALSE(IsPlayerInVerticalRange(slot, 199));
    EXPECT_TRUE(IsPlayerInVerticalRange(slot, 200));
}

class Jumper : public GameGlobalsTest {};

TEST_F(Jumper, JumpsAOneCellStepAndTurnsAtOnceAtAHighWall) {
    std::vector<const char*> rows = OPEN;
    rows[10] = "#...#..............#";
    rows[11] = "#...#.......#......#";
    StartRoom(Room(rows));
    const int slot = Spawn(28, DIR_RIGHT, 9, 11);
    ASSERT_GT(TicksUntil(slot, 1), 0);
    std::vector<int> rise;
    for (int t = 0; t < 15; ++t) {
        const int y = Enemies[slot].Y;
        UpdateEnemies();
        rise.push_back(y - Enemies[slot].Y);
    }
    // The rises add up to 36 pixels, 4 more than the 32 of a cell, which is enough for one step
    // and too little for a two-cell wall.
    EXPECT_EQ(rise, (std::vector<int>{4, 4, 4, 3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1}));
    ASSERT_GT(TicksUntil(slot, 0), 0);
    EXPECT_EQ(Enemies[slot].Y, 10 * 32 + 31);   // on top of the step

    // Facing the two-cell wall of column 4 it turns the moment it meets it.
    const int walker = Spawn(28, DIR_LEFT, 6, 11);
    // This takes the tick of the first right facing, or stays -1 if 100 ticks bring none. The loop
    // stops on that very tick, so X still shows where the wall was met: the left edge is on 160,
    // the first pixel past column 4. State 0 shows that there was no pause.
    int turned = -1;
    for (int t = 0; t < 100 && turned < 0; ++t) {
        UpdateEnemies();
        if (Enemies[walker].Direction == DIR_RIGHT) turned = t;
    }
    ASSERT_GE(turned, 0);
    EXPECT_EQ(Enemies[walker].AiState, 0);
    EXPECT_EQ(Enemies[walker].X - 8, 5 * 32);
}

// Wall pixels all round the drifter's body box, one pixel away.
void BoxIn(const EnemySlot& e) {
    // The drifter's body takes X - 8 to X + 8 and Y - 17 to Y, so the ring lies just outside it.
    // It is written to the pixel map alone, leaving the cells as they were, and without a check of
    // bounds, so the drifter must be away from the field's edge.
    const int l = e.X - 9, r = e.X + 9, t = e.Y - 18, b = e.Y + 1;
    const CollisionPixel wall{TILE_WALL, 1};
    for (int x = l; x <= r; ++x) CollisionMap[t][x] = CollisionMap[b][x] = wall;
    for (int y = t; y <= b; ++y) CollisionMap[y][l] = CollisionMap[y][r] = wall;
}

class Drifter : public GameGlobalsTest {};

TEST_F(Drifter, BouncesOffTheFloorAndBoxedInTurnsBackExceptOneWay) {
    StartRoom(Room(OPEN));
    const int bouncer = Spawn(41, 1, 10, 11);   // down-right, one step a tick
    const int y = Enemies[bouncer].Y;
    for (int t = 0; t < 8; ++t) UpdateEnemies();
    EXPECT_EQ(Enemies[bouncer].Direction, 0);   // up-right after meeting the floor
    EXPECT_LT(Enemies[bouncer].Y, y + 8);

    struct Case {
        int kind, direction, after;
    };
    // Variant 0 takes the reverse diagonal; Variant 1 moving up-left stays as it is.
    for (const Case c : {Case{41, 0, 2}, Case{41, 3, 1}, Case{43, 1, 3}, Case{43, 0, 0}}) {
        StartRoom(Room(OPEN));
        const int slot = Spawn(c.kind, c.direction, 10, 5);
        BoxIn(Enemies[slot]);
        const int x0 = Enemies[slot].X, y0 = Enemies[slot].Y;
        // A reversal is two places on among the four diagonals: 0 gives 2, 3 gives 1 and 1 gives
        // 3. Kind 43 heading 0 keeps 0. Whatever the turn, a boxed drifter stays where it is for
        // this tick.
        UpdateEnemies();
        EXPECT_EQ(Enemies[slot].Direction, c.after) << c.kind << " " << c.direction;
        EXPECT_EQ(Enemies[slot].X, x0);
        EXPECT_EQ(Enemies[slot].Y, y0);
    }
}

class Faller : public GameGlobalsTest {};

TEST_F(Faller, DropsWhenTheBlockUnderItBreaksAndStopsOnTheFloor) {
    std::vector<const char*> rows = OPEN;
    rows[8] = "#.........m........#";
    StartRoom(Room(rows));
    const int slot = Spawn(40, DIR_RIGHT, 10, 7);
    for (int t = 0; t < 20; ++t) UpdateEnemies();
    // Resting for 20 ticks shows that the block holds it up; once that is gone it has 128 pixels
    // to cover, from 255 to 383, within 60 ticks.
    EXPECT_EQ(Enemies[slot].Y, 7 * 32 + 31);
    DestroyBlockAt(10, 8);
    for (int t = 0; t < 60; ++t) UpdateEnemies();
    EXPECT_EQ(Enemies[slot].Y, 11 * 32 + 31);
    EXPECT_EQ(Enemies[slot].FallSpeed, 0);
}

// ---- A recorded run with every classic family ------------------------------------

const char* FAMILIES_STAGE = GAME_SOURCE_DIR "/tests/stages/enemy_families.txt";

class ClassicReplay : public GameGlobalsTest {};

TEST_F(ClassicReplay, ARunWithEveryFamilyPlaysBackTheSameAtOneAndThirtyTwoSubSteps) {
    const std::vector<uint8_t> script = MakeWanderScript(700, 5);
    SeedRandom(3);
    TransitionState = TRANSITION_NONE;
    GameSpeed = 1;
    StartMapStage(ReadTextFile(FAMILIES_STAGE));
    ASSERT_EQ(EnemyCount, 15);
    const std::vector<uint64_t> live = RunHashedFrames(700, &script);
    const int ticks = static_cast<int>(live.size());
    ASSERT_GE(ticks, 300);
    // One hash is kept for each tick played, so their number has to equal ReplayTick; a recording
    // of another length could not be compared tick by tick. The minimum of 300 keeps a run that
    // ended early from passing.
    ASSERT_EQ(ticks, ReplayTick);
    EXPECT_GE(CandlesLit, 1);   // the invincible walker crossed the candle on its row

    ExpectPlaybackMatches(live);
}

// The numbers of each object in the dump's "Enemies" array, by field name.
std::vector<std::map<std::string, long>> ReadEnemies(const std::string& json) {
    std::vector<std::map<std::string, long>> enemies;
    // This reads the dump's own format and not JSON in general: no spaces around the colons, flat
    // objects, numbers for values. The first closing bracket ends the array, so a nested array
    // would cut it short. Without the array the list comes back empty.
    size_t at = json.find("\"Enemies\":[");
    if (at == std::string::npos) return enemies;
    const size_t end = json.find(']', at);
    for (at = json.find('{', at); at < end; at = json.find('{', at + 1)) {
        std::map<std::string, long> fields;
        const size_t close = json.find('}', at);
        for (size_t q = json.find('"', at); q < close; q = json.find('"', q + 1)) {
            const size_t q2 = json.find('"', q + 1);
            // The number starts two characters after the closing quote of the name, past the
            // colon: in "X":12 it is read from the 1. Then q moves on to the comma or brace, from
            // where the next name is looked for.
            fields[json.substr(q + 1, q2 - q - 1)] = std::strtol(json.c_str() + q2 + 2, nullptr, 10);
            q = json.find_first_of(",}", q2);
        }
        enemies.push_back(fields);
    }
    return enemies;
}

class ClassicHarness : public GameGlobalsTest {};

TEST_F(ClassicHarness, TheFamiliesStagePlaysInTheHarnessWithItsEnemiesInTheDump) {
    const std::string dir = TestProgramFolder();
    const std::string stagePath = dir + "/enemy_families.qxsd";
    const std::string early = dir + "/enemy_families_100.json", late = dir + "/enemy_families_400.json";
    char error[256] = {};
    ASSERT_TRUE(ConvertStageMapFile(FAMILIES_STAGE, stagePath.c_str(), error, sizeof error)) << error;
    // Dumps left by an earlier run are deleted first, or the test could read those when the
    // harness writes none.
    std::remove(early.c_str());
    std::remove(late.c_str());
    // With 401 frames, frame 400 is still played and can be dumped. The harness runs as a process
    // of its own, so the two files carry its results back.
    const std::string command =
        MakeHarnessCommand("--stage " + stagePath + " --frames 401 --dump 100:" + early + " --dump 400:" + late);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const auto before = ReadEnemies(ReadTextFile(early)), after = ReadEnemies(ReadTextFile(late));
    ASSERT_EQ(before.size(), 15u);
    ASSERT_FALSE(after.empty());
    // The first dump still has the 15 enemies in stage order, so an index can stand for one of
    // them. The later dump may have lost some, which is why the two are matched by slot below.
    EXPECT_EQ(before[0].at("slot"), 0);
    EXPECT_EQ(before[0].at("Kind"), 0);
    EXPECT_EQ(before[2].at("Invincible"), 1);
    EXPECT_EQ(before[14].at("Marked"), 1);
    // Live play began between the dumps: the crawler, walkers and drifters moved.
    int moved = 0;
    for (const auto& a : after)
        for (const auto& b : before)
            if (a.at("slot") == b.at("slot") && (a.at("X") != b.at("X") || a.at("Y") != b.at("Y"))) ++moved;
    EXPECT_GE(moved, 6);
}

}  // namespace
