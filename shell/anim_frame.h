// One constant frame of a sprite animation, shared by the effect, shot, pickup,
// backdrop, generator and scene tables.
#pragma once
#include <cstdint>

struct AnimFrame {
    int32_t graphicSlot;   // GraphicSlot
    int32_t duration;      // shown duration + 1 ticks
    int32_t srcX;
    int32_t srcY;
    int32_t width;
    int32_t height;
    int32_t nextFrame;     // -1 ends the animation
    int32_t offsetX;       // drawing offsets
    int32_t offsetY;
};
