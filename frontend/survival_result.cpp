// The survival result screen. Its figures (ResultScore, ResultBest,
// ResultGoldGained, ResultGoldTotal) are prepared by ComputeSurvivalResult
// before the wipe; each step counts one of them up, and the gold is banked and
// the game saved before the menu appears.
#include "frontend/survival_result.h"

#include <cstdint>

#include "frontend/score_result.h"
#include "frontend/stage_result.h"
#include "frontend/survival_select.h"
#include "modes/survival.h"
#include "play/field.h"
#include "play/player.h"
#include "play/run_state.h"
#include "shell/frame_loop.h"
#include "shell/screen_wipe.h"
#include "shell/sound.h"

namespace {

constexpr int32_t GOLD_STEP = 3;   // the score counts at step 2, the gold at 3

void TakeMenuEntry() {
    if (ResultMenuCursor == 0) {
        QueueSound(SOUND_SE_DECIDE, 100);
        GameType = GAME_SURVIVAL;
        SurvivalActive = 1;
        ResetSurvivalSession();
        ResetPlayersForStage();
        StartStage();
        BeginScreenTransition(0, TRANSITION_COVER, SCREEN_PLAY);
    } else {
        QueueSound(SOUND_SE_CANCEL, 100);
        EnterSurvivalSelect();
        BeginScreenTransition(0, TRANSITION_COVER, SCREEN_SURVIVAL_SELECT);
    }
}

}  // namespace

void RunSurvivalResultScreen() {
    if (RunScoreResultScreen(SurvivalStageNames[SurvivalStage < SURVIVAL_STAGE_COUNT ? SurvivalStage : 0], GOLD_STEP)) TakeMenuEntry();
}
