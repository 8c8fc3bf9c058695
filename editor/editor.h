// The stage editor: its state, the tool menu and editing keys, the placement
// operations, validation, the new-stage reset and the trip into test play.
// The editor edits the CurrentStage blocks in place.
#pragma once
#include <cstdint>

#include "files/stage_file.h"

enum EditorToolKind : uint8_t {
    EDITOR_TOOL_BLOCKS = 0,
    EDITOR_TOOL_ENEMIES = 1,
    EDITOR_TOOL_GENERATORS = 2,
    EDITOR_TOOL_ITEMS = 3,
    EDITOR_TOOL_STARTS = 4,
    EDITOR_TOOL_BACKGROUND = 5,
    EDITOR_TOOL_OBJECTS = 6,
    EDITOR_TOOL_STAGE_SETTINGS = 7,
    EDITOR_TOOL_CLEAR_STAGE = 8,
    EDITOR_TOOL_QUEST = 9,
    EDITOR_TOOL_TEST_PLAY = 10,
    EDITOR_TOOL_SAVE = 11,
    EDITOR_TOOL_LOAD = 12,
    EDITOR_TOOL_EXIT = 13,
};
constexpr int EDITOR_TOOL_COUNT = 14;

// The settings copied into each new generator.
struct GeneratorTemplateSettings {
    uint8_t look;              // 0..3
    uint8_t minDifficulty;
    uint8_t invincible;
    uint8_t enemyKind;
    uint8_t enemyDirection;    // 255: toward the player
    uint8_t intervalCode;      // 0..4
    uint8_t lifetimeCode;      // 0..4
    uint8_t enemyInvincible;
};

extern const int32_t EditorPaletteCounts[EDITOR_TOOL_COUNT];   // -1: no palette
extern const char* const EditorToolTexts[EDITOR_TOOL_COUNT];    // the tool menu's texts

extern uint8_t EditorTool;
extern uint8_t EditorMenuFocus;        // 1: the tool menu takes the keys
extern uint8_t EditorPaletteOpen;
extern uint8_t EditorHelpShown;
extern uint8_t EditorLayersHidden;     // set by the drawing each frame
extern uint8_t EditorBackgroundOnly;
extern uint8_t StageSettingsOpen;
extern uint8_t QuestSettingsOpen;
extern uint8_t QuestStageListOpen;
extern uint8_t TestPlaySetupOpen;
extern uint8_t GeneratorPanelOpen;
extern uint8_t EditorRowCursor[EDITOR_TOOL_COUNT];
extern int32_t EditorCursorX;          // column 0..19
extern int32_t EditorCursorY;          // row 0..13
extern int32_t QuestStageCursor;       // 0..127, the quest stage list's cursor
extern uint8_t BlockClipboard;
extern uint8_t BackgroundTileClipboard;
extern EnemyPlacement EnemyClipboard;
extern ItemPlacement ItemClipboard;
extern GeneratorPlacement GeneratorClipboard;
extern BackgroundObjectPlacement BackdropObjectClipboard;
extern GeneratorTemplateSettings GeneratorTemplate;
// The stage file the editor itself last opened or saved through its dialogs
// since the last reset: the quick save's target; empty when there is none.
extern char EditorStageFilePath[STAGE_PATH_BYTES];

// The key reading modes of the editor and its settings screens.
enum EditorKeyMode : int32_t {
    EDITOR_KEY_ONE_SHOT = 0,      // once per press
    EDITOR_KEY_MENU_REPEAT = 1,   // KeyRepeatInterval after KeyRepeatDelay
    EDITOR_KEY_STEP_REPEAT = 2,   // interval 1 after 12
    EDITOR_KEY_FAST_REPEAT = 3,   // every tick from the 12th
    EDITOR_KEY_HELD = 4,          // every tick while down
};
// Reads one of SystemKeys in a mode (one read per key per frame, as every read).
bool ReadEditorKey(int32_t systemKey, EditorKeyMode mode);

// Raw scan codes the editor reads besides SystemKeys.
constexpr int32_t EDITOR_SCAN_P = 0x19;
constexpr int32_t EDITOR_SCAN_TAB = 0x0F;
constexpr int32_t EDITOR_SCAN_T = 0x14;
constexpr int32_t EDITOR_SCAN_D = 0x20;
constexpr int32_t EDITOR_SCAN_RIGHT_SHIFT = 0x36;
constexpr int32_t EDITOR_SCAN_LEFT_SHIFT = 0x2A;
constexpr int32_t EDITOR_SCAN_LEFT_CTRL = 0x1D;

// One frame of editor input (RunFrame calls it while the screen is idle).
void HandleEditorInput();
// New empty stage and editor reset.
void InitEditorStage();
// The same without loading set 0's background picture: for the new-game reset,
// which runs before any picture is loaded (loading them all puts set 0 in place).
void ResetEditorStage();
// Ends test play and shows the editor again.
void ReturnToEditor();
// Test play of the edited stage (the P key): the editor's windows closed, the
// stage started at the players' appearance.
void StartEditorTestPlay();
// 0 valid; -2 no goal door; -1 life below 1.
int32_t ValidateStage();

void MoveEditorCursor(int32_t dx, int32_t dy);
void ShiftTileLayers(int32_t direction);      // 0 up, 1 right, 2 down, 3 left
void AutoShadeBackground();
void CycleStageBackground(int32_t direction); // 1 forward, 0 backward
void StepPaletteSelection(int32_t step);      // on EditorRowCursor[EditorTool]
void StepByteWrapped(uint8_t* value, int32_t step, int32_t min, int32_t max);

void PlaceEnemy(int32_t column, int32_t row);
void DeleteEnemy(int32_t column, int32_t row);
void RotateEnemy(int32_t column, int32_t row);
void CopyEnemy(int32_t column, int32_t row);
void PasteEnemy(int32_t column, int32_t row);
void CycleEnemyDifficulty(int32_t column, int32_t row);
void ToggleEnemyInvincible(int32_t column, int32_t row);
void ToggleEnemyMarked(int32_t column, int32_t row);
void PlaceItem(int32_t column, int32_t row);
void DeleteItem(int32_t column, int32_t row);
void ToggleItemHidden(int32_t column, int32_t row);
void CopyItem(int32_t column, int32_t row);
void PasteItem(int32_t column, int32_t row);
void PlaceGenerator(int32_t column, int32_t row);
void DeleteGenerator(int32_t column, int32_t row);
void CycleGeneratorDifficulty(int32_t column, int32_t row);
void CopyGenerator(int32_t column, int32_t row);
void PasteGenerator(int32_t column, int32_t row);
void PlaceBackdropObject(int32_t column, int32_t row);
void DeleteBackdropObject(int32_t column, int32_t row);
void ChangeBackdropOpacity(int32_t column, int32_t row, int32_t direction);   // -1 or +1 (steps of 4)
void CopyBackdropObject(int32_t column, int32_t row);
void PasteBackdropObject(int32_t column, int32_t row);

// The editor's drawing, called by RunFrame in this order on SCREEN_STAGE_EDITOR.
void DrawBackgroundLayer();
void DrawForegroundLayer();
void DrawEditorEnemies();
void DrawEditorItems();
void DrawEditorGenerators();
void DrawBackdropObjects();
void DrawEditorStarts();
void DrawStageEditor();
void DrawEditorSelection(int32_t x, int32_t y);
void DrawEditorPalette();
// Draws the field and the editor windows (the two steps before the settings screens).
void DrawEditorScreen();
