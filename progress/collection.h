// How much of the shop's goods the player has collected.
#pragma once
#include <cstdint>

// 0..100: the share of the items that must be unlocked (not the ones always on
// sale) that are available, truncated.
int32_t GetCollectionPercent();
