/*
 * Turns a folder scan into a sorted list: matching names are gathered in stack buffers, pointers
 * to them are sorted, and the caller's loader gets them in turn. The names are gone on return, so
 * a loader must copy what it keeps.
 */
#include "files/folder_scan.h"

#include <cstdlib>
#include <cstring>

#include "files/stage_file.h"
#include "files/stage_list.h"
#include "platform/kit.h"
#include "shell/frame_loop.h"

bool JoinPathParts(char* out, size_t outBytes, const char* a, const char* b, const char* c) {
    size_t la = std::strlen(a), lb = std::strlen(b), lc = std::strlen(c);
    // The extra byte is the terminator: parts of 4, 1 and 4 characters need 10 bytes.
    if (la + lb + lc + 1 > outBytes) return false;
    std::memcpy(out, a, la);
    std::memcpy(out + la, b, lb);
    std::memcpy(out + la + lb, c, lc + 1);
    return true;
}

int ComparePathStrings(const void* a, const void* b) {
    // Unsigned bytes put Shift-JIS lead bytes after ASCII, whatever the locale.
    const unsigned char* x = *static_cast<const unsigned char* const*>(a);
    const unsigned char* y = *static_cast<const unsigned char* const*>(b);
    for (;; ++x, ++y) {
        if (*x != *y) return *x < *y ? -1 : 1;
        if (*x == 0) return 0;
    }
}

int32_t LoadSortedFolderEntries(const char* pattern, const char* filter, int capacity, FolderEntryLoader load) {
    // The names live only while the list is built.
    static_assert(FIND_NAME_BYTES <= STAGE_PATH_BYTES);
    char names[STAGE_LIST_SIZE][STAGE_PATH_BYTES];
    char* sorted[STAGE_LIST_SIZE];
    if (capacity > STAGE_LIST_SIZE) capacity = STAGE_LIST_SIZE;
    if (capacity <= 0) return 0;
    int found = 0;

    // The scan starts from the program folder, as the entries' paths do, so a
    // dialog that left the current folder elsewhere cannot mix two folders.
    char scanPattern[STAGE_PATH_BYTES];
    if (!JoinPathParts(scanPattern, sizeof scanPattern, ProgramDirectory, "\\", pattern)) return 0;
    FindFileData data;
    int scan = FindFirstFileA(scanPattern, &data);
    if (scan == 0) return 0;
    do {
        // In a do-while, continue still runs the condition, so a skipped name moves on to the next
        // file.
        if (std::strstr(data.fileName, filter) == nullptr) continue;
        std::memcpy(names[found], data.fileName, std::strlen(data.fileName) + 1);
        sorted[found] = names[found];
        ++found;
    } while (found < capacity && FindNextFileA(scan, &data) == 1);
    FindClose(scan);

    // Sorting follows the capacity cut, so a full list holds the first names scanned.
    std::qsort(sorted, found, sizeof sorted[0], ComparePathStrings);
    int32_t count = 0;
    // A refused name leaves count unchanged, and the next one gets the same index.
    for (int i = 0; i < found; ++i)
        if (load(sorted[i], pattern, count)) ++count;
    return count;
}
