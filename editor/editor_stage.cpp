// The stage as a whole in the editor: the new-stage reset, validation, the
// cursor, shifting and shading the tile layers, the background set and the
// palette and byte steppers.
#include <cstring>

#include "editor/editor.h"
#include "progress/saved_state.h"
#include "shell/graphics.h"

void CycleStageBackground(int32_t direction)
{
    int32_t step = direction == 1 ? 1 : -1;
    int32_t set = CurrentStageHeader.backgroundSet;
    if (set < 0 || set >= BACKGROUND_SET_COUNT) set = 0;   // a loaded stage may hold any byte
    // Once round at most: with no other set seen the set stays.
    for (int tries = 0; tries < BACKGROUND_SET_COUNT; tries++) {
        set = (set + step + BACKGROUND_SET_COUNT) % BACKGROUND_SET_COUNT;
        if (BackgroundSetsSeen[set] != 0) break;
    }
    if (BackgroundSetsSeen[set] == 0) return;
    CurrentStageHeader.backgroundSet = static_cast<uint8_t>(set);
    LoadBackgroundPicture(set);
}

void StepPaletteSelection(int32_t step)
{
    if (EditorTool >= EDITOR_TOOL_COUNT) return;
    const int32_t n = EditorPaletteCounts[EditorTool];
    if (n <= 0) return;   // a tool without entries has nothing to choose
    uint8_t& cursor = EditorRowCursor[EditorTool];
    int32_t value = static_cast<int8_t>(cursor) + step;
    if (value >= n) {
        if (step == 1) {
            value = 0;
        } else {
            while (value >= 10) value -= 10;
        }
    }
    if (value < 0) value = n - 1;
    cursor = static_cast<uint8_t>(value);
}

void StepByteWrapped(uint8_t* value, int32_t step, int32_t min, int32_t max)
{
    if (value == nullptr) return;
    int32_t unit = step < 0 ? -1 : 1;
    int32_t count = step < 0 ? -step : step;
    int32_t v = static_cast<int8_t>(*value);
    for (int32_t i = 0; i < count; i++) {
        v += unit;
        if (v < min) v = max;
        if (v > max) v = min;
    }
    *value = static_cast<uint8_t>(v);
}
