// Listing the files of a folder under the program folder in a fixed order,
// shared by the stage lists and the custom quest list.
#pragma once
#include <cstddef>
#include <cstdint>

// Joins the parts into out; false (out untouched) when they do not fit.
bool JoinPathParts(char* out, size_t outBytes, const char* a, const char* b, const char* c);
// Sort order of two file names (qsort: each argument points at a char*).
int ComparePathStrings(const void* a, const void* b);
// Scans pattern (relative to the program folder) for names containing filter,
// takes at most capacity of them, and hands them in sort order to load with
// the next free index. Returns how many load accepted.
using FolderEntryLoader = bool (*)(const char* fileName, const char* pattern, int32_t index);
int32_t LoadSortedFolderEntries(const char* pattern, const char* filter, int capacity, FolderEntryLoader load);
