// Who a thing on the field goes for.
#include "play/targeting.h"

#include <cstdlib>

#include "enemies/direction.h"
#include "enemies/enemy_pool.h"
#include "play/field.h"
#include "play/player.h"
#include "shell/frame_loop.h"

namespace {

// Hit points count only under CombatRules; without them a player is out only when no lives are
// left.
bool IsPlayerOut(int player) {
    return Players[player].lives <= 0 || (CombatRules && PlayerHp[player] <= 0);
}

}  // namespace

// Distances are horizontal plus vertical. A tie reaches the last return, so player 2 gets it
// unless out.
bool IsSecondPlayerTarget(int x, int y) {
    if (PlayerCount != 2) return false;
    const int d1 = std::abs(Players[0].x - x) + std::abs(Players[0].y - y);
    const int d2 = std::abs(Players[1].x - x) + std::abs(Players[1].y - y);
    // The nearer player, unless that one is out.
    if (d1 < d2) return IsPlayerOut(0);
    return !IsPlayerOut(1);
}

int FindNearestEnemy(int player) {
    if (player < 0 || player > 1) return 0;
    // The start value is the field's longest such distance, and <= still accepts an enemy exactly
    // that far away.
    int best = 640 + 480, result = 0;
    for (int e = 0; e < ENEMY_SLOTS; ++e) {
        if (!Enemies[e].Active) continue;
        const int d = std::abs(Players[player].x - Enemies[e].X) + std::abs(Players[player].y - Enemies[e].Y);
        if (d <= best) {
            best = d;
            result = e;
        }
    }
    return result;
}

int DirectionToPoint(int player, int x, int y) {
    if (player < 0 || player > 1) return DIR_RIGHT;
    // The differences point from the thing to the player: player (100, 50) and thing (40, 80) give
    // 60 and -30, so DIR_RIGHT.
    const int dx = Players[player].x - x, dy = Players[player].y - y;
    if (std::abs(dx) < std::abs(dy)) return dy < 0 ? DIR_UP : DIR_DOWN;
    return dx < 0 ? DIR_LEFT : DIR_RIGHT;
}
