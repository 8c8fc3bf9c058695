// Endless runs replayed: a run of every variant (one player, two shafts and a
// shared shaft) recorded from its intro to its game over, saved, loaded and
// played back with another seed at 1 and 32 sub-steps per frame, the same state
// on every tick; and the field sunk past several item patterns, then read back
// row by row from its logs.
#include <cstdio>
#include <string>
#include <vector>

#include "files/replay_file.h"
#include "modes/endless.h"
#include "modes/survival.h"
#include "play/run_state.h"
#include "play/stage_loaders.h"
#include "play_support.h"

namespace {

class EndlessReplay : public GameGlobalsTest {
protected:
    void TearDown() override {
        if (!path.empty()) std::remove(path.c_str());
        TransitionState = TRANSITION_NONE;
        SubStepsPerFrame = 1;
    }

    // A run of the tower from its intro until its game over (or `ticks`).
    std::vector<uint64_t> Record(int variant, int players, uint32_t seed, int ticks) {
        EnsurePlayKit();
        SeedRandom(seed);
        PlayerCount = static_cast<uint8_t>(players);
        EndlessVariant = static_cast<uint8_t>(variant);
        SubStepsPerFrame = 1;
        LoadEndlessStage();
        EXPECT_EQ(GameType, GAME_ENDLESS);
        TransitionState = TRANSITION_NONE;
        const std::vector<uint8_t> script = MakeWanderScript(ticks, seed + 1);
        return RunHashedFrames(ticks, &script);
    }

    void ExpectFilePlaysBack(const std::vector<uint64_t>& live) {
        const int ticks = static_cast<int>(live.size());
        for (const auto& [subSteps, seed] : {std::pair{1, 404u}, std::pair{32, 5151u}}) {
            SCOPED_TRACE(testing::Message() << subSteps << " sub-steps");
            PlayerCount = 1;   // the watcher's own settings, not the recording's
            EndlessVariant = 7;
            SeedRandom(seed);
            BeginReplayPlayback();
            ASSERT_TRUE(LoadReplayFile(path.c_str()));
            StartLoadedReplay();
            SubStepsPerFrame = subSteps;
            TransitionState = TRANSITION_NONE;
            const std::vector<uint64_t> back = RunHashedFrames(ticks, nullptr);
            ASSERT_GE(back.size(), live.size());
            for (int t = 0; t < ticks; t++) ASSERT_EQ(back[t], live[t]) << "tick " << t;
            EXPECT_EQ(EndlessLogsExhausted, 0);
            TransitionState = TRANSITION_NONE;
        }
    }

    std::string path;
};

TEST_F(EndlessReplay, ARunOfEveryVariantPlaysBackTickForTick) {
    struct Case {
        int variant, players;
    } cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {1, 2}, {7, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "variant " << c.variant << ", " << c.players << " players");
        path = TestProgramPath("endless_playback.qxrp");
        const std::vector<uint64_t> live = Record(c.variant, c.players, 17u + c.variant, 3000);
        // The run sank rows, dropped enemies and items, and ended in a crush.
        ASSERT_GE(EndlessRowLogIndex, 2);
        ASSERT_EQ(EndlessItemLogIndex, EndlessRowLogIndex);
        ASSERT_GE(SpawnLogIndex, 1);
        ASSERT_NE(PlayFrozen, PLAY_RUNNING);
        const int rows = EndlessRowLogIndex;
        SaveReplayFile(path.c_str());
        ASSERT_EQ(ReplayRowCount, rows);
        ExpectFilePlaysBack(live);
        EXPECT_EQ(EndlessRowLogIndex, rows);
    }
}

// The rows past the item pattern's rebuild every 50 rows and the enemy
// counter's turns: live rows with one seed, then the same rows from the logs
// with another, the state the same after every row.
TEST_F(EndlessReplay, RowsPastSeveralItemPatternsComeBackFromTheLogs) {
    for (int variant = 0; variant < ENDLESS_RULE_SETS; ++variant) {
        SCOPED_TRACE(testing::Message() << "variant " << variant);
        EnsurePlayKit();
        PlayerCount = 1;
        EndlessVariant = static_cast<uint8_t>(variant);
        LoadEndlessStage();
        TransitionState = TRANSITION_NONE;
        SkipToLivePlay();
        RecordStageStartValues();
        SeedRandom(60u + variant);
        std::vector<uint64_t> live;
        for (int row = 0; row < 130; ++row) {
            ScrollEndlessStage();
            Players[0].y = 200;   // kept on the field, as a climbing player would be
            live.push_back(HashPlayState());
        }
        ReplayRowCount = EndlessRowLogIndex;
        ReplayItemCount = EndlessItemLogIndex;
        ReplaySpawnCount = SpawnLogIndex;
        ASSERT_EQ(ReplayRowCount, 130);

        GameType = GAME_REPLAY;
        EndlessRowLogIndex = EndlessItemLogIndex = SpawnLogIndex = 0;
        EndlessRowCount = 0;
        EndlessScore = 0;
        SeedRandom(9000u + variant);
        SetEndlessLevelParameters();
        EndlessRowsUntilEnemy = EndlessEnemyDensity;
        ResetPlayersForStage();
        StartStage();
        SkipToLivePlay();
        for (int row = 0; row < 130; ++row) {
            ScrollEndlessStage();
            Players[0].y = 200;
            ASSERT_EQ(HashPlayState(), live[row]) << "row " << row;
        }
        EXPECT_EQ(EndlessLogsExhausted, 0);
    }
}

}  // namespace
