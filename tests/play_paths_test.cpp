// Rules reached only through play: spikes at the side and overhead met by
// walking and jumping, bomb blocks held back from regrowing, and what a stage
// start sets from the battle's infinite magic and from a replay's start HP.
#include <gtest/gtest.h>

#include <string>

#include "enemies/shots.h"
#include "play/damage.h"
#include "play/pickups.h"
#include "play/run_state.h"
#include "play_support.h"

namespace {

// Player 1 at column 2 of row 11, spikes pointing right at column 1 beside it,
// pointing down overhead at row 10, pointing left at column 6.
const std::string SPIKES_MAP =
    "map\n"
    "####################\n#..................#\n#..................#\n#..................#\n"
    "#..................#\n#..................#\n#..................#\n#..................#\n"
    "#..................#\n#..................#\n"
    "#.v................#\n"
    "#>1...<............#\n"
    "####################\n####################\n";

}  // namespace

class PlayPaths : public GameGlobalsTest {};

TEST_F(PlayPaths, SideAndCeilingSpikesHurtTheWalkerAndTheJumper)
{
    struct Case {
        const char* what;
        uint8_t input;
        int ticks;
        int lives;
    };
    const Case cases[] = {
        {"standing still", 0, 40, 3},
        {"walking left into the spikes", INPUT_LEFT, 10, 2},
        {"walking right into the spikes", INPUT_RIGHT, 60, 2},
        {"jumping into the spikes overhead", INPUT_JUMP, 12, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartMapStage(SPIKES_MAP);
        SkipToLivePlay();
        PlayTicks(2);
        PlayTicks(c.ticks, c.input);
        EXPECT_EQ(Players[0].lives, c.lives);
        EXPECT_EQ(StageDamaged, c.lives < 3 ? 1 : 0);
    }
}

namespace {

// A bomb block at column 3 of row 11, right of player 1; broken bomb blocks grow back.
std::string RegrowthMap(const std::string& extra)
{
    return "regrowth 1\n" + extra +
           "map\n"
           "####################\n#..................#\n#..................#\n#..................#\n"
           "#..................#\n#..................#\n#..................#\n#..................#\n"
           "#..................#\n#..................#\n#..................#\n"
           "#.1b...............#\n"
           "####################\n####################\n";
}

// Breaks the bomb block with block magic and counts the ticks until it is back
// (-1: never within the limit). The break shows what was hidden in the cell;
// hide puts it back out of sight.
int TicksUntilRegrown(const std::string& extra, int limit, int sealAt = -1, bool hide = false)
{
    StartMapStage(RegrowthMap(extra));
    SkipToLivePlay();
    PlayTicks(2);
    PlayTick(INPUT_BLOCK);
    EXPECT_EQ(FieldCells[11][3].tile, TILE_EMPTY);
    if (hide)
        for (PickupSlot& p : Pickups) p.hidden = p.active;
    for (int t = 1; t <= limit; t++) {
        PlayTick(t == sealAt ? INPUT_SEAL : 0);
        if (FieldCells[11][3].tile == TILE_BOMB_BLOCK) return t;
    }
    return -1;
}

}  // namespace

TEST_F(PlayPaths, BombRegrowthWaitsForVisiblePickupsAndPassingShotsButNotHiddenOnes)
{
    const int plain = TicksUntilRegrown("", 400);
    ASSERT_GT(plain, 100);
    // A pickup lying in the cell keeps it open; one hidden there does not.
    EXPECT_EQ(TicksUntilRegrown("item 3 11 4\n", 400), -1);
    EXPECT_EQ(TicksUntilRegrown("item 3 11 4\n", 400, -1, true), plain);
    // The seal wave passing through the cell on the tick it would regrow holds it back
    // until the wave has gone.
    bool heldBack = false;
    for (int press = plain - 12; press <= plain && !heldBack; press++) {
        const int t = TicksUntilRegrown("", 400, press);
        ASSERT_GE(t, plain);
        heldBack = t > plain;
    }
    EXPECT_TRUE(heldBack);
}

TEST_F(PlayPaths, InfiniteMagicFillsTheMagicAtTheStageStart)
{
    for (int infinite : {0, 1}) {
        EnsurePlayKit();
        InfiniteMagic = static_cast<uint8_t>(infinite);
        StartMapStage(RegrowthMap(""), 2);
        EXPECT_EQ(Players[0].magic, infinite ? 99 : GetMaxMagic(0) / 5);
        EXPECT_EQ(Players[1].magic, infinite ? 99 : GetMaxMagic(1) / 5);
    }
    InfiniteMagic = 0;
}

// Playback starts from the HP the recording started with, kept within the
// limit and what the lives allow.
TEST_F(PlayPaths, AReplayStartRestoresTheRecordedHp)
{
    struct Case {
        int32_t recorded, lives;
        int32_t expected;
    };
    const Case cases[] = {{40, 3, 40}, {100, 3, 100}, {1000, 3, 100}, {90, 1, 50}, {0, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recorded);
        EnsurePlayKit();
        ReplayStartHp[0] = ReplayStartHp[1] = c.recorded;
        ReplayStartLives[0] = ReplayStartLives[1] = c.lives;
        ReplayStartMagic[0] = ReplayStartMagic[1] = 2;
        StartMapStage("combat 1\n" + RegrowthMap(""), 2, GAME_REPLAY);
        EXPECT_EQ(PlayerHp[0], c.expected);
        EXPECT_EQ(PlayerHp[1], c.expected);
        EXPECT_EQ(Players[0].lives, c.lives);
        EXPECT_EQ(Players[0].magic, 2);
    }
}
