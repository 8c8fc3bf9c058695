// One constant animation frame, shared by the menu sprites, effects, shots,
// pickups, backdrop sprites, generators and scenes.
#pragma once
#include <cstdint>

struct AnimFrame {
    int32_t graphicSlot;   // GraphicSlot of the picture
    int32_t duration;      // the frame is shown duration + 1 ticks
    int32_t srcX;
    int32_t srcY;
    int32_t width;
    int32_t height;
    int32_t nextFrame;     // -1 ends the animation
    int32_t offsetX;       // drawing offsets; each user says where they anchor
    int32_t offsetY;
};
