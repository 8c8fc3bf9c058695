// The play state in the harness's dumps: the players field by field, the
// cells row by row, the intro and clear machines, and the input log so far.
#include "tools/harness/dump.h"

#include <cstdio>

#include "enemies/enemy_pool.h"
#include "enemies/generators.h"
#include "enemies/shots.h"
#include "files/progress_counters.h"
#include "files/replay_file.h"
#include "frontend/battle_result.h"
#include "modes/endless.h"
#include "modes/survival.h"
#include "modes/battle.h"
#include "play/damage.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/pickups.h"
#include "play/play_input.h"
#include "play/player.h"
#include "play/replay_log.h"
#include "play/run_state.h"
#include "play/stage_flow.h"
#include "play/stage_messages.h"
#include "shell/frame_loop.h"

namespace {

// Writes the state of a running stage: the players, field, enemies, generators, pickups, shots,
// counters, mode state and replay, and at the end a hash of the play state. WritePlayDump sets the
// order and calls the helpers, which add their keys to the object already open. Slot lists leave
// out free slots and give each remaining entry its slot number. Everything is read from globals
// and nothing is checked against the current mode, so values of a mode that is not running appear
// too.
void WritePlayer(JsonOut& out, const PlayerState& p)
{
    JsonBeginObject(out);
// The key is the member's own name, so a renamed member changes the dump's format. A new member of
// PlayerState is missing from the dump until it gets a line here.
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

void WritePickups(JsonOut& out)
{
    // This counts active pickups only, while the array below also holds those waiting to respawn.
    // It can therefore be smaller than the number of entries.
    JsonInt(out, "PickupCount", CountActivePickups());
    JsonBeginArray(out, "Pickups");
    for (int i = 0; i < PICKUP_SLOTS; i++) {
        const PickupSlot& p = Pickups[i];
        // A slot with active 0 and respawns 1 is kept; one with both at 0 is dropped.
        if (!p.active && !p.respawns) continue;   // free slots, but a respawn waits in its slot
        JsonBeginObject(out);
        JsonInt(out, "slot", i);
#define PICKUP_FIELD(name) JsonInt(out, #name, p.name)
        // Unlike for the enemies, the active flag is written, because an entry in this list may be
        // inactive.
        PICKUP_FIELD(active);
        PICKUP_FIELD(kind);
        PICKUP_FIELD(x);
        PICKUP_FIELD(y);
        PICKUP_FIELD(hidden);
        PICKUP_FIELD(animTimer);
        PICKUP_FIELD(animFrame);
        PICKUP_FIELD(respawns);
        PICKUP_FIELD(escapeKey);
        PICKUP_FIELD(respawnTicks);
#undef PICKUP_FIELD
        JsonEndObject(out);
    }
    JsonEndArray(out);
}

// The stage's counters and its clock.
void WriteStageCounters(JsonOut& out)
{
    // The counters are written as they stand. None is worked out here from the field or the slot
    // lists.
    JsonInt(out, "MedalsCollected", MedalsCollected);
    JsonInt(out, "MedalTotal", MedalTotal);
    JsonInt(out, "QuestMedalsCollected", QuestMedalsCollected);
    JsonInt(out, "CandleTotal", CandleTotal);
    JsonInt(out, "CandlesLit", CandlesLit);
    JsonInt(out, "MarkedEnemyTotal", MarkedEnemyTotal);
    JsonInt(out, "MarkedEnemiesDefeated", MarkedEnemiesDefeated);
    JsonInt(out, "BattleEnemyLevel", BattleEnemyLevel);
    JsonInt(out, "StageSeconds", StageSeconds);
    JsonInt(out, "QuestSeconds", QuestSeconds);
    JsonInt(out, "Sand", Sand);
    // The quest run.
    JsonInt(out, "QuestFlowActive", QuestFlowActive);
    JsonInt(out, "QuestIndex", QuestIndex);
    JsonInt(out, "SpecialQuestIndex", SpecialQuestIndex);
    JsonInt(out, "QuestStageIndex", QuestStageIndex);
    JsonInt(out, "CustomQuestStage", CustomQuestStage);
    JsonInt(out, "QuestMedalTotal", QuestMedalTotal);
    JsonInt(out, "QuestContinuesUsed", QuestContinuesUsed);
    JsonInt(out, "SpecialQuestContinuesUsed", SpecialQuestContinuesUsed);
    // The quest messages.
    JsonInt(out, "StageMessageOpen", StageMessageOpen);
    JsonInt(out, "StageMessageGroup", StageMessageGroup);
    JsonInt(out, "StageMessageLine", StageMessageLine);
    JsonBeginArray(out, "StageMessageShown");
    // The flags are bytes, but JsonInt writes them as numbers. The position in the array is the
    // index of the flag.
    for (uint8_t shown : StageMessageShown) JsonInt(out, nullptr, shown);
    JsonEndArray(out);
    JsonInt(out, "StageMessageSkillsGiven", StageMessageSkillsGiven);
}

// The 2 in the parameter is not enforced, as the compiler treats it as a pointer. Callers must
// pass an array of at least two values, one for each player.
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
    // Two digits for each tick and one byte for the terminator. The buffer is static, which keeps
    // it off the stack, but both rows share it: each call overwrites the text of the one before.
    static char text[REPLAY_LOG_TICKS * 2 + 1];
    static const char DIGITS[] = "0123456789abcdef";
    // ReplayTick is clamped to the size of the log: -1 gives 0 and so an empty text, and a value
    // past the end gives REPLAY_LOG_TICKS. Without this the loop could run over both the log and
    // the text buffer.
    int n = ReplayTick < 0 ? 0 : (ReplayTick > REPLAY_LOG_TICKS ? REPLAY_LOG_TICKS : ReplayTick);
    for (int i = 0; i < n; i++) {
        // The high four bits come first. An input byte of 0x2c becomes the digits 2 and c, and
        // tick i always sits at characters 2i and 2i + 1.
        text[2 * i] = DIGITS[ReplayInputLog[row][i] >> 4];
        text[2 * i + 1] = DIGITS[ReplayInputLog[row][i] & 15];
    }
    // With n at its largest this is the last byte of the buffer; with n at 0 it is the first.
    text[2 * n] = '\0';
    JsonText(out, nullptr, text);
}

// The active enemies: slot, kind and every field of the slot by name.
void WriteEnemies(JsonOut& out)
{
    // The game's own counter, not a count of the entries below, so a mismatch between the two can
    // be seen in the dump.
    JsonInt(out, "EnemyCount", EnemyCount);
    JsonBeginArray(out, "Enemies");
    for (int slot = 0; slot < ENEMY_SLOTS; slot++) {
        const EnemySlot& e = Enemies[slot];
        // Only the value 1 passes, so Active itself is not written: it would be 1 in every entry.
        if (e.Active != 1) continue;
        JsonBeginObject(out);
        JsonInt(out, "slot", slot);
// Covers the integer fields alone. The four floating-point members follow after the macro is gone.
#define ENEMY_FIELD(name) JsonInt(out, #name, e.name)
        ENEMY_FIELD(Kind);
        ENEMY_FIELD(AiState);
        ENEMY_FIELD(StateTimer);
        ENEMY_FIELD(X);
        ENEMY_FIELD(Y);
        ENEMY_FIELD(FallSpeed);
        ENEMY_FIELD(FallCounter);
        ENEMY_FIELD(Direction);
        ENEMY_FIELD(Animation);
        ENEMY_FIELD(Frame);
        ENEMY_FIELD(FrameTimer);
        ENEMY_FIELD(Inert);
        ENEMY_FIELD(Lifetime);
        ENEMY_FIELD(LifetimeLeft);
        ENEMY_FIELD(Boss);
        ENEMY_FIELD(Hp);
        ENEMY_FIELD(AiCounter);
        ENEMY_FIELD(Rare);
        ENEMY_FIELD(FreezeTimer);
        ENEMY_FIELD(Frozen);
        ENEMY_FIELD(IceFrame);
        ENEMY_FIELD(IceFrameTimer);
        ENEMY_FIELD(Invincible);
        ENEMY_FIELD(Marked);
        ENEMY_FIELD(Shown);
        ENEMY_FIELD(AiValue);
        ENEMY_FIELD(Fading);
        ENEMY_FIELD(Alpha);
#undef ENEMY_FIELD
        // These are fractional, and JsonInt would cut them: a speed of 0.75 would show as 0.
        JsonDouble(out, "VelocityX", e.VelocityX);
        JsonDouble(out, "VelocityY", e.VelocityY);
        JsonDouble(out, "RemainderX", e.RemainderX);
        JsonDouble(out, "RemainderY", e.RemainderY);
        JsonEndObject(out);
    }
    JsonEndArray(out);
    JsonInt(out, "CandlesLit", CandlesLit);
    JsonInt(out, "CandleTotal", CandleTotal);
    JsonInt(out, "MarkedEnemiesDefeated", MarkedEnemiesDefeated);
    JsonInt(out, "MarkedEnemyTotal", MarkedEnemyTotal);
    // The list is written whole and in its stored order, without looking up the enemies it may
    // refer to.
    JsonInts(out, "BossGaugeList", BossGaugeList);
}

// The active generators with every field by name, then the survival state.
void WriteGenerators(JsonOut& out)
{
    JsonBeginArray(out, "Generators");
    for (int slot = 0; slot < GENERATOR_SLOTS; slot++) {
        const GeneratorSlot& g = Generators[slot];
        // As with the enemies, only the value 1 counts and the flag is left out of the entry.
        if (g.Active != 1) continue;
        JsonBeginObject(out);
        JsonInt(out, "slot", slot);
// The names given here must match the members of GeneratorSlot exactly, or the file does not
// compile.
#define GENERATOR_FIELD(name) JsonInt(out, #name, g.name)
        GENERATOR_FIELD(X);
        GENERATOR_FIELD(Y);
        GENERATOR_FIELD(SpawnTimer);
        GENERATOR_FIELD(Animation);
        GENERATOR_FIELD(FrameTimer);
        GENERATOR_FIELD(Frame);
        GENERATOR_FIELD(HitsLeft);
        GENERATOR_FIELD(Rare);
        GENERATOR_FIELD(SpawnCount);
        GENERATOR_FIELD(IdleAnimation);
        GENERATOR_FIELD(SpawnAnimation);
        GENERATOR_FIELD(Invincible);
        GENERATOR_FIELD(SpawnInterval);
        GENERATOR_FIELD(EnemyKind);
        GENERATOR_FIELD(EnemyDirection);
        GENERATOR_FIELD(EnemyLifetime);
        GENERATOR_FIELD(EnemyInvincible);
        GENERATOR_FIELD(Hp);
#undef GENERATOR_FIELD
        JsonEndObject(out);
    }
    JsonEndArray(out);
}

// Runs in every dump, whether or not a survival run is active.
void WriteSurvival(JsonOut& out)
{
    JsonInt(out, "SurvivalLevel", SurvivalLevel);
    JsonInt(out, "SurvivalLevelTimer", SurvivalLevelTimer);
    JsonInt(out, "SurvivalSpawnTimer", SurvivalSpawnTimer);
    JsonInt(out, "SurvivalSpawnPending", SurvivalSpawnPending);
    JsonInt(out, "SurvivalSpawnStep", SurvivalSpawnStep);
    JsonInt(out, "SurvivalScore", SurvivalScore);
    JsonInt(out, "SpawnLogIndex", SpawnLogIndex);
    // The spawn is written without regard to SurvivalSpawnPending, so read the two together.
    JsonBeginObject(out, "PendingSpawn");
    JsonInt(out, "Column", PendingSpawn.Column);
    JsonInt(out, "Row", PendingSpawn.Row);
    JsonInt(out, "Kind", PendingSpawn.Kind);
    JsonInt(out, "Direction", PendingSpawn.Direction);
    JsonEndObject(out);
}

// The row and drop state here is written together with the level and timing values, so one dump
// shows both what falls next and when.
void WriteEndless(JsonOut& out)
{
    JsonInt(out, "EndlessSharedField", EndlessSharedField);
    JsonInt(out, "EndlessVersusDecided", EndlessVersusDecided);
    JsonInt(out, "EndlessScore", EndlessScore);
    JsonInt(out, "EndlessLevel", EndlessLevel);
    JsonInt(out, "EndlessFallInterval", EndlessFallInterval);
    JsonInt(out, "EndlessFallDistance", EndlessFallDistance);
    JsonInt(out, "EndlessEnemyDensity", EndlessEnemyDensity);
    JsonInt(out, "EndlessFallCountdown", EndlessFallCountdown);
    JsonInt(out, "EndlessSecondTicks", EndlessSecondTicks);
    JsonInt(out, "EndlessRowsToFall", EndlessRowsToFall);
    JsonInt(out, "EndlessRowTimer", EndlessRowTimer);
    JsonInt(out, "EndlessRowsUntilEnemy", EndlessRowsUntilEnemy);
    JsonInt(out, "EndlessRowCount", EndlessRowCount);
    JsonInt(out, "EndlessDropColumn", EndlessDropColumn);
    // The length comes from the array, so the number of values follows the declaration of
    // EndlessNewRow.
    JsonInts(out, "EndlessNewRow", EndlessNewRow);
    JsonInts(out, "EndlessItemPattern", EndlessItemPattern);
    JsonBeginObject(out, "EndlessItemDrop");
    JsonInt(out, "Kind", EndlessItemDrop.Kind);
    JsonInt(out, "Column", EndlessItemDrop.Column);
    JsonEndObject(out);
    JsonInt(out, "EndlessLogsExhausted", EndlessLogsExhausted);
    JsonInts(out, "BattleWins", BattleWins);
    JsonInts(out, "BattleStreaks", BattleStreaks);
    JsonInt(out, "BattleResultCursor", BattleResultCursor);
}

}  // namespace

// The caller must have an object open. The order of the calls below fixes the order of the keys in
// the file, so moving one changes the text of every dump.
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
    // All players are written, also in a game for one, so the position in the array is the
    // player's index.
    for (const PlayerState& p : Players) WritePlayer(out, p);
    JsonEndArray(out);
    WriteIntPair(out, "PlayerHp", PlayerHp);
    WriteIntPair(out, "PlayerHpLimit", PlayerHpLimit);
    // Damage and the way to game over.
    JsonInt(out, "StageDamaged", StageDamaged);
    JsonInt(out, "StageMagicUsed", StageMagicUsed);
    JsonInt(out, "QuestDamageTaken", QuestDamageTaken);
    WriteIntPair(out, "EscapeCountdown", EscapeCountdown);
    JsonInt(out, "KoAutosavePending", KoAutosavePending);
    JsonInt(out, "KoAutosaveTicks", KoAutosaveTicks);
    JsonInt(out, "StageEnded", StageEnded);
    JsonInt(out, "ReplayPromptPending", ReplayPromptPending);
    JsonInt(out, "ReplayPromptChoice", ReplayPromptChoice);
    JsonBeginArray(out, "FieldCells");
    for (int r = 0; r < FIELD_ROWS; r++) {
        JsonBeginArray(out);
        // Only the tile of a cell is written; other members of the cell do not show up here. The
        // outer array holds the rows, so the value for row r and column c is at [r][c].
        for (int c = 0; c < FIELD_COLUMNS; c++) JsonInt(out, nullptr, FieldCells[r][c].tile);
        JsonEndArray(out);
    }
    JsonEndArray(out);
    WriteEnemies(out);
    WriteGenerators(out);
    WriteSurvival(out);
    WriteEndless(out);
    // Effects appear as a number only, with no list of the single ones.
    JsonInt(out, "EffectCount", EffectCount);
    WritePickups(out);
    WriteStageCounters(out);
    JsonInt(out, "ShotCount", ShotCount);
    JsonBeginArray(out, "Shots");
    for (int i = 0; i < SHOT_SLOTS; i++) {
        const ShotSlot& s = Shots[i];
        // Any nonzero Active counts here, unlike the enemies and generators, which need exactly 1.
        if (!s.Active) continue;
        JsonBeginObject(out);
        JsonInt(out, "slot", i);
        // A chosen few fields, written without a macro. A difference in another member of the shot
        // does not show in this list.
        JsonInt(out, "Kind", s.Kind);
        JsonInt(out, "Owner", s.Owner);
        JsonInt(out, "X", s.X);
        JsonInt(out, "Y", s.Y);
        JsonEndObject(out);
    }
    JsonEndArray(out);
    JsonInt(out, "PauseOpen", PauseOpen);
    JsonInt(out, "ReplayTick", ReplayTick);
    // The starting values belong next to the input log below: the log holds only inputs, not the
    // state they were applied to.
    WriteIntPair(out, "ReplayStartLives", ReplayStartLives);
    WriteIntPair(out, "ReplayStartMagic", ReplayStartMagic);
    WriteIntPair(out, "ReplayStartHp", ReplayStartHp);
    // The replay being recorded or played back: its copies, counts and the battle options it carries.
    JsonInt(out, "ReplayLength", ReplayLength);
    JsonInt(out, "ReplayOldFormat", ReplayOldFormat);
    JsonInt(out, "ReplayVersion", ReplayVersion);
    JsonInt(out, "ReplayDifficulty", ReplayDifficulty);
    JsonInt(out, "ReplayGameSpeed", ReplayGameSpeed);
    JsonInt(out, "ReplayNightmare", ReplayNightmare);
    JsonInt(out, "ReplayPlayerCount", ReplayPlayerCount);
    JsonInt(out, "ReplaySpawnCount", ReplaySpawnCount);
    JsonInt(out, "ReplayRowCount", ReplayRowCount);
    JsonInt(out, "ReplayItemCount", ReplayItemCount);
    JsonInt(out, "EndlessRowLogIndex", EndlessRowLogIndex);
    JsonInt(out, "EndlessItemLogIndex", EndlessItemLogIndex);
    JsonInt(out, "BattleActive", BattleActive);
    JsonInt(out, "BattleRoundOver", BattleRoundOver);
    JsonInt(out, "BattleStageChoice", BattleStageChoice);
    JsonInt(out, "BattleRule", BattleRule);
    // The explicit 2 limits the output to one value for each player, whatever the array's declared
    // size.
    JsonInts(out, "BattleMedals", BattleMedals, 2);
    JsonInt(out, "BattleMedalTarget", BattleMedalTarget);
    JsonInts(out, "BattleWins", BattleWins, 2);
    JsonInts(out, "BattleStreaks", BattleStreaks, 2);
    JsonInt(out, "BattleResultCursor", BattleResultCursor);
    JsonInt(out, "BattleSettingsRow", BattleSettingsRow);
    JsonInt(out, "BattleSettingsEditing", BattleSettingsEditing);
    JsonInt(out, "BattleRandomStage", BattleRandomStage);
    JsonInt(out, "BattleStageCount", BattleStageCount);
    JsonInt(out, "BattleLifePercent", BattleLifePercent);
    JsonInt(out, "InfiniteMagic", InfiniteMagic);
    JsonInt(out, "BattleSpikeDamage", BattleSpikeDamage);
    JsonInt(out, "BattleHeartsOn", BattleHeartsOn);
    // The four backups are written beside the replay's own values above, so both sets can be
    // compared in one dump.
    JsonInt(out, "PlaybackPlayerCountBackup", PlaybackPlayerCountBackup);
    JsonInt(out, "PlaybackGameSpeedBackup", PlaybackGameSpeedBackup);
    JsonInt(out, "PlaybackDifficultyBackup", PlaybackDifficultyBackup);
    JsonInt(out, "PlaybackNightmareBackup", PlaybackNightmareBackup);
    JsonBeginArray(out, "ReplayInputLog");
    // One text for each player's row. Both are cut at the same ReplayTick and so have equal
    // length; after 5 ticks each has 10 digits.
    WriteLogRow(out, 0);
    WriteLogRow(out, 1);
    JsonEndArray(out);
    // Sixteen hex digits and the terminator need 17 bytes, so 24 leaves room.
    char hash[24];
    // The zero padding keeps the text at 16 digits: a hash of 0x1f becomes 000000000000001f. The
    // cast makes the argument match the format whatever 64-bit type the hash has.
    snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(HashPlayState()));
    // Written as text because many JSON readers hold numbers as doubles, which are exact only up
    // to 2 to the power of 53; a 64-bit hash could lose its low digits.
    JsonText(out, "PlayStateHash", hash);
}
