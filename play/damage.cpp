// Damage, lives and revival. Hearts under the classic rules, HP under the HP
// rules; every reaction restarts its pose and sets knockedBack, which the end
// of the pose or the landing clears again.
#include "play/damage.h"

#include <cstdint>

#include "enemies/direction.h"
#include "enemies/shots.h"
#include "modes/battle.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/pickups.h"
#include "play/player.h"
#include "play/run_state.h"
#include "play/skills.h"
#include "platform/kit.h"
#include "shell/frame_loop.h"
#include "shell/sound.h"
#include "progress/saved_state.h"

uint8_t StageDamaged = 0;
uint8_t StageMagicUsed = 0;
int32_t EscapeCountdown[2] = {};
uint8_t BattleSkillBackup[2][4] = {{255, 255, 255, 255}, {255, 255, 255, 255}};

namespace {

int Partner(int player) { return player == 0 ? 1 : 0; }

bool IsValidPlayer(int player) { return player == 0 || player == 1; }

// The pose starts again from its first frame even when it is already running.
void RestartPose(int player, int action)
{
    PlayerState& p = Players[player];
    p.action = static_cast<uint8_t>(action);
    p.animFrame = 0;
    p.animTimer = 0;
}

void SetStandingBox(PlayerState& p)
{
    p.hitWidth = 8;
    p.hitHeight = 22;
}

// One-pixel steps away from the way the player faces.
void SlideBack(int player, int steps)
{
    const int dx = Players[player].facing == 0 ? -1 : 1;
    for (int s = 0; s < steps; s++) MovePlayer(player, dx, 0);
}

void CountDamage()
{
    StageDamaged = 1;
    if (QuestFlowActive == 1 && QuestDamageTaken < INT32_MAX) QuestDamageTaken++;
}

int8_t ToLives(int64_t v)
{
    if (v < INT8_MIN) return INT8_MIN;
    if (v > INT8_MAX) return INT8_MAX;
    return static_cast<int8_t>(v);
}

int32_t ToI32(int64_t v)
{
    if (v < INT32_MIN) return INT32_MIN;
    if (v > INT32_MAX) return INT32_MAX;
    return static_cast<int32_t>(v);
}

// Set while a hazard hit is applied: the slide of its reaction can touch the
// spikes again, and that touch must not hurt a second time within the same hit.
bool HazardHitRunning = false;

void StopMusic() { StopSoundHandle(SoundSlots[SOUND_BGM]); }

void FellPlayer(int player)
{
    QueueCharacterVoice(player, VOICE_DEATH);
    QueueSound(SOUND_SE_DEATH, 100);
}

// The reaction of an unguarded HP hit, by kind; a kind outside the table
// has none.
void StartDamageReaction(int player, int kind)
{
    PlayerState& p = Players[player];
    switch (kind) {
    case DAMAGE_LAUNCH:
        p.fallSpeed = -6;
        p.airborne = 1;
        RestartPose(player, ACT_HURT_LAUNCH);
        break;
    case DAMAGE_KNOCKBACK:
    case DAMAGE_BLOWN: {
        // A second hit in the same pose lifts less.
        const int pose = kind == DAMAGE_KNOCKBACK ? ACT_HURT_BACK : ACT_HURT_BLOWN;
        p.airborne = 1;
        p.fallSpeed = p.action == pose ? -3 : -6;
        RestartPose(player, pose);
        break;
    }
    case DAMAGE_STAGGER:
        p.fallSpeed = 0;
        p.staggered = 1;
        SlideBack(player, 3);
        RestartPose(player, ACT_HURT_STAGGER);
        break;
    case DAMAGE_SLAM:
        p.fallSpeed = 6;
        p.airborne = 1;
        RestartPose(player, ACT_HURT_SLAM);
        break;
    case DAMAGE_NUDGE:
        p.fallSpeed = -2;
        p.airborne = 1;
        RestartPose(player, ACT_STAND);
        break;
    default:
        return;
    }
    p.knockedBack = 1;
}

}  // namespace

void HitPlayer(int i)
{
    if (!IsValidPlayer(i)) return;
    PlayerState& p = Players[i];
    if (p.skillInvulnerable || p.invincibleTicks != 0 || p.lives <= 0) return;

    CountDamage();
    // The heart that goes flies off the status strip.
    SpawnEffects(25, 21, p.lives * 9 + (i == 0 ? 58 : 546), 464, 1);
    p.lives--;

    EndPlayerSkill(i);
    p.attacking = 0;
    p.knockedBack = 1;
    p.invincibleTicks = 3 * PlayTicksPerSecond;
    p.fallSpeed = -6;
    p.airborne = 1;
    p.crouching = 0;
    p.casting = 0;
    SetStandingBox(p);

    if (p.lives == 0) {
        // The music goes on while Resurrection can still revive the player.
        const bool canRevive = PlayerHasSkill(i, SKILL_RESURRECTION) && p.resurrectionLeft == 1;
        if (!canRevive && AreAllPlayersOut()) StopMusic();
        FellPlayer(i);
        SetPlayerAction(i, ACT_DYING);
        // A fallen partner never keeps the doors shut.
        if (!BattleActive && PlayerCount == 2 && (Players[0].lives > 0 || Players[1].lives > 0)) {
            p.hasKey = 1;
            if (AllPlayersHaveKey()) OpenGoalDoors();
        }
    } else {
        QueueCharacterVoice(i, VOICE_DAMAGE);
        QueueSound(SOUND_SE_DAMAGE, 100);
        SetPlayerAction(i, ACT_HURT);
    }
}

void DamagePlayer(int i, int amount, int kind)
{
    if (!IsValidPlayer(i)) return;
    PlayerState& p = Players[i];

    if (BattleActive && BattleRoundOver) {
        // After the round is decided a hit only fells the player.
        if (!p.airborne) {
            QueueSound(SOUND_SE_DEATH, 100);
            p.knockedBack = 1;
            p.fallSpeed = -6;
            RestartPose(i, ACT_DYING);
        } else {
            QueueSound(SOUND_SE_DAMAGE, 100);
            RestartPose(i, ACT_KO);
        }
        return;
    }
    if (p.skillInvulnerable || p.invincibleTicks != 0 || PlayerHp[i] <= 0) return;

    if (p.guardReady) SetPlayerAction(i, ACT_GUARD);
    int64_t hp = PlayerHp[i];
    if (p.action == ACT_GUARD) {
        // A guarded hit costs an eighth and fires a counter shot.
        hp -= amount >> 3;
        QueueSound(SOUND_SE_PRIZE, 100);
        SpawnEffects(11, 9, p.facing == 0 ? p.x + 16 : p.x - 16, p.y - 16, 1);
        SpawnShot(SHOT_ANIM_EMPTY, 45, p.facing == 0 ? p.x + 8 : p.x - 8, p.y - 12,
                  p.facing == 0 ? DIR_RIGHT : DIR_LEFT, SHOT_OWNER_PLAYER, i, 0);
    } else if (!p.knockedBack) {
        // A running reaction takes no further damage.
        hp -= amount;
        if (NightmareMode) hp -= amount;
        QueueCharacterVoice(i, VOICE_DAMAGE);
        QueueSound(SOUND_SE_DAMAGE, 100);
        CountDamage();
    }
    PlayerHp[i] = hp < 0 ? 0 : ToI32(hp);

    EndPlayerSkill(i);
    p.attacking = 0;
    p.crouching = 0;
    p.casting = 0;
    p.airSkillSpent = 0;
    SetStandingBox(p);

    if (p.action == ACT_DOWN_LONG || p.action == ACT_DOWN_SHORT) {
        // Lying down: no reaction.
    } else if (p.action == ACT_GUARD) {
        p.fallSpeed = 0;
        p.staggered = 1;
        RestartPose(i, ACT_GUARD);
        SlideBack(i, 3);
    } else {
        p.downTicks = 0;
        if (!p.knockedBack) StartDamageReaction(i, kind);
    }

    if (PlayerHp[i] == 0) {
        p.knockedBack = 1;
        FellPlayer(i);
        RestartPose(i, ACT_DYING);
        if (CombatRules) StopMusic();
        // Under the life rule the other player wins, unless a resurrection is still to come.
        if (BattleActive && BattleRule == BATTLE_RULE_LIFE &&
            !(PlayerHasSkill(i, SKILL_RESURRECTION) && p.resurrectionLeft == 1))
            EndBattleRound(1 - i);
        if (BattleActive && BattleRule == BATTLE_RULE_ESCAPE) PassEscapeKey(i);
    }
}

void KnockBackPlayer(int i, int kind)
{
    if (!IsValidPlayer(i)) return;
    PlayerState& p = Players[i];
    if (p.invincibleTicks != 0) return;
    if (BattleActive ? PlayerHp[i] < 1 : p.lives < 1) return;

    switch (kind) {
    case KNOCK_BACK:
        QueueCharacterVoice(i, VOICE_DAMAGE);
        RestartPose(i, ACT_HURT_BACK);
        p.fallSpeed = -6;
        p.airborne = 1;
        break;
    case KNOCK_SLAM:
        QueueCharacterVoice(i, VOICE_DAMAGE);
        RestartPose(i, ACT_HURT_SLAM);
        p.fallSpeed = 6;
        p.airborne = 1;
        break;
    case KNOCK_STAGGER:
        RestartPose(i, ACT_HURT_STAGGER);
        break;
    case KNOCK_HIGH:
    case KNOCK_LOW:
        p.fallSpeed = kind == KNOCK_HIGH ? -8 : -4;
        p.airborne = 1;
        QueueCharacterVoice(i, VOICE_DAMAGE);
        RestartPose(i, ACT_KNOCKED);
        break;
    default:
        return;
    }
    EndPlayerSkill(i);
    p.attacking = 0;
    p.knockedBack = 1;
    p.crouching = 0;
    p.casting = 0;
    SetStandingBox(p);
    p.downTicks = 0;
}

void TryMagicShield(int i)
{
    if (!IsValidPlayer(i)) return;
    PlayerState& p = Players[i];
    if (p.invincibleTicks > 0) return;
    if (p.hazardGuardTicks > 0) {
        // Touching the spikes again keeps a running shield up.
        p.hazardGuardTicks = PlayTicksPerSecond / 2;
        return;
    }
    if (!PlayerHasSkill(i, SKILL_MAGIC_SHIELD)) return;
    const int cost = SkillParams[SKILL_MAGIC_SHIELD].magicCost;
    if (p.magic < cost) return;
    if (cost >= 1) {
        p.magic = static_cast<int8_t>(p.magic - cost);
        StageMagicUsed = 1;
    }
    SpawnEffects(12, 10, p.x, p.y - 16, 1);
    SpawnEffects(40, 40, p.x, p.y - 16, 1);
    SpawnEffects(27, 7, p.x, p.y - 14, 12);
    p.hazardGuardTicks = PlayTicksPerSecond / 2;
    QueueSound(SOUND_SE_SKILL, 100);
}

namespace {

void ApplyHazard(int i, int side)
{
    PlayerState& p = Players[i];
    if (BattleActive) {
        if (p.invincibleTicks != 0 || PlayerHp[i] <= 0) return;
        TryMagicShield(i);
        if (p.hazardGuardTicks > 0) {
            p.hazardGuardTicks = PlayTicksPerSecond;
            return;
        }
        if (side == HAZARD_LEFT) p.facing = 1;
        if (side == HAZARD_RIGHT) p.facing = 0;
        // At most one hazard hit per hurt reaction.
        if (!p.hazardHitLatch) {
            SetPlayerAction(i, ACT_STAND);
            p.knockedBack = 0;
            p.downTicks = 0;
            p.staggered = 0;
            DamagePlayer(i, HAZARD_DAMAGE, DAMAGE_STAGGER);
            if (NightmareMode) DamagePlayer(i, HAZARD_DAMAGE, DAMAGE_STAGGER);
            p.staggered = 0;
            p.hazardHitLatch = 1;
        }
        return;
    }
    TryMagicShield(i);
    if (p.hazardGuardTicks > 0) return;
    if (CombatRules) DamagePlayer(i, HAZARD_DAMAGE, DAMAGE_STAGGER);
    else if (p.lives >= 1) HitPlayer(i);
}

}  // namespace

void HurtPlayerByHazard(int i, int side)
{
    if (!IsValidPlayer(i) || HazardHitRunning) return;
    HazardHitRunning = true;
    ApplyHazard(i, side);
    HazardHitRunning = false;
}

void RevivePartner(int i)
{
    if (PlayerCount != 2 || !IsValidPlayer(i)) return;
    const int k = Partner(i);
    PlayerState& p = Players[i];
    const bool lying = p.action == ACT_KO || p.action == ACT_KO_ALT;
    if (!lying) return;
    if (CombatRules) {
        if (PlayerHp[i] != 0 || PlayerHp[k] < REVIVE_HP + 1) return;
        PlayerHp[i] = REVIVE_HP;
        PlayerHp[k] -= REVIVE_HP;
    } else {
        if (p.lives > 0 || Players[k].lives < 2) return;
        p.lives++;
        Players[k].lives--;
    }
    QueueSound(SOUND_SE_WARP, 100);
    SpawnEffects(16, 14, p.x, p.y, 4);
    DestroyBlockAt(p.x >> 5, p.y >> 5);   // a block in the feet cell is broken
    EndPlayerSkill(i);
    SetFrameRate(PlayTicksPerSecond);
    QueueSound(SOUND_SE_SKILL, 100);
    p.invincibleTicks = 3 * PlayTicksPerSecond;
    SetPlayerAction(i, ACT_STAND);
    SetStandingBox(p);
    p.knockedBack = 0;
    p.staggered = 0;
    p.attacking = 0;
}

void ShareLifeWithPartner(int i)
{
    if (PlayerCount != 2 || !IsValidPlayer(i)) return;
    PlayerState& k = Players[Partner(i)];
    PlayerState& p = Players[i];
    if (p.lives > 0 || k.lives < 2) return;
    p.lives++;
    k.lives--;
    SetPlayerAction(i, ACT_STAND);
    SetStandingBox(p);
}

bool AreAllPlayersOut()
{
    if (PlayerCount == 2) return Players[0].lives <= 0 && Players[1].lives <= 0;
    return Players[0].lives <= 0;
}

bool AreAllPlayersDown()
{
    if (PlayerCount == 2) return Players[0].action == ACT_KO && Players[1].action == ACT_KO;
    return Players[0].action == ACT_KO;
}

bool AllPlayersHaveKey()
{
    int holding = 0;
    for (int p = 0; p < CountPlayersInRun(); p++)
        if (Players[p].hasKey == 1) holding++;
    return holding >= CountPlayersInRun();
}

namespace {

// The sum of one modifier over the player's four slots; an empty slot, or a
// byte that names no skill, counts 0.
int32_t SumSkillModifiers(int player, bool life)
{
    if (!IsValidPlayer(player)) return 0;
    int32_t sum = 0;
    for (uint8_t s : PlayerEquipment[player].skills)
        if (IsSkillId(s)) sum += life ? SkillParams[s].lifeModifier : SkillParams[s].magicModifier;
    return sum;
}

// The slots the skill button uses; the escape key's carrier loses them.
constexpr int BUTTON_SKILL_SLOTS = 3;

}  // namespace

int32_t GetMaxLife(int player) { return PLAYER_BASE_MAX_LIFE + SumSkillModifiers(player, true); }

int32_t GetMaxMagic(int player) { return PLAYER_BASE_MAX_MAGIC + SumSkillModifiers(player, false); }

void AddPlayerLife(int i, int n)
{
    if (!IsValidPlayer(i)) return;
    PlayerState& p = Players[i];
    if (p.lives < 1) return;
    const int64_t lives = static_cast<int64_t>(p.lives) + n;
    const int32_t max = GetMaxLife(i);
    if (lives >= max) {
        SpawnEffects(30, 24, p.x, p.y, 1);
        p.lives = ToLives(max);
    } else {
        p.lives = ToLives(lives);
    }
}

void ClampPlayerLife(int i)
{
    if (!IsValidPlayer(i)) return;
    PlayerState& p = Players[i];
    const int32_t max = GetMaxLife(i);
    if (p.lives > max) p.lives = ToLives(max);
    const int32_t byLives = (p.lives + 1) * 25;
    if (PlayerHp[i] > byLives) PlayerHp[i] = byLives;
    if (PlayerHp[i] > PlayerHpLimit[i]) PlayerHp[i] = PlayerHpLimit[i];
}

void AddPlayerMagic(int i, int n)
{
    if (!IsValidPlayer(i)) return;
    PlayerState& p = Players[i];
    const int64_t magic = static_cast<int64_t>(p.magic) + n;
    if (BattleActive && InfiniteMagic) {
        p.magic = ToLives(magic > 99 ? 99 : magic);
        return;
    }
    const int32_t max = GetMaxMagic(i);
    if (magic >= max) {
        SpawnEffects(31, 25, p.x, p.y, 1);
        p.magic = ToLives(max);
    } else {
        p.magic = ToLives(magic);
    }
}

void AddPlayerHp(int i, int n)
{
    if (!IsValidPlayer(i)) return;
    if (PlayerHp[i] < 1) return;
    const int64_t hp = static_cast<int64_t>(PlayerHp[i]) + n;
    PlayerHp[i] = hp > PlayerHpLimit[i] ? PlayerHpLimit[i] : ToI32(hp);
}

void TakeEscapeKey(int i)
{
    if (!IsValidPlayer(i)) return;
    PlayerState& p = Players[i];
    if (PlayerHp[i] < 1) return;
    QueueSound(SOUND_SE_KEY, 100);
    SpawnEffects(14, 12, p.x, p.y + 48, 1);
    p.hasKey = 1;
    EscapeCountdown[i] = ToI32(static_cast<int64_t>(BattleEscapeTime) * PlayTicksPerSecond);
    // The key leaves the field while someone carries it.
    for (PickupSlot& k : Pickups) {
        if (!k.active || k.kind != PICKUP_KEY) continue;
        k.active = 0;
        SpawnEffects(11, 9, k.x + 16, k.y + 16, 1);
        SpawnEffects(7, 6, k.x + 16, k.y + 16, 8);
    }
    for (int slot = 0; slot < BUTTON_SKILL_SLOTS; slot++) PlayerEquipment[i].skills[slot] = SKILL_NONE;
    // The life setting comes from replay files: worked in 64 bits and kept
    // within 0..INT32_MAX, so no setting makes the limit wrap or go negative.
    int64_t limit = static_cast<int64_t>(BattleLifePercent) * (static_cast<int64_t>(GetMaxLife(i)) + 3) * 20 / 100;
    if (limit < 0) limit = 0;
    PlayerHpLimit[i] = ToI32(limit);
    if (PlayerHp[i] > PlayerHpLimit[i]) PlayerHp[i] = PlayerHpLimit[i];
}

void PassEscapeKey(int i)
{
    if (!IsValidPlayer(i)) return;
    if (!Players[i].hasKey) return;
    for (int slot = 0; slot < BUTTON_SKILL_SLOTS; slot++) PlayerEquipment[i].skills[slot] = BattleSkillBackup[i][slot];
    Players[i].hasKey = 0;
    TakeEscapeKey(Partner(i));
}
