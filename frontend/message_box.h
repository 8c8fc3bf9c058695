// The one modal message box that any screen opens, and the test that lets a
// screen read its input only while nothing covers it.
#pragma once
#include <cstdint>

enum MessageBoxKind : uint8_t {
    MSGBOX_NOTICE = 0,          // closes on decide or cancel
    MSGBOX_YES_NO = 1,          // する / しない
    MSGBOX_CUSTOM_PRIZE = 2,    // shows CustomModePrizeGold, banks it on close
    MSGBOX_BATTLE_PRIZE = 3,    // shows BattleModePrizeGold, banks it on close
};

enum MessageBoxAnswer : uint8_t {
    ANSWER_YES = 0,
    ANSWER_NO = 1,
    ANSWER_NONE = 255,
};

struct MessageBoxState {
    uint8_t active;
    int32_t x;            // pixels, top-left corner
    int32_t y;
    int32_t width;        // units of 8 pixels, as DrawWindowFrame takes them
    int32_t height;
    const char* text;     // constant text, "↓" breaks lines
    uint8_t kind;         // MessageBoxKind
    uint8_t choice;       // 0 する, 1 しない
    uint8_t answer;       // MessageBoxAnswer; set for the one frame after the box closed
    int32_t inputDelay;   // frames before a notice or prize box takes keys
};

extern MessageBoxState MessageBox;

// Opens (or replaces) the box: active, answer none, input delay 5.
void ShowMessageBox(int32_t x, int32_t y, int32_t width, int32_t height, const char* text, uint8_t kind,
                    uint8_t choice);
// Once a frame, last in the frame's tail: draws and runs the box.
void UpdateMessageBox();
// True when no wipe runs and neither the box nor a notice is up.
bool IsScreenIdle();
