// Glyph shapes from the installed Japanese gothic font (found through
// fontconfig), rendered without anti-aliasing so that the sheets keep clean
// edges against their transparent colour.
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstring>

#include "tools/datagen/datagen.h"

namespace {

// The one open font, shared by the functions below, with null meaning that nothing is open.
// RenderInk draws with whatever OpenGlyphFont left here, whereas RenderTextInk opens its own font
// and closes it again, so a caller that goes back to RenderInk afterwards has to call
// OpenGlyphFont first.
TTF_Font* GlyphFont = nullptr;

// The file of the best match for a Japanese gothic face; false when none.
bool FindJapaneseFontFile(char* path, size_t size) {
  if (!FcInit()) return false;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("IPAGothic:lang=ja"));
  if (pattern == nullptr) return false;
  // Both substitutions have to run before the match, because fontconfig compares complete patterns
  // and these fill in the configured aliases and the default properties.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // The match is the nearest font installed, not necessarily the one named, so a system without
  // that face normally yields another font rather than a failure.
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  bool found = false;
  FcChar8* file = nullptr;
  if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    // The string belongs to the matched pattern, so it is copied out before the pattern is
    // destroyed below.
    std::snprintf(path, size, "%s", reinterpret_cast<const char*>(file));
    found = true;
  }
  if (match != nullptr) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  FcFini();  // the file name is all we keep
  return found;
}

}  // namespace

bool OpenGlyphFont(int pointSize, int bold) {
  CloseGlyphFont();
  if (!TTF_WasInit() && TTF_Init() != 0) {
    std::fprintf(stderr, "datagen: font renderer: %s\n", TTF_GetError());
    return false;
  }
  char path[1024];
  if (!FindJapaneseFontFile(path, sizeof path)) {
    std::fprintf(stderr, "datagen: no Japanese font found through fontconfig\n");
    return false;
  }
  GlyphFont = TTF_OpenFont(path, pointSize);
  if (GlyphFont == nullptr) {
    std::fprintf(stderr, "%s: %s\n", path, TTF_GetError());
    return false;
  }
  TTF_SetFontHinting(GlyphFont, TTF_HINTING_MONO);
  TTF_SetFontStyle(GlyphFont, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
  return true;
}

void CloseGlyphFont() {
  if (GlyphFont != nullptr) TTF_CloseFont(GlyphFont);
  GlyphFont = nullptr;
}

bool RenderInk(const char* utf8, InkMask* ink) {
  // Clearing first means every failing return leaves a width of 0, which StampInk takes as nothing
  // to draw.
  std::memset(ink, 0, sizeof *ink);
  if (GlyphFont == nullptr) return false;
  SDL_Surface* glyph = TTF_RenderUTF8_Solid(GlyphFont, utf8, SDL_Color{255, 255, 255, 255});
  if (glyph == nullptr) return false;
  // Solid rendering gives 8-bit pixels: 0 is the background, anything else ink.
  int left = glyph->w, right = -1, top = glyph->h, bottom = -1;
  SDL_LockSurface(glyph);
  const uint8_t* pixels = static_cast<const uint8_t*>(glyph->pixels);
  for (int y = 0; y < glyph->h; ++y)
    for (int x = 0; x < glyph->w; ++x)
      if (pixels[y * glyph->pitch + x] != 0) {
        if (x < left) left = x;
        if (x > right) right = x;
        if (y < top) top = y;
        if (y > bottom) bottom = y;
      }
  bool any = right >= left && bottom >= top;
  if (any) {
    // Ink larger than the mask is cut at the right and bottom; the part nearest its top left
    // corner is kept.
    ink->width = right - left + 1 > INK_MAX ? INK_MAX : right - left + 1;
    ink->height = bottom - top + 1 > INK_MAX ? INK_MAX : bottom - top + 1;
    // Cropping drops the empty rows above the ink, so the first ink row and the full line height
    // are kept for StampInk to put the mark back at its level.
    ink->top = top;
    ink->lineHeight = TTF_FontHeight(GlyphFont);
    for (int y = 0; y < ink->height; ++y)
      for (int x = 0; x < ink->width; ++x)
        ink->bits[y * INK_MAX + x] = pixels[(top + y) * glyph->pitch + left + x] != 0;
  }
  SDL_UnlockSurface(glyph);
  SDL_FreeSurface(glyph);
  return any;
}

bool RenderTextInk(const char* utf8, int pointSize, int bold, TextInk* ink) {
  // Only the size is reset here, so bits outside width by height, or after a failure, mean
  // nothing.
  ink->width = ink->height = 0;
  if (!OpenGlyphFont(pointSize, bold)) return false;
  SDL_Surface* text = TTF_RenderUTF8_Solid(GlyphFont, utf8, SDL_Color{255, 255, 255, 255});
  // The rendered surface stands on its own, so the font can go before the pixels are read, on
  // success and failure alike.
  CloseGlyphFont();
  if (text == nullptr) return false;
  int left = text->w, right = -1, top = text->h, bottom = -1;
  SDL_LockSurface(text);
  const uint8_t* pixels = static_cast<const uint8_t*>(text->pixels);
  for (int y = 0; y < text->h; ++y)
    for (int x = 0; x < text->w; ++x)
      if (pixels[y * text->pitch + x] != 0) {
        if (x < left) left = x;
        if (x > right) right = x;
        if (y < top) top = y;
        if (y > bottom) bottom = y;
      }
  if (right >= left && bottom >= top) {
    ink->width = right - left + 1 > TEXT_INK_WIDTH ? TEXT_INK_WIDTH : right - left + 1;
    ink->height = bottom - top + 1 > TEXT_INK_HEIGHT ? TEXT_INK_HEIGHT : bottom - top + 1;
    for (int y = 0; y < ink->height; ++y)
      for (int x = 0; x < ink->width; ++x)
        ink->bits[y * TEXT_INK_WIDTH + x] = pixels[(top + y) * text->pitch + left + x] != 0;
  }
  SDL_UnlockSurface(text);
  SDL_FreeSurface(text);
  return ink->width > 0;
}

void StampInk(SDL_Surface* canvas, int x, int y, int boxWidth, int boxHeight, const InkMask& ink,
              Rgb body, Rgb outline, int centreHorizontally) {
  int bodyWidth = boxWidth - 2, bodyHeight = boxHeight - 2;
  if (bodyWidth < 1 || bodyHeight < 1 || ink.width < 1) return;
  // Each axis is shrunk separately and never enlarged: in a 16 x 16 box, ink 20 wide and 10 high
  // becomes 14 by 10.
  int w = ink.width < bodyWidth ? ink.width : bodyWidth;
  int h = ink.height < bodyHeight ? ink.height : bodyHeight;
  // Where the ink sits in the line when the line is centred in the box,
  // kept inside the box, so low marks such as the full stop stay low.
  int top = (boxHeight - ink.lineHeight) / 2 + ink.top * h / ink.height;
  if (top < 1) top = 1;
  // In a box 16 high with a line height of 16, ink 3 high starting at row 13 would end on the last
  // row, so it moves up to 12 and leaves that row for the outline.
  if (top + h > boxHeight - 1) top = boxHeight - 1 - h;
  int left = centreHorizontally ? 1 + (bodyWidth - w) / 2 : 1;
  // The extra cell on each side is an empty margin where the outline can form around ink that
  // touches the mask's edge.
  uint8_t shape[INK_MAX + 2][INK_MAX + 2] = {};
  for (int sy = 0; sy < h; ++sy)
    for (int sx = 0; sx < w; ++sx)
      shape[sy + 1][sx + 1] = ink.bits[(sy * ink.height / h) * INK_MAX + sx * ink.width / w];
  for (int sy = 0; sy < h + 2; ++sy)
    for (int sx = 0; sx < w + 2; ++sx) {
      // The -1 cancels that margin, so shape[1][1] lands at left, top within the box.
      int px = x + left - 1 + sx, py = y + top - 1 + sy;
      if (shape[sy][sx]) {
        PutPixel(canvas, px, py, body);
        continue;
      }
      // An empty pixel becomes outline if any of its eight neighbours holds ink; otherwise the
      // canvas keeps what it had.
      bool edge = false;
      for (int dy = -1; dy <= 1 && !edge; ++dy)
        for (int dx = -1; dx <= 1 && !edge; ++dx) {
          int nx = sx + dx, ny = sy + dy;
          edge = nx >= 0 && ny >= 0 && nx < w + 2 && ny < h + 2 && shape[ny][nx];
        }
      if (edge) PutPixel(canvas, px, py, outline);
    }
}
