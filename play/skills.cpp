// The skill button and the running skills. A skill is paid for and started on
// the tick of the press; its script runs from the next tick on, one step per
// play tick, counted by the player's skillTick.
#include "play/skills.h"

#include "enemies/direction.h"
#include "enemies/shots.h"
#include "play/block_magic.h"
#include "play/damage.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/pickups.h"
#include "play/player.h"
#include "play/replay_log.h"
#include "play/run_state.h"
#include "play/skill_scripts_hp.h"
#include "play/skill_steps.h"
#include "play/stage_flow.h"
#include "progress/saved_state.h"
#include "shell/frame_loop.h"
#include "shell/sound.h"

namespace {

using namespace skill_steps;

bool IsValidPlayer(int player) { return player == 0 || player == 1; }

// ---- The script steps, all at the player's current position -----------------------

void Block(int player, int dx, int dy)
{
    const PlayerState& p = Players[player];
    CreateOrBreakBlock(player, p.x + dx, p.y + dy, p.facing);
}

void BreakCellAt(int px, int py) { DestroyBlockAt(px >> 5, py >> 5); }

// The third character draws its wings itself.
bool DrawsWingEffects(int player) { return PlayerEquipment[player].character != 2; }

// The seal shots of the rising wing: once, or on every rising tick in the
// replays of the releases that fired them so.
bool FiresSealOnEveryRisingTick()
{
    return GameType == GAME_REPLAY &&
           (ReplayVersion == 0 || ReplayVersion == 100 || ReplayVersion == 101 || ReplayVersion == 102);
}

void RisingWingEffect(int player)
{
    if (!DrawsWingEffects(player)) return;
    const PlayerState& p = Players[player];
    SpawnEffects(19, 17, p.facing == 0 ? p.x - 4 : p.x + 4, p.y - 16, 1);
}

// ---- The classic scripts (neither a battle nor combat rules) --------------------------
// Each returns after ending the skill, so nothing of a finished script runs on.

void RunAngelWing(int i, int t)
{
    PlayerState& p = Players[i];
    if (t == 15) {
        Sound(SOUND_SE_WING);
        Fx(i, 27, 7, 0, -16, 10);
    }
    if (t >= 15 && t <= 24) {
        SetPlayerAction(i, ACT_SKILL_DASH);
        if (DrawsWingEffects(i)) {
            if (p.facing == 0) Fx(i, 17, 15, 0, -16, 1);
            else Fx(i, 18, 16, 0, -16, 1);
        }
        Forward(i, 7);
    }
    if (t == 25) {
        if (p.fallSpeed >= 0) p.fallSpeed = 0;   // a rising speed stays
        EndPlayerSkill(i);
    }
}

void RunAngelWingUp(int i, int t)
{
    PlayerState& p = Players[i];
    p.insideSealedEnemy = 1;
    if (t == 15) {
        Sound(SOUND_SE_WING);
        Fx(i, 27, 7, 0, -16, 10);
    }
    if (t >= 15 && t <= 21) {
        SetPlayerAction(i, ACT_SKILL_RISE);
        RisingWingEffect(i);
        if (t == 15 || FiresSealOnEveryRisingTick()) FireShot(i, 2, 21, 0, -16, DIR_UP);
        Step(i, 0, -1, 12);
    }
    if (t == 22) {
        p.fallSpeed = -4;
        p.airborne = 1;
        EndPlayerSkill(i);
    }
}

void RunAngelWingDown(int i, int t)
{
    PlayerState& p = Players[i];
    p.insideSealedEnemy = 1;
    if (t == 0) {
        Sound(SOUND_SE_WING);
        Fx(i, 27, 7, 0, -16, 10);
        p.skillPhase = 1;
    }
    if (t == 10) p.skillPhase = 2;
    if (t == 16) {
        EndPlayerSkill(i);
        return;
    }
    switch (p.skillPhase) {
    case 1:
        SetPlayerAction(i, ACT_SKILL_RISE);
        FireShot(i, 2, 21, 0, -16, DIR_UP);
        RisingWingEffect(i);
        Step(i, 0, 1, 10);
        break;
    case 2:
        EndPlayerSkill(i);
        return;
    case 3:
        SetPlayerAction(i, ACT_SKILL_C);
        break;
    default:
        break;
    }
    // Touching ground: the landing pose until t 16.
    if (!IsPlayerAirborne(i) && p.skillPhase != 3) {
        p.skillTick = 10;
        p.skillPhase = 3;
        p.skillInvulnerable = 0;
    }
}

void RunAngelStep(int i, int t)
{
    PlayerState& p = Players[i];
    if (t == 0) {
        SetPlayerAction(i, ACT_SKILL_A);
        p.animFrame++;   // the pose starts on its second frame
    }
    if (t >= 0 && t <= 11) Forward(i, 5);
    if (t == 12) SetPlayerAction(i, ACT_SKILL_C);
    if (t == 13) {
        p.airborne = 1;
        EndPlayerSkill(i);
    }
}

// A second jump, stronger than the ordinary one, also from the air; the same
// under every rule set.
void RunWindWalk(int i, int t)
{
    PlayerState& p = Players[i];
    if (t != 0) return;
    p.airborne = 1;
    p.fallSpeed = -8;
    p.crouching = 0;
    p.hitWidth = 8;
    p.hitHeight = 22;
    EndPlayerSkill(i);
}

void RunTeleport(int i, int t)
{
    PlayerState& p = Players[i];
    if (t == 30) {
        Sound(SOUND_SE_WARP);
        Fx(i, 16, 14, 0, 0, 4);
        // The start cell of the stage, kept inside the field.
        GetStageStartPoint(i, &p.x, &p.y);
        Fx(i, 16, 14, 0, 0, 4);
        DestroyBlockAt(p.x >> 5, p.y >> 5);
    }
    if (t >= 50 && t <= 59) SetPlayerAction(i, ACT_TELEPORT);
    if (t == 60) EndPlayerSkill(i);
}

void RunVertical(int i, int t)
{
    PlayerState& p = Players[i];
    // The cell directly above the upper body's cell.
    if (t == 1) Block(i, Signed(i, -32), -32);
    if (t >= 8 && t <= 13) {
        SetPlayerAction(i, ACT_TELEPORT);
        p.fallSpeed = 0;
    }
    if (t == 14) EndPlayerSkill(i);
}

void RunDouble(int i, int t)
{
    if (t == 0) {
        // Both sides, whatever the facing.
        CreateOrBreakBlock(i, Players[i].x, Players[i].y, 0);
        CreateOrBreakBlock(i, Players[i].x, Players[i].y, 1);
    }
    if (t >= 4 && t <= 9) SetPlayerAction(i, ACT_TELEPORT);
    if (t == 10) EndPlayerSkill(i);
}

void RunTriple(int i, int t)
{
    if (t == 6) {
        SetPlayerAction(i, ACT_SKILL_D);
        Block(i, 0, 0);
    }
    if (t == 10) Block(i, Signed(i, 32), 0);
    if (t == 14) Block(i, Signed(i, 64), 0);
    if (t == 20) EndPlayerSkill(i);
}

void RunWall(int i, int t)
{
    if (t == 2) Block(i, 0, 32);
    if (t == 4) Block(i, 0, 0);
    if (t == 6) Block(i, 0, -32);
    if (t == 14) SetPlayerAction(i, ACT_SKILL_C);
    if (t == 20) EndPlayerSkill(i);
}

void RunBreak(int i, int t)
{
    const int x = Players[i].x, y = Players[i].y;
    // Each ring repeats on three ticks, so a block made there meanwhile goes too.
    if (t >= 3 && t <= 5) {
        BreakCellAt(x + 34, y - 16);
        BreakCellAt(x - 34, y - 16);
        BreakCellAt(x, y - 48);
        BreakCellAt(x, y + 16);
    }
    if (t >= 6 && t <= 8) {
        BreakCellAt(x + 34, y - 48);
        BreakCellAt(x - 34, y - 48);
        BreakCellAt(x + 34, y + 16);
        BreakCellAt(x - 34, y + 16);
    }
    if (t >= 9 && t <= 11) {
        BreakCellAt(x + 66, y - 16);
        BreakCellAt(x - 66, y - 16);
        BreakCellAt(x, y - 80);
        BreakCellAt(x, y + 48);
        SetPlayerAction(i, ACT_TELEPORT);
    }
    if (t == 12) EndPlayerSkill(i);
}

void RunMagicArrow(int i, int t)
{
    if (t == 6) {
        Sound(SOUND_SE_ENERGY);
        if (Players[i].facing == 0) FireShot(i, 3, 6, 0, -16, DIR_RIGHT);
        else FireShot(i, 3, 6, 0, -16, DIR_LEFT, 1);
    }
    if (t == 12) EndPlayerSkill(i);
}

void RunMagicBall(int i, int t)
{
    if (t == 12) SetPlayerAction(i, ACT_SKILL_D);
    if (t == 18) {
        Sound(SOUND_SE_ENERGY);
        // Kinds 7 and 8 crawl with the wall on opposite hands.
        if (Players[i].facing == 0) FireShot(i, 1, 7, 0, -16, DIR_RIGHT);
        else FireShot(i, 1, 8, 0, -16, DIR_LEFT);
    }
    if (t == 24) EndPlayerSkill(i);
}

void RunTwinkleStar(int i, int t)
{
    if (t == 12) SetPlayerAction(i, ACT_SKILL_D);
    if (t == 18) {
        Sound(SOUND_SE_ENERGY);
        static constexpr int RIGHT_ANGLES[] = {315, 330, 345, 0, 15, 30, 45};
        static constexpr int LEFT_ANGLES[] = {135, 150, 165, 180, 195, 210, 225};
        const bool right = Players[i].facing == 0;
        for (int k = 0; k < 7; k++)
            FireShot(i, 8, 15, right ? 16 : -16, -16, right ? RIGHT_ANGLES[k] : LEFT_ANGLES[k]);
    }
    if (t == 24) EndPlayerSkill(i);
}

void RunShining(int i, int t)
{
    if (t == 6) {
        Fx(i, 14, 39, 0, -16, 1);
        Fx(i, 37, 30, 0, -16, 10);
        Fx(i, 38, 31, 0, -16, 10);
        FireShot(i, 4, 17, 0, -16, DIR_UP);
    }
    if (t == 38) FireShot(i, 5, 18, 0, -16, DIR_UP);
    if (t == 42) FireShot(i, 5, 19, 0, -16, DIR_UP);
    if (t == 46) {
        Fx(i, 29, 23, 0, -16, 1);
        SetPlayerAction(i, ACT_TELEPORT);
    }
    if (t == 56) EndPlayerSkill(i);
}

void RunSearch(int i, int t)
{
    if (t == 20) {
        SetPlayerAction(i, ACT_TELEPORT);
        RevealAllPickups();
    }
    if (t == 30) EndPlayerSkill(i);
}

// The same under every rule set, with the amount of the rules in force.
void RunHeal(int i, int t)
{
    if (t == 30) {
        if (BattleActive) AddPlayerHp(i, 12);
        else if (CombatRules) AddPlayerHp(i, 30);
        else AddPlayerLife(i, 1);
        Fx(i, 11, 9, 0, 0, 1);
        Fx(i, 7, 6, 0, 0, 16);
        SetPlayerAction(i, ACT_TELEPORT);
    }
    if (t == 40) EndPlayerSkill(i);
}

void RunClassicScript(int i, int skill, int t)
{
    switch (skill) {
    case SKILL_ANGEL_WING: RunAngelWing(i, t); break;
    case SKILL_ANGEL_WING_UP: RunAngelWingUp(i, t); break;
    case SKILL_ANGEL_WING_DOWN: RunAngelWingDown(i, t); break;
    case SKILL_ANGEL_STEP: RunAngelStep(i, t); break;
    case SKILL_WIND_WALK: RunWindWalk(i, t); break;
    case SKILL_TELEPORT: RunTeleport(i, t); break;
    case SKILL_VERTICAL: RunVertical(i, t); break;
    case SKILL_DOUBLE: RunDouble(i, t); break;
    case SKILL_TRIPLE: RunTriple(i, t); break;
    case SKILL_WALL: RunWall(i, t); break;
    case SKILL_BREAK: RunBreak(i, t); break;
    case SKILL_MAGIC_ARROW: RunMagicArrow(i, t); break;
    case SKILL_MAGIC_BALL: RunMagicBall(i, t); break;
    case SKILL_TWINKLE_STAR: RunTwinkleStar(i, t); break;
    case SKILL_SHINING: RunShining(i, t); break;
    case SKILL_SEARCH: RunSearch(i, t); break;
    case SKILL_HEAL: RunHeal(i, t); break;
    default:
        // No script runs a passive or unknown skill: it ends at once.
        EndPlayerSkill(i);
        break;
    }
}

// Wind Walk and Heal have one script for every rule set; the others have
// their own under the HP rules.
void RunHpRuleScript(int i, int skill, int t)
{
    if (skill == SKILL_WIND_WALK) RunWindWalk(i, t);
    else if (skill == SKILL_HEAL) RunHeal(i, t);
    else RunHpSkillScript(i, skill, t);
}

// ---- Starting a skill -------------------------------------------------------------

// The voice, first pose and flags of a skill as it starts.
void StartSkillPose(int i, int skill)
{
    PlayerState& p = Players[i];
    const bool hpRules = AreHpRulesInForce();
    // In a battle some skills leave the player open to hits; on a combat stage
    // they start as in classic play.
    const bool battle = BattleActive == 1;
    switch (skill) {
    case SKILL_ANGEL_WING:
    case SKILL_ANGEL_WING_UP:
    case SKILL_ANGEL_WING_DOWN:
        QueueCharacterVoice(i, VOICE_WING);
        p.skillInvulnerable = 1;
        if (hpRules) {
            p.airSkillSpent = 1;
            SetPlayerAction(i, ACT_SKILL_A);
        } else {
            p.lockedUntilLanding = 1;
            SetPlayerAction(i, skill == SKILL_ANGEL_WING_DOWN ? ACT_SKILL_RISE : ACT_SKILL_A);
        }
        break;
    case SKILL_ANGEL_STEP:
    case SKILL_WIND_WALK:
        QueueCharacterVoice(i, VOICE_JUMP);
        break;
    case SKILL_TELEPORT:
        QueueCharacterVoice(i, VOICE_WING);
        if (!battle) p.skillInvulnerable = 1;
        SetPlayerAction(i, ACT_SKILL_B);
        break;
    case SKILL_VERTICAL:
        QueueCharacterVoice(i, VOICE_ACTION);
        if (battle) p.airSkillSpent = 1;
        else SetPlayerAction(i, ACT_SKILL_B);
        break;
    case SKILL_DOUBLE:
        QueueCharacterVoice(i, VOICE_BLOCK);
        SetPlayerAction(i, ACT_SKILL_B);
        break;
    case SKILL_TRIPLE:
        QueueCharacterVoice(i, VOICE_BLOCK);
        SetPlayerAction(i, ACT_SKILL_C);
        break;
    case SKILL_WALL:
        QueueCharacterVoice(i, VOICE_ACTION);
        SetPlayerAction(i, ACT_SKILL_A);
        break;
    case SKILL_BREAK:
    case SKILL_HEAL:
        QueueCharacterVoice(i, VOICE_ACTION);
        SetPlayerAction(i, ACT_SKILL_B);
        break;
    case SKILL_MAGIC_ARROW:
        QueueCharacterVoice(i, VOICE_ACTION);
        SetPlayerAction(i, ACT_CAST);
        break;
    case SKILL_MAGIC_BALL:
    case SKILL_TWINKLE_STAR:
        QueueCharacterVoice(i, VOICE_ACTION);
        if (!battle) p.skillInvulnerable = 1;
        SetPlayerAction(i, ACT_SKILL_C);
        break;
    case SKILL_SHINING:
        QueueCharacterVoice(i, VOICE_ACTION);
        if (!battle) {
            Sound(SOUND_SE_SHINING);
            p.skillInvulnerable = 1;
        }
        SetPlayerAction(i, ACT_SKILL_B);
        break;
    case SKILL_SEARCH:
        QueueCharacterVoice(i, VOICE_ACTION);
        if (!battle) p.skillInvulnerable = 1;
        SetPlayerAction(i, ACT_SKILL_B);
        break;
    default:
        break;
    }
}

}  // namespace

bool IsSkillId(int skill) { return skill >= 0 && skill < SKILL_COUNT; }

bool PlayerHasSkill(int player, int skill)
{
    if (!IsValidPlayer(player) || !IsSkillId(skill)) return false;
    for (uint8_t s : PlayerEquipment[player].skills)
        if (s == skill) return true;
    return false;
}

void UseSkill(int i, int slot)
{
    if (!IsValidPlayer(i) || slot < 0 || slot > 2) return;
    PlayerState& p = Players[i];
    if (p.activeSkill != PLAYER_NO_SKILL || NoSkillRule) return;
    const int s = PlayerEquipment[i].skills[slot];
    const bool hpRules = AreHpRulesInForce();
    // An empty slot (or a byte that names no skill) is tested before the table is read.
    if (!IsSkillId(s)) {
        if (hpRules) CastLightningColumn(i);
        return;
    }
    const SkillEntry& e = SkillParams[s];
    if (e.oncePerAirtime && p.airSkillSpent) return;
    if (e.passive) return;
    if (e.useCondition == 1 && !hpRules && IsPlayerAirborne(i)) return;
    if (e.useCondition > 1 && !hpRules) return;
    if (e.magicCost > p.magic) return;

    if (BattleActive) p.invincibleTicks = 0;
    if (BattleActive && InfiniteMagic) {
        StageMagicUsed = 1;
    } else if (e.magicCost >= 1) {
        p.magic = static_cast<int8_t>(p.magic - e.magicCost);
        StageMagicUsed = 1;
    }

    p.skillTick = 0;
    p.skillPhase = 0;
    p.casting = 0;
    p.activeSkill = static_cast<uint8_t>(s);
    p.actedThisTick = 1;
    p.crouching = 0;
    p.hitWidth = 8;
    p.hitHeight = 22;
    p.gravityHeld = 1;
    Fx(i, 12, 10, 0, -16, 1);
    Sound(SOUND_SE_SKILL);
    StartSkillPose(i, s);
}

void UpdatePlayerSkills()
{
    if (PlayFrozen != PLAY_RUNNING) return;
    for (int i = 0; i < CountPlayersInRun(); i++) {
        PlayerState& p = Players[i];
        if (p.activeSkill == PLAYER_NO_SKILL) continue;
        // The rule set is read on every tick.
        if (AreHpRulesInForce()) RunHpRuleScript(i, p.activeSkill, p.skillTick);
        else RunClassicScript(i, p.activeSkill, p.skillTick);
        // Counted also when the script has just ended the skill.
        if (p.skillTick < INT32_MAX) p.skillTick++;
    }
}
