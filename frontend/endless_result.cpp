// The endless result screen. Its figures (ResultScore, ResultBest,
// ResultGoldGained, ResultGoldTotal) are prepared by ComputeEndlessResults
// before the wipe; the steps count them up one after the other, and the gold
// is banked and the game saved before the menu appears.
#include "frontend/endless_result.h"

#include <cstdint>

#include "files/save_file.h"
#include "frontend/endless_select.h"
#include "frontend/stage_result.h"
#include "modes/endless.h"
#include "platform/kit.h"
#include "play/field.h"
#include "play/player.h"
#include "play/run_state.h"
#include "progress/saved_state.h"
#include "shell/drawing.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/screen_wipe.h"
#include "shell/sound.h"

const char* const EndlessVariantNames[4] = {"スタンダード", "ハイスピード", "ブリッツストーム", "カオス"};

namespace {

constexpr int32_t SCORE_DIVISOR = 8;
constexpr int32_t GOLD_DIVISOR = 4;
constexpr int32_t GOLD_STEP = 4;    // the score's step goes straight on to the gold
constexpr int32_t TOTAL_STEP = 5;
constexpr int32_t MENU_STEP = 8;
constexpr int MENU_ENTRY_COUNT = 2;

const char* const MenuEntries[MENU_ENTRY_COUNT] = {"このステージをやり直す", "ステージ選択画面に戻る"};

void DrawLabel(int32_t x, int32_t y, const char* text) {
    DrawBitmapText(x, y, GraphicSlots[GRAPHIC_FONT_B], text, ALIGN_LEFT, 255, -1);
}

void DrawFigures() {
    DrawScrollingBackground(GRAPHIC_TIL_04, 1, 1);
    DrawLabel(56, 32, EndlessVariantNames[EndlessVariant < 4 ? EndlessVariant : 0]);
    DrawLabel(56, 88, "記録");
    DrawLabel(56, 138, "最高記録");
    DrawLabel(56, 188, "獲得ゴールド");
    DrawLabel(56, 238, "合計ゴールド");
    DrawLabel(488, 88, "ポイント");
    DrawLabel(488, 138, "ポイント");
    DrawLabel(488, 188, "Ｇ");
    DrawLabel(488, 238, "Ｇ");
    DrawNumber(ResultScore.shown, 448, 96, NUMBER_BIG, ALIGN_RIGHT, 0);
    DrawNumber(ResultBest.shown, 448, 146, NUMBER_BIG, ALIGN_RIGHT, 0);
    DrawNumber(ResultGoldGained.shown, 448, 196, NUMBER_BIG_B, ALIGN_RIGHT, 0);
    DrawNumber(ResultGoldTotal.shown, 448, 246, NUMBER_BIG_B, ALIGN_RIGHT, 0);
}

// Each figure counts from its step on; the best rises with the score once
// the score has reached it.
void CountFigures() {
    if (ResultStep >= 2) {
        CountResultRow(ResultScore, SCORE_DIVISOR);
        if (ResultScore.shown >= ResultBest.shown) ResultBest.shown = ResultScore.shown;
    }
    if (ResultStep >= GOLD_STEP) CountResultRow(ResultGoldGained, GOLD_DIVISOR);
    if (ResultStep >= TOTAL_STEP) CountResultRow(ResultGoldTotal, GOLD_DIVISOR);
}

void RunStep() {
    switch (ResultStep) {
    case 0:
        if (TransitionState != TRANSITION_NONE) break;
        QueueSound(SOUND_VO_ZERIN_END, 100);   // the heroine speaks, whoever played
        ResultStep = 1;
        break;
    case 1:
        if (ResultStepDelay >= RESULT_FIRST_WAIT) GoToResultStep(2);
        else ++ResultStepDelay;
        break;
    case 2:
        WaitThenGoToResultStep(IsResultRowDone(ResultScore), GOLD_STEP);
        break;
    case GOLD_STEP:
        ResultScore.shown = ResultScore.target;
        ResultBest.shown = ResultBest.target;
        WaitThenGoToResultStep(IsResultRowDone(ResultGoldGained), TOTAL_STEP);
        break;
    case TOTAL_STEP:
        ResultGoldGained.shown = ResultGoldGained.target;
        WaitThenGoToResultStep(IsResultRowDone(ResultGoldTotal), 6);
        break;
    case 6:
        ResultGoldTotal.shown = ResultGoldTotal.target;
        WaitThenGoToResultStep(true, 7);
        break;
    case 7:
        AddGold(ResultGoldGained.target);
        SaveGameData();
        GoToResultStep(MENU_STEP);
        break;
    default:
        break;
    }
}

void TakeMenuEntry() {
    if (ResultMenuCursor == 0) {
        QueueSound(SOUND_SE_DECIDE, 100);
        GameType = GAME_ENDLESS;
        EndlessActive = 1;
        ResetEndlessSession();
        ResetPlayersForStage();
        StartStage();
        RefreshEndlessShadowTiles();
        BeginScreenTransition(0, TRANSITION_COVER, SCREEN_PLAY);
    } else {
        QueueSound(SOUND_SE_CANCEL, 100);
        EnterEndlessSelect();
        BeginScreenTransition(0, TRANSITION_COVER, SCREEN_ENDLESS_SELECT);
    }
}

}  // namespace

void RunEndlessResultScreen() {
    DrawFigures();
    CountFigures();
    if (ResultStep >= MENU_STEP)
        for (int i = 0; i < MENU_ENTRY_COUNT; ++i)
            DrawMenuChoice(320, 320 + 64 * i, MenuEntries[i], i == ResultMenuCursor);
    RunStep();
    if (ReadTwoEntryResultMenu(MENU_STEP)) TakeMenuEntry();
}
