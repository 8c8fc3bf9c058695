// The glyph table of the game's 32 x 32 bitmap font (sheets GRAPHIC_FONT_B and
// GRAPHIC_FONT_P): 15 cells a row, 27 rows.
#pragma once
#include <cstdint>

constexpr int FONT_CELL_SIZE = 32;
constexpr int FONT_SHEET_COLUMNS = 15;
constexpr int FONT_SHEET_ROWS = 27;
constexpr int FONT_GLYPH_COUNT = FONT_SHEET_COLUMNS * FONT_SHEET_ROWS;  // 405 cells
constexpr int FONT_GLYPH_TABLE_SIZE = FONT_GLYPH_COUNT + 1;             // with the mark

// Two-byte Shift-JIS characters: entry 0 is the line-break mark "↓", entry
// 1 + 15 * row + column the character of the cell at (32 * column, 32 * row).
extern const char* const FontGlyphTable[FONT_GLYPH_TABLE_SIZE];
// Ink width in pixels of each cell (index = table entry - 1); a glyph advances
// the pen by its width + 3.
extern const int8_t FontGlyphWidths[FONT_GLYPH_COUNT];
