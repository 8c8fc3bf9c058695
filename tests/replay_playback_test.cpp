// Saved replays watched as the museum starts them: a survival run and a quest
// stage with the guide's messages, each recorded from its intro, saved, loaded
// and played back with another seed at 1 and 32 sub-steps per frame, the same
// state on every tick; the end of playback puts the player's settings back.
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "files/replay_file.h"
#include "front_support.h"
#include "harness_run.h"
#include "modes/survival.h"
#include "enemies/enemy_pool.h"
#include "enemies/shots.h"
#include "play/run_state.h"
#include "play/stage_loaders.h"
#include "play/stage_messages.h"
#include "progress/carry_over.h"
#include "play_support.h"
#include "replay_file_support.h"
#include "shell/input.h"

namespace {

class ReplayPlayback : public GameGlobalsTest {
protected:
    void TearDown() override
    {
        ClearInjectedInput();
        if (!path.empty()) std::remove(path.c_str());
        TransitionState = TRANSITION_NONE;
        SubStepsPerFrame = 1;
    }

    // Plays the saved replay back from the settings a player might have
    // chosen meanwhile, checking every tick against the recording and what
    // the end of playback gives back.
    void ExpectFilePlaysBack(const std::vector<uint64_t>& live) { ExpectReplayFilePlaysBack(path, live); }

    std::string path;
};

TEST_F(ReplayPlayback, ASavedSurvivalRunPlaysBackTickForTick)
{
    EnsurePlayKit();
    path = TestProgramPath("survival_playback.qxrp");
    SeedRandom(31);
    SurvivalStage = 1;
    NightmareMode = 1;   // playback starts its level from the replay's nightmare flag
    LoadSurvivalStage();
    ASSERT_EQ(GameType, GAME_SURVIVAL);
    TransitionState = TRANSITION_NONE;
    // A nightmare run lasts until its game over, which playback must reach too.
    const int ticks = 2000;
    const std::vector<uint8_t> script = MakeWanderScript(ticks, 8);
    const std::vector<uint64_t> live = RunHashedFrames(ticks, &script);
    ASSERT_GT(live.size(), 400u);
    ASSERT_GT(SpawnLogIndex, 3);   // the run drew spawns that playback must read back
    const int32_t spawns = SpawnLogIndex;
    SaveReplayFile(path.c_str());

    ExpectFilePlaysBack(live);
    EXPECT_EQ(ReplaySpawnCount, spawns);
    EXPECT_EQ(NightmareMode, 0);
}

// A quest stage played from its intro with real keys: every message paged,
// otherwise walking (right, or to and fro in a fight) with a block cast now
// and then and, in a fight, the seal; the hash of every logged tick.
std::vector<uint64_t> RecordQuestStage(int quest, int stage, int ticks, bool fight, int* messageTicks)
{
    constexpr int KEY_P1_SEAL = 46;
    for (EquipmentSet& e : PlayerEquipment) std::memset(e.skills, 255, 4);
    StartQuestStageAtOnce(quest, stage);
    std::vector<uint64_t> live;
    *messageTicks = 0;
    for (int frame = 0; frame < 3000 && static_cast<int>(live.size()) < ticks && TransitionState == TRANSITION_NONE;
         frame++) {
        const bool open = StageMessageOpen;
        const bool back = fight && (frame / 60) % 2 == 1;
        SetInjectedKey(KEY_P1_DECIDE, open ? frame % 2 == 0 : frame % 30 == 29);
        SetInjectedKey(KEY_P1_RIGHT, !open && !back && (frame / 60) % 3 != 2);
        SetInjectedKey(KEY_P1_LEFT, !open && back);
        SetInjectedKey(KEY_P1_SEAL, !open && fight && frame % 7 == 0);
        const int tick = ReplayTick;
        SubStepIndex = 0;
        RunPlaySubStep();
        if (ReplayTick != tick) live.push_back(HashPlayState());
        if (open) ++*messageTicks;
        StepTextReveal();
    }
    ClearInjectedInput();
    RestoreEquipment();   // as leaving the stage does: the replay keeps the stage's start equipment
    return live;
}

TEST_F(ReplayPlayback, ASavedQuestStageWithMessagesPlaysBackTickForTick)
{
    EnsurePlayKit();
    path = TestProgramPath("quest_playback.qxrp");
    SeedRandom(5);
    int messageTicks = 0;
    const std::vector<uint64_t> live = RecordQuestStage(0, 0, 600, false, &messageTicks);   // the tutorial's first stage
    ASSERT_EQ(live.size(), 600u);
    ASSERT_EQ(StageMessageShown[0], 1);
    ASSERT_GT(messageTicks, 10);
    SaveReplayFile(path.c_str());

    ExpectFilePlaysBack(live);
}

// A boss fight of the quests, with its hall's messages, from a saved file.
TEST_F(ReplayPlayback, ASavedBossFightPlaysBackTickForTick)
{
    EnsurePlayKit();
    path = TestProgramPath("boss_playback.qxrp");
    SeedRandom(9);
    int messageTicks = 0;
    const std::vector<uint64_t> live = RecordQuestStage(3, 5, 900, true, &messageTicks);   // the phase boss's hall
    ASSERT_GT(live.size(), 300u);
    ASSERT_EQ(CombatRules, 1);
    bool boss = false;
    for (const EnemySlot& e : Enemies) boss = boss || (e.Active && e.Kind == 53);
    ASSERT_TRUE(boss || ShotCount > 0);
    SaveReplayFile(path.c_str());

    ExpectFilePlaysBack(live);
}

// The caster's hall of the fifth quest: its spells first while the heroine
// wanders (idle volleys, twin columns, floor spikes), then a chase to
// its back with the seal through its flinches and warps to its fall.
std::vector<uint64_t> RecordCasterFight(int wanderTicks, int ticks)
{
    constexpr int KEY_P1_SEAL = 46;
    for (EquipmentSet& e : PlayerEquipment) std::memset(e.skills, 255, 4);
    GameType = GAME_QUEST;
    QuestFlowActive = 1;
    QuestIndex = 4;
    QuestStageIndex = 5;
    LoadQuestStage();
    EXPECT_EQ(TransitionTargetScreen, SCREEN_PLAY);
    TransitionState = TRANSITION_NONE;
    ScreenMode = SCREEN_PLAY;
    const std::vector<uint8_t> wander = MakeWanderScript(wanderTicks, 21);
    std::vector<uint64_t> live;
    bool settled = false;
    for (int frame = 0; frame < 4000 && static_cast<int>(live.size()) < ticks && TransitionState == TRANSITION_NONE;
         frame++) {
        const bool open = StageMessageOpen;
        const int tick = ReplayTick;
        int caster = -1;
        for (int slot = 0; slot < ENEMY_SLOTS; slot++)
            if (Enemies[slot].Active == 1 && Enemies[slot].Kind == 50) caster = slot;
        bool left = false, right = false, seal = false;
        if (!open && tick < wanderTicks) {
            left = (wander[tick] & INPUT_LEFT) != 0;
            right = (wander[tick] & INPUT_RIGHT) != 0;
        } else if (!open && caster >= 0 && Enemies[caster].AiState != 100) {
            const EnemySlot& e = Enemies[caster];
            // Out between its two places before the warp, beyond its knock-back.
            const bool warping = e.AiState == 98 && e.StateTimer >= 4;
            const int target = warping ? 320 : e.X + (e.Direction == 3 ? 20 : -20);
            const int x = Players[0].x;
            // Walks until close, then stays (turning costs a step) until far off again.
            if (std::abs(x - target) <= 4) settled = true;
            if (std::abs(x - target) > 20) settled = false;
            right = !settled && x < target;
            left = !settled && x > target;
            if (settled) {
                const bool towardLeft = e.X < x;
                if (warping) {
                } else if ((Players[0].facing == 1) != towardLeft) {
                    (towardLeft ? left : right) = true;
                } else {
                    seal = frame % 7 == 0;
                }
            }
        }
        SetInjectedKey(KEY_P1_DECIDE, open && frame % 2 == 0);
        SetInjectedKey(KEY_P1_RIGHT, right);
        SetInjectedKey(KEY_P1_LEFT, left);
        SetInjectedKey(KEY_P1_SEAL, seal);
        SubStepIndex = 0;
        RunPlaySubStep();
        if (ReplayTick != tick) live.push_back(HashPlayState());
        StepTextReveal();
    }
    ClearInjectedInput();
    RestoreEquipment();
    return live;
}

TEST_F(ReplayPlayback, ASavedCasterFightPlaysBackTickForTick)
{
    EnsurePlayKit();
    path = TestProgramPath("caster_playback.qxrp");
    SeedRandom(13);
    const std::vector<uint64_t> live = RecordCasterFight(1000, 2400);
    ASSERT_GT(live.size(), 1000u);
    ASSERT_EQ(CombatRules, 1);
    // The fight was seen to its end: the caster fell.
    for (const EnemySlot& e : Enemies) ASSERT_FALSE(e.Active == 1 && e.Kind == 50);
    EXPECT_EQ(MarkedEnemiesDefeated, 1);
    SaveReplayFile(path.c_str());

    ExpectFilePlaysBack(live);
}

// Playback follows the release its file names; an untagged file names none,
// so it plays by the current rules whichever replay was watched before it.
TEST_F(ReplayPlayback, AnUntaggedReplayPlaysByTheSameRulesWhateverCameBefore)
{
    EnsurePlayKit();
    path = TestProgramPath("untagged_playback.qxrp");
    SeedRandom(2);
    StartMapStage(TWO_START_FLOOR_MAP, 1, GAME_SIMPLE);
    const std::vector<uint8_t> script = MakeWanderScript(40, 1);
    RunHashedFrames(40, &script);
    SaveReplayFile(path.c_str());
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::vector<char> previous = bytes, untagged(bytes.begin(), bytes.begin() + 32);
    std::memcpy(previous.data() + 32, "QXRPLY0107", 11);
    untagged.insert(untagged.end(), bytes.begin() + 43, bytes.end() - (13 + 8 + 2));
    const std::string previousPath = path + ".previous";
    std::ofstream(previousPath, std::ios::binary).write(previous.data(), previous.size());
    std::ofstream(path, std::ios::binary).write(untagged.data(), untagged.size());

    BeginReplayPlayback();
    ASSERT_TRUE(LoadReplayFile(previousPath.c_str()));
    EXPECT_EQ(ReplayVersion, 0);
    EndReplay();
    BeginReplayPlayback();
    ASSERT_TRUE(LoadReplayFile(path.c_str()));
    EXPECT_EQ(ReplayOldFormat, 1);
    EXPECT_EQ(ReplayVersion, 104);
    std::remove(previousPath.c_str());
}

// The harness's --replay starts the playback of a saved file as the museum
// does: the dumps show the recorded run's state on the same tick, and the end
// of the log returns to the museum's screen. A refused file ends the harness.
TEST_F(ReplayPlayback, TheHarnessPlaysASavedReplayBack)
{
    path = TestProgramPath("harness_playback.qxrp");
    SeedRandom(17);
    StartMapStage(TWO_START_FLOOR_MAP, 1, GAME_SIMPLE);
    const int ticks = 240;
    const std::vector<uint8_t> script = MakeWanderScript(ticks, 3);
    const std::vector<uint64_t> live = RunHashedFrames(ticks, &script);
    ASSERT_EQ(static_cast<int>(live.size()), ticks);
    SaveReplayFile(path.c_str());

    const std::string dir = TestProgramFolder(), during = dir + "/replay_during.json", after = dir + "/replay_after.json";
    std::remove(during.c_str());
    std::remove(after.c_str());
    const std::string command = MakeHarnessCommand("--replay " + path + " --seed 5 --frames 600 --dump 300:" + during +
                                                   " --dump 590:" + after);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string atTick = ReadTextFile(during);
    EXPECT_EQ(ReadDumpNumber(atTick, "GameType"), GAME_REPLAY);
    EXPECT_EQ(ReadDumpNumber(atTick, "ReplayLength"), ticks);
    const long tick = ReadDumpNumber(atTick, "ReplayTick");
    ASSERT_GT(tick, 0);
    ASSERT_LT(tick, ticks);
    const size_t at = atTick.find("\"PlayStateHash\":\"");
    ASSERT_NE(at, std::string::npos);
    char hash[24];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(live[tick - 1]));
    EXPECT_EQ(atTick.substr(at + 17, 16), hash) << "tick " << tick;
    const std::string atEnd = ReadTextFile(after);
    EXPECT_EQ(ReadDumpNumber(atEnd, "ScreenMode"), SCREEN_MUSEUM);
    EXPECT_EQ(ReadDumpNumber(atEnd, "ReplayTick"), ticks);

    const std::string broken = dir + "/harness_broken.qxrp";
    std::ofstream(broken, std::ios::binary) << "Merrowbright_ReplayData";
    const int refused = std::system(MakeHarnessCommand("--replay " + broken + " --frames 5").c_str());
    EXPECT_EQ(WEXITSTATUS(refused), 2);
    for (const std::string& f : {during, after, broken}) std::remove(f.c_str());
}

}  // namespace
