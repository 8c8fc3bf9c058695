// CPU time of the enemy walk with a full pool of 128 enemies of every classic
// family on a field of walls and blocks, alone and with 512 enemy bullets
// flying, and with a full pool of combat enemies and their shots: ticks per
// second with and without drawing, on the headless software renderer. (bench_shot_tick measures the shots of every mover.)
// Usage: bench_enemy_tick [PROGRAM_FOLDER] [TICKS]   (the folder holding Data\)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "bench/bench_support.h"
#include "enemies/enemy_pool.h"
#include "enemies/shots.h"
#include "files/stage_file.h"
#include "platform/kit.h"
#include "platform/testing.h"
#include "play/field.h"
#include "play/player.h"
#include "play/stage_flow.h"
#include "shell/frame_loop.h"

namespace {

// Walls round the field, a floor every third row, blocks here and there.
void BuildBenchStage() {
    for (int r = 0; r < FIELD_ROWS; ++r)
        for (int c = 0; c < FIELD_COLUMNS; ++c) {
            uint8_t tile = TILE_EMPTY;
            if (r == 0 || r == FIELD_ROWS - 1 || c == 0 || c == FIELD_COLUMNS - 1) tile = TILE_WALL;
            else if (r % 3 == 0 && c % 7 != 3) tile = TILE_WALL;
            else if ((r * 7 + c * 3) % 11 == 0) tile = TILE_MAGIC_BLOCK;
            StageBlockLayer.cells[r * FIELD_COLUMNS + c] = tile;
        }
    for (EnemyPlacement& p : StageEnemies) p.used = 0;
    CurrentStageHeader.startX[0] = 1;
    CurrentStageHeader.startY[0] = 1;
    CurrentStageHeader.combatRules = 0;
}

// Kinds that live on: crawlers, patrols, turrets, warpers, jumpers, gunners,
// the faller, drifters, trackers (walkers die of falls, so they are invincible).
constexpr int KINDS[] = {0, 5, 9, 13, 17, 21, 25, 29, 33, 37, 40, 42, 43, 46};

// Under combat rules: every behaviour, the flying crawlers and the shooters included.
constexpr int COMBAT_KINDS[] = {1, 3, 7, 9, 13, 15, 17, 19, 22, 25, 29, 31, 34, 38, 40, 42, 46};

template <int N>
void FillPoolWith(const int (&kinds)[N]) {
    for (int i = 0; EnemyCount < ENEMY_SLOTS && i < 100000; ++i) {
        const int kind = kinds[i % N];
        const int column = 1 + (i * 5) % 18, row = 1 + (i * 3) % 12;
        if (row % 3 == 0) continue;
        SpawnEnemy(kind, (i % 2) ? DIR_RIGHT : DIR_LEFT, column * 32, row * 32, 0, kind == 9 ? 1 : 0, 0, -1, 0);
    }
}

void FillPool() {
    if (CombatRules == 1) FillPoolWith(COMBAT_KINDS);
    else FillPoolWith(KINDS);
}

// Turret bullets from all over the field, in the four directions.
void FillShots() {
    for (int i = 0; ShotCount < SHOT_SLOTS && i < SHOT_SLOTS; ++i) {
        const int n = ShotCount;
        SpawnShot(0, 0, 48 + (n * 37) % 544, 40 + (n * 53) % 360, n % 4, SHOT_OWNER_ENEMY, -1, 0);
    }
}

void Report(const char* what, std::vector<double>& ms) {
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double m : ms) sum += m;
    const double mean = sum / ms.size();
    std::printf("%-18s mean %.4f ms  median %.4f ms  p95 %.4f ms  max %.4f ms  -> %.0f ticks/s\n", what, mean,
                ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back(), 1000.0 / mean);
}

}  // namespace

int main(int argc, char** argv) {
    const char* folder = argc > 1 ? argv[1] : ".";
    const int ticks = argc > 2 ? std::max(10, std::atoi(argv[2])) : 2000;
    if (!StartBenchGame("bench_enemy_tick", folder)) return 1;
    BuildBenchStage();
    GameType = GAME_SIMPLE;
    ResetPlayersForStage();
    StartStage();
    PlayFrozen = PLAY_RUNNING;
    StageIntroState = INTRO_PLAYING;
    Players[0].x = -1000;   // out of reach: no contact
    SetDrawTarget(DRAW_TARGET_BACK);

    // Passes: enemies alone, then with the shot pool full; each without and
    // with drawing (a non-drawing sub-step of a fast-forwarded frame, then the
    // drawing one of a plain frame).
    std::vector<double> results[4];
    for (int pass = 0; pass < 4; ++pass) {
        const bool shots = pass >= 2, drawing = pass % 2 == 1;
        SubStepsPerFrame = drawing ? 1 : 32;
        SubStepIndex = 0;
        for (int t = 0; t < ticks; ++t) {
            FillPool();
            if (shots) FillShots();
            const double start = ReadCpuMilliseconds();
            UpdateEnemies();
            if (shots) UpdateShots();
            results[pass].push_back(ReadCpuMilliseconds() - start);
        }
    }
    std::printf("enemy tick: %d enemies alive, classic rules\n", EnemyCount);
    Report("without drawing", results[0]);
    Report("with drawing", results[1]);
    std::printf("enemy and shot ticks: %d enemies and %d shots alive\n", EnemyCount, ShotCount);
    Report("without drawing", results[2]);
    Report("with drawing", results[3]);

    // A full pool of combat enemies; their shots fly (and are spent) as in play.
    ClearEnemies();
    ClearShots();
    CombatRules = 1;
    std::vector<double> combat[2];
    for (int pass = 0; pass < 2; ++pass) {
        const bool drawing = pass == 1;
        SubStepsPerFrame = drawing ? 1 : 32;
        SubStepIndex = 0;
        for (int t = 0; t < ticks; ++t) {
            FillPool();
            const double start = ReadCpuMilliseconds();
            UpdateEnemies();
            UpdateShots();
            combat[pass].push_back(ReadCpuMilliseconds() - start);
        }
    }
    std::printf("combat enemy and shot ticks: %d enemies and %d shots alive, combat rules\n", EnemyCount, ShotCount);
    Report("without drawing", combat[0]);
    Report("with drawing", combat[1]);
    CombatRules = 0;

    const double median = results[3][results[3].size() / 2];
    std::printf("goal: a drawn full-pool tick under 1 ms -> %s\n", median < 1.0 ? "met (median)" : "NOT met");
    return EndProgram();
}
