// The custom quest being edited or played, its records and the quest list.
#include "files/quest_file.h"

const char QUEST_LIST_PATTERN[] = "Custom\\*.*";

char CustomQuestName[QUEST_NAME_BYTES];
char CustomQuestAuthor[QUEST_NAME_BYTES];
char CustomQuestDescription[QUEST_DESCRIPTION_LINES][QUEST_DESCRIPTION_BYTES];
int32_t CustomQuestTargetTime;
uint8_t CustomQuestTargetDamage;
int32_t CustomQuestStageCount;
char CustomQuestStagePaths[QUEST_STAGE_PATH_COUNT][STAGE_PATH_BYTES];
char CustomQuestPath[STAGE_PATH_BYTES];
CustomQuestBest CustomQuestBests[2] = {{0, 0, -1, -1, -1}, {0, 0, -1, -1, -1}};
ContinueSnapshot CustomQuestContinue;
int32_t CustomQuestContinueHp[2];
CustomQuestListEntry CustomQuestList[CUSTOM_QUEST_LIST_SIZE];
