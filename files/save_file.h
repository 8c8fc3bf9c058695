// The save file "QX_SaveData.sav" (progress and settings) and the control file
// "QX_ControlData.sav" (key and pad bindings), both in the program folder.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr size_t SAVE_TAG_BYTES = 11;
constexpr size_t SAVE_FILE_BYTES = 24866;            // "QXSAVE0107", fields 1-34
constexpr size_t SAVE_FILE_0104_BYTES = 24537;       // "QXSAVE0104", fields 1-26
constexpr size_t SAVE_FILE_UNTAGGED_BYTES = 24776;   // the first release, no tag
constexpr size_t CONTROL_FILE_BYTES = 144;

enum SaveLayout : int32_t {
    SAVE_LAYOUT_REFUSED = 0,   // no layout has this tag and length: nothing taken
    SAVE_LAYOUT_CURRENT = 1,
    SAVE_LAYOUT_0104 = 2,
    SAVE_LAYOUT_UNTAGGED = 3,
};

// Writes the save file in the current layout; the old file stays whole when the
// write fails.
void SaveGameData();
// Reads the save file when there is one; a file that cannot be read whole in one
// of the known layouts is refused and the new-game values stay.
void LoadGameData();
// Takes a whole save file's bytes into the saved globals when its tag and length
// name a layout, keeping every table index and setting in range; a refused image
// changes nothing.
SaveLayout ReadSaveImage(const uint8_t* image, size_t size);
// Writes both players' key and pad bindings.
void SaveControlData();
// Reads the control file over the bindings: each 72-byte block only when whole.
void ReadControlFile();
// Each equipment byte outside its table takes its new-game value (replays carry
// equipment too).
struct EquipmentSet;
void KeepEquipmentInRange(EquipmentSet& set);
// New-game values of every saved value and of the runtime state that goes with them.
void ResetProgressDefaults();
