// The pictures seen whole: the wipe's fade pictures, the gallery and its
// thumbnails, the endings, and the pictures of the survival stages, endless
// variants, quests and talk stories. Each is a small scene built from a
// recipe (setting, time of day, what stands in it), painted in proportions of
// its box so a thumbnail matches its picture. No text on any of them.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "tools/datagen/art_figures.h"
#include "tools/datagen/art_paint.h"

namespace {

// Turns a picture name into a painted scene. PaintGalleryScene looks the name up in RECIPES and
// hands the recipe to PaintRecipe, which paints back to front: sky, setting, blocks, heroine,
// frame. The painters share a Box, which maps proportions to pixels, a Sky palette chosen by the
// time of day, and one random seed passed by reference. Each draw from that seed moves it on, so
// adding or removing one changes whatever is drawn later in the same picture. GARDEN has no case
// of its own in PaintSetting and is handled by the default.
enum Setting : uint8_t { MEADOW, CASTLE, RUINS, CAVE, SPRING, TEMPLE, TOWN, FOREST, SEA, TOWER, SKY, GARDEN };
// GLOOM is the default case in SkyFor, so a value added here would get its red palette until it
// has a case there.
enum Daytime : uint8_t { MORNING, NOON, DUSK, NIGHT, GLOOM };

// The recipe table fills this by position, so reordering the fields would silently change the
// pictures. With heroine -1 the two hero fields are not read, and the table leaves them 0.
struct SceneRecipe {
    Setting setting;
    Daytime time;
    int8_t heroine;   // -1 none, else the look: 1 plain, 2..12 the colours (CHR_nn)
    float heroX;      // her centre, in box widths
    float heroSize;   // her height, in box heights
    uint8_t blocks;   // magic blocks floating about
    // Starts the picture's random sequence and also, taken modulo 3, sets how far right the sun or
    // moon stands.
    uint8_t seed;
};

// Top and bottom are the ends of the sky gradient. Far colours the mountains and tints stone and
// roofs, while near colours the hills and leaves, so one palette sets the mood of the whole scene.
struct Sky {
    Rgb top, bottom, far, near, ground;
};

Sky SkyFor(Daytime t) {
    switch (t) {
        case MORNING: return {{120, 190, 250}, {255, 230, 200}, {150, 170, 210}, {90, 160, 100}, {70, 130, 70}};
        case NOON: return {{70, 140, 240}, {190, 230, 255}, {120, 160, 200}, {80, 170, 90}, {60, 140, 60}};
        case DUSK: return {{70, 50, 120}, {250, 150, 110}, {120, 80, 120}, {80, 60, 90}, {60, 40, 60}};
        case NIGHT: return {{14, 18, 52}, {60, 60, 120}, {40, 44, 90}, {28, 36, 64}, {20, 28, 44}};
        default: return {{40, 10, 30}, {150, 40, 50}, {70, 30, 50}, {40, 20, 36}, {28, 14, 24}};
    }
}

// Maps proportions of a picture to canvas pixels. X and Y add the box's origin, while S gives a
// bare length. S uses the height alone, for both axes, so that a disc stays round whatever the
// box's shape: S(0.1) is 17.6 pixels in a 320 x 176 box and 9.6 in a 128 x 96 thumbnail.
struct Box {
    SDL_Surface* c;
    int x, y, w, h;
    float X(float u) const { return x + u * w; }
    float Y(float v) const { return y + v * h; }
    float S(float k) const { return k * h; }
};

// A linear congruential generator that relies on unsigned wrap-around at 32 bits. The low bits of
// such a generator repeat after very few steps, so the lowest eight are dropped; PaintBlocks takes
// the result modulo 4 and would otherwise see a short cycle.
uint32_t Next(uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}

// Keeps 16 bits and divides by the largest 16-bit value, so both 0 and 1 can come out.
float Rand(uint32_t& seed) { return (Next(seed) & 0xFFFF) / 65535.0f; }

void Rect(const Box& b, float u0, float v0, float u1, float v1, Rgb col) {
    // Both edges are cut to whole pixels before the size is taken, so rectangles sharing a
    // proportion meet without a gap or overlap. In a 128-wide box at x 0, 0.36 to 0.64 becomes x
    // 46 and width 35. A very thin strip can come out with size 0.
    int x0 = static_cast<int>(b.X(u0)), y0 = static_cast<int>(b.Y(v0));
    FillBox(b.c, x0, y0, static_cast<int>(b.X(u1)) - x0, static_cast<int>(b.Y(v1)) - y0, col);
}

void PaintSky(const Box& b, const SceneRecipe& r, const Sky& sky, uint32_t& seed) {
    FillGradient(b.c, b.x, b.y, b.w, b.h, sky.top, sky.bottom);
    // Stars belong to dark skies and, at any hour, to the SKY setting. Each takes three draws, 180
    // in all, so the condition also decides where everything after it falls.
    if (r.time == NIGHT || r.time == GLOOM || r.setting == SKY) {
        for (int k = 0; k < 60; ++k) {
            float u = Rand(seed), v = Rand(seed) * 0.6f;
            Rgb star = MixColour(Rgb{255, 255, 230}, sky.top, static_cast<int>(Rand(seed) * 60));
            // One star in nine is a larger shape, the others single pixels. The fixed 1.5 pixels
            // keep the large ones visible in a thumbnail, where the scaled part is barely over
            // one.
            if (k % 9 == 0) DrawStar(b.c, b.X(u), b.Y(v), b.S(0.012f) + 1.5f, star);
            else PutPixel(b.c, static_cast<int>(b.X(u)), static_cast<int>(b.Y(v)), star);
        }
    }
    // The sun or moon stands at 0.62, 0.72 or 0.82 of the width for a seed modulo 3 of 0, 1 or 2.
    // At dusk it hangs at mid-height: its halo then ends at 0.61, just above the sea's horizon at
    // 0.62.
    float su = 0.72f + 0.1f * (r.seed % 3) - 0.1f, sv = r.time == DUSK ? 0.5f : 0.2f;
    if (r.time == NIGHT) {  // a crescent moon in a faint halo; the cut takes the sky's colour there
        // At night sv is 0.2, so the gradient is sampled 20 percent of the way down and then
        // warmed slightly with the moon's colour.
        Rgb around = MixColour(MixColour(sky.top, sky.bottom, static_cast<int>(sv * 100)), Rgb{255, 240, 190}, 8);
        FillDisc(b.c, b.X(su), b.Y(sv), b.S(0.1f), around);
        FillDisc(b.c, b.X(su), b.Y(sv), b.S(0.07f), Rgb{255, 240, 190});
        // The cut has to stay inside the halo, whose colour it shares. Its centre is shifted by
        // about 0.036 and its radius is 0.06, so it reaches 0.096 against the halo's 0.1.
        FillDisc(b.c, b.X(su) + b.S(0.03f), b.Y(sv) - b.S(0.02f), b.S(0.06f), around);
    } else if (r.time == GLOOM) {
        FillDisc(b.c, b.X(su), b.Y(sv), b.S(0.08f), Rgb{220, 60, 60});
    } else if (r.setting != CAVE && r.setting != SPRING) {
        // The wide pale disc goes first and the bright one over it, leaving a ring of glow. Cave
        // and spring skip this branch because PaintSetting covers their whole sky with rock.
        FillDisc(b.c, b.X(su), b.Y(sv), b.S(0.11f), MixColour(sky.bottom, Rgb{255, 255, 240}, 50));
        FillDisc(b.c, b.X(su), b.Y(sv), b.S(0.07f), Rgb{255, 250, 220});
        for (int k = 0; k < 3; ++k) {  // clouds
            float cu = Rand(seed), cv = 0.1f + Rand(seed) * 0.25f;
            Rgb cloud = MixColour(sky.bottom, Rgb{255, 255, 255}, 60);
            // Four overlapping puffs make a cloud, every second one raised slightly for an uneven
            // top.
            for (int p = 0; p < 4; ++p)
                FillEllipse(b.c, b.X(cu + 0.04f * p), b.Y(cv) - b.S(0.01f * (p % 2)), b.S(0.07f), b.S(0.035f), cloud);
        }
    }
}

// Five snow-capped peaks standing on the line base, each 0.18 to 0.33 of the height tall. Centres
// are at most 0.38 apart and each foot is 0.44 wide, so the range has no gaps. Callers paint hills
// afterwards to cover the foot.
void PaintMountains(const Box& b, const Sky& sky, uint32_t& seed, float base) {
    for (int k = 0; k < 5; ++k) {
        float u = -0.1f + 0.28f * k + Rand(seed) * 0.1f, peak = base - 0.18f - Rand(seed) * 0.15f;
        FillTriangle(b.c, b.X(u - 0.22f), b.Y(base), b.X(u + 0.22f), b.Y(base), b.X(u), b.Y(peak), sky.far);
        FillTriangle(b.c, b.X(u - 0.05f), b.Y(peak + 0.06f), b.X(u + 0.05f), b.Y(peak + 0.06f), b.X(u), b.Y(peak),
                     MixColour(sky.far, Rgb{255, 255, 255}, 45));
    }
}

// Here top is the centre line of the mounds, not their crest: with 0.7 the crests reach 0.54 and
// 0.60 by turns. The rectangle below fills everything from top + 0.08 to the bottom of the box.
void PaintHills(const Box& b, const Sky& sky, float top) {
    // The factor b.w / b.h turns the height-based length into a share of the width, so the mounds
    // still overlap in a wide box. At 320 x 176 the half-width is 56 + 17.6 pixels against a
    // spacing of about 70.
    for (int k = 0; k < 5; ++k) FillEllipse(b.c, b.X(0.1f + 0.22f * k), b.Y(top + 0.06f * (k % 2)), b.S(0.35f) * b.w / b.h * 0.5f + b.S(0.1f), b.S(0.16f), sky.near);
    Rect(b, 0, top + 0.08f, 1, 1, sky.near);
}

// The foot stands at (u, v) and all parts scale with size. A pine is 2.2 sizes tall, a round tree
// 1.7. The trunk rises half a size, far enough to run into the leaves of either kind, which are
// painted over it.
void PaintTree(const Box& b, float u, float v, float size, Rgb leaf, int pine) {
    Rgb trunk = {100, 70, 50};
    Rect(b, u - 0.006f * size * 10, v - 0.05f * size * 10, u + 0.006f * size * 10, v, trunk);
    if (pine) {
        // Tiers go from bottom to top, each narrower and brighter than the one below. Each starts
        // 0.3 of a size under the previous tip, so they overlap into one tree.
        for (int k = 0; k < 3; ++k)
            FillTriangle(b.c, b.X(u) - b.S(size * (0.8f - 0.2f * k)), b.Y(v - size * (0.4f + 0.5f * k)),
                         b.X(u) + b.S(size * (0.8f - 0.2f * k)), b.Y(v - size * (0.4f + 0.5f * k)), b.X(u),
                         b.Y(v - size * (1.2f + 0.5f * k)), ShadeColour(leaf, 80 + 10 * k));
    } else {
        FillDisc(b.c, b.X(u), b.Y(v - size * 1.0f), b.S(size * 0.7f), leaf);
        FillDisc(b.c, b.X(u) - b.S(size * 0.25f), b.Y(v - size * 1.2f), b.S(size * 0.35f), MixColour(leaf, Rgb{255, 255, 200}, 25));
    }
}

void PaintCastle(const Box& b, float u, float base, float size, Rgb stone, Rgb roof, Rgb window) {
    float w = size * 0.6f;
    Rect(b, u - w / 2, base - size * 0.5f, u + w / 2, base, stone);
    // Five merlons of width w / 9 at steps of w / 4.5: the last starts at 8/9 of the wall and ends
    // exactly at its right edge.
    for (int k = 0; k < 5; ++k) Rect(b, u - w / 2 + k * w / 4.5f, base - size * 0.55f, u - w / 2 + k * w / 4.5f + w / 9, base - size * 0.5f, stone);
    for (int side = -1; side <= 1; side += 2) {
        float tu = u + side * w / 2;
        Rect(b, tu - w * 0.12f, base - size * 0.8f, tu + w * 0.12f, base, ShadeColour(stone, 90));
        FillTriangle(b.c, b.X(tu - w * 0.16f), b.Y(base - size * 0.8f), b.X(tu + w * 0.16f), b.Y(base - size * 0.8f), b.X(tu),
                     b.Y(base - size * 1.1f), roof);
        Rect(b, tu - w * 0.03f, base - size * 0.66f, tu + w * 0.03f, base - size * 0.58f, window);
    }
    // The middle tower begins at 0.4 of size above the base, leaving the wall below it clear for
    // the gate and the row of windows.
    Rect(b, u - w * 0.14f, base - size * 0.9f, u + w * 0.14f, base - size * 0.4f, ShadeColour(stone, 110));
    FillTriangle(b.c, b.X(u - w * 0.2f), b.Y(base - size * 0.9f), b.X(u + w * 0.2f), b.Y(base - size * 0.9f), b.X(u), b.Y(base - size * 1.3f), roof);
    // The centre height equals the vertical radius, so the gate's lowest point touches the base
    // line.
    FillEllipse(b.c, b.X(u), b.Y(base - size * 0.12f), b.S(size * 0.06f), b.S(size * 0.12f), ShadeColour(stone, 45));
    for (int k = -1; k <= 1; ++k) Rect(b, u + k * w * 0.25f - 0.01f, base - size * 0.36f, u + k * w * 0.25f + 0.01f, base - size * 0.28f, window);
}

void PaintColumn(const Box& b, float u, float base, float height, float width, Rgb stone, int broken) {
    Rect(b, u - width / 2, base - height, u + width / 2, base, stone);
    // A lighter strip down the left quarter suggests light from that side. Only an unbroken column
    // also gets a capital, 0.025 high and wider than the shaft.
    Rect(b, u - width / 2, base - height, u - width / 4, base, MixColour(stone, Rgb{255, 255, 255}, 25));
    Rect(b, u - width * 0.7f, base - 0.02f, u + width * 0.7f, base, ShadeColour(stone, 80));
    if (broken)
        FillTriangle(b.c, b.X(u - width / 2), b.Y(base - height), b.X(u + width / 2), b.Y(base - height), b.X(u + width / 2),
                     b.Y(base - height + 0.06f), MixColour(stone, Rgb{0, 0, 1}, 0));
    else
        Rect(b, u - width * 0.7f, base - height - 0.025f, u + width * 0.7f, base - height, ShadeColour(stone, 110));
}

void PaintBlocks(const Box& b, int count, uint32_t& seed) {
    static const Rgb COLOURS[4] = {{250, 196, 60}, {80, 220, 230}, {245, 120, 190}, {120, 200, 255}};
    for (int k = 0; k < count; ++k) {
        // The value s is half the block's edge, taken from the height so that blocks stay square:
        // 0.025 to 0.055 of it.
        float u = 0.08f + Rand(seed) * 0.84f, v = 0.12f + Rand(seed) * 0.45f, s = b.S(0.025f + Rand(seed) * 0.03f);
        // Moves the block to the left half instead of drawing again, which keeps the number of
        // draws per block constant: u = 0.8 becomes 0.38.
        if (u > 0.5f && v < 0.4f) u -= 0.42f;  // keep clear of the sun or moon
        Rgb col = COLOURS[Next(seed) % 4];
        float cx = b.X(u), cy = b.Y(v);
        DrawBevelBox(b.c, static_cast<int>(cx - s), static_cast<int>(cy - s), static_cast<int>(2 * s), static_cast<int>(2 * s), col);
        // A light upper and a dark lower triangle share the line cy and together form a faceted
        // diamond on the block's face.
        FillTriangle(b.c, cx - s * 0.6f, cy, cx, cy - s * 0.6f, cx + s * 0.6f, cy, ShadeColour(col, 140));
        FillTriangle(b.c, cx - s * 0.6f, cy, cx, cy + s * 0.6f, cx + s * 0.6f, cy, ShadeColour(col, 80));
    }
}

void PaintSetting(const Box& b, const SceneRecipe& r, const Sky& sky, uint32_t& seed) {
    // Mixing in the far colour lets buildings take on the time of day, so the same castle looks
    // different at noon and at night.
    Rgb stone = MixColour(Rgb{150, 150, 170}, sky.far, 35), roof = MixColour(Rgb{190, 60, 70}, sky.far, 30);
    // Windows glow yellow at night and in gloom and are a dull blue otherwise.
    Rgb lit = r.time == NIGHT || r.time == GLOOM ? Rgb{255, 220, 120} : Rgb{60, 70, 110};
    switch (r.setting) {
        case MEADOW:
            PaintMountains(b, sky, seed, 0.72f);
            PaintHills(b, sky, 0.7f);
            for (int k = 0; k < 4; ++k) PaintTree(b, 0.06f + 0.28f * k + Rand(seed) * 0.06f, 0.86f, 0.05f, ShadeColour(sky.near, 85), 0);
            // The fixed 0.6 pixels keep the flowers from vanishing in a thumbnail, where the
            // scaled radius is also only about 0.6.
            for (int k = 0; k < 30; ++k)
                FillDisc(b.c, b.X(Rand(seed)), b.Y(0.82f + Rand(seed) * 0.16f), b.S(0.006f) + 0.6f, k % 2 ? Rgb{255, 240, 120} : Rgb{255, 180, 200});
            break;
        case CASTLE:
            PaintMountains(b, sky, seed, 0.7f);
            PaintHills(b, sky, 0.72f);
            PaintCastle(b, 0.62f, 0.76f, 0.42f, stone, roof, lit);
            break;
        case RUINS:
            PaintHills(b, sky, 0.74f);
            for (int k = 0; k < 5; ++k) PaintColumn(b, 0.12f + 0.19f * k, 0.84f, 0.25f + 0.2f * Rand(seed), 0.05f, stone, k % 2);
            Rect(b, 0.05f, 0.84f, 0.95f, 0.87f, ShadeColour(stone, 80));
            // At size 0.03 the round tree serves as a low shrub among the columns.
            for (int k = 0; k < 6; ++k) PaintTree(b, Rand(seed), 0.9f, 0.03f, Rgb{90, 140, 80}, 0);
            break;
        case CAVE:
        case SPRING: {
            Rgb rock = MixColour(Rgb{110, 80, 60}, sky.far, 30), deep = ShadeColour(rock, 45);
            // Repaints the whole box, hiding whatever PaintSky drew there.
            FillGradient(b.c, b.x, b.y, b.w, b.h, deep, ShadeColour(rock, 70));
            for (int k = 0; k < 9; ++k) {  // stalactites
                float u = k / 8.0f + Rand(seed) * 0.05f;
                FillTriangle(b.c, b.X(u - 0.04f), b.Y(0), b.X(u + 0.04f), b.Y(0), b.X(u), b.Y(0.12f + Rand(seed) * 0.15f), rock);
            }
            // The floor is the top of a huge ellipse centred below the picture: 1.05 less 0.3 puts
            // its crest at 0.75. Its half-width is 0.63 of the box, so it reaches past both sides.
            FillEllipse(b.c, b.X(0.5f), b.Y(1.05f), b.S(0.9f) * b.w / b.h * 0.7f, b.S(0.3f), rock);
            for (int k = 0; k < 5; ++k) {  // glowing crystals
                float u = 0.1f + 0.2f * k, v = 0.8f - 0.05f * (k % 2);
                Rgb glow = k % 2 ? Rgb{120, 230, 240} : Rgb{200, 140, 250};
                FillTriangle(b.c, b.X(u) - b.S(0.02f), b.Y(v), b.X(u) + b.S(0.02f), b.Y(v), b.X(u), b.Y(v - 0.1f), glow);
                FillTriangle(b.c, b.X(u) + b.S(0.01f), b.Y(v), b.X(u) + b.S(0.045f), b.Y(v), b.X(u) + b.S(0.03f), b.Y(v - 0.06f), ShadeColour(glow, 80));
            }
            if (r.setting == CAVE) {  // the remains of an old hall, and its glowing seal
                Rgb old = MixColour(Rgb{170, 160, 140}, rock, 40);
                FillRing(b.c, b.X(0.5f), b.Y(0.42f), b.S(0.13f), b.S(0.02f) + 1, Rgb{120, 230, 240});
                FillRing(b.c, b.X(0.5f), b.Y(0.42f), b.S(0.08f), b.S(0.012f) + 1, Rgb{200, 140, 250});
                DrawStar(b.c, b.X(0.5f), b.Y(0.42f), b.S(0.05f), Rgb{230, 250, 255});
                // The parity is reversed from the ruins: here the first and third columns are
                // broken.
                for (int k = 0; k < 4; ++k) PaintColumn(b, 0.14f + 0.24f * k, 0.84f, 0.3f + 0.12f * (k % 2), 0.05f, old, k % 2 == 0);
            }
            if (r.setting == SPRING) {
                FillEllipse(b.c, b.X(0.5f), b.Y(0.86f), b.S(0.4f), b.S(0.07f), Rgb{120, 200, 230});
                FillEllipse(b.c, b.X(0.48f), b.Y(0.85f), b.S(0.3f), b.S(0.04f), Rgb{180, 235, 250});
                for (int k = 0; k < 5; ++k)  // steam
                    FillEllipse(b.c, b.X(0.36f + 0.07f * k), b.Y(0.72f - 0.05f * (k % 2)), b.S(0.03f), b.S(0.06f), MixColour(rock, Rgb{255, 255, 255}, 55));
            }
            break;
        }
        case TEMPLE:
            PaintMountains(b, sky, seed, 0.75f);
            Rect(b, 0, 0.78f, 1, 1, ShadeColour(stone, 70));
            for (int k = 0; k < 3; ++k) Rect(b, 0.2f + 0.03f * k, 0.72f + 0.02f * k, 0.8f - 0.03f * k, 0.74f + 0.02f * k, ShadeColour(stone, 95 - 5 * k));
            // The columns stand on 0.72 and, with capitals, reach 0.395. The gable painted next
            // starts at 0.4, so it closes over their tops without a gap.
            for (int k = 0; k < 5; ++k) PaintColumn(b, 0.28f + 0.11f * k, 0.72f, 0.3f, 0.04f, MixColour(stone, Rgb{255, 250, 230}, 40), 0);
            FillTriangle(b.c, b.X(0.22f), b.Y(0.4f), b.X(0.78f), b.Y(0.4f), b.X(0.5f), b.Y(0.28f), MixColour(stone, Rgb{255, 250, 230}, 30));
            break;
        case TOWN:
            PaintHills(b, sky, 0.78f);
            for (int k = 0; k < 6; ++k) {
                // Houses repeat every 0.165, and with eaves each is 0.16 wide, so neighbouring
                // roofs just miss each other. Only the wall's top varies; all stand on the street
                // line at 0.86.
                float u = 0.02f + 0.165f * k, top = 0.55f + 0.08f * Rand(seed);
                Rgb wall = MixColour(Rgb{230, 200, 160}, sky.far, 40);
                Rect(b, u, top, u + 0.14f, 0.86f, wall);
                FillTriangle(b.c, b.X(u - 0.01f), b.Y(top), b.X(u + 0.15f), b.Y(top), b.X(u + 0.07f), b.Y(top - 0.1f), roof);
                Rect(b, u + 0.03f, top + 0.08f, u + 0.06f, top + 0.14f, lit);
                Rect(b, u + 0.08f, top + 0.08f, u + 0.11f, top + 0.14f, lit);
            }
            Rect(b, 0, 0.86f, 1, 1, MixColour(Rgb{160, 140, 120}, sky.far, 30));
            break;
        case FOREST:
            PaintHills(b, sky, 0.72f);
            for (int k = 0; k < 9; ++k) PaintTree(b, k / 8.0f + Rand(seed) * 0.04f, 0.82f, 0.07f + 0.03f * Rand(seed), ShadeColour(sky.near, 70), 1);
            // A nearer row, lower in the picture and darker than the one behind, gives the forest
            // its depth. It uses no random draws.
            for (int k = 0; k < 6; ++k) PaintTree(b, 0.05f + k / 5.5f, 0.98f, 0.09f, ShadeColour(sky.near, 55), 1);
            break;
        case SEA:
            // Some of the sky's lower colour is mixed into the water, so the sea follows the time
            // of day.
            Rect(b, 0, 0.62f, 1, 1, MixColour(Rgb{40, 100, 170}, sky.bottom, 30));
            for (int k = 0; k < 14; ++k) {
                float v = 0.65f + 0.025f * k;
                Rect(b, 0.1f + Rand(seed) * 0.7f, v, 0.1f + Rand(seed) * 0.7f + 0.1f, v + 0.004f, MixColour(sky.bottom, Rgb{255, 255, 255}, 40));
            }
            FillEllipse(b.c, b.X(0.15f), b.Y(0.98f), b.S(0.5f), b.S(0.12f), Rgb{230, 210, 160});
            break;
        case TOWER:
            PaintHills(b, sky, 0.8f);
            Rect(b, 0.36f, 0.05f, 0.64f, 1, stone);
            Rect(b, 0.36f, 0.05f, 0.42f, 1, MixColour(stone, Rgb{255, 255, 255}, 20));
            // Eight storeys, each with a ledge and a window, repeat every 0.12 of the height; the
            // last window ends at 0.97, still inside the picture.
            for (int k = 0; k < 8; ++k) {
                Rect(b, 0.36f, 0.05f + 0.12f * k, 0.64f, 0.06f + 0.12f * k, ShadeColour(stone, 75));
                Rect(b, 0.48f, 0.08f + 0.12f * k, 0.52f, 0.13f + 0.12f * k, lit);
            }
            break;
        // The name lit means the sunlit cloud colour inside this block and hides the window colour
        // declared above the switch, which is why the keep is given its window colour directly.
        case SKY: {
            // A sea of clouds, lit from above, and a small floating island with a keep.
            Rgb shade = MixColour(sky.bottom, Rgb{255, 255, 255}, 35), lit = MixColour(sky.bottom, Rgb{255, 255, 255}, 65);
            float iu = 0.3f + 0.4f * Rand(seed);
            FillTriangle(b.c, b.X(iu - 0.12f), b.Y(0.5f), b.X(iu + 0.12f), b.Y(0.5f), b.X(iu), b.Y(0.68f), ShadeColour(sky.far, 80));
            FillEllipse(b.c, b.X(iu), b.Y(0.5f), b.S(0.17f), b.S(0.03f), sky.near);
            PaintCastle(b, iu, 0.5f, 0.16f, MixColour(Rgb{150, 150, 170}, sky.far, 40), MixColour(Rgb{190, 60, 70}, sky.far, 40),
                        Rgb{255, 220, 120});
            // Clouds come after the island so that they can pass in front of its tip. Each is a
            // darker ellipse with a smaller light one raised over it, leaving shade along the
            // underside.
            for (int k = 0; k < 7; ++k) {
                float u = -0.05f + 0.18f * k + 0.05f * Rand(seed), v = 0.74f + 0.1f * (k % 3);
                FillEllipse(b.c, b.X(u), b.Y(v), b.S(0.22f), b.S(0.07f), shade);
                FillEllipse(b.c, b.X(u), b.Y(v) - b.S(0.02f), b.S(0.19f), b.S(0.05f), lit);
            }
            Rect(b, 0, 0.93f, 1, 1, shade);
            break;
        }
        default:  // GARDEN
            PaintHills(b, sky, 0.7f);
            for (int k = 0; k < 40; ++k) {
                float u = Rand(seed), v = 0.76f + Rand(seed) * 0.22f;
                // Two flowers out of three are red and the third is pink.
                FillDisc(b.c, b.X(u), b.Y(v), b.S(0.012f) + 0.8f, k % 3 ? Rgb{220, 40, 70} : Rgb{255, 150, 170});
            }
            for (int k = 0; k < 3; ++k) {  // an arch of roses
                FillRing(b.c, b.X(0.2f + 0.3f * k), b.Y(0.76f), b.S(0.14f), b.S(0.02f) + 1, Rgb{60, 120, 60});
            }
            break;
    }
}

// The heroine over the scene, outlined like her sprites.
void PaintHeroineInScene(const Box& b, const SceneRecipe& r) {
    // Keeps the figure at the fixed proportion 320 : 655 in whole pixels: size 0.8 in a 96-high
    // thumbnail gives 76 high and 37 wide.
    int h = static_cast<int>(b.h * r.heroSize), w = h * 320 / 655;
    if (h < 16) return;
    // She is painted on a canvas of her own first, so the copy below can mirror her and leave out
    // the key-coloured background. This function owns that canvas and frees it at the end.
    SDL_Surface* figure = CreateCanvas(w, h, KEY_MAGENTA);
    if (figure == nullptr) return;
    char look[16];
    // The look number selects the sheet name, so 3 becomes CHR_03.
    std::snprintf(look, sizeof look, "CHR_%02d", r.heroine);
    PaintTallHeroine(figure, look, 0, 0, w, h);
    // Centres her on heroX and leaves a fortieth of the height under her feet. The copy loop
    // checks only the left and right edges, so heroSize has to stay below about 0.97 or her head
    // would leave the box at the top.
    int x0 = static_cast<int>(b.X(r.heroX)) - w / 2, y0 = b.y + b.h - h - b.h / 40;
    bool facingLeft = r.heroX > 0.55f;  // she turns toward the middle of the picture
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Mirroring reads the row backwards: with w = 37, column 0 takes its pixel from column
            // 36.
            int sx = facingLeft ? w - 1 - x : x;
            if (!IsKeyPixel(figure, sx, y, KEY_MAGENTA) && x0 + x >= b.x && x0 + x < b.x + b.w)
                PutPixel(b.c, x0 + x, y0 + y, ReadPixel(figure, sx, y));
        }
    SDL_FreeSurface(figure);
}

// Paints one recipe into any rectangle of a canvas, for full pictures and thumbnails alike. The
// order of the calls is the depth order, and the frame comes last so that it covers scenery
// touching the edge.
void PaintRecipe(SDL_Surface* c, int x, int y, int w, int h, const SceneRecipe& r) {
    Box b{c, x, y, w, h};
    Sky sky = SkyFor(r.time);
    // Restarted for every picture, so a scene does not depend on what was painted before it:
    // recipe seed 11 starts at 10760.
    uint32_t seed = 977u * r.seed + 13u;
    PaintSky(b, r, sky, seed);
    PaintSetting(b, r, sky, seed);
    PaintBlocks(b, r.blocks, seed);
    if (r.heroine > 0) PaintHeroineInScene(b, r);
    OutlineBox(c, x, y, w, h, ShadeColour(sky.top, 70));
}

struct NamedRecipe {
    const char* name;
    SceneRecipe recipe;
};

// What each picture shows. The fade pictures follow the quests that unlock
// them; the gallery ones are the heroine's keepsakes; the mode pictures
// preview their stages.
constexpr NamedRecipe RECIPES[] = {
    {"FAD_01", {MEADOW, MORNING, -1, 0, 0, 3, 1}},   {"FAD_02", {RUINS, DUSK, -1, 0, 0, 2, 2}},
    {"FAD_03", {FOREST, DUSK, -1, 0, 0, 0, 3}},      {"FAD_04", {SPRING, NOON, -1, 0, 0, 0, 4}},
    {"FAD_05", {CAVE, NOON, -1, 0, 0, 4, 5}},        {"FAD_06", {TOWN, NIGHT, -1, 0, 0, 0, 6}},
    {"FAD_07", {TEMPLE, MORNING, -1, 0, 0, 2, 7}},   {"FAD_08", {SKY, NIGHT, -1, 0, 0, 7, 8}},
    {"GAL_01", {MEADOW, NOON, 1, 0.3f, 0.8f, 2, 11}},  {"GAL_02", {CASTLE, MORNING, 3, 0.25f, 0.75f, 0, 12}},
    {"GAL_03", {SEA, DUSK, 1, 0.7f, 0.7f, 0, 13}},     {"GAL_04", {FOREST, NOON, 6, 0.5f, 0.7f, 3, 14}},
    {"GAL_05", {SPRING, NOON, 1, 0.25f, 0.6f, 0, 15}}, {"GAL_06", {TOWN, NIGHT, 9, 0.5f, 0.75f, 0, 16}},
    {"GAL_07", {GARDEN, MORNING, 2, 0.7f, 0.8f, 0, 17}}, {"GAL_08", {RUINS, NOON, 7, 0.3f, 0.7f, 2, 18}},
    {"GAL_09", {SKY, NIGHT, 1, 0.5f, 0.85f, 6, 19}},   {"GAL_10", {TEMPLE, DUSK, 4, 0.5f, 0.5f, 3, 20}},
    {"GAL_11", {CAVE, NOON, 10, 0.7f, 0.7f, 5, 21}},   {"GAL_12", {MEADOW, DUSK, 12, 0.35f, 0.8f, 4, 22}},
    {"GAL_13", {TOWER, NIGHT, 1, 0.2f, 0.6f, 2, 23}},  {"GAL_14", {CASTLE, GLOOM, 5, 0.75f, 0.7f, 4, 24}},
    {"END_01", {MEADOW, MORNING, 1, 0.5f, 0.85f, 5, 31}}, {"END_02", {TOWN, DUSK, 1, 0.7f, 0.8f, 3, 32}},
    {"SUR_01", {CASTLE, NOON, -1, 0, 0, 3, 41}},     {"SUR_02", {CAVE, NOON, -1, 0, 0, 3, 42}},
    {"SUR_03", {RUINS, NOON, -1, 0, 0, 3, 43}},      {"SUR_04", {TEMPLE, NOON, -1, 0, 0, 3, 44}},
    {"EDL_01", {TOWER, NOON, -1, 0, 0, 4, 51}},      {"EDL_02", {TOWER, DUSK, -1, 0, 0, 4, 52}},
    {"EDL_03", {TOWER, NIGHT, -1, 0, 0, 4, 53}},     {"EDL_04", {TOWER, GLOOM, -1, 0, 0, 4, 54}},
    // The quests, where their scenes send the heroine: the training ground, the
    // village, the forest, under the castle, the mountain road, the sorcerer's
    // gate, the climb to his tower, the trial in its depths, the deepest trial.
    {"QUE_01", {MEADOW, MORNING, -1, 0, 0, 2, 61}},  {"QUE_02", {TOWN, NOON, -1, 0, 0, 0, 62}},
    {"QUE_03", {FOREST, NOON, -1, 0, 0, 1, 63}},     {"QUE_04", {CAVE, NOON, -1, 0, 0, 2, 64}},
    {"QUE_05", {RUINS, DUSK, -1, 0, 0, 1, 65}},      {"QUE_06", {CASTLE, NIGHT, -1, 0, 0, 2, 66}},
    {"QUE_07", {TOWER, DUSK, -1, 0, 0, 3, 67}},      {"QUE_08", {TEMPLE, NIGHT, -1, 0, 0, 2, 68}},
    {"QUE_09", {CASTLE, GLOOM, -1, 0, 0, 3, 69}},    {"QUE_SP", {SKY, NIGHT, -1, 0, 0, 6, 70}},
    {"TLK_01", {MEADOW, NOON, 1, 0.5f, 0.85f, 0, 81}}, {"TLK_02", {TOWN, NOON, 1, 0.3f, 0.8f, 0, 82}},
    {"TLK_03", {SKY, NIGHT, 1, 0.5f, 0.8f, 2, 83}},   {"TLK_04", {MEADOW, DUSK, 3, 0.6f, 0.8f, 3, 84}},
    {"TLK_05", {FOREST, NOON, 1, 0.4f, 0.8f, 0, 85}}, {"TLK_06", {TOWN, DUSK, 1, 0.6f, 0.8f, 0, 86}},
    {"TLK_07", {GARDEN, NOON, 8, 0.5f, 0.8f, 0, 87}}, {"TLK_08", {CAVE, NOON, 1, 0.4f, 0.8f, 3, 88}},
    {"TLK_09", {RUINS, NOON, 1, 0.6f, 0.8f, 2, 89}},  {"TLK_10", {TOWN, NIGHT, 11, 0.5f, 0.8f, 0, 90}},
    {"TLK_11", {SEA, NOON, 1, 0.4f, 0.8f, 0, 91}},    {"TLK_12", {TEMPLE, MORNING, 1, 0.5f, 0.6f, 2, 92}},
};

// Compares names one by one and returns a pointer into the static table, so the caller must not
// free it. An unknown name gives null.
const SceneRecipe* FindRecipe(const char* name) {
    for (const NamedRecipe& r : RECIPES)
        if (std::strcmp(r.name, name) == 0) return &r.recipe;
    return nullptr;
}

}  // namespace

// Paints the named picture and returns true, or returns false with the canvas untouched when no
// recipe has that name. SUM_01 is handled first because it has no recipe itself; it is assembled
// from those of other pictures.
bool PaintGalleryScene(SDL_Surface* canvas, const char* name) {
    if (std::strcmp(name, "SUM_01") == 0) {
        // The thumbnails of gallery pictures 0..15: GAL_01..14, then the endings.
        for (int k = 0; k < 16; ++k) {
            // Slot 13 gives GAL_14, then slots 14 and 15 give END_01 and END_02.
            char picture[16];
            if (k < 14) std::snprintf(picture, sizeof picture, "GAL_%02d", k + 1);
            else std::snprintf(picture, sizeof picture, "END_%02d", k - 13);
            const SceneRecipe* r = FindRecipe(picture);
            // Thumbnails stack downwards in 128 x 96 cells, so the sheet needs 1536 rows. A name
            // without a recipe would leave its cell unpainted.
            if (r != nullptr) PaintRecipe(canvas, 0, 96 * k, 128, 96, *r);
        }
        return true;
    }
    const SceneRecipe* r = FindRecipe(name);
    if (r == nullptr) return false;
    if (std::strncmp(name, "END_", 4) == 0) {
        // The ending and the gallery both show only the top-left 320 x 176,
        // stretched twice over; nothing reads the rest.
        FillBox(canvas, 0, 0, canvas->w, canvas->h, Rgb{16, 12, 24});
        // The box is the visible part, not the canvas, so every proportion in the recipe refers to
        // what is shown.
        PaintRecipe(canvas, 0, 0, 320, 176, *r);
        return true;
    }
    PaintRecipe(canvas, 0, 0, canvas->w, canvas->h, *r);
    return true;
}
