// The kit's table of file operations over memory, for the fuzz builds that
// link the platform: every path opens the one input, up to a few times at once.
#pragma once
#include <cstddef>
#include <cstdint>

void UseMemoryFileTable(const uint8_t* data, size_t size);   // also puts the table in place
int CountOpenMemoryFiles();
