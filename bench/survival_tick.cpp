// CPU time of a survival play tick at the highest level (a spawn every 40
// ticks) with all sixteen generators spawning at the shortest interval: the
// whole play sub-step, with and without drawing, on the headless renderer.
// Usage: bench_survival_tick [PROGRAM_FOLDER] [TICKS]   (the folder holding Data\)
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/bench_support.h"
#include "enemies/enemy_pool.h"
#include "enemies/generators.h"
#include "enemies/shots.h"
#include "modes/survival.h"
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

// Sixteen generators on the free cells of the stage, each making a walker or a
// turret every 80 ticks (interval code 4), spawns lasting 480 ticks.
void PlaceGenerators() {
    int placed = 0;
    for (int r = 1; r < FIELD_ROWS - 1 && placed < STAGE_GENERATOR_SLOTS; r += 3)
        for (int c = 2; c < FIELD_COLUMNS - 1 && placed < STAGE_GENERATOR_SLOTS; c += 4) {
            if (!IsCellEmpty(c, r)) continue;
            StageGenerators[placed] = GeneratorPlacement{1, uint8_t(c), uint8_t(r), uint8_t(placed % 4), 0, 0,
                                                         uint8_t(placed % 2 ? 21 : 9), 255, 4, 4, 0};
            ++placed;
        }
}

}  // namespace

int main(int argc, char** argv) {
    const char* folder = argc > 1 ? argv[1] : ".";
    const int ticks = argc > 2 ? std::max(10, std::atoi(argv[2])) : 2000;
    if (!StartBenchGame("bench_survival_tick", folder)) return 1;
    SurvivalStage = 0;
    NightmareMode = 1;   // the highest level from the start
    LoadSurvivalStage();
    PlaceGenerators();
    std::vector<double> results[2];
    int generators = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const bool drawing = pass == 1;
        ResetSurvivalSession();
        ResetPlayersForStage();
        StartStage();
        PlayFrozen = PLAY_RUNNING;
        StageIntroState = INTRO_PLAYING;
        TransitionState = TRANSITION_NONE;
        Players[0].x = -1000;   // out of reach: no contact, no game over
        SetDrawTarget(DRAW_TARGET_BACK);
        generators = 0;
        for (const GeneratorSlot& g : Generators) generators += g.Active;
        SubStepsPerFrame = drawing ? 1 : 32;
        for (int t = 0; t < ticks; ++t) {
            SubStepIndex = drawing ? 0 : t % 31;
            const double start = ReadCpuMilliseconds();
            RunPlaySubStep();
            results[pass].push_back(ReadCpuMilliseconds() - start);
            TransitionState = TRANSITION_NONE;
            PlayFrozen = PLAY_RUNNING;
        }
    }
    std::printf("survival play tick: level %d, %d generators, %d enemies alive at the end\n", SurvivalLevel + 1,
                generators, EnemyCount);
    Report("without drawing", results[0]);
    Report("with drawing", results[1]);
    return EndProgram();
}
