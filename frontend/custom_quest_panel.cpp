// The custom quest tab of the custom stage select: the chosen quest file's
// name, author, stage count and targets, its bests for the current player
// count, its description and the continue question. Without a quest file in
// the custom folder it only says so.
#include "frontend/custom_quest_panel.h"

#include "files/quest_file.h"
#include "frontend/main_menu.h"
#include "frontend/quest_select.h"
#include "frontend/stage_select.h"
#include "platform/kit.h"
#include "shell/drawing.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"

namespace {

// Draws the custom quest tab from globals that are filled elsewhere and changes none of them.
// DrawCustomQuestInfo runs the whole panel: with no quest it shows a notice and stops, otherwise
// it draws the figures, the bests, the continue question if it is pending, and the description at
// the bottom. The helpers share fixed pixel rows, so a label and its value may be drawn by
// different functions and have to be moved together.
void DrawLabel(int32_t x, int32_t y, const char* text) {
    DrawBitmapText(x, y, GraphicSlots[GRAPHIC_FONT_B], text, ALIGN_LEFT, 255, -1);
}

// Names and descriptions are the player's text: drawn as they are, cut to their field.
void DrawFieldLine(int32_t x, int32_t y, const char* field, size_t bytes, bool shadow) {
    // The buffer has the size of a description line. The copy is told both this size and the
    // field's own, so a longer name or author field is cut instead of running past the end.
    char text[QUEST_DESCRIPTION_BYTES];
    CopyFieldText(text, sizeof text, field, bytes);
    if (shadow) DrawShadowText(text, x, y, MakeColorValue(255, 255, 255), MakeColorValue(0, 0, 0), ALIGN_LEFT);
    else DrawTypewriterText(x, y, text, 16, MakeColorValue(255, 255, 255), "↓", -1, 0);
}

void DrawQuestFigures() {
    DrawLabel(32, 40, "クエスト");
    DrawLabel(32, 74, "作成");
    DrawLabel(32, 108, "ステージ数");
    DrawLabel(32, 142, "目標タイム");
    DrawLabel(32, 176, "目標ダメージ");
    // Only the label is drawn here; the rank beside it comes from DrawQuestBests and stays blank
    // until the quest has been cleared.
    DrawLabel(32, 210, "クリアランク");
    DrawFieldLine(224, 48, CustomQuestName, sizeof CustomQuestName, true);
    DrawFieldLine(224, 82, CustomQuestAuthor, sizeof CustomQuestAuthor, true);
    DrawNumber(CustomQuestStageCount, 224, 112, NUMBER_BIG_C, ALIGN_LEFT, 0);
    DrawNumber(CustomQuestTargetTime, 224, 146, NUMBER_BIG_C, ALIGN_LEFT, 0);
    DrawNumber(CustomQuestTargetDamage, 224, 180, NUMBER_BIG_C, ALIGN_LEFT, 0);
}

void DrawQuestBests(const CustomQuestBest& best) {
    // Without a clear there are no records to show, so the labels are left out along with the
    // numbers.
    if (best.cleared != 1) return;
    DrawLabel(320, 108, "ベストメダル数");
    DrawLabel(320, 142, "ベストタイム");
    DrawLabel(320, 176, "ベストダメージ");
    DrawNumber(best.medals, 544, 112, NUMBER_BIG_C, ALIGN_LEFT, 0);
    DrawNumber(best.time, 544, 146, NUMBER_BIG_C, ALIGN_LEFT, 0);
    DrawNumber(best.damage, 544, 180, NUMBER_BIG_C, ALIGN_LEFT, 0);
    DrawBitmapText(224, 208, GraphicSlots[GRAPHIC_FONT_P], QuestGradeText(best.lastRank), ALIGN_LEFT, 255, -1);
}

void DrawContinueQuestion() {
    DrawWindowFrame(88, 64, 54, 20, WINDOW_BROWN);
    DrawTypewriterText(112, 88,
                       "コンテニューしますか？↓↓コンティニューをしない場合、コンティニューのデータ↓を消去して最初の"
                       "ステージからクエストをはじめます。",
                       16, MakeColorValue(255, 255, 255), "↓", -1, 0);
    // Choice 1 continues and 0 starts over; the highlight follows CustomQuestContinueChoice.
    DrawMenuChoice(248, 180, "する", CustomQuestContinueChoice == 1);
    DrawMenuChoice(392, 180, "しない", CustomQuestContinueChoice == 0);
}

}  // namespace

void DrawCustomQuestInfo() {
    if (NoCustomQuests) {
        DrawWindowFrame(64, 192, 61, 6, WINDOW_BROWN);
        DrawTypewriterText(96, 216, "プレイできるクエストがCustomフォルダの中にありません。", 16,
                           MakeColorValue(255, 255, 255), "↓", -1, 0);
        return;
    }
    const int32_t bob = BobOffsets[UiBobIndex & 15];
    DrawGraphicPart(308, 24 + bob, 472, 48, 24, 16, GraphicSlots[GRAPHIC_ITF_02], 1, 0);
    // Moves against the upper arrow, so the two draw apart and together.
    DrawGraphicPart(308, 264 - bob, 496, 48, 24, 16, GraphicSlots[GRAPHIC_ITF_02], 1, 0);
    DrawQuestFigures();
    // Bests are kept apart by player count: entry 1 for two players, entry 0 for any other count.
    DrawQuestBests(CustomQuestBests[PlayerCount == 2 ? 1 : 0]);
    // Comes after the figures and bests so that its window lies over them.
    if (CustomQuestContinuePrompt == 1) DrawContinueQuestion();
    DrawWindowFrame(12, 288, 74, 15, WINDOW_BROWN);
    for (int line = 0; line < QUEST_DESCRIPTION_LINES; ++line)
        DrawFieldLine(36, 304 + 20 * line, CustomQuestDescription[line], QUEST_DESCRIPTION_BYTES, false);
}
