// The two-player result panel drawn over the darkened field, and its menu for
// two-player endless play: the same tower again, or back to the endless select.
#include "frontend/battle_result.h"

#include "files/save_file.h"
#include "modes/endless.h"
#include "platform/kit.h"
#include "play/field.h"
#include "play/play_input.h"
#include "play/player.h"
#include "play/run_state.h"
#include "play/stage_flow.h"
#include "progress/carry_over.h"
#include "shell/drawing.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/screen_wipe.h"
#include "shell/sound.h"

namespace {

const char* const PanelEntries[2] = {"もう１度プレイする", "設定画面へ戻る"};

void DrawLeftText(int32_t x, int32_t y, int32_t font, const char* text) {
    DrawBitmapText(x, y, GraphicSlots[font], text, ALIGN_LEFT, 255, -1);
}

void ToggleCursor() {
    const bool up = ReadActionInput(0, CONTROL_UP, KeyRepeatInterval, KeyRepeatDelay);
    if (up || ReadActionInput(0, CONTROL_DOWN, KeyRepeatInterval, KeyRepeatDelay)) {
        BattleResultCursor = BattleResultCursor == 0 ? 1 : 0;
        QueueSound(SOUND_SE_SELECT2, 100);
    }
}

}  // namespace

void CountBattleWin(int32_t winner) {
    if (winner < 0 || winner > 1) return;
    const int loser = winner == 0 ? 1 : 0;
    if (BattleWins[winner] < BATTLE_COUNT_MAX) ++BattleWins[winner];
    if (BattleStreaks[winner] < BATTLE_COUNT_MAX) ++BattleStreaks[winner];
    BattleStreaks[loser] = 0;
}

void DrawBattleResult() {
    const int32_t b = BobOffsets[UiBobIndex & 15];
    SetBlendMode(BLEND_ALPHA, 128);
    DrawRectangle(0, 0, 640, 640, MakeColorValue(0, 0, 0), 1);
    SetBlendMode(BLEND_NONE, 0);
    DrawLeftText(64, 64, GRAPHIC_FONT_B, "プレイヤー１");
    DrawLeftText(416, 64, GRAPHIC_FONT_B, "プレイヤー２");
    const int32_t x[2] = {112, 464};
    for (int p = 0; p < 2; ++p) {
        DrawNumber(BattleWins[p], x[p], 136, NUMBER_BIG_C, ALIGN_CENTRE, 0);
        DrawLeftText(x[p] + 60, 128, GRAPHIC_FONT_B, "勝");
        if (BattleStreaks[p] <= 1) continue;
        DrawNumber(BattleStreaks[p], x[p] - 12, 184 + b, NUMBER_BIG, ALIGN_CENTRE, 0);
        DrawLeftText(x[p] + 48, 176 + b, GRAPHIC_FONT_P, "連勝");
    }
    for (int i = 0; i < 2; ++i) DrawMenuChoice(320, 288 + 64 * i, PanelEntries[i], i == BattleResultCursor);
}

void HandleEndlessVersusResultInput() {
    ToggleCursor();
    if (!ReadActionInput(0, CONTROL_BLOCK, -1, KeyRepeatDelay)) return;
    if (BattleResultCursor == 0) {
        // The same tower at once, on the same screen.
        RestoreEquipment();
        ResetEndlessSession();
        ResetPlayersForStage();
        StartStage();
        RefreshEndlessShadowTiles();
        PlayersShown = 0;
        StageIntroState = INTRO_DARKEN;
        PauseOpen = 0;
        return;
    }
    SaveGameData();
    PauseOpen = 0;
    StopSoundHandle(SoundSlots[SOUND_BGM]);
    SetFrameRate(PlayTicksPerSecond);
    QueueSound(SOUND_SE_CANCEL, 100);
    BeginScreenTransition(0, TRANSITION_COVER, SCREEN_ENDLESS_SELECT);
}
