// The three footer tabs shared by the survival select and the quest selects.
#include "frontend/select_tabs.h"

#include "frontend/game_settings.h"
#include "frontend/player_setup.h"
#include "shell/input.h"
#include "shell/sound.h"

namespace {

bool ReadTabLeft() {
    return ReadActionInput(0, CONTROL_LEFT, KeyRepeatInterval, KeyRepeatDelay);
}

bool ReadTabRight() {
    return ReadActionInput(0, CONTROL_RIGHT, KeyRepeatInterval, KeyRepeatDelay);
}

// Cancel with a tab open closes every tab.
void ReadTabCancel() {
    // Released first: a refusal leaves the tab open and makes no sound.
    if (ReadActionInput(0, CONTROL_SKILL, -1, KeyRepeatDelay)) {
        if (!ReleasePlayerSetupFocus()) return;   // a player still editing an invalid loadout
        CloseSelectTabs();
        QueueSound(SOUND_SE_CANCEL, 100);
    }
}

void HandleGameSettingsTab() {
    // While this focus is set the tab reads no keys at all, cancel included.
    if (OverlayFocus[0] == 1) return;
    if (ReadTabLeft()) {
        GameSettingsOpen = 0;   // back to the list
        QueueSound(SOUND_SE_SELECT, 100);
    } else if (ReadTabRight()) {
        // The tabs form a ring, so right from here goes straight to player setup without passing
        // the list.
        GameSettingsOpen = 0;
        PlayerSetupOpen = 1;
        QueueSound(SOUND_SE_SELECT, 100);
    }
    ReadTabCancel();
}

void HandlePlayerSetupTab() {
    if (OverlayFocus[0] == 1) return;
    // Focus in the second slot blocks stepping sideways, yet cancel is still read below.
    if (OverlayFocus[1] == 0) {
        if (ReadTabLeft()) {
            // Asked before either flag changes, so a refusal keeps this tab open and also skips
            // the cancel key for the frame.
            if (!ReleasePlayerSetupFocus()) return;
            PlayerSetupOpen = 0;
            GameSettingsOpen = 1;
            QueueSound(SOUND_SE_SELECT, 100);
        } else if (ReadTabRight()) {
            if (!ReleasePlayerSetupFocus()) return;
            PlayerSetupOpen = 0;   // back to the list
            QueueSound(SOUND_SE_SELECT, 100);
        }
    }
    ReadTabCancel();
}

}  // namespace

void CloseSelectTabs() {
    GameSettingsOpen = 0;
    PlayerSetupOpen = 0;
}

// Returns true even in the frame that closes the tab. Otherwise the same cancel press would reach
// the list and leave the select.
bool HandleOpenSelectTab() {
    if (GameSettingsOpen == 1) {
        HandleGameSettingsTab();
        return true;
    }
    if (PlayerSetupOpen == 1) {
        HandlePlayerSetupTab();
        return true;
    }
    return false;
}

void OpenSelectTabFromList() {
    // Right wins if both keys are read in one frame, so the two tabs are never opened together.
    if (ReadTabRight()) {
        GameSettingsOpen = 1;
        QueueSound(SOUND_SE_SELECT, 100);
    } else if (ReadTabLeft()) {
        PlayerSetupOpen = 1;
        QueueSound(SOUND_SE_SELECT, 100);
    }
}
