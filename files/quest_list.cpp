// The quest files of the custom folder, listed for custom play's quest panel.
#include "files/quest_file.h"

#include <cstdlib>
#include <cstring>

#include "files/stage_list.h"   // ComparePathStrings
#include "platform/kit.h"
#include "shell/frame_loop.h"

namespace {

// Joins the parts into out; false (out untouched) when they do not fit.
bool JoinPath(char* out, size_t outBytes, const char* a, const char* b, const char* c) {
    size_t la = std::strlen(a), lb = std::strlen(b), lc = std::strlen(c);
    if (la + lb + lc + 1 > outBytes) return false;
    std::memcpy(out, a, la);
    std::memcpy(out + la, b, lb);
    std::memcpy(out + la + lb, c, lc + 1);
    return true;
}

}  // namespace

bool LoadQuestListEntry(const char* fileName, const char* pattern, int32_t index) {
    if (index < 0 || index >= CUSTOM_QUEST_LIST_SIZE) return false;
    const char* folder = std::strcmp(pattern, QUEST_LIST_PATTERN) == 0 ? "\\Custom\\" : "";
    // A path that does not fit the entry is refused, never cut to another name.
    char path[STAGE_PATH_BYTES];
    if (!JoinPath(path, sizeof path, ProgramDirectory, folder, fileName)) return false;
    if (LoadQuestFile(path, -1) != FILE_OK) return false;
    CustomQuestList[index].valid = 1;
    std::memcpy(CustomQuestList[index].path, path, sizeof path);
    return true;
}

int32_t ListQuestFiles(const char* pattern) {
    for (CustomQuestListEntry& entry : CustomQuestList) {
        entry.valid = 0;
        std::memset(entry.path, 0, sizeof entry.path);
    }
    static_assert(FIND_NAME_BYTES <= STAGE_PATH_BYTES);
    char names[CUSTOM_QUEST_LIST_SIZE][STAGE_PATH_BYTES];
    char* sorted[CUSTOM_QUEST_LIST_SIZE];
    int found = 0;

    // The scan starts from the program folder, as the entries' paths do.
    char scanPattern[STAGE_PATH_BYTES];
    if (!JoinPath(scanPattern, sizeof scanPattern, ProgramDirectory, "\\", pattern)) return 0;
    FindFileData data;
    int scan = FindFirstFileA(scanPattern, &data);
    if (scan == 0) return 0;
    do {
        if (std::strstr(data.fileName, ".qxcq") == nullptr) continue;
        std::memcpy(names[found], data.fileName, std::strlen(data.fileName) + 1);
        sorted[found] = names[found];
        ++found;
    } while (found < CUSTOM_QUEST_LIST_SIZE && FindNextFileA(scan, &data) == 1);
    FindClose(scan);

    std::qsort(sorted, found, sizeof sorted[0], ComparePathStrings);
    int32_t count = 0;
    for (int i = 0; i < found; ++i)
        if (LoadQuestListEntry(sorted[i], pattern, count)) ++count;
    return count;
}
