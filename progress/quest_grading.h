// Quest runs: the medal total of a quest's chain, the continue snapshots taken
// at every later stage, and the grading of a cleared or failed run.
#pragma once
#include <cstdint>

#include "progress/saved_state.h"    // ContinueSnapshot
#include "progress/shop_unlocks.h"   // ClearRank

// The zoom-and-fade copy of the rank that the quest clear screen drops on it.
struct RankStamp {
    uint8_t active;
    int32_t alpha;   // starts 255
    int32_t growX;
    int32_t growY;
};

extern int32_t ResultRank;           // ClearRank of the last graded clear
extern RankStamp ResultRankStamp;

// Totals the medals placed in the stages of quest q into QuestMedalTotal.
void LoadQuestStageChain(int32_t quest);
void LoadSpecialQuestStageChain(int32_t quest);
// The medals placed in CurrentStage that the field would place.
int CountPlacedMedals();
// A quest run's state into s, with the quest and stage it names; the
// continue count is left as it stands.
void TakeContinueSnapshot(ContinueSnapshot& s, uint8_t quest, uint8_t stage);
// The snapshot of the run at the start of a later stage.
void SaveQuestContinue();
void SaveSpecialQuestContinue();
// The result rows, gold, ResultRank and the records after a quest's last stage.
void GradeQuestClear();
// The rows and gold of a quest or special quest that ended in game over.
void ComputeQuestFailResult();
