// The survival select: the four survival stages, each opened by a good score
// on the one before it (the last also by a quest), with the best scores of one
// and two players; the footer tabs lead to the player setup and the game
// settings.
#include "frontend/survival_select.h"

#include "editor/editor.h"
#include "files/save_file.h"
#include "frontend/game_settings.h"
#include "frontend/main_menu.h"
#include "frontend/menu_frame.h"
#include "frontend/select_tabs.h"
#include "platform/kit.h"
#include "play/run_state.h"
#include "play/stage_loaders.h"
#include "progress/saved_state.h"
#include "shell/drawing.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/screen_wipe.h"
#include "shell/sound.h"

// Draws the survival stage list and turns player input into a stage start or a return to the main
// menu. EnterSurvivalSelect puts the shared cursor SurvivalStage at 0 and loads the matching
// picture; each cursor move then reloads it. HandleSurvivalSelectInput offers the frame's input to
// an open tab first and reaches the list only when no tab takes it. Drawing and confirming both
// ask IsSurvivalStageUnlocked, so the lock text on screen and the refusal to start agree.
const char* const SurvivalStageNames[SURVIVAL_STAGE_COUNT] = {
    "基本ステージ", "洞窟ステージ", "遺跡ステージ", "寺院ステージ"};

namespace {

constexpr int32_t UNLOCK_SCORE = 2000;
constexpr int TEMPLE_QUEST = 7;   // the quest that also opens the temple stage (shown as quest 8)

// The lines shown in place of a locked stage's picture (stage 0 is never locked).
const char* const LockedLines[SURVIVAL_STAGE_COUNT][4] = {
    {nullptr},
    {"基本ステージで", "２０００ポイント以上の", "スコアを取るとプレイ可能", nullptr},
    {"洞窟ステージで", "２０００ポイント以上の", "スコアを取るとプレイ可能", nullptr},
    {"クエスト８をクリアして", "遺跡ステージで", "２０００ポイント以上の", "スコアを取るとプレイ可能"},
};

int32_t CurrentPlayerIndex() {
    return PlayerCount == 2 ? 1 : 0;
}

// A score from the normal or the nightmare table will do, but only from the row of the current
// player count: 2000 points made by two players do not open the next stage for one. The limit
// itself counts, so 1999 fails and 2000 passes.
bool ScoredOnStage(int32_t stage) {
    const int32_t pc = CurrentPlayerIndex();
    return SurvivalBestScores[pc][0][stage] >= UNLOCK_SCORE || SurvivalBestScores[pc][1][stage] >= UNLOCK_SCORE;
}

// Unlike the scores, a clear with either player count is enough here.
bool LastQuestCleared() {
    return QuestClearRecords[0][TEMPLE_QUEST].cleared == 1 ||
           QuestClearRecords[1][TEMPLE_QUEST].cleared == 1;
}

void MoveSurvivalCursor(bool up) {
    // Moving up adds 3 instead of subtracting 1, so the sum is not negative before the remainder:
    // up from stage 0 gives 3 % 4 = 3, down from stage 3 gives 4 % 4 = 0.
    SurvivalStage = static_cast<uint8_t>((SurvivalStage + (up ? SURVIVAL_STAGE_COUNT - 1 : 1)) % SURVIVAL_STAGE_COUNT);
    QueueSound(SOUND_SE_SELECT2, 100);
    // DrawSurvivalSelect draws whatever GRAPHIC_SUR holds without naming a stage, so the picture
    // has to follow the cursor here.
    LoadSurvivalPicture(SurvivalStage);
}

void HandleSurvivalList() {
    if (ReadActionInput(0, CONTROL_UP, KeyRepeatInterval, KeyRepeatDelay)) MoveSurvivalCursor(true);
    if (ReadActionInput(0, CONTROL_DOWN, KeyRepeatInterval, KeyRepeatDelay)) MoveSurvivalCursor(false);
    OpenSelectTabFromList();
    if (ReadActionInput(0, CONTROL_SKILL, -1, KeyRepeatDelay)) {
        SaveGameData();
        MainMenuCursor = 0;
        BeginScreenTransition(0, TRANSITION_COVER, SCREEN_MAIN_MENU);
        QueueSound(SOUND_SE_CANCEL, 100);
        InitEditorStage();   // the editor opens with an empty stage after other play
        // Leaves before the confirm test, so pressing both keys in one frame cannot also start a
        // stage.
        return;
    }
    if (ReadActionInput(0, CONTROL_BLOCK, -1, KeyRepeatDelay)) {
        if (IsSurvivalStageUnlocked()) {
            QueueSound(SOUND_SE_PRIZE, 100);
            LoadSurvivalStage();
        } else {
            QueueSound(SOUND_SE_CANCEL, 100);
        }
    }
}

void DrawLockedLines(int32_t stage) {
    const unsigned white = MakeColorValue(255, 255, 255);
    const unsigned noShadow = MakeColorValue(255, 0, 255);
    // A row ends at its first nullptr or after four lines. The limit of four is needed because the
    // last stage's row is full and has no nullptr.
    int count = 0;
    while (count < 4 && LockedLines[stage][count] != nullptr) count++;
    // Lines are 24 apart, so each moves the top up by half of that: three lines start at 124 and
    // end at 196, around the picture's middle at 64 + 96 = 160.
    const int32_t top = 160 - 12 * count;   // the lines centred on the picture's place
    for (int i = 0; i < count; i++) DrawShadowText(LockedLines[stage][i], 184, top + 24 * i, white, noShadow, ALIGN_CENTRE);
}

void DrawBestScores() {
    const int32_t font = GraphicSlots[GRAPHIC_FONT_B];
    const int32_t table = NightmareMode == 1 ? 1 : 0;
    if (table == 1) DrawBitmapText(320, 272, font, "ナイトメアモード", ALIGN_CENTRE, 255, -1);
    const char* const labels[2] = {"１人プレイ時最高記録", "２人プレイ時最高記録"};
    for (int players = 0; players < 2; players++) {
        const int32_t y = 320 + 48 * players;
        DrawBitmapText(48, y, font, labels[players], ALIGN_LEFT, 255, -1);
        DrawBitmapText(480, y, font, "ポイント", ALIGN_LEFT, 255, -1);
        // Both rows are shown whatever the current player count; only the table changes with
        // nightmare mode.
        DrawNumber(SurvivalBestScores[players][table][SurvivalStage % SURVIVAL_STAGE_COUNT], 448, y + 8, NUMBER_BIG,
                   ALIGN_RIGHT, 0);
    }
}

}  // namespace

void EnterSurvivalSelect() {
    SurvivalStage = 0;
    GameSettingsCursor = 0;
    PlayerSetupPage[0] = PlayerSetupPage[1] = 0;
    CloseSelectTabs();
    LoadSurvivalPicture(0);
}

// Only the stage directly before is checked, not the whole chain. A SurvivalStage outside 0 to 3
// counts as locked.
bool IsSurvivalStageUnlocked() {
    switch (SurvivalStage) {
    case 0: return true;
    case 1:
    case 2: return ScoredOnStage(SurvivalStage - 1);
    case 3: return LastQuestCleared() && ScoredOnStage(2);
    default: return false;
    }
}

void HandleSurvivalSelectInput() {
    if (!HandleOpenSelectTab()) HandleSurvivalList();
}

void DrawSurvivalSelect() {
    DrawScrollingBackground(GRAPHIC_TIL_04, 1, 1);
    // An open tab panel replaces the list, while the background and the menu frame are still
    // drawn.
    if (GameSettingsOpen == 0 && PlayerSetupOpen == 0) {
        DrawWindowFrame(44, 56, 32, 24, WINDOW_GREEN);
        const int32_t stage = SurvivalStage % SURVIVAL_STAGE_COUNT;
        if (IsSurvivalStageUnlocked()) {
            DrawGraphicPart(56, 64, 0, 0, 256, 192, GraphicSlots[GRAPHIC_SUR], 0, 0);
        } else {
            DrawLockedLines(stage);
        }
        for (int i = 0; i < SURVIVAL_STAGE_COUNT; i++) DrawMenuChoice(476, 72 + 48 * i, SurvivalStageNames[i], i == stage);
        DrawBestScores();
    }
    DrawMenuFrame(FRAME_SURVIVAL);
}
