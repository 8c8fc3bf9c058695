// The behaviours of the ordinary enemies under classic rules, and the three
// (crawl, fall, diagonal bounce) that both rule sets use. Each takes the slot.
#pragma once

struct EnemySlot;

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

// Pieces of the classic movement that the combat behaviours share.
// The wall rule of CrawlEnemyAlongWalls, a given number of steps.
void CrawlEnemySteps(int slot, int steps);
// The same rule with the hand chosen by the caller; a facing outside the four
// does not move.
void CrawlEnemyStepsWithHand(int slot, int steps, bool leftHand);
// Falls FallSpeed pixels; true when it met the ground (speed and counter then 0).
bool FallEnemyBySpeed(int slot);
// Warpers and trackers: Speed steps toward the facing; a block ahead -> state 1,
// a wall -> state 3.
void WalkEnemyLikeWarper(int slot);
// The rare form's sparkle every third tick (two random draws for the picture).
void SparkleRareEnemy(EnemySlot& e);
// Counts StateTimer up to limit; true once it is there.
bool CountEnemyWaitTo(EnemySlot& e, int limit);
// Warpers and trackers at a wall: hold the pose, turn after 17 ticks.
void TurnEnemyAfterPause(EnemySlot& e);
void TurnEnemyAroundHorizontally(EnemySlot& e);
void TurnEnemyAroundVertically(EnemySlot& e);
void BreakBlockAheadOfEnemy(const EnemySlot& e);
// The walker's break: the block ahead, with a rare walker's sparkle where it stood.
void BreakBlockAheadWithSparkle(const EnemySlot& e);
// Cancels this tick's animation step.
void HoldEnemyAnimation(EnemySlot& e);
// A magic or bomb block.
bool IsEnemyBlockTile(int tile);
