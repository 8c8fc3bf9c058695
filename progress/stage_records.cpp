/*
 * Turns the outcome of a play into lasting stage records. RecordStageResult works on
 * CurrentStageRecord, in the slot given by player count and difficulty, and then copies the whole
 * record to the tables or saves it to the stage's file. CurrentStageRecord must therefore already
 * hold the stage's earlier results, or the copy replaces them. The time, damage, magic and medal
 * counters must still hold the finished play's values, since the awards are judged from them.
 * CountAwards reads StageRecords alone, so custom stages add nothing to it.
 */
#include "progress/stage_records.h"

#include "files/stage_file.h"
#include "files/stage_list.h"
#include "files/progress_counters.h"
#include "play/damage.h"
#include "play/field.h"
#include "play/pickups.h"
#include "progress/saved_state.h"
#include "shell/frame_loop.h"

StageRecord ListedStageRecords[STAGE_LIST_SIZE];

namespace {

constexpr int32_t PLAY_COUNT_MAX = 65535;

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

// A stored time of 0 (or below, from a damaged file) counts as no time, so any
// clear replaces it.
bool IsBetterTime(int32_t stored, int32_t seconds) {
    // With 80 stored, a clear in 75 seconds replaces it; with 75 stored, one in 80 does not.
    return stored <= 0 || stored >= seconds;
}

// Awards are only ever set here, never taken back.
void AddClear(StageRecord& record, int slot) {
    record.cleared[slot] = 1;
    if (IsBetterTime(record.bestTime[slot], StageSeconds)) record.bestTime[slot] = StageSeconds;
    if (StageDamaged == 0) record.lifeAward[slot] = 1;
    if (StageMagicUsed == 0) record.magicAward[slot] = 1;
    // A stage without medals has a total of 0 and gives this award on any clear.
    if (MedalsCollected >= MedalTotal) record.medalAward[slot] = 1;
    if (StageSeconds <= CurrentStageHeader.targetTime) record.timeAward[slot] = 1;
    if (CheckExcellentAward()) record.excellentAward[slot] = 1;
    if (NightmareMode == 1) record.nightmareAward[slot] = 1;
}

bool IsListEntry(int32_t entry) { return entry >= 0 && entry < STAGE_LIST_SIZE; }

}  // namespace

// Slots 0..2 are one player and 3..5 two players: two players on difficulty 1 give 3 * 1 + 1 = 4.
int32_t CurrentRecordSlot() {
    // Settings read from a file may be out of range: they count as their
    // new-game values (one player, the first difficulty).
    const int32_t players = PlayerCount == 2 ? 1 : 0;
    const int32_t difficulty = Difficulty <= 2 ? Difficulty : 0;
    return 3 * players + difficulty;
}

// CurrentStageRecord is not touched; it has its own reset.
void ResetAllStageRecords() {
    for (StageRecord& record : StageRecords) EmptyStageRecord(record);
    ResetListedStageRecords();
}

void ResetCurrentStageRecord() {
    EmptyStageRecord(CurrentStageRecord);
}

void ResetListedStageRecords() {
    for (StageRecord& record : ListedStageRecords) EmptyStageRecord(record);
}

void RecordStageResult(int32_t entry, bool cleared) {
    const int slot = CurrentRecordSlot();
    StageRecord& record = CurrentStageRecord;
    record.played = 1;
    // The count stops at 65535 instead of wrapping round to 0.
    record.playCount[slot] = record.playCount[slot] < PLAY_COUNT_MAX ? record.playCount[slot] + 1 : PLAY_COUNT_MAX;
    if (cleared) AddClear(record, slot);

    if (GameType == GAME_SIMPLE) {
        // An entry outside the list is accepted: a simple result then stays in CurrentStageRecord
        // only, while a custom one is still saved to its file.
        if (IsListEntry(entry)) {
            StageRecords[entry] = record;
            ListedStageRecords[entry] = record;
        }
        // Simple records belong to the main save file through StageRecords, so no separate record
        // file is written.
        return;
    }
    if (IsListEntry(entry)) ListedStageRecords[entry] = record;
    SaveStageRecordFile(CurrentStagePath);
}

// Each set bit adds a requirement, and all of them must hold; with none of these bits set, any
// clear is excellent. The result means nothing for a failed play, so AddClear asks only after a
// clear.
bool CheckExcellentAward() {
    const uint8_t e = CurrentStageHeader.excellentConditions;
    if ((e & EXCELLENT_LIFE) && StageDamaged != 0) return false;
    if ((e & EXCELLENT_MAGIC) && StageMagicUsed != 0) return false;
    if ((e & EXCELLENT_MEDAL) && MedalsCollected < MedalTotal) return false;
    if ((e & EXCELLENT_TIME) && StageSeconds > CurrentStageHeader.targetTime) return false;
    if ((e & EXCELLENT_NIGHTMARE) && NightmareMode == 0) return false;
    return true;
}

int32_t CountAwards() {
    int32_t count = 0;
    for (const StageRecord& r : StageRecords) {
        for (int slot = 0; slot < 6; slot++) {
            // Each comparison adds 0 or 1, so a stage can give up to 36, and a byte other than 1
            // adds nothing.
            count += r.lifeAward[slot] == 1;
            count += r.magicAward[slot] == 1;
            count += r.medalAward[slot] == 1;
            count += r.timeAward[slot] == 1;
            count += r.excellentAward[slot] == 1;
            count += r.nightmareAward[slot] == 1;
        }
    }
    return count;
}
