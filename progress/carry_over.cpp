/*
 * Copies both players' equipment and vitals to a single global backup each, and back again,
 * whatever PlayerCount is. A new backup overwrites the last one, so a restore returns only the
 * latest.
 */
#include "progress/carry_over.h"

#include "play/player.h"

EquipmentSet PlayerEquipmentBackup[2];
PlayerVitals PlayerVitalsBackup[2];

void BackupEquipment() {
    PlayerEquipmentBackup[0] = PlayerEquipment[0];
    PlayerEquipmentBackup[1] = PlayerEquipment[1];
}

void RestoreEquipment() {
    PlayerEquipment[0] = PlayerEquipmentBackup[0];
    PlayerEquipment[1] = PlayerEquipmentBackup[1];
}

void BackupPlayerVitals() {
    for (int p = 0; p < 2; p++) {
        PlayerVitalsBackup[p].lives = Players[p].lives;
        PlayerVitalsBackup[p].magic = Players[p].magic;
        PlayerVitalsBackup[p].resurrectionLeft = Players[p].resurrectionLeft;
        PlayerVitalsBackup[p].hp = PlayerHp[p];
    }
}

// Needs an earlier BackupPlayerVitals: the untouched backup is all zeros and would leave both
// players without lives or HP.
void RestorePlayerVitals() {
    for (int p = 0; p < 2; p++) {
        Players[p].lives = static_cast<int8_t>(PlayerVitalsBackup[p].lives);
        Players[p].magic = static_cast<int8_t>(PlayerVitalsBackup[p].magic);
        Players[p].resurrectionLeft = PlayerVitalsBackup[p].resurrectionLeft;
        PlayerHp[p] = PlayerVitalsBackup[p].hp;
    }
}
