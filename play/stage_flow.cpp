#include "play/stage_flow.h"

int32_t PlayFrozen = PLAY_INTRO;
int32_t StageIntroState = INTRO_DARKEN;
int32_t StageIntroCounter = 0;
int32_t StageEndState = CLEAR_PLAYING;
int32_t StageEndCounter = 0;
uint8_t StageEnded = 0;
uint8_t PlayersShown = 1;
int32_t ReplayStartLives[2] = {};
int32_t ReplayStartMagic[2] = {};
int32_t ReplayStartHp[2] = {};
uint8_t ConsecutiveClears = 0;
