// The hash of the simulation state that playback must reproduce tick for tick.
#include <cstring>

#include "enemies/enemy_pool.h"
#include "enemies/generators.h"
#include "enemies/shots.h"
#include "files/progress_counters.h"
#include "modes/battle.h"
#include "modes/endless.h"
#include "modes/survival.h"
#include "play/damage.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/pickups.h"
#include "play/player.h"
#include "play/replay_log.h"
#include "play/run_state.h"
#include "play/stage_flow.h"
#include "play/stage_messages.h"
#include "progress/saved_state.h"
#include "shell/frame_loop.h"

namespace {

struct StateHash {
    uint64_t h = 1469598103934665603ull;   // FNV-1a

    void Add(int64_t v)
    {
        for (int i = 0; i < 8; i++) {
            h ^= static_cast<uint8_t>(v >> (8 * i));
            h *= 1099511628211ull;
        }
    }
};

void AddPlayer(StateHash& s, const PlayerState& p)
{
    const int64_t fields[] = {
        p.x, p.y, p.hitWidth, p.hitHeight, p.lives, p.fallSpeed, p.fallTick, p.airborne,
        p.crouching, p.casting, p.knockedBack, p.invincibleTicks, p.activeSkill, p.skillTick,
        p.skillPhase, p.lockedUntilLanding, p.facing, p.action, p.animFrame, p.animTimer,
        p.blinkHidden, p.magic, p.skillInvulnerable, p.actedThisTick, p.hasKey,
        p.resurrectionLeft, p.hazardGuardTicks, p.airSkillSpent, p.staggered, p.attacking,
        p.downTicks, p.guardReady, p.gravityHeld, p.hazardHitLatch, p.insideGateBlock,
        p.insideSealedEnemy, p.shotCooldown, p.sparkleTicks, p.airJumpState, p.jumpHeld,
        p.savedX, p.savedY,
    };
    for (int64_t v : fields) s.Add(v);
}

void AddDouble(StateHash& s, double v)
{
    int64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    s.Add(bits);
}

// The ice frames follow the drawn frames, not the ticks: they are left out.
void AddEnemy(StateHash& s, int slot, const EnemySlot& e)
{
    const int64_t fields[] = {
        slot, e.Kind, e.AiState, e.StateTimer, e.X, e.Y, e.FallSpeed, e.FallCounter, e.Direction,
        e.Animation, e.Frame, e.FrameTimer, e.Inert, e.Lifetime, e.LifetimeLeft, e.Boss, e.Hp,
        e.AiCounter, e.Rare, e.FreezeTimer, e.Invincible, e.Marked, e.Shown, e.AiValue, e.Fading,
        e.Alpha,
    };
    for (int64_t v : fields) s.Add(v);
    AddDouble(s, e.VelocityX);
    AddDouble(s, e.VelocityY);
    AddDouble(s, e.RemainderX);
    AddDouble(s, e.RemainderY);
}

void AddShots(StateHash& s)
{
    s.Add(ShotCount);
    for (int i = 0; i < SHOT_SLOTS; i++) {
        const ShotSlot& shot = Shots[i];
        if (!shot.Active) continue;
        const int64_t fields[] = {
            i, shot.Direction, shot.Kind, shot.X, shot.Y, shot.Animation, shot.Frame,
            shot.FrameTimer, shot.LifeLeft, shot.HitsLeft, shot.Started, shot.Owner,
            shot.Mirrored, shot.CanHit, shot.HitCooldown, shot.TrailTimer, shot.OwnerIndex,
            shot.Angle,
        };
        for (int64_t v : fields) s.Add(v);
        AddDouble(s, shot.VelocityX);
        AddDouble(s, shot.VelocityY);
        AddDouble(s, shot.RemainderX);
        AddDouble(s, shot.RemainderY);
    }
}

}  // namespace

uint64_t HashPlayState()
{
    StateHash s;
    for (const PlayerState& p : Players) AddPlayer(s, p);
    for (int i = 0; i < 2; i++) {
        s.Add(PlayerHp[i]);
        s.Add(PlayerHpLimit[i]);
        s.Add(EscapeCountdown[i]);
    }
    s.Add(StageDamaged);
    s.Add(StageMagicUsed);
    // The skill slots: the escape key's carrier loses and regains its own.
    for (const EquipmentSet& e : PlayerEquipment)
        for (uint8_t skill : e.skills) s.Add(skill);
    s.Add(QuestDamageTaken);
    // Tile animation follows the drawn frames, not the ticks: only the ids count.
    for (int r = 0; r < FIELD_ROWS; r++)
        for (int c = 0; c < FIELD_COLUMNS; c++) {
            s.Add(FieldCells[r][c].tile);
            s.Add(SolidCells[r][c]);
            s.Add(BombRegrowSlots[r][c].armed);
            s.Add(BombRegrowSlots[r][c].ticks);
        }
    // The occupancy grid follows from the sealed enemies; the pixel maps from the cells.

    s.Add(EnemyCount);
    for (int slot = 0; slot < ENEMY_SLOTS; slot++)
        if (Enemies[slot].Active == 1) AddEnemy(s, slot, Enemies[slot]);
    s.Add(CandlesLit);
    s.Add(MarkedEnemiesDefeated);
    for (const GeneratorSlot& g : Generators) {
        if (g.Active != 1) continue;
        s.Add(g.X);
        s.Add(g.Y);
        s.Add(g.SpawnTimer);
        s.Add(g.Animation);
        s.Add(g.Frame);
        s.Add(g.HitsLeft);
        s.Add(g.Hp);
        s.Add(g.SpawnCount);
    }
    s.Add(SurvivalLevel);
    s.Add(SurvivalLevelTimer);
    s.Add(SurvivalSpawnTimer);
    s.Add(SurvivalSpawnPending);
    s.Add(SurvivalSpawnStep);
    s.Add(SurvivalScore);
    s.Add(SpawnLogIndex);
    // The endless game; the drop column and the item pattern rest on draws
    // that playback makes anew and reads nothing from.
    const int64_t endless[] = {EndlessVersus,        EndlessSharedField,  EndlessVersusDecided,
                               EndlessVariant,        EndlessScore,         EndlessLevel,        EndlessFallInterval,
                               EndlessFallDistance,   EndlessEnemyDensity,  EndlessFallCountdown, EndlessSecondTicks,
                               EndlessRowsToFall,     EndlessRowTimer,      EndlessRowsUntilEnemy, EndlessRowCount,
                               EndlessRowLogIndex,    EndlessItemLogIndex,  EndlessItemDrop.Kind, EndlessItemDrop.Column};
    // A battle round: whose medals, and whether it has been decided.
    s.Add(BattleActive);
    s.Add(BattleRoundOver);
    s.Add(BattleMedals[0]);
    s.Add(BattleMedals[1]);
    s.Add(EndlessActive);
    if (EndlessActive) {
        for (int64_t v : endless) s.Add(v);
        for (uint8_t tile : EndlessNewRow) s.Add(tile);
    }

    // Effects: their life and animation; where they fly may rest on random draws
    // that only change the picture.
    s.Add(EffectCount);
    for (const EffectSlot& e : Effects) {
        if (!e.active) continue;
        s.Add(e.animation);
        s.Add(e.type);
        s.Add(e.frame);
        s.Add(e.frameTimer);
        s.Add(e.life);
        s.Add(e.startDelay);
    }

    // Pickups, the waiting respawns included, and the stage counters they change.
    for (const PickupSlot& p : Pickups) {
        if (!p.active && !p.respawns) continue;
        const int64_t fields[] = {p.active, p.kind, p.x, p.y, p.hidden, p.animTimer,
                                  p.animFrame, p.respawns, p.escapeKey, p.respawnTicks};
        for (int64_t v : fields) s.Add(v);
    }
    s.Add(MedalsCollected);
    s.Add(MedalTotal);
    s.Add(Sand);
    s.Add(StageSeconds);
    s.Add(StageSecondTicks);

    AddShots(s);

    s.Add(PlayFrozen);
    s.Add(StageIntroState);
    s.Add(StageIntroCounter);
    s.Add(StageEndState);
    s.Add(StageEndCounter);
    s.Add(PlayersShown);
    s.Add(StageEndRequest);
    s.Add(KoAutosavePending);
    s.Add(KoAutosaveTicks);
    s.Add(ReplayTick);

    // The quest messages hold play and change the rules: which group, which
    // line and how far its text has come belong to the run.
    s.Add(StageMessageOpen);
    for (uint8_t shown : StageMessageShown) s.Add(shown);
    s.Add(NoJumpRule);
    s.Add(NoBlockRule);
    s.Add(NoAttackRule);
    if (StageMessageOpen) {
        s.Add(StageMessageGroup);
        s.Add(StageMessageLine);
        s.Add(TextRevealCount);
        s.Add(TextRevealDelay);
        s.Add(TextRevealTick);
        s.Add(TextRevealForced);
    }
    return s.h;
}
