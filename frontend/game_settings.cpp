// The game-settings tab of the selection screens: four rows of saved settings
// that offer only what the shop has sold, and on the simple stage select a row
// that erases the simple-mode records. Also the input dispatch of both overlays.
#include "frontend/game_settings.h"

#include "files/stage_list.h"
#include "frontend/player_setup.h"
#include "platform/kit.h"
#include "play/run_state.h"
#include "progress/saved_state.h"
#include "progress/stage_records.h"
#include "shell/drawing.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/sound.h"

// Runs a settings overlay in two modes told apart by OverlayFocus[0]: at 0 the up and down keys
// choose a row, at 1 the left and right keys change the value of the chosen row. Values are
// written to the saved settings at once, so leaving a row only drops the focus and undoes nothing.
// Changing the player count or difficulty also rebuilds the stage list and moves its index off
// entries that have closed. Drawing reads the same cursor and focus, so the highlight and arrows
// follow the input.
uint8_t GameSettingsOpen;
uint8_t GameSettingsCursor;
uint8_t PlayerSetupOpen;
uint8_t PlayerSetupPage[2];
uint8_t OverlayFocus[2];

namespace {

constexpr int32_t LABEL_X = 180;
constexpr int32_t VALUE_X = 480;
// The fifth row is drawn apart at y 288, which continues the same spacing of 56.
constexpr int32_t ROW_Y[4] = {64, 120, 176, 232};

const char* const PlayerCountTexts[2] = {"１人", "２人"};
const char* const DifficultyTexts[3] = {"ＮＯＲＭＡＬ", "ＨＡＲＤ", "ＶＥＲＹ＿ＨＡＲＤ"};
const char* const SpeedTexts[4] = {"のんびり", "さくさく", "高速", "超速"};
const char* const NightmareTexts[2] = {"ＯＦＦ", "ＯＮ"};
const char* const ClearDataText =
    "クリアデータの初期化を行うと、シンプルモードの全てのステージのプレイ状↓"
    "況と受賞状況を初期化します。↓"
    "本当によろしければ、この状態でコントロール＋Ｄキーを押してください。";

bool OnSimpleStageSelect() {
    return ScreenMode == SCREEN_STAGE_SELECT && GameType == GAME_SIMPLE;
}

// The clear-data row is the last one, so leaving it out of the count is enough to keep the cursor
// from reaching it.
int32_t SettingsRowCount() {
    return OnSimpleStageSelect() ? 5 : 4;
}

void PlayChange() {
    QueueSound(SOUND_SE_SELECT2, 100);
}

// After the list was rebuilt: a cursor on an entry that closed moves down the
// list to the nearest open one (the open entries run from index 0), else to 0.
void KeepStageListIndexSelectable() {
    // With an empty list there is nothing to move to, and the index is left as it is.
    if (StageListCount <= 0) return;
    if (StageListIndex >= 0 && StageListIndex < STAGE_LIST_SIZE &&
        StageSelectEntries[StageListIndex].selectable)
        return;
    // An index past the end starts from the last entry; a negative one skips the loop and becomes
    // 0. With entries 0 to 4 open, index 9 ends on 4.
    int32_t i = StageListIndex >= STAGE_LIST_SIZE ? STAGE_LIST_SIZE - 1 : StageListIndex;
    for (; i >= 0; i--) {
        if (StageSelectEntries[i].selectable) break;
    }
    StageListIndex = i < 0 ? 0 : i;
}

// Call this after the setting has changed: the index is checked against the selectable flags of
// the new list.
void RebuildStageList() {
    BuildStageSelectList();
    KeepStageListIndexSelectable();
}

// The next level round the ring (the one before with `previous`) that is owned;
// level 0 always is.
int32_t NextOwnedLevel(int32_t level, const bool* owned, int32_t count, bool previous) {
    for (int32_t step = 0; step < count; step++) {
        // Adding count - 1 is a step back that never goes negative: from level 0 of 3 it gives 2.
        // Levels not owned are stepped over, so with only 0 and 2 owned, going forward from 0 also
        // gives 2. After count steps the search is back at its start, so with level 0 alone it
        // stays there.
        level = (level + (previous ? count - 1 : 1)) % count;
        if (owned[level]) break;
    }
    return level;
}

void EnterSettingsRow() {
    // The player count is fixed in battle mode, and nightmare can't be entered before it is owned.
    // Difficulty and speed need no test here because their lowest level is open to everyone.
    const bool refused = (GameSettingsCursor == SETTINGS_PLAYERS && GameType == GAME_BATTLE) ||
                         (GameSettingsCursor == SETTINGS_NIGHTMARE && !IsSpecialItemOwned(SPECIAL_NIGHTMARE));
    if (refused) {
        QueueSound(SOUND_SE_CANCEL, 100);
        return;
    }
    // From the next call on, input goes to EditSettingsRow instead of BrowseSettings.
    OverlayFocus[0] = 1;
    QueueSound(SOUND_SE_DECIDE, 100);
}

void BrowseSettings() {
    if (ReadActionInput(0, CONTROL_UP, KeyRepeatInterval, KeyRepeatDelay)) MoveGameSettingsCursor(true);
    if (ReadActionInput(0, CONTROL_DOWN, KeyRepeatInterval, KeyRepeatDelay)) MoveGameSettingsCursor(false);
    // Entered with repeat and left one-shot, so a held decide never flips back out.
    if (ReadActionInput(0, CONTROL_BLOCK, KeyRepeatInterval, KeyRepeatDelay)) EnterSettingsRow();
}

bool ReadLeft() {
    return ReadActionInput(0, CONTROL_LEFT, KeyRepeatInterval, KeyRepeatDelay);
}

bool ReadRight() {
    return ReadActionInput(0, CONTROL_RIGHT, KeyRepeatInterval, KeyRepeatDelay);
}

void EditSettingsRow() {
    switch (GameSettingsCursor) {
    case SETTINGS_PLAYERS:
        // With two values both directions mean the same. If left fires, right is not read, so
        // pressing both still toggles once.
        if (ReadLeft() || ReadRight()) TogglePlayerCount();
        break;
    case SETTINGS_DIFFICULTY:
        if (ReadLeft()) CycleDifficulty(true);
        if (ReadRight()) CycleDifficulty(false);
        break;
    case SETTINGS_SPEED:
        if (ReadLeft()) CycleGameSpeed(true);
        if (ReadRight()) CycleGameSpeed(false);
        break;
    case SETTINGS_NIGHTMARE:
        // Each key is read on its own and toggles once when it fires.
        if (ReadLeft()) ToggleNightmareMode();
        if (ReadRight()) ToggleNightmareMode();
        break;
    case SETTINGS_CLEAR_DATA:
        // Both keys must be down while the row is being edited, which is also when the warning
        // text is shown.
        if (OnSimpleStageSelect() && IsKeyDown(KEY_LEFT_CONTROL) == 1 && IsKeyDown(KEY_D) == 1) {
            ResetAllStageRecords();
            BuildStageSelectList();
            QueueSound(SOUND_SE_SHINING, 100);
            // Dropping the focus ends the edit, so keys that are still held don't erase again on
            // the next frame.
            OverlayFocus[0] = 0;
            // Skips the leave check below, which could add the cancel sound to this one.
            return;
        }
        break;
    default:
        break;
    }
    // Either button just leaves the row. This is read after the value keys, so a change made in
    // the same frame is kept.
    if (ReadActionInput(0, CONTROL_BLOCK, -1, KeyRepeatDelay) || ReadActionInput(0, CONTROL_SKILL, -1, KeyRepeatDelay)) {
        OverlayFocus[0] = 0;
        QueueSound(SOUND_SE_CANCEL, 100);
    }
}

void HandleGameSettingsInput() {
    if (OverlayFocus[0] == 0) {
        BrowseSettings();
    } else {
        EditSettingsRow();
    }
}

// A stored value outside its table is shown as a default (normal, brisk, one player, off) without
// being corrected. The clear-data row is never asked for here, as the drawing loop stops at row 3.
const char* SettingValueText(int32_t row) {
    switch (row) {
    case SETTINGS_PLAYERS: return PlayerCountTexts[PlayerCount == 2 ? 1 : 0];
    case SETTINGS_DIFFICULTY: return Difficulty < 3 ? DifficultyTexts[Difficulty] : DifficultyTexts[0];
    case SETTINGS_SPEED: return GameSpeed < 4 ? SpeedTexts[GameSpeed] : SpeedTexts[SPEED_BRISK];
    default: return NightmareTexts[NightmareMode == 1 ? 1 : 0];
    }
}

const char* SettingLabelText(int32_t row) {
    switch (row) {
    case SETTINGS_PLAYERS: return "プレイヤー";
    case SETTINGS_DIFFICULTY: return "難易度";
    case SETTINGS_SPEED: return "ゲームスピード";
    // The name stays hidden until nightmare is owned, matching the refusal in EnterSettingsRow.
    default: return IsSpecialItemOwned(SPECIAL_NIGHTMARE) ? "ナイトメアモード" : "？？？？？？";
    }
}

void DrawSettingText(int32_t x, int32_t y, const char* text, bool selected, int32_t bob) {
    const int32_t font = GraphicSlots[selected ? GRAPHIC_FONT_P : GRAPHIC_FONT_B];
    DrawBitmapText(x, selected ? y + bob : y, font, text, ALIGN_CENTRE, 255, -1);
}

}  // namespace

// If both overlays were flagged open, only the settings would receive input.
void HandleOverlayInput() {
    if (GameSettingsOpen == 1) {
        HandleGameSettingsInput();
    } else if (PlayerSetupOpen == 1) {
        HandlePlayerSetupInput();
    }
}

void MoveGameSettingsCursor(bool up) {
    const int32_t last = SettingsRowCount() - 1;
    // Kept signed until the wrap is done, so that going up from row 0 is seen as -1 and becomes
    // the last row.
    int32_t row = GameSettingsCursor + (up ? -1 : 1);
    if (row < 0) row = last;
    if (row > last) row = 0;
    GameSettingsCursor = static_cast<uint8_t>(row);
    PlayChange();
}

void TogglePlayerCount() {
    if (IsSpecialItemOwned(SPECIAL_TWO_PLAYERS)) {
        PlayerCount = PlayerCount == 2 ? 1 : 2;
    } else {
        // Without the two-player item the count is forced to 1, and the change sound plays all the
        // same.
        PlayerCount = 1;
    }
    PlayChange();
    // The open simple stages depend on the player count, as on the difficulty.
    RebuildStageList();
    EndlessVariant = 0;   // the endless towers differ by player count
}

void CycleDifficulty(bool previous) {
    // The order must match the values of Difficulty, because the index of an entry is what gets
    // stored.
    const bool owned[3] = {true, IsSpecialItemOwned(SPECIAL_HARD), IsSpecialItemOwned(SPECIAL_VERY_HARD)};
    Difficulty = static_cast<uint8_t>(NextOwnedLevel(Difficulty, owned, 3, previous));
    PlayChange();
    RebuildStageList();
}

void CycleGameSpeed(bool previous) {
    // The two slowest speeds are free. Unlike difficulty, a new speed does not rebuild the stage
    // list.
    const bool owned[4] = {true, true, IsSpecialItemOwned(SPECIAL_SPEED_HIGH), IsSpecialItemOwned(SPECIAL_SPEED_ULTRA)};
    GameSpeed = static_cast<uint8_t>(NextOwnedLevel(GameSpeed, owned, 4, previous));
    PlayChange();
}

// Does not test ownership itself; EnterSettingsRow keeps the row closed until the item is owned.
void ToggleNightmareMode() {
    NightmareMode = NightmareMode == 1 ? 0 : 1;
    PlayChange();
}

void DrawGameSettingsOverlay() {
    if (GameSettingsOpen != 1) return;
    const bool editing = OverlayFocus[0] == 1;
    // Only a row being edited bobs. The mask keeps the table index within 0 to 15, whatever the
    // counter has reached.
    const int32_t bob = editing ? BobOffsets[UiBobIndex & 15] : 0;
    for (int32_t row = 0; row < 4; row++) {
        const bool selected = row == GameSettingsCursor;
        DrawSettingText(LABEL_X, ROW_Y[row], SettingLabelText(row), selected, bob);
        DrawSettingText(VALUE_X, ROW_Y[row], SettingValueText(row), selected, bob);
        if (selected && editing) {
            const int32_t sheet = GraphicSlots[GRAPHIC_ITF_02];
            // The arrows take the offset with opposite signs, so they move apart and together: an
            // offset of 3 puts them at 349 and 587.
            DrawGraphicPart(352 - bob, ROW_Y[row] + 4, 440, 48, 16, 24, sheet, 1, 0);
            DrawGraphicPart(584 + bob, ROW_Y[row] + 4, 456, 48, 16, 24, sheet, 1, 0);
        }
    }
    if (!OnSimpleStageSelect()) return;
    const bool clearSelected = GameSettingsCursor == SETTINGS_CLEAR_DATA;
    DrawSettingText(320, 288, "クリアデータ初期化", clearSelected, bob);
    // The warning appears once the row is entered, not when the cursor merely rests on it.
    if (clearSelected && editing) {
        DrawWindowFrame(16, 340, 73, 8, WINDOW_BROWN);
        DrawTypewriterText(40, 356, ClearDataText, 16, MakeColorValue(255, 255, 255), "↓", -1, 0);
    }
}
