// The kit's file calls over memory, for the fuzz build: every path opened
// reads the one input, and the last file written is kept.
#include "fuzz/memory_files.h"

#include <cstring>

#include "platform/kit.h"
#include "shell/frame_loop.h"

char ProgramDirectory[PROGRAM_DIRECTORY_SIZE];

namespace {
const uint8_t* InputData;
size_t InputSize;
size_t InputAt;
bool InputOpen;
uint8_t Written[1 << 20];   // a quest file with its stages fits
size_t WrittenSize;
bool WriteOpen;
}  // namespace

void SetMemoryInput(const uint8_t* data, size_t size) {
    InputData = data;
    InputSize = size;
}

const uint8_t* GetMemoryOutput(size_t* size) {
    *size = WrittenSize;
    return Written;
}

int OpenDataFile(const char*) {
    if (InputOpen) return 0;
    InputOpen = true;
    InputAt = 0;
    return 1;
}

size_t ReadDataFile(void* buffer, size_t size, int handle) {
    if (handle != 1 || !InputOpen) return 0;
    size_t n = InputSize - InputAt < size ? InputSize - InputAt : size;
    if (n) std::memcpy(buffer, InputData + InputAt, n);
    InputAt += n;
    return n;
}

void CloseDataFile(int handle) {
    if (handle == 1) InputOpen = false;
}

int BeginFileWrite(const char*) {
    if (WriteOpen) return 0;
    WriteOpen = true;
    WrittenSize = 0;
    return 1;
}

int WriteFileData(int handle, const void* data, size_t size) {
    if (handle != 1 || !WriteOpen || WrittenSize + size > sizeof Written) return 0;
    std::memcpy(Written + WrittenSize, data, size);
    WrittenSize += size;
    return 1;
}

int EndFileWrite(int handle) {
    if (handle != 1 || !WriteOpen) return 0;
    WriteOpen = false;
    return 1;
}

void AbortFileWrite(int) { WriteOpen = false; }

int SetCurrentDirectoryA(const char*) { return 1; }

bool IsMemoryFileOpen() { return InputOpen || WriteOpen; }
