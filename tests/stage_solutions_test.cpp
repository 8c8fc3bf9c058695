// The shipped solutions of the simple stages (every one of the sixty has
// one), played by the harness through the real game from the stage's intro:
// each ends in the clear with the heroine standing in an open door.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "harness_run.h"
#include "play_support.h"

namespace {

// The frame of the script's last command.
long LastScriptFrame(const std::string& script)
{
    long last = -1;
    std::istringstream lines(script);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        long frame = std::strtol(line.c_str(), nullptr, 10);
        if (frame > last) last = frame;
    }
    return last;
}

// The tile ids of FieldCells, row by row.
std::vector<long> JsonFieldCells(const std::string& json)
{
    std::vector<long> cells;
    size_t at = json.find("\"FieldCells\":[");
    if (at == std::string::npos) return cells;
    const char* p = json.c_str() + at + 14;
    for (int depth = 1; *p && depth > 0;) {
        if (*p == '[' || *p == ']') {
            depth += *p == '[' ? 1 : -1;
            p++;
            continue;
        }
        char* end = nullptr;
        long v = std::strtol(p, &end, 10);
        if (end == p) {
            p++;
            continue;
        }
        cells.push_back(v);
        p = end;
    }
    return cells;
}

}  // namespace

class StageSolutions : public GameGlobalsTest {};

TEST_F(StageSolutions, EachShippedSolutionClearsItsStage)
{
    const std::string dir = TestProgramFolder();
    constexpr int STAGES = 60;
    // The runs are independent: start them six at a time, then read their dumps.
    std::string batch;
    int launched = 0;
    std::string dumps[STAGES], codes[STAGES];
    for (int stage = 0; stage < STAGES; stage++) {
        char name[32];
        std::snprintf(name, sizeof name, "simple%03d", stage);
        std::string scriptPath = std::string(GAME_SOURCE_DIR) + "/tools/datagen/stages/solutions/" + name + ".txt";
        std::string script = ReadTextFile(scriptPath);
        ASSERT_FALSE(script.empty()) << name << ": no solution";
        long last = LastScriptFrame(script);
        ASSERT_GT(last, 0) << name;
        long frames = last + 100;   // the clear comes soon after the last key
        dumps[stage] = dir + "/solution_" + name + ".json";
        codes[stage] = dir + "/solution_" + name + ".code";
        std::remove(dumps[stage].c_str());
        std::remove(codes[stage].c_str());
        batch += "( " GAME_BUILD_DIR "/harness --dir " + dir + " --stage " + dir + "/Data/Simple/" + name + ".qxsd" +
                 " --script " + scriptPath + " --frames " + std::to_string(frames) + " --dump " +
                 std::to_string(frames - 1) + ":" + dumps[stage] + " >/dev/null 2>&1; echo $? >" + codes[stage] +
                 " ) & ";
        if (++launched % 6 == 0) batch += "wait; ";
    }
    batch += "wait";
    ASSERT_EQ(std::system(batch.c_str()), 0);
    for (int stage = 0; stage < STAGES; stage++) {
        if (dumps[stage].empty()) continue;
        SCOPED_TRACE(dumps[stage]);
        EXPECT_EQ(std::strtol(ReadTextFile(codes[stage]).c_str(), nullptr, 10), 0);
        std::string json = ReadTextFile(dumps[stage]);
        ASSERT_FALSE(json.empty());
        EXPECT_GE(ReadDumpNumber(json, "StageEndState"), CLEAR_CELEBRATE);
        size_t player = json.find("\"Players\":[{");
        ASSERT_NE(player, std::string::npos);
        long x = ReadDumpNumber(json, "x", player), y = ReadDumpNumber(json, "y", player);
        std::vector<long> cells = JsonFieldCells(json);
        ASSERT_EQ(cells.size(), static_cast<size_t>(FIELD_ROWS * FIELD_COLUMNS));
        ASSERT_TRUE(x >= 0 && x < FIELD_WIDTH && y >= 0 && y < FIELD_HEIGHT);
        EXPECT_EQ(cells[(y >> 5) * FIELD_COLUMNS + (x >> 5)], TILE_DOOR_OPEN);
        std::remove(dumps[stage].c_str());
        std::remove(codes[stage].c_str());
    }
}
