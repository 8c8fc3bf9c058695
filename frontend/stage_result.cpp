// The result screen of a cleared simple or custom stage: the figures counted up
// row by row, a stamp dropped for every prize, in simple mode a second page with
// the streak, prize and gold bonuses, then the gold banked, the clear recorded
// and saved, and the menu that goes on, retries or goes back to the select.
#include "frontend/stage_result.h"

#include <cstdint>

#include "files/progress_counters.h"
#include "files/save_file.h"
#include "files/stage_file.h"
#include "files/stage_list.h"
#include "platform/kit.h"
#include "play/damage.h"
#include "play/field.h"
#include "play/pickups.h"
#include "play/play_input.h"
#include "play/player.h"
#include "play/run_state.h"
#include "play/stage_flow.h"
#include "play/stage_loaders.h"
#include "progress/rewards.h"
#include "progress/saved_state.h"
#include "shell/drawing.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/screen_wipe.h"
#include "shell/sound.h"

CountUpValue ResultLife, ResultMagic, ResultMedals, ResultTime;
CountUpValue ResultLifeGold, ResultMagicGold, ResultMedalGold;
// On the second page of a simple stage ResultScore holds the number of prizes and ResultBest their
// bonus in percent; the score result screen uses the same pair for a score and its best.
CountUpValue ResultStreak, ResultStreakBonus, ResultScore, ResultBest;
CountUpValue ResultGoldGained, ResultGoldTotal;
// Steps 0 to 7 run the first page, 8 to 11 the second, 13 is the custom route past it, 14 banks
// and 15 is the menu. The score result screen numbers its own steps from 2 on.
int32_t ResultStep = 0;
// Frames waited in the current step. Pressing decide sets it to the full wait, which is how a step
// is hurried.
int32_t ResultStepDelay = 0;
int32_t ResultMenuCursor = 0;
uint8_t ResultPage2 = 0;
// Holds 0 or 1 for each kind, since AwardPrizes adds the flags up to count the prizes.
uint8_t PrizeFlags[AWARD_KIND_COUNT] = {};
PrizeStamp PrizeStamps[AWARD_KIND_COUNT] = {};

namespace {

constexpr int32_t COUNT_DIVISOR = 4;
constexpr int32_t STEP_WAIT = RESULT_STEP_WAIT;
constexpr int32_t FIRST_WAIT = RESULT_FIRST_WAIT;
constexpr int32_t GOLD_GAINED_MAX = 9999;
constexpr int32_t STAMP_START_Y = 380;
constexpr int32_t STAMP_LINE_Y = 384;
constexpr int32_t STAMP_JUMP_SPEED = -10;
constexpr int32_t MENU_ENTRY_COUNT = 3;

// By Difficulty (normal, hard, very hard).
constexpr int32_t LIFE_GOLD_RATE[3] = {4, 6, 8};
// Rates in halves keep the sum in whole numbers: 5 magic on hard is 5 * 3 / 2 = 7 gold, the half
// dropped.
constexpr int32_t MAGIC_GOLD_HALVES[3] = {2, 3, 4};   // magic x 1, x 1.5, x 2
constexpr int32_t MEDAL_GOLD_HALVES[3] = {2, 3, 4};
constexpr int32_t DIFFICULTY_SAND[3] = {2, 3, 4};
// Sand by AwardKind.
constexpr int32_t AWARD_SAND[AWARD_KIND_COUNT] = {2, 1, 2, 2, 3, 3};
// The end voice of each character of PlayerEquipment.
constexpr int32_t END_VOICES[3] = {SOUND_VO_ZERIN_END, SOUND_VO_QUEEN_END, SOUND_VO_RIVAL_END};

const char* const MenuEntries[MENU_ENTRY_COUNT] = {
    "次のステージへ", "このステージをやり直す", "ステージ選択画面へ戻る"};

// A value above 2 counts as normal, which keeps the rate tables from being read past their end.
int32_t DifficultyIndex() {
    return Difficulty <= 2 ? Difficulty : 0;
}

int32_t ClampToI32(int64_t v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

void StartRow(CountUpValue& row, int64_t target) {
    row.shown = 0;
    row.target = ClampToI32(target);
}

// The second player's lives count only in a two-player run, so values left in that slot cannot add
// to a solo result.
int64_t LivesLeft() {
    return Players[0].lives + (CountPlayersInRun() == 2 ? Players[1].lives : 0);
}

int64_t MagicLeft() {
    return Players[0].magic + (CountPlayersInRun() == 2 ? Players[1].magic : 0);
}

// Each prize won sets its flag; the count of prizes.
int32_t AwardPrizes() {
    // Clearing first matters: the last two flags are not written at all when demanded nightmare
    // play is lacking.
    for (uint8_t& f : PrizeFlags) f = 0;
    PrizeFlags[AWARD_LIFE] = StageDamaged == 0;
    PrizeFlags[AWARD_MAGIC] = StageMagicUsed == 0;
    // A stage without medals wins this prize as well, since 0 >= 0, although MedalGold pays
    // nothing for it.
    PrizeFlags[AWARD_MEDAL] = MedalsCollected >= MedalTotal;
    PrizeFlags[AWARD_TIME] = StageSeconds <= CurrentStageHeader.targetTime;
    // A stage that asks for nightmare play gives neither of the last two
    // without it; CheckExcellentAward fails on that bit the same way.
    const bool nightmareDemanded = (CurrentStageHeader.excellentConditions & EXCELLENT_NIGHTMARE) != 0;
    if (!(nightmareDemanded && !NightmareMode)) {
        PrizeFlags[AWARD_EXCELLENT] = CheckExcellentAward();
        PrizeFlags[AWARD_NIGHTMARE] = NightmareMode != 0;
    }
    int32_t prizes = 0;
    for (uint8_t f : PrizeFlags) prizes += f;
    return prizes;
}

// Example: 3 of 4 medals on the first stage is 75 percent, 75 * 4 * 2 = 600, on hard 600 * 3 / 2 =
// 900, so 9 gold. The percentage is cut to a whole number first (1 of 3 gives 33), and the
// division by 100 comes last to keep the precision in between.
int64_t MedalGold() {
    if (MedalTotal <= 0) return 0;
    const int64_t percent = static_cast<int64_t>(MedalsCollected) * 100 / MedalTotal;
    int64_t v = percent * (static_cast<int64_t>(StageListIndex) + 4) * 2;
    v = v * MEDAL_GOLD_HALVES[DifficultyIndex()] / 2;
    return v / 100;
}

// Fills the gold targets and pays the sand. PrizeFlags must already be set by AwardPrizes, and the
// rows already zeroed, because only targets are written here.
void ComputeSimpleGold(int64_t lives, int64_t magic, int32_t prizes) {
    const int d = DifficultyIndex();
    const int64_t lifeGold = lives * LIFE_GOLD_RATE[d];
    const int64_t magicGold = magic * MAGIC_GOLD_HALVES[d] / 2;
    const int64_t medalGold = MedalGold();
    ResultLifeGold.target = ClampToI32(lifeGold);
    ResultMagicGold.target = ClampToI32(magicGold);
    ResultMedalGold.target = ClampToI32(medalGold);
    ResultStreak.target = ConsecutiveClears;
    ResultStreakBonus.target = ConsecutiveClears * 10;
    ResultBest.target = prizes * 20;

    const int64_t base = lifeGold + magicGold + medalGold;
    // The bonuses are added together before they are applied, not compounded: a base of 40 with 3
    // prizes and a streak of 2 gets 60 + 20 = 80 percent, 32 more, 72 in all.
    int64_t gained = base + base * (prizes * 20 + ConsecutiveClears * 10) / 100;
    if (gained > GOLD_GAINED_MAX) gained = GOLD_GAINED_MAX;
    ResultGoldGained.target = static_cast<int32_t>(gained);
    // A forecast for the display; Gold itself stays as it is until BankAndRecord adds the same
    // gain.
    int64_t total = static_cast<int64_t>(Gold) + gained;
    if (total > GOLD_MAX) total = GOLD_MAX;
    ResultGoldTotal.target = static_cast<int32_t>(total);
    if (gained >= SimpleBestGold) SimpleBestGold = static_cast<int32_t>(gained);

    // Hard play with the first two kinds of prize gives 3 + 2 + 1 = 6 sand.
    int64_t sand = DIFFICULTY_SAND[d];
    for (int k = 0; k < AWARD_KIND_COUNT; ++k)
        if (PrizeFlags[k]) sand += AWARD_SAND[k];
    // Unlike the gold, the sand is paid at once and not at the bank step, so computing the results
    // twice for one clear would pay it twice.
    Sand = ClampToI32(static_cast<int64_t>(Sand) + sand);
    ConvertSandToHourglasses(false);
}

// Resetting shown is what lets StampOnceWon drop each stamp again on the next result.
void PlaceStamps() {
    for (int k = 0; k < AWARD_KIND_COUNT; ++k) {
        PrizeStamp& s = PrizeStamps[k];
        s.shown = 0;
        s.landed = 0;
        s.fallSpeed = 0;
        s.y = STAMP_START_Y;
        // Six stamps stand at x 48 to 528, five at 96 to 480.
        s.x = (NightmareMode ? 48 : 96) + 96 * k;   // nightmare makes room for a sixth stamp
    }
}

bool CountRow(CountUpValue& row) {
    return CountResultRow(row, COUNT_DIVISOR);
}

bool IsDone(const CountUpValue& row) {
    return IsResultRowDone(row);
}

void Finish(CountUpValue& row) {
    row.shown = row.target;
}

// Called every frame once its row's step has come. The shown flag keeps the jump and its sound
// from starting over each time.
void StampOnceWon(int32_t award, bool rowDone) {
    if (rowDone && PrizeFlags[award] && !PrizeStamps[award].shown) ShowPrizeStamp(award);
}

void DrawFontText(int32_t x, int32_t y, const char* text) {
    DrawBitmapText(x, y, GraphicSlots[GRAPHIC_FONT_B], text, ALIGN_LEFT, 255, -1);
}

void DrawHeader() {
    DrawFontText(56, 32, "ステージ");
    DrawNumber(StageListIndex + 1, 200, 39, NUMBER_BIG_C, ALIGN_CENTRE, 0);
    // One byte more than the stored field, to leave room for the terminator.
    char name[STAGE_NAME_BYTES + 1];
    CopyFieldText(name, sizeof(name), CurrentStageHeader.name, STAGE_NAME_BYTES);
    const int oldSize = GetDefaultFontSize();
    SetDefaultFontSize(16);
    // The black copy goes first, one pixel right and down, so the white one lies over it as a
    // shadowed text.
    DrawTextString(257, 45, name, MakeColorValue(0, 0, 0), 0);
    DrawTextString(256, 44, name, MakeColorValue(255, 255, 255), 0);
    // The default size is shared by later text, so the old one is put back.
    SetDefaultFontSize(oldSize);
}

void DrawGoldColumn(int32_t y, const CountUpValue& gold) {
    DrawFontText(392, y, "…");
    DrawNumber(gold.shown, 504, y + 8, NUMBER_BIG_B, ALIGN_RIGHT, 0);
    DrawFontText(528, y, "Ｇ");
}

// A stamp waits for its own figure and not for the gold beside it. CountRow reports a row done on
// the call after it arrives, so the final figure is drawn before its stamp appears.
void CountPageOne() {
    if (ResultStep >= 2) {
        CountRow(ResultLifeGold);
        StampOnceWon(AWARD_LIFE, CountRow(ResultLife));
    }
    if (ResultStep >= 3) {
        CountRow(ResultMagicGold);
        StampOnceWon(AWARD_MAGIC, CountRow(ResultMagic));
    }
    if (ResultStep >= 4) {
        CountRow(ResultMedalGold);
        StampOnceWon(AWARD_MEDAL, CountRow(ResultMedals));
    }
    if (ResultStep >= 5) {
        CountRow(ResultTime);   // the time row counts two steps a frame
        StampOnceWon(AWARD_TIME, CountRow(ResultTime));
    }
    if (ResultStep >= 6) {
        // This prize has no row to wait for, so reaching the step is enough.
        StampOnceWon(AWARD_EXCELLENT, true);
        // The mode alone decides here, because AwardPrizes sets the nightmare flag whenever the
        // mode is on.
        if (NightmareMode && !PrizeStamps[AWARD_NIGHTMARE].shown) ShowPrizeStamp(AWARD_NIGHTMARE);
    }
}

void DrawPageOne() {
    DrawFontText(56, 88, "ライフ");
    DrawFontText(56, 128, "魔力");
    DrawFontText(56, 168, "メダル");
    DrawFontText(56, 208, "タイム");
    DrawNumber(ResultLife.shown, 288, 96, NUMBER_BIG_C, ALIGN_CENTRE, 0);
    DrawNumber(ResultMagic.shown, 288, 136, NUMBER_BIG_C, ALIGN_CENTRE, 0);
    DrawFontText(288, 168, "／");
    DrawNumber(ResultMedals.shown, 254, 176, NUMBER_BIG_C, ALIGN_CENTRE, 0);
    DrawNumber(MedalTotal, 322, 176, NUMBER_BIG_C, ALIGN_CENTRE, 0);
    DrawNumber(ResultTime.shown, 288, 216, NUMBER_BIG_C, ALIGN_CENTRE, 0);
    DrawFontText(392, 208, "（目標＿＿＿＿）");
    DrawNumber(CurrentStageHeader.targetTime, 496, 214, NUMBER_BIG_C, ALIGN_CENTRE, 0);
    if (GameType == GAME_SIMPLE) {
        DrawGoldColumn(88, ResultLifeGold);
        DrawGoldColumn(128, ResultMagicGold);
        DrawGoldColumn(168, ResultMedalGold);
    }
    // Counting hangs on the drawing: if this page were not drawn, its rows would stand still and
    // the steps waiting for them would never move on.
    CountPageOne();
}

void CountPageTwo() {
    if (ResultStep >= 8) {
        CountRow(ResultStreak);
        CountRow(ResultStreakBonus);
    }
    if (ResultStep >= 9) {
        CountRow(ResultScore);
        CountRow(ResultBest);
    }
    if (ResultStep >= 10) CountRow(ResultGoldGained);
    if (ResultStep >= 11) CountRow(ResultGoldTotal);
}

void DrawPageTwo() {
    DrawFontText(56, 88, "連続クリア数");
    DrawFontText(56, 128, "獲得賞数");
    DrawFontText(56, 168, "獲得ゴールド");
    DrawFontText(56, 208, "合計ゴールド");
    DrawFontText(340, 88, "…");
    DrawFontText(340, 128, "…");
    DrawFontText(456, 88, "％ボーナス");
    DrawFontText(456, 128, "％ボーナス");
    DrawFontText(456, 168, "Ｇ");
    DrawFontText(456, 208, "Ｇ");
    DrawNumber(ResultStreak.shown, 288, 96, NUMBER_BIG_C, ALIGN_CENTRE, 0);
    DrawNumber(ResultStreakBonus.shown, 432, 96, NUMBER_BIG_C, ALIGN_RIGHT, 0);
    DrawNumber(ResultScore.shown, 288, 136, NUMBER_BIG_C, ALIGN_CENTRE, 0);
    DrawNumber(ResultBest.shown, 432, 136, NUMBER_BIG_C, ALIGN_RIGHT, 0);
    DrawNumber(ResultGoldGained.shown, 432, 176, NUMBER_BIG_B, ALIGN_RIGHT, 0);
    DrawNumber(ResultGoldTotal.shown, 432, 216, NUMBER_BIG_B, ALIGN_RIGHT, 0);
    CountPageTwo();
}

void DrawMenu() {
    for (int i = 0; i < MENU_ENTRY_COUNT; ++i) DrawMenuChoice(320, 256 + 40 * i, MenuEntries[i], i == ResultMenuCursor);
}

// A stamp jumps up from where it appears and drops onto the line.
void DrawAndDropStamps() {
    for (int k = 0; k < AWARD_KIND_COUNT; ++k) {
        PrizeStamp& s = PrizeStamps[k];
        if (!s.shown) continue;
        DrawGraphicPart(s.x, s.y, 64 * k, 192, 64, 72, GraphicSlots[GRAPHIC_ITF_02], 1, 0);
        if (s.landed) continue;
        // From 380 with speed -10 the moves are -9, -8 and so on, up to y 335, then back to 380 at
        // speed 9. The twentieth move, 10, gives 390, which is cut to the line at 384. A landed
        // stamp is still drawn but moves no more.
        ++s.fallSpeed;
        s.y += s.fallSpeed;
        if (s.y >= STAMP_LINE_Y) {
            s.y = STAMP_LINE_Y;
            s.landed = 1;
        }
    }
}

void GoToStep(int32_t step) {
    GoToResultStep(step);
}

void WaitThenGoTo(bool rowsDone, int32_t next) {
    WaitThenGoToResultStep(rowsDone, next);
}

void RequestEndVoice() {
    const uint8_t character = PlayerEquipment[0].character;
    if (character < 3) QueueSound(END_VOICES[character], 100);   // a stray byte says nothing
}

// Runs for one frame, as it leaves step 14 itself. Gold and clear go in before the save so that
// both are written, and the list is rebuilt afterwards from the new record.
void BankAndRecord() {
    if (GameType == GAME_SIMPLE) AddGold(ResultGoldGained.target);
    RecordStageResult(CurrentListEntry, true);
    SaveGameData();
    ResultStep = 15;
    BuildStageSelectList();
}

// Each step waits for its own rows, and the next one sets them to their targets before waiting for
// its own. In custom play the gold rows are 0 from start to end, so they count as done at once.
void RunResultStep() {
    switch (ResultStep) {
    case 0:
        // Nothing starts until the wipe has gone. The step is left in the same frame as the voice
        // is requested, so it speaks once.
        if (TransitionState != TRANSITION_NONE) break;
        RequestEndVoice();
        ResultStep = 1;
        break;
    case 1:
        if (ResultStepDelay >= FIRST_WAIT) GoToStep(2);
        else ++ResultStepDelay;
        break;
    case 2:
        WaitThenGoTo(IsDone(ResultLife) && IsDone(ResultLifeGold), 3);
        break;
    case 3:
        Finish(ResultLife);
        Finish(ResultLifeGold);
        WaitThenGoTo(IsDone(ResultMagic) && IsDone(ResultMagicGold), 4);
        break;
    case 4:
        Finish(ResultMagic);
        Finish(ResultMagicGold);
        WaitThenGoTo(IsDone(ResultMedals) && IsDone(ResultMedalGold), 5);
        break;
    case 5:
        Finish(ResultMedals);
        Finish(ResultMedalGold);
        WaitThenGoTo(IsDone(ResultTime), 6);
        break;
    case 6:
        Finish(ResultTime);
        WaitThenGoTo(true, 7);
        break;
    case 7:
        GoToStep(GameType == GAME_SIMPLE ? 8 : 13);   // custom play earns no gold: no second page
        break;
    case 8:
        // Set after this frame's drawing, so the first page is seen once more in step 8 and the
        // second page starts counting on the next frame.
        ResultPage2 = 1;
        WaitThenGoTo(IsDone(ResultStreak) && IsDone(ResultStreakBonus), 9);
        break;
    case 9:
        Finish(ResultStreak);
        Finish(ResultStreakBonus);
        WaitThenGoTo(IsDone(ResultScore) && IsDone(ResultBest), 10);
        break;
    case 10:
        Finish(ResultScore);
        Finish(ResultBest);
        WaitThenGoTo(IsDone(ResultGoldGained), 11);
        break;
    case 11:
        Finish(ResultGoldGained);
        // Goes past 13, which is reached only from step 7 in custom play.
        WaitThenGoTo(IsDone(ResultGoldTotal), 14);
        break;
    case 13:
        // The total started at the gold held and never counted in custom play; this sets it to its
        // target of 0.
        Finish(ResultGoldTotal);
        ResultStep = 14;
        break;
    case 14:
        BankAndRecord();
        break;
    default:
        break;
    }
}

void WipeTo(int32_t screen) {
    BeginScreenTransition(0, TRANSITION_COVER, screen);
}

void TakeMenuEntry() {
    switch (ResultMenuCursor) {
    case 0:
        QueueSound(SOUND_SE_DECIDE, 100);
        // With no further stage the select opens instead; its list was already rebuilt when the
        // clear was recorded.
        if (HasNextSelectableStage()) LoadNextListStage();   // the streak goes on
        else WipeTo(SCREEN_STAGE_SELECT);
        break;
    case 1:
        QueueSound(SOUND_SE_DECIDE, 100);
        ConsecutiveClears = 0;
        RecordStageResult(CurrentListEntry, false);   // the new attempt counts as a play
        ResetPlayersForStage();
        StartStage();
        PlayersShown = 0;
        StageIntroState = INTRO_DARKEN;
        PauseOpen = 0;
        WipeTo(SCREEN_PLAY);
        break;
    default:
        QueueSound(SOUND_SE_CANCEL, 100);
        ConsecutiveClears = 0;
        BuildStageSelectList();
        WipeTo(SCREEN_STAGE_SELECT);
        break;
    }
}

void HandleResultInput() {
    if (ResultStep < 14) {
        // Hurries a waiting step; a row still counting goes on counting.
        if (ReadActionInput(0, CONTROL_BLOCK, -1, KeyRepeatDelay)) ResultStepDelay = STEP_WAIT;
        return;
    }
    // Step 14 takes no keys, so no entry can be chosen before the gold is banked and the game
    // saved.
    if (ResultStep != 15) return;
    if (ReadActionInput(0, CONTROL_UP, KeyRepeatInterval, KeyRepeatDelay)) {
        ResultMenuCursor = ResultMenuCursor <= 0 ? MENU_ENTRY_COUNT - 1 : ResultMenuCursor - 1;
        QueueSound(SOUND_SE_SELECT2, 100);
    }
    if (ReadActionInput(0, CONTROL_DOWN, KeyRepeatInterval, KeyRepeatDelay)) {
        ResultMenuCursor = ResultMenuCursor >= MENU_ENTRY_COUNT - 1 ? 0 : ResultMenuCursor + 1;
        QueueSound(SOUND_SE_SELECT2, 100);
    }
    // Read after the moves, so a press in the same frame takes the entry just moved to.
    if (ReadActionInput(0, CONTROL_BLOCK, -1, KeyRepeatDelay)) TakeMenuEntry();
}

}  // namespace

// True only if the row was already at its target on entry; the call that brings it there still
// returns false and asks for the counting sound.
bool CountResultRow(CountUpValue& row, int32_t divisor) {
    if (ApproachValue(&row.shown, row.target, divisor)) return true;
    QueueSoundIfIdle(SOUND_SE_COUNT, 100);
    return false;
}

bool IsResultRowDone(const CountUpValue& row) {
    return row.shown == row.target;
}

void GoToResultStep(int32_t step) {
    ResultStep = step;
    // Each step thus waits from 0, and a hurrying press is used up by the step it was made in.
    ResultStepDelay = 0;
}

// The wait starts once the rows are done. A press made while they count has already filled the
// delay, so the step then moves on without waiting.
void WaitThenGoToResultStep(bool rowsDone, int32_t next) {
    if (!rowsDone) return;
    if (ResultStepDelay >= RESULT_STEP_WAIT) {
        GoToResultStep(next);
    } else {
        ++ResultStepDelay;
    }
}

// True means the opening used this frame and the caller should do no step of its own. That
// includes the frame that sets step 2, so the caller's step 2 starts on the next one.
bool RunResultOpeningStep(bool speak) {
    if (ResultStep == 0) {
        if (TransitionState != TRANSITION_NONE) return true;
        if (speak) QueueSound(SOUND_VO_ZERIN_END, 100);   // the heroine speaks, whoever played
        ResultStep = 1;
        return true;
    }
    if (ResultStep != 1) return false;
    if (ResultStepDelay >= RESULT_FIRST_WAIT) GoToResultStep(2);
    else ++ResultStepDelay;
    return true;
}

bool ReadTwoEntryResultMenu(int32_t menuStep) {
    // No keys during a wipe, so an entry that started one cannot be decided again while it runs.
    if (TransitionState != TRANSITION_NONE) return false;
    if (ResultStep < menuStep) {
        // Hurries a waiting step; a row still counting goes on counting.
        if (ReadActionInput(0, CONTROL_BLOCK, -1, KeyRepeatDelay)) ResultStepDelay = RESULT_STEP_WAIT;
        return false;
    }
    // Two entries: a step either way, wrapping, lands on the other one.
    const bool up = ReadActionInput(0, CONTROL_UP, KeyRepeatInterval, KeyRepeatDelay);
    const bool down = ReadActionInput(0, CONTROL_DOWN, KeyRepeatInterval, KeyRepeatDelay);
    // Up and down in one frame make two moves, back to the same entry with two sounds.
    for (int moves = up + down; moves > 0; --moves) {
        ResultMenuCursor = ResultMenuCursor == 0 ? 1 : 0;
        QueueSound(SOUND_SE_SELECT2, 100);
    }
    return ReadActionInput(0, CONTROL_BLOCK, -1, KeyRepeatDelay);
}

// Moves by a fraction of what is left, so it slows towards the end: from 0 to 100 with divisor 4
// it shows 25, 43, 57. True means it was already there and nothing moved.
bool ApproachValue(int32_t* value, int32_t target, int32_t divisor) {
    if (*value == target) return true;
    if (divisor < 1) divisor = 1;
    // The gap is taken in 64 bits, as two far ends of the 32-bit range would overflow.
    int64_t step = (static_cast<int64_t>(target) - *value) / divisor;
    // A gap smaller than the divisor divides to 0 and would stall the row, so the last stretch up
    // to a target goes one at a time.
    if (step == 0) step = target >= 0 ? 1 : -1;
    *value = ClampToI32(*value + step);
    return false;
}

// To be called once for a clear, before the screen's first frame. The order matters: rows are
// zeroed, prizes decided, and then the gold worked out from both.
void ComputeSimpleClearResults() {
    // The total counts up from the gold already held, so it is not started at 0 like the other
    // rows.
    ResultGoldTotal.shown = Gold;
    ResultMenuCursor = 0;
    ResultStep = 0;
    ResultStepDelay = 0;
    ResultPage2 = 0;

    const int64_t lives = LivesLeft();
    const int64_t magic = MagicLeft();
    StartRow(ResultLife, lives);
    StartRow(ResultMagic, magic);
    StartRow(ResultMedals, MedalsCollected);
    StartRow(ResultTime, StageSeconds);
    // Everything the custom play earns nothing of starts and stays at 0.
    CountUpValue* const goldRows[] = {&ResultLifeGold, &ResultMagicGold,   &ResultMedalGold, &ResultStreak,
                                      &ResultStreakBonus, &ResultScore, &ResultBest, &ResultGoldGained};
    for (CountUpValue* row : goldRows) StartRow(*row, 0);
    ResultGoldTotal.target = 0;

    // Prizes are decided in custom play too, where they earn stamps but no gold or sand.
    const int32_t prizes = AwardPrizes();
    if (GameType == GAME_SIMPLE) {
        ResultScore.target = prizes;
        ComputeSimpleGold(lives, magic, prizes);
    }
    PlaceStamps();
}

// Does not look at whether the stamp is already out; calling again would send it jumping again, so
// the callers check.
void ShowPrizeStamp(int32_t award) {
    if (award < 0 || award >= AWARD_KIND_COUNT) return;
    PrizeStamps[award].shown = 1;
    PrizeStamps[award].fallSpeed = STAMP_JUMP_SPEED;
    QueueSound(SOUND_SE_PRIZE, 100);
}

// Draws first and steps afterwards, so a change of step or page is seen on the next frame. Stamps
// are drawn after either page and the menu, and stay through both pages.
void RunStageResultScreen() {
    DrawScrollingBackground(GRAPHIC_TIL_01, 1, 1);
    DrawHeader();
    if (!ResultPage2) DrawPageOne();
    if (ResultPage2 && ResultStep >= 7) DrawPageTwo();
    // Visible from step 14, one step before it takes keys.
    if (ResultStep >= 14) DrawMenu();
    DrawAndDropStamps();
    RunResultStep();
    if (TransitionState == TRANSITION_NONE) HandleResultInput();
}
