// Replay files (".qxrp"): one run of one stage (the stage, the settings and the
// players' values at the start, both players' input byte for every tick and the
// logs of the random decisions), and the prompt after a won or lost stage that
// offers to save it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "files/stage_file.h"

constexpr int REPLAY_DRAW_LOG_ENTRIES = 3600;   // spawn, row and item logs
constexpr int EQUIPMENT_SET_BYTES = 7;          // colour, four skills, accessory, character
constexpr size_t REPLAY_LOGS_OFFSET = 3390;     // where the input log starts (tagged layouts)
constexpr size_t REPLAY_MIN_FILE_BYTES = 3419;  // a recording of no ticks and no draws

// The copies of the stage and the settings of the last replay saved or loaded.
extern StageData ReplayStageSnapshot;
extern uint8_t ReplayEquipment[2][EQUIPMENT_SET_BYTES];   // both players' equipment as stored
extern int32_t ReplaySpawnCount;
extern int32_t ReplayRowCount;
extern int32_t ReplayItemCount;

// Writes the running stage and its logs (nothing is reported when it cannot).
void SaveReplayFile(const char* path);
// Reads a replay; only a file that passes every check changes anything, and
// then its stage and settings are the live ones.
bool LoadReplayFile(const char* path);
// The automatic replay in the program folder at the end of a lost run.
void SaveAutomaticReplay();

// The save dialog for replays, then the file under the chosen name.
void SaveReplayFileDialog();
// The open dialog for replays; true when a file was picked and loaded.
bool OpenReplayFileDialog();

// The "save this replay?" prompt, once per play sub-step after the stage logic.
void UpdateReplaySavePrompt();
