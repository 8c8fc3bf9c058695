// Keys, joypads and the bound actions every screen reads.
#pragma once
#include <cstdint>

struct ActionInput {
    uint8_t held;      // frames down, counted at each read, held at 255
    uint8_t hold;      // frames toward the repeat delay, held at 255
    uint8_t repeat;    // frames toward the next auto-repeat, held at 255
    uint8_t locked;    // 1: reports nothing until released
    int32_t keyCode;   // DirectInput key code
    int32_t padMask;   // joypad bits that also count as down (actions only)
};

enum ControlAction : int32_t {
    CONTROL_UP = 0,
    CONTROL_DOWN = 1,
    CONTROL_LEFT = 2,
    CONTROL_RIGHT = 3,
    CONTROL_BLOCK = 4,     // also menu decide
    CONTROL_SKILL = 5,     // also menu cancel
    CONTROL_SEAL = 6,
    CONTROL_JUMP = 7,
    CONTROL_EXTRA_1 = 8,
    CONTROL_EXTRA_2 = 9,
    CONTROL_EXTRA_3 = 10,
    CONTROL_EXTRA_4 = 11,
    CONTROL_PAUSE = 12,
};
constexpr int CONTROL_ACTION_COUNT = 13;

enum BindingSlot : int32_t {
    BIND_UP = 0,
    BIND_DOWN = 1,
    BIND_LEFT = 2,
    BIND_RIGHT = 3,
    BIND_JUMP = 4,
    BIND_BLOCK = 5,
    BIND_SKILL = 6,
    BIND_SEAL = 7,
    BIND_PAUSE = 8,
};
constexpr int BINDING_SLOT_COUNT = 9;

enum SystemKey : int32_t {
    SYSKEY_UP = 0,
    SYSKEY_DOWN = 1,
    SYSKEY_LEFT = 2,
    SYSKEY_RIGHT = 3,
    SYSKEY_Z = 4,
    SYSKEY_X = 5,
    SYSKEY_C = 6,
    SYSKEY_V = 7,
    SYSKEY_A = 8,
    SYSKEY_S = 9,
    SYSKEY_D = 10,
    SYSKEY_F = 11,
    SYSKEY_Q = 12,
    SYSKEY_SPACE = 13,
};
constexpr int SYSTEM_KEY_COUNT = 14;

extern ActionInput ActionInputs[2][CONTROL_ACTION_COUNT];   // player 0 reads pad 1, player 1 pad 2
extern ActionInput SystemKeys[SYSTEM_KEY_COUNT];             // keyboard only
extern const int32_t SystemKeyCodes[SYSTEM_KEY_COUNT];
extern int32_t KeyboardBindings[2][BINDING_SLOT_COUNT];      // key codes (control file)
extern int32_t PadBindings[2][BINDING_SLOT_COUNT];           // joypad masks (control file)
extern const int32_t DefaultKeyboardBindings[2][BINDING_SLOT_COUNT];
extern const int32_t DefaultPadBindings[BINDING_SLOT_COUNT]; // the same for both players
extern int32_t KeyRepeatDelay;      // hold frames before auto-repeat (12)
extern int32_t KeyRepeatInterval;   // menu cursor repeat interval (2: every 3rd frame)
extern uint8_t KeyPressCounters[256];
extern uint8_t PadButtonCounters[14];

// interval -1: once per press; otherwise fires on the press and, after delay
// frames, every interval + 1 frames. Read each entry once per frame.
bool ReadActionInput(int32_t player, int32_t action, int32_t interval, int32_t delay);
void LockActionInputs();
bool ReadSystemKey(int32_t key, int32_t interval, int32_t delay);
void LockSystemKeys();
bool KeyJustPressed(int32_t code);                 // code 0..255; others are never pressed
// After a modal (dialog, text entry): the keys down now are not just pressed later.
void MarkHeldKeysSeen();
bool PadButtonJustPressed(int32_t pad, int32_t bit);
