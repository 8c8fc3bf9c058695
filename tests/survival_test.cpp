// Survival play: the spawn cycle and its waves by level, the level-up, the
// spawn log and its limit, and survival runs replaying from their logs.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "enemies/enemy_pool.h"
#include "enemies/generators.h"
#include "files/replay_file.h"
#include "frontend/stage_result.h"
#include "modes/survival.h"
#include "play/effects.h"
#include "enemies/shots.h"
#include "play/damage.h"
#include "play/run_state.h"
#include "play/stage_loaders.h"
#include "shell/input.h"
#include "play_support.h"
#include "progress/saved_state.h"
#include "progress/survival_result.h"
#include "shell/screen_wipe.h"

namespace {

// Each test starts a survival stage through the real loader and then steps the mode by hand, so
// spawns, level-ups and scores can be checked tick by tick. A spawn goes through two stages: a
// decision fills PendingSpawn and the log, and a later step puts the enemy on the field. The state
// lives in globals, so the order of assignments matters: the stage and nightmare flag go in before
// the load, and values a test wants to force go in after it. The last test joins the pieces by
// recording a run, saving it and playing it back from its log.
class SurvivalTest : public GameGlobalsTest {
protected:
    // A survival stage as the survival select starts it, in live play.
    void StartSurvival(int stage, bool nightmare = false) {
        EnsurePlayKit();
        SurvivalStage = static_cast<uint8_t>(stage);
        NightmareMode = nightmare ? 1 : 0;
        SubStepsPerFrame = 1;
        LoadSurvivalStage();
        ASSERT_EQ(GameType, GAME_SURVIVAL);
        // Drops any screen change still under way, since several tests read TransitionState as the
        // sign that a run has ended.
        TransitionState = TRANSITION_NONE;
        SkipToLivePlay();
    }

    // One spawn decided now, as the timer reaching the level's interval does.
    SpawnRecord DecideNow() {
        // A spawn still waiting holds the timer, so it is dropped first. The level timer goes to
        // zero as well, so that a level-up cannot fall into the same step.
        SurvivalSpawnPending = 0;
        SurvivalSpawnTimer = SurvivalSpawnIntervals[SurvivalLevel];
        SurvivalLevelTimer = 0;
        UpdateSurvivalMode();
        return PendingSpawn;
    }
};

// Checks a drawn spawn against the field on its own terms: an allowed direction, an empty cell,
// and the support its category needs. A walker needs solid ground in the row below, a turret a
// wall at its side, and other categories just the empty cell.
bool CellFits(const SpawnRecord& s) {
    const EnemyKind& k = EnemyKinds[s.Kind];
    if (k.AllowedDirections[s.Direction] != 1) return false;
    if (FieldCells[s.Row][s.Column].tile != TILE_EMPTY) return false;
    if (k.Category == ENEMY_CAT_WALKER) return SolidCells[s.Row + 1][s.Column] == 1;
    if (k.Category != ENEMY_CAT_TURRET) return true;
    // The offsets are indexed by direction and point to the cell the turret is mounted on. At
    // column 5, row 3, direction 1 gives column 4, row 3, and direction 0 gives column 5, row 4. A
    // column past the right edge counts as a wall.
    const int dc[4] = {0, -1, 0, 1}, dr[4] = {1, 0, -1, 0};
    const int c = s.Column + dc[s.Direction], r = s.Row + dr[s.Direction];
    return c >= FIELD_COLUMNS || IsCellWall(c, r);
}

TEST_F(SurvivalTest, EveryLevelOfEveryStageDrawsItsOwnKindsIntoFittingCells) {
    for (int stage = 0; stage < 4; ++stage) {
        StartSurvival(stage);
        for (int level = 0; level < SURVIVAL_LEVELS; ++level) {
            SCOPED_TRACE(testing::Message() << "stage " << stage << " level " << level);
            SurvivalLevel = static_cast<uint8_t>(level);
            // The draw is random, so each level is sampled 40 times.
            for (int i = 0; i < 40; ++i) {
                const SpawnRecord s = DecideNow();
                const uint8_t* kinds = SurvivalSpawnKinds[stage][level];
                EXPECT_NE(std::find(kinds, kinds + 5, s.Kind), kinds + 5) << int(s.Kind);
                EXPECT_TRUE(CellFits(s)) << int(s.Column) << "," << int(s.Row) << " kind " << int(s.Kind);
            }
        }
    }
}

TEST_F(SurvivalTest, AWaveWarnsAndPlacesItsEnemyFortyStepsOnAndTheTimerWaitsMeanwhile) {
    StartSurvival(0);
    EXPECT_EQ(SurvivalLevel, 0);
    std::vector<int> decided, placed;
    for (int tick = 1; tick <= 700; ++tick) {
        // Both counters are read before the step, so a change is booked to the tick that caused
        // it.
        const int before = SpawnLogIndex, enemies = EnemyCount;
        UpdateSurvivalMode();
        if (SpawnLogIndex != before) decided.push_back(tick);
        if (EnemyCount != enemies) placed.push_back(tick);
    }
    // 240 counts, then 40 steps; the first warning comes a step late.
    ASSERT_GE(decided.size(), 2u);
    EXPECT_EQ(decided[0], 240);
    EXPECT_EQ(placed[0], 280);
    // Had the timer run on during the warning, the second decision would come at 480 instead of
    // 520.
    EXPECT_EQ(decided[1], 280 + 240);
    EXPECT_EQ(placed[1], 280 + 240 + 39);
    EXPECT_EQ(Enemies[0].Lifetime, -1);
}

TEST_F(SurvivalTest, NightmareStartsAtTheTopLevelWithASpawnEveryFortyTicks) {
    StartSurvival(1, true);
    EXPECT_EQ(SurvivalLevel, SURVIVAL_LEVEL_MAX);
    std::vector<int> placed;
    for (int tick = 1; tick <= 200; ++tick) {
        const int enemies = EnemyCount;
        UpdateSurvivalMode();
        if (EnemyCount != enemies) placed.push_back(tick);
    }
    // The first warning comes a step after its decision, the later ones at once.
    EXPECT_EQ(placed, (std::vector<int>{41, 81, 121, 161}));
}

TEST_F(SurvivalTest, ALevelUpClearsOrdinaryEnemiesAndAddsATenthEvenAtTheTop) {
    struct Case {
        int level, score, levelAfter, scoreAfter;
    };
    // The bonus is a whole-number tenth of the score: 100 gains 10, 19 gains 1, and 9 gains
    // nothing. 99999 stays put although its tenth is 9999, and level 8 stays 8.
    const Case cases[] = {{0, 100, 1, 110}, {7, 0, 8, 0}, {8, 9, 8, 9}, {8, 19, 8, 20}, {8, 99999, 8, 99999}};
    int boss = -1;
    for (int k = 0; k < ENEMY_KIND_COUNT && boss < 0; ++k)
        if (EnemyKinds[k].Boss == 1) boss = k;
    ASSERT_GE(boss, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " score " << c.score);
        StartSurvival(0);
        SurvivalLevel = static_cast<uint8_t>(c.level);
        SurvivalScore = c.score;
        // The three take slots 0, 1 and 2 in this order, which the checks below rely on: just the
        // boss in slot 2 may survive.
        SpawnEnemy(8, DIR_RIGHT, 64, 352, 0, 0, 0, -1, 0);
        SpawnEnemy(20, DIR_UP, 96, 352, 0, 0, 0, -1, 0);
        SpawnEnemy(boss, DIR_LEFT, 320, 128, 0, 0, 0, -1, 0);
        FreezeEnemy(1, 100);
        SurvivalLevelTimer = SURVIVAL_LEVEL_TICKS;
        SurvivalSpawnTimer = 0;
        UpdateSurvivalMode();
        EXPECT_EQ(SurvivalLevel, c.levelAfter);
        EXPECT_EQ(SurvivalScore, c.scoreAfter);
        EXPECT_EQ(SurvivalLevelTimer, 0);
        EXPECT_EQ(EnemyCount, 1);
        EXPECT_EQ(Enemies[2].Active, 1);
        EXPECT_EQ(Enemies[0].Active + Enemies[1].Active, 0);
        int footprint = 0;
        for (const auto& row : OccupancyGrid)
            for (auto v : row) footprint += v;
        EXPECT_EQ(footprint, 0);   // the sealed one left no footprint
    }
}

TEST_F(SurvivalTest, KillsScoreTheKindsPointsAndEnemiesLastTwiceTheirLifetime) {
    StartSurvival(0);
    SpawnEnemy(9, DIR_RIGHT, 64, 352, 0, 0, 0, 160, 0);
    EXPECT_EQ(Enemies[0].Lifetime, 160);
    EXPECT_EQ(Enemies[0].LifetimeLeft, 320);
    SpawnEnemy(9, DIR_RIGHT, 128, 352, 0, 0, 0, -1, 0);
    EXPECT_EQ(Enemies[1].LifetimeLeft, -1);
    // Five below the cap, so the kill carries the score to the limit or beyond. KillEnemy adds the
    // full points, and the cap is applied by the next update.
    SurvivalScore = SURVIVAL_SCORE_MAX - 5;
    KillEnemy(0);
    EXPECT_EQ(SurvivalScore, SURVIVAL_SCORE_MAX - 5 + EnemyKinds[9].Score);
    UpdateSurvivalMode();
    EXPECT_EQ(SurvivalScore, SURVIVAL_SCORE_MAX);   // capped at the end of the tick
}

TEST_F(SurvivalTest, TheLogStopsAtItsLimitWhileTheSpawnsGoOn) {
    StartSurvival(0);
    SpawnLogIndex = SPAWN_LOG_ENTRIES - 1;
    const SpawnRecord last = DecideNow();
    EXPECT_EQ(SpawnLogIndex, SPAWN_LOG_ENTRIES);
    EXPECT_EQ(std::memcmp(&SpawnLog[SPAWN_LOG_ENTRIES - 1], &last, sizeof last), 0);
    // 45 steps outlast the 40-step warning but fall far short of the 240 counts to the next
    // decision, so exactly one enemy arrives.
    for (int i = 0; i < 45; ++i) UpdateSurvivalMode();
    EXPECT_EQ(EnemyCount, 1);
    DecideNow();
    EXPECT_EQ(SurvivalSpawnPending, 1);
    EXPECT_EQ(SpawnLogIndex, SPAWN_LOG_ENTRIES);
    for (int i = 0; i < 45; ++i) UpdateSurvivalMode();
    EXPECT_EQ(EnemyCount, 2);
}

TEST_F(SurvivalTest, PlaybackEndsWhenTheLogIsUsedUp) {
    StartSurvival(0);
    // Set after the start, which requires GAME_SURVIVAL. From here decisions are read from the
    // log, and reading its last entry also ends the playback.
    GameType = GAME_REPLAY;
    SpawnLogIndex = SPAWN_LOG_ENTRIES - 1;
    SpawnLog[SPAWN_LOG_ENTRIES - 1] = SpawnRecord{5, 3, 40, 1};
    DecideNow();
    EXPECT_EQ(PendingSpawn.Kind, 40);   // read back, not drawn
    EXPECT_EQ(PendingSpawn.Column, 5);
    EXPECT_EQ(PendingSpawn.Direction, 1);
    EXPECT_NE(TransitionState, TRANSITION_NONE);
    EXPECT_EQ(TransitionTargetScreen, SCREEN_MUSEUM);
}

TEST_F(SurvivalTest, PauseRetryStartsTheRunAfresh) {
    StartSurvival(2);
    // 300 ticks pass the first decision at 240, so the log has something for the retry to clear.
    for (int i = 0; i < 300; ++i) PlayTick(0, 0, false);
    SurvivalScore = 500;
    SurvivalLevel = 3;
    ASSERT_GT(SpawnLogIndex, 0);
    // The pause key, down to the retry row, decide (the default keys).
    for (int key : {57, 208, 44}) {
        SetInjectedKey(key, true);
        // Read once pressed and once released, so that the next key counts as a new press.
        ReadPlayInput();
        SetInjectedKey(key, false);
        ReadPlayInput();
    }
    EXPECT_EQ(PauseOpen, 0);
    EXPECT_EQ(SurvivalScore, 0);
    EXPECT_EQ(SurvivalLevel, 0);
    EXPECT_EQ(SpawnLogIndex, 0);
    EXPECT_EQ(EnemyCount, 0);
}

TEST_F(SurvivalTest, TheResultKeepsTheBestAndPaysATenth) {
    StartSurvival(3);
    // The best score sits under player count less one, nightmare flag and stage, hence [0][1][3]
    // below. The flag is set here because StartSurvival has just cleared it.
    PlayerCount = 1;
    NightmareMode = 1;
    Gold = GOLD_MAX - 10;
    SurvivalBestScores[0][1][3] = 700;
    SurvivalScore = 1234;
    ComputeSurvivalResult();
    EXPECT_EQ(SurvivalBestScores[0][1][3], 1234);
    EXPECT_EQ(ResultBest.shown, 700);
    EXPECT_EQ(ResultBest.target, 1234);
    EXPECT_EQ(ResultScore.target, 1234);
    // 1234 / 10 gives 123. The gain is shown in full although the purse has room for only 10 and
    // stops at GOLD_MAX.
    EXPECT_EQ(ResultGoldGained.target, 123);
    EXPECT_EQ(ResultGoldTotal.target, GOLD_MAX);
    SurvivalScore = 10;
    ComputeSurvivalResult();
    EXPECT_EQ(SurvivalBestScores[0][1][3], 1234);
    EXPECT_EQ(ResultBest.target, 1234);
}

// A survival run recorded live, saved as a replay file, loaded and played
// back with another seed at 1 and 32 sub-steps per frame: the same state tick
// for tick.
TEST_F(SurvivalTest, ARunReplaysTickForTickFromItsSpawnLog) {
    SeedRandom(1234);
    StartSurvival(0);
    RecordStageStartValues();   // as the intro does
    std::vector<uint64_t> live;
    const uint8_t keys[] = {0, 0x02, 0x08, 0x10, 0x04, 0x01};
    for (int tick = 0; tick < 2200 && TransitionState == TRANSITION_NONE && StageEnded == 0; ++tick) {
        // Each key mask is held for 37 ticks, so the six take 222 ticks to come round.
        PlayTick(keys[(tick / 37) % 6], 0, false);
        live.push_back(HashPlayState());
    }
    ASSERT_GT(SpawnLogIndex, 3);
    const std::string path = TestProgramFolder() + "/survival_run.qxrp";
    SaveReplayFile(path.c_str());
    const int32_t logged = SpawnLogIndex;

    for (int subSteps : {1, 32}) {
        SCOPED_TRACE(subSteps);
        // Clears the session left by the recording or the previous pass, so the run has to come
        // from the file.
        ResetSurvivalSession();
        ASSERT_TRUE(LoadReplayFile(path.c_str()));
        EXPECT_EQ(ReplaySpawnCount, logged);
        EXPECT_EQ(SurvivalActive, 1);
        // The starting level is derived from the nightmare flag once the file is loaded.
        SurvivalLevel = NightmareMode == 1 ? SURVIVAL_LEVEL_MAX : 0;
        GameType = GAME_REPLAY;
        PlaybackPlayerCountBackup = PlayerCount;
        ResetPlayersForStage();
        StartStage();
        SkipToLivePlay();
        TransitionState = TRANSITION_NONE;
        // A different seed from the recording's 1234: a spawn drawn afresh instead of read from
        // the log would show up as a differing hash.
        SeedRandom(987654);
        SubStepsPerFrame = subSteps;
        std::vector<uint64_t> played;
        while (played.size() < live.size() && TransitionState == TRANSITION_NONE) {
            // The second condition stops inside a frame when the recording's length is no multiple
            // of 32: 2200 ticks would be 68 full frames and 24 steps.
            for (SubStepIndex = 0; SubStepIndex < SubStepsPerFrame && played.size() < live.size(); ++SubStepIndex) {
                RunPlaySubStep();
                played.push_back(HashPlayState());
            }
        }
        // Compared before the lengths, so a divergence is reported at its first tick and not
        // merely as a run that ended early.
        for (size_t i = 0; i < played.size(); ++i) ASSERT_EQ(played[i], live[i]) << "tick " << i;
        ASSERT_EQ(played.size(), live.size());
        EXPECT_EQ(SpawnLogIndex, logged);
        SubStepsPerFrame = 1;
    }
    std::remove(path.c_str());
}

}  // namespace
