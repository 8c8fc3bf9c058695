// The test-play setup of the editor (tool 10): the game-settings and
// player-setup overlays, switched with left and right, whose choices test
// play then uses.
#include "editor/editor.h"
#include "editor/editor_settings.h"
#include "frontend/game_settings.h"
#include "shell/input.h"

void HandleTestPlaySetupInput() {
    if (OverlayFocus[0] == 1) {
        // The overlay owns the keys while a row is edited; the key that leaves
        // the row must not close the setup on the next frame as well.
        LockSystemKeys();
        return;
    }
    bool left = ReadEditorKey(SYSKEY_LEFT, EDITOR_KEY_FAST_REPEAT);
    bool right = ReadEditorKey(SYSKEY_RIGHT, EDITOR_KEY_FAST_REPEAT);
    bool space = ReadEditorKey(SYSKEY_SPACE, EDITOR_KEY_ONE_SHOT);
    bool cancel = ReadEditorKey(SYSKEY_X, EDITOR_KEY_ONE_SHOT);
    if (left || right) {
        const bool toSettings = GameSettingsOpen != 1;
        GameSettingsOpen = toSettings ? 1 : 0;
        PlayerSetupOpen = toSettings ? 0 : 1;
    }
    if (space || cancel) {
        TestPlaySetupOpen = 0;
        GameSettingsOpen = 0;
        PlayerSetupOpen = 0;
        EditorMenuFocus = 1;
    }
}
