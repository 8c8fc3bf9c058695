// The screens around a battle round: the battle settings screen (the stage, its
// preview and rules, the start) and the result panel over the field.
#pragma once

void DrawBattleSettings();
void DrawBattleStageRules();
void HandleBattleSettingsInput();
// Shown over the field once a round is over (BattleActive and StageEnded).
void DrawBattleResult();
void HandleBattleResultInput();
// The battle stages of the program's "Battle" folder into the stage list, the
// choice kept inside them; on the way into the settings screen.
void ListBattleStages();
// The pause menu's restart: the chosen stage again as a new round; false when
// it does not load.
bool RestartBattleRound();
