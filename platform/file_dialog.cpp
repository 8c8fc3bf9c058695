// The open and save file pickers. No system dialogs exist under SDL, so the
// picker is drawn in the game's own window with the kit itself, over a copy of
// the screen it opened on, and runs a loop of its own until the player chooses
// a file or cancels, as a modal system dialog would.
#include "platform/internal.h"
#include "platform/kit.h"
#include "platform/testing.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The key codes index the 256-byte array that GetAllKeyStates fills, so a new one must stay below
// 256.
constexpr int KEY_ESCAPE = 0x01;
constexpr int KEY_MINUS = 0x0C;
constexpr int KEY_BACKSPACE = 0x0E;
constexpr int KEY_ENTER = 0x1C;
constexpr int KEY_LEFT_SHIFT = 0x2A;
constexpr int KEY_RIGHT_SHIFT = 0x36;
constexpr int KEY_PERIOD = 0x34;
constexpr int KEY_KEYPAD_ENTER = 0x9C;
constexpr int KEY_HOME = 0xC7;
constexpr int KEY_UP = 0xC8;
constexpr int KEY_PAGE_UP = 0xC9;
constexpr int KEY_LEFT = 0xCB;
constexpr int KEY_RIGHT = 0xCD;
constexpr int KEY_END = 0xCF;
constexpr int KEY_DOWN = 0xD0;
constexpr int KEY_PAGE_DOWN = 0xD1;

// One bit per direction or button in the mask from GetJoypadState, so several can be held at once:
// 9 is up and down together.
constexpr int PAD_DOWN = 1;
constexpr int PAD_LEFT = 2;
constexpr int PAD_RIGHT = 4;
constexpr int PAD_UP = 8;
constexpr int PAD_DECIDE = 16;
constexpr int PAD_CANCEL = 32;

// Counted in picker frames and used for the pad: a held direction acts on frame 1, then on frames
// 23, 26, 29 and so on.
constexpr int REPEAT_DELAY_FRAMES = 20;
constexpr int REPEAT_INTERVAL_FRAMES = 3;
// Counts typed characters only; a default extension is added afterwards and may make the name
// longer.
constexpr int TYPED_NAME_LIMIT = 64;
// The list covers 14 * 20 = 280 pixels, from y 108 to 388. The typed name is drawn at y 400, so a
// fifteenth row would run into it.
constexpr int VISIBLE_ROWS = 14;
constexpr int ROW_HEIGHT = 20;
constexpr int BOX_X1 = 40, BOX_Y1 = 32, BOX_X2 = 600, BOX_Y2 = 448;
constexpr int LIST_X = 64, LIST_Y = 108;

// Digits and letters by key code; the rows of the keyboard.
const char* const DigitRow = "1234567890";   // codes 0x02 .. 0x0B
const char* const TopRow = "qwertyuiop";     // 0x10 .. 0x19
const char* const MiddleRow = "asdfghjkl";   // 0x1E .. 0x26
const char* const BottomRow = "zxcvbnm";     // 0x2C .. 0x32

struct Entry {
  std::string name;   // UTF-8, as the file system has it
  bool folder;
};

// The whole state of one picker run. HandleInput changes it, DrawPicker only reads it.
struct Picker {
  bool save;
  std::string pattern;        // UTF-8
  std::string folder;         // UTF-8 absolute system path
  std::vector<Entry> entries;
  // Index into entries. HandleInput moves top along with it, so the cursor stays within the
  // VISIBLE_ROWS rows that start at top.
  int cursor;
  int top;
  std::string typed;          // ASCII
  bool asking;                // the overwrite question is shown
  bool askYes;
  std::string askPath;        // UTF-8 path waiting for the answer
  ModalKeys keys;
  // The pad mask of the previous frame; a bit set now but clear here is a new press.
  int pad;
  // Frames held, by slot: 0 up, 1 down, 2 left, 3 right, 4 decide, 5 cancel.
  int padHeldFrames[6];
};

std::string LastFolder;   // where the previous picker was left
std::string RootFolder;   // when set (tests), the pickers never leave it

// A plain text comparison, so both paths must already be resolved. The '/' test keeps out siblings
// that share the prefix: with root /a/b, /a/b/c is inside but /a/bc is not.
bool IsInsideRoot(const std::string& folder) {
  if (RootFolder.empty()) return true;
  return folder == RootFolder ||
         (folder.compare(0, RootFolder.size(), RootFolder) == 0 && folder[RootFolder.size()] == '/');
}

std::string Sjis(const std::string& utf8) { return ConvertUtf8ToSjis(utf8.c_str()); }

std::string GameFormOf(const std::string& utf8Path) {
  std::string sjis = Sjis(utf8Path);
  for (char& c : sjis)
    if (c == '/') c = '\\';   // 0x2F is never a trail byte
  return sjis;
}

// stat follows symbolic links, so a link to a folder counts as one; a path that cannot be read
// counts as no folder.
bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// /a/b gives /a, while /a gives / because its only slash is the leading one.
std::string ParentOf(const std::string& folder) {
  size_t slash = folder.rfind('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return folder.substr(0, slash);
}

// "..", then the folders, then the regular files that match the pattern, each
// group in byte order; hidden names are left out.
void ListFolder(Picker& p) {
  p.entries.clear();
  // No way up is offered from the top of the file system or from the root the pickers are held to.
  if (p.folder != "/" && p.folder != RootFolder) p.entries.push_back({"..", true});
  std::vector<Entry> folders, files;
  // A folder that cannot be opened still gets its ".." row where one applies, so the player can go
  // back up.
  if (DIR* dir = opendir(p.folder.c_str())) {
    while (dirent* item = readdir(dir)) {
      std::string name = item->d_name;
      if (name.empty() || name[0] == '.') continue;
      struct stat info;
      // readdir gives bare names, so they are joined to the folder; otherwise stat would look in
      // the working directory. Entries that cannot be examined, such as broken links, are skipped.
      if (stat(JoinPath(p.folder, name).c_str(), &info) != 0) continue;
      if (S_ISDIR(info.st_mode)) {
        folders.push_back({name, true});
      } else if (S_ISREG(info.st_mode) && fnmatch(p.pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0) {
        files.push_back({name, false});
      }
    }
    closedir(dir);
  }
  auto byName = [](const Entry& a, const Entry& b) { return a.name < b.name; };
  std::sort(folders.begin(), folders.end(), byName);
  std::sort(files.begin(), files.end(), byName);
  p.entries.insert(p.entries.end(), folders.begin(), folders.end());
  p.entries.insert(p.entries.end(), files.begin(), files.end());
  // The old position may lie past the end of the new list.
  p.cursor = 0;
  p.top = 0;
}

// Links and ".." are resolved before the root check, so a link inside the root that leads out of
// it is refused. On any refusal the picker keeps its folder and list.
void EnterFolder(Picker& p, const std::string& folder) {
  char resolved[4096];
  if (realpath(folder.c_str(), resolved) == nullptr || !IsFolder(resolved) || !IsInsideRoot(resolved)) return;
  p.folder = resolved;
  ListFolder(p);
}

// A key's press, and its auto-repeat while held.
bool Pressed(Picker& p, const unsigned char* now, int code, bool repeat) {
  return ModalKeyPressed(p.keys, now, code, repeat);
}

// Call it once per frame for each slot, since each call with the bit set advances the held count.
// The first frame of a press returns true; later frames do so only as auto-repeat.
bool PadPressed(Picker& p, int bits, int bit, int slot, bool repeat) {
  if (!(bits & bit)) {
    p.padHeldFrames[slot] = 0;
    return false;
  }
  int held = ++p.padHeldFrames[slot];
  if (!(p.pad & bit)) return true;
  return repeat && held > REPEAT_DELAY_FRAMES && (held - REPEAT_DELAY_FRAMES) % REPEAT_INTERVAL_FRAMES == 0;
}

// Returns 0 when the key types nothing. Code 0x12 gives TopRow[2], 'e', or 'E' with shift; shifted
// digits give nothing. No key yields '/', so a typed name cannot point into another folder.
char TypedCharacter(int code, bool shift) {
  char c = 0;
  if (code >= 0x02 && code <= 0x0B) c = DigitRow[code - 0x02];
  else if (code >= 0x10 && code <= 0x19) c = TopRow[code - 0x10];
  else if (code >= 0x1E && code <= 0x26) c = MiddleRow[code - 0x1E];
  else if (code >= 0x2C && code <= 0x32) c = BottomRow[code - 0x2C];
  else if (code == KEY_MINUS) return shift ? '_' : '-';
  else if (code == KEY_PERIOD) return shift ? 0 : '.';
  if (c >= 'a' && c <= 'z' && shift) c = static_cast<char>(c - 'a' + 'A');
  if (c >= '0' && c <= '9' && shift) return 0;
  return c;
}

// The typed name with the default extension when it has none.
std::string TypedFileName(const Picker& p, const char* defaultExtension) {
  // Any dot counts as an extension: with the default "dat", "stage" becomes "stage.dat" but
  // "stage.1" stays as it is.
  std::string name = p.typed;
  if (name.find('.') == std::string::npos && defaultExtension != nullptr && defaultExtension[0] != '\0')
    name += std::string(".") + defaultExtension;
  return name;
}

enum Outcome { OUTCOME_NONE, OUTCOME_CHOSEN, OUTCOME_CANCELLED };

// A file name chosen in the save picker: ask first when it would replace a file.
Outcome ChooseForSave(Picker& p, const std::string& name, int flags, std::string* chosen) {
  // Names made only of dots are refused, as "." and ".." mean folders.
  if (name.empty() || name.find_first_not_of('.') == std::string::npos) return OUTCOME_NONE;
  std::string path = JoinPath(p.folder, name);
  struct stat info;
  bool exists = stat(path.c_str(), &info) == 0;
  if (exists && !S_ISREG(info.st_mode)) return OUTCOME_NONE;   // never a folder or device
  if (exists && (flags & OFN_OVERWRITEPROMPT)) {
    p.asking = true;
    // The question opens on "no", so pressing Enter again does not overwrite the file.
    p.askYes = false;
    p.askPath = path;
    return OUTCOME_NONE;
  }
  *chosen = path;
  return OUTCOME_CHOSEN;
}

Outcome HandleInput(Picker& p, const char* defaultExtension, int flags, std::string* chosen) {
  unsigned char now[256];
  GetAllKeyStates(now);
  int pad = GetJoypadState(1);
  bool shift = now[KEY_LEFT_SHIFT] || now[KEY_RIGHT_SHIFT];
  // The single | is deliberate: || would skip the later calls once one is true, and PadPressed
  // must run each frame to keep its held count right.
  bool decide = Pressed(p, now, KEY_ENTER, false) | Pressed(p, now, KEY_KEYPAD_ENTER, false) |
                PadPressed(p, pad, PAD_DECIDE, 4, false);
  bool cancel = Pressed(p, now, KEY_ESCAPE, false) | PadPressed(p, pad, PAD_CANCEL, 5, false);
  bool up = Pressed(p, now, KEY_UP, true) | PadPressed(p, pad, PAD_UP, 0, true);
  bool down = Pressed(p, now, KEY_DOWN, true) | PadPressed(p, pad, PAD_DOWN, 1, true);
  bool left = Pressed(p, now, KEY_LEFT, true) | PadPressed(p, pad, PAD_LEFT, 2, true);
  bool right = Pressed(p, now, KEY_RIGHT, true) | PadPressed(p, pad, PAD_RIGHT, 3, true);
  bool pageUp = Pressed(p, now, KEY_PAGE_UP, true), pageDown = Pressed(p, now, KEY_PAGE_DOWN, true);
  bool home = Pressed(p, now, KEY_HOME, false), end = Pressed(p, now, KEY_END, false);
  bool backspace = Pressed(p, now, KEY_BACKSPACE, true);
  std::string typedNow;
  // Only keys that were up in the previous frame type, so letters do not auto-repeat. Several
  // pressed in the same frame are added in key code order.
  for (int code = 0; code < 256; ++code) {
    if (code == KEY_ESCAPE || code == KEY_ENTER || code == KEY_BACKSPACE) continue;
    bool pressed = now[code] && !p.keys.down[code];
    if (!pressed) continue;
    if (char c = TypedCharacter(code, shift)) typedNow.push_back(c);
  }
  // The previous-frame state is replaced only after all input is read, because the checks above
  // compare against it.
  EndModalKeyFrame(p.keys, now);
  p.pad = pad;

  // While the question is shown it takes all input; the list and the typed name stay unchanged.
  if (p.asking) {
    if (left || right) p.askYes = !p.askYes;
    if (cancel) p.asking = false;
    if (decide) {
      p.asking = false;
      if (p.askYes) {
        *chosen = p.askPath;
        return OUTCOME_CHOSEN;
      }
    }
    return OUTCOME_NONE;
  }
  if (cancel) return OUTCOME_CANCELLED;
  int count = static_cast<int>(p.entries.size());
  // With an empty list, count - 1 would put the cursor at -1.
  if (count > 0) {
    if (up) p.cursor = std::max(0, p.cursor - 1);
    if (down) p.cursor = std::min(count - 1, p.cursor + 1);
    if (pageUp) p.cursor = std::max(0, p.cursor - VISIBLE_ROWS);
    if (pageDown) p.cursor = std::min(count - 1, p.cursor + VISIBLE_ROWS);
    if (home) p.cursor = 0;
    if (end) p.cursor = count - 1;
    // Scrolls just far enough to show the cursor: with top 0, moving to row 14 makes top 1.
    if (p.cursor < p.top) p.top = p.cursor;
    if (p.cursor >= p.top + VISIBLE_ROWS) p.top = p.cursor - VISIBLE_ROWS + 1;
  }
  if (p.save) {
    if (backspace && !p.typed.empty()) p.typed.pop_back();
    for (char c : typedNow)
      if (static_cast<int>(p.typed.size()) < TYPED_NAME_LIMIT) p.typed.push_back(c);
  }
  if (!decide) return OUTCOME_NONE;
  // A typed name goes before the highlighted row.
  if (p.save && !p.typed.empty()) return ChooseForSave(p, TypedFileName(p, defaultExtension), flags, chosen);
  if (count == 0) return OUTCOME_NONE;
  const Entry& entry = p.entries[p.cursor];
  if (entry.folder) {
    // The new path is a separate string, built before EnterFolder clears p.entries. The entry
    // reference is dead after this call.
    EnterFolder(p, entry.name == ".." ? ParentOf(p.folder) : JoinPath(p.folder, entry.name));
    return OUTCOME_NONE;
  }
  if (p.save) return ChooseForSave(p, entry.name, flags, chosen);
  *chosen = JoinPath(p.folder, entry.name);
  return OUTCOME_CHOSEN;
}

const unsigned WHITE = 0xFFFFFF;

void DrawText(int x, int y, const std::string& sjis, unsigned colour) { DrawTextString(x, y, sjis.c_str(), colour, 0); }

// The last bytes of a long text that fit into columns half-width columns,
// cut on a character boundary.
std::string TailThatFits(const std::string& sjis, int columns) {
  // Offsets where characters begin. Bytes 0x81-0x9F and 0xE0-0xFC lead a two-byte character;
  // cutting between its bytes would garble the text.
  std::vector<size_t> starts;
  for (size_t i = 0; i < sjis.size();) {
    starts.push_back(i);
    unsigned char c = static_cast<unsigned char>(sjis[i]);
    i += ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && i + 1 < sjis.size() ? 2 : 1;
  }
  if (static_cast<int>(sjis.size()) <= columns) return sjis;
  // The dots take three columns: 70 single-byte characters in 66 columns keep the last 63,
  // starting at offset 7.
  for (size_t s : starts)
    if (static_cast<int>(sjis.size() - s) <= columns - 3) return "..." + sjis.substr(s);
  // Reached when not even the last character fits beside the dots; it is then shown alone.
  return sjis.substr(starts.empty() ? 0 : starts.back());
}

// Paints back to front, starting from the saved screen, so nothing of the previous frame shows
// through the translucent layers.
void DrawPicker(const Picker& p, int backdrop, const char* title, const char* filterLabel) {
  DrawModalBackdrop(backdrop);
  SetBlendMode(BLEND_ALPHA, 160);
  DrawRectangle(0, 0, 640, 480, MakeColorValue(0, 0, 0), 1);
  SetBlendMode(BLEND_ALPHA, 230);
  DrawRectangle(BOX_X1, BOX_Y1, BOX_X2, BOX_Y2, MakeColorValue(16, 24, 48), 1);
  SetBlendMode(BLEND_NONE, 255);
  DrawRectangle(BOX_X1, BOX_Y1, BOX_X2, BOX_Y2, MakeColorValue(200, 200, 220), 0);
  SetDefaultFontSize(16);
  DrawText(56, 42, title != nullptr ? title : "", WHITE);
  DrawText(56, 64, TailThatFits(GameFormOf(p.folder), 66), MakeColorValue(180, 200, 255));
  DrawText(56, 84, filterLabel != nullptr ? filterLabel : "", MakeColorValue(160, 160, 160));
  for (int row = 0; row < VISIBLE_ROWS; ++row) {
    int index = p.top + row;
    if (index >= static_cast<int>(p.entries.size())) break;
    const Entry& entry = p.entries[index];
    int y = LIST_Y + row * ROW_HEIGHT;
    if (index == p.cursor) DrawRectangle(LIST_X - 8, y - 2, BOX_X2 - 16, y + ROW_HEIGHT - 2, MakeColorValue(64, 96, 160), 1);
    std::string shown = Sjis(entry.name);
    if (entry.folder) shown = "[" + shown + "]";
    DrawText(LIST_X, y, TailThatFits(shown, 64), entry.folder ? MakeColorValue(255, 230, 140) : WHITE);
  }
  // Possible only where ListFolder adds no ".." row.
  if (p.entries.empty()) DrawText(LIST_X, LIST_Y, Sjis("（ファイルがありません）"), MakeColorValue(160, 160, 160));
  int hintY = BOX_Y2 - 24;
  if (p.save) {
    DrawText(56, hintY - 24, Sjis("ファイル名: ") + TailThatFits(p.typed, 50) + "_", WHITE);
    DrawText(56, hintY, Sjis("Enter 決定　Esc キャンセル　英数字で名前を入力"), MakeColorValue(160, 160, 160));
  } else {
    DrawText(56, hintY, Sjis("Enter 決定　Esc キャンセル"), MakeColorValue(160, 160, 160));
  }
  if (p.asking) {
    SetBlendMode(BLEND_ALPHA, 240);
    DrawRectangle(96, 176, 544, 296, MakeColorValue(48, 16, 16), 1);
    SetBlendMode(BLEND_NONE, 255);
    DrawRectangle(96, 176, 544, 296, WHITE, 0);
    size_t slash = p.askPath.rfind('/');
    DrawText(112, 192, TailThatFits(Sjis(p.askPath.substr(slash + 1)), 52), WHITE);
    DrawText(112, 216, Sjis("は既に存在します。上書きしますか？"), WHITE);
    unsigned on = MakeColorValue(255, 230, 140), off = MakeColorValue(140, 140, 140);
    DrawText(232, 256, Sjis("はい"), p.askYes ? on : off);
    DrawText(368, 256, Sjis("いいえ"), p.askYes ? off : on);
  }
}

// Returns 1 with the path in fileName, or 0 on cancel or an unusable buffer. fileName is written
// only on success.
int RunPicker(bool save, const char* filterLabel, const char* filterPattern, char* fileName, int fileNameSize,
              const char* defaultExtension, const char* title, int flags) {
  if (fileName == nullptr || fileNameSize <= 0) return 0;
  static Picker p;   // kept off the stack; one picker runs at a time
  p = Picker{};
  p.save = save;
  // fnmatch compares the pattern with UTF-8 names from the file system, so it is converted from
  // Shift-JIS first.
  p.pattern = filterPattern != nullptr && filterPattern[0] != '\0' ? ConvertSjisToUtf8(filterPattern) : "*";
  char here[4096];
  std::string start = !LastFolder.empty() && IsFolder(LastFolder) ? LastFolder
                      : getcwd(here, sizeof here) != nullptr    ? std::string(here)
                                                                : std::string("/");
  if (!IsInsideRoot(start)) start = RootFolder;
  p.folder = start;
  EnterFolder(p, start);
  if (!IsInsideRoot(p.folder)) p.folder = RootFolder;
  // EnterFolder may have refused the start folder and left the list empty; it is then listed as it
  // stands.
  if (p.entries.empty() && (p.folder == start || p.folder == RootFolder)) ListFolder(p);
  StartModalKeys(p.keys);   // keys already down when the picker opens do not act
  p.pad = GetJoypadState(1);

  // DrawPicker changes the default font size, so the caller's is kept and put back after the loop.
  int fontSize = GetDefaultFontSize();
  int backdrop = SaveModalBackdrop();

  std::string chosen;
  Outcome outcome = OUTCOME_NONE;
  while (outcome == OUTCOME_NONE) {
    if (ProcessMessage() != 0) {
      outcome = OUTCOME_CANCELLED;   // the window is closing: the main loop sees it next
      break;
    }
    outcome = HandleInput(p, defaultExtension, flags, &chosen);
    if (outcome == OUTCOME_CHOSEN) {
      // The length is measured after conversion, since the Shift-JIS form can differ in size from
      // UTF-8. A path of 259 bytes needs a buffer of 260.
      std::string gamePath = GameFormOf(chosen);
      if (static_cast<int>(gamePath.size()) + 1 > fileNameSize) {
        outcome = OUTCOME_NONE;   // does not fit the caller's buffer: choose another
        continue;
      }
      std::memcpy(fileName, gamePath.c_str(), gamePath.size() + 1);
      break;
    }
    if (outcome == OUTCOME_CANCELLED) break;
    DrawPicker(p, backdrop, title, filterLabel);
    PresentModalFrame();
  }
  // Leave the loop by break, not return, so that the backdrop and font size are restored on cancel
  // too.
  EndModalBackdrop(backdrop);
  SetDefaultFontSize(fontSize);
  // Remembered even after a cancel, so the next picker opens where the player was browsing.
  LastFolder = p.folder;
  HoldEscapeUntilReleased();
  return outcome == OUTCOME_CHOSEN ? 1 : 0;
}

}  // namespace

int GetOpenFileNameA(void* /*owner*/, const char* filterLabel, const char* filterPattern, char* fileName,
                     int fileNameSize, const char* defaultExtension, const char* title, int flags) {
  return RunPicker(false, filterLabel, filterPattern, fileName, fileNameSize, defaultExtension, title, flags);
}

int GetSaveFileNameA(void* /*owner*/, const char* filterLabel, const char* filterPattern, char* fileName,
                     int fileNameSize, const char* defaultExtension, const char* title, int flags) {
  return RunPicker(true, filterLabel, filterPattern, fileName, fileNameSize, defaultExtension, title, flags);
}

// The next picker then starts in the working directory.
void ForgetFileDialogFolder() { LastFolder.clear(); }

void KeepFileDialogsInside(const char* folder) {
  char resolved[4096];
  // Resolved like the folders it is compared with. A null or unresolvable folder lifts the limit.
  RootFolder = folder != nullptr && realpath(folder, resolved) != nullptr ? resolved : "";
  // IsInsideRoot expects a '/' right after the root's text; with "/" as root, "/home" has 'h'
  // there and would be refused. An empty root means no limit, which is the same thing.
  if (RootFolder == "/") RootFolder.clear();
}
