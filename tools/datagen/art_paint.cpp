// The fitted art for the play screen and the interface: tiles by background
// set, pickups, effects, backdrop sprites, enemies, strip and menu pieces,
// painted at exactly the rectangles the game reads.
#include "tools/datagen/art_paint.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "play/field.h"
#include "play/pickups.h"
#include "shell/graphics.h"
#include "tools/datagen/art_figures.h"
#include "tools/datagen/item_icons.h"

namespace {

// Single precision is enough here, because angles built from this are rounded to pixels in the
// end.
constexpr float PI = 3.14159265f;
const Rgb OUTLINE = {36, 24, 36};
const Rgb WHITE = {250, 250, 240};

// ---- Tiles -------------------------------------------------------------------

struct SetPalette {
    // The wall colour also frames the doors and bomb blocks, magic is shared with the growing
    // blocks of the menu sprites, backdrop is the base of the background tiles, and accent colours
    // the spikes and the fallback tile.
    Rgb wall, magic, backdrop, accent;
};

// One palette per background set: plain stone, cave earth, mossy ruins, temple marble.
const SetPalette SET_PALETTES[TILE_SET_COUNT] = {
    {{112, 124, 150}, {250, 196, 60}, {38, 44, 70}, {170, 190, 230}},
    {{136, 100, 66}, {80, 220, 230}, {44, 32, 26}, {200, 160, 110}},
    {{92, 124, 84}, {245, 120, 190}, {28, 44, 34}, {160, 200, 130}},
    {{150, 90, 120}, {120, 200, 255}, {52, 26, 46}, {235, 200, 120}},
};

// Indexed by gate number 0 to 2. Gates and switches both look up their colour here, which is how a
// switch matches the gate of the same number.
const Rgb GATE_COLOURS[3] = {{230, 60, 60}, {70, 120, 240}, {60, 200, 90}};

// Fills a whole 32 x 32 cell with a bevelled block first and then cuts the variant's pattern into
// it. PaintTile passes 0 to 4, and 4 lands in the default branch, as would a number beyond it.
void DrawWall(SDL_Surface* c, int x, int y, Rgb body, int variant) {
    DrawBevelBox(c, x, y, 32, 32, body);
    Rgb mortar = ShadeColour(body, 62);
    switch (variant) {
        case 0:  // bricks
            for (int row = 1; row < 4; ++row) FillBox(c, x + 1, y + row * 8, 30, 1, mortar);
            for (int row = 0; row < 4; ++row)
                for (int k = 0; k < 2; ++k) FillBox(c, x + (row % 2 ? 8 : 16) + k * 16 - (row % 2 ? 0 : 8), y + row * 8 + 1, 1, 7, mortar);
            break;
        case 1:  // big stone with a cross
            DrawBevelBox(c, x + 4, y + 4, 24, 24, ShadeColour(body, 115));
            FillBox(c, x + 15, y + 8, 2, 16, mortar);
            FillBox(c, x + 8, y + 15, 16, 2, mortar);
            break;
        case 2:  // studded
            // k % 2 picks the column and k / 2 the row, so the four studs sit at offsets 9 and 23
            // both ways, evenly placed about the middle of the block.
            for (int k = 0; k < 4; ++k) FillDisc(c, x + 9 + 14 * (k % 2), y + 9 + 14 * (k / 2), 3, ShadeColour(body, 140));
            break;
        case 3:  // four slabs
            // Each slab is shaded by its own number, 90, 100, 110 and 120, so the joints show
            // without lines being drawn.
            for (int k = 0; k < 4; ++k) DrawBevelBox(c, x + 16 * (k % 2), y + 16 * (k / 2), 16, 16, ShadeColour(body, 90 + 10 * k));
            break;
        default:  // rough
            // The multiplications scatter the pits without a random source, so each run paints the
            // same stone. For k = 3 the offsets are 33 % 22 = 11 and 21 % 22 = 21, giving a pit at
            // (16, 26).
            for (int k = 0; k < 7; ++k) FillDisc(c, x + 5 + (k * 11) % 22, y + 5 + (k * 7) % 22, 2.5f, mortar);
            break;
    }
}

// Draws the block centred in its 32 x 32 cell at a share of its full size, with grown at 1 for the
// whole cell. At 0.5 the size is 16 and the offset 8. Sizes under 2 are raised to 2 so that the
// bevel box keeps some area.
void DrawMagicBlock(SDL_Surface* c, int x, int y, Rgb colour, float grown) {
    int size = static_cast<int>(32 * grown + 0.5f);
    if (size < 2) size = 2;
    int o = (32 - size) / 2;
    DrawBevelBox(c, x + o, y + o, size, size, colour);
    // Small blocks go without the gem, since its radius is 0.32 of the size and would be under 4
    // pixels. The gem is two triangles on one shared middle line, the upper one light and the
    // lower one dark.
    if (size >= 12) {
        float m = x + 16.0f, n = y + 16.0f, r = size * 0.32f;
        FillTriangle(c, m - r, n, m, n - r, m + r, n, ShadeColour(colour, 140));
        FillTriangle(c, m - r, n, m, n + r, m + r, n, ShadeColour(colour, 80));
    }
}

// Paints a 6 pixel plate along the edge opposite the points, then four teeth of 8 pixels each. The
// side numbers must stay in the order of the TILE_SPIKES values, because PaintTile gets them by
// subtraction.
void DrawSpikes(SDL_Surface* c, int x, int y, int side, Rgb metal) {
    // side 0 up, 1 right, 2 down, 3 left: the points face that way.
    FillBox(c, x + (side == 3 ? 26 : 0), y + (side == 0 ? 26 : 0), side % 2 ? 6 : 32, side % 2 ? 32 : 6, ShadeColour(metal, 60));
    for (int k = 0; k < 4; ++k) {
        // A tooth is one light triangle with a dim one over its second half, so the dim one has to
        // come later. The bases reach one pixel into the plate and leave no gap, and the tips stop
        // about 3 pixels short of the cell edge.
        float a = 8.0f * k, b = a + 8;
        Rgb lit = ShadeColour(metal, 130), dim = ShadeColour(metal, 90);
        if (side == 0) { FillTriangle(c, x + a, y + 27, x + b, y + 27, x + a + 4, y + 3, lit); FillTriangle(c, x + a + 4, y + 27, x + b, y + 27, x + a + 4, y + 3, dim); }
        if (side == 2) { FillTriangle(c, x + a, y + 5, x + b, y + 5, x + a + 4, y + 29, lit); FillTriangle(c, x + a + 4, y + 5, x + b, y + 5, x + a + 4, y + 29, dim); }
        if (side == 1) { FillTriangle(c, x + 5, y + a, x + 5, y + b, x + 29, y + a + 4, lit); FillTriangle(c, x + 5, y + a + 4, x + 5, y + b, x + 29, y + a + 4, dim); }
        if (side == 3) { FillTriangle(c, x + 27, y + a, x + 27, y + b, x + 3, y + a + 4, lit); FillTriangle(c, x + 27, y + a + 4, x + 27, y + b, x + 3, y + a + 4, dim); }
    }
}

// The frame number matters just for the open door; PaintTile passes 0 for the closed one. Both
// states share the same arch, a 20 x 26 box with a disc on top, so the doorway keeps its outline
// when it opens.
void DrawDoor(SDL_Surface* c, int x, int y, int open, int frame, Rgb frameColour) {
    DrawBevelBox(c, x + 3, y + 2, 26, 30, frameColour);
    if (!open) {
        FillBox(c, x + 6, y + 6, 20, 26, Rgb{132, 80, 40});
        FillDisc(c, x + 16, y + 9, 8, Rgb{132, 80, 40});
        for (int k = 0; k < 3; ++k) FillBox(c, x + 10 + 6 * k, y + 8, 1, 24, Rgb{96, 56, 28});
        FillDisc(c, x + 22, y + 20, 1.8f, Rgb{250, 220, 90});
    } else {
        // The glow shifts from pale to orange in steps of 0, 25, 50 and 75 and then starts again,
        // while the disc below grows from 5 to 8 pixels on the same four frame cycle.
        Rgb glow = MixColour(Rgb{255, 250, 200}, Rgb{255, 180, 60}, 25 * (frame % 4));
        FillBox(c, x + 6, y + 6, 20, 26, Rgb{255, 236, 150});
        FillDisc(c, x + 16, y + 9, 8, Rgb{255, 236, 150});
        FillDisc(c, x + 16, y + 18, 5 + frame % 4, glow);
        DrawStar(c, x + 16, y + 16, 4.0f + 2 * (frame % 2), WHITE);
    }
}

// The ghost form is the same bomb in dim colours without the spark on its fuse. The spark changes
// both size and colour on every second frame.
void DrawBombBlock(SDL_Surface* c, int x, int y, Rgb wall, int frame, int ghost) {
    DrawBevelBox(c, x, y, 32, 32, ghost ? ShadeColour(wall, 45) : ShadeColour(wall, 80));
    FillDisc(c, x + 15, y + 18, 9, ghost ? Rgb{70, 70, 90} : Rgb{40, 40, 56});
    FillDisc(c, x + 12, y + 15, 2.5f, Rgb{140, 140, 170});
    DrawThickLine(c, x + 19, y + 10, x + 24, y + 5, 2, Rgb{190, 150, 90});
    if (!ghost) DrawStar(c, x + 25, y + 5, 3.0f + (frame % 2) * 2, frame % 2 ? Rgb{255, 240, 120} : Rgb{255, 150, 40});
}

// The share closed runs from 0 to 1 and sets how far the bars reach down from the top. The faint
// outer frame is drawn in every state, so an open gate can still be seen.
void DrawGate(SDL_Surface* c, int x, int y, Rgb colour, float closed) {
    OutlineBox(c, x + 1, y + 1, 30, 30, ShadeColour(colour, 70));
    // The scale is 30 but the space inside the frame is 28 high, which is why the height is capped
    // at 28 below. Half closed gives 15 rows; fully closed gives 30, cut to 28.
    int bars = static_cast<int>(closed * 30 + 0.5f);
    // The open gate has to return here, as the code below would go on to fill boxes of no height.
    if (closed <= 0.0f) {  // open: only a dotted frame remains
        for (int k = 0; k < 32; k += 4) {
            PutPixel(c, x + k, y + 1, colour), PutPixel(c, x + k, y + 30, colour);
            PutPixel(c, x + 1, y + k, colour), PutPixel(c, x + 30, y + k, colour);
        }
        return;
    }
    FillBox(c, x + 2, y + 2, 28, bars > 28 ? 28 : bars, ShadeColour(colour, 55));
    for (int k = 0; k < 4; ++k) FillBox(c, x + 4 + 7 * k, y + 2, 3, bars > 28 ? 28 : bars, colour);
    // The lock plate appears on the fully shut frame alone, which sets it apart from the last
    // moving frame.
    if (closed >= 1.0f) DrawBevelBox(c, x + 10, y + 11, 12, 10, ShadeColour(colour, 120));
}

void DrawSwitch(SDL_Surface* c, int x, int y, Rgb colour, int frame) {
    FillBox(c, x + 4, y + 24, 24, 8, Rgb{90, 90, 100});
    OutlineBox(c, x + 4, y + 24, 24, 8, Rgb{50, 50, 60});
    // The quarter angle less 0.5 runs from -0.5 at frame 0 to about 0.87 at frame 7, so the
    // lever's end travels from roughly 4 pixels left of centre to 6 pixels right. The knob and its
    // glint repeat the same expression and must change together with the rod.
    float a = (frame % 8) * PI / 4;
    DrawThickLine(c, x + 16, y + 26, x + 16 + 8 * std::sin(a * 0.25f - 0.5f), y + 12, 2.5f, Rgb{180, 180, 190});
    FillDisc(c, x + 16 + 8 * std::sin(a * 0.25f - 0.5f), y + 11, 4, colour);
    if (frame % 2 == 0) FillDisc(c, x + 14 + 8 * std::sin(a * 0.25f - 0.5f), y + 9, 1.5f, WHITE);
}

void DrawCandle(SDL_Surface* c, int x, int y, int lit, int frame) {
    FillBox(c, x + 12, y + 14, 8, 16, Rgb{240, 236, 210});
    FillBox(c, x + 8, y + 28, 16, 4, Rgb{180, 150, 80});
    FillBox(c, x + 15, y + 10, 2, 4, Rgb{60, 50, 40});
    if (lit) {
        // The sine keeps the sway within one pixel either way. The inner flame moves half as far
        // as the outer one and so stays inside it.
        float flicker = std::sin(frame * 1.7f);
        FillEllipse(c, x + 16 + flicker, y + 7, 4, 7, Rgb{255, 150, 40});
        FillEllipse(c, x + 16 + flicker * 0.5f, y + 8, 2, 4, Rgb{255, 240, 150});
    }
}

// Clears the cell to the colour key and then draws by tile group. The drawing helpers assume 32 x
// 32 cells; the default branch alone uses the size given in the rectangle.
void PaintTile(SDL_Surface* c, const ArtRect& r) {
    // Tiles that belong to no set carry a negative number and take the first palette. Other values
    // index the table directly, so they must be below TILE_SET_COUNT.
    int set = r.set < 0 ? 0 : r.set;
    const SetPalette& p = SET_PALETTES[set];
    FillBox(c, r.x, r.y, r.w, r.h, KEY_MAGENTA);
    int x = r.x, y = r.y;
    switch (r.group) {
        case TILE_WALL: DrawWall(c, x, y, p.wall, 0); break;
        case TILE_WALL_B: DrawWall(c, x, y, p.wall, 1); break;
        case TILE_WALL_C: DrawWall(c, x, y, p.wall, 2); break;
        case TILE_WALL_D: DrawWall(c, x, y, p.wall, 3); break;
        case TILE_WALL_E: case TILE_INVISIBLE_WALL: DrawWall(c, x, y, p.wall, 4); break;
        case TILE_MAGIC_BLOCK:
            // With five frames, frame 0 is drawn at 0.2 of full size and frame 4 at 1. The test
            // for the last frame also catches a frame count of 0 or 1, so the division is not
            // reached with zero.
            DrawMagicBlock(c, x, y, p.magic, r.frame + 1 >= r.frames ? 1.0f : (r.frame + 1.0f) / r.frames);
            break;
        case TILE_MIRROR:
            DrawBevelBox(c, x + 2, y + 2, 28, 28, Rgb{200, 210, 230});
            FillTriangle(c, x + 6, y + 26, x + 12, y + 26, x + 26, y + 6, WHITE);
            FillTriangle(c, x + 6, y + 26, x + 26, y + 12, x + 26, y + 6, WHITE);
            FillBox(c, x + 4, y + 4, 24, 1, Rgb{150, 160, 200});
            break;
        case TILE_SPIKES_UP: case TILE_SPIKES_RIGHT: case TILE_SPIKES_DOWN: case TILE_SPIKES_LEFT:
            // This needs the four spike values to be consecutive in the order up, right, down,
            // left, matching the side numbers of DrawSpikes.
            DrawSpikes(c, x, y, r.group - TILE_SPIKES_UP, p.accent);
            break;
        case TILE_DOOR_CLOSED: DrawDoor(c, x, y, 0, 0, p.wall); break;
        case TILE_DOOR_OPEN: DrawDoor(c, x, y, 1, r.frame, p.wall); break;
        case TILE_BOMB_BLOCK: DrawBombBlock(c, x, y, p.wall, r.frame, std::strcmp(r.what, "regrowth ghost") == 0); break;
        // Halving the distance from the first gate value turns each on and off pair into one gate
        // number: 0 and 1 give 0, 2 and 3 give 1, 4 and 5 give 2. The share closed comes from the
        // column, so the cell at x = 288 is half shut.
        case TILE_GATE1_ON: case TILE_GATE1_OFF: case TILE_GATE2_ON: case TILE_GATE2_OFF: case TILE_GATE3_ON:
        case TILE_GATE3_OFF:
            // The gate rows run open (x 0) to shut (x 576), whichever way they play.
            DrawGate(c, x, y, GATE_COLOURS[(r.group - TILE_GATE1_ON) / 2], x / 576.0f);
            break;
        // The switch values pair up in the same way as the gates. The lever position is the column
        // on the sheet, x / 32, and not the rectangle's own frame, so the A and B rows show the
        // same picture in the same column.
        case TILE_SWITCH1_A: case TILE_SWITCH1_B: case TILE_SWITCH2_A: case TILE_SWITCH2_B: case TILE_SWITCH3_A:
        case TILE_SWITCH3_B:
            DrawSwitch(c, x, y, GATE_COLOURS[(r.group - TILE_SWITCH1_A) / 2], x / 32);
            break;
        case TILE_CANDLE_UNLIT: DrawCandle(c, x, y, 0, 0); break;
        case TILE_CANDLE_LIT: DrawCandle(c, x, y, 1, r.frame); break;
        default:
            DrawBevelBox(c, x, y, r.w, r.h, p.accent);
            break;
    }
}

// Background tiles: dark, quiet patterns in the set's colour so the sprites
// stand out; the tile value picks the pattern.
void PaintBackdropTile(SDL_Surface* c, const ArtRect& r, int set) {
    Rgb base = SET_PALETTES[set].backdrop, line = ShadeColour(base, 140), lite = ShadeColour(base, 120);
    int v = r.group, x = r.x, y = r.y;
    FillBox(c, x, y, 32, 32, base);
    // The tens of the value choose the pattern and the rest of the value varies it. Value 25 is a
    // pillar at offset 8 + (25 % 3) * 4 = 12. From 40 upwards the stone is speckled.
    switch (v / 10) {
        case 0:  // bricks, offset by the value
            // Adding the value to the row moves the upright joints between x + 4 and x + 20, so
            // neighbouring rows are staggered, and odd and even values start on opposite sides.
            for (int row = 0; row < 4; ++row) {
                FillBox(c, x, y + row * 8 + 7, 32, 1, line);
                FillBox(c, x + ((row + v) % 2) * 16 + 4, y + row * 8, 1, 7, line);
            }
            break;
        case 1:  // large blocks with shading
            FillGradient(c, x, y, 32, 32, lite, base);
            OutlineBox(c, x, y, 32, 32, line);
            break;
        case 2:  // pillars
            FillBox(c, x + 8 + (v % 3) * 4, y, 10, 32, lite);
            FillBox(c, x + 8 + (v % 3) * 4, y, 2, 32, line);
            break;
        case 3:  // windows of night sky
            FillBox(c, x + 6, y + 6, 20, 22, ShadeColour(base, 60));
            FillDisc(c, x + 16, y + 8, 10, ShadeColour(base, 60));
            // Odd values get a star and even ones a dark window. The remainder by 5 shifts the
            // star, for example to x + 13 for value 31 and x + 15 for value 33.
            if (v % 2) DrawStar(c, x + 12 + v % 5, y + 12, 2, lite);
            break;
        default: {  // speckled stone
            // The seed depends on the tile value and the set, so the specks differ from tile to
            // tile yet come out the same on each run. The arithmetic is unsigned on purpose, as it
            // relies on wrapping round at 32 bits.
            uint32_t seed = static_cast<uint32_t>(v * 2654435761u + set * 97);
            for (int k = 0; k < 10; ++k) {
                // The position is taken from the top ten bits of the new seed, five for x and five
                // for y. Both are therefore 0 to 31 and stay inside the tile; the low bits of such
                // a generator repeat too soon to be useful.
                seed = seed * 1664525u + 1013904223u;
                PutPixel(c, x + static_cast<int>(seed >> 27), y + static_cast<int>((seed >> 22) & 31), line);
            }
            break;
        }
    }
}

// The size s is about half the width. The two discs reach 0.5 + 0.55 = 1.05 times s to each side,
// which is also where the triangle's upper corners lie, so the parts join without a step. The
// point is 1.1 times s below cy.
void DrawHeart(SDL_Surface* c, float cx, float cy, float s, Rgb colour) {
    FillDisc(c, cx - s * 0.5f, cy - s * 0.2f, s * 0.55f, colour);
    FillDisc(c, cx + s * 0.5f, cy - s * 0.2f, s * 0.55f, colour);
    FillTriangle(c, cx - s * 1.05f, cy, cx + s * 1.05f, cy, cx, cy + s * 1.1f, colour);
}

// ---- Effects -----------------------------------------------------------------

void PaintBurst(SDL_Surface* c, const ArtRect& r, int hue) {
    // Progress runs from 0 on the first frame to 1 on the last. A single frame has no progress and
    // is drawn at the halfway point, which also avoids dividing by zero.
    float t = r.frames > 1 ? static_cast<float>(r.frame) / (r.frames - 1) : 0.5f;
    float cx = r.x + r.w / 2.0f, cy = r.y + r.h / 2.0f, big = (r.w < r.h ? r.w : r.h) / 2.0f - 1;
    // The deep colour darkens as the effect runs, its last value falling from 95 to 50, while the
    // bright one stays the same.
    Rgb bright = MakeHueColour(hue, 45, 100), deep = MakeHueColour(hue, 85, static_cast<int>(95 - 45 * t));
    // The style is fixed by group and width, so every frame of one effect agrees. Group 3 at 32
    // pixels wide gives 21 + 32 = 53, and 53 % 4 = 1, the twinkling star.
    int style = (r.group * 7 + r.w) % 4;
    // Cells that are not square leave before the style is looked at. Five discs are centred at
    // 0.1, 0.3, 0.5, 0.7 and 0.9 of the long side, and their radius swells and shrinks with a sine
    // that moves along as the frames pass.
    if (r.w != r.h) {  // a blast: a flame along the long side
        bool wide = r.w > r.h;
        for (int k = 0; k < 5; ++k) {
            float u = (k + 0.5f) / 5;
            float px = wide ? r.x + r.w * u : cx, py = wide ? cy : r.y + r.h * u;
            FillDisc(c, px, py, big * (0.6f + 0.4f * std::sin(u * PI + t * 3)), k % 2 ? deep : bright);
        }
        return;
    }
    // Square cells of 62 pixels or more come here whatever their style, because half their side
    // less one is at least 30.
    if (style == 0 || big >= 30) {  // expanding ring with sparks
        // The ring grows from a quarter of the radius to all of it while its thickness falls to 2
        // pixels, so it seems to thin out as it spreads.
        FillRing(c, cx, cy, big * (0.25f + 0.75f * t), 2 + big * 0.25f * (1 - t), deep);
        for (int k = 0; k < 8; ++k) {
            // The eight sparks stand 45 degrees apart and ride outward with the ring; adding the
            // progress turns them by one radian over the whole effect.
            float a = k * PI / 4 + t, d = big * (0.2f + 0.75f * t);
            DrawStar(c, cx + d * std::cos(a), cy + d * std::sin(a), 1.5f + big * 0.12f * (1 - t), bright);
        }
        // The flash in the middle belongs to the start. With eight frames it shows on frames 0 to
        // 2, where the progress is 0, 0.14 and 0.29.
        if (t < 0.3f) FillDisc(c, cx, cy, big * 0.5f * (1 - t), bright);
    } else if (style == 1) {  // twinkling star
        // The star opens at about 0.65 of the radius, is largest a little before the middle of the
        // effect and ends at 0.35, because the sine reaches zero on the last frame.
        DrawStar(c, cx, cy, big * (0.35f + 0.65f * std::sin(PI * (0.15f + 0.85f * t))), bright);
        FillDisc(c, cx, cy, big * 0.2f, deep);
    } else if (style == 2) {  // glowing orb fading out
        FillDisc(c, cx, cy, big * (1 - 0.5f * t), deep);
        FillDisc(c, cx - big * 0.2f, cy - big * 0.2f, big * 0.4f * (1 - 0.5f * t), bright);
    } else {  // rising motes
        // The three motes climb from 85 to 25 percent of the cell's height. The middle one is 3
        // pixels ahead and in the bright colour.
        for (int k = 0; k < 3; ++k)
            FillDisc(c, r.x + r.w * (0.25f + 0.25f * k), r.y + r.h * (0.85f - 0.6f * t) - 3 * (k % 2), big * 0.22f, k == 1 ? bright : deep);
    }
}

// Gives the fixed wording of a popup group, or null where there is none. PaintPopup handles the
// hint and the combo counts itself, so null here does not mean that the popup is blank.
const char* PopupText(int group) {
    switch (group) {
        case 30: return "LIFE MAX";
        case 31: return "MAGIC MAX";
        case 32: return "ALL MEDALS";
        case 33: return "SAND";
        case 34: case 35: return "LEVEL UP!";
        case 65: return "1P WIN!";
        case 66: return "2P WIN!";
        default: return nullptr;
    }
}

// A popup over the field: outlined lettering on nothing, so the play shows
// round it; the colour tells what it is about.
void PaintPopup(SDL_Surface* c, const ArtRect& r) {
    // The buffer has to live as long as the function, because text may point into it until the
    // lettering is painted.
    char combo[16];
    const char* text = PopupText(r.group);
    // Groups 57 to 64 are combo counts in steps of five: 57 gives x5 and 64 gives x40.
    if (r.group >= 57 && r.group <= 64) std::snprintf(combo, sizeof combo, "x%d", 5 * (r.group - 56)), text = combo;
    FillBox(c, r.x, r.y, r.w, r.h, KEY_MAGENTA);
    if (r.group == 53) {  // the hint: a bubble with an exclamation mark
        FillEllipse(c, r.x + 16.0f, r.y + 13.0f, 13, 11, WHITE);
        FillTriangle(c, r.x + 12.0f, r.y + 20.0f, r.x + 20.0f, r.y + 20.0f, r.x + 10.0f, r.y + 30.0f, WHITE);
        FillBox(c, r.x + 14, r.y + 5, 4, 10, Rgb{230, 60, 80});
        FillBox(c, r.x + 14, r.y + 17, 4, 3, Rgb{230, 60, 80});
        OutlineInk(c, r.x, r.y, r.w, r.h, KEY_MAGENTA, OUTLINE);
        return;
    }
    // A group without wording leaves its cell in the key colour, already filled above.
    if (text == nullptr) return;
    // The order of the tests matters: 30 to 33 must be picked out before the general test up to
    // 35, which then means 34 and 35. Combos fall through to the last expression and redden as
    // they rise, from hue 40 at x5 to hue 5 at x40.
    int hue = r.group == 30 ? 345 : r.group == 31 ? 215 : r.group == 32 ? 45 : r.group == 33 ? 35
            : r.group == 65 ? 210 : r.group == 66 ? 0 : r.group <= 35 ? 120 : 40 - 5 * (r.group - 57);
    Rgb top = MakeHueColour(hue, 25, 100), bottom = MakeHueColour(hue, 80, 95);
    LetterStyle style{top, bottom, OUTLINE, OUTLINE, OUTLINE, 0, r.h >= 32 ? 2 : 1, r.h >= 32 ? 2 : 0, 1};
    PaintLettering(c, r.x, r.y, r.w, r.h, text, style);
}

void PaintEffect(SDL_Surface* c, const ArtRect& r) {
    FillBox(c, r.x, r.y, r.w, r.h, KEY_MAGENTA);
    // Popups are recognised by their graphic slot, before the description is read, so on these
    // sheets no rectangle reaches the shot or burst painters.
    if (r.slot == GRAPHIC_ITF_01 || r.slot == GRAPHIC_ITF_02 || r.slot == GRAPHIC_CSR) {
        PaintPopup(c, r);
        return;
    }
    // Comparing four letters accepts both the plain and the mirrored shot. The full comparison
    // that follows then decides on which side the tail lies: left for plain, right for mirrored.
    if (std::strncmp(r.what, "shot", 4) == 0) {
        // A glowing bolt with its tail behind; the mirrored copy flies the other way.
        int back = std::strcmp(r.what, "shot mirrored") == 0 ? 1 : -1;
        Rgb core = MakeHueColour(r.group * 41 + 10, 30, 100), glow = MakeHueColour(r.group * 41 + 10, 85, 85);
        float cx = r.x + r.w / 2.0f, cy = r.y + r.h / 2.0f, rad = r.h * 0.3f;
        // The tail is laid down from its far end inwards, so that larger and brighter discs cover
        // smaller ones. The farthest is 1.8 radii behind the head with 0.4 of its size; the
        // nearest is 0.6 behind with 0.8.
        for (int k = 3; k >= 1; --k) FillDisc(c, cx + back * k * rad * 0.6f, cy, rad * (1 - 0.2f * k), ShadeColour(glow, 100 - 15 * k));
        // The halo gains one pixel on odd frames, which makes the bolt pulse while the core stays
        // steady.
        FillDisc(c, cx, cy, rad + (r.frame % 2), glow);
        FillDisc(c, cx, cy, rad * 0.55f, core);
        return;
    }
    PaintBurst(c, r, r.group * 53 + 20);
}

// ---- Backdrop sprites and enemies -------------------------------------------

void PaintBackdropSprite(SDL_Surface* c, const ArtRect& r) {
    FillBox(c, r.x, r.y, r.w, r.h, KEY_MAGENTA);
    float x = r.x, y = r.y, f = static_cast<float>(r.frame);
    Rgb colour = MakeHueColour(r.group * 67, 60, 90);
    // Shape and hue come from the same group number by different steps, so groups 0 and 6 are both
    // torches but have hues 0 and 402. MakeHueColour is therefore relied on to accept hues beyond
    // 360.
    switch (r.group % 6) {
        case 0:  // torch
            FillBox(c, r.x + 14, r.y + 16, 4, 14, Rgb{110, 80, 50});
            FillEllipse(c, x + 16 + std::sin(f * 1.6f), y + 10, 5, 8 - f * 0.5f, MixColour(colour, Rgb{255, 160, 40}, 60));
            FillEllipse(c, x + 16, y + 12, 2, 4, Rgb{255, 240, 170});
            break;
        case 1:  // crystal
            FillTriangle(c, x + 16, y + 3, x + 8, y + 16, x + 24, y + 16, colour);
            FillTriangle(c, x + 8, y + 16, x + 24, y + 16, x + 16, y + 29, ShadeColour(colour, 70));
            DrawStar(c, x + 12 + f * 2, y + 10, 2 + (r.frame % 2), WHITE);
            break;
        case 2:  // grass swaying
            for (int k = 0; k < 4; ++k)
                DrawThickLine(c, x + 6 + 7 * k, y + 31, x + 6 + 7 * k + 3 * std::sin(f * 1.5f + k), y + 14 + 3 * (k % 2), 2, ShadeColour(colour, 80));
            break;
        case 3:  // drip
            FillBox(c, r.x + 12, r.y, 8, 3, ShadeColour(colour, 70));
            // The drop falls 6 pixels a frame from 6 pixels below the top, so at frame 4 its
            // centre is at 30, near the bottom of a 32 pixel cell.
            FillEllipse(c, x + 16, y + 6 + 6 * f, 2.5f, 3.5f, colour);
            break;
        case 4:  // banner
            FillBox(c, r.x + 4, r.y + 2, 24, 2, Rgb{140, 110, 60});
            // The cloth is built from 24 strips one pixel high, each moved sideways by up to 2
            // pixels. The phase advances with the row, which gives the wave, and with the frame,
            // which makes it travel.
            for (int row = 0; row < 24; ++row)
                FillBox(c, r.x + 8 + static_cast<int>(2 * std::sin(f * 1.5f + row * 0.3f)), r.y + 4 + row, 16, 1, colour);
            break;
        default:  // glowing lantern
            FillBox(c, r.x + 15, r.y, 2, 8, Rgb{90, 90, 90});
            FillDisc(c, x + 16, y + 16, 7 + (r.frame % 2), MixColour(colour, WHITE, 40));
            FillDisc(c, x + 16, y + 16, 4, Rgb{255, 250, 200});
            break;
    }
    // The outline must come last, as it is worked out from the ink standing against the key
    // colour.
    OutlineInk(c, r.x, r.y, r.w, r.h, KEY_MAGENTA, OUTLINE);
}

// One creature in a 32 x 32 (or larger) cell: the shape by kind, the colour
// by sheet and kind (a rare copy in a brighter hue), the frame animating it.
void DrawCreature(SDL_Surface* c, int x, int y, int size, int kind, int frame, int hue, int rare) {
    // All offsets below are written for a 32 pixel creature and multiplied by this scale. Heights
    // are measured up from base, the lowest row of the cell, so creatures of any size stand on the
    // same floor.
    float s = size / 32.0f, f = static_cast<float>(frame);
    float cx = x + size / 2.0f, base = y + size - 1.0f;
    Rgb body = MakeHueColour(hue, rare ? 40 : 75, rare ? 100 : 80), dark = ShadeColour(body, 55);
    Rgb eye = {255, 255, 255};
    switch (kind % 8) {
        case 0:  // slime
            // On odd frames the body is one unit wider and one unit lower, a squash that keeps its
            // bulk about the same.
            FillEllipse(c, cx, base - 9 * s, (12 + (frame % 2)) * s, (9 - (frame % 2)) * s, body);
            FillDisc(c, cx + 4 * s, base - 11 * s, 2 * s, eye);
            break;
        case 1:  // walker on legs
            FillBox(c, static_cast<int>(cx - 9 * s), static_cast<int>(base - 24 * s), static_cast<int>(18 * s), static_cast<int>(16 * s), body);
            // The two legs use the same sine with opposite signs, so one foot goes forward as the
            // other goes back.
            DrawThickLine(c, cx - 5 * s, base - 8 * s, cx - 5 * s + 3 * std::sin(f) * s, base, 3 * s, dark);
            DrawThickLine(c, cx + 5 * s, base - 8 * s, cx + 5 * s - 3 * std::sin(f) * s, base, 3 * s, dark);
            FillDisc(c, cx + 5 * s, base - 18 * s, 2.5f * s, eye);
            break;
        case 2:  // turret: a dome with a barrel
            FillDisc(c, cx, base - 6 * s, 10 * s, body);
            FillBox(c, static_cast<int>(cx - 12 * s), static_cast<int>(base - 6 * s), static_cast<int>(24 * s), static_cast<int>(6 * s), dark);
            DrawThickLine(c, cx, base - 10 * s, cx + 14 * s, base - (14 + (frame % 3)) * s, 4 * s, dark);
            break;
        case 3:  // bat-like drifter
            FillDisc(c, cx, base - 16 * s, 6 * s, body);
            // The wing tips are 22 units up on even frames and 16 on odd ones, level with the
            // middle of the body, which makes a two frame flap.
            FillTriangle(c, cx - 5 * s, base - 16 * s, cx - 15 * s, base - (22 - 6 * (frame % 2)) * s, cx - 4 * s, base - 11 * s, dark);
            FillTriangle(c, cx + 5 * s, base - 16 * s, cx + 15 * s, base - (22 - 6 * (frame % 2)) * s, cx + 4 * s, base - 11 * s, dark);
            FillDisc(c, cx + 2 * s, base - 17 * s, 1.5f * s, eye);
            break;
        case 4:  // ghost
            FillDisc(c, cx, base - 18 * s, 9 * s, body);
            FillBox(c, static_cast<int>(cx - 9 * s), static_cast<int>(base - 18 * s), static_cast<int>(18 * s), static_cast<int>(12 * s), body);
            // The hem is three discs whose height depends on frame plus position, so neighbours
            // differ by 2 units and swap places each frame.
            for (int k = 0; k < 3; ++k) FillDisc(c, cx - 6 * s + 6 * k * s, base - (6 + (frame + k) % 2 * 2) * s, 3 * s, body);
            FillDisc(c, cx + 3 * s, base - 19 * s, 2 * s, Rgb{40, 20, 60});
            break;
        case 5:  // floating eye
            FillDisc(c, cx, base - 14 * s, 11 * s, WHITE);
            // The iris moves from 3 to 2 to 1 units right of centre and jumps back. The pupil
            // repeats the same offset so that it stays in the middle of the iris.
            FillDisc(c, cx + (3 - frame % 3) * s, base - 14 * s, 6 * s, body);
            FillDisc(c, cx + (3 - frame % 3) * s, base - 14 * s, 2.5f * s, Rgb{20, 20, 30});
            break;
        case 6:  // spiky ball
            for (int k = 0; k < 8; ++k) {
                // The ball turns 0.2 radians a frame. As its spikes are 45 degrees apart, it looks
                // almost the same again after four frames.
                float a = k * PI / 4 + f * 0.2f;
                FillTriangle(c, cx + 6 * s * std::cos(a + 0.4f), base - 14 * s + 6 * s * std::sin(a + 0.4f), cx + 6 * s * std::cos(a - 0.4f), base - 14 * s + 6 * s * std::sin(a - 0.4f), cx + 14 * s * std::cos(a), base - 14 * s + 14 * s * std::sin(a), dark);
            }
            // Painted after the spikes because their bases lie 6 units from the centre, inside
            // this disc of 8, which hides the joints.
            FillDisc(c, cx, base - 14 * s, 8 * s, body);
            break;
        default:  // hopping frog-like jumper
            // Odd frames lift the body and the eye by 4 units while the two feet stay on the
            // floor, which reads as a hop.
            FillEllipse(c, cx, base - (8 + 4 * (frame % 2)) * s, 11 * s, 7 * s, body);
            FillDisc(c, cx + 6 * s, base - (14 + 4 * (frame % 2)) * s, 3 * s, eye);
            FillBox(c, static_cast<int>(cx - 10 * s), static_cast<int>(base - 3 * s), static_cast<int>(6 * s), static_cast<int>(3 * s), dark);
            FillBox(c, static_cast<int>(cx + 4 * s), static_cast<int>(base - 3 * s), static_cast<int>(6 * s), static_cast<int>(3 * s), dark);
            break;
    }
    if (rare) DrawStar(c, x + 5 * s, y + 5 * s, 3 * s, Rgb{255, 255, 150});
}

// The enemy sheets hold only what the enemy table reads (painted frame by
// frame); everything else stays clear, apart from the generators' portals on
// the first sheet.
void PaintEnemySheet(SDL_Surface* c, const char* name) {
    // This wipes the whole sheet, so it has to run before any single enemy cell is painted;
    // PaintFittedArt calls it ahead of its loop.
    FillBox(c, 0, 0, c->w, c->h, KEY_MAGENTA);
    if (std::strcmp(name, "ENE_01") != 0) return;
    for (int y = 128; y < 256; y += 32)
        for (int x = 192; x < 512; x += 32) {
            // Each of the four rows has its own hue: 200, 230, 260 and 290. Along a row the cells
            // differ in the star alone, which circles by 32 * 0.02 = 0.64 radians from one column
            // to the next.
            Rgb ring = MakeHueColour(200 + 30 * ((y - 128) / 32), 70, 95);
            FillDisc(c, x + 16.0f, y + 16.0f, 13, ShadeColour(ring, 40));
            for (int k = 0; k < 3; ++k) FillRing(c, x + 16.0f, y + 16.0f, 13.0f - 4 * k, 1.5f, k % 2 ? WHITE : ring);
            DrawStar(c, x + 16 + 8 * std::cos(x * 0.02f), y + 16 + 8 * std::sin(x * 0.02f), 3, WHITE);
        }
}

// ---- Interface -----------------------------------------------------------------

void PaintPanel(SDL_Surface* c, const ArtRect& r) {
    FillBox(c, r.x, r.y, r.w, r.h, KEY_MAGENTA);
    switch (r.group) {
        case 3:  // divider
            FillGradient(c, r.x + 2, r.y, 4, r.h, Rgb{250, 220, 120}, Rgb{150, 100, 40});
            break;
        case 4:  // item box
            DrawBevelBox(c, r.x + 2, r.y + 2, r.w - 4, r.h - 4, Rgb{60, 70, 120});
            FillBox(c, r.x + 6, r.y + 6, r.w - 12, r.h - 12, Rgb{20, 24, 48});
            break;
        case 7:  // gallery cursor: a gold frame, clear inside
            // Four nested frames of one pixel, light and dark by turns, make a rounded looking
            // border. Nothing is filled inside, so the key colour there lets the picture show.
            for (int k = 0; k < 4; ++k) OutlineBox(c, r.x + k, r.y + k, r.w - 2 * k, r.h - 2 * k, k % 2 ? Rgb{200, 140, 40} : Rgb{255, 230, 120});
            break;
        case 8:  // locked picture
            FillBox(c, r.x, r.y, r.w, r.h, Rgb{70, 70, 80});
            OutlineBox(c, r.x, r.y, r.w, r.h, Rgb{130, 130, 140});
            // The ring is the lock's shackle. The body is drawn next and covers its lower part, so
            // the order must stay.
            FillRing(c, r.x + r.w / 2.0f, r.y + r.h / 2.0f - 8, 10, 3, Rgb{190, 190, 200});
            DrawBevelBox(c, r.x + r.w / 2 - 14, r.y + r.h / 2 - 6, 28, 22, Rgb{200, 170, 60});
            break;
        default:  // strip panels and menu bars: a navy gradient framed in gold
            FillGradient(c, r.x, r.y, r.w, r.h, Rgb{44, 52, 110}, Rgb{16, 18, 44});
            OutlineBox(c, r.x, r.y, r.w, r.h, Rgb{220, 180, 90});
            // The inner frame loses 4 pixels of height, so bars of 4 or less go without it.
            if (r.h > 4) OutlineBox(c, r.x + 2, r.y + 2, r.w - 4, r.h - 4, Rgb{90, 80, 60});
            break;
    }
}

// The triangle is inset one pixel on each side of the box, which leaves room for the outline
// PaintMark adds at the end. A direction outside 0 to 3 draws nothing.
void DrawArrow(SDL_Surface* c, int x, int y, int w, int h, int direction, Rgb colour) {
    // direction 0 up, 1 right, 2 down, 3 left
    float l = x + 1.0f, t = y + 1.0f, rr = x + w - 1.0f, b = y + h - 1.0f, mx = x + w / 2.0f, my = y + h / 2.0f;
    if (direction == 0) FillTriangle(c, l, b, rr, b, mx, t, colour);
    if (direction == 2) FillTriangle(c, l, t, rr, t, mx, b, colour);
    if (direction == 1) FillTriangle(c, l, t, l, b, rr, my, colour);
    if (direction == 3) FillTriangle(c, rr, t, rr, b, l, my, colour);
}

// Paints one small symbol by group on a cleared cell. Most of the offsets are fixed for the cell
// size of that mark, so a rectangle of another size needs its numbers looked at again.
void PaintMark(SDL_Surface* c, const ArtRect& r) {
    FillBox(c, r.x, r.y, r.w, r.h, KEY_MAGENTA);
    Rgb gold = {250, 210, 80};
    switch (r.group) {
        case 0: DrawHeart(c, r.x + 4.0f, r.y + 3.5f, 3, Rgb{110, 110, 120}); break;  // empty heart
        case 1: DrawThickLine(c, r.x + 11.0f, r.y + 2.0f, r.x + 5.0f, r.y + 14.0f, 2.5f, WHITE); break;
        case 2: DrawStar(c, r.x + 8.0f, r.y + 8.0f, 7, gold); break;
        case 3: FillBox(c, r.x + 1, r.y + 1, 2, 7, WHITE); FillTriangle(c, r.x + 3.0f, r.y + 1.0f, r.x + 3.0f, r.y + 5.0f, r.x + 8.0f, r.y + 3.0f, Rgb{60, 230, 90}); break;
        case 4: DrawArrow(c, r.x, r.y, r.w, r.h, 0, gold); break;
        case 5: DrawArrow(c, r.x, r.y, r.w, r.h, 2, gold); break;
        case 6: DrawArrow(c, r.x, r.y, r.w, r.h, 3, gold); break;
        case 7: DrawArrow(c, r.x, r.y, r.w, r.h, 1, gold); break;  // a right arrow; the replay strip sets two side by side
        case 8: DrawStar(c, r.x + 12.0f, r.y + 12.0f, 11, gold); break;
        // The arrow keeps a width of 24 and starts 12 pixels in, so it is centred in a cell 48
        // wide. Group 10 is its upward twin.
        case 9: DrawArrow(c, r.x + 12, r.y, 24, r.h, 2, Rgb{240, 60, 60}); break;
        case 10: DrawArrow(c, r.x + 12, r.y, 24, r.h, 0, Rgb{240, 60, 60}); break;
        case 11: DrawArrow(c, r.x, r.y, r.w, r.h, 2, Rgb{255, 120, 40}); break;
        case 12:
            FillRing(c, r.x + 16.0f, r.y + 16.0f, 13, 2, Rgb{255, 80, 80});
            FillBox(c, r.x + 15, r.y + 2, 2, 28, Rgb{255, 80, 80});
            FillBox(c, r.x + 2, r.y + 15, 28, 2, Rgb{255, 80, 80});
            break;
        case 19: {  // the shop's badge of an item held at its most
            FillBox(c, r.x + 1, r.y + 1, r.w - 2, r.h - 2, Rgb{200, 40, 60});
            FillBox(c, r.x + 2, r.y + 2, r.w - 4, (r.h - 4) / 2, Rgb{235, 80, 90});
            LetterStyle s{WHITE, Rgb{255, 230, 160}, Rgb{120, 10, 30}, Rgb{120, 10, 30}, Rgb{0, 0, 1}, 0, 1, 0, 1};
            PaintLettering(c, r.x + 3, r.y + 1, r.w - 6, r.h - 2, "MAX", s);
            break;
        }
        case 20: {  // a gold coin with its G
            float cx = r.x + r.w / 2.0f, cy = r.y + r.h / 2.0f, rad = r.w / 2.0f - 0.5f;
            FillDisc(c, cx, cy, rad, Rgb{200, 140, 30});
            FillDisc(c, cx - rad * 0.12f, cy - rad * 0.12f, rad * 0.8f, gold);
            // Below 16 pixels a letter would not be readable, so the small coin suggests the G
            // with a ring and a short bar. At 16 the lettering box is 8 wide and 9 high.
            if (r.w >= 16) {
                LetterStyle s{Rgb{160, 100, 20}, Rgb{130, 80, 10}, Rgb{255, 240, 170}, Rgb{255, 240, 170}, Rgb{0, 0, 1},
                              0, 0, 0, 1};
                PaintLettering(c, r.x + r.w / 4, r.y + r.h / 5, r.w / 2, r.h * 3 / 5, "G", s);
            } else {
                FillRing(c, cx, cy, rad * 0.45f, 1.2f, Rgb{150, 95, 20});
                FillBox(c, static_cast<int>(cx), static_cast<int>(cy), 2, 1, Rgb{150, 95, 20});
            }
            break;
        }
        case 21:  // plus
            FillBox(c, r.x + 2, r.y + 6, 12, 4, Rgb{120, 255, 140});
            FillBox(c, r.x + 6, r.y + 2, 4, 12, Rgb{120, 255, 140});
            break;
        case 22:  // minus
            FillBox(c, r.x + 2, r.y + 6, 12, 4, Rgb{255, 130, 130});
            break;
        case 23:  // times
            DrawThickLine(c, r.x + 3.0f, r.y + 3.0f, r.x + 13.0f, r.y + 13.0f, 3, WHITE);
            DrawThickLine(c, r.x + 13.0f, r.y + 3.0f, r.x + 3.0f, r.y + 13.0f, 3, WHITE);
            break;
        case 24:  // a colon between small digits
            FillBox(c, r.x + 3, r.y + 4, 3, 3, WHITE);
            FillBox(c, r.x + 3, r.y + 10, 3, 3, WHITE);
            break;
        default: DrawStar(c, r.x + r.w / 2.0f, r.y + r.h / 2.0f, r.h / 2.0f - 1, gold); break;
    }
    OutlineInk(c, r.x, r.y, r.w, r.h, KEY_MAGENTA, OUTLINE);
}

void PaintMenuSprite(SDL_Surface* c, const ArtRect& r) {
    // This return must stay ahead of the fill below, or the frames painted for the heroine would
    // be wiped.
    if (r.slot == GRAPHIC_CHR || r.slot == GRAPHIC_CHR_P1 || r.slot == GRAPHIC_STF) return;  // the heroine's own frames
    FillBox(c, r.x, r.y, r.w, r.h, KEY_MAGENTA);
    // A lone frame counts as progress 0 here, unlike in PaintBurst, so a block with one frame is
    // drawn at 0.2 of its size.
    float t = r.frames > 1 ? static_cast<float>(r.frame) / (r.frames - 1) : 0;
    if (r.w <= 16) {  // twinkle
        // The half sine makes the star grow from 2 to 7 and shrink to 2 again, so the animation
        // can loop without a jump.
        DrawStar(c, r.x + 8.0f, r.y + 8.0f, 2 + 5 * std::sin(PI * t), MakeHueColour(50 + r.group * 40, 40, 100));
        return;
    }
    if (r.slot == GRAPHIC_TIT_02) {
        // The block wave: one row of frames, a block growing to fill its cell
        // (played forward on the opening and backward on the title).
        float grown = (r.x - 288) / 192.0f;
        // The size comes from the column: x = 288 gives 0.15 of the cell, 384 gives 0.575 and 480
        // gives all of it. Moving the row on the sheet would need new numbers here.
        DrawMagicBlock(c, r.x, r.y, SET_PALETTES[0].magic, 0.15f + 0.85f * grown);
        return;
    }
    DrawMagicBlock(c, r.x, r.y, SET_PALETTES[r.group % TILE_SET_COUNT].magic, 0.2f + 0.8f * t);
}

void PaintLandscape(SDL_Surface* c, int x, int y, int w, int h, const char* name);

// ---- Portraits and icons --------------------------------------------------------

// Face n of the portrait sheet: five characters of four expressions each.
void PaintFace(SDL_Surface* c, int x, int y, int n) {
    static const Rgb HAIR[5] = {{236, 170, 60}, {70, 40, 100}, {120, 200, 240}, {200, 200, 210}, {150, 60, 40}};
    static const Rgb IRIS[5] = {{60, 110, 220}, {220, 40, 40}, {60, 160, 90}, {120, 80, 160}, {200, 130, 40}};
    // Face 13 is character 3 with expression 1. The moods are 0 calm, 1 open mouth, 2 slanted
    // mouth with brows, and 3 eyes shut.
    int who = (n / 4) % 5, mood = n % 4;
    float cx = x + 80.0f, cy = y + 84.0f;
    Rgb skin = {252, 214, 180}, hair = HAIR[who];
    FillBox(c, x, y, 160, 160, KEY_MAGENTA);
    FillDisc(c, cx, cy - 6, 58, hair);
    if (who == 0) FillTriangle(c, cx - 50, cy - 20, cx - 74, cy + 60, cx - 30, cy + 40, hair);
    FillEllipse(c, cx + 4, cy + 10, 42, 46, skin);
    // The fringe goes over the skin and under the eyes, so its place between the two steps
    // matters.
    FillBox(c, static_cast<int>(cx) - 40, static_cast<int>(cy) - 44, 86, 22, hair);  // fringe
    for (int side = 0; side < 2; ++side) {
        // The eyes are 14 left and 20 right of the centre, about the face's own middle, which lies
        // 4 pixels to the right. This turns the head slightly.
        float ex = cx - 14 + 34 * side, ey = cy + 8;
        if (mood == 3) {  // eyes shut, smiling
            DrawThickLine(c, ex - 8, ey, ex + 8, ey - 3, 3, OUTLINE);
            continue;
        }
        FillEllipse(c, ex, ey, 8, 11, WHITE);
        FillEllipse(c, ex + 1, ey + 1, 5.5f, 8, IRIS[who]);
        FillDisc(c, ex + 1, ey + 2, 2.5f, OUTLINE);
        FillDisc(c, ex - 2, ey - 3, 2, WHITE);
        if (mood == 2) DrawThickLine(c, ex - 9, ey - 16 + 6 * side, ex + 9, ey - 10 - 6 * side + 12 * side, 2.5f, ShadeColour(hair, 60));
    }
    float my = cy + 36;
    if (mood == 0 || mood == 3) DrawThickLine(c, cx - 6, my, cx + 10, my, 2.5f, Rgb{180, 70, 80});
    else if (mood == 1) FillEllipse(c, cx + 2, my, 6, 7, Rgb{150, 40, 60});
    else DrawThickLine(c, cx - 6, my + 3, cx + 10, my - 1, 2.5f, Rgb{180, 70, 80});
    FillEllipse(c, cx - 26, cy + 26, 6, 3, Rgb{250, 170, 170});
    FillEllipse(c, cx + 36, cy + 26, 6, 3, Rgb{250, 170, 170});
    OutlineInk(c, x, y, 160, 160, KEY_MAGENTA, OUTLINE);
}

// The creature shape of each enemy animation, so a kind looks the same in
// every animation it plays: crawler, walker, turrets, gunners, warper,
// tracker, patrols, jumper, faller, drifter, then the bosses.
int CreatureOfAnimation(int a) {
    // Animations 54 and 55 are taken out first, since the last line would otherwise give them
    // another shape. The tests after it rise in order, so each one sees just the numbers the
    // earlier ones left: 13 to 28, for instance, give shape 5.
    if (a == 0 || a == 54 || a == 55) return 0;
    if (a <= 4) return 1;
    if (a <= 12) return 2;
    if (a <= 28) return 5;
    if (a <= 32) return 4;
    if (a <= 36) return 3;
    if (a == 37) return 6;
    if (a <= 39) return 7;
    if (a <= 41) return 6;
    if (a <= 43) return 3;
    // What is left, from 44 up, alternates between shape 4 for even and shape 5 for odd numbers.
    return a % 2 ? 5 : 4;
}

void PaintEnemyFrame(SDL_Surface* c, const ArtRect& r) {
    FillBox(c, r.x, r.y, r.w, r.h, KEY_MAGENTA);
    int rare = std::strcmp(r.what, "rare enemy") == 0;
    // The creature is a square on the shorter side, centred across and standing on the bottom. In
    // a 32 x 48 cell it is 32 high and starts 16 rows down.
    int size = r.w < r.h ? r.w : r.h;
    int x = r.x + (r.w - size) / 2, y = r.y + r.h - size;
    int creature = CreatureOfAnimation(r.group);
    // Groups 13 to 28 share one shape, so 21 to 28 are moved 60 degrees to tell them apart; bosses
    // move by 180 and rare copies by 150. A rare group 45 gives 225 + 180 + 150 = 555, which wraps
    // to 195.
    int hue = (creature * 45 + (r.group >= 44 ? 180 : 0) + (r.group >= 13 && r.group <= 20 ? 0 : r.group >= 21 && r.group <= 28 ? 60 : 0) + (rare ? 150 : 0)) % 360;
    DrawCreature(c, x, y, size, creature, r.frame, hue, rare);
    // Turrets and gunners flash at the muzzle on their firing frame.
    if (r.group >= 5 && r.group <= 28 && r.group % 2 == 0 && r.frame == 7) DrawStar(c, x + size * 0.85f, y + size * 0.5f, size * 0.2f, Rgb{255, 250, 160});
    // Fading trackers lose rows as they go.
    if (r.group == 35 || r.group == 36) {
        // Counts how many rows out of each four are cleared. With eight frames, group 35 goes from
        // 0 to 3 and so fades out, while group 36 goes from 3 to 0 and fades in. One row in four
        // remains even at the faintest. A frame count of 0 is treated as 1.
        int gone = r.group == 35 ? r.frame * 4 / (r.frames > 0 ? r.frames : 1) : 3 - r.frame * 4 / (r.frames > 0 ? r.frames : 1);
        for (int row = 0; row < r.h; ++row)
            if (row % 4 < gone) FillBox(c, r.x, r.y + row, r.w, 1, KEY_MAGENTA);
    }
    OutlineInk(c, r.x, r.y, r.w, r.h, KEY_MAGENTA, OUTLINE);
}

// Cells are told apart by the text of their description, so the wording here must match the
// rectangle table exactly. A description not listed leaves the cell as it was.
void PaintCell(SDL_Surface* c, const ArtRect& r) {
    if (std::strcmp(r.what, "enemy") == 0 || std::strcmp(r.what, "rare enemy") == 0) {
        PaintEnemyFrame(c, r);
    } else if (std::strcmp(r.what, "enemy icons") == 0) {
        FillBox(c, r.x, r.y, r.w, r.h, KEY_MAGENTA);
        for (int k = 0; k < 60; ++k) {
            int x = r.x + (k % 10) * 32, y = r.y + (k / 10) * 32;
            // Stepping the shape by 3 visits all eight shapes in each run of eight icons, and k /
            // 8 starts the next run elsewhere: icon 0 is shape 0, icon 8 is shape 1. The hue moves
            // 37 degrees per icon.
            DrawCreature(c, x, y, 32, (k * 3 + k / 8) % 8, 0, (k * 37) % 360, 0);
            OutlineInk(c, x, y, 32, 32, KEY_MAGENTA, OUTLINE);
        }
    } else if (std::strcmp(r.what, "colour pictures") == 0) {
        // Column 0 is the plain costume, column c + 1 colour c: the sheet CHR_(c + 2).
        for (int column = 0; column < r.w / 136; ++column) {
            char look[16];
            std::snprintf(look, sizeof look, "CHR_%02d", column + 1);
            int x = r.x + column * 136;
            FillGradient(c, x, r.y, 136, r.h, Rgb{60, 60, 96}, Rgb{24, 24, 40});
            OutlineBox(c, x, r.y, 136, r.h, Rgb{220, 180, 90});
            // Drawn on a keyed scratch first so the figure gets its outline.
            SDL_Surface* figure = CreateCanvas(128, r.h - 12, KEY_MAGENTA);
            // If the scratch canvas cannot be made, the column keeps its framed background without
            // a figure and the next column is tried.
            if (figure == nullptr) continue;
            PaintTallHeroine(figure, look, 0, 0, 128, r.h - 12);
            // Copies just the pixels that are not key colour, so the gradient stays visible round
            // the figure. The offsets leave 4 pixels at each side and below, and 8 at the top.
            for (int py = 0; py < figure->h; ++py)
                for (int px = 0; px < figure->w; ++px)
                    if (!IsKeyPixel(figure, px, py, KEY_MAGENTA)) PutPixel(c, x + 4 + px, r.y + 8 + py, ReadPixel(figure, px, py));
            SDL_FreeSurface(figure);
        }
    } else if (std::strcmp(r.what, "item icons") == 0) {
        // Shop and skill icons: the column is the category, the row the slot;
        // the catalogue's items are drawn as what they are, the unused cells
        // get a symbol in the column's colour.
        constexpr int CATEGORY_SIZES[6] = {6, 11, 27, 18, 14, 11};
        for (int row = 0; row < r.h / 32; ++row)
            for (int column = 0; column < r.w / 32; ++column) {
                int x = r.x + 32 * column, y = r.y + 32 * row;
                // The sizes give the number of items in each of the first six columns. Column 0
                // has real icons in rows 0 to 5, and row 6 already gets a symbol. These counts
                // have to agree with what PaintItemIcon can draw.
                if (column < 6 && row < CATEGORY_SIZES[column]) {
                    PaintItemIcon(c, x, y, column, row);
                    continue;
                }
                // Symbols repeat every eight rows, so each further block of eight shifts the hue
                // by 24 and lowers the second value by 10. Column 2, row 9 gives hue 72 + 15 + 24
                // = 111 and 55.
                Rgb colour = MakeHueColour(column * 36 + 15 + (row / 8) * 24, 65 - (row / 8) * 10, 92);
                float cx = x + 16.0f, cy = y + 16.0f;
                FillBox(c, x, y, 32, 32, KEY_MAGENTA);
                FillDisc(c, cx, cy, 14, ShadeColour(colour, 45));
                FillRing(c, cx, cy, 14, 1.5f, ShadeColour(colour, 70));
                switch (row % 8) {
                    case 0: DrawStar(c, cx, cy, 11, colour); break;
                    case 1: DrawHeart(c, cx, cy - 2, 7, colour); break;
                    case 2: FillDisc(c, cx, cy, 8, colour); FillDisc(c, cx - 3, cy - 3, 3, WHITE); break;
                    case 3: FillTriangle(c, cx - 9, cy - 8, cx + 9, cy - 8, cx, cy + 11, colour); break;
                    case 4: DrawBevelBox(c, x + 8, y + 8, 16, 16, colour); break;
                    case 5: FillRing(c, cx, cy, 10, 3, colour); break;
                    case 6:  // a bolt
                        FillTriangle(c, cx + 3, cy - 11, cx - 7, cy + 2, cx + 1, cy + 1, colour);
                        FillTriangle(c, cx - 3, cy + 11, cx + 7, cy - 2, cx - 1, cy - 1, colour);
                        break;
                    default:  // a crescent
                        FillDisc(c, cx, cy, 9, colour);
                        // The second disc has the same shade as the round background, so it bites
                        // a piece out of the first and leaves the crescent.
                        FillDisc(c, cx + 4, cy - 3, 8, ShadeColour(colour, 45));
                        break;
                }
                DrawStar(c, x + 24.0f, y + 8.0f, 2.5f, WHITE);
                OutlineInk(c, x, y, 32, 32, KEY_MAGENTA, OUTLINE);
            }
    } else if (std::strcmp(r.what, "thumbnails") == 0) {
        // This goes to the gallery painter with the whole canvas and does not use the rectangle's
        // position or size.
        PaintGalleryScene(c, "SUM_01");
    } else if (std::strcmp(r.what, "faces") == 0) {
        // Five faces fit in a row but each character has four, so characters run across row ends:
        // face 5, the first of the second row, is character 1 with expression 1.
        for (int n = 0; n < 20; ++n) PaintFace(c, r.x + (n % 5) * 160, r.y + (n / 5) * 160, n);
    }
}

// ---- Scenes ------------------------------------------------------------------

int NameHue(const char* name) {
    // An FNV-1a hash of the name, so the same picture gets the same hue on each run. The cast to
    // an unsigned byte keeps the result equal on platforms where char is signed. The hue is 0 to
    // 359.
    uint32_t hash = 2166136261u;
    for (const char* p = name; *p != 0; ++p) hash = (hash ^ static_cast<uint8_t>(*p)) * 16777619u;
    return static_cast<int>(hash % 360);
}

// A landscape: sky gradient, a moon, two rows of hills and block towers; the
// name small in a corner so every picture is told apart.
void PaintLandscape(SDL_Surface* c, int x, int y, int w, int h, const char* name) {
    // All colours are set at fixed distances from this one hue, so a picture stays in harmony
    // whatever its name gives.
    int hue = NameHue(name);
    FillGradient(c, x, y, w, h, MakeHueColour(hue, 60, 35), MakeHueColour(hue + 40, 50, 85));
    FillDisc(c, x + w * 0.75f, y + h * 0.25f, h * 0.09f, MakeHueColour(hue + 180, 20, 100));
    Rgb far = MakeHueColour(hue + 200, 35, 45), near = MakeHueColour(hue + 150, 45, 28);
    // The hill centres lie at 95 percent of the height, from the left edge to the right, so just
    // their upper parts show. Their radii repeat as 0.30, 0.38 and 0.46 of the height.
    for (int k = 0; k < 6; ++k)
        FillDisc(c, x + w * (k / 5.0f), y + h * 0.95f, h * (0.3f + 0.08f * (k % 3)), far);
    for (int k = 0; k < 4; ++k) {
        // Tower heights vary with the hue in four steps from 0.25 to 0.55 of the picture. For hue
        // 10 the four towers get 0.45, 0.35, 0.25 and 0.55.
        int bw = w / 14, bh = static_cast<int>(h * (0.25f + 0.1f * ((k * 7 + hue) % 4)));
        DrawBevelBox(c, x + w * (0.1f + 0.22f * k), y + h - bh, bw, bh, MakeHueColour(hue + 90 * k, 45, 70));
    }
    // The ground comes after the hills and towers so that it covers their feet.
    FillBox(c, x, y + h - h / 10, w, h / 10, near);
    DrawLabel(c, x + 4, y + 4, name, WHITE, w >= 320 ? 2 : 1);
}

// The scrolling menu backgrounds (64 x 64, tiled): a quiet lattice of
// rounded diamonds with a few small stars, low in contrast so the outlined
// menu text and the window frames read over it. TIL_03 (title and main menu)
// is a soft indigo; the others take their own hue.
void PaintMenuTile(SDL_Surface* c, int number) {
    static const int HUES[6] = {200, 25, 235, 150, 330, 45};
    // The number counts from 1, and adding 6 keeps the index from going negative when it is 0, as
    // it is for a name without digits: 0 gives the last hue. Number 3 gives 235, and 7 starts
    // again at 200.
    int hue = HUES[(number - 1 + 6) % 6];
    Rgb base = MakeHueColour(hue, 38, 46), light = MakeHueColour(hue, 32, 54), dot = MakeHueColour(hue, 20, 72);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            int dx = (x + 16) % 32 - 16, dy = (y + 16) % 32 - 16;  // diamonds centred every 32 px
            // The sum of the two distances is constant along a diamond's edge: up to 11 is the
            // light inside, 12 the darker rim, and more the base. The pattern repeats every 32
            // pixels and the tile is 64, so copies join without a seam.
            int d = (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
            PutPixel(c, x, y, d <= 11 ? light : d == 12 ? MakeHueColour(hue, 40, 42) : base);
        }
    for (int k = 0; k < 2; ++k) {  // small stars between the diamonds, seamless across the edges
        int sx = k == 0 ? 0 : 32, sy = k == 0 ? 0 : 32;
        PutPixel(c, sx, sy, dot);
        for (int e : {-1, 1}) {
            // The wrap sends the left arm of the star at x = 0 to x = 63, where it meets the next
            // copy of the tile.
            PutPixel(c, (sx + e + 64) % 64, sy, MakeHueColour(hue, 28, 62));
            PutPixel(c, sx, (sy + e + 64) % 64, MakeHueColour(hue, 28, 62));
        }
    }
    // These dots fall on the base colour midway between four diamonds, well away from the tile's
    // edges, so they need no wrapping.
    FillDisc(c, 16, 16, 1.6f, dot);
    FillDisc(c, 48, 48, 1.6f, dot);
}

bool IsScenePicture(const char* name) {
    static const char* const PREFIXES[] = {"SUR_", "EDL_", "QUE_", "TLK_", "EBG_", "END_", "GAL_", "FAD_"};
    for (const char* prefix : PREFIXES)
        if (std::strncmp(name, prefix, std::strlen(prefix)) == 0) return true;
    return false;
}

// Tells whether a sheet is one of the files a graphic slot can load. A slot may list several
// files, so one rectangle can apply to several sheets. The names must match exactly, including
// case.
bool MatchesSlotFile(const char* name, int slot) {
    SlotFileName files[SLOT_FILE_CAPACITY];
    int n = ListSlotFiles(slot, files, SLOT_FILE_CAPACITY);
    for (int i = 0; i < n; ++i)
        if (std::strcmp(files[i].name, name) == 0) return true;
    return false;
}

}  // namespace

// The pickups and the status strip have their own art (strip_art.cpp).
bool HasFittedArt(const char* name) {
    // Names are compared by their beginning, so one entry covers a whole numbered family. A new
    // family must be added here as well as to the function that paints it, PaintFittedScene or
    // PaintFittedArt.
    static const char* const PREFIXES[] = {"BG_", "BLOCK", "SWITCH", "CHR_", "SCHR_", "ACS_", "MEL_", "STF_",
                                           "EFT_", "ENE_", "BOS_", "ITF_01", "ITF_02", "CSR_", "ENV_",
                                           "TIT_02", "ITF_M", "FAC_", "TIL_", "ITF_03", "ITF_04", "SUM_", "ITF_I"};
    for (const char* prefix : PREFIXES)
        if (std::strncmp(name, prefix, std::strlen(prefix)) == 0) return true;
    return IsScenePicture(name);
}

// Paints sheets that are one whole picture or a regular grid, and returns whether it did. False
// means nothing was painted by the branches here.
bool PaintFittedScene(SDL_Surface* canvas, const char* name) {
    if (std::strncmp(name, "BG_", 3) == 0) {
        // The file number counts from 1, so BG_02 is set 1. A name without a number becomes -1 and
        // is refused with those past the last set, before the palette is indexed.
        int set = std::atoi(name + 3) - 1;
        if (set < 0 || set >= TILE_SET_COUNT) return false;
        for (int v = 0; v < 100; ++v) {
            // The hundred values form a grid ten across: value 47 is at x = 224, y = 128.
            // PaintBackdropTile reads the position and the value from the rectangle and takes the
            // set as its own argument.
            ArtRect r{GRAPHIC_BG, static_cast<int16_t>((v % 10) * 32), static_cast<int16_t>((v / 10) * 32), 32, 32, ART_BACKDROP, static_cast<int8_t>(set), static_cast<int16_t>(v), 0, 1, "background"};
            PaintBackdropTile(canvas, r, set);
        }
        return true;
    }
    if (std::strncmp(name, "TIL_", 4) == 0) {
        PaintMenuTile(canvas, std::atoi(name + 4));
        return true;
    }
    // The gallery painter is asked first, so a picture it knows does not end up as the general
    // landscape below.
    if (PaintGalleryScene(canvas, name)) return true;
    if (!IsScenePicture(name)) return false;
    PaintLandscape(canvas, 0, 0, canvas->w, canvas->h, name);
    return true;
}

// Goes through the rectangle table and paints those whose slot can load this sheet. Rectangles are
// painted in table order, so where two overlap the later one wins.
void PaintFittedArt(SDL_Surface* canvas, const char* name, Rgb key, const ArtRect* rects, int count) {
    // The wipe of the whole sheet comes before the loop, as it would erase finished cells
    // afterwards. ENE_04 is left out and keeps what the canvas already holds between its
    // rectangles.
    if (std::strncmp(name, "ENE_", 4) == 0 && std::strcmp(name, "ENE_04") != 0) PaintEnemySheet(canvas, name);
    if (std::strcmp(name, "BOS_01") == 0) PaintEnemySheet(canvas, name);
    bool inSlot[GRAPHIC_SLOT_COUNT];
    // Worked out once for each slot, so the file lists are not built and compared again for each
    // rectangle.
    for (int slot = 0; slot < GRAPHIC_SLOT_COUNT; ++slot) inSlot[slot] = MatchesSlotFile(name, slot);
    for (int i = 0; i < count; ++i) {
        const ArtRect& r = rects[i];
        // The range test has to stand before the lookup, which would otherwise read outside the
        // array.
        if (r.slot < 0 || r.slot >= GRAPHIC_SLOT_COUNT || !inSlot[r.slot]) continue;
        // A rectangle that does not fit wholly on the canvas is skipped and not cut off, so a
        // smaller sheet gets just the cells it has room for.
        if (r.x < 0 || r.y < 0 || r.x + r.w > canvas->w || r.y + r.h > canvas->h) continue;
        switch (r.kind) {
            case ART_TILE: PaintTile(canvas, r); break;
            case ART_HEROINE:
                // Character cells are cleared with the caller's key colour, which is also passed
                // on to the painter. The other painters here clear with KEY_MAGENTA themselves.
                FillBox(canvas, r.x, r.y, r.w, r.h, key);
                PaintCharacterFrame(canvas, name, r, key);
                break;
            case ART_EFFECT: PaintEffect(canvas, r); break;
            case ART_BACKDROP_SPRITE: PaintBackdropSprite(canvas, r); break;
            case ART_MENU_SPRITE: PaintMenuSprite(canvas, r); break;
            case ART_PANEL: PaintPanel(canvas, r); break;
            case ART_MARK: PaintMark(canvas, r); break;
            case ART_PLATE: break;  // plates, titles, stamps and tabs: menu_art.cpp
            case ART_PICTURE: break;  // whole pictures have their own painters
            case ART_CELL: PaintCell(canvas, r); break;
            default: break;  // cells drawn exactly elsewhere (digits, frames) or left as placeholders
        }
    }
}
