// Framed translucent windows built from 8-pixel pieces of the interface sheet.
#include "platform/kit.h"
#include "shell/drawing.h"
#include "shell/graphics.h"

namespace {

// Fill colours of the five frame styles.
const uint8_t FrameFillColours[WINDOW_FRAME_STYLE_COUNT][3] = {
    {85, 39, 10}, {124, 29, 54}, {85, 39, 10}, {43, 43, 84}, {19, 54, 29},
};

// Source row of side piece j of a window h rows high: tall windows show the middle
// ornament (rows m-5..m+4) and end caps.
int32_t SidePieceSourceY(int32_t j, int32_t h) {
    if (h <= 3) return 152;
    if (j == 0) return 48;
    if (j == h - 1) return 136;
    int32_t offset = j - (h >> 1);
    if (offset >= -5 && offset <= 4) return 96 + 8 * offset;
    return 152;
}

}  // namespace

void DrawWindowFrame(int32_t x, int32_t y, int32_t w, int32_t h, int32_t style) {
    int32_t g = GraphicSlots[GRAPHIC_ITF_02];
    int32_t sx = 32 * style;
    SetBlendMode(BLEND_NONE, 0);
    DrawGraphicPart(x, y, sx, 40, 16, 8, g, 1, 0);
    DrawGraphicPart(x, y + 8 + 8 * h, sx, 144, 16, 8, g, 1, 0);
    DrawGraphicPart(x + 8 * w + 8, y, sx + 16, 40, 16, 8, g, 1, 0);
    DrawGraphicPart(x + 8 * w + 8, y + 8 + 8 * h, sx + 16, 144, 16, 8, g, 1, 0);
    for (int32_t i = 0; i < w - 1; i++) {
        DrawGraphicPart(x + 16 + 8 * i, y, sx + 12, 40, 8, 8, g, 1, 0);
        DrawGraphicPart(x + 16 + 8 * i, y + 8 + 8 * h, sx + 12, 144, 8, 8, g, 1, 0);
    }
    for (int32_t j = 0; j < h; j++) {
        DrawGraphicPart(x, y + 8 + 8 * j, sx, SidePieceSourceY(j, h), 16, 8, g, 1, 0);
    }
    for (int32_t j = 0; j < h; j++) {
        DrawGraphicPart(x + 8 * (w + 1), y + 8 + 8 * j, sx + 16, SidePieceSourceY(j, h), 16, 8, g, 1, 0);
    }
    if (style >= 0 && style < WINDOW_FRAME_STYLE_COUNT) {
        const uint8_t* c = FrameFillColours[style];
        SetBlendMode(BLEND_ALPHA, 220);
        DrawRectangle(x + 12, y + 8, x + 8 * w + 12, y + 8 + 8 * h, MakeColorValue(c[0], c[1], c[2]), 1);
        SetBlendMode(BLEND_NONE, 0);
    }
}
