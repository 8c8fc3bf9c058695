// Start-up to the first presented frame, and the CPU time of one frame at the
// opening screen, on the headless platform with the virtual clock (so pacing
// never sleeps). Usage: bench_startup [PROGRAM_FOLDER] (default: the program's own).
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "bench/bench_support.h"
#include "platform/testing.h"
#include "shell/frame_loop.h"

static double Milliseconds(clockid_t clock) {
    timespec now;
    clock_gettime(clock, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}


int main(int argc, char** argv) {
    std::string folder = FindProgramFolder(argc, argv);
    if (chdir(folder.c_str()) != 0) {
        fprintf(stderr, "bench_startup: cannot enter %s\n", folder.c_str());
        return 2;
    }
    UseHeadlessPlatform(true);
    UseVirtualClock(true);

    double wallStart = Milliseconds(CLOCK_MONOTONIC);
    double cpuStart = ReadCpuMilliseconds();
    if (StartProgram() != 0) return 1;
    if (!RunMainLoopTurn()) return 1;
    double startWall = Milliseconds(CLOCK_MONOTONIC) - wallStart;
    double startCpu = ReadCpuMilliseconds() - cpuStart;

    const int frames = 400;
    double frameCpuStart = ReadCpuMilliseconds();
    for (int i = 0; i < frames; i++)
        if (!RunMainLoopTurn()) return 1;
    double frameCpu = (ReadCpuMilliseconds() - frameCpuStart) / frames;

    printf("start-up to first frame: %.1f ms wall, %.1f ms CPU (goal: under 500 ms)\n", startWall, startCpu);
    printf("one frame at the opening screen: %.3f ms CPU (mean of %d)\n", frameCpu, frames);
    return EndProgram();
}
