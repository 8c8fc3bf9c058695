// The quest settings of the editor (tool 9): the custom quest's name, author,
// targets, description and files, and the list of its stages.
#include <cstring>

#include "editor/editor.h"
#include "editor/editor_settings.h"
#include "files/dialogs.h"
#include "files/quest_file.h"
#include "platform/kit.h"
#include "shell/drawing.h"
#include "shell/input.h"

namespace {

constexpr int32_t QUEST_SETTINGS_ROWS = 11;
// The null labels in QuestRows must start exactly here, because drawing subtracts this from the
// row to find the description line.
constexpr int32_t ROW_DESCRIPTION = 7;
constexpr int32_t LABEL_X = 48;
constexpr int32_t VALUE_X = 256;
constexpr int32_t DESCRIPTION_X = 36;
constexpr int32_t QUEST_TIME_MAX = 10000;
constexpr int32_t QUEST_DAMAGE_MAX = 100;
// Entries shown on each side of the current one, so 13 at most.
constexpr int32_t LIST_HALF_ROWS = 6;
constexpr size_t PATH_SHOWN_BYTES = 40;

struct QuestRow {
    int32_t y;
    const char* label;   // nullptr: a description line
};
// The position in this table is the row number that the switch and the drawing code test for.
const QuestRow QuestRows[QUEST_SETTINGS_ROWS] = {
    {32, "クエスト名（１６文字）"},
    {64, "製作者名（１６文字）"},
    {96, "目標クリア時間"},
    {128, "目標ダメージ"},
    {160, "ステージ選択"},
    {192, "クエストファイル読み込み"},
    {224, "クエストファイル保存"},
    {304, nullptr},
    {324, nullptr},
    {344, nullptr},
    {364, nullptr},
};

// True for the first byte of a two-byte Shift-JIS character. FormatQuestStagePath needs it to
// avoid cutting a character in half.
bool IsSjisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Both the quest settings and the stage list close to the tool menu.
void CloseQuestScreens() {
    EditorRowCursor[EDITOR_TOOL_QUEST] = 0;
    QuestSettingsOpen = 0;
    QuestStageListOpen = 0;
    EditorMenuFocus = 1;
}

// Rows other than 2 and 3 are ignored, so the input handler can pass on left, right and X without
// checking the row.
void StepQuestValue(int32_t row, int32_t step) {
    if (row == 2) StepQuestTargetTime(step);
    if (row == 3) StepQuestTargetDamage(step);
}

// What Z does on each row: edit a text, add 10 to a target, go to the stage list or open a file
// dialog.
void ActOnQuestRow(int32_t row) {
    // A text entry opens over this frame's picture, drawn so far without the screen.
    const bool textRow = row == 0 || row == 1 || (row >= ROW_DESCRIPTION && row < ROW_DESCRIPTION + QUEST_DESCRIPTION_LINES);
    if (textRow) DrawQuestSettings();
    switch (row) {
    case 0:
        RunTextEntry(VALUE_X, QuestRows[row].y, QUEST_NAME_BYTES - 1, CustomQuestName, false);
        break;
    case 1:
        RunTextEntry(VALUE_X, QuestRows[row].y, QUEST_NAME_BYTES - 1, CustomQuestAuthor, false);
        break;
    case 2:
    case 3:
        // The counterpart of X, which takes 10 away in HandleQuestSettingsInput.
        StepQuestValue(row, 10);
        break;
    case 4:
        // Both flags change together, so the settings and the list are not drawn over each other.
        QuestSettingsOpen = 0;
        QuestStageListOpen = 1;
        break;
    case 5:
        OpenQuestFileDialog();
        break;
    case 6:
        SaveQuestFileDialog();
        break;
    default:
        if (row >= ROW_DESCRIPTION && row < ROW_DESCRIPTION + QUEST_DESCRIPTION_LINES)
            RunTextEntry(DESCRIPTION_X, QuestRows[row].y, QUEST_DESCRIPTION_BYTES - 1,
                         CustomQuestDescription[row - ROW_DESCRIPTION], false);
        break;
    }
}

}  // namespace

// Keeps the time within 0 to 10000. Passing an end lands on the other end and drops the remainder:
// 9995 + 10 gives 0, and 5 - 10 gives 10000.
void StepQuestTargetTime(int32_t step) {
    // The sum is made in 64 bits so that a stored time near the 32-bit limit cannot overflow
    // before the range check.
    int64_t time = static_cast<int64_t>(CustomQuestTargetTime) + step;
    if (time > QUEST_TIME_MAX) time = 0;
    if (time < 0) time = QUEST_TIME_MAX;
    CustomQuestTargetTime = static_cast<int32_t>(time);
}

// Same wrapping as the target time, within 0 to 100.
void StepQuestTargetDamage(int32_t step) {
    // The byte is read as signed, so a stored 200 counts as -56; one step up gives -55, which then
    // becomes 100.
    int32_t damage = static_cast<int8_t>(CustomQuestTargetDamage) + step;
    if (damage > QUEST_DAMAGE_MAX) damage = 0;
    if (damage < 0) damage = QUEST_DAMAGE_MAX;
    CustomQuestTargetDamage = static_cast<uint8_t>(damage);
}

void HandleQuestSettingsInput() {
    // Taken before up and down are handled, so a value key pressed in the same frame still acts on
    // the row that was highlighted.
    const int32_t row = EditorRowCursor[EDITOR_TOOL_QUEST];
    bool up = ReadEditorKey(SYSKEY_UP, EDITOR_KEY_MENU_REPEAT);
    bool down = ReadEditorKey(SYSKEY_DOWN, EDITOR_KEY_MENU_REPEAT);
    bool right = ReadEditorKey(SYSKEY_RIGHT, EDITOR_KEY_FAST_REPEAT);
    bool left = ReadEditorKey(SYSKEY_LEFT, EDITOR_KEY_FAST_REPEAT);
    bool less = ReadEditorKey(SYSKEY_X, EDITOR_KEY_FAST_REPEAT);
    bool act = ReadEditorKey(SYSKEY_Z, EDITOR_KEY_FAST_REPEAT);
    bool close = ReadEditorKey(SYSKEY_SPACE, EDITOR_KEY_ONE_SHOT);
    if (up) StepPaletteSelection(-1);
    if (down) StepPaletteSelection(1);
    if (right) StepQuestValue(row, 1);
    if (left) StepQuestValue(row, -1);
    if (less) StepQuestValue(row, -10);
    if (act) ActOnQuestRow(row);
    // Runs last and clears both screen flags, so Space wins even if Z opened the stage list in
    // this same frame.
    if (close) CloseQuestScreens();
}

void HandleQuestStageListInput() {
    bool browse = ReadEditorKey(SYSKEY_Z, EDITOR_KEY_FAST_REPEAT);
    bool up = ReadEditorKey(SYSKEY_UP, EDITOR_KEY_FAST_REPEAT);
    bool down = ReadEditorKey(SYSKEY_DOWN, EDITOR_KEY_FAST_REPEAT);
    bool close = ReadEditorKey(SYSKEY_SPACE, EDITOR_KEY_ONE_SHOT);
    // Browsing comes before the cursor moves, so the dialog fills the entry that was highlighted
    // when Z was read.
    if (browse) BrowseQuestStage();
    // Wraps from the first entry to the last; the <= also brings a negative cursor back into
    // range.
    if (up) QuestStageCursor = QuestStageCursor <= 0 ? QUEST_EDITOR_STAGE_PATHS - 1 : QuestStageCursor - 1;
    if (down) QuestStageCursor = QuestStageCursor >= QUEST_EDITOR_STAGE_PATHS - 1 ? 0 : QuestStageCursor + 1;
    if (close) CloseQuestScreens();
}

// Sets or clears the path of the entry under QuestStageCursor, depending on how the dialog ends.
void BrowseQuestStage() {
    if (QuestStageCursor < 0 || QuestStageCursor >= QUEST_EDITOR_STAGE_PATHS) return;
    char name[DIALOG_NAME_BYTES];
    char* entry = CustomQuestStagePaths[QuestStageCursor];
    // A cancelled dialog leaves the entry empty: that is how a stage is taken out.
    if (RunFileDialog(false, "ステージファイル(*.qxsd)", "*.qxsd", "qxsd", "ファイルを開く", name)) {
        // Copies a fixed number of bytes, so DIALOG_NAME_BYTES must not be less than
        // STAGE_PATH_BYTES. The next line ends a path that was too long for the entry.
        std::memcpy(entry, name, STAGE_PATH_BYTES);
        entry[STAGE_PATH_BYTES - 1] = '\0';
    } else {
        // DrawQuestStageList takes a zero first byte as "not set".
        std::memset(entry, 0, STAGE_PATH_BYTES);
    }
}

// Shortens a long path to three dots and its tail. It walks from the front, since a byte in the
// middle cannot be told apart as first or second half. With 50 bytes the tail starts at 10, or at
// 11 if a two-byte character begins at 9. The result needs up to 44 bytes: 3 dots, 40 of path and
// the end byte.
void FormatQuestStagePath(const char* path, char out[QUEST_PATH_SHOWN_BYTES]) {
    // The length is bounded, so an entry without an end byte is not read past its field.
    size_t length = strnlen(path, STAGE_PATH_BYTES);
    if (length < PATH_SHOWN_BYTES) {
        std::memcpy(out, path, length);
        out[length] = '\0';
        return;
    }
    // The last 40 bytes, from the first character that starts inside them.
    size_t start = 0;
    while (start < length - PATH_SHOWN_BYTES) start += IsSjisLead(static_cast<unsigned char>(path[start])) ? 2 : 1;
    std::memcpy(out, "...", 3);
    std::memcpy(out + 3, path + start, length - start);
    out[3 + length - start] = '\0';
}

// ---- Drawing ------------------------------------------------------------------------

void DrawQuestSettings() {
    // The caller draws every screen each time, so the check for being open is made here.
    // ActOnQuestRow also calls this, before a text entry.
    if (QuestSettingsOpen != 1) return;
    const unsigned white = MakeColorValue(255, 255, 255);
    const unsigned cyan = MakeColorValue(0, 255, 255);
    const unsigned black = MakeColorValue(0, 0, 0);
    const unsigned noShadow = MakeColorValue(255, 0, 255);
    const int32_t chosen = EditorRowCursor[EDITOR_TOOL_QUEST];
    DrawRectangle(32, 8, 608, 416, black, 1);
    DrawWindowFrame(12, 288, 74, 15, WINDOW_BROWN);
    // Shared by the names and the description lines, which is why its real size is passed to each
    // copy.
    char text[QUEST_DESCRIPTION_BYTES + 1];
    for (int32_t row = 0; row < QUEST_SETTINGS_ROWS; row++) {
        const QuestRow& r = QuestRows[row];
        const unsigned colour = row == chosen ? cyan : white;
        if (r.label == nullptr) {
            // The bar goes down before the text, which it would otherwise cover.
            if (row == chosen) DrawRectangle(DESCRIPTION_X, r.y, 612, r.y + 16, MakeColorValue(174, 104, 4), 1);
            CopyFieldText(text, sizeof text, CustomQuestDescription[row - ROW_DESCRIPTION], QUEST_DESCRIPTION_BYTES);
            DrawShadowText(text, DESCRIPTION_X, r.y, colour, noShadow, ALIGN_LEFT);
            continue;
        }
        DrawShadowText(r.label, LABEL_X, r.y, colour, black, ALIGN_LEFT);
        if (row == 0 || row == 1) {
            CopyFieldText(text, sizeof text, row == 0 ? CustomQuestName : CustomQuestAuthor, QUEST_NAME_BYTES);
            DrawShadowText(text, VALUE_X, r.y, colour, noShadow, ALIGN_LEFT);
        } else if (row == 2) {
            DrawNumber(CustomQuestTargetTime, VALUE_X, r.y, NUMBER_SMALL_A, ALIGN_LEFT, 0);
        } else if (row == 3) {
            DrawNumber(CustomQuestTargetDamage, VALUE_X, r.y, NUMBER_SMALL_A, ALIGN_LEFT, 0);
        }
    }
}

void DrawQuestStageList() {
    if (QuestStageListOpen != 1) return;
    const unsigned white = MakeColorValue(255, 255, 255);
    const unsigned cyan = MakeColorValue(0, 255, 255);
    const unsigned black = MakeColorValue(0, 0, 0);
    const unsigned pathShadow = MakeColorValue(0, 64, 64);
    DrawRectangle(32, 8, 608, 416, black, 1);
    char shown[QUEST_PATH_SHOWN_BYTES];
    // The current entry stays at y 224 and the list slides past it, from y 32 for six entries
    // before to y 416 for six after.
    for (int32_t i = -LIST_HALF_ROWS; i <= LIST_HALF_ROWS; i++) {
        const int32_t entry = QuestStageCursor + i;
        // The view does not wrap as the cursor does: with the cursor on the first entry, the upper
        // six places stay empty.
        if (entry < 0 || entry >= QUEST_EDITOR_STAGE_PATHS) continue;
        const int32_t y = 224 + 32 * i;
        const bool current = i == 0;
        // Entries count from 0 inside and from 1 on the screen.
        DrawNumber(entry + 1, 48, y, current ? NUMBER_SMALL_A : NUMBER_SMALL_B, ALIGN_CENTRE, 0);
        DrawShadowText("ステージ目", 80, y, current ? cyan : white, black, ALIGN_LEFT);
        if (CustomQuestStagePaths[entry][0] == '\0') {
            DrawShadowText("設定なし", 192, y, white, pathShadow, ALIGN_LEFT);
        } else {
            FormatQuestStagePath(CustomQuestStagePaths[entry], shown);
            DrawShadowText(shown, 192, y, cyan, pathShadow, ALIGN_LEFT);
        }
    }
}
