/*
 * Runs the stage's enemy spawners over one fixed pool, in which Active alone marks a slot as
 * taken. The stage build clears the pool, fills it from the placements and then rolls the rare
 * flags, in that order, because creating a generator resets its flag. After that each sub-step
 * counts every live slot toward its interval, switches it to the flicker shortly before the end,
 * spawns one enemy and starts the cycle again. Damage or destruction frees the slot, and the other
 * functions then pass over it.
 */
#include "enemies/generators.h"

#include "enemies/enemy_pool.h"
#include "files/stage_file.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/player.h"
#include "play/stage_flow.h"
#include "play/targeting.h"
#include "progress/saved_state.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"
#include "shell/sound.h"

GeneratorSlot Generators[GENERATOR_SLOTS];

namespace {

constexpr int RARE_MONSTERS_SEEN_MAX = 9999;
// Indexed by the placement's code: a higher code spawns sooner, while in the table below it gives
// the enemy a longer life.
constexpr int32_t INTERVALS[5] = {320, 240, 160, 120, 80};
constexpr int32_t LIFETIMES[5] = {160, 240, 320, 400, 480};
constexpr int GENERATOR_LOOKS = 4;

struct GeneratorFrameTable {
    AnimFrame frames[GENERATOR_ANIMATIONS][GENERATOR_ANIM_FRAMES];
};

// Look n idles through nine cells of its row; about to spawn it runs them
// backwards, each followed by the bright cell at x 480.
constexpr GeneratorFrameTable BuildGeneratorFrames() {
    GeneratorFrameTable t{};
    for (int look = 0; look < GENERATOR_LOOKS; ++look) {
        const int y = 128 + 32 * look;
        for (int i = 0; i < 9; ++i)
            t.frames[2 * look][i] = AnimFrame{GRAPHIC_ENE_01, 2, 192 + 32 * i, y, 32, 32, (i + 1) % 9, 0, 0};
        for (int i = 0; i < 18; ++i) {
            // Even frames step back through the idle cells: i = 0 gives x 448, i = 4 gives 384 and
            // i = 16 gives 192.
            const int x = i % 2 == 1 ? 480 : 448 - 32 * (i / 2);
            t.frames[2 * look + 1][i] = AnimFrame{GRAPHIC_ENE_01, 0, x, y, 32, 32, (i + 1) % 18, 0, 0};
        }
    }
    return t;
}

constexpr GeneratorFrameTable GENERATOR_FRAMES = BuildGeneratorFrames();

void ShowAnimation(GeneratorSlot& g, int animation) {
    g.Animation = animation;
    g.FrameTimer = 0;
    g.Frame = 0;
}

// Needs no range check: rows come from a look below 4, so they stay within 0..7, and each
// nextFrame wraps inside its own row.
const AnimFrame& CurrentFrame(const GeneratorSlot& g) {
    return GENERATOR_FRAMES.frames[g.Animation][g.Frame];
}

void DrawGenerator(const GeneratorSlot& g) {
    if (g.Invincible == 1) {
        const AnimFrame& aura = SharedLoopFrames[SharedLoopFrame];
        SetBlendMode(BLEND_ADD, 255);
        DrawGraphicPart(g.X - 8, g.Y - 8, aura.srcX, aura.srcY, aura.width, aura.height,
                        GraphicSlots[aura.graphicSlot], 1, 0);
        SetBlendMode(BLEND_NONE, 0);
    }
    const AnimFrame& f = CurrentFrame(g);
    DrawGraphicPart(g.X + f.offsetX, g.Y + f.offsetY, f.srcX, f.srcY, f.width, f.height,
                    GraphicSlots[f.graphicSlot], 1, 0);
}

// The direction of a spawn whose placement leaves it to the target player.
int DirectionTowardTarget(const GeneratorSlot& g, const EnemyKind& k) {
    const int cx = g.X + 16, cy = g.Y + 16;
    const int target = IsSecondPlayerTarget(cx, cy) ? 1 : 0;
    const uint8_t* allowed = k.AllowedDirections;
    if (allowed[0] && allowed[1] && allowed[2] && allowed[3]) return DirectionToPoint(target, cx, cy);
    // Kinds limited to entries 0 and 2 choose by height alone. Any other partial set falls through
    // to left or right, and a tie goes down or right.
    if (allowed[0] == 1 && allowed[1] == 0 && allowed[2] == 1 && allowed[3] == 0)
        return cy > Players[target].y ? DIR_UP : DIR_DOWN;
    return cx > Players[target].x ? DIR_LEFT : DIR_RIGHT;
}

void SpawnFromGenerator(GeneratorSlot& g) {
    // A kind from a file outside the table spawns nothing; the cycle still runs.
    if (g.EnemyKind >= 0 && g.EnemyKind < ENEMY_KIND_COUNT) {
        const EnemyKind& k = EnemyKinds[g.EnemyKind];
        const int d = g.EnemyDirection == -1 ? DirectionTowardTarget(g, k) : g.EnemyDirection;
        // Only the third spawn can be rare, since the count passes 2 once. A kind that cannot be
        // rare uses up that chance.
        const bool rare = g.Rare == 1 && g.SpawnCount == 2 && k.CanBeRare == 1;
        SpawnEnemy(g.EnemyKind, d, g.X, g.Y, rare ? 1 : 0, static_cast<uint8_t>(g.EnemyInvincible), 0,
                   g.EnemyLifetime, 0);
        if (rare && GameType != GAME_REPLAY && RareMonstersSeen < RARE_MONSTERS_SEEN_MAX) ++RareMonstersSeen;
    }
    // Stops at 3, so the byte never wraps round to 2 for a second rare spawn.
    if (g.SpawnCount <= 2) ++g.SpawnCount;
    g.SpawnTimer = 0;
    if (g.Animation != g.IdleAnimation) ShowAnimation(g, g.IdleAnimation);
}

void UpdateGenerator(GeneratorSlot& g, bool drawing) {
    if (drawing) DrawGenerator(g);
    // Tested after drawing, so a frozen generator stays visible while its timer and animation
    // hold.
    if (PlayFrozen != PLAY_RUNNING) return;
    // The spawn takes an update of its own: with interval 80 the timer reaches 80 on the 80th
    // update and the enemy appears on the 81st.
    if (g.SpawnTimer < g.SpawnInterval) ++g.SpawnTimer;
    else SpawnFromGenerator(g);
    // With interval 80 the flicker starts when the timer reaches 30. Its frames have duration 0,
    // so they change on every update.
    if (g.SpawnTimer == g.SpawnInterval - GENERATOR_FLICKER_TICKS && g.Animation != g.SpawnAnimation)
        ShowAnimation(g, g.SpawnAnimation);
    const AnimFrame& f = CurrentFrame(g);
    if (g.FrameTimer >= f.duration) {
        g.FrameTimer = 0;
        g.Frame = f.nextFrame;
    } else {
        ++g.FrameTimer;
    }
}

bool IsLiveGenerator(int slot) {
    return slot >= 0 && slot < GENERATOR_SLOTS && Generators[slot].Active == 1;
}

}  // namespace

const AnimFrame (&GeneratorAnimFrames)[GENERATOR_ANIMATIONS][GENERATOR_ANIM_FRAMES] = GENERATOR_FRAMES.frames;

void ClearGenerators() {
    for (GeneratorSlot& g : Generators) g.Active = 0;
}

void CreateStageGenerators() {
    for (int i = 0; i < STAGE_GENERATOR_SLOTS; ++i) {
        const GeneratorPlacement& p = StageGenerators[i];
        // Both sides are compared as signed bytes, so a stored 255 counts as -1 and passes at
        // difficulty 0 and up.
        if (p.used != 1 || static_cast<int8_t>(p.minDifficulty) > static_cast<int8_t>(Difficulty)) continue;
        // A placement outside the field would spawn off it: the stage file is wrong there.
        if (p.column >= FIELD_COLUMNS || p.row >= FIELD_ROWS) continue;
        CreateGenerator(i, p.column * CELL_SIZE, p.row * CELL_SIZE);
    }
}

void RollRareGenerators() {
    for (int i = 0; i < GENERATOR_SLOTS; ++i) {
        GeneratorSlot& g = Generators[i];
        if (GameType == GAME_REPLAY) {
            // Flags belong to pool slots, not placements, so a replay matches only if the same
            // generators fill the same slots.
            g.Rare = RareGeneratorFlags[i] == 1 ? 1 : 0;
        } else if (GameType == GAME_SURVIVAL || GameType == GAME_EDITOR_TEST) {
            g.Rare = 0;
        } else if (g.Active == 1) {
            // Free slots draw no random number, and their stored flag stays as it was.
            g.Rare = GetRandom(160) == 0 ? 1 : 0;
            RareGeneratorFlags[i] = g.Rare;
        }
    }
}

void CreateGenerator(int placement, int x, int y) {
    if (placement < 0 || placement >= STAGE_GENERATOR_SLOTS) return;
    // Takes the first free slot, so a skipped placement moves later ones to lower slots. A full
    // pool drops the request.
    int slot = 0;
    while (slot < GENERATOR_SLOTS && Generators[slot].Active == 1) ++slot;
    if (slot == GENERATOR_SLOTS) return;
    const GeneratorPlacement& p = StageGenerators[placement];
    GeneratorSlot& g = Generators[slot];
    // Both counters are set whichever rules apply: difficulty 2 gives 4 hits and 32 hit points.
    g.HitsLeft = Difficulty + 2;
    g.Hp = Difficulty * 4 + 24;
    g.EnemyKind = p.enemyKind;
    // The signed cast turns a stored 255 into -1, which leaves the direction to each spawn.
    g.EnemyDirection = static_cast<int8_t>(p.enemyDirection);
    g.EnemyInvincible = p.enemyInvincible;
    g.Invincible = p.invincible;
    // A code outside its table leaves the field as the slot last had it.
    if (p.intervalCode < 5) g.SpawnInterval = INTERVALS[p.intervalCode];
    if (p.lifetimeCode < 5) g.EnemyLifetime = LIFETIMES[p.lifetimeCode];
    if (p.look < GENERATOR_LOOKS) {
        g.IdleAnimation = 2 * p.look;
        g.SpawnAnimation = 2 * p.look + 1;
    }
    g.Active = 1;
    g.X = x;
    g.Y = y;
    g.SpawnTimer = 0;
    g.FrameTimer = 0;
    g.Frame = 0;
    g.Rare = 0;
    g.SpawnCount = 0;
    if (g.Animation != g.IdleAnimation) ShowAnimation(g, g.IdleAnimation);
}

void UpdateGenerators() {
    const bool drawing = SubStepIndex >= SubStepsPerFrame - 1;
    for (GeneratorSlot& g : Generators)
        if (g.Active == 1) UpdateGenerator(g, drawing);
}

void DestroyGenerator(int slot) {
    if (!IsLiveGenerator(slot)) return;
    GeneratorSlot& g = Generators[slot];
    QueueSound(SOUND_SE_DEATH, 100);
    g.Active = 0;
    SpawnEffects(20, 18, g.X + 16, g.Y + 16, 1);
    SpawnEffects(24, 20, g.X + 16, g.Y + 16, 4);
}

// Lowers only Hp, not HitsLeft. The final blow queues the damage sound and then the death sound.
void DamageGenerator(int slot, int damage) {
    if (!IsLiveGenerator(slot)) return;
    GeneratorSlot& g = Generators[slot];
    g.Hp -= damage;
    QueueSound(SOUND_SE_DAMAGE, 100);
    if (g.Hp <= 0) DestroyGenerator(slot);
}
