/*
 * Defines the row and item logs, whose indexes advance in both live play and playback.
 */
#include "modes/endless_logs.h"

uint8_t EndlessRowLog[ENDLESS_LOG_ENTRIES][ENDLESS_ROW_CELLS];
int32_t EndlessRowLogIndex = 0;
EndlessItemDrop EndlessItemLog[ENDLESS_LOG_ENTRIES];
int32_t EndlessItemLogIndex = 0;
