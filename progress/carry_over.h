// What a stage borrows and gives back: the equipment a stage may change (forced
// skills, granted skills) and the players' vitals carried from stage to stage.
#pragma once
#include <cstdint>

#include "progress/saved_state.h"

struct PlayerVitals {
    int32_t lives;
    int32_t magic;
    uint8_t resurrectionLeft;
    int32_t hp;
};

extern EquipmentSet PlayerEquipmentBackup[2];
extern PlayerVitals PlayerVitalsBackup[2];

void BackupEquipment();
void RestoreEquipment();
void BackupPlayerVitals();
void RestorePlayerVitals();
