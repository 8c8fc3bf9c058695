// The two bitmap-font sheets, the digit cells and the window-frame art: the
// pictures whose cells the drawing toolkit addresses exactly.
#include <iconv.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "shell/font_table.h"
#include "tools/datagen/datagen.h"

namespace {

constexpr int GLYPH_POINT_SIZE = 26;

struct InkColours {
  Rgb body, outline;
};

// Plain text in a light blue; the highlighted variant in pink.
constexpr InkColours FONT_B_COLOURS = {{176, 212, 255}, {20, 32, 104}};
constexpr InkColours FONT_P_COLOURS = {{255, 168, 208}, {128, 20, 72}};

bool ConvertToUtf8(const char* shiftJis, char* out, size_t size) {
  if (std::strcmp(shiftJis, "vu") == 0) {  // the hiragana vu, absent from Shift-JIS
    std::snprintf(out, size, "%s", reinterpret_cast<const char*>(u8"\u3094"));
    return true;
  }
  iconv_t codec = iconv_open("UTF-8", "CP932");
  if (codec == reinterpret_cast<iconv_t>(-1)) return false;
  char in[8];
  std::snprintf(in, sizeof in, "%s", shiftJis);
  char* inPtr = in;
  size_t inLeft = std::strlen(in);
  char* outPtr = out;
  size_t outLeft = size - 1;
  size_t done = iconv(codec, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(codec);
  if (done == static_cast<size_t>(-1)) return false;
  *outPtr = 0;
  return true;
}

bool IsBlankCell(int cell) { return std::strcmp(FontGlyphTable[cell + 1], "　") == 0; }

bool WriteFontSheet(const char* path, const InkMask* inks, const bool* hasInk, InkColours colours) {
  SDL_Surface* sheet = CreateCanvas(FONT_SHEET_COLUMNS * FONT_CELL_SIZE,
                                 FONT_SHEET_ROWS * FONT_CELL_SIZE, KEY_MAGENTA);
  if (sheet == nullptr) return false;
  for (int cell = 0; cell < FONT_GLYPH_COUNT; ++cell) {
    if (!hasInk[cell]) continue;
    int x = (cell % FONT_SHEET_COLUMNS) * FONT_CELL_SIZE;
    int y = (cell / FONT_SHEET_COLUMNS) * FONT_CELL_SIZE;
    // The stated width is the whole ink, outline included.
    StampInk(sheet, x, y, FontGlyphWidths[cell], FONT_CELL_SIZE, inks[cell], colours.body,
             colours.outline, 0);
  }
  bool saved = SaveCanvas(sheet, path);
  SDL_FreeSurface(sheet);
  return saved;
}

// One row of ten digit cells "0".."9" from (x, y), each w x h.
void DrawDigitRow(SDL_Surface* canvas, int x, int y, int w, int h, InkColours colours) {
  for (int d = 0; d < 10; ++d) {
    char digit[2] = {static_cast<char>('0' + d), 0};
    InkMask ink;
    if (RenderInk(digit, &ink)) StampInk(canvas, x + d * w, y, w, h, ink, colours.body, colours.outline, 1);
  }
}

// 8 x 8 digits are too small for the font: the label glyphs, outlined.
void DrawTinyDigitRow(SDL_Surface* canvas, int x, int y, InkColours colours) {
  for (int d = 0; d < 10; ++d) {
    InkMask ink;
    if (PixelGlyphInk(static_cast<char>('0' + d), &ink))
      StampInk(canvas, x + d * 8 + 1, y, 6, 8, ink, colours.body, colours.outline, 1);
  }
}

}  // namespace

bool WriteFontSheets(const char* graphicFolder) {
  static InkMask inks[FONT_GLYPH_COUNT];
  static bool hasInk[FONT_GLYPH_COUNT];
  if (!OpenGlyphFont(GLYPH_POINT_SIZE, 0)) return false;
  for (int cell = 0; cell < FONT_GLYPH_COUNT; ++cell) {
    hasInk[cell] = false;
    if (IsBlankCell(cell)) continue;
    char utf8[16];
    if (!ConvertToUtf8(FontGlyphTable[cell + 1], utf8, sizeof utf8)) {
      std::fprintf(stderr, "datagen: font cell %d: not convertible\n", cell);
      CloseGlyphFont();
      return false;
    }
    hasInk[cell] = RenderInk(utf8, &inks[cell]);
  }
  CloseGlyphFont();
  char path[1024];
  if (!BuildFilePath(path, sizeof path, graphicFolder, "FONT_B", ".bmp") ||
      !WriteFontSheet(path, inks, hasInk, FONT_B_COLOURS))
    return false;
  return BuildFilePath(path, sizeof path, graphicFolder, "FONT_P", ".bmp") &&
         WriteFontSheet(path, inks, hasInk, FONT_P_COLOURS);
}

bool DrawDigitArt(SDL_Surface* canvas, const char* name) {
  const InkColours gold = {{255, 220, 96}, {96, 48, 8}};
  const InkColours white = {{248, 248, 248}, {40, 40, 56}};
  const InkColours red = {{255, 120, 104}, {96, 16, 16}};
  const InkColours green = {{144, 240, 144}, {16, 72, 24}};
  if (std::strcmp(name, "NUM_01") == 0) {
    if (!OpenGlyphFont(24, 1)) return false;
    FillBox(canvas, 0, 0, 264, 72, KEY_MAGENTA);
    DrawDigitRow(canvas, 0, 0, 24, 24, red);     // the third big style
    DrawDigitRow(canvas, 0, 24, 24, 24, green);  // the second big style
    DrawDigitRow(canvas, 0, 48, 24, 24, gold);   // the big digits
    InkMask colon;
    if (RenderInk(":", &colon)) StampInk(canvas, 256, 0, 8, 24, colon, white.body, white.outline, 1);
  } else if (std::strcmp(name, "ITF_01") == 0) {
    if (!OpenGlyphFont(16, 1)) return false;
    FillBox(canvas, 0, 40, 176, 48, KEY_MAGENTA);
    FillBox(canvas, 256, 56, 80, 32, KEY_MAGENTA);
    DrawDigitRow(canvas, 0, 40, 16, 16, white);
    DrawDigitRow(canvas, 0, 56, 16, 16, gold);
    DrawDigitRow(canvas, 0, 72, 16, 16, red);
    DrawDigitRow(canvas, 256, 56, 8, 16, gold);
    DrawDigitRow(canvas, 256, 72, 8, 16, red);
    // The separators between two numbers, white and gold.
    InkMask slash;
    if (RenderInk("/", &slash)) {
      StampInk(canvas, 160, 40, 16, 16, slash, white.body, white.outline, 1);
      StampInk(canvas, 160, 56, 16, 16, slash, gold.body, gold.outline, 1);
    }
  } else if (std::strcmp(name, "ITF_02") == 0) {
    FillBox(canvas, 304, 472, 80, 8, KEY_MAGENTA);
    DrawTinyDigitRow(canvas, 304, 472, white);
    return true;
  } else {
    return true;
  }
  CloseGlyphFont();
  return true;
}

void DrawWindowFrameArt(SDL_Surface* canvas) {
  // Per style: the border line and its inner shade. The lines sit just
  // outside the window's fill, which covers the inner halves of the side
  // pieces (from 12 pixels in) and starts below the top row.
  const Rgb lines[5] = {{236, 196, 120}, {240, 170, 190}, {220, 220, 200}, {170, 190, 250}, {170, 230, 160}};
  const Rgb shades[5] = {{120, 72, 30}, {90, 16, 40}, {110, 60, 24}, {24, 24, 64}, {10, 40, 20}};
  for (int style = 0; style < 5; ++style) {
    int sx = 32 * style;
    int left = sx + 9, right = sx + 21;  // two pixels each
    Rgb line = lines[style], shade = shades[style];
    FillBox(canvas, sx, 40, 32, 120, KEY_MAGENTA);
    // Top row (y 40..47) and bottom row (y 144..151): corners and edges.
    FillBox(canvas, left, 45, right + 2 - left, 2, line);
    FillBox(canvas, left + 2, 47, right - left - 2, 1, shade);
    FillBox(canvas, left, 45, 2, 3, line);
    FillBox(canvas, right, 45, 2, 3, line);
    FillBox(canvas, left, 145, right + 2 - left, 2, line);
    FillBox(canvas, left + 2, 144, right - left - 2, 1, shade);
    FillBox(canvas, left, 144, 2, 3, line);
    FillBox(canvas, right, 144, 2, 3, line);
    // Side pieces (y 48..143, and the plain filler at 152..159).
    for (int y : {48, 56, 64, 72, 80, 88, 96, 104, 112, 120, 128, 136, 152}) {
      FillBox(canvas, left, y, 2, 8, line);
      FillBox(canvas, left + 2, y, 1, 8, shade);
      FillBox(canvas, right, y, 2, 8, line);
      FillBox(canvas, right - 1, y, 1, 8, shade);
    }
    // Ornaments on the middle side rows, largest on the centre piece (y 96).
    for (int y = 56; y <= 128; y += 8) {
      int size = y == 96 ? 3 : (y == 88 || y == 104 ? 2 : 1);
      for (int k = 0; k < size; ++k)
        for (int x : {left, right}) {
          FillBox(canvas, x - k, y + 3 - k, 2 + 2 * k, 1, line);
          FillBox(canvas, x - k, y + 4 + k, 2 + 2 * k, 1, line);
        }
    }
  }
}

void DrawMiniMapArt(SDL_Surface* canvas) {
  // 8 x 8 thumbnails of the thirty tile kinds in each of the four background
  // sets, from (192, 64); tile 0 (empty) is left dark but visible.
  for (int set = 0; set < 4; ++set)
    for (int tile = 0; tile < 30; ++tile) {
      int x = 192 + 8 * tile, y = 64 + 8 * set;
      Rgb colour = tile == 0 ? MakeHueColour(220 + 30 * set, 40, 20) : MakeHueColour(tile * 37 + set * 90, 70, 90);
      FillBox(canvas, x, y, 8, 8, colour);
      if (tile != 0) OutlineBox(canvas, x, y, 8, 8, MakeHueColour(tile * 37 + set * 90, 80, 50));
    }
  // The start marker at (400, 48).
  FillBox(canvas, 400, 48, 8, 8, KEY_MAGENTA);
  FillBox(canvas, 402, 49, 4, 6, Rgb{255, 240, 64});
  FillBox(canvas, 401, 50, 6, 2, Rgb{255, 240, 64});
}
