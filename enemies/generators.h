// Generators: fixed spawners placed by a stage, each counting its interval,
// flickering before it spawns and putting one enemy on its own cell, until
// shots destroy it.
#pragma once
#include <cstdint>

#include "shell/anim_frame.h"

struct GeneratorSlot {
    uint8_t Active;
    int32_t X;               // left pixel of its cell
    int32_t Y;               // top pixel of its cell
    int32_t SpawnTimer;
    int32_t Animation;       // GeneratorAnimFrames row
    int32_t FrameTimer;
    int32_t Frame;
    int32_t HitsLeft;        // shots still needed under the classic rules
    uint8_t Rare;
    uint8_t SpawnCount;      // 0, 1, 2, then 3 for good
    int32_t IdleAnimation;
    int32_t SpawnAnimation;
    int32_t Invincible;
    int32_t SpawnInterval;
    int32_t EnemyKind;
    int32_t EnemyDirection;  // -1: toward the target player at each spawn
    int32_t EnemyLifetime;
    int32_t EnemyInvincible;
    int32_t Hp;              // hit points under the combat rules
};

constexpr int GENERATOR_SLOTS = 16;
constexpr int GENERATOR_ANIMATIONS = 8;
constexpr int GENERATOR_ANIM_FRAMES = 18;
constexpr int GENERATOR_FLICKER_TICKS = 50;
extern GeneratorSlot Generators[GENERATOR_SLOTS];
extern const AnimFrame (&GeneratorAnimFrames)[GENERATOR_ANIMATIONS][GENERATOR_ANIM_FRAMES];

// Every slot free (the stage build).
void ClearGenerators();
// The stage's placements allowed at this difficulty, in placement order.
void CreateStageGenerators();
// The stage start's rare rolls, or the flags of the replay being played.
void RollRareGenerators();
void CreateGenerator(int placement, int x, int y);
// Once per play sub-step; draws on the frame's last sub-step.
void UpdateGenerators();
void DestroyGenerator(int slot);
void DamageGenerator(int slot, int damage);
