// The save file "QX_SaveData.sav" (progress and settings) and the control file
// "QX_ControlData.sav" (key and pad bindings), both in the program folder.
#pragma once

// Writes the save file in the current layout; the old file stays whole when the
// write fails.
void SaveGameData();
// Reads the save file when there is one; a file that cannot be read whole in one
// of the known layouts is refused and the new-game values stay.
void LoadGameData();
// Writes both players' key and pad bindings.
void SaveControlData();
// New-game values of every saved value and of the runtime state that goes with them.
void ResetProgressDefaults();
