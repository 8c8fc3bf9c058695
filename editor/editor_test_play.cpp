// The trip from the editor into test play of the edited stage and back.
#include "editor/editor.h"
#include "frontend/game_settings.h"
#include "frontend/player_setup.h"
#include "platform/kit.h"
#include "play/field.h"
#include "play/player.h"
#include "play/play_input.h"
#include "play/run_state.h"
#include "play/stage_flow.h"
#include "progress/carry_over.h"
#include "shell/frame_loop.h"
#include "shell/input.h"
#include "shell/sound.h"

void StartEditorTestPlay()
{
    StopSoundHandle(SoundSlots[SOUND_BGM]);
    EditorMenuFocus = 1;
    EditorPaletteOpen = 0;
    StageSettingsOpen = 0;
    TestPlaySetupOpen = 0;
    GameSettingsOpen = 0;
    PlayerSetupOpen = 0;
    QuestStageListOpen = 0;
    // The generator panel too: left open it would swallow edit mode afterwards.
    GeneratorPanelOpen = 0;
    CurrentListEntry = 0;
    ResetPlayersForStage();
    StartStage();
    PlayersShown = 0;
    StageIntroState = INTRO_APPEAR;
    GameType = GAME_EDITOR_TEST;
    ScreenMode = SCREEN_PLAY;
}

void ReturnToEditor()
{
    PauseOpen = 0;
    PlayFrozen = PLAY_RUNNING;
    StopSoundHandle(SoundSlots[SOUND_BGM]);
    RestoreEquipment();
    TargetTicksPerSecond = 40;
    ScreenMode = SCREEN_STAGE_EDITOR;
    EditorMenuFocus = 1;
    // Keys still held from play (a jump on Z, the door walk) must not pick a
    // tool in the menu the moment it is back.
    LockActionInputs();
    LockSystemKeys();
}
