// The shop's item icons (ITF_I): one 32 x 32 cell per item, the column its
// category and the row its slot, each drawn as the thing it names.
#include "tools/datagen/item_icons.h"

#include <cmath>

#include "tools/datagen/art_paint.h"

namespace {

// Each cell is filled with KEY before painting, and pixels no painter touches keep it. The same
// value goes to OutlineInk at the end, so a painter should not use it as a picture colour.
constexpr Rgb KEY = {255, 0, 255};
constexpr Rgb WHITE = {255, 255, 255};
constexpr Rgb INK = {40, 24, 40};
constexpr Rgb GOLD = {250, 210, 80};

// Lets the painters work in coordinates from 0 to 32 within one icon: each helper adds the cell's
// corner and passes the shape on to the canvas. It does no clipping of its own, so a shape placed
// too far out is sent on as it is, and it only borrows the surface.
struct Cell {
    SDL_Surface* c;
    float x, y;   // the cell's corner
    void Disc(float cx, float cy, float r, Rgb k) const { FillDisc(c, x + cx, y + cy, r, k); }
    void Ring(float cx, float cy, float r, float t, Rgb k) const { FillRing(c, x + cx, y + cy, r, t, k); }
    void Oval(float cx, float cy, float rx, float ry, Rgb k) const { FillEllipse(c, x + cx, y + cy, rx, ry, k); }
    void Tri(float x0, float y0, float x1, float y1, float x2, float y2, Rgb k) const {
        FillTriangle(c, x + x0, y + y0, x + x1, y + y1, x + x2, y + y2, k);
    }
    void Line(float x0, float y0, float x1, float y1, float t, Rgb k) const {
        DrawThickLine(c, x + x0, y + y0, x + x1, y + y1, t, k);
    }
    // Box and Block work in whole pixels, so the corner is cast back to int; PaintItemIcon made it
    // from ints, so nothing is lost at ordinary canvas positions.
    void Box(int bx, int by, int w, int h, Rgb k) const { FillBox(c, static_cast<int>(x) + bx, static_cast<int>(y) + by, w, h, k); }
    void Block(int bx, int by, int size, Rgb k) const {
        DrawBevelBox(c, static_cast<int>(x) + bx, static_cast<int>(y) + by, size, size, k);
    }
    void Star(float cx, float cy, float r, Rgb k) const { DrawStar(c, x + cx, y + cy, r, k); }
};

// A small heart from two discs and a triangle.
void Heart(const Cell& k, float cx, float cy, float r, Rgb colour) {
    // With r = 10 at (16, 16) the lobes centre on x 11 and 21 with radius 5.5, and the triangle
    // runs from about 5.8 to 26.2, nearly the lobes' full width, down to a tip at y 26.5.
    k.Disc(cx - r * 0.5f, cy - r * 0.2f, r * 0.55f, colour);
    k.Disc(cx + r * 0.5f, cy - r * 0.2f, r * 0.55f, colour);
    k.Tri(cx - r * 1.02f, cy, cx + r * 1.02f, cy, cx, cy + r * 1.05f, colour);
}

void Orb(const Cell& k, float cx, float cy, float r, Rgb colour) {
    // The second disc is smaller and shifted up and left, so the shaded one under it shows as a
    // rim about 0.06 r thick at the upper left and 0.34 r at the lower right.
    k.Disc(cx, cy, r, ShadeColour(colour, 70));
    k.Disc(cx - r * 0.1f, cy - r * 0.1f, r * 0.8f, colour);
    k.Disc(cx - r * 0.35f, cy - r * 0.35f, r * 0.25f, WHITE);
}

void Potion(const Cell& k, Rgb liquid) {
    k.Box(13, 4, 6, 3, Rgb{150, 100, 60});   // cork
    k.Box(14, 7, 4, 6, Rgb{200, 220, 230});  // neck
    k.Disc(16, 20, 9, Rgb{200, 220, 230});
    // Smaller than the glass and one pixel lower, the liquid leaves a glass rim 2.5 thick at the
    // top and 0.5 at the bottom.
    k.Disc(16, 21, 7.5f, liquid);
    k.Disc(13, 18, 2, WHITE);
}

void Key(const Cell& k, Rgb metal) {
    k.Ring(10, 12, 5.5f, 2.5f, metal);
    k.Line(14, 16, 26, 28, 3, metal);
    // Both teeth start on the shaft's own line, where y is x + 2, and stand at right angles to it.
    k.Line(22, 24, 25, 21, 2.5f, metal);
    k.Line(25, 27, 28, 24, 2.5f, metal);
}

void Book(const Cell& k, Rgb cover, Rgb mark) {
    k.Box(7, 5, 18, 23, cover);
    k.Box(9, 6, 14, 2, ShadeColour(cover, 130));
    // The page edge overlaps the cover's last two columns and sticks out by one, so it has to be
    // drawn after the cover.
    k.Box(23, 6, 3, 21, Rgb{240, 232, 210});
    k.Star(15, 16, 5, mark);
}

void Wing(const Cell& k, float cx, float cy, float turn, Rgb colour) {
    // Three feathers fanned from the root, turned by `turn` (1 up, -1 down, 0 aside).
    for (int f = 0; f < 3; ++f) {
        // Each feather is shorter and thinner than the last: set aside, they end at (10, -6), (8,
        // -1) and (6, 4) from the root, with thicknesses 4.5, 3.5 and 2.5. Only the sign of `turn`
        // counts, not its size.
        float dx = 10.0f - 2.0f * f, dy = -6.0f + 5.0f * f;
        if (turn > 0) dx = -6.0f + 5.0f * f, dy = -10.0f + 2.0f * f;
        if (turn < 0) dx = -6.0f + 5.0f * f, dy = 10.0f - 2.0f * f;
        k.Line(cx, cy, cx + dx, cy + dy, 4.5f - f, ShadeColour(colour, 100 - 8 * f));
    }
}

void Arrow(const Cell& k, float x0, float y0, float x1, float y1, Rgb colour) {
    k.Line(x0, y0, x1, y1, 3, colour);
    float dx = x1 - x0, dy = y1 - y0;
    // This is the inverse of the length, used to scale the direction to one. An arrow with no
    // length gets 0 instead of a division by zero, and its head shrinks to a point.
    float len = dx * dx + dy * dy > 0 ? 1.0f / std::sqrt(dx * dx + dy * dy) : 0;
    dx *= len, dy *= len;
    // The tip lies 4 beyond the given end and the base reaches 5 to each side. An arrow from (18,
    // 16) to (27, 16) has its tip at (31, 16) and base corners at (27, 21) and (27, 11), so an end
    // point needs that much room inside the cell.
    k.Tri(x1 + dx * 4, y1 + dy * 4, x1 - dy * 5, y1 + dx * 5, x1 + dy * 5, y1 - dx * 5, colour);
}

void PaintHelper(const Cell& k, int slot) {
    switch (slot) {
        case 0: Potion(k, Rgb{230, 60, 80}); break;
        case 1: Potion(k, Rgb{80, 120, 240}); break;
        case 2:  // a talisman
            k.Box(9, 4, 14, 24, Rgb{240, 226, 180});
            k.Box(11, 7, 10, 2, Rgb{200, 40, 40});
            k.Ring(16, 17, 4, 1.5f, Rgb{200, 40, 40});
            k.Box(15, 23, 2, 4, Rgb{200, 40, 40});
            break;
        case 3: Potion(k, GOLD); k.Star(16, 21, 4, WHITE); break;
        case 4:  // a magnifying glass
            k.Ring(13, 13, 7, 2.5f, Rgb{200, 160, 70});
            k.Disc(13, 13, 5, Rgb{170, 220, 250});
            k.Line(18, 18, 27, 27, 4, Rgb{120, 70, 40});
            break;
        // Slot 5 and any number without a case of its own end up here.
        default: Key(k, Rgb{180, 150, 230}); break;
    }
}

// The costume colours, as the character sheets CHR_02..CHR_12 wear them.
Rgb CostumeColour(int slot) {
    // The -1 is no hue but a mark for the grey entry, and 20 also selects the lower pair of values
    // below. Slots wrap after eleven, so slot 10 is grey and slot 11 is hue 0 again; a slot must
    // not be negative, as it indexes the table.
    constexpr int HUES[11] = {0, 28, 52, 110, 165, 195, 225, 265, 300, 20, -1};
    int hue = HUES[slot % 11];
    return hue < 0 ? Rgb{200, 200, 210} : MakeHueColour(hue, hue == 20 ? 55 : 75, hue == 20 ? 55 : 88);
}

// A little dress in the colour.
void PaintColour(const Cell& k, int slot) {
    Rgb dress = CostumeColour(slot), dark = ShadeColour(dress, 70);
    // Skirt and bodice overlap between y 9 and 13 in one colour, so they read as one piece;
    // sleeves, sash and collar go on top.
    k.Tri(16, 9, 5, 28, 27, 28, dress);
    k.Box(11, 5, 10, 8, dress);
    k.Disc(9, 8, 3.5f, dark);
    k.Disc(23, 8, 3.5f, dark);
    k.Box(10, 14, 12, 2, Rgb{255, 236, 200});
    k.Tri(16, 12, 13, 16, 19, 16, Rgb{255, 230, 90});
}

void PaintSkill(const Cell& k, int slot) {
    const Rgb sky = {150, 210, 255}, magic = {190, 120, 255}, block = {120, 180, 255}, red = {240, 80, 90};
    switch (slot) {
        case 0: Wing(k, 10, 16, 0, WHITE); Arrow(k, 18, 16, 27, 16, sky); break;
        case 1: Wing(k, 16, 24, 1, WHITE); Arrow(k, 16, 14, 16, 4, sky); break;
        case 2: Wing(k, 16, 8, -1, WHITE); Arrow(k, 16, 18, 16, 28, sky); break;
        case 3:  // a boot with speed lines
            k.Box(14, 8, 7, 12, Rgb{150, 90, 50});
            k.Oval(19, 22, 8, 4, Rgb{150, 90, 50});
            for (int i = 0; i < 3; ++i) k.Line(3, 10.0f + 5 * i, 10, 10.0f + 5 * i, 1.5f, sky);
            break;
        case 4:  // wind swirls
            k.Ring(12, 14, 6, 2, sky);
            k.Ring(20, 19, 5, 2, WHITE);
            k.Line(4, 24, 26, 24, 2, sky);
            break;
        case 5:  // a warp ring
            k.Oval(16, 24, 11, 4, magic);
            k.Oval(16, 24, 7, 2, ShadeColour(magic, 50));
            k.Star(16, 11, 6, WHITE);
            break;
        case 6: k.Block(9, 16, 14, block); Arrow(k, 16, 14, 16, 4, WHITE); break;
        // The blocks cover x 2 to 12 and 19 to 29, and the disc sits in the gap between them.
        case 7: k.Block(2, 12, 11, block); k.Block(19, 12, 11, block); k.Disc(16, 18, 3, WHITE); break;
        // Blocks 10 wide at 1, 11 and 21 touch without overlapping and end one pixel short of the
        // cell's right edge; the next case does the same downwards.
        case 8: for (int i = 0; i < 3; ++i) k.Block(1 + 10 * i, 11, 10, block); break;
        case 9: for (int i = 0; i < 3; ++i) k.Block(11, 1 + 10 * i, 10, block); break;
        case 10:  // a cracked block
            k.Block(7, 7, 18, block);
            k.Line(12, 8, 17, 16, 2, INK);
            k.Line(17, 16, 14, 24, 2, INK);
            k.Line(17, 16, 23, 19, 2, INK);
            break;
        case 11: Arrow(k, 4, 16, 24, 16, magic); k.Disc(8, 16, 3, WHITE); break;
        case 12: Orb(k, 16, 16, 9, magic); k.Ring(16, 16, 12, 1.5f, WHITE); break;
        case 13: k.Star(10, 11, 6, GOLD); k.Star(22, 12, 5, GOLD); k.Star(15, 23, 6, GOLD); break;
        case 14:  // rays all round
            for (int i = 0; i < 8; ++i) {
                // The step is a quarter of pi, so eight rays make the full circle. Each runs from
                // 6 to 14 from the centre, and the disc of radius 6 drawn afterwards covers the
                // inner ends.
                float a = i * 0.785398f, cs = std::cos(a), sn = std::sin(a);
                k.Line(16 + 6 * cs, 16 + 6 * sn, 16 + 14 * cs, 16 + 14 * sn, 2.5f, GOLD);
            }
            k.Disc(16, 16, 6, WHITE);
            break;
        case 15:  // a lens over a hidden sparkle
            k.Star(12, 12, 4, GOLD);
            k.Ring(13, 13, 8, 2.5f, WHITE);
            k.Line(19, 19, 28, 28, 4, Rgb{120, 70, 40});
            break;
        case 16: Heart(k, 16, 16, 10, red); k.Box(14, 9, 4, 12, WHITE); k.Box(10, 13, 12, 4, WHITE); break;
        case 17:  // a shield
            k.Tri(5, 6, 27, 6, 16, 29, Rgb{120, 140, 220});
            // The box squares off the shoulders, which the triangle alone would start narrowing
            // from its top edge.
            k.Box(5, 4, 22, 6, Rgb{120, 140, 220});
            k.Star(16, 13, 5, WHITE);
            break;
        case 18: Heart(k, 16, 18, 10, red); Wing(k, 6, 12, 1, WHITE); Wing(k, 26, 12, 1, WHITE); break;
        case 19:  // an eye
            k.Oval(16, 16, 13, 8, WHITE);
            k.Disc(16, 16, 6, Rgb{70, 140, 220});
            k.Disc(16, 16, 3, INK);
            break;
        case 20:  // a quick block: a block with a bolt
            k.Block(4, 10, 14, block);
            // The bolt is two slim triangles, one pointing down and one up, that overlap around y
            // 15 to 17.
            k.Tri(24, 3, 17, 17, 23, 16, GOLD);
            k.Tri(20, 29, 27, 15, 21, 16, GOLD);
            break;
        case 21:  // an impact burst
            k.Star(16, 16, 13, Rgb{255, 150, 60});
            k.Star(16, 16, 7, Rgb{255, 240, 160});
            break;
        case 22: Heart(k, 12, 14, 8, red); Orb(k, 22, 22, 6, magic); break;
        case 23:
        case 24:
            Heart(k, 13, 17, 10, red);
            Arrow(k, 25, 24, 25, 6, Rgb{120, 255, 140});
            // Slot 24 is slot 23 with a second, lower arrow beside the first.
            if (slot == 24) Arrow(k, 20, 28, 20, 14, Rgb{120, 255, 140});
            break;
        default:
            // Slot 25 gets the magic colour, and any other slot that reaches the default gets the
            // blue orb.
            Orb(k, 13, 18, 9, slot == 25 ? magic : Rgb{80, 140, 255});
            Arrow(k, 26, 24, 26, 6, Rgb{120, 255, 140});
            break;
    }
}

void Ribbon(const Cell& k, Rgb colour) {
    k.Tri(16, 16, 3, 7, 3, 25, colour);
    k.Tri(16, 16, 29, 7, 29, 25, colour);
    // The knot covers the point where the two loops meet, so it comes after them; the tails are
    // drawn last and start on the knot.
    k.Disc(16, 16, 4, ShadeColour(colour, 80));
    k.Tri(14, 18, 9, 29, 14, 27, colour);
    k.Tri(18, 18, 23, 29, 18, 27, colour);
}

void SilkHat(const Cell& k, Rgb colour, Rgb band) {
    k.Oval(16, 25, 14, 4, colour);
    // The crown reaches down to the middle of the brim and hides its back half, so the brim has to
    // come first.
    k.Box(8, 5, 16, 20, colour);
    k.Box(8, 18, 16, 4, band);
}

void Ears(const Cell& k, Rgb fur) {
    k.Tri(3, 28, 8, 4, 15, 26, fur);
    k.Tri(17, 26, 24, 4, 29, 28, fur);
    // The inner ears lie within the fur triangles and would vanish if drawn before them.
    k.Tri(6, 26, 8, 10, 12, 25, Rgb{250, 170, 180});
    k.Tri(20, 25, 24, 10, 26, 26, Rgb{250, 170, 180});
}

void TrollMask(const Cell& k, Rgb skin, int style) {
    k.Oval(16, 17, 12, 13, skin);
    k.Disc(11, 14, 3, WHITE);
    k.Disc(21, 14, 3, WHITE);
    k.Disc(11, 14, 1.5f, INK);
    k.Disc(21, 14, 1.5f, INK);
    k.Tri(14, 22, 18, 22, 16, 28, ShadeColour(skin, 70));
    // Style 0 adds nothing, 1 adds cheeks and 2 two dark strokes. The commas keep both calls under
    // the one condition; a semicolon between them would draw the second for every style.
    if (style == 1) k.Disc(8, 21, 2, Rgb{250, 150, 170}), k.Disc(24, 21, 2, Rgb{250, 150, 170});
    // The strokes meet at (16, 23), on top of the mouth, so they have to follow it.
    if (style == 2) k.Line(9, 25, 16, 23, 2.5f, INK), k.Line(16, 23, 23, 25, 2.5f, INK);
}

void StrawHat(const Cell& k, Rgb ribbon) {
    k.Oval(16, 21, 15, 6, Rgb{230, 200, 120});
    // The crown overlaps the brim from y 15 down to 23, and the ribbon then crosses the crown just
    // above its base.
    k.Oval(16, 15, 9, 8, Rgb{240, 215, 140});
    k.Box(7, 16, 18, 3, ribbon);
}

void Doll(const Cell& k, Rgb body, bool shining) {
    k.Oval(16, 20, 8, 9, body);
    k.Disc(16, 10, 6, body);
    k.Disc(14, 9, 1.2f, INK);
    k.Disc(18, 9, 1.2f, INK);
    if (shining) k.Star(25, 6, 4, WHITE), k.Star(6, 24, 3, WHITE);
}

void PaintAccessory(const Cell& k, int slot) {
    switch (slot) {
        case 0: Ribbon(k, Rgb{230, 50, 70}); break;
        case 1: Ribbon(k, Rgb{245, 245, 250}); break;
        case 2: Ribbon(k, Rgb{50, 45, 60}); break;
        case 3: SilkHat(k, Rgb{50, 45, 60}, Rgb{200, 40, 60}); break;
        case 4: SilkHat(k, Rgb{240, 240, 245}, Rgb{80, 80, 160}); break;
        case 5:  // sunglasses
            k.Oval(9, 16, 6, 5, INK);
            k.Oval(23, 16, 6, 5, INK);
            k.Line(13, 15, 19, 15, 2, INK);
            k.Disc(7, 14, 1.5f, WHITE);
            k.Disc(21, 14, 1.5f, WHITE);
            break;
        case 6: Doll(k, Rgb{140, 200, 110}, false); break;
        case 7: Doll(k, GOLD, true); break;
        case 8:  // a tiara
            k.Box(4, 20, 24, 4, GOLD);
            k.Tri(6, 21, 11, 9, 15, 21, GOLD);
            k.Tri(17, 21, 21, 9, 26, 21, GOLD);
            // The middle peak is the tallest and overlaps both side peaks, and the jewel is set on
            // it last.
            k.Tri(11, 21, 16, 5, 21, 21, GOLD);
            k.Disc(16, 14, 2.5f, Rgb{120, 200, 255});
            break;
        case 9:  // an antenna
            k.Line(16, 28, 16, 10, 2, Rgb{160, 160, 170});
            k.Disc(16, 8, 4, Rgb{255, 90, 90});
            k.Ring(16, 8, 8, 1.2f, Rgb{255, 220, 120});
            break;
        case 10: Ears(k, Rgb{240, 180, 100}); break;
        case 11: Ears(k, Rgb{60, 50, 60}); break;
        case 12:  // a pudding
            // The two triangles share the diagonal from (7, 26) to (21, 10) and together make one
            // shape, narrow at the top and wide at the base.
            k.Tri(7, 26, 11, 10, 21, 10, Rgb{250, 220, 120});
            k.Tri(7, 26, 25, 26, 21, 10, Rgb{250, 220, 120});
            k.Oval(16, 11, 6, 3, Rgb{150, 80, 30});
            k.Oval(16, 27, 12, 2, WHITE);
            break;
        case 13: TrollMask(k, Rgb{120, 170, 90}, 0); break;
        case 14: TrollMask(k, Rgb{170, 210, 130}, 1); break;
        case 15: TrollMask(k, Rgb{100, 140, 80}, 2); break;
        case 16: StrawHat(k, Rgb{150, 90, 50}); break;
        default: StrawHat(k, WHITE); break;
    }
}

// A framed little picture, each with its own sky.
void PaintArt(const Cell& k, int slot) {
    // Slots 0, 1 and 4 give hues 200, 247 and 28. As 47 and 360 have no common factor, no starting
    // hue repeats within 360 slots.
    int hue = (slot * 47 + 200) % 360;
    k.Box(3, 5, 26, 22, Rgb{180, 130, 60});
    // Cell has no gradient helper, so the corner is added by hand here. The picture is 22 x 18
    // inside a 26 x 22 box, which leaves a frame two pixels wide.
    FillGradient(k.c, static_cast<int>(k.x) + 5, static_cast<int>(k.y) + 7, 22, 18, MakeHueColour(hue, 50, 70),
                 MakeHueColour(hue + 40, 40, 95));
    // The disc steps through x 9, 13, 17 and 21 and starts over every fourth slot. The hue offsets
    // are not wrapped: slot 3 starts at 341 and asks MakeHueColour for 521 here.
    k.Disc(9.0f + (slot % 4) * 4, 12, 2.5f, MakeHueColour(hue + 180, 20, 100));
    k.Tri(5, 25, 13, 15, 21, 25, MakeHueColour(hue + 150, 45, 45));
    // The second hill is drawn over the first, and both over the disc, so the order sets what
    // looks nearer.
    k.Tri(13, 25, 21, 17, 27, 25, MakeHueColour(hue + 120, 45, 35));
}

void PaintSpecial(const Cell& k, int slot) {
    switch (slot) {
        case 0: Orb(k, 16, 16, 11, Rgb{200, 230, 255}); k.Disc(20, 19, 4, Rgb{170, 200, 240}); break;
        case 1: Orb(k, 16, 16, 11, Rgb{90, 40, 120}); k.Star(16, 16, 4, Rgb{255, 80, 120}); break;
        case 2:
        case 3:  // the adventurer's badges
            k.Tri(9, 4, 14, 4, 12, 16, Rgb{60, 120, 220});
            k.Tri(18, 4, 23, 4, 20, 16, Rgb{200, 50, 60});
            // The disc reaches up to y 11 and hides the ribbon tips, which end at y 16. Slots 2
            // and 3 differ only in the colours of disc and star.
            k.Disc(16, 20, 9, slot == 2 ? Rgb{200, 140, 80} : Rgb{220, 220, 235});
            k.Star(16, 20, 6, slot == 2 ? GOLD : WHITE);
            break;
        case 4: Book(k, Rgb{70, 30, 80}, Rgb{220, 60, 90}); break;
        case 5:
        case 6:  // star shards
            k.Tri(16, 3, 7, 18, 19, 16, slot == 5 ? Rgb{110, 170, 255} : Rgb{255, 100, 100});
            // This triangle shares the edge from (7, 18) to (19, 16) with the one above, so the
            // two read as facets of one shard; the third stands apart.
            k.Tri(7, 18, 19, 16, 14, 29, slot == 5 ? Rgb{70, 120, 230} : Rgb{220, 60, 60});
            k.Tri(20, 8, 27, 20, 21, 24, slot == 5 ? Rgb{150, 200, 255} : Rgb{255, 150, 140});
            break;
        case 7:  // a blueprint
            k.Box(4, 6, 24, 20, Rgb{60, 110, 200});
            for (int i = 0; i < 3; ++i) k.Box(7, 10 + 5 * i, 18, 1, Rgb{200, 230, 255});
            k.Box(18, 9, 1, 14, Rgb{200, 230, 255});
            k.Disc(6, 6, 3, Rgb{230, 220, 200});
            break;
        case 8: Book(k, Rgb{60, 130, 70}, GOLD); break;
        case 9: Key(k, GOLD); break;
        default:  // the hourglass
            k.Box(8, 3, 16, 3, Rgb{150, 100, 60});
            k.Box(8, 26, 16, 3, Rgb{150, 100, 60});
            k.Tri(10, 6, 22, 6, 16, 16, Rgb{200, 230, 240});
            k.Tri(10, 26, 22, 26, 16, 16, Rgb{200, 230, 240});
            // The sand goes over the glass and is smaller, leaving a glass margin: the upper heap
            // ends at y 14, before the neck at 16, and the lower one peaks at 21.
            k.Tri(12, 8, 20, 8, 16, 14, Rgb{240, 200, 90});
            k.Tri(12, 26, 20, 26, 16, 21, Rgb{240, 200, 90});
            break;
    }
}

}  // namespace

// Paints one complete cell with its corner at x, y. The order matters: the key fill wipes whatever
// was there, the category's painter draws over it, and the outline needs the finished shapes. A
// category outside 0 to 4 is painted as a special item, and each painter has its own fallback for
// slots it does not list.
void PaintItemIcon(SDL_Surface* canvas, int x, int y, int category, int slot) {
    FillBox(canvas, x, y, 32, 32, KEY);
    const Cell cell{canvas, static_cast<float>(x), static_cast<float>(y)};
    switch (category) {
        case 0: PaintHelper(cell, slot); break;
        case 1: PaintColour(cell, slot); break;
        case 2: PaintSkill(cell, slot); break;
        case 3: PaintAccessory(cell, slot); break;
        case 4: PaintArt(cell, slot); break;
        default: PaintSpecial(cell, slot); break;
    }
    OutlineInk(canvas, x, y, 32, 32, KEY, INK);
}
