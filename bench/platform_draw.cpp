// Cost of the platform's drawing on the headless back buffer, each figure set
// against a plain opaque copy of as many pixels measured in the same run (so the
// ratios hold on a busy machine): per pixel for keyed translucent blits and
// filtered turned and stretched draws, per frame (medians) for a busy frame of
// sprites, kit-font strings and the present, and the wipe's worst frame.
// Usage: bench_platform_draw [FRAMES [FIGURE [wide]]], FIGURE one of blit, add, turned,
// turned-add, stretched, wipe, frame to measure only that one (for a profiler);
// wide skips the frames drawn without the AVX2 code.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/bench_support.h"
#include "platform/kit.h"
#include "platform/testing.h"

namespace {

// A keyed (magenta) border four pixels wide round a blue square with a yellow core.
int MakeSprite(int size) {
  int sprite = CreateEmptyGraphic(size, size);
  SetDrawTarget(sprite);
  DrawRectangle(0, 0, size, size, MakeColorValue(255, 0, 255), 1);
  DrawRectangle(4, 4, size - 4, size - 4, MakeColorValue(40, 160, 240), 1);
  DrawRectangle(size / 3, size / 3, size - size / 3, size - size / 3, MakeColorValue(250, 240, 80), 1);
  SetDrawTarget(DRAW_TARGET_BACK);
  return sprite;
}

struct Figure {
  double median;   // ms per frame
  double pixels;   // drawn per frame
  double narrow;   // ms per frame without the AVX2 code
};

// Median CPU time of one frame of the step and the pixels it covers; each
// frame is drawn again without the AVX2 code for Narrow, so the two are
// compared under the same load (when the processor has AVX2).
bool WideOnly = false;

template <typename Step>
Figure MeasureFrames(int frames, Step step) {
  std::vector<double> ms, narrowMs;
  uint64_t pixels = 0;
  for (int frame = 0; frame < frames; ++frame) {
    for (int wide = 1; wide >= (WideOnly ? 1 : 0); --wide) {
      UseWideVectors(wide != 0);
      const uint64_t before = GetDrawnPixelCount();
      const double start = ReadCpuMilliseconds();
      step(frame);
      (wide ? ms : narrowMs).push_back(ReadCpuMilliseconds() - start);
      if (wide) pixels += GetDrawnPixelCount() - before;
    }
  }
  UseWideVectors(true);
  return Figure{MedianOf(ms), static_cast<double>(pixels) / frames, MedianOf(narrowMs)};
}

void DrawSprites(int sprite, int frame) {
  for (int i = 0; i < 200; ++i) {
    SetBlendMode(BLEND_ALPHA, 96 + i % 128);
    DrawGraphicPart((i * 37 + frame) % 620 - 10, (i * 53 + frame / 2) % 460 - 10, 0, 0, 32, 32, sprite, 1, i & 1);
  }
  SetBlendMode(BLEND_NONE, 0);
}

void DrawTexts(int frame) {
  static const char* const lines[4] = {"ステージを選んでください", "Score 0012345  Time 03:21",
                                       "アイテムを手に入れた！", "決定：Ｚキー　戻る：Ｘキー"};
  SetDefaultFontSize(16);
  for (int i = 0; i < 20; ++i)
    DrawTextString(16 + (i % 2) * 300, 8 + i * 22, lines[(i + frame / 40) % 4], MakeColorValue(255, 255, 255), 0);
}

// The screen wipe's worst frame: all 32 x 24 tiles translucent, each a
// sub-graphic of a full-screen picture drawn turned about its centre.
void DrawWipeTiles(int picture, int frame) {
  for (int i = 0; i < 32; ++i) {
    for (int j = 0; j < 24; ++j) {
      int tile = MakeSubGraphic(20 * i, 20 * j, 20, 20, picture);
      SetBlendMode(BLEND_ALPHA, 160);
      DrawGraphicRotated(20 * i + 10, 20 * j + 10, 1.0, ((i + j + frame) % 9 + 1) * 10 * 3.141592653 / 180, tile, 0, 0);
      DeleteGraphic(tile);
      SetBlendMode(BLEND_NONE, 0);
    }
  }
}

// A full-screen picture of bands and noise, as a faded screen copy would be.
int MakeScreenPicture() {
  int picture = CreateEmptyGraphic(640, 480);
  SetDrawTarget(picture);
  for (int i = 0; i < 64; ++i)
    DrawRectangle(i * 10, 0, i * 10 + 10, 480, MakeColorValue(i * 4, 255 - i * 3, (i * 37) % 256), 1);
  SetDrawTarget(DRAW_TARGET_BACK);
  return picture;
}

// One line of a per-pixel figure: ns per pixel and the ratio to the copy.
void PrintPerPixel(const char* what, Figure f, double copyNs, double goal) {
  const double ns = f.median * 1e6 / f.pixels;
  std::printf("  %-46s %6.3f ns/pixel = %5.2f x copy (goal <= %.0f x: %s; without AVX2 %5.2f x)\n", what, ns,
              ns / copyNs, goal, ns / copyNs <= goal ? "met" : "NOT met", f.narrow * 1e6 / f.pixels / copyNs);
}

void PrintFrame(const char* what, Figure f, double copyNs, double goalMs) {
  const double copyMs = f.pixels * copyNs / 1e6;
  std::printf("  %-30s median %7.3f ms  (%8.0f pixels; their copy %.3f ms; %5.2f x copy)", what, f.median,
              f.pixels, copyMs, copyMs > 0 ? f.median / copyMs : 0.0);
  if (goalMs > 0) std::printf("  goal <= %.1f ms: %s", goalMs, f.median <= goalMs ? "met" : "NOT met");
  std::printf("; without AVX2 %.3f ms\n", f.narrow);
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 && std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : 300;
  const char* only = argc > 2 ? argv[2] : nullptr;
  WideOnly = argc > 3 && std::strcmp(argv[3], "wide") == 0;
  // Figures not asked for run one frame only.
  auto framesOf = [&](const char* figure) { return only == nullptr || std::strcmp(only, figure) == 0 ? frames : 1; };
  UseHeadlessPlatform(true);
  if (InitKit() != 0) {
    std::fprintf(stderr, "the kit did not start\n");
    return 1;
  }
  SetScalingFilter(1);
  SetTransparentColor(255, 0, 255);
  const int sprite = MakeSprite(32);
  const int picture = MakeScreenPicture();

  // Per pixel: 300 draws a frame over the whole screen.
  auto spread = [](int i, int frame, int range) { return (i * 37 + frame * 11) % range; };
  const double copy32 = MeasureCopyNsPerPixel(32, 32);
  const double copy20 = MeasureCopyNsPerPixel(20, 20);
  Figure alphaKeyed = MeasureFrames(framesOf("blit"), [&](int frame) {
    SetBlendMode(BLEND_ALPHA, 160);
    for (int i = 0; i < 300; ++i) DrawGraphic(spread(i, frame, 600), spread(i * 3, frame, 440), sprite, 1);
    SetBlendMode(BLEND_NONE, 0);
  });
  Figure addKeyed = MeasureFrames(framesOf("add"), [&](int frame) {
    SetBlendMode(BLEND_ADD, 160);
    for (int i = 0; i < 300; ++i) DrawGraphic(spread(i, frame, 600), spread(i * 3, frame, 440), sprite, 1);
    SetBlendMode(BLEND_NONE, 0);
  });
  Figure turned = MeasureFrames(framesOf("turned"), [&](int frame) {
    SetBlendMode(BLEND_ALPHA, 160);
    for (int i = 0; i < 300; ++i)
      DrawGraphicRotated(20 + spread(i, frame, 600), 20 + spread(i * 3, frame, 440), 1.0, 0.1 + i * 0.05, sprite, 1, 0);
    SetBlendMode(BLEND_NONE, 0);
  });
  Figure turnedAdd = MeasureFrames(framesOf("turned-add"), [&](int frame) {
    SetBlendMode(BLEND_ADD, 160);
    for (int i = 0; i < 300; ++i)
      DrawGraphicRotated(20 + spread(i, frame, 600), 20 + spread(i * 3, frame, 440), 1.0, 0.1 + i * 0.05, sprite, 1, 0);
    SetBlendMode(BLEND_NONE, 0);
  });
  Figure stretched = MeasureFrames(framesOf("stretched"), [&](int frame) {
    SetBlendMode(BLEND_ALPHA, 160);
    for (int i = 0; i < 300; ++i) {
      int x = spread(i, frame, 590), y = spread(i * 3, frame, 430), size = 20 + i % 30;
      DrawGraphicStretched(x, y, x + size, y + size, sprite, 1);
    }
    SetBlendMode(BLEND_NONE, 0);
  });
  Figure wipe = MeasureFrames(framesOf("wipe"), [&](int frame) { DrawWipeTiles(picture, frame); });

  Figure sprites = MeasureFrames(framesOf("frame"), [&](int frame) {
    ClearDrawTarget();
    DrawSprites(sprite, frame);
  });
  Figure texts = MeasureFrames(framesOf("frame"), [&](int frame) {
    ClearDrawTarget();
    DrawTexts(frame);
  });
  Figure present = MeasureFrames(framesOf("frame"), [&](int) {
    ClearDrawTarget();
    FlipScreen();
  });
  Figure whole = MeasureFrames(framesOf("frame"), [&](int frame) {
    ProcessMessage();
    ClearDrawTarget();
    DrawSprites(sprite, frame);
    DrawTexts(frame);
    FlipScreen();
  });

  std::printf("plain opaque copy: %.3f ns/pixel (32 x 32 pictures), %.3f ns/pixel (20 x 20)\n", copy32, copy20);
  std::printf("per pixel, 32 x 32 keyed sprites, bilinear filter:\n");
  PrintPerPixel("translucent keyed blit (alpha 160)", alphaKeyed, copy32, 2);
  PrintPerPixel("additive keyed blit (160)", addKeyed, copy32, 2);
  PrintPerPixel("turned keyed translucent (alpha 160)", turned, copy32, 6);
  PrintPerPixel("turned keyed additive (160)", turnedAdd, copy32, 6);
  PrintPerPixel("stretched keyed translucent (20..49 px)", stretched, copy32, 6);
  PrintPerPixel("wipe tiles, turned translucent 20 x 20", wipe, copy20, 6);
  std::printf("frames:\n");
  PrintFrame("wipe's worst frame (768 tiles)", wipe, copy20, 2.0);
  PrintFrame("200 alpha sprites", sprites, copy32, 0);
  PrintFrame("20 kit-font strings", texts, copy32, 0);
  PrintFrame("clear and present", present, copy32, 0);
  PrintFrame("whole frame", whole, copy32, 0);
  EndKit();
  return 0;
}
