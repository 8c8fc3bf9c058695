#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "files/progress_counters.h"
#include "play/block_magic.h"
#include "play/damage.h"
#include "play/effects.h"
#include "play/pickups.h"
#include "play/play_input.h"
#include "play/run_state.h"
#include "play_support.h"
#include "progress/saved_state.h"
#include "shell/graphics.h"
#include "shell/sound.h"

namespace {

// Player 1 starts in cell (2, 12), player 2 in (8, 12), on a floor; a closed
// goal door at (18, 12) and a magic and a bomb block further up.
std::string FloorMap(const std::string& extra, int players = 1) {
    std::string map = "name Pickups\nset 0\n" + extra + "\nmap\n";
    map += "####################\n";
    for (int r = 1; r < 12; ++r) map += r == 8 ? "#....m...b.........#\n" : "#..................#\n";
    map += players == 2 ? "#.1.....2.........D#\n" : "#.1...............D#\n";
    map += "####################\n";
    return map;
}

void StartLive(const std::string& extra, int players = 1) {
    StartMapStage(FloorMap(extra, players), players);
    SkipToLivePlay();
    std::memset(SoundRequests, 0, sizeof SoundRequests);
}

// The cell corner of player 1's start cell: a pickup there is touched at once.
constexpr int START_X = 2 * 32;
constexpr int START_Y = 12 * 32;

int FindPickup(int kind) {
    for (int i = 0; i < PICKUP_SLOTS; ++i)
        if (Pickups[i].active && Pickups[i].kind == kind) return i;
    return -1;
}

}  // namespace

class PickupsTest : public GameGlobalsTest {};

TEST_F(PickupsTest, EachKindGivesWhatItStandsFor) {
    struct Case {
        int kind;
        int lives, magic;
        int wantLives, wantMagic, wantMedals, wantHourglasses;   // 30 grains make one at once
    };
    const Case cases[] = {
        {PICKUP_HEART, 1, 0, 2, 0, 0, 0},          {PICKUP_HEART_RESPAWN, 2, 0, 3, 0, 0, 0},
        {PICKUP_HEART, 3, 0, 3, 0, 0, 0},          // at the most lives: stays there
        {PICKUP_BLUE_ORB, 3, 0, 3, 1, 0, 0},       {PICKUP_BLUE_ORB_RESPAWN, 3, 5, 3, 6, 0, 0},
        {PICKUP_PURPLE_ORB, 3, 0, 3, 4, 0, 0},     {PICKUP_PURPLE_ORB_RESPAWN, 3, 13, 3, 15, 0, 0},
        {PICKUP_MEDAL, 3, 0, 3, 0, 1, 0},          {PICKUP_MEDAL_RESPAWN, 3, 0, 3, 0, 1, 0},
        {PICKUP_SAND, 3, 0, 3, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        StartLive("item 2 12 " + std::to_string(c.kind));
        // Nothing equipped: the most magic is 15 (the skills' bonuses are tested with the skills).
        for (uint8_t& s : PlayerEquipment[0].skills) s = 255;
        Sand = 0;
        Hourglasses = 0;
        Players[0].lives = static_cast<int8_t>(c.lives);
        Players[0].magic = static_cast<int8_t>(c.magic);
        ASSERT_EQ(CountActivePickups(), 1);
        PlayTick();
        EXPECT_EQ(CountActivePickups(), 0);
        EXPECT_EQ(Players[0].lives, c.wantLives);
        EXPECT_EQ(Players[0].magic, c.wantMagic);
        EXPECT_EQ(MedalsCollected, c.wantMedals);
        EXPECT_EQ(Sand, 0);
        EXPECT_EQ(Hourglasses, c.wantHourglasses);
        EXPECT_EQ(SoundRequests[SOUND_SE_PRIZE].pending, c.wantHourglasses);
        EXPECT_EQ(SoundRequests[SOUND_SE_ITEM].pending, 1);
    }
}

TEST_F(PickupsTest, HpRulesHealWithHeartsAndMedals) {
    StartLive("combat 1\nitem 2 12 1\nitem 2 12 4");
    PlayerHp[0] = 10;
    PlayTick();
    EXPECT_EQ(PlayerHp[0], 31);   // +20 for the heart, +1 for the medal
    EXPECT_EQ(Players[0].lives, 3);
    StartLive("combat 1\nitem 2 12 1");
    PlayerHp[0] = PlayerHpLimit[0] - 5;
    PlayTick();
    EXPECT_EQ(PlayerHp[0], PlayerHpLimit[0]);
}

TEST_F(PickupsTest, TouchNeedsTheBodyInsideTheBoxNotStandingOnTop) {
    StartLive("");
    SpawnPickup(PICKUP_HEART, 320, 320, 0);   // box 320..351 x 320..351
    const int slot = FindPickup(PICKUP_HEART);
    ASSERT_GE(slot, 0);
    struct Case {
        int x, y;
        bool touches;
    };
    const Case cases[] = {
        {336, 351, true},    // inside
        {336, 320, false},   // feet on the pickup's top row
        {336, 319, false},   // standing on the cell above
        {336, 326, false},   // feet just inside the top: not yet
        {336, 327, true},    // landing into it (|y - 348| < 22)
        {336, 369, true},    // feet below the box, body still in it (|y - 348| < 22)
        {336, 370, false},
        {336 - 15, 351, true}, {336 + 15, 351, true},    // |dx| < 12 + 8 / 2
        {336 - 16, 351, false}, {336 + 16, 351, false},
    };
    for (const Case& c : cases) {
        Players[0].x = c.x;
        Players[0].y = c.y;
        EXPECT_EQ(DoesPlayerTouchPickup(0, slot), c.touches) << c.x << "," << c.y;
    }
    Players[0].x = 336;
    Players[0].y = 351;
    Players[0].lives = 0;
    EXPECT_FALSE(DoesPlayerTouchPickup(0, slot));   // a knocked-out player takes nothing
    Players[0].lives = 3;
    Pickups[slot].hidden = 1;
    EXPECT_FALSE(DoesPlayerTouchPickup(0, slot));
    EXPECT_FALSE(DoesPlayerTouchPickup(2, slot));
    EXPECT_FALSE(DoesPlayerTouchPickup(0, PICKUP_SLOTS));
}

TEST_F(PickupsTest, HiddenPickupsShowWhenTheirBlockBreaks) {
    // A medal hidden in the magic block at (5, 8), a heart in the bomb block at (9, 8).
    StartLive("item 5 8 4 1\nitem 9 8 1 1\nitem 2 12 2 1");
    const int medal = FindPickup(PICKUP_MEDAL), heart = FindPickup(PICKUP_HEART);
    const int orb = FindPickup(PICKUP_BLUE_ORB);
    ASSERT_TRUE(medal >= 0 && heart >= 0 && orb >= 0);
    const int magic = Players[0].magic;
    PlayTick();
    EXPECT_EQ(Pickups[orb].active, 1);   // hidden under the player: not taken
    EXPECT_EQ(Players[0].magic, magic);

    DestroyBlockAt(5, 8);
    EXPECT_EQ(Pickups[medal].hidden, 0);
    EXPECT_EQ(Pickups[heart].hidden, 1);
    DestroyBlockAt(9, 8);
    EXPECT_EQ(Pickups[heart].hidden, 0);
    EXPECT_EQ(Pickups[orb].hidden, 1);

    RevealAllPickups();
    EXPECT_EQ(Pickups[orb].hidden, 0);
    PlayTick();
    EXPECT_EQ(Pickups[orb].active, 0);
    EXPECT_EQ(Players[0].magic, magic + 1);
}

TEST_F(PickupsTest, TheKeyOpensTheDoorsOnceEveryPlayerHoldsIt) {
    StartLive("item 2 12 0");
    PlayTick();
    EXPECT_EQ(Players[0].hasKey, 1);
    EXPECT_EQ(CountActivePickups(), 0);
    EXPECT_EQ(FieldCells[12][18].tile, TILE_DOOR_OPEN);

    // Two players: the key stays until the second one has touched it too.
    StartLive("item 2 12 0", 2);
    PlayTick();
    EXPECT_EQ(Players[0].hasKey, 1);
    EXPECT_EQ(Players[1].hasKey, 0);
    EXPECT_EQ(CountActivePickups(), 1);
    EXPECT_EQ(FieldCells[12][18].tile, TILE_DOOR_CLOSED);
    PlayTicks(5);   // the first player touching it again changes nothing
    EXPECT_EQ(FieldCells[12][18].tile, TILE_DOOR_CLOSED);
    Players[1].x = Players[0].x;
    PlayTick();
    EXPECT_EQ(Players[1].hasKey, 1);
    EXPECT_EQ(CountActivePickups(), 0);
    EXPECT_EQ(FieldCells[12][18].tile, TILE_DOOR_OPEN);

    // A partner who lost the last heart counts as holding it.
    StartLive("item 2 12 0", 2);
    Players[1].lives = 1;
    HitPlayer(1);
    ASSERT_EQ(Players[1].lives, 0);
    PlayTick();
    EXPECT_EQ(FieldCells[12][18].tile, TILE_DOOR_OPEN);
}

TEST_F(PickupsTest, TwoPlayersTouchingOneHeartBothGetIt) {
    StartLive("item 2 12 1", 2);
    Players[1].x = Players[0].x;
    Players[0].lives = 1;
    Players[1].lives = 1;
    PlayTick();
    EXPECT_EQ(Players[0].lives, 2);
    EXPECT_EQ(Players[1].lives, 2);
}

TEST_F(PickupsTest, RespawningMedalsComeBackAndCountEveryTime) {
    StartLive("item 2 12 8");
    EXPECT_EQ(MedalTotal, 0);   // the respawning kind is not counted
    PlayTick();
    const int slot = 0;
    EXPECT_EQ(Pickups[slot].active, 0);
    EXPECT_EQ(MedalsCollected, 1);
    // Frozen ticks do not count toward the return.
    PlayFrozen = PLAY_STOPPED;
    PlayTicks(50);
    EXPECT_EQ(Pickups[slot].respawnTicks, 0);
    PlayFrozen = PLAY_RUNNING;
    Players[0].x = 200;   // step aside while it waits
    PlayTicks(PICKUP_RESPAWN_TICKS - 1);
    EXPECT_EQ(Pickups[slot].active, 0);
    PlayTick();
    EXPECT_EQ(Pickups[slot].active, 1);
    EXPECT_EQ(SoundRequests[SOUND_SE_CB].pending, 1);
    Players[0].x = START_X + 16;
    PlayTick();
    EXPECT_EQ(MedalsCollected, 2);   // beyond the stage's total

    // A pickup spawned into the waiting slot ends that respawn for good.
    SpawnPickup(PICKUP_BLUE_ORB, 320, 64, 0);
    EXPECT_EQ(Pickups[slot].kind, PICKUP_BLUE_ORB);
    EXPECT_EQ(Pickups[slot].respawns, 0);
}

TEST_F(PickupsTest, PoolAndPlacementsStayInBounds) {
    // An unknown kind and a cell outside the field are left out; the hidden byte is 1 or not hidden.
    StartLive("item 3 12 50\nitem 25 3 4\nitem 4 12 4 7");
    EXPECT_EQ(CountActivePickups(), 1);
    EXPECT_EQ(MedalTotal, 1);
    EXPECT_EQ(Pickups[0].hidden, 0);
    for (int i = 0; i < PICKUP_SLOTS + 5; ++i) SpawnPickup(PICKUP_MEDAL, 320, 64, 1);
    EXPECT_EQ(CountActivePickups(), PICKUP_SLOTS);
    SpawnPickup(-1, 0, 0, 0);
    SpawnPickup(PICKUP_KIND_COUNT, 0, 0, 0);
    PlayTicks(3);
}

TEST_F(PickupsTest, EveryFrameLiesOnTheItemSheetAndEveryRowLoops) {
    EnsurePlayKit();
    int w = 0, h = 0;
    ASSERT_EQ(GetGraphicSize(GraphicSlots[GRAPHIC_ITEM], &w, &h), 0);
    for (int k = 0; k < PICKUP_KIND_COUNT; ++k) {
        // Walk the row from frame 0: it comes back to 0 within the row.
        int f = 0, steps = 0;
        do {
            const AnimFrame& a = PickupAnimFrames[k][f];
            EXPECT_EQ(a.graphicSlot, GRAPHIC_ITEM);
            EXPECT_TRUE(a.srcX >= 0 && a.srcY >= 0 && a.srcX + a.width <= w && a.srcY + a.height <= h)
                << k << ":" << f;
            ASSERT_TRUE(a.nextFrame >= 0 && a.nextFrame < PICKUP_ANIM_FRAMES);
            f = a.nextFrame;
        } while (f != 0 && ++steps < PICKUP_ANIM_FRAMES);
        EXPECT_EQ(f, 0) << k;
    }
    // The respawning kinds look like their base kinds; the heart's first frame is the strip's heart.
    EXPECT_EQ(PickupAnimFrames[PICKUP_MEDAL_RESPAWN][3].srcX, PickupAnimFrames[PICKUP_MEDAL][3].srcX);
    EXPECT_EQ(PickupAnimFrames[PICKUP_HEART][0].srcX, 32);
    EXPECT_EQ(PickupAnimFrames[PICKUP_HEART][0].srcY, 0);
}

TEST_F(PickupsTest, SealSwingHintsAtNearbyHiddenPickups) {
    StartLive("item 3 12 4 1\nitem 12 3 4 1");
    std::memset(SoundRequests, 0, sizeof SoundRequests);
    const int before = EffectCount;
    ShowHiddenPickupHint(0);
    EXPECT_EQ(SoundRequests[SOUND_SE_ITEM].pending, 1);
    EXPECT_EQ(EffectCount, before + 1);   // only the one near the player
}

TEST_F(PickupsTest, VisiblePickupsKeepBlocksOutOfTheirCell) {
    // Block magic from the start cell aims at (3, 12); a bomb block regrows at (9, 8).
    for (int hidden : {0, 1}) {
        StartLive("regrowth 1\nitem 3 12 2 " + std::to_string(hidden) + "\nitem 9 8 4 " + std::to_string(hidden));
        Players[0].facing = 0;
        CreateOrBreakBlock(0, Players[0].x, Players[0].y, 0);
        EXPECT_EQ(FieldCells[12][3].tile, hidden ? TILE_MAGIC_BLOCK : TILE_EMPTY) << hidden;
        DestroyBlockAt(9, 8);
        EXPECT_EQ(Pickups[1].hidden, 0);   // breaking it shows what was hidden, so the cell is taken now
        EXPECT_FALSE(TryRegrowBombBlock(9, 8));
        Pickups[1].hidden = 1;
        EXPECT_TRUE(TryRegrowBombBlock(9, 8));
    }
}

TEST_F(PickupsTest, BattleEscapeKeyReturnsWhileNobodyCarriesItAndNeverOutsideBattle) {
    StartLive("", 2);
    BattleActive = 1;
    BattleRule = BATTLE_RULE_ESCAPE;
    BattleHeartsOn = 0;
    SpawnPickup(PICKUP_HEART, 320, 64, 0);   // hearts are off in this battle
    EXPECT_EQ(CountActivePickups(), 0);
    SpawnPickup(PICKUP_KEY, 320, 64, 0);
    ASSERT_EQ(Pickups[0].escapeKey, 1);
    Pickups[0].active = 0;   // taken and dropped again
    PlayTick();
    EXPECT_EQ(Pickups[0].active, 1);
    BattleHeartsOn = 1;
    Pickups[0].active = 0;

    // The next stage is no battle: the old flag is gone with the pool.
    BattleActive = 0;
    StartLive("");
    PlayTick();
    EXPECT_EQ(CountActivePickups(), 0);
    BattleRule = BATTLE_RULE_LIFE;
}
