// Custom quests: the quest file (its header and a copy of every stage it
// uses), the record file beside it, the list of quest files of the custom
// folder, the custom quest's bests and continue snapshot.
#pragma once
#include <cstdint>

#include "files/stage_file.h"
#include "progress/saved_state.h"   // ContinueSnapshot

constexpr int QUEST_NAME_BYTES = 33;              // at most 32 bytes of text
constexpr int QUEST_DESCRIPTION_LINES = 4;
constexpr int QUEST_DESCRIPTION_BYTES = 71;       // at most 70 bytes of text
constexpr int QUEST_STAGE_PATH_COUNT = 256;       // the editor uses the first 128
constexpr int QUEST_EDITOR_STAGE_PATHS = 128;
constexpr int QUEST_HEADER_BYTES = 133511;
constexpr int QUEST_RECORD_BYTES = 120;
constexpr int CUSTOM_QUEST_LIST_SIZE = 64;

struct CustomQuestBest {
    uint8_t cleared;     // 1 once cleared
    uint8_t lastRank;    // ClearRank of the latest clear
    int16_t time;        // best seconds; -1 none
    int16_t medals;      // most medals; -1 none
    int16_t damage;      // least damage; -1 none
};

struct CustomQuestListEntry {
    uint8_t valid;                    // 1: a readable quest file
    char path[STAGE_PATH_BYTES];      // full path, built from ProgramDirectory
};

extern const char QUEST_LIST_PATTERN[];   // "Custom\*.*"

extern char CustomQuestName[QUEST_NAME_BYTES];
extern char CustomQuestAuthor[QUEST_NAME_BYTES];
extern char CustomQuestDescription[QUEST_DESCRIPTION_LINES][QUEST_DESCRIPTION_BYTES];
extern int32_t CustomQuestTargetTime;     // seconds 0..10000, 0: no time grade
extern uint8_t CustomQuestTargetDamage;   // 0..100
extern int32_t CustomQuestStageCount;
extern char CustomQuestStagePaths[QUEST_STAGE_PATH_COUNT][STAGE_PATH_BYTES];
extern char CustomQuestPath[STAGE_PATH_BYTES];   // the quest file last read
extern CustomQuestBest CustomQuestBests[2];      // by player count - 1
extern ContinueSnapshot CustomQuestContinue;
extern int32_t CustomQuestContinueHp[2];
extern CustomQuestListEntry CustomQuestList[CUSTOM_QUEST_LIST_SIZE];

FileResult LoadQuestFile(const char* path, int32_t stageIndex);
FileResult SaveQuestFile(const char* path);
int32_t CountQuestStageFiles();
FileResult LoadQuestRecordFile(const char* questPath);
FileResult SaveQuestRecordFile();
void ResetCustomQuestBests();
void UpdateCustomQuestBest(int32_t slot);
void SaveCustomQuestContinue();
void CountCustomQuestMedals();
int32_t ListQuestFiles(const char* pattern);
bool LoadQuestListEntry(const char* fileName, const char* pattern, int32_t index);
void OpenQuestFileDialog();
void SaveQuestFileDialog();
// SaveQuestRecordFile, telling the player in a notice when the record could not be written.
void SaveQuestRecordWithNotice();
// The records of the quest at questPath, chosen on the quest panel: the bests
// and the continue start as none, so a quest without a record file (or with a
// foreign one) shows none of another quest's.
void LoadChosenQuestRecord(const char* questPath);
