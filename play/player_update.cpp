// The stage-start reset of both players and their per-tick update: timers,
// gravity, landing and the pose around it, the goal door.
#include "play/player.h"

#include "editor/editor.h"
#include "files/replay_file.h"
#include "modes/battle.h"
#include "play/damage.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/play_input.h"
#include "play/replay_log.h"
#include "play/run_state.h"
#include "play/skills.h"
#include "play/stage_flow.h"
#include "shell/drawing.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/sound.h"

namespace {

// Counted in UpdatePlayers calls: 80 calls raise the counter from 0 to 80 and the next one saves.
constexpr int KO_AUTOSAVE_DELAY = 80;

// Uses the cell holding the feet pixel itself: x = 100, y = 200 is column 3, row 6. The shift
// keeps -1 negative, where dividing by 32 would give 0 and pass the range check.
bool IsOpenDoorUnderFeet(const PlayerState& p)
{
    int column = p.x >> 5;
    int row = p.y >> 5;
    // A player pushed outside the field stands on no door.
    if (column < 0 || column >= FIELD_COLUMNS || row < 0 || row >= FIELD_ROWS) return false;
    return FieldCells[row][column].tile == TILE_DOOR_OPEN;
}

// ResetPlayersForStage fills both slots whatever the player count, so the second must be ignored
// in a one-player run.
bool SomePlayerHasLives()
{
    if (PlayerCount == 2) return Players[0].lives > 0 || Players[1].lives > 0;
    return Players[0].lives > 0;
}

bool IsOutOfHp(int i)
{
    return AreHpRulesInForce() && PlayerHp[i] == 0;
}

// The order of the tests matters: a battle is handled before the game type is looked at, and only
// a run that is neither a battle, test play nor playback gets to the stage clear.
void ReachGoal(int i)
{
    if (BattleActive) {
        // In a battle the door is a weapon: the other player is blown away.
        if (!BattleRoundOver) DamagePlayer(i == 0 ? 1 : 0, 50000, DAMAGE_LAUNCH);
        return;
    }
    // In test play the door leads back to the editor, never into a clear.
    if (GameType == GAME_EDITOR_TEST) {
        ReturnToEditor();
        return;
    }
    // Playback ends at the door, on the tick the recorded run reached it.
    if (GameType == GAME_REPLAY) {
        EndReplay();
        return;
    }
    SetFrameRate(PlayTicksPerSecond);
    LockActionInputs();
    ReplayPromptPending = 1;
    StageEndState = CLEAR_CELEBRATE;
}

// Resurrection, once a stage, on the landing of a fallen player.
void ResurrectPlayer(int i)
{
    PlayerState& p = Players[i];
    QueueSound(SOUND_SE_SKILL, 100);
    SpawnEffects(12, 10, p.x, p.y - 16, 1);
    SpawnEffects(11, 9, p.x, p.y - 16, 1);
    SpawnEffects(7, 6, p.x, p.y - 16, 8);
    // Spends the one use; ResetPlayersForStage sets it back to 1.
    p.resurrectionLeft = 0;
    if (AreHpRulesInForce()) {
        PlayerHp[i] = PlayerHpLimit[i] >> 1;
    } else {
        // Lives are stored in 8 bits. A maximum of 200 is held at 127; a bare cast would make it
        // -56.
        const int32_t max = GetMaxLife(i);
        p.lives = static_cast<int8_t>(max < INT8_MIN ? INT8_MIN : max > INT8_MAX ? INT8_MAX : max);
    }
    SetFrameRate(PlayTicksPerSecond);
    SetPlayerAction(i, ACT_JUMP);
    p.invincibleTicks = 120;
    // Throws the player up again. LandPlayer has just cleared airborne and fallSpeed, so both must
    // be set here or the gravity step would not lift the body. Slowing by 1 every second tick, -6
    // rises 6 + 2 x (5 + 4 + 3 + 2 + 1) = 36 pixels if nothing is in the way.
    p.fallSpeed = -6;
    p.airborne = 1;
    p.crouching = 0;
    p.casting = 0;
    p.staggered = 0;
    p.hitWidth = 8;
    p.hitHeight = 22;
}

// Runs on every grounded tick that gets to the ground test, not just on touchdown, so each case
// must bear being repeated.
void LandPlayer(int i)
{
    PlayerState& p = Players[i];
    p.airborne = 0;
    p.fallSpeed = 0;
    p.fallTick = 0;
    p.lockedUntilLanding = 0;
    p.airSkillSpent = 0;
    p.airJumpState = 0;
    // Comes before the switch, so if the hurt changes the pose, the switch handles the new one.
    if (IsPlayerOnFloorSpikes(i)) HurtPlayerByHazard(i, HAZARD_BELOW);
    switch (p.action) {
    case ACT_DYING:
    case ACT_DEAD_FALL:
        if (PlayerHasSkill(i, SKILL_RESURRECTION) && p.resurrectionLeft == 1) {
            ResurrectPlayer(i);
            break;
        }
        QueueSound(SOUND_SE_DAMAGE, 100);
        SetPlayerAction(i, ACT_KO);
        break;
    // Poses already on the ground stay as they are. Falling to the default case would stand the
    // player up or set ACT_KO again on each tick.
    case ACT_HURT:
    case ACT_KO:
    case ACT_KO_ALT:
    case ACT_DOWN_LONG:
    case ACT_DOWN_SHORT:
        break;
    case ACT_HURT_BACK:
    case ACT_HURT_SLAM:
        QueueSound(SOUND_SE_DAMAGE, 100);
        // The new pose belongs to the group above, so the thud sounds once per fall.
        SetPlayerAction(i, ACT_DOWN_LONG);
        break;
    case ACT_HURT_BLOWN:
    case ACT_KNOCKED:
        QueueSound(SOUND_SE_DAMAGE, 100);
        SetPlayerAction(i, ACT_DOWN_SHORT);
        break;
    default:
        if (p.lives == 0 || IsOutOfHp(i)) {
            SetPlayerAction(i, ACT_KO);
        } else if (!p.staggered) {
            p.knockedBack = 0;
            // WalkPlayer and CrouchPlayer chose these two poses; SettlePlayerIdle ends them when
            // the player stops acting.
            if (p.action != ACT_WALK && p.action != ACT_CROUCH) SetPlayerAction(i, ACT_STAND);
        }
        break;
    }
}

// The order is door, timers, knockback, overlap flags, gravity and landing, then the air pose.
// Each later step relies on the position or flags left by the earlier ones.
void UpdateOnePlayer(int i)
{
    PlayerState& p = Players[i];

    // Either player's lives are enough, so a player with none left can still trigger the door
    // while the partner lives.
    if (IsOpenDoorUnderFeet(p) && SomePlayerHasLives()) ReachGoal(i);

    if (p.invincibleTicks >= 1) p.invincibleTicks--;
    else p.invincibleTicks = 0;

    // The escape key's carrier counts down, the seconds shown under its feet;
    // holding out to 0 wins the round.
    if (BattleActive && BattleRule == BATTLE_RULE_ESCAPE && !BattleRoundOver && p.hasKey) {
        if (EscapeCountdown[i] >= 1) {
            EscapeCountdown[i]--;
            // Drawn only on the last sub-step of a frame: with 4 sub-steps, at index 3. The rate
            // must be above 0 because the next line divides by it; 119 ticks at 60 a second show
            // as 1.
            if (SubStepIndex >= SubStepsPerFrame - 1 && PlayTicksPerSecond > 0)
                DrawNumber(EscapeCountdown[i] / PlayTicksPerSecond, p.x - 8, p.y + 8, 5, ALIGN_CENTRE, 0);
        }
        if (EscapeCountdown[i] <= 0) EndBattleRound(i);
    }

    if (CombatRules && p.shotCooldown > 0) p.shotCooldown--;
    if (p.hazardGuardTicks >= 1) p.hazardGuardTicks--;

    if (p.knockedBack && p.airborne && p.action != ACT_HURT_BLOWN && p.action != ACT_HURT_STAGGER) {
        // Away from the facing: a player facing right (0) slides left. The slide needs airborne,
        // so it stops on landing.
        int dx = p.facing == 0 ? -1 : 1;
        int steps = p.action == ACT_KNOCKED ? 4 : 2;
        for (int s = 0; s < steps; s++) MovePlayer(i, dx, 0);
    }

    // Refreshed before the gravity steps, which consult them through IsPixelBlockingPlayer. Once
    // the body has left the gate or enemy, the next refresh makes it block again.
    p.insideGateBlock = IsPlayerInsideGateBlock(i) ? 1 : 0;
    p.insideSealedEnemy = IsPlayerInsideSealedEnemy(i) ? 1 : 0;

    // Casting suspends gravity, landing and pose changes, while the timers above keep running.
    if (p.casting) return;
    if (!p.gravityHeld && !p.attacking) {
        if (p.action != ACT_HURT_STAGGER && p.airborne) {
            p.fallTick++;
            // Gravity adds 1 to the speed every second tick, up to the maximum.
            if (p.fallTick >= 2) {
                p.fallTick = 0;
                if (p.fallSpeed < PLAYER_MAX_FALL_SPEED) p.fallSpeed++;
            }
            // The distance is covered pixel by pixel so the body stops flush against a surface.
            // The step count is fixed before the loop, even if MovePlayer changes fallSpeed on the
            // way. Speed 0 gives no steps.
            int dy = p.fallSpeed < 0 ? -1 : 1;
            int steps = p.fallSpeed < 0 ? -p.fallSpeed : p.fallSpeed;
            for (int s = 0; s < steps; s++) MovePlayer(i, 0, dy);
        }
        // Tested after the move. A jump blocked at once by a low ceiling still has its feet on the
        // floor and lands in the same tick; a player who walked off a ledge becomes airborne here
        // and starts falling on the next.
        if (IsPlayerAirborne(i)) {
            p.airborne = 1;
            if (p.action == ACT_KO) {
                p.action = ACT_DEAD_FALL;
                p.animFrame = 0;
                p.animTimer = 0;
            }
            // Skipping a body already in this pose keeps its animation from restarting on every
            // tick of the fall.
            if (p.lives == 0 && p.action != ACT_DEAD_FALL) {
                p.action = ACT_DEAD_FALL;
                p.animFrame = 0;
                p.animTimer = 0;
            }
            if (IsOutOfHp(i)) SetPlayerAction(i, ACT_DEAD_FALL);
        } else {
            LandPlayer(i);
        }
    }

    // Speed 0, the top of a jump, already counts as falling.
    if (!p.casting && p.activeSkill == PLAYER_NO_SKILL && !p.attacking && !p.staggered &&
        !p.knockedBack && p.airborne)
        SetPlayerAction(i, p.fallSpeed < 0 ? ACT_JUMP : ACT_FALL);
}

}  // namespace

void ResetPlayersForStage()
{
    PlayerInputBytes[0] = 0;
    PlayerInputBytes[1] = 0;
    for (int i = 0; i < 2; i++) {
        PlayerState& p = Players[i];
        // Replaces the whole state, so anything stored in it before this call is lost. The lines
        // after it set the fields that need particular starting values.
        p = PlayerState{};
        p.activeSkill = PLAYER_NO_SKILL;
        p.hitWidth = 8;
        p.hitHeight = 22;
        p.lives = static_cast<int8_t>(GetMaxLife(i));
        p.magic = static_cast<int8_t>(GetMaxMagic(i) / 5);
        p.resurrectionLeft = 1;
    }
    // Must follow the loop above, which would overwrite these values. Playback has to start from
    // the recorded lives, magic and HP to match the run.
    if (GameType == GAME_REPLAY) {
        for (int i = 0; i < 2; i++) {
            Players[i].lives = static_cast<int8_t>(ReplayStartLives[i]);
            Players[i].magic = static_cast<int8_t>(ReplayStartMagic[i]);
            PlayerHp[i] = ReplayStartHp[i];
        }
    }
    LoadCharacterGraphics();
}

void UpdatePlayers()
{
    // Test play can end here (game over, the door): nothing more is updated then.
    const int32_t screen = ScreenMode;
    if (StageEndRequest == 1) {
        PlayFrozen = PLAY_STOPPED;
        ReplayPromptPending = 1;
        HandleGameOver();
        // A changed ScreenMode shows that play has been left, so the players must not be touched.
        if (ScreenMode != screen) return;
    }
    if (PlayFrozen != PLAY_RUNNING) return;

    if (KoAutosavePending == 1) {
        if (KoAutosaveTicks >= KO_AUTOSAVE_DELAY) {
            KoAutosavePending = 0;
            KoAutosaveTicks = 0;
            // Taken up at the top of the next call; the players still get this tick's update.
            StageEndRequest = 1;
            SaveAutomaticReplay();
        } else {
            KoAutosaveTicks++;
        }
    }

    int count = CountPlayersInRun();
    // The screen is checked again before each player, so if the first one's door leads back to the
    // editor, the second is not updated.
    for (int i = 0; i < count && ScreenMode == screen; i++) UpdateOnePlayer(i);
}
