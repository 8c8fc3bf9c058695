// Battle rounds: the start of a round under each rule, the medal count, the
// close for a winner with wins and streaks, the respawn at the start cell, and
// the settings screen's stage choice with and without battle stages.
#include <gtest/gtest.h>

#include <string>

#include "enemies/enemy_pool.h"
#include "enemies/generators.h"
#include "modes/battle.h"
#include "play/damage.h"
#include "play/pickups.h"
#include "play/player.h"
#include "play/run_state.h"
#include "play/status_strip.h"
#include "play_support.h"
#include "progress/saved_state.h"

namespace {

// Two players on a floor; a key, a medal and a respawning medal lie about.
const std::string BATTLE_MAP = std::string(TWO_START_FLOOR_MAP) +
                               "item 5 9 0\n"
                               "item 6 9 4\n"
                               "item 7 9 8\n";

// Each test gets a fresh two-player stage already in live play, but SetUp stops short of
// InitBattleRound. A test sets its rule and options first and then calls InitBattleRound itself,
// since that call applies them to the stage.
class BattleRound : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameGlobals();
        StartMapStage(BATTLE_MAP, 2, GAME_BATTLE);
        SkipToLivePlay();
    }
    void TearDown() override { ResetGameGlobals(); }

    int ActivePickups(int kind) {
        int n = 0;
        for (const PickupSlot& s : Pickups) n += s.active && s.kind == kind;
        return n;
    }
};

TEST_F(BattleRound, TheRuleDecidesWhichPickupsStay) {
    struct Case {
        uint8_t rule;
        bool medals, key;
    };
    for (const Case& c : {Case{BATTLE_RULE_LIFE, false, false}, Case{BATTLE_RULE_MEDAL, true, false},
                          Case{BATTLE_RULE_ESCAPE, false, true}}) {
        // The stage is built anew for each rule, because the pickups one rule takes away would
        // still be missing for the next. The framework's own SetUp and TearDown also run around
        // the loop, so both have to bear being repeated.
        SetUp();
        BattleRule = c.rule;
        InitBattleRound();
        // The map holds one medal and one respawning medal, so the medal rule leaves 2 in all and
        // the other rules leave 0.
        EXPECT_EQ(ActivePickups(PICKUP_MEDAL) + ActivePickups(PICKUP_MEDAL_RESPAWN), c.medals ? 2 : 0) << int(c.rule);
        EXPECT_EQ(ActivePickups(PICKUP_KEY), c.key ? 1 : 0) << int(c.rule);
        TearDown();
    }
}

TEST_F(BattleRound, ARoundStartsFullAndRemembersTheSkills) {
    // The skill is set before the round starts so that the backup has something to copy; the round
    // flag and the 5 medals stand for leftovers of an earlier round, which the start must clear.
    PlayerEquipment[1].skills[0] = 7;
    InfiniteMagic = 1;
    BattleRoundOver = 1;
    BattleMedals[0] = 5;
    InitBattleRound();
    EXPECT_EQ(BattleActive, 1);
    EXPECT_EQ(BattleRoundOver, 0);
    EXPECT_EQ(BattleMedals[0], 0);
    EXPECT_EQ(BattleSkillBackup[1][0], 7);
    for (int p = 0; p < 2; p++) {
        EXPECT_EQ(PlayerHp[p], (GetMaxLife(p) + 1) * 25);
        EXPECT_EQ(PlayerHpLimit[p], PlayerHp[p]);
        EXPECT_EQ(HpGaugeShown[p], HP_GAUGE_WIDTH);
        EXPECT_EQ(Players[p].magic, 99);
    }
    // Pins the formula above to real numbers: a max life of 3 gives (3 + 1) * 25 = 100.
    EXPECT_EQ(GetMaxLife(0), 3);
    EXPECT_EQ(PlayerHp[0], 100);
}

TEST_F(BattleRound, WinsAndStreaksAreCountedOncePerRound) {
    BattleRule = BATTLE_RULE_MEDAL;
    BattleMedalTarget = 1;
    InitBattleRound();
    AddBattleMedal(1);   // the first medal ends it
    EXPECT_EQ(BattleRoundOver, 1);
    EXPECT_EQ(BattleWins[1], 1);
    EXPECT_EQ(BattleStreaks[1], 1);
    EndBattleRound(0);   // decided already
    EXPECT_EQ(BattleWins[0], 0);

    // A new round lowers BattleRoundOver; without it the next EndBattleRound would be ignored like
    // the one above, and the cap at 999 would go untested.
    InitBattleRound();
    BattleWins[0] = BattleStreaks[0] = 999;
    EndBattleRound(0);
    EXPECT_EQ(BattleWins[0], 999);
    EXPECT_EQ(BattleStreaks[0], 999);
    EXPECT_EQ(BattleStreaks[1], 0);   // the loser's run of wins ends
}

TEST_F(BattleRound, UnderTheLifeRuleAKnockOutGivesTheOtherTheRound) {
    BattleRule = BATTLE_RULE_LIFE;
    InitBattleRound();
    PlayerEquipment[0].skills[1] = 255;   // the escape key's emptying, put back at the end
    // Invincibility left from the start would let the hit pass without effect.
    Players[0].invincibleTicks = 0;
    DamagePlayer(0, 50000, DAMAGE_LAUNCH);
    EXPECT_EQ(PlayerHp[0], 0);
    EXPECT_EQ(BattleRoundOver, 1);
    EXPECT_EQ(BattleWins[1], 1);
    // The 255 was written after InitBattleRound had taken its copy, so a match here shows that
    // closing the round wrote the copy back.
    EXPECT_EQ(PlayerEquipment[0].skills[1], BattleSkillBackup[0][1]);
}

TEST_F(BattleRound, ARespawnComesBackAtTheStartCell) {
    BattleRule = BATTLE_RULE_MEDAL;
    InitBattleRound();
    BattleMedals[1] = 7;
    // Position, lives and life are all spoiled first, so the values checked below can only come
    // from the respawn.
    Players[1].x = 300;
    Players[1].y = 100;
    Players[1].lives = 0;
    PlayerHp[1] = 0;
    RespawnBattlePlayer(1);
    const PlayerState& p = Players[1];
    // Cells are 32 px wide: + 16 is the middle of the column and + 31 the lowest pixel row of the
    // cell. Column 5, for example, gives x = 176.
    EXPECT_EQ(p.x, CurrentStageHeader.startX[1] * 32 + 16);
    EXPECT_EQ(p.y, CurrentStageHeader.startY[1] * 32 + 31);
    EXPECT_EQ(p.action, ACT_WALK);
    EXPECT_EQ(p.invincibleTicks, 120);
    EXPECT_EQ(p.lives, GetMaxLife(1));
    EXPECT_EQ(p.magic, GetMaxMagic(1) / 5);
    EXPECT_EQ(PlayerHp[1], PlayerHpLimit[1]);
    EXPECT_EQ(BattleMedals[1], 3);
}

// A battle places its stage's enemies by its own enemy level instead of the
// difficulty, both read as signed bytes: level 0 still places the level-0
// enemies and a placement of 200 (-56) comes at every level from 0 on; the
// generators keep to the difficulty.
TEST(BattleEnemyLevel, PlacementsCompareAsSignedBytes) {
    ResetGameGlobals();
    EnsurePlayKit();
    // As signed bytes 128, 200 and 255 read -128, -56 and -1, while 127 is the highest minimum
    // there is.
    const int minimums[] = {0, 1, 2, 127, 128, 200, 255};
    std::string map = TWO_START_FLOOR_MAP;
    // Enemy i goes to column i + 1, so its column later tells which minimum was placed.
    for (int i = 0; i < 7; i++) map += "enemy " + std::to_string(i + 1) + " 5 8 1 " + std::to_string(minimums[i]) + "\n";
    map += "generator 12 3 0 1 0 8 1 100 255 0\n";
    struct Case {
        uint8_t battle, level, difficulty;
        const char* placed;   // by minimum 0, 1, 2, 127, 128, 200, 255
        bool generator;
    };
    // An enemy is placed when its minimum is not above the level, both signed. Level 1 takes 0, 1
    // and the three negative ones, "xx..xxx"; level 200 is -56 and takes only 128 and 200,
    // "....xx.". In the last two rows no battle is on, so the difficulty decides and the battle
    // level of 200 counts for nothing.
    const Case cases[] = {
        {1, 0, 2, "x...xxx", true},   {1, 1, 0, "xx..xxx", false}, {1, 2, 0, "xxx.xxx", false},
        {1, 127, 0, "xxxxxxx", false}, {1, 200, 0, "....xx.", false}, {1, 255, 1, "....xxx", true},
        {0, 0, 1, "xx..xxx", true},   {0, 200, 0, "x...xxx", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "battle " << int(c.battle) << " level " << int(c.level) << " difficulty "
                                        << int(c.difficulty));
        // These must be set before StartMapStage, which places the enemies as it builds the stage.
        BattleActive = c.battle;
        BattleEnemyLevel = c.level;
        Difficulty = c.difficulty;
        StartMapStage(map, 2, c.battle ? GAME_BATTLE : GAME_SIMPLE);
        std::string placed = ".......";
        // X >> 5 turns pixels into a column; the bounds of 1 to 7 keep the index inside the seven
        // characters.
        for (const EnemySlot& e : Enemies)
            if (e.Active == 1 && (e.X >> 5) >= 1 && (e.X >> 5) <= 7) placed[(e.X >> 5) - 1] = 'x';
        EXPECT_EQ(placed, c.placed);
        bool generator = false;
        for (const GeneratorSlot& g : Generators) generator = generator || g.Active == 1;
        EXPECT_EQ(generator, c.generator);
    }
    ResetGameGlobals();
}

TEST(BattleStageChoice, TheStageRowWrapsThroughTheRandomEntry) {
    ResetGameGlobals();
    struct Step {
        int32_t count, from, dir, to;
        uint8_t random;
    };
    // Entries 0 to count - 1 are stages and the entry equal to count is the random one. Direction
    // 0 steps forward and 1 back: with 3 stages, 2 goes on to 3 (random), 3 wraps to 0, and 0
    // steps back to 3.
    const Step steps[] = {
        {0, 0, 0, 0, 1}, {0, 0, 1, 0, 1},   // no battle stages: always the random entry
        {3, 2, 0, 3, 1}, {3, 3, 0, 0, 0}, {3, 0, 1, 3, 1}, {3, 1, 1, 0, 0},
    };
    for (const Step& s : steps) {
        BattleStageCount = s.count;
        BattleStageChoice = s.from;
        CycleBattleStage(s.dir);
        EXPECT_EQ(BattleStageChoice, s.to) << s.count << " " << s.from << " " << s.dir;
        EXPECT_EQ(BattleRandomStage, s.random) << s.count << " " << s.from << " " << s.dir;
    }
    // With no stages there is no valid index to draw, and the pick falls back to 0.
    BattleStageCount = 0;
    EXPECT_EQ(PickRandomBattleStage(), 0);
    BattleStageCount = 3;
    // The draws check only the range, not that every stage turns up.
    for (int i = 0; i < 20; i++) {
        const int32_t pick = PickRandomBattleStage();
        EXPECT_GE(pick, 0);
        EXPECT_LT(pick, 3);
    }
    BattleSettingsRow = BATTLE_ROW_STAGE;
    MoveBattleMainRow(1);
    EXPECT_EQ(BattleSettingsRow, BATTLE_ROW_START);
    MoveBattleMainRow(0);
    EXPECT_EQ(BattleSettingsRow, BATTLE_ROW_STAGE);
    ResetGameGlobals();
}

}  // namespace
