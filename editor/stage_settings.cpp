// The stage settings screen of the editor (tool 7): the stage header's name,
// author, background, music, rules, award conditions, restrictions and the
// four forced skill slots.
#include "editor/editor.h"
#include "editor/editor_settings.h"
#include "files/dialogs.h"
#include "platform/kit.h"
#include "progress/saved_state.h"
#include "shell/drawing.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/sound.h"

namespace {

// Equals the stage settings entry in EditorPaletteCounts; the labels and the heights below need
// one entry for each row.
constexpr int32_t STAGE_SETTINGS_ROWS = 19;
constexpr int32_t LABEL_X = 48;
constexpr int32_t VALUE_X = 320;
// The upper end only; the lower end is 1, set in StepTargetTime.
constexpr int32_t TARGET_TIME_MAX = 240;
constexpr int32_t SKILL_ID_LAST = 26;

const char* const StageSettingsLabels[STAGE_SETTINGS_ROWS] = {
    "ステージ名（１６文字）",
    "ステージ作者名（１６文字）",
    "背景セット",
    "ＢＧＭ",
    "爆弾ブロックの再生",
    "ボスのライフ表示",
    "目標タイム",
    "LIFE賞をEXCELLENT賞の条件に",
    "MAGIC賞をEXCELLENT賞の条件に",
    "MEDAL賞をEXCELLENT賞の条件に",
    "TIME賞をEXCELLENT賞の条件に",
    "ジャンプできなく",
    "ブロックを作れなく",
    "スキルを使用できなく",
    "攻撃できなく",
    "スキルスロット－１",
    "スキルスロット－２",
    "スキルスロット－３",
    "スキルスロット－４",
};

// A table because the spacing is uneven: 20 between most rows, but 30 for the skill slots, whose
// icons are 32 high. The text entry uses it too, so it opens in line with its row.
const int32_t StageSettingsRowY[STAGE_SETTINGS_ROWS] = {20,  40,  60,  80,  100, 120, 140, 160, 180, 200,
                                                        220, 240, 260, 280, 300, 330, 360, 390, 420};

// The index is the value kept in the stage header, so changing the order would rename the
// background of existing stages.
const char* const BackgroundSetNames[BACKGROUND_SET_COUNT] = {"基本", "洞窟", "遺跡", "寺院"};

const char* const BgmTitles[BGM_TRACK_COUNT] = {
    "♪はじまりの野原", "♪石畳の小道",   "♪洞窟のしずく",   "♪いにしえの遺跡",
    "♪静かな寺院",     "♪風の見張り台", "♪迫りくる影",     "♪決戦のとき",
    "♪月夜の回廊",     "♪星のひろば",   "♪ひと休みの窓辺", "♪おかえりの歌",
};

// The flag rows 7-14: which byte of the header and which bit.
struct FlagRow {
    // True picks the restrictions byte of the header.
    bool restriction;   // false: excellentConditions
    uint8_t bit;
};
// Entry 0 belongs to row 7, so the order must follow the labels: row 11, no jumping, is entry 4.
const FlagRow FlagRows[8] = {
    {false, EXCELLENT_LIFE},     {false, EXCELLENT_MAGIC},   {false, EXCELLENT_MEDAL},
    {false, EXCELLENT_TIME},     {true, RESTRICT_NO_JUMP},   {true, RESTRICT_NO_BLOCK},
    {true, RESTRICT_NO_SKILL},   {true, RESTRICT_NO_ATTACK},
};

// Returns a reference into the header, so the caller can flip a bit in place.
uint8_t& FlagByte(const FlagRow& row) {
    return row.restriction ? CurrentStageHeader.restrictions : CurrentStageHeader.excellentConditions;
}

// Anything but 1 turns into 1, which brings a stray value back to a plain on or off.
uint8_t Flipped(uint8_t value) { return value == 1 ? 0 : 1; }

// Left and right both read (each key once a frame), either one acts.
bool ReadLeftOrRight(EditorKeyMode mode) {
    bool left = ReadEditorKey(SYSKEY_LEFT, mode);
    bool right = ReadEditorKey(SYSKEY_RIGHT, mode);
    // Both keys in one frame still count as a single change, so a switch does not flip twice and
    // end where it began.
    return left || right;
}

// The previous background set that has been seen, going round once at most.
void StepBackgroundBackward() {
    // A set out of range counts as 0, which makes the last set the first one tried.
    int32_t set = CurrentStageHeader.backgroundSet < BACKGROUND_SET_COUNT ? CurrentStageHeader.backgroundSet : 0;
    for (int32_t tries = 0; tries < BACKGROUND_SET_COUNT; tries++) {
        set = (set + BACKGROUND_SET_COUNT - 1) % BACKGROUND_SET_COUNT;
        if (BackgroundSetsSeen[set] != 0) {
            CurrentStageHeader.backgroundSet = static_cast<uint8_t>(set);
            // The picture is loaded along with the header change, so the editor shows the set that
            // the stage now names. If no set has been seen, neither changes.
            LoadBackgroundPicture(set);
            return;
        }
    }
}

}  // namespace

// Moves to the nearest track that has been heard and only stores it; the sound changes when Z asks
// for a preview. With no track heard, the header keeps its value.
void StepStageBgm(bool forward) {
    int32_t track = CurrentStageHeader.bgm;
    // An unknown track starts just outside the wanted end, so forward tries track 0 first and
    // backward the last track.
    if (track >= BGM_TRACK_COUNT) track = forward ? BGM_TRACK_COUNT - 1 : 0;
    for (int32_t tries = 0; tries < BGM_TRACK_COUNT; tries++) {
        track = (track + (forward ? 1 : BGM_TRACK_COUNT - 1)) % BGM_TRACK_COUNT;
        if (BgmHeard[track] != 0) {
            CurrentStageHeader.bgm = static_cast<uint8_t>(track);
            return;
        }
    }
}

// Steps one slot through free, none and the skill numbers, wrapping at both ends: 26 + 1 gives -2,
// and -2 - 1 gives 26.
void StepForcedSkill(int32_t slot, int32_t step) {
    if (slot < 0 || slot > 3) return;
    uint8_t& value = CurrentStageHeader.forcedSkills[slot];
    // Read as a signed byte, the cycle runs -2 (free), -1 (none), 0 .. 26.
    int32_t next = static_cast<int8_t>(value) + step;
    // The direction decides the landing point, which also catches stray values: 100 goes to -2 on
    // a step up and to 26 on a step down.
    if (next > SKILL_ID_LAST || next < -2) next = step > 0 ? -2 : SKILL_ID_LAST;
    // Stored as a byte again, -2 becomes 254 and -1 becomes 255.
    value = static_cast<uint8_t>(static_cast<int8_t>(next));
}

// Keeps the time within 1 to 240, so 0 is not reachable: 5 - 10 gives 240, and 235 + 10 gives 1.
void StepTargetTime(int32_t step) {
    // Widened first, so a large stored time cannot overflow when the step is added.
    int64_t time = static_cast<int64_t>(CurrentStageHeader.targetTime) + step;
    if (time <= 0) time = TARGET_TIME_MAX;
    if (time > TARGET_TIME_MAX) time = 1;
    CurrentStageHeader.targetTime = static_cast<int32_t>(time);
}

static void EnterStageText(int32_t row) {
    char* field = row == 0 ? CurrentStageHeader.name : CurrentStageHeader.author;
    // The entry opens over this frame's picture, drawn so far without the screen.
    DrawStageSettings();
    // 32 bytes at most: the field keeps its end and the author stays untouched.
    RunTextEntry(VALUE_X, StageSettingsRowY[row], STAGE_NAME_BYTES - 2, field, true);
    // Ends the string at the same limit whatever the entry left in the field.
    field[STAGE_NAME_BYTES - 2] = '\0';
}

// Reads just the keys that the current row uses, since Z and X differ by row: Z edits a text,
// previews the music or adds 10 seconds to the target.
static void HandleStageSettingsRow(int32_t row) {
    StageHeader& h = CurrentStageHeader;
    switch (row) {
    case 0:
    case 1:
        if (ReadEditorKey(SYSKEY_Z, EDITOR_KEY_ONE_SHOT)) EnterStageText(row);
        break;
    case 2: {
        bool left = ReadEditorKey(SYSKEY_LEFT, EDITOR_KEY_MENU_REPEAT);
        bool right = ReadEditorKey(SYSKEY_RIGHT, EDITOR_KEY_MENU_REPEAT);
        // Only the backward walk is done in this file; forward goes through CycleStageBackground.
        if (left) StepBackgroundBackward();
        if (right) CycleStageBackground(1);
        break;
    }
    case 3: {
        bool left = ReadEditorKey(SYSKEY_LEFT, EDITOR_KEY_MENU_REPEAT);
        bool right = ReadEditorKey(SYSKEY_RIGHT, EDITOR_KEY_MENU_REPEAT);
        bool preview = ReadEditorKey(SYSKEY_Z, EDITOR_KEY_ONE_SHOT);
        bool stop = ReadEditorKey(SYSKEY_X, EDITOR_KEY_ONE_SHOT);
        if (left) StepStageBgm(false);
        if (right) StepStageBgm(true);
        // The track has already been stepped, so a preview plays the newly chosen one. The range
        // check keeps an unknown header value away from the loader.
        if (preview && h.bgm < BGM_TRACK_COUNT) {
            LoadBgmTrack(h.bgm);
            StartBgmLoop();
        }
        // Comes after the preview, so pressing X and Z together ends with the music stopped.
        if (stop) StopSoundHandle(SoundSlots[SOUND_BGM]);
        break;
    }
    case 4:
        if (ReadLeftOrRight(EDITOR_KEY_MENU_REPEAT)) h.bombRegrowth = Flipped(h.bombRegrowth);
        break;
    case 5:
        // The stored flag means hide while the label asks about showing, so 1 is drawn as "not
        // shown".
        if (ReadLeftOrRight(EDITOR_KEY_MENU_REPEAT)) h.hideBossLife = Flipped(h.hideBossLife);
        break;
    case 6: {
        bool left = ReadEditorKey(SYSKEY_LEFT, EDITOR_KEY_FAST_REPEAT);
        bool right = ReadEditorKey(SYSKEY_RIGHT, EDITOR_KEY_FAST_REPEAT);
        bool less = ReadEditorKey(SYSKEY_X, EDITOR_KEY_FAST_REPEAT);
        bool more = ReadEditorKey(SYSKEY_Z, EDITOR_KEY_FAST_REPEAT);
        if (left) StepTargetTime(-1);
        if (right) StepTargetTime(1);
        if (less) StepTargetTime(-10);
        if (more) StepTargetTime(10);
        break;
    }
    default:
        if (row >= 7 && row <= 14) {
            // XOR changes this row's bit alone and leaves the other flags in the shared byte as
            // they were.
            if (ReadLeftOrRight(EDITOR_KEY_MENU_REPEAT)) FlagByte(FlagRows[row - 7]) ^= FlagRows[row - 7].bit;
        } else if (row >= 15 && row <= 18) {
            bool right = ReadEditorKey(SYSKEY_RIGHT, EDITOR_KEY_MENU_REPEAT);
            bool left = ReadEditorKey(SYSKEY_LEFT, EDITOR_KEY_MENU_REPEAT);
            // Rows 15 to 18 become slots 0 to 3.
            if (right) StepForcedSkill(row - 15, 1);
            if (left) StepForcedSkill(row - 15, -1);
        }
        break;
    }
}

// Handles the keys that work on every row, then passes the current row on to
// HandleStageSettingsRow.
void HandleStageSettingsInput() {
    // This switch has no row or label of its own; the dark red tint in DrawStageSettings is what
    // shows it on this screen.
    if (KeyJustPressed(EDITOR_SCAN_RIGHT_SHIFT))
        CurrentStageHeader.combatRules = CurrentStageHeader.combatRules == 1 ? 0 : 1;
    bool up = ReadEditorKey(SYSKEY_UP, EDITOR_KEY_MENU_REPEAT);
    bool down = ReadEditorKey(SYSKEY_DOWN, EDITOR_KEY_MENU_REPEAT);
    if (up) StepPaletteSelection(-1);
    if (down) StepPaletteSelection(1);
    // Returns at once, so the closing frame changes no row value. The row cursor is kept, unlike
    // in the quest settings, which go back to row 0.
    if (ReadEditorKey(SYSKEY_SPACE, EDITOR_KEY_ONE_SHOT)) {
        StageSettingsOpen = 0;
        EditorMenuFocus = 1;
        return;
    }
    // The cursor is looked up after up and down were handled, not before.
    HandleStageSettingsRow(EditorRowCursor[EDITOR_TOOL_STAGE_SETTINGS]);
}

// ---- Drawing ------------------------------------------------------------------------

static const char* FlagText(bool set) { return set ? "する" : "しない"; }

// Shows a text for the two special values and an icon for a skill; bytes from 27 up that are
// neither draw nothing.
static void DrawForcedSkill(int32_t slot, int32_t y, unsigned colour, unsigned shadow) {
    uint8_t value = CurrentStageHeader.forcedSkills[slot];
    if (value == FORCED_SKILL_FREE) {
        DrawShadowText("強制なし", VALUE_X, y, colour, shadow, ALIGN_LEFT);
    } else if (value == FORCED_SKILL_NONE) {
        DrawShadowText("スキルなし", VALUE_X, y, colour, shadow, ALIGN_LEFT);
    } else if (value <= SKILL_ID_LAST) {
        // The icon is raised by 8 to sit centred on the 16-high text line. Skill 5 is taken from y
        // 160 of the picture.
        DrawGraphicPart(VALUE_X, y - 8, 64, 32 * value, 32, 32, GraphicSlots[GRAPHIC_ITF_I], 1, 0);
    }
}

// Draws the right-hand column. The row must be within 0 to 18, because the last branch takes
// whatever is left as a skill slot.
static void DrawStageSettingsValue(int32_t row, int32_t y, unsigned colour, unsigned shadow) {
    const StageHeader& h = CurrentStageHeader;
    // One byte longer than the field, which leaves room for an end byte after a full name.
    char text[STAGE_NAME_BYTES + 1];
    switch (row) {
    case 0:
    case 1:
        CopyFieldText(text, sizeof text, row == 0 ? h.name : h.author, STAGE_NAME_BYTES);
        DrawShadowText(text, VALUE_X, y, colour, shadow, ALIGN_LEFT);
        break;
    case 2:
        if (h.backgroundSet < BACKGROUND_SET_COUNT)
            DrawShadowText(BackgroundSetNames[h.backgroundSet], VALUE_X, y, colour, shadow, ALIGN_LEFT);
        break;
    case 3:
        if (h.bgm < BGM_TRACK_COUNT) DrawShadowText(BgmTitles[h.bgm], VALUE_X, y, colour, shadow, ALIGN_LEFT);
        break;
    case 4:
        DrawShadowText(h.bombRegrowth == 1 ? "爆弾ブロックを再生する" : "爆弾ブロックを再生しない", VALUE_X, y,
                       colour, shadow, ALIGN_LEFT);
        break;
    case 5:
        DrawShadowText(h.hideBossLife == 1 ? "表示しない" : "表示する", VALUE_X, y, colour, shadow, ALIGN_LEFT);
        break;
    case 6:
        DrawNumber(h.targetTime, VALUE_X, y, NUMBER_SMALL_A, ALIGN_LEFT, 0);
        break;
    default:
        if (row >= 7 && row <= 14) {
            const FlagRow& flag = FlagRows[row - 7];
            // Makes the same choice as FlagByte, but reads through the const header.
            uint8_t bits = flag.restriction ? h.restrictions : h.excellentConditions;
            DrawShadowText(FlagText((bits & flag.bit) != 0), VALUE_X, y, colour, shadow, ALIGN_LEFT);
        } else {
            DrawForcedSkill(row - 15, y, colour, shadow);
        }
        break;
    }
}

void DrawStageSettings() {
    // Lets the caller draw without checking, and lets EnterStageText draw this screen ahead of its
    // text entry.
    if (StageSettingsOpen != 1) return;
    unsigned dim = CurrentStageHeader.combatRules == 1 ? MakeColorValue(64, 0, 0) : MakeColorValue(0, 0, 0);
    // The blend mode is shared drawing state: it must be put back after the rectangle, or the
    // labels and values would be drawn half transparent too.
    SetBlendMode(BLEND_ALPHA, 124);
    DrawRectangle(0, 0, 640, 448, dim, 1);
    SetBlendMode(BLEND_NONE, 0);
    const unsigned white = MakeColorValue(255, 255, 255);
    const unsigned cyan = MakeColorValue(0, 255, 255);
    const unsigned black = MakeColorValue(0, 0, 0);
    const int32_t chosen = EditorRowCursor[EDITOR_TOOL_STAGE_SETTINGS];
    for (int32_t row = 0; row < STAGE_SETTINGS_ROWS; row++) {
        const int32_t y = StageSettingsRowY[row];
        const unsigned colour = row == chosen ? cyan : white;
        DrawShadowText(StageSettingsLabels[row], LABEL_X, y, colour, black, ALIGN_LEFT);
        DrawStageSettingsValue(row, y, colour, black);
    }
}

