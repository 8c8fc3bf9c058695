// Set-up shared by the benchmarks: CPU clock, the program folder, and a stage
// laid out from a text map.
#pragma once

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files/stage_file.h"
#include "play/field.h"
#include "platform/kit.h"
#include "platform/testing.h"
#include "play/stage_flow.h"
#include "shell/frame_loop.h"

// CPU time of this process so far, in milliseconds.
inline double ReadCpuMilliseconds() {
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

// The middle of the figures (they are sorted).
inline double MedianOf(std::vector<double> figures) {
    if (figures.empty()) return 0.0;
    std::sort(figures.begin(), figures.end());
    return figures[figures.size() / 2];
}

// Nanoseconds per pixel of a plain opaque copy of a width x height picture onto
// the back buffer, the yardstick every drawing figure is given against (the
// median of several screenfuls). Leaves the back buffer as the target, unblended.
inline double MeasureCopyNsPerPixel(int width, int height) {
    const int picture = CreateEmptyGraphic(width, height);
    SetDrawTarget(picture);
    SetBlendMode(BLEND_NONE, 0);
    DrawRectangle(0, 0, width, height, MakeColorValue(90, 140, 200), 1);
    SetDrawTarget(DRAW_TARGET_BACK);
    const int perScreen = std::max(1, 4 * 640 * 480 / (width * height));
    std::vector<double> rounds;
    for (int round = 0; round < 31; ++round) {
        const double start = ReadCpuMilliseconds();
        for (int i = 0; i < perScreen; ++i)
            DrawGraphic((i * 37) % (640 - width / 2), (i * 53) % (480 - height / 2), picture, 0);
        rounds.push_back((ReadCpuMilliseconds() - start) * 1e6 / (static_cast<double>(perScreen) * width * height));
    }
    DeleteGraphic(picture);
    return MedianOf(rounds);
}

// The folder named on the command line, else the one holding the executable.
inline std::string FindProgramFolder(int argc, char** argv) {
    if (argc > 1) return argv[1];
    char self[4096];
    ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (length <= 0) return ".";
    std::string path(self, static_cast<size_t>(length));
    return path.substr(0, path.rfind('/'));
}

// Starts the game headless on the virtual clock in folder; false, with a line
// naming the benchmark on stderr, when the folder or the game does not start.
inline bool StartBenchGame(const char* name, const char* folder) {
    UseHeadlessPlatform(true);
    UseVirtualClock(true);
    if (SetCurrentDirectoryA(folder) != 1) {
        std::fprintf(stderr, "%s: %s: no such folder\n", name, folder);
        return false;
    }
    if (StartProgram() != 0) {
        std::fprintf(stderr, "%s: the game does not start\n", name);
        return false;
    }
    return true;
}

// Makes the current stage from a map ('#' wall, 'm' magic block, '/' mirror,
// anything else empty) with no forced skills and a 60-second target time.
inline void LoadBenchStage(const char* name, const char* const (&map)[FIELD_ROWS], int startX0, int startY0,
                           int startX1, int startY1) {
    StageData stage;
    std::memset(&stage, 0, sizeof stage);
    std::strcpy(stage.header.name, name);
    stage.header.startX[0] = startX0;
    stage.header.startY[0] = startY0;
    stage.header.startX[1] = startX1;
    stage.header.startY[1] = startY1;
    stage.header.targetTime = 60;
    for (int k = 0; k < 4; ++k) stage.header.forcedSkills[k] = 254;
    for (int r = 0; r < FIELD_ROWS; ++r)
        for (int c = 0; c < FIELD_COLUMNS; ++c) {
            const char ch = map[r][c];
            stage.blockLayer.cells[r * FIELD_COLUMNS + c] =
                ch == '#' ? TILE_WALL : ch == 'm' ? TILE_MAGIC_BLOCK : ch == '/' ? TILE_MIRROR : TILE_EMPTY;
        }
    SetCurrentStage(stage);
}
