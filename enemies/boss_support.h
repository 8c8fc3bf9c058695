// Small pieces the boss routines share.
#pragma once
#include <climits>

#include "enemies/enemy_pool.h"

// One more tick in the state; a timer left running in a state that never ends
// stops at its top instead of wrapping.
inline void CountBossTick(EnemySlot& e) {
    if (e.StateTimer < INT_MAX) ++e.StateTimer;
}

// The first slot holding an active rival boss with hit points left, or -1.
int FindLiveRivalBoss();
