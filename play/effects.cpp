// Effects, backdrop sprites and the shared loop: simulation on every play tick,
// drawing only on the last sub-step of a frame.
#include "play/effects.h"

#include "platform/kit.h"
#include "play/stage_flow.h"
#include "shell/drawing.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"

// Runs two fixed pools of sprites, short effects and looping backdrop pieces, and one animation
// position that is not tied to a slot. A spawn call fills the first free slot from constant
// tables: the animation row gives the pictures and their timing, the type gives life, speed,
// delay, motion and blending. The update calls then walk each pool, drawing a slot before stepping
// it, until the slot's animation or its life runs out. EffectCount and BackdropSpriteCount let
// those walks stop early, so they have to move together with the active flags.
// ResetEffectsForStage puts both pools, the shared loop and the random state back to their start.
EffectSlot Effects[EFFECT_SLOTS];
int32_t EffectCount = 0;
int32_t SharedLoopFrame = 0;
int32_t SharedLoopTimer = 0;
BackdropSprite BackdropSprites[BACKDROP_SPRITE_SLOTS];
int32_t BackdropSpriteCount = 0;
// The seed must not be 0, because xorshift maps 0 to itself and every later draw would then be 0.
uint32_t EffectRandomState = EFFECT_RANDOM_SEED;

// ---- Constant game data ----------------------------------------------------------

#define T(life, sx, sy, rx, ry, step, motion, blend) \
    {life, sx, sy, rx, ry, step, MOTION_##motion, EFFECT_BLEND_##blend}
// SpawnEffects takes a type by its index here, so rows must keep their places. A life of 255
// mostly leaves the end to the animation row. For the STAGGER_SCATTER types the two speeds are not
// speeds but the half-size of the box the pieces are strewn over: type 3 places them up to 24
// pixels from the spawn point each way.
const EffectType EffectTypes[EFFECT_TYPE_COUNT] = {
    T(255, 0, 0, 0, 0, 0, NONE, OPAQUE),             // 0
    T(16, 0, 0, 0, 0, 0, NONE, ADD),                 // 1
    T(255, 0, 0, 0, 0, 0, NONE, OPAQUE),             // 2
    T(255, 24, 24, 0, 0, 1, STAGGER_SCATTER, OPAQUE),// 3
    T(255, 0, 0, 0, 0, 0, NONE, ADD),                // 4
    T(12, 0, 0, 0, 0, 0, NONE, ADD_FADE20),          // 5
    T(255, 16, 16, 0, 0, 1, STAGGER_SCATTER, ADD),   // 6
    T(255, 6, 6, 1, 1, 0, NONE, ADD),                // 7
    T(255, 0, 0, 0, 0, 0, NONE, ADD),                // 8
    T(255, 0, 0, 0, 0, 0, NONE, ADD),                // 9
    T(255, 0, 0, 0, 0, 2, STAGGER, ADD),             // 10
    T(255, 0, 0, 0, 0, 0, NONE, ADD),                // 11
    T(255, 0, 0, 0, 0, 0, NONE, ADD),                // 12
    T(40, 0, 0, 0, 0, 0, NONE, ADD),                 // 13
    T(255, 0, 0, 0, 0, 2, STAGGER, ADD),             // 14
    T(255, 0, 0, 0, 0, 0, NONE, ADD),                // 15
    T(255, 0, 0, 0, 0, 0, NONE, ADD),                // 16
    T(255, 0, 0, 0, 0, 0, NONE, ADD),                // 17
    T(255, 0, 0, 0, 0, 0, NONE, ADD),                // 18
    T(255, 0, 0, 0, 0, 0, NONE, ADD),                // 19
    T(255, 12, 12, 1, 1, 0, TRAIL, OPAQUE),          // 20
    T(255, 0, 0, 0, 0, 0, NONE, OPAQUE),             // 21
    T(255, 0, 0, 0, 0, 0, NONE, ADD),                // 22
    T(255, 0, 0, 0, 0, 0, NONE, ADD),                // 23
    T(255, 0, -3, 0, 0, 0, GRAVITY, ALPHA_FADE10),   // 24
    T(255, 0, -3, 0, 0, 0, GRAVITY, ALPHA_FADE10),   // 25
    T(255, 0, -3, 0, 0, 0, GRAVITY, ALPHA_FADE10),   // 26
    T(255, 0, -3, 0, 0, 0, GRAVITY, ALPHA_FADE10),   // 27
    T(255, 0, -5, 0, 0, 0, GRAVITY, ALPHA_FADE5),    // 28
    T(255, 0, -5, 0, 0, 20, GRAVITY, ALPHA_FADE5),   // 29
    T(255, 16, 16, 1, 1, 0, NONE, ADD),              // 30
    T(255, 16, 16, 1, 1, 0, NONE, ADD),              // 31
    T(255, 0, 0, 0, 0, 0, NONE, ADD),                // 32
    T(255, 0, -3, 0, 0, 0, GRAVITY, OPAQUE),         // 33
    T(255, 0, -5, 0, 0, 0, GRAVITY, OPAQUE),         // 34
    T(20, 32, 32, 1, 1, 0, FRICTION, ADD),           // 35
    T(12, 0, 0, 0, 0, 0, NONE, ADD_FADE20),          // 36
    T(24, 0, 0, 0, 0, 0, NONE, ADD_FADE20),          // 37
    T(5, 0, 0, 0, 0, 0, NONE, ADD),                  // 38
    T(255, 0, 0, 0, 0, 0, GROW, ADD_FADE20),         // 39
    T(255, 0, 0, 0, 0, 0, GROW, ADD_FADE10),         // 40
    T(4, 0, 0, 0, 0, 0, NONE, ADD),                  // 41
    T(255, 0, 0, 0, 0, 0, NONE, ADD),                // 42
    T(6, 0, 0, 0, 0, 0, NONE, ADD),                  // 43
    T(4, 0, 0, 0, 0, 0, NONE, ADD),                  // 44
    T(26, 0, 0, 0, 0, 2, SPIN, ADD_FADE10),          // 45
    T(40, 0, 0, 0, 0, 0, NONE, ADD),                 // 46
    T(80, 0, 0, 0, 0, 0, NONE, ADD),                 // 47
    T(100, 0, 0, 0, 0, 0, NONE, ADD),                // 48
};
#undef T

namespace {

// What follows a row's last frame: the effect is freed, the row starts over, or the last frame
// stays. With the last two the animation never frees the effect, so only its type's life does.
enum AnimEnd : int32_t { ANIM_ENDS, ANIM_LOOPS, ANIM_HOLDS };

// One animation row: frames laid out left to right from (srcX, srcY), wrapping
// onto the next row of frames at the picture's width.
struct EffectRow {
    // Index into GraphicSlots, looked up when drawing, so the table holds no picture handles.
    int32_t slot;
    int32_t srcX, srcY, width, height;
    int32_t frames;
    // Ticks a frame stays beyond its first: 0 shows each frame for one tick, 1 for two, and a
    // one-frame popup with 20 for 21 ticks.
    int32_t duration;
    int32_t end;
};

constexpr EffectRow EffectRows[EFFECT_ANIMATIONS] = {
    {GRAPHIC_EFT_02, 0, 0, 64, 64, 11, 0, ANIM_ENDS},      // 0 magic block burst
    {GRAPHIC_EFT_02, 0, 128, 64, 64, 8, 1, ANIM_ENDS},     // 1 enemy burst
    {GRAPHIC_EFT_01, 0, 0, 16, 16, 8, 1, ANIM_ENDS},       // 2 scattered sparks
    {GRAPHIC_EFT_01, 0, 16, 16, 16, 8, 1, ANIM_ENDS},      // 3
    {GRAPHIC_EFT_01, 0, 320, 32, 32, 8, 1, ANIM_LOOPS},    // 4 (clear of the sight mark at 224, 32)
    {GRAPHIC_EFT_01, 0, 64, 32, 32, 8, 1, ANIM_ENDS},      // 5
    {GRAPHIC_EFT_01, 0, 96, 32, 32, 8, 1, ANIM_ENDS},      // 6
    {GRAPHIC_EFT_01, 0, 128, 32, 32, 8, 1, ANIM_ENDS},     // 7
    {GRAPHIC_EFT_01, 0, 160, 16, 16, 8, 1, ANIM_ENDS},     // 8 appearing sparkle
    {GRAPHIC_EFT_01, 0, 176, 16, 16, 8, 1, ANIM_ENDS},     // 9
    {GRAPHIC_EFT_04, 0, 0, 64, 64, 6, 1, ANIM_HOLDS},      // 10
    {GRAPHIC_EFT_04, 0, 64, 64, 64, 10, 1, ANIM_ENDS},     // 11 clear burst
    {GRAPHIC_EFT_04, 0, 128, 64, 64, 8, 1, ANIM_ENDS},     // 12
    {GRAPHIC_EFT_04, 0, 192, 64, 64, 8, 1, ANIM_ENDS},     // 13
    {GRAPHIC_EFT_03, 0, 0, 96, 96, 11, 0, ANIM_ENDS},      // 14 door burst
    {GRAPHIC_EFT_03, 0, 192, 96, 96, 6, 1, ANIM_LOOPS},    // 15 appearing ring
    {GRAPHIC_EFT_01, 0, 192, 32, 32, 8, 2, ANIM_ENDS},     // 16 warp sparkle
    {GRAPHIC_EFT_01, 0, 224, 32, 32, 8, 1, ANIM_ENDS},     // 17 player 2's spark
    {GRAPHIC_EFT_01, 0, 256, 32, 32, 8, 1, ANIM_ENDS},     // 18
    {GRAPHIC_EFT_01, 0, 288, 32, 32, 8, 1, ANIM_ENDS},     // 19
    {GRAPHIC_EFT_05, 0, 0, 64, 64, 8, 1, ANIM_ENDS},       // 20
    {GRAPHIC_EFT_05, 0, 64, 64, 64, 8, 1, ANIM_ENDS},      // 21
    {GRAPHIC_EFT_01, 256, 0, 16, 16, 6, 1, ANIM_ENDS},     // 22 trail sparkle
    {GRAPHIC_EFT_01, 256, 16, 16, 16, 6, 1, ANIM_ENDS},    // 23 player 2's trail sparkle
    {GRAPHIC_EFT_01, 256, 32, 32, 32, 6, 1, ANIM_ENDS},    // 24
    {GRAPHIC_EFT_01, 256, 64, 32, 32, 6, 1, ANIM_ENDS},    // 25
    {GRAPHIC_EFT_01, 256, 96, 32, 32, 6, 1, ANIM_ENDS},    // 26
    {GRAPHIC_EFT_01, 256, 128, 32, 32, 6, 1, ANIM_ENDS},   // 27
    {GRAPHIC_EFT_01, 256, 160, 16, 16, 6, 1, ANIM_ENDS},   // 28
    {GRAPHIC_EFT_01, 256, 176, 16, 16, 6, 1, ANIM_ENDS},   // 29
    {GRAPHIC_ITF_02, 0, 400, 64, 16, 1, 20, ANIM_ENDS},    // 30 interface popups, below the shop plate
    {GRAPHIC_ITF_02, 64, 400, 64, 16, 1, 20, ANIM_ENDS},   // 31
    {GRAPHIC_ITF_02, 128, 400, 96, 16, 1, 20, ANIM_ENDS},  // 32
    {GRAPHIC_ITF_02, 0, 416, 96, 16, 1, 20, ANIM_ENDS},    // 33
    {GRAPHIC_ITF_01, 0, 280, 232, 32, 1, 40, ANIM_ENDS},   // 34
    {GRAPHIC_ITF_01, 0, 312, 232, 32, 1, 40, ANIM_ENDS},   // 35
    {GRAPHIC_EFT_06, 0, 0, 64, 64, 8, 1, ANIM_ENDS},       // 36
    {GRAPHIC_EFT_06, 0, 64, 64, 64, 8, 1, ANIM_ENDS},      // 37
    {GRAPHIC_EFT_06, 0, 128, 64, 64, 8, 1, ANIM_ENDS},     // 38
    {GRAPHIC_EFT_06, 0, 192, 64, 64, 8, 1, ANIM_ENDS},     // 39
    {GRAPHIC_EFT_06, 0, 256, 64, 64, 8, 1, ANIM_ENDS},     // 40
    {GRAPHIC_EFT_08, 0, 0, 32, 32, 8, 1, ANIM_LOOPS},      // 41
    {GRAPHIC_EFT_08, 0, 32, 32, 32, 8, 1, ANIM_LOOPS},     // 42
    {GRAPHIC_EFT_08, 0, 64, 32, 32, 8, 1, ANIM_LOOPS},     // 43
    {GRAPHIC_EFT_08, 0, 96, 32, 32, 8, 1, ANIM_ENDS},      // 44
    {GRAPHIC_EFT_08, 0, 128, 32, 32, 8, 1, ANIM_ENDS},     // 45
    {GRAPHIC_EFT_08, 0, 160, 64, 32, 6, 1, ANIM_ENDS},     // 46 sideways blast
    {GRAPHIC_EFT_08, 0, 192, 32, 64, 6, 1, ANIM_ENDS},     // 47 upright blast
    {GRAPHIC_EFT_08, 0, 256, 32, 32, 8, 1, ANIM_ENDS},     // 48
    {GRAPHIC_EFT_08, 0, 288, 32, 32, 8, 1, ANIM_ENDS},     // 49
    {GRAPHIC_EFT_08, 0, 320, 32, 32, 8, 1, ANIM_ENDS},     // 50
    {GRAPHIC_EFT_08, 0, 352, 32, 32, 8, 1, ANIM_ENDS},     // 51
    {GRAPHIC_EFT_05, 0, 128, 64, 64, 8, 1, ANIM_ENDS},     // 52
    {GRAPHIC_CSR, 0, 320, 32, 32, 1, 40, ANIM_ENDS},       // 53 hidden-pickup hint (the editor's cursor is at 0, 0)
    {GRAPHIC_EFT_05, 0, 192, 64, 64, 6, 1, ANIM_HOLDS},    // 54
    {GRAPHIC_EFT_05, 0, 256, 32, 32, 8, 1, ANIM_LOOPS},    // 55
    {GRAPHIC_EFT_05, 0, 288, 32, 32, 4, 1, ANIM_LOOPS},    // 56 lightning column piece
    {GRAPHIC_ITF_02, 240, 96, 40, 16, 1, 20, ANIM_ENDS},   // 57 combo 5, four a row below the minimap tiles
    {GRAPHIC_ITF_02, 280, 96, 40, 16, 1, 20, ANIM_ENDS},   // 58 combo 10
    {GRAPHIC_ITF_02, 320, 96, 40, 16, 1, 20, ANIM_ENDS},   // 59 combo 15
    {GRAPHIC_ITF_02, 360, 96, 40, 16, 1, 20, ANIM_ENDS},   // 60 combo 20
    {GRAPHIC_ITF_02, 240, 112, 40, 16, 1, 20, ANIM_ENDS},  // 61 combo 25
    {GRAPHIC_ITF_02, 280, 112, 40, 16, 1, 20, ANIM_ENDS},  // 62 combo 30
    {GRAPHIC_ITF_02, 320, 112, 40, 16, 1, 20, ANIM_ENDS},  // 63 combo 35
    {GRAPHIC_ITF_02, 360, 112, 40, 16, 1, 20, ANIM_ENDS},  // 64 combo 40
    {GRAPHIC_ITF_01, 0, 344, 232, 32, 1, 40, ANIM_ENDS},   // 65 player 1 wins
    {GRAPHIC_ITF_01, 0, 376, 232, 32, 1, 40, ANIM_ENDS},   // 66 player 2 wins
    {GRAPHIC_EFT_03, 0, 288, 96, 96, 6, 1, ANIM_LOOPS},    // 67 the rival's ring
    {GRAPHIC_EFT_01, 128, 160, 16, 16, 8, 1, ANIM_ENDS},   // 68 the rival's sparkle
    {GRAPHIC_EFT_04, 0, 256, 64, 64, 6, 1, ANIM_HOLDS},    // 69
    {GRAPHIC_EFT_03, 0, 384, 96, 96, 11, 0, ANIM_ENDS},    // 70 the rival's burst
    {GRAPHIC_EFT_01, 0, 320, 32, 32, 8, 2, ANIM_ENDS},     // 71
    {GRAPHIC_EFT_04, 0, 320, 64, 64, 8, 1, ANIM_ENDS},     // 72
    {GRAPHIC_EFT_04, 0, 384, 64, 64, 8, 1, ANIM_ENDS},     // 73
    {GRAPHIC_EFT_04, 0, 448, 32, 32, 8, 1, ANIM_ENDS},     // 74
    {GRAPHIC_EFT_04, 256, 448, 32, 32, 8, 1, ANIM_ENDS},   // 75
    {GRAPHIC_EFT_06, 0, 320, 32, 32, 8, 1, ANIM_ENDS},     // 76
};

// The flash sheets hold eleven 96-pixel frames a row, the burst sheet eleven of 64.
constexpr int EffectPictureWidth(int slot) {
    // Used only to work out how many frames fit side by side. A picture that is not 640 wide needs
    // its own case here if a row is to wrap at its edge.
    return slot == GRAPHIC_EFT_03 || slot == GRAPHIC_EFT_05 ? 1056 : slot == GRAPHIC_EFT_02 ? 768 : 640;
}

struct EffectFrameTable {
    // Every row has the same number of frame places, so a frame is found by [animation][frame]
    // without looking up the row's own length.
    AnimFrame rows[EFFECT_ANIMATIONS][EFFECT_ANIM_FRAMES];
};

// Expands the compact rows into full frame records. It initialises a constexpr object, so it runs
// while compiling, and a bad row stops the build: more frames than EFFECT_ANIM_FRAMES would write
// out of bounds, and a row left empty would divide by its zero width.
constexpr EffectFrameTable BuildEffectFrames() {
    EffectFrameTable t{};
    for (int a = 0; a < EFFECT_ANIMATIONS; ++a) {
        const EffectRow& r = EffectRows[a];
        // Counts from the row's own srcX to the right edge. Row 22 starts at 256 in a 640-wide
        // picture with 16-pixel frames, so (640 - 256) / 16 = 24 fit. A result of 0 would break
        // the division below.
        const int perRow = (EffectPictureWidth(r.slot) - r.srcX) / r.width;
        for (int f = 0; f < r.frames; ++f) {
            AnimFrame& out = t.rows[a][f];
            out.graphicSlot = r.slot;
            out.duration = r.duration;
            out.srcX = r.srcX + (f % perRow) * r.width;
            out.srcY = r.srcY + (f / perRow) * r.height;
            out.width = r.width;
            out.height = r.height;
            // Provisional for the last frame, which would point one past the row; the end rule
            // overwrites it after the loop.
            out.nextFrame = f + 1;
            out.offsetX = 0;
            out.offsetY = 0;
        }
        AnimFrame& last = t.rows[a][r.frames - 1];
        // A holding frame names itself as its successor. The -1 is the signal on which
        // AdvanceEffect frees the slot.
        last.nextFrame = r.end == ANIM_LOOPS ? 0 : r.end == ANIM_HOLDS ? r.frames - 1 : -1;
        // Unused frames end at once, so a stray frame index frees its effect.
        for (int f = r.frames; f < EFFECT_ANIM_FRAMES; ++f) {
            t.rows[a][f] = t.rows[a][r.frames - 1];
            t.rows[a][f].nextFrame = -1;
        }
    }
    return t;
}

constexpr EffectFrameTable EffectFrameData = BuildEffectFrames();

struct BackdropFrameTable {
    AnimFrame rows[BACKDROP_KINDS][BACKDROP_ANIM_FRAMES];
};

// Source position of each kind's first frame, indexed by kind; the remaining frames follow to the
// right in steps of 32 pixels.
constexpr int BackdropFirstFrames[BACKDROP_KINDS][2] = {
    {128, 0},   {128, 32},  {128, 64},  {256, 0},   {256, 32},  {256, 64},
    {384, 0},   {384, 32},  {384, 64},  {384, 96},  {384, 128}, {128, 160},
    {128, 192}, {128, 224}, {0, 128},   {256, 160}, {256, 192}, {256, 224},
    {0, 160},   {0, 0},     {0, 32},    {0, 64},    {0, 96},
};

// Duration 2 keeps each frame for three ticks, and the modulo leads the last frame back to the
// first, so these animations have no end of their own.
constexpr BackdropFrameTable BuildBackdropFrames() {
    BackdropFrameTable t{};
    for (int k = 0; k < BACKDROP_KINDS; ++k) {
        for (int f = 0; f < BACKDROP_ANIM_FRAMES; ++f) {
            t.rows[k][f] = AnimFrame{GRAPHIC_ENV, 2, BackdropFirstFrames[k][0] + 32 * f,
                                     BackdropFirstFrames[k][1], 32, 32,
                                     (f + 1) % BACKDROP_ANIM_FRAMES, 0, 0};
        }
    }
    return t;
}

constexpr BackdropFrameTable BackdropFrameData = BuildBackdropFrames();

}  // namespace


// These references give the tables an outside name, while the constexpr objects and their builders
// stay private to the unnamed namespace.
const AnimFrame (&EffectAnimFrames)[EFFECT_ANIMATIONS][EFFECT_ANIM_FRAMES] = EffectFrameData.rows;
const AnimFrame (&BackdropAnimFrames)[BACKDROP_KINDS][BACKDROP_ANIM_FRAMES] = BackdropFrameData.rows;

// 48 x 48 on row 640 of the second effect picture, swinging out and back.
const AnimFrame SharedLoopFrames[SHARED_LOOP_FRAMES] = {
    {GRAPHIC_EFT_02, 1, 0, 640, 48, 48, 1, 16, 16},
    {GRAPHIC_EFT_02, 0, 48, 640, 48, 48, 2, 16, 16},
    {GRAPHIC_EFT_02, 0, 96, 640, 48, 48, 3, 16, 16},
    {GRAPHIC_EFT_02, 0, 144, 640, 48, 48, 4, 16, 16},
    {GRAPHIC_EFT_02, 0, 192, 640, 48, 48, 5, 16, 16},
    {GRAPHIC_EFT_02, 0, 240, 640, 48, 48, 6, 16, 16},
    {GRAPHIC_EFT_02, 0, 192, 640, 48, 48, 7, 16, 16},
    {GRAPHIC_EFT_02, 0, 144, 640, 48, 48, 8, 16, 16},
    {GRAPHIC_EFT_02, 0, 96, 640, 48, 48, 9, 16, 16},
    {GRAPHIC_EFT_02, 0, 48, 640, 48, 48, 0, 16, 16},
};

// ---- Operations --------------------------------------------------------------------

namespace {

// Stops at 0 instead of wrapping around in the unsigned byte: 30 less 25 is 5, and 5 less 20 is 0.
uint8_t FadeAlpha(uint8_t alpha, int amount) {
    return alpha > amount ? static_cast<uint8_t>(alpha - amount) : 0;
}

// Alpha lost per tick. With 20 an effect goes from 255 to 15 in twelve ticks and to 0 on the
// thirteenth, so a type with life 12 ends just before it would vanish.
int FadeForBlend(int blend) {
    switch (blend) {
    case EFFECT_BLEND_ALPHA_FADE10:
    case EFFECT_BLEND_ADD_FADE10: return 10;
    case EFFECT_BLEND_ALPHA_FADE5: return 5;
    case EFFECT_BLEND_ADD_FADE20: return 20;
    default: return 0;
    }
}

int KitBlendForEffect(int blend) {
    if (blend == EFFECT_BLEND_ALPHA_FADE10 || blend == EFFECT_BLEND_ALPHA_FADE5) return BLEND_ALPHA;
    // Relies on the order of the enum: whatever is numbered from EFFECT_BLEND_ADD upwards and was
    // not caught by the line above is drawn additively. A new blend that is not additive needs its
    // own test before this one.
    if (blend >= EFFECT_BLEND_ADD) return BLEND_ADD;
    return BLEND_NONE;
}

// Must run once per active slot, or EffectCount drifts away from the flags. The other fields keep
// their values, so AdvanceEffect can go on reading the slot afterwards.
void FreeEffect(EffectSlot& e) {
    e.active = 0;
    --EffectCount;
}

// Speeds shrink by a quarter each tick but never reach 0.
int32_t ApplyFriction(int32_t v) {
    // Keeps a quarter of the speed, with 1 as the floor: 32 becomes 8, then 2, then 1 and stays
    // there. Negative speeds mirror this down to -1, so an effect using it drifts on until it is
    // freed.
    if (v > 0) return (v >> 2) > 1 ? (v >> 2) : 1;
    if (v < 0) return (v >> 2) < -1 ? (v >> 2) : -1;
    return 0;
}

// Clamps at 0 so the speed cannot swing to the other side: 5 with step 2 goes 3, 1, 0.
int32_t TowardZero(int32_t v, int32_t step) {
    if (v > 0) return v > step ? v - step : 0;
    if (v < 0) return v < -step ? v + step : 0;
    return 0;
}

void DrawEffect(const EffectSlot& e, const EffectType& type, const AnimFrame& f) {
    // An effect's position is the centre of its picture, so half the frame size is taken off to
    // get the corner. Frames of different sizes thus stay centred on the same spot.
    const int ax = e.x + f.offsetX - f.width / 2;
    const int ay = e.y + f.offsetY - f.height / 2;
    const int handle = GraphicSlots[f.graphicSlot];
    // Growing and spinning effects are drawn additively whatever blend their type names; that
    // blend still sets how fast they fade.
    if (type.motion == MOTION_GROW) {
        DrawSubImageStretched(ax, ay, e.scale, e.scale, f.srcX, f.srcY, f.width, f.height, handle, 1,
                              BLEND_ADD, e.alpha);
    } else if (type.motion == MOTION_SPIN) {
        DrawSubImageRotated(ax, ay, f.srcX, f.srcY, f.width, f.height, handle, 1, 0, BLEND_ADD,
                            e.alpha, SpinAngle);
    } else {
        SetBlendMode(KitBlendForEffect(type.blend), e.alpha);
        DrawGraphicPart(ax, ay, f.srcX, f.srcY, f.width, f.height, handle, 1, 0);
    }
    // Blending is shared drawing state, so it is put back before anything else is drawn.
    SetBlendMode(BLEND_NONE, 0);
}

// One tick of life, run after drawing, so the spawn position and the first frame are seen before
// the first step. Frame, position, motion, fade and life follow in that order; the speed changed
// here first counts on the next tick.
void AdvanceEffect(EffectSlot& e, const EffectType& type, const AnimFrame& f) {
    if (e.frameTimer >= f.duration) {
        e.frameTimer = 0;
        e.frame = f.nextFrame;
        if (e.frame < 0) FreeEffect(e);   // the rest of the step still runs
    } else {
        ++e.frameTimer;
    }
    e.x += e.vx;
    e.y += e.vy;
    switch (type.motion) {
    case MOTION_TRAIL:
        // Life drops by one a tick, so the even test leaves a sparkle every second tick. The
        // sparkle's type has no motion, so it stays where it was dropped.
        if (e.life % 2 == 0) SpawnEffects(22, 19, e.x + 16, e.y + 16, 1);
        e.vx = TowardZero(e.vx, 2);
        e.vy = TowardZero(e.vy, 2);
        break;
    case MOTION_GRAVITY:   // vy grows by 1 every third tick
        // This motion has no use for a scale and borrows the field as a counter running 0, 1, 2. A
        // start at vy -3 therefore moves -3 for three ticks, then -2 for three, and so on until it
        // falls.
        if (e.scale >= 2) {
            e.scale = 0;
            ++e.vy;
        } else {
            ++e.scale;
        }
        break;
    case MOTION_FRICTION:
        e.vx = ApplyFriction(e.vx);
        e.vy = ApplyFriction(e.vy);
        break;
    case MOTION_GROW:
        // Growth starts from scale 0. The 25 taken here adds to the blend's own fade below: type
        // 39 loses 45 a tick and is gone after six, type 40 loses 35 and lasts eight.
        e.scale += 10;
        e.alpha = FadeAlpha(e.alpha, 25);
        break;
    default: break;
    }
    e.alpha = FadeAlpha(e.alpha, FadeForBlend(type.blend));
    --e.life;
    // The active test prevents a second free when animation and life end together. Eight frames of
    // duration 1 take 16 ticks, so with a type 1 life of 16 both ends fall on the same tick, and
    // without the test EffectCount would drop twice.
    if (e.life <= 0 && e.active) FreeEffect(e);
}

}  // namespace

// Returns 0 to n with both ends included. An n below 1 gives 0 without advancing the state, so a
// type with zero speeds uses up no random numbers.
int EffectRandom(int n) {
    if (n < 1) return 0;
    // xorshift32: cheap, and the same sequence on every machine.
    uint32_t s = EffectRandomState;
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    EffectRandomState = s;
    // The addition is done unsigned so that the largest int does not overflow.
    return static_cast<int>(s % (static_cast<uint32_t>(n) + 1));
}

// Starts a batch of count effects at one point. An unknown animation or type is ignored, which
// keeps the table lookups in UpdateEffects within range.
void SpawnEffects(int animation, int type, int x, int y, int count) {
    if (animation < 0 || animation >= EFFECT_ANIMATIONS || type < 0 || type >= EFFECT_TYPE_COUNT) return;
    const EffectType& t = EffectTypes[type];
    int slot = 0;
    // The slot index is carried from piece to piece, since everything before it was just found to
    // be in use. One batch scans the pool at most once.
    for (int k = 0; k < count; ++k) {
        while (slot < EFFECT_SLOTS && Effects[slot].active) ++slot;
        if (slot >= EFFECT_SLOTS) return;   // full: the rest of the batch is dropped
        EffectSlot& e = Effects[slot];
        e.active = 1;
        e.animation = animation;
        e.type = type;
        e.x = x;
        e.y = y;
        e.life = t.life;
        e.frame = 0;
        e.frameTimer = 0;
        e.scale = 0;
        e.alpha = 255;
        // A plain step delays the whole batch alike: the pieces of type 29 all wait 20 ticks. The
        // staggered motions and SPIN replace it below with a delay that grows per piece, so with
        // step 2 the fourth piece waits 6.
        e.startDelay = t.step;
        ++EffectCount;
        // Drawing from 0 to twice the speed and taking the speed off gives an even spread both
        // ways: speed 6 yields -6 to 6.
        e.vx = t.randomX == 1 ? EffectRandom(2 * t.speedX) - t.speedX : t.speedX;
        e.vy = t.randomY == 1 ? EffectRandom(2 * t.speedY) - t.speedY : t.speedY;
        if (t.motion == MOTION_STAGGER || t.motion == MOTION_STAGGER_SCATTER || t.motion == MOTION_SPIN)
            e.startDelay = k * t.step;
        if (t.motion == MOTION_STAGGER_SCATTER) {
            // Here the speeds serve as distances to scatter the start point, and the velocity set
            // above is cleared so the pieces stand still.
            e.x += EffectRandom(2 * t.speedX) - t.speedX;
            e.y += EffectRandom(2 * t.speedY) - t.speedY;
            e.vx = 0;
            e.vy = 0;
        }
    }
}

void UpdateEffects() {
    // Effects halt only when play is stopped, whereas backdrop sprites move only while it is
    // running. In any other state of PlayFrozen the effects go on over a still backdrop. Drawing
    // does not depend on it, so a halted picture stays visible.
    const bool advance = PlayFrozen != PLAY_STOPPED;
    const bool draw = IsDrawingTick();
    // A copy of the count, taken before the walk because freeing and trail sparkles change
    // EffectCount during it.
    int left = EffectCount;
    for (int i = 0; i < EFFECT_SLOTS && left > 0; ++i) {
        EffectSlot& e = Effects[i];
        if (!e.active) continue;
        --left;
        // A waiting piece is neither drawn nor aged, so its life and animation start in full once
        // the delay is used up.
        if (e.startDelay > 0) {
            if (advance) --e.startDelay;
            continue;
        }
        const EffectType& type = EffectTypes[e.type];
        const AnimFrame& f = EffectAnimFrames[e.animation][e.frame];
        // Faded out under blending: nothing would show, so nothing is drawn.
        if (draw && (e.alpha > 0 || type.blend == EFFECT_BLEND_OPAQUE)) DrawEffect(e, type, f);
        if (advance) AdvanceEffect(e, type, f);
    }
}

// Advances one position for whoever draws the shared loop, so its users stay in step. The first
// frame has duration 1 and the other nine 0, which makes a full swing 2 + 9 = 11 ticks.
void TickSharedLoopAnim() {
    const AnimFrame& f = SharedLoopFrames[SharedLoopFrame];
    if (SharedLoopTimer < f.duration) {
        ++SharedLoopTimer;
    } else {
        SharedLoopTimer = 0;
        SharedLoopFrame = f.nextFrame >= 0 && f.nextFrame < SHARED_LOOP_FRAMES ? f.nextFrame : 0;
    }
}

// Takes the first free slot, and drops the sprite silently if there is none or the kind is
// unknown. Unlike an effect's position, x and y are the picture's upper left corner.
void SpawnBackdropSprite(int kind, int x, int y, int opacity) {
    if (kind < 0 || kind >= BACKDROP_KINDS) return;
    for (BackdropSprite& s : BackdropSprites) {
        if (s.active) continue;
        s = BackdropSprite{1, x, y, kind, 0, 0, opacity};
        ++BackdropSpriteCount;
        return;
    }
}

void UpdateBackdropSprites() {
    const bool draw = IsDrawingTick();
    int left = BackdropSpriteCount;
    for (int i = 0; i < BACKDROP_SPRITE_SLOTS && left > 0; ++i) {
        BackdropSprite& s = BackdropSprites[i];
        if (!s.active) continue;
        --left;
        const AnimFrame& f = BackdropAnimFrames[s.kind][s.frame];
        // Drawn on the drawing tick only, so fast playback does not smear them.
        if (draw) {
            // 32 is full opacity and needs no blending. Lower values are scaled to the 0 to 255
            // range, and the clamp covers settings outside it, such as 0, which would give -1.
            if (s.opacity == 32) {
                SetBlendMode(BLEND_NONE, 0);
            } else {
                const int value = s.opacity * 8 - 1;   // 31 .. 223 for the file's 4 .. 28
                SetBlendMode(BLEND_ALPHA, value < 0 ? 0 : value > 255 ? 255 : value);
            }
            DrawGraphicPart(s.x + f.offsetX, s.y + f.offsetY, f.srcX, f.srcY, f.width, f.height,
                            GraphicSlots[f.graphicSlot], 1, 0);
            SetBlendMode(BLEND_NONE, 0);
        }
        // Tested after drawing, so a paused sprite is still shown and keeps its frame.
        if (PlayFrozen != PLAY_RUNNING) continue;
        if (s.frameTimer >= f.duration) {
            s.frameTimer = 0;
            s.frame = f.nextFrame;
            if (s.frame < 0) s.active = 0;
        } else {
            ++s.frameTimer;
        }
    }
}

void SpawnComboEffect(int x, int y, int combo) {
    // Only multiples of 5 from 5 to 40 have a popup: 5 gives row 57 and 40 gives row 64. Without
    // the upper limit, 45 would land on row 65, a win banner.
    if (combo < 5 || combo > 40 || combo % 5 != 0) return;
    // Type 33 starts at vy -3 under gravity. The popup rises 18 pixels in nine ticks, hangs for
    // three and sinks back, and its one frame ends after 21 ticks, about where it began.
    SpawnEffects(56 + combo / 5, 33, x, y, 1);
}

// Clears flags and count together; a count left above 0 would make UpdateEffects search the whole
// pool for effects that are gone.
void RemoveAllEffects() {
    for (EffectSlot& e : Effects) e.active = 0;
    EffectCount = 0;
}

void ResetEffectsForStage() {
    RemoveAllEffects();
    for (BackdropSprite& s : BackdropSprites) s.active = 0;
    BackdropSpriteCount = 0;
    SharedLoopFrame = 0;
    SharedLoopTimer = 0;
    // Reseeding makes each stage start from the same random sequence, whatever was drawn before
    // it.
    EffectRandomState = EFFECT_RANDOM_SEED;
}
