// Shared set-up for the play tests: a headless game started once, stages from
// text maps, and play ticks in the frame's own order.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "files/stage_file.h"
#include "game_reset.h"
#include "play/field.h"
#include "play/play_input.h"
#include "play/player.h"
#include "play/replay_log.h"
#include "play/stage_flow.h"
#include "platform/kit.h"
#include "platform/testing.h"
#include "program_folder.h"
#include "shell/frame_loop.h"
#include "tools/stagemap/stagemap.h"

// Both players on a flat floor with open air above, no door.
inline const char* const TWO_START_FLOOR_MAP =
    "map\n"
    "....................\n....................\n....................\n....................\n"
    "....................\n....................\n....................\n....................\n"
    "....................\n"
    "..1.......2.........\n"
    "####################\n"
    "....................\n....................\n....................\n";

// The text of a map in tests/stages (without its ending); a missing one fails.
inline std::string ReadTestStageText(const char* name)
{
    const std::string path = std::string(GAME_SOURCE_DIR) + "/tests/stages/" + name + ".txt";
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
        std::fclose(f);
    }
    EXPECT_FALSE(text.empty()) << path;
    return text;
}

// Makes the text map the current stage and builds it, as a stage loader does.
inline void StartMapStage(const std::string& map, int players = 1, int gameType = GAME_SIMPLE)
{
    EnsurePlayKit();
    StageData stage;
    char error[256] = {};
    ASSERT_TRUE(ParseStageMap(map.c_str(), &stage, error, sizeof error)) << error;
    SetCurrentStage(stage);
    GameType = gameType;
    PlayerCount = static_cast<uint8_t>(players);
    SubStepsPerFrame = 1;
    SubStepIndex = 0;
    ResetPlayersForStage();
    StartStage();
    ScreenMode = SCREEN_PLAY;
}

// Skips the intro: live play from this tick on.
inline void SkipToLivePlay()
{
    StageIntroState = INTRO_PLAYING;
    StageIntroCounter = 0;
    PlayFrozen = PLAY_RUNNING;
    PlayersShown = 1;
}

// One play tick with the given input bytes, as the frame runs it (drawing
// included), then the cell and pixel maps must still agree.
inline void PlayTick(uint8_t player1 = 0, uint8_t player2 = 0, bool checkMaps = true)
{
    PlayerInputBytes[0] = player1;
    PlayerInputBytes[1] = player2;
    SubStepIndex = SubStepsPerFrame - 1;
    RunPlaySubStep();
    if (checkMaps) {
        ASSERT_TRUE(CheckFieldMapsConsistent());
    }
}

inline void PlayTicks(int n, uint8_t player1 = 0, uint8_t player2 = 0)
{
    for (int i = 0; i < n; i++) PlayTick(player1, player2);
}

// Long runs that change no cell skip the map check.
inline void PlayIdleTicks(int n)
{
    for (int i = 0; i < n; i++) PlayTick(0, 0, false);
}
