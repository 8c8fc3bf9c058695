// The two-player result panel drawn over the darkened field, and its menu for
// two-player endless play: the same tower again, or back to the endless select.
#include "frontend/battle_result.h"

#include "files/save_file.h"
#include "modes/endless.h"
#include "platform/kit.h"
#include "play/field.h"
#include "play/play_input.h"
#include "play/player.h"
#include "play/run_state.h"
#include "play/stage_flow.h"
#include "progress/carry_over.h"
#include "shell/drawing.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/screen_wipe.h"
#include "shell/sound.h"

namespace {

void ToggleCursor() {
    const bool up = ReadActionInput(0, CONTROL_UP, KeyRepeatInterval, KeyRepeatDelay);
    if (up || ReadActionInput(0, CONTROL_DOWN, KeyRepeatInterval, KeyRepeatDelay)) {
        BattleResultCursor = BattleResultCursor == 0 ? 1 : 0;
        QueueSound(SOUND_SE_SELECT2, 100);
    }
}

}  // namespace

void HandleEndlessVersusResultInput() {
    ToggleCursor();
    if (!ReadActionInput(0, CONTROL_BLOCK, -1, KeyRepeatDelay)) return;
    if (BattleResultCursor == 0) {
        // The same tower at once, on the same screen.
        RestoreEquipment();
        ResetEndlessSession();
        ResetPlayersForStage();
        StartStage();
        RefreshEndlessShadowTiles();
        PlayersShown = 0;
        StageIntroState = INTRO_DARKEN;
        PauseOpen = 0;
        return;
    }
    SaveGameData();
    PauseOpen = 0;
    StopSoundHandle(SoundSlots[SOUND_BGM]);
    SetFrameRate(PlayTicksPerSecond);
    QueueSound(SOUND_SE_CANCEL, 100);
    BeginScreenTransition(0, TRANSITION_COVER, SCREEN_ENDLESS_SELECT);
}
