// Plain 24-bit drawing for the placeholder art.
#include <cstdio>
#include <cstring>

#include "tools/datagen/datagen.h"

namespace {

// 3 x 5 pixel glyphs, five rows of three bits, top row first.
struct PixelGlyph {
  char character;
  // Bit value 4 is the left column, 2 the middle and 1 the right, so 'L' as 4, 4, 4, 4, 7 is a
  // left stem on a full bottom row.
  uint16_t rows[5];
};

// Holds digits, capitals and three punctuation marks. Lower-case letters have no glyph, so text
// must be raised to capitals before drawing.
constexpr PixelGlyph PIXEL_GLYPHS[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 2, 2}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}},
    {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}},
    {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}}, {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}},
    {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}},
    {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}}, {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}},
    {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}},
    {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}}, {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}},
    {'_', {0, 0, 0, 0, 7}}, {'-', {0, 0, 7, 0, 0}}, {'.', {0, 0, 0, 0, 2}},
};

const PixelGlyph* FindPixelGlyph(char c) {
  for (const PixelGlyph& glyph : PIXEL_GLYPHS)
    if (glyph.character == c) return &glyph;
  return nullptr;
}

void DrawPixelText(SDL_Surface* canvas, int x, int y, const char* text, Rgb colour, int scale) {
  for (int i = 0; text[i] != 0; ++i) {
    const PixelGlyph* glyph = FindPixelGlyph(text[i]);
    // A character without a glyph, such as a space, draws nothing but still takes its cell,
    // because the position comes from the index i. Cells are 4 units wide: three columns and one
    // gap.
    if (glyph != nullptr)
      for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col)
          if (glyph->rows[row] & (4 >> col))
            FillBox(canvas, x + (i * 4 + col) * scale, y + row * scale, scale, scale, colour);
  }
}

}  // namespace

SDL_Surface* CreateCanvas(int width, int height, Rgb fill) {
  // RGB24 stores red, green and blue as consecutive bytes, which the direct pixel access in these
  // tools depends on. The caller owns the surface and must free it; null means creation failed.
  SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
  if (canvas != nullptr) FillBox(canvas, 0, 0, width, height, fill);
  return canvas;
}

void PutPixel(SDL_Surface* canvas, int x, int y, Rgb colour) {
  // Clipping here lets shape code pass coordinates beyond the canvas.
  if (x < 0 || y < 0 || x >= canvas->w || y >= canvas->h) return;
  uint8_t* p = static_cast<uint8_t*>(canvas->pixels) + y * canvas->pitch + x * 3;
  p[0] = colour.r;
  p[1] = colour.g;
  p[2] = colour.b;
}

void FillBox(SDL_Surface* canvas, int x, int y, int width, int height, Rgb colour) {
  // Clamps the box to the canvas once instead of testing each pixel. With x = -5 and width 10,
  // columns 0 to 4 are filled; a box wholly outside leaves x1 at or below x0 and the loop never
  // runs.
  int x0 = x < 0 ? 0 : x, y0 = y < 0 ? 0 : y;
  int x1 = x + width > canvas->w ? canvas->w : x + width;
  int y1 = y + height > canvas->h ? canvas->h : y + height;
  for (int py = y0; py < y1; ++py) {
    uint8_t* p = static_cast<uint8_t*>(canvas->pixels) + py * canvas->pitch + x0 * 3;
    for (int px = x0; px < x1; ++px, p += 3) {
      p[0] = colour.r;
      p[1] = colour.g;
      p[2] = colour.b;
    }
  }
}

void OutlineBox(SDL_Surface* canvas, int x, int y, int width, int height, Rgb colour) {
  // The one-pixel frame lies inside the given box, so it never widens it.
  FillBox(canvas, x, y, width, 1, colour);
  FillBox(canvas, x, y + height - 1, width, 1, colour);
  FillBox(canvas, x, y, 1, height, colour);
  FillBox(canvas, x + width - 1, y, 1, height, colour);
}

void DrawLabel(SDL_Surface* canvas, int x, int y, const char* text, Rgb colour, int scale) {
  // The shadow goes first, one scaled pixel down and right, so the text covers it where they
  // overlap.
  DrawPixelText(canvas, x + scale, y + scale, text, Rgb{24, 16, 24}, scale);
  DrawPixelText(canvas, x, y, text, colour, scale);
}

bool PixelGlyphInk(char c, InkMask* ink) {
  // Clears the whole mask first, so cells outside the glyph are blank, and a character without a
  // glyph returns false with an all-zero mask.
  std::memset(ink, 0, sizeof *ink);
  const PixelGlyph* glyph = FindPixelGlyph(c);
  if (glyph == nullptr) return false;
  ink->width = 3, ink->height = 5, ink->top = 1, ink->lineHeight = 7;
  // Rows are INK_MAX cells apart in the mask, not the glyph's width.
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 3; ++col) ink->bits[row * INK_MAX + col] = (glyph->rows[row] & (4 >> col)) != 0;
  return true;
}

int MeasureLabel(const char* text, int scale) {
  int n = static_cast<int>(std::strlen(text));
  // The last character has no gap after it, hence the - 1, and the shadow adds one scaled pixel.
  // Two characters at scale 2 give 7 * 2 + 2 = 16.
  return n == 0 ? 0 : (n * 4 - 1) * scale + scale;  // with the shadow
}

Rgb MakeHueColour(int hue, int saturation, int value) {
  // Wraps any hue into 0 to 359, negatives included: -30 becomes 330. The double modulo is needed
  // because % keeps the sign in C++.
  hue = ((hue % 360) + 360) % 360;
  float s = saturation / 100.0f, v = value / 100.0f;
  float c = v * s;
  float h = hue / 60.0f;
  float hMod2 = h - 2.0f * static_cast<int>(h / 2.0f);
  // x is the middle channel, rising and falling within each pair of 60-degree sectors. Hue 90 at
  // full saturation and value gives h = 1.5 and x = 0.5, so case 1 yields (128, 255, 0).
  float x = c * (1.0f - (hMod2 > 1.0f ? hMod2 - 1.0f : 1.0f - hMod2));
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(h)) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
  }
  float m = v - c;
  return AvoidKeys(Rgb{static_cast<uint8_t>((r + m) * 255.0f + 0.5f),
                       static_cast<uint8_t>((g + m) * 255.0f + 0.5f),
                       static_cast<uint8_t>((b + m) * 255.0f + 0.5f)});
}

Rgb AvoidKeys(Rgb colour) {
  // Pure black and pure magenta are the transparent keys, so each is moved by one step in one
  // channel, too little to see. PutPixel and FillBox do not call this, so a key can still be
  // painted on purpose.
  if (colour.r == 0 && colour.g == 0 && colour.b == 0) colour.b = 1;
  if (colour.r == 255 && colour.g == 0 && colour.b == 255) colour.g = 1;
  return colour;
}

bool SaveCanvas(SDL_Surface* canvas, const char* path) {
  // SDL_SaveBMP returns 0 on success.
  if (SDL_SaveBMP(canvas, path) != 0) {
    std::fprintf(stderr, "%s: cannot write: %s\n", path, SDL_GetError());
    return false;
  }
  return true;
}
