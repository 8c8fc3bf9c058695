// The custom quest tab of the custom stage select: the chosen quest file's
// information, its best records and the continue question.
#pragma once

// Drawn over the stage select while CustomQuestPanelOpen.
void DrawCustomQuestInfo();
