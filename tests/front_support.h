// Shared set-up for the front-end tests: the headless game started once, every
// front-end global back at its start, and keys pressed through the bindings.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "frontend/message_box.h"
#include "frontend/notices.h"
#include "platform/kit.h"
#include "platform/testing.h"
#include "play/play_input.h"
#include "play_support.h"
#include "progress/saved_state.h"
#include "shell/control_settings.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/screen_wipe.h"
#include "shell/sound.h"

// Default keys of the players' menu actions.
constexpr int KEY_P1_UP = 200, KEY_P1_DOWN = 208, KEY_P1_LEFT = 203, KEY_P1_RIGHT = 205;
constexpr int KEY_P1_DECIDE = 44, KEY_P1_CANCEL = 45, KEY_P2_DECIDE = 16, KEY_P2_CANCEL = 17;

// A screen value that runs nothing: only the frame's tail.
constexpr int32_t SCREEN_NOTHING = SCREEN_KIND_COUNT;

inline void ResetMenuInput()
{
    ClearInjectedInput();
    std::memcpy(KeyboardBindings, DefaultKeyboardBindings, sizeof(KeyboardBindings));
    for (auto& row : PadBindings) std::memcpy(row, DefaultPadBindings, sizeof(row));
    ApplyControlSettings();
    for (auto& player : ActionInputs)
        for (ActionInput& a : player) a.held = a.hold = a.repeat = a.locked = 0;
    KeyRepeatDelay = 12;
    KeyRepeatInterval = 2;
}

// The started game from the reset globals; started again when another suite
// has ended the kit.
inline void EnsureFrontEndKit()
{
    ResetGameGlobals();
    EnsurePlayKit();
}

inline void ResetFrontEndState()
{
    EnsureFrontEndKit();
    ResetMenuInput();
    MessageBox = MessageBoxState{};
    NewQuestNotice = NoticeState{};
    ShopArrivalNotice = ShopArrivalNoticeState{};
    TalkStoryNotice = NoticeState{};
    TransitionState = TRANSITION_NONE;
    PauseOpen = PauseConfirmOpen = PauseCursor = 0;
    PauseConfirmChoice = 1;
    for (SoundRequest& r : SoundRequests) r = SoundRequest{};
    Gold = 0;
    CustomModePrizeGold = BattleModePrizeGold = 0;
    std::memset(ItemStates, 0, sizeof(ItemStates));
    std::memset(QuestClearRecords, 0, sizeof(QuestClearRecords));
    for (int8_t& q : QuestUnlocks) q = QUEST_STATE_LOCKED;
    for (int8_t& s : TalkStoryStatus) s = STORY_LOCKED;
    StoryUnlockSeconds = 0;
    TextRevealCount = TextRevealDelay = TextRevealTick = 0;
    TextRevealForced = 0;
    SubStepsPerFrame = 1;
    SubStepIndex = 0;
    ScreenMode = SCREEN_NOTHING;
}

// One turn of the main loop, without its pacing.
inline void RunOneFrame()
{
    SetDrawTarget(DRAW_TARGET_BACK);
    RunFrame();
    FlipScreen();
}

// One frame with the key down, then one with it up.
inline void TapKey(int key)
{
    SetInjectedKey(key, true);
    RunOneFrame();
    SetInjectedKey(key, false);
    RunOneFrame();
}

// The sound slots played by the frames since the last call.
inline std::vector<int> PlayedSoundSlots()
{
    std::vector<int> slots;
    for (int i = 0; i < GetPlayedSoundCount(); i++) {
        const PlayedSound* played = GetPlayedSound(i);
        for (int s = 1; s < SOUND_SLOT_COUNT; s++)
            if (SoundSlots[s] == played->handle) {
                slots.push_back(s);
                break;
            }
    }
    ClearPlayedSounds();
    return slots;
}

// The slots requested since the requests were last cleared, in slot order.
inline std::vector<int> PendingSounds()
{
    std::vector<int> slots;
    for (int i = 0; i < SOUND_SLOT_COUNT; i++)
        if (SoundRequests[i].pending) slots.push_back(i);
    return slots;
}

inline void ClearSoundRequests()
{
    for (SoundRequest& r : SoundRequests) r = SoundRequest{};
}

// Pixels of the current draw target.
inline std::vector<uint32_t> DrawTargetPixels()
{
    std::vector<uint32_t> pixels(640 * 480);
    ReadDrawTargetPixels(pixels.data());
    return pixels;
}

// Pixels in the box that are not black.
inline int CountInk(const std::vector<uint32_t>& pixels, int x1, int y1, int x2, int y2)
{
    int count = 0;
    for (int y = y1; y < y2; y++)
        for (int x = x1; x < x2; x++)
            if ((pixels[y * 640 + x] & 0xFFFFFF) != 0) count++;
    return count;
}
