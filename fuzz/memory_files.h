// In-memory files for the fuzz build.
#pragma once
#include <cstddef>
#include <cstdint>

void SetMemoryInput(const uint8_t* data, size_t size);
const uint8_t* GetMemoryOutput(size_t* size);
bool IsMemoryFileOpen();
