// The shop's goods: the constant catalogue of the six item categories and the
// rule that puts each item on sale.
#pragma once
#include <cstddef>
#include <cstdint>

#include "progress/saved_state.h"

// Slots in use per category (the rest of the 28 stay empty).
extern const int32_t ItemCategorySizes[ITEM_CATEGORY_COUNT];

struct ItemEntry {
    int32_t price;          // gold
    uint8_t maxHeld;        // the most the shop lets the player own
    char name[32];
    char description[514];  // "↓" breaks the line
};

extern const ItemEntry ItemCatalogue[ITEM_CATEGORY_COUNT][ITEM_SLOT_COUNT];

// What puts an item on sale. A field of 0 asks nothing; every other field must
// hold, counts holding when the counted value is at least the field.
struct ShopUnlockRule {
    uint8_t alwaysAvailable;      // 1: on sale as soon as a scan sees it, without a notice
    int8_t questToClear;          // quest index 1..8 cleared with one or two players
    int8_t rankCounts[4];         // quest records whose best rank is at least C, B, A, S
    uint8_t reserved[2];
    int32_t simpleClears;         // cleared slots over the simple stages' records
    int32_t simpleAwards;         // awards over the simple stages' records
    int32_t lifeAwards;
    int32_t magicAwards;
    int32_t medalAwards;
    int32_t timeAwards;
    int32_t excellentAwards;
    int32_t nightmareAwards;
    uint8_t playSeconds;          // the play time, compared as a number of seconds
    uint8_t playMinutes;
    uint8_t playHours;
    uint8_t reserved2;
    int32_t rareMonsters;         // RareMonstersSeen
    int32_t survivalPoints;       // any one of the four survival sums
    int8_t specialQuestToClear;   // special quest index 1..8
    uint8_t reserved3[3];
    int32_t endlessPoints;        // the one-player endless sum, normal or nightmare
};
static_assert(sizeof(ShopUnlockRule) == 60);
static_assert(offsetof(ShopUnlockRule, simpleClears) == 8);
static_assert(offsetof(ShopUnlockRule, playSeconds) == 40);
static_assert(offsetof(ShopUnlockRule, rareMonsters) == 44);
static_assert(offsetof(ShopUnlockRule, specialQuestToClear) == 52);
static_assert(offsetof(ShopUnlockRule, endlessPoints) == 56);

extern const ShopUnlockRule ShopUnlockRules[ITEM_CATEGORY_COUNT][ITEM_SLOT_COUNT];

// True for a used slot of a category (0..5, 0..size - 1).
bool IsCatalogueSlot(int32_t category, int32_t slot);
