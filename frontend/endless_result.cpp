// The endless result screen. Its figures (ResultScore, ResultBest,
// ResultGoldGained, ResultGoldTotal) are prepared by ComputeEndlessResults
// before the wipe; the steps count them up one after the other, and the gold
// is banked and the game saved before the menu appears.
#include "frontend/endless_result.h"

#include <cstdint>

#include "frontend/endless_select.h"
#include "frontend/score_result.h"
#include "frontend/stage_result.h"
#include "modes/endless.h"
#include "play/field.h"
#include "play/player.h"
#include "play/run_state.h"
#include "shell/frame_loop.h"
#include "shell/screen_wipe.h"
#include "shell/sound.h"

const char* const EndlessVariantNames[4] = {"スタンダード", "ハイスピード", "ブリッツストーム", "カオス"};

namespace {

constexpr int32_t GOLD_STEP = 4;   // the endless steps have no step 3

void TakeMenuEntry() {
    if (ResultMenuCursor == 0) {
        QueueSound(SOUND_SE_DECIDE, 100);
        GameType = GAME_ENDLESS;
        EndlessActive = 1;
        ResetEndlessSession();
        ResetPlayersForStage();
        StartStage();
        RefreshEndlessShadowTiles();
        BeginScreenTransition(0, TRANSITION_COVER, SCREEN_PLAY);
    } else {
        QueueSound(SOUND_SE_CANCEL, 100);
        EnterEndlessSelect();
        BeginScreenTransition(0, TRANSITION_COVER, SCREEN_ENDLESS_SELECT);
    }
}

}  // namespace

void RunEndlessResultScreen() {
    if (RunScoreResultScreen(EndlessVariantNames[EndlessVariant < 4 ? EndlessVariant : 0], GOLD_STEP)) TakeMenuEntry();
}
