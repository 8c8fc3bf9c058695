// The skill scripts under the HP rules: most skills are attacks here. Some
// have one script for battles and combat stages alike; Teleport, Double,
// Triple, Twinkle Star and Shining have one for each. Each script returns
// after ending the skill, so nothing of a finished script runs on.
#include "play/skill_scripts_hp.h"

#include "enemies/direction.h"
#include "enemies/enemy_pool.h"
#include "play/field.h"
#include "play/play_input.h"
#include "play/run_state.h"
#include "play/skill_steps.h"
#include "play/skills.h"
#include "play/targeting.h"
#include "shell/frame_loop.h"

namespace {

using namespace skill_steps;

// Like Signed, this reads the facing at the moment of the call, so a shot's offset and direction
// agree on the side.
int Ahead(int i) { return Players[i].facing == 0 ? DIR_RIGHT : DIR_LEFT; }

// ---- Shared by battles and combat stages --------------------------------------------

void RunAngelWing(int i, int t)
{
    PlayerState& p = Players[i];
    if (t == 1) Fx(i, 22, 19, 0, -16, 1);
    if (t >= 2 && t <= 11) {
        Sound(SOUND_SE_BREAK);
        // Even ticks only: 2, 4, 6, 8 and 10, so five shots along the dash.
        if (t % 2 == 0) {
            Fx(i, 21, 18, 0, -16, 1);
            FireShot(i, 2, 46, 0, -12, DIR_UP);
        }
        SetPlayerAction(i, ACT_SKILL_DASH);
        Forward(i, 10);
    }
    // StartSkillPose made the player invulnerable at the press; that protection covers the dash
    // but not the hang after it.
    if (t == 12) p.skillInvulnerable = 0;
    if (t >= 12 && t <= 21) {
        SetPlayerAction(i, ACT_SKILL_C);
        // Stops a fall during the hang but keeps a negative speed, which is a rise.
        if (p.fallSpeed >= 0) p.fallSpeed = 0;
    }
    if (t == 22) EndPlayerSkill(i);
}

void RunAngelWingUp(int i, int t)
{
    PlayerState& p = Players[i];
    // Cleared from the first tick on, so the invulnerability set at the press does not last into
    // this script.
    p.skillInvulnerable = 0;
    if (t == 0) SetPlayerAction(i, ACT_SKILL_B);
    if (t == 2) {
        SetPlayerAction(i, ACT_SKILL_A);
        p.airborne = 1;
        p.fallSpeed = -8;
        p.gravityHeld = 0;   // an ordinary jump under gravity from here
    }
    // Multiples of three from 3 to 15: five shots, fired while the jump carries the player, each
    // from where it is by then.
    if (t >= 3 && t <= 15 && t % 3 == 0) {
        Sound(SOUND_SE_BREAK);
        FireShot(i, 2, 50, 0, -8, DIR_UP);
        if (t == 15) SetPlayerAction(i, ACT_SKILL_C);
    }
    if (t == 24) EndPlayerSkill(i);
}

// The landing blast: a shot at the feet and a roof of nine over the player.
void WingDownBlast(int i)
{
    // Offsets from the player's position. They form a peak 32 pixels up that drops 8 for every 8
    // sideways, down to 32 pixels on either side at the player's own height.
    static constexpr int ROOF[9][2] = {{0, -32}, {-8, -24}, {8, -24}, {-16, -16}, {16, -16},
                                       {-24, -8}, {24, -8}, {-32, 0}, {32, 0}};
    Sound(SOUND_SE_DEATH);
    Fx(i, 20, 18, 0, -16, 1);
    Fx(i, 24, 20, 0, -16, 4);
    FireShot(i, 2, 48, 0, -4, DIR_UP);
    for (const auto& r : ROOF) FireShot(i, 2, 49, r[0], r[1], 270);
}

// skillPhase drives this one: 0 is the opening hop, 1 the dive, 3 the stand after landing and 2
// the end. UseSkill starts it at 0.
void RunAngelWingDown(int i, int t)
{
    PlayerState& p = Players[i];
    p.skillInvulnerable = 0;
    p.gravityHeld = 0;
    if (t == 0) {
        SetPlayerAction(i, ACT_SKILL_A);
        p.airborne = 1;
        p.fallSpeed = -4;
    }
    if (t == 10) {
        p.gravityHeld = 1;
        p.skillPhase = 1;
    }
    // A dive from t 10 to t 23 is at most 14 steps of 10, or 140 pixels. If no ground is met by t
    // 24, the skill ends without the blast.
    if (t == 24 || t == 40) p.skillPhase = 2;
    switch (p.skillPhase) {
    case 1:
        SetPlayerAction(i, ACT_FALL);
        Step(i, 0, 1, 10);
        // Tested after the move, so even a player already on the ground gets the blast on the
        // first tick of the dive.
        if (!IsPlayerAirborne(i)) {
            WingDownBlast(i);
            p.skillPhase = 3;
            // UpdatePlayerSkills adds one after the script, so the next tick runs as t 31. The
            // jump in the count also skips the t 24 end, and t 40 comes ten ticks after the
            // landing.
            p.skillTick = 30;   // stands until t 40
        }
        break;
    case 2:
        EndPlayerSkill(i);
        return;
    default:
        break;
    }
}

void RunAngelStep(int i, int t)
{
    PlayerState& p = Players[i];
    if (t == 0) SetPlayerAction(i, ACT_SKILL_C);
    if (t == 2) {
        // The lift comes before the landing test at the bottom, which already runs on this same
        // tick.
        Step(i, 0, -1, 1);
        SetPlayerAction(i, ACT_SKILL_E);   // fires its slash at frame 9
        p.airborne = 1;
        p.fallSpeed = -6;
        p.gravityHeld = 0;
        p.skillPhase = 1;
    }
    // The latest end, when no ground is met: t 2 to t 27 are 26 ticks of 3 pixels, so at most 78
    // forward.
    if (t == 28) {
        EndPlayerSkill(i);
        return;
    }
    if (t >= 2 && p.skillPhase == 1) {
        Forward(i, 3);
        if (!IsPlayerAirborne(i)) EndPlayerSkill(i);
    }
}

void RunVertical(int i, int t)
{
    PlayerState& p = Players[i];
    if (t == 0) {
        SetPlayerAction(i, ACT_SKILL_A);
        p.skillPhase = 1;
    }
    // The phase changes before the test at the bottom, so t 8 neither fires nor climbs. From here
    // the player moves as in a small jump, with gravity released.
    if (t == 8) {
        p.gravityHeld = 0;
        p.fallSpeed = -4;
        p.airborne = 1;
        p.skillPhase = 2;
    }
    if (t == 16) SetPlayerAction(i, ACT_FALL);
    if (t == 32) {
        EndPlayerSkill(i);
        return;
    }
    // Eight ticks, t 0 to t 7, each firing one shot and then climbing 6 pixels: 48 in all if
    // nothing is overhead. The shot goes first, so it starts from the height before that tick's
    // climb.
    if (p.skillPhase == 1) {
        FireShot(i, 2, 28, Signed(i, 20), -21, DIR_UP);
        Step(i, 0, -1, 6);
    }
}

// A hit while guardReady is set is guarded by the damage rules, which end the skill.
void RunWall(int i, int t)
{
    PlayerState& p = Players[i];
    if (t == 0) {
        SetPlayerAction(i, ACT_GUARD);
        p.guardReady = 1;
    }
    // The guard is up for 20 ticks, t 0 to t 19. The 12 after it are a recovery in which the
    // script no longer guards.
    if (t == 20) {
        SetPlayerAction(i, ACT_SKILL_A);
        p.guardReady = 0;
    }
    if (t == 32) EndPlayerSkill(i);
}

void RunBreak(int i, int t)
{
    if (t == 0) SetPlayerAction(i, ACT_SKILL_B);
    if (t == 8) {
        // The animation depends on the player number, not on the character; the shot is the same
        // for both.
        Fx(i, i == 0 ? 14 : 70, 12, 0, -16, 1);
        FireShot(i, 1, 31, 0, -16, DIR_UP);
    }
    if (t == 22) SetPlayerAction(i, ACT_TELEPORT);
    if (t == 30) EndPlayerSkill(i);
}

void RunMagicArrow(int i, int t)
{
    if (t == 9) {
        Sound(SOUND_SE_ENERGY);
        // One shot kind serves both sides, with the mirrored flag set for the left. The ball below
        // uses two kinds instead.
        if (Players[i].facing == 0) FireShot(i, 3, 37, 0, -16, DIR_RIGHT);
        else FireShot(i, 3, 37, 0, -16, DIR_LEFT, 1);
    }
    if (t == 14) EndPlayerSkill(i);
}

void RunMagicBall(int i, int t)
{
    if (t == 10) SetPlayerAction(i, ACT_SKILL_D);
    if (t == 16) {
        Sound(SOUND_SE_ENERGY);
        if (Players[i].facing == 0) FireShot(i, 1, 35, 0, -16, DIR_RIGHT);
        else FireShot(i, 1, 36, 0, -16, DIR_LEFT);
    }
    if (t == 22) EndPlayerSkill(i);
}

void RunSearch(int i, int t)
{
    // Four points, each 32 pixels from the body's middle at (0, -16). Both tables hold the same
    // points with the last two swapped, so shots and sparks are spawned in different orders.
    static constexpr int POINTS[4][2] = {{0, -48}, {0, 16}, {32, -16}, {-32, -16}};
    static constexpr int SPARKS[4][2] = {{0, -48}, {0, 16}, {-32, -16}, {32, -16}};
    static constexpr int OFFSETS[3] = {0, 30, -30};
    if (t == 8) {
        Sound(SOUND_SE_PRIZE);
        // Three directions at each of four points make 12 shots. The offset is itself the
        // direction, and -30 is passed as it is, not wrapped to 330.
        for (int d : OFFSETS)
            for (const auto& pt : POINTS) FireShot(i, 2, 44, pt[0], pt[1], d);
        for (const auto& pt : SPARKS) Fx(i, i == 0 ? 27 : 72, 22, pt[0], pt[1], 1);
        SetPlayerAction(i, ACT_TELEPORT);
    }
    if (t == 14) EndPlayerSkill(i);
}

// ---- Teleport ------------------------------------------------------------------

// Warps by the held direction: beside or onto the other player, else to the
// start cell (and then the skill goes on).
void RunBattleTeleport(int i, int t)
{
    PlayerState& p = Players[i];
    // The direction is read on this tick alone. Down is tested first, then jump, right and left,
    // so with several held the earliest in that order wins.
    if (t == 30) {
        Sound(SOUND_SE_WARP);
        Fx(i, 16, 14, 0, 0, 4);
        // This index needs a player number of 0 or 1, which RunHpSkillScript checks before any
        // script runs.
        const PlayerState& other = Players[1 - i];
        const uint8_t input = PlayerInputBytes[i];
        bool ended = true;
        if (input & INPUT_DOWN) {
            // stays where it is
        } else if (input & INPUT_JUMP) {
            p.x = other.x;
            p.y = other.y;
        } else if (input & INPUT_RIGHT) {
            p.x = other.x + 48;
            p.y = other.y;
            PushPlayerOutOfWalls(i, 0);
        } else if (input & INPUT_LEFT) {
            p.x = other.x - 48;
            p.y = other.y;
            PushPlayerOutOfWalls(i, 1);
        } else {
            GetStageStartPoint(i, &p.x, &p.y);
            ended = false;
        }
        // Fx reads the current position, so the same call before and after the move marks both
        // departure and arrival.
        Fx(i, 16, 14, 0, 0, 4);
        // Cells are 32 pixels wide, so x 248 is cell 7. This comes after the push out of walls, so
        // the cell cleared is the one the player finally stands in.
        DestroyBlockAt(p.x >> 5, p.y >> 5);
        if (ended) {
            EndPlayerSkill(i);
            return;
        }
    }
    if (t >= 50 && t <= 59) SetPlayerAction(i, ACT_TELEPORT);
    if (t == 60) EndPlayerSkill(i);
}

// One strike: onto the nearest enemy's feet point. With no enemy on the field
// the strike stays where the player is.
void TeleportStrike(int i)
{
    PlayerState& p = Players[i];
    const int e = FindNearestEnemy(i);
    Sound(SOUND_SE_WARP);
    Fx(i, 8, 7, 0, -16, 16);
    // Only an active entry gives a position to copy. The shot below comes after the move, so it
    // starts at the target.
    if (Enemies[e].Active) {
        p.x = Enemies[e].X;
        p.y = Enemies[e].Y;
    }
    Fx(i, 8, 7, 0, -16, 16);
    FireShot(i, 2, 33, 0, -12, DIR_UP);
}

// The slide after a strike: 12, 8, 6, 4, 3, 2 pixels on six ticks.
void TeleportSlide(int i, int k, int dx, int dy)
{
    static constexpr int SLIDE[6] = {12, 8, 6, 4, 3, 2};
    Step(i, dx, dy, SLIDE[k]);
}

// Three strikes 20 ticks apart, each searching anew from where the last slide ended, then a return
// to the saved spot with a fourth shot. The script sets the facing itself and does not restore the
// old one: the last strike leaves the player facing right.
void RunCombatTeleport(int i, int t)
{
    PlayerState& p = Players[i];
    if (t == 20) {
        p.savedX = p.x;
        p.savedY = p.y;
    }
    if (t == 40) {
        p.facing = 0;
        SetPlayerAction(i, ACT_SKILL_C);
        TeleportStrike(i);
    }
    if (t == 60) {
        p.facing = 1;
        SetPlayerAction(i, ACT_SKILL_D);
        TeleportStrike(i);
    }
    if (t == 80) {
        p.facing = 0;
        SetPlayerAction(i, ACT_SKILL_A);
        TeleportStrike(i);
    }
    // At t 41 the index is 0, for 12 pixels; at t 46 it is 5, for 2. The slides go right, left and
    // up, after the strikes at 40, 60 and 80.
    if (t >= 41 && t <= 46) TeleportSlide(i, t - 41, 1, 0);
    if (t >= 61 && t <= 66) TeleportSlide(i, t - 61, -1, 0);
    if (t >= 81 && t <= 86) TeleportSlide(i, t - 81, 0, -1);
    if (t == 100) {
        SetPlayerAction(i, ACT_SKILL_C);
        Sound(SOUND_SE_WARP);
        Fx(i, 16, 14, 0, 0, 4);
        p.x = p.savedX;
        p.y = p.savedY;
        Fx(i, 16, 14, 0, 0, 4);
        FireShot(i, 2, 33, 0, -12, DIR_UP);
    }
    if (t == 120) EndPlayerSkill(i);
}

// ---- Double and Triple -------------------------------------------------------------

void RunBattleDouble(int i, int t)
{
    if (t == 0) SetPlayerAction(i, ACT_SKILL_C);
    if (t == 4) SetPlayerAction(i, ACT_SKILL_A);
    // Side and direction are taken from the facing on each shot's own tick, not fixed at the
    // start.
    if (t == 6) FireShot(i, 2, 22, Signed(i, 18), -21, Ahead(i));
    if (t == 18) FireShot(i, 2, 26, Signed(i, 18), -21, Ahead(i));
    if (t == 20) EndPlayerSkill(i);
}

void RunCombatDouble(int i, int t)
{
    if (t == 1) SetPlayerAction(i, ACT_SKILL_D);
    if (t == 3) {
        Sound(SOUND_SE_CB);
        // A single shot on the player itself, with the same offset and direction for either
        // facing.
        FireShot(i, 14, 50, 0, -12, DIR_UP);
    }
    if (t == 16) EndPlayerSkill(i);
}

void RunBattleTriple(int i, int t)
{
    if (t == 2) SetPlayerAction(i, ACT_SKILL_A);
    // Four ticks of 6 pixels: up to 24 forward before the first shot.
    if (t >= 2 && t <= 5) Forward(i, 6);
    if (t == 6) {
        SetPlayerAction(i, ACT_SKILL_C);
        FireShot(i, 2, 22, Signed(i, 18), -21, Ahead(i));
    }
    // Only a pose and a voice; the three shots come at t 6, 22 and 36, the last of another kind.
    if (t == 12) {
        SetPlayerAction(i, ACT_SKILL_D);
        QueueCharacterVoice(i, VOICE_JUMP);
    }
    if (t == 22) {
        SetPlayerAction(i, ACT_SKILL_F);
        QueueCharacterVoice(i, VOICE_ACTION);
        FireShot(i, 2, 22, Signed(i, 18), -21, Ahead(i));
    }
    if (t == 36) FireShot(i, 2, 27, Signed(i, 18), -21, Ahead(i));
    if (t == 50) EndPlayerSkill(i);
}

void RunCombatTriple(int i, int t)
{
    if (t == 2) SetPlayerAction(i, ACT_SKILL_D);
    if (t == 6) {
        Sound(SOUND_SE_CB);
        // Three shots on one tick, 10 pixels apart in height, with the middle one 4 pixels ahead.
        FireShot(i, 2, 39, 0, -22, Ahead(i));
        FireShot(i, 2, 39, Signed(i, 4), -12, Ahead(i));
        FireShot(i, 2, 39, 0, -2, Ahead(i));
    }
    if (t == 18) EndPlayerSkill(i);
}

// ---- Twinkle Star ------------------------------------------------------------------

// A fan of stars from (sx, y - 16), every angle from first to last by step,
// the angles past 359 written as they wrap.
void StarFan(int i, int sx, int first, int last, int step)
{
    for (int a = first; a <= last; a += step)
        SpawnShot(8, 16, sx, Players[i].y - 16, a % 360, SHOT_OWNER_PLAYER, i, 0);
}

void RunBattleTwinkleStar(int i, int t)
{
    if (t == 8) SetPlayerAction(i, ACT_SKILL_D);
    if (t == 14) {
        Sound(SOUND_SE_ENERGY);
        const int sx = Players[i].x + Signed(i, 16);
        // Seven stars either way, centred on 0 to the right and on 180 to the left.
        if (Players[i].facing == 0) StarFan(i, sx, 300, 420, 20);
        else StarFan(i, sx, 120, 240, 20);
    }
    if (t == 20) EndPlayerSkill(i);
}

// The stars start to the right of the player whichever way it faces.
void RunCombatTwinkleStar(int i, int t)
{
    const int sx = Players[i].x + 16;
    const bool right = Players[i].facing == 0;
    if (t == 6) SetPlayerAction(i, ACT_SKILL_D);
    if (t == 10) {
        Sound(SOUND_SE_ENERGY);
        // Half the battle script's step over the same arc: 13 stars.
        if (right) StarFan(i, sx, 300, 420, 10);
        else StarFan(i, sx, 120, 240, 10);
    }
    if (t == 14) {
        Sound(SOUND_SE_ENERGY);
        if (right) {
            // Two runs, not one across 0: 315 to 345 gives four stars and 0 to 40 five. A single
            // run from 315 would pass 355, 5 and 15, so joining them would change the angles. The
            // left side fires ten.
            StarFan(i, sx, 315, 345, 10);
            StarFan(i, sx, 0, 40, 10);
        } else {
            StarFan(i, sx, 135, 225, 10);
        }
    }
    if (t == 20) EndPlayerSkill(i);
}

// ---- Shining -----------------------------------------------------------------------

void RunBattleShining(int i, int t)
{
    PlayerState& p = Players[i];
    if (t == 24) {
        // A battle start leaves the player open to hits, so the protection lasts only from here to
        // t 64.
        p.skillInvulnerable = 1;
        Fx(i, 14, 39, 0, -16, 1);
        Fx(i, 37, 30, 0, -16, 10);
        Fx(i, 38, 31, 0, -16, 10);
        FireShot(i, 4, 17, 0, -16, DIR_UP);
    }
    // The shots are those of the classic script, each 18 ticks later: 6, 38 and 42 there, 24, 56
    // and 60 here.
    if (t == 56) FireShot(i, 5, 18, 0, -16, DIR_UP);
    if (t == 60) FireShot(i, 5, 19, 0, -16, DIR_UP);
    if (t == 64) {
        Fx(i, 29, 23, 0, -16, 1);
        p.skillInvulnerable = 0;
    }
    if (t == 84) SetPlayerAction(i, ACT_TELEPORT);
    if (t == 94) EndPlayerSkill(i);
}

void RunCombatShining(int i, int t)
{
    PlayerState& p = Players[i];
    // A pair of effects on each of 41 ticks, on top of the larger burst at t 4. The one shot is
    // fired at t 4.
    if (t >= 4 && t <= 44) {
        Fx(i, 37, 30, 0, -16, 1);
        Fx(i, 38, 31, 0, -16, 1);
    }
    if (t == 4) {
        p.skillInvulnerable = 1;
        Fx(i, 14, 39, 0, -16, 1);
        Fx(i, 37, 30, 0, -16, 10);
        Fx(i, 38, 31, 0, -16, 10);
        FireShot(i, 2, 34, 0, -12, DIR_UP);
    }
    if (t == 10 || t == 16 || t == 22 || t == 26) Fx(i, 14, 39, 0, -16, 1);
    if (t == 44) {
        Fx(i, 29, 23, 0, -16, 1);
        SetPlayerAction(i, ACT_TELEPORT);
        p.skillInvulnerable = 0;
    }
    if (t == 54) EndPlayerSkill(i);
}

}  // namespace

// Called once per play tick with the player's skillTick, which the caller then raises by one. A
// script therefore meets its ticks in order, unless it sets skillTick itself as the downward wing
// does.
void RunHpSkillScript(int i, int skill, int t)
{
    if (i < 0 || i > 1) return;
    // Read again on every tick. A battle takes its own script even if CombatRules is set as well.
    const bool battle = BattleActive == 1;
    switch (skill) {
    case SKILL_ANGEL_WING: RunAngelWing(i, t); break;
    case SKILL_ANGEL_WING_UP: RunAngelWingUp(i, t); break;
    case SKILL_ANGEL_WING_DOWN: RunAngelWingDown(i, t); break;
    case SKILL_ANGEL_STEP: RunAngelStep(i, t); break;
    case SKILL_TELEPORT: battle ? RunBattleTeleport(i, t) : RunCombatTeleport(i, t); break;
    case SKILL_VERTICAL: RunVertical(i, t); break;
    case SKILL_DOUBLE: battle ? RunBattleDouble(i, t) : RunCombatDouble(i, t); break;
    case SKILL_TRIPLE: battle ? RunBattleTriple(i, t) : RunCombatTriple(i, t); break;
    case SKILL_WALL: RunWall(i, t); break;
    case SKILL_BREAK: RunBreak(i, t); break;
    case SKILL_MAGIC_ARROW: RunMagicArrow(i, t); break;
    case SKILL_MAGIC_BALL: RunMagicBall(i, t); break;
    case SKILL_TWINKLE_STAR: battle ? RunBattleTwinkleStar(i, t) : RunCombatTwinkleStar(i, t); break;
    case SKILL_SHINING: battle ? RunBattleShining(i, t) : RunCombatShining(i, t); break;
    case SKILL_SEARCH: RunSearch(i, t); break;
    default:
        // No script runs a passive or unknown skill: it ends at once.
        EndPlayerSkill(i);
        break;
    }
}
