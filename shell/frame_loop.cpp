// The spine of the program: start-up, the main loop, the screen dispatcher and
// the frame pacing.
#include "shell/frame_loop.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "editor/editor.h"
#include "editor/editor_settings.h"
#include "files/archive_reader.h"
#include "frontend/battle_screens.h"
#include "frontend/ending.h"
#include "frontend/museum.h"
#include "files/save_file.h"
#include "frontend/custom_quest_panel.h"
#include "frontend/event_script.h"
#include "frontend/game_settings.h"
#include "frontend/item_shop.h"
#include "frontend/main_menu.h"
#include "frontend/message_box.h"
#include "frontend/notices.h"
#include "frontend/pause_overlay.h"
#include "frontend/player_setup.h"
#include "frontend/quest_result.h"
#include "frontend/quest_select.h"
#include "frontend/stage_result.h"
#include "frontend/survival_result.h"
#include "frontend/stage_select.h"
#include "frontend/endless_result.h"
#include "frontend/endless_select.h"
#include "frontend/survival_select.h"
#include "frontend/title.h"
#include "platform/kit.h"
#include "play/play_input.h"
#include "play/run_state.h"
#include "play/stage_flow.h"
#include "shell/control_settings.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/drawing.h"
#include "shell/screen_wipe.h"
#include "shell/sound.h"
#include "progress/play_clock.h"
#include "progress/saved_state.h"
#include "progress/shop_unlocks.h"

int32_t ScreenMode;
int32_t TargetTicksPerSecond = 100;
int32_t PlayTicksPerSecond = 40;
int32_t SubStepsPerFrame = 1;
int32_t SubStepIndex;

int32_t TextRevealCount;
int32_t TextRevealDelay;
int32_t TextRevealTick;
uint8_t TextRevealForced;

uint8_t QuitRequest;
char ProgramDirectory[PROGRAM_DIRECTORY_SIZE];
uint32_t FrameStartTime;
int32_t FrameCorrectionCounter;

int32_t GameType;
uint8_t PlayerCount = 1;
uint8_t ReplayPlayerCount = 1;
uint8_t ReplayDifficulty;
uint8_t ReplayGameSpeed = 1;
uint8_t ReplayNightmare;

static bool FrameClockStarted;

// ---- Start-up ---------------------------------------------------------------------

void ApplyKitSettings() {
    SetScreenMode(640, 480, 16, 60);
    SetWindowTitle("メロウブライト　ver.1.04");
    SetScalingFilter(1);
    ChangeWindowMode(1);
    SetRunWhileInactive(1);
    SetWindowStyle(5);
    SetLogFileEnabled(0);
    SetWindowIcon(110);
}

void SetDefaultBindings() {
    memcpy(KeyboardBindings[0], DefaultKeyboardBindings[0], sizeof(KeyboardBindings[0]));
    ApplyControlSettings();
    memcpy(KeyboardBindings[1], DefaultKeyboardBindings[1], sizeof(KeyboardBindings[1]));
    ApplyControlSettings();
    memcpy(PadBindings[0], DefaultPadBindings, sizeof(PadBindings[0]));
    ApplyControlSettings();
    memcpy(PadBindings[1], DefaultPadBindings, sizeof(PadBindings[1]));
    ApplyControlSettings();
}

// The archives' key string (six letters; the packer takes the same).
const char ARCHIVE_KEY_SETTING[] = "Tolmak";

void InitGame() {
    // Any data folder may be replaced by an archive beside it ("Data.bin").
    SetArchiveEnabled(1);
    SetArchiveExtension("bin");
    SetArchiveKey(ARCHIVE_KEY_SETTING);
    SetTransparentColor(0, 0, 0);
    SetDefaultFontStyle(0);
    SetDefaultFontSize(14);
    SetDefaultFontWeight(6);
    SetDefaultFontName("標準ゴシック", -1);
    // A folder whose name does not fit is used through the relative path ".".
    int length = GetCurrentDirectoryA(PROGRAM_DIRECTORY_SIZE, ProgramDirectory);
    if (length <= 0 || length >= PROGRAM_DIRECTORY_SIZE)
        snprintf(ProgramDirectory, sizeof(ProgramDirectory), ".");

    LoadSoundTable();

    // A save that was cut short by a crash leaves its temporary file behind.
    RemoveStaleWriteTemporaries(ProgramDirectory);
    ResetProgressDefaults();
    LoadGameData();

    SetDefaultBindings();
    ReadControlFile();
    ApplyControlSettings();

    if (WindowedMode == 0) ChangeWindowMode(0);
    LoadAllGraphics();
    LoadCharacterGraphics();
    CheckShopUnlocks();
    StartNewQuestNotice();

    KeyRepeatDelay = 12;
    KeyRepeatInterval = 2;
    LaunchCount++;
    ScreenMode = SCREEN_OPENING;
    LoadBgmTrack(BGM_TITLE);
    StartBgmLoop();
    SetFrameRate(40);
}

// ---- One frame ------------------------------------------------------------------------

// A play frame runs SubStepsPerFrame ticks of the simulation; whatever draws does
// so only on the last of them (SubStepIndex >= SubStepsPerFrame - 1).
static void RunPlaySubSteps() {
    for (SubStepIndex = 0; SubStepIndex < SubStepsPerFrame; SubStepIndex++) {
        RunPlaySubStep();
        if (ScreenMode != SCREEN_PLAY) break;   // test play went back to the editor
    }
}

// The pop-up notices, after a menu screen's own input, one at a time.
static void RunNotices() {
    UpdateNewQuestNotice();
    UpdateShopArrivalNotice();
    UpdateTalkStoryNotice();
}

// Idle is asked again before each input handler of a screen, so a handler that
// opens a box or starts a wipe stops the ones after it in the same frame.
static void RunScreen(int32_t screen) {
    switch (screen) {
    case SCREEN_OPENING:
        UpdateOpeningScreen();
        SkipOpening();
        break;
    case SCREEN_TITLE:
        UpdateTitleScreen();
        WaitTitleKey();
        break;
    case SCREEN_MAIN_MENU:
        DrawMainMenu();
        if (IsScreenIdle()) HandleMainMenuInput();
        RunNotices();
        break;
    case SCREEN_PLAY:
        RunPlaySubSteps();
        if (BattleActive == 1 && StageEnded == 1) {
            DrawBattleResult();
            if (IsScreenIdle()) HandleBattleResultInput();
        }
        break;
    case SCREEN_BATTLE_SETTINGS:
        DrawBattleSettings();
        if (IsScreenIdle()) HandleBattleSettingsInput();
        if (IsScreenIdle()) HandleOverlayInput();
        RunNotices();
        break;
    case SCREEN_STAGE_SELECT:
        DrawStageSelect();
        if (CustomQuestPanelOpen) DrawCustomQuestInfo();
        if (IsScreenIdle()) HandleStageSelectInput();
        if (IsScreenIdle()) HandleOverlayInput();
        RunNotices();
        break;
    case SCREEN_SURVIVAL_SELECT:
        DrawSurvivalSelect();
        if (IsScreenIdle()) HandleSurvivalSelectInput();
        if (IsScreenIdle()) HandleOverlayInput();
        RunNotices();
        break;
    case SCREEN_ENDLESS_SELECT:
        DrawEndlessSelect();
        if (IsScreenIdle()) HandleEndlessSelectInput();
        if (IsScreenIdle()) HandleOverlayInput();
        RunNotices();
        break;
    case SCREEN_ITEM_SHOP:
        DrawShopScreen();
        if (IsScreenIdle()) HandleShopInput();
        RunNotices();
        break;
    case SCREEN_STAGE_EDITOR:
        DrawEditorScreen();
        if (IsScreenIdle()) HandleEditorInput();
        // P may have started test play: the overlays' keys are the editor's only.
        if (IsScreenIdle() && ScreenMode == SCREEN_STAGE_EDITOR) HandleOverlayInput();
        DrawEditorSettingsScreens();
        RunNotices();
        break;
    case SCREEN_EVENT_SCRIPT:
        RunEventScript();
        break;
    case SCREEN_RESULTS:
        // Survival, endless and quest runs have result screens of their own.
        if (SurvivalActive) {
            RunSurvivalResultScreen();
        } else if (EndlessActive) {
            RunEndlessResultScreen();
        } else if (QuestFlowActive) {
            RunQuestClearScreen();
        } else {
            RunStageResultScreen();
        }
        break;
    case SCREEN_QUEST_FAILED:
        RunQuestFailedScreen();
        break;
    case SCREEN_ENDING:
        RunEndingScreen();
        break;
    case SCREEN_MUSEUM:
        RunMuseumMenu();
        if (IsScreenIdle()) HandleMuseumInput();
        RunNotices();
        break;
    case SCREEN_QUEST_SELECT:
        DrawQuestSelect();
        if (IsScreenIdle()) HandleQuestSelectInput();
        if (IsScreenIdle()) HandleOverlayInput();
        RunNotices();
        break;
    case SCREEN_SPECIAL_QUEST_SELECT:
        DrawSpecialQuestSelect();
        if (IsScreenIdle()) HandleSpecialQuestSelectInput();
        if (IsScreenIdle()) HandleOverlayInput();
        RunNotices();
        break;
    default:
        break;   // a screen with nothing to run, or a value that names no screen
    }
}

void RunFrame() {
    ClearDrawTarget();
    // While the wipe covers, the old screen stands still under it.
    if (TransitionState != TRANSITION_COVER) RunScreen(ScreenMode);

    // The every-frame tail, whatever the screen, also under the wipe.
    PlaySoundRequests();
    DrawPauseMenu();
    TickUiAnimation();
    TickPlayClock();
    StepScreenTransition();
    TickCharacterSprites();
    DrawGameSettingsOverlay();
    DrawPlayerSetupOverlay();
    UpdateMessageBox();   // last, so the box and its answer sit over everything

    StepTextReveal();
}

void StepTextReveal() {
    if (TextRevealTick < TextRevealDelay) {
        TextRevealTick++;
    } else {
        TextRevealTick = 0;
        if (TextRevealCount < 10000) TextRevealCount++;
    }
}

// ---- Pacing -----------------------------------------------------------------------------

void SetFrameRate(int32_t n) {
    if (n < 2) n = 2;
    if (n > 100) n = 100;
    TargetTicksPerSecond = n;
}

// Whole milliseconds per frame; every (rate / 10)th frame also gets the tenth of
// the remainder, so 60 per second runs 16, 16, 16, 16, 16, 20.
void WaitNextFrame() {
    if (!FrameClockStarted) {
        FrameClockStarted = true;
        FrameStartTime = timeGetTime();
    }
    int32_t rate = TargetTicksPerSecond;
    if (rate < 2) rate = 2;   // the pace is only ever set within 2..100
    uint32_t base = 1000 / rate;
    uint32_t extra = (1000 % rate) / 10;
    uint32_t now = timeGetTime();
    uint32_t late = now - FrameStartTime;
    uint32_t frame = base;
    FrameCorrectionCounter++;
    if (FrameCorrectionCounter >= rate / 10) {
        FrameCorrectionCounter = 0;
        frame = base + extra;
    }
    if (late < frame) {
        Sleep(frame - late);
        FrameStartTime += frame;
    } else if (late < 4 * frame) {
        FrameStartTime += frame;   // running late: the next frames catch up
    } else {
        FrameStartTime = now - frame;   // a stall: the schedule starts again from now
    }
}

// ---- Errors and the program run -----------------------------------------------------------

void ShowErrorBox(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    ShowSystemMessageBox("Error !", text);
}

int StartProgram() {
    ApplyKitSettings();
    if (InitKit() == -1) {
        ShowErrorBox("%s", ">初期化に失敗しました。           　　\n\n- 終了します。");
        EndKit();
        return -1;
    }
    InitGame();
    return 0;
}

bool RunMainLoopTurn() {
    if (ProcessMessage() != 0) return false;
    if (IsKeyDown(1) == 1) {   // Esc ends at once, without saving
        QuitRequest = 1;
        return false;
    }
    if (QuitRequest == 1) return false;
    SetDrawTarget(DRAW_TARGET_BACK);
    RunFrame();
    FlipScreen();
    WaitNextFrame();
    return true;
}

int EndProgram() {
    DeleteAllGraphics();
    EndKit();
    ResetArchiveReader();
    return 0;
}

int WinMain() {
    if (StartProgram() != 0) return -1;
    while (RunMainLoopTurn()) {
    }
    return EndProgram();
}
