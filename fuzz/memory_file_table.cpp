// Handles 1..MEMORY_HANDLE_COUNT, each with its own position in the input.
#include "fuzz/memory_file_table.h"

#include <cstring>

#include "platform/kit.h"

namespace {

// Serves file operations from one input buffer through a small set of handles. OpenMemory takes
// the lowest free slot and returns its index plus 1, leaving 0 to mean that none is free.
// UseMemoryFileTable keeps the caller's pointer without copying, so the bytes must outlive their
// use, and it does not close handles left open from an earlier input.
constexpr int MEMORY_HANDLE_COUNT = 8;

const uint8_t* InputData;
size_t InputSize;
bool HandleOpen[MEMORY_HANDLE_COUNT];
long HandleAt[MEMORY_HANDLE_COUNT];

bool IsOpen(int handle) { return handle >= 1 && handle <= MEMORY_HANDLE_COUNT && HandleOpen[handle - 1]; }

int OpenMemory(const char*, int) {
    for (int i = 0; i < MEMORY_HANDLE_COUNT; ++i) {
        if (HandleOpen[i]) continue;
        HandleOpen[i] = true;
        HandleAt[i] = 0;
        return i + 1;
    }
    return 0;
}

int CloseMemory(int handle) {
    if (!IsOpen(handle)) return -1;
    HandleOpen[handle - 1] = false;
    return 0;
}

long TellMemory(int handle) { return IsOpen(handle) ? HandleAt[handle - 1] : -1; }

int SeekMemory(int handle, long offset, int origin) {
    if (!IsOpen(handle)) return -1;
    long base = origin == 1 ? HandleAt[handle - 1] : origin == 2 ? static_cast<long>(InputSize) : 0;
    long target;
    // A sum that overflows or falls before the start is refused and the position stays. In a
    // 10-byte input, -3 from the end gives 7 and -11 fails.
    if (__builtin_add_overflow(base, offset, &target) || target < 0) return -1;
    HandleAt[handle - 1] = target;   // past the end reads nothing, as in a file
    return 0;
}

size_t ReadMemory(void* buffer, size_t size, size_t count, int handle) {
    if (!IsOpen(handle) || size == 0) return 0;
    size_t at = static_cast<size_t>(HandleAt[handle - 1]);
    // A seek may have gone past the end, where the unsigned subtraction would wrap to a huge size.
    size_t left = at < InputSize ? InputSize - at : 0;
    // Only whole objects are read, and dividing avoids overflow in size * count. With 10 bytes
    // left, 5 objects of 4 give 2, and the position moves by 8.
    size_t objects = count < left / size ? count : left / size;
    if (objects > 0) std::memcpy(buffer, InputData + at, objects * size);
    HandleAt[handle - 1] += static_cast<long>(objects * size);
    return objects;
}

// True as soon as the position reaches the end, without a failed read first; a closed handle also
// counts as ended.
int IsMemoryEnd(int handle) { return !IsOpen(handle) || HandleAt[handle - 1] >= static_cast<long>(InputSize); }
int IsMemoryReadFinished(int) { return 1; }
int ChangeMemoryFolder(const char*) { return 0; }
int ReadMemoryFolder(char* buffer) {
    buffer[0] = '\0';
    return 0;
}

const FileOperations MemoryFileOps = {
    OpenMemory,  CloseMemory,          TellMemory,         SeekMemory,      ReadMemory,
    IsMemoryEnd, IsMemoryReadFinished, ChangeMemoryFolder, ReadMemoryFolder,
};

}  // namespace

void UseMemoryFileTable(const uint8_t* data, size_t size) {
    InputData = data;
    InputSize = size;
    SetFileOperations(&MemoryFileOps);
}

int CountOpenMemoryFiles() {
    int open = 0;
    for (bool o : HandleOpen) open += o;
    return open;
}
