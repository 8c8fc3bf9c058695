/*
 * Prepares the result screen's figures from EndlessScore, each with a shown start value and a
 * target, and raises the saved best in place. Gold itself is not changed here.
 */
#include "progress/endless_result.h"

#include <algorithm>
#include <cstdint>

#include "frontend/stage_result.h"
#include "modes/endless.h"
#include "play/run_state.h"
#include "progress/quest_grading.h"
#include "progress/saved_state.h"
#include "shell/frame_loop.h"

void ComputeEndlessResults() {
    ResultRankStamp = RankStamp{0, 255, 0, 0};
    ResultMenuCursor = 0;
    ResultStep = 0;
    ResultStepDelay = 0;
    ResultScore.shown = 0;
    ResultGoldGained.shown = 0;
    ResultGoldTotal.shown = Gold;

    const int p = PlayerCount == 2 ? 1 : 0;
    const int n = NightmareMode == 1 ? 1 : 0;
    // A variant without a rule set shares record 0.
    const int v = EndlessRuleSetOf(EndlessVariant) < 0 ? 0 : EndlessRuleSetOf(EndlessVariant);
    int32_t& best = EndlessBestScores[p][n][v];
    // Read before the raise below, so shown keeps the old best while target gets the new one.
    ResultBest.shown = best;
    // Compared as unsigned numbers, as the records always have been.
    if (static_cast<uint32_t>(EndlessScore) >= static_cast<uint32_t>(best)) best = EndlessScore;
    ResultBest.target = best;

    ResultScore.target = EndlessScore;
    const int32_t gained = EndlessScore / 2;
    ResultGoldGained.target = gained;
    // Added in 64 bits so the sum cannot overflow before GOLD_MAX caps it.
    ResultGoldTotal.target = static_cast<int32_t>(std::min<int64_t>(int64_t{Gold} + gained, GOLD_MAX));
}
