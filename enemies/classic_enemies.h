// The behaviours of the ordinary enemies under classic rules, and the three
// (crawl, fall, diagonal bounce) that both rule sets use. Each takes the slot.
#pragma once

void CrawlEnemyAlongWalls(int slot);
void ApplyEnemyGravity(int slot);
void BounceEnemyDiagonally(int slot);
void RunWalkerAiClassic(int slot);
void RunPatrolHorizontalAiClassic(int slot);
void RunPatrolVerticalAiClassic(int slot);
void RunTurretAiClassic(int slot);
void RunWarperAiClassic(int slot);
void RunTrackerAiClassic(int slot);
void RunJumperAiClassic(int slot);
void RunGunnerAiClassic(int slot);

// The fall speed grows by 1 every fourth call, up to 5.
void StepEnemyGravity(int slot);
// Range tests on the player the enemy goes for (the combat behaviours use them).
bool IsPlayerInHorizontalRange(int slot, int range);
bool IsPlayerInVerticalRange(int slot, int range);
