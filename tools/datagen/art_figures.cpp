// The characters: the heroine in every pose of her sheet, in each colour and
// the alternate costume; the third character; the rival; the costume overlay
// and the accessories, each posed exactly like the body beneath it.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "play/player_draw.h"
#include "shell/graphics.h"
#include "tools/datagen/art_figures.h"

namespace {

constexpr int SCRATCH = 56;       // scratch canvas side
constexpr float FEET_Y = 44.0f;   // the figure's feet row in the scratch
constexpr float CENTRE_X = 28.0f;
constexpr float PIVOT_Y = 34.0f;  // the figure turns about its hips

struct Pose {
    float angle;       // whole-body turn, degrees, positive leans forward
    float squash;      // 0 upright .. 1 crouched
    float legPhase;    // walking, radians
    float tuck;        // 0 .. 1 knees up (jumping)
    float armFront, armBack;  // degrees from hanging down, positive forward
    int wand;          // holds the wand out
    int fade;          // 0 solid .. 3 nearly gone (every other row dropped)
    int flash;         // a cast glow at the wand tip
};

float Progress(int frame, int frames) { return frames > 1 ? static_cast<float>(frame) / (frames - 1) : 1.0f; }

Pose PoseFor(int action, int frame, int frames) {
    float t = Progress(frame, frames);
    float wave = std::sin(frame * 1.1f);
    Pose p{0, 0, 0, 0, 12, -12, 0, 0, 0};
    switch (action) {
        case 0: case 35:  // standing, breathing
            p.armFront = 10 + 4 * wave, p.armBack = -10 - 4 * wave;
            p.squash = frame % 3 == 1 ? 0.08f : 0.0f;
            break;
        case 1:  // walking
            p.legPhase = frame * 6.2832f / 8;
            p.armFront = 35 * std::sin(p.legPhase), p.armBack = -35 * std::sin(p.legPhase);
            break;
        case 2:  // jumping
            p.tuck = 0.4f + 0.15f * t, p.armFront = 150, p.armBack = -50;
            break;
        case 3:  // falling
            p.tuck = 0.2f, p.armFront = 120 + 10 * wave, p.armBack = -120 - 10 * wave;
            break;
        case 4:  // crouching
            p.squash = 1.0f, p.armFront = 40, p.armBack = 20;
            break;
        case 5: case 6: case 10: case 28: case 31: case 33: case 36:  // casting block magic
            p.armFront = 60 + 40 * std::fmin(1.0f, t * 2), p.armBack = -25, p.wand = 1;
            p.flash = frame >= frames / 3 && frame <= 2 * frames / 3;
            if (action == 6) p.squash = 0.7f;
            if (action == 10) p.tuck = 0.3f;
            if (action == 28) p.armBack = 70;
            break;
        case 7: case 20: case 21:  // hurt
            p.angle = -15 - 10 * t, p.armFront = -50, p.armBack = -70;
            break;
        case 8: case 9:  // dying, sinking over
            p.angle = -95 * t, p.squash = 0.3f * t, p.armFront = -60, p.armBack = -90;
            break;
        case 11:  // dash
            p.angle = 25, p.armFront = -60, p.armBack = -80, p.legPhase = 1.2f;
            break;
        case 12:  // rising
            p.armFront = 170, p.armBack = 150, p.wand = 1, p.flash = 1;
            break;
        case 13: case 26: case 27: case 23:  // knocked down, lying
            p.angle = -90, p.armFront = -160, p.armBack = -120;
            if (action != 23 && frame < 3) p.angle = -30.0f * (frame + 1);
            break;
        case 14:
            p.angle = 90, p.armFront = 170, p.armBack = 140;
            break;
        case 15: case 16: case 18: case 19: case 34:  // skills: the wand raised
            p.armFront = 120 + 40 * t, p.armBack = -40, p.wand = 1, p.flash = frame % 2 == 0;
            break;
        case 17:  // teleport, fading out
            p.fade = frame < 3 ? frame + 1 : 3, p.armFront = 160, p.armBack = 160;
            break;
        case 22: case 25:  // knocked back
            p.angle = -25, p.armFront = -100, p.armBack = -120, p.tuck = 0.2f;
            break;
        case 24:  // blown away, tumbling
            p.angle = -60.0f * frame, p.tuck = 0.5f, p.armFront = 140, p.armBack = -140;
            break;
        case 29:  // low attack
            p.squash = 0.8f, p.armFront = 85, p.armBack = -30, p.wand = 1, p.flash = frame >= 4 && frame <= 8;
            break;
        case 30:  // attack in the air
            p.tuck = 0.35f, p.armFront = 90, p.armBack = -40, p.wand = 1, p.flash = frame >= 4 && frame <= 9;
            break;
        case 32:  // guard
            p.squash = 0.25f, p.armFront = 100, p.armBack = 80;
            break;
        default:
            break;
    }
    return p;
}

enum FigureLayer : uint8_t { LAYER_BODY, LAYER_OVERLAY, LAYER_HAT };

struct Look {
    Rgb hair, skin, dress, trim, boots, eye, accent;
    int hooded;     // the alternate costume: hood and cape
    int pointyHat;  // the third character
};

Rgb Dark(Rgb c) { return ShadeColour(c, 60); }

void DrawArm(SDL_Surface* s, float sx, float sy, float degrees, Rgb sleeve, Rgb skin, int wand, Rgb accent,
             int flash) {
    float a = degrees * 3.14159265f / 180.0f;
    float ex = sx + 7.0f * std::sin(a), ey = sy + 7.0f * std::cos(a);
    DrawThickLine(s, sx, sy, sx + 4.0f * std::sin(a), sy + 4.0f * std::cos(a), 2.6f, sleeve);
    DrawThickLine(s, sx + 4.0f * std::sin(a), sy + 4.0f * std::cos(a), ex, ey, 2.2f, skin);
    if (wand) {
        float wx = ex + 6.0f * std::sin(a), wy = ey + 6.0f * std::cos(a);
        DrawThickLine(s, ex, ey, wx, wy, 1.2f, Rgb{150, 96, 40});
        DrawStar(s, wx, wy, flash ? 4.5f : 2.5f, flash ? Rgb{255, 255, 170} : accent);
    }
}

// The figure facing right, feet on FEET_Y, in the scratch canvas.
void DrawFigure(SDL_Surface* s, const Pose& p, const Look& look, FigureLayer layer, int accessory) {
    float legLength = 8.0f * (1.0f - 0.45f * p.squash) * (1.0f - 0.35f * p.tuck);
    float hipY = FEET_Y - 1 - legLength - 2 * p.tuck;
    float waistY = hipY - 5, shoulderY = waistY - 2;
    float headY = shoulderY - 5.5f;
    float cx = CENTRE_X;
    Rgb backSleeve = Dark(look.dress), backSkin = ShadeColour(look.skin, 80);
    if (layer == LAYER_BODY) {
        if (look.hooded)  // the cape behind
            FillTriangle(s, cx - 2, shoulderY - 1, cx - 9, hipY + 6, cx + 1, hipY + 4, Dark(look.trim));
        DrawArm(s, cx - 1, shoulderY + 1, p.armBack, backSleeve, backSkin, 0, look.accent, 0);
        // Legs and boots.
        for (int leg = 0; leg < 2; ++leg) {
            float swing = (leg == 0 ? 1.0f : -1.0f) * 4.5f * std::sin(p.legPhase);
            float footX = cx + (leg == 0 ? 1.5f : -1.5f) + swing + (p.tuck > 0 ? 2 * p.tuck : 0);
            float footY = FEET_Y - 1 - 2 * p.tuck * (leg == 0 ? 1.5f : 0.8f);
            Rgb legColour = leg == 0 ? look.skin : backSkin;
            DrawThickLine(s, cx + (leg == 0 ? 1 : -1), hipY, footX, footY - 1, 2.2f, legColour);
            FillBox(s, static_cast<int>(footX) - 1, static_cast<int>(footY) - 2, 4, 3, look.boots);
        }
        // Dress: a flared skirt and the bodice.
        float hem = hipY + 3 + (look.hooded ? 2 : 0);
        FillTriangle(s, cx, waistY - 1, cx - 7.5f, hem, cx + 7.5f, hem, look.dress);
        FillBox(s, static_cast<int>(cx - 7), static_cast<int>(hem) - 1, 15, 1, look.trim);
        FillBox(s, static_cast<int>(cx - 3), static_cast<int>(shoulderY), 7, static_cast<int>(waistY - shoulderY) + 2,
                look.dress);
        // Head, hair and face (she looks to the right).
        FillDisc(s, cx - 1.0f, headY - 0.5f, 5.6f, look.hair);
        if (!look.hooded) FillTriangle(s, cx - 5, headY - 1, cx - 9, headY + 8, cx - 3, headY + 5, look.hair);  // ponytail
        FillEllipse(s, cx + 1.2f, headY + 0.8f, 3.6f, 3.8f, look.skin);
        FillBox(s, static_cast<int>(cx) - 2, static_cast<int>(headY) - 4, 6, 2, look.hair);  // fringe
        if (look.hooded) {
            FillRing(s, cx, headY, 6.8f, 2.2f, look.trim);
            FillBox(s, static_cast<int>(cx) - 6, static_cast<int>(headY) + 1, 3, 6, look.trim);
        }
        if (look.pointyHat) {
            FillTriangle(s, cx - 4, headY - 4, cx + 5, headY - 4, cx - 3, headY - 15, look.accent);
            FillBox(s, static_cast<int>(cx) - 7, static_cast<int>(headY) - 5, 15, 2, Dark(look.accent));
        }
        FillBox(s, static_cast<int>(cx) + 3, static_cast<int>(headY), 1, 2, look.eye);
        DrawArm(s, cx + 1, shoulderY + 1, p.armFront, look.dress, look.skin, p.wand, look.accent, p.flash);
    } else if (layer == LAYER_OVERLAY) {
        // The costume's sash and bow: small, so the body's colour shows.
        FillBox(s, static_cast<int>(cx) - 3, static_cast<int>(waistY), 7, 1, look.accent);
        FillTriangle(s, cx - 6, headY - 6, cx - 2, headY - 4, cx - 6, headY - 2, look.accent);
        FillTriangle(s, cx - 2, headY - 4, cx + 2, headY - 6, cx + 2, headY - 2, look.accent);
    } else {
        // Accessory n: a different headpiece for each.
        Rgb c = MakeHueColour(accessory * 47 + 20, 70, 95), d = MakeHueColour(accessory * 47 + 20, 80, 55);
        float top = headY - 6;
        switch (accessory % 6) {
            case 0:  // crown
                FillBox(s, static_cast<int>(cx) - 4, static_cast<int>(top) - 1, 9, 3, c);
                for (int k = 0; k < 3; ++k) FillTriangle(s, cx - 4 + 3.5f * k, top - 1, cx - 2 + 3.5f * k, top - 1, cx - 3 + 3.5f * k, top - 5, c);
                break;
            case 1:  // cat ears
                FillTriangle(s, cx - 5, top + 2, cx - 1, top + 1, cx - 4, top - 4, c);
                FillTriangle(s, cx + 1, top + 1, cx + 5, top + 2, cx + 4, top - 4, c);
                break;
            case 2:  // halo
                FillRing(s, cx, top - 3, 4.5f, 1.5f, c);
                break;
            case 3:  // flower
                FillDisc(s, cx + 3, top + 1, 2.5f, c);
                FillDisc(s, cx + 3, top + 1, 1.0f, d);
                break;
            case 4:  // brimmed hat
                FillBox(s, static_cast<int>(cx) - 7, static_cast<int>(top) + 1, 15, 2, d);
                FillBox(s, static_cast<int>(cx) - 4, static_cast<int>(top) - 4, 9, 5, c);
                break;
            default:  // big bow
                FillTriangle(s, cx - 7, top - 3, cx, top, cx - 7, top + 3, c);
                FillTriangle(s, cx, top, cx + 7, top - 3, cx + 7, top + 3, c);
                FillDisc(s, cx, top, 1.5f, d);
                break;
        }
    }
}

Look LookForFile(const char* name) {
    Look look{Rgb{236, 170, 60}, Rgb{252, 214, 180}, Rgb{220, 60, 90}, Rgb{255, 236, 200}, Rgb{90, 50, 40},
              Rgb{30, 30, 60}, Rgb{255, 230, 90}, 0, 0};
    int number = 0;
    const char* digits = std::strpbrk(name, "0123456789");
    if (digits != nullptr) number = std::atoi(digits);
    // Colour 0..10 of the costume is picture 2..12; picture 1 is the plain one.
    constexpr int HUES[11] = {0, 28, 52, 110, 165, 195, 225, 265, 300, 20, -1};
    if (number >= 2 && number <= 12) {
        int hue = HUES[number - 2];
        look.dress = hue < 0 ? Rgb{200, 200, 210} : MakeHueColour(hue, hue == 20 ? 55 : 75, hue == 20 ? 55 : 88);
    }
    if (std::strncmp(name, "SCHR", 4) == 0) {
        look.hooded = 1;
        look.trim = ShadeColour(look.dress, 55);
        look.dress = MixColour(look.dress, Rgb{255, 255, 255}, 25);
    } else if (std::strncmp(name, "MEL", 3) == 0) {
        look.hair = Rgb{120, 200, 240}, look.dress = Rgb{70, 150, 90}, look.accent = Rgb{60, 60, 140};
        look.pointyHat = 1;
    } else if (std::strncmp(name, "ENE_04", 6) == 0) {  // the rival
        look.hair = Rgb{70, 40, 100}, look.dress = Rgb{150, 20, 50}, look.trim = Rgb{40, 20, 30};
        look.eye = Rgb{255, 40, 40}, look.accent = Rgb{190, 120, 255}, look.boots = Rgb{30, 20, 40};
    }
    return look;
}

struct Scratch {
    SDL_Surface* body = nullptr;
    SDL_Surface* layer = nullptr;
    Scratch() {
        body = CreateCanvas(SCRATCH, SCRATCH, KEY_MAGENTA);
        layer = CreateCanvas(SCRATCH, SCRATCH, KEY_MAGENTA);
    }
    ~Scratch() {
        SDL_FreeSurface(body);
        SDL_FreeSurface(layer);
    }
};

// Lowest ink row of the body once turned, so the figure rests on the floor.
float LowestInkRow(SDL_Surface* s, float degrees) {
    float a = degrees * 3.14159265f / 180.0f, c = std::cos(a), si = std::sin(a);
    float lowest = -1000;
    for (int y = 0; y < SCRATCH; ++y)
        for (int x = 0; x < SCRATCH; ++x)
            if (!IsKeyPixel(s, x, y, KEY_MAGENTA)) {
                float dx = x + 0.5f - CENTRE_X, dy = y + 0.5f - PIVOT_Y;
                float ty = dx * si + dy * c;
                if (ty > lowest) lowest = ty;
            }
    return lowest;
}

}  // namespace

void PaintCharacterFrame(SDL_Surface* canvas, const char* name, const ArtRect& r, Rgb key) {
    static Scratch scratch;
    if (scratch.body == nullptr || scratch.layer == nullptr) return;
    const PlayerAnimFrame& frame = PlayerAnimFrames[r.group][r.frame];
    Pose pose = PoseFor(r.group, r.frame, r.frames);
    Look look = LookForFile(name);
    FigureLayer layer = LAYER_BODY;
    int accessory = 0, yShift = 0;
    if (std::strncmp(name, "STF", 3) == 0) layer = LAYER_OVERLAY;
    if (std::strncmp(name, "ACS", 3) == 0) {
        layer = LAYER_HAT;
        accessory = std::atoi(name + 4) - 1;
        // The accessory is drawn shifted by its offset; paint it the other way
        // so it lands on the head.
        if (accessory >= 0 && accessory < ACCESSORY_COUNT) yShift = -AccessoryPictures[accessory].yOffset;
    }
    FillBox(scratch.body, 0, 0, SCRATCH, SCRATCH, KEY_MAGENTA);
    DrawFigure(scratch.body, pose, look, LAYER_BODY, 0);
    OutlineInk(scratch.body, 0, 0, SCRATCH, SCRATCH, KEY_MAGENTA, Rgb{40, 24, 40});
    float lowest = LowestInkRow(scratch.body, pose.angle);
    SDL_Surface* source = scratch.body;
    if (layer != LAYER_BODY) {
        FillBox(scratch.layer, 0, 0, SCRATCH, SCRATCH, KEY_MAGENTA);
        DrawFigure(scratch.layer, pose, look, layer, accessory);
        OutlineInk(scratch.layer, 0, 0, SCRATCH, SCRATCH, KEY_MAGENTA, Rgb{40, 24, 40});
        source = scratch.layer;
    }
    if (pose.fade > 0)  // teleporting: rows drop out
        for (int y = 0; y < SCRATCH; ++y)
            if (y % 4 < pose.fade) FillBox(source, 0, y, SCRATCH, 1, KEY_MAGENTA);
    // The body's centre sits where the game anchors the player in this frame.
    float centreX = r.x + r.w / 2.0f - frame.offsetX;
    float bottom = r.y + r.h - 0.5f;
    float pivotY = bottom - lowest + yShift;
    (void)key;
    CopyRotated(source, CENTRE_X, PIVOT_Y, pose.angle, canvas, centreX, pivotY, r.x, r.y, r.w, r.h, KEY_MAGENTA);
}

namespace {

// Shapes in the tall figure's own 320 x 655 space, placed and scaled into the box.
struct TallSpace {
    SDL_Surface* c;
    float ox, oy, s;
    void Disc(float x, float y, float r, Rgb col) const { FillDisc(c, ox + x * s, oy + y * s, r * s, col); }
    void Oval(float x, float y, float rx, float ry, Rgb col) const { FillEllipse(c, ox + x * s, oy + y * s, rx * s, ry * s, col); }
    void Tri(float x0, float y0, float x1, float y1, float x2, float y2, Rgb col) const {
        FillTriangle(c, ox + x0 * s, oy + y0 * s, ox + x1 * s, oy + y1 * s, ox + x2 * s, oy + y2 * s, col);
    }
    void Quad(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3, Rgb col) const {
        Tri(x0, y0, x1, y1, x2, y2, col);
        Tri(x0, y0, x2, y2, x3, y3, col);
    }
    void Line(float x0, float y0, float x1, float y1, float width, Rgb col) const {
        DrawThickLine(c, ox + x0 * s, oy + y0 * s, ox + x1 * s, oy + y1 * s, width * s, col);
    }
    void Star(float x, float y, float r, Rgb col) const { DrawStar(c, ox + x * s, oy + y * s, r * s, col); }
};

void DrawTallHair(const TallSpace& t, const Look& look, int back) {
    Rgb hair = look.hair, shade = ShadeColour(look.hair, 78), lit = MixColour(look.hair, Rgb{255, 255, 230}, 45);
    if (back) {
        // The ponytail falls behind her left shoulder in a curve.
        const float tail[8][3] = {{98, 140, 34}, {84, 178, 32}, {74, 218, 30}, {70, 258, 27},
                                  {72, 296, 23}, {80, 330, 18}, {92, 358, 13}, {106, 378, 8}};
        for (const auto& d : tail) t.Disc(d[0], d[1], d[2], hair);
        for (int k = 0; k < 6; ++k) t.Line(tail[k][0] - 8, tail[k][1], tail[k + 1][0] - 6, tail[k + 1][1], 3, shade);
        t.Disc(160, 150, 66, hair);  // the back of the head
        return;
    }
    // Crown, fringe and the side locks framing the face.
    t.Oval(160, 112, 66, 38, hair);
    t.Oval(184, 104, 26, 12, lit);
    for (int k = 0; k < 4; ++k) t.Line(150 + 8 * k, 80, 124 + 24 * k, 118, 2.5f, shade);
    const float fringe[6][2] = {{112, 116}, {132, 112}, {152, 110}, {172, 110}, {192, 112}, {212, 118}};
    for (int k = 0; k < 5; ++k) {
        float tipX = (fringe[k][0] + fringe[k + 1][0]) / 2 + 4, tipY = 160 + 10 * (k % 2);
        t.Tri(fringe[k][0] - 4, fringe[k][1], fringe[k + 1][0] + 4, fringe[k + 1][1], tipX, tipY, hair);
        t.Line(fringe[k + 1][0] - 2, 126, tipX + 3, tipY - 10, 2.5f, shade);
    }
    t.Tri(98, 120, 120, 118, 104, 214, hair);   // lock before the ear
    t.Tri(206, 118, 226, 130, 222, 206, hair);  // lock on the far side
    t.Line(104, 130, 108, 196, 3, shade);
    // The costume's bow at the back of the head.
    t.Tri(96, 106, 70, 84, 70, 130, look.accent);
    t.Tri(96, 106, 118, 80, 124, 124, look.accent);
    t.Disc(98, 106, 8, ShadeColour(look.accent, 80));
}

void DrawTallFace(const TallSpace& t, const Look& look) {
    t.Oval(132, 196, 10, 5, Rgb{250, 176, 170});  // blush
    t.Oval(204, 196, 9, 5, Rgb{250, 176, 170});
    for (int side = 0; side < 2; ++side) {  // she looks a little to her front (right)
        float ex = side == 0 ? 144.0f : 190.0f, ey = 168;
        t.Oval(ex, ey - 1, 13, 18, Rgb{50, 30, 40});  // the upper lid shows above the white
        t.Tri(ex + 9, ey - 12, ex + 19, ey - 16, ex + 12, ey - 4, Rgb{50, 30, 40});
        t.Oval(ex, ey + 2, 11.5f, 16, Rgb{255, 255, 255});
        t.Oval(ex + 3, ey + 2, 9, 14, Rgb{60, 110, 220});
        t.Oval(ex + 3, ey + 5, 5, 8, look.eye);
        t.Disc(ex - 1, ey - 4, 3.5f, Rgb{255, 255, 255});
    }
    t.Line(164, 200, 170, 202, 2, Rgb{200, 130, 110});  // nose
    t.Line(164, 209, 172, 214, 2.5f, Rgb{170, 60, 70});  // a small smile
    t.Line(172, 214, 180, 209, 2.5f, Rgb{170, 60, 70});
}

}  // namespace

void PaintTallHeroine(SDL_Surface* canvas, const char* lookName, int x, int y, int w, int h) {
    Look look = LookForFile(lookName);
    float s = std::fmin(w / 320.0f, h / 655.0f);
    TallSpace t{canvas, x + (w - 320 * s) / 2, y + h - 655 * s, s};
    Rgb dress = look.dress, dressDark = ShadeColour(look.dress, 72), dressLit = MixColour(look.dress, Rgb{255, 255, 255}, 25);
    Rgb skinShade = ShadeColour(look.skin, 88);
    DrawTallHair(t, look, 1);
    if (look.hooded) t.Quad(110, 240, 214, 240, 246, 520, 74, 520, ShadeColour(look.trim, 80));  // the cape
    // Legs and boots.
    t.Line(140, 430, 128, 560, 26, skinShade);
    t.Line(184, 430, 196, 560, 26, look.skin);
    t.Quad(112, 556, 146, 556, 148, 632, 110, 632, ShadeColour(look.boots, 85));
    t.Oval(136, 632, 30, 12, ShadeColour(look.boots, 85));
    t.Quad(180, 556, 214, 556, 216, 632, 178, 632, look.boots);
    t.Oval(206, 634, 32, 12, look.boots);
    t.Line(112, 566, 146, 566, 5, look.trim);
    t.Line(180, 566, 214, 566, 5, look.trim);
    // The back arm, hanging relaxed.
    t.Disc(126, 250, 15, dressDark);  // puffed sleeve
    t.Line(124, 256, 100, 332, 22, dressDark);
    t.Line(100, 332, 98, 396, 17, skinShade);
    t.Disc(98, 402, 12, skinShade);
    // Skirt: a wide flare with folds and a trimmed hem.
    t.Quad(124, 300, 200, 300, 268, 462, 56, 462, dress);
    t.Oval(162, 462, 106, 16, dress);
    Rgb dressShade = ShadeColour(look.dress, 86);  // the light comes from her front (right)
    t.Quad(124, 300, 142, 300, 112, 470, 56, 462, dressShade);
    t.Quad(192, 300, 200, 300, 266, 458, 246, 460, dressLit);
    for (int k = 0; k < 4; ++k) t.Line(112 + 32 * k, 322, 86 + 50 * k, 456, 4, dressDark);
    t.Oval(162, 470, 108, 12, look.trim);
    t.Oval(162, 462, 104, 10, dress);
    // Bodice, collar and the sash of the costume.
    t.Quad(126, 226, 198, 226, 204, 308, 120, 308, dress);
    t.Quad(182, 230, 198, 226, 204, 308, 188, 308, dressLit);
    t.Quad(126, 226, 138, 226, 134, 308, 120, 308, dressShade);
    t.Line(122, 300, 202, 300, 12, look.accent);
    t.Tri(122, 300, 96, 332, 112, 344, look.accent);
    t.Tri(122, 300, 128, 350, 112, 344, ShadeColour(look.accent, 80));
    t.Quad(150, 206, 176, 206, 178, 232, 148, 232, skinShade);  // neck
    t.Tri(128, 226, 162, 226, 146, 256, look.trim);
    t.Tri(162, 226, 196, 226, 178, 256, look.trim);
    t.Disc(162, 240, 8, look.accent);
    t.Oval(162, 162, 52, 56, look.skin);
    t.Oval(164, 150, 48, 16, skinShade);  // the fringe's shadow on the brow
    DrawTallHair(t, look, 0);
    DrawTallFace(t, look);
    if (look.pointyHat) t.Tri(100, 100, 226, 100, 132, 10, look.accent);
    if (look.hooded) {
        t.Oval(162, 112, 74, 40, look.trim);
        t.Oval(162, 126, 62, 30, look.hair);
    }
    // The front arm raised with the wand and its star.
    t.Disc(198, 250, 16, dress);  // puffed sleeve
    t.Disc(202, 246, 7, dressLit);
    t.Line(198, 254, 232, 318, 22, dress);
    t.Line(232, 318, 262, 262, 17, look.skin);
    t.Line(224, 306, 240, 318, 6, look.trim);  // the cuff
    t.Disc(264, 256, 12, look.skin);
    t.Line(258, 274, 292, 150, 7, Rgb{150, 96, 40});
    t.Star(294, 140, 26, look.accent);
    t.Star(294, 140, 12, Rgb{255, 255, 230});
    t.Star(240, 120, 8, Rgb{255, 255, 230});
    t.Star(304, 200, 6, Rgb{255, 255, 230});
    int x0 = x < 0 ? 0 : x, y0 = y < 0 ? 0 : y;
    int x1 = x + w > canvas->w ? canvas->w : x + w, y1 = y + h > canvas->h ? canvas->h : y + h;
    OutlineInk(canvas, x0, y0, x1 - x0, y1 - y0, KEY_MAGENTA, Rgb{40, 24, 40});
    if (s >= 0.6f) OutlineInk(canvas, x0, y0, x1 - x0, y1 - y0, KEY_MAGENTA, Rgb{40, 24, 40});
}
