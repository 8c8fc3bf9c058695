// The stage select's picture: the column of stage plates sliding toward the
// chosen one, and beside it the chosen stage's map, name and records, either
// its details or the awards it holds in every difficulty.
#include <cstring>
#include <initializer_list>

#include "files/stage_file.h"
#include "files/stage_list.h"
#include "frontend/game_settings.h"
#include "frontend/menu_frame.h"
#include "frontend/stage_select.h"
#include "platform/kit.h"
#include "progress/saved_state.h"
#include "progress/stage_records.h"
#include "shell/drawing.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"

namespace {

// Pictures of GRAPHIC_ITF_02.
constexpr SheetRect STAGE_PLATE = {0, 0, 288, 40};
constexpr SheetRect STAGE_LABEL = {320, 128, 64, 24};
constexpr SheetRect CLEAR_MARK = {400, 352, 8, 16};          // the right one is drawn turned
constexpr SheetRect AWARD_NOT_WON = {384, 352, 16, 16};
constexpr SheetRect STAGE_NOT_PLAYED = {416, 352, 48, 64};   // in place of the map of an unplayed stage
// Indexed by difficulty, 0 to 2, so the order of the entries must follow the difficulty numbers.
constexpr SheetRect DIFFICULTY_LABELS[3] = {{384, 416, 88, 16}, {384, 432, 88, 16}, {384, 448, 88, 16}};
constexpr SheetRect EXCELLENT_LABEL = {384, 464, 88, 16};

// Rows outside this band are not drawn (they still slide).
constexpr int32_t ROW_DRAWN_TOP = -80;
constexpr int32_t ROW_DRAWN_BOTTOM = 720;

// The side panel.
constexpr int32_t PANEL_LEFT = 344;
constexpr int32_t PANEL_NUMBER_RIGHT = 600;

const unsigned WHITE = MakeColorValue(255, 255, 255);
const unsigned BLACK = MakeColorValue(0, 0, 0);
const unsigned NO_SHADOW = MakeColorValue(255, 0, 255);

// The sheet is fixed here, so a SheetRect passed in has to be measured on GRAPHIC_ITF_02; a
// rectangle of another sheet would cut out the wrong picture.
void DrawSheetPart(int32_t x, int32_t y, const SheetRect& r, int32_t turn = 0) {
    DrawGraphicPart(x, y, r.x, r.y, r.width, r.height, GraphicSlots[GRAPHIC_ITF_02], 1, turn);
}

void DrawSheetPulse(int32_t x, int32_t y, const SheetRect& r, int32_t turn = 0) {
    DrawPulsingRect(x, y, r.x, r.y, r.width, r.height, GraphicSlots[GRAPHIC_ITF_02], 1, turn);
}

// A record's award flag of one kind in one slot.
bool HoldsAward(const StageRecord& record, int32_t award, int32_t slot) {
    // Slots run in threes, one per difficulty, for each player count: two players at difficulty 2
    // give 3 * 1 + 2 = 5, the last one. A slot outside 0 to 5 counts as not held instead of
    // reading past the arrays.
    if (slot < 0 || slot >= 6) return false;
    switch (award) {
    case AWARD_LIFE: return record.lifeAward[slot] != 0;
    case AWARD_MAGIC: return record.magicAward[slot] != 0;
    case AWARD_MEDAL: return record.medalAward[slot] != 0;
    case AWARD_TIME: return record.timeAward[slot] != 0;
    case AWARD_EXCELLENT: return record.excellentAward[slot] != 0;
    case AWARD_NIGHTMARE: return record.nightmareAward[slot] != 0;
    default: return false;
    }
}

// A stage's name or author as plain text, ended at its field.
void CopyStageText(char (&out)[STAGE_NAME_BYTES + 1], const char (&field)[STAGE_NAME_BYTES]) {
    // The buffer is one byte longer than the field, which leaves room for the terminator when a
    // name fills the field completely.
    CopyFieldText(out, sizeof out, field, sizeof field);
}

// Without the nightmare item the last award kind is left out and the icons stand wider apart. Both
// layouts end at nearly the same place: index 4 at x + 138 + 4 * 24 = x + 234, or index 5 at x +
// 136 + 5 * 20 = x + 236, clear of the right clear mark at x + 273.
void DrawRowAwards(int32_t x, int32_t y, const StageRecord& record, int32_t slot) {
    const bool nightmare = IsSpecialItemOwned(SPECIAL_NIGHTMARE);
    const int32_t count = nightmare ? AWARD_KIND_COUNT : AWARD_KIND_COUNT - 1;
    const int32_t left = nightmare ? x + 136 : x + 138;
    const int32_t pitch = nightmare ? 20 : 24;
    for (int32_t award = 0; award < count; award++) {
        if (HoldsAward(record, award, slot)) {
            // The award number doubles as the sprite number, so the award constants and the sprite
            // order have to change together.
            DrawCharacterSprite(award, left + pitch * award, y + 12, 0);
        } else {
            DrawSheetPart(left + pitch * award, y + 12, AWARD_NOT_WON);
        }
    }
}

// The names view stops after the name; number, clear marks and awards belong to the other view,
// and they show the current slot only.
void DrawStageRow(int32_t i, const StageSelectEntry& row) {
    const int32_t x = row.x, y = row.y;
    DrawSheetPart(x, y, STAGE_PLATE);
    if (i == StageListIndex) DrawSheetPulse(x, y, STAGE_PLATE);
    if (StageListShowNames) {
        char name[STAGE_NAME_BYTES + 1];
        CopyStageText(name, StageList[i].header.name);
        DrawShadowText(name, x + 24, y + 12, MakeColorValue(85, 39, 10), NO_SHADOW, ALIGN_LEFT);
        return;
    }
    const StageRecord& record = ListedStageRecords[i];
    const int32_t slot = CurrentRecordSlot();
    DrawSheetPart(x + 24, y + 8, STAGE_LABEL);
    DrawNumber(i + 1, x + 96, y + 12, NUMBER_SMALL_A, ALIGN_CENTRE, 0);
    if (record.cleared[slot]) {
        for (const int32_t turn : {0, 1}) {
            // Both marks sit 7 pixels from their plate edge: the right one is 8 wide and ends at x
            // + 281 of 288.
            const int32_t markX = turn ? x + 273 : x + 7;
            DrawSheetPart(markX, y + 12, CLEAR_MARK, turn);
            DrawSheetPulse(markX, y + 12, CLEAR_MARK, turn);
        }
    }
    DrawRowAwards(x, y, record, slot);
}

// Checks the index range only, which is what array access needs; whether the row is selectable is
// a separate test.
bool IsChosenRow() { return StageListIndex >= 0 && StageListIndex < STAGE_LIST_SIZE; }

// Every selectable row slides by the same step, taken from the chosen row.
void DrawStageColumn() {
    // Worked out once before the loop, because the loop moves the chosen row too; taken inside it,
    // later rows would get a different step and the spacing would drift. With the chosen row at y
    // 304 the distance is -100 and every row moves by -25. Without a selectable chosen row the
    // column stands still.
    int32_t step = 0;
    if (IsChosenRow() && StageSelectEntries[StageListIndex].selectable) {
        step = StageListScrollStep(STAGE_LIST_REST_Y - StageSelectEntries[StageListIndex].y);
    }
    for (int32_t i = 0; i < STAGE_LIST_SIZE; i++) {
        StageSelectEntry& row = StageSelectEntries[i];
        if (!row.selectable) continue;
        if (row.y >= ROW_DRAWN_TOP && row.y <= ROW_DRAWN_BOTTOM) {
            DrawStageRow(i, row);
            // The chosen plate stands out to the right; in both views.
            row.x = i == StageListIndex ? 24 : 16;
        }
        // Moved after drawing, so a new position shows on the next frame. Drawing therefore
        // advances the slide, and a second call in one frame would double its speed.
        row.y += step;
    }
}

// In custom play the author's frame takes the top of the panel and pushes the rest down 32 pixels,
// from 252 to 284.
void DrawStageDetails(const StageListEntry& stage, const StageRecord& record) {
    int32_t y = 252;
    if (GameType == GAME_CUSTOM) {
        DrawWindowFrame(336, 244, 34, 2, WINDOW_BROWN);
        char author[STAGE_NAME_BYTES + 1];
        CopyStageText(author, stage.header.author);
        static const char AUTHOR_LEAD[] = "作成：";
        // Both sizes count a terminator, so the joined text fits with one byte to spare.
        char line[sizeof AUTHOR_LEAD + sizeof author];
        std::strcpy(line, AUTHOR_LEAD);
        std::strcat(line, author);
        DrawShadowText(line, 348, 252, WHITE, BLACK, ALIGN_LEFT);
        y = 284;
    }
    const int32_t slot = CurrentRecordSlot();
    DrawBitmapText(PANEL_LEFT, y, GraphicSlots[GRAPHIC_FONT_B], "ベストタイム", ALIGN_LEFT, 255, -1);
    // -1 marks a slot without a best time: the label stays and the number is left out.
    if (record.bestTime[slot] != -1) {
        DrawNumber(record.bestTime[slot], PANEL_NUMBER_RIGHT, y + 4, NUMBER_BIG_C, ALIGN_RIGHT, 0);
    }
    DrawBitmapText(PANEL_LEFT, y + 36, GraphicSlots[GRAPHIC_FONT_B], "目標タイム", ALIGN_LEFT, 255, -1);
    DrawNumber(stage.header.targetTime, PANEL_NUMBER_RIGHT, y + 40, NUMBER_BIG_C, ALIGN_RIGHT, 0);
    // The excellent conditions in the order life, magic, medal, time, each shown
    // by the mark of its award.
    const int32_t conditionY = y + 80;
    DrawSheetPart(PANEL_LEFT, conditionY, EXCELLENT_LABEL);
    static const uint8_t CONDITIONS[4] = {EXCELLENT_LIFE, EXCELLENT_MAGIC, EXCELLENT_MEDAL, EXCELLENT_TIME};
    static const int32_t CONDITION_AWARDS[4] = {AWARD_LIFE, AWARD_MAGIC, AWARD_MEDAL, AWARD_TIME};
    int32_t x = PANEL_LEFT + 96;
    for (int k = 0; k < 4; k++) {
        if ((stage.header.excellentConditions & CONDITIONS[k]) == 0) continue;
        DrawCharacterSprite(CONDITION_AWARDS[k], x, conditionY, 0);
        // Advances only past a mark that was drawn, so the marks close up: life and time alone
        // stand at x 440 and 464.
        x += 24;
    }
}

bool IsDifficultyLabelShown(int32_t difficulty) {
    if (difficulty == 1) return IsSpecialItemOwned(SPECIAL_HARD);
    if (difficulty == 2) return IsSpecialItemOwned(SPECIAL_VERY_HARD);
    return true;
}

// The listed stages that have been played and hold the award in the slot.
int32_t CountListedAwards(int32_t award, int32_t slot) {
    int32_t count = 0;
    // Counts over the whole list, selectable or not, and stops at the array's size even if the
    // count were larger.
    for (int32_t i = 0; i < StageListCount && i < STAGE_LIST_SIZE; i++) {
        if (ListedStageRecords[i].played && HoldsAward(ListedStageRecords[i], award, slot)) count++;
    }
    return count;
}

void DrawAwardOverview(const StageRecord& record) {
    // One player reads slots 0 to 2, two players 3 to 5. The upper rows cover all three
    // difficulties of the chosen stage, the totals below only the current slot over all listed
    // stages.
    const int32_t firstSlot = 3 * (CountPlayersInRun() - 1);
    for (int32_t difficulty = 0; difficulty < 3; difficulty++) {
        const int32_t y = 256 + 32 * difficulty;
        if (IsDifficultyLabelShown(difficulty)) DrawSheetPart(PANEL_LEFT, y + 8, DIFFICULTY_LABELS[difficulty]);
        for (int32_t award = 0; award < AWARD_KIND_COUNT; award++) {
            if (HoldsAward(record, award, firstSlot + difficulty)) {
                DrawCharacterSprite(award, PANEL_LEFT + 100 + 24 * award, y + 8, 0);
            }
        }
    }
    const int32_t slot = CurrentRecordSlot();
    for (int32_t award = 0; award < AWARD_KIND_COUNT; award++) {
        // Three totals to a line: award 4 lands at x 344 + 96 = 440, y 360 + 28 = 388.
        const int32_t x = PANEL_LEFT + 96 * (award % 3), y = 360 + 28 * (award / 3);
        DrawCharacterSprite(award, x, y, 0);
        DrawNumber(CountListedAwards(award, slot), x + 24, y, NUMBER_SMALL_A, ALIGN_LEFT, 0);
    }
}

void DrawSidePanel() {
    // The index goes straight into the stage and record arrays below, so this check has to stay
    // first.
    if (!IsChosenRow()) return;
    const StageListEntry& stage = StageList[StageListIndex];
    const StageRecord& record = ListedStageRecords[StageListIndex];
    DrawBitmapText(PANEL_LEFT + 56, 34, GraphicSlots[GRAPHIC_FONT_B], "ステージ", ALIGN_LEFT, 255, -1);
    DrawNumber(StageListIndex + 1, PANEL_LEFT + 164, 38, NUMBER_BIG, ALIGN_LEFT, 0);
    DrawWindowFrame(396, 72, 20, 14, WINDOW_BROWN);
    if (record.played) {
        DrawMiniMap(408, 80, StageListIndex);
    } else {
        // Centred in a 160 by 112 area at 408, 80: the 48 by 64 picture lands at 464, 104.
        DrawSheetPart(408 + (160 - STAGE_NOT_PLAYED.width) / 2, 80 + (112 - STAGE_NOT_PLAYED.height) / 2,
                      STAGE_NOT_PLAYED);
    }
    DrawWindowFrame(336, 204, 34, 2, WINDOW_BROWN);
    char name[STAGE_NAME_BYTES + 1];
    CopyStageText(name, stage.header.name);
    DrawShadowText(name, 484, 212, WHITE, BLACK, ALIGN_CENTRE);
    if (StageListShowNames) {
        DrawAwardOverview(record);
    } else {
        DrawStageDetails(stage, record);
    }
}

}  // namespace

// The background goes first and the menu frame last, over the list and panel. While a tab is open
// the column is not drawn, so its slide pauses and resumes once the tab closes.
void DrawStageSelect() {
    DrawScrollingBackground(GRAPHIC_TIL_02, 1, 1);
    const bool tabOpen = GameSettingsOpen || PlayerSetupOpen || CustomQuestPanelOpen;
    if (!tabOpen && StageSelectEmpty) {
        DrawWindowFrame(64, 192, 61, 6, WINDOW_BROWN);
        DrawTypewriterText(96, 216, "プレイできるステージがCustomフォルダの中にありません。", 16, WHITE, "↓", -1, 0);
    } else if (!tabOpen) {
        DrawStageColumn();
        DrawSidePanel();
    }
    DrawMenuFrame(FRAME_STAGE_SELECT);
}
