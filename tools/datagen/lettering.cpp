// Lettering from the Japanese font for logos, screen titles and tabs: the
// text fitted into a box, filled with a gradient and ringed by a rim and an
// outline, with an optional drop shadow. Hard edges only, so the pictures
// key cleanly on their transparent colour.
#include <cmath>
#include <cstring>

#include "tools/datagen/art_paint.h"

namespace {

constexpr int BOX_MAX_W = 640, BOX_MAX_H = 256;

TextInk Ink;
uint8_t Layer[BOX_MAX_W * BOX_MAX_H];    // 1 ink, 2 rim, 3 outline
uint8_t Grown[BOX_MAX_W * BOX_MAX_H];

// Marks with `mark` every empty cell within `radius` (round) of a marked one.
void Grow(int w, int h, int radius, uint8_t mark) {
    std::memcpy(Grown, Layer, sizeof Layer);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (Layer[y * w + x] != 0) continue;
            bool near = false;
            for (int dy = -radius; dy <= radius && !near; ++dy)
                for (int dx = -radius; dx <= radius && !near; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (dx * dx + dy * dy > radius * radius + radius) continue;
                    near = nx >= 0 && ny >= 0 && nx < w && ny < h && Layer[ny * w + nx] != 0;
                }
            if (near) Grown[y * w + x] = mark;
        }
    std::memcpy(Layer, Grown, sizeof Layer);
}

// The largest rendering of the text that fits w x h, sized by the font first
// and then shrunk by the nearest pixel.
bool RenderFitted(const char* utf8, int w, int h, int bold) {
    int size = h;
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (!RenderTextInk(utf8, size, bold, &Ink)) return false;
        if (Ink.width <= w && Ink.height <= h) return true;
        float fx = static_cast<float>(w) / Ink.width, fy = static_cast<float>(h) / Ink.height;
        int next = static_cast<int>(size * (fx < fy ? fx : fy));
        if (next >= size) next = size - 1;
        if (next < 6) break;
        size = next;
    }
    return Ink.width > 0;
}

}  // namespace

bool PaintLettering(SDL_Surface* canvas, int x, int y, int w, int h, const char* utf8, const LetterStyle& s) {
    if (w <= 0 || h <= 0 || w > BOX_MAX_W || h > BOX_MAX_H) return false;
    int pad = s.rimWidth + s.outlineWidth;
    int arch = s.letters > 0 ? s.arch : 0;
    int innerW = w - 2 * pad - s.shadowOffset, innerH = h - 2 * pad - s.shadowOffset - arch;
    if (innerW < 4 || innerH < 4 || !RenderFitted(utf8, innerW, innerH, s.bold)) return false;
    int inkW = Ink.width < innerW ? Ink.width : innerW, inkH = Ink.height < innerH ? Ink.height : innerH;
    int left = pad + (innerW - inkW) / 2, top = pad + arch + (innerH - inkH) / 2;
    std::memset(Layer, 0, sizeof Layer);
    for (int px = 0; px < inkW; ++px) {
        int lift = 0;
        if (arch > 0) {
            int letter = px * s.letters / inkW;
            lift = static_cast<int>(arch * std::sin(3.14159265f * (letter + 0.5f) / s.letters) + 0.5f);
        }
        for (int py = 0; py < inkH; ++py)
            if (Ink.bits[(py * Ink.height / inkH) * TEXT_INK_WIDTH + px * Ink.width / inkW])
                Layer[(top + py - lift) * w + left + px] = 1;
    }
    if (s.rimWidth > 0) Grow(w, h, s.rimWidth, 2);
    if (s.outlineWidth > 0) Grow(w, h, s.outlineWidth, 3);
    if (s.shadowOffset > 0)
        for (int py = 0; py < h; ++py)
            for (int px = 0; px < w; ++px)
                if (Layer[py * w + px] != 0 && px + s.shadowOffset < w && py + s.shadowOffset < h &&
                    Layer[(py + s.shadowOffset) * w + px + s.shadowOffset] == 0)
                    PutPixel(canvas, x + px + s.shadowOffset, y + py + s.shadowOffset, s.shadow);
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            uint8_t v = Layer[py * w + px];
            if (v == 0) continue;
            int along = inkH > 1 ? (py - top + arch) * 100 / (inkH - 1 + arch) : 0;
            Rgb colour = v == 3 ? s.outline : v == 2 ? s.rim : MixColour(s.top, s.bottom, along < 0 ? 0 : along > 100 ? 100 : along);
            PutPixel(canvas, x + px, y + py, colour);
        }
    return true;
}
