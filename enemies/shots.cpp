// The shot pool and its per-tick walk: drawing, animation, the mover, hits on
// enemies and players, trails, switches and removal.
#include "enemies/shots.h"

#include <cstring>

#include "enemies/bosses.h"
#include "enemies/enemy_pool.h"
#include "enemies/generators.h"
#include "play/damage.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/player.h"
#include "play/run_state.h"
#include "play/skills.h"
#include "play/stage_flow.h"
#include "platform/kit.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"
#include "shell/sound.h"

// The pool is a fixed array, and a shot is known by its index in it. Active alone marks a slot as
// taken; freeing a slot leaves its other fields as they were until SpawnShot overwrites them.
ShotSlot Shots[SHOT_SLOTS];
// Must equal the number of Active slots, because UpdateShots uses it to end its walk early. Change
// Active only through SpawnShot, FreeShotSlot or ClearShots, which keep the two in step.
int32_t ShotCount;

namespace {

// The shot whose tick is running. A shot removed during its own tick keeps its
// slot until the tick is over, so that it can still hit where it ended and no
// follow-up it fires lands in the slot it is still using.
int CurrentShot = -1;
bool CurrentShotRemoved = false;

// Expects an active slot: a second call for the same shot would lower the count again. RemoveShot
// checks this first, and RunShotTick calls it at most once per tick.
void FreeShotSlot(int shot) {
    Shots[shot].Active = 0;
    if (ShotCount > 0) ShotCount--;
}

bool IsPlayerShotOfSecondPlayer(const ShotSlot& s) {
    return BattleActive && s.Owner == SHOT_OWNER_PLAYER && s.OwnerIndex == 1;
}

struct Box {
    int left, top, right, bottom;
};

// Edges count as inside, so boxes that only touch do meet: one ending at 20 meets one starting at
// 20. A box of zero width can still hit.
bool BoxesMeet(const Box& a, const Box& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Padding widens the hit box only; wall tests use the bare width and height. Kind 1 is 4 wide with
// 12 of padding, so at X 100 it reaches from 86 to 114. Kind 42 has size 0 and padding 32: it hits
// targets but never samples a wall.
Box ShotBox(const ShotSlot& s, int width, int height, int padX, int padY) {
    return Box{s.X - width / 2 - padX, s.Y - height / 2 - padY, s.X + width / 2 + padX,
               s.Y + height / 2 + padY};
}

Box HitBoxOf(const ShotSlot& s) {
    const ShotKind& k = ShotKinds[s.Kind];
    return ShotBox(s, k.BoxWidth, k.BoxHeight, k.HitPadX, k.HitPadY);
}

Box PlayerBoxOf(const ShotSlot& s) {
    const ShotKind& k = ShotKinds[s.Kind];
    return ShotBox(s, k.PlayerBoxWidth, k.PlayerBoxHeight, k.PlayerPadX, k.PlayerPadY);
}

// An enemy's X is its middle and its Y its feet, so the box grows upward from Y by the full Height
// and sideways by HalfWidth.
bool DoesBoxMeetEnemy(const Box& box, const EnemySlot& e) {
    const EnemyKind& k = EnemyKinds[e.Kind];
    return BoxesMeet(box, Box{e.X - k.HalfWidth, e.Y - k.Height, e.X + k.HalfWidth, e.Y});
}

// The middle of the generator's cell.
Box GeneratorTargetBox(const GeneratorSlot& g) {
    // X and Y are the cell's top left corner. The box leaves 8 pixels free on each side: a shot 8
    // wide and without padding, centred 3 pixels into the cell, ends at 7 and misses, while at 4
    // it touches 8 and hits.
    return Box{g.X + 8, g.Y + 8, g.X + 24, g.Y + 24};
}

Box ContactBoxOf(int player) {
    const PlayerState& p = Players[player];
    return Box{p.x - p.hitWidth / 2, p.y - p.hitHeight, p.x + p.hitWidth / 2, p.y};
}

// The caller picks the animation because player 2's hits may show another colour; the switch, type
// and offset still come from the kind.
void ShowHitEffectWith(const ShotSlot& s, int animation) {
    const ShotKind& k = ShotKinds[s.Kind];
    if (!k.HitEffectOn) return;
    SpawnEffects(animation, k.HitEffectType, s.X + k.HitEffectDX, s.Y + k.HitEffectDY, 1);
}

// Whether any corner of the shot's wall box lies in the cell.
bool DoesWallBoxCornerLieIn(const ShotSlot& s, int column, int row) {
    // Works on the bare box, without padding. A shot 8 wide at X 28 has its sides at 24 and 32, so
    // it lies in columns 0 and 1 at once. With size 0 the four corners fall together on the shot's
    // centre.
    const ShotKind& k = ShotKinds[s.Kind];
    const int xs[2] = {s.X - k.BoxWidth / 2, s.X + k.BoxWidth / 2};
    const int ys[2] = {s.Y - k.BoxHeight / 2, s.Y + k.BoxHeight / 2};
    for (int x : xs)
        for (int y : ys)
            if ((x >> 5) == column && (y >> 5) == row) return true;
    return false;
}

void DrawShot(const ShotSlot& s) {
    const AnimFrame& f = ShotAnimFrames[s.Animation][s.Frame];
    // The empty animation has frames of size 0 and leaves here, before the blend mode is touched.
    if (f.width <= 0 || f.height <= 0) return;
    const int handle = GraphicSlots[f.graphicSlot];
    SetBlendMode(BLEND_ADD, 255);
    // A mirrored shot has its own picture on the sheet row below; it is never flipped.
    if (s.Mirrored)
        DrawGraphicPart(s.X - f.offsetX - f.width / 2, s.Y + f.offsetY - f.height, f.srcX,
                        f.srcY + f.height, f.width, f.height, handle, 1, 0);
    else
        DrawGraphicPart(s.X + f.offsetX - f.width / 2, s.Y + f.offsetY - f.height, f.srcX, f.srcY,
                        f.width, f.height, handle, 1, 0);
    SetBlendMode(BLEND_NONE, 0);
}

void AnimateShot(int shot) {
    ShotSlot& s = Shots[shot];
    const AnimFrame& f = ShotAnimFrames[s.Animation][s.Frame];
    // The timer is compared before it is raised, so a frame stays for its duration plus one tick:
    // with duration 1, the first tick raises the timer to 1 and the second turns the frame.
    if (s.FrameTimer >= f.duration) {
        s.FrameTimer = 0;
        // A next frame out of range ends the shot along with its animation. The removal waits for
        // the end of the tick, so the mover and the hit tests still run.
        if (f.nextFrame < 0 || f.nextFrame >= SHOT_ANIM_FRAMES) RemoveShot(shot);
        else s.Frame = f.nextFrame;
    } else {
        s.FrameTimer++;
    }
}

// SHOT_MOVE_NONE falls to the default, which leaves the shot in place; attack boxes such as kinds
// 22-25 rely on that.
void MoveShot(int shot) {
    switch (ShotKinds[Shots[shot].Kind].Movement) {
    case SHOT_MOVE_STRAIGHT: UpdateStraightShot(shot); break;
    case SHOT_MOVE_AIMED: UpdateAimedShot(shot); break;
    case SHOT_MOVE_CRAWL_A:
    case SHOT_MOVE_CRAWL_B: CrawlShotAlongWalls(shot); break;
    case SHOT_MOVE_BLAST: UpdateBlastShot(shot); break;
    case SHOT_MOVE_HOMING: UpdateHomingShot(shot); break;
    case SHOT_MOVE_STRAIGHT_FREE: MoveShotStraight(shot); break;
    case SHOT_MOVE_LASER: UpdateLaserShot(shot); break;
    case SHOT_MOVE_ANGLED:
    case SHOT_MOVE_ANGLED_FALLING: UpdateAngledShot(shot); break;
    case SHOT_MOVE_FOLLOW_PLAYER: AttachShotToPlayer(shot); break;
    case SHOT_MOVE_FOLLOW_ENEMY: AttachShotToEnemy(shot); break;
    default: break;
    }
}

void FinishHit(int shot) {
    // The follow-up must come before the hit is spent, since FireFollowUpShot does nothing once
    // HitsLeft is below 1. In the other order a one-hit shot such as kind 7 would never leave its
    // burst, kind 9.
    FireFollowUpShot(shot);
    SpendShotHit(shot);
    Shots[shot].HitCooldown = ShotKinds[Shots[shot].Kind].HitCooldown;
}

void FreezeByShot(int slot, int ticks) {
    if (Enemies[slot].FreezeTimer == 0) FreezeEnemy(slot, ticks);
    else RefreezeEnemy(slot, ticks);
}

void FreezeByClassicShot(int shot, int slot) {
    const ShotSlot& s = Shots[shot];
    // The kind's FreezeSeconds only decides that the shot freezes; its size is not used here, so a
    // beam with 20 also holds for 3 seconds. The owner is tested first because OwnerIndex names a
    // player only for a player's shot.
    if (s.Owner == SHOT_OWNER_PLAYER && PlayerHasSkill(s.OwnerIndex, SKILL_IMPACT)) {
        FreezeByShot(slot, 6 * PlayTicksPerSecond);
        SpawnEffects(39, 32, s.X, s.Y, 1);
    } else {
        FreezeByShot(slot, 3 * PlayTicksPerSecond);
    }
}

// Every enemy the hit box meets is hit, so one shot can take several at once.
void HitEnemiesWithShot(int shot) {
    // Nothing a hit does moves the shot, so its box holds for the whole walk.
    const Box hit = HitBoxOf(Shots[shot]);
    // Neither HitsLeft nor the cooldown is looked at again inside the walk. A one-hit shot over
    // three enemies hits all three: the first uses up the hit, and the others fire no follow-up.
    for (int e = 0; e < ENEMY_SLOTS; ++e) {
        const EnemySlot& enemy = Enemies[e];
        if (!enemy.Active || enemy.Fading) continue;
        // The range test has to stand before the table lookup here, and it also covers the one in
        // DoesBoxMeetEnemy.
        if (enemy.Kind < 0 || enemy.Kind >= ENEMY_KIND_COUNT || EnemyKinds[enemy.Kind].ShotImmune) continue;
        if (!DoesBoxMeetEnemy(hit, enemy)) continue;
        const ShotKind& k = ShotKinds[Shots[shot].Kind];
        ShowShotHitEffect(shot);
        // Tested before the boss branch, so an invincible boss takes nothing either. The shot
        // still pays for the hit through FinishHit.
        if (enemy.Invincible) {
            QueueSound(SOUND_SE_PRIZE, 100);
        } else if (enemy.Boss) {
            // Bosses take their hits through their own rules.
            HitBossEnemy(e, k.Damage, k.BossArg, k.FreezeSeconds, k.HurtsRival);
        } else if (!CombatRules) {
            // Under the classic rules a freezing shot holds for 3 seconds, or 6
            // when its player has Impact.
            if (k.FreezeSeconds >= 1) FreezeByClassicShot(shot, e);
            else KillEnemy(e);
        } else {
            // A freezing shot does no damage to an ordinary enemy, whatever its Damage says; only
            // HitBossEnemy is given both values.
            if (k.FreezeSeconds >= 1) FreezeByShot(e, k.FreezeSeconds * PlayTicksPerSecond);
            else DamageEnemy(e, k.Damage);
        }
        FinishHit(shot);
    }
}

// Every active generator whose target box meets the hit box is hit.
void HitGeneratorsWithShot(int shot) {
    const Box hit = HitBoxOf(Shots[shot]);
    for (int g = 0; g < GENERATOR_SLOTS; ++g) {
        if (Generators[g].Active != 1 || !BoxesMeet(hit, GeneratorTargetBox(Generators[g]))) continue;
        const ShotKind& k = ShotKinds[Shots[shot].Kind];
        ShowShotHitEffect(shot);
        // Generators cannot be frozen: a freezing shot only makes the sound, yet its hit is spent.
        if (Generators[g].Invincible == 1 || k.FreezeSeconds >= 1) {
            QueueSound(SOUND_SE_PRIZE, 100);
        } else if (!CombatRules) {
            // Under the classic rules each hit counts as one, whatever the kind's Damage.
            if (--Generators[g].HitsLeft <= 0) DestroyGenerator(g);
            else QueueSound(SOUND_SE_DAMAGE, 100);
        } else {
            DamageGenerator(g, k.Damage);
        }
        FinishHit(shot);
    }
}

// HP damage of the HP rules (combat stages and battles).
void DamagePlayerByShot(int player, int shot) {
    const ShotKind& k = ShotKinds[Shots[shot].Kind];
    PlayerState& p = Players[player];
    bool shielded = false;
    if (k.ShieldHazard) {
        // Cleared first so that guard time left from earlier does not count: only what
        // TryMagicShield sets now can shield the player.
        p.hazardGuardTicks = 0;
        TryMagicShield(player);
        shielded = p.hazardGuardTicks > 0;
    }
    if (!shielded) {
        int amount = k.PlayerDamage;
        // Whole-number division rounds down, so 25 becomes 12 in the air.
        if (k.HalvedInAir && p.airborne) amount /= 2;
        DamagePlayer(player, amount, k.DamageKind);
    }
    // The drain is taken even when the shield stopped the damage, and it ends at 0: magic 1 less a
    // drain of 2 leaves 0.
    if (k.MagicDrain >= 1) {
        const int magic = p.magic - k.MagicDrain;
        p.magic = static_cast<int8_t>(magic < 0 ? 0 : magic);
    }
}

void HitPlayersWithShot(int shot) {
    const ShotSlot& s = Shots[shot];
    const ShotKind& k = ShotKinds[s.Kind];
    if (BattleActive || CombatRules) {
        // Outside a battle, players' shots never hurt players. In a battle they hit everyone but
        // their owner.
        if (!BattleActive && s.Owner == SHOT_OWNER_PLAYER) return;
        for (int p = 0; p < CountPlayersInRun(); ++p) {
            // Only a player's own shot spares its owner; an enemy shot's owner
            // index names an enemy slot, not a player.
            if (s.Owner == SHOT_OWNER_PLAYER && p == s.OwnerIndex) continue;
            // The HP rules test the player box of the kind; the classic branch below uses the same
            // hit box as for enemies.
            if (!DoesShotHitPlayerAlt(p, shot)) continue;
            ShowHitEffectWith(s, s.Owner == SHOT_OWNER_PLAYER && s.OwnerIndex == 1 ? k.HitEffectAnimP2
                                                                                  : k.HitEffectAnim);
            DamagePlayerByShot(p, shot);
            FinishHit(shot);
        }
        return;
    }
    if (s.Owner == SHOT_OWNER_PLAYER) return;
    for (int p = 0; p < CountPlayersInRun(); ++p) {
        if (!DoesShotHitPlayer(p, shot)) continue;
        ShowShotHitEffect(shot);
        if (k.ShieldHazard) {
            TryMagicShield(p);
            if (Players[p].hazardGuardTicks > 0) continue;   // the shield or the guard time took it
        }
        HitPlayer(p);
        // Spent directly and not through FinishHit, so a classic hit on a player fires no
        // follow-up. A shielded hit skips this line and costs the shot nothing.
        SpendShotHit(shot);
        Shots[shot].HitCooldown = k.HitCooldown;
    }
}

void LeaveTrail(ShotSlot& s) {
    const ShotKind& k = ShotKinds[s.Kind];
    if (!k.TrailOn) return;
    // Interval 3 gives one effect every 4 ticks, as the timer runs through 0, 1, 2 and 3; interval
    // 0 gives one each tick.
    if (s.TrailTimer >= k.TrailInterval) {
        s.TrailTimer = 0;
        const int dx = GetRandom(2 * k.TrailSpread) - k.TrailSpread;
        const int dy = GetRandom(2 * k.TrailSpread) - k.TrailSpread;
        SpawnEffects(IsPlayerShotOfSecondPlayer(s) ? k.TrailAnimP2 : k.TrailAnim, k.TrailType, s.X + dx,
                     s.Y + dy, 1);
    } else {
        s.TrailTimer++;
    }
}

// Steps 4 to 10 of a shot's tick. A shot removed on the way still finishes them.
void RunShotTick(int shot) {
    CurrentShot = shot;
    CurrentShotRemoved = false;
    ShotSlot& s = Shots[shot];

    AnimateShot(shot);
    MoveShot(shot);
    // The cooldown is tested once for all three hit walks, so a shot can strike an enemy, a
    // generator and a player in the same tick.
    if (s.CanHit && s.HitCooldown == 0) {
        if (s.Owner == SHOT_OWNER_PLAYER || s.Owner == SHOT_OWNER_NEUTRAL) {
            HitEnemiesWithShot(shot);
            HitGeneratorsWithShot(shot);
        }
        HitPlayersWithShot(shot);
    } else if (s.HitCooldown >= 1) {
        // With a cooldown of 4, the next four ticks count it down to 0 and the fifth can hit
        // again.
        s.HitCooldown--;
    }
    LeaveTrail(s);
    ToggleSwitchByShot(shot);
    // Unlimited shots hold -1 here, never 0, and so end by their life or another removal.
    if (s.HitsLeft == 0) RemoveShot(shot);
    s.LifeLeft--;
    if (s.LifeLeft <= 0) RemoveShot(shot);

    CurrentShot = -1;
    // However often RemoveShot was called during the tick, the slot is freed once, here.
    if (CurrentShotRemoved) FreeShotSlot(shot);
    CurrentShotRemoved = false;
}

}  // namespace

void SpawnShot(int animation, int kind, int x, int y, int direction, uint8_t owner, int ownerIndex,
               uint8_t mirrored) {
    if (kind < 0 || kind >= SHOT_KIND_COUNT || animation < 0 || animation >= SHOT_ANIMATIONS) return;
    int slot = 0;
    while (slot < SHOT_SLOTS && Shots[slot].Active) ++slot;
    // With the pool full the new shot is silently dropped, so callers cannot count on one
    // appearing.
    if (slot == SHOT_SLOTS) return;
    // Player 2's colours in a battle round.
    if (BattleActive && owner == SHOT_OWNER_PLAYER && ownerIndex == 1) {
        if (animation == 0 || animation == 1) animation = 11;
        else if (animation == 3) animation = 12;
        else if (animation == 4) animation = 13;
    }
    const ShotKind& k = ShotKinds[kind];
    ShotSlot& s = Shots[slot];
    // Clears the last user's timers, velocity, pixel remainders and Started flag; a stale Started
    // would keep an aimed shot from taking aim.
    s = ShotSlot{};
    ShotCount++;
    s.Active = 1;
    s.Animation = animation;
    s.Kind = kind;
    s.X = x;
    s.Y = y;
    s.Direction = direction;
    // The direction argument means different things by movement: a direction code for straight
    // shots, the flight angle in degrees for angled ones, and an offset in degrees from the target
    // for aimed ones.
    s.Angle = direction;
    s.Owner = owner;
    s.OwnerIndex = ownerIndex;
    s.Mirrored = mirrored;
    s.LifeLeft = k.Life;
    s.HitsLeft = k.Hits;
    // A blast starts harmless, and its mover arms it when LifeLeft is 1. Kind 5 has life 4, so it
    // hits only on its fourth tick.
    s.CanHit = k.Movement == SHOT_MOVE_BLAST ? 0 : 1;
}

void RemoveShot(int shot) {
    if (shot < 0 || shot >= SHOT_SLOTS || !Shots[shot].Active) return;
    if (shot == CurrentShot) {
        CurrentShotRemoved = true;
        return;
    }
    FreeShotSlot(shot);
}

bool IsShotLive(int shot) {
    // Turns false as soon as the running shot is removed, though its slot is still Active. The
    // laser mover relies on this to stop before its step.
    return shot >= 0 && shot < SHOT_SLOTS && Shots[shot].Active &&
           !(shot == CurrentShot && CurrentShotRemoved);
}

void ClearShots() {
    std::memset(Shots, 0, sizeof Shots);
    ShotCount = 0;
    // This also lets a clear in the middle of a tick stand: RunShotTick then finds the slot
    // inactive and frees nothing, so the count stays at 0.
    CurrentShot = -1;
    CurrentShotRemoved = false;
}

void UpdateShots() {
    // Taken before the walk, so when a lone shot fires a follow-up, the walk ends after that shot
    // and the follow-up waits for the next tick.
    const int n = ShotCount;
    int seen = 0;
    // Only the last sub-step of a frame draws, and it draws each shot before moving it.
    const bool drawing = SubStepIndex >= SubStepsPerFrame - 1;
    for (int i = 0; i < SHOT_SLOTS; ++i) {
        if (!Shots[i].Active) continue;
        if (drawing) DrawShot(Shots[i]);
        // While play stands still every shot is drawn and none moves.
        if (PlayFrozen != PLAY_RUNNING) continue;
        RunShotTick(i);
        if (++seen >= n) break;
    }
}

void SpendShotHit(int shot) {
    ShotSlot& s = Shots[shot];
    // Kinds with Hits of -1 are left alone, which makes them unlimited, and the count never falls
    // below 0 into that value.
    if (ShotKinds[s.Kind].Hits >= 1 && s.HitsLeft > 0) s.HitsLeft--;
}

void FireFollowUpShot(int shot) {
    const ShotSlot& s = Shots[shot];
    const int followUp = ShotKinds[s.Kind].FollowUpKind;
    // Both spent shots and unlimited ones (-1) stop here, so only a shot with a counted hit left
    // can fire its follow-up.
    if (followUp == 255 || s.HitsLeft < 1) return;
    QueueSound(SOUND_SE_BREAK, 100);
    // The follow-up inherits the owner, so a player's burst still spares that player in a battle.
    SpawnShot(SHOT_ANIM_EMPTY, followUp, s.X, s.Y, 0, s.Owner, s.OwnerIndex, 0);
}

void ToggleSwitchByShot(int shot) {
    const ShotSlot& s = Shots[shot];
    if (!ShotKinds[s.Kind].HitsSwitches) return;
    const int column = s.X >> 5, row = s.Y >> 5;
    if (column < 0 || column >= FIELD_COLUMNS || row < 0 || row >= FIELD_ROWS) return;
    const int tile = FieldCells[row][column].tile;
    if (tile < TILE_SWITCH1_A || tile > TILE_SWITCH3_B) return;
    // Each colour has two neighbouring tiles, so halving the offset gives the colour: offsets 2
    // and 3 both give 1.
    ToggleSwitchColour((tile - TILE_SWITCH1_A) / 2);
    // Removed at once so that it cannot toggle the switch back on its next tick. The effect can
    // still be shown afterwards because the slot keeps its position and kind.
    RemoveShot(shot);
    ShowShotHitEffect(shot);
}

void ShowShotHitEffect(int shot) {
    ShowHitEffectWith(Shots[shot], ShotKinds[Shots[shot].Kind].HitEffectAnim);
}

bool DoesShotHitPlayer(int player, int shot) {
    if (player < 0 || player > 1) return false;
    return BoxesMeet(HitBoxOf(Shots[shot]), ContactBoxOf(player));
}

bool DoesShotHitPlayerAlt(int player, int shot) {
    if (player < 0 || player > 1) return false;
    return BoxesMeet(PlayerBoxOf(Shots[shot]), ContactBoxOf(player));
}

// Compares boxes only: whether the enemy is active, fading or immune is left to the caller.
bool DoesShotHitEnemy(int shot, int slot) {
    if (slot < 0 || slot >= ENEMY_SLOTS) return false;
    const EnemySlot& e = Enemies[slot];
    if (e.Kind < 0 || e.Kind >= ENEMY_KIND_COUNT) return false;
    return DoesBoxMeetEnemy(HitBoxOf(Shots[shot]), e);
}

bool DoesShotHitGenerator(int shot, int slot) {
    if (shot < 0 || shot >= SHOT_SLOTS || slot < 0 || slot >= GENERATOR_SLOTS) return false;
    return BoxesMeet(HitBoxOf(Shots[shot]), GeneratorTargetBox(Generators[slot]));
}

bool IsCellHeldByShot(int column, int row) {
    for (const ShotSlot& s : Shots)
        if (s.Active && !ShotKinds[s.Kind].IgnoredByBlockMagic && DoesWallBoxCornerLieIn(s, column, row))
            return true;
    return false;
}

// Counts every kind without WallImpact, so crawling shots are included along with those that fly
// through walls.
bool IsCellTakenByPassingShot(int column, int row) {
    for (const ShotSlot& s : Shots)
        if (s.Active && !ShotKinds[s.Kind].WallImpact && DoesWallBoxCornerLieIn(s, column, row))
            return true;
    return false;
}
