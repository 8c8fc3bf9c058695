// Whole endless runs long enough to pass the item pattern's rebuild every 50
// rows: a climbing player in every variant (one player, two shafts, a shared
// shaft), recorded from the intro to the game over through the replay file,
// then played back with another seed at 1 and 32 sub-steps per frame, the same
// state on every tick, the rows, items and enemy drops read back across the
// rebuild from the logs.
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "climbing_bot.h"
#include "files/replay_file.h"
#include "modes/endless.h"
#include "modes/survival.h"
#include "play/run_state.h"
#include "play/stage_loaders.h"
#include "play_support.h"
#include "replay_file_support.h"

namespace {

// Rows made before the climbers stop and let the field crush them: past the
// rebuild at 50 with rows of the new pattern after it.
constexpr int ROWS_WANTED = 56;

struct LongRun {
    const char* name;
    int variant;
    int players;
    bool secondClimbs;       // else player 2 stands still (and is crushed first)
    uint32_t seeds[4];       // tried in turn until a climb gets past the rebuild
};

// Named in test listings by its variant.
void PrintTo(const LongRun& run, std::ostream* os) { *os << run.name; }

class EndlessLongRun : public GameGlobalsTest, public testing::WithParamInterface<LongRun> {
protected:
    void TearDown() override
    {
        if (!path.empty()) std::remove(path.c_str());
        TransitionState = TRANSITION_NONE;
        SubStepsPerFrame = 1;
    }

    // The run from the intro to its game over (the replay prompt), the hash of
    // every logged tick.
    std::vector<uint64_t> Record(const LongRun& run, uint32_t seed)
    {
        EnsurePlayKit();
        SeedRandom(seed * 77);
        PlayerCount = static_cast<uint8_t>(run.players);
        EndlessVariant = run.variant;
        SubStepsPerFrame = 1;
        LoadEndlessStage();
        EXPECT_EQ(GameType, GAME_ENDLESS);
        TransitionState = TRANSITION_NONE;
        ClimbingBot bots[2] = {ClimbingBot(0, 1, seed),
                               ClimbingBot(1, EndlessSharedField ? 1 : 1 + ENDLESS_SECOND_SHAFT, seed + 9)};
        if (!run.secondClimbs) bots[1].Stop();
        std::vector<uint64_t> hashes;
        for (int frame = 0; frame < 20000 && TransitionState == TRANSITION_NONE && ReplayPromptPending == 0; ++frame) {
            if (EndlessRowLogIndex >= ROWS_WANTED) {
                bots[0].Stop();
                bots[1].Stop();
            }
            const int tick = ReplayTick;
            SubStepIndex = 0;
            if (PlayFrozen == PLAY_RUNNING) {
                PlayerInputBytes[0] = bots[0].Keys();
                PlayerInputBytes[1] = run.players == 2 ? bots[1].Keys() : 0;
            }
            RunPlaySubStep();
            if (ReplayTick != tick) hashes.push_back(HashPlayState());
            StepTextReveal();
            if (PauseOpen) TogglePause();   // standing still long enough pauses the game
        }
        return hashes;
    }

    std::string path;
};

TEST_P(EndlessLongRun, PlaysBackTickForTickPastTheItemPatternsRebuild)
{
    const LongRun& run = GetParam();
    path = TestProgramPath((std::string("endless_long_") + run.name + ".qxrp").c_str());
    // A climber is no perfect player: a run that ends early is tried again with
    // the next seed, each from the program-start globals.
    std::vector<uint64_t> live;
    for (uint32_t seed : run.seeds) {
        ResetGameGlobals();
        live = Record(run, seed);
        if (EndlessRowLogIndex >= ROWS_WANTED) break;
    }
    // The climb really passed the rebuild, and the run ended in its game over.
    ASSERT_GE(EndlessRowLogIndex, ROWS_WANTED) << "every climb ended early";
    ASSERT_GT(EndlessRowLogIndex, ENDLESS_PATTERN_ROWS);
    ASSERT_EQ(EndlessItemLogIndex, EndlessRowLogIndex);
    ASSERT_GT(SpawnLogIndex, 10);
    ASSERT_EQ(ReplayPromptPending, 1);
    ASSERT_NE(PlayFrozen, PLAY_RUNNING);
    const int32_t rows = EndlessRowLogIndex, items = EndlessItemLogIndex, spawns = SpawnLogIndex;
    SaveReplayFile(path.c_str());
    ASSERT_EQ(ReplayLength, static_cast<int32_t>(live.size()));

    ExpectReplayFilePlaysBack(path, live);
    EXPECT_EQ(EndlessRowLogIndex, rows);
    EXPECT_EQ(EndlessItemLogIndex, items);
    EXPECT_EQ(SpawnLogIndex, spawns);
    EXPECT_EQ(EndlessLogsExhausted, 0);
}

INSTANTIATE_TEST_SUITE_P(Variants, EndlessLongRun,
                         testing::Values(LongRun{"Standard", 0, 1, false, {9, 13, 14, 18}},
                                         LongRun{"HighSpeed", 1, 1, false, {2, 6, 7, 9}},
                                         LongRun{"BlitzStorm", 2, 1, false, {2, 6, 10, 11}},
                                         LongRun{"Chaos", 3, 1, false, {1, 8, 11, 19}},
                                         LongRun{"TwoShafts", 1, 2, true, {10, 23, 2, 6}},
                                         LongRun{"SharedShaft", 7, 2, false, {3, 7, 8, 11}}),
                         [](const testing::TestParamInfo<LongRun>& info) { return std::string(info.param.name); });

}  // namespace
