/*
 * Turns frames into seconds and hands each second to the clocks that progress depends on.
 * TickPlayClock counts frames and, when a second is full, calls AdvancePlayClock for the total
 * play time, the talk-story timer and the shop hints. It then credits custom or battle play, which
 * counts only while a stage is actually running.
 */
#include "progress/play_clock.h"

#include "play/stage_flow.h"
#include "progress/saved_state.h"
#include "progress/shop_unlocks.h"
#include "shell/frame_loop.h"

int32_t PlayClockFrames = 0;
int32_t CustomPlaySeconds = 0;
int32_t BattlePlaySeconds = 0;

namespace {

constexpr int32_t PRIZE_SECONDS_MAX = 65535;
constexpr int32_t STORY_UNLOCK_SECONDS_MAX = 300;
constexpr int32_t SHOP_HINT_PERIOD = 1800;
constexpr uint8_t CLOCK_HOURS_MAX = 255;

// Seconds and minutes keep wrapping after the hours stop, so 255:59:59 is followed by 255:00:00.
void AddClockSecond() {
    uint8_t& seconds = PlayClock[0];
    uint8_t& minutes = PlayClock[1];
    uint8_t& hours = PlayClock[2];
    if (++seconds < 60) return;
    seconds = 0;
    if (++minutes < 60) return;
    minutes = 0;
    if (hours < CLOCK_HOURS_MAX) hours++;
}

void CountPrizeSecond(int32_t& seconds) {
    if (seconds < PRIZE_SECONDS_MAX) seconds++;
}

}  // namespace

void TickPlayClock() {
    // With PlayTicksPerSecond at 60, the counter climbs from 0 to 60 and the 61st call completes
    // the second.
    if (PlayClockFrames < PlayTicksPerSecond) {
        PlayClockFrames++;
        return;
    }
    PlayClockFrames = 0;
    AdvancePlayClock(1);
    if (PlayFrozen != PLAY_RUNNING || ScreenMode != SCREEN_PLAY) return;
    if (GameType == GAME_CUSTOM) CountPrizeSecond(CustomPlaySeconds);
    if (GameType == GAME_BATTLE) CountPrizeSecond(BattlePlaySeconds);
}

void AdvancePlayClock(int32_t n) {
    for (int32_t i = 0; i < n; i++) {
        AddClockSecond();
        if (StoryUnlockSeconds < STORY_UNLOCK_SECONDS_MAX) StoryUnlockSeconds++;
        // A value from outside at or past the period restarts it too.
        if (++ShopHintSeconds >= SHOP_HINT_PERIOD) {
            ShopHintSeconds = 0;
            HintRandomShopItem();
        }
    }
}
