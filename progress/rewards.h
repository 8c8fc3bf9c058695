// Small rewards of play: sand into hourglasses, the enemy kinds the editor
// offers once met, and the museum's adventurer title.
#pragma once
#include <cstdint>

constexpr int32_t SAND_PER_HOURGLASS = 30;

extern int32_t AdventurerRank;   // 0..9, index of the title (0 best)
extern int32_t AwardCount;       // awards won over all stage records

// While Sand >= 30: one hourglass (capped at 255), with the prize sound if asked.
void ConvertSandToHourglasses(bool withSound);
// Marks a met enemy kind (and its family) usable in the editor.
void UnlockEnemyKind(int32_t kind);
// AdventurerRank and AwardCount (the museum's cursors with the museum).
void ComputeAdventurerRank();
