// The quest files of the custom folder, listed for custom play's quest panel.
#include "files/quest_file.h"

#include <cstring>

#include "files/folder_scan.h"
#include "files/stage_file.h"
#include "platform/kit.h"
#include "shell/frame_loop.h"

bool LoadQuestListEntry(const char* fileName, const char* pattern, int32_t index) {
    if (index < 0 || index >= CUSTOM_QUEST_LIST_SIZE) return false;
    const char* folder = std::strcmp(pattern, QUEST_LIST_PATTERN) == 0 ? "\\Custom\\" : "";
    // A path that does not fit the entry is refused, never cut to another name.
    char path[STAGE_PATH_BYTES];
    if (!JoinPathParts(path, sizeof path, ProgramDirectory, folder, fileName)) return false;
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
    return LoadSortedFolderEntries(pattern, ".qxcq", CUSTOM_QUEST_LIST_SIZE, LoadQuestListEntry);
}
