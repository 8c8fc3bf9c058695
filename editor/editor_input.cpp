// One frame of the editor's keys: test play and help, then the tool menu, the
// palette, an open settings screen or edit mode with the current tool's keys.
#include "editor/editor.h"
#include "editor/editor_settings.h"
#include "files/dialogs.h"
#include "frontend/game_settings.h"
#include "frontend/main_menu.h"
#include "frontend/message_box.h"
#include "frontend/player_setup.h"
#include "platform/kit.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/screen_wipe.h"

namespace {

bool OneShot(int32_t key) { return ReadEditorKey(key, EDITOR_KEY_ONE_SHOT); }
bool Held(int32_t key) { return ReadEditorKey(key, EDITOR_KEY_HELD); }

// The message box naming what keeps the stage from being played or saved;
// false when the stage is valid.
bool ReportInvalidStage()
{
    int32_t result = ValidateStage();
    if (result == -1)
        ShowMessageBox(104, 192, 50, 6, "最大ライフは１以上になるように設定してください。", MSGBOX_NOTICE, 0);
    else if (result == -2)
        ShowMessageBox(104, 192, 50, 6, "ゴールの扉を１つ以上配置してください。", MSGBOX_NOTICE, 0);
    return result != 0;
}

// While an overlay is open a player editing a row keeps test play from starting;
// a focus left behind by a closed overlay does not.
bool OverlayRowBeingEdited()
{
    if (!GameSettingsOpen && !PlayerSetupOpen) return false;
    return OverlayFocus[0] != 0 || OverlayFocus[1] != 0;
}

void SaveEditedStage()
{
    if (ReportInvalidStage()) return;
    if (IsKeyDown(EDITOR_SCAN_LEFT_SHIFT) == 1 && EditorStageFilePath[0] != '\0') {
        // The quick save says nothing when it works, but a lost save must show.
        if (SaveStageFile(EditorStageFilePath) != FILE_OK) ShowStageNotSavedMessage();
    } else {
        SaveStageFileDialog();
    }
    LockActionInputs();
    LockSystemKeys();
}

void DecideTool()
{
    switch (EditorTool) {
    case EDITOR_TOOL_STAGE_SETTINGS:
        EditorMenuFocus = 0;
        EditorPaletteOpen = 0;
        StageSettingsOpen = 1;
        break;
    case EDITOR_TOOL_QUEST:
        // The menu lets go too, or it would keep the keys from the screen.
        EditorMenuFocus = 0;
        QuestSettingsOpen = 1;
        break;
    case EDITOR_TOOL_TEST_PLAY:
        EditorMenuFocus = 0;
        TestPlaySetupOpen = 1;
        PlayerSetupOpen = 1;
        break;
    case EDITOR_TOOL_SAVE:
        SaveEditedStage();
        return;
    case EDITOR_TOOL_LOAD:
        OpenStageFileDialog();
        LoadBackgroundPicture(CurrentStageHeader.backgroundSet);
        break;
    case EDITOR_TOOL_EXIT:
        MainMenuCursor = 0;
        BeginScreenTransition(0, TRANSITION_COVER, SCREEN_MAIN_MENU);
        return;
    default:
        EditorMenuFocus = 0;
        return;
    }
    LockActionInputs();
    LockSystemKeys();
}

void HandleToolMenu()
{
    if (ReadEditorKey(SYSKEY_UP, EDITOR_KEY_MENU_REPEAT))
        EditorTool = EditorTool == 0 || EditorTool >= EDITOR_TOOL_COUNT ? EDITOR_TOOL_COUNT - 1 : EditorTool - 1;
    if (ReadEditorKey(SYSKEY_DOWN, EDITOR_KEY_MENU_REPEAT))
        EditorTool = EditorTool >= EDITOR_TOOL_COUNT - 1 ? 0 : EditorTool + 1;
    bool z = OneShot(SYSKEY_Z);
    bool space = OneShot(SYSKEY_SPACE);
    if (z || space) DecideTool();
}

void HandlePalette()
{
    if (ReadEditorKey(SYSKEY_LEFT, EDITOR_KEY_STEP_REPEAT)) StepPaletteSelection(-1);
    if (ReadEditorKey(SYSKEY_RIGHT, EDITOR_KEY_STEP_REPEAT)) StepPaletteSelection(1);
    if (ReadEditorKey(SYSKEY_UP, EDITOR_KEY_STEP_REPEAT)) StepPaletteSelection(-10);
    if (ReadEditorKey(SYSKEY_DOWN, EDITOR_KEY_STEP_REPEAT)) StepPaletteSelection(10);
    bool a = OneShot(SYSKEY_A);
    bool z = OneShot(SYSKEY_Z);
    if (a || z) EditorPaletteOpen = 0;
    if (OneShot(SYSKEY_SPACE)) {
        EditorPaletteOpen = 0;
        EditorMenuFocus = 1;
    }
}

uint8_t& BlockCell() { return StageBlockLayer.cells[EditorCursorY * STAGE_COLUMNS + EditorCursorX]; }
uint8_t& BackgroundCell() { return StageBackgroundLayer.cells[EditorCursorY * STAGE_COLUMNS + EditorCursorX]; }

void HandleBlockKeys()
{
    if (Held(SYSKEY_Z)) BlockCell() = EditorRowCursor[EDITOR_TOOL_BLOCKS];
    if (Held(SYSKEY_X)) BlockCell() = 0;
    if (OneShot(SYSKEY_C)) BlockClipboard = BlockCell();
    if (Held(SYSKEY_V)) BlockCell() = BlockClipboard;
}

void HandleEnemyKeys(int32_t c, int32_t r)
{
    if (Held(SYSKEY_Z)) PlaceEnemy(c, r);
    if (Held(SYSKEY_X)) DeleteEnemy(c, r);
    if (OneShot(SYSKEY_C)) CopyEnemy(c, r);
    if (Held(SYSKEY_V)) PasteEnemy(c, r);
    if (OneShot(SYSKEY_S)) RotateEnemy(c, r);
    if (OneShot(SYSKEY_D)) CycleEnemyDifficulty(c, r);
    if (OneShot(SYSKEY_F)) ToggleEnemyInvincible(c, r);
    if (KeyJustPressed(EDITOR_SCAN_T)) ToggleEnemyMarked(c, r);
}

void HandleGeneratorKeys(int32_t c, int32_t r)
{
    if (Held(SYSKEY_Z)) PlaceGenerator(c, r);
    if (Held(SYSKEY_X)) DeleteGenerator(c, r);
    if (Held(SYSKEY_C)) CopyGenerator(c, r);
    if (Held(SYSKEY_V)) PasteGenerator(c, r);
    if (OneShot(SYSKEY_D)) CycleGeneratorDifficulty(c, r);
}

void HandleItemKeys(int32_t c, int32_t r)
{
    if (Held(SYSKEY_Z)) PlaceItem(c, r);
    if (Held(SYSKEY_X)) DeleteItem(c, r);
    if (OneShot(SYSKEY_C)) CopyItem(c, r);
    if (Held(SYSKEY_V)) PasteItem(c, r);
    if (OneShot(SYSKEY_S)) ToggleItemHidden(c, r);
}

void HandleStartKeys(int32_t c, int32_t r)
{
    if (Held(SYSKEY_Z)) {
        CurrentStageHeader.startX[0] = static_cast<uint8_t>(c);
        CurrentStageHeader.startY[0] = static_cast<uint8_t>(r);
    }
    if (Held(SYSKEY_X)) {
        CurrentStageHeader.startX[1] = static_cast<uint8_t>(c);
        CurrentStageHeader.startY[1] = static_cast<uint8_t>(r);
    }
}

// Left Ctrl with a fresh D press; D's own counter moves every frame, so a D
// already held when Ctrl goes down does not count.
bool CtrlD()
{
    bool d = KeyJustPressed(EDITOR_SCAN_D);
    return d && IsKeyDown(EDITOR_SCAN_LEFT_CTRL) == 1;
}

void HandleBackgroundKeys()
{
    if (Held(SYSKEY_Z)) BackgroundCell() = EditorRowCursor[EDITOR_TOOL_BACKGROUND];
    if (Held(SYSKEY_X)) BackgroundCell() = 0;
    if (Held(SYSKEY_C)) BackgroundTileClipboard = BackgroundCell();
    if (Held(SYSKEY_V)) BackgroundCell() = BackgroundTileClipboard;
    if (OneShot(SYSKEY_S)) EditorBackgroundOnly = EditorBackgroundOnly ? 0 : 1;
    if (CtrlD()) AutoShadeBackground();
}

void HandleObjectKeys(int32_t c, int32_t r)
{
    if (Held(SYSKEY_Z)) PlaceBackdropObject(c, r);
    if (Held(SYSKEY_X)) DeleteBackdropObject(c, r);
    if (OneShot(SYSKEY_C)) CopyBackdropObject(c, r);
    if (Held(SYSKEY_V)) PasteBackdropObject(c, r);
    if (OneShot(SYSKEY_D)) ChangeBackdropOpacity(c, r, -1);
    if (OneShot(SYSKEY_F)) ChangeBackdropOpacity(c, r, 1);
}

void HandleEditMode()
{
    if (IsKeyDown(EDITOR_SCAN_LEFT_SHIFT) == 1) {
        if (ReadEditorKey(SYSKEY_UP, EDITOR_KEY_FAST_REPEAT)) ShiftTileLayers(0);
        if (ReadEditorKey(SYSKEY_RIGHT, EDITOR_KEY_FAST_REPEAT)) ShiftTileLayers(1);
        if (ReadEditorKey(SYSKEY_DOWN, EDITOR_KEY_FAST_REPEAT)) ShiftTileLayers(2);
        if (ReadEditorKey(SYSKEY_LEFT, EDITOR_KEY_FAST_REPEAT)) ShiftTileLayers(3);
    } else {
        if (ReadEditorKey(SYSKEY_UP, EDITOR_KEY_FAST_REPEAT)) MoveEditorCursor(0, -1);
        if (ReadEditorKey(SYSKEY_DOWN, EDITOR_KEY_FAST_REPEAT)) MoveEditorCursor(0, 1);
        if (ReadEditorKey(SYSKEY_LEFT, EDITOR_KEY_FAST_REPEAT)) MoveEditorCursor(-1, 0);
        if (ReadEditorKey(SYSKEY_RIGHT, EDITOR_KEY_FAST_REPEAT)) MoveEditorCursor(1, 0);
        if (OneShot(SYSKEY_A)) {
            // A tool without palette entries (starts, clear stage) opens nothing:
            // an empty palette would take the keys and show nothing.
            if (EditorTool == EDITOR_TOOL_GENERATORS) GeneratorPanelOpen = 1;
            else if (EditorTool < EDITOR_TOOL_COUNT && EditorPaletteCounts[EditorTool] > 0) EditorPaletteOpen = 1;
        }
        if (ReadEditorKey(SYSKEY_SPACE, EDITOR_KEY_STEP_REPEAT)) EditorMenuFocus = 1;
    }

    // The cursor is kept inside the field by MoveEditorCursor; a value set from
    // outside is brought back before it names a cell.
    if (EditorCursorX < 0 || EditorCursorX >= STAGE_COLUMNS) EditorCursorX = 0;
    if (EditorCursorY < 0 || EditorCursorY >= STAGE_ROWS) EditorCursorY = 0;
    const int32_t c = EditorCursorX;
    const int32_t r = EditorCursorY;
    switch (EditorTool) {
    case EDITOR_TOOL_BLOCKS: HandleBlockKeys(); break;
    case EDITOR_TOOL_ENEMIES: HandleEnemyKeys(c, r); break;
    case EDITOR_TOOL_GENERATORS: HandleGeneratorKeys(c, r); break;
    case EDITOR_TOOL_ITEMS: HandleItemKeys(c, r); break;
    case EDITOR_TOOL_STARTS: HandleStartKeys(c, r); break;
    case EDITOR_TOOL_BACKGROUND: HandleBackgroundKeys(); break;
    case EDITOR_TOOL_OBJECTS: HandleObjectKeys(c, r); break;
    case EDITOR_TOOL_CLEAR_STAGE:
        if (CtrlD()) InitEditorStage();
        break;
    default: break;
    }
}

}  // namespace

void HandleEditorInput()
{
    if (KeyJustPressed(EDITOR_SCAN_P)) {
        if (ReportInvalidStage()) {
            LockActionInputs();
            LockSystemKeys();
        } else if (!QuestSettingsOpen && !OverlayRowBeingEdited()) {
            StartEditorTestPlay();
            return;   // the editor's keys end here: the play screen has taken over
        }
    }
    if (KeyJustPressed(EDITOR_SCAN_TAB)) EditorHelpShown = EditorHelpShown ? 0 : 1;

    if (EditorMenuFocus == 1) {
        HandleToolMenu();
    } else if (EditorPaletteOpen) {
        HandlePalette();
    } else if (StageSettingsOpen) {
        HandleStageSettingsInput();
    } else if (QuestSettingsOpen) {
        HandleQuestSettingsInput();
    } else if (QuestStageListOpen) {
        HandleQuestStageListInput();
    } else if (TestPlaySetupOpen) {
        HandleTestPlaySetupInput();
    } else if (GeneratorPanelOpen) {
        HandleGeneratorPanelInput();
    } else {
        HandleEditMode();
    }
}
