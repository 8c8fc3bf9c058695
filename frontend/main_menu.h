// The main menu: nine entries with their descriptions, the prize boxes, and the
// start of the chosen mode.
#pragma once
#include <cstdint>

enum MainMenuItem : uint8_t {
    MENU_QUEST = 0,
    MENU_SIMPLE = 1,
    MENU_CUSTOM = 2,
    MENU_ENDLESS = 3,
    MENU_SURVIVAL = 4,
    MENU_STAGE_EDITOR = 5,
    MENU_MUSEUM = 6,
    MENU_SHOP = 7,
    MENU_QUIT = 8,
};
constexpr int MAIN_MENU_ITEM_COUNT = 9;

extern uint8_t MainMenuCursor;   // MainMenuItem; every screen returning here sets 0
extern uint8_t NoCustomQuests;   // 1: the custom folder holds no quest file

struct MainMenuEntry {
    const char* label;
    const char* description;
    int32_t lockedUnlessOwned;   // SpecialItem that unlocks it, -1 always open
};
extern const MainMenuEntry MainMenuEntries[MAIN_MENU_ITEM_COUNT];
extern const char* const LockedMenuText;   // label and description of a locked entry

// True when the entry's special item is needed and not owned.
bool IsMainMenuItemLocked(int32_t item);

void DrawMainMenu();
void HandleMainMenuInput();
void ActivateMainMenuItem();
