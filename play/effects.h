// Short-lived effect sprites (bursts, sparkles, popups), the stage's animated
// backdrop sprites and the one looping animation generators and sealed enemies
// share. Effects never change play: they only move and animate themselves.
#pragma once
#include <cstdint>

#include "shell/anim_frame.h"

enum EffectMotion : int32_t {
    MOTION_NONE = 0,
    MOTION_STAGGER = 2,           // the k-th of a batch shows k x step ticks later
    MOTION_STAGGER_SCATTER = 3,   // staggered, and scattered by the speeds as ranges
    MOTION_TRAIL = 4,             // slows down and leaves sparkles behind
    MOTION_FRICTION = 5,
    MOTION_SPIN = 6,
    MOTION_GRAVITY = 7,
    MOTION_GROW = 8,
};

// How an effect is blended; the value is the effect's alpha. (Prefixed to keep
// clear of the kit's own blend modes.)
enum EffectBlend : int32_t {
    EFFECT_BLEND_OPAQUE = 0,
    EFFECT_BLEND_ALPHA_FADE10 = 1,
    EFFECT_BLEND_ALPHA_FADE5 = 2,
    EFFECT_BLEND_ADD = 3,
    EFFECT_BLEND_ADD_FADE10 = 4,
    EFFECT_BLEND_ADD_FADE20 = 5,
};

struct EffectSlot {
    uint8_t active;
    int32_t animation;    // row of EffectAnimFrames
    int32_t type;         // index into EffectTypes
    int32_t x;            // centre, field pixels
    int32_t y;
    int32_t vx;           // pixels per tick
    int32_t vy;
    int32_t frame;
    int32_t frameTimer;
    int32_t life;         // ticks left
    int32_t startDelay;   // ticks before it first shows
    int32_t scale;        // growth per side (MOTION_GROW) or gravity counter (MOTION_GRAVITY)
    uint8_t alpha;        // blend value
};

struct EffectType {
    int32_t life;
    int32_t speedX;
    int32_t speedY;
    uint8_t randomX;      // 1: the speed is drawn from -speed..speed
    uint8_t randomY;
    int32_t step;         // start-delay step
    int32_t motion;       // EffectMotion
    int32_t blend;        // EffectBlend
};

constexpr int EFFECT_SLOTS = 1024;
constexpr int EFFECT_TYPE_COUNT = 49;
constexpr int EFFECT_ANIMATIONS = 77;
constexpr int EFFECT_ANIM_FRAMES = 18;
constexpr int SHARED_LOOP_FRAMES = 10;
constexpr int BACKDROP_SPRITE_SLOTS = 128;
constexpr int BACKDROP_KINDS = 23;
constexpr int BACKDROP_ANIM_FRAMES = 4;

extern EffectSlot Effects[EFFECT_SLOTS];
extern int32_t EffectCount;
extern const EffectType EffectTypes[EFFECT_TYPE_COUNT];
extern const AnimFrame (&EffectAnimFrames)[EFFECT_ANIMATIONS][EFFECT_ANIM_FRAMES];

extern const AnimFrame SharedLoopFrames[SHARED_LOOP_FRAMES];
extern int32_t SharedLoopFrame;
extern int32_t SharedLoopTimer;

struct BackdropSprite {
    uint8_t active;
    int32_t x;         // top-left, field pixels
    int32_t y;
    int32_t kind;      // 0..22
    int32_t frame;
    int32_t frameTimer;
    int32_t opacity;   // 4..32; 32 is opaque
};
extern BackdropSprite BackdropSprites[BACKDROP_SPRITE_SLOTS];
extern int32_t BackdropSpriteCount;
extern const AnimFrame (&BackdropAnimFrames)[BACKDROP_KINDS][BACKDROP_ANIM_FRAMES];

// Spawns count effects into the lowest free slots; a full pool drops the rest.
void SpawnEffects(int animation, int type, int x, int y, int count);
// Once per play tick: moves and animates (unless play is stopped), draws on the
// drawing tick.
void UpdateEffects();
// Once per play tick, frozen or not.
void TickSharedLoopAnim();
void SpawnBackdropSprite(int kind, int x, int y, int opacity);
void UpdateBackdropSprites();
// The chain popup for 5, 10, .. 40 enemies; other counts show nothing.
void SpawnComboEffect(int x, int y, int combo);

// Effects scatter with a generator of their own, restarted at every stage
// start, so that they look the same in a replay and take no draw from the
// game's random numbers.
constexpr uint32_t EFFECT_RANDOM_SEED = 0x2545F491u;
extern uint32_t EffectRandomState;
int EffectRandom(int n);   // 0..n inclusive; 0 for n below 1

// Every effect slot inactive and the count 0 (the clear does this).
void RemoveAllEffects();
// Stage start: no effects, no backdrop sprites, the shared loop at its start.
void ResetEffectsForStage();
