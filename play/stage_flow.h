// The flow around one stage: the intro (darken, title card, the players
// appearing), the clear (celebration, then the next stage or the results) and
// the way out after a game over; plus the rules panel.
#pragma once
#include <cstdint>

// Whether play runs; while it is not PLAY_RUNNING no input byte is built or
// logged and the field stands still.
enum PlayFrozenState : int32_t {
    PLAY_RUNNING = 0,
    PLAY_INTRO = 1,
    PLAY_STOPPED = 2,
};

enum IntroPhase : int32_t {
    INTRO_DARKEN = 0,
    INTRO_TITLE_CARD = 1,
    INTRO_APPEAR = 2,
    INTRO_PLAYING = 3,
};

enum ClearPhase : int32_t {
    CLEAR_PLAYING = 4,
    CLEAR_CELEBRATE = 5,
    CLEAR_ADVANCE = 6,
    CLEAR_DONE = 7,
};

constexpr int INTRO_DARKEN_TICKS = 40;
constexpr int INTRO_TITLE_CARD_TICKS = 60;   // plus the stage-start voice
constexpr int INTRO_APPEAR_TICKS = 60;
constexpr int INTRO_SHOW_PLAYERS_TICK = 40;
constexpr int CLEAR_CELEBRATE_TICKS = 40;

extern int32_t PlayFrozen;           // PlayFrozenState
extern int32_t StageIntroState;      // IntroPhase
extern int32_t StageIntroCounter;    // ticks in the current intro phase
extern int32_t StageEndState;        // ClearPhase
extern int32_t StageEndCounter;      // ticks in the current clear phase
extern uint8_t StageEnded;           // 1 once the replay-save prompt is answered
extern uint8_t PlayersShown;         // players are drawn
extern int32_t ReplayStartLives[2];  // recorded when the darken phase ends
extern int32_t ReplayStartMagic[2];
extern int32_t ReplayStartHp[2];
extern uint8_t ConsecutiveClears;    // simple and custom stages cleared in a row

// One tick of the intro; nothing once play runs.
void RunStageIntro();
// The end of the darken phase: the replay start values (and, in later quest
// stages, the continue snapshot). The pause key's skip runs it as well.
void RecordStageStartValues();
// One tick of the clear; nothing before it begins and once it is done.
void RunStageClear();
// Leaves the stage after a game over, by game type; acts at most once.
void HandleGameOver();
// Back to the stage select from a simple or custom stage whose play is already
// recorded: the streak ends, the equipment comes back, the cursor stays.
void LeaveToStageSelect();
// The restrictions and forced skills of the current stage.
void DrawStageRules();
// The play rate for a GameSpeed (32, 40, 50, 60); another value keeps current.
int32_t PlayRateForSpeed(int32_t speed, int32_t current);
