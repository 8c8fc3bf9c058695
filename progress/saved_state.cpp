// The saved globals with their values before anything is loaded; the new-game
// values are given by ResetProgressDefaults.
#include "progress/saved_state.h"

int32_t LaunchCount;
uint8_t PlayClock[3];
int32_t Gold;
// Zero-filled at program start, like the other globals here without an initialiser, so each item
// begins unavailable, unowned and unhinted.
ItemState ItemStates[ITEM_CATEGORY_COUNT][ITEM_SLOT_COUNT];
uint8_t Difficulty;
uint8_t GameSpeed = 1;
// Nothing equipped until a save is read or a new game starts.
EquipmentSet PlayerEquipment[2] = {
    {EQUIPMENT_NONE, {EQUIPMENT_NONE, EQUIPMENT_NONE, EQUIPMENT_NONE, EQUIPMENT_NONE}, EQUIPMENT_NONE, 0},
    {EQUIPMENT_NONE, {EQUIPMENT_NONE, EQUIPMENT_NONE, EQUIPMENT_NONE, EQUIPMENT_NONE}, EQUIPMENT_NONE, 0},
};
uint8_t NightmareMode;
int32_t SurvivalBestScores[2][2][4];
QuestClearRecord QuestClearRecords[2][QUEST_COUNT];
// The starting 0 reads as QUEST_STATE_NEW, not locked; a locked quest needs an explicit -1, as in
// the new-game table.
int8_t QuestUnlocks[QUEST_COUNT];
int32_t SimpleBestGold;
int32_t CustomModePrizeGold;
int32_t BattleModePrizeGold;
// bestTime is 0 here but -1 after a reset; IsBetterTime takes both as no time.
StageRecord StageRecords[STAGE_RECORD_COUNT];
uint8_t EnemyUnlocks[ENEMY_KIND_UNLOCKS];
ContinueSnapshot QuestContinue;
int32_t Hourglasses;
uint8_t WindowedMode;
int8_t TalkStoryStatus[TALK_STORY_COUNT];
int32_t StoryUnlockSeconds;
int32_t ShopHintSeconds;
uint8_t BackgroundSetsSeen[BACKGROUND_SET_COUNT];
uint8_t EndingPictureSeen[2];
QuestBestRecord QuestBestRecords[2][QUEST_COUNT];
ContinueSnapshot SpecialQuestContinue;
int32_t SpecialQuestContinueHp[2];
QuestClearRecord SpecialQuestClearRecords[2][QUEST_COUNT];
QuestBestRecord SpecialQuestBestRecords[2][QUEST_COUNT];
int8_t SpecialQuestUnlocks[QUEST_COUNT];
int32_t EndlessBestScores[2][2][4];
uint8_t AltCostume[2];
uint8_t CostumeOverlayOff[2];

const EquipmentSet NEW_GAME_EQUIPMENT = {EQUIPMENT_NONE, {EQUIPMENT_NONE, EQUIPMENT_NONE, EQUIPMENT_NONE, 19},
                                         EQUIPMENT_NONE, 0};
// An element left out would become 0, which is QUEST_STATE_NEW, so a larger QUEST_COUNT needs more
// -1 entries here.
const int8_t NEW_GAME_QUEST_UNLOCKS[QUEST_COUNT] = {1, 1, -1, -1, -1, -1, -1, -1, -1};
const int8_t NEW_GAME_SPECIAL_QUEST_UNLOCKS[QUEST_COUNT] = {1, -1, -1, -1, -1, -1, -1, -1, -1};
const int8_t NEW_GAME_TALK_STORY_STATUS[TALK_STORY_COUNT] = {1,  -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                                             -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

// An index outside 0..27 counts as not owned and never reaches the array.
bool IsSpecialItemOwned(int32_t item) {
    if (item < 0 || item >= ITEM_SLOT_COUNT) return false;
    return ItemStates[CATEGORY_SPECIAL][item].owned >= 1;
}

// A negative amount takes gold away and stops at 0 without reporting a shortfall, so a caller that
// needs the full price paid must compare first. With Gold at 9999990, adding 20 gives 10000010,
// stored as 9999999.
void AddGold(int64_t amount) {
    int64_t total = static_cast<int64_t>(Gold) + amount;
    if (total > GOLD_MAX) total = GOLD_MAX;
    if (total < 0) total = 0;
    Gold = static_cast<int32_t>(total);
}
