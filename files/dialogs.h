// The open and save dialogs through which the editor opens and saves stages and
// the museum and the replay prompt pick replay files.
#pragma once

constexpr int DIALOG_NAME_BYTES = 520;

// One dialog: the picker with a label and pattern, default extension and title;
// true when the player confirmed a name, which is then in name (520 bytes,
// zeroed first). Afterwards held keys are locked so they do not act again.
bool RunFileDialog(bool save, const char* filterLabel, const char* filterPattern, const char* defaultExtension,
                   const char* title, char name[DIALOG_NAME_BYTES]);

// The editor's stage commands: open reads a custom stage into CurrentStage
// (built-in stages are refused); save writes CurrentStage under the chosen name.
// Both set EditorStageFilePath (the quick save's file) when they succeed.
void OpenStageFileDialog();
void SaveStageFileDialog();
// The box that tells the player a stage file could not be written.
void ShowStageNotSavedMessage();
