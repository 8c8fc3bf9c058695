// The kit's life cycle, the window and the frame: the software back buffer is
// shown in a 640 x 480 window (or on the whole desktop). Without a display the
// same code runs on SDL's dummy video driver.
//
// Presenting: on a machine without a graphics card SDL's renderer runs on a
// software OpenGL and costs more than the whole game, so by default the frame is
// written into the window's own surface (X11 shared memory, no OpenGL), enlarged
// here: nearest pixels to the largest whole multiple that fits, then a linear
// step for the rest, letterboxed. MERROWBRIGHT_PRESENT=software|opengl|opengles2|
// renderer picks SDL's renderer instead (in step with the display's refresh).
#include "platform/internal.h"
#include "platform/kit.h"
#include "platform/testing.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
SDL_Texture* EnlargedTexture = nullptr;    // the renderer's whole-multiple step
int EnlargedMultiple = 0;
std::string PresentPath = "surface";

// What the window surface shows, so that a frame sends only the rows that
// changed; forgotten whenever the window may have lost or moved its picture.
std::vector<uint32_t> ShownFrame(static_cast<size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT, 0u);
bool ShownValid = false;
struct ShownSurfaceKey {
  void* pixels;
  int w, h, pitch;
};
ShownSurfaceKey ShownSurface{};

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
  if (EnlargedTexture != nullptr) SDL_DestroyTexture(EnlargedTexture);
  if (ScreenTexture != nullptr) SDL_DestroyTexture(ScreenTexture);
  if (Renderer != nullptr) SDL_DestroyRenderer(Renderer);
  if (Window != nullptr) SDL_DestroyWindow(Window);
  EnlargedTexture = nullptr;
  EnlargedMultiple = 0;
  ShownValid = false;
  ScreenTexture = nullptr;
  Renderer = nullptr;
  Window = nullptr;
}

void ReadPresentPath() {
  const char* asked = std::getenv("MERROWBRIGHT_PRESENT");
  PresentPath = "surface";
  if (asked == nullptr || asked[0] == '\0') return;
  for (const char* known : {"surface", "software", "opengl", "opengles2", "renderer"})
    if (std::strcmp(asked, known) == 0) PresentPath = known;
  if (PresentPath != asked) std::fprintf(stderr, "video: MERROWBRIGHT_PRESENT=%s unknown, using surface\n", asked);
}

bool CreateRenderer() {
  if (PresentPath != "renderer") SDL_SetHint(SDL_HINT_RENDER_DRIVER, PresentPath.c_str());
  Renderer = SDL_CreateRenderer(Window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (Renderer == nullptr) Renderer = SDL_CreateRenderer(Window, -1, SDL_RENDERER_SOFTWARE);
  SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
  if (Renderer == nullptr) return false;
  ScreenTexture = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, SCREEN_WIDTH,
                                    SCREEN_HEIGHT);
  if (ScreenTexture == nullptr) return false;
  SDL_SetTextureScaleMode(ScreenTexture, SDL_ScaleModeNearest);
  return true;
}

bool CreateWindow() {
  Uint32 flags = SDL_WINDOW_SHOWN;
  if (WindowedMode == 0 && !PlatformHeadless) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  ReadPresentPath();
  // The window surface of X11 itself, not one SDL builds on OpenGL (unless the user's own setting says so).
  if (PresentPath == "surface" || PresentPath == "software") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Window = SDL_CreateWindow(WindowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, SCREEN_WIDTH,
                            SCREEN_HEIGHT, flags);
  if (Window == nullptr) return false;
  // Nobody sees a headless window: it gets no way of presenting at all.
  if (PlatformHeadless || PresentPath == "surface") return true;
  return CreateRenderer();
}

// The frame through the renderer: enlarged by the whole multiple into a target
// texture with nearest pixels, then drawn linearly into the letterboxed box.
void PresentThroughRenderer(const uint32_t* back) {
  SDL_UpdateTexture(ScreenTexture, nullptr, back, SCREEN_WIDTH * 4);
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(Renderer, &w, &h) != 0) return;
  const WindowPicture plan = PlanWindowPicture(w, h);
  SDL_Texture* shown = ScreenTexture;
  if (plan.multiple > 1 && plan.width != SCREEN_WIDTH * plan.multiple && SDL_RenderTargetSupported(Renderer)) {
    if (EnlargedMultiple != plan.multiple) {
      if (EnlargedTexture != nullptr) SDL_DestroyTexture(EnlargedTexture);
      EnlargedTexture = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                          SCREEN_WIDTH * plan.multiple, SCREEN_HEIGHT * plan.multiple);
      EnlargedMultiple = EnlargedTexture != nullptr ? plan.multiple : 0;
      if (EnlargedTexture != nullptr) SDL_SetTextureScaleMode(EnlargedTexture, SDL_ScaleModeLinear);
    }
    if (EnlargedTexture != nullptr && SDL_SetRenderTarget(Renderer, EnlargedTexture) == 0) {
      SDL_RenderCopy(Renderer, ScreenTexture, nullptr, nullptr);
      SDL_SetRenderTarget(Renderer, nullptr);
      shown = EnlargedTexture;
    }
  } else if (plan.width != SCREEN_WIDTH * plan.multiple) {
    SDL_SetTextureScaleMode(ScreenTexture, SDL_ScaleModeLinear);   // smaller than the picture, or no targets
  }
  SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
  SDL_RenderClear(Renderer);
  const SDL_Rect box{plan.x, plan.y, plan.width, plan.height};
  SDL_RenderCopy(Renderer, shown, nullptr, &box);
  SDL_RenderPresent(Renderer);
  SDL_SetTextureScaleMode(ScreenTexture, SDL_ScaleModeNearest);
}

// Black round the box, in the window surface.
void FillLetterbox(SDL_Surface* surface, const WindowPicture& plan) {
  const SDL_Rect bars[4] = {{0, 0, surface->w, plan.y},
                            {0, plan.y + plan.height, surface->w, surface->h - plan.y - plan.height},
                            {0, plan.y, plan.x, plan.height},
                            {plan.x + plan.width, plan.y, surface->w - plan.x - plan.width, plan.height}};
  for (const SDL_Rect& bar : bars)
    if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, SDL_MapRGB(surface->format, 0, 0, 0));
}

// Which rows of the frame differ from what the window surface shows (all of
// them when it shows nothing known); the shown copy takes the new rows.
// Returns how many changed.
int FindChangedRows(const uint32_t* back, SDL_Surface* surface, bool* changed) {
  const bool known = ShownValid && surface->pixels == ShownSurface.pixels && surface->w == ShownSurface.w &&
                     surface->h == ShownSurface.h && surface->pitch == ShownSurface.pitch;
  int count = 0;
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    const uint32_t* row = back + static_cast<size_t>(y) * SCREEN_WIDTH;
    uint32_t* shown = ShownFrame.data() + static_cast<size_t>(y) * SCREEN_WIDTH;
    changed[y] = !known || std::memcmp(row, shown, SCREEN_WIDTH * 4) != 0;
    if (!changed[y]) continue;
    std::memcpy(shown, row, SCREEN_WIDTH * 4);
    ++count;
  }
  ShownValid = true;
  ShownSurface = ShownSurfaceKey{surface->pixels, surface->w, surface->h, surface->pitch};
  return count;
}

// The window rows that show the changed frame rows, as a few boxes: a frame row
// reaches the window rows of its neighbours through the linear step, so each
// run of changed rows is widened by one row either side.
int ChangedWindowBoxes(const bool* changed, const WindowPicture& plan, SDL_Rect* boxes, int most) {
  int count = 0;
  for (int y = 0; y < SCREEN_HEIGHT;) {
    if (!changed[y]) {
      ++y;
      continue;
    }
    int end = y;
    while (end < SCREEN_HEIGHT && changed[end]) ++end;
    const int top = plan.y + std::max(0, (y - 1) * plan.height / SCREEN_HEIGHT);
    const int bottom = plan.y + std::min(plan.height, ((end + 1) * plan.height + SCREEN_HEIGHT - 1) / SCREEN_HEIGHT);
    if (count > 0 && (count == most || top <= boxes[count - 1].y + boxes[count - 1].h)) {
      boxes[count - 1].h = bottom - boxes[count - 1].y;   // joined to the box before
    } else {
      boxes[count++] = SDL_Rect{plan.x, top, plan.width, bottom - top};
    }
    y = end;
  }
  return count;
}

// The frame into the window's own surface, enlarged here. Only the rows that
// changed since the last frame are scaled and sent: a still screen costs
// almost nothing.
void PresentThroughSurface(const uint32_t* back) {
  SDL_Surface* surface = SDL_GetWindowSurface(Window);
  if (surface == nullptr) return;
  const WindowPicture plan = PlanWindowPicture(surface->w, surface->h);
  const bool sameFormat = surface->format->format == SDL_PIXELFORMAT_RGB888 ||
                          surface->format->format == SDL_PIXELFORMAT_ARGB8888;
  const bool wholeOnly = plan.multiple >= 1 && plan.width == SCREEN_WIDTH * plan.multiple;
  if (sameFormat && plan.width > 0 && plan.height > 0) {
    const bool whole = !ShownValid || surface->pixels != ShownSurface.pixels || surface->w != ShownSurface.w ||
                       surface->h != ShownSurface.h || surface->pitch != ShownSurface.pitch;
    bool changed[SCREEN_HEIGHT];
    if (FindChangedRows(back, surface, changed) == 0) return;   // the window shows this frame already
    if (SDL_LockSurface(surface) != 0) {
      ShownValid = false;
      return;
    }
    if (whole) FillLetterbox(surface, plan);
    uint32_t* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                static_cast<size_t>(plan.y) * surface->pitch) + plan.x;
    if (wholeOnly) {
      EnlargeFrame(back, plan.multiple, out, surface->pitch / 4, whole ? nullptr : changed);
    } else {
      ScaleFrameLinearly(back, plan, out, surface->pitch / 4, whole ? nullptr : changed);
    }
    SDL_UnlockSurface(surface);
    SDL_Rect boxes[8];
    const int count = whole ? 0 : ChangedWindowBoxes(changed, plan, boxes, 8);
    if (count > 0) {
      SDL_UpdateWindowSurfaceRects(Window, boxes, count);
    } else {
      SDL_UpdateWindowSurface(Window);
    }
    return;
  }
  ShownValid = false;
  FillLetterbox(surface, plan);
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(back), SCREEN_WIDTH, SCREEN_HEIGHT,
                                                          32, SCREEN_WIDTH * 4, SDL_PIXELFORMAT_RGB888);
  if (frame == nullptr) return;
  SDL_Rect box{plan.x, plan.y, plan.width, plan.height};
  SDL_BlitScaled(frame, nullptr, surface, &box);   // another pixel format: SDL's own nearest scaling
  SDL_FreeSurface(frame);
  SDL_UpdateWindowSurface(Window);
}

}  // namespace

SDL_Window* GetSdlWindow() { return Window; }

const char* GetPresentPath() { return PresentPath.c_str(); }

namespace {

// a + (b - a) * f / 256 per channel.
inline uint32_t Blend256(uint32_t a, uint32_t b, uint32_t f) {
  uint32_t rb = (((a & 0xFF00FF) * (256 - f) + (b & 0xFF00FF) * f) >> 8) & 0xFF00FF;
  uint32_t g = (((a & 0x00FF00) * (256 - f) + (b & 0x00FF00) * f) >> 8) & 0x00FF00;
  return rb | g;
}

// Four pixels of a with b mixed in by the weights (16-bit lanes, one per
// channel: 0..255 of b): the results of Blend256.
#if defined(__SSE2__)
inline __m128i Blend256x4(__m128i a, __m128i b, __m128i fLo, __m128i fHi) {
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(256);
  __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), _mm_sub_epi16(full, fLo)),
                             _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), fLo));
  __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), _mm_sub_epi16(full, fHi)),
                             _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), fHi));
  return _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
}
#endif

// Along one axis of the box: for each pixel the two frame pixels of the linear
// step over the whole-multiple picture, and the weight of the second (0..255).
void PlanAxis(int box, int frameSize, int multiple, std::vector<int>* first, std::vector<int>* second,
              std::vector<uint32_t>* weight) {
  first->resize(static_cast<size_t>(box));
  second->resize(static_cast<size_t>(box));
  weight->resize(static_cast<size_t>(box));
  const int64_t enlarged = static_cast<int64_t>(frameSize) * std::max(multiple, 1);
  for (int i = 0; i < box; ++i) {
    // Centre of box pixel i in the enlarged picture, in 1/256 pixels.
    int64_t at = ((2 * i + 1) * enlarged * 256) / (2 * box) - 128;
    at = std::max<int64_t>(at, 0);
    int64_t a = at >> 8, b = std::min<int64_t>(a + 1, enlarged - 1);
    (*first)[i] = static_cast<int>(a / std::max(multiple, 1));
    (*second)[i] = static_cast<int>(b / std::max(multiple, 1));
    (*weight)[i] = (*first)[i] == (*second)[i] ? 0 : static_cast<uint32_t>(at & 0xFF);
  }
}

}  // namespace

void ScaleFrameLinearly(const uint32_t* frame, const WindowPicture& plan, uint32_t* out, int pitch,
                        const bool* changedRows) {
  static std::vector<int> left, right, top, bottom;
  static std::vector<uint32_t> across, down;
  static std::vector<uint16_t> acrossLanes;   // each weight of across four times, for 16-bit lanes
  static std::vector<uint32_t> rows[2];   // frame rows scaled across, kept while the next box rows use them
  static int rowOf[2] = {-1, -1};
  static WindowPicture planned{};
  if (plan.width <= 0 || plan.height <= 0) return;
  if (std::memcmp(&planned, &plan, sizeof plan) != 0) {
    PlanAxis(plan.width, SCREEN_WIDTH, plan.multiple, &left, &right, &across);
    PlanAxis(plan.height, SCREEN_HEIGHT, plan.multiple, &top, &bottom, &down);
    acrossLanes.resize(across.size() * 4);
    for (size_t i = 0; i < across.size(); ++i)
      for (int k = 0; k < 4; ++k) acrossLanes[i * 4 + k] = static_cast<uint16_t>(across[i]);
    planned = plan;
  }
  rowOf[0] = rowOf[1] = -1;
  const size_t w = static_cast<size_t>(plan.width);
  auto scaledRow = [&](int y) -> const uint32_t* {
    for (int k = 0; k < 2; ++k)
      if (rowOf[k] == y) return rows[k].data();
    int k = rowOf[0] == -1 || (rowOf[1] != -1 && rowOf[0] < rowOf[1]) ? 0 : 1;
    rows[k].resize(w);
    const uint32_t* src = frame + static_cast<size_t>(y) * SCREEN_WIDTH;
    uint32_t* d = rows[k].data();
    size_t x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= w; x += 4) {
      const int* l = &left[x];
      const int* r = &right[x];
      __m128i a = _mm_setr_epi32(static_cast<int>(src[l[0]]), static_cast<int>(src[l[1]]),
                                 static_cast<int>(src[l[2]]), static_cast<int>(src[l[3]]));
      __m128i b = _mm_setr_epi32(static_cast<int>(src[r[0]]), static_cast<int>(src[r[1]]),
                                 static_cast<int>(src[r[2]]), static_cast<int>(src[r[3]]));
      __m128i fLo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&acrossLanes[x * 4]));
      __m128i fHi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&acrossLanes[x * 4 + 8]));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), Blend256x4(a, b, fLo, fHi));
    }
#endif
    for (; x < w; ++x) d[x] = Blend256(src[left[x]], src[right[x]], across[x]);
    rowOf[k] = y;
    return d;
  };
  for (int y = 0; y < plan.height; ++y) {
    const uint32_t f = down[y];
    if (changedRows != nullptr && !changedRows[top[y]] && (f == 0 || !changedRows[bottom[y]])) continue;
    uint32_t* o = out + static_cast<size_t>(y) * pitch;
    const uint32_t* a = scaledRow(top[y]);
    if (f == 0) {
      std::memcpy(o, a, sizeof(uint32_t) * w);
      continue;
    }
    const uint32_t* b = scaledRow(bottom[y]);
    a = scaledRow(top[y]);   // still kept: the two rows of a box row are never evicted by each other
    size_t x = 0;
#if defined(__SSE2__)
    const __m128i lanes = _mm_set1_epi16(static_cast<short>(f));
    for (; x + 4 <= w; x += 4)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o + x),
                       Blend256x4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x)),
                                  _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x)), lanes, lanes));
#endif
    for (; x < w; ++x) o[x] = Blend256(a[x], b[x], f);
  }
}

WindowPicture PlanWindowPicture(int windowWidth, int windowHeight) {
  WindowPicture plan{0, 0, 0, 0, 0};
  if (windowWidth <= 0 || windowHeight <= 0) return plan;
  // The largest box of 4:3 that fits, in whole pixels.
  if (static_cast<long>(windowWidth) * SCREEN_HEIGHT <= static_cast<long>(windowHeight) * SCREEN_WIDTH) {
    plan.width = windowWidth;
    plan.height = static_cast<int>(static_cast<long>(windowWidth) * SCREEN_HEIGHT / SCREEN_WIDTH);
  } else {
    plan.height = windowHeight;
    plan.width = static_cast<int>(static_cast<long>(windowHeight) * SCREEN_WIDTH / SCREEN_HEIGHT);
  }
  plan.x = (windowWidth - plan.width) / 2;
  plan.y = (windowHeight - plan.height) / 2;
  plan.multiple = std::min(plan.width / SCREEN_WIDTH, plan.height / SCREEN_HEIGHT);
  return plan;
}

void EnlargeFrame(const uint32_t* frame, int multiple, uint32_t* out, int pitch, const bool* changedRows) {
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    if (changedRows != nullptr && !changedRows[y]) continue;
    const uint32_t* row = frame + static_cast<size_t>(y) * SCREEN_WIDTH;
    uint32_t* first = out + static_cast<size_t>(y) * multiple * pitch;
    if (multiple == 1) {
      std::memcpy(first, row, SCREEN_WIDTH * 4);
      continue;
    }
    for (int x = 0; x < SCREEN_WIDTH; ++x)
      for (int k = 0; k < multiple; ++k) first[x * multiple + k] = row[x];
    for (int k = 1; k < multiple; ++k)
      std::memcpy(first + static_cast<size_t>(k) * pitch, first, sizeof(uint32_t) * SCREEN_WIDTH * multiple);
  }
}

// ---- Settings made before the kit starts --------------------------------------------

// The screen is always 640 x 480; colour depth and refresh rate do not apply here.
void SetScreenMode(int, int, int, int) {}

void SetWindowTitle(const char* title) {
  WindowTitle = ConvertSjisToUtf8(title);
  if (Window != nullptr) SDL_SetWindowTitle(Window, WindowTitle.c_str());
}

void ChangeWindowMode(int windowed) {
  WindowedMode = windowed != 0 ? 1 : 0;
  ShownValid = false;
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
      if (event.type == SDL_WINDOWEVENT) ShownValid = false;   // exposed, resized, moved: send it all again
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
  if (PlatformHeadless || Window == nullptr) return;
  if (Renderer != nullptr && ScreenTexture != nullptr) {
    PresentThroughRenderer(back);
  } else {
    PresentThroughSurface(back);
  }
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
