// The game's one window on the machine: every operation of the game kit, of the
// operating system and of the C run time that the game calls, under the names
// the game uses. Nothing outside platform/ includes SDL or any system header
// for these services. Texts passed in are Shift-JIS; paths use '\' as the
// separator, relative to the current folder.
#pragma once
#include <cstddef>
#include <cstdint>

// ---- Kit life cycle, window and screen ------------------------------------
void SetScreenMode(int width, int height, int colourBits, int refreshRate);
void SetWindowTitle(const char* title);
void SetScalingFilter(int bilinear);
void ChangeWindowMode(int windowed);         // 1 window, 0 desktop full screen
void SetRunWhileInactive(int on);
void SetWindowStyle(int style);
void SetLogFileEnabled(int on);
void SetWindowIcon(int resourceId);
int InitKit();                               // 0 started, -1 failure
void EndKit();
int ProcessMessage();                        // 0 normally, non-zero once the window is closing
void* GetMainWindow();
void SetDrawTarget(int target);              // DRAW_TARGET_BACK, or a graphic made by CreateEmptyGraphic
void ClearDrawTarget();                      // to black
void FlipScreen();
void SetDialogSurfaceMode(int on);
void ShowMouseCursor(int show);
// The system message box (warning icon, blocks until closed); also one line on stderr.
void ShowSystemMessageBox(const char* title, const char* text);

constexpr int DRAW_TARGET_BACK = -2;

// ---- Graphics ---------------------------------------------------------------
// Handles: 0, -1 and deleted handles are harmless everywhere; ids are never reused.
void SetTransparentColor(int r, int g, int b);   // given to every graphic created after it
int LoadGraphicFile(const char* path);           // BMP; -1 on failure
int CreateEmptyGraphic(int width, int height);
int MakeSubGraphic(int x, int y, int width, int height, int parent);  // shares the parent's pixels
void DeleteGraphic(int handle);
void DeleteAllGraphics();
void CopyScreenToGraphic(int x1, int y1, int x2, int y2, int handle);  // the draw target as drawn so far
int GetGraphicSize(int handle, int* width, int* height);              // 0 ok, -1 bad handle
void DrawGraphic(int x, int y, int handle, int transparent);
void DrawGraphicPart(int x, int y, int srcX, int srcY, int width, int height, int handle,
                     int transparent, int turn);
void DrawGraphicStretched(int x1, int y1, int x2, int y2, int handle, int transparent);
void DrawGraphicRotated(int centreX, int centreY, double scale, double angle, int handle,
                        int transparent, int turn);                    // angle in radians, clockwise
void DrawRectangle(int x1, int y1, int x2, int y2, unsigned colour, int filled);  // x2, y2 exclusive
void DrawLineSegment(int x1, int y1, int x2, int y2, unsigned colour);
void SetBlendMode(int mode, int value);          // BLEND_NONE, BLEND_ALPHA, BLEND_ADD; value 0..255
unsigned MakeColorValue(int r, int g, int b);

constexpr int BLEND_NONE = 0;
constexpr int BLEND_ALPHA = 1;
constexpr int BLEND_ADD = 2;

// ---- Text in the kit's default font -------------------------------------------
// A half-width byte takes size/2 pixels, a double-byte character size pixels.
void SetDefaultFontStyle(int style);
void SetDefaultFontSize(int size);
int GetDefaultFontSize();
void SetDefaultFontWeight(int weight);
void SetDefaultFontName(const char* name, int charset);
void DrawTextString(int x, int y, const char* text, unsigned colour, unsigned edgeColour);
void DrawFormattedText(int x, int y, unsigned colour, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// ---- Input ------------------------------------------------------------------
// Keys by DirectInput key code 0..255 (codes outside are up). Pads counted from 1:
// bit 1 down, 2 left, 4 right, 8 up, 16 button 1, 32 button 2, ... ; 0 when absent.
int IsKeyDown(int keyCode);
void GetAllKeyStates(unsigned char states[256]);
int GetJoypadState(int pad);
int GetJoypadCount();
// After a dialog or text entry: Esc reads as up until it has been released once.
void HoldEscapeUntilReleased();

// ---- Sound ------------------------------------------------------------------
// WAV and Ogg Vorbis; each handle plays up to three overlapping times.
constexpr int PLAY_ONCE = 1;
constexpr int PLAY_LOOP = 3;
void SetSoundLoadMode(int mode);                 // 0 decode at load, 2 stream while playing
int LoadSoundFile(const char* path, int buffers, int unused);  // -1 on failure
void DeleteSound(int handle);
void PlaySoundHandle(int handle, int type, int fromStart);
void StopSoundHandle(int handle);
int IsSoundPlaying(int handle);                  // 1 playing, 0 not, -1 bad handle
void SetSoundVolume(int volume, int handle);     // 0..255, linear
void SetSoundLoopPosition(int milliseconds, int handle);

// ---- Data files (read only) ---------------------------------------------------
// Every read of the kit (data files, pictures, sounds) goes through one table of
// file operations; the asset archive reader can put its own there.
struct FileOperations {
  int (*open)(const char* path, int mode);       // handle, 0 on failure
  int (*close)(int handle);
  long (*tell)(int handle);
  int (*seek)(int handle, long offset, int origin);   // origin 0 start, 1 position, 2 end
  size_t (*read)(void* buffer, size_t size, size_t count, int handle);
  int (*atEnd)(int handle);
  int (*readFinished)(int handle);
  int (*changeFolder)(const char* path);
  int (*currentFolder)(char* buffer);            // buffer of 256 bytes
};
const FileOperations* GetPlainFileOperations();
void SetFileOperations(const FileOperations* ops);   // nullptr puts the plain ones back
int OpenDataFile(const char* path);              // 0 on failure; only regular files open
size_t ReadDataFile(void* buffer, size_t size, int handle);   // bytes read
int SeekDataFile(int handle, long offset, int origin);
long TellDataFile(int handle);
int IsDataFileEnd(int handle);
void CloseDataFile(int handle);

// ---- Files the game writes ------------------------------------------------------
// Written to a temporary file beside the target, flushed, synced and renamed over it
// on EndFileWrite; any failure leaves the old file as it was.
int BeginFileWrite(const char* path);            // 0 on failure
int WriteFileData(int handle, const void* data, size_t size);  // 1 ok, 0 failure
int EndFileWrite(int handle);                    // 1 written, 0 failed (old file intact)
void AbortFileWrite(int handle);
// Removes the temporary files that writes killed half way left in the folder: only
// files named exactly as this layer names them, whose writing process has ended.
void RemoveStaleWriteTemporaries(const char* folder);

// ---- File dialogs ----------------------------------------------------------------
// A modal picker drawn in the window over the current screen: a folder listing
// (folders, then the files that match the pattern), keyboard or pad 1 to move,
// Enter (pad button 1) to choose or open a folder, Esc (pad button 2) to cancel;
// the save picker also takes a typed name. On 1 the buffer holds the chosen file's
// full path (Shift-JIS, '\' separators), the default extension added to a typed
// name without one; on 0 (cancelled, or the window closing) it is unchanged.
// Afterwards Esc reads as up until it has been released.
constexpr int OFN_OVERWRITEPROMPT = 0x0002;   // save: ask before replacing a file
constexpr int OFN_HIDEREADONLY = 0x0004;
constexpr int OFN_PATHMUSTEXIST = 0x0800;
constexpr int OFN_FILEMUSTEXIST = 0x1000;     // open: only existing files (a save may name a new one)
int GetOpenFileNameA(void* owner, const char* filterLabel, const char* filterPattern, char* fileName,
                     int fileNameSize, const char* defaultExtension, const char* title, int flags);
int GetSaveFileNameA(void* owner, const char* filterLabel, const char* filterPattern, char* fileName,
                     int fileNameSize, const char* defaultExtension, const char* title, int flags);

// ---- One-line text entry -----------------------------------------------------
// A modal field drawn in the window at (x, y) over the current screen, starting
// with text's current content (at most maxBytes bytes of it). Typed text comes
// from the system's text input (so an input method can type Japanese) and is
// kept as Shift-JIS within maxBytes bytes, never half a double-byte character;
// Backspace removes the last character, Enter confirms, Esc cancels only when
// cancelAllowed is non-zero (otherwise it does nothing). text holds maxBytes + 1
// bytes. Returns 1 with the typed text in text, 0 when cancelled or the window
// is closing (text unchanged). Afterwards Esc reads as up until released.
int InputTextLine(int x, int y, int maxBytes, char* text, int cancelAllowed);

// ---- Folder scans ----------------------------------------------------------------
// A scan of one folder for the names matching a pattern such as "Custom\*.*" (the
// part after the last separator may hold * and ?, matched case-sensitively),
// relative to the current folder unless absolute. Folders are reported too,
// "." and ".." included, marked in attributes. Names are Shift-JIS.
constexpr uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr int FIND_NAME_BYTES = 260;
struct FindFileData {
    uint32_t attributes;             // FILE_ATTRIBUTE_DIRECTORY for a folder
    char fileName[FIND_NAME_BYTES];  // the name alone, NUL-ended; longer names are not reported
};
int FindFirstFileA(const char* pattern, FindFileData* found);   // a scan handle, 0 when nothing matches
int FindNextFileA(int scan, FindFileData* found);               // 1 with the next match, 0 at the end
int FindClose(int scan);

// ---- Folders, time, random numbers ------------------------------------------------
int GetCurrentDirectoryA(int length, char* buffer);   // Shift-JIS, '\' separators; returns the length
int SetCurrentDirectoryA(const char* path);           // 1 ok, 0 failure
uint32_t timeGetTime();                               // milliseconds, wraps at 2^32
void Sleep(uint32_t milliseconds);
int GetRandom(int n);                                 // 0..n inclusive
void SeedRandom(uint32_t seed);
void SeedRandomFromClock();                           // at the program's start: every run draws anew
