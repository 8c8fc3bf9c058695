/*
 * Stores a new survival best at once and gives each result figure a starting and a target value,
 * while Gold itself is only read, not increased.
 */
#include "progress/survival_result.h"

#include <algorithm>
#include <cstdint>

#include "frontend/stage_result.h"
#include "modes/survival.h"
#include "play/run_state.h"
#include "progress/saved_state.h"
#include "shell/frame_loop.h"

void ComputeSurvivalResult() {
    const int p = PlayerCount == 2 ? 1 : 0;
    const int s = SurvivalStage & 3;
    const int n = NightmareMode == 1 ? 1 : 0;
    int32_t& best = SurvivalBestScores[p][n][s];
    ResultMenuCursor = 0;
    ResultStep = 0;
    ResultStepDelay = 0;
    // Must come before the update below, because best refers to the table entry itself.
    ResultBest.shown = best;
    ResultGoldTotal.shown = Gold;
    ResultScore.shown = 0;
    ResultGoldGained.shown = 0;

    const int32_t score = SurvivalScore;
    if (score >= best) best = score;
    ResultBest.target = best;
    ResultScore.target = score;
    // Integer division drops the remainder: a score of 1239 gives 123 gold.
    const int32_t gained = score / 10;
    ResultGoldGained.target = gained;
    ResultGoldTotal.target = static_cast<int32_t>(std::min<int64_t>(int64_t{Gold} + gained, GOLD_MAX));
}
