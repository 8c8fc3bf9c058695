// Numbers drawn from digit sprites.
#include "platform/kit.h"
#include "shell/drawing.h"
#include "shell/graphics.h"

namespace {

// Draws a number digit by digit from a sheet where the digits 0 to 9 lie side by side. DrawNumber
// takes the digits from DecimalDigitAt, ones first, and steps left by the style's advance. That
// advance may be narrower than the cell, so neighbouring cells can overlap.
struct NumberStyleCells {
    int32_t slot;
    int32_t srcX;
    int32_t srcY;
    int32_t w;
    int32_t h;
    int32_t advance;
};

const NumberStyleCells NumberStyles[NUMBER_STYLE_COUNT] = {
    {GRAPHIC_NUM, 0, 48, 24, 24, 22},     {GRAPHIC_ITF_01, 0, 40, 16, 16, 10},
    {GRAPHIC_ITF_01, 0, 56, 16, 16, 10},  {GRAPHIC_ITF_01, 0, 72, 16, 16, 10},
    {GRAPHIC_NUM, 0, 24, 24, 24, 22},     {GRAPHIC_NUM, 0, 0, 24, 24, 22},
    {GRAPHIC_ITF_02, 304, 472, 8, 8, 8},  {GRAPHIC_ITF_01, 256, 56, 8, 16, 8},
    {GRAPHIC_ITF_01, 256, 72, 8, 16, 8},
};

constexpr int MAX_DIGITS_SHOWN = 8;

}  // namespace

// Position 0 is the ones digit. For 305 the digits are 5, 0 and 3, and position 3 gives -1, which
// tells DrawNumber that the number has ended.
int32_t DecimalDigitAt(int64_t value, int32_t k) {
    if (value < 0) value = 0;   // a negative amount shows as 0
    int32_t digits = 1;
    // 64-bit powers, stopped before they could overflow.
    for (int64_t power = 10; power <= value; power *= 10) {
        digits++;
        if (power > INT64_MAX / 10) break;
    }
    if (k < 0 || k >= digits) return -1;
    for (int32_t i = 0; i < k; i++) value /= 10;
    return static_cast<int32_t>(value % 10);
}

void DrawNumber(int64_t value, int32_t x, int32_t y, int32_t style, int32_t align, uint8_t pad) {
    if (style < 0 || style >= NUMBER_STYLE_COUNT) return;
    const NumberStyleCells& s = NumberStyles[style];
    int32_t digit[MAX_DIGITS_SHOWN];
    int32_t n = 0;
    // Longer values keep their lowest eight digits: 123456789 appears as 23456789.
    for (int32_t k = 0; k < MAX_DIGITS_SHOWN; k++) {
        digit[k] = DecimalDigitAt(value, k);
        if (digit[k] != -1) n++;
    }
    int32_t handle = GraphicSlots[s.slot];
    for (int32_t j = 0; j < n; j++) {
        int32_t dx;
        if (align == 0) {
            dx = x + s.advance * (n - 1) - j * s.advance;   // the highest digit at x
        } else if (align == 1) {
            // Centred on x: three digits with an advance of 22 put the ones at x + 22 and the
            // hundreds at x - 22.
            dx = x + (s.advance >> 1) * (n - 1) - j * s.advance;
        } else {
            dx = x - j * s.advance;                          // the ones digit at x
        }
        DrawGraphicPart(dx, y, s.srcX + digit[j] * s.w, s.srcY, s.w, s.h, handle, 1, 0);
    }
    // A lone digit sits at x under every alignment, so the zero goes one advance to its left.
    if (pad == 1 && n == 1) {
        DrawGraphicPart(x - s.advance, y, s.srcX, s.srcY, s.w, s.h, handle, 1, 0);
    }
}
