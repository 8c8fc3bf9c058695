// The ending: four built-in stages run as living backdrops under the staff
// roll, then the ending picture, then back to the main menu.
#pragma once
#include <cstdint>

constexpr int32_t STAFF_ROLL_PAGE_FRAMES = 320;
constexpr int32_t STAFF_ROLL_PICTURE_PAGE = 4;

extern uint8_t EndingActive;            // 1 while the ending runs
extern int32_t StaffRollPage;           // 0-3 text pages, 4 the picture, 5 and above leaving
extern int32_t StaffRollTimer;          // frames shown on the current page, 0-320
extern uint8_t EndingNightmareBackup;   // NightmareMode while the ending runs without it

void StartEndingStage();
void RunStaffRoll();
// One frame of SCREEN_ENDING: the stage's living parts, then the staff roll.
void RunEndingScreen();
