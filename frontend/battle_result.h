// The result panel over the field once a two-player contest is decided: both
// players' wins and winning streaks, and the choice between another game and
// the way back. Two-player endless play shows it with its own menu.
#pragma once
#include <cstdint>

#include "frontend/battle_screens.h"   // DrawBattleResult
#include "modes/battle.h"   // BattleWins, BattleStreaks, BattleResultCursor

// The panel's menu after a two-player endless game.
void HandleEndlessVersusResultInput();
