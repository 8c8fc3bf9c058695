// The scenes' pictures: the figures of DEM_01 (every frame of the scene animations
// with its mirrored pose in the row below, and the four props), and the five places
// of EBG_01..05. Each figure frame is painted on a scratch cell facing right, then
// copied and mirrored into the sheet, so nothing spills into a neighbour.
#include <cmath>
#include <cstring>

#include "frontend/event_script.h"
#include "shell/graphics.h"
#include "tools/datagen/art_paint.h"

namespace {

constexpr int CELL = 32;
constexpr int PLACE_W = 320, PLACE_H = 240;
constexpr int GROUND_Y = 125;   // the figures' feet, in picture pixels

// Percentages above 100 are used for highlights as well as lower ones for shadow: the slime's
// sheen asks for 140, its bird neighbour's wing for 80.
Rgb Shade(Rgb c, int percent) { return ShadeColour(c, percent); }

// ---- People -----------------------------------------------------------------------------

enum Hat : uint8_t { HAT_NONE, HAT_POINTY, HAT_CROWN, HAT_HELMET, HAT_HOOD, HAT_TALL };

// The constants below fill this by position, so a new or moved field must be matched in each of
// them. The last three fields act as yes/no flags. PaintPersonBody reads hatColour according to
// hat, while PaintSleeper uses it without looking at hat at all.
struct Person {
    Rgb hair, skin, robe, trim;
    Hat hat;
    Rgb hatColour;
    uint8_t longRobe;   // a dress to the feet
    uint8_t small;      // a child: a head lower
    uint8_t wings;      // the fairy: tiny, with wings, floating
};

// A pose holds offsets from a figure facing right; the mirrored copy is made later by PlaceCell.
// PersonPose fills it by position, so the field order matters there too.
struct Pose {
    int bob;            // pixels down
    // Each foot moves two pixels per step: 1 puts the feet at x 12 and 20, 0 at 14 and 18, and -1
    // brings both to 16. For a winged person any nonzero step also shortens the wings.
    int step;           // -1, 0, 1: legs apart one way or the other
    int arms;           // 0 down, 1 both up, 2 forward with a wand, 3 one up waving
    int eyes;           // 0 open, 1 shut (happy or asleep), 2 wide
    // Looked at just when arms is 2; any nonzero value draws the star.
    int glow;           // a spark at the wand's tip
};

// Paints one person from back to front in a 32 x 32 cell: wings, legs, robe, arms, head, hat.
// Later shapes cover the joins of earlier ones, so the order of the blocks is part of the drawing.
void PaintPersonBody(SDL_Surface* s, const Person& p, const Pose& q) {
    int top = (p.small ? 6 : 2) + q.bob;
    // The head and body follow bob but the feet do not, so breathing and jumping stretch or
    // squeeze the figure over planted feet. With bob 0 an ordinary adult has headY 10, bodyTop 16
    // and feet 31, the last row of the cell; wings lift the feet to 25.
    int headY = top + 8, bodyTop = top + 14, feet = 31 + (p.wings ? -6 : 0);
    float cx = 16;
    if (p.wings) {   // two pale wings behind
        Rgb wing{200, 240, 255};
        FillEllipse(s, cx - 6, headY + 8, 5, 7 - (q.step != 0 ? 2 : 0), wing);
        FillEllipse(s, cx - 2, headY + 7, 4, 6 - (q.step != 0 ? 2 : 0), Shade(wing, 90));
    }
    // Legs, then the robe over them.
    Rgb leg = Shade(p.robe, 45);
    // A long robe hangs from the feet, which leaves just three rows of leg to draw, while a short
    // one hangs from the body and moves with bob.
    int hip = p.longRobe ? feet - 3 : bodyTop + 10;
    DrawThickLine(s, cx - 2, hip, cx - 2 - 2 * q.step, feet, 2.5f, leg);
    DrawThickLine(s, cx + 2, hip, cx + 2 + 2 * q.step, feet, 2.5f, leg);
    int hem = p.longRobe ? feet - 1 : bodyTop + 11;
    FillTriangle(s, cx, bodyTop - 1, cx - 8, hem, cx + 8, hem, p.robe);
    // Widens the shoulders, where the robe's triangle is still too narrow to carry the arms.
    FillBox(s, static_cast<int>(cx) - 4, bodyTop, 8, 5, p.robe);
    FillBox(s, static_cast<int>(cx) - 7, hem - 1, 14, 2, p.trim);
    // Arms.
    Rgb sleeve = Shade(p.robe, 85);
    // Shoulder height is taken from bodyTop, so the arms rise and fall with bob.
    float sy = bodyTop + 2;
    switch (q.arms) {
        case 1:
            DrawThickLine(s, cx - 4, sy, cx - 8, sy - 8, 2.5f, sleeve);
            DrawThickLine(s, cx + 4, sy, cx + 8, sy - 8, 2.5f, sleeve);
            break;
        case 2:
            DrawThickLine(s, cx + 3, sy, cx + 10, sy + 1, 2.5f, sleeve);
            DrawThickLine(s, cx + 10, sy + 1, cx + 14, sy - 5, 1.5f, Rgb{150, 100, 50});
            if (q.glow) DrawStar(s, cx + 14, sy - 6, 3.5f, Rgb{255, 240, 120});
            DrawThickLine(s, cx - 3, sy, cx - 6, sy + 7, 2.5f, sleeve);
            break;
        case 3:
            DrawThickLine(s, cx + 4, sy, cx + 9, sy - 7 + q.step * 2, 2.5f, sleeve);
            DrawThickLine(s, cx - 3, sy, cx - 6, sy + 7, 2.5f, sleeve);
            break;
        default:
            DrawThickLine(s, cx - 4, sy, cx - 6 - q.step, sy + 7, 2.5f, sleeve);
            DrawThickLine(s, cx + 4, sy, cx + 6 + q.step, sy + 7, 2.5f, sleeve);
            break;
    }
    // Head: hair behind, face, eyes looking right.
    FillDisc(s, cx, headY, 6.5f, p.hair);
    // The face sits one pixel right of and below the hair disc. That leaves a thicker rim of hair
    // at the back and, with both eyes right of centre, turns the head to the right.
    FillDisc(s, cx + 1, headY + 1, 5.0f, p.skin);
    FillBox(s, static_cast<int>(cx) - 5, headY - 5, 11, 3, p.hair);
    Rgb eye{40, 30, 50};
    int ey = headY + 1;
    if (q.eyes == 1) {
        FillBox(s, static_cast<int>(cx) + 1, ey, 2, 1, eye);
        FillBox(s, static_cast<int>(cx) + 4, ey, 2, 1, eye);
    } else {
        // Wide eyes grow downward: both kinds start at ey - 1, with three rows instead of two.
        int h = q.eyes == 2 ? 3 : 2;
        FillBox(s, static_cast<int>(cx) + 1, ey - 1, 1, h, eye);
        FillBox(s, static_cast<int>(cx) + 4, ey - 1, 1, h, eye);
    }
    int hy = headY - 5;
    switch (p.hat) {
        case HAT_POINTY:
            FillBox(s, static_cast<int>(cx) - 8, hy, 17, 2, p.hatColour);
            // The tip is at cx - 4, behind the centre, so the hat leans back from the way the
            // person faces.
            FillTriangle(s, cx - 5, hy, cx + 5, hy, cx - 4, hy - 9, p.hatColour);
            break;
        case HAT_TALL:
            FillBox(s, static_cast<int>(cx) - 8, hy, 17, 2, p.hatColour);
            // The tip is held at row 0 when it would leave the cell. With top at 2 the sum gives
            // -4, so 0 is used, and the hat gets its height from the brim at row 5.
            FillTriangle(s, cx - 5, hy, cx + 5, hy, cx - 1, top - 6 < 0 ? 0 : top - 6, p.hatColour);
            break;
        case HAT_CROWN:
            FillBox(s, static_cast<int>(cx) - 4, hy - 1, 9, 2, p.hatColour);
            for (int k = 0; k < 3; ++k) FillTriangle(s, cx - 4 + 4 * k, hy - 1, cx - 2 + 4 * k, hy - 4, cx + 4 * k, hy - 1, p.hatColour);
            break;
        case HAT_HELMET:
            FillEllipse(s, cx, hy + 2, 7, 4, p.hatColour);
            FillBox(s, static_cast<int>(cx) + 5, hy + 3, 2, 5, p.hatColour);
            break;
        case HAT_HOOD:
            FillRing(s, cx + 1, headY + 1, 6.5f, 2.0f, p.hatColour);
            FillEllipse(s, cx - 1, hy + 1, 7, 3, p.hatColour);
            break;
        default: break;
    }
}

// Lying asleep on the floor, head to the right.
void PaintSleeper(SDL_Surface* s, const Person& p, int breath) {
    // The centre rises by as much as the radius grows, so the lower edge stays at row 31 while the
    // chest swells: breath 0 spans 23 to 31, breath 1 spans 22 to 31.
    FillEllipse(s, 13, 27 - breath * 0.5f, 10, 4 + breath * 0.5f, p.robe);
    FillBox(s, 3, 29, 22, 2, p.trim);
    FillDisc(s, 25, 25, 5.5f, p.hair);
    FillDisc(s, 25, 26, 4.0f, p.skin);
    FillBox(s, 25, 26, 3, 1, Rgb{40, 30, 50});
    FillTriangle(s, 22, 20, 31, 22, 30, 13, p.hatColour);
    // "z" bubbles of breath
    FillRing(s, 27 - breath, 11 - breath * 2, 2.0f, 1.0f, Rgb{200, 220, 255});
}

// Values run hair, skin, robe, trim, hat, hat colour, then the longRobe, small and wings flags.
// Where the hat is HAT_NONE the black hat colour is a filler that PaintPersonBody does not read.
constexpr Person MERU{{120, 70, 40}, {255, 220, 190}, {70, 110, 200}, {250, 230, 120}, HAT_POINTY, {50, 70, 150}, 0, 0, 0};
constexpr Person PIKO{{120, 230, 160}, {255, 230, 210}, {130, 220, 150}, {255, 255, 200}, HAT_NONE, {0, 0, 0}, 0, 0, 1};
constexpr Person TIARA{{250, 220, 110}, {255, 225, 200}, {230, 240, 255}, {120, 160, 230}, HAT_CROWN, {250, 200, 60}, 1, 0, 0};
constexpr Person OLGA{{210, 210, 220}, {240, 210, 185}, {120, 70, 150}, {230, 200, 90}, HAT_TALL, {90, 50, 120}, 1, 0, 0};
constexpr Person GALD{{90, 60, 40}, {235, 200, 170}, {160, 170, 190}, {200, 60, 60}, HAT_HELMET, {180, 190, 205}, 0, 0, 0};
constexpr Person NOX{{60, 40, 70}, {210, 200, 210}, {50, 30, 70}, {200, 40, 80}, HAT_HOOD, {70, 40, 90}, 1, 0, 0};
constexpr Person CHILD{{200, 110, 50}, {255, 220, 190}, {240, 150, 60}, {120, 80, 40}, HAT_NONE, {0, 0, 0}, 0, 1, 0};

// ---- Creatures and things -----------------------------------------------------------------

void PaintSlime(SDL_Surface* s, int frame, bool hopping) {
    Rgb body{90, 200, 120};
    // Hop heights for frames 0 to 3 are 0, 6, 8 and 3 pixels, so the slime leaves the ground fast
    // and comes down in two stages.
    float lift = hopping ? (frame == 1 ? 6 : frame == 2 ? 8 : frame == 3 ? 3 : 0) : 0;
    float squash = hopping && frame == 0 ? 1.25f : (frame % 2 ? 1.08f : 1.0f);
    // Multiplying one radius and dividing the other keeps their product at 72, so the slime seems
    // to keep its volume. The crouch before a hop, squash 1.25, gives 11.25 by 6.4.
    float rx = 9 * squash, ry = 8 / squash;
    // Measured from the lower edge, so a flattened slime still rests on row 31 when lift is 0.
    float cy = 31 - ry - lift;
    FillEllipse(s, 16, cy, rx, ry, body);
    FillEllipse(s, 13, cy - 3, 3, 2, Shade(body, 140));
    FillBox(s, 18, static_cast<int>(cy) - 2, 2, 3, Rgb{30, 40, 40});
    FillBox(s, 22, static_cast<int>(cy) - 2, 2, 3, Rgb{30, 40, 40});
}

void PaintBird(SDL_Surface* s, int frame, bool flying) {
    Rgb body{90, 150, 230};
    // In flight the body alternates between rows 14 and 16; perched it stays at 24, which lets the
    // legs drawn from cy + 5 end on the cell's last row.
    float cy = flying ? 14 + (frame % 2) * 2 : 24;
    FillEllipse(s, 15, cy, 7, 5, body);
    FillDisc(s, 21, cy - 4, 4, body);
    FillBox(s, 22, static_cast<int>(cy) - 5, 1, 1, Rgb{20, 20, 30});
    FillTriangle(s, 24, cy - 5, 24, cy - 2, 28, cy - 3, Rgb{250, 190, 60});
    FillTriangle(s, 8, cy, 3, cy - 3, 4, cy + 2, Shade(body, 70));   // tail
    // Offset of the wing's tip from the body centre: 8 above on odd frames and 6 below on even
    // ones, or folded nearly flat when perched. The body is lower on the upstroke, which gives the
    // flight its bounce.
    float wing = flying ? (frame % 2 ? -8 : 6) : 1;
    FillTriangle(s, 11, cy - 1, 19, cy - 1, 13, cy + wing, Shade(body, 80));
    // a glint of a shard in the beak
    FillBox(s, 27, static_cast<int>(cy) - 4, 2, 2, Rgb{255, 250, 170});
    if (!flying) {
        FillBox(s, 14, static_cast<int>(cy) + 5, 1, 3, Rgb{200, 140, 60});
        FillBox(s, 17, static_cast<int>(cy) + 5, 1, 3, Rgb{200, 140, 60});
    }
}

void PaintCat(SDL_Surface* s, int frame, bool walking) {
    Rgb fur{90, 90, 100};
    if (walking) {
        FillEllipse(s, 14, 24, 9, 4, fur);
        for (int k = 0; k < 2; ++k) {
            // Front and back pairs swing in opposite directions, and both reverse with each frame.
            // On frame 0 the back pair spreads to x 6 and 13 while the front pair closes to 20 and
            // 19.
            int swing = (frame + k) % 2 ? 2 : -2;
            FillBox(s, 8 + 10 * k + swing, 27, 2, 4, fur);
            FillBox(s, 11 + 10 * k - swing, 27, 2, 4, fur);
        }
        DrawThickLine(s, 5, 23, 2, 14 + frame * 2, 2, fur);
    } else {
        FillEllipse(s, 14, 25, 7, 6, fur);
        DrawThickLine(s, 8, 29, 3, 24 - frame * 2, 2, fur);
    }
    // The head moves forward and down for walking. Ears and eyes are placed from hx and hy, so
    // they follow without numbers of their own.
    float hx = walking ? 23 : 19, hy = walking ? 19 : 17;
    FillDisc(s, hx, hy, 5, fur);
    FillTriangle(s, hx - 4, hy - 3, hx - 2, hy - 9, hx, hy - 4, fur);
    FillTriangle(s, hx + 1, hy - 4, hx + 4, hy - 9, hx + 5, hy - 2, fur);
    FillBox(s, static_cast<int>(hx), static_cast<int>(hy) - 1, 1, 2, Rgb{250, 230, 80});
    FillBox(s, static_cast<int>(hx) + 3, static_cast<int>(hy) - 1, 1, 2, Rgb{250, 230, 80});
}

void PaintSparkle(SDL_Surface* s, int frame) {
    // The main star grows from 4 to 7, 10 and 13 over frames 0 to 3. The two small ones keep a
    // third of its size and drift in opposite directions, one down and one up.
    float r = 4 + 3 * frame;
    Rgb c = frame < 3 ? Rgb{255, 250, 180} : Rgb{255, 220, 120};
    DrawStar(s, 16, 16, r, c);
    DrawStar(s, 7, 8 + frame, r / 3, Rgb{255, 255, 230});
    DrawStar(s, 25, 24 - frame, r / 3, Rgb{255, 255, 230});
}

void PaintSmoke(SDL_Surface* s, int frame) {
    Rgb c = Shade(Rgb{180, 170, 200}, 100 - 10 * frame);
    for (int k = 0; k < 5; ++k) {
        // Five puffs spaced 1.2566 radians apart make a full turn. With each frame the ring widens
        // by 2.5, each puff shrinks by 0.6, and the whole cloud climbs one pixel.
        float a = k * 1.2566f, d = 3 + 2.5f * frame;
        FillDisc(s, 16 + d * std::cos(a), 20 + d * std::sin(a) * 0.6f - frame, 5 - 0.6f * frame, c);
    }
}

void PaintCircle(SDL_Surface* s, int frame) {
    Rgb c = frame % 2 ? Rgb{200, 150, 255} : Rgb{150, 200, 255};
    FillEllipse(s, 16, 28, 14, 4, Shade(c, 60));
    // Pure magenta is this sheet's clear colour, so the smaller ellipse cuts the middle out of the
    // larger one and leaves a flat ring on the ground.
    FillEllipse(s, 16, 28, 11, 2.5f, Rgb{255, 0, 255});
    for (int k = 0; k < 4; ++k) {
        // The sparks sit a quarter turn apart and advance a quarter of that gap per frame. After
        // four frames each one stands where its neighbour began, so a loop of four has no jump.
        float a = (k + frame * 0.25f) * 1.5708f;
        FillDisc(s, 16 + 12 * std::cos(a), 28 + 3.5f * std::sin(a), 1.6f, Rgb{255, 255, 220});
    }
}

void PaintWarp(SDL_Surface* s, int frame) {
    // The beam widens and then narrows: 4, 8, 12, 16, 12, 8, 4 for frames 0 to 6. At frame 7 the
    // width reaches 0, and the inner box falls back to one pixel.
    int w = frame < 3 ? 4 + 4 * frame : 16 - 4 * (frame - 3);
    FillBox(s, 16 - w / 2, 0, w, 32, Rgb{200, 170, 255});
    FillBox(s, 16 - w / 4, 0, w / 2 > 0 ? w / 2 : 1, 32, Rgb{250, 240, 255});
}

void PaintChest(SDL_Surface* s, bool open) {
    Rgb wood{160, 100, 50}, band{230, 190, 70};
    FillBox(s, 5, 18, 22, 13, wood);
    FillBox(s, 5, 23, 22, 2, band);
    if (open) {
        FillBox(s, 5, 10, 22, 4, Shade(wood, 80));
        DrawStar(s, 16, 15, 5, Rgb{255, 250, 170});
    } else {
        // The domed lid is drawn over the front of the box, and the clasp after it, or the lid's
        // lower half would hide the clasp.
        FillEllipse(s, 16, 18, 11, 5, Shade(wood, 115));
        FillBox(s, 14, 19, 4, 4, band);
    }
}

void PaintCrystal(SDL_Surface* s, int frame) {
    Rgb c = frame == 1 ? Rgb{170, 240, 255} : Rgb{120, 200, 255};
    FillTriangle(s, 16, 3, 8, 16, 24, 16, c);
    FillTriangle(s, 8, 16, 24, 16, 16, 30, Shade(c, 75));
    FillTriangle(s, 16, 3, 12, 16, 16, 16, Rgb{240, 255, 255});
    // The glint slides down and left across the crystal, by 4 and 3 pixels a frame.
    DrawStar(s, 24 - frame * 4, 6 + frame * 3, 2.5f, Rgb{255, 255, 255});
}

void PaintGate(SDL_Surface* s) {
    Rgb stone{110, 100, 120};
    FillBox(s, 3, 4, 26, 28, stone);
    FillEllipse(s, 16, 8, 13, 6, stone);
    FillBox(s, 8, 10, 16, 22, Rgb{40, 30, 50});
    // The bars go on after the dark opening, at x 10, 15 and 20; drawn earlier they would be
    // covered.
    for (int k = 0; k < 3; ++k) FillBox(s, 10 + 5 * k, 10, 2, 22, Rgb{150, 140, 160});
    FillDisc(s, 16, 20, 3, Rgb{200, 60, 220});
}

// ---- Balloons -----------------------------------------------------------------------------

void PaintBalloonIcon(SDL_Surface* s, int icon) {
    switch (icon) {
        case 0:  // surprise
            FillBox(s, 14, 5, 4, 10, Rgb{220, 40, 40});
            FillBox(s, 14, 17, 4, 3, Rgb{220, 40, 40});
            break;
        case 1: {  // question
            Rgb blue{50, 80, 200};
            const float hook[][2] = {{12, 8}, {13, 5}, {16, 4}, {19, 5}, {20, 8}, {17, 11}, {16, 14}};
            // Seven points give six strokes, each starting where the last one ended, so the loop
            // stops one short of the final point.
            for (int k = 0; k + 1 < 7; ++k) DrawThickLine(s, hook[k][0], hook[k][1], hook[k + 1][0], hook[k + 1][1], 2.2f, blue);
            FillBox(s, 15, 17, 3, 3, blue);
            break;
        }
        case 2:  // song
            FillEllipse(s, 12, 16, 3, 2.5f, Rgb{40, 40, 60});
            FillBox(s, 14, 5, 2, 11, Rgb{40, 40, 60});
            DrawThickLine(s, 15, 5, 21, 8, 2, Rgb{40, 40, 60});
            break;
        case 3:  // heart
            FillDisc(s, 13, 10, 3.5f, Rgb{240, 70, 110});
            FillDisc(s, 19, 10, 3.5f, Rgb{240, 70, 110});
            FillTriangle(s, 9.6f, 11, 22.4f, 11, 16, 19, Rgb{240, 70, 110});
            break;
        case 4:  // sweat
            FillDisc(s, 16, 15, 4, Rgb{110, 180, 250});
            FillTriangle(s, 12.3f, 14, 19.7f, 14, 16, 5, Rgb{110, 180, 250});
            FillBox(s, 14, 12, 1, 3, Rgb{230, 250, 255});
            break;
        default:  // anger
            for (int k = 0; k < 4; ++k) {
                // Starts at an eighth of a turn and goes on by quarters, so the four strokes lie
                // on the diagonals with a gap of radius 2 in the middle.
                float a = 0.785f + k * 1.5708f;
                DrawThickLine(s, 16 + 2 * std::cos(a), 12 + 2 * std::sin(a), 16 + 6 * std::cos(a),
                              12 + 6 * std::sin(a), 2.2f, Rgb{220, 40, 40});
            }
            break;
    }
}

// A balloon pops open over frames 0, 1 and 2 with radii 4, 8 and 11. The dark shapes go first and
// the white ones, a little smaller, on top, so what remains visible of the dark is the outline.
void PaintBalloon(SDL_Surface* s, int icon, int frame) {
    Rgb white{255, 255, 255}, edge{60, 60, 80};
    float r = frame == 0 ? 4 : frame == 1 ? 8 : 11;
    FillTriangle(s, 8, 20, 14, 22, 5, 30, edge);
    FillEllipse(s, 16, 12, r + 1, r * 0.85f + 1, edge);
    FillTriangle(s, 9, 20, 13, 21, 7, 28, white);
    FillEllipse(s, 16, 12, r, r * 0.85f, white);
    // The icon waits for full size, since the smaller balloons could not hold it.
    if (frame == 2) PaintBalloonIcon(s, icon);
}

// ---- One scene frame --------------------------------------------------------------------------

Pose PersonPose(int kind, int frame) {
    switch (kind) {
        case 0: return {frame, 0, 0, 0, 0};                                   // standing, breathing
        case 1: return {frame % 2, frame % 2 ? 0 : (frame == 0 ? 1 : -1), 0, 0, 0};   // walking
        // Four frames make a stride: step runs 1, 0, -1, 0, and the body dips one pixel on frames
        // 1 and 3 as the legs pass.
        case 2: return {0, 0, 1, 2, 0};                                       // startled
        case 3: return {-2, 0, 1, 0, 0};                                      // jumping
        case 4: return {frame ? -2 : 0, 0, 1, 1, 0};                          // cheering
        case 5: return {2, 0, 0, 1, 0};                                       // downcast
        // The frame number doubles as the glow switch: the wand is dark on frame 0 and lit
        // afterwards.
        case 6: return {0, 0, 2, 0, frame};                                   // casting
        case 7: return {0, 0, 3, 1, 0};                                       // waving
        default: return {0, 0, 0, 0, 0};
    }
}

// The animation number is the row in DemoActorAnimFrames, so the cases must stay in step with that
// table. A number without a case, such as 37 or 38, draws nothing and leaves its cell clear.
void PaintFigureFrame(SDL_Surface* s, int animation, int frame) {
    switch (animation) {
        case 0: case 1: case 2: case 3: case 4: case 5: case 6: {
            PaintPersonBody(s, MERU, PersonPose(animation, frame));
            return;
        }
        case 7: case 8: {
            Pose q = PersonPose(0, 0);
            q.bob = animation == 7 ? (frame == 1 || frame == 2 ? -2 : 0) : 0;
            // Step is what beats the wings. Animation 7 alternates it and so flutters, while 8
            // holds it at 1 and keeps the wings drawn in.
            q.step = animation == 8 ? 1 : frame % 2;
            PaintPersonBody(s, PIKO, q);
            return;
        }
        case 9: case 10: case 11: PaintPersonBody(s, TIARA, PersonPose(animation - 9, frame)); return;
        case 12: case 13: PaintPersonBody(s, OLGA, PersonPose(animation - 12, frame)); return;
        case 14: case 15: PaintPersonBody(s, GALD, PersonPose(animation - 14, frame)); return;
        case 16: case 17: {
            Pose q = PersonPose(0, frame);
            // Replaces the bob from PersonPose: animation 17 hovers one and three pixels up in
            // turn, and 16 sinks by the frame number.
            q.bob = animation == 17 ? (frame % 2 ? -3 : -1) : frame;
            PaintPersonBody(s, NOX, q);
            return;
        }
        case 18: PaintPersonBody(s, NOX, Pose{frame, 0, 1, 1, 0}); return;
        case 19: case 20: PaintSlime(s, frame, animation == 20); return;
        case 21: case 22: PaintBird(s, frame, animation == 22); return;
        case 23: case 24: PaintCat(s, frame, animation == 24); return;
        case 25: case 26: PaintPersonBody(s, CHILD, PersonPose(animation - 25, frame)); return;
        case 27: PaintSparkle(s, frame); return;
        case 28: PaintSmoke(s, frame); return;
        case 29: PaintCircle(s, frame); return;
        case 30: PaintWarp(s, frame); return;
        case 31: case 32: PaintChest(s, animation == 32); return;
        case 33: PaintCrystal(s, frame); return;
        case 34: PaintGate(s); return;
        case 35: PaintSleeper(s, MERU, frame); return;
        case 36: PaintPersonBody(s, MERU, PersonPose(7, frame)); return;
        default:
            // The six balloon animations map in order to icons 0 to 5, so 39 is the surprise mark
            // and 44 the anger mark.
            if (animation >= 39 && animation <= 44) PaintBalloon(s, animation - 39, frame);
            return;
    }
}

// Copies a cell into the sheet at (x, y) and mirrored at (x, y + h).
void PlaceCell(SDL_Surface* sheet, SDL_Surface* cell, int x, int y) {
    // Clear pixels are copied too, so both target cells are fully replaced. Each frame therefore
    // needs the 32 rows under it free for the mirror, in which column 0 lands on column 31.
    for (int py = 0; py < cell->h; ++py)
        for (int px = 0; px < cell->w; ++px) {
            Rgb c = ReadPixel(cell, px, py);
            PutPixel(sheet, x + px, y + py, c);
            PutPixel(sheet, x + cell->w - 1 - px, y + cell->h + py, c);
        }
}

// ---- Places -----------------------------------------------------------------------------------

uint32_t Hash(int x, int y, int salt) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + salt * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

void PaintTower(SDL_Surface* s) {
    Rgb stone{96, 100, 130};
    for (int y = 0; y < GROUND_Y; ++y)
        for (int x = 0; x < PLACE_W; ++x) {
            // Odd rows are shifted by half a brick of 24 pixels, so joints fall at x 0, 24, 48 in
            // row 0 and at 12, 36, 60 in row 1. The shade is hashed from the brick and row rather
            // than the pixel, which keeps each brick one even tone.
            int row = y / 12, brick = (x + (row % 2) * 12) / 24;
            bool mortar = y % 12 == 0 || (x + (row % 2) * 12) % 24 == 0;
            PutPixel(s, x, y, mortar ? Shade(stone, 70) : Shade(stone, 92 + static_cast<int>(Hash(brick, row, 1) % 16)));
        }
    // A round window on the night, and shelves of books.
    FillDisc(s, 80, 50, 26, Shade(stone, 60));
    FillDisc(s, 80, 50, 22, Rgb{30, 40, 90});
    FillDisc(s, 88, 42, 6, Rgb{250, 240, 190});
    // A disc in the sky colour bites into the moon and leaves a crescent.
    FillDisc(s, 91, 40, 5, Rgb{30, 40, 90});
    // The star ranges, x 64 to 95 and y 38 to 63, have corners at most about 21 pixels from the
    // window's centre, so no star lands outside the pane of radius 22.
    for (int k = 0; k < 6; ++k) FillBox(s, 64 + static_cast<int>(Hash(k, 0, 2) % 32), 38 + static_cast<int>(Hash(k, 1, 2) % 26), 1, 1, Rgb{255, 255, 230});
    FillBox(s, 58, 48, 44, 3, Shade(stone, 60));
    FillBox(s, 78, 28, 3, 44, Shade(stone, 60));
    FillBox(s, 180, 30, 70, 95, Rgb{110, 70, 40});
    for (int shelf = 0; shelf < 3; ++shelf) {
        int sy = 36 + shelf * 30;
        FillBox(s, 184, sy + 22, 62, 3, Rgb{80, 50, 30});
        // The same hash lowers a book's top and shortens its height, so the two cancel and each
        // book ends at sy + 22, where the plank begins.
        for (int b = 0; b < 9; ++b)
            FillBox(s, 186 + b * 7, sy + 4 + static_cast<int>(Hash(b, shelf, 3) % 6), 5, 18 - static_cast<int>(Hash(b, shelf, 3) % 6),
                    MakeHueColour(static_cast<int>(Hash(b, shelf, 4) % 360), 55, 70));
    }
    for (int y = GROUND_Y; y < PLACE_H; ++y)
        for (int x = 0; x < PLACE_W; ++x)
            PutPixel(s, x, y, (x / 40 + (y - GROUND_Y) / 10) % 2 ? Rgb{150, 100, 60} : Rgb{140, 92, 55});
    FillBox(s, 0, GROUND_Y, PLACE_W, 2, Rgb{90, 60, 35});
}

// x is the left wall and h the wall height; the roof adds half the width above that. With w 50 and
// h 34 the walls start at row 85 and the ridge is at row 60.
void PaintHouse(SDL_Surface* s, int x, int w, int h, Rgb roof) {
    // Matches the row where PaintVillage starts its grass, six above GROUND_Y, so the houses
    // neither float nor sink.
    int base = GROUND_Y - 6;
    FillBox(s, x, base - h, w, h, Rgb{235, 220, 190});
    FillTriangle(s, x - 6, base - h, x + w + 6, base - h, x + w / 2, base - h - w / 2, roof);
    FillBox(s, x + w / 2 - 5, base - 16, 10, 16, Rgb{120, 80, 50});
    FillBox(s, x + 6, base - h + 8, 9, 8, Rgb{120, 170, 220});
}

void PaintVillage(SDL_Surface* s) {
    FillGradient(s, 0, 0, PLACE_W, GROUND_Y, Rgb{120, 180, 250}, Rgb{210, 235, 255});
    for (int x = 0; x < PLACE_W; ++x) {
        // The two waves add up to 22 pixels at most either way, so the hilltops stay between about
        // 48 and 92, well above the ground.
        int hill = 70 + static_cast<int>(14 * std::sin(x * 0.02) + 8 * std::sin(x * 0.051 + 1));
        FillBox(s, x, hill, 1, GROUND_Y - hill, Rgb{120, 190, 110});
    }
    FillEllipse(s, 60, 24, 22, 7, Rgb{255, 255, 255});
    FillEllipse(s, 250, 32, 28, 8, Rgb{255, 255, 255});
    PaintHouse(s, 20, 50, 34, Rgb{200, 70, 60});
    PaintHouse(s, 110, 44, 30, Rgb{70, 110, 190});
    // The gap between this house and the one at 110 is where the well's box is cut from the place,
    // columns 229 to 268. A house moved into it would show up behind the well.
    PaintHouse(s, 280, 40, 30, Rgb{210, 140, 50});
    for (int y = GROUND_Y - 6; y < PLACE_H; ++y)
        for (int x = 0; x < PLACE_W; ++x)
            PutPixel(s, x, y, Hash(x, y, 5) % 7 == 0 ? Rgb{90, 160, 80} : Rgb{110, 180, 90});
    FillBox(s, 0, GROUND_Y + 2, PLACE_W, 12, Rgb{200, 175, 130});
}

void PaintForest(SDL_Surface* s) {
    FillGradient(s, 0, 0, PLACE_W, GROUND_Y, Rgb{40, 90, 60}, Rgb{90, 150, 90});
    for (int k = 0; k < 9; ++k) {
        // In this function the second hash argument picks the property, such as position, width or
        // height, so that one does not follow from another.
        int x = 10 + k * 37 + static_cast<int>(Hash(k, 0, 6) % 12);
        int w = 10 + static_cast<int>(Hash(k, 1, 6) % 8);
        FillBox(s, x, 10, w, GROUND_Y - 10, Rgb{90, 60, 40});
        FillBox(s, x + 2, 10, 2, GROUND_Y - 10, Rgb{110, 80, 50});
    }
    // The leaves come after the trunks, which start at row 10, and hide their cut tops.
    for (int k = 0; k < 40; ++k)
        FillDisc(s, static_cast<float>(Hash(k, 2, 6) % PLACE_W), static_cast<float>(Hash(k, 3, 6) % 40), 12 + Hash(k, 4, 6) % 10,
                 Hash(k, 5, 6) % 2 ? Rgb{50, 120, 60} : Rgb{60, 140, 70});
    for (int k = 0; k < 14; ++k)
        FillEllipse(s, static_cast<float>(Hash(k, 6, 6) % PLACE_W), 60 + static_cast<float>(Hash(k, 7, 6) % 60), 3, 8,
                    Rgb{200, 230, 150});   // light through the leaves
    for (int y = GROUND_Y; y < PLACE_H; ++y)
        for (int x = 0; x < PLACE_W; ++x) PutPixel(s, x, y, Hash(x, y, 7) % 5 == 0 ? Rgb{70, 110, 50} : Rgb{90, 130, 60});
}

void PaintCastle(SDL_Surface* s) {
    FillBox(s, 0, 0, PLACE_W, GROUND_Y, Rgb{200, 190, 170});
    for (int k = 0; k < 5; ++k) {
        int x = 14 + k * 70;
        FillBox(s, x, 0, 18, GROUND_Y, Rgb{225, 215, 195});
        // A darker strip on the right of each pillar rounds it, as if lit from the left.
        FillBox(s, x + 14, 0, 4, GROUND_Y, Rgb{170, 160, 145});
        FillBox(s, x - 3, GROUND_Y - 8, 24, 8, Rgb{180, 170, 150});
    }
    for (int k = 0; k < 4; ++k) {
        int x = 52 + k * 70;
        FillBox(s, x, 14, 20, 46, Rgb{170, 40, 60});
        FillTriangle(s, x, 60, x + 20, 60, x + 10, 70, Rgb{170, 40, 60});
        DrawStar(s, x + 10, 32, 6, Rgb{250, 210, 80});
    }
    for (int y = GROUND_Y; y < PLACE_H; ++y)
        for (int x = 0; x < PLACE_W; ++x) PutPixel(s, x, y, ((x / 20) + (y / 10)) % 2 ? Rgb{170, 160, 150} : Rgb{150, 140, 135});
    // Two triangles sharing the diagonal from (120, 125) to (260, 240) make the carpet, 80 pixels
    // wide at the wall and 200 at the lower edge.
    FillTriangle(s, 120, GROUND_Y, 200, GROUND_Y, 260, PLACE_H, Rgb{180, 40, 50});
    FillTriangle(s, 120, GROUND_Y, 260, PLACE_H, 60, PLACE_H, Rgb{180, 40, 50});
}

void PaintFortress(SDL_Surface* s) {
    FillGradient(s, 0, 0, PLACE_W, GROUND_Y, Rgb{30, 15, 50}, Rgb{90, 40, 90});
    for (int k = 0; k < 30; ++k) PutPixel(s, Hash(k, 0, 8) % PLACE_W, Hash(k, 1, 8) % 80, Rgb{255, 250, 230});
    FillDisc(s, 260, 30, 14, Rgb{240, 230, 200});
    // Painted in the sky's top colour to turn the moon into a crescent.
    FillDisc(s, 266, 27, 12, Rgb{30, 15, 50});
    Rgb wall{45, 30, 60};
    FillBox(s, 90, 40, 140, GROUND_Y - 40, wall);
    for (int k = 0; k < 3; ++k) {
        int x = 80 + k * 70;
        FillBox(s, x, 20, 22, GROUND_Y - 20, Shade(wall, 85));
        FillTriangle(s, x - 4, 20, x + 26, 20, x + 11, 2, Rgb{80, 20, 60});
        FillBox(s, x + 8, 40, 6, 9, Rgb{240, 200, 90});
    }
    // The gate follows the towers because it has to cover the foot of the middle one, which stands
    // at x 150 to 171 inside the gate's 145 to 174.
    FillBox(s, 145, 80, 30, GROUND_Y - 80, Rgb{20, 10, 25});
    FillEllipse(s, 160, 80, 15, 9, Rgb{20, 10, 25});
    for (int y = GROUND_Y; y < PLACE_H; ++y)
        for (int x = 0; x < PLACE_W; ++x) PutPixel(s, x, y, Hash(x / 3, y / 3, 9) % 4 == 0 ? Rgb{60, 50, 70} : Rgb{75, 65, 85});
}

// Each place paints the whole 320 x 240 area, which lets PaintProps reuse one canvas for several
// places without clearing it.
void PaintPlace(SDL_Surface* s, int place) {
    switch (place) {
        case 0: PaintTower(s); break;
        case 1: PaintVillage(s); break;
        case 2: PaintForest(s); break;
        case 3: PaintCastle(s); break;
        default: PaintFortress(s); break;
    }
}

// ---- Props: drawn opaque into the scene, so each carries the place behind it ----------

constexpr int PROP_W = 40, PROP_H = 32;
// Row 93 plus the box height of 32 gives 125, which is GROUND_Y, so the lower edge of the box lies
// on the ground line.
constexpr int PROP_PICTURE_X = 229, PROP_PICTURE_Y = 93;   // where the box lies in the place

// Like the other props, this takes the box's corner in the sheet and draws straight onto it, with
// no scratch cell between. The lowest part of each prop ends on row y + 31, so it stands on the
// ground of the place behind it.
void PaintStump(SDL_Surface* s, int x, int y) {
    FillBox(s, x + 8, y + 14, 24, 18, Rgb{130, 85, 45});
    FillEllipse(s, x + 20, y + 14, 12, 4, Rgb{200, 160, 100});
    FillRing(s, x + 20, y + 14, 6, 1, Rgb{160, 120, 70});
    FillEllipse(s, x + 31, y + 28, 4, 3, Rgb{220, 60, 50});
    FillBox(s, x + 30, y + 30, 2, 2, Rgb{240, 230, 210});
}

void PaintThrone(SDL_Surface* s, int x, int y) {
    Rgb gold{230, 190, 70}, red{170, 30, 50};
    FillBox(s, x + 10, y + 2, 20, 30, gold);
    FillBox(s, x + 13, y + 5, 14, 14, red);
    FillBox(s, x + 6, y + 18, 28, 6, gold);
    FillBox(s, x + 9, y + 20, 22, 4, red);
    FillDisc(s, x + 20, y + 3, 3, Rgb{120, 220, 255});
}

void PaintWell(SDL_Surface* s, int x, int y) {
    Rgb stone{150, 150, 160};
    FillBox(s, x + 6, y + 16, 28, 16, stone);
    for (int k = 0; k < 4; ++k) FillBox(s, x + 6 + k * 7, y + 16, 1, 16, Shade(stone, 70));
    FillBox(s, x + 6, y + 22, 28, 1, Shade(stone, 70));
    FillBox(s, x + 8, y + 2, 2, 14, Rgb{120, 80, 50});
    FillBox(s, x + 30, y + 2, 2, 14, Rgb{120, 80, 50});
    FillTriangle(s, x + 2, y + 4, x + 38, y + 4, x + 20, y - 4, Rgb{180, 70, 50});
    FillEllipse(s, x + 20, y + 16, 13, 3, Rgb{40, 60, 90});
}

void PaintAltar(SDL_Surface* s, int x, int y) {
    Rgb stone{200, 200, 210};
    FillBox(s, x + 4, y + 26, 32, 6, Shade(stone, 85));
    FillBox(s, x + 9, y + 8, 22, 18, stone);
    FillBox(s, x + 6, y + 5, 28, 4, Shade(stone, 110));
    FillRing(s, x + 20, y + 17, 5, 1.5f, Rgb{120, 200, 255});
}

// Fills four boxes side by side on row 240, each with a cutting of its place and then the prop on
// top. If the canvas cannot be made, the boxes stay clear and the caller is not told.
void PaintProps(SDL_Surface* sheet) {
    struct Prop {
        int x, place;
        void (*paint)(SDL_Surface*, int, int);
    } props[] = {{344, 2, PaintStump}, {384, 3, PaintThrone}, {424, 1, PaintWell}, {464, 2, PaintAltar}};
    SDL_Surface* place = CreateCanvas(PLACE_W, PLACE_H, KEY_BLACK);
    if (place == nullptr) return;
    for (const Prop& p : props) {
        PaintPlace(place, p.place);
        for (int y = 0; y < PROP_H; ++y)
            for (int x = 0; x < PROP_W; ++x)
                PutPixel(sheet, p.x + x, 240 + y, AvoidKeys(ReadPixel(place, PROP_PICTURE_X + x, PROP_PICTURE_Y + y)));
        p.paint(sheet, p.x, 240);
    }
    SDL_FreeSurface(place);
}

void PaintDemoSheet(SDL_Surface* sheet) {
    // Wipes the labelled placeholder grid, so cells that get no figure end up clear rather than
    // numbered.
    FillBox(sheet, 0, 0, sheet->w, sheet->h, KEY_MAGENTA);
    SDL_Surface* cell = CreateCanvas(CELL, CELL, KEY_MAGENTA);
    if (cell == nullptr) return;
    for (int a = 0; a < DEMO_ANIM_COUNT; ++a)
        for (int f = 0; f < DEMO_ANIM_FRAMES; ++f) {
            // Positions come from the animation table itself, so the art lands where the table
            // points. An entry from another graphic or of another size ends that animation's row.
            const AnimFrame& fr = DemoActorAnimFrames[a][f];
            if (fr.graphicSlot != GRAPHIC_DEM || fr.width != CELL || fr.height != CELL) break;
            FillBox(cell, 0, 0, CELL, CELL, KEY_MAGENTA);
            PaintFigureFrame(cell, a, f);
            // The outline is added before the copy, so the mirrored pose gets it as well, and it
            // is confined to the cell.
            OutlineInk(cell, 0, 0, CELL, CELL, KEY_MAGENTA, Rgb{30, 20, 40});
            PlaceCell(sheet, cell, fr.srcX, fr.srcY);
            // A next frame that does not move forward means the animation loops or holds here. The
            // test follows the drawing so that the last frame is included: with four frames
            // looping to 0, it stops after frame 3.
            if (fr.nextFrame <= f) break;
        }
    SDL_FreeSurface(cell);
    // Comes last so that the props win wherever a figure cell might share their pixels.
    PaintProps(sheet);
}

}  // namespace

// Can be called for any picture name; those it does not know leave the canvas untouched. The digit
// test on name[5] comes before name[6] is read, so a name that ends after five characters is not
// read past its end.
void PaintSceneArt(SDL_Surface* canvas, const char* name) {
    if (std::strcmp(name, "DEM_01") == 0) {
        PaintDemoSheet(canvas);
    } else if (std::strncmp(name, "EBG_0", 5) == 0 && name[5] >= '1' && name[5] <= '5' && name[6] == 0) {
        // The scene shows the top-left 320 x 240; the rest stays a quiet dark.
        FillBox(canvas, 0, 0, canvas->w, canvas->h, Rgb{20, 18, 28});
        // The digit becomes a place number from 0, so EBG_03 gives 2, the forest.
        PaintPlace(canvas, name[5] - '1');
    }
}
