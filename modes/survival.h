// Survival play: single enemies dropped at random free cells under a clock of
// nine levels, each level-up clearing the field and adding a tenth to the
// score; every random spawn decision is logged so that a replay reads it back.
#pragma once
#include <cstdint>

// One spawn decision, stored and logged as these four bytes in this order.
struct SpawnRecord {
    uint8_t Column;
    uint8_t Row;
    uint8_t Kind;
    uint8_t Direction;
};
static_assert(sizeof(SpawnRecord) == 4);

constexpr int SPAWN_LOG_ENTRIES = 3600;
constexpr int SURVIVAL_LEVELS = 9;
constexpr int SURVIVAL_LEVEL_MAX = 8;
constexpr int SURVIVAL_LEVEL_TICKS = 1600;   // a level-up on the tick after the count reaches it
constexpr int SURVIVAL_WARNING_STEPS = 40;
constexpr int32_t SURVIVAL_SCORE_MAX = 99999;

// Shared by survival spawns and endless drops.
extern SpawnRecord SpawnLog[SPAWN_LOG_ENTRIES];
extern int32_t SpawnLogIndex;
extern SpawnRecord PendingSpawn;

extern uint8_t SurvivalLevel;
extern int32_t SurvivalLevelTimer;
extern int32_t SurvivalSpawnTimer;
extern uint8_t SurvivalSpawnPending;
extern int32_t SurvivalSpawnStep;
extern int32_t SurvivalScore;

extern const int32_t SurvivalSpawnIntervals[SURVIVAL_LEVELS];
extern const uint8_t SurvivalSpawnKinds[4][SURVIVAL_LEVELS][5];

// Every start and restart of a survival game, before the stage is built.
void ResetSurvivalSession();
// Once per play tick while a survival run is on, after the stage-clear step.
void UpdateSurvivalMode();
void UpdateSurvivalLevel();
// Every ordinary enemy gone, with no points (a level-up).
void ClearDestructibleEnemies();
// A kill's points, capped at the end of the survival tick.
void AddSurvivalKillScore(int x, int y, int points);
