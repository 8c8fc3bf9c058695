// The ordinary enemies under classic rules: crawlers, walkers, patrols,
// turrets, gunners, warpers, trackers and jumpers, plus the faller's gravity
// and the drifter's bounce, which both rule sets use. Every move goes through
// the pool's movement tests, so a blocked move leaves the enemy where it is.
#include <cstdlib>

#include "enemies/classic_enemies.h"
#include "enemies/enemy_pool.h"
#include "enemies/shots.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/player.h"
#include "play/targeting.h"
#include "platform/kit.h"
#include "shell/frame_loop.h"
#include "shell/sound.h"

namespace {

constexpr int STEP_X[4] = {0, 1, 0, -1};
constexpr int STEP_Y[4] = {-1, 0, 1, 0};

EnemySlot& SlotOf(int slot) { return Enemies[slot]; }
const EnemyKind& KindOf(int slot) { return EnemyKinds[Enemies[slot].Kind]; }

int Probe(int slot, int dx, int dy) { return ProbeEnemyMove(slot, dx, dy); }
bool Free(int slot, int dx, int dy) { return CanEnemyMove(slot, dx, dy); }
void Move(int slot, int dx, int dy) { TryMoveEnemy(slot, dx, dy); }

// A direction outside the four counts as left.
int FacingOf(const EnemySlot& e) {
    return e.Direction >= DIR_UP && e.Direction <= DIR_LEFT ? e.Direction : DIR_LEFT;
}

// +1 facing right, -1 facing left, 0 for any other direction.
int SideStep(const EnemySlot& e) {
    return e.Direction == DIR_RIGHT ? 1 : e.Direction == DIR_LEFT ? -1 : 0;
}

}  // namespace

void TurnEnemyAroundHorizontally(EnemySlot& e) {
    if (e.Direction == DIR_RIGHT) e.Direction = DIR_LEFT;
    else if (e.Direction == DIR_LEFT) e.Direction = DIR_RIGHT;
}

void TurnEnemyAroundVertically(EnemySlot& e) {
    if (e.Direction == DIR_UP) e.Direction = DIR_DOWN;
    else if (e.Direction == DIR_DOWN) e.Direction = DIR_UP;
}

bool IsEnemyBlockTile(int tile) { return tile == TILE_MAGIC_BLOCK || tile == TILE_BOMB_BLOCK; }

// Breaks whatever block stands in the cell ahead of the enemy's facing.
void BreakBlockAheadOfEnemy(const EnemySlot& e) {
    switch (e.Direction) {
    case DIR_RIGHT: DestroyBlockAt((e.X + 32) >> 5, e.Y >> 5); break;
    case DIR_LEFT: DestroyBlockAt((e.X - 32) >> 5, e.Y >> 5); break;
    case DIR_UP: DestroyBlockAt(e.X >> 5, (e.Y - 32) >> 5); break;
    case DIR_DOWN: DestroyBlockAt(e.X >> 5, (e.Y + 32) >> 5); break;
    default: break;
    }
}

void BreakBlockAheadWithSparkle(const EnemySlot& e) {
    BreakBlockAheadOfEnemy(e);
    if (e.Rare == 1) {
        const int x = e.Direction == DIR_RIGHT ? e.X + 32 : e.X - 32;
        SpawnEffects(20, 18, x, e.Y - 16, 1);
        SpawnEffects(24, 20, x, e.Y - 16, 4);
    }
}

// Cancels this tick's animation step.
void HoldEnemyAnimation(EnemySlot& e) { --e.FrameTimer; }

// Falls FallSpeed pixels; true when it met the ground (speed and counter then 0).
bool FallEnemyBySpeed(int slot) {
    EnemySlot& e = SlotOf(slot);
    for (int i = 0; i < e.FallSpeed; ++i) {
        if (Free(slot, 0, 1)) {
            Move(slot, 0, 1);
        } else {
            e.FallSpeed = 0;
            e.FallCounter = 0;
            return true;
        }
    }
    return false;
}

void SparkleRareEnemy(EnemySlot& e) {
    if (e.Rare != 1) return;
    if (e.AiCounter < 2) {
        ++e.AiCounter;
        return;
    }
    e.AiCounter = 0;
    const int r1 = GetRandom(24);
    const int r2 = GetRandom(24);
    SpawnEffects(28, 6, e.X + r2 - 12, e.Y + r1 - 28, 1);
}

namespace {

// One application of the wall rule for direction d, with the wall on side
// (d + sideTurn) mod 4.
void ApplyCrawlRule(int slot, int d, int sideTurn) {
    EnemySlot& e = SlotOf(slot);
    const int side = (d + sideTurn) % 4, other = (d + 4 - sideTurn) % 4, back = (d + 2) % 4;
    const int sx = STEP_X[side], sy = STEP_Y[side];
    if (Probe(slot, sx + STEP_X[back], sy + STEP_Y[back]) != 0 && Probe(slot, sx, sy) == 0 &&
        Probe(slot, STEP_X[d], STEP_Y[d]) == 0) {
        Move(slot, sx, sy);
        e.Direction = side;
    } else if (Probe(slot, STEP_X[d], STEP_Y[d]) == 0) {
        Move(slot, STEP_X[d], STEP_Y[d]);
    } else if (Probe(slot, STEP_X[other], STEP_Y[other]) == 0) {
        Move(slot, STEP_X[other], STEP_Y[other]);
        e.Direction = other;
    } else {
        Move(slot, STEP_X[back], STEP_Y[back]);
        e.Direction = back;
    }
}

// Diagonals of the drifters by Variant and Direction, as (dx, dy).
constexpr int DRIFT_DX[2][4] = {{1, 1, -1, -1}, {-1, 1, 1, -1}};
constexpr int DRIFT_DY[2][4] = {{-1, 1, 1, -1}, {-1, -1, 1, 1}};
// When blocked: the first and second alternative and the reverse, as codes.
constexpr int DRIFT_TURNS[2][4][3] = {
    {{3, 1, 2}, {0, 2, 3}, {1, 3, 0}, {2, 0, 1}},
    {{1, 3, 2}, {2, 0, 3}, {1, 3, 0}, {0, 2, 1}},
};

void StepDrifter(int slot) {
    EnemySlot& e = SlotOf(slot);
    const int v = KindOf(slot).Variant == 1 ? 1 : 0;
    const int d = e.Direction >= 0 && e.Direction <= 3 ? e.Direction : 3;
    if (Probe(slot, DRIFT_DX[v][d], DRIFT_DY[v][d]) == 0) {
        Move(slot, DRIFT_DX[v][d], DRIFT_DY[v][d]);
        return;
    }
    for (int i = 0; i < 2; ++i) {
        const int alt = DRIFT_TURNS[v][d][i];
        if (Free(slot, DRIFT_DX[v][alt], DRIFT_DY[v][alt])) {
            Move(slot, DRIFT_DX[v][alt], DRIFT_DY[v][alt]);
            e.Direction = alt;
            return;
        }
    }
    const int reverse = DRIFT_TURNS[v][d][2];
    const bool reverseFree = Free(slot, DRIFT_DX[v][reverse], DRIFT_DY[v][reverse]);
    // Variant 1 moving up-left stays put when boxed in; the others turn anyway.
    if (v == 1 && d == 0 && !reverseFree) return;
    if (reverseFree) Move(slot, DRIFT_DX[v][reverse], DRIFT_DY[v][reverse]);
    e.Direction = reverse;
}

}  // namespace

// The walk shared by warpers and trackers: a block ahead -> 1, a wall -> 3.
void WalkEnemyLikeWarper(int slot) {
    EnemySlot& e = SlotOf(slot);
    const int s = SideStep(e);
    if (s == 0) return;
    for (int i = 0; i < KindOf(slot).Speed; ++i) {
        if (IsEnemyBlockTile(Probe(slot, s, 0))) {
            e.AiState = 1;
            return;
        }
        if (!Free(slot, s, 0)) {
            e.AiState = 3;
            return;
        }
        Move(slot, s, 0);
    }
}

// Counts a wait state up to limit, then runs the end of the wait; true at the end.
// A state entered in a tick starts counting on the next, so a wait to 20 lasts 21 ticks.
bool CountEnemyWaitTo(EnemySlot& e, int limit) {
    if (e.StateTimer < limit) {
        ++e.StateTimer;
        return false;
    }
    return true;
}

// Warpers and trackers: the turn at a wall (17 ticks), and the start of a fall
// when the ground goes.
void TurnEnemyAfterPause(EnemySlot& e) {
    HoldEnemyAnimation(e);
    if (CountEnemyWaitTo(e, 16)) {
        TurnEnemyAroundHorizontally(e);
        e.AiState = 0;
        e.StateTimer = 0;
    }
}

namespace {

void StartFalling(EnemySlot& e) {
    HoldEnemyAnimation(e);
    e.AiState = 2;
    e.StateTimer = 0;
}

// Turrets and gunners: the pause, then the firing animation, the shot on frame 7.
void RunCannon(int slot, int fireAction, int idleAction, int shotAnimation, int shotKind, int sound) {
    EnemySlot& e = SlotOf(slot);
    // The tick the pause reaches Speed still only counts; the firing pose starts on the next.
    if (e.StateTimer < KindOf(slot).Speed) {
        ++e.StateTimer;
        return;
    }
    SetEnemyAction(slot, fireAction);
    if (e.Frame == 7 && e.FrameTimer == 0) {
        SpawnShot(shotAnimation, shotKind, e.X, e.Y - 16, e.Direction, SHOT_OWNER_ENEMY, -1, 0);
        QueueSound(sound, 100);
    }
    if (e.Frame == 10) {
        SetEnemyAction(slot, idleAction);
        e.StateTimer = 0;
    }
}

// The patrols: 0 patrol, 1 turn, 2 break the block ahead and reverse; the
// horizontal ones go right and left, the vertical ones up and down.
void RunPatrol(int slot, bool vertical) {
    EnemySlot& e = SlotOf(slot);
    if (e.AiState == 0) {
        const int s = vertical ? (e.Direction == DIR_DOWN ? 1 : e.Direction == DIR_UP ? -1 : 0) : SideStep(e);
        const int dx = vertical ? 0 : s, dy = vertical ? s : 0;
        for (int i = 0; i < KindOf(slot).Speed && s != 0; ++i) {
            const int ahead = Probe(slot, dx, dy);
            if (IsEnemyBlockTile(ahead)) {
                e.AiState = 2;
                break;
            }
            if (ahead != 0) {
                e.AiState = 1;
                break;
            }
            Move(slot, dx, dy);
        }
    } else if (e.AiState == 1 || e.AiState == 2) {
        if (CountEnemyWaitTo(e, 10)) {
            if (e.AiState == 2) BreakBlockAheadOfEnemy(e);
            if (vertical) TurnEnemyAroundVertically(e);
            else TurnEnemyAroundHorizontally(e);
            e.AiState = 0;
            e.StateTimer = 0;
        }
    }
}

}  // namespace

void StepEnemyGravity(int slot) {
    EnemySlot& e = SlotOf(slot);
    if (e.FallCounter > 2) {
        ++e.FallSpeed;
        e.FallCounter = 0;
    } else {
        ++e.FallCounter;
    }
    if (e.FallSpeed > 5) e.FallSpeed = 5;
}

bool IsPlayerInHorizontalRange(int slot, int range) {
    const EnemySlot& e = SlotOf(slot);
    const PlayerState& p = Players[IsSecondPlayerTarget(e.X, e.Y) ? 1 : 0];
    return e.X - range <= p.x && p.x <= e.X + range;
}

bool IsPlayerInVerticalRange(int slot, int range) {
    const EnemySlot& e = SlotOf(slot);
    const PlayerState& p = Players[IsSecondPlayerTarget(e.X, e.Y) ? 1 : 0];
    return e.Y - range <= p.y && p.y <= e.Y + range;
}

void CrawlEnemyAlongWalls(int slot) { CrawlEnemySteps(slot, KindOf(slot).Speed); }

void CrawlEnemySteps(int slot, int steps) {
    EnemySlot& e = SlotOf(slot);
    // Variant 0 keeps the wall on the right hand, 1 on the left.
    const int sideTurn = KindOf(slot).Variant == 1 ? 3 : 1;
    for (int i = 0; i < steps && e.Active == 1; ++i) {
        const int d = FacingOf(e);
        if (d != DIR_LEFT) ApplyCrawlRule(slot, d, sideTurn);
        // A step that ends facing left moves once more.
        if (FacingOf(e) == DIR_LEFT) ApplyCrawlRule(slot, DIR_LEFT, sideTurn);
    }
}

void CrawlEnemyStepsWithHand(int slot, int steps, bool leftHand) {
    EnemySlot& e = SlotOf(slot);
    const int sideTurn = leftHand ? 3 : 1;
    for (int i = 0; i < steps && e.Active == 1; ++i) {
        if (e.Direction < DIR_UP || e.Direction > DIR_LEFT) return;   // no facing, no crawl
        if (e.Direction != DIR_LEFT) ApplyCrawlRule(slot, e.Direction, sideTurn);
        if (e.Direction == DIR_LEFT) ApplyCrawlRule(slot, DIR_LEFT, sideTurn);
    }
}

void ApplyEnemyGravity(int slot) {
    EnemySlot& e = SlotOf(slot);
    if (Free(slot, 0, 1)) {
        HoldEnemyAnimation(e);
        StepEnemyGravity(slot);
        FallEnemyBySpeed(slot);
    } else {
        e.FallSpeed = 0;
        e.FallCounter = 0;
    }
}

void BounceEnemyDiagonally(int slot) {
    for (int i = 0; i < KindOf(slot).Speed; ++i) StepDrifter(slot);
}

void RunWalkerAiClassic(int slot) {
    EnemySlot& e = SlotOf(slot);
    const EnemyKind& k = KindOf(slot);
    if (e.AiState == 0) {
        const int row = e.Y >> 5;
        for (int p = 0; p < PlayerCount && p < 2; ++p) {
            const PlayerState& pl = Players[p];
            const int playerRow = pl.y >> 5;
            const bool ahead = (e.Direction == DIR_RIGHT && pl.x > e.X) || (e.Direction == DIR_LEFT && pl.x <= e.X);
            if ((playerRow == row || playerRow == row - 1) && ahead) e.AiState = 1;
        }
    }

    if (e.AiState == 0 || e.AiState == 1) {
        SetEnemyAction(slot, 1);
        const int steps = e.AiState == 0 ? k.Speed : k.Variant;
        const int s = SideStep(e);
        for (int i = 0; i < steps && s != 0; ++i) {
            const int ahead = Probe(slot, s, 0);
            if (IsEnemyBlockTile(ahead)) {
                e.AiState = 3;
                break;
            }
            // A wall, the field's edge or a ledge: turn.
            if (ahead != 0 || Probe(slot, s, 1) == 0) {
                e.AiState = 2;
                break;
            }
            Move(slot, s, 0);
        }
    } else if (e.AiState == 2) {
        SetEnemyAction(slot, 2);
        if (CountEnemyWaitTo(e, 20)) {
            TurnEnemyAroundHorizontally(e);
            e.AiState = 0;
            e.StateTimer = 0;
        }
    } else if (e.AiState == 3) {
        ++e.StateTimer;
        SetEnemyAction(slot, 3);
        if (e.StateTimer == 16) BreakBlockAheadWithSparkle(e);
        if (e.StateTimer == 40) {
            e.AiState = 0;
            e.StateTimer = 0;
        }
    } else if (e.AiState == 4) {
        e.Inert = 1;   // a falling walker cannot hurt
        if (e.StateTimer < 16) {
            ++e.StateTimer;
        } else {
            StepEnemyGravity(slot);
            if (FallEnemyBySpeed(slot)) {
                if (e.Invincible != 1) {
                    KillEnemy(slot);
                    return;
                }
                e.Inert = 0;
                e.AiState = 0;
                e.StateTimer = 0;
                QueueSound(SOUND_SE_BREAK, 100);
            }
        }
    }

    if (Probe(slot, 0, 1) == 0 && e.AiState != 4) {
        SetEnemyAction(slot, 4);
        e.AiState = 4;
        e.StateTimer = 0;
        e.Inert = 1;
    }
}

void RunPatrolHorizontalAiClassic(int slot) { RunPatrol(slot, false); }

void RunPatrolVerticalAiClassic(int slot) { RunPatrol(slot, true); }

void RunTurretAiClassic(int slot) {
    const int d = FacingOf(SlotOf(slot));
    RunCannon(slot, 6 + 2 * d, 5 + 2 * d, 0, 0, SOUND_SE_PRIZE);
}

void RunGunnerAiClassic(int slot) {
    const int d = FacingOf(SlotOf(slot));
    const bool look1 = KindOf(slot).Variant == 1;
    const bool vertical = d == DIR_UP || d == DIR_DOWN;
    const int shotKind = look1 ? (vertical ? 4 : 3) : (vertical ? 2 : 1);
    const int base = look1 ? 21 : 13;
    RunCannon(slot, base + 1 + 2 * d, base + 2 * d, 2, shotKind, SOUND_SE_LASER);
}

void RunWarperAiClassic(int slot) {
    EnemySlot& e = SlotOf(slot);
    SparkleRareEnemy(e);
    if (e.AiState == 0) {
        e.Animation = e.Direction == DIR_RIGHT ? 29 : 30;
        WalkEnemyLikeWarper(slot);
    } else if (e.AiState == 1) {
        HoldEnemyAnimation(e);
        if (CountEnemyWaitTo(e, 20)) {
            BreakBlockAheadOfEnemy(e);
            TurnEnemyAroundHorizontally(e);
            e.AiState = 0;
            e.StateTimer = 0;
        }
    } else if (e.AiState == 2) {
        HoldEnemyAnimation(e);
        StepEnemyGravity(slot);
        if (FallEnemyBySpeed(slot)) e.AiState = 0;
    } else if (e.AiState == 3) {
        TurnEnemyAfterPause(e);
    }
    if (Probe(slot, 0, 1) == 0 && (e.AiState == 0 || e.AiState == 1 || e.AiState == 3)) StartFalling(e);
}

void RunTrackerAiClassic(int slot) {
    EnemySlot& e = SlotOf(slot);
    e.Animation = e.Direction == DIR_RIGHT ? 33 : 34;
    SparkleRareEnemy(e);
    if (e.AiState == 0) {
        WalkEnemyLikeWarper(slot);
    } else if (e.AiState == 1) {
        HoldEnemyAnimation(e);
        if (CountEnemyWaitTo(e, 20)) {
            BreakBlockAheadOfEnemy(e);   // and walks on the same way
            e.AiState = 0;
            e.StateTimer = 0;
        }
    } else if (e.AiState == 2) {
        HoldEnemyAnimation(e);
        StepEnemyGravity(slot);
        if (FallEnemyBySpeed(slot)) {
            // Landed: it turns toward the player it goes for.
            e.AiState = 0;
            const PlayerState& p = Players[IsSecondPlayerTarget(e.X, e.Y + 16) ? 1 : 0];
            e.Direction = p.x <= e.X ? DIR_LEFT : DIR_RIGHT;
        }
    } else if (e.AiState == 3) {
        TurnEnemyAfterPause(e);
    }
    if (Probe(slot, 0, 1) == 0 && e.AiState != 2) StartFalling(e);
}

void RunJumperAiClassic(int slot) {
    EnemySlot& e = SlotOf(slot);
    if (e.AiState == 0) {
        for (int i = 0; i < KindOf(slot).Speed; ++i) {
            const int s = SideStep(e);
            if (s == 0) break;
            if (!Free(slot, 20 * s, 0) && Free(slot, 0, -32) && Free(slot, 20 * s, -32) && !Free(slot, 0, 1)) {
                e.AiState = 1;
                e.FallSpeed = -4;
                SetEnemyAction(slot, 39);
                break;
            }
            if (!Free(slot, s, 0)) TurnEnemyAroundHorizontally(e);
            else Move(slot, s, 0);
        }
    } else if (e.AiState == 1) {
        Move(slot, SideStep(e), 0);
        if (e.FallSpeed <= -1) {
            StepEnemyGravity(slot);
            for (int i = 0; i < std::abs(e.FallSpeed); ++i) {
                if (Free(slot, 0, -1)) {
                    Move(slot, 0, -1);
                } else {   // head bump
                    e.FallSpeed = 0;
                    e.FallCounter = 0;
                }
            }
        } else {
            StepEnemyGravity(slot);
            if (FallEnemyBySpeed(slot)) {
                e.AiState = 0;
                SetEnemyAction(slot, 38);
            }
        }
    }
    // Walking, it falls off ledges as the faller does, keeping its state.
    if (e.AiState == 0) ApplyEnemyGravity(slot);
}
