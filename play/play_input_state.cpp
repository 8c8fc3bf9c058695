// The input bytes, the pause state and the playback backups: plain state
// that the stage build resets as well.
#include "play/play_input.h"
#include "progress/saved_state.h"

uint8_t PlayerInputBytes[2];
int32_t IdleTicks = 0;
uint8_t PauseOpen = 0;
uint8_t PauseCursor = 0;
uint8_t PauseConfirmOpen = 0;
uint8_t PauseConfirmChoice = 1;

uint8_t PlaybackPlayerCountBackup = 1;
uint8_t PlaybackGameSpeedBackup = 1;   // the start value of GameSpeed
uint8_t PlaybackDifficultyBackup = 0;
uint8_t PlaybackNightmareBackup = 0;
// The start value of PlayerEquipment: nothing equipped.
EquipmentSet PlaybackEquipmentBackup[2] = {
    {EQUIPMENT_NONE, {EQUIPMENT_NONE, EQUIPMENT_NONE, EQUIPMENT_NONE, EQUIPMENT_NONE}, EQUIPMENT_NONE, 0},
    {EQUIPMENT_NONE, {EQUIPMENT_NONE, EQUIPMENT_NONE, EQUIPMENT_NONE, EQUIPMENT_NONE}, EQUIPMENT_NONE, 0},
};
