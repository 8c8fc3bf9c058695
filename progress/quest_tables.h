// The built-in quests and special quests: the stage files of each chain and
// the scoring of each quest.
#pragma once
#include <cstdint>

#include "progress/saved_state.h"

constexpr int QUEST_STAGE_SLOTS = 10;           // entries per quest in QuestStageTable
constexpr int SPECIAL_QUEST_STAGE_SLOTS = 6;    // entries per special quest

struct QuestStageEntry {
    char file[520];   // file name in "Data\Quest\"; empty past the last stage
    char code[34];    // must equal the stage's name; empty for special quests
    uint8_t last;     // 1 on the last stage of the quest
};

struct QuestScoreEntry {
    int32_t baseReward[3];    // by Difficulty
    int32_t medalReward[3];   // by Difficulty
    int32_t parTime;          // seconds
    int32_t parDamage;
};

extern const QuestStageEntry (&QuestStageTable)[QUEST_COUNT][QUEST_STAGE_SLOTS];
extern const QuestStageEntry (&SpecialQuestStageTable)[QUEST_COUNT][SPECIAL_QUEST_STAGE_SLOTS];
extern const QuestScoreEntry QuestScoreParams[QUEST_COUNT];
extern const QuestScoreEntry SpecialQuestScoreParams[QUEST_COUNT];

// The number of stages of quest q (or special quest q); 0 outside 0..8.
int CountQuestStages(int quest);
int CountSpecialQuestStages(int quest);
