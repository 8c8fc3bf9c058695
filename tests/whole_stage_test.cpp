// A whole classic stage in the harness under scripted keys: from the intro
// over a walker's pit, past the key and the medal, into the goal door and the
// results; and, falling into the pit, to the last heart and the game over.
// The harness dumps every frame; the run's input log played back in this
// process at one and at thirty-two sub-steps, with another seed, reaches the
// same play state on every tick.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <vector>

#include "harness_run.h"
#include "play_support.h"
#include "shell/screen_wipe.h"
#include "progress/saved_state.h"

namespace {

const int FIRST_DUMP = 195;   // live play starts near frame 202

// A field of the first player in a dump.
long ReadPlayerNumber(const std::string& json, const std::string& key)
{
    return ReadDumpNumber(json.substr(json.find("\"Players\":[")), key);
}

std::string ReadText(const std::string& json, const std::string& key)
{
    size_t at = json.find("\"" + key + "\":\"");
    if (at == std::string::npos) return "";
    at += key.size() + 4;
    return json.substr(at, json.find('"', at) - at);
}

std::vector<long> ReadPair(const std::string& json, const std::string& key)
{
    std::vector<long> values;
    size_t at = json.find("\"" + key + "\":[");
    if (at == std::string::npos) return values;
    const char* p = json.c_str() + at + key.size() + 4;
    char* end = nullptr;
    values.push_back(std::strtol(p, &end, 10));
    values.push_back(std::strtol(end + 1, nullptr, 10));
    return values;
}

struct HarnessRun {
    std::vector<std::string> dumps;   // by frame; empty before FIRST_DUMP
    std::map<long, std::string> hashByTick;   // the play state after each live tick
};

// Converts the fixture, plays it in the harness under the script and reads a
// dump of every frame from FIRST_DUMP to lastFrame.
HarnessRun RunHarness(const std::string& name, const std::string& script, int lastFrame)
{
    HarnessRun run;
    const std::string stagePath = TestProgramPath(name + ".qxsd"), scriptPath = TestProgramPath(name + "_script.txt");
    char error[256] = {};
    EXPECT_TRUE(ConvertStageMapFile(GAME_SOURCE_DIR "/tests/stages/whole_classic.txt", stagePath.c_str(), error,
                                    sizeof error))
        << error;
    std::ofstream(scriptPath) << script;
    std::string arguments = "--stage " + stagePath + " --script " + scriptPath + " --frames " +
                            std::to_string(lastFrame + 1);
    for (int f = FIRST_DUMP; f <= lastFrame; f++) {
        const std::string dump = TestProgramPath(name + "_" + std::to_string(f) + ".json");
        std::remove(dump.c_str());
        arguments += " --dump " + std::to_string(f) + ":" + dump;
    }
    const std::string command = MakeHarnessCommand(arguments);
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    run.dumps.resize(lastFrame + 1);
    for (int f = FIRST_DUMP; f <= lastFrame; f++) {
        const std::string path = TestProgramPath(name + "_" + std::to_string(f) + ".json");
        run.dumps[f] = ReadTextFile(path);
        std::remove(path.c_str());
        EXPECT_FALSE(run.dumps[f].empty()) << f;
        long tick = ReadDumpNumber(run.dumps[f], "ReplayTick");
        if (tick > 0) run.hashByTick.emplace(tick, ReadText(run.dumps[f], "PlayStateHash"));
    }
    return run;
}

// Plays the input log of a dump back in this process and checks the play
// state after every tick against the harness's live run.
void CheckPlayback(const HarnessRun& live, const std::string& dump, const std::string& name, int subSteps,
                   uint32_t seed)
{
    SCOPED_TRACE(testing::Message() << subSteps << " sub-steps, seed " << seed);
    EnsurePlayKit();
    ASSERT_EQ(LoadStageFile(TestProgramPath(name + ".qxsd").c_str(), STAGE_FILE_EITHER, true), FILE_OK);
    const long ticks = ReadDumpNumber(dump, "ReplayTick");
    size_t at = dump.find("\"ReplayInputLog\":[\"");
    ASSERT_NE(at, std::string::npos);
    const std::string row = dump.substr(at + 19, 2 * ticks);
    for (long t = 0; t < ticks; t++) {
        ReplayInputLog[0][t] = static_cast<uint8_t>(std::strtol(row.substr(2 * t, 2).c_str(), nullptr, 16));
        ReplayInputLog[1][t] = 0;
    }
    const std::vector<long> lives = ReadPair(dump, "ReplayStartLives"), magic = ReadPair(dump, "ReplayStartMagic"),
                            hp = ReadPair(dump, "ReplayStartHp");
    ASSERT_EQ(lives.size() + magic.size() + hp.size(), 6u);
    for (int p = 0; p < 2; p++) {
        ReplayStartLives[p] = static_cast<int32_t>(lives[p]);
        ReplayStartMagic[p] = static_cast<int32_t>(magic[p]);
        ReplayStartHp[p] = static_cast<int32_t>(hp[p]);
    }
    SeedRandom(seed);
    ReplayLength = static_cast<int32_t>(ticks);
    GameType = GAME_REPLAY;
    PlayerCount = 1;
    PlaybackPlayerCountBackup = 1;
    PlaybackEquipmentBackup[0] = PlayerEquipment[0];   // as the museum keeps them
    PlaybackEquipmentBackup[1] = PlayerEquipment[1];
    PlaybackGameSpeedBackup = GameSpeed;
    ResetPlayersForStage();
    StartStage();
    TransitionState = TRANSITION_NONE;
    size_t compared = 0;
    for (int frame = 0; frame < 2000 && TransitionState == TRANSITION_NONE && ReplayTick < ticks; frame++) {
        SubStepsPerFrame = subSteps;
        for (SubStepIndex = 0; SubStepIndex < SubStepsPerFrame; SubStepIndex++) {
            const int tick = ReplayTick;
            RunPlaySubStep();
            if (ReplayTick == tick) continue;
            auto it = live.hashByTick.find(ReplayTick);
            if (it == live.hashByTick.end()) continue;
            char hash[17];
            std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(HashPlayState()));
            ASSERT_EQ(std::string(hash), it->second) << "tick " << ReplayTick;
            compared++;
        }
    }
    TransitionState = TRANSITION_NONE;
    SubStepsPerFrame = 1;
    // A run that ended in the door plays back to the tick it reached it: one
    // before the recording's last, every tick before it the same.
    const int door = IsAPlayerInAnOpenDoor() ? 1 : 0;
    EXPECT_EQ(ReplayTick, ticks - door);
    EXPECT_EQ(compared, live.hashByTick.size() - door);
}

class WholeStage : public GameGlobalsTest {};

TEST_F(WholeStage, TheHarnessPlaysAClassicStageFromItsIntroToTheClearAndItReplays)
{
    // Walk right over the key and the medal, jump the walker's pit, on past
    // the heart into the door the key opened; then decline the replay save.
    const HarnessRun run = RunHarness("whole_clear",
                                      "320 key RIGHT down\n415 key UP down\n470 key UP up\n"
                                      "640 key Z down\n641 key Z up\n",
                                      700);
    const std::string& intro = run.dumps[FIRST_DUMP];
    EXPECT_EQ(ReadDumpNumber(intro, "PlayFrozen"), PLAY_INTRO);
    EXPECT_EQ(ReadDumpNumber(intro, "MedalTotal"), 1);
    EXPECT_EQ(ReadDumpNumber(intro, "PickupCount"), 3);
    EXPECT_EQ(ReadDumpNumber(intro, "EnemyCount"), 1);

    const std::string& prompt = run.dumps[630];
    EXPECT_EQ(ReadDumpNumber(prompt, "StageEndState"), CLEAR_CELEBRATE);
    EXPECT_EQ(ReadDumpNumber(prompt, "ReplayPromptPending"), 1);
    EXPECT_EQ(ReadDumpNumber(prompt, "MedalsCollected"), 1);
    EXPECT_EQ(ReadPlayerNumber(prompt, "hasKey"), 1);
    EXPECT_EQ(ReadPlayerNumber(prompt, "lives"), 3);   // the walker never touched her
    EXPECT_EQ(ReadPlayerNumber(prompt, "x") >> 5, 18);   // in the door's cell

    const std::string& results = run.dumps[700];
    EXPECT_EQ(ReadDumpNumber(results, "StageEnded"), 1);
    EXPECT_EQ(ReadDumpNumber(results, "StageEndState"), CLEAR_DONE);
    EXPECT_EQ(ReadDumpNumber(results, "ScreenMode"), SCREEN_RESULTS);

    ASSERT_GT(run.hashByTick.size(), 300u);
    CheckPlayback(run, prompt, "whole_clear", 1, 4242);
    CheckPlayback(run, prompt, "whole_clear", 32, 99);
}

TEST_F(WholeStage, TheHarnessPlaysAClassicStageToGameOverAndItReplays)
{
    // A late jump drops her into the pit, where the walker takes her hearts.
    const HarnessRun run = RunHarness("whole_over",
                                      "320 key RIGHT down\n422 key UP down\n470 key UP up\n"
                                      "840 key Z down\n841 key Z up\n",
                                      845);
    const std::string& prompt = run.dumps[830];
    EXPECT_EQ(ReadDumpNumber(prompt, "StageEndRequest"), 1);
    EXPECT_EQ(ReadDumpNumber(prompt, "PlayFrozen"), PLAY_STOPPED);
    EXPECT_EQ(ReadDumpNumber(prompt, "ReplayPromptPending"), 1);
    EXPECT_EQ(ReadDumpNumber(prompt, "TransitionState"), TRANSITION_NONE);
    EXPECT_EQ(ReadDumpNumber(prompt, "StageDamaged"), 1);
    EXPECT_EQ(ReadPlayerNumber(prompt, "lives"), 0);
    EXPECT_EQ(ReadPlayerNumber(prompt, "action"), ACT_KO);
    EXPECT_EQ(ReadPlayerNumber(prompt, "hasKey"), 1);

    // Declined: the wipe covers the stage on its way to the stage select.
    const std::string& wipe = run.dumps[845];
    EXPECT_EQ(ReadDumpNumber(wipe, "StageEnded"), 1);
    EXPECT_EQ(ReadDumpNumber(wipe, "TransitionState"), TRANSITION_COVER);
    EXPECT_EQ(ReadDumpNumber(wipe, "TransitionTargetScreen"), SCREEN_STAGE_SELECT);
    EXPECT_EQ(ReadDumpNumber(wipe, "StageEndState"), CLEAR_PLAYING);

    ASSERT_GT(run.hashByTick.size(), 500u);
    CheckPlayback(run, prompt, "whole_over", 1, 31337);
    CheckPlayback(run, prompt, "whole_over", 32, 7);
}

}  // namespace
