// A saved replay played back as the museum starts it, from settings a player
// might have chosen meanwhile: every tick's state against the recording's, and
// what the end of playback gives back.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "files/replay_file.h"
#include "play/play_input.h"
#include "play/run_state.h"
#include "play_support.h"
#include "progress/carry_over.h"
#include "shell/screen_wipe.h"

// At 1 and at 32 sub-steps per frame, each with another seed.
inline void ExpectReplayFilePlaysBack(const std::string& path, const std::vector<uint64_t>& live)
{
    const int ticks = static_cast<int>(live.size());
    for (const auto& [subSteps, seed] : {std::pair{1, 77u}, std::pair{32, 4242u}}) {
        SCOPED_TRACE(testing::Message() << subSteps << " sub-steps");
        // The player's own settings, unlike the recording's.
        PlayerCount = 2;
        Difficulty = 1;
        GameSpeed = 2;
        NightmareMode = 0;
        PlayerEquipment[0] = PlayerEquipment[1] = NEW_GAME_EQUIPMENT;
        PlayerEquipment[1].skills[0] = 4;
        const EquipmentSet own[2] = {PlayerEquipment[0], PlayerEquipment[1]};
        QuestIndex = -1;   // playback knows nothing of the run it came from
        QuestDamageTaken = 0;   // the quest run's count starts where the recording's did
        std::memset(ReplayInputLog, 0x5A, sizeof ReplayInputLog);
        SeedRandom(seed);

        BeginReplayPlayback();
        ASSERT_TRUE(LoadReplayFile(path.c_str()));
        StartLoadedReplay();
        SubStepsPerFrame = subSteps;
        TransitionState = TRANSITION_NONE;
        // A run longer than the usual frame budget at 1x gets the frames it needs.
        const std::vector<uint64_t> back = RunHashedFrames(ticks, nullptr, std::max(3000, ticks + 1000));
        ExpectSamePlayback(back, live);

        // The log's end returns to the museum with the player's settings.
        EXPECT_EQ(GameType, GAME_REPLAY);
        EXPECT_EQ(TransitionTargetScreen, SCREEN_MUSEUM);
        EXPECT_EQ(SubStepsPerFrame, 1);
        EXPECT_EQ(PlayerCount, 2);
        EXPECT_EQ(Difficulty, 1);
        EXPECT_EQ(GameSpeed, 2);
        EXPECT_EQ(std::memcmp(PlayerEquipment, own, sizeof own), 0);
        EXPECT_EQ(SurvivalActive | QuestFlowActive | BattleActive, 0);
        TransitionState = TRANSITION_NONE;
    }
}
