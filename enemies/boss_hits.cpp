// What a player's shot does to a boss: each boss category has its own rule.
// In survival play a boss never loses hit points to shots; every hit scores
// its value instead.
#include <algorithm>

#include "enemies/bosses.h"
#include "enemies/enemy_pool.h"
#include "modes/survival.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/run_state.h"
#include "platform/kit.h"
#include "shell/sound.h"

namespace {

// Turns one shot on a boss into lost hit points, sounds and a change of AiState. HitBossEnemy
// checks the slot, works out the damage and hands over to one helper by the kind's category. The
// damaging helpers take points through LoseBossHp, the one place where survival play swaps damage
// for score. They set AiState and restart StateTimer, and the boss's own tick carries on from
// there.
void Sound(int slot) { QueueSound(slot, 100); }

// In survival Hp stays put, so a caller's zero check afterwards passes only if Hp was already at
// zero.
void LoseBossHp(EnemySlot& e, int d) {
    if (SurvivalActive == 1) AddSurvivalKillScore(e.X, e.Y, d);
    else e.Hp -= d;
}

void RestartFrame(EnemySlot& e) {
    e.Frame = 0;
    e.FrameTimer = 0;
}

void HitRivalBoss(EnemySlot& e, int damage, bool freezing, bool hurtsRival) {
    const bool exposed = e.AiState == RIVAL_BROKEN || e.AiState == RIVAL_KNOCKED || e.AiState == RIVAL_DOWN;
    if (CombatRules == 1 && !hurtsRival && !exposed) {
        // Her guard holds; a hit only floors her when she has nothing left.
        Sound(SOUND_SE_PRIZE);
        if (e.Hp <= 0) {
            e.Hp = 0;
            e.StateTimer = 0;
            e.AiState = RIVAL_DOWN;
            Sound(SOUND_VO_QUEEN_DEATH);
        }
        return;
    }
    // A freezing shot counts a flat 10 here, 5 when she is down under CombatRules 0, and nothing
    // while she is knocked.
    int d = freezing ? 10 : damage;
    // The hit that meets her walking is spent on starting the parry: it costs no points, even with
    // hurtsRival set.
    if (e.AiState == RIVAL_WALK) {
        e.AiState = RIVAL_PARRY;
        e.StateTimer = 0;
        return;
    }
    if (e.AiState == RIVAL_PARRY || e.AiState == RIVAL_WARP_BLAST) return;
    Sound(SOUND_SE_DAMAGE);
    if (e.AiState == RIVAL_DOWN) {
        if (CombatRules == 0 && freezing) d = 5;
        // Tested before the loss, so the cry goes with the hit that reaches zero: Hp 3 with d 5
        // cries, Hp 0 stays quiet.
        if (e.Hp >= 1 && e.Hp - d <= 0) Sound(SOUND_VO_QUEEN_DEATH);
        LoseBossHp(e, d);
        e.Hp = std::max(e.Hp, 0);
        RestartFrame(e);
        Sound(GetRandom(2) <= 1 ? SOUND_VO_QUEEN_DAMAGE5 : SOUND_VO_QUEEN_DAMAGE4);
        return;
    }
    const bool knocked = e.AiState == RIVAL_KNOCKED;
    if (knocked && freezing) d = 0;
    LoseBossHp(e, d);
    // Without hurtsRival the points are still taken, but the knock-back is not restarted.
    if (knocked && !hurtsRival) return;
    if (e.Hp <= 0) {
        e.Hp = 0;
        Sound(SOUND_VO_QUEEN_DEATH);
    } else {
        constexpr int VOICES[3] = {SOUND_VO_QUEEN_DAMAGE1, SOUND_VO_QUEEN_DAMAGE2, SOUND_VO_QUEEN_DAMAGE4};
        Sound(VOICES[GetRandom(2)]);
    }
    // Reached at zero points too: she is knocked back and not put straight into RIVAL_DOWN.
    e.AiState = RIVAL_KNOCKED;
    e.StateTimer = 0;
    RestartFrame(e);
    e.FallSpeed = -4;   // the knock-back hop
}

void HitPhaseBoss(EnemySlot& e, int d) {
    Sound(SOUND_SE_DAMAGE);
    constexpr int VOICES[3] = {SOUND_VO_BOSS_DAMAGE1, SOUND_VO_BOSS_DAMAGE2, SOUND_VO_BOSS_DAMAGE3};
    // The draw is used as an index, so GetRandom(2) must stay within 0 to 2.
    Sound(VOICES[GetRandom(2)]);
    LoseBossHp(e, d);
    if (e.Hp <= 0) {
        // A hit during the defeat starts it over.
        e.Hp = 0;
        e.StateTimer = 0;
        e.AiState = 4;
    }
}

void HitCasterBoss(EnemySlot& e, int d) {
    Sound(SOUND_SE_DAMAGE);
    LoseBossHp(e, d);
    if (e.Hp <= 0) {
        e.Hp = 0;
        e.AiState = 100;
        e.StateTimer = 0;
    } else if (e.AiState != 98 && e.AiState != 99 && e.AiState != 100) {
        // A hit during the flinch (99) or the warp (98) costs points but does not start the flinch
        // over.
        e.AiState = 99;
        e.StateTimer = 0;
    }
}

void HitCrawlerBoss(EnemySlot& e, int d) {
    Sound(SOUND_SE_DAMAGE);
    LoseBossHp(e, d);
    if (e.Hp <= 0) {
        e.Hp = 0;
        // A defeat already running keeps its timer, unlike in HitPhaseBoss and HitCasterBoss, so
        // further hits do not delay it.
        if (e.AiState != 100) {
            e.AiState = 100;
            e.StateTimer = 0;
        }
    } else if (e.AiState != 1 && e.AiState != 4 && e.AiState != 99 && e.AiState != 100) {
        e.AiState = 99;
        e.StateTimer = 0;
    }
}

}  // namespace

void HitBossEnemy(int32_t slot, int8_t damage, uint8_t /*bossArgument*/, uint8_t freezeSeconds, uint8_t hurtsRival) {
    if (slot < 0 || slot >= ENEMY_SLOTS || Enemies[slot].Active != 1) return;
    EnemySlot& e = Enemies[slot];
    if (e.Kind < 0 || e.Kind >= ENEMY_KIND_COUNT) return;
    // A freezing shot hits with its seconds.
    const int d = freezeSeconds > 0 ? freezeSeconds : damage;
    switch (EnemyKinds[e.Kind].Category) {
    case ENEMY_CAT_RIVAL_BOSS: HitRivalBoss(e, damage, freezeSeconds > 0, hurtsRival != 0); break;
    case ENEMY_CAT_MIRROR_BOSS: StunMirrorBoss(slot); break;
    case ENEMY_CAT_PHASE_BOSS: HitPhaseBoss(e, d); break;
    case ENEMY_CAT_CASTER_BOSS: HitCasterBoss(e, d); break;
    case ENEMY_CAT_CRAWLER_BOSS: HitCrawlerBoss(e, d); break;
    default: break;
    }
}

void StunMirrorBoss(int32_t slot) {
    if (slot < 0 || slot >= ENEMY_SLOTS || Enemies[slot].Active != 1) return;
    EnemySlot& e = Enemies[slot];
    if (e.AiState == 3) return;   // broken: no stun until it has come back
    e.AiState = 1;
    e.StateTimer = 0;
    if (SurvivalActive == 1) {
        SpawnEffects(60, 33, e.X, e.Y - 16, 1);   // the popup of 20 points
        SurvivalScore += 20;
    }
}

void StunMirrorBossesInCell(int32_t column, int32_t row) {
    for (int slot = 0; slot < ENEMY_SLOTS; ++slot) {
        const EnemySlot& e = Enemies[slot];
        // The range test on Kind has to come before the EnemyKinds lookup it protects.
        if (e.Active == 1 && e.Kind >= 0 && e.Kind < ENEMY_KIND_COUNT &&
            EnemyKinds[e.Kind].Category == ENEMY_CAT_MIRROR_BOSS && IsEnemySlotInCell(slot, column, row, true))
            StunMirrorBoss(slot);
    }
}
