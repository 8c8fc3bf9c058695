// Which shop items are on sale: the scan that applies the unlock rules and
// announces each new arrival, and the random hint at a locked item.
#pragma once
#include <cstdint>

#include "progress/item_catalogue.h"

// The ranks of a graded quest clear, E worst.
enum ClearRank : uint8_t {
    RANK_E = 0,
    RANK_D = 1,
    RANK_C = 2,
    RANK_B = 3,
    RANK_A = 4,
    RANK_S = 5,
    RANK_SS = 6,
    RANK_SSS = 7,
};

// Every condition of the rule holds now (alwaysAvailable aside).
bool IsShopUnlockRuleMet(const ShopUnlockRule& rule);
// Closes the arrival notice, puts the always-available items on sale, and
// raises the notice for the first item whose conditions now hold.
void CheckShopUnlocks();
// Marks one random item that is neither on sale nor hinted as hinted; nothing
// once the collection is complete.
void HintRandomShopItem();
