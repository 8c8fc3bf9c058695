// The collection percentage over the shop's items.
#include "progress/collection.h"

#include "progress/saved_state.h"

namespace {

// Slots in use per category.
constexpr int ItemCategorySizes[ITEM_CATEGORY_COUNT] = {6, 11, 27, 18, 14, 11};

// Items on sale from the start; they do not count toward the collection.
bool IsAlwaysAvailableItem(int category, int slot) {
    switch (category) {
    case CATEGORY_HELPER: return true;
    case CATEGORY_COLOUR: return slot == 0;
    case CATEGORY_SKILL: return slot == 11 || slot == 19;
    case CATEGORY_SPECIAL: return slot == SPECIAL_TWO_PLAYERS || slot == SPECIAL_HARD || slot == SPECIAL_HOURGLASS;
    default: return false;
    }
}

}  // namespace

int32_t GetCollectionPercent() {
    int total = 0;
    int got = 0;
    for (int c = 0; c < ITEM_CATEGORY_COUNT; c++) {
        for (int s = 0; s < ItemCategorySizes[c]; s++) {
            if (IsAlwaysAvailableItem(c, s)) continue;
            total++;
            if (ItemStates[c][s].available != 0) got++;
        }
    }
    if (got >= total) return 100;
    if (got == 0) return 0;
    return got * 100 / total;
}
