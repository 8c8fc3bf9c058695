// Cost of a busy frame on the headless platform: 200 translucent keyed sprites,
// 20 kit-font strings and the present, in milliseconds per frame.
#include <time.h>

#include <cstdio>

#include "platform/kit.h"
#include "platform/testing.h"

namespace {

constexpr int FRAMES = 300;

int MakeSprite() {
  int sprite = CreateEmptyGraphic(32, 32);
  SetDrawTarget(sprite);
  DrawRectangle(0, 0, 32, 32, MakeColorValue(255, 0, 255), 1);
  DrawRectangle(4, 4, 28, 28, MakeColorValue(40, 160, 240), 1);
  DrawRectangle(10, 10, 22, 22, MakeColorValue(250, 240, 80), 1);
  SetDrawTarget(DRAW_TARGET_BACK);
  return sprite;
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

// The screen wipe's worst frame: 32 x 24 translucent tiles, each a sub-graphic
// of a full-screen picture drawn turned about its centre.
void DrawWipeTiles(int picture, int frame) {
  for (int i = 0; i < 32; ++i) {
    for (int j = 0; j < 24; ++j) {
      int tile = MakeSubGraphic(20 * i, 20 * j, 20, 20, picture);
      SetBlendMode(BLEND_ALPHA, 160);
      DrawGraphicRotated(20 * i + 10, 20 * j + 10, 1.0, ((i + j + frame) % 10) * 10 * 3.141592653 / 180, tile, 0, 0);
      DeleteGraphic(tile);
      SetBlendMode(BLEND_NONE, 0);
    }
  }
}

template <typename Step>
double MillisecondsPerFrame(Step step) {
  timespec start, end;
  clock_gettime(CLOCK_MONOTONIC, &start);
  for (int frame = 0; frame < FRAMES; ++frame) step(frame);
  clock_gettime(CLOCK_MONOTONIC, &end);
  double spent = (end.tv_sec - start.tv_sec) * 1000.0 + (end.tv_nsec - start.tv_nsec) / 1e6;
  return spent / FRAMES;
}

}  // namespace

int main() {
  UseHeadlessPlatform(true);
  if (InitKit() != 0) {
    std::fprintf(stderr, "the kit did not start\n");
    return 1;
  }
  SetScalingFilter(1);
  SetTransparentColor(255, 0, 255);
  int sprite = MakeSprite();
  double sprites = MillisecondsPerFrame([&](int frame) {
    ClearDrawTarget();
    DrawSprites(sprite, frame);
  });
  double texts = MillisecondsPerFrame([&](int frame) {
    ClearDrawTarget();
    DrawTexts(frame);
  });
  double present = MillisecondsPerFrame([&](int) {
    ClearDrawTarget();
    FlipScreen();
  });
  double whole = MillisecondsPerFrame([&](int frame) {
    ProcessMessage();
    ClearDrawTarget();
    DrawSprites(sprite, frame);
    DrawTexts(frame);
    FlipScreen();
  });
  int picture = CreateEmptyGraphic(640, 480);
  double wipe = MillisecondsPerFrame([&](int frame) {
    ClearDrawTarget();
    DrawWipeTiles(picture, frame);
  });
  std::printf("200 alpha sprites: %.3f ms per frame\n", sprites);
  std::printf("20 kit-font strings: %.3f ms per frame\n", texts);
  std::printf("clear and present: %.3f ms per frame\n", present);
  std::printf("whole frame: %.3f ms per frame\n", whole);
  std::printf("wipe of 768 turned tiles: %.3f ms per frame\n", wipe);
  EndKit();
  return 0;
}
