// The stage editor's marks on the cursor sheet (CSR_01): the field cursor,
// the help window's preview frames, the tool icons, the direction, hidden
// and difficulty marks and the bottom band. The enemy and object icons are
// painted with the sprites they stand for (art_paint.cpp).
#include <cmath>
#include <cstring>

#include "tools/datagen/art_paint.h"

namespace {

// Paints each editor mark into its own fixed rectangle of one shared canvas, with PaintEditorMarks
// calling the painters in turn. The rectangles tile without overlap: cursor and preview frames
// take x 0..143, tool icons the row y 0..23 from x 144, the smaller marks y 24..55 beneath them,
// and the band everything from y 56 to 87. Since a painter resets only its own rectangle, usually
// to the magenta key, their order is free, but a cell that is moved or enlarged can wipe its
// neighbour. The canvas has to be at least 640 x 88 to hold them all.
const Rgb DARK = {36, 20, 44};
const Rgb GOLD = {250, 210, 80};
const Rgb PALE = {250, 250, 240};

void PaintFieldCursor(SDL_Surface* c) {
    FillBox(c, 0, 0, 32, 32, KEY_MAGENTA);
    for (int k = 0; k < 4; ++k) {  // four gold corner brackets
        // Bit 0 of k picks the right column and bit 1 the bottom row, so k = 2 is the bottom-left
        // corner at (0, 24).
        int x = k % 2 ? 24 : 0, y = k / 2 ? 24 : 0;
        // The extra 5 pushes a 3-pixel bar to the far side of its 8-pixel corner, so the brackets
        // hug the cell's outer edge: on the right the upright covers x 29..31.
        FillBox(c, x, y + (k / 2 ? 5 : 0), 8, 3, GOLD);
        FillBox(c, x + (k % 2 ? 5 : 0), y, 3, 8, GOLD);
    }
    // The outline comes after all four brackets, because it works from the ink already standing
    // against the key.
    OutlineInk(c, 0, 0, 32, 32, KEY_MAGENTA, DARK);
}

// Four nested rectangles, each starting one pixel further in and two pixels smaller than the last.
// The 48 x 48 area from (x + 4, 4) keeps the magenta key, leaving the middle of the frame
// see-through.
void PaintPreviewFrame(SDL_Surface* c, int x) {
    FillBox(c, x, 0, 56, 56, KEY_MAGENTA);
    OutlineBox(c, x, 0, 56, 56, DARK);
    OutlineBox(c, x + 1, 1, 54, 54, GOLD);
    OutlineBox(c, x + 2, 2, 52, 52, Rgb{150, 100, 40});
    OutlineBox(c, x + 3, 3, 50, 50, DARK);
}

void PaintToolIcon(SDL_Surface* c, int t) {
    // Icons sit side by side in 24-pixel cells: t = 13, the last, covers x 456..479.
    int x = 144 + 24 * t;
    float cx = x + 12.0f, cy = 12.0f;
    FillBox(c, x, 0, 24, 24, KEY_MAGENTA);
    switch (t) {
        case 0: DrawBevelBox(c, x + 4, 4, 16, 16, Rgb{250, 196, 60}); FillTriangle(c, cx - 5, cy, cx, cy - 5, cx + 5, cy, Rgb{255, 240, 160}); break;
        case 1: FillEllipse(c, cx, cy + 3, 9, 7, Rgb{90, 200, 90}); FillDisc(c, cx + 3, cy + 1, 2, PALE); break;
        case 2: FillDisc(c, cx, cy, 9, Rgb{70, 60, 150}); FillRing(c, cx, cy, 9, 2, Rgb{160, 200, 255}); FillRing(c, cx, cy, 5, 1.5f, PALE); break;
        case 3:
            FillDisc(c, cx - 4, cy - 2, 5, Rgb{236, 44, 70});
            FillDisc(c, cx + 4, cy - 2, 5, Rgb{236, 44, 70});
            FillTriangle(c, cx - 9, cy, cx + 9, cy, cx, cy + 9, Rgb{236, 44, 70});
            break;
        case 4: FillBox(c, x + 6, 3, 2, 18, PALE); FillTriangle(c, x + 8.0f, 3, x + 8.0f, 13, x + 20.0f, 8, Rgb{60, 200, 90}); break;
        case 5:
            FillBox(c, x + 3, 4, 18, 16, Rgb{60, 70, 110});
            for (int row = 0; row < 3; ++row) FillBox(c, x + 3, 8 + 5 * row, 18, 1, Rgb{110, 120, 170});
            for (int row = 0; row < 4; ++row) FillBox(c, x + 8 + (row % 2) * 6, 4 + 5 * row, 1, 4, Rgb{110, 120, 170});
            break;
        case 6: FillBox(c, x + 11, 11, 3, 10, Rgb{120, 80, 50}); FillEllipse(c, cx + 0.5f, cy - 3, 4, 6, Rgb{255, 150, 40}); FillEllipse(c, cx + 0.5f, cy - 2, 2, 3, Rgb{255, 240, 160}); break;
        case 7:  // a gear
            for (int k = 0; k < 8; ++k) {
                // The step is an eighth of a turn in radians (pi / 4), giving eight evenly spaced
                // teeth. The hub disc then covers their inner ends.
                float a = k * 0.785398f;
                DrawThickLine(c, cx, cy, cx + 9 * std::cos(a), cy + 9 * std::sin(a), 3.5f, Rgb{190, 190, 205});
            }
            FillDisc(c, cx, cy, 6.5f, Rgb{190, 190, 205});
            // Filling with the key colour punches the axle hole, so this has to follow the hub and
            // precede the outline.
            FillDisc(c, cx, cy, 2.5f, KEY_MAGENTA);
            break;
        case 8: DrawThickLine(c, x + 5.0f, 5, x + 19.0f, 19, 4, Rgb{230, 70, 70}); DrawThickLine(c, x + 19.0f, 5, x + 5.0f, 19, 4, Rgb{230, 70, 70}); break;
        case 9:  // a quest scroll
            FillBox(c, x + 5, 5, 14, 15, Rgb{245, 230, 190});
            FillEllipse(c, cx, 5, 8, 2.5f, Rgb{200, 170, 110});
            FillEllipse(c, cx, 20, 8, 2.5f, Rgb{200, 170, 110});
            for (int k = 0; k < 3; ++k) FillBox(c, x + 8, 9 + 3 * k, 8, 1, Rgb{150, 110, 60});
            break;
        case 10: FillTriangle(c, x + 6.0f, 3, x + 6.0f, 21, x + 21.0f, 12, Rgb{80, 210, 110}); break;
        case 11:  // a disk
            DrawBevelBox(c, x + 3, 3, 18, 18, Rgb{70, 110, 200});
            FillBox(c, x + 7, 3, 10, 6, Rgb{220, 225, 235});
            FillBox(c, x + 6, 13, 12, 7, PALE);
            break;
        case 12:  // a folder
            FillBox(c, x + 3, 5, 8, 4, Rgb{220, 170, 60});
            DrawBevelBox(c, x + 3, 8, 18, 12, Rgb{240, 190, 70});
            break;
        default:  // back: a door with an arrow
            DrawBevelBox(c, x + 4, 3, 11, 18, Rgb{150, 90, 50});
            FillTriangle(c, x + 13.0f, 7, x + 13.0f, 17, x + 22.0f, 12, PALE);
            break;
    }
    OutlineInk(c, x, 0, 24, 24, KEY_MAGENTA, DARK);
}

// Direction d: 0 up, 1 right, 2 down, 3 left.
void PaintDirectionMark(SDL_Surface* c, int d) {
    int x = 144 + 16 * d, y = 24;
    FillBox(c, x, y, 16, 16, KEY_MAGENTA);
    // The two-pixel inset on every side leaves room inside the cell for the outline. For d = 0 the
    // corners are (146, 38), (158, 38) and (152, 26).
    float l = x + 2.0f, t = y + 2.0f, r = x + 14.0f, b = y + 14.0f, mx = x + 8.0f, my = y + 8.0f;
    Rgb arrow = {255, 170, 60};
    if (d == 0) FillTriangle(c, l, b, r, b, mx, t, arrow);
    if (d == 1) FillTriangle(c, l, t, l, b, r, my, arrow);
    if (d == 2) FillTriangle(c, l, t, r, t, mx, b, arrow);
    if (d == 3) FillTriangle(c, r, t, r, b, l, my, arrow);
    OutlineInk(c, x, y, 16, 16, KEY_MAGENTA, DARK);
}

void PaintHiddenMark(SDL_Surface* c) {
    int x = 272, y = 24;
    FillBox(c, x, y, 32, 32, KEY_MAGENTA);
    for (int k = 2; k < 30; k += 4) {  // a dashed frame: the item is there but unseen
        FillBox(c, x + k, y + 2, 2, 2, PALE), FillBox(c, x + k, y + 28, 2, 2, PALE);
        FillBox(c, x + 2, y + k, 2, 2, PALE), FillBox(c, x + 28, y + k, 2, 2, PALE);
    }
    LetterStyle s{PALE, Rgb{200, 220, 255}, DARK, DARK, DARK, 0, 1, 0, 1};
    PaintLettering(c, x + 8, y + 6, 16, 20, "?", s);
}

// minDifficulty m: one, two or three pips, green to red.
void PaintDifficultyMark(SDL_Surface* c, int m) {
    static const Rgb PIPS[3] = {{90, 210, 100}, {250, 200, 60}, {240, 80, 80}};
    int x = 144 + 16 * m, y = 40;
    FillBox(c, x, y, 16, 16, KEY_MAGENTA);
    // Subtracting m / 2 centres the row on the cell: m = 2 puts pips at x + 3.5, 8 and 12.5, m = 1
    // at 5.75 and 10.25. The 4.5 spacing just exceeds the 4.4 diameter, so neighbours stay apart.
    // All pips of a mark share the colour PIPS[m], and m must stay within 0..2.
    for (int k = 0; k <= m; ++k) FillDisc(c, x + 8.0f + (k - m / 2.0f) * 4.5f, y + 8.0f, 2.2f, PIPS[m]);
    OutlineInk(c, x, y, 16, 16, KEY_MAGENTA, DARK);
}

void PaintEditorBand(SDL_Surface* c) {
    // The band is opaque and has no key colour. The two trim lines go over the gradient's top
    // three rows, so they must follow it.
    FillGradient(c, 0, 56, 640, 32, Rgb{50, 56, 100}, Rgb{20, 22, 48});
    FillBox(c, 0, 56, 640, 2, Rgb{236, 200, 110});
    FillBox(c, 0, 58, 640, 1, Rgb{90, 60, 30});
}

}  // namespace

void PaintEditorMarks(SDL_Surface* canvas) {
    PaintFieldCursor(canvas);
    PaintPreviewFrame(canvas, 32);
    PaintPreviewFrame(canvas, 88);
    // The count has to agree with the switch in PaintToolIcon, where 13 falls to the default case;
    // a larger t would draw that same door again further right.
    for (int t = 0; t < 14; ++t) PaintToolIcon(canvas, t);
    for (int d = 0; d < 4; ++d) PaintDirectionMark(canvas, d);
    PaintHiddenMark(canvas);
    for (int m = 0; m < 3; ++m) PaintDifficultyMark(canvas, m);
    PaintEditorBand(canvas);
}
