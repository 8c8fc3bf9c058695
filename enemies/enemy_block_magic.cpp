// An enemy's block spell: a magic block in the cell beside it, or the break
// of what stands there, by the players' own rule of a free cell.
#include "enemies/bosses.h"
#include "enemies/enemy_pool.h"
#include "enemies/generators.h"
#include "enemies/shots.h"
#include "play/field.h"
#include "play/player.h"
#include "play/run_state.h"
#include "shell/frame_loop.h"
#include "shell/sound.h"

namespace {

bool IsPointInCell(int x, int y, int column, int row) {
    return (x >> 5) == column && (y >> 5) == row;
}

bool IsPlayerAlive(int p) {
    return Players[p].lives > 0 || ((BattleActive == 1 || CombatRules == 1) && PlayerHp[p] > 0);
}

bool IsPlayerInCell(int column, int row) {
    for (int p = 0; p < CountPlayersInRun(); ++p) {
        if (!IsPlayerAlive(p)) continue;
        const PlayerState& o = Players[p];
        const int left = o.x - o.hitWidth, right = o.x + o.hitWidth, top = o.y - o.hitHeight;
        if (IsPointInCell(left, top, column, row) || IsPointInCell(right, top, column, row) ||
            IsPointInCell(left, o.y, column, row) || IsPointInCell(right, o.y, column, row))
            return true;
    }
    return false;
}

// The corners of the body box of every other enemy on show (not its feet point).
bool IsOtherEnemyInCell(int caster, int column, int row) {
    for (int slot = 0; slot < ENEMY_SLOTS; ++slot) {
        const EnemySlot& e = Enemies[slot];
        if (slot == caster || e.Active != 1 || e.Shown != 1) continue;
        if (e.Kind < 0 || e.Kind >= ENEMY_KIND_COUNT) continue;
        const EnemyKind& k = EnemyKinds[e.Kind];
        const int left = e.X - k.HalfWidth, right = e.X + k.HalfWidth, top = e.Y - k.Height;
        if (IsPointInCell(left, top, column, row) || IsPointInCell(right, top, column, row) ||
            IsPointInCell(left, e.Y, column, row) || IsPointInCell(right, e.Y, column, row))
            return true;
    }
    return false;
}

bool IsGeneratorInCell(int column, int row) {
    for (const GeneratorSlot& g : Generators)
        if (g.Active == 1 && g.X / CELL_SIZE == column && g.Y / CELL_SIZE == row) return true;
    return false;
}

}  // namespace

void CreateBlockByEnemy(int32_t slot, int32_t x, int32_t y, int32_t side) {
    QueueSound(SOUND_SE_CB, 100);
    if (side != 0 && side != 1) return;
    if (slot < 0 || slot >= ENEMY_SLOTS) return;
    const int column = (side == 0 ? x + 34 : x - 34) >> 5;
    const int row = (y - 16) >> 5;
    if (column < 0 || column >= FIELD_COLUMNS || row < 0 || row >= FIELD_ROWS) return;

    if (FieldCells[row][column].tile != TILE_EMPTY) {
        DestroyBlockAt(column, row);
        return;
    }
    if (IsPlayerInCell(column, row) || IsOtherEnemyInCell(slot, column, row) || IsCellHeldByShot(column, row) ||
        IsGeneratorInCell(column, row))
        return;

    // The tile's animation counters stay as they were.
    FieldCells[row][column].tile = TILE_MAGIC_BLOCK;
    SolidCells[row][column] = 1;
    for (int py = row * CELL_SIZE; py < row * CELL_SIZE + CELL_SIZE; ++py)
        for (int px = column * CELL_SIZE; px < column * CELL_SIZE + CELL_SIZE; ++px)
            CollisionMap[py][px] = {TILE_MAGIC_BLOCK, 1};

    EnemySlot& e = Enemies[slot];
    const int halfWidth = e.Kind >= 0 && e.Kind < ENEMY_KIND_COUNT ? EnemyKinds[e.Kind].HalfWidth : 0;
    if (side == 0) {
        const int limit = column * CELL_SIZE - 1 - halfWidth;
        if (e.X > limit) e.X = limit;
    } else {
        const int limit = column * CELL_SIZE + CELL_SIZE + halfWidth;
        if (e.X < limit) e.X = limit;
    }
}
