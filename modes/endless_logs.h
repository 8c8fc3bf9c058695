// The logs of endless play's random rows and item drops: written while a run
// records, read back at the same index in playback, and carried by replay files.
#pragma once
#include <cstdint>

constexpr int ENDLESS_LOG_ENTRIES = 3600;
constexpr int ENDLESS_ROW_CELLS = 8;   // the tile ids of field columns 1..8

// One item drop, stored and logged as these two bytes in this order.
struct EndlessItemDrop {
    uint8_t Kind;     // PickupKind
    uint8_t Column;   // 0..7: the item lies in field column Column + 1
};
static_assert(sizeof(EndlessItemDrop) == 2);

extern uint8_t EndlessRowLog[ENDLESS_LOG_ENTRIES][ENDLESS_ROW_CELLS];
extern int32_t EndlessRowLogIndex;
extern EndlessItemDrop EndlessItemLog[ENDLESS_LOG_ENTRIES];
extern int32_t EndlessItemLogIndex;
