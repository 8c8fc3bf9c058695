// Program start, the main loop, the per-frame screen dispatcher and the frame
// pacing; also the settings of the run being played.
#pragma once
#include <cstdint>

enum ScreenKind : int32_t {
    SCREEN_TITLE = 0,
    SCREEN_MAIN_MENU = 1,
    SCREEN_PLAY = 2,
    SCREEN_STAGE_EDITOR = 3,
    SCREEN_STAGE_SELECT = 4,
    SCREEN_OPENING = 5,
    SCREEN_SURVIVAL_SELECT = 6,
    SCREEN_ITEM_SHOP = 7,
    SCREEN_EVENT_SCRIPT = 8,
    SCREEN_RESULTS = 9,
    SCREEN_QUEST_FAILED = 10,
    SCREEN_MUSEUM = 11,
    SCREEN_QUEST_SELECT = 12,
    SCREEN_SPECIAL_QUEST_SELECT = 13,
    SCREEN_BATTLE_SETTINGS = 14,
    SCREEN_ENDLESS_SELECT = 15,
    SCREEN_ENDING = 16,
};
constexpr int32_t SCREEN_KIND_COUNT = 17;

enum GameTypeKind : int32_t {
    GAME_QUEST = 0,
    GAME_SIMPLE = 1,
    GAME_CUSTOM = 2,
    GAME_SURVIVAL = 3,
    GAME_BATTLE = 4,
    GAME_ENDLESS = 5,
    GAME_EDITOR_TEST = 6,
    GAME_CUSTOM_QUEST = 7,
    GAME_REPLAY = 8,
    GAME_SPECIAL_QUEST = 9,
};

constexpr int PROGRAM_DIRECTORY_SIZE = 520;

// ---- The screen and the pace ----------------------------------------------------
extern int32_t ScreenMode;              // ScreenKind run by RunFrame
extern int32_t TargetTicksPerSecond;    // 2..100, frames per second paced by WaitNextFrame
extern int32_t PlayTicksPerSecond;      // 32, 40, 50 or 60 while playing
extern int32_t SubStepsPerFrame;        // 1..32 play sub-steps per frame
extern int32_t SubStepIndex;            // running sub-step; keeps its last value afterwards

// True on the frame's last sub-step, the one that draws.
inline bool IsDrawingTick() { return SubStepIndex >= SubStepsPerFrame - 1; }

// ---- Typewriter reveal: restart a text by setting all four to 0 -----------------
extern int32_t TextRevealCount;         // 0..10000 characters shown
extern int32_t TextRevealDelay;         // frames between two reveal steps
extern int32_t TextRevealTick;          // frames waited toward the next step
extern uint8_t TextRevealForced;        // 1: the whole text is on screen
// One reveal step, as the end of every frame takes it: a character more every
// TextRevealDelay + 1 steps.
void StepTextReveal();

// ---- Program state ----------------------------------------------------------------
extern uint8_t QuitRequest;             // 1: leave the main loop before the next frame
extern char ProgramDirectory[PROGRAM_DIRECTORY_SIZE];   // working folder at start
extern uint32_t FrameStartTime;         // scheduled start of the current frame, ms
extern int32_t FrameCorrectionCounter;  // frames toward the next remainder correction

// ---- Shared settings of the current run ----------------------------------------------
extern int32_t GameType;                // GameTypeKind of the play being run
extern uint8_t PlayerCount;             // 1 or 2; every start begins with 1
// Players taking part in the run: 2 only when two were chosen.
inline int CountPlayersInRun() { return PlayerCount == 2 ? 2 : 1; }
// The settings a replay file carries (copied in and out by the replay reader).
extern uint8_t ReplayPlayerCount;
extern uint8_t ReplayDifficulty;
extern uint8_t ReplayGameSpeed;
extern uint8_t ReplayNightmare;

// ---- Operations ---------------------------------------------------------------------
int WinMain();
// WinMain in three pieces, so that the harness runs the very same code.
int StartProgram();        // kit settings, kit start, InitGame; 0 ok, -1 when the kit fails
bool RunMainLoopTurn();    // one turn of the main loop; false once the loop has ended
int EndProgram();          // deletes the graphics, ends the kit; the exit code (0)

void ApplyKitSettings();
void InitGame();
void RunFrame();
// Both players' default keys and pad buttons into the binding tables, applied to
// the actions (at start-up the control file, ReadControlFile, then goes over them).
void SetDefaultBindings();
void SetFrameRate(int32_t n);           // clamped to 2..100
void WaitNextFrame();
void ShowErrorBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
