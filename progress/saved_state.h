// Everything the save file keeps: the player's progress, the unlocks and the
// game-wide settings. The globals are the exact memory images the save file
// stores, so their types and layouts are fixed.
#pragma once
#include <cstddef>
#include <cstdint>

#include "files/stage_file.h"

// ---- Equipment ------------------------------------------------------------------------
constexpr uint8_t EQUIPMENT_NONE = 255;   // standard colour, empty skill slot, no accessory
constexpr int SKILL_SLOT_COUNT = 4;

// One player's equipment (7 bytes in the save and replay files).
struct EquipmentSet {
    uint8_t colour;                    // 255 standard; n = shop colour n
    uint8_t skills[SKILL_SLOT_COUNT];  // SkillId per slot; 255 empty
    uint8_t accessory;                 // 255 none; n = shop accessory n
    uint8_t character;                 // 0 heroine, 1 second character, 2 third character
};
static_assert(sizeof(EquipmentSet) == 7);

// The tables the equipment bytes select (255 aside): shop colours, skills (SkillId),
// shop accessories and the three characters.
constexpr int EQUIPMENT_COLOUR_COUNT = 11;
constexpr int EQUIPMENT_SKILL_COUNT = 27;
constexpr int EQUIPMENT_ACCESSORY_COUNT = 18;
constexpr int EQUIPMENT_CHARACTER_COUNT = 3;
// A new game's equipment: standard colour, the sight skill (19) in slot 4, the heroine.
extern const EquipmentSet NEW_GAME_EQUIPMENT;

// ---- Shop items -------------------------------------------------------------------------
enum ItemCategory : int32_t {
    CATEGORY_HELPER = 0,
    CATEGORY_COLOUR = 1,
    CATEGORY_SKILL = 2,
    CATEGORY_ACCESSORY = 3,
    CATEGORY_ART = 4,
    CATEGORY_SPECIAL = 5,
};
constexpr int ITEM_CATEGORY_COUNT = 6;
constexpr int ITEM_SLOT_COUNT = 28;

enum SpecialItem : int32_t {
    SPECIAL_TWO_PLAYERS = 0,
    SPECIAL_QUEEN = 1,
    SPECIAL_HARD = 2,
    SPECIAL_VERY_HARD = 3,
    SPECIAL_NIGHTMARE = 4,
    SPECIAL_SPEED_HIGH = 5,
    SPECIAL_SPEED_ULTRA = 6,
    SPECIAL_STAGE_EDITOR = 7,
    SPECIAL_SURVIVAL = 8,
    SPECIAL_ENDLESS = 9,
    SPECIAL_HOURGLASS = 10,
};

struct ItemState {
    uint8_t available;   // 1: listed and for sale, counts for the collection
    uint8_t owned;       // number bought
    uint8_t hinted;      // 1: listed as unknown with its unlock conditions
};
static_assert(sizeof(ItemState) == 3);

// ---- Quests -------------------------------------------------------------------------------
constexpr int QUEST_COUNT = 9;
enum QuestUnlockState : int8_t {
    QUEST_STATE_LOCKED = -1,
    QUEST_STATE_NEW = 0,        // open, not yet announced
    QUEST_STATE_ANNOUNCED = 1,
};

constexpr int CLEAR_RANK_COUNT = 8;   // ClearRank E, D, C, B, A, S, SS, SSS

struct QuestClearRecord {
    uint8_t cleared;    // 1 once cleared
    uint8_t bestRank;   // ClearRank, the best so far
};
static_assert(sizeof(QuestClearRecord) == 2);

struct QuestBestRecord {
    int16_t time;        // seconds; -1 none
    int16_t medals;      // -1 none
    int16_t damage;      // -1 none
    uint8_t graded;      // 255 until the first graded clear, then 0
    uint8_t reserved;
};
static_assert(sizeof(QuestBestRecord) == 8);

// A quest run's state at the start of a stage, kept for continues (64 bytes).
struct ContinueSnapshot {
    uint8_t valid;
    uint8_t quest;
    uint8_t stage;
    uint8_t difficulty;
    uint8_t gameSpeed;
    EquipmentSet equipment[2];
    uint8_t nightmare;
    uint8_t playerCount;
    uint8_t reserved[3];
    int32_t lives[2];
    int32_t magic[2];
    int32_t damage;
    int32_t medals;
    int32_t medalTotal;
    int32_t reserved2;
    int32_t seconds;
    int32_t continuesUsed;
};
static_assert(sizeof(ContinueSnapshot) == 64);
static_assert(offsetof(ContinueSnapshot, nightmare) == 19);
static_assert(offsetof(ContinueSnapshot, lives) == 24);
static_assert(offsetof(ContinueSnapshot, continuesUsed) == 60);

// ---- Talk stories ----------------------------------------------------------------------------
constexpr int TALK_STORY_COUNT = 20;
enum TalkStoryState : int8_t {
    STORY_LOCKED = -1,
    STORY_NEW = 1,
    STORY_READ = 2,
};

// ---- Limits -------------------------------------------------------------------------------------
constexpr int32_t GOLD_MAX = 9999999;
constexpr int32_t HOURGLASS_MAX = 255;
constexpr int ENEMY_KIND_UNLOCKS = 54;
constexpr int BACKGROUND_SET_COUNT = 4;

// ---- The saved globals (in save-file order) ---------------------------------------------------------
extern int32_t LaunchCount;                                   // program starts, this one included
extern uint8_t PlayClock[3];                                  // seconds, minutes, hours
extern int32_t Gold;                                          // 0..GOLD_MAX
extern ItemState ItemStates[ITEM_CATEGORY_COUNT][ITEM_SLOT_COUNT];
extern uint8_t Difficulty;                                    // 0..2
extern uint8_t GameSpeed;                                     // 0..3; starts at 1 (brisk)
extern EquipmentSet PlayerEquipment[2];
extern uint8_t NightmareMode;
extern int32_t SurvivalBestScores[2][2][4];                   // [players - 1][nightmare][stage]
extern QuestClearRecord QuestClearRecords[2][QUEST_COUNT];
extern int8_t QuestUnlocks[QUEST_COUNT];                      // QuestUnlockState
extern int32_t SimpleBestGold;
// RareMonstersSeen lives with the field (play/field.h).
extern int32_t CustomModePrizeGold;
extern int32_t BattleModePrizeGold;
constexpr int STAGE_RECORD_COUNT = 256;
extern StageRecord StageRecords[STAGE_RECORD_COUNT];           // simple stages by number
extern uint8_t EnemyUnlocks[ENEMY_KIND_UNLOCKS];
extern ContinueSnapshot QuestContinue;
extern int32_t Hourglasses;                                   // 0..255
// Sand lives with the play counters (files/progress_counters.h).
extern uint8_t WindowedMode;                                  // 1 window, 0 full screen
extern int8_t TalkStoryStatus[TALK_STORY_COUNT];              // TalkStoryState
extern int32_t StoryUnlockSeconds;                            // 0..300
extern int32_t ShopHintSeconds;                               // 0..1799
// BgmHeard lives with the sound slots (shell/sound.h).
extern uint8_t BackgroundSetsSeen[BACKGROUND_SET_COUNT];
extern uint8_t EndingPictureSeen[2];
extern QuestBestRecord QuestBestRecords[2][QUEST_COUNT];
extern ContinueSnapshot SpecialQuestContinue;
extern int32_t SpecialQuestContinueHp[2];
extern QuestClearRecord SpecialQuestClearRecords[2][QUEST_COUNT];
extern QuestBestRecord SpecialQuestBestRecords[2][QUEST_COUNT];
extern int8_t SpecialQuestUnlocks[QUEST_COUNT];
extern int32_t EndlessBestScores[2][2][4];
extern uint8_t AltCostume[2];
extern uint8_t CostumeOverlayOff[2];

// New-game values of the unlock tables: quests 0 and 1 and special quest 0
// announced, talk story 0 new, everything else locked.
extern const int8_t NEW_GAME_QUEST_UNLOCKS[QUEST_COUNT];
extern const int8_t NEW_GAME_SPECIAL_QUEST_UNLOCKS[QUEST_COUNT];
extern const int8_t NEW_GAME_TALK_STORY_STATUS[TALK_STORY_COUNT];

// True when the CATEGORY_SPECIAL item has been bought at least once.
bool IsSpecialItemOwned(int32_t item);
// Gold = min(Gold + amount, GOLD_MAX), summed in 64 bits.
void AddGold(int64_t amount);
