/*
 * Runs a result screen as a step machine on the counters and helpers it shares with the stage
 * result. A frame draws the figures, moves those whose step has come, advances the step and then
 * reads the menu, so a figure on screen is one frame behind its counter. The caller must have
 * filled the Result rows and reset the step, delay and cursor beforehand. The gold is banked in a
 * step of its own just before the menu opens.
 */
#include "frontend/score_result.h"

#include "files/save_file.h"
#include "frontend/stage_result.h"
#include "platform/kit.h"
#include "progress/saved_state.h"
#include "shell/drawing.h"
#include "shell/graphics.h"
#include "shell/sound.h"

namespace {

constexpr int32_t SCORE_DIVISOR = 8;
constexpr int32_t GOLD_DIVISOR = 4;
constexpr int MENU_ENTRY_COUNT = 2;

const char* const MenuEntries[MENU_ENTRY_COUNT] = {"このステージをやり直す", "ステージ選択画面に戻る"};

void DrawLabel(int32_t x, int32_t y, const char* text) {
    DrawBitmapText(x, y, GraphicSlots[GRAPHIC_FONT_B], text, ALIGN_LEFT, 255, -1);
}

void DrawFigures(const char* title) {
    DrawScrollingBackground(GRAPHIC_TIL_04, 1, 1);
    DrawLabel(56, 32, title);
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
void CountFigures(int32_t goldStep) {
    // The comparisons are by "at least", so a row goes on counting if the step has already moved
    // past it.
    if (ResultStep >= 2) {
        CountResultRow(ResultScore, SCORE_DIVISOR);
        if (ResultScore.shown >= ResultBest.shown) ResultBest.shown = ResultScore.shown;
    }
    if (ResultStep >= goldStep) CountResultRow(ResultGoldGained, GOLD_DIVISOR);
    if (ResultStep >= goldStep + 1) CountResultRow(ResultGoldTotal, GOLD_DIVISOR);
}

void RunStep(int32_t goldStep) {
    // With goldStep 3 the total counts in step 4, settles in 5, is banked in 6, and the menu opens
    // at 7. goldStep must be above 2, because step 2 belongs to the score.
    const int32_t totalStep = goldStep + 1, settleStep = goldStep + 2, bankStep = goldStep + 3;
    if (RunResultOpeningStep(true)) return;
    const int32_t step = ResultStep;
    if (step == 2) {
        // The score's step goes straight on to the gold.
        WaitThenGoToResultStep(IsResultRowDone(ResultScore), goldStep);
    } else if (step == goldStep) {
        ResultScore.shown = ResultScore.target;
        // Step 2 waited for the score alone, so the best is brought to its final value here.
        ResultBest.shown = ResultBest.target;
        WaitThenGoToResultStep(IsResultRowDone(ResultGoldGained), totalStep);
    } else if (step == totalStep) {
        ResultGoldGained.shown = ResultGoldGained.target;
        WaitThenGoToResultStep(IsResultRowDone(ResultGoldTotal), settleStep);
    } else if (step == settleStep) {
        ResultGoldTotal.shown = ResultGoldTotal.target;
        WaitThenGoToResultStep(true, bankStep);
    } else if (step == bankStep) {
        // This step is left in the same frame, so the gold is added once, and before the save so
        // that the file includes it.
        AddGold(ResultGoldGained.target);
        SaveGameData();
        GoToResultStep(bankStep + 1);
    }
}

}  // namespace

bool RunScoreResultScreen(const char* title, int32_t goldStep) {
    const int32_t menuStep = goldStep + 4;
    DrawFigures(title);
    CountFigures(goldStep);
    if (ResultStep >= menuStep)
        for (int i = 0; i < MENU_ENTRY_COUNT; ++i)
            DrawMenuChoice(320, 320 + 64 * i, MenuEntries[i], i == ResultMenuCursor);
    RunStep(goldStep);
    return ReadTwoEntryResultMenu(menuStep);
}
