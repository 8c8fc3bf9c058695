// The fitted art: painters that draw recognisable sprites at the rectangles
// the game reads, and the shape helpers they share.
#pragma once
#include "tools/datagen/art_rects.h"
#include "tools/datagen/datagen.h"

// ---- Shapes ------------------------------------------------------------------
Rgb ShadeColour(Rgb c, int percent);          // 100 keeps the colour
Rgb MixColour(Rgb a, Rgb b, int percentB);
bool IsKeyPixel(SDL_Surface* canvas, int x, int y, Rgb key);  // outside counts as key
Rgb ReadPixel(SDL_Surface* canvas, int x, int y);
void FillDisc(SDL_Surface* canvas, float cx, float cy, float r, Rgb colour);
void FillRing(SDL_Surface* canvas, float cx, float cy, float r, float thickness, Rgb colour);
void FillEllipse(SDL_Surface* canvas, float cx, float cy, float rx, float ry, Rgb colour);
void FillTriangle(SDL_Surface* canvas, float x0, float y0, float x1, float y1, float x2, float y2, Rgb colour);
void DrawThickLine(SDL_Surface* canvas, float x0, float y0, float x1, float y1, float thickness, Rgb colour);
void FillGradient(SDL_Surface* canvas, int x, int y, int w, int h, Rgb top, Rgb bottom);
void DrawBevelBox(SDL_Surface* canvas, int x, int y, int w, int h, Rgb body);
void DrawStar(SDL_Surface* canvas, float cx, float cy, float r, Rgb colour);
// A one-pixel outline on the key pixels that touch ink, inside the box.
void OutlineInk(SDL_Surface* canvas, int x, int y, int w, int h, Rgb key, Rgb outline);
// Copies the non-key pixels of `from`, rotated by degrees about (pivotX,
// pivotY), so that the pivot lands on (toX, toY); only inside the clip box.
void CopyRotated(SDL_Surface* from, float pivotX, float pivotY, float degrees, SDL_Surface* to, float toX,
                 float toY, int clipX, int clipY, int clipW, int clipH, Rgb key);
// The text in capitals, centred in the box when it fits.
void DrawUpperLabel(SDL_Surface* canvas, int x, int y, int w, int h, const char* text, Rgb colour);

// ---- Lettering ---------------------------------------------------------------
struct LetterStyle {
    Rgb top, bottom;    // the fill, top to bottom of the ink
    Rgb rim;            // a band round the fill (rimWidth pixels)
    Rgb outline;        // the outer ring (outlineWidth pixels)
    Rgb shadow;         // cast down and right by shadowOffset pixels
    int rimWidth, outlineWidth, shadowOffset;
    int bold;
    int letters = 0, arch = 0;  // with letters > 0: the line split in that many equal
                        // columns, raised along an arch up to `arch` pixels
};
// The UTF-8 text as large as fits the box (at most 640 x 256), centred; false
// when the font is missing or the text has no ink.
bool PaintLettering(SDL_Surface* canvas, int x, int y, int w, int h, const char* utf8, const LetterStyle& style);

// ---- Painters ------------------------------------------------------------------
// True when the picture gets fitted art over its placeholder grid.
bool HasFittedArt(const char* name);
// Clears and paints every rectangle of the picture's slot that the painters know.
void PaintFittedArt(SDL_Surface* canvas, const char* name, Rgb key, const ArtRect* rects, int count);
// The picture's opaque base (scenes and background tiles); false when it has none.
bool PaintFittedScene(SDL_Surface* canvas, const char* name);

// The front end's pictures (menu_art.cpp), painted over the fitted art.
bool HasMenuArt(const char* name);
void PaintMenuArt(SDL_Surface* canvas, const char* name);
// The pictures seen whole (gallery_scenes.cpp): fades, gallery and its
// thumbnails, endings, mode and talk pictures; false for another name.
bool PaintGalleryScene(SDL_Surface* canvas, const char* name);
// The player-setup pieces below the colour pictures of ITF_04 (setup_art.cpp);
// nothing for another name.
void PaintSetupPieces(SDL_Surface* canvas, const char* name);
// The stage editor's marks on the cursor sheet (editor_art.cpp).
void PaintEditorMarks(SDL_Surface* canvas);
