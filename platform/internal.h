// What the pieces of the SDL2 platform share among themselves; never included
// by the game. Each declaration names the file that defines it.
#pragma once
#include <SDL.h>
#include <cstdint>
#include <string>

// video.cpp: window, renderer, graphics, the frame.
extern bool PlatformHeadless;          // dummy drivers and the software renderer
SDL_Window* GetSdlWindow();            // nullptr before InitKit
// Where the 640 x 480 picture goes in a window of the given size: the largest box
// of its aspect, centred (letterboxed), and the whole multiple it is first
// enlarged to with nearest pixels (0 when the window is smaller than the picture).
struct WindowPicture {
  int x, y, width, height;
  int multiple;
};
WindowPicture PlanWindowPicture(int windowWidth, int windowHeight);
// The frame enlarged by whole multiple into out (pitch in pixels), each pixel a
// multiple x multiple block. With changedRows (one flag per frame row), only the
// rows of out that show a changed frame row are written; out keeps the rest.
void EnlargeFrame(const uint32_t* frame, int multiple, uint32_t* out, int pitch, const bool* changedRows = nullptr);
// The frame into the plan's box of out (pitch in pixels): nearest to the whole
// multiple, then linear for the rest. changedRows as for EnlargeFrame.
void ScaleFrameLinearly(const uint32_t* frame, const WindowPicture& plan, uint32_t* out, int pitch,
                        const bool* changedRows = nullptr);
// How frames reach the window: "surface" (the default), or SDL's renderer on a
// driver ("software", "opengl", "opengles2", or "renderer" for SDL's choice),
// from MERROWBRIGHT_PRESENT.
const char* GetPresentPath();

// graphics.cpp: the software back buffer and the draw target.
constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;
// The largest graphic, per side, that is loaded or made: 64 MB of pixels at most,
// and picture coordinates in 16.16 stay far inside 32 bits in every draw.
constexpr int GRAPHIC_SIZE_LIMIT = 4096;
const uint32_t* GetBackBufferPixels();   // 640 x 480, 0x00RRGGBB
int GetScalingFilter();                  // 1 bilinear, 0 nearest
void ResetGraphics();                    // every graphic gone, kit drawing state as at start
// Set pixels of a width x height mask (non-zero bytes) in the colour, at (x, y)
// of the draw target, under the current blend mode.
void DrawColourMask(int x, int y, const uint8_t* mask, int width, int height, uint32_t colour);

// text.cpp: the kit's font.
void StopKitFont();                      // fonts closed, caches emptied

// png_writer.cpp: an RGB PNG of 0x00RRGGBB pixels; false when it could not be written.
bool WritePngFile(const char* utf8Path, const uint32_t* pixels, int width, int height);

// text_codec.cpp: Shift-JIS (CP932) <-> UTF-8 through iconv; invalid bytes become '?'.
std::string ConvertSjisToUtf8(const char* sjis);
std::string ConvertUtf8ToSjis(const char* utf8);
// A game path ("\" separators, Shift-JIS) as a UTF-8 path for the file system;
// a trail byte 0x5C of a double-byte character is not a separator.
std::string ToSystemPath(const char* gamePath);

// files.cpp: an SDL stream over the current file table (so archives serve pictures
// and sounds too); nullptr when the path does not open.
SDL_RWops* OpenStreamThroughFileTable(const char* gamePath);

// input.cpp: keys and pads.
void StartInput();
void StopInput();
void HandleInputEvent(const SDL_Event& event);   // called by ProcessMessage for every event
void EndInputFrame();                            // called by FlipScreen: the taps of the frame are over

// audio.cpp: the device and the mixer; a machine without sound runs silently.
void StartAudio();
void StopAudio();
// Mixes the next frames of every play (44.1 kHz, interleaved stereo) and moves the
// plays on; the device's callback calls it, and tests may call it while silent.
void MixSoundFrames(int16_t* stereoOut, int frames);

// input.cpp: typed text (SDL's text input events, UTF-8), collected only while a
// text entry captures it; injected text (testing.h) is kept until taken.
void BeginTextCapture();
void EndTextCapture();
std::string TakeTypedText();
std::string ReadCompositionText();   // what an input method is composing, not yet typed

// modal_loop.cpp: the modal windows' keys (pressed on the first frame down, then
// auto-repeated when asked), their copy of the screen, and their presented frames.
struct ModalKeys {
  unsigned char down[256];   // the previous frame's keys
  int heldFrames[256];
};
void StartModalKeys(ModalKeys& keys);
bool ModalKeyPressed(ModalKeys& keys, const unsigned char* now, int code, bool repeat);
void EndModalKeyFrame(ModalKeys& keys, const unsigned char* now);
int SaveModalBackdrop();               // a graphic holding the screen as drawn so far
void DrawModalBackdrop(int backdrop);  // onto the back buffer, unblended
void EndModalBackdrop(int backdrop);   // drawn back once more, then deleted
void PresentModalFrame();              // flip, the test hook, one frame's wait

// clock.cpp: virtual or real milliseconds.
uint32_t ReadClockMilliseconds();
