// Text in the bitmap font and in the kit's font.
#include <cstring>

#include "platform/kit.h"
#include "shell/drawing.h"
#include "shell/font_table.h"
#include "shell/graphics.h"

namespace {

// The first cell (0-based) holding the two-byte character, -1 when none does.
// A linear search: texts are a line or a few lines.
int FindGlyphCell(const char* pair) {
    for (int cell = 0; cell < FONT_GLYPH_COUNT; cell++) {
        const char* glyph = FontGlyphTable[cell + 1];
        if (glyph[0] == pair[0] && glyph[1] == pair[1]) return cell;
    }
    return -1;
}

bool IsMark(const char* pair, const char* mark) {
    return pair[0] == mark[0] && pair[1] == mark[1];
}

}  // namespace

void DrawBitmapText(int32_t x, int32_t y, int32_t graphic, const char* text, uint8_t align,
                    int32_t alpha, int32_t wrap) {
    if (text == nullptr) return;
    if (alpha > 254) alpha = 255;
    // Read as two-byte characters from the start; a lone last byte is ignored.
    size_t pairs = std::strlen(text) / 2;
    const char* mark = FontGlyphTable[0];

    // Centred and right-aligned texts shift every line by the width of the whole text.
    int32_t width = 0;
    if (align != ALIGN_LEFT) {
        for (size_t i = 0; i < pairs; i++) {
            int cell = FindGlyphCell(text + 2 * i);
            if (cell >= 0) width += FontGlyphWidths[cell] + 3;
        }
    }
    int32_t shift = align == ALIGN_LEFT ? 0 : align == ALIGN_CENTRE ? (width >> 1) : width;

    int32_t pen = 0;
    int32_t line = 0;
    for (size_t i = 0; i < pairs; i++) {
        const char* pair = text + 2 * i;
        if (IsMark(pair, mark)) {
            line++;
            pen = 0;
            continue;
        }
        int cell = FindGlyphCell(pair);
        if (cell < 0) continue;
        int32_t srcX = FONT_CELL_SIZE * (cell % FONT_SHEET_COLUMNS);
        int32_t srcY = FONT_CELL_SIZE * (cell / FONT_SHEET_COLUMNS);
        if (alpha != 255) SetBlendMode(BLEND_ALPHA, alpha);
        DrawGraphicPart(x + pen - shift, y + FONT_CELL_SIZE * line, srcX, srcY, FONT_CELL_SIZE,
                        FONT_CELL_SIZE, graphic, 1, 0);
        if (alpha != 255) SetBlendMode(BLEND_NONE, 0);
        pen += FontGlyphWidths[cell] + 3;
        if (wrap != -1 && pen >= wrap) {   // the glyph that reaches the width ends the line
            line++;
            pen = 0;
        }
    }
}

bool DrawTypewriterText(int32_t x, int32_t y, const char* text, int32_t size, unsigned colour,
                        const char* mark, int32_t maxChars, int32_t lineGap) {
    SetDefaultFontSize(size);   // the kit's default font keeps this size afterwards
    if (text == nullptr) return true;
    int32_t limit = maxChars < 0 ? 9999 : maxChars;
    int32_t i = 0;
    int32_t column = 0;
    int32_t line = 0;
    while (text[i] != 0 && i < limit) {
        if (mark != nullptr && text[i + 1] != 0 && IsMark(text + i, mark)) {
            line++;
            column = 0;
            i += 2;
            limit += 2;
            continue;
        }
        char character[3] = {text[i], text[i + 1], 0};
        DrawTextString(x + column * size, y + (size + lineGap) * line, character, colour, 0);
        // A lone last byte is drawn by itself, and the end is the NUL right after it.
        i += text[i + 1] != 0 ? 2 : 1;
        limit += 1;
        column++;
    }
    return text[i] == 0;
}

void DrawMenuChoice(int32_t x, int32_t y, const char* text, bool chosen) {
    int32_t lift = chosen ? BobOffsets[UiBobIndex & 15] : 0;
    DrawBitmapText(x, y + lift, GraphicSlots[chosen ? GRAPHIC_FONT_P : GRAPHIC_FONT_B], text, ALIGN_CENTRE, 255, -1);
}

void DrawShadowText(const char* text, int32_t x, int32_t y, unsigned colour, unsigned shadowColour,
                    uint8_t align) {
    if (text == nullptr) return;
    int32_t length = static_cast<int32_t>(std::strlen(text));
    int32_t left = align == ALIGN_LEFT ? 0 : align == ALIGN_CENTRE ? ((length + 1) >> 1) * 8 : length * 8 + 8;
    // Size 16 for this text only; the default size of other kit-font text stays.
    int previousSize = GetDefaultFontSize();
    SetDefaultFontSize(16);
    if (shadowColour != MakeColorValue(255, 0, 255)) {
        DrawTextString(x - left + 1, y + 1, text, shadowColour, 0);
    }
    DrawTextString(x - left, y, text, colour, 0);
    SetDefaultFontSize(previousSize);
}
