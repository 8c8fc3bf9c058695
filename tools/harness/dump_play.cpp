// The play state in the harness's dumps: the players field by field, the
// cells row by row, the intro and clear machines, and the input log so far.
#include "tools/harness/dump.h"

#include <cstdio>

#include "enemies/shots.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/play_input.h"
#include "play/player.h"
#include "play/replay_log.h"
#include "play/stage_flow.h"

namespace {

void WritePlayer(JsonOut& out, const PlayerState& p)
{
    JsonBeginObject(out);
#define PLAYER_FIELD(name) JsonInt(out, #name, p.name)
    PLAYER_FIELD(x);
    PLAYER_FIELD(y);
    PLAYER_FIELD(hitWidth);
    PLAYER_FIELD(hitHeight);
    PLAYER_FIELD(lives);
    PLAYER_FIELD(fallSpeed);
    PLAYER_FIELD(fallTick);
    PLAYER_FIELD(airborne);
    PLAYER_FIELD(crouching);
    PLAYER_FIELD(casting);
    PLAYER_FIELD(knockedBack);
    PLAYER_FIELD(invincibleTicks);
    PLAYER_FIELD(activeSkill);
    PLAYER_FIELD(skillTick);
    PLAYER_FIELD(skillPhase);
    PLAYER_FIELD(lockedUntilLanding);
    PLAYER_FIELD(facing);
    PLAYER_FIELD(action);
    PLAYER_FIELD(animFrame);
    PLAYER_FIELD(animTimer);
    PLAYER_FIELD(blinkHidden);
    PLAYER_FIELD(magic);
    PLAYER_FIELD(skillInvulnerable);
    PLAYER_FIELD(actedThisTick);
    PLAYER_FIELD(hasKey);
    PLAYER_FIELD(resurrectionLeft);
    PLAYER_FIELD(hazardGuardTicks);
    PLAYER_FIELD(airSkillSpent);
    PLAYER_FIELD(staggered);
    PLAYER_FIELD(attacking);
    PLAYER_FIELD(downTicks);
    PLAYER_FIELD(guardReady);
    PLAYER_FIELD(gravityHeld);
    PLAYER_FIELD(hazardHitLatch);
    PLAYER_FIELD(insideGateBlock);
    PLAYER_FIELD(insideSealedEnemy);
    PLAYER_FIELD(shotCooldown);
    PLAYER_FIELD(sparkleTicks);
    PLAYER_FIELD(airJumpState);
    PLAYER_FIELD(jumpHeld);
    PLAYER_FIELD(savedX);
    PLAYER_FIELD(savedY);
#undef PLAYER_FIELD
    JsonEndObject(out);
}

void WriteIntPair(JsonOut& out, const char* key, const int32_t values[2])
{
    JsonBeginArray(out, key);
    JsonInt(out, nullptr, values[0]);
    JsonInt(out, nullptr, values[1]);
    JsonEndArray(out);
}

// One row of the log as hex digits, two a tick.
void WriteLogRow(JsonOut& out, int row)
{
    static char text[REPLAY_LOG_TICKS * 2 + 1];
    static const char DIGITS[] = "0123456789abcdef";
    int n = ReplayTick < 0 ? 0 : (ReplayTick > REPLAY_LOG_TICKS ? REPLAY_LOG_TICKS : ReplayTick);
    for (int i = 0; i < n; i++) {
        text[2 * i] = DIGITS[ReplayInputLog[row][i] >> 4];
        text[2 * i + 1] = DIGITS[ReplayInputLog[row][i] & 15];
    }
    text[2 * n] = '\0';
    JsonText(out, nullptr, text);
}

}  // namespace

void WritePlayDump(JsonOut& out)
{
    JsonInt(out, "StageIntroState", StageIntroState);
    JsonInt(out, "StageIntroCounter", StageIntroCounter);
    JsonInt(out, "StageEndState", StageEndState);
    JsonInt(out, "StageEndCounter", StageEndCounter);
    JsonInt(out, "PlayFrozen", PlayFrozen);
    JsonInt(out, "PlayersShown", PlayersShown);
    JsonInt(out, "StageEndRequest", StageEndRequest);
    JsonBeginArray(out, "Players");
    for (const PlayerState& p : Players) WritePlayer(out, p);
    JsonEndArray(out);
    WriteIntPair(out, "PlayerHp", PlayerHp);
    WriteIntPair(out, "PlayerHpLimit", PlayerHpLimit);
    JsonBeginArray(out, "FieldCells");
    for (int r = 0; r < FIELD_ROWS; r++) {
        JsonBeginArray(out);
        for (int c = 0; c < FIELD_COLUMNS; c++) JsonInt(out, nullptr, FieldCells[r][c].tile);
        JsonEndArray(out);
    }
    JsonEndArray(out);
    JsonInt(out, "EffectCount", EffectCount);
    JsonInt(out, "ShotCount", ShotCount);
    JsonBeginArray(out, "Shots");
    for (int i = 0; i < SHOT_SLOTS; i++) {
        const ShotSlot& s = Shots[i];
        if (!s.Active) continue;
        JsonBeginObject(out);
        JsonInt(out, "slot", i);
        JsonInt(out, "Kind", s.Kind);
        JsonInt(out, "Owner", s.Owner);
        JsonInt(out, "X", s.X);
        JsonInt(out, "Y", s.Y);
        JsonEndObject(out);
    }
    JsonEndArray(out);
    JsonInt(out, "PauseOpen", PauseOpen);
    JsonInt(out, "ReplayTick", ReplayTick);
    WriteIntPair(out, "ReplayStartLives", ReplayStartLives);
    WriteIntPair(out, "ReplayStartMagic", ReplayStartMagic);
    WriteIntPair(out, "ReplayStartHp", ReplayStartHp);
    JsonBeginArray(out, "ReplayInputLog");
    WriteLogRow(out, 0);
    WriteLogRow(out, 1);
    JsonEndArray(out);
    char hash[24];
    snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(HashPlayState()));
    JsonText(out, "PlayStateHash", hash);
}
