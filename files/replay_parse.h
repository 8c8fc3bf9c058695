// The layout of a replay file and its reader: the bytes of a file parsed into a
// record of its own, so that nothing is taken before the whole file has passed.
#pragma once
#include <cstddef>
#include <cstdint>

#include "files/replay_file.h"
#include "files/stage_file.h"
#include "files/stage_list.h"
#include "play/replay_log.h"

constexpr char REPLAY_TAG_CURRENT[11] = "QXRP_V0100";
constexpr char REPLAY_TAG_PREVIOUS[11] = "QXRPLY0107";
constexpr size_t REPLAY_TAG_BYTES = 11;
constexpr int REPLAY_SPAWN_ENTRY_BYTES = 4;
constexpr int REPLAY_ROW_ENTRY_BYTES = 8;
constexpr int REPLAY_ITEM_ENTRY_BYTES = 2;
constexpr uint32_t REPLAY_INPUT_CAPACITY = REPLAY_LOG_TICKS;
constexpr uint32_t REPLAY_DRAW_CAPACITY = REPLAY_DRAW_LOG_ENTRIES;
constexpr int32_t REPLAY_ENDLESS_VARIANT_HIGHEST = 7;
constexpr int32_t REPLAY_START_VALUE_HIGHEST = 99;   // lives and magic at the start
// The largest file the layout allows: full logs everywhere.
constexpr size_t REPLAY_MAX_FILE_BYTES = REPLAY_LOGS_OFFSET + 2 * (REPLAY_INPUT_CAPACITY + 1) +
                                         REPLAY_SPAWN_ENTRY_BYTES * (REPLAY_DRAW_CAPACITY + 1) + 13 +
                                         REPLAY_ROW_ENTRY_BYTES * (REPLAY_DRAW_CAPACITY + 1) +
                                         REPLAY_ITEM_ENTRY_BYTES * (REPLAY_DRAW_CAPACITY + 1);

// Everything one replay file holds, parsed before any of it is taken.
struct ReplayFileRecord {
    uint8_t oldFormat;
    uint8_t version;
    StageData stage;
    uint8_t difficulty;
    uint8_t gameSpeed;
    uint8_t equipment[2][EQUIPMENT_SET_BYTES];
    uint8_t nightmare;
    uint8_t playerCount;
    int32_t startLives[2];
    int32_t startMagic[2];
    uint8_t survivalActive;
    uint8_t questFlowActive;
    uint8_t battleActive;
    uint8_t combatRules;
    int32_t startHp[2];
    int32_t length;
    int32_t spawnCount;
    uint8_t rareEnemyFlags[128];
    uint8_t rareGeneratorFlags[16];
    int32_t battleStage;
    uint8_t battleRule;
    int32_t battleLifePercent;
    uint8_t infiniteMagic;
    uint8_t battleEnemyLevel;
    uint8_t battleSpikeDamage;
    uint8_t battleHearts;
    uint8_t input[2][REPLAY_LOG_TICKS];
    uint8_t spawnLog[REPLAY_DRAW_LOG_ENTRIES][REPLAY_SPAWN_ENTRY_BYTES];
    uint8_t endlessActive;
    int32_t endlessVariant;
    int32_t rowCount;
    int32_t itemCount;
    uint8_t rowLog[REPLAY_DRAW_LOG_ENTRIES][REPLAY_ROW_ENTRY_BYTES];
    uint8_t itemLog[REPLAY_DRAW_LOG_ENTRIES][REPLAY_ITEM_ENTRY_BYTES];
};

// True when the file is a whole replay whose counts fit the logs; an untagged file
// (the oldest layout) keeps untaggedVersion, since it names none.
bool ParseReplayImage(const uint8_t* data, size_t size, uint8_t untaggedVersion, ReplayFileRecord* r);
