// The survival select: four stages with their unlock rules and best scores.
#pragma once

#include "play/stage_loaders.h"

// The stages' names by SurvivalStage.
extern const char* const SurvivalStageNames[SURVIVAL_STAGE_COUNT];

// Before entering the survival select.
void EnterSurvivalSelect();
// Whether SurvivalStage may be played with the current player count.
bool IsSurvivalStageUnlocked();
void DrawSurvivalSelect();
void HandleSurvivalSelectInput();
