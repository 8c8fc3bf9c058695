// The collection percentage over the shop's items.
#include "progress/collection.h"

#include "progress/item_catalogue.h"
#include "progress/saved_state.h"

int32_t GetCollectionPercent() {
    // Items on sale from the start do not count toward the collection.
    int total = 0;
    int got = 0;
    for (int c = 0; c < ITEM_CATEGORY_COUNT; c++) {
        for (int s = 0; s < ItemCategorySizes[c]; s++) {
            if (ShopUnlockRules[c][s].alwaysAvailable != 0) continue;
            total++;
            if (ItemStates[c][s].available != 0) got++;
        }
    }
    if (got >= total) return 100;
    if (got == 0) return 0;
    return got * 100 / total;
}
