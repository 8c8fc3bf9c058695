// The rows, enemies and items that endless play brings in at the top: a row by
// one of five random patterns, the drop column the walls leave open, an enemy
// placed to suit its kind, and an item by a pattern of 50 rows. Live play logs
// each decision; playback reads them back and never beyond what was logged.
#include "modes/endless.h"

#include <cstring>

#include "enemies/enemy_pool.h"
#include "files/replay_file.h"
#include "modes/survival.h"
#include "platform/kit.h"
#include "play/field.h"
#include "play/pickups.h"
#include "play/run_state.h"
#include "shell/frame_loop.h"

uint8_t EndlessNewRow[ENDLESS_ROW_CELLS];
int32_t EndlessDropColumn = 1;
int32_t EndlessItemPattern[ENDLESS_PATTERN_ROWS];
struct EndlessItemDrop EndlessItemDrop;
uint8_t EndlessLogsExhausted = 0;

const uint8_t EndlessEnemyKinds[ENDLESS_RULE_SETS][8] = {
    {0, 4, 8, 8, 16, 20, 21, 24},
    {1, 5, 40, 17, 21, 22, 25, 25},
    {20, 20, 20, 20, 20, 21, 21, 22},
    {8, 8, 8, 16, 20, 20, 45, 24},
};

const uint8_t EndlessPatternItems[ENDLESS_RULE_SETS][4] = {
    {4, 1, 2, 2},
    {2, 1, 2, 6},
    {3, 1, 2, 1},
    {6, 2, 2, 2},
};

namespace {

enum RowPattern { ROW_FULL, ROW_GAPPED, ROW_WIDE_GAPPED, ROW_EMPTY, ROW_MIXED };

// Redraws "until it fits" give up after this many tries and take a fallback
// that the logs carry like any other decision.
constexpr int MAX_DRAWS = 10000;
constexpr int PLACEMENT_TESTS = 100;
constexpr int FIRST_COLUMN = 1;
constexpr int LAST_COLUMN = ENDLESS_ROW_CELLS;

bool IsPlayback() {
    return GameType == GAME_REPLAY;
}

bool TwoShafts() {
    return PlayerCount == 2 && EndlessSharedField == 0;
}

bool IsTileReplaceable(int tile) {
    return tile >= 0 && tile < TILE_KIND_COUNT && TileKindProps[tile].replaceable == 1;
}

bool IsTileBreakable(int tile) {
    return tile >= 0 && tile < TILE_KIND_COUNT && TileKindProps[tile].breakable == 1;
}

bool IsTileSolidKind(int tile) {
    return tile >= 0 && tile < TILE_KIND_COUNT && TileKindProps[tile].solid == 1;
}

bool IsReplaceableAt(int column, int row) {
    return IsTileReplaceable(GetCellTile(column, row));
}

// The count of entries a log may be read at in playback.
int32_t ReadableEntries(int32_t stored) {
    return stored < 0 ? 0 : (stored > ENDLESS_LOG_ENTRIES ? ENDLESS_LOG_ENTRIES : stored);
}

uint8_t Coin() {
    return GetRandom(1) == 1 ? TILE_MAGIC_BLOCK : TILE_EMPTY;
}

RowPattern PatternFor(int rules, int r) {
    if (r <= 10) return ROW_FULL;
    switch (rules) {
    case ENDLESS_STANDARD:
    case ENDLESS_CHAOS: return r <= 20 ? ROW_GAPPED : r <= 30 ? ROW_EMPTY : ROW_MIXED;
    case ENDLESS_HIGH_SPEED: return r <= 20 ? ROW_WIDE_GAPPED : r <= 40 ? ROW_EMPTY : ROW_MIXED;
    case ENDLESS_BLITZ_STORM: return r <= 15 ? ROW_GAPPED : r <= 50 ? ROW_EMPTY : ROW_MIXED;
    default: return ROW_FULL;
    }
}

int OpenCellIndex() {
    const int d = EndlessDropColumn - 1;
    return d < 0 ? 0 : (d > ENDLESS_ROW_CELLS - 1 ? ENDLESS_ROW_CELLS - 1 : d);
}

void FillRow(uint8_t tile) {
    std::memset(EndlessNewRow, tile, sizeof EndlessNewRow);
}

void PutCoin(int cell) {
    const uint8_t coin = Coin();
    if (cell >= 0 && cell < ENDLESS_ROW_CELLS) EndlessNewRow[cell] = coin;
}

void MakeGappedWall() {
    FillRow(TILE_WALL_E);
    const int d = OpenCellIndex();
    PutCoin(d);
    const int r2 = GetRandom(1);
    if (d <= 1) {
        EndlessNewRow[d + 1] = r2 == 1 ? TILE_MAGIC_BLOCK : TILE_EMPTY;
    } else if (d >= 7) {
        EndlessNewRow[d - 1] = r2 == 1 ? TILE_MAGIC_BLOCK : TILE_EMPTY;
    } else {
        PutCoin(r2 == 0 ? d - 1 : d + 1);
    }
}

void MakeWideGappedWall() {
    FillRow(TILE_WALL_E);
    const int d = OpenCellIndex();
    PutCoin(d);
    if (d <= 1) {
        for (int k = 1; k <= 3; ++k) PutCoin(d + k);
        return;
    }
    if (d >= 7) {
        for (int k = 1; k <= 3; ++k) PutCoin(d - k);
        return;
    }
    int left = d, right = d;
    for (int step = 0; step < 4; ++step) {
        if (GetRandom(1) == 0) {
            ++right;
            PutCoin(right <= 7 ? right : d - (right - 7));
        } else {
            --left;
            PutCoin(left >= 1 ? left : d + 1 - left);
        }
    }
}

void WriteAttempt() {
    for (int k = 0; k < ENDLESS_ROW_CELLS; ++k) FieldCells[0][k + 1].tile = EndlessNewRow[k];
}

bool IsDropColumnReachable() {
    const int c = EndlessDropColumn;
    if (c < FIRST_COLUMN || c > LAST_COLUMN) return false;
    return IsReplaceableAt(c, 0) && (IsReplaceableAt(c - 1, 0) || IsReplaceableAt(c + 1, 0));
}

// Walls and the mirror are counted over all attempts, so later attempts of a
// crowded row are coins only and the drop column is soon reachable.
void MakeMixedRow() {
    int walls = 0, mirrors = 0;
    for (int attempt = 0; attempt < MAX_DRAWS; ++attempt) {
        for (int k = 0; k < ENDLESS_ROW_CELLS; ++k) {
            const int t = GetRandom(3);
            if (t == 0 && walls <= 1) {
                EndlessNewRow[k] = TILE_WALL_E;
                ++walls;
            } else if (t == 1 && mirrors == 0) {
                EndlessNewRow[k] = TILE_MIRROR;
                ++mirrors;
            } else {
                EndlessNewRow[k] = Coin();
            }
        }
        WriteAttempt();
        if (IsDropColumnReachable()) return;
    }
    FillRow(TILE_EMPTY);
}

void DrawNewRow() {
    const int rules = EndlessRuleSetOf(EndlessVariant);
    switch (PatternFor(rules, GetRandom(100))) {
    case ROW_FULL:
        FillRow(TILE_MAGIC_BLOCK);
        PickEndlessDropColumn();   // on the row still in the field
        break;
    case ROW_GAPPED: MakeGappedWall(); break;
    case ROW_WIDE_GAPPED: MakeWideGappedWall(); break;
    case ROW_EMPTY: FillRow(TILE_EMPTY); break;
    case ROW_MIXED: MakeMixedRow(); break;
    }
}

// False when the log holds no more rows (an empty row comes in instead).
bool ReadLoggedRow() {
    if (EndlessRowLogIndex >= ReadableEntries(ReplayRowCount)) {
        EndlessLogsExhausted = 1;
        FillRow(TILE_EMPTY);
        return false;
    }
    std::memcpy(EndlessNewRow, EndlessRowLog[EndlessRowLogIndex], sizeof EndlessNewRow);
    // A tile id from a file that names no tile is an empty cell.
    for (uint8_t& tile : EndlessNewRow)
        if (tile >= TILE_KIND_COUNT) tile = TILE_EMPTY;
    return true;
}

void PutRowTile(int column, uint8_t tile) {
    FieldCell& cell = FieldCells[0][column];
    cell.tile = tile;
    cell.animTimer = 0;
    cell.animFrame = TileAnimFrames[StageTileSet()][tile][0].firstFrame;
}

// A row-0 column drawn until its tile can be replaced; without one, the
// first such column, else the last draw.
int DrawReplaceableColumn(int offset) {
    int c = 0;
    for (int tries = 0; tries < MAX_DRAWS; ++tries) {
        c = GetRandom(7);
        if (IsReplaceableAt(c + offset, 0)) return c;
    }
    for (int k = 0; k < ENDLESS_ROW_CELLS; ++k)
        if (IsReplaceableAt(k + offset, 0)) return k;
    return c;
}

void TakeNewColumn() {
    PendingSpawn.Column = static_cast<uint8_t>(GetRandom(7));
    PendingSpawn.Row = 0;
}

int DrawAllowedDirection(const EnemyKind& k) {
    for (int tries = 0; tries < MAX_DRAWS; ++tries) {
        const int d = GetRandom(3);
        if (k.AllowedDirections[d] != 0) return d;
    }
    for (int d = 0; d < 4; ++d)
        if (k.AllowedDirections[d] != 0) return d;
    return 0;
}

// Up to `limit` tests of the column, each failure taking a new one; false
// when every test failed.
template <typename Accept>
bool SearchColumn(int limit, Accept accept) {
    for (int test = 0; test < limit; ++test) {
        if (accept(PendingSpawn.Column)) return true;
        TakeNewColumn();
    }
    return false;
}

void PlaceTurret() {
    for (int tries = 0; tries < MAX_DRAWS && PendingSpawn.Direction == DIR_DOWN; ++tries)
        PendingSpawn.Direction = static_cast<uint8_t>(GetRandom(3));
    if (PendingSpawn.Direction == DIR_DOWN) PendingSpawn.Direction = DIR_UP;
    bool placed = false;
    switch (PendingSpawn.Direction) {
    case DIR_UP:
        placed = SearchColumn(PLACEMENT_TESTS, [](int c) { return !IsReplaceableAt(c + 1, 1) && IsReplaceableAt(c + 1, 0); });
        break;
    case DIR_RIGHT:
        // Every row has a replaceable cell and the walls close every run, so these end.
        placed = SearchColumn(MAX_DRAWS, [](int c) { return !IsReplaceableAt(c, 0) && IsReplaceableAt(c + 1, 0); });
        break;
    default:
        placed = SearchColumn(MAX_DRAWS, [](int c) { return !IsReplaceableAt(c + 2, 0) && IsReplaceableAt(c + 1, 0); });
        break;
    }
    if (!placed) MakeRoomForEndlessEnemy(1);
}

void DrawEnemyDrop() {
    const int rules = EndlessRuleSetOf(EndlessVariant);
    const int kind = EndlessEnemyKinds[rules < 0 ? ENDLESS_STANDARD : rules][GetRandom(7)];
    const EnemyKind& k = EnemyKinds[kind];
    PendingSpawn.Kind = static_cast<uint8_t>(kind);
    PendingSpawn.Direction = static_cast<uint8_t>(DrawAllowedDirection(k));
    PendingSpawn.Column = static_cast<uint8_t>(DrawReplaceableColumn(1));
    PendingSpawn.Row = 0;
    switch (k.Category) {
    case ENEMY_CAT_WALKER:
        if (!SearchColumn(PLACEMENT_TESTS, [](int c) { return IsTileSolidKind(GetCellTile(c + 1, 1)) && IsReplaceableAt(c + 1, 0); }))
            MakeRoomForEndlessEnemy(1);
        break;
    case ENEMY_CAT_TURRET:
    case ENEMY_CAT_GUNNER: PlaceTurret(); break;
    default: break;
    }
}

void SpawnDropAt(int column) {
    SpawnEnemy(PendingSpawn.Kind, PendingSpawn.Direction, column * CELL_SIZE, PendingSpawn.Row * CELL_SIZE, 0, 0, 0,
               -1, 0);
    DestroyBlockAt(column, PendingSpawn.Row);
}

void SpawnItemAt(int column, bool hidden) {
    SpawnPickup(EndlessItemDrop.Kind, column * CELL_SIZE, 0, hidden ? 1 : 0);
}

}  // namespace

bool IsEndlessPlaybackExhausted() {
    return EndlessLogsExhausted == 1;
}

void GenerateEndlessRow() {
    bool made = true;
    if (IsPlayback()) made = ReadLoggedRow();
    else DrawNewRow();
    if (made && EndlessRowLogIndex >= 0 && EndlessRowLogIndex < ENDLESS_LOG_ENTRIES)
        std::memcpy(EndlessRowLog[EndlessRowLogIndex++], EndlessNewRow, sizeof EndlessNewRow);
    for (int k = 0; k < ENDLESS_ROW_CELLS; ++k) {
        PutRowTile(k + 1, EndlessNewRow[k]);
        if (TwoShafts()) PutRowTile(k + 1 + ENDLESS_SECOND_SHAFT, EndlessNewRow[k]);
    }
    PickEndlessDropColumn();
}

void PickEndlessDropColumn() {
    const int d = EndlessDropColumn;
    bool candidate[FIELD_COLUMNS] = {};
    if (d >= 0 && d < FIELD_COLUMNS) candidate[d] = true;
    if (d >= FIRST_COLUMN && d <= LAST_COLUMN) {
        // The unbroken replaceable run of row 0 on each side of d.
        for (int c = d; c <= LAST_COLUMN && IsReplaceableAt(c, 0); ++c) candidate[c] = true;
        for (int c = d; c >= FIRST_COLUMN && IsReplaceableAt(c, 0); --c) candidate[c] = true;
    }
    for (int tries = 0; tries < MAX_DRAWS; ++tries) {
        const int c = GetRandom(9);
        if (candidate[c]) {
            EndlessDropColumn = c;
            return;
        }
    }
}

void SpawnEndlessEnemy() {
    if (IsPlayback()) {
        if (SpawnLogIndex >= ReadableEntries(ReplaySpawnCount)) {
            EndlessLogsExhausted = 1;
            return;
        }
        PendingSpawn = SpawnLog[SpawnLogIndex];
    } else {
        DrawEnemyDrop();
    }
    if (SpawnLogIndex >= 0 && SpawnLogIndex < SPAWN_LOG_ENTRIES) SpawnLog[SpawnLogIndex++] = PendingSpawn;
    // A logged drop outside the shaft or facing no direction (a broken replay) places nothing.
    if (PendingSpawn.Column >= ENDLESS_ROW_CELLS || PendingSpawn.Row >= FIELD_ROWS || PendingSpawn.Direction > 3) return;
    SpawnDropAt(PendingSpawn.Column + 1);
    if (TwoShafts()) SpawnDropAt(PendingSpawn.Column + 1 + ENDLESS_SECOND_SHAFT);
}

void MakeRoomForEndlessEnemy(int32_t offset) {
    PendingSpawn.Kind = EndlessRuleSetOf(EndlessVariant) == ENDLESS_HIGH_SPEED ? 25 : 24;
    PendingSpawn.Direction = GetRandom(1) == 1 ? DIR_LEFT : DIR_RIGHT;
    if (IsReplaceableAt(PendingSpawn.Column + offset, PendingSpawn.Row)) return;
    PendingSpawn.Column = static_cast<uint8_t>(DrawReplaceableColumn(offset));
    PendingSpawn.Row = 0;
}

void DropEndlessItem() {
    bool skip = false;
    if (IsPlayback()) {
        if (EndlessItemLogIndex >= ReadableEntries(ReplayItemCount)) {
            EndlessLogsExhausted = 1;
            skip = true;
        } else {
            EndlessItemDrop = EndlessItemLog[EndlessItemLogIndex];
        }
    } else {
        const int row = EndlessRowCount >= 0 && EndlessRowCount < ENDLESS_PATTERN_ROWS ? EndlessRowCount : 0;
        EndlessItemDrop.Kind = static_cast<uint8_t>(EndlessItemPattern[row]);
        EndlessItemDrop.Column = static_cast<uint8_t>(DrawReplaceableColumn(1));
    }
    if (!skip && EndlessItemLogIndex >= 0 && EndlessItemLogIndex < ENDLESS_LOG_ENTRIES)
        EndlessItemLog[EndlessItemLogIndex++] = EndlessItemDrop;
    // An item of a broken replay outside the shaft is not placed.
    if (!skip && EndlessItemDrop.Column < ENDLESS_ROW_CELLS) {
        const int column = EndlessItemDrop.Column + 1;
        const bool hidden = IsTileBreakable(GetCellTile(column, 0));
        if (EndlessSharedField == 1) {
            if (EndlessItemDrop.Kind != PICKUP_MEDAL) SpawnItemAt(column, hidden);   // no medals in a shared shaft
        } else {
            SpawnItemAt(column, hidden);
            if (PlayerCount == 2) SpawnItemAt(column + ENDLESS_SECOND_SHAFT, hidden);
        }
    }
    ++EndlessRowCount;
}

void BuildEndlessItemPattern() {
    if (EndlessVariant > 3) return;
    for (int32_t& item : EndlessItemPattern) item = PICKUP_MEDAL;
    constexpr int kinds[4] = {PICKUP_BLUE_ORB, PICKUP_PURPLE_ORB, PICKUP_HEART, PICKUP_SAND};
    for (int i = 0; i < 4; ++i)
        for (int n = 0; n < EndlessPatternItems[EndlessVariant][i]; ++n) {
            int entry = GetRandom(ENDLESS_PATTERN_ROWS - 1);
            for (int tries = 0; tries < MAX_DRAWS && EndlessItemPattern[entry] != PICKUP_MEDAL; ++tries)
                entry = GetRandom(ENDLESS_PATTERN_ROWS - 1);
            EndlessItemPattern[entry] = kinds[i];
        }
}
