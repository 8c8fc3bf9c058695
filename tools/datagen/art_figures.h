// The character painters (bodies, costume overlay, accessories, the rival).
#pragma once
#include "tools/datagen/art_paint.h"

// Paints frame r (an ART_HEROINE rectangle) of the named sheet.
void PaintCharacterFrame(SDL_Surface* canvas, const char* name, const ArtRect& r, Rgb key);
