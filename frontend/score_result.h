// The result screen survival and endless share: the score counted up against
// its best, the gold it earns and the new total, then the gold banked, the game
// saved and a menu of retry or back.
#pragma once
#include <cstdint>

// One frame of the screen under its title. The score counts from step 2, the
// gold from goldStep, the total from the step after; the menu follows three
// steps later. True when a menu entry is decided (ResultMenuCursor: 0 retry).
bool RunScoreResultScreen(const char* title, int32_t goldStep);
