// The ending and its staff roll.
#include "frontend/ending.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "editor/editor.h"
#include "enemies/enemy_pool.h"
#include "enemies/generators.h"
#include "enemies/shots.h"
#include "files/save_file.h"
#include "files/stage_file.h"
#include "frontend/game_settings.h"
#include "frontend/main_menu.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/pickups.h"
#include "play/player.h"
#include "play/stage_flow.h"
#include "progress/saved_state.h"
#include "progress/shop_unlocks.h"
#include "shell/drawing.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/screen_wipe.h"

// Runs the staff roll as a series of pages over a live stage, from StartEndingStage to the wipe
// back to the main menu. RunEndingScreen moves the stage on and then calls RunStaffRoll, which
// draws the current page and turns it on a timer or a press of pause. Turning a page loads and
// starts the next stage, or the final picture over an empty one; the page after the picture leaves
// the ending. StartEndingStage must come first, as it sets the page and timer and keeps the
// NightmareMode that LeaveEnding puts back.
uint8_t EndingActive;
int32_t StaffRollPage;
int32_t StaffRollTimer;
uint8_t EndingNightmareBackup;

namespace {

// Given afresh with every page's stage, and far above the 320 frames a page lasts.
constexpr int32_t ENDING_INVINCIBLE_TICKS = 4000;
const char* const ENDING_STAGES[4] = {"end1.qxsd", "end2.qxsd", "end3.qxsd", "end4.qxsd"};

// Staff names of our own making.
const char CREDIT_PROGRAM[] = "みなせ　トオル";
const char CREDIT_GRAPHIC[] = "ひいらぎ　ナナ";
const char* const CREDIT_VOICES[3] = {"あおばね　ユイ", "こだま　リン", "やまぶき　サキ"};
const char* const CREDIT_MUSIC[2] = {"しらかわ　ソウ", "つきの　ハルカ"};

// Reads an ending stage whole from the program folder. A file that does not
// open, is short or carries another signature leaves the loaded stage as it is.
void LoadEndingStage(int32_t page) {
    char path[STAGE_PATH_BYTES];
    const int length = std::snprintf(path, sizeof path, "%s\\Data\\Quest\\%s", ProgramDirectory, ENDING_STAGES[page]);
    // snprintf returns the length it needed, so a result as large as the buffer means the path was
    // cut; no load is tried with it.
    if (length < 0 || length >= static_cast<int>(sizeof path)) return;
    // Kept so that after a failed load CurrentStagePath still names the stage that is really in
    // memory.
    char keptPath[STAGE_PATH_BYTES];
    std::memcpy(keptPath, CurrentStagePath, sizeof keptPath);
    if (LoadStageFile(path, STAGE_FILE_EITHER, true) != FILE_OK) std::memcpy(CurrentStagePath, keptPath, sizeof keptPath);
}

void StartEndingPageStage() {
    ResetPlayersForStage();
    StartStage();
    PlayFrozen = PLAY_RUNNING;
    for (PlayerState& player : Players) player.invincibleTicks = ENDING_INVINCIBLE_TICKS;
}

void LoadEndingPicture() {
    const bool veryHard = Difficulty == DIFFICULTY_VERY_HARD;
    // Entry 1 is the very hard picture, entry 0 the one for all other difficulties. The mark
    // reaches the save file when LeaveEnding saves.
    EndingPictureSeen[veryHard ? 1 : 0] = 1;
    // The old graphic is freed before its handle is overwritten, as nothing could free it
    // afterwards.
    DeleteGraphic(GraphicSlots[GRAPHIC_END]);
    // The picture's path is relative, so it is found only with the program folder as the current
    // directory.
    SetCurrentDirectoryA(ProgramDirectory);
    GraphicSlots[GRAPHIC_END] = LoadGraphicFile(veryHard ? "Data\\Graphic\\END_02.bmp" : "Data\\Graphic\\END_01.bmp");
    // A missing picture ends the whole program, after the kit has been closed.
    if (GraphicSlots[GRAPHIC_END] == -1) {
        EndKit();
        std::exit(1);
    }
}

void AdvanceStaffRoll() {
    StaffRollPage++;
    StaffRollTimer = 0;
    // Going from page 4 to 5 loads nothing; the next RunStaffRoll sees page 5 and leaves.
    if (StaffRollPage > STAFF_ROLL_PICTURE_PAGE) return;
    if (StaffRollPage == STAFF_ROLL_PICTURE_PAGE) {
        LoadEndingPicture();
        InitEditorStage();   // an empty stage behind the picture
    } else {
        // Pages 1 to 3 take end2 to end4; StartEndingStage has loaded end1 for page 0.
        LoadEndingStage(StaffRollPage);
    }
    StartEndingPageStage();
}

// Player 1's pause action as a one-shot read of its key or pad bits: true on a
// new press, which locks the entry until it is let go.
bool ReadSkipPress() {
    ActionInput& in = ActionInputs[0][CONTROL_PAUSE];
    const bool down = IsKeyDown(in.keyCode) == 1 || (GetJoypadState(1) & in.padMask) != 0;
    if (!down) {
        in.held = in.hold = in.repeat = in.locked = 0;
        return false;
    }
    // Counts the calls the action has been down, up to 255. Only a count of exactly 1 is a new
    // press, so holding it turns one page and not one on every frame.
    if (in.held < 255) in.held++;
    if (in.hold < 255) in.hold++;
    // An entry that is already locked stays silent until the release above clears the lock.
    if (in.held != 1 || in.locked) return false;
    in.locked = 1;
    return true;
}

void DrawCentred(int32_t x, int32_t y, int32_t font, const char* text) {
    DrawBitmapText(x, y, GraphicSlots[font], text, ALIGN_CENTRE, 255, -1);
}

void DrawLeft(int32_t x, int32_t y, int32_t font, const char* text) {
    DrawBitmapText(x, y, GraphicSlots[font], text, ALIGN_LEFT, 255, -1);
}

void DrawStaffRollPage() {
    // Twenty tiles of 32 pixels cover the 640-pixel bottom row on every page.
    for (int32_t x = 0; x < 640; x += 32) DrawGraphicPart(x, 448, 0, 0, 32, 32, GraphicSlots[GRAPHIC_BG], 0, 0);
    switch (StaffRollPage) {
    case STAFF_ROLL_PICTURE_PAGE: {
        // The cut-out is made anew on each draw and has to be deleted again, or every frame would
        // leave a graphic behind. If it cannot be made, only the thanks are shown.
        int part = MakeSubGraphic(0, 0, 320, 176, GraphicSlots[GRAPHIC_END]);
        if (part != -1) {
            DrawGraphicStretched(0, 0, 640, 356, part, 1);
            DeleteGraphic(part);
        }
        DrawCentred(320, 384, GRAPHIC_FONT_B, "ＴＨＡＮＫ＿ＹＯＵ＿ＦＯＲ＿ＰＬＡＹＩＮＧ！");
        break;
    }
    case 0:
        DrawCentred(160, 216, GRAPHIC_FONT_B, "メロウブライト");
        DrawCentred(160, 264, GRAPHIC_FONT_B, "クエストモードクリア！");
        break;
    case 1:
        DrawCentred(480, 128, GRAPHIC_FONT_P, "プログラム");
        DrawCentred(480, 160, GRAPHIC_FONT_B, CREDIT_PROGRAM);
        DrawCentred(480, 288, GRAPHIC_FONT_P, "グラフィック");
        DrawCentred(480, 320, GRAPHIC_FONT_B, CREDIT_GRAPHIC);
        break;
    case 2: {
        DrawCentred(160, 64, GRAPHIC_FONT_P, "声の出演");
        const char* const roles[3] = {"ゼリン", "zu", "davoゼリン"};
        const int32_t rows[3] = {144, 224, 304};
        for (int i = 0; i < 3; i++) {
            DrawLeft(32, rows[i], GRAPHIC_FONT_P, roles[i]);
            DrawLeft(160, rows[i] + 32, GRAPHIC_FONT_B, CREDIT_VOICES[i]);
        }
        break;
    }
    case 3:
        DrawCentred(480, 192, GRAPHIC_FONT_P, "音楽");
        DrawCentred(480, 240, GRAPHIC_FONT_B, CREDIT_MUSIC[0]);
        DrawCentred(480, 288, GRAPHIC_FONT_B, CREDIT_MUSIC[1]);
        break;
    default:
        break;
    }
}

// Runs on every frame until the wipe has changed the screen; only the first starts it.
void LeaveEnding() {
    EndingActive = 0;
    // The backup does not change after the start, so repeating this on each frame of the wipe
    // gives the same result.
    NightmareMode = EndingNightmareBackup;
    InitEditorStage();
    // Once the wipe has begun, later calls stop here, so the save and the start of the transition
    // are not repeated.
    if (TransitionState != TRANSITION_NONE) return;
    // Esc quits without saving: the picture just unlocked is kept now.
    SaveGameData();
    MainMenuCursor = 0;
    BeginScreenTransition(0, TRANSITION_COVER, SCREEN_MAIN_MENU);
}

}  // namespace

void StartEndingStage() {
    EndingActive = 1;
    StaffRollPage = 0;
    StaffRollTimer = 0;
    LoadEndingStage(0);
    ResetPlayersForStage();
    StartStage();
    // The backup has to be taken before the mode is cleared, or LeaveEnding would put back 0.
    EndingNightmareBackup = NightmareMode;
    NightmareMode = 0;
    PlayFrozen = PLAY_RUNNING;
    // At 40 frames a second, a page of 320 frames lasts about 8 seconds.
    SetFrameRate(40);
    for (PlayerState& player : Players) player.invincibleTicks = ENDING_INVINCIBLE_TICKS;
    CheckShopUnlocks();
}

void RunStaffRoll() {
    DrawStaffRollPage();
    // Checked before the skip press, so the page number does not climb further while the wipe
    // runs.
    if (StaffRollPage > STAFF_ROLL_PICTURE_PAGE) {
        LeaveEnding();
        return;
    }
    // A press also turns the picture page, which leads out of the ending.
    if (ReadSkipPress()) {
        AdvanceStaffRoll();
        return;
    }
    // The timer climbs to 320 and the call after that turns the page; AdvanceStaffRoll sets it
    // back to 0.
    if (StaffRollTimer < STAFF_ROLL_PAGE_FRAMES) StaffRollTimer++;
    else AdvanceStaffRoll();
}

void RunEndingScreen() {
    // The map is drawn first and the staff roll last, so the text and the final picture lie over
    // the running stage.
    DrawStageMap();
    UpdateGenerators();
    UpdatePickups();
    UpdateEnemies();
    UpdatePlayers();
    UpdateShots();
    UpdateEffects();
    UpdateBackdropSprites();
    RunStaffRoll();
}
