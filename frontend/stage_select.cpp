// The stage select's state and keys: the cursor over the selectable rows, the
// footer tabs (player setup, the list, in custom play the quest panel, game
// settings), starting the chosen stage and leaving for the main menu.
#include "frontend/stage_select.h"

#include "editor/editor.h"
#include "files/quest_file.h"
#include "files/save_file.h"
#include "files/stage_file.h"
#include "files/stage_list.h"
#include "frontend/game_settings.h"
#include "frontend/main_menu.h"
#include "frontend/player_setup.h"
#include "play/stage_loaders.h"
#include "progress/play_clock.h"
#include "progress/saved_state.h"
#include "progress/stage_records.h"
#include "shell/frame_loop.h"
#include "shell/input.h"
#include "shell/screen_wipe.h"
#include "shell/sound.h"

uint8_t StageListShowNames;
uint8_t CustomQuestPanelOpen;
int32_t CustomQuestListCursor;
uint8_t CustomQuestContinuePrompt;
uint8_t CustomQuestContinueChoice = 1;

namespace {

// The list's up and down keys step every frame once held 12 frames.
constexpr int32_t LIST_REPEAT_INTERVAL = 0;
constexpr int32_t LIST_REPEAT_DELAY = 12;

bool IsEntrySelectable(int32_t i) {
    return i >= 0 && i < STAGE_LIST_SIZE && StageSelectEntries[i].selectable == 1;
}

bool IsCustomPlay() { return GameType == GAME_CUSTOM; }

bool TabLeftPressed() { return ReadActionInput(0, CONTROL_LEFT, KeyRepeatInterval, KeyRepeatDelay); }
bool TabRightPressed() { return ReadActionInput(0, CONTROL_RIGHT, KeyRepeatInterval, KeyRepeatDelay); }
bool DecidePressed() { return ReadActionInput(0, CONTROL_BLOCK, -1, KeyRepeatDelay); }
bool CancelPressed() { return ReadActionInput(0, CONTROL_SKILL, -1, KeyRepeatDelay); }

// Only one tab is open at a time; none open is the list itself.
void OpenTab(uint8_t* tab) {
    if (!ReleasePlayerSetupFocus()) return;
    GameSettingsOpen = 0;
    PlayerSetupOpen = 0;
    CustomQuestPanelOpen = 0;
    if (tab != nullptr) *tab = 1;
    QueueSound(SOUND_SE_SELECT, 100);
}

// The tab right of the list: the quest panel in custom play.
uint8_t* TabRightOfList() { return IsCustomPlay() ? &CustomQuestPanelOpen : &GameSettingsOpen; }

void CloseTabsOnCancel() {
    if (!CancelPressed()) return;
    if (!ReleasePlayerSetupFocus()) return;   // a player still editing an invalid loadout
    CustomQuestPanelOpen = 0;
    GameSettingsOpen = 0;
    PlayerSetupOpen = 0;
    QueueSound(SOUND_SE_CANCEL, 100);
}

void HandleGameSettingsTab() {
    if (OverlayFocus[0] == 1) return;
    if (TabLeftPressed()) {
        OpenTab(IsCustomPlay() ? &CustomQuestPanelOpen : nullptr);
    } else if (TabRightPressed()) {
        OpenTab(&PlayerSetupOpen);   // round from the last tab to the first
    }
    CloseTabsOnCancel();
}

void HandlePlayerSetupTab() {
    if (OverlayFocus[0] == 1) return;
    if (OverlayFocus[1] == 0) {
        if (TabLeftPressed()) {
            OpenTab(&GameSettingsOpen);   // round from the first tab to the last
        } else if (TabRightPressed()) {
            OpenTab(nullptr);
        }
    }
    CloseTabsOnCancel();
}

// The continue question: nothing else is read while it is asked.
void HandleContinuePrompt() {
    if (ReadActionInput(0, CONTROL_LEFT, LIST_REPEAT_INTERVAL, LIST_REPEAT_DELAY) ||
        ReadActionInput(0, CONTROL_RIGHT, LIST_REPEAT_INTERVAL, LIST_REPEAT_DELAY)) {
        CustomQuestContinueChoice = CustomQuestContinueChoice == 1 ? 0 : 1;
        QueueSound(SOUND_SE_SELECT, 100);
    }
    if (DecidePressed()) {
        QueueSound(SOUND_SE_PRIZE, 100);
        CustomQuestContinuePrompt = 0;
        if (CustomQuestContinueChoice == 1) {
            StartCustomQuest();
        } else {
            // As the question says: the continue is erased, so a game over on the
            // first stage cannot bring it back from the record file.
            CustomQuestContinue.valid = 0;
            CustomQuestContinue.continuesUsed = 0;
            BeginCustomQuestPlay();
            LoadCustomStage();
        }
        return;
    }
    if (CancelPressed()) {
        QueueSound(SOUND_SE_CANCEL, 100);
        CustomQuestContinueChoice = 1;
        CustomQuestContinuePrompt = 0;
    }
}

// Without quest files the panel only says so: up, down and decide do nothing.
void HandleQuestPanelTab() {
    if (CustomQuestContinuePrompt == 1 && NoCustomQuests == 0) {
        HandleContinuePrompt();
        return;
    }
    if (NoCustomQuests == 0) {
        if (ReadActionInput(0, CONTROL_UP, LIST_REPEAT_INTERVAL, LIST_REPEAT_DELAY)) CycleCustomQuestList(true);
        if (ReadActionInput(0, CONTROL_DOWN, LIST_REPEAT_INTERVAL, LIST_REPEAT_DELAY)) CycleCustomQuestList(false);
        if (DecidePressed()) {
            if (CustomQuestContinue.valid == 1) {
                QueueSound(SOUND_SE_DECIDE, 100);
                CustomQuestContinuePrompt = 1;
            } else {
                QueueSound(SOUND_SE_PRIZE, 100);
                BeginCustomQuestPlay();
                LoadCustomStage();
            }
        }
    }
    if (TabRightPressed()) {
        OpenTab(&GameSettingsOpen);
    } else if (TabLeftPressed()) {
        OpenTab(nullptr);
    }
    CloseTabsOnCancel();
}

}  // namespace

void CycleCustomQuestList(bool previous) {
    CustomQuestContinue.valid = 0;
    CustomQuestContinue.continuesUsed = 0;
    // Entry 0 is taken as it is, so the walk ends within one round.
    int32_t cursor = CustomQuestListCursor;
    for (int step = 0; step < CUSTOM_QUEST_LIST_SIZE; ++step) {
        cursor += previous ? -1 : 1;
        if (cursor < 0) cursor = CUSTOM_QUEST_LIST_SIZE - 1;
        if (cursor >= CUSTOM_QUEST_LIST_SIZE) cursor = 0;
        if (cursor == 0 || CustomQuestList[cursor].valid == 1) break;
    }
    CustomQuestListCursor = cursor;
    const CustomQuestListEntry& entry = CustomQuestList[cursor];
    if (entry.valid == 1) {
        if (LoadQuestFile(entry.path, -1) != FILE_OK) {
            MainMenuCursor = 0;
            BeginScreenTransition(0, TRANSITION_COVER, SCREEN_MAIN_MENU);
            QueueSound(SOUND_SE_CANCEL, 100);
            InitEditorStage();   // as every way back to the main menu does
        } else {
            LoadChosenQuestRecord(entry.path);
        }
    }
    QueueSound(SOUND_SE_SELECT, 100);
}

namespace {

// A locked row is never started: the list offers only selectable rows, and the
// loader itself does not check.
void StartChosenStage() {
    const bool chosen = StageSelectEmpty == 0 && StageListIndex < StageListCount && IsEntrySelectable(StageListIndex);
    if (chosen && LoadListedStage(StageListIndex, IsCustomPlay() ? STAGE_FILE_EITHER : STAGE_FILE_OFFICIAL)) {
        QueueSound(SOUND_SE_PRIZE, 100);
        BeginScreenTransition(0, TRANSITION_COVER, SCREEN_PLAY);
        return;
    }
    QueueSound(SOUND_SE_CANCEL, 100);
}

// Seconds of custom play become gold in steps of ten; the main menu shows and
// banks the amount.
void LeaveForMainMenu() {
    QueueSound(SOUND_SE_CANCEL, 100);
    OverlayFocus[0] = 0;
    GameSettingsOpen = 0;
    PlayerSetupOpen = 0;
    CustomModePrizeGold = CustomPlaySeconds - CustomPlaySeconds % 10;
    CustomPlaySeconds = 0;
    SaveGameData();
    MainMenuCursor = 0;
    BeginScreenTransition(0, TRANSITION_COVER, SCREEN_MAIN_MENU);
    InitEditorStage();   // the editor opens with an empty stage after other play
}

void HandleListKeys() {
    if (StageSelectEmpty == 0) {
        if (ReadActionInput(0, CONTROL_UP, LIST_REPEAT_INTERVAL, LIST_REPEAT_DELAY)) MoveStageListCursor(true);
        if (ReadActionInput(0, CONTROL_DOWN, LIST_REPEAT_INTERVAL, LIST_REPEAT_DELAY)) MoveStageListCursor(false);
        if (ReadActionInput(0, CONTROL_SEAL, -1, KeyRepeatDelay)) {
            StageListShowNames = StageListShowNames == 1 ? 0 : 1;
            QueueSound(SOUND_SE_SENDMES, 100);
        }
    }
    if (TabRightPressed()) {
        OpenTab(TabRightOfList());
    } else if (TabLeftPressed()) {
        OpenTab(&PlayerSetupOpen);
    }
    if (DecidePressed()) {
        StartChosenStage();
        if (TransitionState != TRANSITION_NONE) return;   // a started stage ends the screen's keys
    }
    if (GameSettingsOpen == 0 && PlayerSetupOpen == 0 && CancelPressed()) LeaveForMainMenu();
}

}  // namespace

void ResetStageSelectState() {
    BuildStageSelectList();
    GameSettingsCursor = 0;
    PlayerSetupPage[0] = PlayerSetupPage[1] = 0;
    GameSettingsOpen = 0;
    PlayerSetupOpen = 0;
    StageListIndex = 0;
    StageListShowNames = 0;
    CustomQuestPanelOpen = 0;
    CustomQuestListCursor = 0;
    CustomQuestContinuePrompt = 0;
    CustomQuestContinueChoice = 1;
    ResetCurrentStageRecord();
}

void MoveStageListCursor(bool up) {
    QueueSound(SOUND_SE_SELECT, 100);
    const int32_t last = STAGE_LIST_SIZE - 1;
    if (!up) {
        if (StageListIndex >= last) return;   // the last row of all stays put
        for (int32_t i = StageListIndex + 1; i <= last; i++) {
            if (IsEntrySelectable(i)) {
                StageListIndex = i;
                return;
            }
        }
        StageListIndex = 0;
        return;
    }
    if (StageListIndex > 0) {
        for (int32_t i = StageListIndex - 1; i >= 0; i--) {
            if (IsEntrySelectable(i)) {
                StageListIndex = i;
                return;
            }
        }
        return;
    }
    for (int32_t i = last; i >= 1; i--) {
        if (IsEntrySelectable(i)) {
            StageListIndex = i;
            return;
        }
    }
    StageListIndex = 0;
}

int32_t StageListScrollStep(int32_t distance) {
    int32_t step = distance >> 2;   // arithmetic: -5 gives -2
    if (step == 0 && distance > 0) step = 1;
    if (step == 0 && distance < 0) step = -1;
    return step;
}

void HandleStageSelectInput() {
    if (GameSettingsOpen) {
        HandleGameSettingsTab();
    } else if (PlayerSetupOpen) {
        HandlePlayerSetupTab();
    } else if (CustomQuestPanelOpen && IsCustomPlay()) {
        HandleQuestPanelTab();
    } else {
        HandleListKeys();
    }
}
