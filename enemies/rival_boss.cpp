// The rival boss: a second heroine who walks by the players' physics, finds
// her way to the player through the cell grid, casts and breaks blocks and
// picks an attack whenever her count comes round. Replays re-simulate her,
// and replays of the old format run her old rules.
#include <climits>
#include <cstdint>
#include <initializer_list>

#include "enemies/bosses.h"
#include "enemies/direction.h"
#include "enemies/enemy_pool.h"
#include "enemies/shots.h"
#include "modes/survival.h"
#include "play/damage.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/play_input.h"
#include "play/player.h"
#include "play/replay_log.h"
#include "play/run_state.h"
#include "play/stage_flow.h"
#include "play/stage_messages.h"
#include "play/targeting.h"
#include "platform/kit.h"
#include "progress/saved_state.h"
#include "shell/frame_loop.h"
#include "shell/screen_wipe.h"
#include "shell/sound.h"

namespace {

// Runs one enemy slot as a state machine that goes back and forth between walking and timed
// actions. RunRivalBossAi gathers target, position and grid path into a RivalTick, lets Decide
// start an attack once AiCounter reaches the kind's Variant, then has RunState play one tick of
// AiState. Decide acts only in RIVAL_WALK, and finished actions lead back there, directly or
// through another action. Gravity for the walk comes last in the tick; the airborne, fallen and
// broken states do their own, and the attacks apply none.
constexpr int32_t PATH_NONE = -1;
// A path is either one of these two marks or a DIR_ value, and WalkAcross copies a sideways one
// straight into Direction.
constexpr int32_t PATH_HERE = 4;
constexpr int ANIM_STUNNED = 35;     // the players' row of a stunned pose
constexpr int QUEST_WITH_RIVAL_A = 6;
constexpr int QUEST_WITH_RIVAL_B = 8;
constexpr int RIVAL_STAGE_INDEX = 5;
constexpr int RIVAL_END_MESSAGE = 37;

// What one tick works with.
struct RivalTick {
    int slot;
    int target;   // the player she goes for
    int px, py;
    int32_t path;
    bool old;     // the old rules of old-format replays
};

EnemySlot& Rival(const RivalTick& r) { return Enemies[r.slot]; }
const EnemyKind& KindOf(const EnemySlot& e) { return EnemyKinds[e.Kind]; }

bool C(const RivalTick& r, int dx, int dy) { return CanEnemyMove(r.slot, dx, dy); }
int P(const RivalTick& r, int dx, int dy) { return ProbeEnemyMove(r.slot, dx, dy); }
void Step(const RivalTick& r, int dx, int dy) { TryMoveEnemy(r.slot, dx, dy); }
bool IsSupported(const RivalTick& r) { return !C(r, 0, 1); }
void Act(const RivalTick& r, int animation) { SetEnemyAction(r.slot, animation); }
void Ask(int sound) { QueueSound(sound, 100); }
bool FacesRight(const EnemySlot& e) { return e.Direction == DIR_RIGHT; }

// Leaves AiCounter, FallSpeed and the animation as they are. The timer is counted at the end of
// the tick, so the steps marked 1 play on the next tick, even when Decide enters the state just
// before RunState.
void Enter(EnemySlot& e, int state) {
    e.AiState = state;
    e.StateTimer = 0;
}

// Her HP in percent of the kind's full HP; 0 for a kind without HP.
int64_t HpPercent(const EnemySlot& e) {
    // Widened before the multiplication so that a large HP cannot overflow, and rounded down: 151
    // of 300 gives 50, which fails a test for more than 50.
    const int32_t full = KindOf(e).Hp;
    return full > 0 ? static_cast<int64_t>(e.Hp) * 100 / full : 0;
}

void Flash(const EnemySlot& e) {
    SpawnEffects(12, 10, e.X, e.Y - 16, 1);
    Ask(SOUND_SE_SKILL);
}

void Warp(const RivalTick& r) {
    EnemySlot& e = Rival(r);
    Ask(SOUND_SE_WARP);
    SpawnEffects(71, 14, e.X, e.Y, 4);
    // px and py are this tick's, so she arrives where the player is at the moment of the warp, not
    // where the player was when the attack was decided.
    e.X = r.px;
    e.Y = r.py;
    SpawnEffects(71, 14, e.X, e.Y, 4);
}

void Shoot(int animation, int kind, int x, int y, int direction, uint8_t mirrored = 0) {
    SpawnShot(animation, kind, x, y, direction, SHOT_OWNER_ENEMY, -1, mirrored);
}

void BreakCell(int column, int row) {
    if (column >= 0 && column < FIELD_COLUMNS && row >= 0 && row < FIELD_ROWS) DestroyBlockAt(column, row);
}

// ---- Gravity ----------------------------------------------------------------

// She speeds up by one every fourth tick, up to 5.
void CountFall(EnemySlot& e) {
    // The counter climbs to 3 and the next call raises the speed. A rise is a negative speed, so
    // the same count slows a jump and turns it into a fall: from -4 with the counter at 0 she
    // climbs 12, 12, 8 and 4 pixels, 36 in all, before the speed reaches 0.
    if (e.FallCounter > 2) {
        ++e.FallSpeed;
        e.FallCounter = 0;
    } else {
        ++e.FallCounter;
    }
    if (e.FallSpeed > 5) e.FallSpeed = 5;
}

void Rise(const RivalTick& r) {
    EnemySlot& e = Rival(r);
    CountFall(e);
    const int n = e.FallSpeed < 0 ? -e.FallSpeed : e.FallSpeed;
    // Moving pixel by pixel lets a ceiling end the rise at once; the speed of 0 then sends
    // MoveAirborne into its falling branch on the next tick.
    for (int i = 0; i < n; ++i) {
        if (!C(r, 0, -1)) {
            e.FallSpeed = e.FallCounter = 0;
            break;
        }
        Step(r, 0, -1);
    }
}

// True on landing (speed and counter then 0).
bool Fall(const RivalTick& r) {
    EnemySlot& e = Rival(r);
    CountFall(e);
    // Ground is tested before each pixel, so the step into it is not taken. At speed 0 the loop
    // does not run and no landing is reported, even on solid ground; the speed can take four ticks
    // to reach 1.
    for (int i = 0; i < e.FallSpeed; ++i) {
        if (!C(r, 0, 1)) {
            e.FallSpeed = e.FallCounter = 0;
            return true;
        }
        Step(r, 0, 1);
    }
    return false;
}

void Settle(const RivalTick& r) {
    EnemySlot& e = Rival(r);
    if (!IsSupported(r)) Fall(r);
    else e.FallSpeed = e.FallCounter = 0;
}

// The airborne move of a jump or a hop: it lands her into the walk.
void MoveAirborne(const RivalTick& r) {
    EnemySlot& e = Rival(r);
    if (e.FallSpeed <= -1) {
        Act(r, ACT_JUMP);
        Rise(r);
    } else {
        Act(r, ACT_FALL);
        if (Fall(r)) e.AiState = RIVAL_WALK;
    }
}

void StartJump(EnemySlot& e, bool voice) {
    e.AiState = RIVAL_JUMP;
    e.FallSpeed = -4;
    if (voice) Ask(SOUND_VO_QUEEN_JUMP1);
}

// ---- Decision ---------------------------------------------------------------

bool IsWallAlongRow(int row, int column, bool right) {
    if (right) {
        for (int c = column; c < FIELD_COLUMNS; ++c)
            if (GetCellTile(c, row) == TILE_WALL) return true;
    } else {
        // Column 0 is not looked at.
        for (int c = column; c >= 1; --c)
            if (GetCellTile(c, row) == TILE_WALL) return true;
    }
    return false;
}

// Called on each tick with a full count but acts only in the walk, so a count that fills during a
// jump or an attack waits for the first walking tick.
void Decide(const RivalTick& r) {
    EnemySlot& e = Rival(r);
    const bool survival = SurvivalActive == 1;
    if (survival && SurvivalLevel == 8) {
        if (e.AiState != RIVAL_WALK) return;
        Enter(e, RIVAL_WARP_BLAST);
        e.AiCounter = 0;
        return;
    }
    if (e.AiState != RIVAL_WALK) return;
    if (r.path == PATH_NONE) {
        e.AiCounter = 0;
        if (survival) Enter(e, SurvivalLevel >= 4 ? RIVAL_WARP_BLAST : RIVAL_WARP);
        else Enter(e, HpPercent(e) > 50 ? RIVAL_WARP : RIVAL_WARP_BLAST);
        return;
    }
    if (r.path == PATH_HERE) {
        const bool sword = r.old ? e.Hp > 150 : HpPercent(e) > 50;
        if (survival) {
            Enter(e, RIVAL_CRAWLERS);
        } else if (sword) {
            // The count is not reset here or in RunSword, so after the sword her next walking tick
            // decides again at once.
            Enter(e, RIVAL_SWORD);
        } else {
            Enter(e, RIVAL_WARP_BLAST);
            e.AiCounter = 0;
        }
        return;
    }
    const int row = e.Y >> 5, playerRow = r.py >> 5;
    if (playerRow - row >= -1 && playerRow - row <= 1) {
        // Facing is set first because the wall search below follows it.
        e.Direction = e.X < r.px ? DIR_RIGHT : DIR_LEFT;
        if (IsWallAlongRow(row, e.X >> 5, FacesRight(e))) {
            Enter(e, RIVAL_CRAWLERS);
            e.AiCounter = 0;
        } else {
            Enter(e, RIVAL_FLAME);
            // Takes 80 off instead of clearing, so a surplus is carried over: a count of 200
            // leaves 120, and she may decide again sooner.
            e.AiCounter -= 80;
        }
        return;
    }
    e.Direction = e.X >= r.px ? DIR_LEFT : DIR_RIGHT;
    e.AiCounter = 0;
    // Sideways and upright distance added together, widened so that the sum cannot overflow. 120
    // across and 96 down make 216 and call the crawlers; 120 and 64 make 184 and call the ring.
    const int64_t distance = static_cast<int64_t>(r.px > e.X ? r.px - e.X : e.X - r.px) +
                             (r.py > e.Y ? r.py - e.Y : e.Y - r.py);
    Enter(e, distance > 200 ? RIVAL_CRAWLERS : RIVAL_RING);
}

// ---- Walking and jumping ----------------------------------------------------

void CastBlockNext(EnemySlot& e) { Enter(e, RIVAL_CAST_BLOCK); }

// Tries the ways up in order: jump onto a ledge beside her, cast a block there, break the magic
// block overhead, or else walk on. The right side is tried first in both searches.
void WalkUp(const RivalTick& r) {
    EnemySlot& e = Rival(r);
    const int speed = KindOf(e).Speed;
    for (int sign : {1, -1}) {
        // A ledge needs an obstacle 24 pixels to the side, free space straight above her and room
        // over the ledge. Under the new rules a magic block on the ledge counts as room.
        const bool freeAbove = C(r, 24 * sign, -32) ||
                               (!r.old && IsCellMagicBlock((e.X + 24 * sign) >> 5, (e.Y - 32) >> 5));
        if (!C(r, 24 * sign, 0) && C(r, 0, -32) && freeAbove && IsSupported(r)) {
            e.Direction = sign > 0 ? DIR_RIGHT : DIR_LEFT;
            StartJump(e, false);
            Act(r, ACT_JUMP);
            return;
        }
    }
    for (int sign : {1, -1}) {
        // The old rules ask only for free space 32 pixels to the side; the new ones want ground
        // under her, an empty cell beside her and room above. The column is counted from a point 8
        // pixels ahead: at X 100 facing right, 108 >> 5 is 3, so column 4 is tested.
        const bool cast = r.old ? C(r, 32 * sign, 0)
                                : C(r, 8 * sign, -32) && IsCellEmpty(((e.X + 8 * sign) >> 5) + sign, (e.Y - 8) >> 5) &&
                                      IsSupported(r);
        if (cast) {
            e.Direction = sign > 0 ? DIR_RIGHT : DIR_LEFT;
            CastBlockNext(e);
            return;
        }
    }
    if (P(r, 0, -32) == 2) {
        const int dx = FacesRight(e) ? 1 : -1;
        // The steps come before the break, since RunBreakUp takes its three columns from where she
        // then stands.
        for (int i = 0; i < speed; ++i) Step(r, dx, 0);
        Enter(e, RIVAL_BREAK_UP);
        return;
    }
    for (int i = 0; i < speed; ++i) {
        const int dx = FacesRight(e) ? 1 : -1;
        if (C(r, 4 * dx, 32)) {
            StartJump(e, true);   // no ground ahead
        } else {
            Act(r, ACT_WALK);
            Step(r, dx, 0);
            if (P(r, dx, 0) == 2) CastBlockNext(e);
        }
    }
}

// Makes no check for ground ahead, unlike the other two walks: stepping off an edge is a way down,
// and the end of RunRivalBossAi handles the fall. A magic block underfoot is tested last, so
// breaking it wins over a cast chosen in the loop.
void WalkDown(const RivalTick& r) {
    EnemySlot& e = Rival(r);
    for (int i = 0; i < KindOf(e).Speed; ++i) {
        const int dx = FacesRight(e) ? 1 : -1;
        Act(r, ACT_WALK);
        Step(r, dx, 0);
        if (P(r, dx, 0) == 2) CastBlockNext(e);
    }
    if (P(r, 0, 1) == 2) Enter(e, RIVAL_BREAK_AROUND);   // a magic block under her feet
}

void WalkAcross(const RivalTick& r) {
    EnemySlot& e = Rival(r);
    // PATH_HERE and PATH_NONE also come here and leave her facing as it is, so she keeps walking
    // until the count lets Decide act.
    if (r.path == DIR_RIGHT || r.path == DIR_LEFT) e.Direction = r.path;
    for (int i = 0; i < KindOf(e).Speed; ++i) {
        const int dx = FacesRight(e) ? 1 : -1;
        if (DoesEnemyMoveHitMagicBlock(r.slot, dx, 0)) {
            CastBlockNext(e);
            return;
        }
        // She can be falling while in the walk state, and a fall that has gained speed must not
        // turn into a jump in mid-air.
        if (C(r, 4 * dx, 32) && e.FallSpeed == 0) {
            StartJump(e, true);
        } else {
            Act(r, ACT_WALK);
            Step(r, dx, 0);
        }
    }
}

void RunWalk(const RivalTick& r) {
    if (r.path == DIR_UP) WalkUp(r);
    else if (r.path == DIR_DOWN) WalkDown(r);
    else WalkAcross(r);
}

void RunJump(const RivalTick& r) {
    EnemySlot& e = Rival(r);
    const bool right = FacesRight(e);
    const int dx = right ? 1 : -1;
    const int facingPath = right ? DIR_RIGHT : DIR_LEFT;
    // The old rules test for the block after each pixel and stop there; the new ones finish the
    // move and test once. Merging the two would make old replays run differently.
    if (r.old) {
        for (int i = 0; i < KindOf(e).Speed; ++i) {
            Step(r, dx, 0);
            if (r.path == facingPath && DoesEnemyMoveHitMagicBlock(r.slot, dx, 0)) {
                CastBlockNext(e);
                break;
            }
        }
    } else {
        for (int i = 0; i < KindOf(e).Speed; ++i) Step(r, dx, 0);
        if (r.path == facingPath && IsCellMagicBlock(((e.X + 4 * dx) >> 5) + dx, e.Y >> 5)) CastBlockNext(e);
        if (r.path == DIR_UP && e.FallSpeed >= -1 && e.FallSpeed <= 1) {
            // At the top of the jump: a block beside her that she can stand on.
            const int column = (e.X >> 5) + dx, row = e.Y >> 5;
            if (IsCellMagicBlock(column, row) && IsCellSolid(column, row + 1)) CastBlockNext(e);
        }
    }
    // Still runs on the tick that chose a cast. If it lands her, the walk replaces the cast.
    MoveAirborne(r);
}

// ---- Timed states -----------------------------------------------------------

void RunCastBlock(const RivalTick& r) {
    EnemySlot& e = Rival(r);
    if (e.StateTimer == 1) {
        Ask(SOUND_VO_QUEEN_BLOCK);
        Act(r, ACT_CAST);
        CreateBlockByEnemy(r.slot, e.X, e.Y, FacesRight(e) ? 0 : 1);
    } else if (e.StateTimer == 14) {
        e.StateTimer = 0;
        // No gravity runs during the cast, so she hangs for its 14 ticks with FallSpeed kept, and
        // going back to RIVAL_JUMP resumes the same arc.
        e.AiState = !r.old && !IsSupported(r) ? RIVAL_JUMP : RIVAL_WALK;
    }
}

void RunBreakUp(const RivalTick& r) {
    EnemySlot& e = Rival(r);
    if (e.StateTimer == 1) {
        Flash(e);
        Ask(SOUND_VO_QUEEN_JUMP2);
        Act(r, ACT_SKILL_B);
        const int row = (e.Y - 48) >> 5;
        BreakCell((e.X + 32) >> 5, row);
        BreakCell(e.X >> 5, row);
        BreakCell((e.X - 32) >> 5, row);
    } else if (e.StateTimer == 25) {
        Enter(e, RIVAL_WALK);
    }
}

void RunBreakAround(const RivalTick& r) {
    EnemySlot& e = Rival(r);
    const int right = (e.X + 34) >> 5, left = (e.X - 34) >> 5, centre = e.X >> 5;
    const int above = (e.Y - 48) >> 5, level = (e.Y - 16) >> 5, below = (e.Y + 16) >> 5;
    // The four straight neighbours of her body's cell go first and the corners four ticks later.
    // At X 100 and Y 200 that covers columns 2 to 4 and rows 4 to 6, around column 3 and row 5.
    switch (e.StateTimer) {
    case 1:
        Flash(e);
        Ask(SOUND_VO_QUEEN_JUMP2);
        Act(r, ACT_SKILL_B);
        break;
    case 8:
        BreakCell(right, level);
        BreakCell(left, level);
        BreakCell(centre, above);
        BreakCell(centre, below);
        break;
    case 12:
        BreakCell(right, above);
        BreakCell(left, above);
        BreakCell(right, below);
        BreakCell(left, below);
        break;
    case 28: Enter(e, RIVAL_WALK); break;
    default: break;
    }
}

void RunFlame(const RivalTick& r) {
    EnemySlot& e = Rival(r);
    switch (e.StateTimer) {
    case 1:
        Flash(e);
        Ask(SOUND_VO_QUEEN_ACTION1);
        Act(r, ACT_SKILL_C);
        break;
    case 10: Act(r, ACT_SKILL_D); break;
    case 20:
        Ask(SOUND_SE_ENERGY);
        Shoot(12, 64, e.X, e.Y - 16, e.Direction, FacesRight(e) ? 0 : 1);
        break;
    case 30: Enter(e, RIVAL_WALK); break;
    default: break;
    }
}

void RunRing(const RivalTick& r) {
    EnemySlot& e = Rival(r);
    FaceEnemyToPlayer(r.slot, r.target);
    // Combat rules shorten the attack: the shots leave at tick 50 in place of 90, and it ends at
    // 60 in place of 100. Old replays keep the long form even under combat rules.
    const bool quick = CombatRules == 1 && !r.old;
    const int dustFrom = quick ? 10 : 20, dustTo = quick ? 30 : 40;
    const int pose = quick ? 40 : 80, fire = quick ? 50 : 90, end = quick ? 60 : 100;
    const int t = e.StateTimer;
    if (t == 1) {
        Flash(e);
        Ask(SOUND_VO_QUEEN_ACTION2);
        Act(r, ACT_SKILL_C);
    } else if (t >= dustFrom && t <= dustTo) {
        // Dust only: these draws decide nothing.
        const int r1 = GetRandom(32);
        const int r2 = GetRandom(32);
        SpawnEffects(72, 22, e.X - 16 + r2, e.Y - 32 + r1, 1);
    } else if (t == pose) {
        Act(r, ACT_SKILL_D);
    } else if (t == fire) {
        Ask(SOUND_SE_ENERGY);
        for (int angle = 0; angle < 360; angle += 20) Shoot(8, 72, e.X + 16, e.Y - 16, angle);
    } else if (t == end) {
        Enter(e, RIVAL_WALK);
        // A start below zero puts off the next decision by 20 extra counts.
        e.AiCounter = -20;
    }
}

void RunCrawlers(const RivalTick& r) {
    EnemySlot& e = Rival(r);
    const bool right = FacesRight(e);
    const int t = e.StateTimer;
    if (t == 1) {
        Flash(e);
        Ask(SOUND_VO_QUEEN_ACTION2);
        Act(r, ACT_SKILL_C);
        return;
    }
    // Under combat rules one pair goes right and left at tick 20 and another up and down at 40,
    // all of the kind her facing picks. Otherwise both shots go the way she faces, 20 ticks apart,
    // the second of the other kind: facing right, 65 at tick 40 and 66 at 60.
    if (CombatRules == 1 && !r.old) {
        const int kind = right ? 65 : 66;
        switch (t) {
        case 10: case 30: Act(r, ACT_SKILL_D); break;
        case 29: Act(r, ACT_SKILL_C); break;
        case 20:
            Ask(SOUND_SE_ENERGY);
            Shoot(11, kind, e.X, e.Y - 16, DIR_RIGHT);
            Shoot(11, kind, e.X, e.Y - 16, DIR_LEFT);
            break;
        case 40:
            Ask(SOUND_SE_ENERGY);
            Shoot(11, kind, e.X, e.Y - 16, DIR_UP);
            Shoot(11, kind, e.X, e.Y - 16, DIR_DOWN);
            break;
        case 50:
            Enter(e, RIVAL_WALK);
            e.AiCounter = -20;
            break;
        default: break;
        }
        return;
    }
    switch (t) {
    case 30: case 50: Act(r, ACT_SKILL_D); break;
    case 49: Act(r, ACT_SKILL_C); break;
    case 40:
        Ask(SOUND_SE_ENERGY);
        if (right) Shoot(11, 65, e.X, e.Y - 16, DIR_RIGHT);
        else Shoot(11, 66, e.X, e.Y - 16, DIR_LEFT);
        break;
    case 60:
        Ask(SOUND_SE_ENERGY);
        if (right) Shoot(11, 66, e.X, e.Y - 16, DIR_RIGHT);
        else Shoot(11, 65, e.X, e.Y - 16, DIR_LEFT);
        break;
    case 70:
        Enter(e, RIVAL_WALK);
        e.AiCounter = -20;
        break;
    default: break;
    }
}

void RunWarpBlast(const RivalTick& r) {
    EnemySlot& e = Rival(r);
    switch (e.StateTimer) {
    case 1:
        Flash(e);
        Ask(SOUND_VO_QUEEN_START_B);
        Act(r, ACT_SKILL_B);
        break;
    case 40: Warp(r); break;
    case 65: Flash(e); break;
    case 80: Ask(SOUND_SE_SHINING); break;
    case 90:
        SpawnEffects(70, 39, e.X, e.Y - 16, 1);
        SpawnEffects(74, 30, e.X, e.Y - 16, 10);
        SpawnEffects(75, 31, e.X, e.Y - 16, 10);
        Shoot(13, 73, e.X, e.Y - 16, 0);
        if (CombatRules == 1 && !r.old) Shoot(13, 74, e.X, e.Y - 16, 0);
        break;
    case 130:
        SpawnEffects(73, 23, e.X, e.Y - 16, 1);
        Act(r, ACT_TELEPORT);
        break;
    case 140:
        // Under the new rules the volley from above follows the blast with no decision in between.
        Enter(e, r.old ? RIVAL_WALK : RIVAL_AERIAL);
        e.AiCounter = 0;
        break;
    default: break;
    }
}

void RunWarp(const RivalTick& r) {
    EnemySlot& e = Rival(r);
    switch (e.StateTimer) {
    case 1:
        Flash(e);
        Ask(SOUND_VO_QUEEN_WING);
        Act(r, ACT_SKILL_B);
        break;
    case 40: Warp(r); break;
    case 70: Act(r, ACT_TELEPORT); break;
    case 80: Enter(e, RIVAL_WALK); break;
    default: break;
    }
}

void RunSword(const RivalTick& r) {
    EnemySlot& e = Rival(r);
    switch (e.StateTimer) {
    case 1:
        Ask(SOUND_VO_QUEEN_JUMP1);
        Act(r, ACT_SKILL_C);
        break;
    case 6: Act(r, ACT_SKILL_A); break;
    case 18:
        Ask(SOUND_SE_PRIZE);
        SpawnEffects(72, 22, FacesRight(e) ? e.X + 22 : e.X - 22, e.Y - 16, 1);
        if (IsPlayerInEnemyRange(r.target, r.slot)) {
            Ask(SOUND_SE_DAMAGE);
            SpawnEffects(5, 4, r.px, r.py - 16, 1);
            KnockBackPlayer(r.target, 0);
        }
        break;
    case 24: Act(r, ACT_SKILL_C); break;
    case 38: {
        // A player lying hurt gets the volley from above.
        const int action = Players[r.target].action;
        Enter(e, action == ACT_HURT_BACK || action == ACT_DOWN_LONG ? RIVAL_AERIAL : RIVAL_WALK);
        break;
    }
    default: break;
    }
}

void RunAerial(const RivalTick& r) {
    EnemySlot& e = Rival(r);
    switch (e.StateTimer) {
    case 1:
        Ask(SOUND_SE_WARP);
        SpawnEffects(71, 14, e.X, e.Y, 4);
        // Single-pixel steps, so something solid overhead stops her short of the full 96.
        for (int i = 0; i < 96; ++i) Step(r, 0, -1);
        SpawnEffects(71, 14, e.X, e.Y, 4);
        Act(r, ACT_SKILL_B);
        break;
    case 20:
        Flash(e);
        Ask(SOUND_VO_QUEEN_ACTION2);
        break;
    // Three volleys of four shots, each starting 32 pixels from the point 16 above her Y. She
    // hangs in the air throughout and falls once the walk takes over after tick 140.
    case 60: case 90: case 120:
        Ask(SOUND_SE_PRIZE);
        Shoot(2, 75, e.X + 32, e.Y - 16, 0);
        Shoot(2, 75, e.X - 32, e.Y - 16, 0);
        Shoot(2, 75, e.X, e.Y + 16, 0);
        Shoot(2, 75, e.X, e.Y - 48, 0);
        SpawnEffects(72, 22, e.X, e.Y - 48, 1);
        SpawnEffects(72, 22, e.X, e.Y + 16, 1);
        SpawnEffects(72, 22, e.X - 32, e.Y - 16, 1);
        SpawnEffects(72, 22, e.X + 32, e.Y - 16, 1);
        break;
    case 140: Enter(e, RIVAL_WALK); break;
    default: break;
    }
}

void RunFlinch(const RivalTick& r) {
    EnemySlot& e = Rival(r);
    if (e.StateTimer == 1) {
        static constexpr int voices[3] = {SOUND_VO_QUEEN_DAMAGE1, SOUND_VO_QUEEN_DAMAGE4, SOUND_VO_QUEEN_DAMAGE5};
        const int v = GetRandom(2);   // a voice only
        Ask(voices[v >= 0 && v <= 2 ? v : 0]);
        Act(r, ANIM_STUNNED);
    } else if (e.StateTimer == 10) {
        Enter(e, RIVAL_WALK);
    }
}

// Lasts 240 ticks, as long as the mirror's own broken state. Settle runs on every one of them,
// since she may be broken in mid-air.
void RunBroken(const RivalTick& r) {
    EnemySlot& e = Rival(r);
    if (e.StateTimer == 1) {
        Ask(SOUND_VO_QUEEN_DAMAGE2);
        Act(r, ANIM_STUNNED);
    } else if (e.StateTimer == 240) {
        Ask(SOUND_VO_QUEEN_DAMAGE3);
        Enter(e, RIVAL_WALK);
    }
    Settle(r);
}

void RunParry(const RivalTick& r) {
    EnemySlot& e = Rival(r);
    const int t = e.StateTimer;
    if (t == 1) {
        Flash(e);
        Ask(SOUND_VO_QUEEN_WING);
        Act(r, ACT_SKILL_A);
    } else if (t == 15) {
        Ask(SOUND_SE_WING);
        if (IsPlayerInEnemyRange(r.target, r.slot)) {
            Ask(SOUND_SE_DAMAGE);
            KnockBackPlayer(r.target, 4);
        }
    } else if (t >= 16 && t <= 25) {
        Act(r, ACT_SKILL_RISE);
        SpawnEffects(76, 17, FacesRight(e) ? e.X - 4 : e.X + 4, e.Y - 16, 1);
        // Ten ticks of 6 pixels lift her by up to 60 before the hop takes over with a jump's
        // starting speed.
        for (int i = 0; i < 6; ++i) Step(r, 0, -1);
    } else if (t == 26) {
        e.FrameTimer = 0;
        e.AiState = RIVAL_HOP;
        e.FallSpeed = -4;
    }
}

// With FallSpeed below 0 on entry she rises first; otherwise she drops from the start. She slides
// sideways at walking speed all the while, and only landing ends the state.
void RunKnocked(const RivalTick& r) {
    EnemySlot& e = Rival(r);
    const int dx = FacesRight(e) ? -1 : 1;   // away from where she faces
    for (int i = 0; i < KindOf(e).Speed; ++i) Step(r, dx, 0);
    if (e.FallSpeed <= -1) {
        Act(r, ACT_DYING);
        Rise(r);
    } else if (Fall(r)) {
        Enter(e, RIVAL_DOWN);
        Act(r, ACT_KO);
        Ask(SOUND_SE_DAMAGE);
        Ask(GetRandom(1) == 0 ? SOUND_VO_QUEEN_DAMAGE1 : SOUND_VO_QUEEN_DAMAGE4);   // a voice only
    }
}

bool IsRivalFinalStage() {
    return (QuestIndex == QUEST_WITH_RIVAL_A || QuestIndex == QUEST_WITH_RIVAL_B) && QuestStageIndex == RIVAL_STAGE_INDEX;
}

// The clear of a final stage whose talk has already been had.
void ClearFinalStage() {
    SetFrameRate(PlayTicksPerSecond);
    ReplayPromptPending = 1;
    StageEndState = CLEAR_CELEBRATE;
}

void Defeat(const RivalTick& r) {
    EnemySlot& e = Rival(r);
    e.FrameTimer = 0;
    if (!r.old) e.Lifetime = e.LifetimeLeft = 1;   // fades out and frees the slot
    if (QuestFlowActive != 1) return;
    if (GameType == GAME_REPLAY) {
        // During a replay GameType does not tell which sort of quest is running, so the new rules
        // test the special quest's index as well.
        const bool finalStage = r.old ? IsRivalFinalStage()
                                      : IsRivalFinalStage() || (SpecialQuestIndex == QUEST_WITH_RIVAL_A &&
                                                                QuestStageIndex == RIVAL_STAGE_INDEX);
        // The old rules leave her lying in RIVAL_DOWN, so this point comes round again every 80
        // ticks; a transition already under way blocks another call.
        if (finalStage && TransitionState == TRANSITION_NONE) EndReplay();
    } else if (GameType == GAME_QUEST) {
        if (QuestStageIndex != RIVAL_STAGE_INDEX) return;
        if (QuestIndex == QUEST_WITH_RIVAL_A) ClearFinalStage();
        else if (QuestIndex == QUEST_WITH_RIVAL_B) StartStageMessage(RIVAL_END_MESSAGE);
    } else if (GameType == GAME_SPECIAL_QUEST) {
        if (SpecialQuestIndex == QUEST_WITH_RIVAL_A && QuestStageIndex == RIVAL_STAGE_INDEX) ClearFinalStage();
    }
}

void Recover(const RivalTick& r) {
    EnemySlot& e = Rival(r);
    // Sets AiState without touching StateTimer, which RunDown has already put to 0; RunAerial
    // relies on that to start from its first step. It also clears the count, which the Enter calls
    // below do not.
    auto standUp = [&](int state) {
        e.AiState = state;
        e.AiCounter = 0;
        Act(r, ACT_STAND);
        Ask(SOUND_VO_QUEEN_DAMAGE3);
    };
    if (SurvivalActive == 1) {
        if (SurvivalLevel >= 6) Enter(e, RIVAL_WARP_BLAST);
        else if (SurvivalLevel >= 3 && !r.old) standUp(RIVAL_AERIAL);
        else standUp(RIVAL_WALK);
        return;
    }
    const int64_t h = HpPercent(e);
    // 130 HP of 500 is 26 percent and gives the volley from above; 125 is 25 percent and gives the
    // warp blast.
    if (h <= 25) {
        Enter(e, RIVAL_WARP_BLAST);
    } else if (h <= 50) {
        Enter(e, RIVAL_AERIAL);
        Act(r, ACT_STAND);
    } else {
        standUp(RIVAL_WALK);
    }
}

void RunDown(const RivalTick& r) {
    EnemySlot& e = Rival(r);
    // The ground can go from under her while she lies there, so support is tested on every tick.
    if (!IsSupported(r)) {
        Act(r, ACT_DYING);
        if (Fall(r)) Act(r, ACT_KO);
    } else {
        Act(r, ACT_KO);
        e.FallSpeed = e.FallCounter = 0;
    }
    // Her HP at this tick, not at the knock-down, settles whether she gets up.
    if (e.StateTimer != 80) return;
    e.StateTimer = 0;
    if (e.Hp >= 1) Recover(r);
    else Defeat(r);
}

void RunState(const RivalTick& r) {
    switch (Rival(r).AiState) {
    case RIVAL_WALK: RunWalk(r); break;
    case RIVAL_JUMP: RunJump(r); break;
    case RIVAL_CAST_BLOCK: RunCastBlock(r); break;
    case RIVAL_BREAK_UP: RunBreakUp(r); break;
    case RIVAL_BREAK_AROUND: RunBreakAround(r); break;
    case RIVAL_FLAME: RunFlame(r); break;
    case RIVAL_RING: RunRing(r); break;
    case RIVAL_CRAWLERS: RunCrawlers(r); break;
    case RIVAL_WARP_BLAST: RunWarpBlast(r); break;
    case RIVAL_WARP: RunWarp(r); break;
    case RIVAL_SWORD: RunSword(r); break;
    case RIVAL_AERIAL: RunAerial(r); break;
    case RIVAL_FLINCH: RunFlinch(r); break;
    case RIVAL_BROKEN: RunBroken(r); break;
    case RIVAL_HOP: MoveAirborne(r); break;
    case RIVAL_PARRY: RunParry(r); break;
    case RIVAL_KNOCKED: RunKnocked(r); break;
    case RIVAL_DOWN: RunDown(r); break;
    default: Enter(Rival(r), RIVAL_WALK); break;   // a state no table knows walks again
    }
}

}  // namespace

void RunRivalBossAi(int32_t slot) {
    if (slot < 0 || slot >= ENEMY_SLOTS) return;
    EnemySlot& e = Enemies[slot];
    if (e.Active != 1 || e.Kind < 0 || e.Kind >= ENEMY_KIND_COUNT) return;
    RivalTick r{};
    r.slot = slot;
    r.target = IsSecondPlayerTarget(e.X, e.Y + 16) ? 1 : 0;
    r.px = Players[r.target].x;
    r.py = Players[r.target].y;
    // Found once, before anything moves, so Decide and the walk work from the same path for the
    // whole tick.
    r.path = FindGridPath(e.X >> 5, e.Y >> 5, r.px >> 5, (r.py - 16) >> 5);
    r.old = ReplayOldFormat == 1;

    if (e.AiCounter >= KindOf(e).Variant) Decide(r);
    // At most 3 is added per tick, which the margin covers. With a Variant of 90 a count from 0
    // fills in 90 ticks, in 45 under nightmare, and in 30 when the path is also PATH_HERE or
    // PATH_NONE. Counting goes on in every state, attacks included.
    if (e.AiCounter < INT32_MAX - 3) {
        ++e.AiCounter;
        if (NightmareMode == 1) ++e.AiCounter;
        if (r.path == PATH_HERE || r.path == PATH_NONE) ++e.AiCounter;
    }
    RunState(r);
    if (e.StateTimer < INT32_MAX) ++e.StateTimer;
    // Also catches a state that went back to the walk on this very tick, so her fall begins at
    // once after an attack that ended in the air.
    if (e.AiState == RIVAL_WALK) {
        if (!IsSupported(r)) {
            Act(r, ACT_FALL);
            Fall(r);
        } else {
            e.FallSpeed = e.FallCounter = 0;
        }
    }
}
