// The endless select: one player picks one of the four rule sets, each opened
// by 1200 points in the one before it; two players pick one of eight towers,
// four with two shafts and four with one shared shaft. The footer tabs lead to
// the player setup and the game settings.
#pragma once
#include <cstdint>

constexpr int32_t ENDLESS_UNLOCK_SCORE = 1200;

// The names of the list: 0..3 for one player, 0..7 for two.
extern const char* const EndlessSelectNames[8];

// Before entering the endless select.
void EnterEndlessSelect();
// previous 1 steps back, 0 forward, wrapping within the player count's list.
void StepEndlessVariant(uint8_t previous);
bool IsEndlessVariantUnlocked();
void DrawEndlessSelect();
void HandleEndlessSelectInput();
