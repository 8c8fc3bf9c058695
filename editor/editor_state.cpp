// The editor's state, its constant tables and the key reading modes.
#include "editor/editor.h"

#include "shell/input.h"

// The quest settings have 11 rows: four description lines, as the quest file keeps.
const int32_t EditorPaletteCounts[EDITOR_TOOL_COUNT] = {30, 54, 7, 9, -1, 100, 23, 19, -1, 11, -1, -1, -1, 0};

// Indexed by tool in the same order as EditorPaletteCounts, so the two tables must change
// together: entry 9, quest creation, pairs with the 11 rows there.
const char* const EditorToolTexts[EDITOR_TOOL_COUNT] = {
    "ブロック配置",         "敵配置",         "ジェネレーター配置", "アイテム配置",
    "スタート位置設定",     "背景作成",       "背景オブジェクト配置", "ステージ設定",
    "ステージ初期化",       "クエスト作成",   "テストプレイ設定",   "データ保存",
    "データ読み込み",       "モード選択画面に戻る",
};

uint8_t EditorTool;
// 1 gives the keys to the tool menu. Screens that close to the menu set it back to 1; the
// generator panel leaves it alone.
uint8_t EditorMenuFocus = 1;
uint8_t EditorPaletteOpen;
uint8_t EditorHelpShown = 1;
uint8_t EditorLayersHidden;
uint8_t EditorBackgroundOnly;
uint8_t StageSettingsOpen;
uint8_t QuestSettingsOpen;
uint8_t QuestStageListOpen;
uint8_t TestPlaySetupOpen;
uint8_t GeneratorPanelOpen;
// One remembered row per tool. The generator panel, stage settings and quest settings take their
// highlighted row from here.
uint8_t EditorRowCursor[EDITOR_TOOL_COUNT];
int32_t EditorCursorX;
int32_t EditorCursorY;
int32_t QuestStageCursor;
uint8_t BlockClipboard;
uint8_t BackgroundTileClipboard;
EnemyPlacement EnemyClipboard;
ItemPlacement ItemClipboard;
GeneratorPlacement GeneratorClipboard;
BackgroundObjectPlacement BackdropObjectClipboard;
GeneratorTemplateSettings GeneratorTemplate = {0, 0, 0, 8, 255, 1, 2, 0};
char EditorStageFilePath[STAGE_PATH_BYTES];

// Turns the mode into the interval and delay that ReadSystemKey takes. A value outside the five
// modes returns false without reading the key at all.
bool ReadEditorKey(int32_t systemKey, EditorKeyMode mode) {
    switch (mode) {
    case EDITOR_KEY_ONE_SHOT: return ReadSystemKey(systemKey, -1, KeyRepeatDelay);
    case EDITOR_KEY_MENU_REPEAT: return ReadSystemKey(systemKey, KeyRepeatInterval, KeyRepeatDelay);
    case EDITOR_KEY_STEP_REPEAT: return ReadSystemKey(systemKey, 1, 12);
    case EDITOR_KEY_FAST_REPEAT: return ReadSystemKey(systemKey, 0, 12);
    case EDITOR_KEY_HELD: return ReadSystemKey(systemKey, 0, 0);
    }
    return false;
}
