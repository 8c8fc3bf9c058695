// Endless play: a shaft of eight columns that sinks row by row under a fall
// clock while new rows, enemy drops and items come in at the top; whoever sinks
// below the field is crushed. One player scores points; two players share the
// shaft or play two shafts side by side, and the one who lasts longer wins.
#pragma once
#include <cstdint>

#include "modes/endless_logs.h"

enum EndlessRuleSet : int32_t {
    ENDLESS_STANDARD = 0,
    ENDLESS_HIGH_SPEED = 1,
    ENDLESS_BLITZ_STORM = 2,
    ENDLESS_CHAOS = 3,
};
constexpr int ENDLESS_RULE_SETS = 4;
constexpr int ENDLESS_VARIANTS = 8;           // two players: 4..7 share one shaft
constexpr int32_t ENDLESS_LEVEL_MAX = 999;
constexpr int ENDLESS_ROW_TICKS = 20;         // between two sunk rows of a fall
constexpr int ENDLESS_PATTERN_ROWS = 50;      // rows of one item pattern
constexpr int ENDLESS_SECOND_SHAFT = 10;      // columns between the two shafts
constexpr int ENDLESS_CRUSH_Y = 447;          // feet at or below this row: crushed

extern uint8_t EndlessSharedField;      // two players in one shaft
extern uint8_t EndlessVersusDecided;    // the two-player game has its winner
extern int32_t EndlessScore;
extern int32_t EndlessLevel;            // 0..999, +1 at the start of every fall
extern int32_t EndlessFallInterval;     // seconds between falls at this level
extern int32_t EndlessFallDistance;     // rows the next fall sinks
extern int32_t EndlessEnemyDensity;     // 0..3: an enemy every density + 1 rows
extern int32_t EndlessFallCountdown;    // seconds left before the next fall
extern int32_t EndlessSecondTicks;
extern int32_t EndlessRowsToFall;       // rows still to sink in the running fall
extern int32_t EndlessRowTimer;
extern int32_t EndlessRowsUntilEnemy;
extern int32_t EndlessRowCount;         // rows made since the item pattern was built

// The rows and drops.
extern uint8_t EndlessNewRow[ENDLESS_ROW_CELLS];        // tile ids of columns 1..8
extern int32_t EndlessDropColumn;                       // 1..8: the column the walls leave open
extern int32_t EndlessItemPattern[ENDLESS_PATTERN_ROWS];   // PickupKind of each of the next 50 rows
extern EndlessItemDrop EndlessItemDrop;                 // the item of the current row

// Enemy kinds dropped by each rule set, one drawn per drop.
extern const uint8_t EndlessEnemyKinds[ENDLESS_RULE_SETS][8];
// Items other than medals in a fresh pattern: blue orbs, purple orbs, hearts, sand.
extern const uint8_t EndlessPatternItems[ENDLESS_RULE_SETS][4];
// The density words by EndlessEnemyDensity.
extern const char* const EndlessDensityWords[4];

// The rule set of EndlessVariant: 4..7 play by 0..3.
int32_t EndlessRuleSetOf(int32_t variant);

// A new endless game with the endless stage in CurrentStage.
void ResetEndlessSession();
// One play sub-step while EndlessActive: fall clock, sinking, crush, display,
// the two-player decision.
void UpdateEndlessMode();
void SetEndlessLevelParameters();
void ScrollEndlessStage();
void RefreshEndlessShadowTiles();
void PushPlayersOutOfBlocks();
void CheckEndlessTopBonus();
void CrushEndlessPlayer(int32_t player);
void CheckEndlessVersusWinner();
// A medal taken in endless play.
void AwardEndlessPickup(int32_t player);
// Points added to EndlessScore, held at the largest score it can keep.
void AddEndlessScore(int64_t points);
// The players of a loaded endless replay, as ResetEndlessSession would set them.
void SetEndlessPlayers();

// Rows and drops.
void GenerateEndlessRow();
void PickEndlessDropColumn();
void SpawnEndlessEnemy();
void MakeRoomForEndlessEnemy(int32_t offset);
void DropEndlessItem();
void BuildEndlessItemPattern();
extern uint8_t EndlessLogsExhausted;   // playback needed more than its logs hold
// Playback has needed a row, item or enemy drop beyond what its logs hold.
bool IsEndlessPlaybackExhausted();
