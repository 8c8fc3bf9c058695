// Shot ticks with the pool full (512 shots of every mover) over 128 enemies,
// on the headless platform: CPU time of UpdateShots without and with drawing,
// of a whole crowded play tick, and of a 32-sub-step fast-forward frame.
// Usage: bench_shot_tick [PROGRAM_FOLDER]   (the folder holding Data\)
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "enemies/direction.h"
#include "enemies/enemy_pool.h"
#include "enemies/shots.h"
#include "bench/bench_support.h"
#include "files/stage_file.h"
#include "platform/kit.h"
#include "platform/testing.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/play_input.h"
#include "play/player.h"
#include "play/stage_flow.h"
#include "shell/frame_loop.h"

namespace {


// One string per field row, 14 rows of 20 characters. The rim is closed with '#', and the
// coordinates TopUp computes stay inside that rim.
const char* const BENCH_MAP[FIELD_ROWS] = {
    "####################", "#..................#", "#...m.....m.....m..#", "#..................#",
    "#.....#......#.....#", "#..................#", "#..m.....//.....m..#", "#..................#",
    "#.....#......#.....#", "#..................#", "#...m.....m.....m..#", "#..................#",
    "#..................#", "####################",
};


// Kinds of every mover but the followers, fired by players and enemies alike.
struct BenchShot {
    int animation, kind;
    uint8_t owner;
};
const BenchShot MIX[] = {
    {0, 0, SHOT_OWNER_ENEMY},   {8, 81, SHOT_OWNER_ENEMY},  {11, 85, SHOT_OWNER_ENEMY},
    {8, 87, SHOT_OWNER_ENEMY},  {2, 1, SHOT_OWNER_ENEMY},   {2, 94, SHOT_OWNER_PLAYER},
    {14, 77, SHOT_OWNER_PLAYER}, {2, 20, SHOT_OWNER_PLAYER}, {2, 5, SHOT_OWNER_NEUTRAL},
    {9, 93, SHOT_OWNER_ENEMY},
};
constexpr int MIX_SIZE = sizeof MIX / sizeof MIX[0];

// Counts ticks across all the runs and is never reset, so TopUp begins each refill at a different
// entry of MIX and no kind is favoured when only a few slots are free.
long Tick = 0;

// Refills both pools to their limit before a tick, so each measurement sees a full load however
// many shots ended in the tick before.
void TopUp() {
    int k = static_cast<int>(Tick % MIX_SIZE);
    // The bound on i ends the loop after SHOT_SLOTS tries even if a spawn leaves ShotCount
    // unchanged.
    for (int i = 0; ShotCount < SHOT_SLOTS && i < SHOT_SLOTS; ++i) {
        const BenchShot& s = MIX[k];
        // The live count seeds the place, which keeps runs repeatable: x falls in 48..591 and y in
        // 40..399. With n = 20, x is 48 + 740 % 544 = 244 and y is 40 + 1060 % 360 = 380.
        const int n = ShotCount;
        // Kinds 85 and 87 get a direction spread over 0..359, the others one of 0..3.
        const int direction = s.kind == 85 || s.kind == 87 ? (n * 29) % 360 : n % 4;
        SpawnShot(s.animation, s.kind, 48 + (n * 37) % 544, 40 + (n * 53) % 360, direction, s.owner,
                  s.owner == SHOT_OWNER_PLAYER ? n % 2 : -1, 0);
        k = (k + 1) % MIX_SIZE;
    }
    for (int i = 0; EnemyCount < ENEMY_SLOTS && i < ENEMY_SLOTS; ++i) {
        // Enemies fill rows of 18 cells inside the rim: n = 20 gives column 3 and row 2, so x = 96
        // and y = 64.
        const int n = EnemyCount;
        SpawnEnemy(8 + n % 4, n % 2 ? DIR_RIGHT : DIR_LEFT, 32 * (1 + n % 18), 32 * (1 + (n / 18) % 11), 0,
                   1, 0, -1, 0);   // invincible: the crowd stays
    }
    // The players take no part: keep them from being knocked about.
    for (PlayerState& p : Players) p.invincibleTicks = 1000;
}

void RunCrowdedTick() {
    TopUp();
    DrawStageMap();
    UpdatePlayers();
    UpdateEnemies();
    UpdateShots();
    UpdateEffects();
    ++Tick;
}

// Mean CPU time of UpdateShots alone: the clock runs only around that call, so refilling and
// clearing up are not counted.
double TimeShotsOnly(int ticks) {
    double total = 0;
    for (int i = 0; i < ticks; ++i) {
        TopUp();
        const double start = ReadCpuMilliseconds();
        UpdateShots();
        total += ReadCpuMilliseconds() - start;
        // UpdateEffects does not run in this loop, so effects left by the shots would otherwise
        // pile up from tick to tick.
        RemoveAllEffects();
        ++Tick;
    }
    return total / ticks;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = FindProgramFolder(argc, argv);
    if (chdir(folder.c_str()) != 0) {
        fprintf(stderr, "bench_shot_tick: cannot enter %s\n", folder.c_str());
        return 2;
    }
    UseHeadlessPlatform(true);
    UseVirtualClock(true);
    if (StartProgram() != 0) return 1;
    ScreenMode = SCREEN_PLAY;
    GameType = GAME_SIMPLE;
    PlayerCount = 2;
    LoadBenchStage("shots", BENCH_MAP, 1, 12, 18, 12);
    ResetPlayersForStage();
    StartStage();
    // Set after StartStage so that measuring begins in running play and not in the stage's
    // introduction.
    StageIntroState = INTRO_PLAYING;
    PlayFrozen = PLAY_RUNNING;
    SetDrawTarget(DRAW_TARGET_BACK);

    // TimeShotsOnly leaves SubStepIndex alone, so it stays at 0, which is the last sub-step only
    // when a frame has one.
    SubStepsPerFrame = 2;   // never the drawing sub-step
    SubStepIndex = 0;
    const double shotsMs = TimeShotsOnly(2000);
    SubStepsPerFrame = 1;   // every sub-step draws
    const double shotsDrawnMs = TimeShotsOnly(1000);

    SubStepsPerFrame = 2;
    SubStepIndex = 0;
    double start = ReadCpuMilliseconds();
    for (int i = 0; i < 1000; ++i) RunCrowdedTick();
    const double tickMs = (ReadCpuMilliseconds() - start) / 1000;

    const double copyNs = MeasureCopyNsPerPixel(32, 32);
    SubStepsPerFrame = 1;
    SubStepIndex = 0;
    std::vector<double> drawnMs;
    // The counter is read before and after the 500 frames, and the difference gives the mean
    // pixels per frame.
    const uint64_t pixelsBefore = GetDrawnPixelCount();
    for (int i = 0; i < 500; ++i) {
        const double begin = ReadCpuMilliseconds();
        ClearDrawTarget();
        RunCrowdedTick();
        drawnMs.push_back(ReadCpuMilliseconds() - begin);
    }
    const double tickPixels = static_cast<double>(GetDrawnPixelCount() - pixelsBefore) / 500;
    const double tickDrawnMs = MedianOf(drawnMs);
    // Nanoseconds to milliseconds: 600000 pixels at 0.5 ns each would be 0.3 ms.
    const double tickCopyMs = tickPixels * copyNs / 1e6;

    SubStepsPerFrame = 32;
    const int frames = 50;
    start = ReadCpuMilliseconds();
    for (int f = 0; f < frames; ++f) {
        ClearDrawTarget();
        // The global itself is the loop counter, so the code called sees which sub-step it is in
        // and draws only in the last, index 31.
        for (SubStepIndex = 0; SubStepIndex < SubStepsPerFrame; ++SubStepIndex) RunCrowdedTick();
    }
    const double fastMs = (ReadCpuMilliseconds() - start) / frames;

    printf("UpdateShots, %d shots over %d enemies, no drawing: %.4f ms CPU (%.0f per second)\n", SHOT_SLOTS,
           ENEMY_SLOTS, shotsMs, shotsMs > 0 ? 1000.0 / shotsMs : 0.0);
    printf("UpdateShots drawn: %.4f ms CPU\n", shotsDrawnMs);
    printf("crowded play tick (enemies, shots, effects), no drawing: %.4f ms CPU (%.0f ticks per second)\n",
           tickMs, tickMs > 0 ? 1000.0 / tickMs : 0.0);
    printf("plain opaque copy: %.3f ns/pixel (32 x 32 pictures)\n", copyNs);
    printf("crowded play tick drawn: median %.4f ms CPU; %.0f pixels, as plain copies %.4f ms (%.1f x copy); "
           "goal <= 1 ms: %s\n",
           tickDrawnMs, tickPixels, tickCopyMs, tickCopyMs > 0 ? tickDrawnMs / tickCopyMs : 0.0,
           tickDrawnMs <= 1.0 ? "met" : "NOT met");
    printf("32-sub-step fast-forward frame: %.3f ms CPU (goal: under 25 ms)\n", fastMs);
    printf("(at the end: %d shots, %d enemies, %d effects)\n", ShotCount, EnemyCount, EffectCount);
    return EndProgram();
}
