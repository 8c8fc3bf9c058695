// The pause menu's picture over the frozen play screen.
#include "frontend/pause_overlay.h"

#include <cstring>
#include <iterator>

#include "files/stage_file.h"
#include "files/stage_list.h"
#include "platform/kit.h"
#include "play/play_input.h"
#include "play/run_state.h"
#include "play/stage_flow.h"
#include "shell/drawing.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"

namespace {

// Draws the pause menu from small tables in which each row pairs a label with its height on the
// screen. DrawPauseMenu dims the play screen, then shows either the quit confirmation or the
// header and rows that fit GameType. Nothing here reads keys or changes state: PauseCursor is
// simply matched against the row index, so the order of a table must agree with what the pause
// input does for each cursor value.
struct PauseRow {
    const char* text;
    int32_t y;
};

constexpr PauseRow StageRows[] = {
    {"ゲーム再開", 176}, {"このステージをやり直す", 224}, {"ステージ選択画面に戻る", 272}};
// With no retry row, cursor 1 is the way out here, while in the three-row tables 1 restarts the
// stage and 2 leaves.
constexpr PauseRow QuestRows[] = {{"ゲーム再開", 200}, {"ステージ選択画面に戻る", 248}};
constexpr PauseRow EditorRows[] = {
    {"ゲーム再開", 176}, {"このステージをやり直す", 224}, {"ステージ作成画面に戻る", 272}};
constexpr PauseRow BattleRows[] = {
    {"ゲーム再開", 176}, {"このステージをやり直す", 224}, {"バトル設定画面に戻る", 272}};

const char* const BattleRuleNames[] = {"ライフ", "メダル", "エスケープ", "ランダム"};

// The row count comes from the array type, so a table can grow without a separate count. A cursor
// beyond the last row highlights nothing.
template <size_t N>
void DrawRows(const PauseRow (&rows)[N]) {
    for (size_t i = 0; i < N; i++) DrawMenuChoice(320, rows[i].y, rows[i].text, i == PauseCursor);
}

void DrawHeaderWord(int32_t x, int32_t y, const char* text, uint8_t align) {
    DrawBitmapText(x, y, GraphicSlots[GRAPHIC_FONT_B], text, align, 255, -1);
}

// The stage's name is the file's text: drawn plain, cut at its field.
void DrawStageName() {
    // One byte more than the field, to leave room for a terminator after a name that fills it.
    char name[STAGE_NAME_BYTES + 1];
    CopyFieldText(name, sizeof(name), CurrentStageHeader.name, STAGE_NAME_BYTES);
    DrawShadowText(name, 320, 80, MakeColorValue(255, 255, 255), MakeColorValue(0, 0, 0), ALIGN_CENTRE);
}

void DrawConfirmation() {
    DrawHeaderWord(320, 192, "ゲームを中断しますか？", ALIGN_CENTRE);
    DrawMenuChoice(248, 232, "する", PauseConfirmChoice == 0);
    DrawMenuChoice(392, 232, "しない", PauseConfirmChoice != 0);
}

}  // namespace

void DrawPauseMenu() {
    if (!PauseOpen) return;
    DimScreen(128);
    if (PauseConfirmOpen) {
        // The confirmation replaces the header, the rows and the stage rules alike.
        DrawConfirmation();
        return;
    }
    switch (GameType) {
    case GAME_SIMPLE:
    case GAME_CUSTOM:
    case GAME_SURVIVAL:
        // Both numbers are stored from 0 and shown from 1, so index 0 reads as stage 1.
        DrawHeaderWord(240, 40, "ステージ", ALIGN_LEFT);
        // The survival select sets no list index: a survival run shows its own stage.
        DrawNumber(GameType == GAME_SURVIVAL ? SurvivalStage + 1 : static_cast<int64_t>(StageListIndex) + 1, 384, 48,
                   NUMBER_BIG_C, ALIGN_CENTRE, 0);
        DrawStageName();
        DrawRows(StageRows);
        break;
    case GAME_QUEST:
        DrawHeaderWord(240, 40, "クエスト", ALIGN_LEFT);
        DrawRows(QuestRows);
        break;
    case GAME_SPECIAL_QUEST:
        DrawHeaderWord(208, 40, "スペシャルクエスト", ALIGN_LEFT);
        DrawRows(QuestRows);
        break;
    case GAME_CUSTOM_QUEST:
        DrawHeaderWord(240, 40, "ステージ", ALIGN_LEFT);
        DrawStageName();
        DrawRows(QuestRows);
        break;
    case GAME_EDITOR_TEST:
        DrawRows(EditorRows);
        break;
    case GAME_ENDLESS:
        DrawRows(StageRows);
        break;
    case GAME_BATTLE:
        DrawHeaderWord(260, 128, "ルール", ALIGN_CENTRE);
        // A rule outside the table leaves the heading without a name.
        if (BattleRule < std::size(BattleRuleNames)) DrawHeaderWord(380, 128, BattleRuleNames[BattleRule], ALIGN_CENTRE);
        DrawRows(BattleRows);
        break;
    default:
        return;   // playback shows only the dimming
    }
    // Shared by every game type that has rows above.
    DrawStageRules();
}
