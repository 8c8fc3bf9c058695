// The phase boss: a floating caster that cycles through flames, bolts from
// above, a charge through the blocks and beams, each faster once it is down to
// a quarter of its hit points (or always under the nightmare setting). It
// drifts toward the height of the player it goes for.
#include "enemies/boss_support.h"
#include "enemies/bosses.h"
#include "enemies/enemy_pool.h"
#include "enemies/shots.h"
#include "play/damage.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/player.h"
#include "play/targeting.h"
#include "progress/saved_state.h"
#include "shell/frame_loop.h"
#include "shell/sound.h"

namespace {

// Runs one enemy slot through a fixed loop of timed patterns, FLAMES to BOLTS to CHARGE to BEAMS
// and round again, with DEFEAT as the way out. RunPhaseBossAi picks the target player and the fast
// flag anew each tick and passes them on to the pattern for AiState, which acts when StateTimer
// reaches set values. A pattern ends by writing the next AiState and a zero timer; the drift and
// the tick count come after it and so already work on the new state.
constexpr int FLAMES = 0, BOLTS = 1, CHARGE = 2, BEAMS = 3, DEFEAT = 4;
constexpr int FAST_HP = 250;
constexpr int BOLT_Y = 80;
constexpr int FAR_BEAM = 320;   // the fast beams start this far above and below the player

void Sound(int slot) { QueueSound(slot, 100); }

// The casting pose, with its spark and voice.
void StartCast(int slot, int voice) {
    const EnemySlot& e = Enemies[slot];
    Sound(SOUND_SE_SKILL);
    Sound(voice);
    SpawnEffects(12, 10, e.X, e.Y - 16, 1);
    SetEnemyAction(slot, 47);
}

// The last shot argument is 1 for a left-facing flame and 0 for a right-facing one. With another
// facing there is the sound and the spark but no shot.
void Flame(const EnemySlot& e, int h) {
    Sound(SOUND_SE_ENERGY);
    SpawnEffects(70, 12, e.X, e.Y + h, 1);
    if (e.Direction == DIR_RIGHT) SpawnShot(12, 64, e.X, e.Y + h, DIR_RIGHT, SHOT_OWNER_ENEMY, -1, 0);
    else if (e.Direction == DIR_LEFT) SpawnShot(12, 64, e.X, e.Y + h, DIR_LEFT, SHOT_OWNER_ENEMY, -1, 1);
}

void RunFlames(int slot, bool fast) {
    EnemySlot& e = Enemies[slot];
    const int timer = e.StateTimer;
    if (timer == 40) StartCast(slot, SOUND_VO_BOSS_ATTACK1);
    constexpr int HEIGHTS[3] = {-16, -48, 16};
    // The heights go out 10 ticks apart: -16 at 60, -48 at 70 and 16 at 80. When fast, the same
    // round follows at 90, 100 and 110.
    for (int i = 0; i < 3; ++i) {
        if (timer == 60 + 10 * i) Flame(e, HEIGHTS[i]);
        if (fast && timer == 90 + 10 * i) Flame(e, HEIGHTS[i]);
    }
    if (timer == 160) {
        e.AiState = BOLTS;
        e.StateTimer = 0;
        SetEnemyAction(slot, 46);
    }
}

void RunBolts(int slot, bool fast, int px) {
    EnemySlot& e = Enemies[slot];
    const int timer = e.StateTimer;
    if (timer == 120) StartCast(slot, SOUND_VO_BOSS_ATTACK2);
    if (timer >= 120 && timer <= 240) SpawnEffects(26, 7, px, BOLT_Y, 1);   // marks the target
    // Slow gives three bolts; fast gives five, at 160, 180, 200, 220 and 240. px is read anew each
    // tick, so a bolt drops from above the player's place at that moment, not from where the
    // marker first showed.
    const bool bolt = fast ? (timer >= 160 && timer <= 240 && timer % 20 == 0)
                           : (timer == 160 || timer == 200 || timer == 240);
    if (bolt) {
        Sound(SOUND_SE_ENERGY);
        SpawnEffects(20, 18, px, BOLT_Y, 1);
        SpawnShot(0, 76, px, BOLT_Y, DIR_DOWN, SHOT_OWNER_ENEMY, -1, 0);
        SetEnemyAction(slot, 46);   // restarts the casting pose
        SetEnemyAction(slot, 47);
    }
    if (timer == 260) {
        e.AiState = CHARGE;
        e.StateTimer = 0;
        SetEnemyAction(slot, 46);
    }
}

void RunCharge(int slot) {
    EnemySlot& e = Enemies[slot];
    const int timer = e.StateTimer;
    if (timer % 3 == 0) SpawnEffects(20, 18, e.X, e.Y - 16, 1);
    if (timer == 1) StartCast(slot, SOUND_VO_BOSS_WARP);
    // Sixty ticks of 8 pixels carry it 480 pixels sideways. Cells are 32 pixels wide, hence the
    // shift by 5, and the breaks follow the move so that they use the column it is in now.
    if (timer >= 40 && timer <= 99) {
        if (timer % 3 == 0) Sound(SOUND_SE_BREAK);
        // No wall stops the charge; the block breaks keep to the field.
        if (e.Direction == DIR_RIGHT) e.X += 8;
        else if (e.Direction == DIR_LEFT) e.X -= 8;
        DestroyBlockAt(e.X >> 5, (e.Y - 16) >> 5);
        DestroyBlockAt(e.X >> 5, (e.Y - 32) >> 5);
        DestroyBlockAt(e.X >> 5, e.Y >> 5);
    }
    if (timer == 100) {
        e.AiState = BEAMS;
        e.StateTimer = 0;
        // Turns round for the next pattern, so the beams are fired back over the ground just
        // crossed.
        e.Direction = e.Direction == DIR_RIGHT ? DIR_LEFT : DIR_RIGHT;
        SetEnemyAction(slot, 46);
    }
    // Contact counts for the whole state, the wind-up before tick 40 included.
    for (int p = 0; p < PlayerCount && p < 2; ++p) {
        if (!DoesEnemyTouchPlayer(p, slot)) continue;
        if (CombatRules == 1) DamagePlayer(p, 12, DAMAGE_BLOWN);
        else HitPlayer(p);
    }
}

void BeamBurst(int x, int y) {
    SpawnEffects(74, 30, x, y, 10);
    SpawnEffects(75, 31, x, y, 10);
}

void RunBeams(int slot, bool fast, int px, int py) {
    EnemySlot& e = Enemies[slot];
    const int timer = e.StateTimer;
    if (timer == 60 || timer == 160 || timer == 260) StartCast(slot, SOUND_VO_BOSS_ATTACK3);
    if (timer == 90 || timer == 190 || timer == 290) Sound(SOUND_SE_SHINING);
    if (timer == 100 || timer == 200 || timer == 300) {
        BeamBurst(e.X, e.Y - 16);
        if (e.Direction == DIR_RIGHT || e.Direction == DIR_LEFT)
            SpawnShot(13, 42, e.X, e.Y - 16, e.Direction, SHOT_OWNER_ENEMY, -1, 0);
        SetEnemyAction(slot, 46);
    }
    // The extra pair comes from both ends of one column: with py at 200 the beams start at -120
    // and 520 and run toward each other.
    if (fast) {
        if (timer == 310) StartCast(slot, SOUND_VO_BOSS_WARAI);
        if (timer == 320) Sound(SOUND_SE_SHINING);
        if (timer == 330) {
            BeamBurst(px, py + FAR_BEAM);
            BeamBurst(px, py - FAR_BEAM);
            SpawnShot(13, 42, px, py - FAR_BEAM, DIR_DOWN, SHOT_OWNER_ENEMY, -1, 0);
            SpawnShot(13, 42, px, py + FAR_BEAM, DIR_UP, SHOT_OWNER_ENEMY, -1, 0);
        }
    }
    if (timer == 380) {
        e.AiState = FLAMES;
        e.StateTimer = 0;
        SetEnemyAction(slot, 46);
    }
}

// True when the boss is gone.
bool RunDefeat(int slot) {
    EnemySlot& e = Enemies[slot];
    const int timer = e.StateTimer;
    if (timer == 1) Sound(SOUND_VO_BOSS_DEATH);
    if (timer >= 0 && timer <= 80) {
        --e.Y;
        if (timer % 2 == 0) SpawnEffects(72, 7, e.X, e.Y - 16, 1);
    }
    if (timer == 80) Sound(SOUND_SE_SHINING);
    if (timer == 90) {
        BeamBurst(e.X, e.Y - 16);
        SpawnShot(13, 73, e.X, e.Y - 16, DIR_UP, SHOT_OWNER_ENEMY, -1, 0);
        // Returning true makes the caller leave at once, so neither the drift nor the tick count
        // touches the slot after the kill.
        KillEnemy(slot);
        return true;
    }
    return false;
}

// Outside the charge it closes a sixteenth of the gap per tick: 160 pixels off moves it 10, and
// under 16 it rests. Each branch shifts a positive gap, because a negative one would round away
// from zero and keep it creeping. A slow charge holds its height.
void DriftToHeight(EnemySlot& e, bool fast, int py) {
    if (e.AiState == CHARGE) {
        if (!fast) return;
        e.Y += e.Y < py ? 1 : -1;
    } else if (e.Y < py) {
        e.Y += (py - e.Y) >> 4;
    } else {
        e.Y -= (e.Y - py) >> 4;
    }
}

}  // namespace

void RunPhaseBossAi(int32_t slot) {
    if (slot < 0 || slot >= ENEMY_SLOTS || Enemies[slot].Active != 1) return;
    EnemySlot& e = Enemies[slot];
    const PlayerState& target = Players[IsSecondPlayerTarget(e.X, e.Y + 16) ? 1 : 0];
    const int px = target.x, py = target.y;
    // Judged every tick, so a pattern can turn fast halfway through when the hit points fall to
    // 250.
    const bool fast = e.Hp <= FAST_HP || NightmareMode == 1;
    // One state's pattern a tick.
    switch (e.AiState) {
    case FLAMES: RunFlames(slot, fast); break;
    case BOLTS: RunBolts(slot, fast, px); break;
    case CHARGE: RunCharge(slot); break;
    case BEAMS: RunBeams(slot, fast, px, py); break;
    case DEFEAT:
        if (RunDefeat(slot)) return;
        break;
    default: break;
    }
    if (e.AiState != DEFEAT) DriftToHeight(e, fast, py);
    CountBossTick(e);
}
