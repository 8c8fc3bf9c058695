// Player records, the stage-start reset and the per-tick update.
#include "play/player.h"

PlayerState Players[2];
uint8_t StageEndRequest = 0;
uint8_t KoAutosavePending = 0;
int32_t KoAutosaveTicks = 0;
int32_t PlayerHp[2];
int32_t PlayerHpLimit[2];
