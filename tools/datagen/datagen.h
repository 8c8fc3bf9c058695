// The data-folder generator: shared drawing helpers and the writers of each
// kind of asset. Everything it writes is deterministic.
#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>

struct Rgb {
  uint8_t r, g, b;
};

constexpr Rgb KEY_MAGENTA = {255, 0, 255};
constexpr Rgb KEY_BLACK = {0, 0, 0};

// ---- Canvas (24-bit surfaces) ----------------------------------------------
SDL_Surface* CreateCanvas(int width, int height, Rgb fill);
void PutPixel(SDL_Surface* canvas, int x, int y, Rgb colour);
void FillBox(SDL_Surface* canvas, int x, int y, int width, int height, Rgb colour);
void OutlineBox(SDL_Surface* canvas, int x, int y, int width, int height, Rgb colour);
// Small 3 x 5 capitals, digits and "_-." with a one-pixel dark shadow; scale >= 1.
void DrawLabel(SDL_Surface* canvas, int x, int y, const char* text, Rgb colour, int scale);
int MeasureLabel(const char* text, int scale);
Rgb MakeHueColour(int hue, int saturation, int value);  // hue 0..359, s and v 0..100
// Nudges a colour off the transparent keys so opaque art never turns see-through.
Rgb AvoidKeys(Rgb colour);
bool SaveCanvas(SDL_Surface* canvas, const char* path);

// ---- Glyph ink from the Japanese font ------------------------------------------
constexpr int INK_MAX = 64;
struct InkMask {
  int width, height;  // cropped to the ink
  int top;            // first ink row below the top of the font's line
  int lineHeight;     // the font's line height
  uint8_t bits[INK_MAX * INK_MAX];
};
bool OpenGlyphFont(int pointSize, int bold);
void CloseGlyphFont();
// Renders one UTF-8 character; false when the font has no ink for it.
bool RenderInk(const char* utf8, InkMask* ink);
// Draws the ink shrunk (never grown) to fit a box of boxWidth x boxHeight at
// (x, y), left-aligned, with a one-pixel outline just outside the body; the
// body therefore keeps one pixel inside the box on every side.
void StampInk(SDL_Surface* canvas, int x, int y, int boxWidth, int boxHeight, const InkMask& ink,
              Rgb body, Rgb outline, int centreHorizontally);

// A line of text (UTF-8) rendered at pointSize, cropped to its ink; opens
// and closes the font itself. False when the font is missing or the text
// has no ink; a line too large for the mask is cut.
constexpr int TEXT_INK_WIDTH = 1024, TEXT_INK_HEIGHT = 256;
struct TextInk {
  int width, height;
  uint8_t bits[TEXT_INK_WIDTH * TEXT_INK_HEIGHT];
};
bool RenderTextInk(const char* utf8, int pointSize, int bold, TextInk* ink);

// The 3 x 5 label glyph of a character as ink; false for a character it lacks.
bool PixelGlyphInk(char c, InkMask* ink);

// folder + "/" + name + suffix into out; false (with a line on stderr) when it does not fit.
bool BuildFilePath(char* out, size_t size, const char* folder, const char* name, const char* suffix);

// ---- Writers (dataFolder is BUILD_DIR/Data) ----------------------------------------
bool WritePictures(const char* dataFolder);
bool WriteFontSheets(const char* graphicFolder);
bool DrawDigitArt(SDL_Surface* canvas, const char* name);  // the digit cells of NUM_01, ITF_01, ITF_02
void DrawWindowFrameArt(SDL_Surface* canvas);              // ITF_02's frame columns
void DrawMiniMapArt(SDL_Surface* canvas);                  // ITF_02's stage thumbnail tiles
// Pickup frames (ITEM), the status strip (ITF_01) and the boss gauge (ITF_02).
void DrawPlayArt(SDL_Surface* canvas, const char* name);
// The scenes' figure sheet (DEM_01) and places (EBG_01..05).
void PaintSceneArt(SDL_Surface* canvas, const char* name);
bool WriteSounds(const char* dataFolder);
bool WriteMusic(const char* dataFolder);
// BUILD_DIR/contact_sheet.png: every graphic slot at a glance (beside Data, not in it).
bool WriteContactSheet(const char* buildFolder, const char* dataFolder);
// The text maps of stagesFolder/<set>/*.txt as built-in stage files.
bool WriteStages(const char* dataFolder, const char* stagesFolder);
