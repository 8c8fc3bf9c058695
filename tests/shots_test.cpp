// The shot pool and its hits: several enemies in one tick, freezing and
// killing by the rule set, cooldowns, whom each owner hurts, switches, block
// magic held off, the kinds table, and replays with shots at 1 and 32 sub-steps.
#include <vector>

#include "enemies/direction.h"
#include "enemies/enemy_pool.h"
#include "enemies/shots.h"
#include "play/block_magic.h"
#include "play/effects.h"
#include "play/run_state.h"
#include "play_support.h"
#include "shell/screen_wipe.h"
#include "progress/saved_state.h"

namespace {

const char* ROOM_MAP =
    "map\n"
    "####################\n"
    "#..................#\n"
    "#..................#\n"
    "#..................#\n"
    "#..................#\n"
    "#..................#\n"
    "#..................#\n"
    "#..................#\n"
    "#..................#\n"
    "#..................#\n"
    "#..................#\n"
    "#..................#\n"
    "#1.......P........X#\n"
    "####################\n";

class ShotHits : public testing::Test {
protected:
    void Start(bool combat) {
        StartMapStage(std::string(combat ? "combat 1\n" : "") + ROOM_MAP);
        SkipToLivePlay();
        ClearShots();
        ClearEnemies();
    }
    void SetUp() override {
        ResetGameGlobals();
        Start(false);
    }
    // An enemy with its feet at (x, y); only the shots run, so it stays there.
    int PlaceEnemy(int x, int y, uint8_t invincible = 0) {
        int slot = 0;
        while (slot < ENEMY_SLOTS && Enemies[slot].Active) ++slot;
        SpawnEnemy(ENEMY_KIND, DIR_RIGHT, (x >> 5) * 32, (y >> 5) * 32, 0, invincible, 0, -1, 0);
        if (slot == ENEMY_SLOTS || !Enemies[slot].Active) return -1;
        Enemies[slot].X = x;
        Enemies[slot].Y = y;
        return slot;
    }
    static constexpr int ENEMY_KIND = 4;
};

TEST_F(ShotHits, OneHitShotTakesEveryEnemyItMeetsInOneTick) {
    struct Case {
        bool combat;
        int kind;
        bool frozen;   // else killed (classic) or hurt (combat)
        int freezeTicks;
    };
    const int rate = PlayTicksPerSecond;
    const Case cases[] = {
        {false, 77, false, 0},
        {false, 1, true, 3 * rate},    // classic rules freeze for 3 s whatever the kind says
        {true, 1, true, 20 * rate},    // combat rules for the kind's seconds
        {true, 77, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "combat " << c.combat << " kind " << c.kind);
        Start(c.combat);
        const int a = PlaceEnemy(300, 200), b = PlaceEnemy(306, 200);
        const int hp = Enemies[a].Hp;
        ASSERT_GE(b, 0);
        // The beam moves a cell before it hits, the seal shot 8 pixels.
        SpawnShot(0, c.kind, 303, c.kind == 1 ? 222 : 190, DIR_UP, SHOT_OWNER_PLAYER, 0, 0);
        UpdateShots();
        EXPECT_EQ(ShotCount, 0);
        for (int e : {a, b}) {
            if (c.frozen) {
                EXPECT_EQ(Enemies[e].FreezeTimer, c.freezeTicks);
            } else if (!c.combat) {
                EXPECT_FALSE(Enemies[e].Active);
            } else {
                EXPECT_EQ(Enemies[e].Hp, hp - ShotKinds[c.kind].Damage);
            }
        }
    }
}

TEST_F(ShotHits, UnlimitedShotWithCooldownHitsEveryFifthTick) {
    Start(true);
    const int e = PlaceEnemy(300, 200);
    Enemies[e].Hp = 1000;
    SpawnShot(0, 94, 300, 190, DIR_UP, SHOT_OWNER_PLAYER, 0, 0);   // Speed 0, cooldown 4
    std::vector<int> hitTicks;
    for (int t = 0; t < 15; ++t) {
        const int before = Enemies[e].Hp;
        UpdateShots();
        if (Enemies[e].Hp != before) hitTicks.push_back(t);
    }
    EXPECT_EQ(hitTicks, (std::vector<int>{0, 5, 10}));
}

TEST_F(ShotHits, InvincibleEnemiesAndRefreezes) {
    const int guard = PlaceEnemy(300, 200, 1);
    SpawnShot(0, 77, 300, 190, DIR_UP, SHOT_OWNER_PLAYER, 0, 0);
    UpdateShots();
    EXPECT_TRUE(Enemies[guard].Active);
    EXPECT_EQ(Enemies[guard].FreezeTimer, 0);
    EXPECT_EQ(ShotCount, 0);   // the hit is still spent

    ClearEnemies();
    const int e = PlaceEnemy(300, 200);
    SpawnShot(0, 1, 300, 222, DIR_UP, SHOT_OWNER_PLAYER, 0, 0);
    UpdateShots();
    ASSERT_GE(Enemies[e].FreezeTimer, 1);
    int covered = 0;
    for (int y = 0; y < FIELD_HEIGHT; ++y)
        for (int x = 0; x < FIELD_WIDTH; ++x) covered += OccupancyGrid[y][x];
    // A second freezing shot restarts the freeze without a second footprint.
    Enemies[e].FreezeTimer = 5;
    SpawnShot(0, 1, 300, 222, DIR_UP, SHOT_OWNER_PLAYER, 0, 0);
    UpdateShots();
    EXPECT_EQ(Enemies[e].FreezeTimer, 3 * PlayTicksPerSecond);
    int after = 0;
    for (int y = 0; y < FIELD_HEIGHT; ++y)
        for (int x = 0; x < FIELD_WIDTH; ++x) after += OccupancyGrid[y][x];
    EXPECT_EQ(after, covered);
}

TEST_F(ShotHits, WhomEachOwnerHurts) {
    struct Case {
        bool combat;
        uint8_t owner;
        bool hurts;
    };
    const Case cases[] = {
        {false, SHOT_OWNER_ENEMY, true},  {false, SHOT_OWNER_PLAYER, false}, {false, SHOT_OWNER_NEUTRAL, true},
        {true, SHOT_OWNER_ENEMY, true},   {true, SHOT_OWNER_PLAYER, false},  {true, SHOT_OWNER_NEUTRAL, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "combat " << c.combat << " owner " << int(c.owner));
        Start(c.combat);
        Players[0].invincibleTicks = 0;
        const int lives = Players[0].lives, hp = PlayerHp[0];
        SpawnShot(0, 96, Players[0].x, Players[0].y - 10, DIR_UP, c.owner, c.owner == SHOT_OWNER_PLAYER ? 0 : -1, 0);
        UpdateShots();
        const bool hurt = c.combat ? PlayerHp[0] < hp : Players[0].lives < lives;
        EXPECT_EQ(hurt, c.hurts);
    }
}

TEST_F(ShotHits, HazardShotsAndTheGuardTime) {
    // Under the classic rules a running guard time keeps a hazard shot off; on a
    // combat stage it is cleared first, so only a real shield would stop it.
    for (bool combat : {false, true}) {
        SCOPED_TRACE(combat);
        Start(combat);
        Players[0].invincibleTicks = 0;
        Players[0].hazardGuardTicks = 5;
        const int lives = Players[0].lives, hp = PlayerHp[0];
        SpawnShot(0, 0, Players[0].x, Players[0].y - 10, DIR_UP, SHOT_OWNER_ENEMY, -1, 0);
        UpdateShots();
        EXPECT_EQ(combat ? PlayerHp[0] < hp : Players[0].lives < lives, combat);
    }
}

TEST_F(ShotHits, InABattleShotsSpareOnlyTheirOwnPlayer) {
    StartMapStage(ROOM_MAP, 2);
    SkipToLivePlay();
    ClearShots();
    BattleActive = 1;
    struct Case {
        uint8_t owner;
        int ownerIndex;
        bool hurts0, hurts1;
    };
    // An enemy shot's owner index is an enemy slot: it hurts both players.
    const Case cases[] = {{SHOT_OWNER_PLAYER, 0, false, true}, {SHOT_OWNER_PLAYER, 1, true, false},
                          {SHOT_OWNER_ENEMY, 1, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.owner) << " " << c.ownerIndex);
        for (int p = 0; p < 2; ++p) {
            Players[p] = Players[0];
            Players[p].invincibleTicks = 0;
            Players[p].knockedBack = 0;
            PlayerHp[p] = 100;
        }
        Players[1].x = Players[0].x;
        SpawnShot(0, 96, Players[0].x, Players[0].y - 10, DIR_UP, c.owner, c.ownerIndex, 0);
        Shots[0].HitsLeft = -1;   // one shot over both players
        UpdateShots();
        ClearShots();
        EXPECT_EQ(PlayerHp[0] < 100, c.hurts0);
        EXPECT_EQ(PlayerHp[1] < 100, c.hurts1);
    }
    BattleActive = 0;
}

// Whom a shot spares and whose colours it wears, by its owner, the player it
// meets and whether a battle round runs: only a player's shot names a player
// by its owner index (an enemy's names its slot), and only player 2's shots in
// a battle take player 2's colours.
TEST_F(ShotHits, ABattleSparesOnlyTheShootingPlayerAndColoursOnlyPlayerTwosShots) {
    struct Owner {
        const char* name;
        uint8_t owner;
        int index;
    };
    const Owner owners[] = {{"player 1", SHOT_OWNER_PLAYER, 0},     {"player 2", SHOT_OWNER_PLAYER, 1},
                            {"enemy in slot 0", SHOT_OWNER_ENEMY, 0}, {"enemy in slot 1", SHOT_OWNER_ENEMY, 1},
                            {"neutral", SHOT_OWNER_NEUTRAL, -1}};
    struct Case {
        int owner, target;
        bool battle, hit, secondColours;
    };
    const Case cases[] = {
        {0, 0, true, false, false}, {0, 1, true, true, false},  {1, 0, true, true, true},
        {1, 1, true, false, true},  {2, 0, true, true, false},  {2, 1, true, true, false},
        {3, 0, true, true, false},  {3, 1, true, true, false},  {4, 0, true, true, false},
        {4, 1, true, true, false},  {0, 0, false, false, false}, {0, 1, false, false, false},
        {1, 0, false, false, false}, {1, 1, false, false, false}, {2, 0, false, true, false},
        {2, 1, false, true, false}, {3, 0, false, true, false}, {3, 1, false, true, false},
        {4, 0, false, true, false}, {4, 1, false, true, false},
    };
    // The spark of a bullet and the sparkle of a trail, and player 2's.
    constexpr int SPARK_KIND = 96, SPARKLE_KIND = 45, SPARK = 5, SPARK_P2 = 17, SPARKLE = 22, SPARKLE_P2 = 23;
    // Player 2's pictures of the shot animations 0-14.
    const int secondAnimations[SHOT_ANIMATIONS] = {11, 11, 2, 12, 13, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    auto countEffects = [](int animation) {
        int n = 0;
        for (const EffectSlot& e : Effects) n += e.active && e.animation == animation;
        return n;
    };
    for (const Case& c : cases) {
        const Owner& o = owners[c.owner];
        SCOPED_TRACE(testing::Message() << o.name << " at player " << c.target + 1 << (c.battle ? ", battle" : ""));
        StartMapStage(ROOM_MAP, 2);
        SkipToLivePlay();
        ClearShots();
        ClearEnemies();
        BattleActive = c.battle;
        const int floorY = Players[0].y;
        for (int p = 0; p < 2; ++p) {
            Players[p].invincibleTicks = 0;
            Players[p].knockedBack = 0;
            Players[p].y = floorY;
            Players[p].x = p == c.target ? 200 : 500;
            PlayerHp[p] = 100;
        }
        const int lives = Players[c.target].lives, sparks = countEffects(SPARK), sparksP2 = countEffects(SPARK_P2);
        SpawnShot(0, SPARK_KIND, 200, floorY - 10, DIR_UP, o.owner, o.index, 0);
        UpdateShots();
        EXPECT_EQ(PlayerHp[c.target] < 100 || Players[c.target].lives < lives, c.hit);
        EXPECT_EQ(PlayerHp[1 - c.target], 100);
        EXPECT_EQ(countEffects(SPARK) - sparks, c.hit && !c.secondColours ? 1 : 0);
        EXPECT_EQ(countEffects(SPARK_P2) - sparksP2, c.hit && c.secondColours ? 1 : 0);

        // A trail in open air, and the shot's own picture.
        ClearShots();
        const int sparkles = countEffects(SPARKLE), sparklesP2 = countEffects(SPARKLE_P2);
        SpawnShot(0, SPARKLE_KIND, 350, 100, DIR_RIGHT, o.owner, o.index, 0);
        UpdateShots();
        EXPECT_EQ(countEffects(SPARKLE) - sparkles, c.secondColours ? 0 : 1);
        EXPECT_EQ(countEffects(SPARKLE_P2) - sparklesP2, c.secondColours ? 1 : 0);
        for (int a = 0; a < SHOT_ANIMATIONS; ++a) {
            ClearShots();
            SpawnShot(a, SPARKLE_KIND, 350, 100, DIR_RIGHT, o.owner, o.index, 0);
            EXPECT_EQ(Shots[0].Animation, c.secondColours ? secondAnimations[a] : a) << "animation " << a;
        }
    }
    // On an enemy even player 2's shot shows the common spark.
    ClearShots();
    BattleActive = 1;
    const int e = PlaceEnemy(300, 200);
    const int sparks = countEffects(SPARK), sparksP2 = countEffects(SPARK_P2);
    SpawnShot(0, SPARK_KIND, 300, 190, DIR_UP, SHOT_OWNER_PLAYER, 1, 0);
    UpdateShots();
    EXPECT_FALSE(Enemies[e].Active);
    EXPECT_EQ(countEffects(SPARK) - sparks, 1);
    EXPECT_EQ(countEffects(SPARK_P2) - sparksP2, 0);
    BattleActive = 0;
}

TEST_F(ShotHits, ShotsFlipSwitchesAndHoldCellsAgainstBlockMagic) {
    // A turret bullet entering the switch at column 9 flips it and ends there.
    SpawnShot(0, 0, 9 * 32 + 16, 11 * 32 + 10, DIR_DOWN, SHOT_OWNER_ENEMY, -1, 0);
    PlayTicks(8);
    EXPECT_EQ(FieldCells[12][9].tile, TILE_SWITCH1_B);
    EXPECT_EQ(ShotCount, 0);

    // A crawling ball keeps block magic out of its cell; a seal wave does not.
    const int column = (Players[0].x + 34) >> 5, row = (Players[0].y - 16) >> 5;
    SpawnShot(0, 7, column * 32 + 16, row * 32 + 16, DIR_RIGHT, SHOT_OWNER_PLAYER, 0, 0);
    CreateOrBreakBlock(0, Players[0].x, Players[0].y, 0);
    EXPECT_EQ(FieldCells[row][column].tile, TILE_EMPTY);
    ClearShots();
    SpawnShot(0, 20, column * 32 + 16, row * 32 + 16, DIR_RIGHT, SHOT_OWNER_PLAYER, 0, 0);
    CreateOrBreakBlock(0, Players[0].x, Players[0].y, 0);
    EXPECT_EQ(FieldCells[row][column].tile, TILE_MAGIC_BLOCK);
}

TEST_F(ShotHits, PoolTakesTheLowestFreeSlotAndRefusesWhenFull) {
    for (int i = 0; i < SHOT_SLOTS + 3; ++i) SpawnShot(0, 0, 100, 100, DIR_UP, SHOT_OWNER_PLAYER, 0, 0);
    EXPECT_EQ(ShotCount, SHOT_SLOTS);
    RemoveShot(7);
    RemoveShot(7);
    RemoveShot(-1);
    RemoveShot(SHOT_SLOTS);
    EXPECT_EQ(ShotCount, SHOT_SLOTS - 1);
    SpawnShot(3, 9, 50, 60, 0, SHOT_OWNER_PLAYER, 0, 0);
    EXPECT_TRUE(Shots[7].Active);
    EXPECT_EQ(Shots[7].Kind, 9);
    ClearShots();
    SpawnShot(0, SHOT_KIND_COUNT, 100, 100, 0, SHOT_OWNER_PLAYER, 0, 0);
    SpawnShot(SHOT_ANIMATIONS, 0, 100, 100, 0, SHOT_OWNER_PLAYER, 0, 0);
    EXPECT_EQ(ShotCount, 0);
}

TEST(ShotKindsTable, FollowUpsAndRowsLineUp) {
    for (int k = 0; k < SHOT_KIND_COUNT; ++k) {
        const int followUp = ShotKinds[k].FollowUpKind;
        const int expected = k == 7 || k == 8 ? 9 : k == 37 ? 38 : k == 65 || k == 66 ? 67 : k == 95 ? 97 : 255;
        EXPECT_EQ(followUp, expected) << "kind " << k;
        EXPECT_EQ(ShotKinds[k].MagicDrain, k == 32 ? 2 : 0) << "kind " << k;
        if (k == 42 || k == 47 || k == 48) {
            EXPECT_EQ(ShotKinds[k].Hits, 127);
        }
    }
    EXPECT_EQ(ShotKinds[99].Movement, SHOT_MOVE_ANGLED_FALLING);
    EXPECT_EQ(ShotKinds[86].Life, 400);
    // Shots drawn with the empty animation need a trail to be seen, and no
    // animation frame ends its shot.
    for (int k : {5, 9, 20, 45, 83, 88, 89, 90, 97}) EXPECT_EQ(ShotKinds[k].TrailOn, 1) << "kind " << k;
    for (int a = 0; a < SHOT_ANIMATIONS; ++a)
        for (int f = 0; f < SHOT_ANIM_FRAMES; ++f) {
            EXPECT_GE(ShotAnimFrames[a][f].nextFrame, 0);
            EXPECT_LT(ShotAnimFrames[a][f].nextFrame, SHOT_ANIM_FRAMES);
        }
}

// A combat stage where the seal fires shots every few ticks and block magic
// breaks bomb blocks that grow back, played back at 1 and 32 sub-steps per frame with another seed.
const char* SHOOTING_MAP =
    "combat 1\n"
    "regrowth 1\n"
    "map\n"
    "####################\n"
    "#..................#\n"
    "#..................#\n"
    "#..................#\n"
    "#..................#\n"
    "#..................#\n"
    "#..........b.......#\n"
    "#....m.....b....m..#\n"
    "#..........b.......#\n"
    "#.....b......P.....#\n"
    "#..................#\n"
    "#..................#\n"
    "#1b..b....b......b2#\n"
    "####################\n";

std::vector<uint8_t> ShootingScript(int ticks, uint32_t seed) {
    std::vector<uint8_t> script;
    uint32_t s = seed;
    while (static_cast<int>(script.size()) < ticks) {
        s = s * 1664525u + 1013904223u;
        const uint8_t held[] = {INPUT_RIGHT, INPUT_LEFT, INPUT_RIGHT | INPUT_JUMP, INPUT_JUMP, 0};
        const uint8_t b = held[(s >> 16) % 5];
        for (int i = 0; i < 12; ++i)
            script.push_back(static_cast<uint8_t>(b | (i % 3 == 0 ? INPUT_SEAL : 0) | (i == 7 ? INPUT_BLOCK : 0)));
    }
    script.resize(ticks);
    return script;
}

std::vector<uint64_t> RunShootingStage(const std::vector<uint8_t>* script1, const std::vector<uint8_t>* script2,
                                       int subSteps, uint32_t seed, int* mostShots) {
    std::vector<uint64_t> hashes;
    SeedRandom(seed);
    // The stage of the live run, as a replay file carries it: the end of each
    // playback empties the current stage.
    static StageData recorded;
    if (script1 != nullptr) {
        StartMapStage(SHOOTING_MAP, 2, GAME_SIMPLE);
        CopyCurrentStage(&recorded);
    } else {
        SetCurrentStage(recorded);
        ReplayLength = ReplayTick;
        // The settings playback puts back when it ends, as a replay of this run keeps them.
        PlaybackPlayerCountBackup = 2;
        PlaybackEquipmentBackup[0] = PlayerEquipment[0];   // as the museum keeps them
        PlaybackEquipmentBackup[1] = PlayerEquipment[1];
        PlaybackGameSpeedBackup = GameSpeed;
        PlaybackDifficultyBackup = Difficulty;
        PlaybackNightmareBackup = NightmareMode;
        GameType = GAME_REPLAY;
        PlayerCount = 2;
        ResetPlayersForStage();
        StartStage();
    }
    TransitionState = TRANSITION_NONE;
    const int ticks = script1 != nullptr ? static_cast<int>(script1->size()) : ReplayLength;
    for (int frame = 0; frame < 100000 && TransitionState == TRANSITION_NONE; frame++) {
        SubStepsPerFrame = subSteps;
        for (SubStepIndex = 0; SubStepIndex < SubStepsPerFrame; SubStepIndex++) {
            const int tick = ReplayTick;
            if (script1 != nullptr) {
                if (tick >= ticks) break;
                if (PlayFrozen == PLAY_RUNNING) {
                    PlayerInputBytes[0] = (*script1)[tick];
                    PlayerInputBytes[1] = (*script2)[tick];
                }
            }
            RunPlaySubStep();
            if (ShotCount > *mostShots) *mostShots = ShotCount;
            if (ReplayTick != tick) hashes.push_back(HashPlayState());
        }
        if (script1 != nullptr && ReplayTick >= ticks) break;
        if (PauseOpen) TogglePause();
    }
    TransitionState = TRANSITION_NONE;
    SubStepsPerFrame = 1;
    return hashes;
}

class ShotReplay : public GameGlobalsTest {};

TEST_F(ShotReplay, PlaybackWithShotsMatchesTickForTick) {
    const int ticks = 400;
    const std::vector<uint8_t> p1 = ShootingScript(ticks, 3), p2 = ShootingScript(ticks, 11);
    int mostShots = 0;
    const std::vector<uint64_t> live = RunShootingStage(&p1, &p2, 1, 1, &mostShots);
    ASSERT_EQ(static_cast<int>(live.size()), ticks);
    EXPECT_GE(mostShots, 4);
    for (int subSteps : {1, 32}) {
        SCOPED_TRACE(subSteps);
        ReplayTick = ticks;
        int unused = 0;
        const std::vector<uint64_t> back = RunShootingStage(nullptr, nullptr, subSteps, 4242 + subSteps, &unused);
        ASSERT_GE(back.size(), live.size());
        for (int t = 0; t < ticks; ++t) ASSERT_EQ(back[t], live[t]) << "tick " << t;
    }
}

}  // namespace
