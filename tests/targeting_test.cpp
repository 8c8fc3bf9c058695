// Whom things on the field go for: the nearer living player, the nearest
// enemy (a later slot wins a tie), and the way to a player.
#include "enemies/direction.h"
#include "enemies/enemy_pool.h"
#include "play/targeting.h"
#include "play_support.h"

namespace {

const char* OPEN_MAP =
    "map\n"
    "####################\n"
    "#..................#\n#..................#\n#..................#\n#..................#\n"
    "#..................#\n#..................#\n#..................#\n#..................#\n"
    "#..................#\n#..................#\n#..................#\n"
    "#1................2#\n"
    "####################\n";

class Targeting : public GameGlobalsTest {};

TEST_F(Targeting, SecondPlayerIsTargetedWhenNearerOrTheFirstIsOut) {
    StartMapStage(OPEN_MAP, 2);
    Players[0].x = 100;
    Players[1].x = 500;
    Players[0].y = Players[1].y = 400;
    struct Case {
        int x, lives0, lives1;
        bool second;
    };
    const Case cases[] = {
        {110, 3, 3, false}, {490, 3, 3, true}, {300, 3, 3, true},   // a tie goes to player 2
        {110, 0, 3, true},  {490, 3, 0, false},
    };
    for (const Case& c : cases) {
        Players[0].lives = static_cast<int8_t>(c.lives0);
        Players[1].lives = static_cast<int8_t>(c.lives1);
        EXPECT_EQ(IsSecondPlayerTarget(c.x, 400), c.second) << c.x << " " << c.lives0 << " " << c.lives1;
    }
    PlayerCount = 1;
    EXPECT_FALSE(IsSecondPlayerTarget(490, 400));
}

TEST_F(Targeting, NearestEnemyAndDirectionToAPlayer) {
    StartMapStage(OPEN_MAP, 1);
    ClearEnemies();
    EXPECT_EQ(FindNearestEnemy(0), 0);
    for (int i = 0; i < 3; ++i) SpawnEnemy(4, DIR_RIGHT, 64, 64, 0, 0, 0, -1, 0);
    Players[0].x = 300;
    Players[0].y = 300;
    const int xs[3] = {200, 400, 350};
    for (int i = 0; i < 3; ++i) {
        Enemies[i].X = xs[i];
        Enemies[i].Y = 300;
    }
    EXPECT_EQ(FindNearestEnemy(0), 2);
    Enemies[2].X = 200;   // now slots 0 and 2 tie: the later one
    EXPECT_EQ(FindNearestEnemy(0), 2);
    EXPECT_EQ(FindNearestEnemy(5), 0);

    EXPECT_EQ(DirectionToPoint(0, 300, 300), DIR_RIGHT);
    EXPECT_EQ(DirectionToPoint(0, 310, 300), DIR_LEFT);
    EXPECT_EQ(DirectionToPoint(0, 300, 350), DIR_UP);
    EXPECT_EQ(DirectionToPoint(0, 300, 250), DIR_DOWN);
    EXPECT_EQ(DirectionToPoint(0, 250, 250), DIR_RIGHT);   // a tie goes horizontal
}

}  // namespace
