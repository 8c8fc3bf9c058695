// The quest select and the special quest select: the cursor over the open
// quests (and the continue entry while a run is suspended), starting the chosen
// quest with its opening scene, and the footer tabs.
#include "frontend/quest_select.h"

#include "editor/editor.h"
#include "files/save_file.h"
#include "frontend/event_script.h"
#include "frontend/game_settings.h"
#include "frontend/main_menu.h"
#include "frontend/select_tabs.h"
#include "play/run_state.h"
#include "play/stage_loaders.h"
#include "progress/saved_state.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/screen_wipe.h"
#include "shell/sound.h"

namespace {

constexpr int8_t CONTINUE_ENTRY = -1;
constexpr int32_t RIVAL_QUEST = 7;       // opens with the rival's scene, not its own number
constexpr int32_t RIVAL_SCENE = 9;
constexpr int32_t LAST_SCENE_QUEST = 6;  // quests up to this one open with the scene of their number
const char* const SPECIAL_PICTURE = "Data\\Graphic\\QUE_SP.bmp";

const char* const GradeTexts[CLEAR_RANK_COUNT] = {"Ｅ", "Ｄ", "Ｃ", "Ｂ", "Ａ", "Ｓ", "ＳＳ", "ＳＳＳ"};
const char* const DifficultyTexts[3] = {"ＮＯＲＭＡＬ", "ＨＡＲＤ", "ＶＥＲＹ＿ＨＡＲＤ"};

// What the two selects differ in.
struct QuestBoard {
    int8_t& cursor;
    const int8_t (&unlocks)[QUEST_COUNT];
    const ContinueSnapshot& snapshot;
};

QuestBoard BuiltInBoard() {
    return {QuestIndex, QuestUnlocks, QuestContinue};
}

QuestBoard SpecialBoard() {
    return {SpecialQuestIndex, SpecialQuestUnlocks, SpecialQuestContinue};
}

bool IsOpen(const QuestBoard& board, int32_t quest) {
    return quest >= 0 && quest < QUEST_COUNT && board.unlocks[quest] != QUEST_STATE_LOCKED;
}

void ResetTabs() {
    GameSettingsCursor = 0;
    PlayerSetupPage[0] = PlayerSetupPage[1] = 0;
    CloseSelectTabs();
}

// The continue entry while a run is suspended, else the last open quest (0 when
// none is open: decide then refuses it).
void PlaceInitialCursor(const QuestBoard& board) {
    if (board.snapshot.valid) {
        board.cursor = CONTINUE_ENTRY;
        return;
    }
    board.cursor = 0;
    for (int32_t q = QUEST_COUNT - 1; q >= 0; --q) {
        if (IsOpen(board, q)) {
            board.cursor = static_cast<int8_t>(q);
            break;
        }
    }
}

// One step round the cycle (-1, 0..8 with a snapshot; 0..8 without), skipping
// locked quests; the scan goes round at most once and stays put when no entry
// qualifies.
void StepCursor(const QuestBoard& board, bool previous) {
    const bool withContinue = board.snapshot.valid != 0;
    const int32_t first = withContinue ? CONTINUE_ENTRY : 0;
    const int32_t count = QUEST_COUNT - first;
    int32_t at = board.cursor;
    if (at < first || at >= QUEST_COUNT) at = first;   // a stray value starts from the first entry
    for (int32_t step = 0; step < count; ++step) {
        at = previous ? (at == first ? QUEST_COUNT - 1 : at - 1) : (at == QUEST_COUNT - 1 ? first : at + 1);
        if (at == CONTINUE_ENTRY || IsOpen(board, at)) {
            board.cursor = static_cast<int8_t>(at);
            return;
        }
    }
}

void RestartIntroText() {
    TextRevealCount = TextRevealDelay = TextRevealTick = 0;
    TextRevealForced = 0;
}

void LoadSpecialQuestPicture() {
    LoadGraphicSlot(GRAPHIC_QUE, SPECIAL_PICTURE, GraphicSlotMagentaFlag(GRAPHIC_QUE));
}

void LeaveForMainMenu() {
    SaveGameData();
    MainMenuCursor = 0;
    BeginScreenTransition(0, TRANSITION_COVER, SCREEN_MAIN_MENU);
    QueueSound(SOUND_SE_CANCEL, 100);
    InitEditorStage();   // the editor opens with an empty stage after other play
}

// A new run of a built-in quest: its opening scene first, the last quest at once.
void StartBuiltInQuest(int32_t quest) {
    QuestContinue.valid = 0;
    QuestContinuesUsed = 0;
    if (quest <= LAST_SCENE_QUEST || quest == RIVAL_QUEST) {
        StartEventScript(quest == RIVAL_QUEST ? RIVAL_SCENE : quest);
        BeginScreenTransition(0, TRANSITION_COVER, SCREEN_EVENT_SCRIPT);
    } else {
        StartQuest(quest);
    }
}

void StartSpecial(int32_t quest) {
    SpecialQuestContinue.valid = 0;
    SpecialQuestContinuesUsed = 0;
    StartSpecialQuest(quest);
}

// The list keys of either select; decide calls the board's own start.
void HandleQuestList(const QuestBoard& board, void (*move)(bool), void (*resume)(), void (*start)(int32_t)) {
    if (ReadActionInput(0, CONTROL_UP, KeyRepeatInterval, KeyRepeatDelay)) move(true);
    if (ReadActionInput(0, CONTROL_DOWN, KeyRepeatInterval, KeyRepeatDelay)) move(false);
    OpenSelectTabFromList();
    if (ReadActionInput(0, CONTROL_SKILL, -1, KeyRepeatDelay)) {
        LeaveForMainMenu();
        return;
    }
    if (!ReadActionInput(0, CONTROL_BLOCK, -1, KeyRepeatDelay)) return;
    const int32_t entry = board.cursor;
    if (entry == CONTINUE_ENTRY && board.snapshot.valid) {
        resume();   // without an hourglass it only says no
    } else if (IsOpen(board, entry)) {
        start(entry);
    } else {
        QueueSound(SOUND_SE_CANCEL, 100);   // a locked quest (or a stray cursor) is never started
        return;
    }
    SaveGameData();
    QueueSound(SOUND_SE_PRIZE, 100);
}

}  // namespace

const char* QuestGradeText(int32_t rank) {
    return GradeTexts[rank >= 0 && rank < CLEAR_RANK_COUNT ? rank : 0];
}

const char* QuestDifficultyText(int32_t difficulty) {
    return DifficultyTexts[difficulty >= 0 && difficulty <= 2 ? difficulty : 0];
}

void InitQuestSelect() {
    ResetTabs();
    PlaceInitialCursor(BuiltInBoard());
    if (QuestIndex != CONTINUE_ENTRY) LoadQuestPicture(QuestIndex);
}

void InitSpecialQuestSelect() {
    ResetTabs();
    PlaceInitialCursor(SpecialBoard());
    LoadSpecialQuestPicture();
}

void MoveQuestCursor(bool previous) {
    StepCursor(BuiltInBoard(), previous);
    QueueSound(SOUND_SE_SELECT2, 100);
    LoadQuestPicture(QuestIndex);
    RestartIntroText();
}

void MoveSpecialQuestCursor(bool previous) {
    StepCursor(SpecialBoard(), previous);
    QueueSound(SOUND_SE_SELECT2, 100);
    LoadSpecialQuestPicture();
    RestartIntroText();
}

void HandleQuestSelectInput() {
    if (HandleOpenSelectTab()) return;
    HandleQuestList(BuiltInBoard(), MoveQuestCursor, ContinueQuest, StartBuiltInQuest);
}

void HandleSpecialQuestSelectInput() {
    if (HandleOpenSelectTab()) return;
    HandleQuestList(SpecialBoard(), MoveSpecialQuestCursor, ContinueSpecialQuest, StartSpecial);
}
