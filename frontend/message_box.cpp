// The modal message box: a notice, a yes/no question, or a prize that is banked
// when the player closes it.
#include "frontend/message_box.h"

#include "frontend/notices.h"
#include "platform/kit.h"
#include "progress/saved_state.h"
#include "shell/drawing.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/screen_wipe.h"
#include "shell/sound.h"

// Keeps one shared box that ShowMessageBox fills and UpdateMessageBox then draws and runs, once
// per call, until a key closes it. Each update clears the last answer, draws the frame and text,
// counts the input delay down and hands over to the branch for the box's kind. Because there is a
// single record, opening a second box overwrites the first along with its unanswered question.
// IsScreenIdle tests the same active flag together with the wipe and the notices.
MessageBoxState MessageBox;

void ShowMessageBox(int32_t x, int32_t y, int32_t width, int32_t height, const char* text, uint8_t kind,
                    uint8_t choice) {
    MessageBox.active = 1;
    MessageBox.x = x;
    MessageBox.y = y;
    MessageBox.width = width;
    MessageBox.height = height;
    MessageBox.text = text;
    MessageBox.kind = kind;
    MessageBox.choice = choice;
    MessageBox.answer = ANSWER_NONE;
    // The update counts down before it tests, so a notice or prize box refuses keys in its first
    // four updates (5 to 1) and can close in the fifth.
    MessageBox.inputDelay = 5;
}

bool IsScreenIdle() {
    return TransitionState == TRANSITION_NONE && !ShopArrivalNotice.active && !MessageBox.active &&
           !NewQuestNotice.active && !TalkStoryNotice.active;
}

namespace {

bool ReadDecideOrCancel() {
    return ReadActionInput(0, CONTROL_BLOCK, -1, KeyRepeatDelay) ||
           ReadActionInput(0, CONTROL_SKILL, -1, KeyRepeatDelay);
}

void RunYesNo() {
    // Taken before the keys are read, so the labels show the old choice in the frame it changes,
    // while a decide in that same frame already uses the new one.
    const bool yes = MessageBox.choice == 0;
    DrawMenuChoice(248, 352, "する", yes);
    DrawMenuChoice(392, 352, "しない", !yes);
    const bool right = ReadActionInput(0, CONTROL_RIGHT, KeyRepeatInterval, KeyRepeatDelay);
    const bool left = ReadActionInput(0, CONTROL_LEFT, KeyRepeatInterval, KeyRepeatDelay);
    // With two choices either direction flips, and both keys pressed together still flip once.
    if (right || left) {
        MessageBox.choice = yes ? 1 : 0;
        QueueSound(SOUND_SE_SELECT2, 100);
    }
    if (!ReadActionInput(0, CONTROL_BLOCK, -1, KeyRepeatDelay)) return;
    MessageBox.active = 0;
    if (MessageBox.choice == 0) {
        MessageBox.answer = ANSWER_YES;
        QueueSound(SOUND_SE_DECIDE, 100);
    } else {
        MessageBox.answer = ANSWER_NO;
        QueueSound(SOUND_SE_CANCEL, 100);
    }
}

void RunPrize() {
    // A reference, so that clearing it below empties the global prize itself.
    int32_t& prize = MessageBox.kind == MSGBOX_CUSTOM_PRIZE ? CustomModePrizeGold : BattleModePrizeGold;
    DrawBitmapText(144, 216, GraphicSlots[GRAPHIC_FONT_B], "獲得ゴールド", ALIGN_LEFT, 255, -1);
    DrawBitmapText(144, 264, GraphicSlots[GRAPHIC_FONT_B], "合計ゴールド", ALIGN_LEFT, 255, -1);
    DrawNumber(prize, 448, 224, NUMBER_BIG_B, ALIGN_RIGHT, 0);
    // Widened before the addition, so the previewed total cannot overflow 32 bits.
    DrawNumber(static_cast<int64_t>(Gold) + prize, 448, 272, NUMBER_BIG_B, ALIGN_RIGHT, 0);
    DrawBitmapText(472, 216, GraphicSlots[GRAPHIC_FONT_B], "Ｇ", ALIGN_LEFT, 255, -1);
    DrawBitmapText(472, 264, GraphicSlots[GRAPHIC_FONT_B], "Ｇ", ALIGN_LEFT, 255, -1);
    if (MessageBox.inputDelay != 0 || !ReadDecideOrCancel()) return;
    QueueSound(SOUND_SE_CANCEL, 100);
    // Must run before the reset, since prize would otherwise already read 0 and nothing would be
    // banked.
    AddGold(prize);
    prize = 0;
    MessageBox.active = 0;
}

}  // namespace

void UpdateMessageBox() {
    // Screens run before this, so an answer is seen only in the frame after the close.
    MessageBox.answer = ANSWER_NONE;
    if (!MessageBox.active) return;
    DrawWindowFrame(MessageBox.x, MessageBox.y, MessageBox.width, MessageBox.height, WINDOW_BROWN);
    // A null text leaves an empty window.
    if (MessageBox.text)
        DrawTypewriterText(MessageBox.x + 32, MessageBox.y + 24, MessageBox.text, 16,
                           MakeColorValue(255, 255, 255), "↓", -1, 0);
    if (MessageBox.inputDelay >= 1) MessageBox.inputDelay--;
    switch (MessageBox.kind) {
    case MSGBOX_NOTICE:
    default:   // a kind no screen opens closes as a notice
        if (MessageBox.inputDelay == 0 && ReadDecideOrCancel()) {
            MessageBox.active = 0;
            QueueSound(SOUND_SE_CANCEL, 100);
        }
        break;
    case MSGBOX_YES_NO:
        RunYesNo();
        break;
    case MSGBOX_CUSTOM_PRIZE:
    case MSGBOX_BATTLE_PRIZE:
        RunPrize();
        break;
    }
}
