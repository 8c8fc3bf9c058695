// The title: the prompt to press a key, on the first start the question whether
// to begin with the first quest, then the scroll up into the main menu.
#include "frontend/title.h"

#include "frontend/event_script.h"
#include "frontend/main_menu.h"
#include "frontend/message_box.h"
#include "platform/kit.h"
#include "progress/saved_state.h"
#include "shell/drawing.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"
#include "shell/sound.h"

namespace {

constexpr const char* FirstPlayQuestion =
    "メロウブライトを初めてプレイするときは↓クエスト１「冒険者のたしなみ」から↓プレイすることをオススメします。↓↓"
    "クエスト１「冒険者のたしなみ」をプレイしますか？";

void RunTitleStep() {
    switch (TitleState) {
    case TITLE_START:
        TitleState = TITLE_WAIT_KEY;
        StartBlockWave(8);
        return;
    case TITLE_FIRST_PLAY_CHECK:
        if (LaunchCount <= 1) {
            ShowMessageBox(88, 238, 54, 20, FirstPlayQuestion, MSGBOX_YES_NO, 0);
            TitleState = TITLE_FIRST_PLAY_ASK;
            return;
        }
        TitleState = TITLE_SCROLL;
        break;
    case TITLE_FIRST_PLAY_ASK:
        // The box closed in the previous frame's tail; its answer lasts this frame.
        if (MessageBox.answer == ANSWER_YES) {
            QueueSound(SOUND_SE_DECIDE, 100);
            StartEventScript(8);
            ScreenMode = SCREEN_EVENT_SCRIPT;
            return;
        }
        if (MessageBox.answer != ANSWER_NO) return;
        QueueSound(SOUND_SE_CANCEL, 100);
        TitleState = TITLE_SCROLL;
        break;
    case TITLE_SCROLL:
    case TITLE_TO_MENU:
        break;
    default:
        return;   // waiting for the key
    }
    if (TitleState == TITLE_SCROLL) {
        MenuSlideOffset += 10;
        if (MenuSlideOffset < MENU_SLIDE_DISTANCE) return;
        TitleState = TITLE_TO_MENU;
    }
    MainMenuCursor = 0;
    ScreenMode = SCREEN_MAIN_MENU;
}

}  // namespace

void UpdateTitleScreen() {
    FillScreen(MakeColorValue(255, 255, 255));
    DrawScrollingBackground(GRAPHIC_TIL_03, 1, 1);
    DrawGraphicPart(0, 40 - MenuSlideOffset, 0, 0, 640, 192, GraphicSlots[GRAPHIC_TIT_01], 1, 0);
    if (TitleState <= TITLE_WAIT_KEY)
        DrawBitmapText(320, 304 + MenuSlideOffset + BobOffsets[UiBobIndex & 15], GraphicSlots[GRAPHIC_FONT_B],
                       "キーをおしてください", ALIGN_CENTRE, 255, -1);
    RunTitleStep();
    RunBlockWave(true);
}

void WaitTitleKey() {
    if (TitleState != TITLE_WAIT_KEY) return;
    if (!ReadAnyTitleKey()) return;
    QueueSound(SOUND_SE_DECIDE, 100);
    TitleState = TITLE_FIRST_PLAY_CHECK;
}
