// The drawing toolkit on the headless back buffer: bitmap-font layout, digit
// sprites, window frames, typewriter text, backdrops, menu sprites, UI counters.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game_reset.h"
#include "platform/kit.h"
#include "platform/testing.h"
#include "files/stage_file.h"
#include "shell/drawing.h"
#include "shell/frame_loop.h"
#include "shell/font_table.h"
#include "shell/graphics.h"

namespace {

namespace fs = std::filesystem;

// Draws with the game's toolkit onto a headless 640 x 480 back buffer and reads the pixels back to
// see what landed where. LoadPicture writes and loads bitmaps made by a function, and the tests
// put them into GraphicSlots as the sheets to draw from. Their colours name the cell, so Markers
// on one row yields both the position and the identity of each glyph or digit. SetUp gives each
// test a new kit, cleared slots and a black target, since anything not black counts as ink.
constexpr uint32_t MAGENTA = 0xFF00FF;

// One colour per cell, never black, so that Markers finds it: cell 0 is 0x400100 and cell 264 is
// 0x410900. The blue byte stays 0, which the blending test relies on.
uint32_t CellColour(int cell) { return 0x400000u | static_cast<uint32_t>(cell + 1) << 8; }
uint32_t DigitColour(int d) { return 0x200000u | static_cast<uint32_t>(d + 1) << 8; }

// Writes a 24-bit BMP whose pixels come from the function and loads it.
int LoadPicture(const fs::path& path, int w, int h, const std::function<uint32_t(int, int)>& pixel) {
    // BMP rows are padded to a multiple of 4 bytes: 7 pixels take 21 bytes, stored as 24.
    int rowBytes = (w * 3 + 3) & ~3;
    // 54 is the 14-byte file header plus the 40-byte info header. Fields not set below stay 0,
    // among them the compression, where 0 means plain pixels.
    std::vector<uint8_t> file(54 + static_cast<size_t>(rowBytes) * h, 0);
    auto put32 = [&](int at, uint32_t v) { std::memcpy(&file[at], &v, 4); };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<uint32_t>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    file[26] = 1;
    file[28] = 24;
    for (int y = 0; y < h; y++) {
        // A positive height means the bottom row comes first in the file, so y 0 goes into the
        // last row.
        uint8_t* row = &file[54 + static_cast<size_t>(rowBytes) * (h - 1 - y)];
        for (int x = 0; x < w; x++) {
            uint32_t c = pixel(x, y);
            row[3 * x] = c & 0xFF;
            row[3 * x + 1] = (c >> 8) & 0xFF;
            row[3 * x + 2] = (c >> 16) & 0xFF;
        }
    }
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
    return LoadGraphicFile(path.string().c_str());
}

// Sheets whose every cell is see-through but for its left column, coloured by the
// cell: each draw leaves one marker column at exactly the x it was drawn at.
class DrawingTest : public ::testing::Test {
protected:
    fs::path folder;
    std::vector<uint32_t> pixels = std::vector<uint32_t>(640 * 480);

    void SetUp() override {
        ResetGameGlobals();
        folder = fs::temp_directory_path() / ("drawing_test_" + std::to_string(getpid()));
        fs::create_directories(folder);
        UseHeadlessPlatform(true);
        EndKit();   // a kit of its own, as in a fresh process
        ASSERT_EQ(InitKit(), 0);
        SetDrawTarget(DRAW_TARGET_BACK);
        ClearDrawTarget();
        SetTransparentColor(255, 0, 255);
        // A slot reads 0 until a test fills it; the backdrop test needs TIL_02 empty.
        std::memset(GraphicSlots, 0, sizeof GraphicSlots);
        GraphicSlots[GRAPHIC_FONT_B] = LoadPicture(folder / "font.bmp", 480, 864, [](int x, int y) {
            return x % 32 == 0 ? CellColour(y / 32 * 15 + x / 32) : MAGENTA;
        });
        // Digit rows where the big and the small styles take them.
        GraphicSlots[GRAPHIC_NUM] = LoadPicture(folder / "num.bmp", 240, 72, [](int x, int y) {
            return y >= 48 && x % 24 == 0 ? DigitColour(x / 24) : MAGENTA;
        });
        GraphicSlots[GRAPHIC_ITF_01] = LoadPicture(folder / "itf01.bmp", 160, 56, [](int x, int y) {
            return y >= 40 && x % 16 == 0 ? DigitColour(x / 16) : MAGENTA;
        });
        ASSERT_GT(GraphicSlots[GRAPHIC_FONT_B], 0);
    }

    void TearDown() override {
        EndKit();
        fs::remove_all(folder);
    }

    // The marker columns on row y: (x, colour) of every non-black pixel.
    std::vector<std::pair<int, uint32_t>> Markers(int y) {
        // Reads the whole target back on every call, so the result is what is on it now. Pairs
        // come out in rising x, the order the expected lists must have.
        ReadDrawTargetPixels(pixels.data());
        std::vector<std::pair<int, uint32_t>> found;
        for (int x = 0; x < 640; x++) {
            if (pixels[y * 640 + x] != 0) found.push_back({x, pixels[y * 640 + x]});
        }
        return found;
    }

    using Marks = std::vector<std::pair<int, uint32_t>>;
    static Marks Glyphs(std::initializer_list<std::pair<int, int>> xAndCell) {
        Marks m;
        for (auto [x, cell] : xAndCell) m.push_back({x, CellColour(cell)});
        return m;
    }
    static Marks Digits(std::initializer_list<std::pair<int, int>> xAndDigit) {
        Marks m;
        for (auto [x, d] : xAndDigit) m.push_back({x, DigitColour(d)});
        // Cases may list digits from the last one leftwards; sorting brings them to the order
        // Markers returns.
        std::sort(m.begin(), m.end());
        return m;
    }
};

constexpr int CELL_A = 0;         // あ, 24 wide
constexpr int CELL_I = 1;         // い, 22
constexpr int CELL_U = 2;         // う, 21
// The test sheet marks every cell, blank ones too, so a drawn space still leaves a column.
constexpr int CELL_SPACE = 55;    // the first blank cell, 0
constexpr int CELL_VU = 85;
constexpr int CELL_DOU = 17 * 15 + 9;

TEST_F(DrawingTest, BitmapTextLaysOutWidthsMarksWrapAndAlignment) {
    // The pen moves by the glyph's width plus 3: 100 + 24 + 3 = 127, then 127 + 22 + 3 = 152. あ
    // and い together measure 27 + 25 = 52, so around 320 a centred text starts at 294 and a
    // right-aligned one at 268. An alignment of 7 acts as right-aligned.
    const struct {
        const char* text;
        uint8_t align;
        int wrap;
        Marks line0, line1;
    } cases[] = {
        {"あいう", ALIGN_LEFT, -1, Glyphs({{100, CELL_A}, {127, CELL_I}, {152, CELL_U}}), {}},
        // The whole text's width (52) shifts both lines of a centred text.
        {"あ↓い", ALIGN_CENTRE, -1, Glyphs({{294, CELL_A}}), Glyphs({{294, CELL_I}})},
        {"あい", ALIGN_RIGHT, -1, Glyphs({{268, CELL_A}, {295, CELL_I}}), {}},
        {"あい", 7, -1, Glyphs({{268, CELL_A}, {295, CELL_I}}), {}},
        // A space advances and measures 3 pixels.
        {"あ　い", ALIGN_CENTRE, -1, Glyphs({{293, CELL_A}, {320, CELL_SPACE}, {323, CELL_I}}), {}},
        // The glyph that reaches the wrap width ends its line.
        {"あいう", ALIGN_LEFT, 52, Glyphs({{100, CELL_A}, {127, CELL_I}}), Glyphs({{100, CELL_U}})},
        {"あいう", ALIGN_LEFT, 53, Glyphs({{100, CELL_A}, {127, CELL_I}, {152, CELL_U}}), {}},
        // Unknown pairs draw nothing and keep the pen; a lone last byte is ignored.
        {"あXYい", ALIGN_LEFT, -1, Glyphs({{100, CELL_A}, {127, CELL_I}}), {}},
        {"あいZ", ALIGN_LEFT, -1, Glyphs({{100, CELL_A}, {127, CELL_I}}), {}},
        {"動vu", ALIGN_LEFT, -1, Glyphs({{100, CELL_DOU}, {127, CELL_VU}}), {}},
        {"Z", ALIGN_LEFT, -1, {}, {}},
        {"", ALIGN_CENTRE, -1, {}, {}},
    };
    for (const auto& c : cases) {
        ClearDrawTarget();
        int x = c.align == ALIGN_LEFT ? 100 : 320;
        DrawBitmapText(x, 40, GraphicSlots[GRAPHIC_FONT_B], c.text, c.align, 255, c.wrap);
        EXPECT_EQ(Markers(40), c.line0) << c.text;
        EXPECT_EQ(Markers(72), c.line1) << c.text;
    }
}

TEST_F(DrawingTest, TranslucentBitmapTextBlendsEachGlyphAndSetsTheModeBack) {
    DrawBitmapText(0, 0, GraphicSlots[GRAPHIC_FONT_B], "あ", ALIGN_LEFT, 300, -1);
    EXPECT_EQ(Markers(0), Glyphs({{0, CELL_A}}));
    ClearDrawTarget();
    DrawRectangle(0, 0, 640, 40, 0x0000FF, 1);
    DrawBitmapText(0, 0, GraphicSlots[GRAPHIC_FONT_B], "あ", ALIGN_LEFT, 254, -1);
    uint32_t glyph = Markers(0)[0].second;
    EXPECT_NE(glyph, CellColour(CELL_A));
    EXPECT_NE(glyph & 0xFF, 0u);   // blended over the blue, not copied
    // White over the same spot: were blending at 254 still on, it would mix with what is there and
    // miss pure white.
    DrawRectangle(0, 0, 640, 40, 0xFFFFFF, 1);
    EXPECT_EQ(Markers(0)[0].second, 0xFFFFFFu);   // no blending left behind
}

TEST_F(DrawingTest, NumbersPlaceTheirDigitsByAlignmentAndKeepEightDigits) {
    // Big digits stand 22 apart, those of NUMBER_SMALL_A 10. Alignment 0 puts the first digit at
    // x, 2 the last one, and 1 centres them: 123 around 100 gives 78, 100 and 122. Padding adds a
    // 0 on the left, even left of x. Past eight digits the lowest eight stay, so 123456789 shows
    // 23456789. A negative value draws as 0, and style 9 draws nothing.
    const struct {
        int64_t value;
        int x, style, align;
        uint8_t pad;
        Marks digits;
    } cases[] = {
        {7, 100, NUMBER_BIG, 0, 1, Digits({{100, 7}, {78, 0}})},
        {7, 100, NUMBER_BIG, 0, 0, Digits({{100, 7}})},
        {1234, 100, NUMBER_SMALL_A, 2, 0, Digits({{100, 4}, {90, 3}, {80, 2}, {70, 1}})},
        {123, 100, NUMBER_BIG, 1, 1, Digits({{122, 3}, {100, 2}, {78, 1}})},
        {123456789, 0, NUMBER_BIG, 0, 0,
         Digits({{0, 2}, {22, 3}, {44, 4}, {66, 5}, {88, 6}, {110, 7}, {132, 8}, {154, 9}})},
        {9876543210LL, 300, NUMBER_SMALL_A, 2, 0,
         Digits({{300, 0}, {290, 1}, {280, 2}, {270, 3}, {260, 4}, {250, 5}, {240, 6}, {230, 7}})},
        {0, 50, NUMBER_BIG, 2, 0, Digits({{50, 0}})},
        {-42, 50, NUMBER_BIG, 2, 1, Digits({{50, 0}, {28, 0}})},
        {12, 50, 9, 0, 0, {}},
    };
    for (const auto& c : cases) {
        ClearDrawTarget();
        DrawNumber(c.value, c.x, 200, c.style, c.align, c.pad);
        EXPECT_EQ(Markers(205), c.digits) << c.value;
    }
    // Place 0 is the units digit, and -1 marks a place beyond the number's own digits. Zero still
    // has one digit, and negatives read as 0.
    EXPECT_EQ(DecimalDigitAt(0, 0), 0);
    EXPECT_EQ(DecimalDigitAt(5, 1), -1);
    EXPECT_EQ(DecimalDigitAt(1000000000, 9), 1);
    EXPECT_EQ(DecimalDigitAt(2147483647, 9), 2);
    EXPECT_EQ(DecimalDigitAt(INT64_MAX, 18), 9);
    // Place 19 would need 10 to the 19th, which an int64_t cannot hold; the answer still has to be
    // -1.
    EXPECT_EQ(DecimalDigitAt(INT64_MAX, 19), -1);
    EXPECT_EQ(DecimalDigitAt(-5, 0), 0);
    EXPECT_EQ(DecimalDigitAt(-5, 1), -1);
}

TEST_F(DrawingTest, WindowFramesCoverTheirExtentAndFillTheInside) {
    GraphicSlots[GRAPHIC_ITF_02] = LoadPicture(folder / "itf02.bmp", 512, 480, [](int, int) { return 0x808080u; });
    for (auto [w, h] : {std::pair{1, 1}, {4, 4}, {10, 12}}) {
        ClearDrawTarget();
        DrawWindowFrame(40, 30, w, h, WINDOW_NAVY);
        ReadDrawTargetPixels(pixels.data());
        int minX = 640, minY = 480, maxX = -1, maxY = -1;
        for (int y = 0; y < 480; y++) {
            for (int x = 0; x < 640; x++) {
                if (pixels[y * 640 + x] == 0) continue;
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        }
        // The maxima are inclusive, hence the + 1. A 10 x 12 window measures 8 * 10 + 24 = 104 by
        // 8 * 12 + 16 = 112.
        EXPECT_EQ(std::vector<int>({minX, minY, maxX + 1 - minX, maxY + 1 - minY}),
                  std::vector<int>({40, 30, 8 * w + 24, 8 * h + 16}));
    }
    // Pieces that show nothing leave the 8w x 8h fill, at 220 of 255 over black.
    GraphicSlots[GRAPHIC_ITF_02] = LoadPicture(folder / "clear.bmp", 512, 480, [](int, int) { return MAGENTA; });
    ClearDrawTarget();
    DrawWindowFrame(40, 30, 1, 1, WINDOW_NAVY);
    ReadDrawTargetPixels(pixels.data());
    int filled = 0;
    for (uint32_t p : pixels) filled += p != 0;
    EXPECT_EQ(filled, 64);
    // The fill starts 12 right of and 8 below the frame's corner, at (52, 38), and the sample lies
    // 4 pixels further in. Red comes to 43 * 220 / 255 = 37 and blue to 84 * 220 / 255 = 72, with
    // 1 allowed for rounding.
    uint32_t fill = pixels[(38 + 4) * 640 + 52 + 4];
    EXPECT_NEAR(static_cast<int>(fill >> 16), 43 * 220 / 255, 1);
    EXPECT_NEAR(static_cast<int>(fill & 0xFF), 84 * 220 / 255, 1);
}

TEST_F(DrawingTest, TypewriterRevealsUpToTheCountAndStopsAtAnOddLastByte) {
    auto inked = [&](int x1, int y1, int x2, int y2) {
        ReadDrawTargetPixels(pixels.data());
        for (int y = y1; y < y2; y++) {
            for (int x = x1; x < x2; x++) {
                if (pixels[y * 640 + x] != 0) return true;
            }
        }
        return false;
    };
    // Three characters are revealed, and the line mark is not counted among them: あ and い above, う
    // below, え still hidden. False says that text remains.
    EXPECT_FALSE(DrawTypewriterText(0, 0, "あい↓うえ", 16, 0xFFFFFF, "↓", 3, 4));
    EXPECT_TRUE(inked(0, 0, 16, 16));
    EXPECT_TRUE(inked(16, 0, 32, 16));
    EXPECT_FALSE(inked(32, 0, 640, 20));
    EXPECT_TRUE(inked(0, 20, 16, 36));     // う on the second line, 16 + 4 lower
    EXPECT_FALSE(inked(16, 20, 640, 40));
    EXPECT_EQ(GetDefaultFontSize(), 16);

    ClearDrawTarget();
    // A count of -1 reveals the whole text, and the call reports it complete.
    EXPECT_TRUE(DrawTypewriterText(0, 0, "あい↓うえ", 16, 0xFFFFFF, "↓", -1, 4));
    EXPECT_TRUE(inked(16, 20, 32, 36));

    // A text whose last byte stands alone ends at that byte, read no further.
    const char* odd = "あ";
    std::vector<char> text(odd, odd + 2);
    text.push_back('A');
    text.push_back('\0');
    // A block of exactly the text's size, so that a memory checker can report a read past the
    // terminator.
    char* heap = new char[text.size()];
    std::memcpy(heap, text.data(), text.size());
    ClearDrawTarget();
    EXPECT_TRUE(DrawTypewriterText(0, 0, heap, 16, 0xFFFFFF, "↓", -1, 0));
    delete[] heap;
    EXPECT_TRUE(inked(16, 0, 24, 16));   // the lone byte, half a cell wide
}

TEST_F(DrawingTest, ScrollingBackdropWrapsItsOffsetAtThePictureSize) {
    GraphicSlots[GRAPHIC_TIL_01] = LoadPicture(folder / "tile.bmp", 7, 5, [](int, int) { return 0x00FF00u; });
    ScrollOffsetX = 0;
    ScrollOffsetY = 0;
    std::vector<int> seen;
    for (int i = 0; i < 4; i++) {
        DrawScrollingBackground(GRAPHIC_TIL_01, 2, 1);
        seen.push_back(ScrollOffsetX * 10 + ScrollOffsetY);
    }
    // Packed as 10 * x + y. The fourth step takes x from 6 to 8, past the width of 7, and it
    // restarts at 0 instead of keeping the remainder 1; y is at 4, still below 5.
    EXPECT_EQ(seen, std::vector<int>({21, 42, 63, 4}));
    ReadDrawTargetPixels(pixels.data());
    for (int at : {0, 639, 640 * 479, 640 * 480 - 1}) EXPECT_EQ(pixels[at], 0x00FF00u) << at;
    DrawScrollingBackground(GRAPHIC_TIL_02, 2, 1);   // an empty slot: nothing moves
    EXPECT_EQ(ScrollOffsetX, 0);
}

TEST_F(DrawingTest, MenuSpritesAdvanceByDurationAndAnEndedOneDrawsAndTicksNothing) {
    GraphicSlots[GRAPHIC_TIT_02] = LoadPicture(folder / "tit02.bmp", 512, 32, [](int, int) { return 0x0000FFu; });
    MenuSpriteState& s = MenuSpriteStates[8];
    s = {0, 0};
    int ticks = 0;
    // The limit ends the loop if the sprite never reaches -1.
    while (s.frame != -1 && ticks < 1000) {
        TickCharacterSprites();
        ticks++;
    }
    // Seven frames, each shown duration + 1 ticks, then the end.
    int expected = 0;
    for (int f = 0; f < 7; f++) expected += MenuSpriteFrames[8][f].duration + 1;
    EXPECT_EQ(ticks, expected);
    int timer = s.timer;
    // A further tick must neither restart an ended sprite nor touch its timer.
    TickCharacterSprites();
    EXPECT_EQ(s.frame, -1);
    EXPECT_EQ(s.timer, timer);
    DrawCharacterSprite(8, 100, 100, 0);
    EXPECT_TRUE(Markers(110).empty());
    s = {0, 0};
    DrawCharacterSprite(8, 100, 100, 0);
    EXPECT_FALSE(Markers(110).empty());
    s = {MENU_SPRITE_FRAMES, 0};   // beyond the row: nothing either
    TickCharacterSprites();
    EXPECT_EQ(s.frame, MENU_SPRITE_FRAMES);
}

TEST_F(DrawingTest, MiniMapDrawsTilesOfTheBackgroundSetAndTheStartsOfThePlayers) {
    // Each 8 x 8 cell of the interface sheet marks its top-left pixel with its cell.
    auto cellColour = [](int cx, int cy) { return 0x100000u | static_cast<uint32_t>(cx) << 8 | cy; };
    GraphicSlots[GRAPHIC_ITF_02] = LoadPicture(folder / "itf02.bmp", 640, 480, [&](int x, int y) {
        return x % 8 == 0 && y % 8 == 0 ? cellColour(x / 8, y / 8) : MAGENTA;
    });
    // Zeroed, so that every cell is tile 0 except the one set below.
    StageHeader header{};
    StageLayer blocks{};
    header.backgroundSet = 2;
    blocks.cells[4 * STAGE_COLUMNS + 3] = 5;
    header.startX[0] = 19;
    header.startY[0] = 13;
    header.startX[1] = 1;
    header.startY[1] = 1;
    for (uint8_t players : {1, 2}) {
        PlayerCount = players;
        ClearDrawTarget();
        DrawMiniMapOf(100, 50, header, blocks);
        ReadDrawTargetPixels(pixels.data());
        // Top-left pixel of a map cell: at(3, 4) reads the screen at (124, 82).
        auto at = [&](int c, int r) { return pixels[(50 + 8 * r) * 640 + 100 + 8 * c]; };
        EXPECT_EQ(at(0, 0), cellColour(24, 10));       // tile 0 of set 2
        EXPECT_EQ(at(3, 4), cellColour(24 + 5, 10));
        EXPECT_EQ(at(19, 13), cellColour(50, 6));      // player 1's start
        // With one player the second start is not marked and the tile there shows.
        EXPECT_EQ(at(1, 1), players == 2 ? cellColour(50, 6) : cellColour(24, 10));
    }
    PlayerCount = 1;
}

TEST_F(DrawingTest, UiCountersBobPulseAndSpin) {
    UiBobIndex = 15;
    UiPulseAlpha = 253;
    UiPulseFalling = 0;
    SpinAngle = 355;
    // The bob counts 0 to 15 and starts over. The pulse rises by 11, so 253 is held at 255 and
    // turns to falling. The angle moves by 5 and may stand at 360 for one tick; the next one gives
    // 5.
    TickUiAnimation();
    EXPECT_EQ(UiBobIndex, 0);
    EXPECT_EQ(UiPulseAlpha, 255);
    EXPECT_EQ(UiPulseFalling, 1);
    EXPECT_EQ(SpinAngle, 360);
    TickUiAnimation();
    EXPECT_EQ(UiBobIndex, 1);
    EXPECT_EQ(UiPulseAlpha, 246);
    EXPECT_EQ(SpinAngle, 5);
    UiPulseAlpha = 5;
    // The pulse falls by 9, so 5 is held at 0 and turns upwards; the tick after adds 11.
    TickUiAnimation();
    EXPECT_EQ(UiPulseAlpha, 0);
    EXPECT_EQ(UiPulseFalling, 0);
    TickUiAnimation();
    EXPECT_EQ(UiPulseAlpha, 11);
}

}  // namespace
