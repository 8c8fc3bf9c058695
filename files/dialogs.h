// The open and save dialogs through which the editor opens and saves stages and
// the museum and the replay prompt pick replay files.
#pragma once

constexpr int DIALOG_NAME_BYTES = 520;

// One dialog: the picker with a label and pattern, default extension and title;
// true when the player confirmed a name, which is then in name (520 bytes,
// zeroed first). Afterwards held keys are locked so they do not act again.
bool RunFileDialog(bool save, const char* filterLabel, const char* filterPattern, const char* defaultExtension,
                   const char* title, char name[DIALOG_NAME_BYTES]);

// The one-line text entry over the screen at (x, y), with the mouse cursor shown:
// at most maxBytes bytes of Shift-JIS text into text (which holds maxBytes + 1),
// never half a character. True when confirmed; cancelled (only when allowed)
// text keeps what it held. Afterwards held keys are locked so they do not act again.
bool RunTextEntry(int x, int y, int maxBytes, char* text, bool cancelAllowed);

// The editor's stage commands: open reads a custom stage into CurrentStage
// (built-in stages are refused); save writes CurrentStage under the chosen name.
// Both set EditorStageFilePath (the quick save's file) when they succeed.
void OpenStageFileDialog();
void SaveStageFileDialog();
// The box that tells the player a stage file could not be written.
void ShowStageNotSavedMessage();
