// Generators: their cycle of counting, flicker and spawning, the direction of
// spawns left to the target player, rare spawns, and their fall to shots.
#include <vector>

#include "enemies/enemy_pool.h"
#include "enemies/generators.h"
#include "enemies/shots.h"
#include "play_support.h"
#include "progress/saved_state.h"
#include "shell/sound.h"

namespace {

// Fourteen rows of twenty cells, with the only solid row at index 12, so the generators placed at
// rows 3, 5 and 6 hang in open cells. The text begins with its own "map" line, which is why stage
// lines such as "generator ..." can simply be put in front of it.
const char* FLOOR_MAP =
    "map\n"
    "....................\n....................\n....................\n....................\n"
    "....................\n....................\n....................\n....................\n"
    "....................\n....................\n....................\n"
    "1...................\n"
    "####################\n"
    "....................\n";

// A stage of the floor map with one generator line (column row look minDifficulty
// invincible kind direction interval lifetime enemyInvincible).
void StartWithGenerator(const std::string& generator, int difficulty = 0, bool combat = false) {
    // Set before the stage is built, because a placement whose minDifficulty is above Difficulty
    // leaves its slot inactive.
    Difficulty = static_cast<uint8_t>(difficulty);
    StartMapStage(std::string(combat ? "combat 1\n" : "") + "generator " + generator + "\n" + FLOOR_MAP);
    SkipToLivePlay();
}

bool SoundRequested(int slot) {
    return SoundRequests[slot].pending != 0;
}

void ClearSounds() {
    // Replaces whole entries, so a request left pending by an earlier shot cannot satisfy the next
    // check.
    for (SoundRequest& r : SoundRequests) r = SoundRequest{};
}

class GeneratorTest : public GameGlobalsTest {};

TEST_F(GeneratorTest, EachIntervalCodeFlickersForItsLastFiftyCountsAndSpawnsOnTheTickAfter) {
    // Indexed by the interval code of the generator line: code 0 waits 320 ticks, code 4 waits 80.
    const int intervals[5] = {320, 240, 160, 120, 80};
    for (int code = 0; code < 5; ++code) {
        SCOPED_TRACE(code);
        StartWithGenerator("10 5 1 0 0 20 0 " + std::to_string(code) + " 0 0");
        ASSERT_EQ(Generators[0].Active, 1);
        const int interval = intervals[code];
        EXPECT_EQ(Generators[0].SpawnInterval, interval);
        EXPECT_EQ(Generators[0].Animation, 2);
        int flickerFrom = -1, spawnTick = -1;
        // Two full cycles of interval + 1 ticks each. With code 4 the spawns fall on ticks 81 and
        // 162, and 162 is also the last tick run, so the checks after the loop see the state right
        // after the second spawn.
        for (int tick = 1; tick <= 2 * interval + 2; ++tick) {
            UpdateGenerators();
            // Keeps the timer's value, not the tick, at the first change to animation 3. For an
            // interval of 80 that value must be 30.
            if (flickerFrom < 0 && Generators[0].Animation == 3) flickerFrom = Generators[0].SpawnTimer;
            if (spawnTick < 0 && EnemyCount == 1) spawnTick = tick;
        }
        EXPECT_EQ(flickerFrom, interval - 50);
        EXPECT_EQ(spawnTick, interval + 1);
        EXPECT_EQ(EnemyCount, 2);            // and again one cycle later
        EXPECT_EQ(Generators[0].SpawnTimer, 0);
        EXPECT_EQ(Generators[0].Animation, 2);   // back to idle with the spawn
        // Lifetime code 0 in the generator line becomes 160 in the spawned enemy.
        EXPECT_EQ(Enemies[0].Lifetime, 160);
    }
}

TEST_F(GeneratorTest, NothingCountsWhilePlayIsFrozen) {
    StartWithGenerator("10 5 0 0 0 20 0 4 0 0");
    PlayFrozen = PLAY_STOPPED;
    // With interval code 4, 200 running ticks would have spawned twice, so a zero timer and no
    // enemies show that the freeze stops the count itself and not just the spawn.
    for (int i = 0; i < 200; ++i) UpdateGenerators();
    EXPECT_EQ(Generators[0].SpawnTimer, 0);
    EXPECT_EQ(EnemyCount, 0);
}

TEST_F(GeneratorTest, ADirectionLeftToThePlayerFollowsTheKindsAllowedDirections) {
    // Each case gives an enemy kind, a player position and the direction expected. For kind 20 at
    // (100, 170) the player is 236 pixels left and 6 up, so the horizontal distance wins; at (330,
    // 300) it is 6 left and 124 down, so the vertical one does.
    struct Case {
        int kind;
        int playerX, playerY;
        int direction;
    };
    // The generator's cell is (10, 5): its centre is (336, 176).
    const Case cases[] = {
        {8, 336, 300, DIR_RIGHT},   // a left/right walker: right at the centre x
        {8, 335, 300, DIR_LEFT},
        {16, 100, 176, DIR_DOWN},   // an up/down patroller: down at the centre y
        {16, 100, 175, DIR_UP},
        {20, 100, 170, DIR_LEFT},   // all four: the longer way, a tie horizontal
        {20, 330, 300, DIR_DOWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " at " << c.playerX << "," << c.playerY);
        StartWithGenerator("10 5 0 0 0 " + std::to_string(c.kind) + " 255 4 0 0");
        // Direction 255 in the stage line is held as -1, the mark for a direction chosen from the
        // player's position when the enemy spawns.
        EXPECT_EQ(Generators[0].EnemyDirection, -1);
        Players[0].x = c.playerX;
        Players[0].y = c.playerY;
        // A timer already at the interval makes the very next update the spawning one. The
        // player's position is set just before it, with no play tick between that could move the
        // player.
        Generators[0].SpawnTimer = Generators[0].SpawnInterval;
        UpdateGenerators();
        ASSERT_EQ(EnemyCount, 1);
        EXPECT_EQ(Enemies[0].Direction, c.direction);
    }
}

TEST_F(GeneratorTest, OnlyARareGeneratorsThirdSpawnIsRare) {
    // The list holds the expected Rare value of five spawns in order, so it shows that the fourth
    // and fifth are ordinary again as well as that the third is rare.
    struct Case {
        int kind;
        std::vector<int> rare;
    };
    const Case cases[] = {
        {8, {0, 0, 1, 0, 0}},
        {20, {0, 0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        StartWithGenerator("10 5 0 0 0 " + std::to_string(c.kind) + " 1 4 4 0");
        // The generator line has no field for this, so the flag is set on the slot after the stage
        // has started.
        Generators[0].Rare = 1;
        // One below 9999, so the single rare spawn among the five must bring the counter to
        // exactly that.
        RareMonstersSeen = 9998;
        std::vector<int> rare;
        for (int spawn = 0; spawn < 5; ++spawn) {
            Generators[0].SpawnTimer = Generators[0].SpawnInterval;
            const int before = EnemyCount;
            UpdateGenerators();
            ASSERT_EQ(EnemyCount, before + 1);
            // An enemy whose remaining lifetime still equals its full lifetime has just spawned.
            // The loop after this one overwrites LifetimeLeft in every slot, so each pass adds one
            // entry, for the new enemy alone.
            for (const EnemySlot& e : Enemies)
                if (e.Active && e.LifetimeLeft == e.Lifetime) rare.push_back(e.Rare);
            for (EnemySlot& e : Enemies) e.LifetimeLeft = 1000;   // only the newest counts next time
        }
        EXPECT_EQ(rare, c.rare);
        EXPECT_EQ(RareMonstersSeen, 9999);
    }
}

TEST_F(GeneratorTest, AKindThatCannotBeRareNeverIsAndPlaybackCountsNoRareMonster) {
    // Looks up the first ordinary kind that cannot be rare rather than fixing a number, so the
    // test survives changes to the kind table. The loop ends as soon as one is found.
    int noRare = -1;
    for (int k = 0; k < ENEMY_KIND_COUNT && noRare < 0; ++k)
        if (EnemyKinds[k].CanBeRare == 0 && EnemyKinds[k].Boss == 0) noRare = k;
    // Stops here when the table has no such kind, before -1 could go into the generator line.
    ASSERT_GE(noRare, 0);
    StartWithGenerator("10 5 0 0 0 " + std::to_string(noRare) + " 1 4 4 0");
    Generators[0].Rare = 1;
    // Three spawns, because the third is the one that a rare generator would make rare.
    for (int spawn = 0; spawn < 3; ++spawn) {
        Generators[0].SpawnTimer = Generators[0].SpawnInterval;
        UpdateGenerators();
    }
    for (const EnemySlot& e : Enemies) EXPECT_EQ(e.Rare, 0);

    StartWithGenerator("10 5 0 0 0 8 1 4 4 0");
    GameType = GAME_REPLAY;
    Generators[0].Rare = 1;
    // Two spawns are taken as done, so the single update below makes the third. In a replay that
    // enemy is still rare, but RareMonstersSeen must stay at 5.
    Generators[0].SpawnCount = 2;
    Generators[0].SpawnTimer = Generators[0].SpawnInterval;
    RareMonstersSeen = 5;
    UpdateGenerators();
    EXPECT_EQ(RareMonstersSeen, 5);
    EXPECT_EQ(Enemies[0].Rare, 1);
}

TEST_F(GeneratorTest, PlacementsAboveTheDifficultyAndBeyondSixteenSlotsPlaceNothing) {
    StartWithGenerator("3 3 0 1 0 20 0 0 0 0", 0);
    EXPECT_EQ(Generators[0].Active, 0);
    StartWithGenerator("3 3 0 1 0 20 0 0 0 0", 1);
    EXPECT_EQ(Generators[0].Active, 1);
    // The hits a generator takes follow the difficulty: 1 + 2 = 3 here.
    EXPECT_EQ(Generators[0].HitsLeft, 3);
    EXPECT_EQ(Generators[0].Hp, 28);
    // These come on top of the generator already placed by the stage. Active is 0 or 1, so the sum
    // below counts occupied slots and must end at GENERATOR_SLOTS.
    for (int i = 0; i < STAGE_GENERATOR_SLOTS; ++i) CreateGenerator(0, 0, 0);
    int active = 0;
    for (const GeneratorSlot& g : Generators) active += g.Active;
    EXPECT_EQ(active, GENERATOR_SLOTS);
}

TEST_F(GeneratorTest, ShotsDestroyItUnderEitherRulesButNotWhenItIsInvincibleOrTheShotFreezes) {
    struct Case {
        int difficulty;
        bool combat;
        int invincible;
        int shotKind;
        int shotsToDestroy;   // 0: never
    };
    const Case cases[] = {
        {2, false, 0, 77, 4},   // classic very hard: Difficulty + 2 shots
        {0, false, 0, 77, 2},
        {2, true, 0, 77, 0},    // combat: by damage, below
        {0, false, 1, 77, 0},   // invincible
        {0, false, 0, 1, 0},    // a freezing shot
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " combat " << c.combat << " invincible "
                                        << c.invincible << " kind " << c.shotKind);
        // Column 9 has its centre at x = 9 * 32 + 16 = 304, the x at which the shots below are
        // fired upwards.
        StartWithGenerator("9 6 0 0 " + std::to_string(c.invincible) + " 20 0 0 0 0", c.difficulty, c.combat);
        const int hpBefore = Generators[0].Hp;
        int shots = 0;
        // The limit of eight shots ends the loop for a generator that cannot be destroyed.
        while (Generators[0].Active == 1 && shots < 8) {
            // Cleared before each shot, so the sounds checked afterwards belong to the last shot
            // alone.
            ClearSounds();
            // The beam moves a cell before it hits, the seal shot 8 pixels.
            SpawnShot(0, c.shotKind, 304, c.shotKind == 1 ? 240 : 216, DIR_UP, SHOT_OWNER_PLAYER, 0, 0);
            UpdateShots();
            // Takes away whatever is left of this shot, so that each pass tests exactly one.
            ClearShots();
            ++shots;
            if (c.invincible == 1 || c.shotKind == 1) {
                EXPECT_TRUE(SoundRequested(SOUND_SE_PRIZE));
            }
        }
        if (c.shotsToDestroy > 0) {
            EXPECT_EQ(shots, c.shotsToDestroy);
            EXPECT_TRUE(SoundRequested(SOUND_SE_DEATH));
        } else if (c.combat) {
            EXPECT_EQ(hpBefore, 32);
            const int damage = ShotKinds[c.shotKind].Damage;
            // Also keeps the divisions below from dividing by zero.
            ASSERT_GT(damage, 0);
            // Hit points divided by damage, rounded up and limited to the eight shots of the loop.
            // Damage 10 gives (32 + 9) / 10 = 4 shots; damage 3 gives 34 / 3 = 11, counted as 8.
            EXPECT_EQ(shots, damage >= 32 ? 1 : (32 + damage - 1) / damage > 8 ? 8 : (32 + damage - 1) / damage);
        } else {
            EXPECT_EQ(Generators[0].Active, 1);
            // Shots that do no harm must leave the count untouched, so at difficulty 0 it is still
            // 2.
            EXPECT_EQ(Generators[0].HitsLeft, c.difficulty + 2);
        }
    }
}

TEST_F(GeneratorTest, CombatDamageTakesHitPointsAndLeavesTheSpawnedEnemies) {
    StartWithGenerator("9 6 0 0 0 20 0 4 0 0", 2, true);
    EXPECT_EQ(Generators[0].Hp, 32);
    Generators[0].SpawnTimer = Generators[0].SpawnInterval;
    UpdateGenerators();
    ASSERT_EQ(EnemyCount, 1);
    // One point short of the 32, so the generator has to survive with 1.
    DamageGenerator(0, 31);
    EXPECT_EQ(Generators[0].Active, 1);
    EXPECT_EQ(Generators[0].Hp, 1);
    DamageGenerator(0, 1);
    EXPECT_EQ(Generators[0].Active, 0);
    // The enemy it spawned outlives its generator.
    EXPECT_EQ(EnemyCount, 1);
    DestroyGenerator(0);   // nothing on a free slot
    // Damage to a free slot must be ignored; taking it off would leave -5 instead of 0.
    DamageGenerator(0, 5);
    EXPECT_EQ(Generators[0].Hp, 0);
}

}  // namespace
