// Play ticks of a stage with two players walking, jumping and casting and the
// effect pool kept full (1,024), on the headless platform: ticks per second
// without and with drawing, and the CPU time of one 32-sub-step frame as in
// fast-forwarded playback; then the same with both players using their skills. Usage: bench_play_tick [PROGRAM_FOLDER] [DRAWN_TICKS].
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "files/stage_file.h"
#include "platform/kit.h"
#include "platform/testing.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/play_input.h"
#include "play/player.h"
#include "play/player_draw.h"
#include "play/skills.h"
#include "enemies/shots.h"
#include "progress/saved_state.h"
#include "play/stage_flow.h"
#include "shell/frame_loop.h"

namespace {


const char* const BENCH_MAP[FIELD_ROWS] = {
    "####################",
    "#..................#",
    "#..................#",
    "#..................#",
    "#.....mmmm.........#",
    "#..................#",
    "#.........mmmm.....#",
    "#..................#",
    "#..####......####..#",
    "#..................#",
    "#.......m....m.....#",
    "#..................#",
    "#..................#",
    "####################",
};


// Set for the part where both players use their skills.
bool SkillsInUse = false;

// Walking to and fro, jumping now and then, making and breaking blocks; with
// skills in use also a skill press every 64 ticks, slot by slot.
uint8_t BenchInput(int player, long tick) {
    const long t = tick + player * 37;
    uint8_t b = (t / 80) % 2 == 0 ? INPUT_RIGHT : INPUT_LEFT;
    if (t % 50 < 12) b |= INPUT_JUMP;
    if (t % 45 == 0) b |= INPUT_BLOCK;
    if (SkillsInUse && t % 64 == 5) {
        const uint8_t slot[] = {0, INPUT_DOWN, INPUT_UP};
        b = static_cast<uint8_t>((b & ~INPUT_JUMP) | INPUT_SKILL | slot[(t / 64) % 3]);
    }
    return b;
}

// The effect mixes kept in the pool: the sparkles, bursts and popups of
// ordinary play, and a heavy one where a third are growing or spinning flashes.
const int PlainMix[][2] = {{8, 7}, {22, 19}, {0, 1}, {2, 3}, {30, 24}, {16, 14}};
const int HeavyMix[][2] = {{8, 7}, {39, 39}, {0, 1}, {55, 45}, {30, 24}, {16, 14}};
const int (*Mix)[2] = PlainMix;

// Topped up every tick so the pool stays full.
void FillEffects(long tick) {
    if (Mix == nullptr) return;
    int k = static_cast<int>(tick % 6);
    while (EffectCount < EFFECT_SLOTS) {
        SpawnEffects(Mix[k][0], Mix[k][1], 40 + (EffectCount * 7) % 560, 40 + (EffectCount * 13) % 360, 1);
        k = (k + 1) % 6;
    }
}

// One play tick in the play screen's order, with the input bytes given
// instead of read from the keys.
long Tick = 0;
void RunBenchTick() {
    FillEffects(Tick);
    DrawStageMap();
    UpdatePlayers();
    if (SkillsInUse) {
        UpdateShots();
        for (PlayerState& p : Players) p.magic = 15;   // the skills never run dry
    }
    PlayerInputBytes[0] = BenchInput(0, Tick);
    PlayerInputBytes[1] = BenchInput(1, Tick);
    UpdatePlayerSkills();
    ApplyPlayerInput();
    AnimateAndDrawPlayers();
    UpdateEffects();
    TickSharedLoopAnim();
    UpdateBackdropSprites();
    RunStageIntro();
    RunStageClear();
    ++Tick;
}

void StartBenchStage() {
    GameType = GAME_SIMPLE;
    PlayerCount = 2;
    LoadBenchStage("bench", BENCH_MAP, 2, 12, 16, 12);
    ResetPlayersForStage();
    StartStage();
    StageIntroState = INTRO_PLAYING;
    PlayFrozen = PLAY_RUNNING;
    PlayersShown = 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = FindProgramFolder(argc, argv);
    if (chdir(folder.c_str()) != 0) {
        fprintf(stderr, "bench_play_tick: cannot enter %s\n", folder.c_str());
        return 2;
    }
    UseHeadlessPlatform(true);
    UseVirtualClock(true);
    if (StartProgram() != 0) return 1;
    ScreenMode = SCREEN_PLAY;
    StartBenchStage();
    SetDrawTarget(DRAW_TARGET_BACK);

    // A second argument sets how many drawn ticks each part runs (1000), e.g. few under a profiler.
    const int drawn = argc > 2 && atoi(argv[2]) > 0 ? atoi(argv[2]) : 1000;
    const int ticks = 4 * drawn;
    // Simulation only: never the drawing sub-step.
    SubStepsPerFrame = 2;
    SubStepIndex = 0;
    double start = ReadCpuMilliseconds();
    for (int i = 0; i < ticks; ++i) RunBenchTick();
    const double simMs = (ReadCpuMilliseconds() - start) / ticks;

    // Every tick drawn, as at normal speed: cleared, drawn, presented. The
    // median tick, and the pixels it drew weighed as plain opaque copies.
    struct Drawn {
        double median;
        double mean;
        double pixels;
    };
    auto drawnTick = [drawn] {
        SubStepsPerFrame = 1;
        SubStepIndex = 0;
        std::vector<double> ms;
        const uint64_t pixels = GetDrawnPixelCount();
        for (int i = 0; i < drawn; ++i) {
            const double begin = ReadCpuMilliseconds();
            ClearDrawTarget();
            RunBenchTick();
            ms.push_back(ReadCpuMilliseconds() - begin);
        }
        double sum = 0;
        for (double m : ms) sum += m;
        return Drawn{MedianOf(ms), sum / drawn, static_cast<double>(GetDrawnPixelCount() - pixels) / drawn};
    };
    const double copyNs = MeasureCopyNsPerPixel(32, 32);
    const Drawn drawMs = drawnTick();
    start = ReadCpuMilliseconds();
    for (int i = 0; i < drawn; ++i) FlipScreen();
    const double flipMs = (ReadCpuMilliseconds() - start) / drawn;

    // Fast-forward: 32 sub-steps, the last one drawn.
    auto fastFrame = [drawn] {
        SubStepsPerFrame = 32;
        const int frames = drawn / 5 > 0 ? drawn / 5 : 1;
        const double begin = ReadCpuMilliseconds();
        for (int f = 0; f < frames; ++f) {
            ClearDrawTarget();
            for (SubStepIndex = 0; SubStepIndex < SubStepsPerFrame; ++SubStepIndex) RunBenchTick();
            SubStepIndex = SubStepsPerFrame - 1;
        }
        return (ReadCpuMilliseconds() - begin) / frames;
    };
    const double fastMs = fastFrame();

    // The heavy mix, drawn every tick.
    Mix = HeavyMix;
    RemoveAllEffects();
    const Drawn heavyMs = drawnTick();
    const double heavyFastMs = fastFrame();

    // The same stage and players with no effects at all, for comparison.
    Mix = nullptr;
    RemoveAllEffects();
    const Drawn bareMs = drawnTick();

    // Both players using skills (blasts, shot fans, warps, block rows), the
    // plain mix kept full.
    const EquipmentSet skills[2] = {
        {EQUIPMENT_NONE, {SKILL_SHINING, SKILL_TWINKLE_STAR, SKILL_BREAK, SKILL_QUICK}, EQUIPMENT_NONE, 0},
        {EQUIPMENT_NONE, {SKILL_MAGIC_BALL, SKILL_TRIPLE, SKILL_TELEPORT, SKILL_SIGHT}, EQUIPMENT_NONE, 0},
    };
    PlayerEquipment[0] = skills[0];
    PlayerEquipment[1] = skills[1];
    StartBenchStage();
    SkillsInUse = true;
    Mix = PlainMix;
    SubStepsPerFrame = 2;
    SubStepIndex = 0;
    start = ReadCpuMilliseconds();
    for (int i = 0; i < ticks; ++i) RunBenchTick();
    const double skillSimMs = (ReadCpuMilliseconds() - start) / ticks;
    const Drawn skillMs = drawnTick();
    const double skillFastMs = fastFrame();

    printf("play tick, 2 players, %d effects, no drawing: %.4f ms CPU (%.0f ticks per second)\n",
           EFFECT_SLOTS, simMs, simMs > 0 ? 1000.0 / simMs : 0.0);
    auto report = [copyNs](const char* what, const Drawn& d, double goal) {
        const double copyMs = d.pixels * copyNs / 1e6;
        printf("%s: median %.4f ms, mean %.4f ms CPU; %.0f pixels, as plain copies %.4f ms (%.1f x copy)", what,
               d.median, d.mean, d.pixels, copyMs, copyMs > 0 ? d.median / copyMs : 0.0);
        if (goal > 0) printf("; goal <= %.1f ms: %s", goal, d.median <= goal ? "met" : "NOT met");
        printf("\n");
    };
    printf("plain opaque copy: %.3f ns/pixel (32 x 32 pictures)\n", copyNs);
    report("play tick drawn (clear + tick)", drawMs, 0.7);
    printf("presenting a frame: %.4f ms CPU\n", flipMs);
    printf("32-sub-step fast-forward frame: %.3f ms CPU (goal: under 5 ms)\n", fastMs);
    report("heavy mix (a third growing or spinning) drawn tick", heavyMs, 3.0);
    printf("heavy mix 32-sub-step frame: %.3f ms CPU\n", heavyFastMs);
    report("without effects, drawn tick", bareMs, 0);
    printf("with skills in use, no drawing: %.4f ms CPU (%.0f ticks per second)\n", skillSimMs,
           skillSimMs > 0 ? 1000.0 / skillSimMs : 0.0);
    report("with skills in use, drawn tick", skillMs, 0);
    printf("with skills in use, 32-sub-step frame: %.3f ms CPU\n", skillFastMs);
    printf("(effects in the pool at the end: %d; stage still running: %s)\n", EffectCount,
           StageEndState == CLEAR_PLAYING ? "yes" : "no");
    return EndProgram();
}
