// Shipped stage solutions played by the harness through the real game, several
// at a time: each must end in the clear with a heroine standing in an open door
// (or, in the rival's last fights, with the rival beaten).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "harness_run.h"
#include "play_support.h"

struct SolutionRun {
    std::string name;        // for messages and file names
    std::string scriptPath;  // the harness script
    std::string startArgs;   // how the harness starts the stage (--stage FILE, --quest Q:S, ...)
};

// The frame of the script's last command.
inline long LastScriptFrame(const std::string& script)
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

// Runs every solution (six harnesses at a time) and checks each one's last frame.
// atOnce: how many harness runs go side by side.
inline void ExpectSolutionsClear(const std::vector<SolutionRun>& runs, size_t atOnce = 6)
{
    const std::string dir = TestProgramFolder();
    std::string batch;
    std::vector<std::string> dumps(runs.size()), codes(runs.size());
    for (size_t i = 0; i < runs.size(); i++) {
        std::string script = ReadTextFile(runs[i].scriptPath);
        ASSERT_FALSE(script.empty()) << runs[i].name << ": no solution";
        long last = LastScriptFrame(script);
        ASSERT_GT(last, 0) << runs[i].name;
        long frames = last + 100;   // the clear comes soon after the last key
        dumps[i] = dir + "/solution_" + runs[i].name + ".json";
        codes[i] = dir + "/solution_" + runs[i].name + ".code";
        std::remove(dumps[i].c_str());
        std::remove(codes[i].c_str());
        batch += "( " GAME_BUILD_DIR "/harness --dir " + dir + " " + runs[i].startArgs + " --script " +
                 runs[i].scriptPath + " --frames " + std::to_string(frames) + " --dump " + std::to_string(frames - 1) +
                 ":" + dumps[i] + " >/dev/null 2>&1; echo $? >" + codes[i] + " ) & ";
        if ((i + 1) % atOnce == 0) batch += "wait; ";
    }
    batch += "wait";
    ASSERT_EQ(std::system(batch.c_str()), 0);
    for (size_t i = 0; i < runs.size(); i++) {
        SCOPED_TRACE(runs[i].name);
        EXPECT_EQ(std::strtol(ReadTextFile(codes[i]).c_str(), nullptr, 10), 0);
        std::string json = ReadTextFile(dumps[i]);
        ASSERT_FALSE(json.empty());
        EXPECT_GE(ReadDumpNumber(json, "StageEndState"), CLEAR_CELEBRATE);
        // The rival's last fights are won by her defeat, wherever the heroine stands.
        const size_t rival = json.find("\"Kind\":51,");
        const long rivalHp = rival == std::string::npos ? 1 : ReadDumpNumber(json, "Hp", rival);
        if (rivalHp <= 0 && rivalHp > -999) {   // a knock-back hit may leave her below 0
            std::remove(dumps[i].c_str());
            std::remove(codes[i].c_str());
            continue;
        }
        size_t player = json.find("\"Players\":[{");
        ASSERT_NE(player, std::string::npos);
        long x = ReadDumpNumber(json, "x", player), y = ReadDumpNumber(json, "y", player);
        std::vector<long> cells = ReadDumpNumbers(json, "FieldCells");
        ASSERT_EQ(cells.size(), static_cast<size_t>(FIELD_ROWS * FIELD_COLUMNS));
        ASSERT_TRUE(x >= 0 && x < FIELD_WIDTH && y >= 0 && y < FIELD_HEIGHT);
        EXPECT_EQ(cells[(y >> 5) * FIELD_COLUMNS + (x >> 5)], TILE_DOOR_OPEN);
        std::remove(dumps[i].c_str());
        std::remove(codes[i].c_str());
    }
}
