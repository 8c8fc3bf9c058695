// The item shop: the goods of one category at a time in a sliding list, the
// chosen item's picture, name and description (or the conditions that will
// bring a hinted item), and the purchase dialogs.
#pragma once
#include <cstdint>

enum ShopDialog : uint8_t {
    SHOP_BROWSE = 0,
    SHOP_CONFIRM = 1,   // "buy it?" with yes / no
    SHOP_NO_GOLD = 2,
    SHOP_FULL = 3,
};

struct ShopListEntry {
    uint8_t listed;
    uint8_t item;     // catalogue slot
    uint8_t hinted;   // 1: shown as unknown with its unlock conditions
    int32_t x;        // where the entry's plate is drawn now
    int32_t y;
};

constexpr uint8_t SHOP_CURSOR_NONE = 28;   // the category lists nothing

extern uint8_t ShopCategory;   // ItemCategory 1..5
extern ShopListEntry ShopListEntries[28];
extern uint8_t ShopCursor;     // catalogue slot of the selected item
extern uint8_t ShopListEmpty;
extern uint8_t ShopState;      // ShopDialog
extern uint8_t ShopChoice;     // 1 yes, 0 no

// Lists the available and the hinted items of ShopCategory, the first selected.
void BuildShopList();
// The previous or next listed item, wrapping round.
void MoveShopSelection(bool previous);
void HandleShopInput();
// A bought hourglass is 30 grains of sand.
void AddHourglassFromShop();
void DrawShopScreen();
// The unlock conditions of an item, one line per condition it sets.
void DrawItemConditions(int32_t x, int32_t y, int32_t category, int32_t slot);
