// The binding tables put into the bound actions.
#include "shell/control_settings.h"

#include "shell/input.h"

// The spare actions answer to fixed keys and the upper pad buttons; no screen reads them.
static const int32_t SpareKeyCodes[2][4] = {{0x41, 0x53, 0x51, 0x57}, {0x55, 0x4F, 0x50, 0x4E}};
static const int32_t SparePadMasks[4] = {0x100, 0x200, 0x400, 0x800};

struct BoundAction {
    int32_t action;
    int32_t slot;
};
static const BoundAction BoundActions[] = {
    {CONTROL_UP, BIND_UP},       {CONTROL_DOWN, BIND_DOWN},   {CONTROL_LEFT, BIND_LEFT},
    {CONTROL_RIGHT, BIND_RIGHT}, {CONTROL_BLOCK, BIND_BLOCK}, {CONTROL_SKILL, BIND_SKILL},
    {CONTROL_SEAL, BIND_SEAL},   {CONTROL_JUMP, BIND_JUMP},   {CONTROL_PAUSE, BIND_PAUSE},
};

void ApplyControlSettings() {
    for (int p = 0; p < 2; p++) {
        for (const BoundAction& bound : BoundActions) {
            ActionInputs[p][bound.action].keyCode = KeyboardBindings[p][bound.slot];
            ActionInputs[p][bound.action].padMask = PadBindings[p][bound.slot];
        }
        for (int i = 0; i < 4; i++) {
            ActionInputs[p][CONTROL_EXTRA_1 + i].keyCode = SpareKeyCodes[p][i];
            ActionInputs[p][CONTROL_EXTRA_1 + i].padMask = SparePadMasks[i];
        }
    }
}
