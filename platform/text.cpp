// Text in the kit's default font: a Japanese gothic face found through
// fontconfig, drawn without anti-aliasing. The game lays its texts out as if
// every half-width byte were size/2 pixels wide and every double-byte character
// size pixels, so each character is put into a cell of exactly that width.
// Laid-out strings are kept as masks (the colour is applied when drawn), so a
// screen full of text costs little per frame.
#include "platform/internal.h"
#include "platform/kit.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <unordered_map>
#include <vector>

namespace {

constexpr int MIN_FONT_SIZE = 4;
constexpr int MAX_FONT_SIZE = 128;
constexpr size_t MAX_CACHED_STRINGS = 512;
constexpr size_t MAX_CACHED_GLYPHS = 4096;
constexpr size_t FORMAT_BUFFER_SIZE = 1024;

int FontSize = 16;
bool FontLookedUp = false;
std::string FontPath;
std::map<int, TTF_Font*> Fonts;

struct Mask {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bits;
  uint64_t lastUse = 0;
};

std::unordered_map<std::string, Mask> Glyphs;    // key: size, then the character's bytes
std::unordered_map<std::string, Mask> Strings;   // key: size, then the text
uint64_t UseCounter = 0;

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

std::string CacheKey(int size, const char* bytes, size_t length) {
  std::string key(1, static_cast<char>(size));
  key.append(bytes, length);
  return key;
}

const std::string& LookUpFontPath() {
  if (FontLookedUp) return FontPath;
  FontLookedUp = true;
  if (!FcInit()) return FontPath;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("IPAGothic"));
  if (pattern == nullptr) {
    FcFini();
    return FontPath;
  }
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcChar8* file = nullptr;
  if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr)
    FontPath = reinterpret_cast<const char*>(file);
  if (match != nullptr) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  // Only the path is kept: fontconfig is finished as soon as it has answered.
  FcFini();
  if (FontPath.empty()) std::fprintf(stderr, "font: no Japanese gothic font found; kit text stays blank\n");
  return FontPath;
}

TTF_Font* FontOfSize(int size) {
  auto it = Fonts.find(size);
  if (it != Fonts.end()) return it->second;
  TTF_Font* font = nullptr;
  if (!LookUpFontPath().empty() && (TTF_WasInit() != 0 || TTF_Init() == 0)) {
    font = TTF_OpenFont(FontPath.c_str(), size);
    if (font != nullptr) TTF_SetFontHinting(font, TTF_HINTING_MONO);
  }
  Fonts[size] = font;   // a failure is remembered too
  return font;
}

// The mask of one character (one or two Shift-JIS bytes) with its pen at x 0.
const Mask& GlyphMask(int size, const char* bytes, size_t length) {
  std::string key = CacheKey(size, bytes, length);
  auto it = Glyphs.find(key);
  if (it != Glyphs.end()) return it->second;
  if (Glyphs.size() >= MAX_CACHED_GLYPHS) Glyphs.clear();
  Mask& mask = Glyphs[key];
  TTF_Font* font = FontOfSize(size);
  std::string utf8 = ConvertSjisToUtf8(std::string(bytes, length).c_str());
  bool blank = utf8.empty() || utf8 == " " || utf8 == "\xE3\x80\x80" ||
               static_cast<unsigned char>(utf8[0]) < 0x20;
  if (font == nullptr || blank) return mask;
  SDL_Surface* surface = TTF_RenderUTF8_Solid(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (surface == nullptr) return mask;
  if (SDL_LockSurface(surface) == 0) {
    mask.width = surface->w;
    mask.height = surface->h;
    mask.bits.assign(static_cast<size_t>(surface->w) * surface->h, 0);
    for (int y = 0; y < surface->h; ++y) {
      const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
      for (int x = 0; x < surface->w; ++x) mask.bits[static_cast<size_t>(y) * surface->w + x] = row[x] != 0;
    }
    SDL_UnlockSurface(surface);
  }
  SDL_FreeSurface(surface);
  return mask;
}

// Drops the older half of the laid-out strings once the cache is full.
void TrimStringCache() {
  if (Strings.size() < MAX_CACHED_STRINGS) return;
  std::vector<uint64_t> uses;
  uses.reserve(Strings.size());
  for (const auto& entry : Strings) uses.push_back(entry.second.lastUse);
  std::nth_element(uses.begin(), uses.begin() + uses.size() / 2, uses.end());
  uint64_t median = uses[uses.size() / 2];
  for (auto it = Strings.begin(); it != Strings.end();) it = it->second.lastUse <= median ? Strings.erase(it) : ++it;
}

const Mask& StringMask(int size, const char* text) {
  std::string key = CacheKey(size, text, std::strlen(text));
  auto it = Strings.find(key);
  if (it != Strings.end()) {
    it->second.lastUse = ++UseCounter;
    return it->second;
  }
  TrimStringCache();
  // The cells first: a double-byte character takes size pixels, any other byte size/2.
  struct Cell {
    int x;
    size_t offset;
    size_t length;
  };
  std::vector<Cell> cells;
  int pen = 0;
  for (size_t i = 0; text[i] != '\0';) {
    size_t length = IsLeadByte(static_cast<unsigned char>(text[i])) && text[i + 1] != '\0' ? 2 : 1;
    cells.push_back(Cell{pen, i, length});
    pen += length == 2 ? size : size / 2;
    i += length;
  }
  Mask& mask = Strings[key];
  mask.lastUse = ++UseCounter;
  int width = pen, height = 0;
  for (const Cell& cell : cells) {
    const Mask& glyph = GlyphMask(size, text + cell.offset, cell.length);
    width = std::max(width, cell.x + glyph.width);
    height = std::max(height, glyph.height);
  }
  if (width <= 0 || height <= 0) return mask;
  mask.width = width;
  mask.height = height;
  mask.bits.assign(static_cast<size_t>(width) * height, 0);
  for (const Cell& cell : cells) {
    const Mask& glyph = GlyphMask(size, text + cell.offset, cell.length);
    for (int y = 0; y < glyph.height; ++y)
      for (int x = 0; x < glyph.width; ++x)
        if (glyph.bits[static_cast<size_t>(y) * glyph.width + x] != 0)
          mask.bits[static_cast<size_t>(y) * width + cell.x + x] = 1;
  }
  return mask;
}

}  // namespace

void StopKitFont() {
  Strings.clear();
  Glyphs.clear();
  for (auto& entry : Fonts)
    if (entry.second != nullptr) TTF_CloseFont(entry.second);
  Fonts.clear();
  if (TTF_WasInit() != 0) TTF_Quit();
}

// The face is always the kit's gothic, without edge, of normal weight.
void SetDefaultFontStyle(int) {}
void SetDefaultFontWeight(int) {}
void SetDefaultFontName(const char*, int) {}

void SetDefaultFontSize(int size) { FontSize = std::clamp(size, MIN_FONT_SIZE, MAX_FONT_SIZE); }

int GetDefaultFontSize() { return FontSize; }

// The text is drawn as it is, with its top at y; the edge colour has no use
// since the font has no edge.
void DrawTextString(int x, int y, const char* text, unsigned colour, unsigned /*edgeColour*/) {
  if (text == nullptr || text[0] == '\0') return;
  const Mask& mask = StringMask(FontSize, text);
  DrawColourMask(x, y, mask.bits.data(), mask.width, mask.height, colour);
}

void DrawFormattedText(int x, int y, unsigned colour, const char* format, ...) {
  if (format == nullptr) return;
  char text[FORMAT_BUFFER_SIZE];
  va_list args;
  va_start(args, format);
  int written = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (written < 0) return;
  // A cut at the end of the buffer must not leave half a double-byte character.
  size_t length = std::strlen(text);
  size_t i = 0;
  while (i < length) {
    size_t step = IsLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
    if (i + step > length) {
      text[i] = '\0';
      break;
    }
    i += step;
  }
  DrawTextString(x, y, text, colour, 0);
}
