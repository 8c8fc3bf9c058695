// CPU time of an endless play tick while the tower sinks without a pause (a
// row every 20 ticks) and the enemy, shot and pickup pools are kept full: the
// whole play sub-step, with and without drawing, and the sinking of one row
// alone, on the headless renderer.
// Usage: bench_endless_tick [PROGRAM_FOLDER] [TICKS]   (the folder holding Data\)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/bench_support.h"
#include "enemies/enemy_pool.h"
#include "enemies/shots.h"
#include "modes/endless.h"
#include "play/pickups.h"
#include "play/play_input.h"
#include "play/player.h"
#include "play/run_state.h"
#include "play/stage_loaders.h"
#include "shell/frame_loop.h"
#include "shell/screen_wipe.h"

namespace {

void Report(const char* what, std::vector<double>& ms) {
    double sum = 0;
    for (double m : ms) sum += m;
    const double mean = sum / ms.size();
    std::printf("%-18s mean %.4f ms  median %.4f ms  -> %.0f ticks/s\n", what, mean, MedianOf(ms), 1000.0 / mean);
}

// Every free slot of the three pools taken: drifting enemies in the shaft,
// shots crossing it and items lying on it.
void FillPools(int tick) {
    for (int i = 0; EnemyCount < ENEMY_SLOTS && i < ENEMY_SLOTS; ++i)
        SpawnEnemy(EndlessEnemyKinds[ENDLESS_CHAOS][i % 8], i % 4, 32 + 32 * (i % 8), 32 * (i % 12), 0, 0, 0, -1, 0);
    for (int i = 0; ShotCount < SHOT_SLOTS && i < SHOT_SLOTS; ++i)
        SpawnShot(SHOT_ANIM_EMPTY, 52, 48 + 32 * (i % 8), (i * 7 + tick) % 440, i % 2 ? DIR_UP : DIR_DOWN,
                  SHOT_OWNER_ENEMY, -1, 0);
    for (int i = 0; i < PICKUP_SLOTS; ++i)
        if (!Pickups[i].active) SpawnPickup(1 + i % 4, 32 + 32 * (i % 8), 32 * (i % 13), 0);
}

void KeepSinking() {
    if (EndlessRowsToFall < 2) EndlessRowsToFall = 1000;
}

}  // namespace

int main(int argc, char** argv) {
    const char* folder = argc > 1 ? argv[1] : ".";
    const int ticks = argc > 2 ? std::max(40, std::atoi(argv[2])) : 2000;
    if (!StartBenchGame("bench_endless_tick", folder)) return 1;
    PlayerCount = 1;
    EndlessVariant = ENDLESS_CHAOS;
    LoadEndlessStage();
    std::vector<double> results[2], rows;
    for (int pass = 0; pass < 2; ++pass) {
        const bool drawing = pass == 1;
        ResetEndlessSession();
        ResetPlayersForStage();
        StartStage();
        PlayFrozen = PLAY_RUNNING;
        StageIntroState = INTRO_PLAYING;
        TransitionState = TRANSITION_NONE;
        SetDrawTarget(DRAW_TARGET_BACK);
        SubStepsPerFrame = drawing ? 1 : 32;
        for (int t = 0; t < ticks; ++t) {
            KeepSinking();
            FillPools(t);
            Players[0].y = 200;   // clear of the crush, so the run goes on
            Players[0].lives = 3;
            SubStepIndex = drawing ? 0 : t % 31;
            const double start = ReadCpuMilliseconds();
            RunPlaySubStep();
            results[pass].push_back(ReadCpuMilliseconds() - start);
            TransitionState = TRANSITION_NONE;
            PlayFrozen = PLAY_RUNNING;
        }
    }
    for (int r = 0; r < ticks / 20; ++r) {
        FillPools(r);
        const double start = ReadCpuMilliseconds();
        ScrollEndlessStage();
        rows.push_back(ReadCpuMilliseconds() - start);
    }
    std::printf("endless play tick: chaos, level %d, %d rows sunk, %d enemies, %d shots\n", EndlessLevel,
                EndlessRowLogIndex, EnemyCount, ShotCount);
    Report("without drawing", results[0]);
    Report("with drawing", results[1]);
    Report("one row sunk", rows);
    return EndProgram();
}
