// The stage select of simple and custom play: the sliding list of selectable
// stages, the side panel with the chosen stage's records, and the footer tabs.
#pragma once
#include <cstdint>

extern uint8_t StageListShowNames;           // 1 names and the award overview, 0 numbers and details
extern uint8_t CustomQuestPanelOpen;         // the custom quest tab is open
extern int32_t CustomQuestListCursor;        // 0..63
extern uint8_t CustomQuestContinuePrompt;    // 1: asking whether to continue
extern uint8_t CustomQuestContinueChoice;    // 1 continue, 0 start over

// The y at which the chosen row of the list comes to rest.
constexpr int32_t STAGE_LIST_REST_Y = 204;

// Before entering the stage select.
void ResetStageSelectState();
void MoveStageListCursor(bool up);
// The quest panel's cursor to the previous or next listed quest file, with
// its header and records; a quest that no longer reads leaves for the main menu.
void CycleCustomQuestList(bool previous);
// How far the rows slide this frame when the chosen row is distance pixels
// above its resting place (negative: below): a quarter, at least one pixel.
int32_t StageListScrollStep(int32_t distance);
void DrawStageSelect();
void HandleStageSelectInput();
