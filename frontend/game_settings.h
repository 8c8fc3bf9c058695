// The game-settings tab of the selection screens (players, difficulty, speed,
// nightmare, and on the simple stage select the clear-data row), and the input
// dispatch of both overlays.
#pragma once
#include <cstdint>

enum GameSettingsRow : uint8_t {
    SETTINGS_PLAYERS = 0,
    SETTINGS_DIFFICULTY = 1,
    SETTINGS_SPEED = 2,
    SETTINGS_NIGHTMARE = 3,
    SETTINGS_CLEAR_DATA = 4,   // only on the simple stage select
};

// The values of Difficulty and GameSpeed.
enum DifficultyLevel : uint8_t {
    DIFFICULTY_NORMAL = 0,
    DIFFICULTY_HARD = 1,
    DIFFICULTY_VERY_HARD = 2,
};
enum GameSpeedLevel : uint8_t {
    SPEED_LEISURELY = 0,
    SPEED_BRISK = 1,
    SPEED_FAST = 2,
    SPEED_ULTRA = 3,
};

// The keys of the clear-data row, held together.
constexpr int KEY_LEFT_CONTROL = 0x1D;
constexpr int KEY_D = 0x20;

extern uint8_t GameSettingsOpen;     // the overlay is shown
extern uint8_t GameSettingsCursor;   // GameSettingsRow
extern uint8_t PlayerSetupOpen;      // the player-setup overlay is shown
extern uint8_t PlayerSetupPage[2];   // per player, the player-setup page
extern uint8_t OverlayFocus[2];      // per player, 1 while editing inside an overlay

// Late in every frame; draws only while GameSettingsOpen.
void DrawGameSettingsOverlay();
// The input of both overlays (only while the screen is idle).
void HandleOverlayInput();
void MoveGameSettingsCursor(bool up);
void TogglePlayerCount();
void CycleDifficulty(bool previous);
void CycleGameSpeed(bool previous);
void ToggleNightmareMode();
