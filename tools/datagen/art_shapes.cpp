// Shape drawing for the fitted art: discs, triangles, thick lines, shading,
// outlines and a rotated copy from a scratch canvas.
#include <cmath>

#include "tools/datagen/art_paint.h"

// Rasterises simple shapes onto a 24-bit canvas by testing pixel centres, at x + 0.5 and y + 0.5,
// against each shape's equation. The curved and triangular fills scan a bounding box and write
// through PutPixel, which drops whatever falls off the canvas, so shapes may hang over an edge.
// Larger drawings are built from smaller ones: thick lines from discs, stars from triangles,
// gradients and bevels from one-pixel boxes. Shaded and mixed colours pass through AvoidKeys, so
// they never turn into a transparency key, and the outline and rotation steps rely on that key to
// tell ink from background.
Rgb ShadeColour(Rgb c, int percent) {
    auto f = [percent](int v) {
        int r = v * percent / 100;
        return static_cast<uint8_t>(r > 255 ? 255 : r < 0 ? 0 : r);
    };
    return AvoidKeys(Rgb{f(c.r), f(c.g), f(c.b)});
}

// percentB runs from 0 (all a) to 100 (all b); outside that range the cast to a byte would wrap,
// as nothing clamps here. Division truncates, so 0 mixed with 200 at 25 gives 50.
Rgb MixColour(Rgb a, Rgb b, int percentB) {
    auto m = [percentB](int x, int y) { return static_cast<uint8_t>((x * (100 - percentB) + y * percentB) / 100); };
    return AvoidKeys(Rgb{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)});
}

// Pixels outside the canvas count as key, so a caller can sample anywhere and treat the outside as
// transparent.
bool IsKeyPixel(SDL_Surface* canvas, int x, int y, Rgb key) {
    if (x < 0 || y < 0 || x >= canvas->w || y >= canvas->h) return true;
    const uint8_t* p = static_cast<const uint8_t*>(canvas->pixels) + y * canvas->pitch + x * 3;
    return p[0] == key.r && p[1] == key.g && p[2] == key.b;
}

// Does no bounds check, so x and y must lie on the canvas. CopyRotated calls IsKeyPixel first for
// this reason.
Rgb ReadPixel(SDL_Surface* canvas, int x, int y) {
    const uint8_t* p = static_cast<const uint8_t*>(canvas->pixels) + y * canvas->pitch + x * 3;
    return Rgb{p[0], p[1], p[2]};
}

void FillDisc(SDL_Surface* canvas, float cx, float cy, float r, Rgb colour) {
    // The extra pixel on each side makes up for the truncating casts, and the distance test
    // discards the surplus. With centre (5, 5) and r = 1, the centres 4.5 and 5.5 pass on both
    // axes, giving a 2 x 2 block.
    for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
        for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            if (dx * dx + dy * dy <= r * r) PutPixel(canvas, x, y, colour);
        }
}

void FillRing(SDL_Surface* canvas, float cx, float cy, float r, float thickness, Rgb colour) {
    for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
        for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            float d = std::sqrt(dx * dx + dy * dy);
            // The band grows inward from r, so the outer size stays the same whatever the
            // thickness; a thickness of r or more fills the whole disc.
            if (d <= r && d >= r - thickness) PutPixel(canvas, x, y, colour);
        }
}

void FillEllipse(SDL_Surface* canvas, float cx, float cy, float rx, float ry, Rgb colour) {
    // The radii are divisors below, so a flat ellipse has to leave here.
    if (rx <= 0 || ry <= 0) return;
    for (int y = static_cast<int>(cy - ry - 1); y <= static_cast<int>(cy + ry + 1); ++y)
        for (int x = static_cast<int>(cx - rx - 1); x <= static_cast<int>(cx + rx + 1); ++x) {
            float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1.0f) PutPixel(canvas, x, y, colour);
        }
}

void FillTriangle(SDL_Surface* canvas, float x0, float y0, float x1, float y1, float x2, float y2, Rgb colour) {
    float minX = std::fmin(x0, std::fmin(x1, x2)), maxX = std::fmax(x0, std::fmax(x1, x2));
    float minY = std::fmin(y0, std::fmin(y1, y2)), maxY = std::fmax(y0, std::fmax(y1, y2));
    // Twice the signed area; its sign depends on the winding. Dividing the weights by it cancels
    // the sign, so corners may come in either order.
    float area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
    // Corners on one line have no inside and would divide by zero.
    if (area == 0) return;
    for (int y = static_cast<int>(minY); y <= static_cast<int>(maxY); ++y)
        for (int x = static_cast<int>(minX); x <= static_cast<int>(maxX); ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            // w0, w1 and w2 are the barycentric weights of the pixel centre and add up to 1. The
            // point is inside or on an edge when none is negative.
            float w0 = ((x1 - px) * (y2 - py) - (x2 - px) * (y1 - py)) / area;
            float w1 = ((x2 - px) * (y0 - py) - (x0 - px) * (y2 - py)) / area;
            float w2 = 1.0f - w0 - w1;
            if (w0 >= 0 && w1 >= 0 && w2 >= 0) PutPixel(canvas, x, y, colour);
        }
}

void DrawThickLine(SDL_Surface* canvas, float x0, float y0, float x1, float y1, float thickness, Rgb colour) {
    float length = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
    // Two discs per pixel of length keep the stamps at most half a pixel apart: a length of 10
    // gives 21 steps. The + 1 keeps steps above zero for a line of no length, since t divides by
    // it. The ends come out round and reach half the thickness past the end points.
    int steps = static_cast<int>(length * 2) + 1;
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps;
        FillDisc(canvas, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, thickness / 2, colour);
    }
}

void FillGradient(SDL_Surface* canvas, int x, int y, int w, int h, Rgb top, Rgb bottom) {
    for (int row = 0; row < h; ++row)
        FillBox(canvas, x, y + row, w, 1, MixColour(top, bottom, h > 1 ? row * 100 / (h - 1) : 0));
}

void DrawBevelBox(SDL_Surface* canvas, int x, int y, int w, int h, Rgb body) {
    FillBox(canvas, x, y, w, h, body);
    // Light falls from the top left. The strips overlap at the corners and the later one wins, so
    // the right edge owns both right corners and the bottom edge owns the lower left one.
    FillBox(canvas, x, y, w, 1, ShadeColour(body, 150));
    FillBox(canvas, x, y, 1, h, ShadeColour(body, 135));
    FillBox(canvas, x, y + h - 1, w, 1, ShadeColour(body, 55));
    FillBox(canvas, x + w - 1, y, 1, h, ShadeColour(body, 65));
}

void DrawStar(SDL_Surface* canvas, float cx, float cy, float r, Rgb colour) {
    // Each of the four points is a triangle whose base, 0.6 r wide, runs through the centre, so
    // together they leave no gap in the middle.
    FillTriangle(canvas, cx - r * 0.3f, cy, cx + r * 0.3f, cy, cx, cy - r, colour);
    FillTriangle(canvas, cx - r * 0.3f, cy, cx + r * 0.3f, cy, cx, cy + r, colour);
    FillTriangle(canvas, cx, cy - r * 0.3f, cx, cy + r * 0.3f, cx - r, cy, colour);
    FillTriangle(canvas, cx, cy - r * 0.3f, cx, cy + r * 0.3f, cx + r, cy, colour);
}

void OutlineInk(SDL_Surface* canvas, int x, int y, int w, int h, Rgb key, Rgb outline) {
    // Mark first, then paint, so the outline does not feed itself.
    static uint8_t ink[1024 * 1024];
    // The box must lie wholly on the canvas and fit the mask, otherwise nothing is drawn. The
    // later loops read pixels without checks and depend on this.
    if (x < 0 || y < 0 || x + w > canvas->w || y + h > canvas->h || w * h > static_cast<int>(sizeof ink)) return;
    for (int py = 0; py < h; ++py) {
        const uint8_t* p = static_cast<const uint8_t*>(canvas->pixels) + (y + py) * canvas->pitch + x * 3;
        for (int px = 0; px < w; ++px, p += 3) ink[py * w + px] = !(p[0] == key.r && p[1] == key.g && p[2] == key.b);
    }
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            if (ink[py * w + px]) continue;
            // Only the four direct neighbours count, so diagonal contact draws no outline.
            // Comparing with 1 rather than non-zero keeps fresh outline pixels, marked 2, from
            // spreading further.
            bool near = (px > 0 && ink[py * w + px - 1] == 1) || (px + 1 < w && ink[py * w + px + 1] == 1) ||
                        (py > 0 && ink[(py - 1) * w + px] == 1) || (py + 1 < h && ink[(py + 1) * w + px] == 1);
            if (near) {
                ink[py * w + px] = 2;  // outline, not ink for its neighbours
                PutPixel(canvas, x + px, y + py, outline);
            }
        }
}

void CopyRotated(SDL_Surface* from, float pivotX, float pivotY, float degrees, SDL_Surface* to, float toX,
                 float toY, int clipX, int clipY, int clipW, int clipH, Rgb key) {
    float a = degrees * 3.14159265f / 180.0f;
    float c = std::cos(a), s = std::sin(a);
    // Walks the target pixels and looks up a source for each, because pushing source pixels
    // forward would leave holes after rounding. With y pointing down, positive degrees turn
    // clockwise: at 90, the pixel below the target point comes from the right of the pivot.
    for (int y = clipY; y < clipY + clipH; ++y)
        for (int x = clipX; x < clipX + clipW; ++x) {
            float dx = x + 0.5f - toX, dy = y + 0.5f - toY;
            // Inverse rotation back into the scratch.
            int sx = static_cast<int>(std::floor(pivotX + dx * c + dy * s));
            int sy = static_cast<int>(std::floor(pivotY - dx * s + dy * c));
            if (IsKeyPixel(from, sx, sy, key)) continue;
            PutPixel(to, x, y, ReadPixel(from, sx, sy));
        }
}

void DrawUpperLabel(SDL_Surface* canvas, int x, int y, int w, int h, const char* text, Rgb colour) {
    char upper[48];
    int n = 0;
    // Stops at 47 characters to leave room for the terminator; longer text is cut.
    for (; text[n] != 0 && n < 47; ++n) {
        char ch = text[n];
        upper[n] = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 32) : ch;
    }
    upper[n] = 0;
    // Double size needs room for the text plus 4 pixels and a height of 16. "ITEM" measures 32 at
    // scale 2, so it needs a width of 36; at scale 1 it measures 16 and needs 18, and below that
    // no label is drawn.
    int scale = (w >= MeasureLabel(upper, 2) + 4 && h >= 16) ? 2 : 1;
    if (MeasureLabel(upper, scale) + 2 > w || h < 7) return;
    DrawLabel(canvas, x + (w - MeasureLabel(upper, scale)) / 2, y + (h - 5 * scale) / 2, upper, colour, scale);
}
