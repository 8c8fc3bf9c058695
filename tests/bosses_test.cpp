// The boss hit rules and the mirror, crawler and phase bosses, driven through
// the enemy tick (and the shot walk where a shot must land), and a recorded
// fight with each of the three that plays back the same at one and thirty-two
// sub-steps per frame and with another seed.
#include <climits>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "enemies/bosses.h"
#include "enemies/enemy_pool.h"
#include "enemies/shots.h"
#include "frontend/game_settings.h"
#include "modes/survival.h"
#include "play/block_magic.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/run_state.h"
#include "play_support.h"
#include "progress/saved_state.h"
#include "shell/sound.h"

namespace {

// The tests start a walled room, put bosses straight into enemy slots, overwrite the state, timer
// or HP a case needs, and then step the game by hand. A hit goes in through HitBossEnemy,
// StunMirrorBoss, a block spell or a player shot, and the results are read back from the global
// slots, scores and sound requests. StartRoom has to come before the spawns and before a player is
// placed. Outside the shot test and the recorded fights only the enemy tick is run, so fired shots
// keep their slots and can be counted long afterwards. The last test instead hashes whole frames
// of scripted play and compares them with a playback.
constexpr int CRAWLER_BOSS = 49, CASTER_BOSS = 50, RIVAL = 51, MIRROR = 52, PHASE_BOSS = 53;

// Twelve rows of twenty columns. The users of this map append two full rows of wall, which gives
// fourteen rows with the floor starting at row 12.
const std::vector<const char*> OPEN = {
    "####################", "#..................#", "#..................#", "#..................#",
    "#..................#", "#..................#", "#..................#", "#..................#",
    "#..................#", "#..................#", "#..................#", "#1.................#",
};

// Builds the map text, starts it as a stage and skips ahead to live play. The difficulty,
// nightmare flag and HP are set last, so they hold whatever the stage start put there. Any nonzero
// combat value selects the combat rules.
void StartRoom(int combat, const std::vector<const char*>& rows = OPEN) {
    std::string map = combat ? "combat 1\nmap\n" : "map\n";
    for (const char* row : rows) map += std::string(row) + "\n";
    map += "####################\n####################\n";
    StartMapStage(map);
    SkipToLivePlay();
    NightmareMode = 0;
    Difficulty = 0;
    PlayerHp[0] = PlayerHp[1] = 100;
}

// Looks up the first slot that is not active before spawning and returns it, which relies on
// SpawnEnemy filling the lowest free slot. With a full pool the result is ENEMY_SLOTS, which must
// not be used as an index. Column and row are cells of 32 pixels.
int Spawn(int kind, int direction, int column, int row, uint8_t marked = 0) {
    int slot = 0;
    while (slot < ENEMY_SLOTS && Enemies[slot].Active == 1) ++slot;
    SpawnEnemy(kind, direction, column * 32, row * 32, 0, 0, marked, -1, 0);
    return slot;
}

// A player far from everything, so nothing the tests watch depends on it.
void PutPlayer(int x, int y) {
    Players[0].x = x;
    Players[0].y = y;
}

// Returns a fresh map, so indexing it with a kind that has no live shot yields 0 rather than an
// error.
std::map<int, int> ShotKindCounts() {
    std::map<int, int> n;
    for (const ShotSlot& s : Shots)
        if (s.Active) ++n[s.Kind];
    return n;
}

// Lists the directions in slot order, not sorted. Tests that compare a whole list or look at the
// second entry therefore also depend on the order in which a volley fills the slots.
std::vector<int> ShotDirections(int kind) {
    std::vector<int> v;
    for (const ShotSlot& s : Shots)
        if (s.Active && s.Kind == kind) v.push_back(s.Direction);
    return v;
}

// Drops requests left by the room start or by an earlier case, so that a sound found pending
// afterwards comes from the hit under test.
void ClearSounds() { std::memset(SoundRequests, 0, sizeof SoundRequests); }
bool Heard(int slot) { return SoundRequests[slot].pending == 1; }

// ---- The hit rules ------------------------------------------------------------------

class BossHits : public GameGlobalsTest {};

// Runs a table of single hits with no enemy tick in between, so the state and timer seen are
// exactly what the hit left. A nonzero freeze replaces the damage: 200 HP hit with damage 20 and
// freeze 3 ends at 197, not 180. HP stops at 0, as 15 minus 20 shows.
TEST_F(BossHits, EachCategoryTakesItsOwnRuleWithFreezeSecondsAsTheHitValue) {
    struct Case {
        int kind, state, timer, hp, damage, freeze;
        int hpAfter, stateAfter, timerAfter;
        bool damageSound;
    };
    const Case cases[] = {
        {CRAWLER_BOSS, 0, 7, 200, 20, 0, 180, 99, 0, true},     // hurt
        {CRAWLER_BOSS, 0, 7, 200, 20, 3, 197, 99, 0, true},     // a freezing shot hits with its seconds
        {CRAWLER_BOSS, 1, 7, 200, 20, 0, 180, 1, 7, true},      // charging: no flinch
        {CRAWLER_BOSS, 4, 7, 200, 20, 0, 180, 4, 7, true},
        {CRAWLER_BOSS, 2, 7, 15, 20, 0, 0, 100, 0, true},       // defeat
        {CRAWLER_BOSS, 100, 30, 0, 20, 0, 0, 100, 30, true},    // the defeat runs on
        {CASTER_BOSS, 0, 7, 300, 20, 0, 280, 99, 0, true},
        {CASTER_BOSS, 98, 7, 300, 20, 0, 280, 98, 7, true},
        {CASTER_BOSS, 100, 30, 0, 20, 0, 0, 100, 0, true},      // every hit restarts its defeat
        {PHASE_BOSS, 2, 7, 1000, 20, 0, 980, 2, 7, true},
        {PHASE_BOSS, 3, 7, 1000, 10, 5, 995, 3, 7, true},
        {PHASE_BOSS, 1, 7, 15, 20, 0, 0, 4, 0, true},
        {PHASE_BOSS, 4, 50, 0, 20, 0, 0, 4, 0, true},           // a hit in the defeat restarts it
        {MIRROR, 0, 7, 400, 20, 0, 400, 1, 0, false},           // a stun, never damage
        {MIRROR, 3, 7, 400, 20, 0, 400, 3, 7, false},           // broken: refused
        {8, 0, 7, 20, 20, 0, 20, 0, 7, false},                  // no boss: nothing
    };
    StartRoom(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " state " << c.state << " freeze " << c.freeze);
        // One room serves all the cases, so the previous boss is removed before the next one is
        // spawned.
        ClearEnemies();
        const int slot = Spawn(c.kind, DIR_RIGHT, 5, 5);
        EnemySlot& e = Enemies[slot];
        // Overwriting the spawn values makes each case independent of the HP and state a kind
        // starts with. The nonzero timers in the table let a reset to 0 be told from a timer left
        // alone.
        e.AiState = c.state;
        e.StateTimer = c.timer;
        e.Hp = c.hp;
        ClearSounds();
        HitBossEnemy(slot, static_cast<int8_t>(c.damage), 1, static_cast<uint8_t>(c.freeze), 0);
        EXPECT_EQ(e.Hp, c.hpAfter);
        EXPECT_EQ(e.AiState, c.stateAfter);
        EXPECT_EQ(e.StateTimer, c.timerAfter);
        EXPECT_EQ(Heard(SOUND_SE_DAMAGE), c.damageSound);
    }
}

// The same state can give different results by stage rule and by the hurts flag. In RIVAL_FLAME on
// a combat stage a plain hit of 20 is blocked at no cost, while one with hurts set takes 400 to
// 380 and knocks her up with fall speed -4. In RIVAL_DOWN a freeze costs 10 on a combat stage but
// 5 on a classic one.
TEST_F(BossHits, TheRivalBlocksParriesIsKnockedAndFlooredByRulesStateAndShot) {
    struct Case {
        int combat, state, hp, damage, freeze, hurts;
        int hpAfter, stateAfter, fallSpeed;
        bool prize;
    };
    const Case cases[] = {
        {1, RIVAL_WALK, 400, 20, 0, 0, 400, RIVAL_WALK, 0, true},         // her guard holds
        {1, RIVAL_FLAME, 0, 20, 0, 0, 0, RIVAL_DOWN, 0, true},            // ...but floors her at 0
        {1, RIVAL_FLAME, 400, 20, 0, 1, 380, RIVAL_KNOCKED, -4, false},   // a shot that hurts her
        {1, RIVAL_DOWN, 400, 20, 3, 0, 390, RIVAL_DOWN, 0, false},        // exposed: a freeze deals 10
        {1, RIVAL_BROKEN, 400, 20, 0, 0, 380, RIVAL_KNOCKED, -4, false},
        {0, RIVAL_WALK, 400, 20, 0, 0, 400, RIVAL_PARRY, 0, false},       // parry, no damage
        {0, RIVAL_PARRY, 400, 20, 0, 0, 400, RIVAL_PARRY, 0, false},
        {0, RIVAL_WARP_BLAST, 400, 20, 0, 0, 400, RIVAL_WARP_BLAST, 0, false},
        {0, RIVAL_FLAME, 400, 20, 3, 0, 390, RIVAL_KNOCKED, -4, false},   // a freeze deals 10
        {0, RIVAL_DOWN, 400, 20, 3, 0, 395, RIVAL_DOWN, 0, false},        // down on a classic stage: 5
        {0, RIVAL_DOWN, 3, 20, 0, 0, 0, RIVAL_DOWN, 0, false},            // never below 0
        {0, RIVAL_KNOCKED, 400, 20, 3, 1, 400, RIVAL_KNOCKED, -4, false}, // knocked: a freeze deals 0
        {0, RIVAL_KNOCKED, 400, 20, 0, 0, 380, RIVAL_KNOCKED, 0, false},  // no re-knock
        {0, RIVAL_SWORD, 15, 20, 0, 0, 0, RIVAL_KNOCKED, -4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "combat " << c.combat << " state " << c.state << " freeze " << c.freeze
                                        << " hurts " << c.hurts);
        // The combat rule belongs to the stage, so each case starts its own room instead of only
        // clearing the enemies.
        StartRoom(c.combat);
        const int slot = Spawn(RIVAL, DIR_RIGHT, 5, 5);
        EnemySlot& e = Enemies[slot];
        e.AiState = c.state;
        // The timer of 9 here and the frame of 2 below are nonzero on purpose: a knock must set
        // both back to 0, and that would not show if they started there.
        e.StateTimer = 9;
        e.Hp = c.hp;
        e.Frame = 2;
        ClearSounds();
        HitBossEnemy(slot, static_cast<int8_t>(c.damage), 0, static_cast<uint8_t>(c.freeze),
                     static_cast<uint8_t>(c.hurts));
        EXPECT_EQ(e.Hp, c.hpAfter);
        EXPECT_EQ(e.AiState, c.stateAfter);
        EXPECT_EQ(e.FallSpeed, c.fallSpeed);
        EXPECT_EQ(Heard(SOUND_SE_PRIZE), c.prize);
        if (c.fallSpeed == -4) {
            EXPECT_EQ(e.StateTimer, 0);
            EXPECT_EQ(e.Frame, 0);
        }
        // The defeat voice is expected only when this hit takes the HP from above 0 to 0. The case
        // that starts at 0 HP is left out by the second condition.
        if (c.hpAfter == 0 && c.hp > 0) {
            EXPECT_TRUE(Heard(SOUND_VO_QUEEN_DEATH));
        }
    }
}

// In survival play the value that would have been taken from the HP is added to the score. A
// freeze counts by its seconds here too: damage 20 with freeze 3 scores 3.
TEST_F(BossHits, SurvivalPlayScoresEachHitAndAMirrorStunInsteadOfTakingHp) {
    struct Case {
        int kind, state, damage, freeze, score;
    };
    const Case cases[] = {
        {CRAWLER_BOSS, 0, 20, 0, 20}, {CASTER_BOSS, 0, 20, 3, 3}, {PHASE_BOSS, 0, 12, 0, 12},
        {RIVAL, RIVAL_FLAME, 20, 0, 20}, {MIRROR, 0, 20, 0, 20},
    };
    StartRoom(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ClearEnemies();
        SurvivalActive = 1;
        SurvivalScore = 100;
        const int slot = Spawn(c.kind, DIR_RIGHT, 5, 5);
        EnemySlot& e = Enemies[slot];
        e.AiState = c.state;
        e.Hp = 10;   // a hit that would defeat it
        // Clears the earlier popups so that EffectCount reflects this hit alone.
        ResetEffectsForStage();
        HitBossEnemy(slot, static_cast<int8_t>(c.damage), 0, static_cast<uint8_t>(c.freeze), 0);
        EXPECT_EQ(SurvivalScore, 100 + c.score);
        EXPECT_EQ(e.Hp, 10);
        EXPECT_NE(e.AiState, 100);
        // The phase boss uses state 4 for its defeat, where the crawler and caster bosses use 100.
        // For the other kinds the comparison is with -1, a value that none of them takes here.
        EXPECT_NE(e.AiState, c.kind == PHASE_BOSS ? 4 : -1);
        // The points pop up where the popups have a picture (fives up to 40).
        EXPECT_EQ(EffectCount, c.score % 5 == 0 ? 1 : 0);
    }
}

// Checks the path from a player shot to the boss rule. The losses match the direct hits: 10 for
// the arrow, and 3 for the wave because its freeze seconds stand in for damage.
TEST_F(BossHits, PlayerShotsReachTheBossRuleAndTheBossStepRunsWhileFrozen) {
    struct Case {
        int kind, shotKind, hpLoss, stateAfter;
    };
    // 6: the classic arrow (10 damage); 20: the classic seal wave (freezes 3 s).
    const Case cases[] = {
        {CRAWLER_BOSS, 6, 10, 99}, {CRAWLER_BOSS, 20, 3, 99}, {PHASE_BOSS, 6, 10, 0}, {PHASE_BOSS, 20, 3, 0},
        {MIRROR, 6, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " hit by " << c.shotKind);
        StartRoom(0);
        // The point lies in column 18, next to the right wall, and 383 is the last pixel row above
        // the floor, which starts at 12 * 32 = 384.
        PutPlayer(600, 383);
        const int slot = Spawn(c.kind, DIR_RIGHT, 8, 5);
        EnemySlot& e = Enemies[slot];
        const int hp = e.Hp;
        // The shot is created on top of the boss, so a single shot walk lands it. No enemy tick
        // follows, so the state read below is the one set by the hit.
        SpawnShot(0, c.shotKind, e.X, e.Y - 10, DIR_RIGHT, SHOT_OWNER_PLAYER, 0, 0);
        UpdateShots();
        EXPECT_EQ(e.Hp, hp - c.hpLoss);
        EXPECT_EQ(e.AiState, c.stateAfter);
        EXPECT_EQ(e.FreezeTimer, 0);   // bosses are never sealed
    }
    // The mirror and phase bosses tick while frozen; the crawler boss, an
    // ordinary category routine, waits.
    StartRoom(0);
    PutPlayer(600, 383);
    const int crawler = Spawn(CRAWLER_BOSS, DIR_RIGHT, 2, 2);
    const int phase = Spawn(PHASE_BOSS, DIR_RIGHT, 8, 5);
    // A freeze of 100 outlasts the five ticks below, so neither boss thaws during the check.
    Enemies[crawler].FreezeTimer = Enemies[phase].FreezeTimer = 100;
    for (int t = 0; t < 5; ++t) UpdateEnemies();
    EXPECT_EQ(Enemies[crawler].AiCounter, 0);
    EXPECT_EQ(Enemies[phase].StateTimer, 5);
}

// ---- The mirror boss ----------------------------------------------------------------

class MirrorBoss : public GameGlobalsTest {};

// Each stun is counted on the tick after it, and the third one breaks the mirror instead of
// sending it to recovery. The cross of four shots appears only on combat stages and turns by 30
// degrees per stun: 0, 90, 180, 270, then 30, 120, 210, 300, then 60, 150, 240, 330.
TEST_F(MirrorBoss, ThreeStunsTurnTheCrossFlinchThenBreakTheRivalAndItComesBackMirrored) {
    for (const int combat : {1, 0}) {
        SCOPED_TRACE(combat);
        StartRoom(combat);
        PutPlayer(600, 383);
        const int rival = Spawn(RIVAL, DIR_LEFT, 15, 10);
        const int slot = Spawn(MIRROR, DIR_UP, 4, 3);
        EnemySlot& m = Enemies[slot];
        const int x = m.X;
        std::vector<int> crossDirections;
        for (int stun = 0; stun < 3; ++stun) {
            SCOPED_TRACE(stun);
            // The rival is put back to walking and the old shots are cleared before each stun.
            // Otherwise the flinch or the cross of the previous round could satisfy the checks of
            // this one.
            Enemies[rival].AiState = RIVAL_WALK;
            ClearShots();
            StunMirrorBoss(slot);
            EXPECT_EQ(m.AiState, 1);
            UpdateEnemies();
            EXPECT_EQ(m.AiCounter, stun + 1);
            EXPECT_EQ(m.AiState, stun < 2 ? 2 : 3);
            const std::vector<int> cross = ShotDirections(88);
            if (combat) {
                const std::vector<int> expected = {30 * stun, 30 * stun + 90, 30 * stun + 180, 30 * stun + 270};
                EXPECT_EQ(cross, expected);
            } else {
                EXPECT_TRUE(cross.empty());
            }
            // This is the first tick in the new state. The loop below adds eight more for t from 2
            // to 9, so nine have passed when state 2 is checked again.
            UpdateEnemies();
            EXPECT_EQ(Enemies[rival].AiState, stun < 2 ? RIVAL_FLINCH : RIVAL_BROKEN);
            EXPECT_EQ(m.Animation, 45);
            if (stun < 2) {
                for (int t = 2; t < 10; ++t) UpdateEnemies();
                EXPECT_EQ(m.AiState, 2);
                UpdateEnemies();   // the tenth tick of recovery
                EXPECT_EQ(m.AiState, 0);
            }
        }
        // Broken: stuns are refused until it has come back.
        for (int t = 2; t < 240; ++t) UpdateEnemies();
        // Counting the first tick inside the stun loop, 239 ticks of the broken state have passed
        // here. The next one is the 240th and brings the mirror back.
        StunMirrorBoss(slot);
        EXPECT_EQ(m.AiState, 3);
        EXPECT_EQ(m.X, x);
        UpdateEnemies();
        EXPECT_EQ(m.AiState, 0);
        EXPECT_EQ(m.AiCounter, 0);
        // The room is 20 * 32 = 640 pixels wide, so the mirror returns on the other side, at the
        // same distance from the centre line at 320.
        EXPECT_EQ(m.X, 640 - x);
        EXPECT_EQ(m.Hp, 400);
        // The count of stuns went back to 0 with the return, so the mirror accepts stuns again.
        StunMirrorBoss(slot);
        EXPECT_EQ(m.AiState, 1);
    }
}

TEST_F(MirrorBoss, ABlockSpellAtItsCellStunsItAndMakesNoBlock) {
    StartRoom(0);
    const int slot = Spawn(MIRROR, DIR_UP, 6, 5);
    // Facing right, standing so that the aimed cell is (6, 5).
    const int x = 6 * 32 - 34 + 8, y = 5 * 32 + 16 + 8;
    // The point works out as (166, 184), which is in column 5 of row 5, one cell to the left of
    // the mirror.
    PutPlayer(x, y);
    CreateOrBreakBlock(0, x, y, 0);
    EXPECT_EQ(Enemies[slot].AiState, 1);
    EXPECT_EQ(GetCellTile(6, 5), TILE_EMPTY);
    // Not on show: no stun, and the block is made.
    Enemies[slot].AiState = 0;
    // With the state put back to 0 by hand and the mirror hidden, the same spell must go through
    // to the field. State 0 afterwards proves that no second stun took place.
    Enemies[slot].Shown = 0;
    CreateOrBreakBlock(0, x, y, 0);
    EXPECT_EQ(Enemies[slot].AiState, 0);
    EXPECT_EQ(GetCellTile(6, 5), TILE_MAGIC_BLOCK);
}

// ---- The crawler boss ---------------------------------------------------------------

class CrawlerBoss : public GameGlobalsTest {};

// Below 100 HP the boss gets one extra step per tick, both crawling (1 to 2) and charging (3 to
// 4). The cases use 100 and 99 to pin the edge, and ten ticks turn the steps into 10, 20, 30 or 40
// pixels.
TEST_F(CrawlerBoss, ItsStepsGoByStateAndHpAndItBurstsAfter200CrawlTicks) {
    struct Case {
        int state, hp, stepsPerTick;
    };
    for (const Case c : {Case{0, 100, 1}, Case{0, 99, 2}, Case{1, 100, 3}, Case{1, 99, 4}}) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " hp " << c.hp);
        StartRoom(0);
        PutPlayer(600, 383);
        // In open air every step goes one pixel ahead.
        const int slot = Spawn(CRAWLER_BOSS, DIR_RIGHT, 2, 3);
        EnemySlot& e = Enemies[slot];
        e.AiState = c.state;
        e.Hp = c.hp;
        const int x = e.X;
        for (int t = 0; t < 10; ++t) UpdateEnemies();
        EXPECT_EQ(e.X, x + 10 * c.stepsPerTick);
    }
    StartRoom(0);
    PutPlayer(600, 383);
    const int slot = Spawn(CRAWLER_BOSS, DIR_RIGHT, 2, 3);
    EnemySlot& e = Enemies[slot];
    for (int t = 0; t < 200; ++t) UpdateEnemies();
    EXPECT_EQ(e.AiState, 0);
    // The counter rises by 2 per crawl tick, so 200 ticks make 400. The boss is still crawling at
    // that value and turns to its burst on the tick after.
    EXPECT_EQ(e.AiCounter, 400);
    const int x = e.X;
    UpdateEnemies();   // it still crawls on the tick it turns to its burst
    EXPECT_EQ(e.AiState, 2);
    EXPECT_EQ(e.X, x + 1);
    for (int t = 0; t < 60; ++t) UpdateEnemies();
    EXPECT_EQ(e.AiState, 0);
    EXPECT_EQ(ShotKindCounts()[57], 8);
}

// The shots of a burst spread evenly over the full circle, so the second one points at 360 divided
// by their number: 45, 30 or 20 degrees. In survival play the level decides instead of the
// difficulty, with the number going up at levels 5 and 8.
TEST_F(CrawlerBoss, ABurstHas8_12Or18ShotsByDifficultyOrSurvivalLevel) {
    struct Case {
        int survival, level, shots;
    };
    const Case cases[] = {{0, DIFFICULTY_NORMAL, 8}, {0, DIFFICULTY_HARD, 12}, {0, DIFFICULTY_VERY_HARD, 18},
                          {1, 4, 8}, {1, 5, 12}, {1, 7, 12}, {1, 8, 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.survival << " " << c.level);
        StartRoom(0);
        SurvivalActive = static_cast<uint8_t>(c.survival);
        // The level column has two meanings: the survival level when the survival flag is set,
        // otherwise the difficulty. Both are set after StartRoom, which puts the difficulty back
        // to 0.
        if (c.survival) SurvivalLevel = static_cast<uint8_t>(c.level);
        else Difficulty = static_cast<uint8_t>(c.level);
        const int slot = Spawn(CRAWLER_BOSS, DIR_RIGHT, 5, 5);
        Enemies[slot].AiState = 2;
        // A burst state with its timer at 40 fires on the next step. Calling the boss routine
        // directly saves waiting through the crawl and the first part of the state.
        Enemies[slot].StateTimer = 40;
        RunCrawlerBossAi(slot);
        const std::vector<int> angles = ShotDirections(57);
        ASSERT_EQ(static_cast<int>(angles.size()), c.shots);
        EXPECT_EQ(angles[1], 360 / c.shots);
        // Switched off before the next case so that its room does not start with survival play on.
        SurvivalActive = 0;
    }
}

// Follows one boss through the chain of timed states. The hurt state lasts 60 ticks and ends on
// the 61st, and the charge is still on after 119 ticks and over at the 120th.
TEST_F(CrawlerBoss, HurtThenChargeAndOnCombatStagesACloseAttackNearThePlayer) {
    StartRoom(1);
    const int slot = Spawn(CRAWLER_BOSS, DIR_RIGHT, 4, 5);
    EnemySlot& e = Enemies[slot];
    PutPlayer(600, 383);
    HitBossEnemy(slot, 10, 1, 0, 0);
    ASSERT_EQ(e.AiState, 99);
    for (int t = 0; t < 60; ++t) UpdateEnemies();
    EXPECT_EQ(e.AiState, 99);
    UpdateEnemies();
    EXPECT_EQ(e.AiState, 1);
    EXPECT_EQ(e.Animation, 54);
    EXPECT_EQ(e.Direction, DIR_RIGHT);   // toward the player
    for (int t = 0; t < 119; ++t) UpdateEnemies();
    EXPECT_EQ(e.AiState, 1);
    UpdateEnemies();
    EXPECT_EQ(e.AiState, 0);

    // Within 48 of the player: the lunge at 40, its wake at 42, then a burst at 120.
    PutPlayer(e.X + 20, e.Y - 22);
    UpdateEnemies();
    ASSERT_EQ(e.AiState, 4);
    // The tick that entered state 4 is not counted, so t is the number of ticks spent in the
    // attack. Two more ticks after the loop reach 42, and the later loop goes on from 43.
    for (int t = 1; t <= 40; ++t) UpdateEnemies();
    EXPECT_EQ(ShotKindCounts()[58], 1);
    EXPECT_EQ(ShotKindCounts()[59], 0);
    UpdateEnemies();
    UpdateEnemies();
    EXPECT_EQ(ShotKindCounts()[59], 1);
    // The player leaves in the middle of the attack, which must still run to its end at 120 and go
    // on to the burst.
    PutPlayer(600, 383);
    for (int t = 43; t <= 120; ++t) UpdateEnemies();
    EXPECT_EQ(e.AiState, 2);
}

// The free slots of a case include the one the boss holds. With 3, the filler enemies leave two
// others open and only two crawlers appear, because the boss still occupies its own slot when it
// splits.
TEST_F(CrawlerBoss, DefeatSplitsIntoFourCrawlersAndAMarkedBossAddsOnlyThoseThatFoundASlot) {
    struct Case {
        int freeSlots, crawlers;
    };
    for (const Case c : {Case{ENEMY_SLOTS, 4}, Case{3, 2}}) {
        SCOPED_TRACE(c.freeSlots);
        StartRoom(0);
        PutPlayer(600, 383);
        const int slot = Spawn(CRAWLER_BOSS, DIR_RIGHT, 8, 5, 1);
        // The boss was spawned marked by the test itself, so the total is set by hand to match.
        MarkedEnemyTotal = 1;
        while (ENEMY_SLOTS - EnemyCount > c.freeSlots - 1) Spawn(40, DIR_RIGHT, 2, 10);
        EnemySlot& e = Enemies[slot];
        // One tick is needed for the boss to enter the gauge list. Its entry must be gone again
        // once the defeat ends.
        UpdateEnemies();
        EXPECT_EQ(BossGaugeList[0], slot);
        const int x = e.X, y = e.Y;
        // The damage is a signed byte, so 127 is the most one hit can deal. Two hits take off up
        // to 254, and a hit during the defeat would leave state 100 in place.
        HitBossEnemy(slot, 127, 0, 0, 0);
        HitBossEnemy(slot, 127, 0, 0, 0);
        ASSERT_EQ(e.AiState, 100);
        for (int t = 0; t < 80; ++t) UpdateEnemies();
        EXPECT_EQ(e.Active, 1);
        EXPECT_EQ(e.Inert, 1);
        UpdateEnemies();
        EXPECT_EQ(e.Active, 0);
        EXPECT_EQ(BossGaugeList[0], -1);
        // The total becomes 5 with four crawlers and 3 with two. Counting a crawler that found no
        // slot would leave a marked enemy that nobody could defeat.
        EXPECT_EQ(MarkedEnemyTotal, 1 + c.crawlers);
        EXPECT_EQ(MarkedEnemiesDefeated, 1);
        std::vector<int> directions;
        for (const EnemySlot& s : Enemies) {
            // The filler enemies are of kind 40, so filtering on kind 1 leaves just the crawlers
            // from the split. They share one starting point, 8 pixels right of the boss position
            // and 8 above it.
            if (!s.Active || s.Kind != 1) continue;
            directions.push_back(s.Direction);
            EXPECT_EQ(s.X, x - 8 + 16);
            EXPECT_EQ(s.Y, y - 32 + 24);
            EXPECT_EQ(s.Marked, 1);
        }
        EXPECT_EQ(static_cast<int>(directions.size()), c.crawlers);
    }
}

// ---- The phase boss -----------------------------------------------------------------

class PhaseBoss : public GameGlobalsTest {};

// One full cycle is 901 ticks, numbered from 0, and the states change at the same ticks in all
// three cases. What grows at 250 HP or in nightmare is the number of shots: flames from 3 to 6,
// bolts and beams from 3 to 5.
TEST_F(PhaseBoss, ItsCycleChangesStateAtTheNamedTicksAndIsFasterAt250HpOrInNightmare) {
    struct Case {
        int hp, nightmare, flames, bolts, beams;
    };
    for (const Case c : {Case{251, 0, 3, 3, 3}, Case{250, 0, 6, 5, 5}, Case{1000, 1, 6, 5, 5}}) {
        SCOPED_TRACE(testing::Message() << c.hp << " nightmare " << c.nightmare);
        StartRoom(0);
        NightmareMode = static_cast<uint8_t>(c.nightmare);
        const int slot = Spawn(PHASE_BOSS, DIR_RIGHT, 2, 5);
        EnemySlot& e = Enemies[slot];
        e.Hp = c.hp;
        const int x = e.X;
        PutPlayer(300, e.Y);   // level with it: no drift
        // The charge covers 480 pixels from column 2 along row 5, so column 10 lies on its way.
        // The boss must break the block without losing distance.
        SetCellTile(10, 5, TILE_MAGIC_BLOCK);   // in the charge's way
        std::vector<std::pair<int, int>> changes;
        int state = e.AiState;
        for (int t = 0; t <= 900; ++t) {
            UpdateEnemies();
            // Records the tick together with the new state and remembers that state in the same
            // expression, so each change is listed once.
            if (e.AiState != state) changes.push_back({t, state = e.AiState});
        }
        const std::vector<std::pair<int, int>> expected = {{160, 1}, {420, 2}, {520, 3}, {900, 0}};
        EXPECT_EQ(changes, expected);
        std::map<int, int> shots = ShotKindCounts();
        EXPECT_EQ(shots[64], c.flames);
        EXPECT_EQ(shots[76], c.bolts);
        EXPECT_EQ(shots[42], c.beams);
        EXPECT_EQ(e.X, x + 60 * 8);   // the charge, through the block
        EXPECT_NE(GetCellTile(10, 5), TILE_MAGIC_BLOCK);
        EXPECT_EQ(e.Direction, DIR_LEFT);
        EXPECT_EQ(ShotDirections(42)[0], DIR_LEFT);
    }
}

// The drift is the height difference divided by 16 and rounded toward zero. First 160 / 16 gives
// 10. Then the player is 50 pixels above the boss, and -50 / 16 gives -3, where a right shift
// would give -4.
TEST_F(PhaseBoss, ItDriftsTowardThePlayersHeightAndItsChargeHurts) {
    StartRoom(1);
    const int slot = Spawn(PHASE_BOSS, DIR_RIGHT, 2, 5);
    EnemySlot& e = Enemies[slot];
    const int y = e.Y;
    PutPlayer(600, y + 160);
    UpdateEnemies();
    EXPECT_EQ(e.Y, y + 10);   // a sixteenth of the way
    PutPlayer(600, y - 40);
    UpdateEnemies();
    EXPECT_EQ(e.Y, y + 10 - 3);

    // Charging into the player: combat damage 12.
    e.AiState = 2;
    e.StateTimer = 50;
    PutPlayer(e.X + 4, e.Y);
    const int hp = PlayerHp[0];
    UpdateEnemies();
    EXPECT_EQ(PlayerHp[0], hp - 12);
}

// The first hit takes 5 HP to 0 and starts the defeat. After 30 ticks a second hit sets the timer
// back, and the full length is then counted from there: still active after 90 ticks, gone on the
// next.
TEST_F(PhaseBoss, DefeatRisesFor81TicksEndsAt90WithALastLightAndAHitRestartsIt) {
    StartRoom(0);
    const int slot = Spawn(PHASE_BOSS, DIR_RIGHT, 8, 8);
    EnemySlot& e = Enemies[slot];
    PutPlayer(600, 383);
    e.Hp = 5;
    HitBossEnemy(slot, 10, 0, 0, 0);
    ASSERT_EQ(e.AiState, 4);
    for (int t = 0; t < 30; ++t) UpdateEnemies();
    HitBossEnemy(slot, 10, 0, 0, 0);   // back to its first tick
    EXPECT_EQ(e.StateTimer, 0);
    // Taken after the restart, so the 30 pixels or so risen before it do not count toward the 81.
    const int y = e.Y;
    for (int t = 0; t < 90; ++t) UpdateEnemies();
    EXPECT_EQ(e.Active, 1);
    UpdateEnemies();
    EXPECT_EQ(e.Active, 0);
    // The slot is inactive by now, but its fields keep their last values, so the final height can
    // still be read.
    EXPECT_EQ(e.Y, y - 81);
    ASSERT_EQ(ShotDirections(73).size(), 1u);
    EXPECT_EQ(ShotDirections(73)[0], DIR_UP);
}

// ---- States from outside the patterns ---------------------------------------------------

TEST_F(BossHits, AStateNoPatternKnowsDoesNothingAndItsTimerStopsAtItsTop) {
    for (const int kind : {CRAWLER_BOSS, MIRROR, PHASE_BOSS}) {
        for (const int state : {-1, 57, 1000}) {
            SCOPED_TRACE(testing::Message() << kind << " state " << state);
            StartRoom(1);
            const int slot = Spawn(kind, DIR_RIGHT, 8, 5);
            EnemySlot& e = Enemies[slot];
            // Standing level with the boss keeps the phase boss from having any height to drift
            // toward.
            PutPlayer(600, e.Y);
            e.AiState = state;
            e.StateTimer = INT_MAX - 1;
            const int x = e.X;
            for (int t = 0; t < 5; ++t) UpdateEnemies();
            EXPECT_EQ(e.AiState, state);
            EXPECT_EQ(e.X, x);
            EXPECT_EQ(ShotCount, 0);
            EXPECT_LE(e.StateTimer, INT_MAX);
            EXPECT_GE(e.StateTimer, INT_MAX - 1);
        }
    }
    // A crawler boss with no facing does not crawl.
    StartRoom(0);
    // Direction 7 is none of the four facings. The boss hangs in open air at row 3, so the check
    // on Y also shows that it does not fall.
    const int slot = Spawn(CRAWLER_BOSS, 7, 4, 3);
    PutPlayer(600, 383);
    const int x = Enemies[slot].X, y = Enemies[slot].Y;
    for (int t = 0; t < 5; ++t) UpdateEnemies();
    EXPECT_EQ(Enemies[slot].X, x);
    EXPECT_EQ(Enemies[slot].Y, y);
}

// ---- Recorded fights ------------------------------------------------------------------

class BossReplay : public GameGlobalsTest {};

// The enemies are written into the stage text instead of being spawned by hand, so they belong to
// the stage from its first frame. The third number of an enemy line is the kind: 49, 51, 52 or 53.
TEST_F(BossReplay, AFightWithEachBossPlaysBackTheSameAtOneAndThirtyTwoSubSteps) {
    struct Fight {
        const char* enemies;
        int combat;
    };
    const Fight fights[] = {
        {"enemy 9 6 49 1\n", 1},                   // crawler boss
        {"enemy 14 9 51 3\nenemy 8 4 52 0\n", 1},  // mirror boss with the rival beside it
        {"enemy 12 6 53 3\n", 0},                  // phase boss
    };
    for (const Fight& f : fights) {
        SCOPED_TRACE(testing::Message() << f.enemies << " combat " << f.combat);
        std::vector<uint8_t> script = MakeWanderScript(700, 5);
        // Adds the seal button to every seventh input of the wandering script, starting with the
        // first, so that the fights include more than movement.
        for (size_t i = 0; i < script.size(); i += 7) script[i] |= INPUT_SEAL;
        // The seed, transition state and speed are set anew for each fight, so that one fight's
        // outcome cannot carry over into the next.
        SeedRandom(3);
        TransitionState = TRANSITION_NONE;
        GameSpeed = 1;
        std::string map = std::string(f.combat ? "combat 1\n" : "") + f.enemies + "map\n";
        for (const char* row : OPEN) map += std::string(row) + "\n";
        map += "####################\n####################\n";
        StartMapStage(map);
        const std::vector<uint64_t> live = RunHashedFrames(700, &script);
        // The live run may stop before its 700 frames, but a fight shorter than 300 would prove
        // too little, so it fails before the playback is tried.
        ASSERT_GE(static_cast<int>(live.size()), 300);
        ExpectPlaybackMatches(live);
    }
}

}  // namespace
