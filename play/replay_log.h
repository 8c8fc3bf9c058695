// The input log every run is recorded into, and the state a replay needs.
#pragma once
#include <cstdint>

constexpr int REPLAY_LOG_TICKS = 144000;   // 60 minutes at 40 ticks per second

extern uint8_t ReplayInputLog[2][REPLAY_LOG_TICKS];
extern int32_t ReplayTick;     // 0..REPLAY_LOG_TICKS
extern int32_t ReplayLength;   // logged ticks of the replay being played back

// Which release's rules a replay follows: new recordings are 0 / 104.
extern uint8_t ReplayOldFormat;
extern uint8_t ReplayVersion;

// The save prompt after a won stage or a game over.
extern uint8_t ReplayPromptPending;
extern uint8_t ReplayPromptChoice;

// A hash of the simulation state (players, cells, effects, stage flow):
// equal hashes tick for tick mean a replay reproduces its run.
uint64_t HashPlayState();
