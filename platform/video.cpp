// The kit's life cycle, the window and the frame: the software back buffer is
// shown in a 640 x 480 window (or on the whole desktop), scaled by SDL. Without
// a display the same code runs on SDL's dummy video driver.
#include "platform/internal.h"
#include "platform/kit.h"
#include "platform/testing.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

bool PlatformHeadless = false;

namespace {

bool HeadlessRequested = false;
bool KitStarted = false;
bool WindowClosing = false;
int WindowedMode = 1;
std::string WindowTitle;   // UTF-8

SDL_Window* Window = nullptr;
SDL_Renderer* Renderer = nullptr;
SDL_Texture* ScreenTexture = nullptr;

// The last presented frame, kept only when someone reads it.
std::vector<uint32_t> PresentedPixels(static_cast<size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT, 0u);
bool PresentedWanted = false;

bool IsDummyVideoDriverAsked() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return driver != nullptr && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

// Whether a message box could be shown at all: never headless, never without a display.
bool CanShowMessageBox() {
  if (HeadlessRequested || PlatformHeadless || IsDummyVideoDriverAsked()) return false;
  return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

void DestroyWindow() {
  if (ScreenTexture != nullptr) SDL_DestroyTexture(ScreenTexture);
  if (Renderer != nullptr) SDL_DestroyRenderer(Renderer);
  if (Window != nullptr) SDL_DestroyWindow(Window);
  ScreenTexture = nullptr;
  Renderer = nullptr;
  Window = nullptr;
}

bool CreateWindow() {
  Uint32 flags = SDL_WINDOW_SHOWN;
  if (WindowedMode == 0 && !PlatformHeadless) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  Window = SDL_CreateWindow(WindowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, SCREEN_WIDTH,
                            SCREEN_HEIGHT, flags);
  if (Window == nullptr) return false;
  if (!PlatformHeadless) Renderer = SDL_CreateRenderer(Window, -1, SDL_RENDERER_ACCELERATED);
  if (Renderer == nullptr) Renderer = SDL_CreateRenderer(Window, -1, SDL_RENDERER_SOFTWARE);
  if (Renderer == nullptr) return false;
  SDL_RenderSetLogicalSize(Renderer, SCREEN_WIDTH, SCREEN_HEIGHT);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, GetScalingFilter() != 0 ? "linear" : "nearest");
  ScreenTexture = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, SCREEN_WIDTH,
                                    SCREEN_HEIGHT);
  return ScreenTexture != nullptr;
}

}  // namespace

SDL_Window* GetSdlWindow() { return Window; }

// ---- Settings made before the kit starts --------------------------------------------

// The screen is always 640 x 480; colour depth and refresh rate do not apply here.
void SetScreenMode(int, int, int, int) {}

void SetWindowTitle(const char* title) {
  WindowTitle = ConvertSjisToUtf8(title);
  if (Window != nullptr) SDL_SetWindowTitle(Window, WindowTitle.c_str());
}

void ChangeWindowMode(int windowed) {
  WindowedMode = windowed != 0 ? 1 : 0;
  if (Window != nullptr && !PlatformHeadless)
    SDL_SetWindowFullscreen(Window, WindowedMode != 0 ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// The game keeps running while unfocused anyway; the window always has a
// caption and a close box; there is no kit log and no icon resource.
void SetRunWhileInactive(int) {}
void SetWindowStyle(int) {}
void SetLogFileEnabled(int) {}
void SetWindowIcon(int) {}
// Our dialogs are drawn in the window itself, so full screen needs no special mode.
void SetDialogSurfaceMode(int) {}

void ShowMouseCursor(int show) {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_ShowCursor(show != 0 ? SDL_ENABLE : SDL_DISABLE);
}

void UseHeadlessPlatform(bool on) { HeadlessRequested = on; }

// ---- Life cycle ------------------------------------------------------------------

int InitKit() {
  if (KitStarted) return 0;
  PlatformHeadless = HeadlessRequested || IsDummyVideoDriverAsked();
  if (PlatformHeadless) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  } else {
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);   // an earlier headless start must not linger
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "video: %s\n", SDL_GetError());
    return -1;
  }
  if (!CreateWindow()) {
    std::fprintf(stderr, "video: %s\n", SDL_GetError());
    DestroyWindow();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return -1;
  }
  WindowClosing = false;
  KitStarted = true;
  StartInput();
  StartAudio();
  return 0;
}

void EndKit() {
  StopKitFont();   // text may have been drawn without the kit started (tests, tools)
  if (!KitStarted) return;
  StopAudio();
  StopInput();
  StopKitFont();
  ResetGraphics();
  DestroyWindow();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  KitStarted = false;
}

int ProcessMessage() {
  if (KitStarted) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      HandleInputEvent(event);
      if (event.type == SDL_QUIT) WindowClosing = true;
      if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) WindowClosing = true;
    }
  }
  return WindowClosing ? -1 : 0;
}

void RequestWindowClose() { WindowClosing = true; }

void* GetMainWindow() { return Window; }

void FlipScreen() {
  EndInputFrame();
  const uint32_t* back = GetBackBufferPixels();
  if (PlatformHeadless || PresentedWanted) std::memcpy(PresentedPixels.data(), back, PresentedPixels.size() * 4);
  // Nobody sees a headless window: the captured frame is all there is to show.
  if (PlatformHeadless || Renderer == nullptr || ScreenTexture == nullptr) return;
  SDL_UpdateTexture(ScreenTexture, nullptr, back, SCREEN_WIDTH * 4);
  SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
  SDL_RenderClear(Renderer);
  SDL_RenderCopy(Renderer, ScreenTexture, nullptr, nullptr);
  SDL_RenderPresent(Renderer);
}

const uint32_t* GetPresentedPixels() {
  PresentedWanted = true;
  return PresentedPixels.data();
}

bool SavePresentedFramePng(const char* utf8Path) {
  PresentedWanted = true;
  return WritePngFile(utf8Path, PresentedPixels.data(), SCREEN_WIDTH, SCREEN_HEIGHT);
}

// ---- The message box ----------------------------------------------------------------

void ShowSystemMessageBox(const char* title, const char* text) {
  std::string utf8Title = ConvertSjisToUtf8(title);
  std::string utf8Text = ConvertSjisToUtf8(text);
  std::string line = utf8Text;
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  std::fprintf(stderr, "%s: %s\n", utf8Title.c_str(), line.c_str());
  if (CanShowMessageBox())
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, utf8Title.c_str(), utf8Text.c_str(), Window);
}
