#include "progress/stage_records.h"

#include "files/stage_file.h"
#include "files/stage_list.h"
#include "progress/saved_state.h"

StageRecord ListedStageRecords[STAGE_LIST_SIZE];

namespace {

// Never played: no clears, plays or awards, no best time; the reserved byte stays.
void EmptyStageRecord(StageRecord& record) {
    record.played = 0;
    for (int slot = 0; slot < 6; slot++) {
        record.cleared[slot] = 0;
        record.playCount[slot] = 0;
        record.bestTime[slot] = -1;
        record.lifeAward[slot] = 0;
        record.magicAward[slot] = 0;
        record.medalAward[slot] = 0;
        record.timeAward[slot] = 0;
        record.excellentAward[slot] = 0;
        record.nightmareAward[slot] = 0;
    }
}

}  // namespace

void ResetAllStageRecords() {
    for (StageRecord& record : StageRecords) EmptyStageRecord(record);
}

void ResetCurrentStageRecord() {
    EmptyStageRecord(CurrentStageRecord);
}
