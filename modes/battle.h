// Battle rounds: two players fight on one stage, won by life, by medals or by
// escape; the rounds' bookkeeping and the settings screen's stage choice.
#pragma once
#include <cstdint>

constexpr int32_t BATTLE_COUNT_MAX = 999;
constexpr int32_t BATTLE_STAGE_SLOTS = 8;   // the stage list holds at most this many battle stages

enum BattleMainRow : uint8_t {
    BATTLE_ROW_STAGE = 0,
    BATTLE_ROW_START = 1,
};

extern int32_t BattleMedals[2];        // medals of the current round
extern uint8_t BattleMedalTarget;      // medals that win under the medal rule (30)
extern int32_t BattleWins[2];          // rounds won, at most 999 (not saved)
extern int32_t BattleStreaks[2];       // rounds won in a row, at most 999
extern uint8_t BattleResultCursor;     // 0 play again, 1 back to the settings
extern uint8_t BattleSettingsRow;      // BattleMainRow
extern uint8_t BattleSettingsEditing;  // 1 while the stage row is changed
extern uint8_t BattleRandomStage;      // 1: the random entry is chosen
extern int32_t BattleStageCount;       // the battle stages in the stage list

// A round on the stage just built.
void InitBattleRound();
void AddBattleMedal(int32_t player);
// Closes the round for its winner (0 player 1, 1 player 2); nothing once decided.
void EndBattleRound(int32_t winner);
// The winner's win and streak (each at most 999); the loser's streak ends.
void CountBattleWin(int32_t winner);
// A knocked-out player back at its start cell while the round goes on.
void RespawnBattlePlayer(int32_t player);
void MoveBattleMainRow(int32_t dir);    // 0 down, other up
void CycleBattleStage(int32_t dir);     // 0 next, other previous
int32_t PickRandomBattleStage();
