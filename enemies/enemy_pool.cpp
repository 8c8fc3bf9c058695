// The enemy pool: spawning, killing, damage, the freeze and its footprint, and
// the movement and contact tests the behaviours are built from.
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "enemies/combat_enemies.h"
#include "enemies/enemy_pool.h"
#include "files/stage_file.h"
#include "modes/survival.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/player.h"
#include "play/replay_log.h"
#include "play/run_state.h"
#include "platform/kit.h"
#include "shell/frame_loop.h"
#include "shell/sound.h"
#include "progress/rewards.h"
#include "progress/saved_state.h"

EnemySlot Enemies[ENEMY_SLOTS];
int32_t EnemyCount;

namespace {

constexpr int RARE_MONSTERS_SEEN_MAX = 9999;

bool IsLiveSlot(int slot) {
    return slot >= 0 && slot < ENEMY_SLOTS && Enemies[slot].Active == 1;
}

const EnemyKind& KindOf(const EnemySlot& e) {
    // Kinds are checked at spawn; a slot never holds another.
    return EnemyKinds[e.Kind];
}

// Adds delta to every occupancy count of the enemy's cell and the row below it.
void AddFootprint(const EnemySlot& e, int delta) {
    const EnemyKind& k = KindOf(e);
    const int left = e.X - k.SpawnOffsetX;
    const int top = e.Y - k.SpawnOffsetY;
    const int x0 = left < 0 ? 0 : left;
    const int x1 = left + 31 > FIELD_WIDTH - 1 ? FIELD_WIDTH - 1 : left + 31;
    const int y0 = top < 0 ? 0 : top;
    const int y1 = top + 32 > FIELD_HEIGHT - 1 ? FIELD_HEIGHT - 1 : top + 32;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) OccupancyGrid[y][x] += delta;
}

struct Box {
    int left, right, top, bottom;
};

Box MovedBodyBox(const EnemySlot& e, int dx, int dy) {
    const EnemyKind& k = KindOf(e);
    return Box{e.X - k.HalfWidth + dx, e.X + k.HalfWidth + dx, e.Y - k.Height + dy, e.Y + dy};
}

// The top pixel row counts as outside.
bool InsideField(const Box& b) {
    return b.left >= 0 && b.right <= FIELD_WIDTH - 1 && b.top >= 1 && b.bottom <= FIELD_HEIGHT - 1;
}

bool BoxesMeet(const Box& a, const Box& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Whether any pixel of row[left..right] may be solid: the solid flags are
// OR-ed four pixels at a time, so clear rows (by far the most common) are
// passed over quickly. A row it names is then scanned pixel by pixel, so the
// answers stay exactly those of a plain scan.
typedef int32_t Lanes __attribute__((vector_size(16)));
static_assert(sizeof(CollisionPixel) == 8 && offsetof(CollisionPixel, solid) == 4,
              "pixels are read as tile, solid pairs");

inline __attribute__((always_inline)) bool MayRowHoldSolid(const CollisionPixel* row, int left, int right) {
    Lanes any{};
    int x = left;
    for (; x + 3 <= right; x += 4) {
        Lanes a, b;
        std::memcpy(&a, &row[x], sizeof a);
        std::memcpy(&b, &row[x + 2], sizeof b);
        any |= a | b;
    }
    int32_t solid = any[1] | any[3];
    for (; x <= right; ++x) solid |= row[x].solid;
    return solid != 0;
}

// The tile of the first solid pixel of the box, row by row from the top; 0 when none.
int FirstSolidTile(const Box& b) {
    for (int y = b.top; y <= b.bottom; ++y) {
        const CollisionPixel* row = CollisionMap[y];
        if (!MayRowHoldSolid(row, b.left, b.right)) continue;
        for (int x = b.left; x <= b.right; ++x)
            if (row[x].solid == 1) return row[x].tile;
    }
    return 0;
}

bool HasSolidPixel(const Box& b) {
    for (int y = b.top; y <= b.bottom; ++y) {
        const CollisionPixel* row = CollisionMap[y];
        if (!MayRowHoldSolid(row, b.left, b.right)) continue;
        for (int x = b.left; x <= b.right; ++x)
            if (row[x].solid == 1) return true;
    }
    return false;
}

bool IsPlayerIndex(int player) {
    return player >= 0 && player < PlayerCount && player < 2;
}

}  // namespace

void SpawnEnemy(int kind, int direction, int x, int y, uint8_t rare, uint8_t invincible,
                uint8_t marked, int lifetime, int aiState) {
    // A kind from a stage or a log that names no kind places nothing.
    if (kind < 0 || kind >= ENEMY_KIND_COUNT) return;
    int slot = 0;
    while (slot < ENEMY_SLOTS && Enemies[slot].Active == 1) ++slot;
    if (slot == ENEMY_SLOTS) return;

    const EnemyKind& k = EnemyKinds[kind];
    EnemySlot& e = Enemies[slot];
    e = EnemySlot{};
    ++EnemyCount;
    e.Active = 1;
    e.Kind = kind;
    e.AiState = aiState;
    e.Direction = direction;
    e.X = x + k.SpawnOffsetX;
    e.Y = y + k.SpawnOffsetY;
    e.Lifetime = lifetime;
    e.LifetimeLeft = lifetime;
    e.Boss = k.Boss;
    e.Hp = k.Hp;
    e.Rare = rare;
    e.Invincible = invincible;
    e.Marked = marked;
    e.Shown = 1;
    e.Alpha = 255;
    e.Animation = StartAnimationOf(kind, direction);
    // Survival enemies last twice as long; an unlimited one stays unlimited.
    if (SurvivalActive == 1 && lifetime != -1) e.LifetimeLeft = 2 * lifetime;
    if (PlayerCount == 2 && CombatRules == 1) e.Hp = k.Boss == 1 ? e.Hp * 3 / 2 : e.Hp * 2;
    // Only enemies met in the game's own stages join the editor's palette.
    if (GameType != GAME_EDITOR_TEST && GameType != GAME_CUSTOM && GameType != GAME_BATTLE) UnlockEnemyKind(kind);
}

void ClearEnemies() {
    for (EnemySlot& e : Enemies) {
        e.Active = 0;
        e.Invincible = 0;
        e.Marked = 0;
    }
    EnemyCount = 0;
}

void SpawnStageEnemies() {
    for (const EnemyPlacement& p : StageEnemies) {
        // A battle places by its own enemy level instead of the difficulty.
        const uint8_t level = BattleActive == 1 ? BattleEnemyLevel : Difficulty;
        if (p.used != 1 || static_cast<int8_t>(p.minDifficulty) > static_cast<int8_t>(level)) continue;
        // Placements outside the field are skipped, not clipped.
        if (p.column >= FIELD_COLUMNS || p.row >= FIELD_ROWS) continue;
        SpawnEnemy(p.kind, p.direction, p.column * CELL_SIZE, p.row * CELL_SIZE, 0, p.invincible, p.target, -1, 0);
    }
    MarkedEnemyTotal = 0;
    for (const EnemySlot& e : Enemies)
        if (e.Active == 1 && e.Marked == 1) ++MarkedEnemyTotal;
}

void RollRareEnemies() {
    if (GameType == GAME_REPLAY) {
        for (int i = 0; i < ENEMY_SLOTS; ++i) Enemies[i].Rare = RareEnemyFlags[i] == 1 ? 1 : 0;
        return;
    }
    if (GameType == GAME_SURVIVAL || GameType == GAME_EDITOR_TEST) {
        for (EnemySlot& e : Enemies) e.Rare = 0;
        return;
    }
    for (int i = 0; i < ENEMY_SLOTS; ++i) {
        EnemySlot& e = Enemies[i];
        if (e.Active != 1) continue;
        const int r = GetRandom(640);   // drawn for every enemy, whatever its kind
        const bool rare = r == 0 && KindOf(e).CanBeRare == 1;
        e.Rare = rare ? 1 : 0;
        RareEnemyFlags[i] = e.Rare;
        if (rare && RareMonstersSeen < RARE_MONSTERS_SEEN_MAX) ++RareMonstersSeen;
    }
}

void KillEnemy(int slot) {
    if (!IsLiveSlot(slot)) return;
    EnemySlot& e = Enemies[slot];
    if (e.FreezeTimer >= 1) RemoveEnemyFootprint(slot);
    QueueSound(SOUND_SE_DEATH, 100);
    e.Active = 0;
    e.Inert = 1;
    int h = 0;
    if (e.Animation >= 0 && e.Animation < ENEMY_ANIMATIONS && e.Frame >= 0 && e.Frame < ENEMY_ANIM_FRAMES)
        h = EnemyAnimFrames[e.Animation][e.Frame].Height;
    SpawnEffects(1, 2, e.X, e.Y - h / 2, 1);
    SpawnEffects(2, 3, e.X, e.Y - h / 2, 6);
    if (SurvivalActive == 1) AddSurvivalKillScore(e.X, e.Y, KindOf(e).Score);
    if (e.Marked == 1) CountMarkedEnemyDefeat();
    --EnemyCount;
}

void DamageEnemy(int slot, int amount) {
    if (!IsLiveSlot(slot)) return;
    EnemySlot& e = Enemies[slot];
    QueueSound(SOUND_SE_DAMAGE, 100);
    e.Hp -= amount;
    if (KindOf(e).Category == ENEMY_CAT_JUMPER && e.AiState == 0) {
        e.AiState = 1;
        e.FallSpeed = -4;
        SetEnemyAction(slot, 39);
    }
    if (e.Hp <= 0) {
        KillEnemy(slot);
        BurstDrifterEnemy(slot);   // where it died
    }
}

void FreezeEnemy(int slot, int ticks) {
    if (!IsLiveSlot(slot)) return;
    EnemySlot& e = Enemies[slot];
    // One footprint per freeze: an enemy already frozen only has its timer restarted.
    if (e.FreezeTimer >= 1) {
        RefreezeEnemy(slot, ticks);
        return;
    }
    QueueSound(SOUND_SE_DAMAGE, 100);
    e.FreezeTimer = ticks;
    e.Inert = 1;
    AddFootprint(e, 1);
    if (e.Frozen == 0) {
        e.IceFrame = 0;
        e.IceFrameTimer = 0;
    }
}

void RefreezeEnemy(int slot, int ticks) {
    if (!IsLiveSlot(slot)) return;
    EnemySlot& e = Enemies[slot];
    QueueSound(SOUND_SE_DAMAGE, 100);
    e.FreezeTimer = ticks;
    e.Inert = 1;
    if (e.Frozen == 0) {
        e.IceFrame = 0;
        e.IceFrameTimer = 0;
    }
}

void RemoveEnemyFootprint(int slot) {
    if (!IsLiveSlot(slot)) return;
    EnemySlot& e = Enemies[slot];
    e.FreezeTimer = 0;
    e.Inert = KindOf(e).NoContact == 1 ? 1 : 0;
    AddFootprint(e, -1);
}

void CountMarkedEnemyDefeat() {
    if (MarkedEnemyTotal < 1) return;
    ++MarkedEnemiesDefeated;
    if (MarkedEnemiesDefeated == MarkedEnemyTotal) OpenGoalDoors();
}

// ---- Movement and contact tests ----------------------------------------------------

void TryMoveEnemy(int slot, int dx, int dy) {
    if (slot < 0 || slot >= ENEMY_SLOTS) return;
    if (!CanEnemyMove(slot, dx, dy)) return;
    Enemies[slot].X += dx;
    Enemies[slot].Y += dy;
}

int ProbeEnemyMove(int slot, int dx, int dy) {
    if (slot < 0 || slot >= ENEMY_SLOTS) return 1;
    const Box b = MovedBodyBox(Enemies[slot], dx, dy);
    if (!InsideField(b)) return 1;
    return FirstSolidTile(b);
}

bool CanEnemyMove(int slot, int dx, int dy) {
    if (slot < 0 || slot >= ENEMY_SLOTS) return false;
    const Box b = MovedBodyBox(Enemies[slot], dx, dy);
    return InsideField(b) && !HasSolidPixel(b);
}

bool DoesEnemyMoveHitMagicBlock(int slot, int dx, int dy) {
    if (slot < 0 || slot >= ENEMY_SLOTS) return false;
    const Box b = MovedBodyBox(Enemies[slot], dx, dy);
    if (!InsideField(b)) return false;
    for (int y = b.top; y <= b.bottom; ++y)
        for (int x = b.left; x <= b.right; ++x)
            if (CollisionMap[y][x].tile == TILE_MAGIC_BLOCK) return true;
    return false;
}

bool IsPlayerInEnemyRange(int player, int slot) {
    if (!IsPlayerIndex(player) || slot < 0 || slot >= ENEMY_SLOTS) return false;
    const PlayerState& p = Players[player];
    if (p.skillInvulnerable != 0 || p.invincibleTicks != 0 || p.lives <= 0) return false;
    const EnemySlot& e = Enemies[slot];
    const Box range{e.X - 24, e.X + 24, e.Y - 24, e.Y};
    const Box body{p.x - p.hitWidth / 2, p.x + p.hitWidth / 2, p.y - p.hitHeight, p.y};
    return BoxesMeet(range, body);
}

bool DoesEnemyTouchPlayer(int player, int slot) {
    if (!IsPlayerIndex(player) || slot < 0 || slot >= ENEMY_SLOTS) return false;
    const EnemySlot& e = Enemies[slot];
    if (e.Inert == 1) return false;
    const PlayerState& p = Players[player];
    const Box contact{p.x - p.hitWidth, p.x + p.hitWidth, p.y - p.hitHeight, p.y};
    return BoxesMeet(MovedBodyBox(e, 0, 0), contact);
}

bool DoesPlayerTouchEnemyCell(int player, int slot) {
    if (!IsPlayerIndex(player) || slot < 0 || slot >= ENEMY_SLOTS) return false;
    const EnemySlot& e = Enemies[slot];
    const EnemyKind& k = KindOf(e);
    const int left = e.X - k.SpawnOffsetX;
    const int top = e.Y - k.SpawnOffsetY - 1;
    const PlayerState& p = Players[player];
    return BoxesMeet(Box{left, left + 31, top, top + 32}, Box{p.x - 8, p.x + 8, p.y - 22, p.y});
}

bool IsEnemyNearPlayer(int slot, int player, int distance) {
    if (!IsPlayerIndex(player) || slot < 0 || slot >= ENEMY_SLOTS) return false;
    const EnemySlot& e = Enemies[slot];
    const PlayerState& p = Players[player];
    // Replays of the old format measure from the feet.
    const int ey = ReplayOldFormat == 1 ? e.Y : e.Y - KindOf(e).Height / 2;
    return std::abs(e.X - p.x) + std::abs(ey - p.y) <= distance;
}

bool IsEnemySlotInCell(int slot, int column, int row, bool shownOnly) {
    if (slot < 0 || slot >= ENEMY_SLOTS) return false;
    const EnemySlot& e = Enemies[slot];
    if (e.Active != 1 || (shownOnly && e.Shown != 1)) return false;
    auto inCell = [column, row](int x, int y) { return (x >> 5) == column && (y >> 5) == row; };
    const EnemyKind& k = KindOf(e);
    // The feet point and the four corners of the body box.
    const int left = e.X - k.HalfWidth, right = e.X + k.HalfWidth, top = e.Y - k.Height;
    return inCell(e.X, e.Y) || inCell(left, top) || inCell(right, top) || inCell(left, e.Y) || inCell(right, e.Y);
}

bool IsEnemyInCell(int column, int row, bool shownOnly) {
    for (int slot = 0; slot < ENEMY_SLOTS; ++slot)
        if (IsEnemySlotInCell(slot, column, row, shownOnly)) return true;
    return false;
}

void FaceEnemyToPlayer(int slot, int player) {
    if (!IsPlayerIndex(player) || slot < 0 || slot >= ENEMY_SLOTS) return;
    Enemies[slot].Direction = Players[player].x <= Enemies[slot].X ? DIR_LEFT : DIR_RIGHT;
}

void SetEnemyAction(int slot, int animation) {
    if (slot < 0 || slot >= ENEMY_SLOTS) return;
    EnemySlot& e = Enemies[slot];
    if (e.Animation == animation) return;
    e.Animation = animation;
    e.Frame = 0;
    e.FrameTimer = 0;
}

void SetEnemyAiState(int slot, int state) {
    if (slot < 0 || slot >= ENEMY_SLOTS) return;
    Enemies[slot].AiState = state;
    Enemies[slot].StateTimer = 0;
}
