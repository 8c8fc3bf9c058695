// The progression counters that play itself writes: the stage and quest
// clocks the status strip shows and the sand the pickups add to.
#pragma once
#include <cstdint>

constexpr int32_t SECONDS_MAX = 9999;

extern int32_t StageSeconds;   // 0..9999, restarts with every stage
extern int32_t QuestSeconds;   // 0..9999, restarts with every quest run
extern int32_t Sand;           // grains of sand (saved)
extern int32_t StageSecondTicks;   // play ticks toward the next stage second, 1..40

// Once per play sub-step: one stage second is 40 play ticks, whatever the speed.
void TickStageSeconds();
