// The combat enemy behaviours on small combat stages, driven through the enemy
// tick (and the play tick where shots must fly), and a recorded run with every
// combat kind on the field that plays back the same at one and thirty-two
// sub-steps per frame and with another seed.
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "enemies/combat_enemies.h"
#include "enemies/enemy_pool.h"
#include "enemies/shots.h"
#include "harness_run.h"
#include "play/damage.h"
#include "play/effects.h"
#include "play/run_state.h"
#include "play_support.h"
#include "progress/saved_state.h"
#include "shell/screen_wipe.h"
#include "shell/sound.h"

namespace {

// The path is built in at compile time from GAME_SOURCE_DIR, so the tests find the map from
// whatever folder they are started in. The hit point test, the recorded run and the harness test
// read it.
const char* COMBAT_STAGE = GAME_SOURCE_DIR "/tests/stages/combat_enemies.txt";

// A combat stage: rows 0..11 from the text, then two rows of floor.
std::string CombatRoom(const std::vector<const char*>& rows) {
    // The header turns the combat rules on, which StartCombatRoom asserts. The two floor rows
    // become rows 12 and 13, so an enemy standing in row 11 has its feet at 11 * 32 + 31 = 383.
    // The text ends with a line break, so a test can append enemy lines to it.
    std::string map = "combat 1\nmap\n";
    for (const char* row : rows) map += std::string(row) + "\n";
    map += "####################\n####################\n";
    return map;
}

// Twelve rows of twenty cells with a ceiling in row 0 and walls in columns 0 and 19. Tests that
// need a wall or a platform copy the list and replace one row, which must stay twenty characters
// long.
const std::vector<const char*> OPEN = {
    "####################", "#..................#", "#..................#", "#..................#",
    "#..................#", "#..................#", "#..................#", "#..................#",
    "#..................#", "#..................#", "#..................#", "#1.................#",
};

// The settings come after the stage has started and reached live play. A test that wants nightmare
// rules or a dead player must therefore set them after this call, as they are overwritten here. A
// failed ASSERT leaves just this helper, so the test goes on, with the failure recorded and the
// hit points not set.
void StartCombatRoom(const std::vector<const char*>& rows = OPEN, int players = 1) {
    StartMapStage(CombatRoom(rows), players);
    SkipToLivePlay();
    NightmareMode = 0;
    ASSERT_EQ(CombatRules, 1);
    for (int p = 0; p < 2; ++p) PlayerHp[p] = 100;
}

// The slot is worked out before the spawn, by looking for the first one that is not active, and
// relies on SpawnEnemy filling that same slot. At least one slot must be free, since the callers
// index Enemies with the result. Callers read the real X and Y from the slot instead of working
// them out from the cell.
int Spawn(int kind, int direction, int column, int row, uint8_t invincible = 0) {
    int slot = 0;
    while (slot < ENEMY_SLOTS && Enemies[slot].Active == 1) ++slot;
    SpawnEnemy(kind, direction, column * 32, row * 32, 0, invincible, 0, -1, 0);
    return slot;
}

// Writes the position straight into the player, past all movement and collision. The tests use
// -2000, -2000 to put a player out of reach of the enemies. Those that drive UpdateEnemies alone
// count on the player staying where it was put.
void PutPlayer(int x, int y, int p = 0) {
    Players[p].x = x;
    Players[p].y = y;
}

// The active shots, in slot order.
std::vector<ShotSlot> ActiveShots() {
    // The shots are copied, so the list keeps its values when the pool changes later. Slot order
    // matters to the callers, which compare a volley shot by shot by its index.
    std::vector<ShotSlot> v;
    for (const ShotSlot& s : Shots)
        if (s.Active) v.push_back(s);
    return v;
}

// The fixtures in this file add nothing to GameGlobalsTest. They sort the tests into suites by
// enemy family, so that one family can be run by a name filter.
class CombatCrawler : public GameGlobalsTest {};

// Both sides of the range are tried from the same spot: at 175 + 18 = 193 a hundred ticks must not
// move the crawler, and at 174 + 18 = 192 the very next tick must. The player is level with the
// aim, so the whole speed shows up in X and Y stays as it was.
TEST_F(CombatCrawler, AChaserFliesAtAPlayerWithin192ThroughWallsAndNeverMovesFarther) {
    struct Case {
        int kind, speed;
    };
    for (const Case c : {Case{2, 1}, Case{3, 2}}) {
        SCOPED_TRACE(c.kind);
        std::vector<const char*> rows = OPEN;
        rows[5] = "#......#...........#";   // a wall between the crawler and the player
        StartCombatRoom(rows);
        const int slot = Spawn(c.kind, DIR_UP, 4, 5);
        EnemySlot& e = Enemies[slot];
        const int x = e.X, y = e.Y;
        // Level with the aim point (11 above the feet); the distance counts from
        // half the body's height: 175 + 18 is one too far.
        PutPlayer(x + 175, y + 11);
        // A hundred ticks instead of one, so that a slow creep or a delayed start towards a player
        // out of range would show.
        for (int t = 0; t < 100; ++t) UpdateEnemies();
        EXPECT_EQ(e.X, x);
        EXPECT_EQ(e.Y, y);
        PutPlayer(x + 174, y + 11);
        UpdateEnemies();
        EXPECT_EQ(e.X, x + c.speed);
        EXPECT_EQ(e.Y, y);
        // The limit of 400 ticks keeps a chaser that never arrives from hanging the test; the
        // state check below then fails.
        int t = 0;
        while (e.AiState == 0 && t++ < 400) UpdateEnemies();
        EXPECT_EQ(e.AiState, 1);   // close enough to burst
        // The wall is column 7, so its right edge is at 8 * 32 = 256. Even a point 8 pixels left
        // of the crawler's X must be past it, which rules out a burst from inside the wall.
        EXPECT_GT(e.X - 8, 8 * 32);   // it went through the wall
    }
}

// The first two cases put the player below and a little to one side, where the swoop reaches it.
// The third puts it 200 pixels across, too far to reach in the time allowed, so that swoop must
// run out its timer. Kinds 6 and 7 share the states: 3 while swooping, 1 while waiting to burst.
TEST_F(CombatCrawler, ASwoopEndsWithin16OrAfter120TicksAndBursts18TicksLater) {
    struct Case {
        int kind, dx, dy;   // player from the crawler
        bool touches;       // the swoop ends by reaching the player
    };
    const Case cases[] = {{6, 20, 120, true}, {7, -20, 100, true}, {6, 200, 40, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.dx << "," << c.dy);
        StartCombatRoom();
        const int slot = Spawn(c.kind, DIR_UP, 9, 2);
        EnemySlot& e = Enemies[slot];
        PutPlayer(e.X + c.dx, e.Y + c.dy);
        UpdateEnemies();
        ASSERT_EQ(e.AiState, 3);
        // Starts at 1 because the tick that entered the swoop has already run. The limit of 200
        // lies well above the expected 122, so an endless swoop ends in a failed state check and
        // not in a hang.
        int swoop = 1;
        while (e.AiState == 3 && swoop < 200) {
            UpdateEnemies();
            ++swoop;
        }
        ASSERT_EQ(e.AiState, 1);
        if (c.touches) {
            EXPECT_LT(swoop, 122);
            EXPECT_TRUE(IsEnemyNearPlayer(slot, 0, 16));
        } else {
            EXPECT_EQ(swoop, 122);   // the tick after the one that entered, then t = 0..120
        }
        // Cleared after the swoop, so that the request found at the end can only come from the 18
        // ticks before the burst.
        SoundRequests[SOUND_SE_APPEAR].pending = 0;
        for (int t = 1; t <= 18; ++t) {
            UpdateEnemies();
            // Checked on each tick, so the shot must come on the 18th and neither earlier nor
            // twice. The shots are not updated here, which is why the shot can still be compared
            // with its starting height of 8 above the crawler's feet.
            ASSERT_EQ(ShotCount, t < 18 ? 0 : 1) << t;
        }
        EXPECT_EQ(Shots[0].Kind, 94);
        EXPECT_EQ(Shots[0].Animation, 10);
        EXPECT_EQ(Shots[0].Y, e.Y - 8);
        EXPECT_EQ(SoundRequests[SOUND_SE_APPEAR].pending, 1);
    }
}

// The aim point is 11 above the player's feet, so the vector from the crawler to it has length
// zero. Scaling such a vector to a speed would divide by zero, and the velocities would no longer
// compare equal to 0.0. The swoop must also go on, since standing still is not one of its endings.
TEST_F(CombatCrawler, ASwooperAimingFromItsTargetPointStaysWhereItIs) {
    StartCombatRoom();
    const int slot = Spawn(7, DIR_UP, 9, 5);
    EnemySlot& e = Enemies[slot];
    // Mid-swoop, about to aim anew, exactly 11 above the player's feet.
    e.AiState = 3;
    e.StateTimer = 30;
    PutPlayer(e.X, e.Y + 11);
    const int x = e.X, y = e.Y;
    for (int t = 0; t < 20; ++t) UpdateEnemies();
    EXPECT_EQ(e.VelocityX, 0.0);
    EXPECT_EQ(e.VelocityY, 0.0);
    EXPECT_EQ(e.X, x);
    EXPECT_EQ(e.Y, y);
    EXPECT_EQ(e.AiState, 3);
}

// The cases sit on the edges of the drop window: 4 pixels to either side is in and 5 is out, and a
// player 24 above the crawler's feet still counts while 25 does not. The last two fail on one
// condition each, no hit points and a crawler already heading down, with the player straight below
// in both.
TEST_F(CombatCrawler, ACrawlerDropsOnlyOnALivingPlayerBelowWhileNotHeadingDown) {
    struct Case {
        int dx, dy, hp, direction;   // player feet relative to the crawler's
        bool drops;
    };
    const Case cases[] = {
        {0, 64, 100, DIR_UP, true},     {4, -24, 100, DIR_UP, true},    {-4, 90, 100, DIR_RIGHT, true},
        {4, -25, 100, DIR_UP, false},   {5, 64, 100, DIR_LEFT, false},  {0, 64, 0, DIR_UP, false},
        {0, 64, 100, DIR_DOWN, false},
    };
    for (int kind : {0, 1, 4, 5}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " at " << c.dx << "," << c.dy);
            StartCombatRoom();
            const int slot = Spawn(kind, c.direction, 9, 4);
            EnemySlot& e = Enemies[slot];
            PutPlayer(e.X + c.dx, e.Y + c.dy);
            // Set after StartCombatRoom, which gives both players 100 hit points.
            PlayerHp[0] = c.hp;
            UpdateEnemies();
            ASSERT_EQ(e.AiState, c.drops ? 2 : 0);
            if (!c.drops) continue;
            const int x = e.X, y = e.Y;
            // The tick above entered state 2. Four more ticks must leave the crawler hanging at
            // the same height; the fifth turns it down and already moves it, by 3 pixels for kinds
            // 1 and 5 and by 1 for kinds 0 and 4.
            for (int t = 0; t < 4; ++t) UpdateEnemies();
            EXPECT_EQ(e.AiState, 2);
            EXPECT_EQ(e.Y, y);
            UpdateEnemies();   // the fifth tick: it lets go
            EXPECT_EQ(e.AiState, 0);
            EXPECT_EQ(e.Direction, DIR_DOWN);
            EXPECT_EQ(e.X, x);
            EXPECT_EQ(e.Y, y + (kind == 1 || kind == 5 ? 3 : 1));
        }
    }
}

class CombatPatrol : public GameGlobalsTest {};

// A patrol looks first and steps afterwards. Kind 12 walking right at a player 129 away would be
// at 128 after its step, inside its window, yet must not attack. Kinds 18 and 19 patrol up and
// down and judge the height alone: 300 pixels to the side still counts for kind 18.
TEST_F(CombatPatrol, AttacksOnlyInsideItsWindowOnceTheCooldownHasRunOutAndStillSteps) {
    struct Case {
        int kind, direction, dx, dy;   // player from the patrol, before the tick
        int state, shotKind, shotDirection;   // after the tick; shot -1: none
    };
    // States 3 and 4 start an attack whose shot comes later, so those rows expect no shot yet.
    // Kinds 15 and 19 stay in state 0 and fire at once: kind 15 downwards, kind 19 sideways to the
    // player's side, so -200 gives left and 3 gives right.
    const Case cases[] = {
        {12, DIR_RIGHT, 128, -10, 3, -1, 0}, {12, DIR_RIGHT, 129, -10, 0, -1, 0},
        {14, DIR_RIGHT, 64, -16, 4, -1, 0},  {14, DIR_RIGHT, -65, 0, 0, -1, 0},
        {14, DIR_LEFT, 64, -17, 0, -1, 0},   {15, DIR_RIGHT, 80, -16, 0, 96, DIR_DOWN},
        {15, DIR_LEFT, -81, 0, 0, -1, 0},    {15, DIR_RIGHT, 0, -17, 0, -1, 0},
        {18, DIR_DOWN, 300, -64, 4, -1, 0},  {18, DIR_UP, 0, 65, 0, -1, 0},
        {19, DIR_DOWN, -200, 80, 0, 96, DIR_LEFT}, {19, DIR_UP, 3, -80, 0, 96, DIR_RIGHT},
        {19, DIR_UP, 0, -81, 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " at " << c.dx << "," << c.dy);
        StartCombatRoom();
        const bool vertical = c.kind >= 16;
        // The starting cells leave room for the wait. At one pixel a tick the longest one, 140
        // ticks for kind 14, ends short of the side walls, so the patrol still faces c.direction
        // when its step is checked.
        const int slot = vertical ? Spawn(c.kind, c.direction, 9, 6) : Spawn(c.kind, c.direction, 7, 11);
        EnemySlot& e = Enemies[slot];
        const int cooldown = (c.kind == 12 || c.kind == 18) ? 80 : c.kind == 14 ? 120 : 30;
        // Far away, the cooldown runs out and the patrol keeps patrolling.
        PutPlayer(-2000, -2000);
        // Runs 20 ticks past the cooldown to show that AiCounter stops at its limit instead of
        // counting on. The checks that follow also prove that a full cooldown alone starts no
        // attack.
        for (int t = 0; t < cooldown + 20; ++t) UpdateEnemies();
        ASSERT_EQ(e.AiCounter, cooldown);
        ASSERT_EQ(e.AiState, 0);
        ASSERT_EQ(ShotCount, 0);
        const int x = e.X, y = e.Y;
        PutPlayer(x + c.dx, y + c.dy);
        UpdateEnemies();
        EXPECT_EQ(e.AiState, c.state);
        // The step is taken on the tick that starts the attack.
        const int step = c.direction == DIR_RIGHT || c.direction == DIR_DOWN ? 1 : -1;
        EXPECT_EQ(vertical ? e.Y : e.X, (vertical ? y : x) + step);
        if (c.shotKind < 0) {
            EXPECT_EQ(ShotCount, 0);
            continue;
        }
        ASSERT_EQ(ShotCount, 1);
        EXPECT_EQ(Shots[0].Kind, c.shotKind);
        EXPECT_EQ(Shots[0].Direction, c.shotDirection);
        // Measured from the height before the step. Kind 19 has moved one pixel up or down by now,
        // so this also pins the shot to the place from which the patrol looked.
        EXPECT_EQ(Shots[0].Y, y - 16);
        EXPECT_EQ(e.AiCounter, 0);
    }
}

// Here t counts from the tick after the one that entered the attack, so a fireTick of 11 means the
// eleventh update after it. The shot count is checked on each tick up to endTick, which fixes the
// moment of firing and allows one shot per attack. On the last tick the patrol is back in state 0
// with its cooldown at zero.
TEST_F(CombatPatrol, AnAimedAttackFiresOnItsTenthTickAndTheEnergyShotOnItsSixteenth) {
    struct Case {
        int kind, dx, dy, fireTick, endTick, shotKind;
    };
    for (const Case c : {Case{13, 50, -10, 11, 21, 81}, Case{14, 30, 0, 17, 33, 95}}) {
        SCOPED_TRACE(c.kind);
        StartCombatRoom();
        const int slot = Spawn(c.kind, DIR_RIGHT, 7, 11);
        EnemySlot& e = Enemies[slot];
        PutPlayer(-2000, -2000);
        // 130 ticks outlast the longest patrol cooldown, the 120 of kind 14, so the attack can
        // start on the first tick with the player in reach.
        for (int t = 0; t < 130; ++t) UpdateEnemies();
        PutPlayer(e.X + c.dx, e.Y + c.dy);
        UpdateEnemies();
        ASSERT_NE(e.AiState, 0);
        const int x = e.X;
        for (int t = 1; t <= c.endTick; ++t) {
            UpdateEnemies();
            ASSERT_EQ(ShotCount, t < c.fireTick ? 0 : 1) << t;
            ASSERT_EQ(e.X, x) << t;   // it stands while it attacks
        }
        EXPECT_EQ(Shots[0].Kind, c.shotKind);
        EXPECT_EQ(Shots[0].Direction, 0);
        EXPECT_EQ(e.AiState, 0);
        EXPECT_EQ(e.AiCounter, 0);
        EXPECT_EQ(e.StateTimer, 1);
    }
}

class CombatCannon : public GameGlobalsTest {};

// Ticks until the first shot appears; -1 if none within the limit.
int TicksUntilShot(int limit) {
    // Counts from 1, so a result of 1 means the very next tick. The pool must be empty on entry,
    // as a shot already there would end the count at once. Only the enemies are updated, so the
    // volley is still at its starting points when the caller looks at it.
    for (int t = 1; t <= limit; ++t) {
        UpdateEnemies();
        if (ShotCount > 0) return t;
    }
    return -1;
}

// With the player one pixel too far away, a waiting turret holds its timer at the interval and
// stays in animation 5. Once the player is at 256 it starts to fire on the next tick without a new
// interval. Kind 22 skips this wait, so it must fire on time with the same distant player.
TEST_F(CombatCannon, TurretsWaitForAPlayerWithin256ExceptThePairedShooter) {
    struct Case {
        int kind, interval;
    };
    for (const Case c : {Case{20, 160}, Case{21, 80}, Case{22, 120}, Case{23, 120}}) {
        SCOPED_TRACE(c.kind);
        StartCombatRoom();
        const int slot = Spawn(c.kind, DIR_UP, 9, 8);
        EnemySlot& e = Enemies[slot];
        // 257 from the turret's middle (half its height above the feet).
        PutPlayer(e.X + 257, e.Y - 13);
        const int fireTicks = EnemyAnimFrames[6][0].Wait + 1;
        // The full interval, one tick to change to the firing animation, then seven of its frames,
        // each shown for its Wait plus one tick. With a Wait of 3, kind 21 would fire on tick 80 +
        // 1 + 7 * 4 = 109.
        const int first = c.interval + 1 + 7 * fireTicks;
        if (c.kind == 22) {
            EXPECT_EQ(TicksUntilShot(first + 5), first);
            continue;
        }
        for (int t = 0; t < first + 200; ++t) UpdateEnemies();
        EXPECT_EQ(ShotCount, 0);
        EXPECT_EQ(e.StateTimer, c.interval);
        EXPECT_EQ(e.Animation, 5);
        PutPlayer(e.X + 256, e.Y - 13);
        UpdateEnemies();
        EXPECT_EQ(e.Animation, 6);
        EXPECT_EQ(TicksUntilShot(first), 7 * fireTicks);
    }
}

// The meaning of a shot's direction depends on its kind. Kind 87 takes degrees that grow clockwise
// from the right, so the fan of kind 37 facing down is centred on 90. Kinds 1, 2 and 96 take a
// DIR_ value. Kind 88 holds 0 or a small spread whichever way its gunner faces.
TEST_F(CombatCannon, EachTurretAndGunnerFiresItsOwnVolley) {
    struct Case {
        int kind, direction;
        std::vector<int> kinds, directions, xs, ys;   // xs, ys from the enemy
    };
    const Case cases[] = {
        {20, DIR_UP, {82}, {0}, {0}, {-16}},
        {23, DIR_RIGHT, {81, 81, 81}, {30, 0, -30}, {0, 0, 0}, {-16, -16, -16}},
        {22, DIR_UP, {96, 96}, {DIR_UP, DIR_UP}, {8, -8}, {-16, -16}},
        {22, DIR_LEFT, {96, 96}, {DIR_LEFT, DIR_LEFT}, {0, 0}, {-8, -24}},
        {32, DIR_DOWN, {88}, {0}, {0}, {-16}},
        {33, DIR_DOWN, {88, 88}, {5, -5}, {0, 0}, {-16, -16}},
        {34, DIR_UP, {88, 89, 90}, {0, 0, 0}, {0, 0, 0}, {-16, -16, -16}},
        {35, DIR_UP, {2}, {DIR_UP}, {0}, {-16}},
        {39, DIR_LEFT, {1}, {DIR_LEFT}, {0}, {-16}},
        {36, DIR_RIGHT, {87, 87, 87, 87, 87}, {340, 350, 0, 10, 20}, {0, 0, 0, 0, 0}, {-16, -16, -16, -16, -16}},
        {37, DIR_DOWN, {87, 87, 87, 87, 87}, {70, 80, 90, 100, 110}, {0, 0, 0, 0, 0}, {-16, -16, -16, -16, -16}},
        {38, DIR_LEFT, {87}, {180}, {0}, {-16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " facing " << c.direction);
        StartCombatRoom();
        const int slot = Spawn(c.kind, c.direction, 9, 6);
        const EnemySlot& e = Enemies[slot];
        PutPlayer(e.X + 100, e.Y - 13);   // within 256: every turret fires
        SoundRequests[c.kind < 32 ? SOUND_SE_PRIZE : SOUND_SE_LASER].pending = 0;
        ASSERT_GT(TicksUntilShot(400), 0);
        EXPECT_EQ(SoundRequests[c.kind < 32 ? SOUND_SE_PRIZE : SOUND_SE_LASER].pending, 1);
        // Read on the tick the first shot appears, so a whole volley must come out in one tick.
        // Kind 38 streams its shots one at a time, which is why its row lists a single one.
        const std::vector<ShotSlot> shots = ActiveShots();
        ASSERT_EQ(shots.size(), c.kinds.size());
        for (size_t i = 0; i < shots.size(); ++i) {
            EXPECT_EQ(shots[i].Kind, c.kinds[i]) << i;
            EXPECT_EQ(shots[i].Direction, c.directions[i]) << i;
            EXPECT_EQ(shots[i].X, e.X + c.xs[i]) << i;
            EXPECT_EQ(shots[i].Y, e.Y + c.ys[i]) << i;
            EXPECT_EQ(shots[i].Owner, SHOT_OWNER_ENEMY);
        }
    }
}

// The player stays out of reach throughout, so the shots also prove that this gunner does not wait
// for a target. No shot is updated, so none leaves the pool and a rising ShotCount marks the ticks
// of firing.
TEST_F(CombatCannon, GunnersFireWithNobodyNearAndThe38StreamsEveryFourthTick) {
    StartCombatRoom();
    const int slot = Spawn(38, DIR_RIGHT, 3, 6);
    const EnemySlot& e = Enemies[slot];
    PutPlayer(-2000, -2000);
    std::vector<int> at;
    int streamStart = -1;
    for (int t = 1; t <= 400 && at.size() < 8; ++t) {
        const int before = ShotCount;
        UpdateEnemies();
        if (streamStart < 0 && e.Animation == 24 && e.Frame >= 4) streamStart = t;
        if (ShotCount > before) at.push_back(t);
    }
    ASSERT_GE(at.size(), 2u);
    ASSERT_GT(streamStart, 0);
    // The stream starts on the tick that first shows frame 4 of animation 24. Counting that tick
    // as the first, the shot comes on the fourth, hence the 3.
    EXPECT_EQ(at[0], streamStart + 3);
    for (size_t i = 1; i < at.size(); ++i)
        if (at[i] - at[i - 1] != 4) { EXPECT_GT(at[i] - at[i - 1], 50) << i; }   // a new volley
}

// This test runs whole play ticks, because the shots must fly for their speeds to show. The three
// start together, so after the same 12 ticks their distances from the starting point stand in the
// ratio of their speeds, such as 36, 48 and 60.
TEST_F(CombatCannon, Gunner34sThreeShotsSpreadAlongOneLine) {
    StartCombatRoom();
    const int slot = Spawn(34, DIR_RIGHT, 3, 5);
    const int gx = Enemies[slot].X, gy = Enemies[slot].Y - 16;
    int t = 0;
    while (ShotCount == 0 && t++ < 400) PlayTick(0, 0, false);
    ASSERT_EQ(ShotCount, 3);
    PlayIdleTicks(12);
    const std::vector<ShotSlot> shots = ActiveShots();
    ASSERT_EQ(shots.size(), 3u);
    double d[3];
    for (int i = 0; i < 3; ++i) d[i] = std::hypot(shots[i].X - gx, shots[i].Y - gy);
    EXPECT_LT(d[0], d[1]);
    EXPECT_LT(d[1], d[2]);
    // The ratio of the speeds, 3 : 4 : 5, to within the whole pixels.
    EXPECT_NEAR(d[1] / d[0], 4.0 / 3.0, 0.1);
    EXPECT_NEAR(d[2] / d[0], 5.0 / 3.0, 0.1);
    // On one line from the gunner: the cross product stays within rounding.
    const double cross = (shots[0].X - gx) * (shots[2].Y - gy) - (shots[0].Y - gy) * (shots[2].X - gx);
    // The cross product divided by both lengths is the sine of the angle between the first and
    // third paths, so 0.05 allows just under 3 degrees. Dividing makes the limit independent of
    // how far the shots have flown.
    EXPECT_LT(std::abs(cross) / (d[0] * d[2]), 0.05);
}

class CombatJumper : public GameGlobalsTest {};

// The firing band is narrow: 113 to 128 pixels to either side, with 112 too near and 129 too far.
// After the shot the jumper faces away from the player, so a player on its right leaves it facing
// left.
TEST_F(CombatJumper, TheSlowShooterFiresOnlyBetween113And128AwayAndTurnsItsBack) {
    struct Case {
        int kind, dx;   // player from the jumper, level with its middle
        bool fires;
    };
    const Case cases[] = {{28, 112, false}, {28, 113, true}, {29, 128, true}, {28, -128, true},
                          {29, 129, false}, {28, -100, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " at " << c.dx);
        StartCombatRoom();
        const int slot = Spawn(c.kind, DIR_RIGHT, 9, 11);
        EnemySlot& e = Enemies[slot];
        PutPlayer(-2000, -2000);
        for (int t = 0; t < 100; ++t) UpdateEnemies();
        ASSERT_EQ(e.AiCounter, 100);
        // The jumper moves, so the player is put back at the same distance before each tick;
        // otherwise it would drift through the band and a case at 129 could fire. The loop stops
        // at the first shot, while AiCounter still shows its reset.
        for (int t = 0; t < 30; ++t) {
            PutPlayer(e.X + c.dx, e.Y - 10);
            UpdateEnemies();
            if (ShotCount > 0) break;
        }
        EXPECT_EQ(ShotCount, c.fires ? 1 : 0);
        if (!c.fires) continue;
        EXPECT_EQ(Shots[0].Kind, 84);
        EXPECT_EQ(Shots[0].Animation, 11);
        EXPECT_EQ(e.Direction, c.dx > 0 ? DIR_LEFT : DIR_RIGHT);
        EXPECT_EQ(e.AiCounter, 0);
    }
}

// The player stands at 72 for the first 30 ticks and at 73 from then on. That leaves room for
// throws on ticks 11 and 22, while the one due on tick 33 must not come. Direction 270 is straight
// up, as degrees grow clockwise from the right.
TEST_F(CombatJumper, TheThrowerThrowsUpEveryEleventhTickOnlyWithin72) {
    StartCombatRoom();
    const int slot = Spawn(30, DIR_RIGHT, 9, 11);
    EnemySlot& e = Enemies[slot];
    std::vector<int> at;
    for (int t = 1; t <= 60; ++t) {
        PutPlayer(e.X + (t <= 30 ? 72 : 73), e.Y - 10);
        const int before = ShotCount;
        UpdateEnemies();
        if (ShotCount > before) at.push_back(t);
    }
    EXPECT_EQ(at, (std::vector<int>{11, 22}));
    EXPECT_EQ(Shots[0].Kind, 85);
    EXPECT_EQ(Shots[0].Direction, 270);
    EXPECT_EQ(Shots[0].Y, Enemies[slot].Y - 24);
}

class CombatWalker : public GameGlobalsTest {};

// Some kinds move before they look, so their cases start off the edge they test. Kind 8 runs two
// pixels towards the player: 30 becomes 28 and it strikes, 31 becomes 29 and it keeps running in
// state 1. Kind 9 with the player 10 pixels behind it does nothing, however close that is.
TEST_F(CombatWalker, LobbersReachAnyHeightWithin128AndBladesOnlyAPlayerAheadWithin28) {
    struct Case {
        int kind, direction, dx, dy;   // player from the walker before the tick
        int state;                     // after the tick
        int shots, shotKind, firstDirection;
    };
    const Case cases[] = {
        {10, DIR_RIGHT, 128, -300, 9, 1, 99, 300},  {10, DIR_RIGHT, -129, 0, 0, 0, 0, 0},
        // Kind 11 walks two steps before it looks: -126 becomes -128.
        {11, DIR_RIGHT, -126, -200, 10, 3, 99, 260}, {11, DIR_LEFT, 127, -200, 0, 0, 0, 0},
        // Kind 8 runs two steps at a player ahead on its row before it looks.
        {8, DIR_RIGHT, 30, -10, 5, 1, 83, DIR_RIGHT}, {8, DIR_RIGHT, 31, -10, 1, 0, 0, 0},
        {9, DIR_LEFT, 10, -10, 0, 0, 0, 0},          {9, DIR_LEFT, -20, -10, 5, 1, 83, DIR_LEFT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " at " << c.dx << "," << c.dy);
        StartCombatRoom();
        const int slot = Spawn(c.kind, c.direction, 9, 11);
        EnemySlot& e = Enemies[slot];
        PutPlayer(e.X + c.dx, e.Y + c.dy);
        UpdateEnemies();
        EXPECT_EQ(e.AiState, c.state);
        if (c.shots == 0) continue;
        const int x = e.X;
        // Twelve more ticks cover the wind-up of each attack listed here. The shots themselves are
        // not updated, so the first one is still 16 pixels in front of the place where the walker
        // stopped.
        for (int t = 0; t < 12; ++t) UpdateEnemies();
        const std::vector<ShotSlot> shots = ActiveShots();
        ASSERT_EQ(static_cast<int>(shots.size()), c.shots);
        EXPECT_EQ(shots[0].Kind, c.shotKind);
        EXPECT_EQ(shots[0].Direction, c.firstDirection);
        EXPECT_EQ(shots[0].X, e.Direction == DIR_RIGHT ? x + 16 : x - 16);
        EXPECT_EQ(e.X, x);   // it stands while it attacks
    }
}

// The walker stands on a block in row 7 that is then destroyed, so it falls to the floor in row
// 11. Kinds 8 and 11 must die of it, and kind 11 alone asks for the damage sound and has its hit
// points used up. The invincible one must come to rest with its feet at 383.
TEST_F(CombatWalker, ALandingKillsExceptTheInvincibleAndKind11TakesTwentyAStep) {
    struct Case {
        int kind;
        uint8_t invincible;
        bool survives;
    };
    for (const Case c : {Case{8, 0, false}, Case{11, 0, false}, Case{10, 1, true}}) {
        SCOPED_TRACE(c.kind);
        std::vector<const char*> rows = OPEN;
        rows[7] = "#........m.........#";
        StartCombatRoom(rows);
        const int slot = Spawn(c.kind, DIR_RIGHT, 9, 6, c.invincible);
        EnemySlot& e = Enemies[slot];
        PutPlayer(-2000, -2000);
        // One tick with the block still in place lets the walker settle on it, so the fall is
        // started by the loss of the block and not by the spawn.
        UpdateEnemies();
        DestroyBlockAt(9, 7);
        UpdateEnemies();
        ASSERT_EQ(e.AiState, 4);
        SoundRequests[SOUND_SE_DAMAGE].pending = 0;
        for (int t = 0; t < 200 && e.Active == 1 && e.AiState == 4; ++t) UpdateEnemies();
        EXPECT_EQ(e.Active == 1, c.survives);
        EXPECT_EQ(SoundRequests[SOUND_SE_DAMAGE].pending, c.kind == 11 ? 1 : 0);
        if (c.survives) { EXPECT_EQ(e.Y, 11 * 32 + 31); }
        if (c.kind == 11) { EXPECT_LE(e.Hp, 0); }
    }
}

class CombatWarperTracker : public GameGlobalsTest {};

// The warper shoots at a living player within 4 pixels to either side whose feet are no lower than
// its own: a height difference of 0 counts, 1 below does not. The shooting tick replaces a step,
// so X stays put, while a warper that does not shoot walks on at its speed.
TEST_F(CombatWarperTracker, AWarperShootsABoltUpAtALivingPlayerAbove) {
    struct Case {
        int dx, dy, hp;
        bool shoots;
    };
    for (const Case c : {Case{4, -64, 100, true}, Case{-4, 0, 100, true}, Case{5, -64, 100, false},
                         Case{0, 1, 100, false}, Case{0, -64, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " hp " << c.hp);
        StartCombatRoom();
        const int slot = Spawn(25, DIR_RIGHT, 9, 11);
        EnemySlot& e = Enemies[slot];
        PutPlayer(e.X + c.dx, e.Y + c.dy);
        PlayerHp[0] = c.hp;
        const int x = e.X;
        UpdateEnemies();
        EXPECT_EQ(e.AiState, c.shoots ? 10 : 0);
        EXPECT_EQ(e.X, c.shoots ? x : x + EnemyKinds[25].Speed);
        if (!c.shoots) continue;
        UpdateEnemies();
        ASSERT_EQ(ShotCount, 1);
        EXPECT_EQ(Shots[0].Kind, 93);
        EXPECT_EQ(Shots[0].OwnerIndex, slot);
        EXPECT_EQ(Shots[0].Direction, DIR_UP);
        for (int t = 0; t < 32; ++t) UpdateEnemies();
        EXPECT_EQ(e.AiState, 0);
    }
}

// The tracker walks off a platform four cells wide and lands in state 4. It then spends 80 ticks
// hidden and inert before it comes back in state 5 at the player's X, still on the floor.
TEST_F(CombatWarperTracker, AFallenTrackerReturnsUnderItsTargetAndHurtsOnlyAfterItsFadeIn) {
    std::vector<const char*> rows = OPEN;
    rows[8] = "#.......####.......#";
    StartCombatRoom(rows);
    const int slot = Spawn(45, DIR_RIGHT, 10, 7);
    EnemySlot& e = Enemies[slot];
    PutPlayer(-2000, -2000);
    int t = 0;
    while (e.AiState != 4 && t++ < 400) UpdateEnemies();
    ASSERT_EQ(e.AiState, 4);
    EXPECT_EQ(e.Y, 11 * 32 + 31);   // landed on the floor
    // Player 1 stands on the floor far from it.
    PutPlayer(4 * 32 + 16, 11 * 32 + 31);
    const int hp = PlayerHp[0];
    for (int i = 0; i < 80; ++i) {
        UpdateEnemies();
        ASSERT_EQ(e.AiState, 4) << i;
        ASSERT_EQ(e.Shown, 0);
        ASSERT_EQ(e.Inert, 1);
    }
    UpdateEnemies();
    ASSERT_EQ(e.AiState, 5);
    EXPECT_EQ(e.X, Players[0].x);
    EXPECT_EQ(e.Y, 11 * 32 + 31);
    // Fading in on top of the player: no contact.
    int fade = 0;
    // The hit points are checked before each update, so they must be whole all through the fade.
    // The update that ends the loop returns the tracker to state 0 and already makes contact,
    // which costs the 10 points checked below.
    while (e.AiState == 5 && fade++ < 200) {
        EXPECT_EQ(PlayerHp[0], hp);
        UpdateEnemies();
    }
    EXPECT_EQ(e.AiState, 0);
    EXPECT_EQ(e.Shown, 1);
    EXPECT_EQ(PlayerHp[0], hp - 10);
}

class CombatDrifter : public GameGlobalsTest {};

TEST_F(CombatDrifter, ABurstFiresOneCloudOrFiveShotsUnderNightmare) {
    struct Case {
        bool byShot;
        uint8_t nightmare;
        std::vector<int> kinds;
    };
    const Case cases[] = {{false, 0, {86}}, {false, 1, {86, 88, 88, 88, 88}}, {true, 0, {86}},
                          {true, 1, {86, 88, 88, 88, 88}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.byShot ? "shot" : "touch") << " nightmare " << int(c.nightmare));
        StartCombatRoom();
        // Set after StartCombatRoom, which switches nightmare rules off.
        NightmareMode = c.nightmare;
        const int slot = Spawn(41, 1, 9, 6);
        EnemySlot& e = Enemies[slot];
        const int x = e.X, y = e.Y;
        SoundRequests[SOUND_SE_SHINING].pending = 0;
        if (c.byShot) {
            PutPlayer(-2000, -2000);
            DamageEnemy(slot, 1);
        } else {
            PutPlayer(x, y);
            Players[0].knockedBack = 1;   // it bursts even so
            UpdateEnemies();
        }
        EXPECT_EQ(e.Active, 0);
        EXPECT_EQ(SoundRequests[SOUND_SE_SHINING].pending, 1);
        const std::vector<ShotSlot> shots = ActiveShots();
        ASSERT_EQ(shots.size(), c.kinds.size());
        for (size_t i = 0; i < shots.size(); ++i) EXPECT_EQ(shots[i].Kind, c.kinds[i]);
        // A touch runs an enemy tick, in which the drifter may move before it bursts, so the
        // centre is taken from the cloud. A burst by damage happens without a tick, so the old X
        // still holds. The cloud starts 10 above the feet, hence the 10 added back.
        const int bx = c.byShot ? x : shots[0].X, by = shots[0].Y + 10;
        if (shots.size() == 5) {
            // The four extra shots form a cross, each 32 pixels from a point 16 above the feet:
            // right and left at -16, below at -16 + 32 = 16 and above at -16 - 32 = -48.
            const int dx[] = {32, -32, 0, 0}, dy[] = {-16, -16, 16, -48};
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(shots[i + 1].X, bx + dx[i]);
                EXPECT_EQ(shots[i + 1].Y, by + dy[i]);
            }
        }
    }
}

// ---- Hit points and the combat stage ----------------------------------------------

class CombatStage : public GameGlobalsTest {};

TEST_F(CombatStage, EveryCombatKindIsPlacedAndTwoPlayersDoubleTheirHitPoints) {
    const std::string map = ReadTextFile(COMBAT_STAGE);
    for (int players : {1, 2}) {
        SCOPED_TRACE(players);
        StartMapStage(map, players);
        ASSERT_EQ(CombatRules, 1);
        bool placed[ENEMY_KIND_COUNT] = {};
        for (const EnemySlot& e : Enemies) {
            if (e.Active != 1) continue;
            placed[e.Kind] = true;
            EXPECT_EQ(e.Hp, EnemyKinds[e.Kind].Hp * players) << e.Kind;
        }
        for (int kind = 0; kind <= 48; ++kind) EXPECT_TRUE(placed[kind]) << kind;
    }
}

// Each round places the shot on the enemy after it has moved, so it hits wherever the enemy has
// got to. Clearing the pool first removes the enemy's own shots and leftovers, so one round is one
// hit. The number of hits is the hit points divided by the damage, rounded up: 25 points at 10 a
// hit would take (25 + 9) / 10 = 3.
TEST_F(CombatStage, EveryCombatKindDiesOfPlayerShotsWhenItsHitPointsRunOut) {
    for (int kind = 0; kind <= 48; ++kind) {
        SCOPED_TRACE(kind);
        StartCombatRoom();
        PutPlayer(-2000, -2000);
        const int slot = Spawn(kind, EnemyKinds[kind].AllowedDirections[DIR_RIGHT] ? DIR_RIGHT : DIR_UP, 9, 6);
        const EnemySlot& e = Enemies[slot];
        const int hp = e.Hp, damage = ShotKinds[77].Damage;
        int hits = 0;
        for (int t = 0; t < 40 && e.Active == 1; ++t) {
            UpdateEnemies();
            ClearShots();
            // A combat seal shot rising through the body, as the shot step follows the enemies.
            SpawnShot(0, 77, e.X, e.Y - 6, DIR_UP, SHOT_OWNER_PLAYER, 0, 0);
            const int before = e.Hp;
            UpdateShots();
            if (e.Active == 1) { ASSERT_EQ(e.Hp, before - damage); }
            ++hits;
        }
        EXPECT_EQ(e.Active, 0);
        // An enemy spawned with no hit points still needs one hit to die, which the division would
        // give as 0.
        EXPECT_EQ(hits, hp <= 0 ? 1 : (hp + damage - 1) / damage);
    }
}

// The last number of an enemy line is the lowest level at which it is placed, so levels 0, 1 and 2
// place one, two and three. In each case Difficulty and BattleEnemyLevel differ, so reading the
// wrong one gives a wrong count: the first case would place three by difficulty instead of one.
TEST_F(CombatStage, ABattlePlacesByTheBattleEnemyLevel) {
    struct Case {
        uint8_t battle, level, difficulty;
        int placed;
    };
    const std::string map = CombatRoom(OPEN) + "enemy 3 5 12 1 0\nenemy 5 5 12 1 1\nenemy 7 5 12 1 2\n";
    EnsurePlayKit();
    for (const Case c : {Case{1, 0, 2, 1}, Case{1, 1, 0, 2}, Case{1, 2, 0, 3}, Case{0, 2, 1, 2}}) {
        SCOPED_TRACE(testing::Message() << int(c.battle) << " level " << int(c.level));
        BattleActive = c.battle;
        BattleEnemyLevel = c.level;
        Difficulty = c.difficulty;
        StartMapStage(map);
        EXPECT_EQ(EnemyCount, c.placed);
        BattleActive = 0;
    }
}

// ---- A recorded run with every combat kind ---------------------------------------

std::vector<uint8_t> Script(int ticks) {
    std::vector<uint8_t> s;
    // The fixed start value makes the script the same on each run, so a failing tick can be
    // reproduced.
    uint32_t r = 7;
    const uint8_t held[] = {0, INPUT_RIGHT, INPUT_LEFT, INPUT_RIGHT | INPUT_JUMP, INPUT_LEFT | INPUT_JUMP};
    while (static_cast<int>(s.size()) < ticks) {
        r = r * 1664525u + 1013904223u;
        const uint8_t b = held[(r >> 16) % 5];
        // A choice is held for 5 to 24 ticks. The block key is pressed on the first of them alone,
        // and in every fourth stretch, as the lowest two bits of r repeat with a period of four.
        for (int i = 0; i < 5 + static_cast<int>((r >> 8) % 20); ++i)
            s.push_back(static_cast<uint8_t>(b | (i == 0 && (r & 3) == 0 ? INPUT_BLOCK : 0)));
    }
    s.resize(ticks);
    return s;
}

// Frames of play, hashing after every logged tick: live play until the log holds
// `ticks` ticks or the stage is left, playback until it ends.
std::vector<uint64_t> RunFrames(int ticks, const std::vector<uint8_t>* script) {
    std::vector<uint64_t> hashes;
    // Any transition ends the run, so the caller must reset TransitionState beforehand. The limit
    // of 3000 frames stops a run whose tick count no longer advances.
    for (int frame = 0; frame < 3000 && TransitionState == TRANSITION_NONE; ++frame) {
        if (script != nullptr && ReplayTick >= ticks) break;
        for (SubStepIndex = 0; SubStepIndex < SubStepsPerFrame; SubStepIndex++) {
            const int tick = ReplayTick;
            if (script != nullptr && PlayFrozen == PLAY_RUNNING && tick < ticks) {
                PlayerInputBytes[0] = (*script)[tick];
                PlayerInputBytes[1] = 0;
            }
            RunPlaySubStep();
            // One hash per logged tick and not per sub-step. That makes runs comparable when one
            // of them takes 32 sub-steps per frame and the other takes one.
            if (ReplayTick != tick) hashes.push_back(HashPlayState());
        }
        // A pause opened during the run would hold the play back, so it is closed again after the
        // frame.
        if (PauseOpen) TogglePause();
    }
    return hashes;
}

class CombatReplay : public GameGlobalsTest {};

// The live run is hashed tick by tick and its log is then played back twice with other random
// seeds, 11 and 999 instead of 3. Equal hashes therefore show that playback depends neither on the
// seed set before it nor on the number of sub-steps.
TEST_F(CombatReplay, ARunWithEveryCombatKindPlaysBackTheSameAtOneAndThirtyTwoSubSteps) {
    const std::vector<uint8_t> script = Script(600);
    SeedRandom(3);
    TransitionState = TRANSITION_NONE;
    GameSpeed = 1;
    StartMapStage(ReadTextFile(COMBAT_STAGE));
    ASSERT_EQ(EnemyCount, 49);
    const std::vector<uint64_t> live = RunFrames(600, &script);
    const int ticks = static_cast<int>(live.size());
    ASSERT_GE(ticks, 200);
    // Each logged tick must have given exactly one hash, or index t would not mean the same tick
    // in both lists.
    ASSERT_EQ(ticks, ReplayTick);
    EXPECT_GE(ShotCount + EffectCount, 1);

    for (const auto& [subSteps, seed] : {std::pair{1, 11u}, std::pair{32, 999u}}) {
        SCOPED_TRACE(testing::Message() << subSteps << " sub-steps");
        SeedRandom(seed);
        // The log of the live run is still in place; these lines set its length and the settings
        // under which it was recorded. They and GameType must be set before the players are reset
        // and the stage starts.
        ReplayTick = ticks;
        ReplayLength = ticks;
        PlaybackPlayerCountBackup = 1;
        PlaybackGameSpeedBackup = GameSpeed = 1;
        PlaybackDifficultyBackup = Difficulty;
        PlaybackNightmareBackup = NightmareMode;
        PlaybackEquipmentBackup[0] = PlayerEquipment[0];   // as the museum keeps them
        PlaybackEquipmentBackup[1] = PlayerEquipment[1];
        GameType = GAME_REPLAY;
        ResetPlayersForStage();
        StartStage();
        SubStepsPerFrame = subSteps;
        TransitionState = TRANSITION_NONE;
        const std::vector<uint64_t> back = RunFrames(ticks, nullptr);
        TransitionState = TRANSITION_NONE;
        // Put back before the assertions, since a failing ASSERT leaves the test at once and would
        // skip it.
        SubStepsPerFrame = 1;
        // Playback may run on past the log's last tick while the stage closes, so extra hashes are
        // allowed and just the first `ticks` are compared.
        ASSERT_GE(back.size(), live.size());
        for (int t = 0; t < ticks; ++t) ASSERT_EQ(back[t], live[t]) << "tick " << t;
    }
}

class CombatHarness : public GameGlobalsTest {};

TEST_F(CombatHarness, TheCombatStagePlaysInTheHarnessWithItsEnemiesAndLevelInTheDump) {
    const std::string dir = TestProgramFolder();
    const std::string stagePath = dir + "/combat_enemies.qxsd", dump = dir + "/combat_enemies_150.json";
    char error[256] = {};
    ASSERT_TRUE(ConvertStageMapFile(COMBAT_STAGE, stagePath.c_str(), error, sizeof error)) << error;
    // An old dump is removed first, so that a harness run that writes nothing cannot pass on the
    // file of an earlier one.
    std::remove(dump.c_str());
    // Frames count from 0, so 151 of them are needed for frame 150 to be reached and dumped.
    const std::string command = MakeHarnessCommand("--stage " + stagePath + " --frames 151 --dump 150:" + dump);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string json = ReadTextFile(dump);
    EXPECT_NE(json.find("\"BattleEnemyLevel\":0"), std::string::npos);
    EXPECT_NE(json.find("\"Kind\":48"), std::string::npos);
    EXPECT_NE(json.find("\"VelocityX\""), std::string::npos);
}

}  // namespace
