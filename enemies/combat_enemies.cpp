// The ordinary enemies under combat rules. They move as their classic selves
// do, at paces of their own, and watch the player they go for: crawlers burst,
// drop and swoop, walkers strike and lob, patrols, turrets and gunners fire on
// cooldowns, warpers shoot upward, trackers vanish and come back under the
// player, jumpers keep their distance. The drifter's burst lives here too.
#include <cmath>
#include <initializer_list>

#include "enemies/classic_enemies.h"
#include "enemies/combat_enemies.h"
#include "enemies/enemy_pool.h"
#include "enemies/shots.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/player.h"
#include "play/targeting.h"
#include "platform/kit.h"
#include "progress/saved_state.h"
#include "shell/frame_loop.h"
#include "shell/sound.h"

namespace {

constexpr double DEGREES_TO_RADIANS = 0.017453292516666667;

// Paces and timers by kind, counted from the family's first kind.
constexpr int CRAWLER_PACE[8] = {1, 3, 1, 2, 1, 3, 2, 4};   // crawl steps, chase or swoop speed
constexpr int WALKER_WALK_STEPS[4] = {1, 2, 1, 2};
constexpr int WALKER_RUN_STEPS[4] = {2, 4, 2, 3};
constexpr int PATROL_H_COOLDOWN[4] = {80, 40, 120, 30};
constexpr int PATROL_V_COOLDOWN[4] = {80, 40, 80, 30};
constexpr int TURRET_INTERVAL[4] = {160, 80, 120, 120};
constexpr int GUNNER_INTERVAL[8] = {160, 180, 200, 160, 200, 140, 80, 200};

// The fan of gunners 36 and 37 and the stream of 38, by facing (up, right, down, left).
constexpr int GUNNER_FAN[4][5] = {
    {250, 260, 270, 280, 290}, {340, 350, 0, 10, 20}, {70, 80, 90, 100, 110}, {160, 170, 180, 190, 200}};
constexpr int FACING_ANGLE[4] = {270, 0, 90, 180};
// Walker 11's three lobs, facing right and facing left.
constexpr int TRIPLE_LOB_ANGLES[2][3] = {{320, 300, 280}, {260, 240, 220}};

enum CrawlerState { CRAWLER_MOVE = 0, CRAWLER_BURST = 1, CRAWLER_DROP = 2, CRAWLER_SWOOP = 3 };
enum PatrolState { PATROL_WALK = 0, PATROL_TURN = 1, PATROL_BREAK = 2, PATROL_AIM = 3, PATROL_ENERGY = 4 };
enum WarperState { WARPER_WALK = 0, WARPER_BREAK = 1, WARPER_FALL = 2, WARPER_TURN = 3, WARPER_SHOOT = 10 };
enum TrackerState {
    TRACKER_WALK = 0, TRACKER_BREAK = 1, TRACKER_FALL = 2, TRACKER_TURN = 3, TRACKER_GONE = 4, TRACKER_RETURN = 5
};
enum WalkerState {
    WALKER_WALK = 0, WALKER_RUN = 1, WALKER_TURN = 2, WALKER_BREAK = 3, WALKER_FALL = 4, WALKER_BLADE = 5,
    WALKER_LOB = 9, WALKER_TRIPLE_LOB = 10
};

EnemySlot& SlotOf(int slot) { return Enemies[slot]; }
const EnemyKind& KindOf(int slot) { return EnemyKinds[Enemies[slot].Kind]; }

int Probe(int slot, int dx, int dy) { return ProbeEnemyMove(slot, dx, dy); }
bool Free(int slot, int dx, int dy) { return CanEnemyMove(slot, dx, dy); }
void Move(int slot, int dx, int dy) { TryMoveEnemy(slot, dx, dy); }

// The value of a per-kind table; a kind outside the family reads the first entry.
template <int N>
int KindValue(const int (&table)[N], int kind, int firstKind) {
    const int i = kind - firstKind;
    return i >= 0 && i < N ? table[i] : table[0];
}

// A direction outside the four counts as left.
int FacingOf(const EnemySlot& e) {
    return e.Direction >= DIR_UP && e.Direction <= DIR_LEFT ? e.Direction : DIR_LEFT;
}

// +1 facing right, -1 facing left, 0 for any other direction.
int SideStep(const EnemySlot& e) {
    return e.Direction == DIR_RIGHT ? 1 : e.Direction == DIR_LEFT ? -1 : 0;
}

// The player a thing at (x, y) goes for.
int TargetAt(int x, int y) { return IsSecondPlayerTarget(x, y) ? 1 : 0; }
// The player the behaviours watch: the target of the point 16 below the feet.
int WatchedPlayer(const EnemySlot& e) { return TargetAt(e.X, e.Y + 16); }

void Fire(int animation, int kind, int x, int y, int direction) {
    SpawnShot(animation, kind, x, y, direction, SHOT_OWNER_ENEMY, -1, 0);
}

void Sound(int sound) { QueueSound(sound, 100); }

void EnterState(EnemySlot& e, int state) {
    e.AiState = state;
    e.StateTimer = 0;
}

// ---- Crawlers --------------------------------------------------------------------

bool IsCrawlKind(int kind) { return kind == 0 || kind == 1 || kind == 4 || kind == 5; }

void MoveCrawler(int slot, int p, int pace) {
    EnemySlot& e = SlotOf(slot);
    if (IsEnemyNearPlayer(slot, p, 20)) {
        EnterState(e, CRAWLER_BURST);
        return;
    }
    if (IsCrawlKind(e.Kind)) {
        // A living player below (or at most 24 above the feet): let go of the wall.
        if (IsPlayerInHorizontalRange(slot, 4) && Players[p].y + 24 >= e.Y && PlayerHp[p] >= 1 &&
            e.Direction != DIR_DOWN && Free(slot, 0, 1))
            EnterState(e, CRAWLER_DROP);
        else
            CrawlEnemySteps(slot, pace);
    } else if (e.Kind == 2 || e.Kind == 3) {
        if (IsEnemyNearPlayer(slot, p, 192)) {
            AimEnemyAtNearestPlayer(slot, pace, 0);
            MoveEnemyByVelocity(slot);
        }
    } else if (IsEnemyNearPlayer(slot, p, 256)) {
        EnterState(e, CRAWLER_SWOOP);
    }
}

void BurstCrawler(EnemySlot& e) {
    if (e.StateTimer == 18) {
        Sound(SOUND_SE_APPEAR);
        Fire(10, 94, e.X, e.Y - 8, 0);
    }
    if (e.StateTimer == 80) EnterState(e, CRAWLER_MOVE);
    ++e.StateTimer;
    e.FrameTimer += 2;   // the animation runs three times as fast
}

void DropCrawler(int slot, int pace) {
    EnemySlot& e = SlotOf(slot);
    if (e.StateTimer == 4) {
        SpawnEffects(26, 22, e.X, e.Y - 8, 1);
        e.Direction = DIR_DOWN;
        for (int i = 0; i < pace; ++i) Move(slot, 0, 1);
        EnterState(e, CRAWLER_MOVE);
    }
    ++e.StateTimer;
    e.FrameTimer += 2;
}

// Four legs of 19 ticks, each aimed anew: 30 degrees off, straight, 30 the other way, straight.
void SwoopCrawler(int slot, int p, int pace) {
    EnemySlot& e = SlotOf(slot);
    const int t = e.StateTimer;
    if (t == 0) AimEnemyAtNearestPlayer(slot, pace, 30);
    else if (t == 30 || t == 90) AimEnemyAtNearestPlayer(slot, pace, 0);
    else if (t == 60) AimEnemyAtNearestPlayer(slot, pace, -30);
    else if ((t >= 2 && t <= 20) || (t >= 32 && t <= 50) || (t >= 62 && t <= 80) || (t >= 92 && t <= 110))
        MoveEnemyByVelocity(slot);
    else if (t == 120) EnterState(e, CRAWLER_BURST);
    if (IsEnemyNearPlayer(slot, p, 16)) EnterState(e, CRAWLER_BURST);
    ++e.StateTimer;
}

// ---- Patrols ---------------------------------------------------------------------

// The attack check of state 0: the cooldown counts up, then the kind's condition
// starts an attack state (or, for the last kind of each family, fires at once).
void CheckPatrolAttack(int slot, int p, bool vertical) {
    EnemySlot& e = SlotOf(slot);
    const int first = vertical ? 16 : 12;
    const int member = e.Kind - first;
    const int cooldown = vertical ? KindValue(PATROL_V_COOLDOWN, e.Kind, first) : KindValue(PATROL_H_COOLDOWN, e.Kind, first);
    if (e.AiCounter < cooldown) {
        ++e.AiCounter;
        return;
    }
    const PlayerState& pl = Players[p];
    const bool notAbove = pl.y + 16 >= e.Y;
    if (member == 0 || member == 1) {
        if (IsEnemyNearPlayer(slot, p, 128)) EnterState(e, PATROL_AIM);
    } else if (member == 2) {
        if (vertical ? IsPlayerInVerticalRange(slot, 64) : (IsPlayerInHorizontalRange(slot, 64) && notAbove))
            EnterState(e, PATROL_ENERGY);
    } else if (vertical ? IsPlayerInVerticalRange(slot, 80) : (IsPlayerInHorizontalRange(slot, 80) && notAbove)) {
        e.AiCounter = 0;
        Sound(SOUND_SE_ENERGY);
        const int direction = !vertical ? DIR_DOWN : pl.x < e.X ? DIR_LEFT : DIR_RIGHT;
        Fire(8, 96, e.X, e.Y - 16, direction);
    }
}

// One pixel toward the facing: a block ahead -> break, a wall -> turn.
void StepPatrol(int slot, bool vertical) {
    EnemySlot& e = SlotOf(slot);
    const int s = vertical ? (e.Direction == DIR_DOWN ? 1 : e.Direction == DIR_UP ? -1 : 0) : SideStep(e);
    if (s == 0) return;
    const int dx = vertical ? 0 : s, dy = vertical ? s : 0;
    const int ahead = Probe(slot, dx, dy);
    if (IsEnemyBlockTile(ahead)) e.AiState = PATROL_BREAK;
    else if (ahead == 0) Move(slot, dx, dy);
    else e.AiState = PATROL_TURN;
}

void EndPatrolAttack(EnemySlot& e) {
    e.AiState = PATROL_WALK;
    e.AiCounter = 0;
    e.StateTimer = 0;
}

void RunPatrolCombat(int slot, bool vertical) {
    EnemySlot& e = SlotOf(slot);
    const int p = WatchedPlayer(e);
    switch (e.AiState) {
    case PATROL_WALK:
        CheckPatrolAttack(slot, p, vertical);
        // The step is taken whatever the check started.
        StepPatrol(slot, vertical);
        break;
    case PATROL_TURN:
    case PATROL_BREAK:
        if (CountEnemyWaitTo(e, 10)) {
            if (e.AiState == PATROL_BREAK) BreakBlockAheadOfEnemy(e);
            if (vertical) TurnEnemyAroundVertically(e);
            else TurnEnemyAroundHorizontally(e);
            EnterState(e, PATROL_WALK);
        }
        break;
    case PATROL_AIM:
        if (e.StateTimer == 10) Fire(8, 81, e.X, e.Y - 16, 0);
        if (e.StateTimer == 20) EndPatrolAttack(e);
        ++e.StateTimer;
        break;
    case PATROL_ENERGY:
        if (e.StateTimer == 16) {
            Sound(SOUND_SE_ENERGY);
            Fire(8, 95, e.X, e.Y - 16, 0);
        }
        if (e.StateTimer == 32) EndPatrolAttack(e);
        ++e.StateTimer;
        break;
    default: break;
    }
}

// ---- Turrets and gunners ---------------------------------------------------------

void FireTurretVolley(const EnemySlot& e) {
    Sound(SOUND_SE_PRIZE);
    if (e.Kind == 22) {
        // Two shots side by side along the facing.
        if (e.Direction == DIR_UP || e.Direction == DIR_DOWN) {
            Fire(8, 96, e.X + 8, e.Y - 16, e.Direction);
            Fire(8, 96, e.X - 8, e.Y - 16, e.Direction);
        } else {
            Fire(8, 96, e.X, e.Y - 8, e.Direction);
            Fire(8, 96, e.X, e.Y - 24, e.Direction);
        }
    } else if (e.Kind == 23) {
        for (int offset : {30, 0, -30}) Fire(0, 81, e.X, e.Y - 16, offset);
    } else {
        Fire(0, 82, e.X, e.Y - 16, 0);
    }
}

void FireGunnerVolley(const EnemySlot& e) {
    const int x = e.X, y = e.Y - 16, d = FacingOf(e);
    switch (e.Kind) {
    case 32: Fire(2, 88, x, y, 0); break;
    case 33:
        Fire(2, 88, x, y, 5);
        Fire(2, 88, x, y, -5);
        break;
    case 34:
        // Speeds 3, 4 and 5 along one line.
        for (int kind : {88, 89, 90}) Fire(2, kind, x, y, 0);
        break;
    case 35:
    case 39: Fire(2, d == DIR_UP || d == DIR_DOWN ? 2 : 1, x, y, e.Direction); break;
    default:
        for (int angle : GUNNER_FAN[d]) Fire(8, 87, x, y, angle);
        break;
    }
}

// Gunner 38: a single shot every fourth tick from frame 4 of the firing pose on.
void StreamGunnerShots(EnemySlot& e) {
    if (e.Frame < 4) {
        e.AiCounter = 0;
    } else if (e.AiCounter == 3) {
        e.AiCounter = 0;
        Fire(8, 87, e.X, e.Y - 16, FACING_ANGLE[FacingOf(e)]);
        Sound(SOUND_SE_LASER);
    } else {
        ++e.AiCounter;
    }
}

// ---- Warpers, trackers, walkers --------------------------------------------------

void ShootWarperBolt(int slot) {
    EnemySlot& e = SlotOf(slot);
    e.FrameTimer += 3;
    if (e.StateTimer == 0) {
        Sound(SOUND_SE_CB);
        // A bolt that rises through everything, kept with its warper.
        SpawnShot(9, 93, e.X, e.Y - 10, DIR_UP, SHOT_OWNER_ENEMY, slot, 0);
    }
    if (e.StateTimer == 32) EnterState(e, WARPER_WALK);
    ++e.StateTimer;
}

// A fallen tracker lands out of sight and turns toward the player it watched.
void FallTracker(int slot, int p) {
    EnemySlot& e = SlotOf(slot);
    HoldEnemyAnimation(e);
    StepEnemyGravity(slot);
    if (!FallEnemyBySpeed(slot)) return;
    e.AiState = TRACKER_GONE;
    SetEnemyAction(slot, 35);
    e.Direction = Players[p].x <= e.X ? DIR_LEFT : DIR_RIGHT;
}

// Gone for 80 ticks, then put on the ground under its target's position.
void WaitTrackerGone(int slot) {
    EnemySlot& e = SlotOf(slot);
    e.Inert = 1;
    e.Shown = 0;
    if (e.StateTimer == 80) {
        const PlayerState& q = Players[TargetAt(e.X, e.Y + 10)];
        e.X = q.x;
        e.Y = q.y;
        // Bounded: the field's edge is never free.
        while (Free(slot, 0, 1)) ++e.Y;
        EnterState(e, TRACKER_RETURN);
    }
    ++e.StateTimer;
}

void ReturnTracker(int slot) {
    EnemySlot& e = SlotOf(slot);
    e.Inert = 1;
    e.Shown = 0;
    if (e.StateTimer == 1) SetEnemyAction(slot, 36);
    if (e.Frame == 16) {
        EnterState(e, TRACKER_WALK);
        e.Inert = 0;
        e.Shown = 1;
    }
    SpawnEffects(9, 8, e.X + GetRandom(20) - 10, e.Y + 2, 1);
    ++e.StateTimer;
}

// One walking or running step as the classic walker takes it; false when the
// step changed the state (and the walk stops).
bool StepWalker(int slot) {
    EnemySlot& e = SlotOf(slot);
    const int s = SideStep(e);
    if (s == 0) return false;
    const int ahead = Probe(slot, s, 0);
    if (IsEnemyBlockTile(ahead)) {
        e.AiState = WALKER_BREAK;
        return false;
    }
    // A wall, the field's edge or a ledge: turn.
    if (ahead != 0 || Probe(slot, s, 1) == 0) {
        e.AiState = WALKER_TURN;
        return false;
    }
    Move(slot, s, 0);
    return true;
}

void ChooseWalkerAttack(int slot, int p) {
    EnemySlot& e = SlotOf(slot);
    if (e.Kind == 10 || e.Kind == 11) {
        // Lobs reach any height: only the horizontal distance counts.
        const PlayerState& q = Players[TargetAt(e.X, e.Y)];
        if (e.X - 128 <= q.x && q.x <= e.X + 128) EnterState(e, e.Kind == 11 ? WALKER_TRIPLE_LOB : WALKER_LOB);
    } else {
        const PlayerState& pl = Players[p];
        const bool ahead = e.Direction == DIR_RIGHT ? pl.x >= e.X : pl.x <= e.X;
        if (ahead && IsEnemyNearPlayer(slot, p, 28)) EnterState(e, WALKER_BLADE);
    }
}

void WalkWalker(int slot, int p) {
    EnemySlot& e = SlotOf(slot);
    const int row = e.Y >> 5;
    if (e.AiState == WALKER_WALK) {
        for (int i = 0; i < PlayerCount && i < 2; ++i) {
            const PlayerState& pl = Players[i];
            const int playerRow = pl.y >> 5;
            const bool ahead = (e.Direction == DIR_RIGHT && pl.x > e.X) || (e.Direction == DIR_LEFT && pl.x <= e.X);
            if ((playerRow == row || playerRow == row - 1) && ahead) e.AiState = WALKER_RUN;
        }
    }
    SetEnemyAction(slot, 1);
    const int steps = e.AiState == WALKER_WALK ? KindValue(WALKER_WALK_STEPS, e.Kind, 8)
                                               : KindValue(WALKER_RUN_STEPS, e.Kind, 8);
    for (int i = 0; i < steps && StepWalker(slot); ++i) {
    }
    ChooseWalkerAttack(slot, p);
}

void BreakWithWalker(int slot) {
    EnemySlot& e = SlotOf(slot);
    ++e.StateTimer;
    SetEnemyAction(slot, 3);
    if (e.StateTimer == 16) BreakBlockAheadWithSparkle(e);
    if (e.StateTimer == 40) EnterState(e, WALKER_WALK);
}

// A landing hurts: kind 11 takes 20 for every blocked step, the others die,
// an invincible walker only stands up.
void FallWalker(int slot) {
    EnemySlot& e = SlotOf(slot);
    e.Inert = 1;
    if (e.StateTimer < 16) {
        ++e.StateTimer;
        return;
    }
    StepEnemyGravity(slot);
    const int steps = e.FallSpeed;
    for (int i = 0; i < steps && e.Active == 1; ++i) {
        if (Free(slot, 0, 1)) {
            Move(slot, 0, 1);
        } else if (e.Invincible == 1) {
            e.Inert = 0;
            EnterState(e, WALKER_WALK);
            e.FallCounter = 0;
            e.FallSpeed = 0;
            Sound(SOUND_SE_BREAK);
        } else if (e.Kind == 11) {
            DamageEnemy(slot, 20);
        } else {
            KillEnemy(slot);
        }
    }
}

void StrikeWithBlade(int slot) {
    EnemySlot& e = SlotOf(slot);
    ++e.StateTimer;
    SetEnemyAction(slot, 3);
    if (e.StateTimer == 10) {
        const int x = e.Direction == DIR_RIGHT ? e.X + 16 : e.X - 16;
        Fire(2, 83, x, e.Y - 16, e.Direction);
    }
    if (e.StateTimer == 40) EnterState(e, WALKER_WALK);
}

void LobFromWalker(int slot, int p, bool triple) {
    EnemySlot& e = SlotOf(slot);
    if (e.StateTimer == 0) {
        FaceEnemyToPlayer(slot, p);
        SetEnemyAction(slot, 3);
    }
    if (e.StateTimer == 10) {
        Sound(SOUND_SE_ENERGY);
        const bool right = e.Direction == DIR_RIGHT;
        const int x = right ? e.X + 16 : e.X - 16;
        if (!triple) {
            Fire(0, 99, x, e.Y - 16, right ? 300 : 240);
        } else {
            for (int angle : TRIPLE_LOB_ANGLES[right ? 0 : 1]) Fire(0, 99, x, e.Y - 16, angle);
        }
    }
    if (e.StateTimer == 100) EnterState(e, WALKER_WALK);
    ++e.StateTimer;
}

}  // namespace

void AimEnemyAtNearestPlayer(int slot, double speed, int angleOffset) {
    EnemySlot& e = SlotOf(slot);
    const PlayerState& q = Players[TargetAt(e.X, e.Y)];
    const double dx = q.x - e.X, dy = q.y - 11 - e.Y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0) {
        // On its target point it has no way to go: it stays.
        e.VelocityX = 0.0;
        e.VelocityY = 0.0;
        return;
    }
    e.VelocityX = speed * dx / length;
    e.VelocityY = speed * dy / length;
    if (angleOffset == 0) return;
    int a = static_cast<int>(VectorAngleDegrees(e.VelocityX, e.VelocityY)) + angleOffset;
    if (a > 359) a -= 360;
    if (a < 0) a += 360;
    const double r = a * DEGREES_TO_RADIANS;
    e.VelocityX = speed * std::cos(r);
    e.VelocityY = speed * std::sin(r);
}

void MoveEnemyByVelocity(int slot) {
    EnemySlot& e = SlotOf(slot);
    e.RemainderX += e.VelocityX;
    if (e.RemainderX >= 1.0) {
        while (e.RemainderX >= 1.0) {
            e.RemainderX -= 1.0;
            ++e.X;
        }
    } else {
        while (e.RemainderX <= -1.0) {
            e.RemainderX += 1.0;
            --e.X;
        }
    }
    e.RemainderY += e.VelocityY;
    if (e.RemainderY >= 1.0) {
        while (e.RemainderY >= 1.0) {
            e.RemainderY -= 1.0;
            ++e.Y;
        }
    } else {
        while (e.RemainderY <= -1.0) {
            e.RemainderY += 1.0;
            --e.Y;
        }
    }
}

void RunCrawlerAiCombat(int slot) {
    EnemySlot& e = SlotOf(slot);
    const int p = WatchedPlayer(e);
    const int pace = KindValue(CRAWLER_PACE, e.Kind, 0);
    switch (e.AiState) {
    case CRAWLER_MOVE: MoveCrawler(slot, p, pace); break;
    case CRAWLER_BURST: BurstCrawler(e); break;
    case CRAWLER_DROP: DropCrawler(slot, pace); break;
    case CRAWLER_SWOOP: SwoopCrawler(slot, p, pace); break;
    default: break;
    }
}

void RunPatrolHorizontalAiCombat(int slot) { RunPatrolCombat(slot, false); }

void RunPatrolVerticalAiCombat(int slot) { RunPatrolCombat(slot, true); }

void RunTurretAiCombat(int slot) {
    EnemySlot& e = SlotOf(slot);
    const int interval = KindValue(TURRET_INTERVAL, e.Kind, 20);
    const int d = FacingOf(e);
    // Kinds 20, 21 and 23 hold at the interval until a player comes within 256.
    if (e.StateTimer >= interval && (e.Kind == 22 || IsEnemyNearPlayer(slot, WatchedPlayer(e), 256)))
        SetEnemyAction(slot, 6 + 2 * d);
    if (e.StateTimer < interval) {
        ++e.StateTimer;
        return;
    }
    if (e.Frame == 7 && e.FrameTimer == 0) FireTurretVolley(e);
    if (e.Frame == 10) {
        SetEnemyAction(slot, 5 + 2 * d);
        e.StateTimer = 0;
    }
}

void RunGunnerAiCombat(int slot) {
    EnemySlot& e = SlotOf(slot);
    if (e.StateTimer < KindValue(GUNNER_INTERVAL, e.Kind, 32)) {
        ++e.StateTimer;
        return;
    }
    if (e.Kind == 38) {
        StreamGunnerShots(e);
    } else if (e.Frame == 7 && e.FrameTimer == 0) {
        FireGunnerVolley(e);
        Sound(SOUND_SE_LASER);
    }
    const int d = FacingOf(e);
    const int base = KindOf(slot).Variant == 1 ? 21 : 13;
    SetEnemyAction(slot, base + 1 + 2 * d);
    if (e.Frame == 10) {
        SetEnemyAction(slot, base + 2 * d);
        e.StateTimer = 0;
    }
}

void RunWarperAiCombat(int slot) {
    EnemySlot& e = SlotOf(slot);
    const int p = WatchedPlayer(e);
    SparkleRareEnemy(e);
    switch (e.AiState) {
    case WARPER_WALK:
        e.Animation = e.Direction == DIR_RIGHT ? 29 : 30;
        // A living player straight above (or level): a bolt instead of a step.
        if (IsPlayerInHorizontalRange(slot, 4) && Players[p].y <= e.Y && PlayerHp[p] >= 1)
            EnterState(e, WARPER_SHOOT);
        else
            WalkEnemyLikeWarper(slot);
        break;
    case WARPER_BREAK:
        HoldEnemyAnimation(e);
        if (CountEnemyWaitTo(e, 20)) {
            BreakBlockAheadOfEnemy(e);
            TurnEnemyAroundHorizontally(e);
            EnterState(e, WARPER_WALK);
        }
        break;
    case WARPER_FALL:
        HoldEnemyAnimation(e);
        StepEnemyGravity(slot);
        if (FallEnemyBySpeed(slot)) e.AiState = WARPER_WALK;
        break;
    case WARPER_TURN: TurnEnemyAfterPause(e); break;
    case WARPER_SHOOT: ShootWarperBolt(slot); break;
    default: break;
    }
    if (Probe(slot, 0, 1) == 0 && (e.AiState == WARPER_WALK || e.AiState == WARPER_BREAK || e.AiState == WARPER_TURN)) {
        HoldEnemyAnimation(e);
        EnterState(e, WARPER_FALL);
    }
}

void RunTrackerAiCombat(int slot) {
    EnemySlot& e = SlotOf(slot);
    const int p = WatchedPlayer(e);
    SparkleRareEnemy(e);
    switch (e.AiState) {
    case TRACKER_WALK:
        e.Animation = e.Direction == DIR_RIGHT ? 33 : 34;
        WalkEnemyLikeWarper(slot);
        break;
    case TRACKER_BREAK:
        HoldEnemyAnimation(e);
        if (CountEnemyWaitTo(e, 20)) {
            BreakBlockAheadOfEnemy(e);   // and walks on the same way
            EnterState(e, TRACKER_WALK);
        }
        break;
    case TRACKER_FALL: FallTracker(slot, p); break;
    case TRACKER_TURN: TurnEnemyAfterPause(e); break;
    case TRACKER_GONE: WaitTrackerGone(slot); break;
    case TRACKER_RETURN: ReturnTracker(slot); break;
    default: break;
    }
    if (Probe(slot, 0, 1) == 0 && e.AiState != TRACKER_FALL) {
        HoldEnemyAnimation(e);
        EnterState(e, TRACKER_FALL);
    }
}

void RunJumperAiCombat(int slot) {
    EnemySlot& e = SlotOf(slot);
    const int p = WatchedPlayer(e);
    if (e.Kind == 28 || e.Kind == 29) {
        // The cooldown first; only once it has run out is the distance looked at.
        if (e.AiCounter < 100) {
            ++e.AiCounter;
        } else if (!IsEnemyNearPlayer(slot, p, 112) && IsEnemyNearPlayer(slot, p, 128)) {
            Sound(SOUND_SE_ENERGY);
            e.AiCounter = 0;
            Fire(11, 84, e.X, e.Y - 10, 0);
            // It turns its back on the player it shot at.
            e.Direction = e.X < Players[p].x ? DIR_LEFT : DIR_RIGHT;
        }
    } else if (IsEnemyNearPlayer(slot, p, 72)) {
        if (e.AiCounter < 10) {
            ++e.AiCounter;
        } else {
            e.AiCounter = 0;
            Sound(SOUND_SE_ENERGY);
            Fire(11, 85, e.X, e.Y - 24, 270);   // straight up; it falls back
        }
    }
    RunJumperAiClassic(slot);
}

void RunWalkerAiCombat(int slot) {
    EnemySlot& e = SlotOf(slot);
    const int p = WatchedPlayer(e);
    switch (e.AiState) {
    case WALKER_WALK:
    case WALKER_RUN: WalkWalker(slot, p); break;
    case WALKER_TURN:
        SetEnemyAction(slot, 2);
        if (CountEnemyWaitTo(e, 20)) {
            TurnEnemyAroundHorizontally(e);
            EnterState(e, WALKER_WALK);
        }
        break;
    case WALKER_BREAK: BreakWithWalker(slot); break;
    case WALKER_FALL: FallWalker(slot); break;
    case WALKER_BLADE: StrikeWithBlade(slot); break;
    case WALKER_LOB: LobFromWalker(slot, p, false); break;
    case WALKER_TRIPLE_LOB: LobFromWalker(slot, p, true); break;
    default: break;
    }
    if (e.Active != 1) return;
    if (Probe(slot, 0, 1) == 0 && e.AiState != WALKER_FALL) {
        SetEnemyAction(slot, 4);
        EnterState(e, WALKER_FALL);
        e.Inert = 1;
    }
}

void BurstDrifterEnemy(int slot) {
    if (slot < 0 || slot >= ENEMY_SLOTS) return;
    const EnemySlot& e = SlotOf(slot);
    if (e.Kind < 0 || e.Kind >= ENEMY_KIND_COUNT || KindOf(slot).Category != ENEMY_CAT_DRIFTER) return;
    Sound(SOUND_SE_SHINING);
    SpawnEffects(70, 39, e.X, e.Y - 16, 1);
    Fire(13, 86, e.X, e.Y - 10, 0);   // a slow cloud that hits are not spent on
    if (NightmareMode == 1 && CombatRules == 1) {
        Fire(2, 88, e.X + 32, e.Y - 16, 0);
        Fire(2, 88, e.X - 32, e.Y - 16, 0);
        Fire(2, 88, e.X, e.Y + 16, 0);
        Fire(2, 88, e.X, e.Y - 48, 0);
    }
}
