// The museum's two control-settings pages: each player's nine bindings by
// name, captured anew from a key or a joypad button, saved to the control file.
#pragma once
#include <cstdint>

constexpr int32_t CAPTURABLE_KEY_COUNT = 48;
constexpr int32_t PAD_CAPTURE_BITS = 5;   // 256..4096, counted by the page itself

extern int32_t ControlPlayer;        // 0 or 1: whose bindings are shown
extern int32_t ControlActionCursor;  // 0..8, a BindingSlot
extern uint8_t ControlCaptureActive; // 1 while waiting for a key or button
extern uint8_t PadCaptureCounters[PAD_CAPTURE_BITS];

extern const int32_t CapturableKeys[CAPTURABLE_KEY_COUNT];

// The page of MuseumCursor (the keyboard or the joypad page).
void DrawControlSettings();
// The page's keys, read by the museum's input while the page is open.
void HandleControlSettingsInput(bool padPage);
bool CaptureKeyForAction(int32_t player, int32_t slot);
bool CapturePadButtonForAction(int32_t player, int32_t slot);
void SwitchControlPlayer();
void MoveControlCursor(int32_t dir);   // 0 down, other up
void ResetKeyboardDefaults(int32_t player);
void ResetPadDefaults(int32_t player);
// The names the pages show; "？？？" for anything else.
const char* KeyName(int32_t code);
const char* PadButtonName(int32_t mask);
