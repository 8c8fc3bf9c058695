// Who a thing on the field goes for: the player an enemy or an aimed shot
// targets, the enemy nearest a player, and the way to a player.
#pragma once

// True when a thing at (x, y) should go for player 2 rather than player 1.
bool IsSecondPlayerTarget(int x, int y);
// The active enemy slot nearest the player (a later slot wins a tie); 0 when no
// enemy is active.
int FindNearestEnemy(int player);
// The Direction in which a thing at (x, y) must go to reach the player; a tie
// goes horizontal and a point on the player gives DIR_RIGHT.
int DirectionToPoint(int player, int x, int y);
