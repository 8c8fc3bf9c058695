// The museum's list, its records page and the replay player's start.
#include "frontend/museum.h"

#include "enemies/generators.h"
#include "files/progress_counters.h"
#include "files/replay_file.h"
#include "files/save_file.h"
#include "frontend/control_settings_page.h"
#include "frontend/main_menu.h"
#include "modes/survival.h"
#include "platform/kit.h"
#include "play/field.h"
#include "play/play_input.h"
#include "play/replay_log.h"
#include "play/run_state.h"
#include "progress/collection.h"
#include "progress/rewards.h"
#include "shell/drawing.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/screen_wipe.h"
#include "shell/sound.h"

// Runs the museum in two modes chosen by MuseumListActive: the list of items, or the page under
// MuseumCursor. RunMuseumMenu draws and HandleMuseumInput reads keys, and both switch on the same
// flag and cursor, so the cursor has to stay put while a page is open. Two items open no page: the
// replay entry loads a file and starts play, and the window switch acts at once. The labels are
// indexed by list position and so must keep the order of MuseumItem.
const char* const MuseumItemLabels[MUSEUM_ITEM_COUNT] = {
    "記録を見る", "アートギャラリー", "リプレイを見る", "ちょっといいハナシ", "コントロール設定（キーボード）",
    "コントロール設定（ジョイパッド）", "画面モードきりかえ",
};

// Indexed by AdventurerRank, with the highest rank in row 0. The last row doubles as the fallback
// for a rank out of range.
const char RankTitles[RANK_TITLE_COUNT][64] = {
    "１＿姫神＿－ＫＩＳＨＩＮ－", "２＿メロブラマスター", "３＿伝説の冒険者", "４＿スーパー冒険者", "５＿熟練冒険者",
    "６＿一人前冒険者",           "７＿それなり冒険者",   "８＿そこそこ冒険者", "９＿駆け出し冒険者", "１０＿冒険初心者",
};

int32_t MuseumCursor;
uint8_t MuseumListActive = 1;
int32_t GalleryCursor;
uint8_t GalleryViewOpen;
uint8_t GalleryTextShown = 1;
int8_t TalkStoryCursor;
uint8_t TalkStoryOpen;

namespace {

void Ask(int32_t sound) { QueueSound(sound, 100); }

bool Decided() { return ReadActionInput(0, CONTROL_BLOCK, -1, KeyRepeatDelay); }
bool Cancelled() { return ReadActionInput(0, CONTROL_SKILL, -1, KeyRepeatDelay); }
bool Pressed(int32_t action) { return ReadActionInput(0, action, KeyRepeatInterval, KeyRepeatDelay); }

// What a replay start changes before the dialog; put back when nothing loads.
struct ReplayStartState {
    int32_t gameType;
    int32_t subSteps;
    int32_t replayVersion;
    uint8_t survivalActive;
    uint8_t endlessActive;
    int32_t listEntry;
};

void StartReplay() {
    // The braces fill the fields by position, so a new field needs the same place here and a line
    // of its own in the restore below.
    const ReplayStartState kept = {GameType, SubStepsPerFrame, ReplayVersion, SurvivalActive, EndlessActive,
                                   CurrentListEntry};
    // Must follow the copy above, because it overwrites the values being kept.
    BeginReplayPlayback();
    Ask(SOUND_SE_DECIDE);
    if (!OpenReplayFileDialog()) {
        // A dialog that loads nothing changes nothing.
        GameType = kept.gameType;
        SubStepsPerFrame = kept.subSteps;
        ReplayVersion = kept.replayVersion;
        SurvivalActive = kept.survivalActive;
        EndlessActive = kept.endlessActive;
        CurrentListEntry = kept.listEntry;
        Ask(SOUND_SE_CANCEL);
        return;
    }
    Ask(SOUND_SE_DECIDE);
    StartLoadedReplay();
    // Reached only when a replay was loaded; a dialog that loads nothing leaves the museum list on
    // screen.
    BeginScreenTransition(0, TRANSITION_COVER, SCREEN_PLAY);
}

void HandleListInput() {
    if (Pressed(CONTROL_UP)) {
        // Wraps at the top: from item 0 the cursor goes to 6.
        MuseumCursor = MuseumCursor <= 0 ? MUSEUM_ITEM_COUNT - 1 : MuseumCursor - 1;
        Ask(SOUND_SE_SELECT2);
    }
    if (Pressed(CONTROL_DOWN)) {
        MuseumCursor = MuseumCursor >= MUSEUM_ITEM_COUNT - 1 ? 0 : MuseumCursor + 1;
        Ask(SOUND_SE_SELECT2);
    }
    if (Decided()) {
        // Uses the cursor after any move made in this same frame.
        switch (MuseumCursor) {
        case MUSEUM_REPLAYS: StartReplay(); break;
        case MUSEUM_PAD_CONFIG:
            // Without a joypad the page stays shut and the list remains active.
            if (GetJoypadCount() > 0) {
                MuseumListActive = 0;
                Ask(SOUND_SE_DECIDE);
            } else {
                Ask(SOUND_SE_CANCEL);
            }
            break;
        case MUSEUM_SCREEN_MODE:
            Ask(SOUND_SE_DECIDE);
            ToggleWindowMode();
            break;
        default:
            // Hiding the list is all it takes to open a page, since drawing and input then pick it
            // from the cursor.
            MuseumListActive = 0;
            Ask(SOUND_SE_DECIDE);
            break;
        }
        // Keeps a cancel pressed in the same frame from also leaving the museum.
        return;
    }
    if (Cancelled()) {
        // Progress is saved on the way out to the main menu.
        SaveGameData();
        MainMenuCursor = 0;
        BeginScreenTransition(0, TRANSITION_COVER, SCREEN_MAIN_MENU);
        Ask(SOUND_SE_CANCEL);
    }
}

void DrawList() {
    for (int32_t i = 0; i < MUSEUM_ITEM_COUNT; i++) DrawMenuChoice(320, 72 + 48 * i, MuseumItemLabels[i], i == MuseumCursor);
}

// Rows are 56 pixels apart, so row 7 has its text at 28 + 392 = 420.
void DrawRow(int32_t k, const char* label, const char* unit) {
    DrawBitmapText(32, 28 + 56 * k, GraphicSlots[GRAPHIC_FONT_B], label, ALIGN_LEFT, 255, -1);
    DrawBitmapText(600, 28 + 56 * k, GraphicSlots[GRAPHIC_FONT_B], unit, ALIGN_LEFT, 255, -1);
}

}  // namespace

void DrawRecordsScreen() {
    DrawRow(0, "冒険者ランク", "　");
    // A rank of -1 or 10 is shown as row 9, so the table is never read outside its bounds.
    const int32_t rank = AdventurerRank >= 0 && AdventurerRank < RANK_TITLE_COUNT ? AdventurerRank : RANK_TITLE_COUNT - 1;
    DrawBitmapText(584, 28, GraphicSlots[GRAPHIC_FONT_B], RankTitles[rank], ALIGN_RIGHT, 255, -1);
    DrawRow(1, "シンプルモード最高獲得ゴールド", "Ｇ");
    DrawNumber(SimpleBestGold, 560, 92, NUMBER_BIG_B, ALIGN_RIGHT, 0);
    DrawRow(2, "シンプルモード合計獲得賞数", "個");
    DrawNumber(AwardCount, 560, 148, NUMBER_BIG_C, ALIGN_RIGHT, 0);
    DrawRow(3, "ゲーム起動回数", "回");
    DrawNumber(LaunchCount, 560, 204, NUMBER_BIG_C, ALIGN_RIGHT, 0);
    DrawRow(4, "レアモンスター出現回数", "回");
    DrawNumber(RareMonstersSeen, 560, 260, NUMBER_BIG_C, ALIGN_RIGHT, 0);
    DrawRow(5, "シークレット", "％");
    DrawNumber(GetCollectionPercent(), 560, 316, NUMBER_BIG_C, ALIGN_RIGHT, 0);
    DrawRow(6, "所持金", "Ｇ");
    DrawNumber(Gold, 560, 372, NUMBER_BIG_B, ALIGN_RIGHT, 0);
    DrawRow(7, "合計プレイ時間", "　");
    // The clock is laid out from the right: element 0 ends at 560, element 1 at 496 and element 2
    // at 432, with the separators at 520 and 456 in the gaps.
    DrawNumber(PlayClock[0], 560, 424, NUMBER_BIG_C, ALIGN_RIGHT, 1);
    DrawNumber(PlayClock[1], 496, 424, NUMBER_BIG_C, ALIGN_RIGHT, 1);
    DrawNumber(PlayClock[2], 432, 424, NUMBER_BIG_C, ALIGN_RIGHT, 1);
    DrawGraphicPart(520, 422, 256, 0, 8, 24, GraphicSlots[GRAPHIC_NUM], 1, 0);
    DrawGraphicPart(456, 422, 256, 0, 8, 24, GraphicSlots[GRAPHIC_NUM], 1, 0);
}

void RunMuseumMenu() {
    // Drawn first, so that the list or page lands on top of it.
    DrawScrollingBackground(GRAPHIC_TIL_03, 1, 1);
    if (MuseumListActive) {
        DrawList();
        return;
    }
    switch (MuseumCursor) {
    case MUSEUM_RECORDS: DrawRecordsScreen(); break;
    case MUSEUM_GALLERY: DrawArtGallery(); break;
    case MUSEUM_TALK_STORIES: RunTalkStories(); break;
    case MUSEUM_KEY_CONFIG:
    case MUSEUM_PAD_CONFIG: DrawControlSettings(); break;
    // Items without a page leave just the background.
    default: break;
    }
}

void HandleMuseumInput() {
    // Repaired before use, because the cursor selects both the list action and the open page.
    if (MuseumCursor < 0 || MuseumCursor >= MUSEUM_ITEM_COUNT) MuseumCursor = 0;
    if (MuseumListActive) {
        HandleListInput();
        return;
    }
    switch (MuseumCursor) {
    case MUSEUM_RECORDS:
        if (Decided() || Cancelled()) {
            MuseumListActive = 1;
            Ask(SOUND_SE_CANCEL);
        }
        break;
    case MUSEUM_GALLERY: HandleGalleryInput(); break;
    // The flag tells the shared settings code which page is open: false for the keyboard, true for
    // the joypad.
    case MUSEUM_KEY_CONFIG: HandleControlSettingsInput(false); break;
    case MUSEUM_PAD_CONFIG: HandleControlSettingsInput(true); break;
    default: break;   // the talk stories read their own keys; the others open no page
    }
}
