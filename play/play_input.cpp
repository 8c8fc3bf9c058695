// Play input: the per-tick input bytes, acting on them and logging them,
// the pause key and the rows of the pause menu, and replay playback.
#include "play/play_input.h"

#include "editor/editor.h"
#include "files/progress_counters.h"
#include "files/save_file.h"
#include "frontend/battle_screens.h"
#include "frontend/stage_select.h"
#include "enemies/generators.h"
#include "frontend/endless_select.h"
#include "frontend/survival_select.h"
#include "modes/battle.h"
#include "modes/endless.h"
#include "modes/survival.h"
#include "progress/carry_over.h"
#include "progress/play_clock.h"
#include "progress/stage_records.h"

#include "enemies/enemy_pool.h"
#include "enemies/shots.h"
#include "files/replay_file.h"
#include "frontend/replay_hud.h"
#include "play/block_magic.h"
#include "play/damage.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/pickups.h"
#include "play/player.h"
#include "play/player_draw.h"
#include "play/replay_log.h"
#include "play/run_state.h"
#include "play/skills.h"
#include "play/stage_flow.h"
#include "play/stage_messages.h"
#include "play/status_strip.h"
#include "platform/kit.h"
#include "shell/frame_loop.h"
#include "shell/input.h"
#include "shell/screen_wipe.h"
#include "shell/sound.h"
#include "progress/carry_over.h"
#include "progress/saved_state.h"

namespace {

constexpr int KEY_LEFT_CTRL = 0x1D;
constexpr int KEY_R = 0x13;
constexpr int IDLE_PAUSE_SECONDS = 30;

bool IsPlayerOut(int p)
{
    return Players[p].lives == 0 || (CombatRules && PlayerHp[p] == 0);
}

bool AreAllPlayersOutOfLives()
{
    if (CountPlayersInRun() == 2) return Players[0].lives == 0 && Players[1].lives == 0;
    return Players[0].lives == 0;
}

void WipeTo(int screen)
{
    BeginScreenTransition(0, TRANSITION_COVER, screen);
}

void RestartStageFromAppearance()
{
    RestoreEquipment();
    PauseOpen = 0;
    PlayFrozen = PLAY_RUNNING;
    StopSoundHandle(SoundSlots[SOUND_BGM]);
    TargetTicksPerSecond = 40;
    ResetPlayersForStage();
    StartStage();
    PlayersShown = 0;
    StageIntroState = INTRO_APPEAR;
}

void RetryStage()
{
    RestoreEquipment();   // before the stage backs it up again
    ResetPlayersForStage();
    StartStage();
    PlayersShown = 0;
    StageIntroState = INTRO_DARKEN;
    PauseOpen = 0;
}

void ResumePlay()
{
    PauseOpen = 0;
    PlayFrozen = PLAY_RUNNING;
}

// A quit row asks first; true when the player has confirmed the quit.
bool ConfirmQuit()
{
    if (!PauseConfirmOpen) {
        PauseConfirmOpen = 1;
        QueueSound(SOUND_SE_DECIDE, 100);
        return false;
    }
    if (PauseConfirmChoice == 1) {
        PauseConfirmOpen = 0;
        QueueSound(SOUND_SE_CANCEL, 100);
        return false;
    }
    return true;
}

void QuitQuest(int screen)
{
    RestoreEquipment();
    SaveGameData();
    WipeTo(screen);
    PauseOpen = 0;
}

void DecidePauseRow(int row)
{
    if (row == 0) {
        ResumePlay();
        return;
    }
    switch (GameType) {
    case GAME_SIMPLE:
    case GAME_CUSTOM:
        if (row == 1) {
            ConsecutiveClears = 0;
            RecordStageResult(CurrentListEntry, false);
            RestoreEquipment();   // saved as it was before the stage forced its skills
            SaveGameData();
            RetryStage();
        } else if (ConfirmQuit()) {
            PauseOpen = 0;
            RecordStageResult(CurrentListEntry, false);   // the only record of this play
            RestoreEquipment();
            SaveGameData();
            StageEnded = 1;
            LeaveToStageSelect();
        }
        break;
    case GAME_QUEST:
        if (ConfirmQuit()) QuitQuest(SCREEN_QUEST_SELECT);
        break;
    case GAME_SPECIAL_QUEST:
        if (ConfirmQuit()) QuitQuest(SCREEN_SPECIAL_QUEST_SELECT);
        break;
    case GAME_CUSTOM_QUEST:
        if (ConfirmQuit()) {
            RestoreEquipment();
            SaveGameData();
            WipeTo(SCREEN_STAGE_SELECT);
            CustomQuestPanelOpen = 1;
            GameType = GAME_CUSTOM;
            PauseOpen = 0;
        }
        break;
    case GAME_EDITOR_TEST:
        if (row == 1) {
            RestartStageFromAppearance();
        } else if (row == 2) {
            ReturnToEditor();
            LockActionInputs();
            LockSystemKeys();
        }
        break;
    case GAME_SURVIVAL:
    case GAME_ENDLESS:
        if (row == 1) {
            if (GameType == GAME_SURVIVAL) ResetSurvivalSession();
            else ResetEndlessSession();
            RetryStage();
            if (GameType == GAME_ENDLESS) RefreshEndlessShadowTiles();
        } else if (ConfirmQuit()) {
            RestoreEquipment();
            PauseOpen = 0;
            StopSoundHandle(SoundSlots[SOUND_BGM]);
            TargetTicksPerSecond = 40;
            if (GameType == GAME_SURVIVAL) EnterSurvivalSelect();
            else EnterEndlessSelect();
            WipeTo(GameType == GAME_SURVIVAL ? SCREEN_SURVIVAL_SELECT : SCREEN_ENDLESS_SELECT);
        }
        break;
    case GAME_BATTLE:
        if (row == 1) {
            if (RestartBattleRound()) PauseOpen = 0;
            else QueueSound(SOUND_SE_CANCEL, 100);   // the menu stays open
        } else if (row == 2) {
            BattleModePrizeGold = BattlePlaySeconds / 10 * 10;
            SaveGameData();
            PauseOpen = 0;
            StopSoundHandle(SoundSlots[SOUND_BGM]);
            SetFrameRate(PlayTicksPerSecond);
            // Random stays chosen: the random entry is the one past the last stage.
            if (BattleRandomStage == 1) BattleStageChoice = BattleStageCount;
            QueueSound(SOUND_SE_CANCEL, 100);
            ListBattleStages();
            WipeTo(SCREEN_BATTLE_SETTINGS);
        }
        break;
    default:
        break;
    }
}

void RunPauseMenu()
{
    if (PauseConfirmOpen) {
        bool left = ReadActionInput(0, CONTROL_LEFT, KeyRepeatInterval, KeyRepeatDelay);
        bool right = ReadActionInput(0, CONTROL_RIGHT, KeyRepeatInterval, KeyRepeatDelay);
        if (left || right) {
            PauseConfirmChoice = PauseConfirmChoice ? 0 : 1;
            QueueSound(SOUND_SE_SELECT2, 100);
        }
    } else {
        int rows = PauseMenuRowCount();
        int cursor = static_cast<int8_t>(PauseCursor);
        if (ReadActionInput(0, CONTROL_UP, KeyRepeatInterval, KeyRepeatDelay)) {
            cursor--;
            QueueSound(SOUND_SE_SELECT2, 100);
        }
        if (ReadActionInput(0, CONTROL_DOWN, KeyRepeatInterval, KeyRepeatDelay)) {
            cursor++;
            QueueSound(SOUND_SE_SELECT2, 100);
        }
        if (cursor < 0) cursor = rows - 1;
        if (cursor >= rows) cursor = 0;
        PauseCursor = static_cast<uint8_t>(cursor);
    }
    if (ReadActionInput(0, CONTROL_BLOCK, -1, KeyRepeatDelay)) DecidePauseRow(static_cast<int8_t>(PauseCursor));
}

uint8_t BuildInputByte(int p)
{
    uint8_t b = 0;
    if (ReadActionInput(p, CONTROL_LEFT, 0, 0)) b |= INPUT_LEFT;
    if (ReadActionInput(p, CONTROL_RIGHT, 0, 0)) b |= INPUT_RIGHT;
    if (ReadActionInput(p, CONTROL_DOWN, 0, 0)) b |= INPUT_DOWN;
    if (ReadActionInput(p, CONTROL_UP, 0, 0)) b |= INPUT_UP;
    if (ReadActionInput(p, CONTROL_BLOCK, -1, KeyRepeatDelay)) b |= INPUT_BLOCK;
    if (ReadActionInput(p, CONTROL_SKILL, -1, KeyRepeatDelay)) b |= INPUT_SKILL;
    if (ReadActionInput(p, CONTROL_SEAL, -1, KeyRepeatDelay)) b |= INPUT_SEAL;
    if (ReadActionInput(p, CONTROL_JUMP, 0, 0)) b |= INPUT_JUMP;
    return b;
}

void ActOnInputByte(int p, uint8_t b)
{
    PlayerState& pl = Players[p];
    if (IsPlayerOut(p) && (b & (INPUT_BLOCK | INPUT_SKILL | INPUT_SEAL))) RevivePartner(p);
    pl.actedThisTick = 0;
    if (IsPlayerOut(p)) return;
    if (pl.casting || pl.knockedBack || pl.lockedUntilLanding || pl.staggered || pl.attacking ||
        pl.activeSkill != PLAYER_NO_SKILL)
        return;

    if (b & INPUT_DOWN) CrouchPlayer(p);
    else StandPlayer(p);

    // The first pressed or held control takes the tick; a block press under
    // the no-block rule still takes it (the player does not walk that tick).
    if (b & INPUT_SKILL) {
        UseSkill(p, (b & INPUT_UP) ? 2 : (b & INPUT_DOWN) ? 1 : 0);
    } else if (b & INPUT_BLOCK) {
        if (!NoBlockRule) CastBlockMagic(p);
    } else if (b & INPUT_SEAL) {
        // In a battle, down with the seal button attacks low (or from the air).
        if (BattleActive && (b & INPUT_DOWN)) {
            if (pl.airborne) StartAirAttack(p);
            else StartLowAttack(p);
        } else {
            UseSeal(p);
        }
    } else if (b & INPUT_RIGHT) {
        WalkPlayer(p, 1);
    } else if (b & INPUT_LEFT) {
        WalkPlayer(p, 0);
    }

    if (b & INPUT_JUMP) StartPlayerJump(p);
    else ReleaseJumpLatch(p);
    SettlePlayerIdle(p);
}

}  // namespace

int PauseMenuRowCount()
{
    switch (GameType) {
    case GAME_QUEST:
    case GAME_SPECIAL_QUEST:
    case GAME_CUSTOM_QUEST:
        return 2;
    default:
        return 3;
    }
}

void TogglePause()
{
    IdleTicks = 0;
    if (StageIntroState == INTRO_DARKEN || StageIntroState == INTRO_TITLE_CARD) {
        if (StageIntroState == INTRO_DARKEN) RecordStageStartValues();
        StageIntroState = INTRO_APPEAR;
        StageIntroCounter = 0;
        return;
    }
    if (StageIntroState != INTRO_PLAYING || StageEndState != CLEAR_PLAYING) return;
    if (StageMessageOpen) return;
    if (AreAllPlayersOutOfLives()) return;
    if (BattleActive && BattleRoundOver) return;   // the round's result is on its way
    if (EndlessActive && EndlessVersusDecided) return;
    PauseConfirmOpen = 0;
    QueueSound(SOUND_SE_PAUSE, 100);
    if (!PauseOpen) {
        PauseOpen = 1;
        PauseConfirmChoice = 1;
        PauseCursor = 0;
        PlayFrozen = PLAY_STOPPED;
    } else {
        PauseOpen = 0;
        PlayFrozen = PLAY_RUNNING;
    }
}

void ReadPlayInput()
{
    if (GameType == GAME_EDITOR_TEST) {
        if (IsKeyDown(KEY_LEFT_CTRL) && KeyJustPressed(KEY_R)) RestartStageFromAppearance();
        if (IsKeyDown(KEY_LEFT_CTRL) && ReadSystemKey(SYSKEY_Q, -1, KeyRepeatDelay)) {
            ReturnToEditor();
            LockActionInputs();
            return;
        }
    }
    // Thirty idle seconds open the pause menu. It opens here, where the pause
    // key opens it, so the interrupted tick is split the same way and playback
    // (which never pauses) runs the very same steps.
    const bool idle = PlayFrozen == PLAY_RUNNING && !PauseOpen && StageIntroState == INTRO_PLAYING &&
                      IdleTicks >= IDLE_PAUSE_SECONDS * PlayTicksPerSecond;
    const bool key = ReadActionInput(0, CONTROL_PAUSE, -1, KeyRepeatDelay);
    if (key || idle) TogglePause();
    if (PauseOpen) {
        RunPauseMenu();
        return;
    }
    // The message key goes into the tick's byte, which pages and is logged,
    // so that playback pages on the very same ticks.
    if (StageMessageOpen) {
        if (ReadActionInput(0, CONTROL_BLOCK, -1, KeyRepeatDelay)) PlayerInputBytes[0] |= INPUT_BLOCK;
        else if (ReadActionInput(0, CONTROL_SKILL, -1, KeyRepeatDelay)) PlayerInputBytes[0] |= INPUT_SKILL;
        return;
    }
    if (PlayFrozen != PLAY_RUNNING) return;
    PlayerInputBytes[0] |= BuildInputByte(0);
    if (PlayerCount == 2) PlayerInputBytes[1] |= BuildInputByte(1);
}

void ApplyPlayerInput()
{
    if (GameType == GAME_REPLAY) {
        // Playback ends on the tick after its last logged one (or after the
        // clear has frozen play), before any input: the last logged tick then
        // runs to its end, animation and clear included, exactly as it did live.
        bool over = ReplayTick >= ReplayLength || (StageEndState != CLEAR_PLAYING && PlayFrozen != PLAY_RUNNING);
        if (over) {
            if (TransitionState == TRANSITION_NONE) EndReplay();
            return;
        }
    }

    if (PlayFrozen == PLAY_RUNNING) {
        for (int p = 0; p < 2; p++) {
            uint8_t b = PlayerInputBytes[p];
            ActOnInputByte(p, b);
            if (ReplayTick < REPLAY_LOG_TICKS) ReplayInputLog[p][ReplayTick] = b;
            PlayerInputBytes[p] = 0;
        }
        if (ReplayTick < REPLAY_LOG_TICKS) ReplayTick++;
    } else if (StageMessageOpen) {
        // A message holds play, but its ticks are logged with the message key
        // in them: playback stops and pages exactly as the run did.
        if (PlayerInputBytes[0] & (INPUT_BLOCK | INPUT_SKILL)) AdvanceStageMessage();
        for (int p = 0; p < 2; p++) {
            if (ReplayTick < REPLAY_LOG_TICKS) ReplayInputLog[p][ReplayTick] = PlayerInputBytes[p];
            PlayerInputBytes[p] = 0;
        }
        if (ReplayTick < REPLAY_LOG_TICKS) ReplayTick++;
    }
    // Playback never pauses by itself.
    if (GameType == GAME_REPLAY) return;

    if (PlayFrozen == PLAY_RUNNING && StageIntroState == INTRO_PLAYING) {
        bool acted = false;
        for (int p = 0; p < CountPlayersInRun(); p++)
            if (Players[p].actedThisTick) acted = true;
        IdleTicks = acted ? 0 : IdleTicks + 1;
    }
}

void HandleReplayKeys()
{
    for (int p = 0; p < 2; p++)
        PlayerInputBytes[p] = ReplayTick >= 0 && ReplayTick < REPLAY_LOG_TICKS ? ReplayInputLog[p][ReplayTick] : 0;

    if (ReadActionInput(0, CONTROL_PAUSE, -1, 0)) {
        QueueSound(SOUND_SE_CANCEL, 100);
        EndReplay();
    }
    if (ReadActionInput(0, CONTROL_RIGHT, -1, 0)) {
        SubStepsPerFrame++;
        if (SubStepsPerFrame == 5) SubStepsPerFrame = 8;
        else if (SubStepsPerFrame == 9) SubStepsPerFrame = 16;
        else if (SubStepsPerFrame == 17) SubStepsPerFrame = 32;
        QueueSound(SOUND_SE_SENDMES, 100);
    }
    if (ReadActionInput(0, CONTROL_LEFT, -1, 0)) {
        SubStepsPerFrame--;
        if (SubStepsPerFrame == 7) SubStepsPerFrame = 4;
        else if (SubStepsPerFrame == 15) SubStepsPerFrame = 8;
        else if (SubStepsPerFrame == 31) SubStepsPerFrame = 16;
        QueueSound(SOUND_SE_SENDMES, 100);
    }
    if (SubStepsPerFrame < 1) SubStepsPerFrame = 1;
    if (SubStepsPerFrame > 32) SubStepsPerFrame = 32;
}

void EndReplay()
{
    PlayFrozen = PLAY_STOPPED;
    PauseOpen = 0;
    StopSoundHandle(SoundSlots[SOUND_BGM]);
    TargetTicksPerSecond = 40;
    SubStepsPerFrame = 1;
    ConsecutiveClears = 0;
    WipeTo(SCREEN_MUSEUM);
    PlayerCount = PlaybackPlayerCountBackup;
    GameSpeed = PlaybackGameSpeedBackup;
    Difficulty = PlaybackDifficultyBackup;
    NightmareMode = PlaybackNightmareBackup;
    PlayerEquipment[0] = PlaybackEquipmentBackup[0];
    PlayerEquipment[1] = PlaybackEquipmentBackup[1];
    BattleActive = 0;
    QuestFlowActive = 0;
    SurvivalActive = 0;   // a survival or endless replay set it
    EndlessActive = 0;
    EndlessVersus = 0;
    // The battle options a battle replay may have loaded go back to their
    // start values, infinite magic included, so no later stage inherits them.
    BattleLifePercent = 100;
    BattleSpikeDamage = 100;
    BattleHeartsOn = 1;
    InfiniteMagic = 0;
    // Not its program-start 0: after a replay, battles place the level-1 enemies too.
    BattleEnemyLevel = 1;
    // The replay's stage is in the editor's blocks: the editor starts afresh.
    InitEditorStage();
}

void BeginReplayPlayback()
{
    PlaybackPlayerCountBackup = PlayerCount;
    PlaybackGameSpeedBackup = GameSpeed;
    PlaybackDifficultyBackup = Difficulty;
    PlaybackNightmareBackup = NightmareMode;
    PlaybackEquipmentBackup[0] = PlayerEquipment[0];
    PlaybackEquipmentBackup[1] = PlayerEquipment[1];
    GameType = GAME_REPLAY;
    SubStepsPerFrame = 1;
    // An untagged replay keeps the version it finds: the current rules, as
    // after any stage played, not those of the replay watched before it.
    ReplayVersion = 104;
    SurvivalActive = 0;
    ResetSurvivalSession();
    ResetEndlessSession();
    EndlessActive = 0;   // the file says whether it is an endless run
    CurrentListEntry = 0;
}

void StartLoadedReplay()
{
    if (SurvivalActive) SurvivalLevel = NightmareMode == 1 ? SURVIVAL_LEVEL_MAX : 0;
    if (EndlessActive) {
        // The recording's players and stage decide the shafts, not the watcher's.
        SetEndlessPlayers();
        EndlessLogsExhausted = 0;
        SetEndlessLevelParameters();
        EndlessFallCountdown = EndlessFallInterval;
        EndlessRowsUntilEnemy = EndlessEnemyDensity;
    }
    // The settings screen afterwards offers the replay's stage, not the random entry.
    if (BattleActive) BattleRandomStage = 0;
    ResetPlayersForStage();
    StartStage();
    if (BattleActive) InitBattleRound();
    if (EndlessActive) RefreshEndlessShadowTiles();
}

void RunPlaySubStep()
{
    // Test play may go back to the editor in the middle of a tick (the door, a
    // game over, the return keys): the rest of that tick is not played.
    const int32_t screen = ScreenMode;
    CatchUpTextReveal();
    DrawStageMap();
    UpdateGenerators();
    UpdatePickups();
    UpdatePlayers();
    if (ScreenMode != screen) return;
    UpdateEnemies();
    UpdateShots();
    if (TransitionState == TRANSITION_NONE) {
        if (GameType == GAME_REPLAY) {
            HandleReplayKeys();
            DrawReplayHud();
        } else {
            ReadPlayInput();
            if (ScreenMode != screen) return;
        }
        UpdatePlayerSkills();
        ApplyPlayerInput();
    }
    AnimateAndDrawPlayers();
    DrawHud();
    UpdateEffects();
    TickSharedLoopAnim();
    UpdateBackdropSprites();
    DrawBossGauges();
    RunStageIntro();
    RunStageClear();
    if (SurvivalActive) UpdateSurvivalMode();
    if (EndlessActive) UpdateEndlessMode();
    // Playback of a quest stage shows its messages too (it finds the stage by name).
    if (QuestFlowActive && (GameType == GAME_QUEST || GameType == GAME_REPLAY)) UpdateStageMessages();
    TickStageSeconds();
    UpdateReplaySavePrompt();
}
