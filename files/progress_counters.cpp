#include "files/progress_counters.h"

int32_t StageSeconds = 0;
int32_t QuestSeconds = 0;
int32_t Sand = 0;
