// The bookkeeping of battle rounds.
#include "modes/battle.h"

#include "platform/kit.h"
#include "play/damage.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/pickups.h"
#include "play/player.h"
#include "play/run_state.h"
#include "play/stage_flow.h"
#include "play/status_strip.h"
#include "progress/saved_state.h"
#include "shell/sound.h"

int32_t BattleMedals[2];
uint8_t BattleMedalTarget = 30;
int32_t BattleWins[2];
int32_t BattleStreaks[2];
uint8_t BattleResultCursor;
uint8_t BattleSettingsRow;
uint8_t BattleSettingsEditing;
uint8_t BattleRandomStage;
int32_t BattleStageCount;

namespace {

constexpr int32_t RESPAWN_INVINCIBLE_TICKS = 120;
constexpr int32_t BUTTON_SKILLS_RESTORED = 3;   // the escape key empties slots 1-3

// A quarter of 100 points for each life, with one added to the maximum: a maximum of 3 gives 100.
int32_t FullHp(int32_t player) { return (GetMaxLife(player) + 1) * 25; }

// Sets HP and its limit to the same full value and fills the shown gauge at once. Magic is touched
// only under InfiniteMagic.
void FillHp(int32_t player) {
    PlayerHp[player] = PlayerHpLimit[player] = FullHp(player);
    HpGaugeShown[player] = HP_GAUGE_WIDTH;
    if (InfiniteMagic == 1) Players[player].magic = 99;
}

void RemovePickups(bool (*matches)(int32_t kind)) {
    for (PickupSlot& s : Pickups) {
        if (!s.active || !matches(s.kind)) continue;
        s.active = 0;
        s.respawns = 0;
    }
}

bool IsMedal(int32_t kind) { return kind == PICKUP_MEDAL || kind == PICKUP_MEDAL_RESPAWN; }
bool IsKey(int32_t kind) { return kind == PICKUP_KEY; }

}  // namespace

// Expects the stage and both players' equipment to be in place, since it copies the skills and
// takes out the pickups that the current rule does not use. Wins and streaks are left alone, so
// they run on from round to round.
void InitBattleRound() {
    BattleActive = 1;
    StageEndRequest = 0;
    for (int32_t i = 0; i < 2; i++) {
        FillHp(i);
        for (int32_t k = 0; k < 4; k++) BattleSkillBackup[i][k] = PlayerEquipment[i].skills[k];
    }
    BattleMedals[0] = BattleMedals[1] = 0;
    BattleRoundOver = 0;
    if (BattleRule != BATTLE_RULE_MEDAL) RemovePickups(IsMedal);
    if (BattleRule != BATTLE_RULE_ESCAPE) RemovePickups(IsKey);
    BattleResultCursor = 0;
}

// The medal that reaches the target ends the round at once: with a target of 30, the 30th does.
void AddBattleMedal(int32_t player) {
    if (player < 0 || player > 1) return;
    BattleMedals[player]++;
    if (BattleMedals[player] >= BattleMedalTarget) EndBattleRound(player);
}

void EndBattleRound(int32_t winner) {
    // The first decision stands. A later call in the same round returns here, so the win is
    // counted once.
    if (BattleRoundOver == 1 || winner < 0 || winner > 1) return;
    const int32_t loser = 1 - winner;
    Players[loser].invincibleTicks = 0;
    Players[loser].resurrectionLeft = 0;
    EndPlayerSkill(loser);
    BattleRoundOver = 1;
    StopSoundHandle(SoundSlots[SOUND_BGM]);
    QueueSound(SOUND_SE_KEY, 100);
    SpawnEffects(winner == 0 ? 65 : 66, 34, 320, 224, 1);
    for (int32_t i = 0; i < 2; i++)
        for (int32_t k = 0; k < BUTTON_SKILLS_RESTORED; k++) PlayerEquipment[i].skills[k] = BattleSkillBackup[i][k];
    CountBattleWin(winner);
}

// Also called by the two-player endless game, so both modes share these wins and streaks.
void CountBattleWin(int32_t winner) {
    if (winner < 0 || winner > 1) return;
    if (BattleWins[winner] < BATTLE_COUNT_MAX) BattleWins[winner]++;
    if (BattleStreaks[winner] < BATTLE_COUNT_MAX) BattleStreaks[winner]++;
    BattleStreaks[1 - winner] = 0;
}

void RespawnBattlePlayer(int32_t player) {
    if (player < 0 || player > 1) return;
    PlayerState& p = Players[player];
    // Kept from before the reset below, which clears the whole state; the first effect appears
    // where the player fell.
    const int32_t oldX = p.x, oldY = p.y;
    const uint8_t resurrection = p.resurrectionLeft;
    p = PlayerState{};
    p.action = ACT_WALK;
    p.facing = 0;
    p.activeSkill = PLAYER_NO_SKILL;
    p.hitWidth = 8;
    p.hitHeight = 22;
    p.lives = static_cast<int8_t>(GetMaxLife(player));
    p.invincibleTicks = RESPAWN_INVINCIBLE_TICKS;
    // A fifth of the maximum, rounded down. FillHp comes later, so its 99 wins under
    // InfiniteMagic.
    p.magic = static_cast<int8_t>(GetMaxMagic(player) / 5);
    p.resurrectionLeft = resurrection;
    QueueSound(SOUND_SE_WARP, 100);
    FillHp(player);
    SpawnEffects(16, 14, oldX, oldY, 4);
    p.x = CurrentStageHeader.startX[player] * 32 + 16;
    // The middle of the start cell across and its last pixel row down: cell (3, 5) gives x 112 and
    // y 191. Dividing by 32 then gives the same cell, whose block is removed.
    p.y = CurrentStageHeader.startY[player] * 32 + 31;
    SpawnEffects(16, 14, p.x, p.y, 4);
    DestroyBlockAt(p.x / 32, p.y / 32);
    // Falling costs half the medals, rounded down: 7 become 3.
    if (BattleRule == BATTLE_RULE_MEDAL) BattleMedals[player] /= 2;
}

void MoveBattleMainRow(int32_t dir) {
    int32_t row = BattleSettingsRow + (dir == 0 ? 1 : -1);
    if (row > BATTLE_ROW_START) row = BATTLE_ROW_STAGE;
    if (row < BATTLE_ROW_STAGE) row = BATTLE_ROW_START;
    BattleSettingsRow = static_cast<uint8_t>(row);
    QueueSound(SOUND_SE_SELECT2, 100);
}

// The choice runs from 0 to BattleStageCount, and the last value is the random entry. With 5
// stages, 0 to 4 are stages and 5 is random; a step past either end wraps.
void CycleBattleStage(int32_t dir) {
    BattleStageChoice += dir == 0 ? 1 : -1;
    if (BattleStageChoice > BattleStageCount) BattleStageChoice = 0;
    if (BattleStageChoice < 0) BattleStageChoice = BattleStageCount;
    BattleRandomStage = BattleStageChoice == BattleStageCount ? 1 : 0;
    QueueSound(SOUND_SE_SELECT2, 100);
}

// Replaces the random entry's number in BattleStageChoice by a real stage; BattleRandomStage is
// not changed.
int32_t PickRandomBattleStage() {
    // With no battle stages there is nothing to draw from: entry 0.
    BattleStageChoice = BattleStageCount > 0 ? GetRandom(BattleStageCount - 1) : 0;
    return BattleStageChoice;
}
