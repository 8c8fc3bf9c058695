// The save file and the control file.
//
// Save file, current layout: the 11-byte tag "QXSAVE0107" with its NUL, then
// fields 1-34, each the little-endian memory image of its global (the table
// below, in file order). Two older layouts are still read: "QXSAVE0104"
// (fields 1-26) and the untagged first release (fields 1-22, 14 unused bytes,
// then 26, 27, 28, 29, 30 and 25). A file is read whole into memory first and
// taken only when its tag and its length name one layout; anything else is
// left alone on disk and the new-game values stay. Values that select a table
// row or a mode are brought back into range once the file is taken.
#include "files/save_file.h"

#include <bit>
#include <cstdio>
#include <cstring>

#include "files/progress_counters.h"
#include "files/stage_file.h"
#include "platform/kit.h"
#include "play/field.h"
#include "progress/saved_state.h"
#include "shell/frame_loop.h"
#include "shell/input.h"
#include "shell/sound.h"

static_assert(std::endian::native == std::endian::little,
              "the save file holds the globals' little-endian memory images");

namespace {

const char SAVE_FILE_NAME[] = "QX_SaveData.sav";
const char CONTROL_FILE_NAME[] = "QX_ControlData.sav";
const char TAG_CURRENT[SAVE_TAG_BYTES] = "QXSAVE0107";
const char TAG_0104[SAVE_TAG_BYTES] = "QXSAVE0104";

// One global (or, for fields 12 and 18, one of the two globals) of a field.
struct SavePiece {
    int field;
    void* data;
    size_t size;
};

constexpr SavePiece SavePieces[] = {
    {1, &LaunchCount, sizeof LaunchCount},
    {2, PlayClock, sizeof PlayClock},
    {3, &Gold, sizeof Gold},
    {4, ItemStates, sizeof ItemStates},
    {5, &Difficulty, sizeof Difficulty},
    {6, &GameSpeed, sizeof GameSpeed},
    {7, PlayerEquipment, sizeof PlayerEquipment},
    {8, &NightmareMode, sizeof NightmareMode},
    {9, SurvivalBestScores, sizeof SurvivalBestScores},
    {10, QuestClearRecords, sizeof QuestClearRecords},
    {11, QuestUnlocks, sizeof QuestUnlocks},
    {12, &SimpleBestGold, sizeof SimpleBestGold},
    {12, &RareMonstersSeen, sizeof RareMonstersSeen},
    {13, &CustomModePrizeGold, sizeof CustomModePrizeGold},
    {14, &BattleModePrizeGold, sizeof BattleModePrizeGold},
    {15, StageRecords, sizeof StageRecords},
    {16, EnemyUnlocks, sizeof EnemyUnlocks},
    {17, &QuestContinue, sizeof QuestContinue},
    {18, &Hourglasses, sizeof Hourglasses},
    {18, &Sand, sizeof Sand},
    {19, &WindowedMode, sizeof WindowedMode},
    {20, TalkStoryStatus, sizeof TalkStoryStatus},
    {21, &StoryUnlockSeconds, sizeof StoryUnlockSeconds},
    {22, &ShopHintSeconds, sizeof ShopHintSeconds},
    {23, BgmHeard, sizeof BgmHeard},
    {24, BackgroundSetsSeen, sizeof BackgroundSetsSeen},
    {25, EndingPictureSeen, sizeof EndingPictureSeen},
    {26, QuestBestRecords, sizeof QuestBestRecords},
    {27, &SpecialQuestContinue, sizeof SpecialQuestContinue},
    {28, SpecialQuestContinueHp, sizeof SpecialQuestContinueHp},
    {29, SpecialQuestClearRecords, sizeof SpecialQuestClearRecords},
    {30, SpecialQuestBestRecords, sizeof SpecialQuestBestRecords},
    {31, SpecialQuestUnlocks, sizeof SpecialQuestUnlocks},
    {32, EndlessBestScores, sizeof EndlessBestScores},
    {33, AltCostume, sizeof AltCostume},
    {34, CostumeOverlayOff, sizeof CostumeOverlayOff},
};

constexpr size_t FieldSize(int field) {
    size_t size = 0;
    for (const SavePiece& piece : SavePieces)
        if (piece.field == field) size += piece.size;
    return size;
}

constexpr size_t FieldOffset(int field) {
    size_t offset = SAVE_TAG_BYTES;
    for (const SavePiece& piece : SavePieces)
        if (piece.field < field) offset += piece.size;
    return offset;
}

// The offsets of the current layout, field by field.
static_assert(FieldOffset(1) == 11 && FieldOffset(2) == 15 && FieldOffset(3) == 18);
static_assert(FieldOffset(4) == 22 && FieldOffset(5) == 526 && FieldOffset(6) == 527);
static_assert(FieldOffset(7) == 528 && FieldOffset(8) == 542 && FieldOffset(9) == 543);
static_assert(FieldOffset(10) == 607 && FieldOffset(11) == 643 && FieldOffset(12) == 652);
static_assert(FieldOffset(13) == 660 && FieldOffset(14) == 664 && FieldOffset(15) == 668);
static_assert(FieldOffset(16) == 24220 && FieldOffset(17) == 24274 && FieldOffset(18) == 24338);
static_assert(FieldOffset(19) == 24346 && FieldOffset(20) == 24347 && FieldOffset(21) == 24367);
static_assert(FieldOffset(22) == 24371 && FieldOffset(23) == 24375 && FieldOffset(24) == 24387);
static_assert(FieldOffset(25) == 24391 && FieldOffset(26) == 24393 && FieldOffset(27) == 24537);
static_assert(FieldOffset(28) == 24601 && FieldOffset(29) == 24609 && FieldOffset(30) == 24645);
static_assert(FieldOffset(31) == 24789 && FieldOffset(32) == 24798 && FieldOffset(33) == 24862);
static_assert(FieldOffset(34) == 24864 && FieldOffset(35) == SAVE_FILE_BYTES);
static_assert(FieldOffset(27) == SAVE_FILE_0104_BYTES);

// Field orders of the layouts; 0 stands for the 14 bytes the first release left unused.
constexpr int UNUSED_BLOCK = 0;
constexpr size_t UNUSED_BLOCK_BYTES = 14;
constexpr int FIELDS_CURRENT[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                  13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                                  25, 26, 27, 28, 29, 30, 31, 32, 33, 34};
constexpr int FIELDS_0104[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                               14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26};
constexpr int FIELDS_UNTAGGED[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10,           11,
                                   12, 13, 14, 15, 16, 17, 18, 19, 20, 21,           22,
                                   UNUSED_BLOCK, 26, 27, 28, 29, 30, 25};

template <size_t N>
constexpr size_t LayoutBytes(const int (&fields)[N], size_t start) {
    size_t size = start;
    for (int field : fields) size += field == UNUSED_BLOCK ? UNUSED_BLOCK_BYTES : FieldSize(field);
    return size;
}
static_assert(LayoutBytes(FIELDS_CURRENT, SAVE_TAG_BYTES) == SAVE_FILE_BYTES);
static_assert(LayoutBytes(FIELDS_0104, SAVE_TAG_BYTES) == SAVE_FILE_0104_BYTES);
static_assert(LayoutBytes(FIELDS_UNTAGGED, 0) == SAVE_FILE_UNTAGGED_BYTES);

// Kept off the stack; one byte more than the longest layout tells a longer file.
uint8_t SaveImage[SAVE_FILE_BYTES + 1];

// Copies a field's globals into the image, or the image into them; returns the
// bytes the field covers.
size_t StoreField(int field, uint8_t* image) {
    size_t done = 0;
    for (const SavePiece& piece : SavePieces) {
        if (piece.field != field) continue;
        std::memcpy(image + done, piece.data, piece.size);
        done += piece.size;
    }
    return done;
}

size_t TakeField(int field, const uint8_t* image) {
    size_t done = 0;
    for (const SavePiece& piece : SavePieces) {
        if (piece.field != field) continue;
        std::memcpy(piece.data, image + done, piece.size);
        done += piece.size;
    }
    return done;
}

template <size_t N>
void TakeFields(const int (&fields)[N], const uint8_t* image) {
    size_t at = 0;
    for (int field : fields) at += field == UNUSED_BLOCK ? UNUSED_BLOCK_BYTES : TakeField(field, image + at);
}

// Stages of a quest and of a special quest alike: four in the first, six in the others.
int32_t QuestStageCount(int32_t quest) {
    if (quest < 0 || quest >= QUEST_COUNT) return 0;
    return quest == 0 ? 4 : 6;
}

bool BuildProgramPath(char* path, size_t size, const char* name) {
    int length = std::snprintf(path, size, "%s\\%s", ProgramDirectory, name);
    return length > 0 && static_cast<size_t>(length) < size;
}

size_t ReadWholeSaveFile(const char* path, bool* opened) {
    *opened = false;
    int handle = OpenDataFile(path);
    if (handle == 0) return 0;
    *opened = true;
    size_t total = 0;
    while (total < sizeof SaveImage) {
        size_t got = ReadDataFile(SaveImage + total, sizeof SaveImage - total, handle);
        if (got == 0) break;
        total += got;
    }
    CloseDataFile(handle);
    return total;
}


// ---- Keeping loaded values in range ---------------------------------------------------

template <typename T>
void KeepSetting(T& value, int max, T newGame) {
    if (value < 0 || value > max) value = newGame;
}

template <typename T>
void KeepBetween(T& value, int64_t low, int64_t high) {
    if (value < low) value = static_cast<T>(low);
    if (value > high) value = static_cast<T>(high);
}

bool IsEquipmentByteValid(uint8_t value, int count) {
    return value == EQUIPMENT_NONE || value < count;
}

bool IsEquipmentValid(const EquipmentSet& set) {
    if (!IsEquipmentByteValid(set.colour, EQUIPMENT_COLOUR_COUNT)) return false;
    for (uint8_t skill : set.skills)
        if (!IsEquipmentByteValid(skill, EQUIPMENT_SKILL_COUNT)) return false;
    if (!IsEquipmentByteValid(set.accessory, EQUIPMENT_ACCESSORY_COUNT)) return false;
    return set.character < EQUIPMENT_CHARACTER_COUNT;
}

// Each byte outside its table takes its new-game value.
void KeepEquipment(EquipmentSet& set) {
    if (!IsEquipmentByteValid(set.colour, EQUIPMENT_COLOUR_COUNT)) set.colour = NEW_GAME_EQUIPMENT.colour;
    for (int slot = 0; slot < SKILL_SLOT_COUNT; slot++) {
        if (!IsEquipmentByteValid(set.skills[slot], EQUIPMENT_SKILL_COUNT))
            set.skills[slot] = NEW_GAME_EQUIPMENT.skills[slot];
    }
    if (!IsEquipmentByteValid(set.accessory, EQUIPMENT_ACCESSORY_COUNT))
        set.accessory = NEW_GAME_EQUIPMENT.accessory;
    if (set.character >= EQUIPMENT_CHARACTER_COUNT) set.character = NEW_GAME_EQUIPMENT.character;
}

// A snapshot that names no quest stage, setting or equipment of the tables cannot
// be continued from: it goes back to "no snapshot".
void KeepSnapshot(ContinueSnapshot& snapshot) {
    if (snapshot.valid == 0) return;
    bool whole = snapshot.valid == 1 && snapshot.quest < QUEST_COUNT &&
                 snapshot.stage < QuestStageCount(snapshot.quest) && snapshot.difficulty <= 2 &&
                 snapshot.gameSpeed <= 3 && snapshot.nightmare <= 1 &&
                 (snapshot.playerCount == 1 || snapshot.playerCount == 2) &&
                 IsEquipmentValid(snapshot.equipment[0]) && IsEquipmentValid(snapshot.equipment[1]);
    if (!whole) snapshot = ContinueSnapshot{};
}

void KeepQuestUnlocks(int8_t (&states)[QUEST_COUNT], const int8_t (&newGame)[QUEST_COUNT]) {
    for (int q = 0; q < QUEST_COUNT; q++) {
        if (states[q] < QUEST_STATE_LOCKED || states[q] > QUEST_STATE_ANNOUNCED) states[q] = newGame[q];
    }
}

void KeepRanks(QuestClearRecord (&records)[2][QUEST_COUNT]) {
    for (auto& row : records)
        for (QuestClearRecord& record : row)
            if (record.bestRank >= CLEAR_RANK_COUNT) record.bestRank = 0;
}

void KeepLoadedValuesInRange() {
    KeepSetting<uint8_t>(Difficulty, 2, 0);
    KeepSetting<uint8_t>(GameSpeed, 3, 1);
    KeepSetting<uint8_t>(NightmareMode, 1, 0);
    KeepSetting<uint8_t>(WindowedMode, 1, 0);
    KeepEquipment(PlayerEquipment[0]);
    KeepEquipment(PlayerEquipment[1]);
    KeepBetween(Gold, 0, GOLD_MAX);
    KeepBetween(Hourglasses, 0, HOURGLASS_MAX);
    KeepBetween(StoryUnlockSeconds, 0, 300);
    KeepBetween(ShopHintSeconds, 0, 1799);
    KeepBetween(PlayClock[0], 0, 59);
    KeepBetween(PlayClock[1], 0, 59);
    KeepQuestUnlocks(QuestUnlocks, NEW_GAME_QUEST_UNLOCKS);
    KeepQuestUnlocks(SpecialQuestUnlocks, NEW_GAME_SPECIAL_QUEST_UNLOCKS);
    for (int story = 0; story < TALK_STORY_COUNT; story++) {
        int8_t state = TalkStoryStatus[story];
        if (state != STORY_LOCKED && state != STORY_NEW && state != STORY_READ)
            TalkStoryStatus[story] = NEW_GAME_TALK_STORY_STATUS[story];
    }
    KeepRanks(QuestClearRecords);
    KeepRanks(SpecialQuestClearRecords);
    KeepSnapshot(QuestContinue);
    KeepSnapshot(SpecialQuestContinue);
}

}  // namespace

void KeepEquipmentInRange(EquipmentSet& set) { KeepEquipment(set); }

void SaveGameData() {
    char path[PROGRAM_DIRECTORY_SIZE + 32];
    if (!BuildProgramPath(path, sizeof path, SAVE_FILE_NAME)) return;
    std::memcpy(SaveImage, TAG_CURRENT, SAVE_TAG_BYTES);
    size_t at = SAVE_TAG_BYTES;
    for (int field : FIELDS_CURRENT) at += StoreField(field, SaveImage + at);
    WriteWholeFile(path, SaveImage, at);
}

SaveLayout ReadSaveImage(const uint8_t* image, size_t size) {
    SaveLayout layout = SAVE_LAYOUT_REFUSED;
    if (size >= SAVE_TAG_BYTES && std::memcmp(image, TAG_CURRENT, SAVE_TAG_BYTES) == 0) {
        if (size == SAVE_FILE_BYTES) layout = SAVE_LAYOUT_CURRENT;
    } else if (size >= SAVE_TAG_BYTES && std::memcmp(image, TAG_0104, SAVE_TAG_BYTES) == 0) {
        if (size == SAVE_FILE_0104_BYTES) layout = SAVE_LAYOUT_0104;
    } else if (size == SAVE_FILE_UNTAGGED_BYTES) {
        layout = SAVE_LAYOUT_UNTAGGED;
    }
    switch (layout) {
    case SAVE_LAYOUT_CURRENT:
        TakeFields(FIELDS_CURRENT, image + SAVE_TAG_BYTES);
        break;
    case SAVE_LAYOUT_0104:
        TakeFields(FIELDS_0104, image + SAVE_TAG_BYTES);
        break;
    case SAVE_LAYOUT_UNTAGGED:
        TakeFields(FIELDS_UNTAGGED, image);
        break;
    default:
        return SAVE_LAYOUT_REFUSED;
    }
    if (layout != SAVE_LAYOUT_CURRENT) {
        // Items that the older releases counted differently start again unowned.
        ItemStates[CATEGORY_ACCESSORY][16].owned = 0;
        ItemStates[CATEGORY_ACCESSORY][17].owned = 0;
        ItemStates[CATEGORY_SPECIAL][9].owned = 0;
    }
    KeepLoadedValuesInRange();
    return layout;
}

void LoadGameData() {
    char path[PROGRAM_DIRECTORY_SIZE + 32];
    if (!BuildProgramPath(path, sizeof path, SAVE_FILE_NAME)) return;
    bool opened = false;
    size_t size = ReadWholeSaveFile(path, &opened);
    if (!opened) return;
    ReadSaveImage(SaveImage, size);
}

void SaveControlData() {
    char path[PROGRAM_DIRECTORY_SIZE + 32];
    if (!BuildProgramPath(path, sizeof path, CONTROL_FILE_NAME)) return;
    uint8_t image[CONTROL_FILE_BYTES];
    static_assert(sizeof KeyboardBindings + sizeof PadBindings == CONTROL_FILE_BYTES);
    std::memcpy(image, KeyboardBindings, sizeof KeyboardBindings);
    std::memcpy(image + sizeof KeyboardBindings, PadBindings, sizeof PadBindings);
    WriteWholeFile(path, image, sizeof image);
}

// The control file holds both players' keys (72 bytes), then their pad masks (72
// bytes). A block is taken only when read whole; codes stay as stored, since every
// read of a key code treats codes outside 0..255 as a key that is up.
void ReadControlFile() {
    char path[PROGRAM_DIRECTORY_SIZE + 32];
    if (!BuildProgramPath(path, sizeof path, CONTROL_FILE_NAME)) return;
    int handle = OpenDataFile(path);
    if (handle == 0) return;
    int32_t keys[2][BINDING_SLOT_COUNT];
    int32_t pads[2][BINDING_SLOT_COUNT];
    static_assert(sizeof(keys) == 72 && sizeof(pads) == 72);
    if (ReadDataFile(keys, sizeof(keys), handle) == sizeof(keys)) {
        memcpy(KeyboardBindings, keys, sizeof(keys));
        if (ReadDataFile(pads, sizeof(pads), handle) == sizeof(pads))
            memcpy(PadBindings, pads, sizeof(pads));
    }
    CloseDataFile(handle);
}
