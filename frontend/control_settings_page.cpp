// The control-settings pages of the museum.
#include "frontend/control_settings_page.h"

#include <cstring>

#include "files/save_file.h"
#include "frontend/museum.h"
#include "platform/kit.h"
#include "shell/control_settings.h"
#include "shell/drawing.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/sound.h"

// Shows one player's bindings for the keyboard or the joypad and lets that player replace them one
// at a time. HandleControlSettingsInput has two states, told apart by ControlCaptureActive: while
// browsing it moves the cursor, switches the player, resets to defaults or begins a capture, and
// while capturing it only waits for a key or button. A capture writes straight into the binding
// tables, and ApplyControlSettings has to follow before the change counts. The control file is
// written only when SPACE leaves the page. DrawControlSettings reads the same state and changes
// none of it.
int32_t ControlPlayer;
int32_t ControlActionCursor;
uint8_t ControlCaptureActive;
uint8_t PadCaptureCounters[PAD_CAPTURE_BITS];

// The capturable keys in the order they are tested and named.
const int32_t CapturableKeys[CAPTURABLE_KEY_COUNT] = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,
    28, 57, 42, 54, 29, 15, 200, 208, 205, 203, 14, 211, 82, 79, 80, 81, 75, 76, 77, 71, 72, 73,
};

namespace {

constexpr int32_t KEY_LEFT_CTRL = 0x1D;
constexpr int32_t KEY_D = 0x20;
constexpr int32_t KEY_ENTER = 0x1C;
constexpr int32_t KEY_SPACE = 0x39;

// Runs parallel to CapturableKeys: the name at index i belongs to the code at index i. A key added
// to or moved in one list needs the same change in the other, or KeyName shows the wrong name.
const char* const KEY_NAMES[CAPTURABLE_KEY_COUNT] = {
    "Ａ", "Ｂ", "Ｃ", "Ｄ", "Ｅ", "Ｆ", "Ｇ", "Ｈ", "Ｉ", "Ｊ", "Ｋ", "Ｌ", "Ｍ", "Ｎ", "Ｏ", "Ｐ", "Ｑ", "Ｒ", "Ｓ", "Ｔ",
    "Ｕ", "Ｖ", "Ｗ", "Ｘ", "Ｙ", "Ｚ", "ＥＮＴＥＲ", "ＳＰＡＣＥ", "Ｌ＿ＳＨＩＦＴ", "Ｒ＿ＳＨＩＦＴ", "ＣＯＮＴＲＯＬ",
    "ＴＡＢ", "ＵＰ", "ＤＯＷＮ", "ＲＩＧＨＴ", "ＬＥＦＴ", "ＢＡＣＫ", "ＤＥＬＥＴＥ", "テンキー０", "テンキー１",
    "テンキー２", "テンキー３", "テンキー４", "テンキー５", "テンキー６", "テンキー７", "テンキー８", "テンキー９",
};

struct PadName {
    int32_t mask;
    const char* name;
};
// Each entry is a single bit. PadButtonName compares the whole mask, so a binding with two bits
// set would show as unknown.
const PadName PAD_NAMES[] = {
    {1, "パッドＤＯＷＮ"}, {2, "パッドＬＥＦＴ"}, {4, "パッドＲＩＧＨＴ"}, {8, "パッドＵＰ"}, {16, "ボタン１"},
    {32, "ボタン２"},      {64, "ボタン３"},      {128, "ボタン４"},        {256, "ボタン５"},  {512, "ボタン６"},
    {1024, "ボタン７"},    {2048, "ボタン８"},    {4096, "スタートボタン"},
};

const char* const ROW_LABELS[BINDING_SLOT_COUNT] = {"うえ",     "した",   "ひだり", "みぎ",          "ジャンプ",
                                                     "ブロック", "スキル", "シール", "ポーズメニュー"};

// The buttons the shared pad counters test, in capture order.
const int32_t PAD_EDGE_BITS[8] = {8, 1, 4, 2, 16, 32, 64, 128};
// These five bits are read from the raw pad state, and the new press is found with
// PadCaptureCounters, index for index.
const int32_t PAD_OWN_BITS[PAD_CAPTURE_BITS] = {256, 512, 1024, 2048, 4096};

const char HELP_CAPTURING[] = "この操作に割り当てたいキーを押してください。　　　　　　　　　　　　　↓↓一部割り当てることのできないキーもあります。";
const char HELP_BROWSING[] = "矢印キーで選択、ＥＮＴＥＲを押すと設定を開始します。↓↓ＳＰＡＣＥで設定を終えて前の画面に戻ります。↓↓コントロール＋Ｄを押すとキーの割り当ての設定を初期化します。";

// The mask keeps the index within 0 to 15 however far UiBobIndex has counted.
int32_t Bob() { return BobOffsets[UiBobIndex & 15]; }

void Ask(int32_t sound) { QueueSound(sound, 100); }

bool ValidPlayer() { return ControlPlayer == 0 || ControlPlayer == 1; }
bool ValidSlot() { return ControlActionCursor >= 0 && ControlActionCursor < BINDING_SLOT_COUNT; }

}  // namespace

const char* KeyName(int32_t code) {
    for (int32_t i = 0; i < CAPTURABLE_KEY_COUNT; i++)
        if (CapturableKeys[i] == code) return KEY_NAMES[i];
    return "？？？";
}

const char* PadButtonName(int32_t mask) {
    for (const PadName& p : PAD_NAMES)
        if (p.mask == mask) return p.name;
    return "？？？";
}

bool CaptureKeyForAction(int32_t player, int32_t slot) {
    if (player < 0 || player > 1 || slot < 0 || slot >= BINDING_SLOT_COUNT) return false;
    // If two keys go down together, the one earlier in the list wins. With no new press the old
    // binding stays and the capture goes on waiting.
    for (int32_t code : CapturableKeys) {
        if (!KeyJustPressed(code)) continue;
        KeyboardBindings[player][slot] = code;
        return true;
    }
    return false;
}

bool CapturePadButtonForAction(int32_t player, int32_t slot) {
    if (player < 0 || player > 1 || slot < 0 || slot >= BINDING_SLOT_COUNT) return false;
    // Joypads are numbered from 1, so player index 0 reads pad 1 and index 1 reads pad 2.
    const int32_t pad = player + 1;
    for (int32_t bit : PAD_EDGE_BITS) {
        if (!PadButtonJustPressed(pad, bit)) continue;
        PadBindings[player][slot] = bit;
        return true;
    }
    const int32_t state = GetJoypadState(pad);
    for (int32_t i = 0; i < PAD_CAPTURE_BITS; i++) {
        uint8_t& counter = PadCaptureCounters[i];
        if ((state & PAD_OWN_BITS[i]) == 0) {
            counter = 0;
            continue;
        }
        // The counter tells a new press from a held one: 0 while up, 1 on the first poll that
        // finds the button down, then 2 until it is let go. Only the 1 is taken, so holding a
        // button cannot bind it again on every call.
        if (counter < 2) counter++;
        if (counter != 1) continue;
        PadBindings[player][slot] = PAD_OWN_BITS[i];
        return true;
    }
    return false;
}

void SwitchControlPlayer() {
    // Anything other than 1 counts as player 0, so the result is 0 or 1 even from a stray value.
    // With just two players, left and right can share this.
    ControlPlayer = 1 - (ControlPlayer == 1 ? 1 : 0);
    Ask(SOUND_SE_SELECT);
}

void MoveControlCursor(int32_t dir) {
    ControlActionCursor += dir == 0 ? 1 : -1;
    // Wraps at both ends: down from slot 8 gives 9 and becomes 0, up from slot 0 gives -1 and
    // becomes 8.
    if (ControlActionCursor > BINDING_SLOT_COUNT - 1) ControlActionCursor = 0;
    if (ControlActionCursor < 0) ControlActionCursor = BINDING_SLOT_COUNT - 1;
    Ask(SOUND_SE_SELECT);
}

void ResetKeyboardDefaults(int32_t player) {
    if (player < 0 || player > 1) return;
    // The size is that of one player's row, so the other player's bindings stay as they are.
    std::memcpy(KeyboardBindings[player], DefaultKeyboardBindings[player], sizeof KeyboardBindings[player]);
    ApplyControlSettings();
}

void ResetPadDefaults(int32_t player) {
    if (player < 0 || player > 1) return;
    // Both players get the same joypad defaults, while the keyboard has a set for each player.
    std::memcpy(PadBindings[player], DefaultPadBindings, sizeof PadBindings[player]);
    ApplyControlSettings();
}

void HandleControlSettingsInput(bool padPage) {
    // Both indexes are put back in range before anything uses them, as they are globals that other
    // code can set.
    if (!ValidPlayer()) ControlPlayer = 0;
    if (!ValidSlot()) ControlActionCursor = 0;
    if (ControlCaptureActive == 1) {
        // A joypad pulled out while its capture waits would leave only Esc, which
        // quits without saving: the capture ends instead.
        if (padPage && GetJoypadCount() < ControlPlayer + 1) {
            ControlCaptureActive = 0;
            Ask(SOUND_SE_CANCEL);
            return;
        }
        const bool taken = padPage ? CapturePadButtonForAction(ControlPlayer, ControlActionCursor)
                                   : CaptureKeyForAction(ControlPlayer, ControlActionCursor);
        if (!taken) return;
        ApplyControlSettings();
        Ask(SOUND_SE_DECIDE);
        ControlCaptureActive = 0;
        // The key just bound is still down and may now be one of the actions read below, so the
        // inputs are locked once the new bindings are in force.
        LockActionInputs();
        return;
    }
    // Reached only outside a capture, so while one waits, CONTROL and D can be bound like other
    // keys.
    if (IsKeyDown(KEY_LEFT_CTRL) == 1 && KeyJustPressed(KEY_D)) {
        if (padPage) ResetPadDefaults(ControlPlayer);
        else ResetKeyboardDefaults(ControlPlayer);
        Ask(SOUND_SE_CANCEL);
    }
    // The first player's actions steer the page whichever player's bindings are shown.
    if (ReadActionInput(0, CONTROL_LEFT, KeyRepeatInterval, KeyRepeatDelay)) SwitchControlPlayer();
    if (ReadActionInput(0, CONTROL_RIGHT, KeyRepeatInterval, KeyRepeatDelay)) SwitchControlPlayer();
    if (ReadActionInput(0, CONTROL_UP, KeyRepeatInterval, KeyRepeatDelay)) MoveControlCursor(1);
    if (ReadActionInput(0, CONTROL_DOWN, KeyRepeatInterval, KeyRepeatDelay)) MoveControlCursor(0);
    // ENTER and SPACE are read as fixed keys, not through the bindings, so they keep working
    // however the actions are bound.
    if (KeyJustPressed(KEY_ENTER)) {
        // The second player is refused at once without a second pad. The first player without a
        // pad does enter the capture, and the count check above ends it on the next call.
        if (padPage && ControlPlayer == 1 && GetJoypadCount() < 2) {
            Ask(SOUND_SE_CANCEL);
        } else {
            ControlCaptureActive = 1;
            Ask(SOUND_SE_DECIDE);
        }
    }
    if (KeyJustPressed(KEY_SPACE)) {
        // Hands the input back to the museum's list. Resets and captures made until now were in
        // force but not yet in the file.
        MuseumListActive = 1;
        SaveControlData();
        Ask(SOUND_SE_DECIDE);
    }
}

void DrawControlSettings() {
    const bool padPage = MuseumCursor == MUSEUM_PAD_CONFIG;
    const int32_t player = ControlPlayer == 1 ? 1 : 0;
    const int32_t b = Bob();
    DrawBitmapText(132, 188, GraphicSlots[GRAPHIC_FONT_B], player == 0 ? "プレイヤー＿１" : "プレイヤー＿２", ALIGN_CENTRE,
                   255, -1);
    DrawGraphicPart(22 + b, 196, 440, 48, 16, 24, GraphicSlots[GRAPHIC_ITF_02], 1, 0);
    DrawGraphicPart(230 - b, 196, 456, 48, 16, 24, GraphicSlots[GRAPHIC_ITF_02], 1, 0);
    for (int32_t i = 0; i < BINDING_SLOT_COUNT; i++) {
        const bool current = i == ControlActionCursor;
        const int32_t font = GraphicSlots[current ? GRAPHIC_FONT_P : GRAPHIC_FONT_B];
        // The chosen row bobs only while its capture waits, which tells the two states apart on
        // the screen.
        const int32_t y = 12 + 40 * i - (current && ControlCaptureActive ? b : 0);
        const char* name = padPage ? PadButtonName(PadBindings[player][i]) : KeyName(KeyboardBindings[player][i]);
        DrawBitmapText(272, y, font, ROW_LABELS[i], ALIGN_LEFT, 255, -1);
        DrawBitmapText(600, y, font, name, ALIGN_RIGHT, 255, -1);
    }
    SetBlendMode(BLEND_ALPHA, 127);
    DrawRectangle(20, 374, 620, 472, MakeColorValue(0, 0, 0), 1);
    // Blending goes back to normal before the help text, or the text would be as see-through as
    // the box behind it.
    SetBlendMode(BLEND_NONE, 0);
    DrawTypewriterText(40, 384, ControlCaptureActive ? HELP_CAPTURING : HELP_BROWSING, 16, MakeColorValue(255, 255, 255),
                       "↓", -1, 0);
}
