// Boss fights recorded as the shipped solutions play them, saved as replay
// files and watched back: the crawler boss's hall (its split into the small
// crawlers included) and the rival's hall (whose playback ends with her defeat),
// each at 1 and 32 sub-steps per frame with another seed, the same state on
// every tick.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "enemies/enemy_pool.h"
#include "front_support.h"
#include "shell/frame_loop.h"
#include "play/stage_flow.h"
#include "play/stage_messages.h"
#include "progress/quest_grading.h"
#include "play/stage_loaders.h"
#include "play_support.h"
#include "replay_file_support.h"

namespace {

struct ScriptKey {
    long frame;
    int code;
    bool down;
};

// The key lines of a shipped solution ("FRAME key NAME down|up").
std::vector<ScriptKey> ReadSolutionKeys(const std::string& name)
{
    static const std::map<std::string, int> codes = {{"SPACE", 57}, {"Z", 44}, {"X", 45}, {"C", 46},
                                                     {"UP", 200}, {"DOWN", 208}, {"LEFT", 203}, {"RIGHT", 205}};
    std::ifstream in(std::string(GAME_SOURCE_DIR) + "/tools/datagen/stages/solutions/" + name + ".txt");
    std::vector<ScriptKey> keys;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        long frame;
        std::string what, key, state;
        words >> frame >> what >> key >> state;
        EXPECT_EQ(what, "key") << line;
        EXPECT_EQ(codes.count(key), 1u) << line;
        if (what == "key" && codes.count(key)) keys.push_back({frame, codes.at(key), state == "down"});
    }
    EXPECT_FALSE(keys.empty()) << name;
    return keys;
}

// The frame's last step types the message text on, after its play step;
// playback hashes each tick before that step, so the live hash takes the text
// as the play step left it: that step undone, the hash, and the step put back.
uint64_t HashBeforeTextStep()
{
    const int32_t count = TextRevealCount, tick = TextRevealTick;
    if (TextRevealTick > 0) {
        --TextRevealTick;
    } else {
        TextRevealTick = TextRevealDelay;
        if (TextRevealCount < 10000) --TextRevealCount;   // a finished line stays finished
    }
    const uint64_t hash = HashPlayState();
    TextRevealCount = count;
    TextRevealTick = tick;
    return hash;
}

class BossFightReplay : public GameGlobalsTest {
protected:
    void SetUp() override
    {
        GameGlobalsTest::SetUp();
        EnsurePlayKit();
    }

    void TearDown() override
    {
        ClearInjectedInput();
        if (!path.empty()) std::remove(path.c_str());
        TransitionState = TRANSITION_NONE;
        SubStepsPerFrame = 1;
    }

    // Plays stage `stage` of quest `quest` (both from 0) as a quest run loads
    // it, whole frames with the solution's keys, until the clear; the hash of
    // every logged tick.
    std::vector<uint64_t> RecordSolution(int quest, int stage, const std::string& name)
    {
        ResetMenuInput();
        const std::vector<ScriptKey> keys = ReadSolutionKeys(name);
        LoadQuestStageChain(quest);
        StartQuestStageAtOnce(quest, stage);
        std::vector<uint64_t> live;
        size_t next = 0;
        for (long frame = 0; frame < 4000 && StageEndState < CLEAR_CELEBRATE; frame++) {
            for (; next < keys.size() && keys[next].frame <= frame; next++)
                if (keys[next].frame == frame) SetInjectedKey(keys[next].code, keys[next].down);
            const int tick = ReplayTick;
            RunOneFrame();
            if (ReplayTick != tick) live.push_back(HashBeforeTextStep());
        }
        ClearInjectedInput();
        RestoreEquipment();   // as leaving the stage does: the replay keeps the stage's start equipment
        return live;
    }

    std::string path;
};

TEST_F(BossFightReplay, TheCrawlerBossFightPlaysBackTickForTick)
{
    path = TestProgramPath("crawler_fight.qxrp");
    SeedRandom(3);
    const std::vector<uint64_t> live = RecordSolution(1, 5, "Quest2_6");
    ASSERT_GE(StageEndState, CLEAR_CELEBRATE);
    // The boss and the four crawlers it split into were all beaten.
    ASSERT_EQ(MarkedEnemyTotal, 5);
    ASSERT_EQ(MarkedEnemiesDefeated, 5);
    SaveReplayFile(path.c_str());

    ExpectReplayFilePlaysBack(path, live);
}

TEST_F(BossFightReplay, TheRivalFightPlaysBackTickForTickUpToHerDefeat)
{
    path = TestProgramPath("rival_fight.qxrp");
    SeedRandom(8);
    std::vector<uint64_t> live = RecordSolution(6, 5, "Quest7_6");
    ASSERT_GE(StageEndState, CLEAR_CELEBRATE);
    bool beaten = false;
    for (const EnemySlot& e : Enemies) beaten = beaten || (e.Active && e.Kind == 51 && e.Hp <= 0);
    ASSERT_TRUE(beaten);
    SaveReplayFile(path.c_str());
    // On the tick she falls live play starts the clear where playback ends.
    live.pop_back();

    ExpectReplayFilePlaysBack(path, live);
}

}  // namespace
