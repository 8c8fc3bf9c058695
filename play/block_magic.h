// The heroine's block magic (make or break a block in the cell ahead), the seal
// action and the lightning column of the HP rules.
#pragma once

// The block button.
void CastBlockMagic(int player);
// The cell work of block magic, aimed from (x, y) with a facing (0 right, 1 left).
void CreateOrBreakBlock(int player, int x, int y, int facing);
// The seal button (outside the battle's down combinations).
void UseSeal(int player);
// Battle: the seal button with down, on the ground and in the air.
void StartLowAttack(int player);
void StartAirAttack(int player);
// An empty skill slot's lightning column in a battle or under combat rules; the column itself
// comes from the pose (FireLightningColumn).
void CastLightningColumn(int player);
void FireLightningColumn(int player);

// The cost of the lightning column in magic.
constexpr int LIGHTNING_MAGIC_COST = 8;
// Ticks between two combat seal shots.
constexpr int SEAL_SHOT_COOLDOWN = 4;
