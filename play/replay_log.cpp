// The input log and the replay's rule-version and prompt state.
#include "play/replay_log.h"

uint8_t ReplayInputLog[2][REPLAY_LOG_TICKS];
int32_t ReplayTick = 0;
int32_t ReplayLength = 0;
uint8_t ReplayOldFormat = 0;
uint8_t ReplayVersion = 104;
uint8_t ReplayPromptPending = 0;
uint8_t ReplayPromptChoice = 0;
