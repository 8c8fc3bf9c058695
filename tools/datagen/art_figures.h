// The character painters (bodies, costume overlay, accessories, the rival).
#pragma once
#include "tools/datagen/art_paint.h"

// Paints frame r (an ART_HEROINE rectangle) of the named sheet.
void PaintCharacterFrame(SDL_Surface* canvas, const char* name, const ArtRect& r, Rgb key);
// The heroine standing with her wand raised, drawn large in shapes (not
// enlarged pixels) to fill the box, feet on its bottom; design size 320 x 655.
void PaintTallHeroine(SDL_Surface* canvas, const char* lookName, int x, int y, int w, int h);
