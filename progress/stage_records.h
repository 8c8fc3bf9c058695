// Emptying the stage records: a new game and the clear-data command start every
// stage as never played.
#pragma once

// Every StageRecords entry empty.
void ResetAllStageRecords();
// CurrentStageRecord empty.
void ResetCurrentStageRecord();
