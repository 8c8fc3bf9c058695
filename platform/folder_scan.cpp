// Folder scans: the names in one folder that match a pattern, one at a time.
// The pattern's last part may hold * and ?, matched case-sensitively over
// whole Shift-JIS characters; "*.*" also matches a name without a dot.
#include "platform/internal.h"
#include "platform/kit.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

namespace {

constexpr int SCAN_LIMIT = 16;
constexpr int PATTERN_UNITS = FIND_NAME_BYTES;

struct FolderScan {
  DIR* folder;                       // nullptr: the slot is free
  uint16_t pattern[PATTERN_UNITS];   // the last part, one unit per character
  int patternLength;
  int dotsReported;                  // "." and ".." come first, as the system reports them
};

FolderScan Scans[SCAN_LIMIT];

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Shift-JIS text as characters; -1 when it has more than limit of them.
int ToUnits(const char* text, uint16_t* units, int limit) {
  int n = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
    if (n == limit) return -1;
    if (IsLeadByte(*p) && p[1] != 0) {
      units[n++] = static_cast<uint16_t>(p[0] << 8 | p[1]);
      ++p;
    } else {
      units[n++] = *p;
    }
  }
  return n;
}

bool MatchesPattern(const FolderScan& scan, const char* name) {
  uint16_t units[FIND_NAME_BYTES];
  int length = ToUnits(name, units, FIND_NAME_BYTES);
  if (length < 0) return false;
  const uint16_t* pattern = scan.pattern;
  int p = 0, n = 0, star = -1, mark = 0;
  while (n < length) {
    if (p < scan.patternLength && (pattern[p] == '?' || pattern[p] == units[n])) {
      ++p;
      ++n;
    } else if (p < scan.patternLength && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star >= 0) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  // What is left of the pattern must match nothing: stars, or a final ".*".
  if (p < scan.patternLength && pattern[p] == '.' && p + 1 < scan.patternLength) ++p;
  while (p < scan.patternLength && pattern[p] == '*') ++p;
  return p == scan.patternLength;
}

// Fills found from a name (UTF-8 as the file system has it); false when it is
// not to be reported: no match, too long, or not expressible in Shift-JIS.
bool Report(FolderScan& scan, const char* systemName, FindFileData* found) {
  std::string name = ConvertUtf8ToSjis(systemName);
  // A name that does not come back the same could never be opened by it.
  if (ConvertSjisToUtf8(name.c_str()) != systemName) return false;
  if (name.size() >= sizeof found->fileName || !MatchesPattern(scan, name.c_str())) return false;
  struct stat info;
  bool folder = fstatat(dirfd(scan.folder), systemName, &info, 0) == 0 && S_ISDIR(info.st_mode);
  found->attributes = folder ? FILE_ATTRIBUTE_DIRECTORY : 0;
  std::memcpy(found->fileName, name.c_str(), name.size() + 1);
  return true;
}

bool NextMatch(FolderScan& scan, FindFileData* found) {
  while (scan.dotsReported < 2) {
    const char* dots = scan.dotsReported++ == 0 ? "." : "..";
    if (Report(scan, dots, found)) return true;
  }
  while (dirent* item = readdir(scan.folder)) {
    if (std::strcmp(item->d_name, ".") == 0 || std::strcmp(item->d_name, "..") == 0) continue;
    if (Report(scan, item->d_name, found)) return true;
  }
  return false;
}

FolderScan* FindScan(int handle) {
  if (handle < 1 || handle > SCAN_LIMIT) return nullptr;
  FolderScan* scan = &Scans[handle - 1];
  return scan->folder != nullptr ? scan : nullptr;
}

void EndScan(FolderScan& scan) {
  closedir(scan.folder);
  scan.folder = nullptr;
}

}  // namespace

int FindFirstFileA(const char* pattern, FindFileData* found) {
  if (pattern == nullptr || found == nullptr) return 0;
  int slot = 0;
  while (slot < SCAN_LIMIT && Scans[slot].folder != nullptr) ++slot;
  if (slot == SCAN_LIMIT) return 0;

  // The folder is everything up to the last separator; a trail byte 0x5C of a
  // double-byte character is none.
  const char* last = pattern;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(pattern); *p != 0; ++p) {
    if (IsLeadByte(*p) && p[1] != 0) {
      ++p;
    } else if (*p == '\\' || *p == '/') {
      last = reinterpret_cast<const char*>(p) + 1;
    }
  }
  FolderScan& scan = Scans[slot];
  scan.patternLength = ToUnits(last, scan.pattern, PATTERN_UNITS);
  if (scan.patternLength <= 0) return 0;
  std::string folder(pattern, last - pattern);
  std::string systemFolder = folder.empty() ? std::string(".") : ToSystemPath(folder.c_str());
  scan.folder = opendir(systemFolder.c_str());
  if (scan.folder == nullptr) return 0;
  scan.dotsReported = 0;
  if (!NextMatch(scan, found)) {
    EndScan(scan);
    return 0;
  }
  return slot + 1;
}

int FindNextFileA(int handle, FindFileData* found) {
  FolderScan* scan = FindScan(handle);
  if (scan == nullptr || found == nullptr) return 0;
  return NextMatch(*scan, found) ? 1 : 0;
}

int FindClose(int handle) {
  FolderScan* scan = FindScan(handle);
  if (scan == nullptr) return 0;
  EndScan(*scan);
  return 1;
}
