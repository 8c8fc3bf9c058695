// Endless rows and drops from scripted draws: each pattern's cells and the
// drop column they leave, the enemy placements and their warper fallback, the
// items, the logs' limit and playback reading the logs and never past them.
#include <cstring>
#include <vector>

#include "enemies/enemy_pool.h"
#include "files/replay_file.h"
#include "modes/endless.h"
#include "modes/survival.h"
#include "platform/testing.h"
#include "play/pickups.h"
#include "play/run_state.h"
#include "play/stage_loaders.h"
#include "play_support.h"

namespace {

constexpr uint8_t W = TILE_WALL_E, M = TILE_MAGIC_BLOCK, E = TILE_EMPTY, R = TILE_MIRROR;

class EndlessRows : public GameGlobalsTest {
protected:
    void TearDown() override { ScriptRandomDraws(nullptr, 0); }

    void StartEndless(int variant, int players = 1) {
        EnsurePlayKit();
        PlayerCount = static_cast<uint8_t>(players);
        EndlessVariant = static_cast<uint8_t>(variant);
        LoadEndlessStage();
        ASSERT_EQ(GameType, GAME_ENDLESS);
        TransitionState = TRANSITION_NONE;
        ClearEnemies();
        ClearPickups();
    }

    // The draws to answer, all of which must be taken, in order.
    void Script(const std::vector<int>& draws) {
        draws_ = draws;
        ScriptRandomDraws(draws_.data(), static_cast<int>(draws_.size()));
    }
    void ExpectScriptUsedUp() {
        EXPECT_EQ(ScriptedRandomMisses(), 0);
        EXPECT_EQ(ScriptedRandomLeft(), 0);
    }

    std::vector<int> draws_;
};

// The enemy kinds of a rule set's table with the given category.
int KindIndexOf(int rules, int category) {
    for (int i = 0; i < 8; ++i)
        if (EnemyKinds[EndlessEnemyKinds[rules][i]].Category == category) return i;
    return -1;
}

int FirstAllowedDirection(int kind) {
    for (int d = 0; d < 4; ++d)
        if (EnemyKinds[kind].AllowedDirections[d]) return d;
    return 0;
}

int ActiveEnemyOfKind(int kind, int* x = nullptr) {
    int n = 0;
    for (const EnemySlot& e : Enemies)
        if (e.Active == 1 && e.Kind == kind) {
            ++n;
            if (x) *x = e.X - EnemyKinds[kind].SpawnOffsetX;
        }
    return n;
}

TEST_F(EndlessRows, EachPatternMakesItsCellsAndLeavesItsDropColumn) {
    struct Case {
        const char* what;
        int variant, dropColumn;
        std::vector<int> draws;   // the pattern draw, its cells' draws, then the drop column's
        std::vector<uint8_t> row;
        int dropAfter;
    } cases[] = {
        {"gapped, d 1: columns 2 and 3, never 1", 0, 2, {15, 1, 1, 3}, {W, M, M, W, W, W, W, W}, 3},
        {"gapped, d 1, second cell empty", 0, 2, {20, 1, 0, 2}, {W, M, E, W, W, W, W, W}, 2},
        {"gapped at the right wall", 0, 8, {12, 0, 1, 0, 7}, {W, W, W, W, W, W, M, E}, 7},
        {"gapped in the middle, the further coin left", 3, 5, {20, 1, 0, 0, 4}, {W, W, W, E, M, W, W, W}, 4},
        {"full row: a drop column on the old row, then on the new", 0, 5, {10, 9, 1, 8}, {M, M, M, M, M, M, M, M}, 8},
        {"empty", 0, 5, {30, 6}, {E, E, E, E, E, E, E, E}, 6},
        {"chaos rows by the standard mix", 3, 5, {25, 5}, {E, E, E, E, E, E, E, E}, 5},
        {"wide gapped walk", 1, 5, {11, 1, 0, 1, 1, 0, 1, 1, 0, 0, 2, 7}, {W, W, M, E, M, M, E, W}, 7},
        {"wide gapped at the left wall", 1, 1, {20, 1, 0, 1, 0, 4}, {M, E, M, E, W, W, W, W}, 4},
        {"wide gapped walk past the right wall", 1, 7, {15, 1, 0, 1, 0, 1, 0, 1, 0, 1, 7}, {W, W, W, M, M, M, M, M}, 7},
        {"wide gapped walk past the left wall skips column 1", 1, 3, {15, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3},
         {W, M, M, M, M, M, W, W}, 3},
        {"high speed: 21..40 empty", 1, 5, {40, 5}, {E, E, E, E, E, E, E, E}, 5},
        {"blitz: 11..15 gapped", 2, 4, {15, 0, 1, 1, 4}, {W, W, W, E, M, W, W, W}, 4},
        {"blitz: 16..50 empty", 2, 4, {16, 4}, {E, E, E, E, E, E, E, E}, 4},
        {"mixed, taken at once", 0, 1, {31, 2, 1, 1, 0, 3, 0, 2, 0, 3, 1, 2, 0, 1, 1, 1},
         {M, R, W, E, E, M, E, M}, 1},
        // The first attempt walls column 1 in; the walls and the mirror are used
        // up, so the second attempt is all coins.
        {"mixed, a second attempt of coins", 0, 1,
         {100, 0, 0, 1, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 0, 1, 1, 0, 0, 1, 3, 0, 3, 0, 3, 0, 3, 0, 3, 0, 1},
         {M, E, M, E, E, E, E, E}, 1},
        {"a variant of no rule set: full", 9, 4, {90, 4, 4}, {M, M, M, M, M, M, M, M}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartEndless(c.variant < 8 ? c.variant : 0);
        EndlessVariant = static_cast<uint8_t>(c.variant);
        EndlessDropColumn = c.dropColumn;
        EndlessRowLogIndex = 0;
        Script(c.draws);
        GenerateEndlessRow();
        ExpectScriptUsedUp();
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(FieldCells[0][k + 1].tile, c.row[k]) << "cell " << k;
            EXPECT_EQ(EndlessRowLog[0][k], c.row[k]) << "cell " << k;
        }
        EXPECT_EQ(FieldCells[0][0].tile, TILE_WALL);
        EXPECT_EQ(FieldCells[0][9].tile, TILE_WALL);
        EXPECT_EQ(EndlessRowLogIndex, 1);
        EXPECT_EQ(EndlessDropColumn, c.dropAfter);
    }
}

TEST_F(EndlessRows, TwoShaftsGetTheSameRowTenColumnsOn) {
    StartEndless(ENDLESS_STANDARD, 2);
    ASSERT_EQ(EndlessSharedField, 0);
    EndlessDropColumn = 2;
    Script({15, 1, 1, 2});
    GenerateEndlessRow();
    for (int k = 0; k < 8; ++k) EXPECT_EQ(FieldCells[0][k + 11].tile, FieldCells[0][k + 1].tile);
    EXPECT_EQ(FieldCells[0][10].tile, TILE_WALL);
}

TEST_F(EndlessRows, AWalkerNeedsFloorAndFallsBackToAWarper) {
    for (int variant : {ENDLESS_STANDARD, ENDLESS_HIGH_SPEED}) {
        StartEndless(variant);
        const int index = KindIndexOf(variant, ENEMY_CAT_WALKER);
        if (index < 0) continue;
        const int kind = EndlessEnemyKinds[variant][index];
        SCOPED_TRACE(testing::Message() << "variant " << variant << " kind " << kind);
        // No floor under row 0: a hundred tests fail, then a warper facing left.
        std::vector<int> draws = {index, FirstAllowedDirection(kind), 2};
        for (int t = 0; t < 100; ++t) draws.push_back(2);
        draws.push_back(1);
        Script(draws);
        SpawnEndlessEnemy();
        ExpectScriptUsedUp();
        const int warper = variant == ENDLESS_HIGH_SPEED ? 25 : 24;
        int x = -1;
        EXPECT_EQ(ActiveEnemyOfKind(warper, &x), 1);
        EXPECT_EQ(x, 3 * 32);
        EXPECT_EQ(SpawnLog[0].Kind, warper);
        EXPECT_EQ(SpawnLog[0].Direction, DIR_LEFT);
        EXPECT_EQ(SpawnLog[0].Column, 2);
        EXPECT_EQ(SpawnLog[0].Row, 0);

        // A floor under column 5: the second test finds it.
        ClearEnemies();
        SpawnLogIndex = 0;
        SetCellTile(5, 1, TILE_WALL);
        Script({index, FirstAllowedDirection(kind), 0, 4});
        SpawnEndlessEnemy();
        ExpectScriptUsedUp();
        EXPECT_EQ(ActiveEnemyOfKind(kind, &x), 1);
        EXPECT_EQ(x, 5 * 32);
        EXPECT_EQ(SpawnLog[0].Kind, kind);
    }
}

TEST_F(EndlessRows, ATurretNeverFacesDownAndBacksOntoAWall) {
    StartEndless(ENDLESS_BLITZ_STORM);
    const int index = KindIndexOf(ENDLESS_BLITZ_STORM, ENEMY_CAT_TURRET);
    ASSERT_GE(index, 0);
    const int kind = EndlessEnemyKinds[ENDLESS_BLITZ_STORM][index];
    ASSERT_TRUE(EnemyKinds[kind].AllowedDirections[DIR_DOWN]);
    // Down is drawn, redrawn twice, then right; column 5 has no wall on its
    // left, column 0's wall backs column 1.
    Script({index, DIR_DOWN, 4, DIR_DOWN, DIR_RIGHT, 0});
    SpawnEndlessEnemy();
    ExpectScriptUsedUp();
    EXPECT_EQ(SpawnLog[0].Direction, DIR_RIGHT);
    EXPECT_EQ(SpawnLog[0].Column, 0);
    EXPECT_EQ(ActiveEnemyOfKind(kind), 1);
}

TEST_F(EndlessRows, ADropLandsTwiceInTwoShaftsAndBreaksTheBlockWhereItArrives) {
    StartEndless(ENDLESS_STANDARD, 2);
    int index = -1;
    for (int i = 0; i < 8 && index < 0; ++i) {
        const int c = EnemyKinds[EndlessEnemyKinds[0][i]].Category;
        if (c != ENEMY_CAT_WALKER && c != ENEMY_CAT_TURRET && c != ENEMY_CAT_GUNNER) index = i;
    }
    ASSERT_GE(index, 0);
    const int kind = EndlessEnemyKinds[0][index];
    SetCellTile(4, 0, TILE_MAGIC_BLOCK);
    SetCellTile(14, 0, TILE_MAGIC_BLOCK);
    Script({index, FirstAllowedDirection(kind), 3});
    SpawnEndlessEnemy();
    ExpectScriptUsedUp();
    EXPECT_EQ(ActiveEnemyOfKind(kind), 2);
    EXPECT_EQ(FieldCells[0][4].tile, TILE_EMPTY);
    EXPECT_EQ(FieldCells[0][14].tile, TILE_EMPTY);
    EXPECT_EQ(SpawnLogIndex, 1);
}

TEST_F(EndlessRows, ItemsLieHiddenInBlocksComeTwiceInTwoShaftsAndNoMedalsInASharedOne) {
    struct Case {
        int variant, players, kind;
        std::vector<int> xs;   // where the items lie
    } cases[] = {
        {0, 1, PICKUP_HEART, {96}},
        {0, 2, PICKUP_HEART, {96, 416}},
        {0, 2, PICKUP_MEDAL, {96, 416}},
        {4, 2, PICKUP_MEDAL, {}},
        {4, 2, PICKUP_SAND, {96}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "variant " << c.variant << " kind " << c.kind);
        StartEndless(c.variant, c.players);
        SetCellTile(3, 0, TILE_MAGIC_BLOCK);
        SetCellTile(8, 0, TILE_WALL);   // the first draw lands on a wall and is drawn again
        EndlessRowCount = 7;
        EndlessItemPattern[7] = c.kind;
        Script({7, 2});
        DropEndlessItem();
        ExpectScriptUsedUp();
        std::vector<int> xs;
        for (const PickupSlot& p : Pickups)
            if (p.active) {
                xs.push_back(p.x);
                EXPECT_EQ(p.hidden, 1);
                EXPECT_EQ(p.y, 0);
            }
        EXPECT_EQ(xs, c.xs);
        EXPECT_EQ(EndlessRowCount, 8);   // the row counts toward the pattern either way
        EXPECT_EQ(EndlessItemLog[0].Kind, c.kind);
        EXPECT_EQ(EndlessItemLog[0].Column, 2);
    }
}

TEST_F(EndlessRows, APatternHoldsItsRuleSetsItemsAndMedalsElsewhere) {
    struct Case {
        int variant, blue, purple, heart, sand;
    } cases[] = {{0, 4, 1, 2, 2}, {1, 2, 1, 2, 6}, {2, 3, 1, 2, 1}, {3, 6, 2, 2, 2}};
    for (const Case& c : cases) {
        SeedRandom(static_cast<uint32_t>(c.variant + 3));
        EndlessVariant = static_cast<uint8_t>(c.variant);
        BuildEndlessItemPattern();
        int n[PICKUP_KIND_COUNT] = {};
        for (int32_t kind : EndlessItemPattern) ++n[kind];
        EXPECT_EQ(n[PICKUP_BLUE_ORB], c.blue);
        EXPECT_EQ(n[PICKUP_PURPLE_ORB], c.purple);
        EXPECT_EQ(n[PICKUP_HEART], c.heart);
        EXPECT_EQ(n[PICKUP_SAND], c.sand);
        EXPECT_EQ(n[PICKUP_MEDAL], 50 - c.blue - c.purple - c.heart - c.sand);
    }
    // The shared towers' values leave the pattern as it is.
    int32_t before[ENDLESS_PATTERN_ROWS];
    std::memcpy(before, EndlessItemPattern, sizeof before);
    EndlessVariant = 6;
    BuildEndlessItemPattern();
    EXPECT_EQ(std::memcmp(before, EndlessItemPattern, sizeof before), 0);
}

TEST_F(EndlessRows, FullLogsStopLoggingWhileRowsDropsAndItemsGoOn) {
    StartEndless(ENDLESS_STANDARD);
    SeedRandom(8);
    EndlessRowLogIndex = ENDLESS_LOG_ENTRIES - 1;
    EndlessItemLogIndex = ENDLESS_LOG_ENTRIES - 1;
    SpawnLogIndex = SPAWN_LOG_ENTRIES - 1;
    uint8_t firstRow[8] = {};
    for (int row = 0; row < 3; ++row) {
        const int enemies = EnemyCount;
        EndlessRowsUntilEnemy = 0;
        ScrollEndlessStage();
        EXPECT_EQ(EnemyCount, enemies + 1);
        EXPECT_EQ(EndlessRowCount, row + 1);
        if (row == 0) std::memcpy(firstRow, EndlessNewRow, sizeof firstRow);
    }
    EXPECT_EQ(EndlessRowLogIndex, ENDLESS_LOG_ENTRIES);
    EXPECT_EQ(EndlessItemLogIndex, ENDLESS_LOG_ENTRIES);
    EXPECT_EQ(SpawnLogIndex, SPAWN_LOG_ENTRIES);
    // The last entry is the first row made at the limit; the later ones went unlogged.
    EXPECT_EQ(std::memcmp(EndlessRowLog[ENDLESS_LOG_ENTRIES - 1], firstRow, 8), 0);
}

// Playback reads rows, drops and items from the logs (the drop column is still
// drawn, from an unlogged draw that changes nothing) and never past their counts.
TEST_F(EndlessRows, PlaybackReadsTheLogsUpToTheirCountsAndNoFurther) {
    StartEndless(ENDLESS_STANDARD);
    GameType = GAME_REPLAY;
    const uint8_t logged[2][8] = {{W, M, 200, E, E, E, M, W}, {E, E, E, E, E, E, E, E}};
    std::memcpy(EndlessRowLog, logged, sizeof logged);
    EndlessItemLog[0] = {PICKUP_HEART, 4};
    SpawnLog[0] = SpawnRecord{5, 0, 24, DIR_LEFT};
    ReplayRowCount = 2;
    ReplayItemCount = 1;
    ReplaySpawnCount = 1;
    EndlessDropColumn = 6;
    Script({6, 4});   // the drop column of each row; nothing else may draw
    GenerateEndlessRow();
    SpawnEndlessEnemy();
    DropEndlessItem();
    const uint8_t expected[8] = {W, M, E, E, E, E, M, W};   // an id naming no tile is empty
    for (int k = 0; k < 8; ++k) EXPECT_EQ(FieldCells[0][k + 1].tile, expected[k]);
    EXPECT_EQ(ActiveEnemyOfKind(24), 1);
    ASSERT_TRUE(Pickups[0].active);
    EXPECT_EQ(Pickups[0].x, 5 * 32);
    EXPECT_EQ(EndlessLogsExhausted, 0);
    GenerateEndlessRow();
    ExpectScriptUsedUp();
    EXPECT_EQ(EndlessLogsExhausted, 0);

    // One more of each: nothing is read, nothing comes, and playback ends.
    ScriptRandomDraws(nullptr, 0);
    SpawnEndlessEnemy();
    DropEndlessItem();
    EXPECT_EQ(EnemyCount, 1);
    EXPECT_EQ(SpawnLogIndex, 1);
    EXPECT_EQ(EndlessItemLogIndex, 1);
    EXPECT_EQ(EndlessLogsExhausted, 1);
    GenerateEndlessRow();
    EXPECT_EQ(EndlessRowLogIndex, 2);
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(FieldCells[0][k].tile, TILE_EMPTY);
    UpdateEndlessMode();
    EXPECT_EQ(PlayFrozen, PLAY_STOPPED);
    EXPECT_EQ(TransitionTargetScreen, SCREEN_MUSEUM);
    TransitionState = TRANSITION_NONE;
}

// Many rows from seeds: whatever is drawn, the shaft stays walled, every row
// has a cell to drop into, and the maps agree with the cells.
TEST_F(EndlessRows, SeededRowsKeepTheShaftOpen) {
    for (int variant = 0; variant < ENDLESS_RULE_SETS; ++variant)
        for (uint32_t seed : {3u, 99u}) {
            SCOPED_TRACE(testing::Message() << "variant " << variant << " seed " << seed);
            StartEndless(variant);
            SeedRandom(seed);
            for (int row = 0; row < 120; ++row) {
                ScrollEndlessStage();
                int open = 0;
                for (int c = 1; c <= 8; ++c) {
                    const int t = FieldCells[0][c].tile;
                    ASSERT_TRUE(t == W || t == M || t == E || t == R) << t;
                    open += TileKindProps[t].replaceable;
                }
                ASSERT_GE(open, 1);
                ASSERT_EQ(FieldCells[0][0].tile, TILE_WALL);
                ASSERT_EQ(FieldCells[0][9].tile, TILE_WALL);
                ASSERT_GE(EndlessDropColumn, 1);
                ASSERT_LE(EndlessDropColumn, 8);
                ASSERT_LT(EndlessRowCount, ENDLESS_PATTERN_ROWS);
                for (const EnemySlot& e : Enemies) ASSERT_TRUE(!e.Active || e.Y < FIELD_HEIGHT);
            }
            EXPECT_TRUE(CheckFieldMapsConsistent());
            EXPECT_EQ(EndlessRowLogIndex, 120);
            EXPECT_EQ(EndlessItemLogIndex, 120);
            EXPECT_GE(SpawnLogIndex, 120 / 4);   // an enemy at least every fourth row
        }
}

}  // namespace
