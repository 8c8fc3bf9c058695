// The survival select: four stages with their unlock rules and best scores.
#pragma once

// Before entering the survival select.
void EnterSurvivalSelect();
// Whether SurvivalStage may be played with the current player count.
bool IsSurvivalStageUnlocked();
void DrawSurvivalSelect();
void HandleSurvivalSelectInput();
