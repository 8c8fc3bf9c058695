// Every drawing path of the platform against recorded pictures: each scene is
// drawn on the headless back buffer and its hash compared with the one the
// straightforward per-pixel code produced, so faster paths stay pixel-exact.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/internal.h"
#include "platform/kit.h"
#include "platform/testing.h"

namespace {

uint32_t Scramble(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  return x ^ (x >> 16);
}

// A picture with ragged keyed (black) areas, a keyed hole and colours that
// reach both ends of each channel, drawn pixel by pixel into an empty graphic.
int MakeSprite(int width, int height, uint32_t seed) {
  int g = CreateEmptyGraphic(width, height);
  SetDrawTarget(g);
  SetBlendMode(BLEND_NONE, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint32_t r = Scramble(seed + static_cast<uint32_t>(y * width + x));
      int dx = 2 * x - width, dy = 2 * y - height;
      bool hole = dx * dx + dy * dy < width * height / 6;
      uint32_t colour = (r % 4 == 0 || hole) ? 0 : (r >> 8) & 0xFFFFFF;
      if (r % 7 == 1) colour = 0xFFFFFF;
      if (r % 11 == 2) colour = 0x000001;   // next to the key, never keyed
      DrawRectangle(x, y, x + 1, y + 1, colour, 1);
    }
  SetDrawTarget(DRAW_TARGET_BACK);
  return g;
}

uint64_t HashDrawTarget() {
  std::vector<uint32_t> pixels(SCREEN_WIDTH * SCREEN_HEIGHT);
  ReadDrawTargetPixels(pixels.data());
  uint64_t h = 1469598103934665603ull;
  for (uint32_t p : pixels)
    for (int b = 0; b < 4; ++b) {
      h ^= (p >> (8 * b)) & 0xFF;
      h *= 1099511628211ull;
    }
  return h;
}

struct Blend {
  int mode;
  int value;
};
const Blend Blends[] = {{BLEND_NONE, 0},    {BLEND_ALPHA, 1},  {BLEND_ALPHA, 77}, {BLEND_ALPHA, 128},
                        {BLEND_ALPHA, 254}, {BLEND_ALPHA, 255}, {BLEND_ADD, 1},    {BLEND_ADD, 100},
                        {BLEND_ADD, 255}};

class DrawEquivalenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EndKit();   // a kit of its own, as in a fresh process
    UseHeadlessPlatform(true);
    ASSERT_EQ(InitKit(), 0);
    SetTransparentColor(0, 0, 0);
    SetScalingFilter(0);
    odd = MakeSprite(37, 29, 1);
    even = MakeSprite(32, 32, 2);
    SetDrawTarget(DRAW_TARGET_BACK);
  }
  void TearDown() override { EndKit(); }
  // A backdrop that every blend shows differently on.
  void Backdrop() {
    SetBlendMode(BLEND_NONE, 0);
    ClearDrawTarget();
    for (int i = 0; i < 16; ++i)
      DrawRectangle(i * 40, 0, i * 40 + 40, 480, Scramble(static_cast<uint32_t>(i)) & 0xFFFFFF, 1);
    DrawRectangle(0, 200, 640, 260, 0xFFFFFF, 1);
  }
  int odd = 0, even = 0;
};

// The hashes each scene drew with the reference code, in both filters.
struct Scene {
  const char* name;
  void (*draw)(int odd, int even);
  uint64_t nearest;
  uint64_t bilinear;
};

void DrawUnscaled(int odd, int even) {
  int x = -20;
  for (const Blend& b : Blends) {
    SetBlendMode(b.mode, b.value);
    DrawGraphic(x, -7, odd, 1);
    DrawGraphic(x + 30, 40, odd, 0);
    DrawGraphic(x + 5, 470, even, 1);
    DrawGraphicPart(x, 100, 3, 2, 30, 25, odd, 1, 0);
    DrawGraphicPart(x, 140, 3, 2, 30, 25, odd, 1, 1);
    DrawGraphicPart(x + 10, 180, -5, -3, 50, 40, odd, 0, 1);   // beyond the picture on every side
    DrawGraphicPart(x, 300, 0, 0, 32, 32, even, 0, 1);
    DrawGraphicRotated(x + 16, 380, 1.0, 0.0, even, 1, 1);   // upright, full size: the exact copy
    x += 71;
  }
  SetBlendMode(BLEND_ALPHA, 0);   // draws nothing
  DrawGraphic(300, 300, odd, 0);
}

void DrawStretched(int odd, int even) {
  int x = -10;
  for (const Blend& b : Blends) {
    SetBlendMode(b.mode, b.value);
    DrawGraphicStretched(x, 0, x + 60, 75, odd, 1);
    DrawGraphicStretched(x + 60, 80, x, 100, odd, 0);   // mirrored, squashed
    DrawGraphicStretched(x, 190, x + 13, 150, even, 1);   // mirrored upside down, shrunk
    DrawGraphicStretched(x, 200, x + 37, 229, odd, 1);    // its own size
    DrawGraphicStretched(x + 37, 240, x, 269, odd, 1);    // its own size, mirrored
    DrawGraphicStretched(x - 5, 280, x + 90, 470, even, 1);
    x += 72;
  }
}

void DrawRotated(int odd, int even) {
  const double angles[] = {0.0, 0.3, 1.5707963267948966, 3.141592653589793, 2.5, -1.0, 7.0};
  const double scales[] = {0.5, 1.0, 1.7};
  int n = 0;
  for (const Blend& b : Blends) {
    SetBlendMode(b.mode, b.value);
    for (double angle : angles)
      for (double scale : scales) {
        int cx = (n * 53) % 700 - 30, cy = (n * 97) % 520 - 20;
        DrawGraphicRotated(cx, cy, scale, angle, n % 2 == 0 ? odd : even, n % 3 != 0, n % 5 == 0);
        ++n;
      }
  }
  SetBlendMode(BLEND_NONE, 0);
  DrawGraphicRotated(320, 240, 3.0, 0.7, odd, 1, 0);
}

void DrawSubGraphics(int odd, int even) {
  // A row of tiles cut from the screen itself, turned and drawn back, as a wipe does.
  int screen = CreateEmptyGraphic(640, 480);
  SetDrawTarget(screen);
  DrawGraphicStretched(0, 0, 640, 480, odd, 0);
  SetDrawTarget(DRAW_TARGET_BACK);
  for (int i = 0; i < 48; ++i) {
    int tile = MakeSubGraphic((i % 8) * 80, (i / 8) * 80, 80, 80, screen);
    SetBlendMode(i % 3 == 0 ? BLEND_ALPHA : BLEND_NONE, 200);
    DrawGraphicRotated((i % 8) * 80 + 40, (i / 8) * 80 + 40, 1.0 - i / 60.0, i * 0.13, tile, 0, 0);
    DeleteGraphic(tile);
  }
  int part = MakeSubGraphic(5, 4, 20, 18, even);
  int partOfPart = MakeSubGraphic(-3, 2, 10, 40, part);
  SetBlendMode(BLEND_ADD, 90);
  DrawGraphic(600, 10, part, 1);
  DrawGraphicStretched(500, 300, 560, 420, partOfPart, 1);
  // A copy of the screen drawn so far, drawn back onto it.
  int copy = CreateEmptyGraphic(100, 100);
  CopyScreenToGraphic(250, 150, 350, 250, copy);
  SetBlendMode(BLEND_ALPHA, 128);
  DrawGraphic(270, 170, copy, 1);
}

void DrawShapesAndText(int, int) {
  int n = 0;
  for (const Blend& b : Blends) {
    SetBlendMode(b.mode, b.value);
    uint32_t colour = Scramble(static_cast<uint32_t>(n + 100)) & 0xFFFFFF;
    DrawRectangle(n * 70 - 10, 10, n * 70 + 50, 60, colour, 1);
    DrawRectangle(n * 70 + 50, 120, n * 70, 70, colour, 0);
    DrawRectangle(n * 70, 130, n * 70 + 2, 140, colour, 0);
    DrawLineSegment(n * 70, 150, n * 70 + 60, 190, colour);
    DrawLineSegment(n * 70 + 60, 190, n * 70 - 700, 150, colour);
    SetDefaultFontSize(12 + 2 * n);
    DrawTextString(n * 70 - 5, 300 + n * 18, "Stage 01 \x83X\x83" "e\x81[\x83W", colour, 0);
    DrawFormattedText(n * 70, 200 + n * 10, colour, "%d%%", n * 11);
    ++n;
  }
}

const Scene Scenes[] = {
    {"unscaled", DrawUnscaled, 2242037453804588154ull, 2242037453804588154ull},
    {"stretched", DrawStretched, 3208046847163964925ull, 9445628604936199490ull},
    {"rotated", DrawRotated, 14052729467548185031ull, 7859213817553132060ull},
    {"sub-graphics", DrawSubGraphics, 698272032858115497ull, 8714612776142641623ull},
    {"shapes and text", DrawShapesAndText, 4253239178516809153ull, 4253239178516809153ull},
};

TEST_F(DrawEquivalenceTest, EveryPathDrawsTheRecordedPicture) {
  for (const Scene& scene : Scenes)
    for (int filter = 0; filter < 2; ++filter) {
      SetScalingFilter(filter);
      Backdrop();
      scene.draw(odd, even);
      EXPECT_EQ(HashDrawTarget(), filter == 0 ? scene.nearest : scene.bilinear)
          << scene.name << (filter == 0 ? ", nearest" : ", bilinear");
    }
}

TEST_F(DrawEquivalenceTest, DrawingIntoAGraphicMatchesTheScreen) {
  // The same scene drawn into an empty graphic (another stride) and shown unscaled.
  int canvas = CreateEmptyGraphic(700, 500);
  for (const Scene& scene : Scenes) {
    if (scene.draw == DrawSubGraphics) continue;   // it picks its own targets
    SetScalingFilter(1);
    Backdrop();
    scene.draw(odd, even);
    uint64_t onScreen = HashDrawTarget();
    Backdrop();
    SetDrawTarget(canvas);
    SetBlendMode(BLEND_NONE, 0);
    ClearDrawTarget();
    SetDrawTarget(DRAW_TARGET_BACK);
    CopyScreenToGraphic(0, 0, 640, 480, canvas);
    SetDrawTarget(canvas);
    scene.draw(odd, even);
    SetDrawTarget(DRAW_TARGET_BACK);
    SetBlendMode(BLEND_NONE, 0);
    DrawGraphic(0, 0, canvas, 0);
    EXPECT_EQ(HashDrawTarget(), onScreen) << scene.name;
  }
}

}  // namespace

// ---- The fast paths against the plain per-pixel code ---------------------------------------

namespace {

// Key at both ends of every row, single pixels and runs of every length between.
int MakeRunsPicture(int width, int height) {
  int g = CreateEmptyGraphic(width, height);
  SetDrawTarget(g);
  SetBlendMode(BLEND_NONE, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint32_t r = Scramble(static_cast<uint32_t>(y * 131 + x * 7));
      bool keyed = x == 0 || x == width - 1 || (r % 5) < static_cast<uint32_t>(1 + y % 3) || y == height / 2;
      DrawRectangle(x, y, x + 1, y + 1, keyed ? 0 : (r >> 8) | 0x010101, 1);
    }
  SetDrawTarget(DRAW_TARGET_BACK);
  return g;
}

class FastPathTest : public DrawEquivalenceTest {
 protected:
  void SetUp() override {
    DrawEquivalenceTest::SetUp();
    UseReferenceDrawing(false);
    UseWideVectors(true);
    pictures = {odd, even, MakeSprite(1, 9, 3), MakeSprite(9, 1, 4), MakeSprite(2, 2, 5), MakeSprite(3, 7, 6),
                MakeRunsPicture(41, 23), MakeRunsPicture(1, 5)};
  }
  void TearDown() override {
    UseReferenceDrawing(false);
    UseWideVectors(true);
    DrawEquivalenceTest::TearDown();
  }
  // The scene drawn by the plain code and by the fast paths (twice, so that
  // pictures have settled and their key runs are found) must match exactly,
  // with the eight-pixel AVX2 code and without it.
  void ExpectSameAsReference(const char* what, void (*scene)(const std::vector<int>&)) {
    for (int wide = 0; wide < 2; ++wide) {
      if (!UseWideVectors(wide != 0) && wide != 0) continue;   // no AVX2 on this processor
      ExpectSameAsReferenceNow(what, scene, wide != 0);
    }
    UseWideVectors(true);
  }
  void ExpectSameAsReferenceNow(const char* what, void (*scene)(const std::vector<int>&), bool wide) {
    for (int filter = 0; filter < 2; ++filter) {
      SetScalingFilter(filter);
      std::vector<uint32_t> reference(SCREEN_WIDTH * SCREEN_HEIGHT), fast(SCREEN_WIDTH * SCREEN_HEIGHT);
      UseReferenceDrawing(true);
      Backdrop();
      scene(pictures);
      ReadDrawTargetPixels(reference.data());
      UseReferenceDrawing(false);
      for (int pass = 0; pass < 2; ++pass) {
        Backdrop();
        scene(pictures);
      }
      ReadDrawTargetPixels(fast.data());
      size_t differ = 0;
      while (differ < fast.size() && fast[differ] == reference[differ]) ++differ;
      EXPECT_EQ(differ, fast.size()) << what << (filter ? ", bilinear" : ", nearest") << (wide ? ", AVX2" : "")
                                     << ": first difference at ("
                                     << differ % SCREEN_WIDTH << ", " << differ / SCREEN_WIDTH << ")";
    }
  }
  std::vector<int> pictures;
};

// Places that clip at every screen edge, and one inside.
struct Place {
  int x, y;
};
const Place Places[] = {{-3, 100}, {200, -2}, {637, 300}, {400, 477}, {-1, -1}, {639, 479}, {320, 240}};

void ForEachBlend(void (*draw)(const Blend&, int n)) {
  int n = 0;
  for (const Blend& b : Blends) {
    SetBlendMode(b.mode, b.value);
    draw(b, n++);
  }
  SetBlendMode(BLEND_ALPHA, 0);   // draws nothing
  draw(Blends[0], n);
  SetBlendMode(BLEND_NONE, 0);
}

// Fewer blends for scenes of many large draws: both ends of each mode and one between.
void ForEndBlends(void (*draw)(const Blend&, int n)) {
  const Blend ends[] = {{BLEND_NONE, 0}, {BLEND_ALPHA, 1}, {BLEND_ALPHA, 128}, {BLEND_ALPHA, 255}, {BLEND_ADD, 255}};
  int n = 0;
  for (const Blend& b : ends) {
    SetBlendMode(b.mode, b.value);
    draw(b, n++);
  }
  SetBlendMode(BLEND_NONE, 0);
}

const std::vector<int>* Pictures = nullptr;

TEST_F(FastPathTest, BlitsMatchThePlainCode) {
  Pictures = &pictures;
  ExpectSameAsReference("blits", [](const std::vector<int>& p) {
    Pictures = &p;
    ForEachBlend([](const Blend&, int n) {
      for (size_t i = 0; i < Pictures->size(); ++i) {
        int g = (*Pictures)[i], w = 0, h = 0;
        GetGraphicSize(g, &w, &h);
        for (const Place& at : Places) {
          int x = at.x < 0 ? at.x - w / 2 : at.x > 600 ? at.x - w / 2 : at.x + n * 3;
          int y = at.y < 0 ? at.y - h / 2 : at.y > 450 ? at.y - h / 2 : at.y + static_cast<int>(i) * 5;
          DrawGraphic(x, y, g, 1);
          DrawGraphicPart(x + 7, y + 3, 1, 0, w - 1, h, g, 1, 1);   // turned, one column in
          DrawGraphicPart(x + 2, y + 9, -2, -1, w + 4, h + 2, g, (n + static_cast<int>(i)) % 2, 1);
        }
      }
    });
  });
}

TEST_F(FastPathTest, TurnedDrawsMatchThePlainCode) {
  ExpectSameAsReference("turned", [](const std::vector<int>& p) {
    Pictures = &p;
    ForEachBlend([](const Blend&, int n) {
      const double pi = 3.141592653589793;
      const double angles[] = {0.0,          1e-7,          -1e-7,          pi / 2,     pi / 2 + 1e-6, pi / 2 - 1e-6,
                               pi,           pi + 1e-6,     3 * pi / 2,     3 * pi / 2 - 1e-6, 0.3, 2.5};
      const double scales[] = {0.45, 1.0, 1.0000001, 2.3};
      int k = 0;
      for (size_t i = 0; i < Pictures->size(); ++i)
        for (double angle : angles)
          for (double scale : scales) {
            const Place& at = Places[(k + n) % 7];
            DrawGraphicRotated(at.x + (k * 13) % 40 - 20, at.y + (k * 7) % 30 - 15, scale, angle, (*Pictures)[i],
                               (k + n) % 3 != 0, k % 2);
            ++k;
          }
    });
  });
}

TEST_F(FastPathTest, StretchedDrawsMatchThePlainCode) {
  ExpectSameAsReference("stretched", [](const std::vector<int>& p) {
    Pictures = &p;
    ForEachBlend([](const Blend&, int n) {
      struct Box {
        int dx1, dy1, dx2, dy2;
      };
      const Box boxes[] = {{0, 0, 13, 7}, {0, 0, 90, 61}, {30, 0, 0, 25}, {0, 40, 45, 0}, {0, 0, 1, 33}, {0, 0, 50, 1}};
      int k = 0;
      for (size_t i = 0; i < Pictures->size(); ++i)
        for (const Box& b : boxes) {
          const Place& at = Places[(k + n) % 7];
          int x = at.x - (at.x > 600 ? 30 : 0), y = at.y - (at.y > 450 ? 20 : 0);
          DrawGraphicStretched(x + b.dx1, y + b.dy1, x + b.dx2, y + b.dy2, (*Pictures)[i], (k + n) % 4 != 0);
          ++k;
        }
    });
  });
}

}  // namespace

namespace {

// Turned draws whose rows are found four at a time: tiny scales (steps near and
// past what the four-row code takes), huge ones, centres far off every edge,
// rows of one pixel. Both ways find the same rows: they count the same pixels.
void DrawExtremeTurns(const std::vector<int>& p) {
    Pictures = &p;
    ForEndBlends([](const Blend&, int n) {
      struct Case {
        int x, y;
        double scale, angle;
      };
      const Case cases[] = {
          {320, 240, 1e-9, 0.4},       {100, 50, 1e-6, 0.0},        {600, 400, 0.002, 1.2},
          {200, 100, 5e-10, 2.6},      {201, 101, 9.4e-10, 0.8},
          {-900, 240, 30.0, 0.3},      {320, 1500, 40.0, 2.0},      {1700, -800, 60.0, 4.0},
          {320, 240, 25.0, 1.5707963267948966}, {5, 475, 13.0, 3.141592653589793}, {320, 240, 0.05, -2.2},
          {-2000000000, 240, 1e9, 0.7},
      };
      int k = 0;
      for (const Case& c : cases) {   // each case with another picture at each blend
        if (c.scale > 20 && n > 1) continue;   // screenfuls: two blends are enough
        DrawGraphicRotated(c.x + n, c.y, c.scale, c.angle + 0.01 * n, (*Pictures)[(k + n) % Pictures->size()],
                           (k + n) % 3 != 0, k % 2);
        ++k;
      }
      // Steps of 49, 103 and -107, the picture's right edge some 450 pixels in:
      // row ends fall on multiples of the step (360 to 512 of them) where 1 / step errs low.
      const double steps[] = {49, 103, -107};
      for (int i = 0; i < 3 && n <= 1; ++i) {
        const int picture = (*Pictures)[(n + i) % Pictures->size()];
        int w = 0, h = 0;
        GetGraphicSize(picture, &w, &h);
        const double scale = 65536.0 / std::fabs(steps[i]);
        DrawGraphicRotated(static_cast<int>(450 - w * scale / 2), 240, scale, steps[i] < 0 ? 3.1 : 0.03, picture,
                           (n + i) % 2, i % 2);
      }
      // Row starts at exact halves of a step, on a picture without the key at its centre.
      const int blended = Pictures->back();
      if (n > 1) return;
      DrawGraphicRotated(257 + n, 240, 65536.0, 0.0, blended, 1, 0);
      DrawGraphicRotated(320, 100 + n, 65536.0, 0.0, blended, 0, 1);
    });
}

TEST_F(FastPathTest, TurnedDrawsAtExtremeScalesMatchThePlainCode) {
  // Every texel of its own colour: a sample moved by one step draws another colour.
  const int shades = CreateEmptyGraphic(6, 6);
  SetDrawTarget(shades);
  for (int i = 0; i < 36; ++i) DrawRectangle(i % 6, i / 6, i % 6 + 1, i / 6 + 1, 0x102030u * (i + 1), 1);
  SetDrawTarget(DRAW_TARGET_BACK);
  pictures.push_back(shades);
  ExpectSameAsReference("turned, extreme", DrawExtremeTurns);
  if (!UseWideVectors(true)) return;   // no AVX2 on this processor
  for (int filter = 0; filter < 2; ++filter) {
    SetScalingFilter(filter);
    uint64_t counted[2];
    for (int wide = 0; wide < 2; ++wide) {
      UseWideVectors(wide != 0);
      const uint64_t before = GetDrawnPixelCount();
      DrawExtremeTurns(pictures);
      counted[wide] = GetDrawnPixelCount() - before;
    }
    EXPECT_EQ(counted[1], counted[0]) << (filter ? "bilinear" : "nearest");
  }
}

// Stretched draws wide enough for eight-pixel groups, enlarged and shrunk,
// mirrored, clipped at the left and right edges.
TEST_F(FastPathTest, WideStretchedDrawsMatchThePlainCode) {
  ExpectSameAsReference("stretched, wide", [](const std::vector<int>& p) {
    Pictures = &p;
    ForEndBlends([](const Blend&, int n) {
      struct Box {
        int x1, y1, x2, y2;
      };
      const Box boxes[] = {{-37, 10, 203, 170}, {640 + 41, 200, 450, 330}, {100, 300, 117, 460},
                           {300, 479, 640, 330}, {-5, 400, 6, 470},       {250, 20, 261, 0}};
      for (size_t i = 0; i < Pictures->size(); ++i)
        for (const Box& b : boxes)
          DrawGraphicStretched(b.x1 + n, b.y1 + static_cast<int>(i), b.x2 + n, b.y2, (*Pictures)[i],
                               (n + static_cast<int>(i)) % 3 != 0);
    });
  });
}

}  // namespace

namespace {

// Every pair of filter weights with every pattern of keyed texels: a 2 x 2
// picture enlarged to 512 x 512 samples between its texels at all 256 x 256
// weights in the middle of the box, which alone is drawn, into a graphic of
// that size. Partly keyed samples are weighed, divided and blended exactly as
// the plain code does.
TEST_F(FastPathTest, PartlyKeyedSamplesAtEveryWeightMatchThePlainCode) {
  SetScalingFilter(1);
  // The second set's channels hold means whose float estimate overshoots, with texel 2 or 3 keyed.
  const uint32_t colourSets[2][4] = {{0xFFFFFF, 0x010101, 0x80FF01, 0xFE00FE}, {0xE5FAFE, 0xAEA0E9, 0x1438A7, 0x36227B}};
  const Blend blends[] = {{BLEND_NONE, 0}, {BLEND_ALPHA, 100}, {BLEND_ADD, 200}};
  const int picture = CreateEmptyGraphic(2, 2), canvas = CreateEmptyGraphic(256, 256);
  std::vector<uint32_t> reference(SCREEN_WIDTH * SCREEN_HEIGHT), fast(SCREEN_WIDTH * SCREEN_HEIGHT);
  for (int keys = 0; keys < 16; ++keys)
    for (const auto& colours : colourSets) {
      SetDrawTarget(picture);
      SetBlendMode(BLEND_NONE, 0);
      for (int i = 0; i < 4; ++i) DrawRectangle(i % 2, i / 2, i % 2 + 1, i / 2 + 1, keys >> i & 1 ? 0 : colours[i], 1);
      SetDrawTarget(DRAW_TARGET_BACK);
      for (const Blend& b : blends) {
        for (int pass = 0; pass < 2; ++pass) {
          UseReferenceDrawing(pass == 0);
          SetDrawTarget(canvas);
          Backdrop();
          SetBlendMode(b.mode, b.value);
          DrawGraphicStretched(-128, -128, 384, 384, picture, 1);
          SetDrawTarget(DRAW_TARGET_BACK);
          Backdrop();
          SetBlendMode(b.mode, b.value);
          DrawGraphic(0, 0, canvas, 0);
          DrawGraphicRotated(448, 128, 128.0, 0.0001, picture, 1, 0);   // the turned rows' weights
          ReadDrawTargetPixels(pass == 0 ? reference.data() : fast.data());
          UseReferenceDrawing(false);
        }
        size_t differ = 0;
        while (differ < fast.size() && fast[differ] == reference[differ]) ++differ;
        ASSERT_EQ(differ, fast.size()) << "keyed texels " << keys << ", blend " << b.mode << " " << b.value
                                       << ": first difference at (" << differ % SCREEN_WIDTH << ", "
                                       << differ / SCREEN_WIDTH << ")";
      }
    }
}

}  // namespace

namespace {

// A box given right to left or bottom to top draws the picture's mirror image:
// pixel for pixel the flip of the same box given the usual way.
TEST_F(DrawEquivalenceTest, MirroredStretchedDrawsAreExactFlips) {
  struct Size {
    int w, h;
  };
  const Size sizes[] = {{113, 71}, {23, 17}, {1, 40}, {40, 1}, {74, 58}};
  std::vector<uint32_t> pixels(SCREEN_WIDTH * SCREEN_HEIGHT);
  for (int filter = 0; filter < 2; ++filter)
    for (const Size& size : sizes)
      for (int flip = 1; flip < 4; ++flip) {   // 1 across, 2 down, 3 both
        SetScalingFilter(filter);
        SetBlendMode(BLEND_NONE, 0);
        ClearDrawTarget();
        DrawGraphicStretched(0, 0, size.w, size.h, odd, 0);
        const int x = 300, y = 200;
        if (flip & 1) {
          if (flip & 2) {
            DrawGraphicStretched(x + size.w, y + size.h, x, y, odd, 0);
          } else {
            DrawGraphicStretched(x + size.w, y, x, y + size.h, odd, 0);
          }
        } else {
          DrawGraphicStretched(x, y + size.h, x + size.w, y, odd, 0);
        }
        ReadDrawTargetPixels(pixels.data());
        int wrong = 0;
        for (int j = 0; j < size.h; ++j)
          for (int i = 0; i < size.w; ++i) {
            const int fi = flip & 1 ? size.w - 1 - i : i, fj = flip & 2 ? size.h - 1 - j : j;
            wrong += pixels[j * SCREEN_WIDTH + i] != pixels[(y + fj) * SCREEN_WIDTH + x + fi];
          }
        EXPECT_EQ(wrong, 0) << size.w << " x " << size.h << ", flip " << flip << (filter ? ", bilinear" : ", nearest");
      }
}

}  // namespace
