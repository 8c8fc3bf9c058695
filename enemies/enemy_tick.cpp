// The per-tick walk over the enemy pool: candles, drawing, animation,
// behaviours, contact, the freeze countdown, the lifetime fade and the gauge
// list.
#include "enemies/bosses.h"
#include "enemies/classic_enemies.h"
#include "enemies/combat_enemies.h"
#include "enemies/enemy_pool.h"
#include "files/stage_file.h"
#include "play/damage.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/player.h"
#include "play/player_draw.h"
#include "play/run_state.h"
#include "play/stage_flow.h"
#include "platform/kit.h"
#include "shell/drawing.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"
#include "progress/saved_state.h"

namespace {

constexpr int BOSS_GAUGE_SLOTS = 5;

const EnemyAnimFrame& CurrentFrame(const EnemySlot& e) {
    // A row or frame outside the table shows the empty held frame.
    if (e.Animation < 0 || e.Animation >= ENEMY_ANIMATIONS || e.Frame < 0 || e.Frame >= ENEMY_ANIM_FRAMES)
        return EnemyAnimFrames[ENEMY_ANIM_EMPTY][0];
    return EnemyAnimFrames[e.Animation][e.Frame];
}

bool HasPlayerFrame(const EnemySlot& e) {
    return e.Animation >= 0 && e.Animation < PLAYER_ACTION_ROWS && e.Frame >= 0 && e.Frame < PLAYER_ANIM_FRAMES;
}

void AdvanceAnimation(EnemySlot& e) {
    int wait, next;
    if (EnemyKinds[e.Kind].Category == ENEMY_CAT_RIVAL_BOSS) {
        // The rival plays the players' rows; her empty entrance row lies beyond
        // that table and holds like the enemies' empty frame.
        if (HasPlayerFrame(e)) {
            const PlayerAnimFrame& f = PlayerAnimFrames[e.Animation][e.Frame];
            wait = f.duration;
            next = f.nextFrame;
        } else {
            const EnemyAnimFrame& f = EnemyAnimFrames[ENEMY_ANIM_EMPTY][0];
            wait = f.Wait;
            next = f.Next;
        }
    } else {
        const EnemyAnimFrame& f = CurrentFrame(e);
        wait = e.Rare == 1 ? f.RareWait : f.Wait;
        next = f.Next;
    }
    if (e.FrameTimer >= wait) {
        e.Frame = next >= 0 && next < ENEMY_ANIM_FRAMES ? next : 0;
        e.FrameTimer = 0;
    } else {
        ++e.FrameTimer;
    }
}

void RunBehaviour(int slot) {
    const EnemyKind& k = EnemyKinds[Enemies[slot].Kind];
    switch (k.Category) {
    case ENEMY_CAT_FALLER: ApplyEnemyGravity(slot); return;
    case ENEMY_CAT_DRIFTER: BounceEnemyDiagonally(slot); return;
    case ENEMY_CAT_CRAWLER_BOSS: RunCrawlerBossAi(slot); return;
    default: break;
    }
    if (CombatRules == 1) {
        switch (k.Category) {
        case ENEMY_CAT_CRAWLER: RunCrawlerAiCombat(slot); break;
        case ENEMY_CAT_WALKER: RunWalkerAiCombat(slot); break;
        case ENEMY_CAT_PATROL_HORIZONTAL: RunPatrolHorizontalAiCombat(slot); break;
        case ENEMY_CAT_PATROL_VERTICAL: RunPatrolVerticalAiCombat(slot); break;
        case ENEMY_CAT_TURRET: RunTurretAiCombat(slot); break;
        case ENEMY_CAT_WARPER: RunWarperAiCombat(slot); break;
        case ENEMY_CAT_TRACKER: RunTrackerAiCombat(slot); break;
        case ENEMY_CAT_JUMPER: RunJumperAiCombat(slot); break;
        case ENEMY_CAT_GUNNER: RunGunnerAiCombat(slot); break;
        default: break;   // bosses run in the boss step
        }
        return;
    }
    switch (k.Category) {
    case ENEMY_CAT_CRAWLER: CrawlEnemyAlongWalls(slot); break;
    case ENEMY_CAT_WALKER: RunWalkerAiClassic(slot); break;
    case ENEMY_CAT_PATROL_HORIZONTAL: RunPatrolHorizontalAiClassic(slot); break;
    case ENEMY_CAT_PATROL_VERTICAL: RunPatrolVerticalAiClassic(slot); break;
    case ENEMY_CAT_TURRET: RunTurretAiClassic(slot); break;
    case ENEMY_CAT_WARPER: RunWarperAiClassic(slot); break;
    case ENEMY_CAT_TRACKER: RunTrackerAiClassic(slot); break;
    case ENEMY_CAT_JUMPER: RunJumperAiClassic(slot); break;
    case ENEMY_CAT_GUNNER: RunGunnerAiClassic(slot); break;
    default: break;   // bosses run in the boss step
    }
}

void ApplyContact(int slot) {
    const EnemySlot& e = Enemies[slot];
    const EnemyKind& k = EnemyKinds[e.Kind];
    if (k.NoContact == 1) return;
    for (int p = 0; p < PlayerCount && p < 2 && Enemies[slot].Active == 1; ++p) {
        // A pose that shields its caster (the lightning column) is not broken off by a
        // touch the damage would refuse anyway: she would keep her shield and never move.
        const bool shielded = Players[p].skillInvulnerable != 0;
        if (BattleActive == 1) {
            if (BattleRoundOver != 0 || !DoesEnemyTouchPlayer(p, slot) || Players[p].knockedBack != 0 || shielded)
                continue;
            SetPlayerAction(p, ACT_STAND);
            Players[p].guardReady = 0;
            DamagePlayer(p, 20, DAMAGE_KNOCKBACK);
        } else if (CombatRules == 1) {
            if (k.ContactHurts != 1 || !DoesEnemyTouchPlayer(p, slot)) continue;
            if (k.Category == ENEMY_CAT_DRIFTER) {
                // It bursts on touch, even against a knocked-back player.
                BurstDrifterEnemy(slot);
                KillEnemy(slot);
                continue;
            }
            if (Players[p].knockedBack != 0 || shielded) continue;
            SetPlayerAction(p, ACT_STAND);
            Players[p].guardReady = 0;
            DamagePlayer(p, 10, DAMAGE_LAUNCH);
        } else if (DoesEnemyTouchPlayer(p, slot)) {
            HitPlayer(p);
        }
    }
}

// An invincible enemy lights the candle it stands in. This is play, not
// drawing, so it runs on every sub-step (and while play is frozen, as the
// drawing does).
void LightCandleUnder(const EnemySlot& e) {
    if (e.Invincible != 1) return;
    const int column = e.X >> 5, row = e.Y >> 5;
    if (GetCellTile(column, row) != TILE_CANDLE_UNLIT) return;
    SetCellTile(column, row, TILE_CANDLE_LIT);
    SpawnEffects(8, 7, column * CELL_SIZE + 16, row * CELL_SIZE + 16, 8);
    ++CandlesLit;
    if (CandlesLit == CandleTotal) OpenGoalDoors();
}

void DrawEnemy(EnemySlot& e) {
    const EnemyKind& k = EnemyKinds[e.Kind];
    const int s = (e.FreezeTimer >= 1 && e.FreezeTimer < PlayTicksPerSecond) ? GetRandom(4) - 2 : 0;
    const EnemyAnimFrame& f = CurrentFrame(e);
    const bool facingBack = e.Direction == DIR_UP || e.Direction == DIR_LEFT;

    if (e.Invincible == 1) {
        const AnimFrame& aura = SharedLoopFrames[SharedLoopFrame];
        SetBlendMode(BLEND_ADD, 255);
        DrawGraphicPart(e.X + f.OffsetX - f.Width / 2 - 8, e.Y + f.OffsetY - f.Height - 7, aura.srcX, aura.srcY,
                        aura.width, aura.height, GraphicSlots[aura.graphicSlot], 1, 0);
        SetBlendMode(BLEND_NONE, 0);
    }
    if (e.Fading == 1) SetBlendMode(BLEND_ALPHA, e.Alpha);
    if (k.Category == ENEMY_CAT_RIVAL_BOSS) {
        // The players' frames on her own sheet; she never shakes.
        if (HasPlayerFrame(e)) {
            const PlayerAnimFrame& pf = PlayerAnimFrames[e.Animation][e.Frame];
            const int ox = facingBack ? -pf.offsetX : pf.offsetX;
            DrawGraphicPart(e.X + ox - pf.width / 2, e.Y + pf.offsetY - pf.height + 1, pf.srcX, pf.srcY, pf.width,
                            pf.height, GraphicSlots[GRAPHIC_ENE_04], 1, facingBack ? 1 : 0);
        }
    } else if (f.Image >= 0 && f.Image < GRAPHIC_SLOT_COUNT) {
        const int srcX = e.Rare == 1 ? f.RareSrcX : f.SrcX;
        const int srcY = e.Rare == 1 ? f.RareSrcY : f.SrcY;
        DrawGraphicPart(e.X + f.OffsetX - f.Width / 2 + s, e.Y + f.OffsetY - f.Height + 1, srcX, srcY, f.Width,
                        f.Height, GraphicSlots[f.Image], 1, k.Mirrored == 1 && facingBack ? 1 : 0);
    }
    SetBlendMode(BLEND_NONE, 0);

    if (e.Marked == 1) {
        SetBlendMode(BLEND_ALPHA, UiPulseAlpha);
        if (e.Y >= 56) DrawGraphicPart(e.X - 24, e.Y - 56, 304, 24, 48, 24, GraphicSlots[GRAPHIC_CSR], 1, 0);
        else DrawGraphicPart(e.X - 24, e.Y + 16, 352, 24, 48, 24, GraphicSlots[GRAPHIC_CSR], 1, 0);
        SetBlendMode(BLEND_NONE, 0);
    }

    if (e.FreezeTimer >= 1) {
        e.Frozen = 1;
        if (e.IceFrame < 0 || e.IceFrame >= ICE_ANIM_FRAMES) e.IceFrame = 0;
        const AnimFrame& ice = IceAnimFrames[e.IceFrame];
        SetBlendMode(BLEND_ADD, 255);
        DrawGraphicPart(e.X - k.SpawnOffsetX + s, e.Y - k.SpawnOffsetY, ice.srcX, ice.srcY, ice.width, ice.height,
                        GraphicSlots[ice.graphicSlot], 1, 0);
        if (e.IceFrameTimer >= ice.duration) {
            e.IceFrame = ice.nextFrame;
            e.IceFrameTimer = 0;
        } else {
            ++e.IceFrameTimer;
        }
        SetBlendMode(BLEND_NONE, 0);
    } else {
        e.Frozen = 0;
    }
}

// The bosses that run once a tick whatever their freeze or fade.
void RunBossStep(int slot) {
    switch (EnemyKinds[Enemies[slot].Kind].Category) {
    case ENEMY_CAT_RIVAL_BOSS: RunRivalBossAi(slot); break;
    case ENEMY_CAT_MIRROR_BOSS: RunMirrorBossAi(slot); break;
    case ENEMY_CAT_PHASE_BOSS: RunPhaseBossAi(slot); break;
    case ENEMY_CAT_CASTER_BOSS: RunCasterBossAi(slot); break;
    default: break;
    }
}

void CountDownFreeze(int slot) {
    EnemySlot& e = Enemies[slot];
    if (e.FreezeTimer < 1) return;
    const int hold = PlayTicksPerSecond + PlayTicksPerSecond / 2;
    for (int p = 0; p < PlayerCount && p < 2 && e.FreezeTimer >= 1; ++p) {
        if (DoesPlayerTouchEnemyCell(p, slot)) {
            if (e.FreezeTimer < hold) e.FreezeTimer = hold;
        } else if (--e.FreezeTimer <= 0) {
            RemoveEnemyFootprint(slot);
        }
    }
}

void RunLifetime(int slot) {
    EnemySlot& e = Enemies[slot];
    if (e.LifetimeLeft >= 1) --e.LifetimeLeft;
    if (e.Lifetime == -1 || e.LifetimeLeft > 0) return;
    e.Fading = 1;
    e.Inert = 1;
    e.Shown = 0;
    e.Alpha -= 10;
    if (e.Alpha > 0) return;
    // Gone with no effect, sound or points.
    e.Alpha = 0;
    if (e.FreezeTimer >= 1) RemoveEnemyFootprint(slot);
    e.Active = 0;
    e.Inert = 1;
    --EnemyCount;
    if (e.Marked == 1) CountMarkedEnemyDefeat();
}

}  // namespace

void UpdateEnemies() {
    // Nightmare doubles the ordinary enemies' steps, but not on combat stages or in survival.
    const int steps = (NightmareMode == 1 && CombatRules == 0 && SurvivalActive != 1) ? 2 : 1;
    const bool drawing = SubStepIndex >= SubStepsPerFrame - 1;
    int gauges = 0;
    for (int32_t& g : BossGaugeList) g = -1;

    const int n = EnemyCount;
    int seen = 0;
    for (int slot = 0; slot < ENEMY_SLOTS && seen < n; ++slot) {
        EnemySlot& e = Enemies[slot];
        if (e.Active != 1) continue;
        ++seen;

        // An enemy not on show (the empty row) lights nothing, as it draws nothing.
        if (e.Animation != ENEMY_ANIM_EMPTY) LightCandleUnder(e);
        if (drawing && e.Animation != ENEMY_ANIM_EMPTY) DrawEnemy(e);

        if (PlayFrozen == PLAY_RUNNING) {
            // A slot freed by its own step does no more this tick.
            for (int step = 0; step < steps && e.Active == 1; ++step) {
                if (e.Fading != 1 && e.FreezeTimer <= 0) {
                    AdvanceAnimation(e);
                    RunBehaviour(slot);
                }
                if (e.Active == 1) ApplyContact(slot);
            }
            if (e.Active == 1) CountDownFreeze(slot);
            if (e.Active == 1) RunLifetime(slot);
            if (e.Active == 1) RunBossStep(slot);
        }

        if (e.Active == 1 && EnemyKinds[e.Kind].HasGauge == 1 && CurrentStageHeader.hideBossLife == 0 &&
            gauges < BOSS_GAUGE_SLOTS)
            BossGaugeList[gauges++] = slot;
    }
}
