// The main menu. The portrait and the entries slide in from the title; the
// description of the chosen entry types itself out below.
#include "frontend/main_menu.h"

#include "files/quest_file.h"
#include "files/save_file.h"
#include "files/stage_list.h"
#include "frontend/item_shop.h"
#include "frontend/message_box.h"
#include "frontend/quest_select.h"
#include "frontend/stage_select.h"
#include "frontend/battle_screens.h"
#include "frontend/endless_select.h"
#include "frontend/game_settings.h"
#include "frontend/survival_select.h"
#include "frontend/title.h"
#include "platform/kit.h"
#include "play/run_state.h"
#include "progress/play_clock.h"
#include "progress/rewards.h"
#include "progress/saved_state.h"
#include "shell/drawing.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/screen_wipe.h"
#include "shell/sound.h"

// Serves both as the index into MainMenuEntries and as the switch value in ActivateMainMenuItem.
uint8_t MainMenuCursor;
uint8_t NoCustomQuests;

// Rows must stay in MainMenuItem order, because the cursor picks the row here and the action in
// ActivateMainMenuItem. The ↓ inside a description is the mark DrawMainMenu hands to
// DrawTypewriterText.
const MainMenuEntry MainMenuEntries[MAIN_MENU_ITEM_COUNT] = {
    {"クエストモード", "冒険者としてさまざまな依頼をこなすモードです。", -1},
    {"シンプルモード", "全６０ステージを制覇するモードです。", -1},
    {"カスタムモード", "外部のステージファイルを読み込んでプレイします。", -1},
    {"エンドレスモード",
     "無限に続くステージを、ひたすら登り続けるモードです。　　　　　　　↓"
     "※このモードは、２人プレイの場合は対戦プレイになります。",
     SPECIAL_ENDLESS},
    {"サバイバルモード",
     "ライフが０になるまでにより多くの敵を倒しポイントを競うモードです。↓"
     "※このモードでは難易度とゲームスピードの設定は反映されません。",
     SPECIAL_SURVIVAL},
    {"ステージ作成モード",
     "オリジナルのステージを作成するモードです。↓詳しい作成方法などはマニュアルを参照してください。",
     SPECIAL_STAGE_EDITOR},
    {"ミュージアムと設定", "今までのプレイの記録や、集めたアート、リプレイの鑑賞ができるモードです。", -1},
    {"アイテムショップ", "手に入れたゴールドでいろいろなアイテムを購入できます。", -1},
    {"ゲームをおわる", "ゲームのデータを保存して、ゲームを終了します。", -1},
};

const char* const LockedMenuText = "？？？？？？";

// An index outside the table counts as not locked, so a false result does not prove that the index
// may be used on MainMenuEntries.
bool IsMainMenuItemLocked(int32_t item) {
    if (item < 0 || item >= MAIN_MENU_ITEM_COUNT) return false;
    const int32_t special = MainMenuEntries[item].lockedUnlessOwned;
    // The sign test comes first, so the -1 of an open entry never reaches IsSpecialItemOwned.
    return special >= 0 && !IsSpecialItemOwned(special);
}

namespace {

// The reveal counters are shared by whichever description is showing; without this reset a newly
// chosen one would start with the count the previous one had reached.
void RestartDescription() {
    TextRevealCount = 0;
    TextRevealDelay = 0;
    TextRevealTick = 0;
    TextRevealForced = 0;
}

// Runs on every draw of the menu and clears neither amount. A prize that finds another box active
// is therefore skipped for now and tried again on a later draw, custom before battle.
void OpenPrizeBoxes() {
    if (CustomModePrizeGold != 0 && !MessageBox.active) {
        QueueSound(SOUND_SE_PAUSE, 100);
        ShowMessageBox(104, 146, 50, 20, "カスタムモードで賞金を獲得しました！", MSGBOX_CUSTOM_PRIZE, 0);
    }
    if (BattleModePrizeGold != 0 && !MessageBox.active) {
        QueueSound(SOUND_SE_PAUSE, 100);
        ShowMessageBox(104, 146, 50, 20, "バトルモードで賞金を獲得しました！", MSGBOX_BATTLE_PRIZE, 0);
    }
}

// Every mode starts with none of the run kinds marked.
void ClearModeFlags() {
    // GameType and PlayerCount are not touched here.
    QuestFlowActive = 0;
    SurvivalActive = 0;
    BattleActive = 0;
    EndlessActive = 0;
    EndlessVersus = 0;
}

void StartSimpleMode() {
    // Stays set even if no stage is found; in that case no transition begins and the menu remains
    // with the notice.
    GameType = GAME_SIMPLE;
    if (LoadSimpleStageList()) {
        ResetStageSelectState();
        BeginScreenTransition(0, TRANSITION_COVER, SCREEN_STAGE_SELECT);
    } else {
        ShowMessageBox(64, 192, 61, 6, "プレイできるステージがSimpleフォルダの中にありません。", MSGBOX_NOTICE, 0);
    }
    QueueSound(SOUND_SE_DECIDE, 100);
}

// The custom folder's stage files and quest files; the first quest is shown
// in the quest panel with its records.
void StartCustomMode() {
    GameType = GAME_CUSTOM;
    CustomPlaySeconds = 0;
    CustomModePrizeGold = 0;
    // Both flags start as "nothing there" and are lowered only when a listing returns at least one
    // file.
    StageSelectEmpty = 1;
    NoCustomQuests = 1;
    if (ListStageFiles(CUSTOM_LIST_PATTERN, ".qxsd") >= 1) StageSelectEmpty = 0;
    if (ListQuestFiles(QUEST_LIST_PATTERN) >= 1) NoCustomQuests = 0;
    // One kind of file is enough to go on: with quests but no stages, StageSelectEmpty stays 1 and
    // the stage select still opens.
    if (StageSelectEmpty == 1 && NoCustomQuests == 1) {
        ShowMessageBox(64, 192, 61, 6, "プレイできるファイルがCustomフォルダの中にありません。", MSGBOX_NOTICE, 0);
    } else {
        if (LoadQuestFile(CustomQuestList[0].path, -1) == FILE_OK) LoadChosenQuestRecord(CustomQuestList[0].path);
        ResetStageSelectState();
        BeginScreenTransition(0, TRANSITION_COVER, SCREEN_STAGE_SELECT);
    }
    QueueSound(SOUND_SE_DECIDE, 100);
}

// Left Ctrl held opens the special quests, once their talk story has come.
void StartQuestMode() {
    // Must come after ClearModeFlags, which would set it back to 0.
    QuestFlowActive = 1;
    // If the story has not come yet, the held key is ignored and the ordinary quests open.
    if (IsKeyDown(KEY_LEFT_CONTROL) && TalkStoryStatus[17] >= STORY_NEW) {
        GameType = GAME_SPECIAL_QUEST;
        InitSpecialQuestSelect();
        BeginScreenTransition(0, TRANSITION_COVER, SCREEN_SPECIAL_QUEST_SELECT);
        QueueSound(SOUND_SE_LASER, 100);
    } else {
        GameType = GAME_QUEST;
        InitQuestSelect();
        BeginScreenTransition(0, TRANSITION_COVER, SCREEN_QUEST_SELECT);
        QueueSound(SOUND_SE_DECIDE, 100);
    }
}

// Left Ctrl held on custom mode opens the battle settings once the second
// heroine has been bought (the shop's description says so): the menu's nine
// entries stay as they are, and battles are fought on custom-kind stages.
bool IsBattleModeAsked() {
    return IsKeyDown(KEY_LEFT_CONTROL) && IsSpecialItemOwned(SPECIAL_TWO_PLAYERS);
}

void StartBattleMode() {
    GameType = GAME_BATTLE;
    // The player count is forced to two here, whatever it was before.
    PlayerCount = 2;
    ListBattleStages();
    BeginScreenTransition(0, TRANSITION_COVER, SCREEN_BATTLE_SETTINGS);
    QueueSound(SOUND_SE_LASER, 100);
}

}  // namespace

// Drawing also moves the menu on: each call advances the slide and may open a prize box.
void DrawMainMenu() {
    DrawScrollingBackground(GRAPHIC_TIL_03, 1, 1);
    // The offset is subtracted here and added for the entries, so the two come in from opposite
    // sides.
    DrawGraphicPart(20 - MenuSlideOffset, -84, 0, 0, 320, 655, GraphicSlots[GRAPHIC_ITF_03], 1, 0);
    DrawWindowFrame(8, 408, 75, 6, WINDOW_BROWN);
    // Keeps a cursor beyond the table from reading past its end.
    if (MainMenuCursor < MAIN_MENU_ITEM_COUNT) {
        const char* description =
            IsMainMenuItemLocked(MainMenuCursor) ? LockedMenuText : MainMenuEntries[MainMenuCursor].description;
        DrawTypewriterText(32, 424, description, 16, MakeColorValue(255, 255, 255), "↓", TextRevealCount, 0);
    }
    for (int i = 0; i < MAIN_MENU_ITEM_COUNT; i++) {
        const char* label = IsMainMenuItemLocked(i) ? LockedMenuText : MainMenuEntries[i].label;
        DrawMenuChoice(468 + MenuSlideOffset, 16 + 42 * i, label, i == MainMenuCursor);
    }
    // Ten pixels per draw: an offset of 30 goes 20, 10, 0, and TitleState is cleared on that last
    // step only. Start values should be multiples of ten; 25 would end at -5 and leave the menu
    // slightly shifted.
    if (MenuSlideOffset >= 1) {
        MenuSlideOffset -= 10;
        if (MenuSlideOffset <= 0) TitleState = 0;
    }
    OpenPrizeBoxes();
}

// The moves are handled before the decision, so a press arriving together with a move activates
// the newly chosen entry.
void HandleMainMenuInput() {
    const int last = MAIN_MENU_ITEM_COUNT - 1;
    if (ReadActionInput(0, CONTROL_UP, KeyRepeatInterval, KeyRepeatDelay)) {
        // Zero is tested before subtracting, since -1 stored in a uint8_t would become 255. Up
        // from 0 gives 8, and a cursor beyond the table is also brought back to 8.
        MainMenuCursor = static_cast<uint8_t>(MainMenuCursor == 0 || MainMenuCursor > last ? last : MainMenuCursor - 1);
        QueueSound(SOUND_SE_SELECT2, 100);
        RestartDescription();
    }
    if (ReadActionInput(0, CONTROL_DOWN, KeyRepeatInterval, KeyRepeatDelay)) {
        MainMenuCursor = static_cast<uint8_t>(MainMenuCursor >= last ? 0 : MainMenuCursor + 1);
        QueueSound(SOUND_SE_SELECT2, 100);
        RestartDescription();
    }
    if (ReadActionInput(0, CONTROL_BLOCK, -1, KeyRepeatDelay)) ActivateMainMenuItem();
}

// A locked entry is refused before any mode state changes. Otherwise ClearModeFlags runs first and
// the chosen mode then raises its own flag; the reverse order would wipe that flag.
void ActivateMainMenuItem() {
    if (IsMainMenuItemLocked(MainMenuCursor)) {
        QueueSound(SOUND_SE_CANCEL, 100);
        return;
    }
    switch (MainMenuCursor) {
    case MENU_QUEST:
        ClearModeFlags();
        StartQuestMode();
        break;
    case MENU_SIMPLE:
        ClearModeFlags();
        StartSimpleMode();
        break;
    case MENU_CUSTOM:
        ClearModeFlags();
        // Asked only after the lock check and the clearing, so both outcomes start from the same
        // cleared flags.
        if (IsBattleModeAsked()) StartBattleMode();
        else StartCustomMode();
        break;
    case MENU_SURVIVAL:
        ClearModeFlags();
        GameType = GAME_SURVIVAL;
        SurvivalActive = 1;
        EnterSurvivalSelect();
        BeginScreenTransition(0, TRANSITION_COVER, SCREEN_SURVIVAL_SELECT);
        QueueSound(SOUND_SE_DECIDE, 100);
        break;
    case MENU_ENDLESS:
        ClearModeFlags();
        GameType = GAME_ENDLESS;
        EndlessActive = 1;
        EnterEndlessSelect();
        BeginScreenTransition(0, TRANSITION_COVER, SCREEN_ENDLESS_SELECT);
        QueueSound(SOUND_SE_PRIZE, 100);
        break;
    case MENU_STAGE_EDITOR:
        ClearModeFlags();
        GameType = GAME_EDITOR_TEST;
        BeginScreenTransition(0, TRANSITION_COVER, SCREEN_STAGE_EDITOR);
        QueueSound(SOUND_SE_DECIDE, 100);
        break;
    // Leaves GameType and the mode flags as the last mode set them.
    case MENU_MUSEUM:
        ComputeAdventurerRank();
        BeginScreenTransition(0, TRANSITION_COVER, SCREEN_MUSEUM);
        QueueSound(SOUND_SE_DECIDE, 100);
        break;
    case MENU_SHOP:
        ClearModeFlags();
        // The shop's state is global, so it is reset here to open on the first category with no
        // dialog left over from an earlier visit.
        ShopState = SHOP_BROWSE;
        ShopChoice = 0;
        ShopCategory = CATEGORY_COLOUR;
        ShopCursor = 0;
        ShopListEmpty = 0;
        // Needs ShopCategory set beforehand, as it lists that category and selects its first item.
        BuildShopList();
        BeginScreenTransition(0, TRANSITION_COVER, SCREEN_ITEM_SHOP);
        QueueSound(SOUND_SE_DECIDE, 100);
        break;
    case MENU_QUIT:
        // The save is made before the quit is requested; the request is only a flag, and this
        // function still returns normally.
        SaveGameData();
        QuitRequest = 1;
        QueueSound(SOUND_SE_CANCEL, 100);
        break;
    // A cursor beyond the table passes the lock check and ends here, with no sound and no change.
    default:
        break;
    }
}
