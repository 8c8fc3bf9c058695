// The guide's messages in the built-in quests: the trigger scan, the window
// with its face and typewriter text, the paging and the rule changes some
// tutorial triggers make.
#include "play/stage_messages.h"

#include <cstring>

#include "files/stage_file.h"
#include "frontend/event_script.h"
#include "platform/kit.h"
#include "play/field.h"
#include "play/play_input.h"
#include "play/player.h"
#include "play/replay_log.h"
#include "play/run_state.h"
#include "play/skills.h"
#include "play/stage_flow.h"
#include "progress/quest_tables.h"
#include "shell/drawing.h"
#include "shell/frame_loop.h"
#include "shell/sound.h"

// The rectangles are play-field pixels with both edges inside. Triggers 21 and
// 37 have the empty rectangle at the corner: no player stands there, 37 is
// opened by the rival's defeat and 21 never.
const StageMessageTrigger StageMessageTriggers[STAGE_MESSAGE_GROUPS] = {
    {0, 0, 0, 0, 640, 480, 0},       {0, 0, 208, 32, 240, 128, 1},    {0, 0, 512, 144, 608, 176, 2},
    {0, 0, 392, 192, 408, 224, 3},   {0, 0, 264, 224, 280, 256, 4},   {0, 0, 136, 160, 152, 192, 5},
    {0, 0, 136, 288, 152, 416, 6},   {0, 0, 392, 288, 408, 352, 7},   {0, 0, 520, 288, 536, 320, 8},
    {0, 1, 0, 0, 640, 480, 9},       {0, 1, 520, 160, 536, 224, 10},  {0, 1, 296, 32, 312, 64, 11},
    {0, 1, 32, 192, 64, 224, 12},    {0, 1, 360, 256, 376, 288, 13},  {0, 1, 432, 384, 464, 448, 14},
    {0, 2, 320, 288, 352, 320, 15},  {0, 2, 192, 32, 224, 160, 16},   {0, 2, 32, 64, 128, 160, 17},
    {0, 3, 0, 0, 640, 480, 18},      {0, 3, 480, 64, 512, 128, 19},   {0, 3, 512, 32, 608, 152, 20},
    {0, 3, 0, 0, 0, 0, 21},          {0, 3, 200, 352, 216, 384, 22},  {0, 3, 544, 384, 576, 416, 23},
    {1, 0, 0, 0, 640, 480, 24},      {1, 5, 0, 0, 640, 480, 25},      {2, 0, 0, 0, 640, 480, 26},
    {2, 1, 32, 128, 128, 160, 27},   {2, 5, 0, 0, 640, 480, 28},      {3, 0, 0, 0, 640, 480, 29},
    {3, 3, 0, 0, 640, 480, 30},      {3, 5, 0, 0, 640, 480, 31},      {4, 0, 272, 32, 288, 64, 32},
    {4, 5, 0, 0, 640, 480, 33},      {6, 5, 0, 0, 640, 480, 34},      {7, 2, 0, 0, 640, 480, 35},
    {8, 5, 0, 0, 640, 480, 36},      {8, 5, 0, 0, 0, 0, 37},
};

uint8_t StageMessageOpen;
int32_t StageMessageGroup;
int32_t StageMessageLine;
uint8_t StageMessageShown[STAGE_MESSAGE_GROUPS];
uint8_t StageMessageSkillsGiven;
EquipmentSet StageMessageEquipmentBefore[2];

namespace {

constexpr int32_t GROUP_ENDS_STAGE = 37;
constexpr int SLOT_1 = 0;   // the skill slots as the player counts them, 1-4
constexpr int SLOT_4 = 3;

constexpr int32_t WINDOW_X = 196, WINDOW_Y = 304, WINDOW_UNITS_W = 51, WINDOW_UNITS_H = 14;
constexpr int32_t FACE_X = 20, FACE_Y = 272;
constexpr int32_t TEXT_X = 220, TEXT_Y = 320, TEXT_SIZE = 16;
const char* const LINE_BREAK = "↓";

bool IsGroup(int32_t group) { return group >= 0 && group < STAGE_MESSAGE_GROUPS; }

// The line on screen, or null once the group is over (a missing line, or
// past the seventh).
const StageMessage* CurrentLine()
{
    if (!IsGroup(StageMessageGroup) || StageMessageLine < 0 || StageMessageLine >= STAGE_MESSAGE_LINES)
        return nullptr;
    const StageMessage& line = StageMessages[StageMessageGroup][StageMessageLine];
    return line.present == 1 ? &line : nullptr;
}

// Whether the typewriter shows the whole text at this count; the same walk as
// DrawTypewriterText, without drawing, so every sub-step can ask.
bool IsWholeTextShown(const char* text, int32_t count)
{
    int32_t limit = count < 0 ? 9999 : count;
    int32_t i = 0;
    while (text[i] != 0 && i < limit) {
        if (text[i + 1] != 0 && std::memcmp(text + i, LINE_BREAK, 2) == 0) {
            i += 2;
            limit += 2;
            continue;
        }
        i += text[i + 1] != 0 ? 2 : 1;
        limit += 1;
    }
    return text[i] == 0;
}

// In live quest play the run says where we are. A replay carries no quest
// index, but the built-in quest stages are named with their codes, so
// playback finds quest and stage by the replayed stage's name.
bool FindMessageStage(int32_t* quest, int32_t* stage)
{
    if (GameType == GAME_QUEST) {
        *quest = QuestIndex;
        *stage = QuestStageIndex;
        return true;
    }
    if (GameType != GAME_REPLAY || !QuestFlowActive) return false;
    const char* name = CurrentStageHeader.name;
    const size_t length = strnlen(name, sizeof CurrentStageHeader.name);
    for (int q = 0; q < QUEST_COUNT; q++)
        for (int s = 0; s < CountQuestStages(q); s++) {
            const char* code = QuestStageTable[q][s].code;
            if (code[0] != 0 && std::strlen(code) == length && std::memcmp(code, name, length) == 0) {
                *quest = q;
                *stage = s;
                return true;
            }
        }
    return false;
}

void GiveSkill(int slot, uint8_t skill)
{
    if (!StageMessageSkillsGiven) {
        StageMessageSkillsGiven = 1;
        StageMessageEquipmentBefore[0] = PlayerEquipment[0];
        StageMessageEquipmentBefore[1] = PlayerEquipment[1];
    }
    PlayerEquipment[0].skills[slot] = skill;
    PlayerEquipment[1].skills[slot] = skill;
}

void ApplyRuleEffect(int group)
{
    switch (group) {
    case 0:
        NoBlockRule = 1;
        NoJumpRule = 1;
        NoAttackRule = 1;
        break;
    case 1:
        NoJumpRule = 0;
        break;
    case 2:
        NoBlockRule = 0;
        GiveSkill(SLOT_4, SKILL_SIGHT);
        break;
    case 18:
        GiveSkill(SLOT_1, SKILL_MAGIC_ARROW);
        break;
    default:
        break;
    }
}

bool IsPlayerInside(const StageMessageTrigger& t)
{
    for (int j = 0; j < PlayerCount && j < 2; j++) {
        const PlayerState& p = Players[j];
        if (t.x1 <= p.x && p.x <= t.x2 && t.y1 <= p.y && p.y <= t.y2) return true;
    }
    return false;
}

// Every trigger of this stage in order: two met on one tick both act, the
// later one is shown and the earlier opens again once it has closed.
void ScanTriggers()
{
    int32_t quest, stage;
    if (!FindMessageStage(&quest, &stage)) return;
    for (int i = 0; i < STAGE_MESSAGE_GROUPS; i++) {
        const StageMessageTrigger& t = StageMessageTriggers[i];
        if (t.quest != quest || t.stage != stage || StageMessageShown[i] != 0) continue;
        if (!IsPlayerInside(t)) continue;
        StartStageMessage(i);
        ApplyRuleEffect(i);
    }
}

void CloseGroup()
{
    StageMessageOpen = 0;
    if (IsGroup(StageMessageGroup)) StageMessageShown[StageMessageGroup] = 1;
    PlayFrozen = PLAY_RUNNING;
    if (StageMessageGroup != GROUP_ENDS_STAGE) return;
    // The rival's last words: the stage is won. Playback only replays the clear.
    if (GameType != GAME_REPLAY) {
        SetFrameRate(PlayTicksPerSecond);
        ReplayPromptPending = 1;
    }
    StageEndState = CLEAR_CELEBRATE;
}

void DrawMessageWindow(const StageMessage& line)
{
    DrawWindowFrame(WINDOW_X, WINDOW_Y, WINDOW_UNITS_W, WINDOW_UNITS_H, WINDOW_BROWN);
    if (line.face >= 0 && line.face < FACE_PORTRAIT_COUNT) {
        const FacePortrait& f = FacePortraits[line.face];
        DrawSlotRect(FACE_X, FACE_Y, f.graphicSlot, f.srcX, f.srcY, f.srcX + f.width, f.srcY + f.height);
    }
    DrawTypewriterText(TEXT_X, TEXT_Y, line.text, TEXT_SIZE, MakeColorValue(255, 255, 255), LINE_BREAK,
                       TextRevealCount, 0);
}

}  // namespace

void ResetStageMessages()
{
    StageMessageOpen = 0;
    std::memset(StageMessageShown, 0, sizeof StageMessageShown);
    StageMessageSkillsGiven = 0;
}

void StartStageMessage(int32_t group)
{
    if (!IsGroup(group)) return;
    StageMessageGroup = group;
    StageMessageOpen = 1;
    PlayFrozen = PLAY_STOPPED;
    StageMessageLine = 0;
    TextRevealCount = 0;
    TextRevealDelay = 0;
    TextRevealTick = 0;
    TextRevealForced = 0;
}

void UpdateStageMessages()
{
    if (StageIntroState != INTRO_PLAYING || StageEndState != CLEAR_PLAYING) return;
    if (!StageMessageOpen) {
        // Not under the pause menu: its ticks are not logged, so playback
        // meets the trigger on the tick play resumes, and so does live play.
        if (!PauseOpen) ScanTriggers();
        return;
    }
    const StageMessage* line = CurrentLine();
    if (line == nullptr) {
        CloseGroup();
        return;
    }
    if (SubStepIndex >= SubStepsPerFrame - 1) DrawMessageWindow(*line);
    TextRevealForced = IsWholeTextShown(line->text, TextRevealCount) ? 1 : 0;
}

void AdvanceStageMessage()
{
    if (StageMessageOpen != 1) return;
    if (TextRevealForced == 1) {
        StageMessageLine++;
        TextRevealCount = 0;
        TextRevealTick = 0;
        TextRevealForced = 0;
        TextRevealDelay = 1;
        QueueSound(SOUND_SE_SENDMES, 100);
    } else {
        TextRevealCount = 10000;
        TextRevealForced = 1;
    }
}

void CatchUpTextReveal()
{
    if (StageMessageOpen && SubStepIndex > 0) StepTextReveal();
}

void CopyStageStartEquipment(EquipmentSet out[2])
{
    const EquipmentSet* from = StageMessageSkillsGiven ? StageMessageEquipmentBefore : PlayerEquipment;
    out[0] = from[0];
    out[1] = from[1];
}
