// The drawing routines every screen uses on top of the kit: bitmap-font and
// kit-font text, digit sprites, framed windows, backdrops, picture helpers, the
// stage thumbnail, the menu sprites and the per-frame UI counters. Every routine
// that changes the blend mode sets it back to none before it returns.
#pragma once
#include <cstdint>

#include "shell/anim_frame.h"

struct StageHeader;
struct StageLayer;

enum TextAlign : uint8_t {
    ALIGN_LEFT = 0,
    ALIGN_CENTRE = 1,
    ALIGN_RIGHT = 2,   // any value other than 0 and 1 acts as right
};

enum NumberStyle : int32_t {
    NUMBER_BIG = 0,
    NUMBER_SMALL_A = 1,
    NUMBER_SMALL_B = 2,
    NUMBER_SMALL_C = 3,
    NUMBER_BIG_B = 4,
    NUMBER_BIG_C = 5,
    NUMBER_TINY = 6,
    NUMBER_NARROW_A = 7,
    NUMBER_NARROW_B = 8,
};
constexpr int NUMBER_STYLE_COUNT = 9;

enum WindowFrameStyle : int32_t {
    WINDOW_BROWN = 0,
    WINDOW_WINE = 1,
    WINDOW_BROWN_B = 2,
    WINDOW_NAVY = 3,
    WINDOW_GREEN = 4,
};
constexpr int WINDOW_FRAME_STYLE_COUNT = 5;

struct MenuSpriteState {
    int32_t frame;   // -1: the sprite has ended
    int32_t timer;
};
constexpr int MENU_SPRITE_COUNT = 11;
constexpr int MENU_SPRITE_FRAMES = 15;

// ---- UI animation state, ticked once per frame -------------------------------------
extern uint8_t UiBobIndex;                 // 0..15, index into BobOffsets
extern const int8_t BobOffsets[16];        // vertical offset of bobbing cursors
extern int32_t UiPulseAlpha;               // 0..255, value of pulsing highlights
extern int32_t UiPulseFalling;             // 1 while UiPulseAlpha falls
extern int32_t SpinAngle;                  // degrees of spinning icons, 5..360
extern int32_t GoldShown;                  // gold amount on display
extern int32_t ScrollOffsetX;              // offsets of the scrolling backdrop
extern int32_t ScrollOffsetY;
extern uint8_t DrawTransFlag;              // transparency of DrawSlotStretched
extern const AnimFrame MenuSpriteFrames[MENU_SPRITE_COUNT][MENU_SPRITE_FRAMES];
extern MenuSpriteState MenuSpriteStates[MENU_SPRITE_COUNT];

// ---- Text ---------------------------------------------------------------------------
// Text in the 32 x 32 bitmap font of a sheet (GraphicSlots[GRAPHIC_FONT_B] or
// [GRAPHIC_FONT_P]); "↓" breaks the line; alpha 255 or more is opaque; wrap -1: none.
void DrawBitmapText(int32_t x, int32_t y, int32_t graphic, const char* text, uint8_t align,
                    int32_t alpha, int32_t wrap);
// A menu row in the bitmap font centred on x: the chosen one lit (GRAPHIC_FONT_P) and
// lifted by the bobbing offset, the others plain (GRAPHIC_FONT_B).
void DrawMenuChoice(int32_t x, int32_t y, const char* text, bool chosen);
// Kit-font text revealed up to maxChars characters (negative: all); true once the end
// of the text was reached.
bool DrawTypewriterText(int32_t x, int32_t y, const char* text, int32_t size, unsigned colour,
                        const char* mark, int32_t maxChars, int32_t lineGap);
// Kit-font text at size 16 with a shadow one pixel right and down (none when the
// shadow colour is magenta). The text is drawn as it is, never as a format.
void DrawShadowText(const char* text, int32_t x, int32_t y, unsigned colour, unsigned shadowColour,
                    uint8_t align);

// ---- Numbers ------------------------------------------------------------------------
// The low 8 digits of a value from digit sprites; negative values draw as 0.
void DrawNumber(int64_t value, int32_t x, int32_t y, int32_t style, int32_t align, uint8_t pad);
// Digit k (0 = ones) of the value, -1 when it has no digit k; up to 8 digits.
int32_t DecimalDigitAt(int64_t value, int32_t k);

// ---- Windows, backdrops, pictures -----------------------------------------------------
// A framed translucent window of 8w + 24 by 8h + 16 pixels.
void DrawWindowFrame(int32_t x, int32_t y, int32_t w, int32_t h, int32_t style);
void DrawScrollingBackground(int32_t slot, int32_t dx, int32_t dy);
void DrawPulsingRect(int32_t x, int32_t y, int32_t srcX, int32_t srcY, int32_t w, int32_t h,
                     int32_t graphic, int32_t transparent, int32_t turn);
void DrawSubImageStretched(int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t srcX, int32_t srcY,
                           int32_t w, int32_t h, int32_t graphic, int32_t transparent,
                           int32_t blendMode, int32_t blendValue);
void DrawSubImageRotated(int32_t x, int32_t y, int32_t srcX, int32_t srcY, int32_t w, int32_t h,
                         int32_t graphic, int32_t transparent, int32_t turn, int32_t blendMode,
                         int32_t blendValue, int32_t angle);
void DrawSlotRect(int32_t x, int32_t y, int32_t slot, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void DrawSlotStretched(int32_t x, int32_t y, int32_t slot, int32_t w, int32_t h, int32_t sx1,
                       int32_t sy1, int32_t sx2, int32_t sy2);
void FillScreen(unsigned colour);
void DimScreen(int32_t alpha);
// The 8 x 8-pixel thumbnail of a stage's block layer with the start markers.
void DrawMiniMapOf(int32_t x, int32_t y, const StageHeader& header, const StageLayer& blocks);
// The same of StageList entry `entry` (nothing for an entry outside the list's 256).
void DrawMiniMap(int32_t x, int32_t y, int32_t entry);

// ---- Menu sprites and the per-frame counters ------------------------------------------
void DrawCharacterSprite(int32_t sprite, int32_t x, int32_t y, int32_t turn);
void TickUiAnimation();
void TickCharacterSprites();
