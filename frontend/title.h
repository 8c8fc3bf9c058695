// The opening that runs once at start-up, the title screen with its prompt and
// the first-play question, and the wave of blocks that both of them show.
#pragma once
#include <cstdint>

enum TitleStep : int32_t {
    TITLE_START = 0,
    TITLE_WAIT_KEY = 1,
    TITLE_FIRST_PLAY_CHECK = 2,
    TITLE_FIRST_PLAY_ASK = 3,
    TITLE_SCROLL = 4,
    TITLE_TO_MENU = 5,
};

struct TitleBlockCell {
    uint8_t active;
    int32_t animation;    // menu sprite: 7 on the opening, 8 on the title
    int32_t frameWait;    // frames spent on the current frame
    int32_t frameIndex;
    int32_t startDelay;   // frames before the animation starts
};

constexpr int TITLE_BLOCK_ROWS = 15;
constexpr int TITLE_BLOCK_COLUMNS = 20;
constexpr int32_t OPENING_FRAMES = 300;
constexpr int32_t MENU_SLIDE_DISTANCE = 300;

extern int32_t TitleState;         // opening: its frame 0..300; title: TitleStep
extern int32_t MenuSlideOffset;    // 0..300: title scrolled up / menu still to slide in
extern int32_t OpeningRunnerX;     // x of the heroine running in on the opening
extern int32_t OpeningLogoAlpha;   // alpha of the opening's logo
extern TitleBlockCell TitleBlockCells[TITLE_BLOCK_ROWS][TITLE_BLOCK_COLUMNS];

// Player 1 pressed one of up, down, right, left, decide or cancel (read one-shot,
// in that order, until one is pressed): the keys that skip the opening and
// leave the title's prompt.
bool ReadAnyTitleKey();

void UpdateOpeningScreen();
void SkipOpening();
void UpdateTitleScreen();
void WaitTitleKey();

// Every cell active with the animation, each starting later the farther it is
// from the two centre cells of row 7.
void StartBlockWave(int32_t animation);
// One frame of the wave. The opening's cells wait unseen; the title's are drawn
// while they wait.
void RunBlockWave(bool titleVariant);
