// The player-setup overlay's rules and keys: cycling the owned colours and
// accessories, the costume switches, the skill grid and its slots, the
// loadout check on leaving the skills page, and both players' keys.
#include "frontend/player_setup.h"

#include "frontend/game_settings.h"
#include "frontend/message_box.h"
#include "play/damage.h"
#include "play/player_draw.h"
#include "play/skills.h"
#include "progress/collection.h"
#include "progress/saved_state.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/sound.h"

// Lets each player change equipment, with all state held in arrays indexed by player. While
// OverlayFocus is 0 the keys browse the pages; at 1 they go to the page that is open. On the
// skills page a slot cursor chooses a slot, the picker moves a second cursor over the grid, and
// EquipSkillToSlot writes the chosen skill back. The loadout may be invalid while it is being
// edited: CheckSkillLoadout judges it when the page is left, and ReleasePlayerSetupFocus does so
// for a player still on the page.
int8_t SkillSlotCursor[2];
uint8_t SkillPickerOpen[2];
int8_t SkillGridCursor[2];

namespace {

const char* const LoadoutLimitText = "最大ライフと最大魔力は１以上必要です。";
const char* const DuplicateSkillText = "同じスキルは装備できません。";

bool IsPlayer(int32_t p) { return p == 0 || p == 1; }

// Only the item is range-checked, so the category must already be a valid one.
bool IsOwned(int32_t category, int32_t item) {
    return item >= 0 && item < ITEM_SLOT_COUNT && ItemStates[category][item].owned >= 1;
}

// The next (or previous) owned item after the current one, through "none" (255):
// from none the search starts at the first (or last) item; with nothing owned
// after it, none.
uint8_t CycleOwnedItem(int32_t category, int32_t count, uint8_t current, bool previous) {
    if (!previous) {
        // With items 1 and 4 owned, repeated steps go none, 1, 4, none: 255 is not below count and
        // starts at 0, 1 starts at 2 and finds 4, and 4 finds nothing further.
        const int32_t from = current < count ? current + 1 : 0;
        for (int32_t i = from; i < count; i++)
            if (IsOwned(category, i)) return static_cast<uint8_t>(i);
        return EQUIPMENT_NONE;
    }
    // From item 0 the search starts at -1, so the loop does not run and the result is none.
    const int32_t from = current < count ? current - 1 : count - 1;
    for (int32_t i = from; i >= 0; i--)
        if (IsOwned(category, i)) return static_cast<uint8_t>(i);
    return EQUIPMENT_NONE;
}

// One gate for both costume switches; below the required percentage their keys do nothing and make
// no sound.
bool CostumeSwitchesOpen() { return GetCollectionPercent() >= COSTUME_SWITCH_PERCENT; }

// Moves with repeat; decide, cancel and seal one-shot.
bool ReadMove(int32_t p, int32_t action) { return ReadActionInput(p, action, KeyRepeatInterval, KeyRepeatDelay); }
bool ReadOnce(int32_t p, int32_t action) { return ReadActionInput(p, action, -1, KeyRepeatDelay); }

void LeavePage(int32_t p) {
    OverlayFocus[p] = 0;
    QueueSound(SOUND_SE_DECIDE, 100);
}

// Both keys are read every frame, so one held with the other never fires late.
void LeaveOnDecideOrCancel(int32_t p) {
    const bool decide = ReadOnce(p, CONTROL_BLOCK);
    const bool cancel = ReadOnce(p, CONTROL_SKILL);
    if (decide || cancel) LeavePage(p);
}

void BrowsePages(int32_t p) {
    if (ReadMove(p, CONTROL_UP)) {
        // Adding SETUP_PAGE_COUNT - 1 steps back by one without going negative, so page 0 leads to
        // the last page.
        PlayerSetupPage[p] = static_cast<uint8_t>((PlayerSetupPage[p] + SETUP_PAGE_COUNT - 1) % SETUP_PAGE_COUNT);
        QueueSound(SOUND_SE_SELECT2, 100);
    }
    if (ReadMove(p, CONTROL_DOWN)) {
        PlayerSetupPage[p] = static_cast<uint8_t>((PlayerSetupPage[p] + 1) % SETUP_PAGE_COUNT);
        QueueSound(SOUND_SE_SELECT2, 100);
    }
    if (ReadOnce(p, CONTROL_BLOCK)) {
        OverlayFocus[p] = 1;
        QueueSound(SOUND_SE_DECIDE, 100);
        // Stops a seal pressed in the same frame from also switching the character.
        return;
    }
    if (ReadOnce(p, CONTROL_SEAL)) {
        SwitchCharacter(p);
        LoadCharacterGraphics();   // the caller reloads the pictures
    }
}

void EditColourPage(int32_t p) {
    if (ReadMove(p, CONTROL_LEFT)) CyclePlayerColour(p, true);
    if (ReadMove(p, CONTROL_RIGHT)) CyclePlayerColour(p, false);
    if (ReadMove(p, CONTROL_UP)) ToggleAltCostume(p);
    if (ReadMove(p, CONTROL_DOWN)) ToggleCostumeOverlay(p);
    LeaveOnDecideOrCancel(p);
}

void EditAccessoryPage(int32_t p) {
    if (ReadMove(p, CONTROL_LEFT)) CycleAccessory(p, true);
    if (ReadMove(p, CONTROL_RIGHT)) CycleAccessory(p, false);
    LeaveOnDecideOrCancel(p);
}

void MoveSlotCursor(int32_t p, int32_t step) {
    // The leave entry at -1 is part of the cycle: up from -1 gives -2 and wraps to 3, down from 3
    // gives 4 and wraps to -1.
    int32_t slot = SkillSlotCursor[p] + step;   // over -1..3
    if (slot < SKILL_SLOT_LEAVE) slot = SKILL_SLOT_COUNT - 1;
    if (slot > SKILL_SLOT_COUNT - 1) slot = SKILL_SLOT_LEAVE;
    SkillSlotCursor[p] = static_cast<int8_t>(slot);
    QueueSound(SOUND_SE_SELECT, 100);
}

void OpenSkillPicker(int32_t p) {
    const int32_t slot = SkillSlotCursor[p];
    // The slot must not be the leave entry, which would index before the array; EditSkillSlots
    // calls this only for slots from 0 up.
    const uint8_t skill = PlayerEquipment[p].skills[slot];
    // The grid opens on the skill already in the slot, or on the empty cell when the slot holds no
    // valid skill.
    SkillGridCursor[p] = IsSkillId(skill) ? static_cast<int8_t>(skill) : SKILL_GRID_EMPTY;
    SkillPickerOpen[p] = 1;
    QueueSound(SOUND_SE_DECIDE, 100);
}

// The skills page with the grid closed. Cancel does nothing here: the page is
// left only through the leave entry, which checks the loadout.
void EditSkillSlots(int32_t p) {
    // Repaired before the moves, since the cursor later indexes the skill array.
    if (SkillSlotCursor[p] < SKILL_SLOT_LEAVE || SkillSlotCursor[p] >= SKILL_SLOT_COUNT) SkillSlotCursor[p] = 0;
    if (ReadMove(p, CONTROL_UP)) MoveSlotCursor(p, -1);
    if (ReadMove(p, CONTROL_DOWN)) MoveSlotCursor(p, 1);
    if (!ReadOnce(p, CONTROL_BLOCK)) return;
    if (SkillSlotCursor[p] >= 0) {
        // On the leave entry, by contrast, a failed check keeps the focus here, with the reason
        // shown in a message box.
        OpenSkillPicker(p);
    } else if (CheckSkillLoadout(p)) {
        LeavePage(p);
    }
}

void EditSkillGrid(int32_t p) {
    // The last argument indexes the step table in MoveSkillGridCursor: 0 up, 1 right, 2 down, 3
    // left.
    if (ReadMove(p, CONTROL_UP)) MoveSkillGridCursor(p, 0);
    if (ReadMove(p, CONTROL_DOWN)) MoveSkillGridCursor(p, 2);
    if (ReadMove(p, CONTROL_LEFT)) MoveSkillGridCursor(p, 3);
    if (ReadMove(p, CONTROL_RIGHT)) MoveSkillGridCursor(p, 1);
    if (ReadOnce(p, CONTROL_BLOCK)) {
        // Closes the picker itself when it succeeds. A refused skill leaves it open for another
        // choice.
        EquipSkillToSlot(p, SkillSlotCursor[p]);
        return;
    }
    if (ReadOnce(p, CONTROL_SKILL)) {
        SkillPickerOpen[p] = 0;
        QueueSound(SOUND_SE_CANCEL, 100);
    }
}

void HandleSetupPlayer(int32_t p) {
    // An out-of-range page falls back to the colour page before anything switches on it.
    if (PlayerSetupPage[p] >= SETUP_PAGE_COUNT) PlayerSetupPage[p] = SETUP_COLOUR;
    if (OverlayFocus[p] == 0) {
        BrowsePages(p);
        return;
    }
    switch (PlayerSetupPage[p]) {
    case SETUP_COLOUR: EditColourPage(p); break;
    case SETUP_SKILLS:
        if (SkillPickerOpen[p] == 1) {
            EditSkillGrid(p);
        } else {
            EditSkillSlots(p);
        }
        break;
    default: EditAccessoryPage(p); break;
    }
}

}  // namespace

void HandlePlayerSetupInput() {
    HandleSetupPlayer(0);
    // A notice opened by player 1 takes the keys until it is closed.
    if (PlayerCount == 2 && MessageBox.active == 0) HandleSetupPlayer(1);
}

void CyclePlayerColour(int32_t p, bool previous) {
    if (!IsPlayer(p)) return;
    PlayerEquipment[p].colour =
        CycleOwnedItem(CATEGORY_COLOUR, EQUIPMENT_COLOUR_COUNT, PlayerEquipment[p].colour, previous);
    QueueSound(SOUND_SE_SELECT2, 100);
    // Called after the new colour is stored, so the reload sees it.
    LoadCharacterGraphics();
}

void CycleAccessory(int32_t p, bool previous) {
    if (!IsPlayer(p)) return;
    PlayerEquipment[p].accessory =
        CycleOwnedItem(CATEGORY_ACCESSORY, EQUIPMENT_ACCESSORY_COUNT, PlayerEquipment[p].accessory, previous);
    QueueSound(SOUND_SE_SELECT2, 100);
    LoadCharacterGraphics();
}

void ToggleAltCostume(int32_t p) {
    if (!IsPlayer(p) || !CostumeSwitchesOpen()) return;
    AltCostume[p] = AltCostume[p] == 0 ? 1 : 0;
    QueueSound(SOUND_SE_SELECT2, 100);
    LoadCharacterGraphics();
}

void ToggleCostumeOverlay(int32_t p) {
    if (!IsPlayer(p) || !CostumeSwitchesOpen()) return;
    CostumeOverlayOff[p] = CostumeOverlayOff[p] == 0 ? 1 : 0;
    QueueSound(SOUND_SE_SELECT2, 100);
}

void MoveSkillGridCursor(int32_t p, int32_t direction) {
    if (!IsPlayer(p)) return;
    static const int32_t steps[4] = {-SKILL_GRID_COLUMNS, 1, SKILL_GRID_COLUMNS, -1};
    // The mask keeps any direction value within the four steps.
    int32_t cell = SkillGridCursor[p] + steps[direction & 3];
    if (cell >= SKILL_COUNT) cell -= SKILL_GRID_CELLS;
    // Cell -1 is a valid position, so wrapping starts at -2: left from -1 gives -2, and adding
    // SKILL_GRID_CELLS brings the cursor round to the far end.
    if (cell <= -2) cell += SKILL_GRID_CELLS;
    SkillGridCursor[p] = static_cast<int8_t>(cell);
    QueueSound(SOUND_SE_SELECT, 100);
}

void EquipSkillToSlot(int32_t p, int32_t slot) {
    // Also turns away the leave entry, whose slot number is -1.
    if (!IsPlayer(p) || slot < 0 || slot >= SKILL_SLOT_COUNT) return;
    const int32_t skill = SkillGridCursor[p];
    // Clearing a slot needs no ownership test and works for every slot, the fourth included.
    if (skill == SKILL_GRID_EMPTY) {
        PlayerEquipment[p].skills[slot] = SKILL_NONE;
        QueueSound(SOUND_SE_DECIDE, 100);
        SkillPickerOpen[p] = 0;
        return;
    }
    // The id test has to come first, because the later tests use the skill as an index. The last
    // slot alone also refuses skills flagged notForFourthSlot.
    const bool barred = !IsSkillId(skill) || !IsOwned(CATEGORY_SKILL, skill) ||
                        (slot == SKILL_SLOT_COUNT - 1 && SkillParams[skill].notForFourthSlot == 1);
    if (barred) {
        QueueSound(SOUND_SE_CANCEL, 100);
        return;
    }
    // A skill already held in another slot is accepted here; the duplicate is caught when the page
    // is left.
    PlayerEquipment[p].skills[slot] = static_cast<uint8_t>(skill);
    QueueSound(SOUND_SE_DECIDE, 100);
    SkillPickerOpen[p] = 0;
}

// Compares each pair of slots once. Empty slots never count as equal, so skill 3 beside three
// empty slots passes, while 3 in the first and last slots is a duplicate.
bool HasDuplicateSkills(int32_t p) {
    if (!IsPlayer(p)) return false;
    const uint8_t* skills = PlayerEquipment[p].skills;
    for (int a = 0; a < SKILL_SLOT_COUNT; a++)
        for (int b = a + 1; b < SKILL_SLOT_COUNT; b++)
            if (skills[a] != SKILL_NONE && skills[a] == skills[b]) return true;
    return false;
}

// Has side effects on failure: it opens a box and plays the cancel sound. The life and magic
// limits are tested first, so a loadout that breaks both rules reports only that one.
bool CheckSkillLoadout(int32_t p) {
    if (!IsPlayer(p)) return true;
    // Player 2's boxes sit a little to the right, each sized to its text.
    if (GetMaxLife(p) < 1 || GetMaxMagic(p) < 1) {
        if (p == 0) {
            ShowMessageBox(144, 216, 41, 6, LoadoutLimitText, MSGBOX_NOTICE, 0);
        } else {
            ShowMessageBox(156, 216, 41, 6, LoadoutLimitText, MSGBOX_NOTICE, 0);
        }
    } else if (HasDuplicateSkills(p)) {
        if (p == 0) {
            ShowMessageBox(144, 216, 41, 6, DuplicateSkillText, MSGBOX_NOTICE, 0);
        } else {
            ShowMessageBox(200, 216, 30, 6, DuplicateSkillText, MSGBOX_NOTICE, 0);
        }
    } else {
        return true;
    }
    QueueSound(SOUND_SE_CANCEL, 100);
    return false;
}

bool ReleasePlayerSetupFocus() {
    if (PlayerSetupOpen == 1) {
        // The loadout rules hold only when the skills page is left, so a player
        // still on it (player 2 edits while player 1 closes) is checked here.
        for (int32_t p = 0; p < 2; p++) {
            // The check stands last in the condition so that its box and sound come only for a
            // player really on the skills page. The first failure returns before any focus or
            // picker has been changed, so editing can go on.
            if (OverlayFocus[p] == 1 && PlayerSetupPage[p] == SETUP_SKILLS && !CheckSkillLoadout(p)) return false;
        }
        // Cleared only when the setup overlay is open; otherwise player 1's focus stays as it was,
        // while player 2's focus and both pickers are reset in either case.
        OverlayFocus[0] = 0;
    }
    OverlayFocus[1] = 0;
    SkillPickerOpen[0] = SkillPickerOpen[1] = 0;
    return true;
}
