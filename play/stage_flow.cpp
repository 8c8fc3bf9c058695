// The stage intro, the clear and the game-over exit. Both machines run on every
// play sub-step; what they draw is drawn on the drawing tick only.
#include "play/stage_flow.h"

#include <cstring>

#include "editor/editor.h"
#include "enemies/direction.h"
#include "enemies/enemy_pool.h"
#include "files/quest_file.h"
#include "files/stage_file.h"
#include "files/stage_list.h"
#include "frontend/stage_result.h"
#include "frontend/stage_select.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/play_input.h"
#include "play/player.h"
#include "play/damage.h"
#include "play/replay_log.h"
#include "play/stage_loaders.h"
#include "play/run_state.h"
#include "progress/carry_over.h"
#include "progress/quest_grading.h"
#include "progress/quest_tables.h"
#include "progress/endless_result.h"
#include "progress/survival_result.h"
#include "progress/stage_records.h"
#include "shell/drawing.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"
#include "shell/screen_wipe.h"
#include "shell/sound.h"
#include "progress/carry_over.h"
#include "progress/saved_state.h"

// Takes a loaded stage into live play and out of it again, with two tick-driven state machines and
// one exit routine. The intro darkens the field, shows the title card, lets the players appear and
// then unfreezes play. The clear plays the celebration, waits for StageEnded, and moves on to the
// next stage or the results. Each machine keeps its phase in one global and its ticks in another,
// and a timed phase must be entered with its ticks at 0. The clear and the game-over exit run on
// every tick, so except for the editor test they hold back while TransitionState shows a wipe
// running.
int32_t PlayFrozen = PLAY_INTRO;
int32_t StageIntroState = INTRO_DARKEN;
int32_t StageIntroCounter = 0;
int32_t StageEndState = CLEAR_PLAYING;
int32_t StageEndCounter = 0;
uint8_t StageEnded = 0;
uint8_t PlayersShown = 1;
int32_t ReplayStartLives[2] = {};
int32_t ReplayStartMagic[2] = {};
int32_t ReplayStartHp[2] = {};
uint8_t ConsecutiveClears = 0;

namespace {

// A forcedSkills byte with this value draws nothing in the rules panel, while NO_SKILL_SLOT draws
// the word for "none" there.
constexpr int FREE_SKILL_SLOT = 254;
constexpr int NO_SKILL_SLOT = 255;
// Has to keep step with SKILL_COUNT in play/skills.h, or the rules panel leaves out the icons of
// added skills.
constexpr int SKILL_ID_COUNT = 27;
constexpr int RIVAL_ENTRANCE_ROW = 18;   // a row of the players' animations

void DrawFontText(int x, int y, const char* text, uint8_t align) {
    DrawBitmapText(x, y, GraphicSlots[GRAPHIC_FONT_B], text, align, 255, -1);
}

// The stage name in the kit font, right-aligned to the centre line as the
// title card has it, always as plain text.
void DrawStageNameLine() {
    // The whole field is copied and closed with one extra byte, so a name that fills all
    // STAGE_NAME_BYTES still ends.
    char name[STAGE_NAME_BYTES + 1];
    std::memcpy(name, CurrentStageHeader.name, STAGE_NAME_BYTES);
    name[STAGE_NAME_BYTES] = '\0';
    // Eight pixels for each pair of bytes, an odd byte counting as a pair: 10 bytes give 5 * 8 =
    // 40 and the text starts at x 280, 7 bytes give 4 * 8 = 32 and it starts at 288.
    const int w = static_cast<int>((std::strlen(name) + 1) / 2 * 8);
    // The default font size is shared state, so it is put back after the two draws; otherwise
    // later text would come out in size 16.
    const int oldSize = GetDefaultFontSize();
    SetDefaultFontSize(16);
    // The black copy, one pixel right and down, must be drawn first so that the white text lies
    // over it as over a shadow.
    DrawTextString(321 - w, 209, name, MakeColorValue(0, 0, 0), 0);
    DrawTextString(320 - w, 208, name, MakeColorValue(255, 255, 255), 0);
    SetDefaultFontSize(oldSize);
}

void DrawReplayCard() {
    const unsigned white = MakeColorValue(255, 255, 255);
    const unsigned noShadow = MakeColorValue(255, 0, 255);
    const unsigned cyan = MakeColorValue(0, 255, 255);
    DrawShadowText("→　…　再生速度アップ", 320, 176, white, noShadow, ALIGN_CENTRE);
    DrawShadowText("←　…　再生速度ダウン", 320, 208, white, noShadow, ALIGN_CENTRE);
    DrawShadowText("ＰＡＵＳＥ　…　リプレイの中断", 320, 240, white, noShadow, ALIGN_CENTRE);
    // At most one notice appears: the old-format one wins, and the other needs ReplayVersion 0 in
    // a replay that is not in the old format.
    if (ReplayOldFormat) {
        DrawShadowText("このリプレイは古いバージョンの", 320, 272, cyan, noShadow, ALIGN_CENTRE);
        DrawShadowText("メロウブライトで作成されています", 320, 296, cyan, noShadow, ALIGN_CENTRE);
    } else if (ReplayVersion == 0) {
        DrawShadowText("このリプレイはver.bで作成されています。", 320, 272, cyan, noShadow, ALIGN_CENTRE);
    }
}

// The quest's name over the stage number, as plain text.
void DrawCustomQuestNameLine() {
    char name[QUEST_NAME_BYTES];
    CopyFieldText(name, sizeof name, CustomQuestName, sizeof CustomQuestName);
    DrawShadowText(name, 320, 160, MakeColorValue(255, 255, 255), MakeColorValue(0, 0, 0), ALIGN_CENTRE);
}

// The dash between quest and stage numbers.
void DrawQuestDash(int x, int y) {
    DrawGraphicPart(x, y, 288, 128, 24, 24, GraphicSlots[GRAPHIC_ITF_02], 1, 0);
}

void DrawCardNumber(int64_t value, int x) { DrawNumber(value, x, 168, NUMBER_BIG_C, ALIGN_CENTRE, 0); }

// The indices count from 0 and the card from 1, so QuestIndex 2 with QuestStageIndex 0 shows as 3
// - 1. Game types without a case, such as battle, survival and endless, get no card text.
void DrawTitleCard() {
    switch (GameType) {
    case GAME_QUEST:
        DrawFontText(208, 160, "クエスト", ALIGN_LEFT);
        DrawCardNumber(QuestIndex + 1, 348);
        DrawQuestDash(376, 168);
        DrawCardNumber(QuestStageIndex + 1, 408);
        break;
    case GAME_SPECIAL_QUEST:
        DrawFontText(160, 160, "スペシャルクエスト", ALIGN_LEFT);
        DrawCardNumber(SpecialQuestIndex + 1, 398);
        DrawQuestDash(424, 168);
        DrawCardNumber(QuestStageIndex + 1, 456);
        break;
    case GAME_SIMPLE:
    case GAME_CUSTOM:
        DrawFontText(240, 160, "ステージ", ALIGN_LEFT);
        // Widened to 64 bits before the addition, so the largest 32-bit index cannot overflow.
        DrawCardNumber(static_cast<int64_t>(StageListIndex) + 1, 384);
        DrawStageNameLine();
        break;
    case GAME_CUSTOM_QUEST:
        DrawFontText(240, 208, "ステージ", ALIGN_LEFT);
        DrawNumber(static_cast<int64_t>(CustomQuestStage) + 1, 384, 216, NUMBER_BIG_C, ALIGN_CENTRE, 0);
        DrawCustomQuestNameLine();
        break;
    case GAME_REPLAY:
        DrawReplayCard();
        break;
    default:
        break;
    }
}

// HP decides only under CombatRules; without them a player with lives left is in, even at 0 HP.
bool IsPlayerOut(int p) {
    return Players[p].lives < 1 || (CombatRules && PlayerHp[p] == 0);
}

void SpawnAtPlayers(int animation, int type, int dy, int count) {
    for (int p = 0; p < CountPlayersInRun(); ++p)
        SpawnEffects(animation, type, Players[p].x, Players[p].y + dy, count);
}

// The one place here that sets PlayFrozen to PLAY_RUNNING, and so the end of the intro.
void StartLivePlay() {
    StageIntroState = INTRO_PLAYING;
    StageIntroCounter = 0;
    PlayFrozen = PLAY_RUNNING;
    // Set when play begins and not when it ends, so a stage that is lost or left early counts as
    // played too.
    CurrentStageRecord.played = 1;
    PlayTicksPerSecond = PlayRateForSpeed(GameSpeed, PlayTicksPerSecond);
    // Only the target is held to 2..100. A GameSpeed outside 0..3 keeps the current rate, so a
    // rate of 200 would stay 200 in PlayTicksPerSecond and give a target of 100.
    TargetTicksPerSecond = PlayTicksPerSecond < 2 ? 2 : PlayTicksPerSecond > 100 ? 100 : PlayTicksPerSecond;
    PlaySoundHandle(SoundSlots[SOUND_BGM], PLAY_LOOP, 1);
}

// The rival (drawn like a player) appears with the players, with her own effects.
void SpawnAtRivals(int animation, int type) {
    // Kind is checked against the table before it is used as an index into EnemyKinds, so a slot
    // with an unknown kind is passed over.
    for (const EnemySlot& e : Enemies)
        if (e.Active == 1 && e.Kind >= 0 && e.Kind < ENEMY_KIND_COUNT &&
            EnemyKinds[e.Kind].Category == ENEMY_CAT_RIVAL_BOSS)
            SpawnEffects(animation, type, e.X, e.Y - 16, 1);
}

// Her entrance pose, facing left: until then she is not drawn.
void ShowRivals() {
    for (EnemySlot& e : Enemies) {
        if (e.Active != 1 || e.Kind < 0 || e.Kind >= ENEMY_KIND_COUNT ||
            EnemyKinds[e.Kind].Category != ENEMY_CAT_RIVAL_BOSS)
            continue;
        e.Direction = DIR_LEFT;
        // Frame and timer restart only when the animation really changes; a rival already in this
        // row keeps her place in it.
        if (e.Animation != RIVAL_ENTRANCE_ROW) {
            e.Animation = RIVAL_ENTRANCE_ROW;
            e.Frame = 0;
            e.FrameTimer = 0;
        }
    }
}

// One tick of the entrance. Tick 0 spawns the first effects and settles who is out, ticks 1 to 39
// spawn more on each tick, tick 40 makes the players visible, and tick 60 starts play.
void RunIntroAppear() {
    const int c = StageIntroCounter;
    if (c == 0) {
        for (int p = 0; p < CountPlayersInRun(); ++p) {
            SpawnEffects(15, 13, Players[p].x, Players[p].y - 16, 1);
            if (IsPlayerOut(p)) {
                // A player can be out through HP alone with lives left; clearing the lives makes
                // both cases look the same to code that tests lives only.
                Players[p].lives = 0;
                SetPlayerAction(p, ACT_KO);
                if (PlayerCount == 2) Players[p].hasKey = 1;   // an out partner never holds the door shut
            }
        }
        SpawnAtRivals(67, 13);
        QueueSound(SOUND_SE_APPEAR, 100);
    } else if (c < INTRO_SHOW_PLAYERS_TICK) {
        SpawnAtPlayers(8, 7, -16, 1);
        SpawnAtRivals(68, 7);
    } else if (c == INTRO_SHOW_PLAYERS_TICK) {
        QueueSound(SOUND_SE_WING, 100);
        SpawnAtPlayers(14, 12, -16, 1);
        SpawnAtRivals(70, 12);
        ShowRivals();
        PlayersShown = 1;
    }
    // StartLivePlay has already set the counter back to 0, so the step belongs in the other branch
    // alone.
    if (c >= INTRO_APPEAR_TICKS)
        StartLivePlay();
    else
        ++StageIntroCounter;
}

// Past the table (a run whose stage cannot be there) counts as its end.
template <int Slots>
bool IsLastQuestStage(const QuestStageEntry (&table)[QUEST_COUNT][Slots], int quest) {
    // The array bound is deduced from the table passed in, so the quest and special quest tables
    // share this check even if their stage slots differ in number.
    if (quest < 0 || quest >= QUEST_COUNT || QuestStageIndex >= Slots) return true;
    return table[quest][QuestStageIndex].last == 1;
}

// The next stage of the run, with the lives, magic and HP the players had.
void AdvanceQuestStage(void (*loadStage)()) {
    // The order matters. The loader reads QuestStageIndex, so that goes up first; loading resets
    // the players, so their values are saved before it and put back after it, and only then can
    // the lives be tested for a player who has none.
    ++QuestStageIndex;
    BackupPlayerVitals();
    loadStage();
    RestorePlayerVitals();
    for (int p = 0; p < 2; ++p)
        if (Players[p].lives == 0) ShareLifeWithPartner(p);
}

void RunClearAdvance() {
    // The clear stays in CLEAR_ADVANCE for the quest types, so this runs again on later ticks.
    // Each handled game type starts a wipe, whether the next stage loads or not, and that wipe
    // stops a second advance.
    if (TransitionState != TRANSITION_NONE) return;
    switch (GameType) {
    case GAME_SIMPLE:
    case GAME_CUSTOM:
        // Stops at 255, because one more would wrap the byte to 0 and lose the streak.
        if (ConsecutiveClears < 255) ++ConsecutiveClears;
        ComputeSimpleClearResults();
        BeginScreenTransition(0, TRANSITION_COVER, SCREEN_RESULTS);
        StageEndState = CLEAR_DONE;
        break;
    case GAME_QUEST:
        // Asked before the index moves on, so it concerns the stage just cleared.
        if (IsLastQuestStage(QuestStageTable, QuestIndex)) {
            GradeQuestClear();
            BeginScreenTransition(0, TRANSITION_COVER, SCREEN_RESULTS);
        } else {
            AdvanceQuestStage(LoadQuestStage);
        }
        break;
    case GAME_SPECIAL_QUEST:
        if (IsLastQuestStage(SpecialQuestStageTable, SpecialQuestIndex)) {
            GradeQuestClear();
            BeginScreenTransition(0, TRANSITION_COVER, SCREEN_RESULTS);
        } else {
            AdvanceQuestStage(LoadSpecialQuestStage);
        }
        break;
    case GAME_CUSTOM_QUEST:
        AdvanceCustomQuest();
        break;
    default:
        break;
    }
}

}  // namespace

int32_t PlayRateForSpeed(int32_t speed, int32_t current) {
    switch (speed) {
    case 0: return 32;
    case 1: return 40;
    case 2: return 50;
    case 3: return 60;
    default: return current;
    }
}

void RecordStageStartValues() {
    // Both players are recorded even in a run for one, so the arrays hold no values from an
    // earlier stage.
    for (int p = 0; p < 2; ++p) {
        ReplayStartLives[p] = Players[p].lives;
        ReplayStartMagic[p] = Players[p].magic;
        ReplayStartHp[p] = PlayerHp[p];
    }
    // A run can be continued from the start of any stage after its first.
    if (GameType == GAME_QUEST && QuestStageIndex != 0) SaveQuestContinue();
    if (GameType == GAME_SPECIAL_QUEST && QuestStageIndex != 0) SaveSpecialQuestContinue();
    if (GameType == GAME_CUSTOM_QUEST && CustomQuestStage != 0) SaveCustomQuestContinue();
}

// Phases and counters move on every call, and only the drawing depends on the drawing tick; play
// at several sub-steps per picture therefore keeps the same intro length in ticks.
void RunStageIntro() {
    const bool draw = IsDrawingTick();
    switch (StageIntroState) {
    case INTRO_DARKEN:
        if (draw) DimScreen(128);
        // Hidden from here until RunIntroAppear reaches INTRO_SHOW_PLAYERS_TICK.
        PlayersShown = 0;
        PlayFrozen = PLAY_INTRO;
        // Ticks 0 to 39 count up and the next call changes phase, so darkening takes 41 calls.
        if (StageIntroCounter < INTRO_DARKEN_TICKS) {
            ++StageIntroCounter;
        } else {
            StageIntroState = INTRO_TITLE_CARD;
            StageIntroCounter = 0;
            RecordStageStartValues();
        }
        break;
    case INTRO_TITLE_CARD:
        // Replaces the voice length before the tests below read it, so a battle's card ends at
        // tick 20 + 60 = 80.
        if (GameType == GAME_BATTLE) IntroVoiceTicks = 20;
        if (draw) {
            // On the tick that ends the phase the card is still drawn, but the field is no longer
            // dimmed.
            if (StageIntroCounter < IntroVoiceTicks + INTRO_TITLE_CARD_TICKS) DimScreen(128);
            DrawTitleCard();
            // The first quest teaches the rules itself.
            if (!(QuestFlowActive == 1 && QuestIndex == 0)) DrawStageRules();
        }
        if (StageIntroCounter == 50) PlayStageStartVoice();
        // The limit is worked out anew on every tick: with IntroVoiceTicks at 90 the card ends at
        // tick 150. Testing with >= ends it even if the limit falls below the counter in the
        // meantime.
        if (StageIntroCounter >= IntroVoiceTicks + INTRO_TITLE_CARD_TICKS) {
            StageIntroCounter = 0;
            StageIntroState = INTRO_APPEAR;
        } else {
            ++StageIntroCounter;
        }
        break;
    case INTRO_APPEAR:
        RunIntroAppear();
        break;
    default:
        break;
    }
}

void RunStageClear() {
    switch (StageEndState) {
    case CLEAR_CELEBRATE:
        // These steps must happen once, so they hang on tick 0. Freezing play here stops the field
        // and the input log while the celebration runs on.
        if (StageEndCounter == 0) {
            QueueSound(SOUND_SE_WARP, 100);
            StopSoundHandle(SoundSlots[SOUND_BGM]);
            SpawnAtPlayers(16, 14, 0, 4);
            PlayersShown = 0;
            PlayFrozen = PLAY_INTRO;
        }
        if (StageEndCounter == 20) SpawnAtPlayers(11, 9, 0, 1);
        // The counter stops at CLEAR_CELEBRATE_TICKS and waits there for StageEnded, so neither
        // the tick 0 steps nor the tick 20 effects repeat during the wait.
        if (StageEndCounter < CLEAR_CELEBRATE_TICKS) {
            ++StageEndCounter;
        } else if (StageEnded) {   // the replay-save prompt has been answered
            RemoveAllEffects();
            // The equipment comes back before CLEAR_ADVANCE, which may load the next stage or work
            // out the results.
            RestoreEquipment();
            StageEndState = CLEAR_ADVANCE;
            StageEndCounter = 0;
        }
        break;
    case CLEAR_ADVANCE:
        RunClearAdvance();
        break;
    default:
        break;
    }
}

void HandleGameOver() {
    const bool idle = TransitionState == TRANSITION_NONE;
    // Needs the answered prompt and no running wipe. The wipe started by an exit makes this false
    // on the next tick, which keeps results from being recorded twice.
    const bool ended = StageEnded == 1 && idle;
    switch (GameType) {
    case GAME_EDITOR_TEST:
        ReturnToEditor();   // at once, even under a wipe
        break;
    case GAME_REPLAY:
        // A replay does not wait for StageEnded, only for a running wipe to finish.
        if (idle) EndReplay();
        break;
    case GAME_SIMPLE:
    case GAME_CUSTOM:
        if (!ended) break;
        // Recorded first, because LeaveToStageSelect ends the streak and resets the select's
        // state.
        RecordStageResult(CurrentListEntry, false);
        LeaveToStageSelect();
        break;
    case GAME_CUSTOM_QUEST:
        if (!ended) break;
        SaveQuestRecordWithNotice();   // the continue snapshot goes into the record file
        SetFrameRate(PlayTicksPerSecond);
        RestoreEquipment();
        // The quest record is saved above while the type is still GAME_CUSTOM_QUEST; the select is
        // then built as that of custom play.
        GameType = GAME_CUSTOM;
        {
            // The panel stays on the quest just played, whose record file the cursor names.
            const int32_t questCursor = CustomQuestListCursor;
            ResetStageSelectState();
            CustomQuestListCursor = questCursor;
        }
        CustomQuestPanelOpen = 1;
        BuildStageSelectList();
        BeginScreenTransition(0, TRANSITION_COVER, SCREEN_STAGE_SELECT);
        break;
    case GAME_SURVIVAL:
        if (!ended) break;
        // Keeps the field still while the wipe covers it.
        PlayFrozen = PLAY_STOPPED;
        PauseOpen = 0;
        StopSoundHandle(SoundSlots[SOUND_BGM]);
        SetFrameRate(PlayTicksPerSecond);
        RestoreEquipment();
        ConsecutiveClears = 0;
        ComputeSurvivalResult();
        BeginScreenTransition(0, TRANSITION_COVER, SCREEN_RESULTS);
        break;
    // Both quest kinds share one failure result and screen, and unlike survival and endless they
    // leave PlayFrozen and the streak alone.
    case GAME_QUEST:
    case GAME_SPECIAL_QUEST:
        if (!ended) break;
        PauseOpen = 0;
        StopSoundHandle(SoundSlots[SOUND_BGM]);
        SetFrameRate(PlayTicksPerSecond);
        RestoreEquipment();
        ComputeQuestFailResult();
        BeginScreenTransition(0, TRANSITION_COVER, SCREEN_QUEST_FAILED);
        break;
    case GAME_ENDLESS:
        // Two players stay on the field for their own result panel.
        if (EndlessVersus || !ended) break;
        PlayFrozen = PLAY_STOPPED;
        PauseOpen = 0;
        StopSoundHandle(SoundSlots[SOUND_BGM]);
        SetFrameRate(PlayTicksPerSecond);
        RestoreEquipment();
        ConsecutiveClears = 0;
        ComputeEndlessResults();
        BeginScreenTransition(0, TRANSITION_COVER, SCREEN_RESULTS);
        break;
    default:   // battles leave through their own rounds and results
        break;
    }
}

void LeaveToStageSelect() {
    ConsecutiveClears = 0;
    SetFrameRate(PlayTicksPerSecond);
    RestoreEquipment();
    const int32_t listIndex = StageListIndex;   // the select comes back on the stage just played
    // The index is saved before this reset and put back before the list is built, so the list is
    // built with the right cursor.
    ResetStageSelectState();
    StageListIndex = listIndex;
    BuildStageSelectList();
    BeginScreenTransition(0, TRANSITION_COVER, SCREEN_STAGE_SELECT);
}

void DrawStageRules() {
    // The restrictions are separate bits, each with its own place on the panel, so several can
    // show together.
    const uint8_t r = CurrentStageHeader.restrictions;
    if (r & RESTRICT_NO_JUMP) DrawFontText(200, 320, "ジャンプＸ", ALIGN_CENTRE);
    if (r & RESTRICT_NO_BLOCK) DrawFontText(440, 320, "ブロックＸ", ALIGN_CENTRE);
    if (r & RESTRICT_NO_SKILL) DrawFontText(200, 360, "スキルＸ", ALIGN_CENTRE);
    if (r & RESTRICT_NO_ATTACK) DrawFontText(440, 360, "シールＸ", ALIGN_CENTRE);
    for (int k = 0; k < 4; ++k) {
        // Slots 0 to 3 stand at x 224, 288, 352 and 416, evenly about the centre at 320.
        const int x = 224 + 64 * k;
        const int s = CurrentStageHeader.forcedSkills[k];
        if (s == FREE_SKILL_SLOT) continue;
        if (s == NO_SKILL_SLOT) {
            DrawFontText(x, 400, "なし", ALIGN_CENTRE);
        } else if (s < SKILL_ID_COUNT) {   // bytes that name no skill draw nothing
            // The icons lie in one column of the sheet, 32 pixels apart: skill 5 is cut from y
            // 160.
            DrawGraphicPart(x, 400, 64, 32 * s, 32, 32, GraphicSlots[GRAPHIC_ITF_I], 1, 0);
        }
    }
}
