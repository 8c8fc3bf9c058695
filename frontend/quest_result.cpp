// The result screens at the end of a quest run. The clear screen counts up the
// damage, medals and time, drops the clear rank on its place, counts the reward
// into the bank and records the clear; the failed screen counts the same rows
// and banks only the medals' gold. The figures are prepared before the wipe
// (GradeQuestClear, ComputeQuestFailResult); each step counts one row.
#include "frontend/quest_result.h"

#include <cstdint>

#include "files/quest_file.h"
#include "files/save_file.h"
#include "frontend/event_script.h"
#include "frontend/quest_select.h"
#include "frontend/stage_result.h"
#include "frontend/stage_select.h"
#include "platform/kit.h"
#include "play/run_state.h"
#include "progress/quest_grading.h"
#include "progress/quest_tables.h"
#include "progress/saved_state.h"
#include "shell/drawing.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/screen_wipe.h"
#include "shell/sound.h"

namespace {

constexpr int32_t COUNT_DIVISOR = 4;
constexpr int32_t CLEAR_RECORD_STEP = 9;
constexpr int32_t CLEAR_EXIT_STEP = 10;
constexpr int32_t FAILED_BANK_STEP = 10;
constexpr int32_t FAILED_EXIT_STEP = 11;
constexpr int32_t RANK_STEP = 5;   // the rank is shown from here on
constexpr int32_t FINAL_SCENE_QUEST = 6;
constexpr int32_t FINAL_SCENE = 7;
constexpr int32_t RANK_X = 320, RANK_Y = 268, RANK_W = 80, RANK_H = 32;

enum QuestRunKind { RUN_BUILT_IN, RUN_SPECIAL, RUN_CUSTOM };

// Any run that is neither a special nor a custom quest is shown and left as a
// built-in quest's.
QuestRunKind CurrentRunKind() {
    if (GameType == GAME_SPECIAL_QUEST) return RUN_SPECIAL;
    if (GameType == GAME_CUSTOM_QUEST) return RUN_CUSTOM;
    return RUN_BUILT_IN;
}

int32_t RunQuest(QuestRunKind kind) {
    return kind == RUN_SPECIAL ? SpecialQuestIndex : QuestIndex;
}

bool IsTableQuest(int32_t quest) {
    return quest >= 0 && quest < QUEST_COUNT;
}

int32_t PlayerCountIndex() {
    return PlayerCount == 2 ? 1 : 0;
}

void DrawLabel(int32_t x, int32_t y, const char* text) {
    DrawBitmapText(x, y, GraphicSlots[GRAPHIC_FONT_B], text, ALIGN_LEFT, 255, -1);
}

void DrawTitle(QuestRunKind kind, const char* ending) {
    if (kind == RUN_CUSTOM) {
        DrawLabel(56, 32, ending);
    } else if (kind == RUN_SPECIAL) {
        DrawLabel(56, 32, "スペシャルクエスト");
        DrawNumber(SpecialQuestIndex + 1, 288, 40, NUMBER_BIG_B, ALIGN_CENTRE, 0);
        DrawLabel(352, 32, ending);
    } else {
        DrawLabel(56, 32, "クエスト");
        DrawNumber(QuestIndex + 1, 168, 40, NUMBER_BIG_B, ALIGN_CENTRE, 0);
        DrawLabel(232, 32, ending);
    }
}

void DrawDifficulty() {
    const int32_t font = GraphicSlots[NightmareMode == 1 ? GRAPHIC_FONT_P : GRAPHIC_FONT_B];
    DrawBitmapText(320, 208, font, QuestDifficultyText(Difficulty), ALIGN_LEFT, 255, -1);
}

// The medal gold row and the gold rows below, shared by both screens.
void DrawMedalGold() {
    DrawLabel(440, 128, "…");
    DrawLabel(568, 128, "Ｇ");
    DrawNumber(ResultMedalGold.shown, 544, 136, NUMBER_BIG_B, ALIGN_RIGHT, 0);
}

void DrawGoldRows() {
    DrawLabel(56, 360, "獲得ゴールド");
    DrawLabel(56, 400, "合計ゴールド");
    DrawLabel(392, 360, "Ｇ");
    DrawLabel(392, 400, "Ｇ");
    DrawNumber(ResultGoldGained.shown, 368, 368, NUMBER_BIG_B, ALIGN_RIGHT, 0);
    DrawNumber(ResultGoldTotal.shown, 368, 408, NUMBER_BIG_B, ALIGN_RIGHT, 0);
}

int32_t BaseReward(QuestRunKind kind) {
    const int32_t quest = RunQuest(kind);
    if (!IsTableQuest(quest)) return 0;
    const int32_t difficulty = Difficulty <= 2 ? Difficulty : 0;
    const QuestScoreEntry* table = kind == RUN_SPECIAL ? SpecialQuestScoreParams : QuestScoreParams;
    return table[quest].baseReward[difficulty];
}

// ---- The rank and its stamp ------------------------------------------------------

void DrawRank() {
    const int32_t rank = ResultRank >= 0 && ResultRank < CLEAR_RANK_COUNT ? ResultRank : 0;
    const int32_t srcY = RANK_H * (rank + 1);
    const int32_t sheet = GraphicSlots[GRAPHIC_ITF_02];
    DrawGraphicPart(RANK_X, RANK_Y, 544, srcY, RANK_W, RANK_H, sheet, 1, 0);
    if (!ResultRankStamp.active) return;
    DrawSubImageStretched(RANK_X, RANK_Y, ResultRankStamp.growX, ResultRankStamp.growY, 544, srcY, RANK_W, RANK_H,
                          sheet, 1, BLEND_ALPHA, ResultRankStamp.alpha);
    ResultRankStamp.alpha -= 20;
    if (ResultRankStamp.alpha <= 0) ResultRankStamp.active = 0;
    ResultRankStamp.growX += 5;
    ResultRankStamp.growY += 2;
}

// ---- The clear screen ----------------------------------------------------------------

void DrawClearFigures(QuestRunKind kind) {
    DrawScrollingBackground(GRAPHIC_TIL_05, 1, 1);
    DrawTitle(kind, "クエストクリア！");
    DrawLabel(56, 88, "うけたダメージ");
    DrawLabel(56, 128, "メダル");
    DrawLabel(56, 168, "タイム");
    DrawLabel(56, 208, "クリア難易度");
    DrawLabel(56, 264, "クリアランク");
    DrawNumber(ResultLife.shown, 320, 96, NUMBER_BIG_C, ALIGN_LEFT, 0);
    DrawNumber(ResultMedals.shown, 320, 136, NUMBER_BIG_C, ALIGN_LEFT, 0);
    DrawNumber(ResultTime.shown, 320, 176, NUMBER_BIG_C, ALIGN_LEFT, 0);
    DrawDifficulty();
    if (kind != RUN_CUSTOM) {
        DrawMedalGold();
        DrawLabel(56, 320, "クエスト報酬");
        DrawLabel(392, 320, "Ｇ");
        DrawNumber(BaseReward(kind), 368, 328, NUMBER_BIG_B, ALIGN_RIGHT, 0);
        DrawGoldRows();
    }
    if (ResultStep >= RANK_STEP) DrawRank();
}

void CountClearFigures(QuestRunKind kind) {
    if (ResultStep >= 2) CountResultRow(ResultLife, COUNT_DIVISOR);
    if (ResultStep >= 3) {
        CountResultRow(ResultMedals, COUNT_DIVISOR);
        CountResultRow(ResultMedalGold, COUNT_DIVISOR);
    }
    if (ResultStep >= 4) CountResultRow(ResultTime, COUNT_DIVISOR);
    if (kind == RUN_CUSTOM) return;
    if (ResultStep >= 7) CountResultRow(ResultGoldGained, COUNT_DIVISOR);
    if (ResultStep >= 8) CountResultRow(ResultGoldTotal, COUNT_DIVISOR);
}

// The next quest of a chain opens; one already open is marked announced.
void OpenNextQuest(int8_t (&unlocks)[QUEST_COUNT], int32_t next) {
    unlocks[next] = unlocks[next] == QUEST_STATE_LOCKED ? QUEST_STATE_NEW : QUEST_STATE_ANNOUNCED;
}

// Quests 1-5 open the next one; the first quest, the last scene's quest and the
// quests opened by the talk stories open nothing. Special quests 0-5 open the next.
void RecordClear(QuestRunKind kind) {
    if (kind == RUN_CUSTOM) {
        CustomQuestContinue.valid = 0;
        CustomQuestContinue.continuesUsed = 0;
        UpdateCustomQuestBest(PlayerCountIndex());
        SaveQuestRecordWithNotice();
        return;
    }
    const int32_t quest = RunQuest(kind);
    if (!IsTableQuest(quest)) return;
    if (kind == RUN_BUILT_IN) {
        if (quest >= 1 && quest <= 5) OpenNextQuest(QuestUnlocks, quest + 1);
        QuestContinue.valid = 0;
        QuestContinuesUsed = 0;
        AddGold(ResultGoldGained.target);
        QuestClearRecords[PlayerCountIndex()][quest].cleared = 1;
    } else {
        if (quest <= 5) OpenNextQuest(SpecialQuestUnlocks, quest + 1);
        SpecialQuestContinue.valid = 0;
        SpecialQuestContinuesUsed = 0;
        AddGold(ResultGoldGained.target);
        SpecialQuestClearRecords[PlayerCountIndex()][quest].cleared = 1;
    }
}

// Steps 2 to 4, alike on both screens: life, then medals with their gold, then
// time, each counted in turn; the time's step hands over to afterTime.
bool RunFigureRowStep(int32_t afterTime) {
    switch (ResultStep) {
    case 2:
        WaitThenGoToResultStep(IsResultRowDone(ResultLife), 3);
        return true;
    case 3:
        ResultLife.shown = ResultLife.target;
        WaitThenGoToResultStep(IsResultRowDone(ResultMedals) && IsResultRowDone(ResultMedalGold), 4);
        return true;
    case 4:
        ResultMedals.shown = ResultMedals.target;
        ResultMedalGold.shown = ResultMedalGold.target;
        WaitThenGoToResultStep(IsResultRowDone(ResultTime), afterTime);
        return true;
    default:
        return false;
    }
}

// Steps 7 and 8: the gold gained, then the new total; hands over to next.
bool RunGoldRowStep(int32_t next) {
    if (ResultStep == 7) {
        WaitThenGoToResultStep(IsResultRowDone(ResultGoldGained), 8);
        return true;
    }
    if (ResultStep != 8) return false;
    ResultGoldGained.shown = ResultGoldGained.target;
    WaitThenGoToResultStep(IsResultRowDone(ResultGoldTotal), next);
    return true;
}

void RunClearStep(QuestRunKind kind) {
    if (RunResultOpeningStep(true) || RunFigureRowStep(RANK_STEP) || RunGoldRowStep(CLEAR_RECORD_STEP)) return;
    switch (ResultStep) {
    case RANK_STEP:
        ResultRankStamp.active = 1;
        QueueSound(SOUND_SE_PRIZE, 100);
        GoToResultStep(6);
        break;
    case 6:
        WaitThenGoToResultStep(true, kind == RUN_CUSTOM ? CLEAR_RECORD_STEP : 7);
        break;
    case CLEAR_RECORD_STEP:
        RecordClear(kind);
        SaveGameData();
        GoToResultStep(CLEAR_EXIT_STEP);
        break;
    default:
        break;
    }
}

void LeaveClearScreen(QuestRunKind kind) {
    switch (kind) {
    case RUN_SPECIAL:
        InitSpecialQuestSelect();
        BeginScreenTransition(0, TRANSITION_COVER, SCREEN_SPECIAL_QUEST_SELECT);
        break;
    case RUN_CUSTOM:
        GameType = GAME_CUSTOM;
        CustomQuestPanelOpen = 1;
        BeginScreenTransition(0, TRANSITION_COVER, SCREEN_STAGE_SELECT);
        break;
    default:
        if (QuestIndex == FINAL_SCENE_QUEST) {
            StartEventScript(FINAL_SCENE);   // the last scene, then the ending
            BeginScreenTransition(0, TRANSITION_COVER, SCREEN_EVENT_SCRIPT);
        } else {
            InitQuestSelect();
            BeginScreenTransition(0, TRANSITION_COVER, SCREEN_QUEST_SELECT);
        }
        break;
    }
}

// ---- The failed screen ------------------------------------------------------------------

void DrawFailedFigures(QuestRunKind kind) {
    DrawScrollingBackground(GRAPHIC_TIL_05, 1, 1);
    DrawTitle(kind, "クエストしっぱい…");
    DrawLabel(56, 88, "うけたダメージ");
    DrawLabel(56, 128, "メダル");
    DrawLabel(56, 168, "タイム");
    DrawLabel(56, 208, "ゲーム難易度");
    DrawNumber(ResultLife.shown, 352, 96, NUMBER_BIG_C, ALIGN_CENTRE, 0);
    DrawNumber(ResultMedals.shown, 352, 136, NUMBER_BIG_C, ALIGN_CENTRE, 0);
    DrawNumber(ResultTime.shown, 352, 176, NUMBER_BIG_C, ALIGN_CENTRE, 0);
    DrawDifficulty();
    DrawMedalGold();
    DrawGoldRows();
}

void CountFailedFigures() {
    if (ResultStep >= 2) CountResultRow(ResultLife, COUNT_DIVISOR);
    if (ResultStep >= 3) {
        CountResultRow(ResultMedals, COUNT_DIVISOR);
        CountResultRow(ResultMedalGold, COUNT_DIVISOR);
    }
    if (ResultStep >= 4) CountResultRow(ResultTime, COUNT_DIVISOR);
    if (ResultStep >= 5) CountResultRow(ResultMagic, COUNT_DIVISOR);   // the carry value, never drawn
    if (ResultStep >= 6) CountResultRow(ResultGoldGained, COUNT_DIVISOR);
    if (ResultStep >= 7) CountResultRow(ResultGoldTotal, COUNT_DIVISOR);
}

void RunFailedStep() {
    // A failure says nothing.
    if (RunResultOpeningStep(false) || RunFigureRowStep(5) || RunGoldRowStep(9)) return;
    switch (ResultStep) {
    case 5:
        ResultTime.shown = ResultTime.target;
        WaitThenGoToResultStep(IsResultRowDone(ResultMagic), 6);
        break;
    case 6:
        ResultMagic.shown = ResultMagic.target;
        WaitThenGoToResultStep(true, 7);
        break;
    case 9:
        ResultGoldTotal.shown = ResultGoldTotal.target;
        WaitThenGoToResultStep(true, FAILED_BANK_STEP);
        break;
    case FAILED_BANK_STEP:
        AddGold(ResultGoldGained.target);
        SaveGameData();
        GoToResultStep(FAILED_EXIT_STEP);
        break;
    default:
        break;
    }
}

// Back to the select of the run's kind; any other run goes to the quest select.
void LeaveFailedScreen(QuestRunKind kind) {
    if (kind == RUN_SPECIAL) {
        InitSpecialQuestSelect();
        BeginScreenTransition(0, TRANSITION_COVER, SCREEN_SPECIAL_QUEST_SELECT);
    } else {
        InitQuestSelect();
        BeginScreenTransition(0, TRANSITION_COVER, SCREEN_QUEST_SELECT);
    }
}

// Before the exit step the decide key hurries a waiting step; at it, it leaves.
bool ReadDecide(int32_t exitStep) {
    if (TransitionState != TRANSITION_NONE) return false;
    if (!ReadActionInput(0, CONTROL_BLOCK, -1, KeyRepeatDelay)) return false;
    if (ResultStep < exitStep) {
        ResultStepDelay = RESULT_STEP_WAIT;
        return false;
    }
    return ResultStep == exitStep;
}

}  // namespace

void RunQuestClearScreen() {
    const QuestRunKind kind = CurrentRunKind();
    DrawClearFigures(kind);
    CountClearFigures(kind);
    RunClearStep(kind);
    if (ReadDecide(CLEAR_EXIT_STEP)) LeaveClearScreen(kind);
}

void RunQuestFailedScreen() {
    const QuestRunKind kind = CurrentRunKind();
    DrawFailedFigures(kind);
    CountFailedFigures();
    RunFailedStep();
    if (ReadDecide(FAILED_EXIT_STEP)) LeaveFailedScreen(kind);
}
