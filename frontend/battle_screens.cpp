// The battle settings screen and the battle result panel.
#include "frontend/battle_screens.h"

#include <cstring>

#include "editor/editor.h"
#include "files/save_file.h"
#include "files/stage_list.h"
#include "frontend/game_settings.h"
#include "frontend/main_menu.h"
#include "frontend/menu_frame.h"
#include "frontend/select_tabs.h"
#include "frontend/stage_select.h"
#include "modes/battle.h"
#include "platform/kit.h"
#include "play/field.h"
#include "play/play_input.h"
#include "play/player.h"
#include "play/run_state.h"
#include "play/stage_flow.h"
#include "play/stage_loaders.h"
#include "progress/play_clock.h"
#include "progress/saved_state.h"
#include "shell/drawing.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/screen_wipe.h"
#include "shell/sound.h"

namespace {

// Draws and steers the battle settings screen and the result panel, and starts rounds from both.
// They share BattleStageChoice: values below BattleStageCount name a stage in StageList, and
// BattleStageCount itself is the random entry, flagged by BattleRandomStage. ListBattleStages
// fills the list and brings choice and flag into line. Every new round goes through
// LoadBattleStage first, and game type and save are touched only once that has succeeded.
void Ask(int32_t sound) { QueueSound(sound, 100); }

// The mask keeps the index within 0 to 15 however far UiBobIndex has counted.
int32_t Bob() { return BobOffsets[UiBobIndex & 15]; }

bool Pressed(int32_t action) { return ReadActionInput(0, action, KeyRepeatInterval, KeyRepeatDelay); }
bool Decided() { return ReadActionInput(0, CONTROL_BLOCK, -1, KeyRepeatDelay); }
bool Cancelled() { return ReadActionInput(0, CONTROL_SKILL, -1, KeyRepeatDelay); }

// The stage list entry the screen shows: the choice, or entry 0 while the
// random entry stands past the last stage.
const StageListEntry* ShownStage() {
    // The random entry equals BattleStageCount, so it yields null here and callers must test for
    // that. Both counts are checked because BattleStageCount may be capped below the length of the
    // list.
    if (BattleStageChoice < 0 || BattleStageChoice >= StageListCount || BattleStageChoice >= BattleStageCount)
        return nullptr;
    return &StageList[BattleStageChoice];
}

// Integer division drops the last digit: 127 seconds bank 120. The prize is assigned, not added,
// so banking twice with the same seconds changes nothing.
void BankBattleSeconds() { BattleModePrizeGold = BattlePlaySeconds / 10 * 10; }

// Loads the chosen stage (a new random one first) for a new round.
bool LoadBattleStage() {
    if (BattleStageCount <= 0) ListBattleStages();   // after a battle replay the list may be another
    if (BattleStageCount <= 0) return false;   // no battle stages: whatever list was built last is not one
    // The pick has to come before the load, which reads BattleStageChoice. BattleRandomStage stays
    // 1, so the next round picks again.
    if (BattleRandomStage == 1) PickRandomBattleStage();
    return LoadListedStage(BattleStageChoice, STAGE_FILE_CUSTOM);
}

void StartRound() {
    // A failed load leaves before the save, GameType and BattleActive are touched, and the
    // settings screen stays up.
    if (!LoadBattleStage()) {
        Ask(SOUND_SE_CANCEL);
        return;
    }
    Ask(SOUND_SE_PRIZE);
    SaveGameData();
    GameType = GAME_BATTLE;
    // The stage is built under the battle's rules (its enemy level, hearts and
    // escape key), as for a rematch and as its replay builds it.
    BattleActive = 1;
    ResetPlayersForStage();
    StartStage();
    InitBattleRound();
    BeginScreenTransition(0, TRANSITION_COVER, SCREEN_PLAY);
}

void LeaveToMainMenu() {
    // Banking comes before the seconds are cleared; the other way round the prize would come out
    // as 0.
    BankBattleSeconds();
    BattlePlaySeconds = 0;
    PlayerCount = 1;
    SaveGameData();
    MainMenuCursor = 0;
    BeginScreenTransition(0, TRANSITION_COVER, SCREEN_MAIN_MENU);
    Ask(SOUND_SE_CANCEL);
    InitEditorStage();
}

void DrawCentredKitText(const char* text, int32_t y, bool shadow) {
    // Half the text's width, at 8 pixels a byte, with odd lengths rounded up: 9 or 10 bytes both
    // give 40, so the text starts at x = 280. The length is capped at the 34 bytes of a name
    // field.
    const int32_t h = static_cast<int32_t>((strnlen(text, STAGE_NAME_BYTES) + 1) / 2) * 8;
    DrawShadowText(text, 320 - h, y, MakeColorValue(255, 255, 255), shadow ? MakeColorValue(0, 0, 0) : MakeColorValue(255, 0, 255),
                   ALIGN_LEFT);
}

}  // namespace

void ListBattleStages() {
    ResetStageList();
    int32_t count = ListStageFiles(BATTLE_LIST_PATTERN, ".qxsd");
    // Stages past the cap stay in StageList but cannot be chosen, as the choice is kept within
    // BattleStageCount.
    if (count > BATTLE_STAGE_SLOTS) count = BATTLE_STAGE_SLOTS;
    BattleStageCount = count < 0 ? 0 : count;
    // A choice from another list or an old replay stays inside this one.
    if (BattleStageChoice < 0 || BattleStageChoice > BattleStageCount) BattleStageChoice = BattleStageCount;
    // The flag is derived from the choice, so any earlier value is lost. With 5 stages, choices 0
    // to 4 are stages and 5 is random; a stale 7 becomes 5. An empty folder leaves choice 0, which
    // then also means random.
    BattleRandomStage = BattleStageChoice == BattleStageCount ? 1 : 0;
    BattleSettingsEditing = 0;
}

bool RestartBattleRound() {
    BankBattleSeconds();
    // On false the seconds are already banked, but nothing is saved and no new round is set up.
    if (!LoadBattleStage()) return false;
    SaveGameData();
    GameType = GAME_BATTLE;
    InitBattleRound();
    return true;
}

void DrawBattleStageRules() {
    const StageListEntry* stage = ShownStage();
    if (stage == nullptr) return;
    const StageHeader& h = stage->header;
    const int32_t font = GraphicSlots[GRAPHIC_FONT_B];
    // Each bit is tested by itself, so labels can appear together: a value of 5 (1 + 4) shows both
    // the jump and the skill label in the left column.
    if (h.restrictions & RESTRICT_NO_JUMP) DrawBitmapText(200, 204, font, "ジャンプＸ", ALIGN_CENTRE, 255, -1);
    if (h.restrictions & RESTRICT_NO_BLOCK) DrawBitmapText(440, 204, font, "ブロックＸ", ALIGN_CENTRE, 255, -1);
    if (h.restrictions & RESTRICT_NO_SKILL) DrawBitmapText(200, 244, font, "スキルＸ", ALIGN_CENTRE, 255, -1);
    if (h.restrictions & RESTRICT_NO_ATTACK) DrawBitmapText(440, 244, font, "シールＸ", ALIGN_CENTRE, 255, -1);
    for (int32_t i = 0; i < 4; i++) {
        const int32_t x = 208 + 64 * i;
        const uint8_t skill = h.forcedSkills[i];
        // A free slot draws nothing and leaves its place empty; the others do not close up.
        if (skill == FORCED_SKILL_FREE) continue;
        if (skill == FORCED_SKILL_NONE) DrawBitmapText(x + 16, 280, font, "なし", ALIGN_CENTRE, 255, -1);
        else DrawGraphicPart(x, 284, 64, 32 * skill, 32, 32, GraphicSlots[GRAPHIC_ITF_I], 1, 0);
    }
}

void DrawBattleSettings() {
    DrawScrollingBackground(GRAPHIC_TIL_06, 1, 1);
    DrawMenuFrame(FRAME_BATTLE);
    // With either side panel open, only the background and frame are drawn here.
    if (GameSettingsOpen == 1 || PlayerSetupOpen == 1) return;
    const bool stageRow = BattleSettingsRow == BATTLE_ROW_STAGE;
    // Motion shows where input goes: the start label bobs when its row is selected, while the
    // stage value bobs only during editing and rests when its row is merely selected.
    const int32_t b = BattleSettingsEditing == 1 || !stageRow ? Bob() : 0;
    DrawBitmapText(224, 344, GraphicSlots[stageRow ? GRAPHIC_FONT_P : GRAPHIC_FONT_B], "ステージ選択", ALIGN_CENTRE, 255, -1);
    const int32_t lift = stageRow ? b : 0;
    if (BattleRandomStage == 1)
        DrawBitmapText(416, 344 - lift, GraphicSlots[stageRow ? GRAPHIC_FONT_P : GRAPHIC_FONT_B], "ランダム", ALIGN_CENTRE, 255, -1);
    else
        DrawNumber(BattleStageChoice + 1, 416, 352 - lift, stageRow ? NUMBER_BIG : NUMBER_BIG_C, ALIGN_CENTRE, 0);
    if (!stageRow)
        DrawBitmapText(320, 384 - b, GraphicSlots[GRAPHIC_FONT_P], "バトルスタート", ALIGN_CENTRE, 255, -1);
    else
        DrawBitmapText(320, 384, GraphicSlots[GRAPHIC_FONT_B], "バトルスタート", ALIGN_CENTRE, 255, -1);
    DrawWindowFrame(228, 48, 20, 14, WINDOW_NAVY);
    if (BattleRandomStage == 1) DrawGraphicPart(296, 80, 192, 96, 48, 64, GraphicSlots[GRAPHIC_ITF_02], 1, 0);
    else if (ShownStage() != nullptr) DrawMiniMap(240, 56, BattleStageChoice);
    DrawWindowFrame(92, 184, 55, 17, WINDOW_NAVY);
    // The names come from files: drawn as plain text, cut to their fields.
    const int32_t shown = BattleStageChoice >= 0 && BattleStageChoice < StageListCount ? BattleStageChoice : -1;
    if (shown >= 0) {
        // The extra zeroed byte ends a name that fills all 34 bytes of its field without a NUL.
        char name[STAGE_NAME_BYTES + 1] = {}, author[STAGE_NAME_BYTES + 1] = {};
        std::memcpy(name, StageList[shown].header.name, STAGE_NAME_BYTES);
        std::memcpy(author, StageList[shown].header.author, STAGE_NAME_BYTES);
        DrawCentredKitText(name, 196, false);
        DrawCentredKitText(author, 240, true);
    }
    if (BattleRandomStage == 0) DrawBattleStageRules();
}

void HandleBattleSettingsInput() {
    if (HandleOpenSelectTab()) {
        // Runs when the tab has just closed, as both flags are then 0.
        if (GameSettingsOpen == 0 && PlayerSetupOpen == 0) CustomQuestPanelOpen = 0;
        return;
    }
    if (BattleSettingsEditing == 1) {
        if (Pressed(CONTROL_RIGHT)) CycleBattleStage(0);
        if (Pressed(CONTROL_LEFT)) CycleBattleStage(1);
        // Decide or cancel only end the editing: the same press acts on nothing else.
        if (Decided() || Cancelled()) {
            // Cancel does not bring back the earlier stage: the choice was changed at each cycle
            // step and stays.
            BattleSettingsEditing = 0;
            Ask(SOUND_SE_DECIDE);
        }
        return;
    }
    if (Pressed(CONTROL_DOWN)) MoveBattleMainRow(0);
    if (Pressed(CONTROL_UP)) MoveBattleMainRow(1);
    if (Pressed(CONTROL_RIGHT)) {
        // Opening a side panel also puts the cursor back on the stage row, so that is where it
        // stands when the panel closes.
        BattleSettingsRow = BATTLE_ROW_STAGE;
        GameSettingsOpen = 1;
        Ask(SOUND_SE_SELECT);
        return;
    }
    if (Pressed(CONTROL_LEFT)) {
        BattleSettingsRow = BATTLE_ROW_STAGE;
        PlayerSetupOpen = 1;
        Ask(SOUND_SE_SELECT);
        return;
    }
    if (Decided()) {
        if (BattleSettingsRow == BATTLE_ROW_START) {
            StartRound();
        } else {
            // From the next call on, left and right cycle the stage instead of opening the side
            // panels.
            BattleSettingsEditing = 1;
            Ask(SOUND_SE_DECIDE);
        }
        return;
    }
    if (Cancelled()) LeaveToMainMenu();
}

void DrawBattleResult() {
    const int32_t b = Bob();
    SetBlendMode(BLEND_ALPHA, 128);
    DrawRectangle(0, 0, 640, 640, MakeColorValue(0, 0, 0), 1);
    // The blend mode is shared drawing state; without this reset the panel's text would be drawn
    // at half strength too.
    SetBlendMode(BLEND_NONE, 0);
    const int32_t fontB = GraphicSlots[GRAPHIC_FONT_B], fontP = GraphicSlots[GRAPHIC_FONT_P];
    DrawBitmapText(64, 64, fontB, "プレイヤー１", ALIGN_LEFT, 255, -1);
    DrawBitmapText(416, 64, fontB, "プレイヤー２", ALIGN_LEFT, 255, -1);
    DrawNumber(BattleWins[0], 112, 136, NUMBER_BIG_C, ALIGN_CENTRE, 0);
    DrawNumber(BattleWins[1], 464, 136, NUMBER_BIG_C, ALIGN_CENTRE, 0);
    DrawBitmapText(172, 128, fontB, "勝", ALIGN_LEFT, 255, -1);
    DrawBitmapText(524, 128, fontB, "勝", ALIGN_LEFT, 255, -1);
    const int32_t streakX[2] = {100, 452}, wordX[2] = {160, 512};
    for (int32_t p = 0; p < 2; p++) {
        // A streak is shown from two wins in a row; 0 and 1 leave the place blank.
        if (BattleStreaks[p] <= 1) continue;
        DrawNumber(BattleStreaks[p], streakX[p], 184 + b, NUMBER_BIG, ALIGN_CENTRE, 0);
        DrawBitmapText(wordX[p], 176 + b, fontP, "連勝", ALIGN_LEFT, 255, -1);
    }
    DrawMenuChoice(320, 288, "もう１度プレイする", BattleResultCursor == 0);
    DrawMenuChoice(320, 352, "設定画面へ戻る", BattleResultCursor == 1);
}

void HandleBattleResultInput() {
    // With two choices, up and down do the same. If up counts, down is not read, so one call flips
    // the cursor at most once.
    if (Pressed(CONTROL_UP) || Pressed(CONTROL_DOWN)) {
        BattleResultCursor = BattleResultCursor == 0 ? 1 : 0;
        Ask(SOUND_SE_SELECT2);
    }
    if (!Decided()) return;
    if (BattleResultCursor == 0) {
        BankBattleSeconds();
        // On failure the panel stays open with the cursor where it was, so the player can still
        // choose the way back.
        if (!LoadBattleStage()) {
            Ask(SOUND_SE_CANCEL);
            return;
        }
        SaveGameData();
        GameType = GAME_BATTLE;
        InitBattleRound();   // the stage's start cleared StageEnded: the panel goes
        return;
    }
    BankBattleSeconds();
    SaveGameData();
    PauseOpen = 0;
    StopSoundHandle(SoundSlots[SOUND_BGM]);
    SetFrameRate(PlayTicksPerSecond);
    // Random stays chosen: the random entry is the one past the last stage.
    if (BattleRandomStage == 1) BattleStageChoice = BattleStageCount;
    Ask(SOUND_SE_CANCEL);
    ListBattleStages();
    BeginScreenTransition(0, TRANSITION_COVER, SCREEN_BATTLE_SETTINGS);
}
