// Placeholder art for the pickups (ITEM: kind k's frame f at (32k, 32f)), the
// status strip (ITF_01's band, marks, HP bar, slot frame, score plate) and the
// boss gauge (ITF_02), drawn where the game reads them.
#include <cstdlib>
#include <initializer_list>
#include <cstring>

#include "tools/datagen/art_paint.h"
#include "tools/datagen/datagen.h"

namespace {

constexpr Rgb WHITE = {250, 250, 240};
constexpr Rgb GOLD = {240, 200, 64};
constexpr Rgb GOLD_DARK = {150, 100, 20};

void FillDisc(SDL_Surface* canvas, int cx, int cy, int rx, int ry, Rgb colour) {
  if (rx < 1) rx = 1;
  for (int y = -ry; y <= ry; ++y)
    for (int x = -rx; x <= rx; ++x)
      if (x * x * ry * ry + y * y * rx * rx <= rx * rx * ry * ry) PutPixel(canvas, cx + x, cy + y, colour);
}

void DrawKey(SDL_Surface* canvas, int x, int y) {
  FillDisc(canvas, x + 10, y + 16, 6, 6, GOLD);
  FillDisc(canvas, x + 10, y + 16, 2, 2, KEY_MAGENTA);
  FillBox(canvas, x + 15, y + 14, 13, 4, GOLD);
  FillBox(canvas, x + 22, y + 18, 2, 5, GOLD);
  FillBox(canvas, x + 26, y + 18, 2, 4, GOLD);
}

// The strip draws the heart's first frame 9 px apart from 12 px into the
// cell, so it is a small 8 x 7 heart there (x 12..19, y 11..17, the place of
// the empty mark), with a dark rim and a free column between neighbours. The
// glint frames beat: the heart swells and settles back, shining.
constexpr const char* SMALL_HEART[7] = {".##..##.", "#@@##++#", "#@+++++#", "#++++++#", ".#++++#.", "..#++#..", "...##..."};

void DrawSmallHeart(SDL_Surface* canvas, int x, int y, int scale, Rgb body) {
  const Rgb rim = {120, 10, 40}, shine = {255, 200, 210};
  for (int row = 0; row < 7; ++row)
    for (int col = 0; col < 8; ++col) {
      char p = SMALL_HEART[row][col];
      if (p == '.') continue;
      FillBox(canvas, x + col * scale, y + row * scale, scale, scale, p == '#' ? rim : p == '@' ? shine : body);
    }
}

void DrawHeart(SDL_Surface* canvas, int x, int y, int frame) {
  const Rgb body = {236, 44, 70};
  // Frame 0 and the last frames: the small heart; in between, twice as big.
  static const int SCALES[12] = {1, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1};
  int scale = SCALES[frame % 12];
  if (scale == 1) DrawSmallHeart(canvas, x + 12, y + 11, 1, body);
  else DrawSmallHeart(canvas, x + 8, y + 7, 2, body);
}

void DrawHourglass(SDL_Surface* canvas, int x, int y) {
  const Rgb sand = {230, 190, 120}, wood = {120, 70, 30};
  FillBox(canvas, x + 7, y + 4, 18, 3, wood);
  FillBox(canvas, x + 7, y + 25, 18, 3, wood);
  for (int r = 0; r < 9; ++r) {
    FillBox(canvas, x + 9 + r, y + 7 + r, 14 - 2 * r > 0 ? 14 - 2 * r : 1, 1, sand);
    FillBox(canvas, x + 9 + r, y + 24 - r, 14 - 2 * r > 0 ? 14 - 2 * r : 1, 1, sand);
  }
}

// A small white cross that moves over the glint frames.
void DrawGlint(SDL_Surface* canvas, int x, int y, int frame) {
  const int gx = x + 8 + (frame * 3) % 16, gy = y + 8 + (frame * 5) % 12;
  FillBox(canvas, gx - 2, gy, 5, 1, WHITE);
  FillBox(canvas, gx, gy - 2, 1, 5, WHITE);
}

void DrawPickupCell(SDL_Surface* canvas, int kind, int frame) {
  const int x = 32 * kind, y = 32 * frame;
  FillBox(canvas, x, y, 32, 32, KEY_MAGENTA);
  switch (kind) {
  case 0: DrawKey(canvas, x, y); break;
  case 1: DrawHeart(canvas, x, y, frame); if (frame > 0) DrawGlint(canvas, x, y, frame); break;
  case 2:
  case 3:
    FillDisc(canvas, x + 16, y + 16, 10, 10, kind == 2 ? Rgb{60, 120, 250} : Rgb{170, 60, 220});
    FillDisc(canvas, x + 12, y + 12, 3, 3, Rgb{220, 230, 255});
    if (frame > 0) DrawGlint(canvas, x, y, frame);
    break;
  case 4: {
    // The medal turns: its width shrinks and grows over the eight frames.
    const int widths[8] = {11, 9, 6, 2, 1, 3, 7, 10};
    const int w = widths[frame % 8];
    FillDisc(canvas, x + 16, y + 16, w, 11, GOLD_DARK);
    FillDisc(canvas, x + 16, y + 16, w > 2 ? w - 2 : 1, 9, GOLD);
    break;
  }
  case 9: DrawHourglass(canvas, x, y); break;
  default: break;
  }
}

void DrawPickupSheet(SDL_Surface* canvas) {
  for (int kind : {0, 1, 2, 3, 4, 9})
    for (int frame = 0; frame < 12; ++frame) DrawPickupCell(canvas, kind, frame);
}

void DrawStripBand(SDL_Surface* canvas) {
  const Rgb back = {24, 28, 60}, edge = {150, 160, 220}, plate = {40, 48, 96};
  FillBox(canvas, 0, 0, 640, 40, back);
  FillBox(canvas, 0, 0, 640, 2, edge);
  FillBox(canvas, 0, 38, 640, 2, edge);
  // Left panel: hearts or the HP bar from x 52, magic around 205.
  FillBox(canvas, 50, 10, 120, 22, plate);
  FillBox(canvas, 180, 10, 50, 22, plate);
  const LetterStyle caption{Rgb{255, 240, 170}, Rgb{240, 170, 60}, Rgb{60, 30, 20}, Rgb{60, 30, 20}, Rgb{0, 0, 1}, 0, 1, 0, 1};
  PaintLettering(canvas, 3, 10, 46, 22, "LIFE", caption);
  DrawLabel(canvas, 182, 4, "MP", WHITE, 1);
  // The right panel's cut (232..407 of the band): medals, then the time.
  FillBox(canvas, 250, 10, 80, 22, plate);
  FillBox(canvas, 336, 10, 64, 22, plate);
  DrawLabel(canvas, 252, 4, "MEDAL", WHITE, 1);
  DrawLabel(canvas, 338, 4, "TIME", WHITE, 1);
  // The two-player band's right end: player 2's hearts or HP bar and magic.
  FillBox(canvas, 440, 10, 40, 22, plate);
  FillBox(canvas, 530, 10, 100, 22, plate);
  DrawLabel(canvas, 442, 4, "MP", WHITE, 1);
  DrawLabel(canvas, 600, 4, "2P", WHITE, 1);
}

void DrawStripPieces(SDL_Surface* canvas) {
  // The empty heart mark: the heart's shape, hollow and grey.
  FillBox(canvas, 256, 40, 8, 8, KEY_MAGENTA);
  for (int row = 0; row < 7; ++row)
    for (int col = 0; col < 8; ++col) {
      char p = SMALL_HEART[row][col];
      if (p != '.') PutPixel(canvas, 256 + col, 40 + row, p == '#' ? Rgb{150, 150, 170} : Rgb{50, 54, 80});
    }
  // The HP bar and its trail, 84 x 24 each.
  FillBox(canvas, 336, 40, 84, 48, KEY_MAGENTA);
  FillBox(canvas, 336, 44, 84, 16, Rgb{60, 210, 90});
  FillBox(canvas, 336, 44, 84, 3, Rgb{170, 250, 180});
  FillBox(canvas, 336, 68, 84, 16, Rgb{230, 120, 40});
  // The skill slot frame: the icon sits 12 px in.
  FillBox(canvas, 504, 40, 56, 32, KEY_MAGENTA);
  OutlineBox(canvas, 514, 40, 36, 32, Rgb{200, 200, 230});
  OutlineBox(canvas, 515, 41, 34, 30, Rgb{80, 80, 120});
  // The score plate, drawn opaque.
  FillBox(canvas, 560, 40, 80, 32, AvoidKeys(Rgb{30, 30, 40}));
  OutlineBox(canvas, 560, 40, 80, 32, GOLD);
  const LetterStyle caption{Rgb{255, 240, 170}, Rgb{240, 170, 60}, Rgb{60, 30, 20}, Rgb{60, 30, 20}, Rgb{0, 0, 1}, 0, 1, 0, 1};
  PaintLettering(canvas, 562, 41, 34, 12, "SCORE", caption);
  // The separator between the panels and the skill slots.
  FillBox(canvas, 360, 88, 8, 32, KEY_MAGENTA);
  FillBox(canvas, 363, 88, 2, 32, Rgb{150, 160, 220});
}

void DrawBossGaugeArt(SDL_Surface* canvas) {
  FillBox(canvas, 480, 392, 96, 24, Rgb{80, 16, 24});
  OutlineBox(canvas, 480, 392, 96, 24, Rgb{230, 120, 120});
  FillBox(canvas, 480, 416, 40, 24, KEY_MAGENTA);
  const LetterStyle caption{Rgb{255, 236, 220}, Rgb{255, 140, 120}, Rgb{80, 10, 20}, Rgb{80, 10, 20}, Rgb{0, 0, 1}, 0, 1, 0, 1};
  PaintLettering(canvas, 480, 416, 40, 24, "BOSS", caption);
}

}  // namespace

void DrawPlayArt(SDL_Surface* canvas, const char* name) {
  if (std::strcmp(name, "ITEM") == 0) {
    DrawPickupSheet(canvas);
  } else if (std::strcmp(name, "ITF_01") == 0) {
    DrawStripBand(canvas);
    DrawStripPieces(canvas);
  } else if (std::strcmp(name, "ITF_02") == 0) {
    DrawBossGaugeArt(canvas);
  }
}
