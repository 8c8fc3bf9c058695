// Reading data files: the kit's swappable table of file operations, the plain
// operations behind it, SDL streams over the table, and the current folder.
#include "platform/internal.h"
#include "platform/kit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

constexpr int PLAIN_FILE_LIMIT = 512;

FILE* PlainFiles[PLAIN_FILE_LIMIT];

// Every call through the table is made under this lock: the audio thread and the
// game thread may both read, and the archive reader keeps tables of its own.
std::recursive_mutex FileTableLock;
const FileOperations* CurrentFileOps = nullptr;

FILE* FindPlainFile(int handle) {
  if (handle < 1 || handle > PLAIN_FILE_LIMIT) return nullptr;
  return PlainFiles[handle - 1];
}

// Opens only regular files: a folder, FIFO or device would fail or block later.
// The check is made on the opened descriptor, so the path cannot change under it.
int OpenPlainFile(const char* path, int /*mode*/) {
  if (path == nullptr || path[0] == '\0') return 0;
  std::lock_guard<std::recursive_mutex> guard(FileTableLock);
  int slot = 0;
  while (slot < PLAIN_FILE_LIMIT && PlainFiles[slot] != nullptr) ++slot;
  if (slot == PLAIN_FILE_LIMIT) return 0;
  std::string systemPath = ToSystemPath(path);
  int fd = open(systemPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return 0;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  FILE* file = fdopen(fd, "rb");
  if (file == nullptr) {
    close(fd);
    return 0;
  }
  PlainFiles[slot] = file;
  return slot + 1;
}

int ClosePlainFile(int handle) {
  std::lock_guard<std::recursive_mutex> guard(FileTableLock);
  FILE* file = FindPlainFile(handle);
  if (file == nullptr) return -1;
  PlainFiles[handle - 1] = nullptr;
  return fclose(file) == 0 ? 0 : -1;
}

long TellPlainFile(int handle) {
  FILE* file = FindPlainFile(handle);
  return file == nullptr ? -1 : ftell(file);
}

int SeekPlainFile(int handle, long offset, int origin) {
  FILE* file = FindPlainFile(handle);
  if (file == nullptr) return -1;
  int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
  return fseek(file, offset, whence) == 0 ? 0 : -1;
}

size_t ReadPlainFile(void* buffer, size_t size, size_t count, int handle) {
  FILE* file = FindPlainFile(handle);
  if (file == nullptr || buffer == nullptr) return 0;
  return fread(buffer, size, count, file);
}

int IsPlainFileEnd(int handle) {
  FILE* file = FindPlainFile(handle);
  return file == nullptr ? 1 : (feof(file) ? 1 : 0);
}

int IsPlainReadFinished(int /*handle*/) { return 1; }

int ChangePlainFolder(const char* path) { return SetCurrentDirectoryA(path) ? 0 : -1; }

int ReadPlainCurrentFolder(char* buffer) {
  int length = GetCurrentDirectoryA(256, buffer);
  return length > 0 && length < 256 ? 0 : -1;
}

const FileOperations PlainFileOps = {
    OpenPlainFile,  ClosePlainFile,      TellPlainFile,     SeekPlainFile,         ReadPlainFile,
    IsPlainFileEnd, IsPlainReadFinished, ChangePlainFolder, ReadPlainCurrentFolder,
};

const FileOperations* CurrentOps() { return CurrentFileOps != nullptr ? CurrentFileOps : &PlainFileOps; }

// ---- SDL streams over a table handle ----

const FileOperations* StreamOps(SDL_RWops* stream) {
  return static_cast<const FileOperations*>(stream->hidden.unknown.data1);
}
int StreamHandle(SDL_RWops* stream) {
  return static_cast<int>(reinterpret_cast<intptr_t>(stream->hidden.unknown.data2));
}

Sint64 SeekStream(SDL_RWops* stream, Sint64 offset, int whence) {
  std::lock_guard<std::recursive_mutex> guard(FileTableLock);
  const FileOperations* ops = StreamOps(stream);
  int handle = StreamHandle(stream);
  int origin = whence == RW_SEEK_CUR ? 1 : whence == RW_SEEK_END ? 2 : 0;
  if (ops->seek(handle, static_cast<long>(offset), origin) != 0) return -1;
  return ops->tell(handle);
}

Sint64 SizeStream(SDL_RWops* stream) {
  std::lock_guard<std::recursive_mutex> guard(FileTableLock);
  const FileOperations* ops = StreamOps(stream);
  int handle = StreamHandle(stream);
  long here = ops->tell(handle);
  if (here < 0 || ops->seek(handle, 0, 2) != 0) return -1;
  long size = ops->tell(handle);
  ops->seek(handle, here, 0);
  return size;
}

size_t ReadStream(SDL_RWops* stream, void* buffer, size_t size, size_t count) {
  if (size == 0 || count == 0) return 0;
  std::lock_guard<std::recursive_mutex> guard(FileTableLock);
  // Read bytes, then answer whole objects, as SDL expects.
  size_t bytes = StreamOps(stream)->read(buffer, 1, size * count, StreamHandle(stream));
  return bytes / size;
}

size_t WriteStream(SDL_RWops*, const void*, size_t, size_t) {
  SDL_SetError("data files are read only");
  return 0;
}

int CloseStream(SDL_RWops* stream) {
  {
    std::lock_guard<std::recursive_mutex> guard(FileTableLock);
    StreamOps(stream)->close(StreamHandle(stream));
  }
  SDL_FreeRW(stream);
  return 0;
}

// Shift-JIS text with '\' separators from a UTF-8 system path with '/'.
std::string ToGamePath(const char* systemPath) {
  std::string sjis = ConvertUtf8ToSjis(systemPath);
  // '/' (0x2F) is never the trail byte of a double-byte character.
  for (char& c : sjis)
    if (c == '/') c = '\\';
  return sjis;
}

}  // namespace

const FileOperations* GetPlainFileOperations() { return &PlainFileOps; }

void SetFileOperations(const FileOperations* ops) {
  std::lock_guard<std::recursive_mutex> guard(FileTableLock);
  CurrentFileOps = ops;
}

int OpenDataFile(const char* path) {
  if (path == nullptr) return 0;
  std::lock_guard<std::recursive_mutex> guard(FileTableLock);
  return CurrentOps()->open(path, 0);
}

size_t ReadDataFile(void* buffer, size_t size, int handle) {
  if (buffer == nullptr || size == 0 || handle == 0) return 0;
  std::lock_guard<std::recursive_mutex> guard(FileTableLock);
  return CurrentOps()->read(buffer, 1, size, handle);
}

int SeekDataFile(int handle, long offset, int origin) {
  if (handle == 0) return -1;
  std::lock_guard<std::recursive_mutex> guard(FileTableLock);
  return CurrentOps()->seek(handle, offset, origin);
}

long TellDataFile(int handle) {
  if (handle == 0) return -1;
  std::lock_guard<std::recursive_mutex> guard(FileTableLock);
  return CurrentOps()->tell(handle);
}

int IsDataFileEnd(int handle) {
  if (handle == 0) return 1;
  std::lock_guard<std::recursive_mutex> guard(FileTableLock);
  return CurrentOps()->atEnd(handle);
}

void CloseDataFile(int handle) {
  if (handle == 0) return;
  std::lock_guard<std::recursive_mutex> guard(FileTableLock);
  CurrentOps()->close(handle);
}

SDL_RWops* OpenStreamThroughFileTable(const char* gamePath) {
  if (gamePath == nullptr) return nullptr;
  std::lock_guard<std::recursive_mutex> guard(FileTableLock);
  // The stream keeps the table it was opened with, even if the table is swapped later.
  const FileOperations* ops = CurrentOps();
  int handle = ops->open(gamePath, 0);
  if (handle == 0) return nullptr;
  SDL_RWops* stream = SDL_AllocRW();
  if (stream == nullptr) {
    ops->close(handle);
    return nullptr;
  }
  stream->type = SDL_RWOPS_UNKNOWN;
  stream->size = SizeStream;
  stream->seek = SeekStream;
  stream->read = ReadStream;
  stream->write = WriteStream;
  stream->close = CloseStream;
  stream->hidden.unknown.data1 = const_cast<FileOperations*>(ops);
  stream->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<intptr_t>(handle));
  return stream;
}

int GetCurrentDirectoryA(int length, char* buffer) {
  char systemPath[4096];
  if (getcwd(systemPath, sizeof systemPath) == nullptr) return 0;
  std::string gamePath = ToGamePath(systemPath);
  int needed = static_cast<int>(gamePath.size());
  if (buffer != nullptr && length > 0) {
    // Cut to the buffer without splitting a double-byte character.
    int copy = 0;
    while (copy < needed) {
      unsigned char c = static_cast<unsigned char>(gamePath[copy]);
      int width = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && copy + 1 < needed ? 2 : 1;
      if (copy + width > length - 1) break;
      copy += width;
    }
    std::memcpy(buffer, gamePath.data(), copy);
    buffer[copy] = '\0';
  }
  // As the system call: the length written, or the size needed (with its NUL) when it does not fit.
  return needed < length ? needed : needed + 1;
}

int SetCurrentDirectoryA(const char* path) {
  if (path == nullptr || path[0] == '\0') return 0;
  return chdir(ToSystemPath(path).c_str()) == 0 ? 1 : 0;
}
