// The per-frame UI counters and the looping menu sprites.
#include "platform/kit.h"
#include "shell/drawing.h"
#include "shell/graphics.h"
#include "progress/saved_state.h"

uint8_t UiBobIndex;
const int8_t BobOffsets[16] = {0, 2, 3, 4, 5, 4, 3, 2, 0, -2, -3, -4, -5, -4, -3, -2};
int32_t UiPulseAlpha;
int32_t UiPulseFalling;
int32_t SpinAngle = 5;
int32_t GoldShown;
int32_t ScrollOffsetX;
int32_t ScrollOffsetY;
uint8_t DrawTransFlag = 1;
MenuSpriteState MenuSpriteStates[MENU_SPRITE_COUNT];

namespace {

constexpr int32_t ITF_02 = GRAPHIC_ITF_02;
constexpr int32_t TIT_02 = GRAPHIC_TIT_02;
constexpr int32_t CHR_P1 = GRAPHIC_CHR_P1;

// Sheet layout of the menu sprites:
// - sparkles 0..5: a 16-pixel column each of GRAPHIC_ITF_02 at x 288, 304, .. 368,
//   six frames down from y 376 (below the six prize stamps at y 192..263); first and last frames hold longer so that the six
//   twinkle out of step;
// - sprite 6: eight 32 x 32 frames of GRAPHIC_ITF_02 along y 320 from x 384 (clear
//   of the menu frame's bands at y 288..351), 2 ticks each;
// - sprites 7 and 8: seven 32 x 32 frames of GRAPHIC_TIT_02 along y 0 from x 288,
//   beside the 272 x 112 opening logo, played forward (holding on the last) and
//   backward (ending);
// - sprites 9 and 10: the heroine on her sheet, row 32 (eight 32 x 32 frames,
//   looping) and row 128 (eight 40 x 32 frames, 4 pixels further left, holding).
constexpr AnimFrame Sparkle(int32_t sprite, int32_t frame, int32_t duration, int32_t next) {
    return {ITF_02, duration, 288 + 16 * sprite, 376 + 16 * frame, 16, 16, next, 0, 0};
}

#define SPARKLE_ROW(s, first, last)                                                      \
    {Sparkle(s, 0, first, 1), Sparkle(s, 1, 2, 2), Sparkle(s, 2, 2, 3), Sparkle(s, 3, 2, 4), \
     Sparkle(s, 4, 2, 5), Sparkle(s, 5, last, 0)}

}  // namespace

const AnimFrame MenuSpriteFrames[MENU_SPRITE_COUNT][MENU_SPRITE_FRAMES] = {
    SPARKLE_ROW(0, 0, 70),
    SPARKLE_ROW(1, 4, 66),
    SPARKLE_ROW(2, 8, 62),
    SPARKLE_ROW(3, 12, 58),
    SPARKLE_ROW(4, 16, 54),
    SPARKLE_ROW(5, 20, 50),
    {{ITF_02, 2, 384, 320, 32, 32, 1, 0, 0},
     {ITF_02, 2, 416, 320, 32, 32, 2, 0, 0},
     {ITF_02, 2, 448, 320, 32, 32, 3, 0, 0},
     {ITF_02, 2, 480, 320, 32, 32, 4, 0, 0},
     {ITF_02, 2, 512, 320, 32, 32, 5, 0, 0},
     {ITF_02, 2, 544, 320, 32, 32, 6, 0, 0},
     {ITF_02, 2, 576, 320, 32, 32, 7, 0, 0},
     {ITF_02, 2, 608, 320, 32, 32, 0, 0, 0}},
    {{TIT_02, 2, 288, 0, 32, 32, 1, 0, 0},
     {TIT_02, 2, 320, 0, 32, 32, 2, 0, 0},
     {TIT_02, 2, 352, 0, 32, 32, 3, 0, 0},
     {TIT_02, 2, 384, 0, 32, 32, 4, 0, 0},
     {TIT_02, 2, 416, 0, 32, 32, 5, 0, 0},
     {TIT_02, 2, 448, 0, 32, 32, 6, 0, 0},
     {TIT_02, 2, 480, 0, 32, 32, 6, 0, 0}},
    {{TIT_02, 2, 480, 0, 32, 32, 1, 0, 0},
     {TIT_02, 2, 448, 0, 32, 32, 2, 0, 0},
     {TIT_02, 2, 416, 0, 32, 32, 3, 0, 0},
     {TIT_02, 2, 384, 0, 32, 32, 4, 0, 0},
     {TIT_02, 2, 352, 0, 32, 32, 5, 0, 0},
     {TIT_02, 2, 320, 0, 32, 32, 6, 0, 0},
     {TIT_02, 2, 288, 0, 32, 32, -1, 0, 0}},
    {{CHR_P1, 5, 0, 32, 32, 32, 1, 0, 0},
     {CHR_P1, 5, 32, 32, 32, 32, 2, 0, 0},
     {CHR_P1, 5, 64, 32, 32, 32, 3, 0, 0},
     {CHR_P1, 5, 96, 32, 32, 32, 4, 0, 0},
     {CHR_P1, 5, 128, 32, 32, 32, 5, 0, 0},
     {CHR_P1, 5, 160, 32, 32, 32, 6, 0, 0},
     {CHR_P1, 5, 192, 32, 32, 32, 7, 0, 0},
     {CHR_P1, 5, 224, 32, 32, 32, 0, 0, 0}},
    {{CHR_P1, 3, 0, 128, 40, 32, 1, -4, 0},
     {CHR_P1, 3, 40, 128, 40, 32, 2, -4, 0},
     {CHR_P1, 3, 80, 128, 40, 32, 3, -4, 0},
     {CHR_P1, 3, 120, 128, 40, 32, 4, -4, 0},
     {CHR_P1, 3, 160, 128, 40, 32, 5, -4, 0},
     {CHR_P1, 3, 200, 128, 40, 32, 6, -4, 0},
     {CHR_P1, 3, 240, 128, 40, 32, 7, -4, 0},
     {CHR_P1, 3, 280, 128, 40, 32, 7, -4, 0}},
};

namespace {

// The frame a sprite shows, nullptr once it has ended (frame -1) or for a bad index.
const AnimFrame* CurrentMenuSpriteFrame(int32_t sprite) {
    if (sprite < 0 || sprite >= MENU_SPRITE_COUNT) return nullptr;
    int32_t f = MenuSpriteStates[sprite].frame;
    if (f < 0 || f >= MENU_SPRITE_FRAMES) return nullptr;
    return &MenuSpriteFrames[sprite][f];
}

}  // namespace

void DrawCharacterSprite(int32_t sprite, int32_t x, int32_t y, int32_t turn) {
    const AnimFrame* f = CurrentMenuSpriteFrame(sprite);
    if (f == nullptr) return;
    int32_t px = x + f->offsetX;
    int32_t py = y + f->offsetY;
    DrawGraphicPart(px, py, f->srcX, f->srcY, f->width, f->height, GraphicSlots[f->graphicSlot], 1, turn);
    if (sprite == 9 || sprite == 10) {   // the overlay layer of the character sheet
        DrawGraphicPart(px, py, f->srcX, f->srcY, f->width, f->height, GraphicSlots[GRAPHIC_STF], 1, turn);
    }
}

void TickCharacterSprites() {
    for (int32_t s = 0; s < MENU_SPRITE_COUNT; s++) {
        const AnimFrame* f = CurrentMenuSpriteFrame(s);
        if (f == nullptr) continue;   // an ended sprite stays on -1
        MenuSpriteState& state = MenuSpriteStates[s];
        if (state.timer >= f->duration) {
            state.timer = 0;
            state.frame = f->nextFrame;
        } else {
            state.timer++;
        }
    }
}

// The shown gold rolls toward Gold: an eighth of the way while more than 10
// away, then one at a time.
static void RollGoldShown() {
    int64_t distance = static_cast<int64_t>(Gold) - GoldShown;
    int64_t size = distance < 0 ? -distance : distance;
    if (size == 0) return;
    int64_t step = size <= 10 ? 1 : size / 8;
    GoldShown = static_cast<int32_t>(GoldShown + (distance < 0 ? -step : step));
}

void TickUiAnimation() {
    UiBobIndex = UiBobIndex >= 15 ? 0 : UiBobIndex + 1;

    if (UiPulseFalling == 0) {
        UiPulseAlpha += 11;
        if (UiPulseAlpha >= 255) {
            UiPulseAlpha = 255;
            UiPulseFalling = 1;
        }
    } else {
        UiPulseAlpha -= 9;
        if (UiPulseAlpha <= 0) {
            UiPulseAlpha = 0;
            UiPulseFalling = 0;
        }
    }

    SpinAngle += 5;
    if (SpinAngle >= 361) SpinAngle = 5;

    RollGoldShown();
}
