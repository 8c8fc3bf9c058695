// The result screen of a cleared simple or custom stage, and the count-up rule
// and step variables that every result screen shares.
#pragma once
#include <cstdint>

#include "progress/stage_records.h"

// One counting figure: drawn value and the value it rises to.
struct CountUpValue {
    int32_t shown;
    int32_t target;
};

struct PrizeStamp {
    uint8_t shown;
    int32_t x;
    int32_t y;
    int32_t landed;
    int32_t fallSpeed;
};

extern CountUpValue ResultLife, ResultMagic, ResultMedals, ResultTime;
extern CountUpValue ResultLifeGold, ResultMagicGold, ResultMedalGold;
extern CountUpValue ResultStreak, ResultStreakBonus, ResultScore, ResultBest;
extern CountUpValue ResultGoldGained, ResultGoldTotal;
extern int32_t ResultStep;        // the screen's step
extern int32_t ResultStepDelay;   // frames waited in the current step
extern int32_t ResultMenuCursor;
extern uint8_t ResultPage2;       // the second page is shown
extern uint8_t PrizeFlags[AWARD_KIND_COUNT];
extern PrizeStamp PrizeStamps[AWARD_KIND_COUNT];

// True when value already equals target (left as it is); else one step toward it.
bool ApproachValue(int32_t* value, int32_t target, int32_t divisor);

// The step machinery every result screen shares.
constexpr int32_t RESULT_STEP_WAIT = 20;    // frames a finished step waits (a decide press skips them)
constexpr int32_t RESULT_FIRST_WAIT = 10;   // frames before the first row counts
// One count step of a row, ticking while it moves; true when it is done.
bool CountResultRow(CountUpValue& row, int32_t divisor);
bool IsResultRowDone(const CountUpValue& row);
void GoToResultStep(int32_t step);
// Once the rows of a step are done: RESULT_STEP_WAIT frames, then the next step.
void WaitThenGoToResultStep(bool rowsDone, int32_t next);
// Steps 0 and 1, alike on every counting screen: once the wipe has ended the
// heroine speaks (when speak) and a short wait passes before the first row
// counts. True when ResultStep was one of them.
bool RunResultOpeningStep(bool speak);
// The keys of a result screen whose menu of two entries comes at menuStep: before
// it decide hurries a waiting step; at it up or down moves to the other entry.
// True when an entry is decided.
bool ReadTwoEntryResultMenu(int32_t menuStep);
// Once per clear, before the wipe to the results.
void ComputeSimpleClearResults();
void RunStageResultScreen();
void ShowPrizeStamp(int32_t award);
