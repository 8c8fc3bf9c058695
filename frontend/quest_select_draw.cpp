// The drawing of the quest selects: the picture between its arrows, the quest's
// number, reward and best grade with its introduction below, or the suspended
// run's quest, stage and difficulty with the hourglasses held.
#include "frontend/game_settings.h"
#include "frontend/menu_frame.h"
#include "frontend/quest_select.h"
#include "platform/kit.h"
#include "play/run_state.h"
#include "progress/quest_tables.h"
#include "progress/saved_state.h"
#include "shell/drawing.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"

namespace {

constexpr SheetRect LIST_ARROW_UP = {472, 48, 24, 16};
constexpr SheetRect LIST_ARROW_DOWN = {496, 48, 24, 16};
constexpr SheetRect QUEST_DASH = {288, 128, 24, 24};
constexpr SheetRect TIMES_SIGN = {416, 0, 16, 16};
constexpr SheetRect GOLD_MARK = {352, 0, 24, 24};
// The hourglass among the special items' icons (column: category, row: slot).
constexpr SheetRect HOURGLASS_ICON = {32 * CATEGORY_SPECIAL, 32 * SPECIAL_HOURGLASS, 32, 32};

// What one select hands to the shared drawing. The tables and the snapshot are references to the
// live data and cursor is a copy, so a page is built afresh for each draw call.
struct QuestPage {
    int32_t backgroundStep;
    int8_t cursor;
    const ContinueSnapshot& snapshot;
    const QuestScoreEntry (&scores)[QUEST_COUNT];
    const QuestClearRecord (&records)[2][QUEST_COUNT];
    const char* const (&intros)[QUEST_COUNT];
};

void DrawSheetPart(int32_t x, int32_t y, const SheetRect& r, int32_t slot = GRAPHIC_ITF_02) {
    DrawGraphicPart(x, y, r.x, r.y, r.width, r.height, GraphicSlots[slot], 1, 0);
}

void DrawLabel(int32_t x, int32_t y, const char* text, uint8_t align = ALIGN_LEFT) {
    DrawBitmapText(x, y, GraphicSlots[GRAPHIC_FONT_B], text, align, 255, -1);
}

void DrawDescription(const char* text) {
    DrawTypewriterText(36, 304, text, 16, MakeColorValue(255, 255, 255), "↓", -1, 4);
}

// Quest and stage are stored from 0 and shown from 1, so quest 2, stage 4 reads 3-5.
void DrawContinueEntry(const ContinueSnapshot& snapshot) {
    DrawLabel(192, 136, "コンティニュー", ALIGN_CENTRE);
    DrawLabel(376, 72, "クエスト");
    DrawNumber(snapshot.quest + 1, 504, 80, NUMBER_BIG_C, ALIGN_LEFT, 0);
    DrawSheetPart(532, 80, QUEST_DASH);
    DrawNumber(snapshot.stage + 1, 564, 80, NUMBER_BIG_C, ALIGN_LEFT, 0);
    DrawLabel(480, 152, "難易度", ALIGN_CENTRE);
    DrawLabel(480, 200, QuestDifficultyText(snapshot.difficulty), ALIGN_CENTRE);
    DrawDescription("コンティニューをするには、時の砂時計が１つ必要です。");
    DrawSheetPart(488, 368, HOURGLASS_ICON, GRAPHIC_ITF_I);
    DrawSheetPart(520, 372, TIMES_SIGN);
    DrawNumber(Hourglasses, 568, 372, NUMBER_BIG_C, ALIGN_CENTRE, 0);
}

// Draws whatever picture GRAPHIC_QUE holds at the time. Loading it is left to the select's init
// and cursor moves, so code that changes the cursor elsewhere must load the picture too.
void DrawQuestEntry(const QuestPage& page, int32_t quest) {
    DrawGraphicPart(56, 56, 0, 0, 256, 192, GraphicSlots[GRAPHIC_QUE], 0, 0);
    DrawLabel(420, 72, "クエスト");
    DrawNumber(quest + 1, 528, 80, NUMBER_BIG_C, ALIGN_LEFT, 0);
    DrawLabel(344, 152, "クエスト報酬");
    // A difficulty above 2 takes the first reward column, just as QuestDifficultyText falls back
    // to its first text.
    const int32_t difficulty = Difficulty <= 2 ? Difficulty : 0;
    DrawNumber(page.scores[quest].baseReward[difficulty], 584, 160, NUMBER_BIG_B, ALIGN_RIGHT, 0);
    DrawSheetPart(610, 160, GOLD_MARK);
    DrawLabel(344, 200, "クリアランク");
    // One- and two-player clears are kept apart: row 1 is for two players, and any other count
    // reads row 0.
    const QuestClearRecord& record = page.records[PlayerCount == 2 ? 1 : 0][quest];
    // The rank needs a recorded clear; otherwise its label stands with nothing beside it.
    if (record.cleared == 1)
        DrawBitmapText(568, 200, GraphicSlots[GRAPHIC_FONT_P], QuestGradeText(record.bestRank), ALIGN_CENTRE, 255, -1);
    DrawDescription(page.intros[quest]);
}

void DrawQuestPage(const QuestPage& page) {
    DrawScrollingBackground(GRAPHIC_TIL_05, page.backgroundStep, page.backgroundStep);
    // With a tab open the list, its windows and its arrows are left out, and just the background
    // and the menu frame are drawn.
    if (GameSettingsOpen == 0 && PlayerSetupOpen == 0) {
        // The mask keeps the index in 0..15. The arrows move opposite ways: a bob of 2 puts them
        // at y 26 and 262, both nearer the picture.
        const int32_t bob = BobOffsets[UiBobIndex & 15];
        DrawSheetPart(172, 24 + bob, LIST_ARROW_UP);
        DrawSheetPart(172, 264 - bob, LIST_ARROW_DOWN);
        DrawWindowFrame(12, 288, 74, 14, WINDOW_BROWN_B);
        DrawWindowFrame(44, 48, 32, 24, WINDOW_BROWN_B);
        // Validity is not checked here: the select puts the cursor on -1 only while the snapshot
        // is valid. Other values outside the quests draw neither entry.
        if (page.cursor == -1) {
            DrawContinueEntry(page.snapshot);
        } else if (page.cursor >= 0 && page.cursor < QUEST_COUNT) {
            DrawQuestEntry(page, page.cursor);
        }
    }
    DrawMenuFrame(FRAME_QUEST_SELECT);
}

}  // namespace

void DrawQuestSelect() {
    DrawQuestPage({1, QuestIndex, QuestContinue, QuestScoreParams, QuestClearRecords, QuestIntroTexts});
}

void DrawSpecialQuestSelect() {
    DrawQuestPage({2, SpecialQuestIndex, SpecialQuestContinue, SpecialQuestScoreParams, SpecialQuestClearRecords,
                   SpecialQuestIntroTexts});
}
