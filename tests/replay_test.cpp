// A recorded run plays back to the same simulation state on every tick, at
// one and at thirty-two sub-steps per frame, with another random seed.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "enemies/enemy_pool.h"
#include "play_support.h"
#include "shell/screen_wipe.h"
#include "play/skills.h"
#include "progress/saved_state.h"

namespace {

const char* REPLAY_MAP =
    "map\n"
    "....................\n"
    "....................\n"
    "....................\n"
    "....................\n"
    "......mm......#.....\n"
    "....................\n"
    "...b......X.........\n"
    "..###..P..X...mmm...\n"
    "..........X.........\n"
    "..1.......X.....2...\n"
    "##########x#########\n"
    "....................\n"
    "....................\n"
    "#########..#########\n";

// The scripts' own random numbers: a fixed generator, the same on every run.
uint32_t NextScriptRandom(uint32_t& s)
{
    s = s * 1664525u + 1013904223u;
    return s >> 16;
}

// A fixed input script: runs of held directions and jumps with single-tick
// presses of block and seal, the same on every run of the test.
std::vector<uint8_t> MakeScript(int ticks, uint32_t seed)
{
    std::vector<uint8_t> script;
    uint32_t s = seed;
    auto next = [&s]() { return NextScriptRandom(s); };
    while (static_cast<int>(script.size()) < ticks) {
        const uint8_t held[] = {0, INPUT_RIGHT, INPUT_LEFT, INPUT_RIGHT | INPUT_JUMP, INPUT_LEFT | INPUT_JUMP,
                                INPUT_DOWN, INPUT_JUMP};
        uint8_t b = held[next() % 7];
        int run = 3 + static_cast<int>(next() % 25);
        for (int i = 0; i < run; i++) {
            uint8_t t = b;
            if (i == 0 && next() % 3 == 0) t |= INPUT_BLOCK;
            if (i == 1 && next() % 5 == 0) t |= INPUT_SEAL;
            script.push_back(t);
        }
    }
    script.resize(ticks);
    return script;
}

// The tile the map gives a cell.
int GetStageMapTile(int column, int row)
{
    const char* grid = REPLAY_MAP + 4;
    char ch = grid[row * 21 + column];
    return ch == '1' || ch == '2' ? TILE_EMPTY : StageMapTileFromChar(ch);
}

struct TickHashes {
    std::vector<uint64_t> hashes;   // after each logged tick
    int pauses = 0;                 // frames that ended with the pause menu open
};

// One frame of play as the frame loop runs it: its sub-steps, drawing on the last.
// The live run checks the maps after every tick; playback compares the hashes.
template <typename BeforeStep>
void RunPlayFrame(TickHashes& run, bool checkMaps, BeforeStep before)
{
    for (SubStepIndex = 0; SubStepIndex < SubStepsPerFrame; SubStepIndex++) {
        int tick = ReplayTick;
        before();
        RunPlaySubStep();
        if (checkMaps) {
            ASSERT_TRUE(CheckFieldMapsConsistent());
        }
        if (ReplayTick != tick) run.hashes.push_back(HashPlayState());
    }
}

constexpr int KEY_SPACE = 57;   // player 1's pause key

// The stage of the live run, as a replay file carries it: the end of each
// playback empties the current stage.
StageData RecordedStage;

// skillsSeen, when given, collects a bit for every skill that ran.
TickHashes RecordLive(const std::vector<uint8_t>& script1, const std::vector<uint8_t>& script2,
                      const std::string& map = REPLAY_MAP, uint32_t* skillsSeen = nullptr)
{
    TickHashes run;
    SeedRandom(1);
    StartMapStage(map, 2, GAME_SIMPLE);
    bool pausePressed = false;
    for (int frame = 0; frame < 100000 && ReplayTick < static_cast<int>(script1.size()); frame++) {
        RunPlayFrame(run, true, [&]() {
            if (PlayFrozen != PLAY_RUNNING || ReplayTick >= static_cast<int>(script1.size())) return;
            PlayerInputBytes[0] = script1[ReplayTick];
            PlayerInputBytes[1] = script2[ReplayTick];
        });
        // The idle pause: the player resumes at once with the pause key, pressed
        // for one frame, as in play.
        if (PauseOpen) run.pauses++;
        if (skillsSeen)
            for (const PlayerState& p : Players)
                if (p.activeSkill < 32) *skillsSeen |= 1u << p.activeSkill;
        SetInjectedKey(KEY_SPACE, !pausePressed && PauseOpen);
        pausePressed = !pausePressed && PauseOpen;
    }
    SetInjectedKey(KEY_SPACE, false);
    CopyCurrentStage(&RecordedStage);
    return run;
}

TickHashes PlayBack(int subSteps, uint32_t seed)
{
    TickHashes run;
    SetCurrentStage(RecordedStage);
    SeedRandom(seed);
    ReplayLength = ReplayTick;
    PlaybackPlayerCountBackup = 2;
    PlaybackEquipmentBackup[0] = PlayerEquipment[0];   // as the museum keeps them
    PlaybackEquipmentBackup[1] = PlayerEquipment[1];
    PlaybackGameSpeedBackup = GameSpeed;   // ending a playback puts the speed back
    GameType = GAME_REPLAY;
    PlayerCount = 2;
    ResetPlayersForStage();
    StartStage();
    SubStepsPerFrame = subSteps;
    TransitionState = TRANSITION_NONE;
    for (int frame = 0; frame < 100000 && TransitionState == TRANSITION_NONE; frame++) {
        SubStepsPerFrame = subSteps;
        RunPlayFrame(run, false, []() {});
    }
    TransitionState = TRANSITION_NONE;
    SubStepsPerFrame = 1;
    return run;
}

class Replay : public GameGlobalsTest {};

TEST_F(Replay, PlaybackReproducesTheRunTickForTick)
{
    const int ticks = 700;
    std::vector<uint8_t> p1 = MakeScript(ticks, 7), p2 = MakeScript(ticks, 99);
    TickHashes live = RecordLive(p1, p2);
    ASSERT_EQ(static_cast<int>(live.hashes.size()), ticks);
    // The run changed the field: blocks were made or broken.
    bool changed = false;
    for (int r = 0; r < FIELD_ROWS; r++)
        for (int c = 0; c < FIELD_COLUMNS; c++)
            if (FieldCells[r][c].tile != GetStageMapTile(c, r)) changed = true;
    EXPECT_TRUE(changed);
    std::vector<uint8_t> log1(ReplayInputLog[0], ReplayInputLog[0] + ticks);
    EXPECT_EQ(log1, p1);

    struct Case {
        int subSteps;
        uint32_t seed;
    };
    const Case cases[] = {{1, 1}, {32, 777}, {1, 12345}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.subSteps << " sub-steps, seed " << c.seed);
        // The log of the live run stays in place for playback.
        std::vector<uint8_t> kept(ReplayInputLog[0], ReplayInputLog[0] + ticks);
        ASSERT_EQ(kept, p1);
        ReplayTick = ticks;
        TickHashes back = PlayBack(c.subSteps, c.seed);
        ASSERT_EQ(back.hashes.size(), live.hashes.size());
        for (int t = 0; t < ticks; t++) ASSERT_EQ(back.hashes[t], live.hashes[t]) << "tick " << t;
    }
}

}  // namespace

namespace {

// A run left idle until the pause menu opens by itself, then resumed with the
// pause key, plays back exactly: the pause cuts the tick where the pause key
// would, so an enemy that moves on every tick has made as many steps in both.
TEST_F(Replay, AnIdlePauseLeavesTheRunAsPlaybackSeesIt)
{
    // A vertical patrol going up and down under the floor, out of the players' way.
    const std::string map = std::string(REPLAY_MAP) + "enemy 18 11 17 2\n";
    const int idle = 30 * PlayRateForSpeed(GameSpeed, 40) + 10;
    const int ticks = idle + 60;
    std::vector<uint8_t> p1(ticks, 0), p2(ticks, 0);
    for (int t = idle; t < ticks; t++) p1[t] = INPUT_RIGHT | INPUT_JUMP;
    TickHashes live = RecordLive(p1, p2, map);
    ASSERT_EQ(static_cast<int>(live.hashes.size()), ticks);
    ASSERT_EQ(EnemyCount, 1);
    EXPECT_EQ(live.pauses, 1);
    ReplayTick = ticks;
    TickHashes back = PlayBack(32, 5);
    ASSERT_EQ(back.hashes.size(), live.hashes.size());
    for (int t = 0; t < ticks; t++) ASSERT_EQ(back.hashes[t], live.hashes[t]) << "tick " << t;
}

}  // namespace

namespace {

// Runs of directions and jumps with skill presses in all three slots, and
// now and then block and seal.
std::vector<uint8_t> MakeSkillScript(int ticks, uint32_t seed)
{
    std::vector<uint8_t> script;
    uint32_t s = seed;
    auto next = [&s]() { return NextScriptRandom(s); };
    while (static_cast<int>(script.size()) < ticks) {
        const uint8_t held[] = {0, INPUT_RIGHT, INPUT_LEFT, INPUT_RIGHT | INPUT_JUMP, INPUT_LEFT | INPUT_JUMP,
                                INPUT_JUMP, INPUT_DOWN, INPUT_UP, INPUT_UP | INPUT_RIGHT, INPUT_DOWN | INPUT_LEFT};
        uint8_t b = held[next() % 10];
        int run = 4 + static_cast<int>(next() % 30);
        for (int i = 0; i < run; i++) {
            uint8_t t = b;
            if (i == 2) t |= INPUT_SKILL;
            if (i == 1 && next() % 4 == 0) t |= INPUT_BLOCK;
            if (i == 5 && next() % 4 == 0) t |= INPUT_SEAL;
            script.push_back(t);
        }
    }
    script.resize(ticks);
    return script;
}

// Two players using every active skill, over three loadouts, play back tick
// for tick at 1 and 32 sub-steps and with another seed; the skills seen.
uint32_t CheckSkillRunPlaysBack(const std::string& map, uint32_t seed = 0)
{
    struct Loadout {
        uint8_t p1[4], p2[4];
    };
    const Loadout loadouts[] = {
        {{SKILL_ANGEL_WING, SKILL_ANGEL_WING_DOWN, SKILL_ANGEL_WING_UP, SKILL_MAGIC_SHIELD},
         {SKILL_TELEPORT, SKILL_WIND_WALK, SKILL_ANGEL_STEP, SKILL_RESURRECTION}},
        {{SKILL_VERTICAL, SKILL_DOUBLE, SKILL_TRIPLE, SKILL_QUICK},
         {SKILL_WALL, SKILL_BREAK, SKILL_MAGIC_ARROW, SKILL_IMPACT}},
        {{SKILL_SHINING, SKILL_MAGIC_BALL, SKILL_TWINKLE_STAR, SKILL_MANA_CHARGE},
         {SKILL_SEARCH, SKILL_HEAL, SKILL_WIND_WALK, SKILL_MAGIC_BOOST_PURPLE}},
    };
    uint32_t seen = 0;
    const int ticks = 900;
    for (const Loadout& l : loadouts) {
        SCOPED_TRACE(static_cast<int>(l.p1[0]));
        EnsurePlayKit();
        std::memcpy(PlayerEquipment[0].skills, l.p1, 4);
        std::memcpy(PlayerEquipment[1].skills, l.p2, 4);
        std::vector<uint8_t> p1 = MakeSkillScript(ticks, seed + 3 + l.p1[0]),
                             p2 = MakeSkillScript(ticks, seed + 50 + l.p2[0]);
        TickHashes live = RecordLive(p1, p2, map, &seen);
        EXPECT_EQ(static_cast<int>(live.hashes.size()), ticks);
        if (static_cast<int>(live.hashes.size()) != ticks) return seen;
        for (int subSteps : {1, 32}) {
            SCOPED_TRACE(subSteps);
            ReplayTick = ticks;
            TickHashes back = PlayBack(subSteps, 4242 + subSteps);
            EXPECT_EQ(back.hashes.size(), live.hashes.size());
            if (back.hashes.size() != live.hashes.size()) return seen;
            for (int t = 0; t < ticks; t++) {
                EXPECT_EQ(back.hashes[t], live.hashes[t]) << "tick " << t;
                if (back.hashes[t] != live.hashes[t]) return seen;
            }
        }
    }
    return seen;
}

TEST_F(Replay, ASkillHeavyRunPlaysBackTickForTick)
{
    const std::string map = ReadTestStageText("skill_run");
    ASSERT_FALSE(map.empty());
    const uint32_t seen = CheckSkillRunPlaysBack(map);
    // Every active skill ran at least once.
    EXPECT_EQ(seen & ((1u << (SKILL_HEAL + 1)) - 1), (1u << (SKILL_HEAL + 1)) - 1) << std::hex << seen;
}

// The same under the HP rules of a combat stage, with the combat enemies (a
// run of inputs long enough for magic to allow every skill).
TEST_F(Replay, ASkillHeavyCombatRunPlaysBackTickForTick)
{
    const std::string map = ReadTestStageText("skill_run");
    ASSERT_FALSE(map.empty());
    const uint32_t seen = CheckSkillRunPlaysBack(map + "combat 1\n", 8);
    EXPECT_EQ(CombatRules, 1);
    EXPECT_EQ(seen & ((1u << (SKILL_HEAL + 1)) - 1), (1u << (SKILL_HEAL + 1)) - 1) << std::hex << seen;
}

}  // namespace
