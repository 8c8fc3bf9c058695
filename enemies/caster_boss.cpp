// The caster boss: it stands where it was placed and lays spells over the
// whole field (walls of slow shots with one row open, standing fire columns,
// floor spikes, summoned drifters). A hit sends it through a flinch and a warp
// to the mirrored place across the field, facing the other way.
#include <cstdlib>

#include "enemies/boss_support.h"
#include "enemies/bosses.h"
#include "enemies/enemy_pool.h"
#include "enemies/shots.h"
#include "modes/survival.h"
#include "platform/kit.h"
#include "play/damage.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/player.h"
#include "play/run_state.h"
#include "play/targeting.h"
#include "progress/saved_state.h"
#include "shell/sound.h"

namespace {

// Runs the caster boss as a state machine timed by StateTimer: RunCasterBossAi picks the target
// player, calls the routine of the current state, then counts the tick. Idle leads to the twin
// columns, these to the next attack of the cycle, and the attack back to idle. HitCasterBoss
// breaks in from outside by setting HURT or DEFEAT; HURT leads through WARP straight to the twin
// columns, skipping idle. AiCounter holds the place in the cycle, and AiValue the x of a marked
// column until its shots appear.
constexpr int IDLE = 0, TWIN_COLUMNS = 1, SPIKES = 2, VOLLEYS_A = 3, VOLLEYS_B = 4, VOLLEYS_C = 5,
              SUMMON = 6, TRIPLE_SPIKES = 7, AIMED_COLUMNS = 8, WARP = 98, HURT = 99, DEFEAT = 100;

// The attacks after each pair of twin columns, in turn.
constexpr int ATTACK_CYCLE[7] = {SPIKES, SUMMON, VOLLEYS_B, TRIPLE_SPIKES, VOLLEYS_A, AIMED_COLUMNS, VOLLEYS_C};
// Must match the number of entries above, since it bounds the index and decides where the cycle
// wraps.
constexpr int ATTACK_CYCLE_LENGTH = 7;

// The five volleys of states 3, 4 and 5: when, and the open row of each.
constexpr int VOLLEY_TICKS[5] = {20, 110, 200, 290, 380};
// Row 0 is the top one, so the first order opens from top to bottom and the second from bottom to
// top.
constexpr int VOLLEY_GAPS[3][5] = {{0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}, {1, 3, 2, 0, 4}};

// Each length must lie past the last timed event of its state, or that event is lost. The ninth
// single spike rises at 80 + 20 * 8 = 240, before 260; the sixth triple at 80 + 40 * 5 = 280,
// before 300.
constexpr int IDLE_TICKS = 720, TWIN_TICKS = 120, SPIKE_TICKS = 260, VOLLEY_STATE_TICKS = 420,
              SUMMON_TICKS = 140, TRIPLE_TICKS = 300, AIMED_TICKS = 220, WARP_TICKS = 40, HURT_TICKS = 80,
              DEFEAT_TICKS = 80;
constexpr int SPIKE_Y = 448;        // the spikes rise from the floor line
constexpr int WARNING_Y = 416;
constexpr int COLUMN_ROWS = 14;
constexpr int FIELD_WIDTH_PX = 640;
constexpr int KNOCK_DISTANCE = 48;
constexpr int SUMMON_LIFETIME = 800;

void Sound(int slot) { QueueSound(slot, 100); }

void Fx(int animation, int type, int x, int y, int count) { SpawnEffects(animation, type, x, y, count); }

void Fire(int animation, int kind, int x, int y, int direction) {
    SpawnShot(animation, kind, x, y, direction, SHOT_OWNER_ENEMY, -1, 0);
}

bool FacingRight(const EnemySlot& e) { return e.Direction == DIR_RIGHT; }
bool FacingLeft(const EnemySlot& e) { return e.Direction == DIR_LEFT; }

void Flash(const EnemySlot& e) {
    Sound(SOUND_SE_SKILL);
    Fx(12, 10, e.X, e.Y - 16, 1);
}

// Leaves AiCounter alone, so the next pair of twin columns leads on to the next attack.
void Done(EnemySlot& e) {
    e.AiState = IDLE;
    e.StateTimer = 0;
}

// A flicker on the floor where a spike will rise; its two draws go y first.
void Warn(int x) {
    // Two statements fix the order of the draws; C++ leaves the order in which call arguments are
    // evaluated open.
    const int r1 = GetRandom(32);
    const int r2 = GetRandom(32);
    Fx(22, 19, x + r2, WARNING_Y + r1, 1);
}

// The x in front of the boss at an offset from it: the right-facing offset
// mirrored for a left facing. False for any other facing.
bool AheadX(const EnemySlot& e, int rightOffset, int leftOffset, int& x) {
    // x is written only when the result is true, so callers must test the result before using it.
    if (FacingRight(e)) x = e.X + rightOffset;
    else if (FacingLeft(e)) x = e.X - leftOffset;
    else return false;
    return true;
}

void MarkColumn(int x, int firstY) {
    for (int i = 0; i < COLUMN_ROWS; ++i) Fx(55, 46, x, firstY + 32 * i, 1);
}

void FireColumn(int kind, int x, int firstY) {
    for (int i = 0; i < COLUMN_ROWS; ++i) Fire(7, kind, x, firstY + 32 * i, 0);
}

void RunIdle(int slot, int px, int py, int pf) {
    EnemySlot& e = Enemies[slot];
    const int timer = e.StateTimer;
    if (timer == 1) SetEnemyAction(slot, 51);
    if (timer == 200) {
        SetEnemyAction(slot, 52);
        // The open row comes from where the player stands and the current animation frame, so it
        // varies without a random draw. With px 200, py 300, pf 3 and X 100 the sum is 403, and
        // 403 % 5 opens row 3.
        FireRowVolleyWithGap(slot, pf + py + px - e.X);
    }
    if (timer == 400) FireRowVolleyWithGap(slot, pf + py + px - e.Y);
    if (timer == 600) FireRowVolleyWithGap(slot, pf + py + px - e.X - e.Y);
    if (timer == IDLE_TICKS) {
        e.AiState = TWIN_COLUMNS;
        e.StateTimer = 0;
    }
}

// The short columns of survival play: five cells about the boss's height.
void RunSurvivalColumns(int slot, int px) {
    EnemySlot& e = Enemies[slot];
    const int timer = e.StateTimer, level = SurvivalLevel;
    if ((level >= 6 && timer == 100) || (level >= 7 && timer == 300) || (level >= 8 && timer == 500)) {
        SetEnemyAction(slot, 52);
        // Keeps the player's x from the moment of the warning; the shots 40 ticks later rise
        // there, even if the player has moved away.
        e.AiValue = px;
        Sound(SOUND_SE_APPEAR);
        for (int i = 0; i < 5; ++i) Fx(55, 46, e.AiValue, e.Y - 80 + 32 * i, 1);
    } else if (level >= 6 && (timer == 140 || timer == 340 || timer == 540)) {
        Sound(SOUND_SE_WING);
        for (int i = 0; i < 5; ++i) Fire(7, 62, e.AiValue, e.Y - 80 + 32 * i, 0);
    }
}

void RunNightmareColumns(int slot, int px) {
    EnemySlot& e = Enemies[slot];
    const int timer = e.StateTimer;
    // These beats fall between the idle volleys at 200, 400 and 600, so a column and a volley
    // never start on the same tick.
    if (timer == 100 || timer == 300 || timer == 500) {
        SetEnemyAction(slot, 52);
        e.AiValue = px;
        Sound(SOUND_SE_APPEAR);
        MarkColumn(e.AiValue, 16);
    }
    if (timer == 140 || timer == 340 || timer == 540) {
        Sound(SOUND_SE_WING);
        FireColumn(62, e.AiValue, 16);
    }
}

void RunTwinColumns(int slot, int px) {
    EnemySlot& e = Enemies[slot];
    const int timer = e.StateTimer;
    if (timer == 1) SetEnemyAction(slot, 51);
    if (timer == 60) {
        SetEnemyAction(slot, 52);
        // Columns go 80 pixels to either side of the player's x at the warning. For px 300 they
        // stand at 220 and 380, and the shots follow 20 ticks later at the same two places.
        e.AiValue = px - 80;
        Sound(SOUND_SE_APPEAR);
        for (int i = 0; i < COLUMN_ROWS; ++i) {
            Fx(55, 46, e.AiValue, 16 + 32 * i, 1);
            Fx(55, 46, e.AiValue + 160, 16 + 32 * i, 1);
        }
    }
    if (timer == 80) {
        Sound(SOUND_SE_WING);
        for (int i = 0; i < COLUMN_ROWS; ++i) {
            Fire(7, 61, e.AiValue, 16 + 32 * i, 0);
            Fire(7, 61, e.AiValue + 160, 16 + 32 * i, 0);
        }
    }
    if (timer == TWIN_TICKS) {
        // A counter from outside the cycle starts it from the top.
        const int at = e.AiCounter >= 0 && e.AiCounter < ATTACK_CYCLE_LENGTH ? e.AiCounter : 0;
        e.AiState = ATTACK_CYCLE[at];
        e.StateTimer = 0;
        // Advanced as the attack begins, so an attack cut short by a hit is not repeated. After
        // the last entry, 6, it returns to 0.
        e.AiCounter = at + 1 == ATTACK_CYCLE_LENGTH ? 0 : at + 1;
    }
}

// Spikes in groups along the floor ahead: group k warns from first + step·k
// to 40 ticks later and rises at its end.
void RunSpikes(int slot, int groups, int groupSize, int step, int length) {
    EnemySlot& e = Enemies[slot];
    const int timer = e.StateTimer;
    // Single spikes stand 64 apart, which leaves a cell free between them. Groups of three stand
    // 96 apart, exactly their own width, so they form an unbroken row.
    const int spacing = groupSize == 1 ? 64 : 96;
    for (int k = 0; k < groups; ++k) {
        // With step 20, group 2 flickers from tick 80 to 120 and rises at 120, so the warnings of
        // neighbouring groups overlap.
        if (timer < 40 + step * k || timer > 80 + step * k) continue;
        for (int j = 0; j < groupSize; ++j) {
            int x = 0;
            // The offsets differ by facing because Warn adds its random shift to the right in both
            // cases. From 16 ahead or 48 behind X, the flicker spreads around the spike's place 32
            // pixels away.
            if (AheadX(e, 16 + spacing * k + 32 * j, 48 + spacing * k + 32 * j, x)) Warn(x);
        }
    }
    if (timer == 1) {
        SetEnemyAction(slot, 52);
        Flash(e);
    }
    for (int k = 0; k < groups; ++k) {
        if (timer != 80 + step * k) continue;
        Sound(SOUND_SE_DEATH);
        for (int j = 0; j < groupSize; ++j) {
            int x = 0;
            // For a right-facing boss at X 100, single spike 2 rises at 100 + 32 + 64 * 2 = 260.
            if (AheadX(e, 32 + spacing * k + 32 * j, 32 + spacing * k + 32 * j, x)) Fire(0, 63, x, SPIKE_Y, 0);
        }
    }
    if (timer == length) Done(e);
}

void RunVolleys(int slot, int order) {
    EnemySlot& e = Enemies[slot];
    // The table values are already 0 to 4, so FireRowVolleyWithGap uses them unchanged as the open
    // row.
    for (int i = 0; i < 5; ++i)
        if (e.StateTimer == VOLLEY_TICKS[i]) FireRowVolleyWithGap(slot, VOLLEY_GAPS[order][i]);
    if (e.StateTimer == VOLLEY_STATE_TICKS) Done(e);
}

void RunSummon(int slot) {
    EnemySlot& e = Enemies[slot];
    const int timer = e.StateTimer;
    if (timer == 1) {
        SetEnemyAction(slot, 51);
        Flash(e);
    }
    int x = 0;
    if (timer == 20) {
        SetEnemyAction(slot, 52);
        Sound(SOUND_SE_APPEAR);
        if (AheadX(e, 32, 32, x)) Fx(15, 48, x, e.Y - 16, 1);
    }
    if (timer == 120) {
        Sound(SOUND_SE_WING);
        // Worked out again, since x starts at 0 on each tick and the value from tick 20 is gone.
        if (AheadX(e, 32, 32, x)) Fx(14, 12, x, e.Y - 16, 1);
        // A full pool takes no drifter; the spawn itself refuses.
        if (AheadX(e, 16, 48, x)) {
            constexpr int KINDS[4] = {41, 43, 41, 43};
            constexpr int DIRECTIONS[4] = {DIR_RIGHT, DIR_RIGHT, DIR_LEFT, DIR_LEFT};
            // One drifter of each kind goes each way. The offsets 16 and 48 put them 16 pixels
            // left of the effect, whichever way the boss faces.
            for (int i = 0; i < 4; ++i) SpawnEnemy(KINDS[i], DIRECTIONS[i], x, e.Y - 32, 0, 0, 0, SUMMON_LIFETIME, 0);
        }
    }
    if (timer == SUMMON_TICKS) Done(e);
}

void RunAimedColumns(int slot, int px) {
    EnemySlot& e = Enemies[slot];
    const int timer = e.StateTimer;
    // Two rounds, each aimed afresh: marked at 80 and 160, fired at 120 and 200. AiValue must not
    // change in between, or the shots would miss their marks.
    if (timer == 80 || timer == 160) {
        e.AiValue = px;
        Sound(SOUND_SE_APPEAR);
        MarkColumn(e.AiValue, 0);
    }
    if (timer == 120 || timer == 200) {
        Sound(SOUND_SE_WING);
        FireColumn(62, e.AiValue, 0);
    }
    if (timer == AIMED_TICKS) Done(e);
}

void KnockBackNearPlayers(int slot) {
    for (int p = 0; p < 2; ++p)
        if (IsEnemyNearPlayer(slot, p, KNOCK_DISTANCE)) KnockBackPlayer(p, KNOCK_BACK);
}

void WarpAcross(int slot) {
    EnemySlot& e = Enemies[slot];
    Sound(SOUND_SE_WARP);
    Fx(70, 12, e.X, e.Y - 16, 1);
    // Called on both sides of the move, so players close to the old place and to the new one are
    // both pushed back.
    KnockBackNearPlayers(slot);
    // Mirrors the place about the middle of the field: X 96 becomes 544, and a second warp brings
    // it back to 96.
    e.X = FIELD_WIDTH_PX - e.X;
    Fx(70, 12, e.X, e.Y - 16, 1);
    KnockBackNearPlayers(slot);
    // Clears the cell it arrives in, so this has to follow the change of X: at X 544 that is
    // column 17.
    DestroyBlockAt(e.X >> 5, e.Y >> 5);
    e.Direction = e.Direction == DIR_RIGHT ? DIR_LEFT : DIR_RIGHT;
}

void RunWarp(int slot) {
    EnemySlot& e = Enemies[slot];
    if (e.StateTimer == 10) {
        SetEnemyAction(slot, 52);
        Fx(54, 45, e.X, e.Y - 16, 8);
    }
    if (e.StateTimer == WARP_TICKS) {
        WarpAcross(slot);
        // AiCounter is untouched by the flinch and the warp, so the cycle goes on where it stood.
        e.AiState = TWIN_COLUMNS;
        e.StateTimer = 0;
    }
}

void RunHurt(int slot) {
    EnemySlot& e = Enemies[slot];
    SetEnemyAction(slot, 53);
    if (e.StateTimer == HURT_TICKS) {
        e.AiState = WARP;
        e.StateTimer = 0;
    }
}

// True when the boss is gone.
bool RunDefeat(int slot) {
    EnemySlot& e = Enemies[slot];
    SetEnemyAction(slot, 53);
    // Even ticks only, which makes 30 bursts from 20 to 78.
    if (e.StateTimer >= 20 && e.StateTimer <= 78 && e.StateTimer % 2 == 0) Fx(72, 7, e.X, e.Y - 16, 1);
    if (e.StateTimer == DEFEAT_TICKS) {
        // Copied before KillEnemy, so the last effect does not depend on what the slot holds
        // afterwards.
        const int x = e.X, y = e.Y;
        KillEnemy(slot);
        Fx(5, 4, x, y - 16, 1);
        return true;
    }
    return false;
}

}  // namespace

void FireRowVolleyWithGap(int32_t slot, int32_t n) {
    if (slot < 0 || slot >= ENEMY_SLOTS || Enemies[slot].Active != 1) return;
    const EnemySlot& e = Enemies[slot];
    // Sounds before the facing is looked at, so a boss facing neither left nor right is heard but
    // fires nothing.
    Sound(SOUND_SE_PRIZE);
    // Widened first: the magnitude of the lowest int would not fit.
    const int gap = static_cast<int>(std::llabs(static_cast<long long>(n)) % 5);
    for (int i = 0; i < 5; ++i) {
        if (i == gap) continue;
        // The rows run from 80 above Y to 48 below it, one cell apart.
        const int y = e.Y - 80 + 32 * i;
        if (FacingRight(e)) {
            // Shots start 32 pixels behind the boss and fly past it in the direction it faces.
            Fx(20, 18, e.X - 32, y, 1);
            Fire(0, 60, e.X - 32, y, DIR_RIGHT);
        } else if (FacingLeft(e)) {
            Fx(20, 18, e.X + 32, y, 1);
            Fire(0, 60, e.X + 32, y, DIR_LEFT);
        }
    }
}

void RunCasterBossAi(int32_t slot) {
    if (slot < 0 || slot >= ENEMY_SLOTS || Enemies[slot].Active != 1) return;
    EnemySlot& e = Enemies[slot];
    const PlayerState& target = Players[IsSecondPlayerTarget(e.X, e.Y + 16) ? 1 : 0];
    const int px = target.x, py = target.y, pf = target.animFrame;
    switch (e.AiState) {
    case IDLE:
        RunIdle(slot, px, py, pf);
        // On the tick that ends idle, RunIdle has already set the timer to 0, which matches none
        // of the column beats.
        if (SurvivalActive == 1) RunSurvivalColumns(slot, px);
        else if (NightmareMode == 1) RunNightmareColumns(slot, px);
        break;
    case TWIN_COLUMNS: RunTwinColumns(slot, px); break;
    case SPIKES: RunSpikes(slot, 9, 1, 20, SPIKE_TICKS); break;
    case VOLLEYS_A: RunVolleys(slot, 0); break;
    case VOLLEYS_B: RunVolleys(slot, 1); break;
    case VOLLEYS_C: RunVolleys(slot, 2); break;
    case SUMMON: RunSummon(slot); break;
    case TRIPLE_SPIKES: RunSpikes(slot, 6, 3, 40, TRIPLE_TICKS); break;
    case AIMED_COLUMNS: RunAimedColumns(slot, px); break;
    case WARP: RunWarp(slot); break;
    case HURT: RunHurt(slot); break;
    case DEFEAT:
        // Returns before the tick is counted, because the slot no longer belongs to this boss.
        if (RunDefeat(slot)) return;
        break;
    default: break;
    }
    // A state entered during this tick had its timer set to 0 and leaves here with 1. That is why
    // the routines do their opening work at timer 1.
    CountBossTick(e);
}
