// The opening: the logo fades as the heroine runs in, she calls out, and a wave
// of blocks hands over to the title after 300 frames. From the second start of
// the program on, a key skips it.
#include "frontend/title.h"

#include <initializer_list>

#include "platform/kit.h"
#include "progress/saved_state.h"
#include "shell/drawing.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/sound.h"

int32_t TitleState;
int32_t MenuSlideOffset;
int32_t OpeningRunnerX = 640;
int32_t OpeningLogoAlpha = 255;

namespace {

constexpr int32_t RUNNER_STOP_X = 354;   // she stops at 352, two pixels past it

void DrawOpeningRunner() {
    if (OpeningRunnerX >= RUNNER_STOP_X) {
        DrawCharacterSprite(9, OpeningRunnerX, 232, 1);
        OpeningRunnerX -= 2;
        MenuSpriteStates[10] = MenuSpriteState{0, 0};   // the standing pose waits at its start
    } else {
        DrawCharacterSprite(10, OpeningRunnerX, 232, 1);
    }
}

}  // namespace

void UpdateOpeningScreen() {
    const int32_t f = TitleState;
    if (OpeningRunnerX <= 540) {
        if (OpeningLogoAlpha > 0) OpeningLogoAlpha -= 8;
        if (OpeningLogoAlpha <= 0) OpeningLogoAlpha = 0;
    }
    SetBlendMode(BLEND_ALPHA, OpeningLogoAlpha);
    DrawGraphicPart(184, 184, 0, 0, 272, 112, GraphicSlots[GRAPHIC_TIT_02], 1, 0);
    SetBlendMode(BLEND_NONE, 0);
    if (f == 0) {
        for (auto& row : TitleBlockCells)
            for (TitleBlockCell& cell : row) cell.active = 0;
    }
    if (f >= 80) DrawOpeningRunner();
    if (f == 224) QueueSound(SOUND_VO_ZERIN_ACTION2, 100);
    if (f == 240) {
        QueueSound(SOUND_SE_CB, 100);
        StartBlockWave(7);
    }
    const bool ended = f == OPENING_FRAMES;
    if (ended) {
        MenuSlideOffset = 0;
        ScreenMode = SCREEN_TITLE;
    }
    TitleState++;
    RunBlockWave(false);
    if (ended) TitleState = TITLE_START;   // the title begins at its first step
}

// Any of the six actions; tested in this order, and only until one is pressed.
bool ReadAnyTitleKey() {
    for (int32_t action : {CONTROL_UP, CONTROL_DOWN, CONTROL_RIGHT, CONTROL_LEFT, CONTROL_BLOCK, CONTROL_SKILL})
        if (ReadActionInput(0, action, -1, KeyRepeatDelay)) return true;
    return false;
}

void SkipOpening() {
    if (LaunchCount < 2) return;   // the first start always shows the whole opening
    if (!ReadAnyTitleKey()) return;
    LoadBgmTrack(BGM_ZERIN);
    StartBgmLoop();
    TitleState = TITLE_START;
    MenuSlideOffset = 0;
    ScreenMode = SCREEN_TITLE;
}
