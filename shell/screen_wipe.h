// The wipe between two screens, and the music each screen starts with.
#pragma once
#include <cstdint>

enum TransitionPhase : int32_t {
    TRANSITION_NONE = 0,
    TRANSITION_COVER = 1,     // tiles turn in over the frozen old screen; no screen runs
    TRANSITION_HOLD = 2,      // the fade picture covers everything; the screen switches
    TRANSITION_UNCOVER = 3,   // tiles turn away over the new screen
};

struct TransitionTile {
    int32_t angle;   // degrees, 0..90
    int32_t alpha;   // 0..255
};

struct WipeTiming {
    int32_t delay;   // frames before the level starts to move
    int32_t step;    // level change per frame
    int32_t hold;    // frames held covered before the switch
};

constexpr int WIPE_STYLE_COUNT = 5;
constexpr int WIPE_COLUMNS = 32;
constexpr int WIPE_ROWS = 24;
constexpr int WIPE_TILE_SIZE = 20;
constexpr int32_t WIPE_LEVEL_COVERED = 40;
constexpr int FADE_PICTURE_COUNT = 20;

extern int32_t TransitionState;          // TransitionPhase
extern int32_t TransitionStyle;          // 0..4
extern int32_t TransitionLevel;          // 0..40
extern int32_t TransitionDelayCounter;
extern int32_t TransitionHoldCounter;
extern int32_t TransitionTargetScreen;   // ScreenKind
extern TransitionTile TransitionTiles[WIPE_COLUMNS][WIPE_ROWS];
extern const WipeTiming WipeParams[WIPE_STYLE_COUNT];
// For each tile, the level at which it starts to turn.
extern const int8_t (&WipePatterns)[WIPE_STYLE_COUNT][WIPE_ROWS][WIPE_COLUMNS];
extern const char* const FadePictureFiles[FADE_PICTURE_COUNT];
// Whether a wipe may draw fade picture index: the first always, the others once
// their quest is cleared (with one player or two) or their art item is owned.
bool IsFadePictureUnlocked(int index);

// Starts a wipe to the target screen (every caller passes TRANSITION_COVER); the
// target is entered 41 frames later.
void BeginScreenTransition(int32_t ignored, int32_t phase, int32_t target);
void StepScreenTransition();   // once a frame, from the frame's tail
void DrawScreenTransition();
void PlayScreenBgm(int32_t screen);
