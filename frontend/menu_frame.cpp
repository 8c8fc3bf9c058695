// The bands around the selection screens and the shop: a header with the
// screen's title picture, a footer with the tabs, the lit one opaque, between
// two pulsing arrows.
#include "frontend/menu_frame.h"

#include "frontend/game_settings.h"
#include "frontend/item_shop.h"
#include "frontend/stage_select.h"
#include "platform/kit.h"
#include "shell/drawing.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"

const SheetRect MenuTabRects[MENU_TAB_PICTURE_COUNT] = {
    {0, 0, 88, 32},     // player setup
    {88, 0, 88, 32},    // stage list
    {176, 0, 88, 32},   // custom quest panel
    {264, 0, 88, 32},   // game settings
    {352, 0, 88, 32},   // quest list
    {0, 32, 88, 32},    // battle
    {88, 32, 88, 32},   // endless
    {176, 32, 88, 32},  // survival
    {0, 64, 88, 32},    // shop: colour
    {88, 64, 88, 32},   // shop: skill
    {176, 64, 88, 32},  // shop: accessory
    {264, 64, 88, 32},  // shop: art
    {352, 64, 88, 32},  // shop: special
    {440, 0, 16, 24},   // left arrow
};

namespace {

constexpr int MAX_TABS = 5;

struct TabRow {
    int count;
    int32_t pictures[MAX_TABS];
    int32_t x[MAX_TABS];
    int32_t leftArrowX, rightArrowX;
    int lit;   // index into pictures, -1 none
};

void DrawBands(int32_t kind) {
    const int sheet = GraphicSlots[GRAPHIC_ITF_02];
    for (int x = 0; x < 640; x += 64) {
        DrawGraphicPart(x, 0, 64 * kind, 288, 64, 16, sheet, 1, 0);
        DrawGraphicPart(x, 432, 64 * kind, 304, 64, 48, sheet, 1, 0);
    }
    DrawGraphicPart(496, 8, 384, 184 + 24 * kind, 128, 24, sheet, 1, 0);
}

// The middle tab of a screen with three: the screen itself.
int32_t MiddleTab(int32_t kind) {
    switch (kind) {
    case FRAME_QUEST_SELECT: return TAB_QUEST_LIST;
    case FRAME_BATTLE: return GameType == GAME_ENDLESS ? TAB_ENDLESS : TAB_BATTLE;
    case FRAME_SURVIVAL: return TAB_SURVIVAL;
    default: return TAB_STAGE_LIST;
    }
}

// The open overlay's tab, else the screen's own (the first and last tabs are
// player setup and game settings on every screen with the overlays).
int LitTab(int count) {
    if (GameSettingsOpen == 1) return count - 1;
    if (PlayerSetupOpen == 1) return 0;
    if (count == 4 && CustomQuestPanelOpen == 1) return 2;   // the custom quest panel
    return 1;
}

bool BuildTabRow(int32_t kind, TabRow* row) {
    if (kind == FRAME_SHOP) {
        *row = TabRow{5,
                      {TAB_SHOP_COLOUR, TAB_SHOP_SKILL, TAB_SHOP_ACCESSORY, TAB_SHOP_ART, TAB_SHOP_SPECIAL},
                      {84, 180, 276, 372, 468},
                      63,
                      561,
                      ShopCategory >= 1 && ShopCategory <= 5 ? ShopCategory - 1 : -1};
        return true;
    }
    if (kind == FRAME_STAGE_SELECT && GameType == GAME_CUSTOM) {
        *row = TabRow{4,
                      {TAB_PLAYER_SETUP, TAB_STAGE_LIST, TAB_CUSTOM_QUEST, TAB_GAME_SETTINGS},
                      {132, 228, 324, 420},
                      111,
                      513,
                      LitTab(4)};
        return true;
    }
    if (kind == FRAME_STAGE_SELECT && GameType != GAME_SIMPLE) return false;
    if (kind < FRAME_STAGE_SELECT || kind > FRAME_SURVIVAL) return false;
    *row = TabRow{3, {TAB_PLAYER_SETUP, MiddleTab(kind), TAB_GAME_SETTINGS}, {180, 276, 372}, 159, 465, LitTab(3)};
    return true;
}

void DrawTab(int32_t picture, int32_t x) {
    const SheetRect& r = MenuTabRects[picture];
    DrawGraphicPart(x, 441, r.x, r.y, r.width, r.height, GraphicSlots[GRAPHIC_ITF_TAB], 1, 0);
}

void DrawArrow(int32_t x, int32_t turn) {
    const SheetRect& r = MenuTabRects[TAB_ARROW];
    const int sheet = GraphicSlots[GRAPHIC_ITF_TAB];
    DrawGraphicPart(x, 444, r.x, r.y, r.width, r.height, sheet, 1, turn);
    DrawPulsingRect(x, 444, r.x, r.y, r.width, r.height, sheet, 1, turn);
}

}  // namespace

void DrawMenuFrame(int32_t kind) {
    if (kind < FRAME_STAGE_SELECT || kind > FRAME_SURVIVAL) return;
    DrawBands(kind);
    TabRow row;
    if (!BuildTabRow(kind, &row)) return;
    SetBlendMode(BLEND_ALPHA, 63);
    for (int i = 0; i < row.count; i++) DrawTab(row.pictures[i], row.x[i]);
    SetBlendMode(BLEND_NONE, 0);
    if (row.lit >= 0) DrawTab(row.pictures[row.lit], row.x[row.lit]);
    DrawArrow(row.leftArrowX, 0);
    DrawArrow(row.rightArrowX, 1);
}
