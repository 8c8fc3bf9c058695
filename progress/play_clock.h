// The clocks of play that progress counts: the total play time with the timers
// it drives, and the seconds of custom and battle play that become prize gold.
#pragma once
#include <cstdint>

extern int32_t PlayClockFrames;     // frames toward the next play-clock second
extern int32_t CustomPlaySeconds;   // 0..65535, custom play since the stage select was entered
extern int32_t BattlePlaySeconds;   // 0..65535

// Once per frame, whatever the screen (a second is PlayTicksPerSecond + 1 frames).
void TickPlayClock();
// n seconds onto the play clock, the talk-story and shop-hint timers.
void AdvancePlayClock(int32_t n);
