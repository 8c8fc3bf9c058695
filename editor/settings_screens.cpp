// The settings screens drawn over the editor, each only while it is open.
#include "editor/editor_settings.h"

void DrawEditorSettingsScreens() {
    DrawStageSettings();
    DrawQuestSettings();
    DrawQuestStageList();
    DrawGeneratorPanel();
}
