// Cell operations: every change of a cell rewrites its solid flag and its
// 32 x 32 collision pixels in the same step.
#include <cstring>

#include "enemies/direction.h"
#include "enemies/enemy_pool.h"
#include "enemies/shots.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/pickups.h"
#include "play/player.h"
#include "shell/frame_loop.h"
#include "shell/sound.h"

// Holds the field in parallel forms: a tile id and animation counters per cell, a solid flag per
// cell, and a tile and solid flag for every pixel. SetCellTile and TryRegrowBombBlock both write
// through PutCellTile, which keeps the three in step; OpenGoalDoors alone writes only the tile id.
// Breaking a block empties its cell, then reveals pickups and, for a bomb block, fires blasts,
// while hitting a switch flips tiles across the whole field. The arrays are indexed [row][column],
// but the functions take column first.
FieldCell FieldCells[FIELD_ROWS][FIELD_COLUMNS];
int32_t SolidCells[FIELD_ROWS][FIELD_COLUMNS];
CollisionPixel CollisionMap[FIELD_HEIGHT][FIELD_WIDTH];
int32_t OccupancyGrid[FIELD_HEIGHT][FIELD_WIDTH];
BombRegrowSlot BombRegrowSlots[FIELD_ROWS][FIELD_COLUMNS];

// Indexed by tile id, so the rows must stay in the order of the ids. A missing row at the end
// would be zero-filled and its tile would count as not solid.
const TileKindProp TileKindProps[TILE_KIND_COUNT] = {
    {1, 0, 0, 0},  // empty
    {0, 1, 0, 1},  // wall
    {1, 0, 1, 1},  // magic block
    {1, 1, 0, 0},  // mirror
    {0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1},  // spikes
    {1, 1, 0, 0}, {1, 1, 0, 0},                              // doors
    {1, 0, 1, 1},                                            // bomb block
    {0, 1, 0, 1}, {1, 1, 0, 0},                              // gate 1 on, off
    {0, 1, 0, 1}, {1, 1, 0, 0},                              // gate 2
    {0, 1, 0, 1}, {1, 1, 0, 0},                              // gate 3
    {1, 1, 0, 0}, {1, 1, 0, 0}, {1, 1, 0, 0}, {1, 1, 0, 0}, {1, 1, 0, 0}, {1, 1, 0, 0},  // switches
    {0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1},  // other walls
    {0, 1, 0, 1},                                            // invisible wall
    {1, 1, 0, 0}, {1, 1, 0, 0},                              // candles
};

namespace {

bool InField(int column, int row) {
    return column >= 0 && column < FIELD_COLUMNS && row >= 0 && row < FIELD_ROWS;
}

// Column 2, row 1 covers x 64 to 95 and y 32 to 63. There is no bounds check, so callers must pass
// a cell inside the field.
void FillCellPixels(int column, int row, int tile, int solid) {
    const CollisionPixel pixel{tile, solid};
    for (int y = row * CELL_SIZE; y < (row + 1) * CELL_SIZE; ++y) {
        CollisionPixel* line = &CollisionMap[y][column * CELL_SIZE];
        for (int x = 0; x < CELL_SIZE; ++x) line[x] = pixel;
    }
}

// Tile, solid flag and pixels together; the animation counters are the caller's.
void PutCellTile(int column, int row, int tile) {
    int solid = IsTileSolid(tile) ? 1 : 0;
    FieldCells[row][column].tile = tile;
    SolidCells[row][column] = solid;
    FillCellPixels(column, row, tile, solid);
}

int CellCentre(int index) { return index * CELL_SIZE + 16; }

// The shift rounds down, so x = -1 gives column -1, where a division by 32 would give column 0.
bool PointInCell(int x, int y, int column, int row) {
    return (x >> 5) == column && (y >> 5) == row;
}

// Tests the four corners of the player's box, with y at the feet. That finds every overlapped cell
// only while the box is no larger than a cell. With x = 100 and hitWidth 10 the corners at 90 and
// 110 touch columns 2 and 3.
bool IsPlayerInCell(int p, int column, int row) {
    const PlayerState& pl = Players[p];
    const int xs[2] = {pl.x - pl.hitWidth, pl.x + pl.hitWidth};
    const int ys[2] = {pl.y - pl.hitHeight, pl.y};
    for (int x : xs)
        for (int y : ys)
            if (PointInCell(x, y, column, row)) return true;
    return false;
}

}  // namespace

bool IsTileSolid(int tile) {
    // The range test must come before the lookup; unknown ids count as not solid.
    return tile >= 0 && tile < TILE_KIND_COUNT && TileKindProps[tile].solid == 1;
}

int GetCellTile(int column, int row) {
    return InField(column, row) ? FieldCells[row][column].tile : TILE_EMPTY;
}

// An unknown id becomes empty. The counters restart so that the new tile does not begin in the
// middle of the old tile's animation.
void SetCellTile(int column, int row, int tile) {
    if (!InField(column, row)) return;
    if (tile < 0 || tile >= TILE_KIND_COUNT) tile = TILE_EMPTY;
    FieldCells[row][column].animTimer = 0;
    FieldCells[row][column].animFrame = 0;
    PutCellTile(column, row, tile);
}

// False outside the field, although GetCellTile answers TILE_EMPTY there, so the two are not
// interchangeable.
bool IsCellEmpty(int column, int row) {
    return InField(column, row) && FieldCells[row][column].tile == TILE_EMPTY;
}

bool IsCellMagicBlock(int column, int row) {
    return InField(column, row) && FieldCells[row][column].tile == TILE_MAGIC_BLOCK;
}

bool IsCellSolid(int column, int row) {
    return InField(column, row) && SolidCells[row][column] == 1;
}

bool IsCellWall(int column, int row) {
    // Callers pass cells inside the field; outside answers false rather than reading past it.
    if (!InField(column, row)) return false;
    int tile = FieldCells[row][column].tile;
    // The ranges rely on the spike ids and the other wall ids each being contiguous. Blocks and
    // gates are not walls here, even when solid.
    return tile == TILE_WALL || (tile >= TILE_SPIKES_UP && tile <= TILE_SPIKES_LEFT) ||
           (tile >= TILE_WALL_B && tile <= TILE_INVISIBLE_WALL);
}

// A broken bomb block sets off a blast one cell beyond each side, also
// outside the field (where it vanishes at once).
static void FireBombBlasts(int column, int row) {
    // Each shot starts at the centre of a neighbouring cell: for column 2, row 3 the right one is
    // at (112, 112), the middle of column 3.
    const int x = column * CELL_SIZE, y = row * CELL_SIZE;
    SpawnShot(SHOT_ANIM_EMPTY, 5, x + 48, y + 16, DIR_RIGHT, SHOT_OWNER_NEUTRAL, -1, 0);
    SpawnShot(SHOT_ANIM_EMPTY, 5, x + 16, y - 16, DIR_UP, SHOT_OWNER_NEUTRAL, -1, 0);
    SpawnShot(SHOT_ANIM_EMPTY, 5, x - 16, y + 16, DIR_LEFT, SHOT_OWNER_NEUTRAL, -1, 0);
    SpawnShot(SHOT_ANIM_EMPTY, 5, x + 16, y + 48, DIR_DOWN, SHOT_OWNER_NEUTRAL, -1, 0);
}

void DestroyBlockAt(int column, int row) {
    if (!InField(column, row)) return;
    switch (FieldCells[row][column].tile) {
    case TILE_MAGIC_BLOCK:
        QueueSound(SOUND_SE_BREAK, 100);
        SpawnEffects(0, 1, CellCentre(column), CellCentre(row), 1);
        SetCellTile(column, row, TILE_EMPTY);
        RevealPickupsAtCell(column, row);
        break;
    case TILE_BOMB_BLOCK:
        QueueSound(SOUND_SE_BREAK, 100);
        SpawnEffects(20, 18, CellCentre(column), CellCentre(row), 1);
        SpawnEffects(24, 20, column * CELL_SIZE, CellCentre(row), 4);
        // The cell is emptied before the reveal and the blasts, so whatever they run already finds
        // it empty.
        SetCellTile(column, row, TILE_EMPTY);
        RevealPickupsAtCell(column, row);
        FireBombBlasts(column, row);
        break;
    // Both states of a switch lead to the same call, because the toggle flips in either direction.
    case TILE_SWITCH1_A:
    case TILE_SWITCH1_B:
        ToggleSwitchColour(0);
        break;
    case TILE_SWITCH2_A:
    case TILE_SWITCH2_B:
        ToggleSwitchColour(1);
        break;
    case TILE_SWITCH3_A:
    case TILE_SWITCH3_B:
        ToggleSwitchColour(2);
        break;
    default:
        break;
    }
}

// Returns true only if the block was placed. On false nothing has changed, and DrawStageMap asks
// again on its next running pass. A hidden pickup does not stop the block; it is simply covered
// again.
bool TryRegrowBombBlock(int column, int row) {
    if (!InField(column, row) || FieldCells[row][column].tile != TILE_EMPTY) return false;
    for (int p = 0; p < 2 && p < PlayerCount; ++p)
        if (IsPlayerInCell(p, column, row)) return false;
    if (IsEnemyInCell(column, row)) return false;
    if (IsVisiblePickupInCell(column, row)) return false;
    if (IsCellTakenByPassingShot(column, row)) return false;
    PutCellTile(column, row, TILE_BOMB_BLOCK);
    QueueSound(SOUND_SE_CB, 100);
    SpawnEffects(0, 1, CellCentre(column), CellCentre(row), 1);
    return true;
}

void ToggleSwitchColour(int colour) {
    if (colour < 0 || colour > 2) return;
    // Each colour's ids lie two apart, with the two states adjacent, so colour 2 starts four ids
    // after colour 0.
    const int switchA = TILE_SWITCH1_A + 2 * colour;
    const int gateOn = TILE_GATE1_ON + 2 * colour;
    for (int r = 0; r < FIELD_ROWS; ++r) {
        for (int c = 0; c < FIELD_COLUMNS; ++c) {
            int tile = FieldCells[r][c].tile;
            int next;
            // Each cell flips from its own state, so gates of one colour that start opposite stay
            // opposite.
            if (tile == switchA) next = switchA + 1;
            else if (tile == switchA + 1) next = switchA;
            else if (tile == gateOn) next = gateOn + 1;
            else if (tile == gateOn + 1) next = gateOn;
            else continue;
            SetCellTile(c, r, next);
        }
    }
}

void OpenGoalDoors() {
    // The pixels keep the closed id: nothing reads door ids from them.
    QueueSound(SOUND_SE_KEY, 100);
    for (int r = 0; r < FIELD_ROWS; ++r) {
        for (int c = 0; c < FIELD_COLUMNS; ++c) {
            if (FieldCells[r][c].tile != TILE_DOOR_CLOSED) continue;
            SpawnEffects(14, 12, CellCentre(c), CellCentre(r), 1);
            // The solid flags need no update because both door kinds have the same properties. The
            // animation counters also carry over to the open door.
            FieldCells[r][c].tile = TILE_DOOR_OPEN;
        }
    }
}

// Stops at the first mismatch. The id range is checked first, since a bad id would otherwise pass
// as merely not solid.
bool CheckFieldMapsConsistent() {
    for (int r = 0; r < FIELD_ROWS; ++r) {
        for (int c = 0; c < FIELD_COLUMNS; ++c) {
            const int tile = FieldCells[r][c].tile;
            if (tile < 0 || tile >= TILE_KIND_COUNT) return false;
            const int solid = IsTileSolid(tile) ? 1 : 0;
            // -1 marks an open door, whose pixels may hold either id: closed after OpenGoalDoors,
            // open if SetCellTile placed it.
            if (SolidCells[r][c] != solid) return false;
            // An opened door leaves its pixels at the closed id.
            const int pixelTile = tile == TILE_DOOR_OPEN ? -1 : tile;
            for (int y = r * CELL_SIZE; y < (r + 1) * CELL_SIZE; ++y) {
                for (int x = c * CELL_SIZE; x < (c + 1) * CELL_SIZE; ++x) {
                    const CollisionPixel& px = CollisionMap[y][x];
                    if (px.solid != solid) return false;
                    if (pixelTile >= 0 ? px.tile != pixelTile
                                       : (px.tile != TILE_DOOR_OPEN && px.tile != TILE_DOOR_CLOSED))
                        return false;
                }
            }
        }
    }
    return true;
}
