// The stage lists of simple and custom play: the sixty built-in stages or the
// stage files found in the custom folder, each with a short copy (header and
// block layer, for the select screen's preview) and its play record; and which
// of them the stage select offers.
#pragma once
#include <cstdint>

#include "files/stage_file.h"

constexpr int STAGE_LIST_SIZE = 256;
constexpr int SIMPLE_STAGE_COUNT = 60;

struct StageListEntry {
    StageHeader header;
    StageLayer blocks;
    char path[STAGE_PATH_BYTES];   // full path, built from ProgramDirectory
};

struct StageSelectEntry {
    uint8_t selectable;   // 1: the k-th selectable stage
    int32_t x;            // always 16 when built
    int32_t y;            // 512 + 56 * k when built; the select screen slides it
};

// Patterns that name the list kinds (compared whole).
extern const char CUSTOM_LIST_PATTERN[];   // "Custom\*.*"
extern const char SIMPLE_LIST_PATTERN[];   // "Data\Simple\*.*"
extern const char BATTLE_LIST_PATTERN[];   // "Battle\*.*"

extern StageListEntry StageList[STAGE_LIST_SIZE];
extern int32_t StageListCount;                              // 0..256
extern StageRecord ListedStageRecords[STAGE_LIST_SIZE];     // the record of each listed stage
extern StageSelectEntry StageSelectEntries[STAGE_LIST_SIZE];
extern uint8_t StageSelectEmpty;                            // 1: nothing selectable
extern int32_t StageListIndex;                              // the select screen's cursor

void ResetStageList();
bool LoadStageListEntry(const char* fileName, const char* pattern, int32_t index);
// The sixty simple-mode stages; false at the first that fails.
bool LoadSimpleStageList();
// Scans the folder of pattern for names containing filter; the count listed.
int32_t ListStageFiles(const char* pattern, const char* filter);
// Selectable rows from the list, the player count, the difficulty and the records.
void BuildStageSelectList();
// True when a selectable entry follows StageListIndex.
bool HasNextSelectableStage();
