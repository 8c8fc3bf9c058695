// The play records of stages: emptying them, and what a play or a clear adds
// (plays, clears, best time, the six awards).
#pragma once
#include <cstdint>

enum AwardKind : int32_t {
    AWARD_LIFE = 0,        // no life lost
    AWARD_MAGIC = 1,       // no magic used
    AWARD_MEDAL = 2,       // every medal taken
    AWARD_TIME = 3,        // within the target time
    AWARD_EXCELLENT = 4,   // the stage's excellent conditions met
    AWARD_NIGHTMARE = 5,   // cleared in nightmare mode
};
constexpr int AWARD_KIND_COUNT = 6;

// The record slot of the current settings: 3 * (PlayerCount - 1) + Difficulty,
// kept in 0..5.
int32_t CurrentRecordSlot();

// Every StageRecords and ListedStageRecords entry empty.
void ResetAllStageRecords();
// CurrentStageRecord empty.
void ResetCurrentStageRecord();
// Every ListedStageRecords entry empty.
void ResetListedStageRecords();
// Counts a play of list entry `entry`, and on a clear its time and awards; simple
// records go to StageRecords, custom ones to the stage's record file.
void RecordStageResult(int32_t entry, bool cleared);
// The excellent test of the stage just cleared.
bool CheckExcellentAward();
// Award flags set over all StageRecords.
int32_t CountAwards();
