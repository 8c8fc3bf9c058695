// The result screens at the end of a quest run: the clear, graded, and the
// failed run's medals banked.
#pragma once

void RunQuestClearScreen();
void RunQuestFailedScreen();
