// What the platform's modal windows (file picker, text entry) share: their key
// reading with auto-repeat, the copy of the screen they are drawn over, and the
// frame they present with the test hook after it.
#include "platform/internal.h"
#include "platform/kit.h"
#include "platform/testing.h"

#include <cstring>

namespace {

constexpr int FRAME_MILLISECONDS = 16;
constexpr int REPEAT_DELAY_FRAMES = 20;
constexpr int REPEAT_INTERVAL_FRAMES = 3;

void (*ModalFrameHook)(void*) = nullptr;
void* ModalFrameContext = nullptr;

}  // namespace

void StartModalKeys(ModalKeys& keys) {
  GetAllKeyStates(keys.down);   // keys already down when the window opens do not act
  std::memset(keys.heldFrames, 0, sizeof keys.heldFrames);
}

bool ModalKeyPressed(ModalKeys& keys, const unsigned char* now, int code, bool repeat) {
  if (!now[code]) {
    keys.heldFrames[code] = 0;
    return false;
  }
  int held = ++keys.heldFrames[code];
  if (!keys.down[code]) return true;
  return repeat && held > REPEAT_DELAY_FRAMES && (held - REPEAT_DELAY_FRAMES) % REPEAT_INTERVAL_FRAMES == 0;
}

void EndModalKeyFrame(ModalKeys& keys, const unsigned char* now) { std::memcpy(keys.down, now, sizeof keys.down); }

int SaveModalBackdrop() {
  int backdrop = CreateEmptyGraphic(640, 480);
  SetDrawTarget(DRAW_TARGET_BACK);
  CopyScreenToGraphic(0, 0, 640, 480, backdrop);
  return backdrop;
}

void DrawModalBackdrop(int backdrop) {
  SetDrawTarget(DRAW_TARGET_BACK);
  SetBlendMode(BLEND_NONE, 255);
  DrawGraphic(0, 0, backdrop, 0);
}

void EndModalBackdrop(int backdrop) {
  // The screen goes back to what it showed, for the rest of the game's frame.
  DrawModalBackdrop(backdrop);
  DeleteGraphic(backdrop);
}

void PresentModalFrame() {
  FlipScreen();
  if (ModalFrameHook != nullptr) ModalFrameHook(ModalFrameContext);
  Sleep(FRAME_MILLISECONDS);
}

void SetModalFrameHook(void (*hook)(void* context), void* context) {
  ModalFrameHook = hook;
  ModalFrameContext = context;
}
