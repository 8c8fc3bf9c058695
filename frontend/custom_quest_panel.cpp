// The custom quest tab of the custom stage select. Without a quest file in the
// custom folder it only says so.
#include "frontend/custom_quest_panel.h"

#include "frontend/main_menu.h"
#include "platform/kit.h"
#include "shell/drawing.h"

void DrawCustomQuestInfo() {
    if (NoCustomQuests) {
        DrawWindowFrame(64, 192, 61, 6, WINDOW_BROWN);
        DrawTypewriterText(96, 216, "プレイできるクエストがCustomフォルダの中にありません。", 16,
                           MakeColorValue(255, 255, 255), "↓", -1, 0);
    }
}
