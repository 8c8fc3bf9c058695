/*
 * Drives the stage and quest clocks from one tick count, which holds still unless play is running.
 */
#include "files/progress_counters.h"

#include "play/run_state.h"
#include "play/stage_flow.h"

int32_t StageSeconds = 0;
int32_t QuestSeconds = 0;
int32_t Sand = 0;
int32_t StageSecondTicks = 1;

void TickStageSeconds()
{
    if (PlayFrozen != PLAY_RUNNING) return;
    // From 1, 39 calls reach 40 and the next completes the second.
    if (StageSecondTicks < 40) {
        StageSecondTicks++;
        return;
    }
    if (StageSeconds < SECONDS_MAX) StageSeconds++;
    StageSecondTicks = 1;
    if (QuestFlowActive == 1 && QuestSeconds < SECONDS_MAX) QuestSeconds++;
}
