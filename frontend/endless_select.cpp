// The endless select: the variant's picture, the enemies its rows drop, the
// items of a hundred rows and the best score, or the rule that opens it.
#include "frontend/endless_select.h"

#include "editor/editor.h"
#include "files/save_file.h"
#include "frontend/game_settings.h"
#include "frontend/main_menu.h"
#include "frontend/menu_frame.h"
#include "frontend/select_tabs.h"
#include "modes/endless.h"
#include "platform/kit.h"
#include "play/pickups.h"
#include "play/run_state.h"
#include "play/stage_loaders.h"
#include "progress/saved_state.h"
#include "shell/drawing.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/screen_wipe.h"
#include "shell/sound.h"

const char* const EndlessSelectNames[8] = {
    "スタンダード",       "ハイスピード",       "ブリッツストーム",       "カオス",
    "スタンダード（２）", "ハイスピード（２）", "ブリッツストーム（２）", "カオス（２）",
};

namespace {

constexpr int ONE_PLAYER_VARIANTS = 4;
constexpr int BEST_ENTRIES = 2 * 2 * 4;

// Shown in the place of a locked variant's picture: the variant before it.
const char* const LockedFirstLines[ONE_PLAYER_VARIANTS] = {nullptr, "スタンダードで", "ハイスピードで",
                                                           "ブリッツストームで"};

// The summary's items in their order on the screen, with the picture of each.
struct SummaryItem {
    int kind;
    int srcX;
};
constexpr SummaryItem SummaryItems[5] = {
    {PICKUP_MEDAL, 128}, {PICKUP_HEART, 32}, {PICKUP_BLUE_ORB, 64}, {PICKUP_PURPLE_ORB, 96}, {PICKUP_SAND, 288}};

int32_t VariantCount() {
    return PlayerCount == 2 ? ENDLESS_VARIANTS : ONE_PLAYER_VARIANTS;
}

// The bests as the one flat list of their declared order: [players][table][variant].
int32_t FlatBest(int index) {
    if (index < 0 || index >= BEST_ENTRIES) return 0;
    return EndlessBestScores[index / 8][(index / 4) % 2][index % 4];
}

bool Reaches(int32_t score) {
    return static_cast<uint32_t>(score) >= static_cast<uint32_t>(ENDLESS_UNLOCK_SCORE);
}

// The picture of the rules the variant plays by (two players' shared towers
// show their rule set's picture too).
void LoadVariantPicture() {
    LoadEndlessPicture(EndlessRuleSetOf(EndlessVariant));
}

void LeaveToMainMenu() {
    SaveGameData();
    MainMenuCursor = 0;
    BeginScreenTransition(0, TRANSITION_COVER, SCREEN_MAIN_MENU);
    QueueSound(SOUND_SE_CANCEL, 100);
    InitEditorStage();   // the editor opens with an empty stage after other play
}

void HandleVariantList() {
    if (ReadActionInput(0, CONTROL_UP, KeyRepeatInterval, KeyRepeatDelay)) StepEndlessVariant(1);
    if (ReadActionInput(0, CONTROL_DOWN, KeyRepeatInterval, KeyRepeatDelay)) StepEndlessVariant(0);
    OpenSelectTabFromList();
    if (ReadActionInput(0, CONTROL_SKILL, -1, KeyRepeatDelay)) {
        LeaveToMainMenu();
        return;
    }
    if (ReadActionInput(0, CONTROL_BLOCK, -1, KeyRepeatDelay)) {
        if (IsEndlessVariantUnlocked()) {
            QueueSound(SOUND_SE_PRIZE, 100);
            LoadEndlessStage();
        } else {
            QueueSound(SOUND_SE_CANCEL, 100);
        }
    }
}

void DrawLockedLines(int32_t variant) {
    const unsigned white = MakeColorValue(255, 255, 255);
    const unsigned noShadow = MakeColorValue(255, 0, 255);
    DrawShadowText(LockedFirstLines[variant], 184, 128, white, noShadow, ALIGN_CENTRE);
    DrawShadowText("１２００ポイント以上の", 184, 152, white, noShadow, ALIGN_CENTRE);
    DrawShadowText("スコアを取るとプレイ可能", 184, 176, white, noShadow, ALIGN_CENTRE);
}

void DrawPart(int x, int y, int srcX, int srcY, int w, int h, int slot) {
    DrawGraphicPart(x, y, srcX, srcY, w, h, GraphicSlots[slot], 1, 0);
}

void DrawEnemyIcons(int32_t rules) {
    for (int i = 0; i < 8; ++i) {
        const int k = EndlessEnemyKinds[rules][i];
        DrawPart(112 + 48 * i, 288, (k % 10) * 32, (k / 10) * 32 + 88, 32, 32, GRAPHIC_CSR);
    }
    // The warper that comes where no other drop fits.
    DrawPart(496, 288, rules == ENDLESS_HIGH_SPEED ? 160 : 128, 152, 32, 32, GRAPHIC_CSR);
}

void DrawItemSummary() {
    int counts[5] = {};
    for (int32_t kind : EndlessItemPattern)
        for (int i = 0; i < 5; ++i)
            if (kind == SummaryItems[i].kind) ++counts[i];
    // A pattern covers 50 rows; the screen tells the items of a hundred.
    for (int i = 0; i < 5; ++i) DrawNumber(2 * counts[i], 120 + 96 * i, 336, NUMBER_SMALL_A, ALIGN_CENTRE, 0);
    for (int i = 0; i < 5; ++i) DrawPart(80 + 96 * i, 328, SummaryItems[i].srcX, 0, 32, 32, GRAPHIC_ITEM);
    for (int i = 0; i < 5; ++i) DrawPart(136 + 96 * i, 336, 280, 40, 16, 16, GRAPHIC_ITF_01);
}

void DrawBestScore(int32_t variant) {
    const int32_t font = GraphicSlots[GRAPHIC_FONT_B];
    const int table = NightmareMode == 1 ? 1 : 0;
    DrawBitmapText(48, 384, font, table == 1 ? "ナイトメア最高記録" : "最高記録", ALIGN_LEFT, 255, -1);
    DrawNumber(EndlessBestScores[0][table][variant], 448, 392, NUMBER_BIG, ALIGN_RIGHT, 0);
    DrawBitmapText(480, 384, font, "ポイント", ALIGN_LEFT, 255, -1);
}

void DrawOnePlayerView() {
    const int32_t variant = EndlessVariant % ONE_PLAYER_VARIANTS;
    if (!IsEndlessVariantUnlocked()) {
        DrawLockedLines(variant);
    } else {
        DrawPart(56, 64, 0, 0, 256, 192, GRAPHIC_EDL);
        DrawWindowFrame(44, 272, 66, 11, WINDOW_NAVY);
        DrawEnemyIcons(variant);
        DrawItemSummary();
    }
    for (int i = 0; i < ONE_PLAYER_VARIANTS; ++i) DrawMenuChoice(476, 72 + 48 * i, EndlessSelectNames[i], i == variant);
    DrawBestScore(variant);
}

void DrawTwoPlayerView() {
    DrawPart(56, 64, 0, 0, 256, 192, GRAPHIC_EDL);
    for (int i = 0; i < ENDLESS_VARIANTS; ++i)
        DrawMenuChoice(476, 72 + 40 * i, EndlessSelectNames[i], i == EndlessVariant);
}

}  // namespace

void EnterEndlessSelect() {
    EndlessVariant = 0;
    GameSettingsCursor = 0;
    PlayerSetupPage[0] = PlayerSetupPage[1] = 0;
    CloseSelectTabs();
    LoadEndlessPicture(0);
    BuildEndlessItemPattern();   // the item summary counts a pattern of this variant
}

void StepEndlessVariant(uint8_t previous) {
    const int32_t count = VariantCount();
    const int32_t v = EndlessVariant % count;
    EndlessVariant = static_cast<uint8_t>(previous == 1 ? (v + count - 1) % count : (v + 1) % count);
    QueueSound(SOUND_SE_SELECT2, 100);
    LoadVariantPicture();
    BuildEndlessItemPattern();
}

// Each variant opens with 1200 points in the one before it, in either table.
// The shared towers of two players read the same two places of the flat list
// of bests (the one-player chaos and nightmare bests, the two-player ones).
bool IsEndlessVariantUnlocked() {
    const int v = EndlessVariant;
    if (v == 0) return true;
    if (v >= ENDLESS_VARIANTS) return false;
    return Reaches(FlatBest(v - 1)) || Reaches(FlatBest(v + 3));
}

void HandleEndlessSelectInput() {
    if (!HandleOpenSelectTab()) HandleVariantList();
}

void DrawEndlessSelect() {
    DrawScrollingBackground(GRAPHIC_TIL_04, 1, 1);
    if (GameSettingsOpen == 0 && PlayerSetupOpen == 0) {
        DrawWindowFrame(44, 56, 32, 24, WINDOW_NAVY);
        if (PlayerCount == 2) DrawTwoPlayerView();
        else DrawOnePlayerView();
    }
    DrawMenuFrame(FRAME_BATTLE);
}
