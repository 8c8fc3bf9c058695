// Hooks for tests and the harness: a virtual clock, injected keys and pads, the
// back buffer's pixels and the list of sounds played. The game never calls these.
#pragma once
#include <cstdint>

// Before InitKit: run on SDL's dummy video and audio drivers with the software renderer.
void UseHeadlessPlatform(bool on);
// Virtual clock: timeGetTime answers it, Sleep advances it instead of sleeping.
void UseVirtualClock(bool on);
void AdvanceVirtualClock(uint32_t milliseconds);
// Injected input, merged with the real devices.
void SetInjectedKey(int keyCode, bool down);
void SetInjectedPad(int pad, int bits);          // pad counted from 1; bits as GetJoypadState
// Text as an input method commits it (UTF-8, any length), sent as the system's
// text events; only a text entry open when they are read takes them.
void InjectTextInput(const char* utf8);
void ClearInjectedInput();                       // keys, pads and text not yet taken
void RequestWindowClose();                       // as the window's close box
// The last presented frame (after FlipScreen), 640 x 480, 0x00RRGGBB per pixel; kept
// at every flip when headless, otherwise from the first call of either of these on.
const uint32_t* GetPresentedPixels();
// The current draw target as drawn so far (before FlipScreen).
void ReadDrawTargetPixels(uint32_t* out640x480);
// Pixels the draws have covered since the kit started (boxes after clipping,
// rows of turned draws), so benchmarks can weigh their times by the work done.
uint64_t GetDrawnPixelCount();
// Every draw pixel by pixel through the plain reference code, none of the fast
// paths, so tests can compare the two; off by default.
void UseReferenceDrawing(bool on);
// Whether the drawing uses eight-pixel AVX2 code where the processor has it (on
// by default), so tests and benchmarks can compare it with the SSE2 code;
// returns whether the processor has it.
bool UseWideVectors(bool on);
bool SavePresentedFramePng(const char* utf8Path);
// Every PlaySoundHandle since the last clear, oldest first.
struct PlayedSound {
  int handle;
  int type;
  int volume;
  char path[256];
};
int GetPlayedSoundCount();
const PlayedSound* GetPlayedSound(int index);
void ClearPlayedSounds();
// While a modal dialog of the platform (file picker) runs its own loop, the hook
// is called after each frame it presents, before it reads the input again, so a
// test or the harness can count those frames and script keys for them.
// nullptr removes it.
void SetModalFrameHook(void (*hook)(void* context), void* context);
// Draws answered from a list instead of the generator, for tests of rules that
// draw: each GetRandom(n) takes the next value. A draw past the list's end or a
// value above n answers 0 and counts as a miss. nullptr ends the list.
void ScriptRandomDraws(const int* values, int count);
int ScriptedRandomMisses();
int ScriptedRandomLeft();
// The next file picker opens in the current folder, not where the last one was left.
void ForgetFileDialogFolder();
// The file pickers never leave this folder (its real path; links out of it are
// not entered), so a test driving them at random cannot write elsewhere.
// nullptr lets them go anywhere again.
void KeepFileDialogsInside(const char* folder);
