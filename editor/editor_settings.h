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
// The stage settings' music row and forced skill slots (slot 0..3): the next or
// previous heard track, and the cycle free, none, 0 .. 26.
void StepStageBgm(bool forward);
void StepForcedSkill(int32_t slot, int32_t step);
// A quest stage path as the stage list shows it: whole below 40 bytes, else
// "..." and its last 40 bytes, from the first whole character among them.
constexpr int QUEST_PATH_SHOWN_BYTES = 44;
void FormatQuestStagePath(const char* path, char out[QUEST_PATH_SHOWN_BYTES]);
