// The front end's pictures: the title logo, the studio mark of the opening,
// the main-menu portrait, the menu frame's bands and screen titles, the tab
// labels and the editor's lock, each painted at the rectangle the game reads.
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "shell/graphics.h"
#include "tools/datagen/art_figures.h"
#include "tools/datagen/art_paint.h"

namespace {

const Rgb INK_DARK = {36, 20, 44};
const Rgb CREAM = {255, 248, 226};

const char* Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// A box with rounded corners of radius r (filled).
void FillRoundBox(SDL_Surface* c, int x, int y, int w, int h, int r, Rgb colour) {
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            int dx = px < r ? r - px : px >= w - r ? px - (w - r - 1) : 0;
            int dy = py < r ? r - py : py >= h - r ? py - (h - r - 1) : 0;
            if (dx * dx + dy * dy <= r * r) PutPixel(c, x + px, y + py, colour);
        }
}

// A magic block seen in three quarters: lit top, shaded side, a gem face.
void DrawGemBlock(SDL_Surface* c, float cx, float cy, float s, Rgb colour) {
    FillTriangle(c, cx - s, cy, cx, cy - s * 0.55f, cx + s, cy, ShadeColour(colour, 135));
    FillTriangle(c, cx - s, cy, cx, cy + s * 0.55f, cx + s, cy, ShadeColour(colour, 135));
    FillTriangle(c, cx - s, cy, cx, cy + s * 0.55f, cx - s, cy + s * 0.9f, colour);
    FillTriangle(c, cx, cy + s * 0.55f, cx - s, cy + s * 0.9f, cx, cy + s * 1.45f, colour);
    FillTriangle(c, cx + s, cy, cx, cy + s * 0.55f, cx + s, cy + s * 0.9f, ShadeColour(colour, 70));
    FillTriangle(c, cx, cy + s * 0.55f, cx + s, cy + s * 0.9f, cx, cy + s * 1.45f, ShadeColour(colour, 70));
    DrawStar(c, cx - s * 0.1f, cy - s * 0.05f, s * 0.35f, Rgb{255, 255, 240});
}

// A four-pointed sparkle with a dark edge, so it reads on any backdrop.
void DrawSparkle(SDL_Surface* c, float cx, float cy, float r, Rgb colour) {
    DrawStar(c, cx, cy, r + 1.5f, INK_DARK);
    DrawStar(c, cx, cy, r, colour);
    FillDisc(c, cx, cy, r * 0.18f + 0.5f, Rgb{255, 255, 255});
}

// ---- Title (TIT_01, 640 x 192 drawn over the scrolling tiles) --------------------

void PaintTitlePicture(SDL_Surface* c) {
    FillBox(c, 0, 0, c->w, c->h, KEY_MAGENTA);
    // A ribbon under the name carries the reading in Latin letters.
    int rx = 196, ry = 138, rw = 248, rh = 30;
    FillTriangle(c, rx - 22.0f, ry + 4.0f, rx + 4.0f, ry + 4.0f, rx + 4.0f, ry + rh + 4.0f, Rgb{120, 40, 80});
    FillTriangle(c, rx - 22.0f, ry + rh + 4.0f, rx - 10.0f, ry + rh / 2 + 4.0f, rx + 4.0f, ry + rh + 4.0f, Rgb{120, 40, 80});
    FillTriangle(c, rx + rw + 22.0f, ry + 4.0f, rx + rw - 4.0f, ry + 4.0f, rx + rw - 4.0f, ry + rh + 4.0f, Rgb{120, 40, 80});
    FillTriangle(c, rx + rw + 22.0f, ry + rh + 4.0f, rx + rw + 10.0f, ry + rh / 2 + 4.0f, rx + rw - 4.0f, ry + rh + 4.0f, Rgb{120, 40, 80});
    FillRoundBox(c, rx - 2, ry - 2, rw + 4, rh + 4, 6, INK_DARK);
    FillRoundBox(c, rx, ry, rw, rh, 5, Rgb{200, 70, 110});
    FillBox(c, rx + 4, ry + 2, rw - 8, 2, Rgb{240, 140, 170});
    FillBox(c, rx + 4, ry + rh - 3, rw - 8, 1, Rgb{140, 40, 80});
    LetterStyle latin{CREAM, Rgb{255, 220, 150}, Rgb{120, 30, 70}, Rgb{120, 30, 70}, Rgb{0, 0, 1}, 0, 1, 0, 0};
    PaintLettering(c, rx + 10, ry + 3, rw - 20, rh - 6, "MELLOW BRIGHT", latin);
    // The name: gold to rose, a white rim, a deep plum outline and shadow.
    LetterStyle name{Rgb{255, 244, 150}, Rgb{255, 120, 160}, Rgb{255, 255, 255}, Rgb{70, 20, 80}, Rgb{40, 12, 52},
                     3, 3, 5, 1, 7, 14};
    PaintLettering(c, 28, 4, 584, 138, Utf8(u8"メロウブライト"), name);
    // Blocks and sparkles round the name, as if she had just cast them.
    DrawGemBlock(c, 34, 40, 18, Rgb{250, 190, 60});
    DrawGemBlock(c, 606, 92, 15, Rgb{90, 210, 230});
    DrawGemBlock(c, 62, 118, 11, Rgb{245, 120, 190});
    OutlineInk(c, 0, 0, 640, 192, KEY_MAGENTA, INK_DARK);
    DrawSparkle(c, 586, 26, 9, Rgb{255, 250, 190});
    DrawSparkle(c, 612, 140, 6, Rgb{190, 240, 255});
    DrawSparkle(c, 16, 88, 6, Rgb{255, 210, 240});
    DrawSparkle(c, 470, 172, 5, Rgb{255, 250, 190});
    DrawSparkle(c, 170, 176, 4, Rgb{255, 250, 190});
}

// ---- Opening mark (TIT_02, 272 x 112) and the block wave's frames --------------

void PaintStudioMark(SDL_Surface* c) {
    FillBox(c, 0, 0, 272, 112, KEY_MAGENTA);
    // A crescent moon cradling a small glowing block.
    Rgb moon = {255, 226, 140};
    FillDisc(c, 48, 56, 40, moon);
    FillDisc(c, 66, 44, 34, KEY_MAGENTA);
    FillRing(c, 48, 56, 40, 2, Rgb{255, 246, 200});
    DrawGemBlock(c, 60, 56, 16, Rgb{120, 200, 255});
    DrawSparkle(c, 86, 20, 6, Rgb{255, 250, 220});
    DrawSparkle(c, 20, 18, 4, Rgb{255, 250, 220});
    LetterStyle jp{CREAM, Rgb{255, 214, 140}, Rgb{120, 70, 30}, Rgb{60, 30, 20}, Rgb{0, 0, 1}, 1, 1, 0, 1};
    PaintLettering(c, 100, 20, 168, 46, Utf8(u8"つきあかり工房"), jp);
    FillBox(c, 104, 70, 160, 2, Rgb{255, 214, 140});
    LetterStyle latin{Rgb{200, 220, 255}, Rgb{160, 190, 250}, Rgb{40, 50, 100}, Rgb{40, 50, 100}, Rgb{0, 0, 1}, 0, 1, 0, 0};
    PaintLettering(c, 100, 76, 168, 20, "TSUKIAKARI  WORKS", latin);
    OutlineInk(c, 0, 0, 100, 112, KEY_MAGENTA, Rgb{70, 50, 30});
}

// ---- Menu frame (ITF_02): bands, screen titles -----------------------------------

// The colour of each menu frame kind: stage select, shop, quest select,
// battle and endless, survival.
const Rgb FRAME_COLOURS[5] = {{60, 110, 200}, {60, 150, 90}, {170, 100, 50}, {180, 50, 70}, {120, 70, 170}};
const char8_t* const SCREEN_TITLES[5] = {u8"ステージセレクト", u8"アイテムショップ", u8"クエストセレクト",
                                         u8"バトル／エンドレス", u8"サバイバル"};

// 64 x 16, tiled along the top: a band that closes with a gold line.
void PaintHeaderPiece(SDL_Surface* c, int kind) {
    int x = 64 * kind, y = 288;
    Rgb base = FRAME_COLOURS[kind];
    FillGradient(c, x, y, 64, 13, ShadeColour(base, 55), ShadeColour(base, 90));
    for (int k = 0; k < 2; ++k) {  // a row of small diamonds, seamless every 32 px
        float cx = x + 16.0f + 32 * k, cy = y + 6.5f;
        FillTriangle(c, cx - 4, cy, cx, cy - 4, cx + 4, cy, ShadeColour(base, 120));
        FillTriangle(c, cx - 4, cy, cx, cy + 4, cx + 4, cy, ShadeColour(base, 120));
    }
    FillBox(c, x, y + 13, 64, 2, Rgb{236, 200, 110});
    FillBox(c, x, y + 15, 64, 1, Rgb{90, 60, 30});
}

// 64 x 48, tiled along the bottom: the tabs sit on it from 9 px down.
void PaintFooterPiece(SDL_Surface* c, int kind) {
    int x = 64 * kind, y = 304;
    Rgb base = FRAME_COLOURS[kind];
    FillBox(c, x, y, 64, 1, Rgb{90, 60, 30});
    FillBox(c, x, y + 1, 64, 2, Rgb{236, 200, 110});
    FillGradient(c, x, y + 3, 64, 45, ShadeColour(base, 80), ShadeColour(base, 35));
    for (int k = 0; k < 4; ++k) FillBox(c, x + 16 * k + 7, y + 44, 2, 2, ShadeColour(base, 60));
}

void PaintScreenTitle(SDL_Surface* c, int kind) {
    int x = 384, y = 184 + 24 * kind;
    Rgb base = FRAME_COLOURS[kind];
    FillBox(c, x, y, 128, 24, KEY_MAGENTA);
    FillRoundBox(c, x, y, 128, 24, 6, INK_DARK);
    FillRoundBox(c, x + 1, y + 1, 126, 22, 5, Rgb{236, 200, 110});
    FillRoundBox(c, x + 3, y + 3, 122, 18, 4, ShadeColour(base, 70));
    FillBox(c, x + 6, y + 4, 116, 1, ShadeColour(base, 110));
    LetterStyle s{Rgb{255, 255, 255}, Rgb{255, 236, 190}, INK_DARK, INK_DARK, INK_DARK, 0, 1, 0, 1};
    PaintLettering(c, x + 4, y + 3, 120, 18, Utf8(SCREEN_TITLES[kind]), s);
}

// ---- Result pieces (ITF_02): prize stamps, clear ranks, plates --------------------

const char8_t* const STAMP_WORDS[6] = {u8"ノーミス", u8"魔力温存", u8"メダル", u8"タイム", u8"エクセレント", u8"ナイトメア"};
const Rgb STAMP_INKS[6] = {{220, 40, 70}, {60, 110, 230}, {210, 150, 20}, {40, 160, 110}, {230, 90, 170}, {110, 50, 160}};

void DrawHeartShape(SDL_Surface* c, float cx, float cy, float s, Rgb colour) {
    FillDisc(c, cx - s * 0.5f, cy - s * 0.2f, s * 0.55f, colour);
    FillDisc(c, cx + s * 0.5f, cy - s * 0.2f, s * 0.55f, colour);
    FillTriangle(c, cx - s * 1.05f, cy, cx + s * 1.05f, cy, cx, cy + s * 1.1f, colour);
}

// A round seal pressed on the result: the award's sign inside a double ring,
// its name on a band below.
void PaintPrizeStamp(SDL_Surface* c, int k) {
    int x = 64 * k, y = 192;
    Rgb ink = STAMP_INKS[k], paper = {255, 246, 228};
    FillBox(c, x, y, 64, 72, KEY_MAGENTA);
    FillDisc(c, x + 32.0f, y + 28.0f, 27, ink);
    FillDisc(c, x + 32.0f, y + 28.0f, 24, paper);
    FillRing(c, x + 32.0f, y + 28.0f, 21, 2, ink);
    float cx = x + 32.0f, cy = y + 28.0f;
    switch (k) {
        case 0: DrawHeartShape(c, cx, cy - 2, 11, ink); break;
        case 1:
            FillDisc(c, cx, cy, 11, ink);
            FillDisc(c, cx - 4, cy - 4, 4, paper);
            break;
        case 2:
            FillDisc(c, cx, cy, 12, ink);
            FillRing(c, cx, cy, 9, 1.5f, paper);
            DrawStar(c, cx, cy, 6, paper);
            break;
        case 3:
            FillTriangle(c, cx - 9, cy - 12, cx + 9, cy - 12, cx, cy, ink);
            FillTriangle(c, cx - 9, cy + 12, cx + 9, cy + 12, cx, cy, ink);
            FillBox(c, x + 21, y + 14, 22, 3, ink);
            FillBox(c, x + 21, y + 39, 22, 3, ink);
            break;
        case 4:
            DrawStar(c, cx, cy, 15, ink);
            DrawStar(c, cx, cy, 6, paper);
            break;
        default:
            FillDisc(c, cx, cy, 12, ink);
            FillDisc(c, cx + 6, cy - 5, 11, paper);
            DrawStar(c, cx + 8, cy + 6, 3, ink);
            break;
    }
    FillRoundBox(c, x + 1, y + 52, 62, 19, 5, ink);
    FillRoundBox(c, x + 3, y + 54, 58, 15, 4, paper);
    LetterStyle s{ink, ShadeColour(ink, 80), ink, paper, paper, 0, 0, 0, 1};
    PaintLettering(c, x + 4, y + 55, 56, 13, Utf8(STAMP_WORDS[k]), s);
    OutlineInk(c, x, y, 64, 72, KEY_MAGENTA, INK_DARK);
}

// Clear ranks E to SSS: bronze to gold to rainbow-pink letters on a plaque.
void PaintRank(SDL_Surface* c, int r) {
    static const char8_t* const RANKS[8] = {u8"Ｅ", u8"Ｄ", u8"Ｃ", u8"Ｂ", u8"Ａ", u8"Ｓ", u8"ＳＳ", u8"ＳＳＳ"};
    static const Rgb TOPS[8] = {{200, 200, 210}, {190, 230, 190}, {170, 220, 255}, {200, 180, 255}, {255, 200, 120},
                                {255, 240, 120}, {255, 250, 170}, {255, 220, 250}};
    static const Rgb BOTTOMS[8] = {{120, 120, 140}, {60, 170, 80}, {50, 130, 230}, {130, 80, 220}, {240, 120, 40},
                                   {240, 170, 30}, {250, 130, 60}, {230, 80, 200}};
    int x = 544, y = 32 * (r + 1);
    FillBox(c, x, y, 80, 32, KEY_MAGENTA);
    LetterStyle s{TOPS[r], BOTTOMS[r], Rgb{255, 255, 255}, INK_DARK, INK_DARK, 1, 2, 2, 1};
    PaintLettering(c, x, y, 80, 32, Utf8(RANKS[r]), s);
    if (r >= 5) DrawSparkle(c, x + 74.0f, y + 6.0f, 4, Rgb{255, 255, 220});
}

// The award marks of the stage list (menu sprites 0..5, 16 x 16, six frames
// down from y 376): the award's sign in its stamp colour; the middle frames
// twinkle, the first and last (held long) rest.
void PaintAwardMarks(SDL_Surface* c) {
    for (int k = 0; k < 6; ++k)
        for (int f = 0; f < 6; ++f) {
            int x = 288 + 16 * k, y = 376 + 16 * f;
            float cx = x + 8.0f, cy = y + 8.0f;
            Rgb ink = STAMP_INKS[k], lite = MixColour(ink, Rgb{255, 255, 255}, 55);
            FillBox(c, x, y, 16, 16, KEY_MAGENTA);
            switch (k) {
                case 0: DrawHeartShape(c, cx, cy - 1, 5, lite); break;
                case 1: FillDisc(c, cx, cy, 5.5f, lite); FillDisc(c, cx - 2, cy - 2, 1.5f, Rgb{255, 255, 255}); break;
                case 2: FillDisc(c, cx, cy, 6, Rgb{250, 200, 60}); FillRing(c, cx, cy, 4, 1, Rgb{200, 140, 20}); break;
                case 3:
                    FillTriangle(c, cx - 5, cy - 6, cx + 5, cy - 6, cx, cy, lite);
                    FillTriangle(c, cx - 5, cy + 6, cx + 5, cy + 6, cx, cy, lite);
                    break;
                case 4: DrawStar(c, cx, cy, 7, lite); FillDisc(c, cx, cy, 2, lite); break;
                default: FillDisc(c, cx, cy, 6, lite); FillDisc(c, cx + 3, cy - 2, 5, KEY_MAGENTA); break;
            }
            OutlineInk(c, x, y, 16, 16, KEY_MAGENTA, INK_DARK);
            if (f >= 1 && f <= 4) {
                float r = 2.0f + 2.5f * std::sin(3.14159265f * f / 5.0f);
                DrawStar(c, x + 4.0f + 2 * f, y + 4.0f, r, Rgb{255, 255, 235});
            }
        }
}

// The list plates: a wooden board with rounded ends, text is drawn over it.
void PaintListPlate(SDL_Surface* c, int x, int y, int w, int h, Rgb wood) {
    FillBox(c, x, y, w, h, KEY_MAGENTA);
    FillRoundBox(c, x, y, w, h, 8, INK_DARK);
    FillRoundBox(c, x + 1, y + 1, w - 2, h - 2, 7, Rgb{236, 200, 110});
    FillRoundBox(c, x + 3, y + 3, w - 6, h - 6, 5, wood);
    FillGradient(c, x + 6, y + 4, w - 12, h / 2 - 4, MixColour(wood, Rgb{255, 255, 255}, 30), wood);
    for (int k = 0; k < 3; ++k) FillBox(c, x + 14 + (w - 28) * k / 2, y + h - 8, 10, 1, ShadeColour(wood, 85));
}

// The random battle stage: a card with a question mark.
void PaintRandomStage(SDL_Surface* c) {
    int x = 192, y = 96;
    FillBox(c, x, y, 48, 64, KEY_MAGENTA);
    FillRoundBox(c, x + 2, y + 2, 44, 60, 6, INK_DARK);
    FillRoundBox(c, x + 3, y + 3, 42, 58, 5, Rgb{236, 200, 110});
    FillGradient(c, x + 6, y + 6, 36, 52, Rgb{80, 90, 180}, Rgb{40, 40, 100});
    LetterStyle s{Rgb{255, 255, 200}, Rgb{255, 190, 80}, INK_DARK, INK_DARK, INK_DARK, 0, 1, 1, 1};
    PaintLettering(c, x + 8, y + 10, 32, 44, Utf8(u8"？"), s);
}

// The stage list's label, drawn on each plate before the stage number.
void PaintStageLabel(SDL_Surface* c) {
    FillBox(c, 320, 128, 64, 24, KEY_MAGENTA);
    LetterStyle s{Rgb{120, 60, 20}, Rgb{85, 39, 10}, Rgb{255, 236, 190}, Rgb{255, 236, 190}, INK_DARK, 0, 1, 0, 1};
    PaintLettering(c, 320, 128, 64, 24, Utf8(u8"ステージ"), s);
}

// ---- The stage select's side pieces (ITF_02, x 384..472, y 352..480) ------------

// An award not won yet: an empty grey socket where its mark would sit.
void PaintAwardSocket(SDL_Surface* c) {
    int x = 384, y = 352;
    FillBox(c, x, y, 16, 16, KEY_MAGENTA);
    FillDisc(c, x + 7.5f, y + 7.5f, 6.5f, Rgb{70, 70, 80});
    FillDisc(c, x + 7.5f, y + 7.5f, 5, Rgb{140, 140, 150});
    FillDisc(c, x + 8.5f, y + 8.5f, 3.5f, Rgb{115, 115, 125});
    FillDisc(c, x + 5.5f, y + 5.5f, 1.2f, Rgb{190, 190, 200});
}

// The cleared mark: a bright wedge pointing into the plate (turned on the right).
void PaintClearMark(SDL_Surface* c) {
    int x = 400, y = 352;
    FillBox(c, x, y, 8, 16, KEY_MAGENTA);
    FillTriangle(c, x + 0.0f, y + 0.0f, x + 0.0f, y + 16.0f, x + 8.0f, y + 8.0f, INK_DARK);
    FillTriangle(c, x + 1.0f, y + 2.5f, x + 1.0f, y + 13.5f, x + 6.5f, y + 8.0f, Rgb{250, 150, 30});
    FillTriangle(c, x + 1.5f, y + 5.0f, x + 1.5f, y + 11.0f, x + 4.5f, y + 8.0f, Rgb{255, 240, 160});
}

// An unplayed stage: its map still rolled up, tied with a ribbon.
void PaintRolledMap(SDL_Surface* c) {
    int x = 416, y = 352;
    Rgb paper = {238, 214, 160}, shade = {196, 160, 100}, roll = {214, 180, 120};
    FillBox(c, x, y, 48, 64, KEY_MAGENTA);
    FillBox(c, x + 9, y + 8, 30, 48, paper);
    for (int k = 0; k < 5; ++k) FillBox(c, x + 13, y + 16 + 8 * k, 22 - 6 * (k % 2), 2, shade);
    for (int end : {0, 1}) {  // the rolled ends top and bottom
        int ry = end == 0 ? y + 3 : y + 51;
        FillRoundBox(c, x + 5, ry, 38, 10, 5, roll);
        FillBox(c, x + 8, ry + 2, 32, 2, paper);
        FillBox(c, x + 8, ry + 7, 32, 1, shade);
    }
    FillBox(c, x + 9, y + 29, 30, 6, Rgb{200, 50, 70});
    FillBox(c, x + 9, y + 30, 30, 1, Rgb{240, 110, 120});
    FillTriangle(c, x + 24.0f, y + 32.0f, x + 18.0f, y + 44.0f, x + 23.0f, y + 43.0f, Rgb{200, 50, 70});
    FillTriangle(c, x + 24.0f, y + 32.0f, x + 30.0f, y + 44.0f, x + 25.0f, y + 43.0f, Rgb{200, 50, 70});
    FillDisc(c, x + 24.0f, y + 32.0f, 3.5f, Rgb{170, 30, 50});
    OutlineInk(c, x, y, 48, 64, KEY_MAGENTA, INK_DARK);
}

// The difficulty names of the award overview and the excellent conditions'
// heading, 88 x 16 each, in the colours the game uses for them.
void PaintPanelLabels(SDL_Surface* c) {
    struct Label {
        int y;
        const char* text;
        Rgb top, bottom;
    };
    const Label labels[] = {{416, "NORMAL", {200, 250, 200}, {60, 170, 80}},
                            {432, "HARD", {255, 230, 170}, {240, 130, 40}},
                            {448, "VERY HARD", {255, 200, 200}, {210, 40, 60}},
                            {464, "EXCELLENT", {255, 220, 245}, {230, 90, 170}}};
    for (const Label& l : labels) {
        FillBox(c, 384, l.y, 88, 16, KEY_MAGENTA);
        LetterStyle s{l.top, l.bottom, INK_DARK, INK_DARK, INK_DARK, 0, 1, 0, 1};
        PaintLettering(c, 384, l.y, 88, 16, l.text, s);
    }
}

void PaintQuestDash(SDL_Surface* c) {
    FillBox(c, 288, 128, 24, 24, KEY_MAGENTA);
    FillBox(c, 291, 137, 18, 6, INK_DARK);
    FillBox(c, 292, 138, 16, 4, Rgb{255, 220, 96});
    FillBox(c, 292, 138, 16, 1, Rgb{255, 244, 190});
}

// ---- Tab labels (ITF_TAB) -----------------------------------------------------------

struct TabLabel {
    int x, y, kind;  // kind: colour of the frame the tab belongs to
    const char8_t* text;
};

const TabLabel TAB_LABELS[] = {
    {0, 0, 0, u8"プレイヤー"},   {88, 0, 0, u8"ステージ"},    {176, 0, 0, u8"クエスト"},
    {264, 0, 0, u8"ゲーム設定"}, {352, 0, 2, u8"クエスト一覧"}, {0, 32, 3, u8"バトル"},
    {88, 32, 3, u8"エンドレス"}, {176, 32, 4, u8"サバイバル"},  {0, 64, 1, u8"カラー"},
    {88, 64, 1, u8"スキル"},     {176, 64, 1, u8"アクセサリ"}, {264, 64, 1, u8"アート"},
    {352, 64, 1, u8"スペシャル"},
};

void PaintTab(SDL_Surface* c, const TabLabel& t) {
    Rgb base = FRAME_COLOURS[t.kind];
    // A tab: rounded at the top, open at the bottom where it meets the band.
    FillRoundBox(c, t.x + 1, t.y + 1, 86, 38, 8, INK_DARK);
    FillRoundBox(c, t.x + 2, t.y + 2, 84, 36, 7, Rgb{236, 200, 110});
    FillRoundBox(c, t.x + 4, t.y + 4, 80, 34, 6, ShadeColour(base, 95));
    FillGradient(c, t.x + 5, t.y + 16, 78, 16, ShadeColour(base, 95), ShadeColour(base, 60));
    FillBox(c, t.x + 8, t.y + 5, 72, 2, ShadeColour(base, 135));
    FillBox(c, t.x, t.y + 32, 88, 8, KEY_MAGENTA);  // the part below the cell is not the tab's
    LetterStyle s{Rgb{255, 255, 255}, Rgb{255, 240, 200}, INK_DARK, INK_DARK, INK_DARK, 0, 1, 0, 1};
    PaintLettering(c, t.x + 6, t.y + 9, 76, 18, Utf8(t.text), s);
}

void PaintTabSheet(SDL_Surface* c) {
    FillBox(c, 0, 0, c->w, c->h, KEY_MAGENTA);
    for (const TabLabel& t : TAB_LABELS) PaintTab(c, t);
    // The row arrows: a gold wedge pointing left (the right one is drawn turned).
    FillTriangle(c, 454.0f, 1.0f, 454.0f, 23.0f, 441.0f, 12.0f, INK_DARK);
    FillTriangle(c, 453.0f, 3.0f, 453.0f, 21.0f, 443.0f, 12.0f, Rgb{250, 210, 80});
    FillTriangle(c, 453.0f, 6.0f, 453.0f, 12.0f, 447.0f, 12.0f, Rgb{255, 244, 180});
}

// ---- The editor's lock (ITF_S) ----------------------------------------------------

void PaintLockSheet(SDL_Surface* c) {
    FillBox(c, 0, 0, c->w, c->h, KEY_MAGENTA);
    int x = 64, y = 208;
    FillRing(c, x + 16.0f, y + 13.0f, 8, 3, Rgb{180, 184, 200});
    FillBox(c, x + 8, y + 13, 3, 4, Rgb{180, 184, 200});
    FillBox(c, x + 21, y + 13, 3, 4, Rgb{180, 184, 200});
    DrawBevelBox(c, x + 6, y + 15, 20, 14, Rgb{210, 170, 60});
    FillDisc(c, x + 16.0f, y + 20.5f, 2.5f, INK_DARK);
    FillBox(c, x + 15, y + 21, 2, 5, INK_DARK);
    OutlineInk(c, x, y, 32, 32, KEY_MAGENTA, INK_DARK);
}

}  // namespace

bool HasMenuArt(const char* name) {
    for (const char* n : {"TIT_01", "TIT_02", "ITF_03", "ITF_TAB", "ITF_S", "ITF_02", "CSR_01"})
        if (std::strcmp(name, n) == 0) return true;
    return false;
}

void PaintMenuArt(SDL_Surface* canvas, const char* name) {
    if (std::strcmp(name, "TIT_01") == 0) PaintTitlePicture(canvas);
    if (std::strcmp(name, "TIT_02") == 0) {
        // Clear all but the block wave's frames (a row of 32 x 32 from x 288).
        FillBox(canvas, 272, 0, 16, 32, KEY_MAGENTA);
        FillBox(canvas, 512, 0, canvas->w - 512, 32, KEY_MAGENTA);
        FillBox(canvas, 272, 32, canvas->w - 272, canvas->h - 32, KEY_MAGENTA);
        FillBox(canvas, 0, 112, 272, canvas->h - 112, KEY_MAGENTA);
        PaintStudioMark(canvas);
    }
    if (std::strcmp(name, "ITF_03") == 0) {
        FillBox(canvas, 0, 0, canvas->w, canvas->h, KEY_MAGENTA);
        // The menu shows rows 84 to 564: her head near the top, the window over her boots.
        PaintTallHeroine(canvas, "CHR_01", 0, 40, 320, 615);
    }
    if (std::strcmp(name, "ITF_TAB") == 0) PaintTabSheet(canvas);
    if (std::strcmp(name, "ITF_S") == 0) PaintLockSheet(canvas);
    if (std::strcmp(name, "CSR_01") == 0) PaintEditorMarks(canvas);
    if (std::strcmp(name, "ITF_02") == 0)
        for (int kind = 0; kind < 5; ++kind) {
            PaintHeaderPiece(canvas, kind);
            PaintFooterPiece(canvas, kind);
            PaintScreenTitle(canvas, kind);
        }
    if (std::strcmp(name, "ITF_02") == 0) {
        for (int k = 0; k < 6; ++k) PaintPrizeStamp(canvas, k);
        for (int r = 0; r < 8; ++r) PaintRank(canvas, r);
        PaintListPlate(canvas, 0, 0, 288, 40, Rgb{200, 150, 90});
        PaintListPlate(canvas, 0, 352, 288, 48, Rgb{110, 150, 200});
        PaintRandomStage(canvas);
        PaintQuestDash(canvas);
        PaintStageLabel(canvas);
        PaintAwardMarks(canvas);
        PaintAwardSocket(canvas);
        PaintClearMark(canvas);
        PaintRolledMap(canvas);
        PaintPanelLabels(canvas);
    }
}
