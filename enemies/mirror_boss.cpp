// The mirror boss: a target the heroine stuns three times. Each stun makes the
// rival flinch and, on combat stages, throws a turning cross of shots; the third
// breaks the rival's guard, and the mirror comes back across the field.
#include "enemies/boss_support.h"
#include "enemies/bosses.h"
#include "enemies/enemy_pool.h"
#include "enemies/shots.h"
#include "play/effects.h"
#include "play/field.h"

namespace {

constexpr int MIRROR_IDLE = 0, MIRROR_STUNNED = 1, MIRROR_RECOVERING = 2, MIRROR_BROKEN = 3;
constexpr int MIRROR_STUNS = 3;
constexpr int RECOVER_TICKS = 10;
constexpr int BROKEN_TICKS = 240;
constexpr int FIELD_WIDTH_PX = 640;

void SetRivalState(int state) {
    const int rival = FindLiveRivalBoss();
    if (rival < 0) return;
    Enemies[rival].AiState = state;
    Enemies[rival].StateTimer = 0;
}

void FireCross(const EnemySlot& e) {
    // The cross turns by 30 degrees with every stun taken.
    const int c = e.AiCounter >= 0 && e.AiCounter <= MIRROR_STUNS ? e.AiCounter : 0;
    for (int arm = 0; arm < 4; ++arm)
        SpawnShot(2, 88, e.X, e.Y - 16, 30 * c + 90 * arm, SHOT_OWNER_ENEMY, -1, 0);
}

}  // namespace

int FindLiveRivalBoss() {
    for (int slot = 0; slot < ENEMY_SLOTS; ++slot) {
        const EnemySlot& e = Enemies[slot];
        if (e.Active == 1 && e.Kind >= 0 && e.Kind < ENEMY_KIND_COUNT &&
            EnemyKinds[e.Kind].Category == ENEMY_CAT_RIVAL_BOSS && e.Hp >= 1)
            return slot;
    }
    return -1;
}

void RunMirrorBossAi(int32_t slot) {
    if (slot < 0 || slot >= ENEMY_SLOTS || Enemies[slot].Active != 1) return;
    EnemySlot& e = Enemies[slot];
    switch (e.AiState) {
    case MIRROR_IDLE:
        SetEnemyAction(slot, 44);
        CountBossTick(e);
        break;
    case MIRROR_STUNNED:
        if (CombatRules == 1) FireCross(e);
        if (e.AiCounter < MIRROR_STUNS) ++e.AiCounter;
        e.AiState = e.AiCounter >= MIRROR_STUNS ? MIRROR_BROKEN : MIRROR_RECOVERING;
        e.StateTimer = 1;
        break;
    case MIRROR_RECOVERING:
        if (e.StateTimer == 1) {
            SetRivalState(RIVAL_FLINCH);
            SetEnemyAction(slot, 45);
        }
        if (e.StateTimer == RECOVER_TICKS) {
            e.AiState = MIRROR_IDLE;
            e.StateTimer = 1;
        } else {
            CountBossTick(e);
        }
        break;
    case MIRROR_BROKEN:
        if (e.StateTimer == 1) {
            SetRivalState(RIVAL_BROKEN);
            SetEnemyAction(slot, 45);
        }
        if (e.StateTimer == BROKEN_TICKS) {
            // It reappears mirrored across the field.
            SpawnEffects(71, 14, e.X, e.Y, 4);
            e.X = FIELD_WIDTH_PX - e.X;
            SpawnEffects(71, 14, e.X, e.Y, 4);
            e.AiCounter = 0;
            e.AiState = MIRROR_IDLE;
            e.StateTimer = 1;
        } else {
            CountBossTick(e);
        }
        break;
    default:
        CountBossTick(e);
        break;
    }
}
