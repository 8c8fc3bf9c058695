// The behaviours of the ordinary enemies under combat rules: hit points, and
// attacks on timers at the nearest living player. Each takes the slot.
#pragma once

void RunCrawlerAiCombat(int slot);
void RunWalkerAiCombat(int slot);
void RunPatrolHorizontalAiCombat(int slot);
void RunPatrolVerticalAiCombat(int slot);
void RunTurretAiCombat(int slot);
void RunWarperAiCombat(int slot);
void RunTrackerAiCombat(int slot);
void RunJumperAiCombat(int slot);
void RunGunnerAiCombat(int slot);

// A drifter's death burst (nothing for any other kind); also for a slot that
// has just been freed, at the place it died.
void BurstDrifterEnemy(int slot);

// The flying crawlers: a velocity of speed pixels a tick toward 11 pixels above
// the target player's feet, turned by angleOffset degrees; and the move by it,
// carrying fractions, through walls.
void AimEnemyAtNearestPlayer(int slot, double speed, int angleOffset);
void MoveEnemyByVelocity(int slot);
