// The harness plays a stage file from its intro to its goal door and the
// clear under scripted keys; playing back that run's input log reproduces it.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "files/replay_file.h"
#include "harness_run.h"
#include "play_support.h"
#include "progress/saved_state.h"
#include "shell/screen_wipe.h"

namespace {

// A magic block to break with the head and a wall to hop over on the way to the open door.
const char* GOAL_MAP =
    "name Goal run\n"
    "map\n"
    "....................\n....................\n....................\n....................\n"
    "....................\n....................\n....................\n....................\n"
    "....m...............\n"
    "..1...#...O.........\n"
    "####################\n"
    "....................\n....................\n....................\n";

// The flat "name":number pairs of the JSON object that starts at from.
std::map<std::string, long> ReadObject(const std::string& json, size_t from)
{
    std::map<std::string, long> fields;
    // The object must be flat, since the first closing brace found ends it; a nested object would
    // cut the pairs short.
    size_t end = json.find('}', from);
    size_t at = from;
    while (true) {
        size_t q = json.find('"', at);
        if (q == std::string::npos || q > end) break;
        size_t q2 = json.find('"', q + 1);
        std::string name = json.substr(q + 1, q2 - q - 1);
        // The two characters skipped are the name's closing quote and the colon. For "x":336,
        // strtol starts at the 3 and stops by itself at the comma or brace.
        fields[name] = std::strtol(json.c_str() + q2 + 2, nullptr, 10);
        at = q2 + 2;
    }
    return fields;
}

// A missing key is reported by name as a non-fatal failure, so a wrong value read afterwards can
// be traced to the dump rather than to the game.
long ReadNumber(const std::string& json, const std::string& key)
{
    EXPECT_NE(json.find("\"" + key + "\":"), std::string::npos) << key;
    return ReadDumpNumber(json, key);
}

// The pattern is 12 characters long, so an offset of 11 lands on the object's opening brace.
// Without a player the map is empty, and a later lookup by name yields 0.
std::map<std::string, long> ReadFirstPlayer(const std::string& json)
{
    size_t at = json.find("\"Players\":[{");
    EXPECT_NE(at, std::string::npos);
    return at == std::string::npos ? std::map<std::string, long>{} : ReadObject(json, at + 11);
}

std::string ReadLogRow(const std::string& json, int row)
{
    size_t at = json.find("\"ReplayInputLog\":[\"");
    if (at == std::string::npos) return "";
    // 19 is the length of the searched text, which leaves the position on the first character of
    // row 0.
    at += 19;
    // Each pass finds the current row's closing quote, then the next row's opening quote, and
    // stops just after it. The row asked for must exist.
    for (int r = 0; r < row; r++) at = json.find('"', json.find('"', at) + 1) + 1;
    return json.substr(at, json.find('"', at) - at);
}

class PlayEndToEnd : public GameGlobalsTest {};

// The harness runs as a separate process, so its JSON dumps are all this test sees of that run.
// The second half rebuilds the run in this process from the last play dump and compares the two
// end states.
TEST_F(PlayEndToEnd, HarnessPlaysAStageThroughItsIntroToTheClearAndItsReplayReproducesIt)
{
    const std::string dir = TestProgramFolder();
    const std::string stagePath = dir + "/e2e_goal.qxsd";
    const std::string scriptPath = dir + "/e2e_goal_script.txt";
    // The dumps are taken at frame 5, inside the intro, at 699, the last frame before the script
    // presses Z, and at 760, after the answer.
    const std::string early = dir + "/e2e_goal_5.json", late = dir + "/e2e_goal_end.json",
                      declined = dir + "/e2e_goal_declined.json";
    StageData stage;
    char error[256] = {};
    ASSERT_TRUE(ParseStageMap(GOAL_MAP, &stage, error, sizeof error)) << error;
    ASSERT_EQ(WriteStageMapStage(stage, stagePath.c_str()), FILE_OK);
    {
        // The enclosing block closes the stream, so the whole script is on disk before the harness
        // starts.
        std::ofstream script(scriptPath);
        script << "# hop to the right, over the wall, into the door\n"
                  "320 key RIGHT down\n"
                  "320 key UP down\n"
                  "560 key RIGHT up\n"
                  "560 key UP up\n"
                  "# decline the replay-save prompt: the clear goes on to the results\n"
                  "700 key Z down\n"
                  "701 key Z up\n";
    }
    // A dump left by an earlier run must not pass for this run's result.
    std::remove(early.c_str());
    std::remove(late.c_str());
    std::remove(declined.c_str());
    // The 800 frames leave room for the last dump at 760.
    std::string command = MakeHarnessCommand("--stage " + stagePath + " --script " + scriptPath +
                                             " --frames 800 --dump 5:" + early + " --dump 699:" + late +
                                             " --dump 760:" + declined);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    std::string start = ReadTextFile(early);
    ASSERT_FALSE(start.empty());
    EXPECT_EQ(ReadNumber(start, "ScreenMode"), SCREEN_PLAY);
    EXPECT_EQ(ReadNumber(start, "StageIntroState"), INTRO_DARKEN);
    EXPECT_EQ(ReadNumber(start, "PlayFrozen"), PLAY_INTRO);

    std::string end = ReadTextFile(late);
    ASSERT_FALSE(end.empty());
    EXPECT_EQ(ReadNumber(end, "StageIntroState"), INTRO_PLAYING);
    EXPECT_EQ(ReadNumber(end, "StageEndState"), CLEAR_CELEBRATE);
    EXPECT_EQ(ReadNumber(end, "ReplayPromptPending"), 1);   // the prompt waits for an answer
    EXPECT_EQ(ReadNumber(end, "StageEnded"), 0);
    std::string after = ReadTextFile(declined);
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(ReadNumber(after, "StageEnded"), 1);
    EXPECT_EQ(ReadNumber(after, "StageEndState"), CLEAR_DONE);
    EXPECT_EQ(ReadNumber(after, "ScreenMode"), SCREEN_RESULTS);
    std::map<std::string, long> player = ReadFirstPlayer(end);
    // Positions are in units of 32 to a cell, so an x from 320 to 351 shifts down to column 10,
    // where the map has its O.
    EXPECT_EQ(player["x"] >> 5, 10);   // in the door's cell
    EXPECT_EQ(player["y"] >> 5, 9);
    // The cells come as one flat list, row after row: row 8, column 4 is the m of the map.
    std::vector<long> cells = ReadDumpNumbers(end, "FieldCells");
    ASSERT_EQ(cells.size(), static_cast<size_t>(FIELD_ROWS * FIELD_COLUMNS));
    EXPECT_EQ(cells[8 * FIELD_COLUMNS + 4], TILE_EMPTY);   // the head broke the block
    long ticks = ReadNumber(end, "ReplayTick");
    ASSERT_GT(ticks, 0);
    std::string row = ReadLogRow(end, 0);
    // Each tick is logged as two hex digits, so 3 ticks make 6 characters. The playback loop
    // relies on this length when it cuts the row up.
    ASSERT_EQ(static_cast<long>(row.size()), 2 * ticks);

    // Play the logged input back in this process, fast-forwarded.
    EnsurePlayKit();
    ASSERT_EQ(LoadStageFile(stagePath.c_str(), STAGE_FILE_EITHER, true), FILE_OK);
    for (long t = 0; t < ticks; t++) {
        // Tick 5 takes characters 10 and 11; the text "1f" would become the byte 31.
        ReplayInputLog[0][t] = static_cast<uint8_t>(std::strtol(row.substr(2 * t, 2).c_str(), nullptr, 16));
        ReplayInputLog[1][t] = 0;
    }
    std::vector<long> lives = ReadDumpNumbers(end, "ReplayStartLives"), magic = ReadDumpNumbers(end, "ReplayStartMagic"),
                      hp = ReadDumpNumbers(end, "ReplayStartHp");
    ASSERT_EQ(lives.size(), 2u);
    ASSERT_EQ(magic.size(), 2u);
    ASSERT_EQ(hp.size(), 2u);
    // The recorded start values go in before the stage starts, so playback can begin with the same
    // lives, magic and HP as the run.
    for (int p = 0; p < 2; p++) {
        ReplayStartLives[p] = static_cast<int32_t>(lives[p]);
        ReplayStartMagic[p] = static_cast<int32_t>(magic[p]);
        ReplayStartHp[p] = static_cast<int32_t>(hp[p]);
    }
    ReplayLength = static_cast<int32_t>(ticks);
    GameType = GAME_REPLAY;
    PlayerCount = 1;
    // The end of playback sets PlayerCount from this backup, so it has to match the single player.
    PlaybackPlayerCountBackup = 1;
    PlaybackEquipmentBackup[0] = PlayerEquipment[0];   // as the museum keeps them
    PlaybackEquipmentBackup[1] = PlayerEquipment[1];
    ResetPlayersForStage();
    StartStage();
    // The loop below runs only while no transition is under way, and takes the wipe begun at the
    // end of playback as its stop signal.
    TransitionState = TRANSITION_NONE;
    SubStepsPerFrame = 32;
    // At 32 sub-steps a frame the cap is 32000 ticks, so a playback that never ends fails the
    // checks below instead of hanging.
    for (int frame = 0; frame < 1000 && TransitionState == TRANSITION_NONE; frame++) {
        // The counter is the game's own global, so the step can see which sub-step it is in. The
        // limit is read again on each pass, so a change made by a step counts at once.
        for (SubStepIndex = 0; SubStepIndex < SubStepsPerFrame; SubStepIndex++) RunPlaySubStep();
    }
    // Playback ends in the door, on the tick the run reached it (the recording
    // went one tick further, into its clear), and goes back to the museum.
    EXPECT_EQ(TransitionTargetScreen, SCREEN_MUSEUM);
    TransitionState = TRANSITION_NONE;
    SubStepsPerFrame = 1;
    EXPECT_TRUE(IsAPlayerInAnOpenDoor());
    EXPECT_EQ(ReplayTick, ticks - 1);
    const PlayerState& p = Players[0];
    const std::pair<const char*, long> fields[] = {
        {"x", p.x}, {"y", p.y}, {"facing", p.facing}, {"lives", p.lives}, {"magic", p.magic},
    };
    // The names must match the dump's keys; a missing one would read as 0.
    for (const auto& [name, value] : fields) EXPECT_EQ(value, player[name]) << name;
    for (int r = 0; r < FIELD_ROWS; r++)
        for (int c = 0; c < FIELD_COLUMNS; c++) EXPECT_EQ(FieldCells[r][c].tile, cells[r * FIELD_COLUMNS + c]);
}

// The harness counts the frames a file dialog presents, so a script answers
// "する" and names the replay; a frame limit reached inside the dialog closes
// the window, which cancels it and ends the game normally.
TEST_F(PlayEndToEnd, HarnessScriptsTheReplaySaveDialog)
{
    const std::string dir = TestProgramFolder();
    const std::string stagePath = dir + "/e2e_save.qxsd", saved = dir + "/e2e.qxrp";
    const std::string dump = dir + "/e2e_save_end.json";
    StageData stage;
    char error[256] = {};
    ASSERT_TRUE(ParseStageMap(GOAL_MAP, &stage, error, sizeof error)) << error;
    ASSERT_EQ(WriteStageMapStage(stage, stagePath.c_str()), FILE_OK);
    // RIGHT at 700 moves the prompt off its default answer, which declines, and Z at 702 confirms
    // the save.
    const std::string walk = "320 key RIGHT down\n320 key UP down\n560 key RIGHT up\n560 key UP up\n"
                             "700 key RIGHT down\n701 key RIGHT up\n702 key Z down\n703 key Z up\n";
    struct Run {
        const char* typing;   // in the dialog
        int frames;
        bool saves;
    };
    // The first run types the name that must yield e2e.qxrp and confirms with ENTER. The second
    // runs out of frames at 720 with the dialog still open.
    const Run runs[] = {
        {"706 key 18 down\n707 key 18 up\n708 key 3 down\n709 key 3 up\n710 key 18 down\n711 key 18 up\n"
         "712 key ENTER down\n713 key ENTER up\n",
         800, true},
        {"706 key 18 down\n707 key 18 up\n", 720, false},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.frames);
        const std::string scriptPath = dir + "/e2e_save_script.txt";
        // The temporary stream closes at the end of this statement, which completes the script
        // before the command runs.
        std::ofstream(scriptPath) << walk << run.typing;
        // Without this the second run would find the first run's replay and wrongly seem to have
        // saved one.
        std::remove(saved.c_str());
        std::remove(dump.c_str());
        std::string command = MakeHarnessCommand("--stage " + stagePath + " --script " + scriptPath + " --frames " +
                                                 std::to_string(run.frames) + " --dump 760:" + dump);
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        // The cancelled run stops before frame 760, so it has no dump to read; the absent replay
        // file is its whole result.
        if (!run.saves) {
            EXPECT_NE(access(saved.c_str(), F_OK), 0);
            continue;
        }
        std::string end = ReadTextFile(dump);
        ASSERT_FALSE(end.empty());
        EXPECT_EQ(ReadNumber(end, "StageEnded"), 1);
        EXPECT_EQ(ReadNumber(end, "ReplayPromptChoice"), 1);
        EnsurePlayKit();
        ASSERT_TRUE(LoadReplayFile(saved.c_str()));
        // The saved length must equal the tick count in the dump, so no logged tick is lost or
        // added in the file.
        EXPECT_EQ(ReplayLength, ReadNumber(end, "ReplayTick"));
    }
}

}  // namespace
