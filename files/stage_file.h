// Stage files (".qxsd"), the signature area every written file starts with,
// and the play-record file (".csav") kept beside a custom stage.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int STAGE_COLUMNS = 20;
constexpr int STAGE_ROWS = 14;
constexpr int STAGE_CELLS = STAGE_COLUMNS * STAGE_ROWS;
constexpr int STAGE_ENEMY_SLOTS = 128;
constexpr int STAGE_ITEM_SLOTS = 128;
constexpr int STAGE_GENERATOR_SLOTS = 16;
constexpr int STAGE_BACKGROUND_OBJECT_SLOTS = 128;

// Byte sizes of the seven blocks as stored, and of the whole file.
constexpr size_t STAGE_HEADER_BYTES = 96;
constexpr size_t STAGE_LAYER_BYTES = 280;
constexpr size_t STAGE_ENEMY_BYTES = 1024;
constexpr size_t STAGE_ITEM_BYTES = 640;
constexpr size_t STAGE_GENERATOR_BYTES = 176;
constexpr size_t STAGE_BACKGROUND_OBJECT_BYTES = 640;
constexpr size_t STAGE_DATA_BYTES = 3136;
constexpr size_t SIGNATURE_BYTES = 32;
constexpr size_t STAGE_FILE_BYTES = SIGNATURE_BYTES + STAGE_DATA_BYTES;   // 3,168
constexpr size_t STAGE_RECORD_BYTES = 92;
constexpr size_t STAGE_RECORD_FILE_BYTES = SIGNATURE_BYTES + STAGE_RECORD_BYTES;   // 124

constexpr int STAGE_NAME_BYTES = 34;
constexpr int STAGE_PATH_BYTES = 520;

enum ExcellentCondition : uint8_t {
    EXCELLENT_LIFE = 1,
    EXCELLENT_MAGIC = 2,
    EXCELLENT_TIME = 4,
    EXCELLENT_MEDAL = 8,
    EXCELLENT_NIGHTMARE = 0x10,
};

enum StageRestriction : uint8_t {
    RESTRICT_NO_JUMP = 1,
    RESTRICT_NO_BLOCK = 2,
    RESTRICT_NO_SKILL = 4,
    RESTRICT_NO_ATTACK = 8,
};

constexpr uint8_t FORCED_SKILL_FREE = 254;   // the player keeps the own skill
constexpr uint8_t FORCED_SKILL_NONE = 255;   // the slot is emptied

// Block 1. Text fields are Shift-JIS and may fill their field without a NUL.
struct StageHeader {
    char name[STAGE_NAME_BYTES];
    char author[STAGE_NAME_BYTES];
    uint8_t backgroundSet;         // 0-3
    uint8_t bgm;                   // BgmTrack 0-11
    uint8_t startX[2];             // 0-19, players 1 and 2
    uint8_t startY[2];             // 0-13
    uint8_t reserved1[2];
    int32_t targetTime;            // seconds
    uint8_t excellentConditions;   // ExcellentCondition bits
    uint8_t bombRegrowth;
    uint8_t hideBossLife;
    uint8_t restrictions;          // StageRestriction bits
    uint8_t forcedSkills[4];
    int32_t reward;
    uint8_t combatRules;           // 1 combat rules, anything else classic
    uint8_t reserved2[3];
};

// Blocks 2 and 3: one byte per cell, index = row * 20 + column.
struct StageLayer {
    uint8_t cells[STAGE_CELLS];
};

// A placement slot counts only when its used byte is exactly 1.
struct EnemyPlacement {
    uint8_t used;
    uint8_t column;
    uint8_t row;
    uint8_t kind;
    uint8_t direction;
    uint8_t minDifficulty;
    uint8_t invincible;
    uint8_t target;
};

struct ItemPlacement {
    uint8_t used;
    uint8_t column;
    uint8_t row;
    uint8_t kind;
    uint8_t hidden;
};

struct GeneratorPlacement {
    uint8_t used;
    uint8_t column;
    uint8_t row;
    uint8_t look;
    uint8_t minDifficulty;
    uint8_t invincible;
    uint8_t enemyKind;
    uint8_t enemyDirection;
    uint8_t intervalCode;
    uint8_t lifetimeCode;
    uint8_t enemyInvincible;
};

struct BackgroundObjectPlacement {
    uint8_t used;
    uint8_t column;
    uint8_t row;
    uint8_t kind;
    uint8_t opacity;
};

// The seven blocks of one stage, in file order.
struct StageData {
    StageHeader header;
    StageLayer blockLayer;
    StageLayer backgroundLayer;
    EnemyPlacement enemies[STAGE_ENEMY_SLOTS];
    ItemPlacement items[STAGE_ITEM_SLOTS];
    GeneratorPlacement generators[STAGE_GENERATOR_SLOTS];
    BackgroundObjectPlacement backgroundObjects[STAGE_BACKGROUND_OBJECT_SLOTS];
};

// Play record of one stage: six slots, slot = 3 * (PlayerCount - 1) + Difficulty.
struct StageRecord {
    uint8_t played;
    uint8_t cleared[6];
    uint8_t reserved;
    int32_t playCount[6];
    int32_t bestTime[6];           // seconds; -1 or 0: none
    uint8_t lifeAward[6];
    uint8_t magicAward[6];
    uint8_t medalAward[6];
    uint8_t timeAward[6];
    uint8_t excellentAward[6];
    uint8_t nightmareAward[6];
};

enum FileResult : int {
    FILE_OK = 0,
    FILE_CANNOT_OPEN = 1,
    FILE_CANNOT_CREATE = 2,
    FILE_BAD_SIGNATURE = 3,
};

enum StageFileKind : int {
    STAGE_FILE_CUSTOM = 0,
    STAGE_FILE_OFFICIAL = 1,
    STAGE_FILE_EITHER = 2,
};

// The signature texts; each is compared and written with its NUL.
extern const char CUSTOM_STAGE_SIGNATURE[];     // "Merrowbright_CustomStageData"
extern const char OFFICIAL_STAGE_SIGNATURE[];   // "Merrowbright_OfficialStageData"
extern const char STAGE_PLAY_SIGNATURE[];       // "Merrowbright_StagePlayData"
extern const char CUSTOM_QUEST_SIGNATURE[];     // "Merrowbright_CustomQuestData"
extern const char REPLAY_SIGNATURE[];           // "Merrowbright_ReplayData"

// The one signature buffer of every reader and writer. The bytes after the
// terminator go out with the next written file as they stand.
extern uint8_t FileSignature[SIGNATURE_BYTES];

// The stage being played or edited, block by block.
extern StageHeader CurrentStageHeader;
extern StageLayer StageBlockLayer;
extern StageLayer StageBackgroundLayer;
extern EnemyPlacement StageEnemies[STAGE_ENEMY_SLOTS];
extern ItemPlacement StageItems[STAGE_ITEM_SLOTS];
extern GeneratorPlacement StageGenerators[STAGE_GENERATOR_SLOTS];
extern BackgroundObjectPlacement StageBackgroundObjects[STAGE_BACKGROUND_OBJECT_SLOTS];
extern char CurrentStagePath[STAGE_PATH_BYTES];
extern StageRecord CurrentStageRecord;

FileResult LoadStageFile(const char* path, StageFileKind kind, bool full);
FileResult SaveStageFile(const char* path);
FileResult LoadStageRecordFile(const char* stagePath);
FileResult SaveStageRecordFile(const char* stagePath);

// The values of a new, empty stage.
void ResetStageData(StageData* stage);
// The current stage's seven blocks as one record, and back.
void CopyCurrentStage(StageData* out);
void SetCurrentStage(const StageData& stage);

// The stored byte image of the seven blocks (3,136 bytes), as stage, quest and
// replay files hold it; decoding keeps every byte, reserved ones included.
void EncodeStageData(const StageData& stage, uint8_t out[STAGE_DATA_BYTES]);
void DecodeStageData(const uint8_t in[STAGE_DATA_BYTES], StageData* stage);
void EncodeStageRecord(const StageRecord& record, uint8_t out[STAGE_RECORD_BYTES]);
void DecodeStageRecord(const uint8_t in[STAGE_RECORD_BYTES], StageRecord* record);

// Reads up to size bytes of an open data file; the count actually read.
size_t ReadAll(int handle, uint8_t* buffer, size_t size);
// Writes the whole image through the safe writer (a temporary file, then the
// rename); false leaves the old file as it was.
bool WriteWholeFile(const char* path, const void* data, size_t size);

// True when the signature buffer starts with text and its NUL.
bool SignatureMatches(const char* text);
// Puts text and its NUL at the head of the signature buffer; the tail stays.
void PutSignature(const char* text);

// A fixed text field as a bounded string: copies at most fieldBytes bytes,
// ending at the first NUL or at the field's end, and always terminates out.
void CopyFieldText(char* out, size_t outBytes, const char* field, size_t fieldBytes);

// The record file beside a stage: the path's last five characters become
// ".csav". False when the path is too short, too long, or would name itself.
bool MakeStageRecordPath(const char* stagePath, char* out, size_t outBytes);
