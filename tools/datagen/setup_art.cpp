// The player-setup overlay's pieces on the colour-picture sheet (ITF_04),
// below the colour pictures: the skill grid's panel and cells, the locked and
// empty-choice icons, the fourth-slot bar, the life and magic icons with their
// signs, the character badges and the skill-slot plates. Every piece is drawn
// for what it shows; the texts are drawn by the game over them.
#include <cstring>

#include "tools/datagen/art_paint.h"

namespace {

const Rgb INK = {28, 20, 16};
const Rgb GOLD = {250, 210, 80};
const Rgb PALE_GOLD = {255, 240, 180};

void PaintPickerPanel(SDL_Surface* c, int x, int y, int w, int h) {
    FillGradient(c, x, y, w, h, Rgb{46, 56, 112}, Rgb{20, 24, 56});
    OutlineBox(c, x, y, w, h, INK);
    OutlineBox(c, x + 1, y + 1, w - 2, h - 2, GOLD);
    OutlineBox(c, x + 3, y + 3, w - 6, h - 6, Rgb{120, 100, 60});
}

// A recessed socket; the game lights it again additively for the cursor.
void PaintGridCell(SDL_Surface* c, int x, int y) {
    FillBox(c, x, y, 40, 40, KEY_MAGENTA);
    FillBox(c, x + 1, y + 1, 38, 38, Rgb{70, 80, 130});
    FillBox(c, x + 3, y + 3, 34, 34, Rgb{26, 30, 60});
    OutlineBox(c, x + 1, y + 1, 38, 38, Rgb{150, 160, 210});
    OutlineBox(c, x, y, 40, 40, INK);
}

void PaintPadlock(SDL_Surface* c, int x, int y) {
    FillBox(c, x, y, 32, 32, KEY_MAGENTA);
    FillRing(c, x + 16.0f, y + 12.0f, 8, 3, Rgb{170, 174, 190});
    FillBox(c, x + 8, y + 12, 3, 5, Rgb{170, 174, 190});
    FillBox(c, x + 21, y + 12, 3, 5, Rgb{170, 174, 190});
    DrawBevelBox(c, x + 6, y + 15, 20, 14, Rgb{120, 120, 136});
    FillDisc(c, x + 16.0f, y + 20.5f, 2.5f, INK);
    FillBox(c, x + 15, y + 21, 2, 5, INK);
    OutlineInk(c, x, y, 32, 32, KEY_MAGENTA, INK);
}

// "No skill": an empty ring crossed out.
void PaintEmptyChoice(SDL_Surface* c, int x, int y) {
    FillBox(c, x, y, 32, 32, KEY_MAGENTA);
    FillRing(c, x + 16.0f, y + 16.0f, 12, 3, Rgb{220, 220, 230});
    DrawThickLine(c, x + 8.0f, y + 24.0f, x + 24.0f, y + 8.0f, 3, Rgb{220, 220, 230});
    OutlineInk(c, x, y, 32, 32, KEY_MAGENTA, INK);
}

// The fourth-slot bar: a red disc with a white bar across.
void PaintBarMark(SDL_Surface* c, int x, int y) {
    FillBox(c, x, y, 16, 16, KEY_MAGENTA);
    FillDisc(c, x + 8.0f, y + 8.0f, 6.5f, Rgb{220, 40, 40});
    FillBox(c, x + 4, y + 7, 8, 2, Rgb{255, 255, 255});
    OutlineInk(c, x, y, 16, 16, KEY_MAGENTA, INK);
}

void PaintLifeIcon(SDL_Surface* c, int x, int y) {
    FillBox(c, x, y, 16, 16, KEY_MAGENTA);
    const Rgb red = {236, 56, 76};
    FillDisc(c, x + 5.0f, y + 6.0f, 3.6f, red);
    FillDisc(c, x + 11.0f, y + 6.0f, 3.6f, red);
    FillTriangle(c, x + 1.6f, y + 7.5f, x + 14.4f, y + 7.5f, x + 8.0f, y + 14.0f, red);
    FillDisc(c, x + 5.0f, y + 5.0f, 1.2f, Rgb{255, 200, 210});
    OutlineInk(c, x, y, 16, 16, KEY_MAGENTA, INK);
}

void PaintMagicIcon(SDL_Surface* c, int x, int y) {
    FillBox(c, x, y, 16, 16, KEY_MAGENTA);
    FillDisc(c, x + 8.0f, y + 8.0f, 6.0f, Rgb{60, 110, 240});
    FillDisc(c, x + 8.0f, y + 8.0f, 3.5f, Rgb{120, 180, 255});
    FillDisc(c, x + 6.0f, y + 6.0f, 1.5f, Rgb{240, 250, 255});
    OutlineInk(c, x, y, 16, 16, KEY_MAGENTA, INK);
}

void PaintSign(SDL_Surface* c, int x, int y, bool plus) {
    FillBox(c, x, y, 8, 16, KEY_MAGENTA);
    const Rgb colour = plus ? Rgb{120, 240, 120} : Rgb{250, 100, 90};
    FillBox(c, x + 1, y + 7, 6, 2, colour);
    if (plus) FillBox(c, x + 3, y + 5, 2, 6, colour);
    OutlineInk(c, x, y, 8, 16, KEY_MAGENTA, INK);
}

// The second character's badge: a crown; the third's: a horned moon.
void PaintBadge(SDL_Surface* c, int x, int y, int which) {
    FillBox(c, x, y, 40, 40, KEY_MAGENTA);
    const Rgb disc = which == 0 ? Rgb{120, 60, 170} : Rgb{130, 30, 40};
    FillDisc(c, x + 20.0f, y + 20.0f, 17, disc);
    FillRing(c, x + 20.0f, y + 20.0f, 17, 2, GOLD);
    if (which == 0) {
        FillBox(c, x + 10, y + 22, 20, 6, GOLD);
        FillTriangle(c, x + 10.0f, y + 22.0f, x + 14.0f, y + 22.0f, x + 10.0f, y + 11.0f, GOLD);
        FillTriangle(c, x + 16.0f, y + 22.0f, x + 24.0f, y + 22.0f, x + 20.0f, y + 9.0f, GOLD);
        FillTriangle(c, x + 26.0f, y + 22.0f, x + 30.0f, y + 22.0f, x + 30.0f, y + 11.0f, GOLD);
        FillDisc(c, x + 20.0f, y + 25.0f, 1.8f, Rgb{230, 60, 90});
    } else {
        FillDisc(c, x + 20.0f, y + 21.0f, 10, Rgb{230, 220, 240});
        FillDisc(c, x + 24.0f, y + 18.0f, 9, disc);
        FillTriangle(c, x + 11.0f, y + 14.0f, x + 15.0f, y + 12.0f, x + 9.0f, y + 6.0f, Rgb{230, 220, 240});
    }
    OutlineInk(c, x, y, 40, 40, KEY_MAGENTA, INK);
}

// A skill-slot plate: a socket for the icon on the left and a bar for the rest.
// The leave plate is gold, with the bar left clear for its word.
void PaintSlotPlate(SDL_Surface* c, int x, int y, bool leave) {
    FillBox(c, x, y, 224, 40, KEY_MAGENTA);
    const Rgb top = leave ? Rgb{200, 150, 60} : Rgb{150, 110, 70};
    const Rgb bottom = leave ? Rgb{130, 84, 24} : Rgb{90, 60, 34};
    FillGradient(c, x + 1, y + 1, 222, 38, top, bottom);
    OutlineBox(c, x, y, 224, 40, INK);
    OutlineBox(c, x + 2, y + 2, 220, 36, leave ? PALE_GOLD : Rgb{200, 160, 110});
    if (!leave) {
        FillBox(c, x + 6, y + 2, 36, 36, Rgb{40, 30, 24});
        OutlineBox(c, x + 6, y + 2, 36, 36, Rgb{200, 160, 110});
    }
}

}  // namespace

void PaintSetupPieces(SDL_Surface* canvas, const char* name) {
    if (std::strcmp(name, "ITF_04") != 0 || canvas->h < 384) return;
    FillBox(canvas, 0, 264, canvas->w, canvas->h - 264, KEY_MAGENTA);
    PaintPickerPanel(canvas, 0, 264, 296, 168);
    PaintGridCell(canvas, 296, 264);
    PaintPadlock(canvas, 336, 264);
    PaintEmptyChoice(canvas, 368, 264);
    PaintBarMark(canvas, 400, 264);
    PaintLifeIcon(canvas, 416, 264);
    PaintMagicIcon(canvas, 432, 264);
    PaintSign(canvas, 448, 264, true);
    PaintSign(canvas, 456, 264, false);
    PaintBadge(canvas, 464, 264, 0);
    PaintBadge(canvas, 504, 264, 1);
    PaintSlotPlate(canvas, 296, 304, false);
    PaintSlotPlate(canvas, 296, 344, true);
}
