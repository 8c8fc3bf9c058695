// Replay files: the byte layout, the round trip, refused files changing
// nothing, the older layouts, and the save prompt after a clear.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "dialog_script.h"
#include "files/replay_file.h"
#include "files/replay_parse.h"
#include "modes/endless_logs.h"
#include "modes/survival.h"
#include "play/run_state.h"
#include "play_support.h"
#include "shell/input.h"
#include "shell/screen_wipe.h"
#include "progress/saved_state.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

int32_t ReadI32(const Bytes& b, size_t at)
{
    return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}

void PutI32(Bytes& b, size_t at, int32_t v)
{
    for (int i = 0; i < 4; i++) b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

std::string TestPath(const char* name) { return TestProgramPath(name); }

// A recording of three ticks with settings and start values that differ from
// every start value, saved to path.
void SaveSampleReplay(const std::string& path)
{
    EnsurePlayKit();
    StageData stage;
    ResetStageData(&stage);
    std::memcpy(stage.header.name, "Sample", 7);
    stage.blockLayer.cells[5] = 1;
    SetCurrentStage(stage);
    Difficulty = 2;
    GameSpeed = 3;
    NightmareMode = 1;
    PlayerCount = 2;
    const int32_t lives[2] = {3, 2}, magic[2] = {9, 4}, hp[2] = {100, 75};
    for (int p = 0; p < 2; p++) {
        ReplayStartLives[p] = lives[p];
        ReplayStartMagic[p] = magic[p];
        ReplayStartHp[p] = hp[p];
    }
    QuestFlowActive = 1;
    BattleActive = 0;
    CombatRules = 1;
    std::memset(RareEnemyFlags, 0, sizeof RareEnemyFlags);
    std::memset(RareGeneratorFlags, 0, sizeof RareGeneratorFlags);
    RareEnemyFlags[5] = 1;
    RareGeneratorFlags[2] = 1;
    BattleRule = BATTLE_RULE_LIFE;
    BattleLifePercent = 100;
    InfiniteMagic = 0;
    BattleHeartsOn = 1;
    std::memset(ReplayInputLog, 0, sizeof ReplayInputLog);
    const uint8_t p1[3] = {1, 2, 3}, p2[3] = {4, 5, 6};
    for (int t = 0; t < 3; t++) {
        ReplayInputLog[0][t] = p1[t];
        ReplayInputLog[1][t] = p2[t];
    }
    ReplayTick = 3;
    SaveReplayFile(path.c_str());
}

// The live state a replay file may set, as bytes, to tell whether anything changed.
Bytes SnapshotReplayState()
{
    Bytes s(STAGE_DATA_BYTES);
    StageData stage;
    CopyCurrentStage(&stage);
    EncodeStageData(stage, s.data());
    auto add = [&s](const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        s.insert(s.end(), b, b + n);
    };
    const uint8_t small[] = {Difficulty, GameSpeed, NightmareMode, PlayerCount, ReplayDifficulty, ReplayGameSpeed,
                             ReplayNightmare, ReplayPlayerCount, QuestFlowActive, BattleActive, CombatRules,
                             BattleRule, InfiniteMagic, BattleHeartsOn, ReplayOldFormat, ReplayVersion,
                             SurvivalActive, EndlessActive, EndlessVariant, BattleEnemyLevel, BattleSpikeDamage};
    add(small, sizeof small);
    const int32_t wide[] = {ReplayLength, ReplaySpawnCount, ReplayRowCount, ReplayItemCount, BattleLifePercent,
                            ReplayStartLives[0], ReplayStartLives[1], ReplayStartMagic[0], ReplayStartMagic[1],
                            ReplayStartHp[0], ReplayStartHp[1], BattleStageChoice, SpawnLogIndex,
                            EndlessRowLogIndex, EndlessItemLogIndex};
    add(wide, sizeof wide);
    add(RareEnemyFlags, sizeof RareEnemyFlags);
    add(RareGeneratorFlags, sizeof RareGeneratorFlags);
    add(ReplayInputLog[0], 16);
    add(ReplayInputLog[1], 16);
    add(FileSignature, sizeof FileSignature);
    add(ReplayEquipment, sizeof ReplayEquipment);
    add(PlayerEquipment, sizeof PlayerEquipment);
    add(SpawnLog, 16);
    add(EndlessRowLog, 16);
    add(EndlessItemLog, 8);
    return s;
}

// Live values unlike the sample's.
void SetOtherLiveState()
{
    StageData stage;
    ResetStageData(&stage);
    std::memcpy(stage.header.name, "Other", 6);
    SetCurrentStage(stage);
    Difficulty = 0;
    GameSpeed = 1;
    NightmareMode = 0;
    PlayerCount = 1;
    ReplayLength = 77;
    QuestFlowActive = 0;
    CombatRules = 0;
    RareEnemyFlags[5] = 0;
    ReplayStartLives[0] = 42;
    std::memset(ReplayInputLog, 9, 32);
    ReplayOldFormat = 0;
    ReplayVersion = 55;
    std::memset(FileSignature, 0x11, sizeof FileSignature);
}

class ReplayFile : public GameGlobalsTest {};

TEST_F(ReplayFile, SavedLayoutAndRoundTrip)
{
    const std::string path = TestPath("sample.qxrp");
    SaveSampleReplay(path);
    Bytes b = ReadBytes(path);
    ASSERT_EQ(b.size(), REPLAY_MIN_FILE_BYTES + 2 * 3);
    EXPECT_EQ(std::memcmp(b.data(), "Merrowbright_ReplayData", 24), 0);
    EXPECT_EQ(std::memcmp(b.data() + 32, "QXRP_V0100", 11), 0);
    EXPECT_EQ(std::memcmp(b.data() + 43, "Sample", 7), 0);
    EXPECT_EQ(b[43 + 96 + 5], 1);   // the block layer follows the header
    const std::pair<size_t, int> bytes[] = {
        {3179, 2}, {3180, 3}, {3181, 255}, {3185, 19}, {3187, 0}, {3195, 1}, {3196, 2}, {3213, 0}, {3214, 1},
        {3215, 0}, {3216, 1}, {3233 + 5, 1}, {3361 + 2, 1}, {3381, 0}, {3386, 0}, {3387, 0}, {3388, 100}, {3389, 1},
    };
    for (const auto& [at, value] : bytes) EXPECT_EQ(b[at], value) << "offset " << at;
    const std::pair<size_t, int32_t> words[] = {
        {3197, 3}, {3201, 2}, {3205, 9}, {3209, 4}, {3217, 100}, {3221, 75}, {3225, 3}, {3229, 0}, {3377, 0}, {3382, 100},
    };
    for (const auto& [at, value] : words) EXPECT_EQ(ReadI32(b, at), value) << "offset " << at;
    // Input pairs of ticks 0 .. 3, the last one the empty slot after the recording.
    const Bytes pairs(b.begin() + 3390, b.begin() + 3398);
    EXPECT_EQ(pairs, (Bytes{1, 4, 2, 5, 3, 6, 0, 0}));
    // One empty spawn entry, the endless part with its counts, one row and one item entry.
    EXPECT_TRUE(std::all_of(b.begin() + 3398, b.end(), [](uint8_t v) { return v == 0; }));

    SetOtherLiveState();
    ASSERT_TRUE(LoadReplayFile(path.c_str()));
    EXPECT_STREQ(CurrentStageHeader.name, "Sample");
    EXPECT_EQ(StageBlockLayer.cells[5], 1);
    EXPECT_STREQ(ReplayStageSnapshot.header.name, "Sample");
    EXPECT_EQ(Difficulty, 2);
    EXPECT_EQ(GameSpeed, 3);
    EXPECT_EQ(NightmareMode, 1);
    EXPECT_EQ(PlayerCount, 2);
    EXPECT_EQ(ReplayLength, 3);
    EXPECT_EQ(ReplayStartLives[0], 3);
    EXPECT_EQ(ReplayStartHp[1], 75);
    EXPECT_EQ(QuestFlowActive, 1);
    EXPECT_EQ(CombatRules, 1);
    EXPECT_EQ(RareEnemyFlags[5], 1);
    EXPECT_EQ(ReplayOldFormat, 0);
    EXPECT_EQ(ReplayVersion, 104);
    EXPECT_EQ(Bytes(ReplayInputLog[0], ReplayInputLog[0] + 4), (Bytes{1, 2, 3, 0}));
    EXPECT_EQ(Bytes(ReplayInputLog[1], ReplayInputLog[1] + 4), (Bytes{4, 5, 6, 0}));

    // Saving the loaded replay again gives the same bytes.
    const std::string again = TestPath("sample_again.qxrp");
    ReplayTick = ReplayLength;
    SaveReplayFile(again.c_str());
    EXPECT_EQ(ReadBytes(again), b);
}

TEST_F(ReplayFile, RefusedFilesChangeNothing)
{
    const std::string good = TestPath("refusal_source.qxrp"), bad = TestPath("refused.qxrp");
    SaveSampleReplay(good);
    const Bytes b = ReadBytes(good);
    const size_t endless = 3390 + 2 * 4 + 4;   // after the input and spawn logs
    struct Case {
        const char* what;
        Bytes bytes;
    };
    std::vector<Case> cases;
    for (size_t cut : {size_t{0}, size_t{20}, size_t{31}, size_t{40}, size_t{3000}, size_t{3389}, size_t{3395},
                       endless + 3, b.size() - 1})
        cases.push_back({"short", Bytes(b.begin(), b.begin() + cut)});
    Bytes wrong = b;
    wrong[12] = 'X';
    cases.push_back({"signature", wrong});
    const std::pair<size_t, int32_t> counts[] = {
        {3225, 144001}, {3225, -1}, {3229, 3601}, {3229, -1}, {endless + 5, 3601}, {endless + 9, 3601}, {endless + 9, -1},
    };
    for (const auto& [at, value] : counts) {
        Bytes c = b;
        PutI32(c, at, value);
        c.resize(c.size() + 340000);   // long enough for the logs the count claims
        cases.push_back({"count", c});
    }
    // Values no recording holds: a mode flag that is not 0 or 1, two modes at
    // once, an endless tower or battle stage outside its table, start values
    // no player has.
    const struct {
        const char* what;
        size_t at;
        int32_t value;
        bool word;
    } values[] = {
        {"survival flag", 3213, 2, false}, {"quest flag", 3214, 255, false}, {"battle flag", 3215, 7, false},
        {"combat rules", 3216, 2, false},  {"two modes", 3213, 1, false},    {"endless flag", endless, 2, false},
        {"endless and quest", endless, 1, false}, {"endless tower", endless + 1, 8, true},
        {"endless tower", endless + 1, -1, true}, {"battle stage", 3377, -1, true},
        {"battle stage", 3377, STAGE_LIST_SIZE + 1, true}, {"start lives", 3197, -1, true},
        {"start lives", 3201, 100, true}, {"start magic", 3205, 100, true}, {"start magic", 3209, -3, true},
        {"start HP", 3221, -1, true},
    };
    for (const auto& v : values) {
        Bytes c = b;   // the sample is a quest stage
        if (v.word) PutI32(c, v.at, v.value);
        else c[v.at] = static_cast<uint8_t>(v.value);
        cases.push_back({v.what, c});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << ", " << c.bytes.size() << " bytes");
        WriteBytes(bad, c.bytes);
        SetOtherLiveState();
        const Bytes before = SnapshotReplayState();
        EXPECT_FALSE(LoadReplayFile(bad.c_str()));
        EXPECT_EQ(SnapshotReplayState(), before);
    }
    SetOtherLiveState();
    const Bytes before = SnapshotReplayState();
    EXPECT_FALSE(LoadReplayFile(TestPath("no_such_replay.qxrp").c_str()));
    EXPECT_FALSE(LoadReplayFile(TestProgramFolder().c_str()));   // a folder is no file
    EXPECT_EQ(SnapshotReplayState(), before);
}

TEST_F(ReplayFile, AFullInputLogIsWrittenAndReadWithItsEmptyPairDropped)
{
    const std::string path = TestPath("full_log.qxrp");
    SaveSampleReplay(path);
    ReplayInputLog[0][REPLAY_LOG_TICKS - 1] = 0x41;
    ReplayInputLog[1][REPLAY_LOG_TICKS - 1] = 0x42;
    ReplayTick = REPLAY_LOG_TICKS;
    SaveReplayFile(path.c_str());
    Bytes b = ReadBytes(path);
    ASSERT_EQ(b.size(), REPLAY_MIN_FILE_BYTES + 2u * REPLAY_LOG_TICKS);
    const size_t last = 3390 + 2u * REPLAY_LOG_TICKS;
    EXPECT_EQ(b[last - 2], 0x41);
    EXPECT_EQ(b[last - 1], 0x42);
    EXPECT_EQ(b[last], 0);
    EXPECT_EQ(b[last + 1], 0);
    SetOtherLiveState();
    ASSERT_TRUE(LoadReplayFile(path.c_str()));
    EXPECT_EQ(ReplayLength, REPLAY_LOG_TICKS);
    EXPECT_EQ(ReplayInputLog[0][REPLAY_LOG_TICKS - 1], 0x41);
    EXPECT_EQ(ReplayInputLog[1][REPLAY_LOG_TICKS - 1], 0x42);
}

TEST_F(ReplayFile, OlderLayoutsAreRead)
{
    const std::string path = TestPath("older.qxrp");
    SaveSampleReplay(path);
    const Bytes current = ReadBytes(path);

    Bytes previous = current;
    std::memcpy(previous.data() + 32, "QXRPLY0107", 11);
    WriteBytes(path, previous);
    SetOtherLiveState();
    ASSERT_TRUE(LoadReplayFile(path.c_str()));
    EXPECT_EQ(ReplayOldFormat, 0);
    EXPECT_EQ(ReplayVersion, 0);
    EXPECT_EQ(Difficulty, 2);

    // The first release: no tag, everything 11 bytes earlier, no endless part.
    Bytes untagged(current.begin(), current.begin() + 32);
    untagged.insert(untagged.end(), current.begin() + 43, current.end() - (13 + 8 + 2));
    WriteBytes(path, untagged);
    SetOtherLiveState();
    ReplayRowCount = 5;
    ASSERT_TRUE(LoadReplayFile(path.c_str()));
    EXPECT_EQ(ReplayOldFormat, 1);
    EXPECT_EQ(ReplayVersion, 55);   // kept as it was
    EXPECT_STREQ(CurrentStageHeader.name, "Sample");
    EXPECT_EQ(Difficulty, 2);
    EXPECT_EQ(PlayerCount, 2);
    EXPECT_EQ(ReplayLength, 3);
    EXPECT_EQ(ReplayRowCount, 0);
    EXPECT_EQ(Bytes(ReplayInputLog[1], ReplayInputLog[1] + 3), (Bytes{4, 5, 6}));
}

TEST_F(ReplayFile, OutOfRangeSettingsTakeTheirStartValues)
{
    const std::string path = TestPath("odd_settings.qxrp");
    SaveSampleReplay(path);
    Bytes b = ReadBytes(path);
    b[3179] = 7;    // difficulty
    b[3180] = 9;    // game speed
    b[3196] = 0;    // player count
    b[3381] = 40;   // battle rule
    WriteBytes(path, b);
    ASSERT_TRUE(LoadReplayFile(path.c_str()));
    EXPECT_EQ(Difficulty, 0);
    EXPECT_EQ(GameSpeed, 1);
    EXPECT_EQ(PlayerCount, 1);
    EXPECT_EQ(BattleRule, BATTLE_RULE_LIFE);
    EXPECT_EQ(ReplayDifficulty, 7);   // the replay's own copy keeps the file's byte
}

// ---- The save prompt -----------------------------------------------------------------

constexpr int KEY_LEFT = 203, KEY_RIGHT = 205, KEY_Z = 44;

const char* DOOR_MAP =
    "name Door\n"
    "map\n"
    "....................\n....................\n....................\n....................\n"
    "....................\n....................\n....................\n....................\n"
    "....................\n"
    "..1...O.............\n"
    "####################\n"
    "....................\n....................\n....................\n";

// Plays the door stage from its intro, walking right, until the clear begins;
// the hash of every logged tick.
std::vector<uint64_t> PlayToTheDoor()
{
    std::vector<uint64_t> hashes;
    SeedRandom(3);
    TransitionState = TRANSITION_NONE;
    StartMapStage(DOOR_MAP, 1, GAME_SIMPLE);
    for (int t = 0; t < 3000 && StageEndState == CLEAR_PLAYING; t++) {
        const int tick = ReplayTick;
        PlayTick(StageIntroState == INTRO_PLAYING ? INPUT_RIGHT : 0);
        if (ReplayTick != tick) hashes.push_back(HashPlayState());
    }
    return hashes;
}

void TapKey(int key)
{
    SetInjectedKey(key, true);
    PlayTick();
    SetInjectedKey(key, false);
    PlayTick();
}

class ReplayPrompt : public GameGlobalsTest {};

TEST_F(ReplayPrompt, LeftAndRightFlipTheAnswerAndNoLetsTheClearGoOn)
{
    ReplayPromptChoice = 0;
    PlayToTheDoor();
    ASSERT_EQ(StageEndState, CLEAR_CELEBRATE);
    EXPECT_EQ(ReplayPromptPending, 1);
    PlayTick();
    EXPECT_EQ(ReplayPromptChoice, 0);
    TapKey(KEY_RIGHT);
    EXPECT_EQ(ReplayPromptChoice, 1);
    TapKey(KEY_LEFT);
    EXPECT_EQ(ReplayPromptChoice, 0);
    // Without an answer the clear waits after its celebration.
    for (int t = 0; t < 60; t++) PlayTick();
    EXPECT_EQ(StageEndState, CLEAR_CELEBRATE);
    EXPECT_EQ(StageEnded, 0);
    ClearPlayedSounds();
    SetInjectedKey(KEY_Z, true);
    PlayTick();
    SetInjectedKey(KEY_Z, false);
    EXPECT_EQ(StageEnded, 1);
    bool advanced = false;
    for (int t = 0; t < 5 && StageEndState != CLEAR_DONE; t++) {
        if (StageEndState == CLEAR_ADVANCE) advanced = true;
        PlayTick();
    }
    EXPECT_TRUE(advanced || StageEndState == CLEAR_DONE);
    EXPECT_EQ(StageEndState, CLEAR_DONE);
    EXPECT_EQ(TransitionState, TRANSITION_COVER);   // on to the results
    TransitionState = TRANSITION_NONE;
}

TEST_F(ReplayPrompt, YesSavesThroughTheDialogAndTheFilePlaysBackToTheSameState)
{
    const std::string folder = TestPath("replay_prompt_fixture");
    std::system(("rm -rf '" + folder + "'").c_str());
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    std::vector<uint64_t> live = PlayToTheDoor();
    ASSERT_EQ(StageEndState, CLEAR_CELEBRATE);
    const int ticks = ReplayTick;
    ASSERT_EQ(static_cast<int>(live.size()), ticks);

    ReplayPromptChoice = 1;
    ASSERT_EQ(chdir(folder.c_str()), 0);
    ForgetFileDialogFolder();
    DialogScript script;
    script.Type(2, {0x13, 0x14, 0x02, 0x1C});   // "rt1", Enter
    script.Install();
    PlayTick();   // the prompt reads up keys: the goal's lock is let go
    SetInjectedKey(KEY_Z, true);
    PlayTick();
    SetInjectedKey(KEY_Z, false);
    ASSERT_TRUE(EnterTestProgramFolder());
    EXPECT_EQ(StageEnded, 1);
    EXPECT_EQ(ActionInputs[0][CONTROL_BLOCK].locked, 1);
    const std::string saved = folder + "/rt1.qxrp";
    ASSERT_EQ(ReadBytes(saved).size(), REPLAY_MIN_FILE_BYTES + 2u * ticks);

    SetOtherLiveState();
    ASSERT_TRUE(LoadReplayFile(saved.c_str()));
    EXPECT_EQ(ReplayLength, ticks);
    SeedRandom(999);
    GameType = GAME_REPLAY;
    PlaybackPlayerCountBackup = 1;
    PlaybackEquipmentBackup[0] = PlayerEquipment[0];   // as the museum keeps them
    PlaybackEquipmentBackup[1] = PlayerEquipment[1];
    ResetPlayersForStage();
    StartStage();
    EXPECT_EQ(ReplayPromptChoice, 1);   // the next prompt opens on the last answer
    std::vector<uint64_t> back;
    for (int t = 0; t < 3000 && TransitionState == TRANSITION_NONE; t++) {
        const int tick = ReplayTick;
        SubStepIndex = 0;
        RunPlaySubStep();
        if (ReplayTick != tick) back.push_back(HashPlayState());
    }
    ExpectSamePlayback(back, live);
    EXPECT_EQ(back.size() + 1, live.size());   // it ended in the door
    EXPECT_EQ(TransitionTargetScreen, SCREEN_MUSEUM);
    TransitionState = TRANSITION_NONE;
    GameType = GAME_SIMPLE;
}

TEST_F(ReplayPrompt, ALostRunIsSavedAutomaticallyInTheProgramFolder)
{
    EnsurePlayKit();
    // A folder of this test's own stands in for the program folder.
    const std::string folder = TestPath("autosave_fixture");
    std::system(("rm -rf '" + folder + "'").c_str());
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(symlink(GAME_BUILD_DIR "/Data", (folder + "/Data").c_str()), 0);   // pictures load from there
    char programDirectory[PROGRAM_DIRECTORY_SIZE];
    std::memcpy(programDirectory, ProgramDirectory, sizeof programDirectory);
    std::string gameFolder = folder;
    for (char& c : gameFolder)
        if (c == '/') c = '\\';
    std::snprintf(ProgramDirectory, sizeof ProgramDirectory, "%s", gameFolder.c_str());
    const std::string saved = gameFolder + "\\リプレイ自動保存.qxrp";

    for (int gameType : {GAME_REPLAY, GAME_SIMPLE}) {
        SCOPED_TRACE(gameType);
        ReplayLength = 1000;
        StartMapStage(DOOR_MAP, 1, gameType);
        SkipToLivePlay();
        PlayTicks(10);
        const int ticks = ReplayTick;
        KoAutosavePending = 1;   // every player down for 80 ticks
        KoAutosaveTicks = 80;
        PlayTick();
        EXPECT_EQ(StageEndRequest, 1);
        if (gameType == GAME_REPLAY) {
            // Watching a replay never replaces the player's own recording.
            EXPECT_FALSE(LoadReplayFile(saved.c_str()));
            EXPECT_EQ(ReplayLength, 1000);
        } else {
            ASSERT_TRUE(LoadReplayFile(saved.c_str()));
            EXPECT_EQ(ReplayLength, ticks);
        }
    }
    std::memcpy(ProgramDirectory, programDirectory, sizeof programDirectory);
    ASSERT_TRUE(EnterTestProgramFolder());
    GameType = GAME_SIMPLE;
}

}  // namespace

// A replay carries both players' equipment: playback runs with the skills of
// the recording, and a byte outside its table takes its new-game value.
TEST_F(ReplayFile, TheEquipmentTravelsWithTheReplay)
{
    const std::string path = TestPath("equipped.qxrp");
    EnsurePlayKit();   // the start-up reads the equipment: before it is set here
    PlayerEquipment[0] = {3, {1, 2, 26, 19}, 4, 1};
    PlayerEquipment[1] = {255, {11, 255, 17, 255}, 255, 2};
    SaveSampleReplay(path);
    Bytes b = ReadBytes(path);
    const Bytes stored(b.begin() + 3181, b.begin() + 3195);
    EXPECT_EQ(stored, (Bytes{3, 1, 2, 26, 19, 4, 1, 255, 11, 255, 17, 255, 255, 2}));

    PlayerEquipment[0] = PlayerEquipment[1] = NEW_GAME_EQUIPMENT;
    ASSERT_TRUE(LoadReplayFile(path.c_str()));
    EXPECT_EQ(PlayerEquipment[0].skills[2], 26);
    EXPECT_EQ(PlayerEquipment[0].character, 1);
    EXPECT_EQ(PlayerEquipment[1].skills[0], 11);
    EXPECT_EQ(PlayerEquipment[1].skills[2], 17);

    b[3181] = 11;    // colour
    b[3183] = 27;    // player 1's second skill slot
    b[3185] = 200;   // player 1's fourth skill slot
    b[3187] = 3;     // character
    WriteBytes(path, b);
    ASSERT_TRUE(LoadReplayFile(path.c_str()));
    EXPECT_EQ(PlayerEquipment[0].colour, NEW_GAME_EQUIPMENT.colour);
    EXPECT_EQ(PlayerEquipment[0].skills[1], NEW_GAME_EQUIPMENT.skills[1]);
    EXPECT_EQ(PlayerEquipment[0].skills[3], NEW_GAME_EQUIPMENT.skills[3]);
    EXPECT_EQ(PlayerEquipment[0].character, NEW_GAME_EQUIPMENT.character);
    EXPECT_EQ(PlayerEquipment[0].skills[0], 1);
    EXPECT_EQ(ReplayEquipment[0][2], 27);   // the replay's own copy stays as read

    // The end of playback gives the players their own equipment back.
    PlaybackEquipmentBackup[0] = PlaybackEquipmentBackup[1] = NEW_GAME_EQUIPMENT;
    EndReplay();
    EXPECT_EQ(std::memcmp(&PlayerEquipment[0], &NEW_GAME_EQUIPMENT, sizeof(EquipmentSet)), 0);
    EXPECT_EQ(std::memcmp(&PlayerEquipment[1], &NEW_GAME_EQUIPMENT, sizeof(EquipmentSet)), 0);
}

// The fuzz corpus holds real files of each layout: the reader takes the whole
// ones and refuses the one cut short.
TEST_F(ReplayFile, TheFuzzCorpusFilesAreWhatTheyClaim)
{
    static ReplayFileRecord record;
    const struct {
        const char* name;
        bool taken;
        uint8_t oldFormat;
        // survival, quest, battle, endless flags and the spawn, row and item counts
        uint8_t survival, quest, battle, endless;
        int32_t spawns, rows, items;
    } cases[] = {
        {"current.qxrp", true, 0, 0, 0, 0, 0, 0, 0, 0},
        {"previous.qxrp", true, 0, 0, 0, 0, 0, 0, 0, 0},
        {"untagged.qxrp", true, 1, 0, 0, 0, 0, 0, 0, 0},
        {"cut.qxrp", false, 0, 0, 0, 0, 0, 0, 0, 0},
        {"custom_rare.qxrp", true, 0, 0, 0, 0, 0, 0, 0, 0},
        {"quest_combat.qxrp", true, 0, 0, 1, 0, 0, 0, 0, 0},
        {"sp_quest_equipped.qxrp", true, 0, 0, 1, 0, 0, 0, 0, 0},
        {"survival.qxrp", true, 0, 1, 0, 0, 0, 3, 0, 0},
        {"battle.qxrp", true, 0, 0, 0, 1, 0, 0, 0, 0},
        {"endless.qxrp", true, 0, 0, 0, 0, 1, 1, 2, 2},
    };
    for (const auto& c : cases) {
        std::ifstream in(std::string(GAME_SOURCE_DIR) + "/fuzz/corpus/replay/" + c.name, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty()) << c.name;
        EXPECT_EQ(ParseReplayImage(bytes.data(), bytes.size(), 0, &record), c.taken) << c.name;
        if (c.taken) {
            EXPECT_EQ(record.oldFormat, c.oldFormat) << c.name;
            EXPECT_GT(record.length, 0) << c.name;
            const int32_t got[] = {record.survivalActive, record.questFlowActive, record.battleActive,
                                   record.endlessActive,  record.spawnCount,      record.rowCount,
                                   record.itemCount};
            const int32_t want[] = {c.survival, c.quest, c.battle, c.endless, c.spawns, c.rows, c.items};
            EXPECT_EQ(std::memcmp(got, want, sizeof got), 0) << c.name;
        }
    }
}

namespace {

// What a replay file carries, as bytes: the copies of the stage and settings,
// the start values, the mode flags, the battle options, the counts and the
// entries of every log up to its count.
Bytes CarriedState()
{
    Bytes s(STAGE_DATA_BYTES);
    EncodeStageData(ReplayStageSnapshot, s.data());
    auto add = [&s](const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        s.insert(s.end(), b, b + n);
    };
    const uint8_t small[] = {ReplayDifficulty, ReplayGameSpeed, ReplayNightmare, ReplayPlayerCount, SurvivalActive,
                             QuestFlowActive,  BattleActive,    CombatRules,     BattleRule,        InfiniteMagic,
                             BattleEnemyLevel, BattleSpikeDamage, BattleHeartsOn, EndlessActive,    EndlessVariant};
    add(small, sizeof small);
    const int32_t wide[] = {ReplayLength, ReplaySpawnCount, ReplayRowCount, ReplayItemCount, BattleStageChoice,
                            BattleLifePercent};
    add(wide, sizeof wide);
    add(ReplayEquipment, sizeof ReplayEquipment);
    add(ReplayStartLives, sizeof ReplayStartLives);
    add(ReplayStartMagic, sizeof ReplayStartMagic);
    add(ReplayStartHp, sizeof ReplayStartHp);
    add(RareEnemyFlags, sizeof RareEnemyFlags);
    add(RareGeneratorFlags, sizeof RareGeneratorFlags);
    for (int p = 0; p < 2; p++) add(ReplayInputLog[p], ReplayLength);
    add(SpawnLog, sizeof(SpawnRecord) * std::min(ReplaySpawnCount, SPAWN_LOG_ENTRIES));
    add(EndlessRowLog, sizeof EndlessRowLog[0] * std::min(ReplayRowCount, ENDLESS_LOG_ENTRIES));
    add(EndlessItemLog, sizeof(EndlessItemDrop) * std::min(ReplayItemCount, ENDLESS_LOG_ENTRIES));
    return s;
}

// Every game type's own fields survive a save and a load, and land at their
// offsets: each case sets what its mode records on top of the sample.
TEST_F(ReplayFile, EveryGameTypesFieldsMakeTheRoundTrip)
{
    struct Case {
        const char* what;
        void (*set)();
        // Offset (from the file's end when negative), value, and whether an i32 is stored there.
        std::vector<std::tuple<long, int32_t, bool>> fields;
    };
    const Case cases[] = {
        {"simple", [] { QuestFlowActive = 0; CombatRules = 0; }, {{3214, 0, false}, {3216, 0, false}}},
        {"custom with rare rolls", [] {
             QuestFlowActive = 0;
             RareEnemyFlags[127] = 1;
             RareGeneratorFlags[15] = 1;
         }, {{3233 + 127, 1, false}, {3361 + 15, 1, false}}},
        {"quest under combat rules", [] { CombatRules = 1; }, {{3214, 1, false}, {3216, 1, false}}},
        {"special quest, second player's equipment", [] {
             PlayerEquipment[1] = {2, {5, 6, 7, 8}, 3, 2};
             ReplayStartHp[1] = 50;
         }, {{3188, 2, false}, {3189, 5, false}, {3221, 50, true}}},
        {"survival with its spawn log", [] {
             QuestFlowActive = 0;
             SurvivalActive = 1;
             SpawnLogIndex = 4;
             for (int i = 0; i < 4; i++) SpawnLog[i] = SpawnRecord{uint8_t(2 + i), uint8_t(3 + i), uint8_t(9 + i), 1};
         }, {{3213, 1, false}, {3229, 4, true}, {3398, 2, false}, {3399, 3, false}, {3400, 9, false}, {3401, 1, false}, {3398 + 12, 5, false}}},
        {"survival with a full spawn log", [] {
             QuestFlowActive = 0;
             SurvivalActive = 1;
             SpawnLogIndex = SPAWN_LOG_ENTRIES;
             SpawnLog[SPAWN_LOG_ENTRIES - 1] = SpawnRecord{7, 8, 40, 0};
         }, {{3229, SPAWN_LOG_ENTRIES, true}, {3398 + 4 * (SPAWN_LOG_ENTRIES - 1) + 2, 40, false}, {3398 + 4 * SPAWN_LOG_ENTRIES, 0, false}}},
        {"battle with every option", [] {
             QuestFlowActive = 0;
             CombatRules = 0;
             BattleActive = 1;
             BattleStageChoice = 7;
             BattleRule = BATTLE_RULE_ESCAPE;
             BattleLifePercent = 150;
             InfiniteMagic = 1;
             BattleEnemyLevel = 2;
             BattleSpikeDamage = 50;
             BattleHeartsOn = 0;
         }, {{3215, 1, false}, {3377, 7, true}, {3381, 2, false}, {3382, 150, true}, {3386, 1, false}, {3387, 2, false}, {3388, 50, false}, {3389, 0, false}}},
        {"endless with its row and item logs", [] {
             QuestFlowActive = 0;
             EndlessActive = 1;
             EndlessVariant = 6;
             EndlessRowLogIndex = 2;
             EndlessItemLogIndex = 3;
             for (int c = 0; c < ENDLESS_ROW_CELLS; c++) EndlessRowLog[1][c] = uint8_t(c + 1);
             EndlessItemLog[2] = EndlessItemDrop{12, 5};
         }, {{-(13 + 8 * 3 + 2 * 4), 1, false}, {-(12 + 8 * 3 + 2 * 4), 6, true}, {-(8 + 8 * 3 + 2 * 4), 2, true}, {-(4 + 8 * 3 + 2 * 4), 3, true},
             {-(8 * 2 + 2 * 4), 1, false}, {-(8 * 1 + 2 * 4 + 1), 8, false}, {-4, 12, false}, {-3, 5, false}, {-1, 0, false}}},
    };
    const std::string path = TestPath("every_type.qxrp");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetGameGlobals();
        SaveSampleReplay(path);   // sets the sample's settings, then the case its own
        c.set();
        SaveReplayFile(path.c_str());
        const Bytes saved = CarriedState();
        const Bytes b = ReadBytes(path);
        for (const auto& [at, value, word] : c.fields) {
            const size_t offset = at < 0 ? b.size() - static_cast<size_t>(-at) : static_cast<size_t>(at);
            EXPECT_EQ(word ? ReadI32(b, offset) : b[offset], value) << "offset " << offset;
        }

        // Everything else as unlike the file as can be, then the file read back.
        SetOtherLiveState();
        SurvivalActive = BattleActive = EndlessActive = 0;
        BattleStageChoice = 99;
        BattleSpikeDamage = 1;
        BattleLifePercent = 1;
        EndlessVariant = 3;
        std::memset(SpawnLog, 0xEE, sizeof SpawnLog);
        std::memset(EndlessRowLog, 0xEE, sizeof EndlessRowLog);
        std::memset(EndlessItemLog, 0xEE, sizeof EndlessItemLog);
        SpawnLogIndex = EndlessRowLogIndex = EndlessItemLogIndex = 9;
        ASSERT_TRUE(LoadReplayFile(path.c_str()));
        EXPECT_EQ(CarriedState(), saved);
        // Playback reads every log from its first entry.
        EXPECT_EQ(SpawnLogIndex, 0);
        EXPECT_EQ(EndlessRowLogIndex, 0);
        EXPECT_EQ(EndlessItemLogIndex, 0);
        // Step 9: the copies become the live settings.
        EXPECT_EQ(std::memcmp(PlayerEquipment, ReplayEquipment, sizeof ReplayEquipment), 0);
        EXPECT_EQ(PlayerCount, ReplayPlayerCount);
        EXPECT_EQ(Difficulty, ReplayDifficulty);
        EXPECT_EQ(GameSpeed, ReplayGameSpeed);
        EXPECT_EQ(NightmareMode, ReplayNightmare);
        EXPECT_STREQ(CurrentStageHeader.name, "Sample");
        // And saving it again gives the same file.
        ReplayTick = ReplayLength;
        SpawnLogIndex = ReplaySpawnCount;
        EndlessRowLogIndex = ReplayRowCount;
        EndlessItemLogIndex = ReplayItemCount;
        SaveReplayFile(path.c_str());
        EXPECT_EQ(ReadBytes(path), b);
    }
    std::remove(path.c_str());
}

}  // namespace

// A save that cannot create its file writes nothing and leaves no half file,
// but the replay copies are taken all the same.
TEST_F(ReplayFile, ASaveThatCannotBeCreatedWritesNothingButTakesTheCopies)
{
    EnsurePlayKit();
    const std::string folder = TestPath("no_such_replay_folder");
    std::system(("rm -rf '" + folder + "'").c_str());
    Difficulty = 2;
    SpawnLogIndex = 7;
    ReplayTick = 12;
    SaveReplayFile((folder + "/x.qxrp").c_str());
    struct stat info;
    EXPECT_NE(stat(folder.c_str(), &info), 0);
    EXPECT_EQ(ReplayLength, 12);
    EXPECT_EQ(ReplayDifficulty, 2);
    EXPECT_EQ(ReplaySpawnCount, 7);
}
