// The enemy pool: kinds and animation tables, spawning into a full pool,
// freezing with its footprint, the lifetime fade, kills, marked enemies,
// candles, the steps per tick and the gauge list.
#include <algorithm>
#include <cstring>

#include "enemies/bosses.h"
#include "enemies/enemy_pool.h"
#include "play/block_magic.h"
#include "play/effects.h"
#include "play/player_draw.h"
#include "play/run_state.h"
#include "play_support.h"
#include "shell/sound.h"
#include "progress/saved_state.h"

namespace {

// An open room: walls round the edge, a floor on row 12, player 1 far left.
const char* ROOM =
    "map\n"
    "####################\n"
    "#..................#\n"
    "#..................#\n"
    "#..................#\n"
    "#..................#\n"
    "#..................#\n"
    "#..................#\n"
    "#..................#\n"
    "#..................#\n"
    "#..................#\n"
    "#..................#\n"
    "#1.................#\n"
    "####################\n"
    "####################\n";

// Live play has to be reached first, because UpdateEnemies moves nothing while play is frozen.
// Nightmare is switched off last, so that one UpdateEnemies call is one enemy step; a test that
// wants nightmare must set it after this call.
void StartRoom(const char* map = ROOM, int players = 1) {
    StartMapStage(map, players);
    SkipToLivePlay();
    NightmareMode = 0;
}

// Adds up the counts instead of counting occupied pixels, so a footprint stamped twice shows as a
// larger sum and one that is only partly removed leaves a remainder.
int64_t OccupancySum() {
    int64_t sum = 0;
    for (int y = 0; y < FIELD_HEIGHT; ++y)
        for (int x = 0; x < FIELD_WIDTH; ++x) sum += OccupancyGrid[y][x];
    return sum;
}

// Spawns into the lowest free slot and answers it.
int Spawn(int kind, int direction, int column, int row, uint8_t invincible = 0, uint8_t marked = 0,
          int lifetime = -1) {
    // SpawnEnemy reports no slot, so the slot is worked out beforehand by the same lowest-free
    // rule the pool follows. With a full pool the answer is ENEMY_SLOTS, which is not a valid
    // index; callers that use the result must leave room.
    int slot = 0;
    while (slot < ENEMY_SLOTS && Enemies[slot].Active == 1) ++slot;
    SpawnEnemy(kind, direction, column * 32, row * 32, 0, invincible, marked, lifetime, 0);
    return slot;
}

// (That every frame lies inside its sheet is checked with all the game's art.)
TEST(EnemyTables, EveryNextFrameStaysInItsRow) {
    // Each Next is used as an index into the same row, so a value outside 0 to ENEMY_ANIM_FRAMES -
    // 1 would make whoever follows it read another animation's frames or run off the table.
    for (int a = 0; a < ENEMY_ANIMATIONS; ++a)
        for (int f = 0; f < ENEMY_ANIM_FRAMES; ++f) {
            ASSERT_GE(EnemyAnimFrames[a][f].Next, 0) << a << ":" << f;
            ASSERT_LT(EnemyAnimFrames[a][f].Next, ENEMY_ANIM_FRAMES) << a << ":" << f;
        }
    EXPECT_EQ(EnemyAnimFrames[ENEMY_ANIM_EMPTY][0].Width, 0);
}

// Follows an animation from frame 0: the frames it shows, in order.
bool ReachesFrame(int animation, int target) {
    int frame = 0;
    // A chain of Next links can show at most ENEMY_ANIM_FRAMES different frames before it repeats,
    // so this many steps settle the question and an animation that loops without the target still
    // ends in false.
    for (int i = 0; i < ENEMY_ANIM_FRAMES + 1; ++i) {
        if (frame == target) return true;
        frame = EnemyAnimFrames[animation][frame].Next;
    }
    return false;
}

TEST(EnemyTables, FiringAndFadeInAnimationsReachTheFramesTheBehavioursWaitFor) {
    // These are the even rows just above the odd start rows of the turret and gunner kinds in the
    // table below: kind 23 starts on 5, 7, 9 and 11, and 6, 8, 10 and 12 are checked here. A row
    // that looped before frame 7 or 10 would leave a behaviour waiting for good.
    for (int a : {6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28}) {
        EXPECT_TRUE(ReachesFrame(a, 7)) << a;
        EXPECT_TRUE(ReachesFrame(a, 10)) << a;
    }
    EXPECT_TRUE(ReachesFrame(36, 16));
}

TEST(EnemyTables, KindsAndStartAnimations) {
    struct Case {
        int kind, category, hp, speed, variant, offsetY, start[4];
        uint8_t noContact, contactHurts, boss;
    };
    // The four start values are indexed by direction. Turrets and gunners have a row for each
    // direction, the warper and the tracker differ only at index 1, and the others use one row
    // throughout.
    const Case cases[] = {
        {0, ENEMY_CAT_CRAWLER, 20, 1, 1, 24, {0, 0, 0, 0}, 0, 0, 0},
        {6, ENEMY_CAT_CRAWLER, 32, 3, 0, 24, {0, 0, 0, 0}, 0, 0, 0},
        {9, ENEMY_CAT_WALKER, 32, 2, 4, 31, {2, 2, 2, 2}, 0, 0, 0},
        {23, ENEMY_CAT_TURRET, 15, 40, 0, 31, {5, 7, 9, 11}, 1, 0, 0},
        {25, ENEMY_CAT_WARPER, 12, 2, 8, 31, {30, 29, 30, 30}, 0, 0, 0},
        {34, ENEMY_CAT_GUNNER, 15, 80, 0, 31, {13, 15, 17, 19}, 1, 0, 0},
        {38, ENEMY_CAT_GUNNER, 24, 80, 1, 31, {21, 23, 25, 27}, 1, 0, 0},
        {40, ENEMY_CAT_FALLER, 40, 0, 0, 31, {40, 40, 40, 40}, 0, 1, 0},
        {44, ENEMY_CAT_DRIFTER, 0, 2, 1, 24, {42, 42, 42, 42}, 0, 1, 0},
        {46, ENEMY_CAT_TRACKER, 12, 2, 8, 31, {34, 33, 34, 34}, 0, 1, 0},
        {49, ENEMY_CAT_CRAWLER_BOSS, 200, 1, 0, 52, {54, 54, 54, 54}, 0, 0, 1},
        {51, ENEMY_CAT_RIVAL_BOSS, 400, 2, 200, 31, {56, 56, 56, 56}, 1, 0, 1},
        {53, ENEMY_CAT_PHASE_BOSS, 1000, 2, 200, 31, {46, 46, 46, 46}, 1, 0, 1},
    };
    for (const Case& c : cases) {
        const EnemyKind& k = EnemyKinds[c.kind];
        EXPECT_EQ(k.Category, c.category) << c.kind;
        EXPECT_EQ(k.Hp, c.hp) << c.kind;
        EXPECT_EQ(k.Speed, c.speed) << c.kind;
        EXPECT_EQ(k.Variant, c.variant) << c.kind;
        EXPECT_EQ(k.SpawnOffsetY, c.offsetY) << c.kind;
        EXPECT_EQ(k.NoContact, c.noContact) << c.kind;
        EXPECT_EQ(k.ContactHurts, c.contactHurts) << c.kind;
        EXPECT_EQ(k.Boss, c.boss) << c.kind;
        for (int d = 0; d < 4; ++d) EXPECT_EQ(StartAnimationOf(c.kind, d), c.start[d]) << c.kind << " dir " << d;
    }
    // Only kinds 40 to 48 hurt by touch under combat rules.
    for (int kind = 0; kind < ENEMY_KIND_COUNT; ++kind)
        EXPECT_EQ(EnemyKinds[kind].ContactHurts, kind >= 40 && kind <= 48 ? 1 : 0) << kind;
    // A direction outside the four is looked up as left.
    EXPECT_EQ(StartAnimationOf(20, 9), 11);
}

class EnemyPool : public GameGlobalsTest {};

TEST_F(EnemyPool, SpawnFillsTheLowestSlotAndAFullPoolChangesNothing) {
    // The two spawns with an invalid kind must leave the count at 0 before the pool is filled;
    // otherwise the later totals would be off.
    StartRoom();
    SpawnEnemy(54, 1, 64, 64, 0, 0, 0, -1, 0);    // no such kind
    SpawnEnemy(-1, 1, 64, 64, 0, 0, 0, -1, 0);
    EXPECT_EQ(EnemyCount, 0);
    for (int i = 0; i < ENEMY_SLOTS; ++i) Spawn(8, DIR_RIGHT, 5, 11);
    EXPECT_EQ(EnemyCount, ENEMY_SLOTS);
    KillEnemy(5);
    KillEnemy(5);   // a second kill of a free slot counts nothing
    EXPECT_EQ(EnemyCount, ENEMY_SLOTS - 1);
    // Spawn computes this 5 by itself, so the equality only shows that the slot was free. The
    // checks on Enemies[5] below show that the pool chose it too.
    EXPECT_EQ(Spawn(0, DIR_UP, 3, 3), 5);
    EXPECT_EQ(Enemies[5].Kind, 0);
    // The spawn position is the cell's top left corner, and the pool adds 16 across and the kind's
    // SpawnOffsetY down. For kind 0 at cell (3, 3) that gives 96 + 16 = 112 and 96 + 24 = 120.
    EXPECT_EQ(Enemies[5].X, 3 * 32 + 16);
    EXPECT_EQ(Enemies[5].Y, 3 * 32 + 24);
    // Called directly because Spawn has no slot to find now. The unchanged count shows that the
    // request was dropped and no living enemy was replaced.
    SpawnEnemy(0, DIR_UP, 96, 96, 0, 0, 0, -1, 0);
    EXPECT_EQ(EnemyCount, ENEMY_SLOTS);
}

TEST_F(EnemyPool, TwoPlayersOnACombatStageSpawnWithMoreHitPoints) {
    StartRoom(ROOM, 2);
    CombatRules = 1;
    // The increase differs by kind: kind 12 doubles from 15 to 30, while the bosses gain half, 53
    // going from 1000 to 1500 and 49 from 200 to 300.
    const struct {
        int kind, hp;
    } cases[] = {{12, 30}, {53, 1500}, {49, 300}};
    for (const auto& c : cases) EXPECT_EQ(Enemies[Spawn(c.kind, DIR_RIGHT, 5, 5)].Hp, c.hp) << c.kind;
    // There are still two players here, so the plain 15 shows that the combat rules are needed for
    // the increase as well.
    CombatRules = 0;
    EXPECT_EQ(Enemies[Spawn(12, DIR_RIGHT, 5, 5)].Hp, 15);
}

TEST_F(EnemyPool, KillShowsTheDeathAndTheLastMarkedEnemyOpensTheDoors) {
    // The first two enemy lines end in an extra 1 and are the marked ones; the third stops earlier
    // and is not. They fill slots 0, 1 and 2 in that order, and the door D is in column 17 of row
    // 11.
    StartRoom(
        "map\n####################\n#..................#\n#..................#\n#..................#\n"
        "#..................#\n#..................#\n#..................#\n#..................#\n"
        "#..................#\n#..................#\n#..................#\n#1...............D.#\n"
        "####################\n####################\n"
        "enemy 5 11 8 1 0 0 1\nenemy 8 11 8 1 0 0 1\nenemy 10 11 8 1\n");
    ASSERT_EQ(EnemyCount, 3);
    EXPECT_EQ(MarkedEnemyTotal, 2);
    SoundRequests[SOUND_SE_DEATH].pending = 0;
    const int effects = EffectCount;
    KillEnemy(0);
    EXPECT_EQ(SoundRequests[SOUND_SE_DEATH].pending, 1);
    // One death adds seven effects. The fade test further down relies on the same counter staying
    // still.
    EXPECT_EQ(EffectCount, effects + 7);
    EXPECT_EQ(MarkedEnemiesDefeated, 1);
    EXPECT_EQ(FieldCells[11][17].tile, TILE_DOOR_CLOSED);
    // The unmarked enemy dies between the two marked ones, so a door that counted any death would
    // already be open here.
    KillEnemy(2);   // not marked
    EXPECT_EQ(MarkedEnemiesDefeated, 1);
    KillEnemy(1);
    EXPECT_EQ(FieldCells[11][17].tile, TILE_DOOR_OPEN);
    EXPECT_EQ(EnemyCount, 0);
}

TEST_F(EnemyPool, ALifetimeRunsOutIntoAFadeOf26Ticks) {
    StartRoom(
        "map\n####################\n#..................#\n#..................#\n#..................#\n"
        "#..................#\n#..................#\n#..................#\n#..................#\n"
        "#..................#\n#..................#\n#..................#\n#1...............D.#\n"
        "####################\n####################\n");
    // The map lists no enemies, so the total is set by hand. With a total of 1, the single marked
    // enemy spawned next is enough to open the door.
    MarkedEnemyTotal = 1;
    // The last argument is the lifetime: 5 ticks here, 0 for one that starts to fade on its first
    // update, and -1 for one that never runs out.
    const int timed = Spawn(40, DIR_RIGHT, 10, 11, 0, 1, 5);
    const int faded = Spawn(40, DIR_RIGHT, 12, 11, 0, 0, 0);
    const int forever = Spawn(40, DIR_RIGHT, 14, 11, 0, 0, -1);
    const int effects = EffectCount;
    for (int t = 1; t <= 26; ++t) {
        UpdateEnemies();
        if (t < 26) {
            EXPECT_EQ(Enemies[faded].Active, 1) << t;
        }
        if (t == 1) {
            EXPECT_EQ(Enemies[faded].Fading, 1);
            EXPECT_EQ(Enemies[faded].Shown, 0);
            // Opacity has dropped by 10 from a full 255 after one tick. At that pace 25 ticks
            // leave 5 and the 26th uses it up, which is why the enemy is still active at t = 25
            // and gone after t = 26.
            EXPECT_EQ(Enemies[faded].Alpha, 245);
            EXPECT_EQ(Enemies[timed].Fading, 0);
        }
    }
    EXPECT_EQ(Enemies[faded].Active, 0);
    EXPECT_EQ(EffectCount, effects);   // no death burst
    // Five more updates make 31 in total, the 5 ticks of lifetime plus the 26 of the fade.
    for (int t = 0; t < 5; ++t) UpdateEnemies();
    EXPECT_EQ(Enemies[timed].Active, 0);
    EXPECT_EQ(MarkedEnemiesDefeated, 1);   // a marked enemy that fades away counts
    EXPECT_EQ(FieldCells[11][17].tile, TILE_DOOR_OPEN);
    EXPECT_EQ(Enemies[forever].Active, 1);
    EXPECT_EQ(EnemyCount, 1);
}

class EnemyFreeze : public GameGlobalsTest {};

TEST_F(EnemyFreeze, TheFootprintIsOneCellAndTheRowBelowAndLeavesWithTheThaw) {
    StartRoom();
    const int slot = Spawn(40, DIR_RIGHT, 10, 5);   // a faller hanging in the air
    FreezeEnemy(slot, 30);
    EXPECT_EQ(Enemies[slot].Inert, 1);
    // The footprint is 32 pixels wide and 33 high, from y 160 to 192, so it reaches one pixel row
    // into the cell below. The three samples that follow pin its corners: 192 is still covered and
    // 193 is not.
    EXPECT_EQ(OccupancySum(), 32 * 33);
    EXPECT_EQ(OccupancyGrid[5 * 32][10 * 32], 1);
    EXPECT_EQ(OccupancyGrid[6 * 32][10 * 32 + 31], 1);
    EXPECT_EQ(OccupancyGrid[6 * 32 + 1][10 * 32], 0);
    const int y = Enemies[slot].Y;
    FreezeEnemy(slot, 30);      // already frozen: only the timer restarts
    RefreezeEnemy(slot, 30);
    EXPECT_EQ(OccupancySum(), 32 * 33);
    // The timer is read before each update, so it shows 30 on the first pass and 1 on the last,
    // and the 30th update brings it to 0. One player away from the enemy takes off one a tick.
    for (int t = 1; t <= 30; ++t) {
        EXPECT_EQ(Enemies[slot].FreezeTimer, 31 - t);
        UpdateEnemies();
        EXPECT_EQ(Enemies[slot].Y, y);   // no fall while frozen
    }
    EXPECT_EQ(Enemies[slot].FreezeTimer, 0);
    EXPECT_EQ(Enemies[slot].Inert, 0);
    EXPECT_EQ(OccupancySum(), 0);
    for (int t = 0; t < 5; ++t) UpdateEnemies();
    // The faller moves again once thawed, so the constant height above was the freeze and not a
    // lack of room to fall.
    EXPECT_GT(Enemies[slot].Y, y);

    // At the field's edge the footprint is clipped, and leaves the grid all zero.
    const int corner = Spawn(0, DIR_UP, 19, 13);
    FreezeEnemy(corner, 5);
    // Row 13 is the last row of the field, so the 33rd pixel row would lie outside the grid and 32
    // * 32 remain. The kill comes while the seal still has time left, so KillEnemy itself has to
    // take the footprint away.
    EXPECT_EQ(OccupancySum(), 32 * 32);
    KillEnemy(corner);
    EXPECT_EQ(OccupancySum(), 0);
}

TEST_F(EnemyFreeze, PlayersAwayThawItFasterAndAPlayerOnItKeepsItFrozen) {
    StartRoom(ROOM, 2);
    const int slot = Spawn(20, DIR_UP, 10, 11);
    FreezeEnemy(slot, 40);
    Players[0].x = 100;
    Players[1].x = 500;
    // With both players away, 40 ticks of freezing last 40 / 2 = 20 updates.
    for (int t = 0; t < 20; ++t) UpdateEnemies();
    EXPECT_EQ(Enemies[slot].FreezeTimer, 0);   // two players away count two a tick
    EXPECT_EQ(OccupancySum(), 0);

    // Leaves one player in the count, so that nobody else wears the timer down while player 1
    // stands on the enemy.
    PlayerCount = 1;
    FreezeEnemy(slot, 40);
    Players[0].x = Enemies[slot].X;
    Players[0].y = 10 * 32 + 31;   // standing on top of it
    for (int t = 0; t < 500; ++t) UpdateEnemies();
    // The timer started at 40 and is now one and a half seconds, so standing on the enemy sets it
    // anew and does not just stop it. At 40 ticks a second that would be 40 + 20 = 60. Once the
    // player leaves, it runs down one a tick, and the loop below has exactly that length.
    EXPECT_EQ(Enemies[slot].FreezeTimer, PlayTicksPerSecond + PlayTicksPerSecond / 2);
    Players[0].x = 100;
    Players[0].y = 11 * 32 + 31;
    for (int t = 0; t < PlayTicksPerSecond + PlayTicksPerSecond / 2; ++t) UpdateEnemies();
    EXPECT_EQ(Enemies[slot].FreezeTimer, 0);
}

TEST_F(EnemyFreeze, AFrozenEnemyIsFloorForAPlayerUntilItThaws) {
    StartRoom(
        "map\n####################\n#..................#\n#..................#\n#..................#\n"
        "#..................#\n#..................#\n#..................#\n#..................#\n"
        "#..................#\n#..................#\n#....1.............#\n#..................#\n"
        "####################\n####################\n");
    // Player 1 stands in the air above row 11, where a turret is sealed.
    const int slot = Spawn(20, DIR_UP, 5, 11);
    FreezeEnemy(slot, 10);
    // Feet on pixel 351 are directly above the footprint, whose top is row 11's first pixel, 352.
    Players[0].y = 10 * 32 + 31;
    PlayTicks(4);
    EXPECT_EQ(Players[0].y, 10 * 32 + 31) << "the sealed enemy holds the player up";
    // The seal was set to only 10 ticks, so this longer value comes from the player standing on
    // it.
    EXPECT_EQ(Enemies[slot].FreezeTimer, PlayTicksPerSecond + PlayTicksPerSecond / 2);
    // Walking off lets the seal run out; the player then falls through the cell.
    Players[0].x = 8 * 32 + 16;
    // Two seconds outlast the one and a half seconds left on the seal and leave the player time to
    // drop.
    PlayTicks(PlayTicksPerSecond * 2);
    EXPECT_EQ(Enemies[slot].FreezeTimer, 0);
    EXPECT_EQ(OccupancySum(), 0);
    // 383 is the last pixel row above the solid row 12, one cell lower than where the sealed enemy
    // held the player.
    EXPECT_EQ(Players[0].y, 11 * 32 + 31);
}

class EnemyTick : public GameGlobalsTest {};

TEST_F(EnemyTick, NightmareDoublesTheStepsOnClassicStagesOnly) {
    struct Case {
        uint8_t nightmare, combat;
        int steps;
    };
    const Case cases[] = {{0, 0, 1}, {1, 0, 2}, {1, 1, 1}};
    for (const Case& c : cases) {
        StartRoom();
        // Set after StartRoom, which clears it.
        NightmareMode = c.nightmare;
        CombatRules = c.combat;
        const int slot = Spawn(44, 2, 10, 5);   // a drifter moves in both rule sets
        const int x = Enemies[slot].X;
        UpdateEnemies();
        // Kind 44 has speed 2, so one step moves it 2 pixels and a doubled tick 4. Nightmare under
        // the combat rules still gives one step.
        EXPECT_EQ(Enemies[slot].X - x, 2 * c.steps) << int(c.nightmare) << int(c.combat);
        NightmareMode = 0;
        CombatRules = 0;
    }
}

TEST_F(EnemyTick, NothingMovesWhilePlayIsFrozenButTheGaugesAreListed) {
    StartRoom();
    // Six bosses take slots 0 to 5, one more than the gauge list holds, and the drifter lands in
    // slot 6. The list must keep the first five in slot order and leave the sixth out.
    for (int i = 0; i < 6; ++i) Spawn(53, DIR_RIGHT, 3 + i, 3);
    Spawn(44, 2, 10, 8);
    PlayFrozen = PLAY_INTRO;
    const int x = Enemies[6].X;
    UpdateEnemies();
    EXPECT_EQ(Enemies[6].X, x);
    const int32_t listed[5] = {0, 1, 2, 3, 4};
    EXPECT_EQ(std::memcmp(BossGaugeList, listed, sizeof listed), 0);
    CurrentStageHeader.hideBossLife = 1;
    UpdateEnemies();
    // Hiding the boss life empties the list, and -1 marks an entry with no enemy. The update has
    // to write this even while play is frozen.
    for (int32_t g : BossGaugeList) EXPECT_EQ(g, -1);
    CurrentStageHeader.hideBossLife = 0;
}

TEST_F(EnemyTick, AnInvincibleEnemyLightsCandlesOnEverySubStep) {
    StartRoom(
        "map\n####################\n#..................#\n#..................#\n#..................#\n"
        "#..................#\n#..................#\n#..................#\n#..................#\n"
        "#..................#\n#..................#\n#..................#\n#1......c.c......D.#\n"
        "####################\n####################\n");
    ASSERT_EQ(CandleTotal, 2);
    Spawn(44, 2, 8, 11);               // a plain drifter lights nothing
    Spawn(44, 2, 10, 11, 1);           // an invincible one does
    // Not the drawing sub-step of a fast-forwarded frame.
    SubStepsPerFrame = 32;
    // Sub-step 0 of 32 is not the one that gets drawn, so candle lighting tied to drawing would
    // fail here.
    SubStepIndex = 0;
    UpdateEnemies();
    EXPECT_EQ(FieldCells[11][8].tile, TILE_CANDLE_UNLIT);
    EXPECT_EQ(FieldCells[11][10].tile, TILE_CANDLE_LIT);
    EXPECT_EQ(CandlesLit, 1);
    EXPECT_EQ(FieldCells[11][17].tile, TILE_DOOR_CLOSED);
    // Slot 1 is the invincible drifter. It is moved to the middle of column 8, onto the candle
    // that the plain drifter in slot 0 left unlit, and the second of the two candles opens the
    // door.
    Enemies[1].X = 8 * 32 + 16;
    UpdateEnemies();
    EXPECT_EQ(CandlesLit, 2);
    EXPECT_EQ(FieldCells[11][17].tile, TILE_DOOR_OPEN);
    SubStepsPerFrame = 1;
}

class EnemyTests : public GameGlobalsTest {};

TEST_F(EnemyTests, MovedBoxesTreatTheEdgeAndTheTopRowAsSolid) {
    StartRoom(
        "map\n....................\n....................\n....................\n.....m..............\n"
        "....................\n....................\n....................\n....................\n"
        "....................\n....................\n....................\n.1..................\n"
        "....................\n....................\n");
    const int slot = Spawn(4, DIR_UP, 0, 0);   // box x 8..24, y 9..24
    // A probe answers 0 for a clear box, 1 for one that leaves the field, and otherwise the tile
    // it met. Moving up 8 puts the top edge on pixel row 1, which is clear; moving up 9 puts it on
    // row 0, which counts as outside.
    EXPECT_EQ(ProbeEnemyMove(slot, 0, -8), 0);
    EXPECT_EQ(ProbeEnemyMove(slot, 0, -9), 1);   // the top pixel row counts as outside
    EXPECT_FALSE(CanEnemyMove(slot, -9, 0));
    EXPECT_TRUE(CanEnemyMove(slot, -8, 0));
    TryMoveEnemy(slot, -9, 0);
    // A refused move leaves the enemy where it was; it is not shifted part of the way to the edge.
    EXPECT_EQ(Enemies[slot].X, 16);
    // A magic block at cell (5, 3): its tile is reported, and the magic test sees it.
    Enemies[slot].X = 5 * 32 - 9;
    // At x 151 the right edge of the box is 159, the last pixel before the block in column 5, so a
    // single step of 1 touches it. The box rows 101 to 116 stay within row 3.
    Enemies[slot].Y = 3 * 32 + 20;
    EXPECT_EQ(ProbeEnemyMove(slot, 0, 0), 0);
    EXPECT_EQ(ProbeEnemyMove(slot, 1, 0), TILE_MAGIC_BLOCK);
    EXPECT_TRUE(DoesEnemyMoveHitMagicBlock(slot, 1, 0));
    EXPECT_FALSE(DoesEnemyMoveHitMagicBlock(slot, 0, 0));
    Enemies[slot].X = 639 - 8;
    EXPECT_EQ(ProbeEnemyMove(slot, 1, 0), 1);
    EXPECT_TRUE(CanEnemyMove(slot, 0, 0));
}

// The scan skips clear rows in blocks of pixels; a single solid pixel must be
// found wherever it lies in the box, and the first in row order decides.
TEST_F(EnemyTests, AProbeFindsTheFirstSolidPixelAnywhereInTheBox) {
    StartRoom();
    const int slot = Spawn(4, DIR_UP, 5, 5);   // box x 168..184, y 177..192
    const EnemySlot& e = Enemies[slot];
    // The box is 17 pixels wide and 16 high with both edges included, so the two loops try 272
    // positions.
    const int left = e.X - 8, top = e.Y - 15;
    for (int y = top; y <= e.Y; ++y)
        for (int x = left; x <= left + 16; ++x) {
            const CollisionPixel saved = CollisionMap[y][x], savedLater = CollisionMap[e.Y][left + 16];
            // A second solid pixel of another tile goes into the bottom right corner, which is
            // last in row order, so a probe that did not stop at the first hit would report the
            // wall. It is left out on the bottom row, where the mirror pixel is the only one.
            if (y < e.Y) CollisionMap[e.Y][left + 16] = CollisionPixel{TILE_WALL, 1};
            CollisionMap[y][x] = CollisionPixel{TILE_MIRROR, 1};
            EXPECT_EQ(ProbeEnemyMove(slot, 0, 0), TILE_MIRROR) << x - left << "," << y - top;
            EXPECT_FALSE(CanEnemyMove(slot, 0, 0));
            // One pixel to the right, the box loses its left column. A mirror pixel there drops
            // out, so the wall in the corner is found instead, or nothing if the mirror was on the
            // bottom row.
            EXPECT_EQ(ProbeEnemyMove(slot, 1, 0), x > left ? TILE_MIRROR : y < e.Y ? TILE_WALL : 0);
            CollisionMap[e.Y][left + 16] = savedLater;
            CollisionMap[y][x] = saved;
        }
    EXPECT_EQ(ProbeEnemyMove(slot, 0, 0), 0);
    EXPECT_TRUE(CanEnemyMove(slot, 0, 0));
}

TEST_F(EnemyTick, TheRivalsEntranceRowHoldsAndIsNotDrawn) {
    StartRoom();
    const int slot = Spawn(51, DIR_LEFT, 10, 5);
    EXPECT_EQ(Enemies[slot].Animation, ENEMY_ANIM_EMPTY);
    // Her own steps set her rows; her broken guard sets none until its count of 240.
    Enemies[slot].AiState = RIVAL_BROKEN;
    Enemies[slot].StateTimer = 2;
    // Starting from 2, these 230 updates bring her count to 232 at most, short of the 240 at which
    // she would be given a row.
    for (int t = 0; t < 230; ++t) UpdateEnemies();
    EXPECT_EQ(Enemies[slot].Animation, ENEMY_ANIM_EMPTY);
    EXPECT_EQ(Enemies[slot].Frame, 0);
    // Her other rows are the players'.
    SetEnemyAction(slot, ACT_WALK);
    for (int t = 0; t < 40; ++t) UpdateEnemies();
    EXPECT_LT(Enemies[slot].Frame, 15);
}

}  // namespace

namespace {

class EnemyContact : public GameGlobalsTest {};

TEST_F(EnemyContact, WhoHurtsByTouchUnderEachRuleSet) {
    struct Case {
        uint8_t combat;
        int kind;
        uint8_t knockedBack;
        bool hurt, gone;
    };
    const Case cases[] = {
        {0, 8, 0, true, false},    // classic: a walker costs a heart
        {0, 20, 0, false, false},  // turrets never hurt by touch
        {1, 8, 0, false, false},   // combat: only the touch-hurting kinds
        {1, 40, 0, true, false},
        {1, 40, 1, false, false},  // not a player already knocked back
        {1, 41, 1, false, true},   // a drifter bursts all the same
    };
    for (const Case& c : cases) {
        StartRoom();
        CombatRules = c.combat;
        // Any leftover protection from the stage start would hide a touch, so it is cleared before
        // the enemy appears.
        Players[0].invincibleTicks = 0;
        Players[0].knockedBack = c.knockedBack;
        const int lives = Players[0].lives, hp = PlayerHp[0];
        // Cell (1, 11) is where the room starts player 1, so the two overlap from the first
        // update.
        const int slot = Spawn(c.kind, DIR_RIGHT, 1, 11);
        UpdateEnemies();
        // Either loss counts, because a touch costs a life under the classic rules and hit points
        // under the combat rules.
        const bool hurt = Players[0].lives < lives || PlayerHp[0] < hp;
        EXPECT_EQ(hurt, c.hurt) << int(c.combat) << " kind " << c.kind;
        EXPECT_EQ(Enemies[slot].Active == 0, c.gone) << int(c.combat) << " kind " << c.kind;
        CombatRules = 0;
    }
}

TEST_F(EnemyContact, ATouchDoesNotBreakOffTheLightningPose) {
    for (uint8_t battle : {0, 1}) {
        StartRoom();
        CombatRules = 1;
        BattleActive = battle;
        Players[0].invincibleTicks = 0;
        // Gives the cast magic to spend. The check on the action below stops the test if no pose
        // began, as the loop would then prove nothing.
        Players[0].magic = 20;
        CastLightningColumn(0);
        ASSERT_EQ(Players[0].action, ACT_LIGHTNING);
        const int hp = PlayerHp[0];
        Spawn(40, DIR_RIGHT, 1, 11);
        // Touched all through the pose, she keeps it unhurt, then ends it and is free to move.
        int tick = 0;
        // The limit of 200 keeps a pose that never ends from hanging the test; the check after the
        // loop then reports it.
        for (; tick < 200 && Players[0].skillInvulnerable; tick++) {
            UpdateEnemies();
            EXPECT_EQ(Players[0].action, ACT_LIGHTNING) << int(battle) << " tick " << tick;
            EXPECT_EQ(PlayerHp[0], hp) << int(battle) << " tick " << tick;
            // The pose is carried forward here and not by UpdateEnemies, so the loop needs both
            // calls to reach its end.
            AnimateAndDrawPlayers();
        }
        EXPECT_LT(tick, 200) << int(battle);
        EXPECT_EQ(Players[0].attacking, 0) << int(battle);
        CombatRules = 0;
        BattleActive = 0;
    }
}

}  // namespace

namespace {

TEST_F(EnemyPool, ABombBlockDoesNotGrowBackOverAnEnemy) {
    StartRoom(
        "regrowth 1\nmap\n####################\n#..................#\n#..................#\n#..................#\n"
        "#..................#\n#..................#\n#..................#\n#..................#\n"
        "#..................#\n#..................#\n#..................#\n#1........b........#\n"
        "####################\n####################\n");
    DestroyBlockAt(10, 11);
    ASSERT_EQ(FieldCells[11][10].tile, TILE_EMPTY);
    // A walker whose body reaches into the cell from the left keeps it empty.
    const int slot = Spawn(8, DIR_LEFT, 9, 11);
    // The walker's centre is at x 316, 4 pixels short of the cell, which starts at 320. Only its
    // body overlaps, so a test of the centre's cell alone would let the block grow back.
    Enemies[slot].X = 10 * 32 - 4;
    EXPECT_FALSE(TryRegrowBombBlock(10, 11));
    KillEnemy(slot);
    EXPECT_TRUE(TryRegrowBombBlock(10, 11));
}

}  // namespace

namespace {

TEST_F(EnemyPool, RareRollsAreKeptForReplaysAndSkipKindsThatCannotBeRare) {
    StartRoom();
    // Slots 0 to 63 hold the crawlers and the slots from 64 on the drifters, so the index alone
    // tells below which enemies may be rare. Columns run from 1 to 18 inside the walls.
    for (int i = 0; i < 64; ++i) Spawn(0, DIR_UP, 1 + i % 18, 1 + i / 18);    // crawlers may be rare
    for (int i = 0; i < 64; ++i) Spawn(41, 0, 1 + i % 18, 5 + i / 18);       // drifters never
    SeedRandom(17);
    int rare = 0;
    const int seen = RareMonstersSeen;
    // A hundred rolls over 64 crawlers give 6400 chances, and the fixed seed makes the outcome the
    // same on each run. Every roll decides anew for each enemy, so the running sum counts each
    // rare result once.
    for (int roll = 0; roll < 100; ++roll) {
        RollRareEnemies();
        for (int i = 0; i < ENEMY_SLOTS; ++i) {
            ASSERT_EQ(RareEnemyFlags[i], Enemies[i].Rare) << i;
            if (i >= 64) {
                ASSERT_EQ(Enemies[i].Rare, 0) << i;
            }
            rare += Enemies[i].Rare;
        }
    }
    EXPECT_GT(rare, 0);
    // The saved counter grows by one for each rare enemy and stops at 9999.
    EXPECT_EQ(RareMonstersSeen, std::min(seen + rare, 9999));

    // Playback takes the recorded flags and draws nothing.
    std::memset(RareEnemyFlags, 0, sizeof RareEnemyFlags);
    RareEnemyFlags[3] = 1;
    GameType = GAME_REPLAY;
    RollRareEnemies();
    for (int i = 0; i < ENEMY_SLOTS; ++i) EXPECT_EQ(Enemies[i].Rare, i == 3 ? 1 : 0) << i;
    GameType = GAME_SURVIVAL;
    RollRareEnemies();
    // Slot 3 was rare a moment ago and its recorded flag is still set, so survival has to clear
    // the mark itself; skipping the roll would not be enough.
    for (int i = 0; i < ENEMY_SLOTS; ++i) EXPECT_EQ(Enemies[i].Rare, 0) << i;
    GameType = GAME_SIMPLE;
}

}  // namespace
