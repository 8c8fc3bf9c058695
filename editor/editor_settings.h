// The editor's settings screens: stage settings, quest settings and the quest
// stage list, the generator panel and the test-play setup.
#pragma once
#include <cstdint>

// Key handling of each screen, called by HandleEditorInput when it is open.
void HandleStageSettingsInput();
void HandleQuestSettingsInput();
void HandleQuestStageListInput();
void HandleTestPlaySetupInput();
void HandleGeneratorPanelInput();

// Drawn by RunFrame after the editor, each while its screen is open.
void DrawStageSettings();
void DrawQuestSettings();
void DrawQuestStageList();
void DrawGeneratorPanel();
// All four in order (each draws only while open).
void DrawEditorSettingsScreens();

void StepTargetTime(int32_t step);
void StepQuestTargetTime(int32_t step);
void StepQuestTargetDamage(int32_t step);
void StepGeneratorEnemyType(bool backward);
void StepGeneratorDirection(bool backward);
void BrowseQuestStage();
