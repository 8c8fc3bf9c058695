#include <gtest/gtest.h>

#include <cstring>

#include "shell/font_table.h"

namespace {

bool SameBytes(const char* text, const char* expected) { return std::strcmp(text, expected) == 0; }

TEST(FontTable, CellsAreShiftJisPairs) {
  EXPECT_TRUE(SameBytes(FontGlyphTable[0], "\x81\xAB"));              // the line-break mark
  EXPECT_TRUE(SameBytes(FontGlyphTable[1], "\x82\xA0"));              // first cell
  EXPECT_TRUE(SameBytes(FontGlyphTable[1 + 3 * 15 + 10], "\x81\x40"));  // the space cell
  EXPECT_TRUE(SameBytes(FontGlyphTable[1 + 5 * 15 + 10], "vu"));
  EXPECT_TRUE(SameBytes(FontGlyphTable[FONT_GLYPH_COUNT], "\x81\x51"));  // last cell
  for (int i = 0; i < FONT_GLYPH_TABLE_SIZE; ++i)
    EXPECT_EQ(std::strlen(FontGlyphTable[i]), 2u) << "entry " << i;
}

TEST(FontTable, WidthsFitTheCells) {
  for (int i = 0; i < FONT_GLYPH_COUNT; ++i) {
    EXPECT_GE(FontGlyphWidths[i], 0) << "cell " << i;
    EXPECT_LE(FontGlyphWidths[i], FONT_CELL_SIZE) << "cell " << i;
    // Only blank cells are zero wide.
    EXPECT_EQ(FontGlyphWidths[i] == 0, SameBytes(FontGlyphTable[i + 1], "\x81\x40")) << "cell " << i;
  }
  EXPECT_EQ(FontGlyphWidths[0], 24);             // first cell
  EXPECT_EQ(FontGlyphWidths[13 * 15 + 8], 8);    // full-width I
  EXPECT_EQ(FontGlyphWidths[5 * 15 + 4], 28);    // the widest cell
}

}  // namespace
