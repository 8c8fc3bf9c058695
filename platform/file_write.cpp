// Files the game writes (save, controls, stages, records, quests, replays): the
// data goes to a temporary file beside the target and replaces it only once it
// is wholly on disk, so a failed write never costs the player the old file.
#include "platform/internal.h"
#include "platform/kit.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int FILE_WRITE_LIMIT = 16;

struct PendingWrite {
  bool inUse;
  bool failed;
  int fd;
  std::string targetPath;   // system paths (UTF-8)
  std::string tempPath;
};

PendingWrite PendingWrites[FILE_WRITE_LIMIT];
unsigned TempNameCounter = 0;

PendingWrite* FindPendingWrite(int handle) {
  if (handle < 1 || handle > FILE_WRITE_LIMIT) return nullptr;
  PendingWrite* write = &PendingWrites[handle - 1];
  return write->inUse ? write : nullptr;
}

void DiscardPendingWrite(PendingWrite* write) {
  if (write->fd >= 0) close(write->fd);
  unlink(write->tempPath.c_str());
  write->inUse = false;
  write->fd = -1;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// After the rename, sync the folder too so the new name survives a crash.
void SyncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// The temporary files' names: TEMP_PREFIX, the writer's process id, '-', a counter.
const char TEMP_PREFIX[] = ".writing-";

bool ReadDigits(const char*& text, long long* value) {
  if (*text < '0' || *text > '9') return false;
  long long n = 0;
  while (*text >= '0' && *text <= '9') {
    if (n > 100000000000LL) return false;
    n = n * 10 + (*text - '0');
    ++text;
  }
  *value = n;
  return true;
}

// The writer's process id when the name is exactly one of our temporary names.
bool ParseTempName(const char* name, long long* pid) {
  size_t prefix = sizeof TEMP_PREFIX - 1;
  if (std::strncmp(name, TEMP_PREFIX, prefix) != 0) return false;
  const char* at = name + prefix;
  long long counter = 0;
  if (!ReadDigits(at, pid) || *at++ != '-' || !ReadDigits(at, &counter)) return false;
  return *at == '\0';
}

bool IsProcessGone(long long pid) {
  if (pid <= 0 || pid > 0x7FFFFFFF) return true;
  return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

void RemoveStaleWriteTemporaries(const char* folder) {
  if (folder == nullptr || folder[0] == '\0') return;
  std::string system = ToSystemPath(folder);
  if (system.empty()) return;
  if (system.back() != '/') system += '/';
  DIR* dir = opendir(system.c_str());
  if (dir == nullptr) return;
  while (dirent* entry = readdir(dir)) {
    long long pid = 0;
    if (!ParseTempName(entry->d_name, &pid)) continue;
    // A writer that still runs (this process, another copy of the game) keeps its file.
    if (pid == getpid() || !IsProcessGone(pid)) continue;
    std::string path = system + entry->d_name;
    struct stat info;
    if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) unlink(path.c_str());
  }
  closedir(dir);
}

int BeginFileWrite(const char* path) {
  if (path == nullptr || path[0] == '\0') return 0;
  int slot = 0;
  while (slot < FILE_WRITE_LIMIT && PendingWrites[slot].inUse) ++slot;
  if (slot == FILE_WRITE_LIMIT) return 0;
  std::string target = ToSystemPath(path);
  if (target.empty() || target.back() == '/') return 0;

  // A new file gets the usual permissions; a replaced one keeps its own.
  mode_t mode = 0666;
  struct stat info;
  if (stat(target.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode)) return 0;
    mode = info.st_mode & 07777;
  }
  size_t slash = target.rfind('/');
  std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  int fd = -1;
  std::string temp;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    // The name holds nothing of the target's, so no folder scan for an extension takes it.
    temp = folder + TEMP_PREFIX + std::to_string(getpid()) + "-" + std::to_string(++TempNameCounter);
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0 && errno != EEXIST) return 0;
  }
  if (fd < 0) return 0;
  PendingWrite& write = PendingWrites[slot];
  write.inUse = true;
  write.failed = false;
  write.fd = fd;
  write.targetPath = target;
  write.tempPath = temp;
  return slot + 1;
}

int WriteFileData(int handle, const void* data, size_t size) {
  PendingWrite* write = FindPendingWrite(handle);
  if (write == nullptr) return 0;
  if (write->failed) return 0;
  if (size > 0 && data == nullptr) {
    write->failed = true;
    return 0;
  }
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t written = ::write(write->fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      write->failed = true;
      return 0;
    }
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return 1;
}

int EndFileWrite(int handle) {
  PendingWrite* write = FindPendingWrite(handle);
  if (write == nullptr) return 0;
  if (write->failed || fsync(write->fd) != 0) {
    DiscardPendingWrite(write);
    return 0;
  }
  int fd = write->fd;
  write->fd = -1;
  if (close(fd) != 0 || rename(write->tempPath.c_str(), write->targetPath.c_str()) != 0) {
    DiscardPendingWrite(write);
    return 0;
  }
  SyncFolder(FolderOf(write->targetPath));
  write->inUse = false;
  return 1;
}

void AbortFileWrite(int handle) {
  PendingWrite* write = FindPendingWrite(handle);
  if (write != nullptr) DiscardPendingWrite(write);
}
