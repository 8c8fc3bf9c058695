// The saved progress and settings in the harness's state dumps, under the names
// of the save file's globals (Gold and Sand are written with the front end's and
// the stage's counters), and the progress rules' own state.
#include "files/progress_counters.h"
#include "files/quest_file.h"
#include "files/stage_list.h"
#include "play/field.h"
#include "play/play_input.h"
#include "progress/carry_over.h"
#include "progress/play_clock.h"
#include "progress/rewards.h"
#include "progress/saved_state.h"
#include "shell/sound.h"
#include "tools/harness/dump.h"

namespace {

// The object is opened without a key, so this fits only as an array element; WriteEquipmentPair
// supplies the array around it.
void WriteEquipment(JsonOut& out, const EquipmentSet& e) {
    JsonBeginObject(out);
    JsonInt(out, "colour", e.colour);
    JsonInts(out, "skills", e.skills, SKILL_SLOT_COUNT);
    JsonInt(out, "accessory", e.accessory);
    JsonInt(out, "character", e.character);
    JsonEndObject(out);
}

// Taking a reference to an array of exactly two makes the compiler refuse a pointer or another
// length. For PlayerEquipment, element 0 is player 1: the harness's "--equip 1:..." fills index 0.
void WriteEquipmentPair(JsonOut& out, const char* key, const EquipmentSet (&sets)[2]) {
    JsonBeginArray(out, key);
    WriteEquipment(out, sets[0]);
    WriteEquipment(out, sets[1]);
    JsonEndArray(out);
}

// [player count][normal, nightmare][stage]
void WriteBestScores(JsonOut& out, const char* key, const int32_t (&scores)[2][2][4]) {
    // Three levels of nesting follow the three dimensions, 2 x 2 x 4 = 16 numbers, with nothing
    // skipped, so a value's place in the dump is its index in the global.
    JsonBeginArray(out, key);
    for (const auto& players : scores) {
        JsonBeginArray(out);
        // Rows are array elements and so have no key; the 4 must stay equal to the last dimension
        // in the parameter's type.
        for (const auto& row : players) JsonInts(out, nullptr, row, 4);
        JsonEndArray(out);
    }
    JsonEndArray(out);
}

// Records without a clear are written too, so the position in a row is still the quest's 0-based
// index. Shared by the normal and the special quests, which have the same table shape.
void WriteClearRecords(JsonOut& out, const char* key, const QuestClearRecord (&records)[2][QUEST_COUNT]) {
    JsonBeginArray(out, key);
    for (const auto& row : records) {
        JsonBeginArray(out);
        for (const QuestClearRecord& r : row) {
            JsonBeginObject(out);
            JsonInt(out, "cleared", r.cleared);
            JsonInt(out, "bestRank", r.bestRank);
            JsonEndObject(out);
        }
        JsonEndArray(out);
    }
    JsonEndArray(out);
}

// Same [2][QUEST_COUNT] layout as WriteClearRecords, again with every entry present, so the two
// dumps can be read side by side by index.
void WriteBestRecords(JsonOut& out, const char* key, const QuestBestRecord (&records)[2][QUEST_COUNT]) {
    JsonBeginArray(out, key);
    for (const auto& row : records) {
        JsonBeginArray(out);
        for (const QuestBestRecord& r : row) {
            JsonBeginObject(out);
            JsonInt(out, "time", r.time);
            JsonInt(out, "medals", r.medals);
            JsonInt(out, "damage", r.damage);
            JsonInt(out, "graded", r.graded);
            JsonEndObject(out);
        }
        JsonEndArray(out);
    }
    JsonEndArray(out);
}

// Serves the quest, special quest and custom quest continues. Hit points are not among the fields
// here; the special and custom quests' callers write theirs as a separate array right after.
void WriteSnapshot(JsonOut& out, const char* key, const ContinueSnapshot& s) {
    JsonBeginObject(out, key);
    // Written as a plain value and not used as a gate: the other fields follow even when it is 0,
    // so whoever reads the dump has to look at it first.
    JsonInt(out, "valid", s.valid);
    JsonInt(out, "quest", s.quest);
    JsonInt(out, "stage", s.stage);
    JsonInt(out, "difficulty", s.difficulty);
    JsonInt(out, "gameSpeed", s.gameSpeed);
    WriteEquipmentPair(out, "equipment", s.equipment);
    JsonInt(out, "nightmare", s.nightmare);
    JsonInt(out, "playerCount", s.playerCount);
    JsonInts(out, "lives", s.lives, 2);
    JsonInts(out, "magic", s.magic, 2);
    JsonInt(out, "damage", s.damage);
    JsonInt(out, "medals", s.medals);
    JsonInt(out, "medalTotal", s.medalTotal);
    JsonInt(out, "seconds", s.seconds);
    JsonInt(out, "continuesUsed", s.continuesUsed);
    JsonEndObject(out);
}

// One object a category: the 28 slots' three bytes as three rows.
void WriteItemStates(JsonOut& out) {
    JsonBeginArray(out, "ItemStates");
    // Categories get no name in the output; only their order tells them apart, so none may be
    // skipped.
    for (const auto& category : ItemStates) {
        // JsonInts wants each row contiguous, while the slots hold the three values side by side,
        // so they are regrouped first. The arrays start uninitialised and rely on the loop filling
        // all ITEM_SLOT_COUNT places: slot 5's owned value goes to owned[5].
        uint8_t available[ITEM_SLOT_COUNT], owned[ITEM_SLOT_COUNT], hinted[ITEM_SLOT_COUNT];
        for (int i = 0; i < ITEM_SLOT_COUNT; i++) {
            available[i] = category[i].available;
            owned[i] = category[i].owned;
            hinted[i] = category[i].hinted;
        }
        JsonBeginObject(out);
        JsonInts(out, "available", available, ITEM_SLOT_COUNT);
        JsonInts(out, "owned", owned, ITEM_SLOT_COUNT);
        JsonInts(out, "hinted", hinted, ITEM_SLOT_COUNT);
        JsonEndObject(out);
    }
    JsonEndArray(out);
}

// Writes bare members into an object the caller has already opened and will close. That lets
// WriteStageRecords put a "stage" number in front, while CurrentStageRecord goes out without one.
void WriteRecordFields(JsonOut& out, const StageRecord& r) {
    JsonInt(out, "played", r.played);
    JsonInts(out, "cleared", r.cleared, 6);
    JsonInt(out, "reserved", r.reserved);
    JsonInts(out, "playCount", r.playCount, 6);
    JsonInts(out, "bestTime", r.bestTime, 6);
    JsonInts(out, "lifeAward", r.lifeAward, 6);
    JsonInts(out, "magicAward", r.magicAward, 6);
    JsonInts(out, "medalAward", r.medalAward, 6);
    JsonInts(out, "timeAward", r.timeAward, 6);
    JsonInts(out, "excellentAward", r.excellentAward, 6);
    JsonInts(out, "nightmareAward", r.nightmareAward, 6);
}

// Only the stages that have been played, with their numbers (list entries for
// the listed records).
void WriteStageRecords(JsonOut& out, const char* key, const StageRecord* records, int count) {
    // The records come as a pointer, so count is the only bound and must not exceed the array's
    // length. If no stage has been played the key is still there, with an empty array.
    JsonBeginArray(out, key);
    for (int i = 0; i < count; i++) {
        const StageRecord& r = records[i];
        // Skipping breaks the link between array position and record index: with only records 0
        // and 7 played, the dump has two elements, and just their "stage" values, 0 and 7, tell
        // which they are.
        if (r.played == 0) continue;
        JsonBeginObject(out);
        JsonInt(out, "stage", i);
        WriteRecordFields(out, r);
        JsonEndObject(out);
    }
    JsonEndArray(out);
}

void WriteVitals(JsonOut& out) {
    JsonBeginArray(out, "PlayerVitalsBackup");
    for (const PlayerVitals& v : PlayerVitalsBackup) {
        JsonBeginObject(out);
        JsonInt(out, "lives", v.lives);
        JsonInt(out, "magic", v.magic);
        JsonInt(out, "resurrectionLeft", v.resurrectionLeft);
        JsonInt(out, "hp", v.hp);
        JsonEndObject(out);
    }
    JsonEndArray(out);
}

// What play adds to progress, beside the saved values.
void WriteProgressRules(JsonOut& out) {
    // Written even when its played field is 0, unlike the records that go through
    // WriteStageRecords.
    JsonBeginObject(out, "CurrentStageRecord");
    WriteRecordFields(out, CurrentStageRecord);
    JsonEndObject(out);
    WriteStageRecords(out, "ListedStageRecords", ListedStageRecords, STAGE_LIST_SIZE);
    JsonInt(out, "PlayClockFrames", PlayClockFrames);
    JsonInt(out, "CustomPlaySeconds", CustomPlaySeconds);
    JsonInt(out, "BattlePlaySeconds", BattlePlaySeconds);
    WriteEquipmentPair(out, "PlayerEquipmentBackup", PlayerEquipmentBackup);
    WriteEquipmentPair(out, "PlaybackEquipmentBackup", PlaybackEquipmentBackup);
    WriteVitals(out);
    JsonInt(out, "AdventurerRank", AdventurerRank);
    JsonInt(out, "AwardCount", AwardCount);
}

// A fixed text field as a string, cut at its end.
void JsonField(JsonOut& out, const char* key, const char* field, size_t bytes) {
    // One buffer size serves every caller, so the copy is given both limits: the room here and the
    // length of the source field.
    char text[STAGE_PATH_BYTES];
    CopyFieldText(text, sizeof text, field, bytes);
    JsonText(out, key, text);
}

// The custom quest last read, its records and the quest list (listed entries only).
void WriteCustomQuest(JsonOut& out) {
    // The size is taken here, from the global itself, because inside JsonField the field is only a
    // pointer and sizeof would give the pointer's size.
    JsonField(out, "CustomQuestName", CustomQuestName, sizeof CustomQuestName);
    JsonField(out, "CustomQuestAuthor", CustomQuestAuthor, sizeof CustomQuestAuthor);
    JsonBeginArray(out, "CustomQuestDescription");
    // The loop variable is a pointer too, so the line length has to be passed as a constant. A
    // null key marks each line as an array element.
    for (const char* line : CustomQuestDescription) JsonField(out, nullptr, line, QUEST_DESCRIPTION_BYTES);
    JsonEndArray(out);
    JsonInt(out, "CustomQuestTargetTime", CustomQuestTargetTime);
    JsonInt(out, "CustomQuestTargetDamage", CustomQuestTargetDamage);
    JsonInt(out, "CustomQuestStageCount", CustomQuestStageCount);
    JsonBeginArray(out, "CustomQuestStagePaths");   // the first 128, as the editor holds them
    // Bounded by the editor's limit and not by CustomQuestStageCount: a quest with 3 stages still
    // gives the full run of strings, so read the count written above along with them.
    for (int i = 0; i < QUEST_EDITOR_STAGE_PATHS; ++i)
        JsonField(out, nullptr, CustomQuestStagePaths[i], STAGE_PATH_BYTES);
    JsonEndArray(out);
    JsonField(out, "CustomQuestPath", CustomQuestPath, sizeof CustomQuestPath);
    JsonBeginArray(out, "CustomQuestBests");
    for (const CustomQuestBest& b : CustomQuestBests) {
        JsonBeginObject(out);
        JsonInt(out, "cleared", b.cleared);
        JsonInt(out, "lastRank", b.lastRank);
        JsonInt(out, "time", b.time);
        JsonInt(out, "medals", b.medals);
        JsonInt(out, "damage", b.damage);
        JsonEndObject(out);
    }
    JsonEndArray(out);
    WriteSnapshot(out, "CustomQuestContinue", CustomQuestContinue);
    JsonInts(out, "CustomQuestContinueHp", CustomQuestContinueHp, 2);
    JsonBeginArray(out, "CustomQuestList");
    for (int i = 0; i < CUSTOM_QUEST_LIST_SIZE; ++i) {
        // Tests for exactly 1, not for nonzero, so an entry holding any other value is left out.
        if (CustomQuestList[i].valid != 1) continue;
        JsonBeginObject(out);
        // Entries may be skipped, so the list index is written out; entries 0 and 4 alone would
        // otherwise look like 0 and 1.
        JsonInt(out, "index", i);
        JsonInt(out, "valid", CustomQuestList[i].valid);
        JsonField(out, "path", CustomQuestList[i].path, STAGE_PATH_BYTES);
        JsonEndObject(out);
    }
    JsonEndArray(out);
}

}  // namespace

// Adds its keys straight to an object the caller has open, so each key must be unique among
// everything else written there. It only reads the globals, whatever screen is up.
void WriteProgressDump(JsonOut& out) {
    JsonInt(out, "LaunchCount", LaunchCount);
    JsonInts(out, "PlayClock", PlayClock, 3);
    WriteItemStates(out);
    JsonInt(out, "Difficulty", Difficulty);
    JsonInt(out, "GameSpeed", GameSpeed);
    // The harness's "--equip" option overwrites the skills in this global after the save is read,
    // so a dump can differ here from the save on disk.
    WriteEquipmentPair(out, "PlayerEquipment", PlayerEquipment);
    JsonInt(out, "NightmareMode", NightmareMode);
    WriteBestScores(out, "SurvivalBestScores", SurvivalBestScores);
    WriteClearRecords(out, "QuestClearRecords", QuestClearRecords);
    JsonInts(out, "QuestUnlocks", QuestUnlocks, QUEST_COUNT);
    JsonInt(out, "SimpleBestGold", SimpleBestGold);
    JsonInt(out, "RareMonstersSeen", RareMonstersSeen);
    JsonInt(out, "CustomModePrizeGold", CustomModePrizeGold);
    JsonInt(out, "BattleModePrizeGold", BattleModePrizeGold);
    // Sparse, as only played stages appear; the unlock arrays around it are written whole and are
    // read by position.
    WriteStageRecords(out, "StageRecords", StageRecords, STAGE_RECORD_COUNT);
    JsonInts(out, "EnemyUnlocks", EnemyUnlocks, ENEMY_KIND_UNLOCKS);
    WriteSnapshot(out, "QuestContinue", QuestContinue);
    JsonInt(out, "Hourglasses", Hourglasses);
    JsonInt(out, "WindowedMode", WindowedMode);
    JsonInts(out, "TalkStoryStatus", TalkStoryStatus, TALK_STORY_COUNT);
    JsonInt(out, "StoryUnlockSeconds", StoryUnlockSeconds);
    JsonInt(out, "ShopHintSeconds", ShopHintSeconds);
    JsonInts(out, "BgmHeard", BgmHeard, BGM_TRACK_COUNT);
    JsonInts(out, "BackgroundSetsSeen", BackgroundSetsSeen, BACKGROUND_SET_COUNT);
    JsonInts(out, "EndingPictureSeen", EndingPictureSeen, 2);
    WriteBestRecords(out, "QuestBestRecords", QuestBestRecords);
    WriteSnapshot(out, "SpecialQuestContinue", SpecialQuestContinue);
    JsonInts(out, "SpecialQuestContinueHp", SpecialQuestContinueHp, 2);
    WriteClearRecords(out, "SpecialQuestClearRecords", SpecialQuestClearRecords);
    WriteBestRecords(out, "SpecialQuestBestRecords", SpecialQuestBestRecords);
    JsonInts(out, "SpecialQuestUnlocks", SpecialQuestUnlocks, QUEST_COUNT);
    WriteBestScores(out, "EndlessBestScores", EndlessBestScores);
    JsonInts(out, "AltCostume", AltCostume, 2);
    JsonInts(out, "CostumeOverlayOff", CostumeOverlayOff, 2);
    // From here on come values beyond the plain saved ones: the progress rules' working state,
    // then the custom quest data.
    WriteProgressRules(out);
    WriteCustomQuest(out);
}
