// Bound actions and raw key edges. Every entry keeps its own counters, which
// move at each read: an entry is read once per frame for the counts to be frames.
#include "shell/input.h"

#include "platform/kit.h"

#define ENTRY_DEFAULT {0, 0, 0, 0, 57, 16}
#define ROW_DEFAULT                                                                      \
    {ENTRY_DEFAULT, ENTRY_DEFAULT, ENTRY_DEFAULT, ENTRY_DEFAULT, ENTRY_DEFAULT,          \
     ENTRY_DEFAULT, ENTRY_DEFAULT, ENTRY_DEFAULT, ENTRY_DEFAULT, ENTRY_DEFAULT,          \
     ENTRY_DEFAULT, ENTRY_DEFAULT, ENTRY_DEFAULT}

// Until the bindings are applied every entry answers to space and button 1.
ActionInput ActionInputs[2][CONTROL_ACTION_COUNT] = {ROW_DEFAULT, ROW_DEFAULT};
ActionInput SystemKeys[SYSTEM_KEY_COUNT] = {
    ENTRY_DEFAULT, ENTRY_DEFAULT, ENTRY_DEFAULT, ENTRY_DEFAULT, ENTRY_DEFAULT,
    ENTRY_DEFAULT, ENTRY_DEFAULT, ENTRY_DEFAULT, ENTRY_DEFAULT, ENTRY_DEFAULT,
    ENTRY_DEFAULT, ENTRY_DEFAULT, ENTRY_DEFAULT, ENTRY_DEFAULT};
#undef ROW_DEFAULT
#undef ENTRY_DEFAULT

const int32_t SystemKeyCodes[SYSTEM_KEY_COUNT] = {200, 208, 203, 205, 44, 45, 46,
                                                  47,  30,  31,  32,  33, 16, 57};

// Up and jump share a key and a pad direction.
const int32_t DefaultKeyboardBindings[2][BINDING_SLOT_COUNT] = {
    {200, 208, 203, 205, 200, 44, 45, 46, 57},   // arrows, Z, X, C, space
    {23, 37, 36, 38, 23, 16, 17, 18, 28},        // I, K, J, L, Q, W, E, enter
};
const int32_t DefaultPadBindings[BINDING_SLOT_COUNT] = {8, 1, 2, 4, 8, 16, 32, 64, 128};

int32_t KeyboardBindings[2][BINDING_SLOT_COUNT];
int32_t PadBindings[2][BINDING_SLOT_COUNT];
int32_t KeyRepeatDelay = 12;
int32_t KeyRepeatInterval;
uint8_t KeyPressCounters[256];
uint8_t PadButtonCounters[14];

static void CountUp(uint8_t& counter) {
    if (counter < 255) counter++;
}

// The shared rule of bound actions and system keys, once "down" is known.
static bool ReadEntry(ActionInput& entry, bool down, int32_t interval, int32_t delay) {
    if (down) {
        CountUp(entry.held);
        CountUp(entry.hold);
    } else {
        entry.held = 0;
        entry.hold = 0;
        entry.repeat = 0;
        entry.locked = 0;
    }
    if (entry.locked != 0) return false;
    if (interval == -1) {
        if (entry.held != 1) return false;
        entry.locked = 1;
        return true;
    }
    if (entry.held == 1) return true;
    if (entry.held == 0) return false;
    if (entry.hold < delay) return false;
    if (entry.repeat >= interval) {
        entry.repeat = 0;
        return true;
    }
    CountUp(entry.repeat);
    return false;
}

bool ReadActionInput(int32_t player, int32_t action, int32_t interval, int32_t delay) {
    if (player < 0 || player > 1 || action < 0 || action >= CONTROL_ACTION_COUNT) return false;
    int bits = GetJoypadState(player + 1);
    ActionInput& entry = ActionInputs[player][action];
    bool down = IsKeyDown(entry.keyCode) == 1 || (bits & entry.padMask) != 0;
    return ReadEntry(entry, down, interval, delay);
}

void LockActionInputs() {
    for (auto& row : ActionInputs)
        for (ActionInput& entry : row) entry.locked = 1;
}

bool ReadSystemKey(int32_t key, int32_t interval, int32_t delay) {
    if (key < 0 || key >= SYSTEM_KEY_COUNT) return false;
    ActionInput& entry = SystemKeys[key];
    return ReadEntry(entry, IsKeyDown(entry.keyCode) == 1, interval, delay);
}

void LockSystemKeys() {
    for (ActionInput& entry : SystemKeys) entry.locked = 1;
}

// A rising edge on a 0 (up) / 1 (first frame) / 2 (held) counter.
static bool CountEdge(uint8_t& counter, bool down) {
    if (!down) {
        counter = 0;
        return false;
    }
    if (counter < 2) counter++;
    return counter == 1;
}

bool KeyJustPressed(int32_t code) {
    if (code < 0 || code > 255) return false;   // codes from the control file may be anything
    unsigned char states[256];
    GetAllKeyStates(states);
    return CountEdge(KeyPressCounters[code], states[code] == 1);
}

void MarkHeldKeysSeen() {
    unsigned char states[256];
    GetAllKeyStates(states);
    for (int code = 0; code < 256; code++)
        if (states[code] == 1) KeyPressCounters[code] = 2;
}

// Bit 2 -> 1, 4 -> 2, ... 8192 -> 13; bit 1 and any other value share counter 0.
static int PadCounterIndex(int32_t bit) {
    for (int i = 1; i <= 13; i++)
        if (bit == (1 << i)) return i;
    return 0;
}

bool PadButtonJustPressed(int32_t pad, int32_t bit) {
    return CountEdge(PadButtonCounters[PadCounterIndex(bit)], (GetJoypadState(pad) & bit) != 0);
}
