// The shop's item icons.
#pragma once
#include "tools/datagen/datagen.h"

// The 32 x 32 icon of item `slot` of `category` (0..5) with its corner at (x, y).
void PaintItemIcon(SDL_Surface* canvas, int x, int y, int category, int slot);
