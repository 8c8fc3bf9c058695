// The guide's messages during the built-in quests: trigger rectangles that stop
// play and show a group of lines in a window with a face, paged by the player.
#pragma once
#include <cstdint>

#include "progress/saved_state.h"

constexpr int STAGE_MESSAGE_GROUPS = 38;
constexpr int STAGE_MESSAGE_LINES = 7;

struct StageMessageTrigger {
    int32_t quest, stage;
    int32_t x1, y1, x2, y2;   // play-field pixels, edges included
    int32_t group;
};

struct StageMessage {
    uint8_t present;   // 1: the line exists
    int32_t face;      // FacePortraits index
    char text[256];    // "↓" breaks lines
};

extern const StageMessageTrigger StageMessageTriggers[STAGE_MESSAGE_GROUPS];
extern const StageMessage StageMessages[STAGE_MESSAGE_GROUPS][STAGE_MESSAGE_LINES];

extern uint8_t StageMessageOpen;
extern int32_t StageMessageGroup;
extern int32_t StageMessageLine;
extern uint8_t StageMessageShown[STAGE_MESSAGE_GROUPS];
// Skills handed out by a message this stage, and both players' equipment as it
// was before the first of them.
extern uint8_t StageMessageSkillsGiven;
extern EquipmentSet StageMessageEquipmentBefore[2];

// Every stage start: no group open, none shown yet.
void ResetStageMessages();
void StartStageMessage(int32_t group);
// Once per play sub-step in a built-in quest.
void UpdateStageMessages();
// The message key: completes the line, or moves on to the next.
void AdvanceStageMessage();
// At the start of every play sub-step after a frame's first: the typewriter
// step the frame's end would have taken after the previous tick, so a message
// reveals at the same ticks whatever the playback speed.
void CatchUpTextReveal();
// Both players' equipment as the stage started it, without the skills the
// messages gave: what a replay of this stage must start from.
void CopyStageStartEquipment(EquipmentSet out[2]);
