// Cost of showing a frame on a real display, for each way of presenting it
// (the window surface, SDL's renderer on each driver), windowed and on the
// whole desktop: CPU time of the process per presented frame (every thread, so
// a software OpenGL's own threads count) and the share of a core it takes at
// 60 frames a second, paced as the game paces itself; then how fast frames go
// out unpaced (near the refresh rate only where presenting waits for it). Needs a display: run it
// under a plain X server, e.g. `xvfb-run -s "-screen 0 1920x1080x24" bench_present`.
// Usage: bench_present [FRAMES]
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/bench_support.h"
#include "platform/kit.h"

namespace {

double ReadWallMilliseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

// A frame with something on it, so no path can skip the work.
void DrawTestFrame(int frame) {
    ClearDrawTarget();
    for (int i = 0; i < 16; ++i)
        DrawRectangle((i * 40 + frame) % 640, i * 30, (i * 40 + frame) % 640 + 40, i * 30 + 30,
                      MakeColorValue(i * 16, 255 - i * 16, 128), 1);
}

struct Measured {
    bool started;
    double cpuPerFrame;   // ms
    double share;         // of one core at 60 frames a second, in %
    double unpacedRate;   // frames a second presented back to back: near the refresh when presenting waits for it
};

Measured MeasurePath(const char* path, int windowed, int frames, bool still) {
    setenv("MERROWBRIGHT_PRESENT", path, 1);
    ChangeWindowMode(windowed);
    Measured m{false, 0, 0, 0};
    if (InitKit() != 0) return m;
    m.started = true;
    // Let the window appear and settle at its size.
    for (int i = 0; i < 30; ++i) {
        ProcessMessage();
        DrawTestFrame(i);
        FlipScreen();
        Sleep(16);
    }
    const double cpuStart = ReadCpuMilliseconds(), wallStart = ReadWallMilliseconds();
    double next = wallStart;
    for (int i = 0; i < frames; ++i) {
        ProcessMessage();
        DrawTestFrame(still ? 0 : i);
        FlipScreen();
        next += 1000.0 / 60.0;
        const double wait = next - ReadWallMilliseconds();
        if (wait > 0) Sleep(static_cast<uint32_t>(wait));
    }
    const double cpu = ReadCpuMilliseconds() - cpuStart, wall = ReadWallMilliseconds() - wallStart;
    m.cpuPerFrame = cpu / frames;
    m.share = 100.0 * cpu / wall;
    // Unpaced: whether the present itself waits for the display.
    const double unpacedStart = ReadWallMilliseconds();
    for (int i = 0; i < 120; ++i) {
        ProcessMessage();
        DrawTestFrame(still ? 0 : i);
        FlipScreen();
    }
    m.unpacedRate = 120 * 1000.0 / (ReadWallMilliseconds() - unpacedStart);
    EndKit();
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 && std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : 300;
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        std::printf("bench_present: no display; run it under an X server (xvfb-run bench_present)\n");
        return 0;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    static const char* const paths[] = {"surface", "software", "opengl", "opengles2"};
    std::printf("presenting a frame at 60 frames a second, %d frames each (CPU of the whole process):\n", frames);
    for (int still = 0; still <= 1; ++still) {
        std::printf("%s:\n", still ? "a still picture (as at the opening)" : "a picture that moves everywhere");
        for (int windowed = 1; windowed >= 0; --windowed) {
            for (const char* path : paths) {
                const Measured m = MeasurePath(path, windowed, frames, still != 0);
                if (!m.started) {
                    std::printf("  %-10s %-11s did not start\n", path, windowed ? "windowed" : "full screen");
                    continue;
                }
                std::printf("  %-10s %-11s %7.3f ms CPU a frame, %5.1f %% of a core; unpaced %6.0f frames a second\n",
                            path, windowed ? "windowed" : "full screen", m.cpuPerFrame, m.share, m.unpacedRate);
            }
        }
    }
    return 0;
}
