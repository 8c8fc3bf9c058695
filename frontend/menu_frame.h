// The header and footer bands with their tabs that the selection screens and
// the shop draw around their contents.
#pragma once
#include <cstdint>

enum MenuFrameKind : int32_t {
    FRAME_STAGE_SELECT = 0,
    FRAME_SHOP = 1,
    FRAME_QUEST_SELECT = 2,   // also the special quest select
    FRAME_BATTLE = 3,         // also the endless select
    FRAME_SURVIVAL = 4,
};

// The pictures of GRAPHIC_ITF_TAB: 88 x 32 tab labels and the 16 x 24 left
// arrow (the right one is the same picture turned).
enum MenuTabPicture : int32_t {
    TAB_PLAYER_SETUP = 0,
    TAB_STAGE_LIST,
    TAB_CUSTOM_QUEST,
    TAB_GAME_SETTINGS,
    TAB_QUEST_LIST,
    TAB_BATTLE,
    TAB_ENDLESS,
    TAB_SURVIVAL,
    TAB_SHOP_COLOUR,
    TAB_SHOP_SKILL,
    TAB_SHOP_ACCESSORY,
    TAB_SHOP_ART,
    TAB_SHOP_SPECIAL,
    TAB_ARROW,
};
constexpr int MENU_TAB_PICTURE_COUNT = 14;

struct SheetRect {
    int32_t x, y, width, height;
};
extern const SheetRect MenuTabRects[MENU_TAB_PICTURE_COUNT];

void DrawMenuFrame(int32_t kind);
