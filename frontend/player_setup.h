// The player-setup tab of the selection screens: each player's colour (with the
// two costume switches), four skill slots filled from a skill grid, the
// accessory and the character, with the loadout checked when the skills page
// is left. With two players each edits an own panel with an own set of keys.
#pragma once
#include <cstdint>

enum SetupPage : uint8_t {
    SETUP_COLOUR = 0,
    SETUP_SKILLS = 1,
    SETUP_ACCESSORY = 2,
};
constexpr int SETUP_PAGE_COUNT = 3;

// The skill grid: the 27 skills in id order, then the empty choice (cursor -1).
constexpr int SKILL_GRID_COLUMNS = 7;
constexpr int SKILL_GRID_CELLS = 28;
constexpr int8_t SKILL_GRID_EMPTY = -1;
constexpr int8_t SKILL_SLOT_LEAVE = -1;   // the entry below the four slots

// The collection share from which the costume switches work.
constexpr int32_t COSTUME_SWITCH_PERCENT = 75;

// PlayerSetupPage lives with the game-settings overlay (frontend/game_settings.h).
extern int8_t SkillSlotCursor[2];    // 0..3, or SKILL_SLOT_LEAVE
extern uint8_t SkillPickerOpen[2];   // the grid is open for the slot under the cursor
extern int8_t SkillGridCursor[2];    // a SkillId, or SKILL_GRID_EMPTY

// Late in every frame; draws only while PlayerSetupOpen.
void DrawPlayerSetupOverlay();
void DrawSkillPicker(int32_t p, int32_t x, int32_t y, int32_t slot);
// The overlay's input: player 1, then player 2 while PlayerCount is 2.
void HandlePlayerSetupInput();

void CyclePlayerColour(int32_t p, bool previous);
void CycleAccessory(int32_t p, bool previous);
void ToggleAltCostume(int32_t p);
void ToggleCostumeOverlay(int32_t p);
// direction 0 up, 1 right, 2 down, 3 left.
void MoveSkillGridCursor(int32_t p, int32_t direction);
void EquipSkillToSlot(int32_t p, int32_t slot);
bool HasDuplicateSkills(int32_t p);
// The check of leaving the skills page: true when the loadout may be used; else
// the player's notice box is open and the cancel sound requested.
bool CheckSkillLoadout(int32_t p);
// Every close of the overlays by a selection screen asks this first: a player
// still editing the skills page must pass the loadout check, else the close is
// refused (false, with the notice and the cancel sound). On true the players'
// editing state is cleared.
bool ReleasePlayerSetupFocus();
