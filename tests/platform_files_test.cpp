// Data files through the kit's file table, the current folder and safe writing.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/internal.h"
#include "platform/kit.h"

namespace {

// Checks the kit's file calls against a real disk folder, a table served from memory, and the
// begin, write, end sequence for saves. Paths go in as Shift-JIS with backslashes and are compared
// with UTF-8 names on disk, which is why the plain and u8 literals differ. The current folder and
// the installed file table are process-wide state, so the fixture sets both before each test and
// puts them back afterwards. The helpers use the C library directly, so that results are judged
// independently of the code under test.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// A failed assertion here returns from this helper only; the calling test carries on.
void WriteWholeFile(const std::string& path, const std::string& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

std::string ReadWholeFile(const std::string& path) {
  std::string bytes;
  FILE* file = std::fopen(path.c_str(), "rb");
  // The marker lets a comparison tell a file that can't be opened from an empty one.
  if (file == nullptr) return "<missing>";
  char buffer[256];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
  std::fclose(file);
  return bytes;
}

int CountEntries(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  int count = 0;
  while (dirent* entry = readdir(dir))
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) ++count;
  closedir(dir);
  return count;
}

// Each test runs inside a fresh folder of its own, which becomes the current folder.
class PlatformFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(getcwd(savedFolder, sizeof savedFolder), nullptr);
    char pattern[] = "/tmp/platform_files_XXXXXX";
    // mkdtemp fills in the X's in place, so the pattern must be a writable array; the result is
    // copied to folder for use after this function.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    ASSERT_EQ(chdir(folder.c_str()), 0);
    SetFileOperations(nullptr);
  }
  void TearDown() override {
    SetFileOperations(nullptr);
    ASSERT_EQ(chdir(savedFolder), 0);
    // Write permission is restored first, because rm cannot empty a folder its owner may not write
    // to.
    std::string command = "chmod -R u+w " + folder + " && rm -rf " + folder;
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  char savedFolder[4096];
  std::string folder;
};

TEST_F(PlatformFiles, ReadSeekTellAndEnd) {
  mkdir("Data", 0755);
  WriteWholeFile("Data/f.bin", "0123456789");
  int handle = OpenDataFile("Data\\f.bin");
  ASSERT_GT(handle, 0);
  char buffer[16] = {};
  EXPECT_EQ(ReadDataFile(buffer, 4, handle), 4u);
  EXPECT_STREQ(buffer, "0123");
  EXPECT_EQ(TellDataFile(handle), 4);
  EXPECT_EQ(IsDataFileEnd(handle), 0);
  // Origin 2 counts from the end: 10 - 2 = 8, so the next read asks for 16 bytes and gets just
  // "89".
  EXPECT_EQ(SeekDataFile(handle, -2, 2), 0);
  EXPECT_EQ(ReadDataFile(buffer, 16, handle), 2u);
  EXPECT_EQ(std::string(buffer, 2), "89");
  EXPECT_NE(IsDataFileEnd(handle), 0);
  EXPECT_EQ(SeekDataFile(handle, 1, 0), 0);
  EXPECT_EQ(IsDataFileEnd(handle), 0);
  // Origin 1 counts from the current position: 1 + 2 = 3.
  EXPECT_EQ(SeekDataFile(handle, 2, 1), 0);
  EXPECT_EQ(TellDataFile(handle), 3);
  CloseDataFile(handle);
  // A closed or never opened handle is harmless.
  EXPECT_EQ(ReadDataFile(buffer, 4, handle), 0u);
  CloseDataFile(handle);
  CloseDataFile(0);
  EXPECT_EQ(GetPlainFileOperations()->close(handle), -1);
}

TEST_F(PlatformFiles, OnlyRegularFilesOpen) {
  mkdir("folder", 0755);
  // Opening a pipe for reading normally blocks until a writer appears, so a call that opened it
  // without checking its type could hang the test.
  ASSERT_EQ(mkfifo("pipe", 0644), 0);
  for (const char* path : {"folder", "pipe", "missing.bin", "", "/dev/null"})
    EXPECT_EQ(OpenDataFile(path), 0) << path;
  EXPECT_EQ(OpenDataFile(nullptr), 0);
  EXPECT_EQ(OpenStreamThroughFileTable("folder"), nullptr);
}

TEST_F(PlatformFiles, ShiftJisFolderWithBackslashTrailByte) {
  const std::string name = Utf8(u8"表");
  ASSERT_EQ(mkdir(name.c_str(), 0755), 0);
  WriteWholeFile(name + "/a.txt", "abc");
  // The bytes before "a.txt" are 0x95 0x5C 0x5C: only the last one is a separator.
  int handle = OpenDataFile("表\\a.txt");
  ASSERT_GT(handle, 0);
  CloseDataFile(handle);

  ASSERT_EQ(SetCurrentDirectoryA("表"), 1);
  char current[256];
  int length = GetCurrentDirectoryA(sizeof current, current);
  std::string expected = ConvertUtf8ToSjis(folder.c_str());
  // Replacing byte by byte is sound because '/' (0x2F) is below the range of Shift-JIS trail
  // bytes.
  for (char& c : expected)
    if (c == '/') c = '\\';
  expected += "\\表";
  EXPECT_EQ(std::string(current), expected);
  EXPECT_EQ(length, static_cast<int>(expected.size()));

  // The folder as the game sees it converts back to the same place.
  ASSERT_EQ(SetCurrentDirectoryA(".."), 1);
  ASSERT_EQ(SetCurrentDirectoryA(current), 1);
  handle = OpenDataFile("a.txt");
  EXPECT_GT(handle, 0);
  CloseDataFile(handle);

  // A short buffer is cut without splitting the last double-byte character.
  int cut = static_cast<int>(expected.size());   // room for all but the last byte
  char small[512];
  std::memset(small, 'x', sizeof small);
  // With a 26-byte folder, expected has 29 bytes. A 29-byte buffer holds 28 and the terminator,
  // which would split the last character, so 27 are kept. The result, 30, is the size needed with
  // the terminator.
  EXPECT_EQ(GetCurrentDirectoryA(cut, small), cut + 1);
  EXPECT_EQ(std::string(small), expected.substr(0, expected.size() - 2));
  EXPECT_EQ(SetCurrentDirectoryA("no such folder"), 0);
}

// A table of our own that serves one fixed file from memory, as an archive would.
const char TableText[] = "served by the table";
// One position serves every handle, so a test must reset it and keep a single stream open at a
// time.
long TablePosition = 0;
int TableOpens = 0;
int OpenFromTable(const char* path, int) {
  // Refused paths are counted too.
  ++TableOpens;
  return std::strcmp(path, "Data\\Inside\\x.txt") == 0 ? 0x70000001 : 0;
}
int CloseInTable(int) { return 0; }
long TellInTable(int) { return TablePosition; }
int SeekInTable(int, long offset, int origin) {
  long size = sizeof TableText - 1;
  long base = origin == 1 ? TablePosition : origin == 2 ? size : 0;
  // Clamped to 0..19, the text's length; ReadInTable relies on this, as its unsigned subtraction
  // would wrap past the end.
  TablePosition = std::max(0L, std::min(size, base + offset));
  return 0;
}
// Returns bytes, not items as fread does: size 6, count 1 gives 6.
size_t ReadInTable(void* buffer, size_t size, size_t count, int) {
  size_t n = std::min(size * count, sizeof TableText - 1 - TablePosition);
  std::memcpy(buffer, TableText + TablePosition, n);
  TablePosition += n;
  return n;
}
int EndInTable(int) { return TablePosition == sizeof TableText - 1 ? -1 : 0; }
int FinishedInTable(int) { return 1; }
int ChangeFolderInTable(const char*) { return 0; }
int CurrentFolderInTable(char* buffer) {
  buffer[0] = '\0';
  return 0;
}
// The entries are matched by position, so their order must follow the members of FileOperations.
const FileOperations TableOps = {OpenFromTable, CloseInTable,    TellInTable,         SeekInTable,         ReadInTable,
                                 EndInTable,    FinishedInTable, ChangeFolderInTable, CurrentFolderInTable};

TEST_F(PlatformFiles, SwappedTableServesDataFilesAndStreams) {
  WriteWholeFile("plain.txt", "plain");
  SetFileOperations(&TableOps);
  TableOpens = 0;
  TablePosition = 0;
  EXPECT_EQ(OpenDataFile("plain.txt"), 0);   // the table decides, not the disk
  SDL_RWops* stream = OpenStreamThroughFileTable("Data\\Inside\\x.txt");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(TableOpens, 2);
  EXPECT_EQ(SDL_RWsize(stream), static_cast<Sint64>(sizeof TableText - 1));
  EXPECT_EQ(SDL_RWseek(stream, 10, RW_SEEK_SET), 10);
  char buffer[32] = {};
  // 19 - 10 = 9 bytes remain, "the table", though 32 were asked for.
  EXPECT_EQ(SDL_RWread(stream, buffer, 1, sizeof buffer), sizeof TableText - 11);
  EXPECT_STREQ(buffer, TableText + 10);
  // The stream keeps its table after the plain one is put back.
  SetFileOperations(nullptr);
  EXPECT_EQ(SDL_RWseek(stream, 0, RW_SEEK_SET), 0);
  // The stream reports whole items: one item of 6 bytes gives 1.
  EXPECT_EQ(SDL_RWread(stream, buffer, 6, 1), 1u);
  EXPECT_EQ(std::string(buffer, 6), "served");
  SDL_RWclose(stream);
  int handle = OpenDataFile("plain.txt");
  EXPECT_GT(handle, 0);
  CloseDataFile(handle);
}

TEST_F(PlatformFiles, SafeWriteReplacesOnlyWhenWhole) {
  mkdir("Save", 0755);
  WriteWholeFile("Save/game.sav", "old contents");

  int handle = BeginFileWrite("Save\\game.sav");
  ASSERT_GT(handle, 0);
  EXPECT_EQ(WriteFileData(handle, "new ", 4), 1);
  EXPECT_EQ(ReadWholeFile("Save/game.sav"), "old contents");   // untouched until the end
  EXPECT_EQ(WriteFileData(handle, "data", 4), 1);
  EXPECT_EQ(EndFileWrite(handle), 1);
  EXPECT_EQ(ReadWholeFile("Save/game.sav"), "new data");
  EXPECT_EQ(CountEntries("Save"), 1);   // no temporary file left behind
  EXPECT_EQ(EndFileWrite(handle), 0);   // the handle is spent

  // A failed write, an abort, and a rename that cannot happen all keep the old file.
  handle = BeginFileWrite("Save\\game.sav");
  ASSERT_GT(handle, 0);
  EXPECT_EQ(WriteFileData(handle, nullptr, 4), 0);
  // The failure sticks: even a valid write is now refused, and ending reports 0 instead of
  // replacing the file.
  EXPECT_EQ(WriteFileData(handle, "more", 4), 0);
  EXPECT_EQ(EndFileWrite(handle), 0);
  handle = BeginFileWrite("Save\\game.sav");
  ASSERT_GT(handle, 0);
  WriteFileData(handle, "x", 1);
  AbortFileWrite(handle);
  EXPECT_EQ(ReadWholeFile("Save/game.sav"), "new data");
  EXPECT_EQ(CountEntries("Save"), 1);

  mkdir("Save/folder.sav", 0755);
  EXPECT_EQ(BeginFileWrite("Save\\folder.sav"), 0);
  EXPECT_EQ(BeginFileWrite("Missing\\x.sav"), 0);
  // Just game.sav and folder.sav: the refused starts left no temporary file.
  EXPECT_EQ(CountEntries("Save"), 2);

  // A new file is created with the usual permissions.
  handle = BeginFileWrite("Save\\new.sav");
  ASSERT_GT(handle, 0);
  EXPECT_EQ(WriteFileData(handle, "n", 1), 1);
  EXPECT_EQ(EndFileWrite(handle), 1);
  struct stat info;
  ASSERT_EQ(stat("Save/new.sav", &info), 0);
  EXPECT_NE(info.st_mode & S_IRUSR, 0u);
  EXPECT_EQ(ReadWholeFile("Save/new.sav"), "n");
}

}  // namespace
