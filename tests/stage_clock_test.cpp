// The stage clock counts whole seconds of 40 play ticks, only while play runs.
#include <gtest/gtest.h>

#include "files/progress_counters.h"
#include "game_reset.h"
#include "play/run_state.h"
#include "play/stage_flow.h"

namespace {

// Sets the state in which exactly 40 ticks of running play make the first second. The tests also
// call it at their end, so no quest flag or counted seconds are left behind.
void ResetClock()
{
    StageSeconds = 0;
    QuestSeconds = 0;
    StageSecondTicks = 1;
    QuestFlowActive = 0;
    PlayFrozen = PLAY_RUNNING;
}

class StageClock : public GameGlobalsTest {};

TEST_F(StageClock, FortyTicksMakeOneSecondAndFrozenTicksDoNotCount)
{
    ResetClock();
    for (int i = 0; i < 39; ++i) TickStageSeconds();
    EXPECT_EQ(StageSeconds, 0);
    TickStageSeconds();
    EXPECT_EQ(StageSeconds, 1);
    PlayFrozen = PLAY_STOPPED;
    // Two and a half seconds' worth of ticks, so a clock that ignored the freeze would read 3
    // here.
    for (int i = 0; i < 100; ++i) TickStageSeconds();
    EXPECT_EQ(StageSeconds, 1);
    PlayFrozen = PLAY_RUNNING;
    for (int i = 0; i < 80; ++i) TickStageSeconds();
    EXPECT_EQ(StageSeconds, 3);
    EXPECT_EQ(QuestSeconds, 0);   // no quest run
    ResetClock();
}

TEST_F(StageClock, QuestSecondsCountInAQuestRunAndBothStopAt9999)
{
    ResetClock();
    QuestFlowActive = 1;
    // Three seconds without a stop would reach SECONDS_MAX + 2 for the stage and SECONDS_MAX + 3
    // for the quest.
    StageSeconds = SECONDS_MAX - 1;
    QuestSeconds = SECONDS_MAX;
    for (int i = 0; i < 40 * 3; ++i) TickStageSeconds();
    EXPECT_EQ(StageSeconds, SECONDS_MAX);
    EXPECT_EQ(QuestSeconds, SECONDS_MAX);
    // Different starting values show that each count goes on from its own number.
    StageSeconds = 0;
    QuestSeconds = 5;
    for (int i = 0; i < 40; ++i) TickStageSeconds();
    EXPECT_EQ(StageSeconds, 1);
    EXPECT_EQ(QuestSeconds, 6);
    ResetClock();
}

}  // namespace
