// The stage lists of simple and custom play, and the rows the stage select
// offers from them.
#include "files/stage_list.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "files/folder_scan.h"
#include "platform/kit.h"
#include "progress/saved_state.h"
#include "progress/stage_records.h"
#include "shell/frame_loop.h"

// Fills StageList from the numbered simple stages or from a sorted folder scan. Both go through
// LoadStageListEntry, which reads a file into the current-stage globals and copies the header and
// block layer out, so listing overwrites the current stage. BuildStageSelectList then packs the
// open stages into StageSelectEntries, and has to run again when the list, records, player count
// or difficulty change. HasNextSelectableStage reads only those packed rows.
const char CUSTOM_LIST_PATTERN[] = "Custom\\*.*";
const char SIMPLE_LIST_PATTERN[] = "Data\\Simple\\*.*";
const char BATTLE_LIST_PATTERN[] = "Battle\\*.*";

StageListEntry StageList[STAGE_LIST_SIZE];
int32_t StageListCount = 0;
StageSelectEntry StageSelectEntries[STAGE_LIST_SIZE];
uint8_t StageSelectEmpty = 1;
int32_t StageListIndex = 0;

namespace {

constexpr int SELECT_ROW_X = 16;
constexpr int SELECT_ROW_TOP = 512;
constexpr int SELECT_ROW_STEP = 56;

// The record slot of the current settings, kept inside the six slots.
int32_t SelectRecordSlot() {
    // Two players at difficulty 1 give 3 * (2 - 1) + 1 = slot 4. A player count other than 2
    // counts as one, a difficulty above 2 as 0.
    int32_t players = PlayerCount == 2 ? 2 : 1;
    int32_t difficulty = Difficulty <= 2 ? Difficulty : 0;
    return 3 * (players - 1) + difficulty;
}

}  // namespace

void ResetStageList() {
    StageData empty;
    ResetStageData(&empty);
    for (StageListEntry& entry : StageList) {
        entry.header = empty.header;
        std::memset(entry.blocks.cells, 0, sizeof entry.blocks.cells);
        std::memset(entry.path, 0, sizeof entry.path);
    }
    StageListCount = 0;
}

bool LoadStageListEntry(const char* fileName, const char* pattern, int32_t index) {
    if (index < 0 || index >= STAGE_LIST_SIZE) return false;
    bool simple = std::strcmp(pattern, SIMPLE_LIST_PATTERN) == 0;
    const char* folder = simple                                          ? "\\Data\\Simple\\"
                         : std::strcmp(pattern, CUSTOM_LIST_PATTERN) == 0 ? "\\Custom\\"
                         : std::strcmp(pattern, BATTLE_LIST_PATTERN) == 0 ? "\\Battle\\"
                                                                          : "";
    // A path that does not fit the entry is refused, never cut to another name.
    char path[STAGE_PATH_BYTES];
    if (!JoinPathParts(path, sizeof path, ProgramDirectory, folder, fileName)) return false;
    // Nothing is written to the list until the file has loaded, so a failure leaves entry index as
    // it was.
    if (LoadStageFile(path, simple ? STAGE_FILE_OFFICIAL : STAGE_FILE_EITHER, false) != FILE_OK) return false;

    StageListEntry& entry = StageList[index];
    entry.header = CurrentStageHeader;
    entry.blocks = StageBlockLayer;
    std::memcpy(entry.path, path, sizeof path);
    // GameType, not the pattern, picks the record's source. In simple play index must be the stage
    // number, since it also indexes StageRecords; outside simple and custom play the listed record
    // keeps its old value.
    if (GameType == GAME_SIMPLE) {
        ListedStageRecords[index] = StageRecords[index];
    } else if (GameType == GAME_CUSTOM) {
        // No record file, a broken one, or a name whose record would be the stage itself.
        if (LoadStageRecordFile(path) != FILE_OK) ResetCurrentStageRecord();
        ListedStageRecords[index] = CurrentStageRecord;
    }
    return true;
}

bool LoadSimpleStageList() {
    for (int i = 0; i < SIMPLE_STAGE_COUNT; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "simple%03d.qxsd", i);
        // The first failure returns before StageListCount is set, though the entries loaded so far
        // have already been replaced.
        if (!LoadStageListEntry(name, SIMPLE_LIST_PATTERN, i)) return false;
    }
    StageListCount = SIMPLE_STAGE_COUNT;
    return true;
}

int32_t ListStageFiles(const char* pattern, const char* filter) {
    ResetStageList();
    StageListCount = LoadSortedFolderEntries(pattern, filter, STAGE_LIST_SIZE, LoadStageListEntry);
    return StageListCount;
}

void BuildStageSelectList() {
    const int32_t slot = SelectRecordSlot();
    for (StageSelectEntry& row : StageSelectEntries) row.selectable = 0;
    StageSelectEmpty = 1;
    int k = 0;
    for (int i = 0; i < StageListCount && i < STAGE_LIST_SIZE; ++i) {
        // Simple stages open one by one: each needs the one before it cleared.
        bool locked = GameType == GAME_SIMPLE && i >= 1 && StageRecords[i - 1].cleared[slot] == 0;
        if (locked) continue;
        // k counts open stages, not list positions: the third open stage gets y = 512 + 56 * 2 =
        // 624 wherever it stands in the list.
        StageSelectEntries[k].selectable = 1;
        StageSelectEntries[k].x = SELECT_ROW_X;
        StageSelectEntries[k].y = SELECT_ROW_TOP + SELECT_ROW_STEP * k;
        StageSelectEmpty = 0;
        ++k;
    }
}

bool HasNextSelectableStage() {
    int32_t count = 0;
    for (const StageSelectEntry& row : StageSelectEntries)
        if (row.selectable == 1) ++count;
    // Open rows are packed from 0, so their count is enough: with 3 of them, index 1 gives 2 < 3,
    // true, and index 2 gives 3 < 3, false.
    return StageListIndex + 1 < count;
}
