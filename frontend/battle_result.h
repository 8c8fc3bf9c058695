// The result panel over the field once a two-player contest is decided: both
// players' wins and winning streaks, and the choice between another game and
// the way back. Two-player endless play shows it with its own menu.
#pragma once
#include <cstdint>

constexpr int32_t BATTLE_COUNT_MAX = 999;

extern int32_t BattleWins[2];         // games won by each player since the program started
extern int32_t BattleStreaks[2];      // games won in a row by each player
extern uint8_t BattleResultCursor;    // 0 play again, 1 back to the settings

// The winner's win and streak (each at most 999); the loser's streak ends.
void CountBattleWin(int32_t winner);
void DrawBattleResult();
// The panel's menu after a two-player endless game.
void HandleEndlessVersusResultInput();
