// Block magic, the seal action and the attacks. The cell work happens at once,
// on the tick of the button press; the poses it sets are animated elsewhere.
#include "play/block_magic.h"

#include "enemies/bosses.h"
#include "enemies/direction.h"
#include "enemies/enemy_pool.h"
#include "enemies/shots.h"

#include "play/effects.h"
#include "play/field.h"
#include "play/pickups.h"
#include "play/player.h"
#include "play/run_state.h"
#include "play/skills.h"
#include "shell/frame_loop.h"
#include "shell/sound.h"
#include "platform/kit.h"

namespace {

bool IsPointInCell(int px, int py, int column, int row) {
    return (px >> 5) == column && (py >> 5) == row;
}

bool IsPartnerAlive(int p) {
    return Players[p].lives > 0 || (AreHpRulesInForce() && PlayerHp[p] > 0);
}

// Any corner of a living partner's contact box in the cell refuses the block.
bool IsPartnerInCell(int caster, int column, int row) {
    for (int p = 0; p < CountPlayersInRun(); ++p) {
        if (p == caster || !IsPartnerAlive(p)) continue;
        const PlayerState& o = Players[p];
        const int left = o.x - o.hitWidth, right = o.x + o.hitWidth;
        const int top = o.y - o.hitHeight, feet = o.y;
        if (IsPointInCell(left, top, column, row) || IsPointInCell(right, top, column, row) ||
            IsPointInCell(left, feet, column, row) || IsPointInCell(right, feet, column, row))
            return true;
    }
    return false;
}

// The caster steps back horizontally until its contact box clears the column
// ahead of it; no movement test is made.
void NudgeCaster(int player, int facing) {
    PlayerState& p = Players[player];
    if (facing == 0) {
        const int c = 32 * ((p.x + 34) >> 5);
        if (p.x + p.hitWidth >= c) p.x = c - p.hitWidth - 1;
    } else {
        const int c = 32 * ((p.x - 34) >> 5);
        if (p.x - p.hitWidth <= c + 31) p.x = c + 32 + p.hitWidth;
    }
}

}  // namespace

void CastBlockMagic(int player) {
    PlayerState& p = Players[player];
    p.casting = 1;
    p.actedThisTick = 1;
    if (GetRandom(1) == 0) QueueCharacterVoice(player, VOICE_BLOCK);
    int aimY = p.y;
    if (p.crouching) {
        SetPlayerAction(player, ACT_CAST_LOW);
        aimY = p.y + 32;
    } else {
        SetPlayerAction(player, p.airborne ? ACT_CAST_AIR : ACT_CAST);
    }
    CreateOrBreakBlock(player, p.x, aimY, p.facing);
}

void CreateOrBreakBlock(int player, int x, int y, int facing) {
    QueueSound(SOUND_SE_CB, 100);
    if (facing != 0 && facing != 1) return;
    const int column = facing == 0 ? (x + 34) >> 5 : (x - 34) >> 5;
    const int row = (y - 16) >> 5;
    if (column < 0 || column >= FIELD_COLUMNS || row < 0 || row >= FIELD_ROWS) return;

    if (FieldCells[row][column].tile != TILE_EMPTY) {
        DestroyBlockAt(column, row);
        return;
    }
    if (IsPartnerInCell(player, column, row)) return;
    // An enemy on show refuses the cell; a mirror boss in it is stunned as well.
    StunMirrorBossesInCell(column, row);
    if (IsEnemyInCell(column, row, true)) return;
    if (IsVisiblePickupInCell(column, row)) return;   // a hidden one does not refuse
    if (IsCellHeldByShot(column, row)) return;

    SetCellTile(column, row, TILE_MAGIC_BLOCK);
    NudgeCaster(player, facing);
}

void UseSeal(int player) {
    if (NoAttackRule) return;
    PlayerState& p = Players[player];
    p.actedThisTick = 1;
    if (CombatRules) {
        if (p.shotCooldown != 0) return;
        p.shotCooldown = SEAL_SHOT_COOLDOWN;
        QueueSound(SOUND_SE_CB, 100);
        // Standing, Impact makes it kind 78, else Quick 79; crouching only Quick counts.
        int kind = 77;
        if (!p.crouching && PlayerHasSkill(player, SKILL_IMPACT)) kind = 78;
        else if (PlayerHasSkill(player, SKILL_QUICK)) kind = 79;
        SpawnShot(14, kind, p.x, p.y - 12, p.facing == 0 ? DIR_RIGHT : DIR_LEFT, SHOT_OWNER_PLAYER, player, 0);
        return;
    }
    // Classic rules, also in a classic-rule battle: one swing at a time.
    if (p.attacking) return;
    if (BattleActive) p.invincibleTicks = 0;
    else ShowHiddenPickupHint(player);
    p.attacking = 1;
    QueueCharacterVoice(player, VOICE_BLOCK);
    SetPlayerAction(player, ACT_SEAL);
}

void StartLowAttack(int player) {
    if (NoAttackRule) return;
    PlayerState& p = Players[player];
    p.actedThisTick = 1;
    if (p.attacking) return;
    if (BattleActive) p.invincibleTicks = 0;
    p.attacking = 1;
    QueueCharacterVoice(player, VOICE_ACTION);
    SetPlayerAction(player, ACT_ATTACK_LOW);
}

void StartAirAttack(int player) {
    // Marks no action for the tick, unlike the other attacks.
    if (!BattleActive || NoAttackRule) return;
    PlayerState& p = Players[player];
    if (p.attacking) return;
    p.invincibleTicks = 0;
    p.attacking = 1;
    QueueCharacterVoice(player, VOICE_ACTION);
    SetPlayerAction(player, ACT_ATTACK_AIR);
}

void CastLightningColumn(int player) {
    if (!(BattleActive || CombatRules) || NoAttackRule) return;
    PlayerState& p = Players[player];
    if (p.attacking) return;
    if (p.magic >= LIGHTNING_MAGIC_COST)
        p.magic = static_cast<int8_t>(p.magic - LIGHTNING_MAGIC_COST);
    else if (!InfiniteMagic)
        return;   // with infinite magic it is free
    p.skillInvulnerable = 1;
    p.attacking = 1;
    QueueSound(SOUND_SE_APPEAR, 100);
    SetPlayerAction(player, ACT_LIGHTNING);
}

void FireLightningColumn(int player) {
    const PlayerState& p = Players[player];
    QueueSound(SOUND_SE_SHINING, 100);
    QueueSound(SOUND_SE_WING, 100);
    const int x = p.facing == 0 ? p.x + 32 : p.x - 32;
    SpawnShot(SHOT_ANIM_EMPTY, 53, x, 224, DIR_UP, SHOT_OWNER_PLAYER, player, 0);
    for (int y = 0; y <= 416; y += 32) SpawnEffects(56, 47, x, y, 1);
}
