// CPU time of one play tick in a fight with each boss (the crawler boss, the
// mirror boss with the rival beside it, the phase boss, the rival alone, the caster boss) on a combat stage, one
// player walking, jumping and firing at it: ticks per second drawn and not
// drawn, on the headless software renderer.
// Usage: bench_boss_fight [PROGRAM_FOLDER] [TICKS]   (the folder holding Data\)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "enemies/enemy_pool.h"
#include "enemies/shots.h"
#include "platform/kit.h"
#include "platform/testing.h"
#include "play/field.h"
#include "play/play_input.h"
#include "play/player.h"
#include "play/stage_flow.h"
#include "progress/saved_state.h"
#include "shell/frame_loop.h"
#include "shell/screen_wipe.h"

namespace {

const char* const ARENA[FIELD_ROWS] = {
    "####################", "#..................#", "#..................#", "#..................#",
    "#..................#", "#......mmmm........#", "#..................#", "#..................#",
    "#..####......####..#", "#..................#", "#..................#", "#..................#",
    "#..................#", "####################",
};

struct Fight {
    const char* name;
    int kinds[2];   // -1: none
    int columns[2], rows[2], directions[2];
};

const Fight FIGHTS[] = {
    {"crawler boss", {49, -1}, {9, 0}, {5, 0}, {DIR_RIGHT, 0}},
    {"mirror boss", {51, 52}, {14, 8}, {11, 4}, {DIR_LEFT, DIR_UP}},
    {"phase boss", {53, -1}, {12, 0}, {6, 0}, {DIR_LEFT, 0}},
    {"rival", {51, -1}, {16, 0}, {12, 0}, {DIR_LEFT, 0}},
    {"caster boss", {50, -1}, {16, 0}, {12, 0}, {DIR_LEFT, 0}},
};

const Fight* Current = nullptr;

// A fresh arena whenever the boss or the player is gone, so every tick is of a fight.
void StartFight() {
    GameType = GAME_SIMPLE;
    PlayerCount = 1;
    LoadBenchStage("boss", ARENA, 2, 12, 16, 12);
    CurrentStageHeader.combatRules = 1;
    ResetPlayersForStage();
    StartStage();
    StageIntroState = INTRO_PLAYING;
    PlayFrozen = PLAY_RUNNING;
    PlayersShown = 1;
    for (int i = 0; i < 2; ++i)
        if (Current->kinds[i] >= 0)
            SpawnEnemy(Current->kinds[i], Current->directions[i], Current->columns[i] * 32, Current->rows[i] * 32,
                       0, 0, 0, -1, 0);
    PlayerHp[0] = 1000;
}

long Tick = 0;
void RunFightTick() {
    if (EnemyCount == 0 || PlayFrozen != PLAY_RUNNING || TransitionState != TRANSITION_NONE) StartFight();
    uint8_t b = (Tick / 70) % 2 == 0 ? INPUT_RIGHT : INPUT_LEFT;
    if (Tick % 50 < 10) b |= INPUT_JUMP;
    if (Tick % 9 == 0) b |= INPUT_SEAL;
    PlayerInputBytes[0] = b;
    PlayerInputBytes[1] = 0;
    PlayerHp[0] = 1000;   // the fight goes on
    RunPlaySubStep();
    ++Tick;
}

double MeasureTicks(int ticks, bool drawn) {
    SubStepsPerFrame = drawn ? 1 : 2;
    SubStepIndex = 0;
    const double start = ReadCpuMilliseconds();
    for (int i = 0; i < ticks; ++i) {
        if (drawn) ClearDrawTarget();
        RunFightTick();
    }
    return (ReadCpuMilliseconds() - start) / ticks;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = FindProgramFolder(argc, argv);
    if (!StartBenchGame("bench_boss_fight", folder.c_str())) return 1;
    ScreenMode = SCREEN_PLAY;
    SetDrawTarget(DRAW_TARGET_BACK);
    const int ticks = argc > 2 && std::atoi(argv[2]) > 0 ? std::atoi(argv[2]) : 3000;
    for (const Fight& f : FIGHTS) {
        Current = &f;
        StartFight();
        const double sim = MeasureTicks(ticks, false);
        const double drawn = MeasureTicks(ticks, true);
        std::printf("%-13s play tick, not drawn: %.4f ms CPU (%.0f ticks/s); drawn: %.4f ms CPU (%.0f ticks/s)\n",
                    f.name, sim, sim > 0 ? 1000.0 / sim : 0.0, drawn, drawn > 0 ? 1000.0 / drawn : 0.0);
    }
    return 0;
}
