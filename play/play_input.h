// The per-tick input byte of each player, the pause keys and menu rows,
// and replay playback with its speed keys.
#pragma once
#include <cstdint>

#include "progress/saved_state.h"

enum InputBit : uint8_t {
    INPUT_JUMP = 0x01,    // held
    INPUT_DOWN = 0x02,    // held
    INPUT_RIGHT = 0x04,   // held
    INPUT_LEFT = 0x08,    // held
    INPUT_BLOCK = 0x10,   // pressed
    INPUT_SKILL = 0x20,   // pressed
    INPUT_SEAL = 0x40,    // pressed
    INPUT_UP = 0x80,      // held
};

// This tick's byte of players 1 and 2; cleared by ApplyPlayerInput after use.
extern uint8_t PlayerInputBytes[2];
extern int32_t IdleTicks;
extern uint8_t PauseOpen;
extern uint8_t PauseCursor;
extern uint8_t PauseConfirmOpen;
extern uint8_t PauseConfirmChoice;   // 0 quits, 1 stays

// Settings in force before a replay started; put back by EndReplay.
extern uint8_t PlaybackPlayerCountBackup;
extern uint8_t PlaybackGameSpeedBackup;
extern uint8_t PlaybackDifficultyBackup;
extern uint8_t PlaybackNightmareBackup;
extern EquipmentSet PlaybackEquipmentBackup[2];   // a replay plays with its own equipment

void ReadPlayInput();
void ApplyPlayerInput();
void HandleReplayKeys();
void EndReplay();
// The start of a replay's playback: the player's own settings kept for
// EndReplay, playback set up and the run modes cleared, before the file loads.
void BeginReplayPlayback();
// After the replay has loaded: its stage started as its mode flags ask.
void StartLoadedReplay();
void TogglePause();

// One play tick of the play screen, in the frame's order; the frame runs
// SubStepsPerFrame of them and whatever draws does so only on the last.
void RunPlaySubStep();

// Rows of the pause menu for the running game type.
int PauseMenuRowCount();
