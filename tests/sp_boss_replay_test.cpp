// The special quests' phase fight and mirror-and-phase fight, won live by
// their shipped solutions, saved as replay files and watched back at 1 and 32
// sub-steps per frame with another seed: the same state on every tick.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "enemies/enemy_pool.h"
#include "files/replay_file.h"
#include "front_support.h"
#include "harness_run.h"
#include "play/run_state.h"
#include "play/stage_flow.h"
#include "play/stage_loaders.h"
#include "play_support.h"
#include "progress/carry_over.h"
#include "progress/quest_grading.h"

namespace {

struct ScriptKey {
    long frame;
    int code;
    bool down;
};

int KeyCode(const std::string& name)
{
    static const std::pair<const char*, int> NAMES[] = {{"SPACE", 57}, {"LEFT", 203}, {"RIGHT", 205}, {"UP", 200},
                                                        {"DOWN", 208}, {"Z", 44},     {"X", 45},      {"C", 46}};
    for (const auto& [n, code] : NAMES)
        if (name == n) return code;
    return -1;
}

// The key lines of a harness script ("FRAME key NAME down|up").
std::vector<ScriptKey> ReadScriptKeys(const std::string& path)
{
    std::vector<ScriptKey> keys;
    std::istringstream lines(ReadTextFile(path));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        long frame;
        std::string key, name, state;
        if (!(words >> frame >> key >> name >> state) || key != "key") continue;
        keys.push_back({frame, KeyCode(name), state == "down"});
    }
    return keys;
}

// Stage `stage` of special quest `quest` (both from 0) started as the harness's
// --special does, the script's keys put down on their frames, every frame a
// whole turn of the main loop; the hash of every logged tick until the clear
// starts its wipe. mirrorBroken: a mirror boss was seen broken on the way.
std::vector<uint64_t> WinSpecialStageLive(int quest, int stage, const std::vector<ScriptKey>& keys, bool* mirrorBroken)
{
    LoadSpecialQuestStageChain(quest);
    StartQuestStageAtOnce(quest, stage, true);
    std::vector<uint64_t> live;
    const long last = keys.empty() ? 0 : keys.back().frame;
    for (long frame = 0; frame < last + 100 && TransitionState == TRANSITION_NONE; frame++) {
        for (const ScriptKey& k : keys)
            if (k.frame == frame) SetInjectedKey(k.code, k.down);
        const int tick = ReplayTick;
        RunOneFrame();
        if (ReplayTick != tick) live.push_back(HashPlayState());
        for (const EnemySlot& e : Enemies) *mirrorBroken = *mirrorBroken || (e.Active && e.Kind == 52 && e.AiState == 3);
    }
    ClearInjectedInput();
    RestoreEquipment();   // as leaving the stage does
    return live;
}

class BossReplaySpecial : public GameGlobalsTest {
protected:
    void TearDown() override
    {
        ClearInjectedInput();
        if (!path.empty()) std::remove(path.c_str());
        TransitionState = TRANSITION_NONE;
        SubStepsPerFrame = 1;
    }
    std::string path;
};

TEST_F(BossReplaySpecial, AWonBossFightPlaysBackFromItsFileTickForTick)
{
    const std::string solutions = std::string(GAME_SOURCE_DIR) + "/tools/datagen/stages/solutions/";
    struct Fight {
        const char* name;
        int quest;
        bool mirror;   // the solution breaks a mirror boss on the way
    };
    for (const Fight& fight : {Fight{"spquest6_6", 5, true}, Fight{"spquest4_6", 3, false}}) {
        SCOPED_TRACE(fight.name);
        ResetGameGlobals();
        EnsurePlayKit();
        path = TestProgramPath(std::string(fight.name) + "_playback.qxrp");
        SeedRandom(21);
        const std::vector<ScriptKey> keys = ReadScriptKeys(solutions + fight.name + ".txt");
        ASSERT_GT(keys.size(), 20u);
        bool mirrorBroken = false;
        const std::vector<uint64_t> live = WinSpecialStageLive(fight.quest, 5, keys, &mirrorBroken);
        ASSERT_GE(StageEndState, CLEAR_CELEBRATE);
        ASSERT_EQ(MarkedEnemiesDefeated, MarkedEnemyTotal);
        ASSERT_EQ(mirrorBroken, fight.mirror);
        SaveReplayFile(path.c_str());

        const int ticks = static_cast<int>(live.size());
        for (const auto& [subSteps, seed] : {std::pair{1, 77u}, std::pair{32, 4242u}}) {
            SCOPED_TRACE(testing::Message() << subSteps << " sub-steps");
            SeedRandom(seed);
            QuestDamageTaken = 0;   // the quest run's count starts where the recording's did
            BeginReplayPlayback();
            ASSERT_TRUE(LoadReplayFile(path.c_str()));
            StartLoadedReplay();
            SubStepsPerFrame = subSteps;
            TransitionState = TRANSITION_NONE;
            const std::vector<uint64_t> back = RunHashedFrames(ticks, nullptr);
            ExpectSamePlayback(back, live);
            TransitionState = TRANSITION_NONE;
        }
        std::remove(path.c_str());
    }
}

}  // namespace
