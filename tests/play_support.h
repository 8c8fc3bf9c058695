// Shared set-up for the play tests: a headless game started once, stages from
// text maps, and play ticks in the frame's own order.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "files/stage_file.h"
#include "game_reset.h"
#include "play/field.h"
#include "play/play_input.h"
#include "play/player.h"
#include "play/replay_log.h"
#include "play/run_state.h"
#include "play/stage_flow.h"
#include "play/stage_loaders.h"
#include "platform/kit.h"
#include "platform/testing.h"
#include "program_folder.h"
#include "progress/saved_state.h"
#include "shell/screen_wipe.h"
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
// Stage `stage` of quest (or special quest) `quest` loaded as a quest run loads
// it, and shown at once without its wipe. The chain is the caller's to load.
inline void StartQuestStageAtOnce(int quest, int stage, bool special = false)
{
    GameType = special ? GAME_SPECIAL_QUEST : GAME_QUEST;
    QuestFlowActive = 1;
    if (special) SpecialQuestIndex = static_cast<int8_t>(quest);
    else QuestIndex = static_cast<int8_t>(quest);
    QuestStageIndex = static_cast<uint8_t>(stage);
    if (special) LoadSpecialQuestStage();
    else LoadQuestStage();
    EXPECT_EQ(TransitionTargetScreen, SCREEN_PLAY);
    TransitionState = TRANSITION_NONE;
    ScreenMode = SCREEN_PLAY;
}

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

// ---- Recorded runs played back --------------------------------------------------

// Player 1 wandering: runs of 5 to 24 ticks of one held direction (with or
// without jump), a block cast now and then at the start of a run.
inline std::vector<uint8_t> MakeWanderScript(int ticks, uint32_t seed)
{
    std::vector<uint8_t> s;
    uint32_t r = seed;
    const uint8_t held[] = {0, INPUT_RIGHT, INPUT_LEFT, INPUT_RIGHT | INPUT_JUMP, INPUT_LEFT | INPUT_JUMP};
    while (static_cast<int>(s.size()) < ticks) {
        r = r * 1664525u + 1013904223u;
        const uint8_t b = held[(r >> 16) % 5];
        for (int i = 0; i < 5 + static_cast<int>((r >> 8) % 20); ++i)
            s.push_back(static_cast<uint8_t>(b | (i == 0 && (r & 3) == 0 ? INPUT_BLOCK : 0)));
    }
    s.resize(ticks);
    return s;
}

// Frames of play, hashing after every logged tick: live play (with a script)
// until the log holds `ticks` ticks or the stage is left, playback until it ends
// (or `maxFrames` frames have run).
inline std::vector<uint64_t> RunHashedFrames(int ticks, const std::vector<uint8_t>* script, int maxFrames = 3000)
{
    std::vector<uint64_t> hashes;
    for (int frame = 0; frame < maxFrames && TransitionState == TRANSITION_NONE; ++frame) {
        if (script != nullptr && ReplayTick >= ticks) break;
        for (SubStepIndex = 0; SubStepIndex < SubStepsPerFrame; SubStepIndex++) {
            const int tick = ReplayTick;
            if (script != nullptr && PlayFrozen == PLAY_RUNNING && tick < ticks) {
                PlayerInputBytes[0] = (*script)[tick];
                PlayerInputBytes[1] = 0;
            }
            RunPlaySubStep();
            if (ReplayTick != tick) hashes.push_back(HashPlayState());
        }
        StepTextReveal();   // the frame's end
        if (PauseOpen) TogglePause();
    }
    return hashes;
}

// Whether a player stands in an open door: playback that reaches it ends there.
inline bool IsAPlayerInAnOpenDoor()
{
    for (int p = 0; p < PlayerCount && p < 2; p++) {
        const int column = Players[p].x >> 5, row = Players[p].y >> 5;
        if (column >= 0 && column < FIELD_COLUMNS && row >= 0 && row < FIELD_ROWS &&
            FieldCells[row][column].tile == TILE_DOOR_OPEN)
            return true;
    }
    return false;
}

// Playback's hashes against the recording's: the same on every tick. A run that
// ended in the door was recorded one tick past it; its playback ends on the tick
// the door was reached.
inline void ExpectSamePlayback(const std::vector<uint64_t>& back, const std::vector<uint64_t>& live)
{
    size_t expected = live.size();
    if (back.size() + 1 == live.size() && IsAPlayerInAnOpenDoor()) expected--;
    ASSERT_GE(back.size(), expected);
    for (size_t t = 0; t < expected; ++t) ASSERT_EQ(back[t], live[t]) << "tick " << t;
}

// Plays the recorded one-player run of the current stage back at 1 and at 32
// sub-steps per frame, each with another seed, and compares every tick's hash.
inline void ExpectPlaybackMatches(const std::vector<uint64_t>& live)
{
    const int ticks = static_cast<int>(live.size());
    // A replay carries its stage; the end of each playback empties the current one.
    StageData recorded;
    CopyCurrentStage(&recorded);
    for (const auto& [subSteps, seed] : {std::pair{1, 11u}, std::pair{32, 999u}}) {
        SCOPED_TRACE(testing::Message() << subSteps << " sub-steps");
        SeedRandom(seed);
        ReplayTick = ticks;
        ReplayLength = ticks;
        // The settings the end of the previous playback put back, as the museum keeps them.
        PlaybackPlayerCountBackup = 1;
        PlaybackEquipmentBackup[0] = PlayerEquipment[0];
        PlaybackEquipmentBackup[1] = PlayerEquipment[1];
        PlaybackGameSpeedBackup = GameSpeed = 1;
        PlaybackDifficultyBackup = Difficulty;
        PlaybackNightmareBackup = NightmareMode;
        GameType = GAME_REPLAY;
        SetCurrentStage(recorded);
        ResetPlayersForStage();
        StartStage();
        SubStepsPerFrame = subSteps;
        TransitionState = TRANSITION_NONE;
        const std::vector<uint64_t> back = RunHashedFrames(ticks, nullptr);
        TransitionState = TRANSITION_NONE;
        SubStepsPerFrame = 1;
        ExpectSamePlayback(back, live);
    }
}
