// The replay file's reader: bounded reads over the whole file in memory.
#include "files/replay_parse.h"

#include <cstring>

namespace {

struct ReplayReader {
    const uint8_t* data;
    size_t size;
    size_t at;
    bool ok;

    const uint8_t* Take(size_t n)
    {
        if (!ok || size - at < n) {
            ok = false;
            return nullptr;
        }
        const uint8_t* p = data + at;
        at += n;
        return p;
    }
    void Bytes(void* out, size_t n)
    {
        if (const uint8_t* p = Take(n)) std::memcpy(out, p, n);
    }
    uint8_t U8()
    {
        const uint8_t* p = Take(1);
        return p ? p[0] : 0;
    }
    int32_t I32()
    {
        const uint8_t* p = Take(4);
        if (!p) return 0;
        return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                    static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
    }
    // Entries 0 .. count of a log; the one at the capacity has no place and is dropped.
    void Log(uint8_t* out, uint32_t count, uint32_t capacity, size_t entryBytes)
    {
        for (uint32_t i = 0; i <= count && ok; ++i) {
            const uint8_t* p = Take(entryBytes);
            if (p && i < capacity) std::memcpy(out + static_cast<size_t>(i) * entryBytes, p, entryBytes);
        }
    }
};

// Values no recording can hold are refused with the file: each mode flag is
// 0 or 1 and at most one mode runs, the endless tower and the battle stage
// name an entry, and the start values are ones a player can have. (The
// settings that every mode reads take their start values on load instead.)
bool ReplayValuesInRange(const ReplayFileRecord& r)
{
    const uint8_t flags[] = {r.survivalActive, r.questFlowActive, r.battleActive, r.combatRules, r.endlessActive};
    for (uint8_t f : flags)
        if (f > 1) return false;
    if (r.survivalActive + r.questFlowActive + r.battleActive + r.endlessActive > 1) return false;
    if (r.endlessVariant < 0 || r.endlessVariant > REPLAY_ENDLESS_VARIANT_HIGHEST) return false;
    if (r.battleStage < 0 || r.battleStage > STAGE_LIST_SIZE) return false;   // the random entry follows the list
    for (int p = 0; p < 2; ++p) {
        if (r.startLives[p] < 0 || r.startLives[p] > REPLAY_START_VALUE_HIGHEST) return false;
        if (r.startMagic[p] < 0 || r.startMagic[p] > REPLAY_START_VALUE_HIGHEST) return false;
        if (r.startHp[p] < 0) return false;
    }
    return true;
}

}  // namespace

bool ParseReplayImage(const uint8_t* data, size_t size, uint8_t untaggedVersion, ReplayFileRecord* r)
{
    ReplayReader in{data, size, 0, true};
    if (size < SIGNATURE_BYTES) return false;
    if (std::memcmp(data, REPLAY_SIGNATURE, std::strlen(REPLAY_SIGNATURE) + 1) != 0) return false;
    in.at = SIGNATURE_BYTES;
    const uint8_t* tag = in.Take(REPLAY_TAG_BYTES);
    if (!tag) return false;
    r->oldFormat = 0;
    r->version = untaggedVersion;
    if (std::memcmp(tag, REPLAY_TAG_CURRENT, REPLAY_TAG_BYTES) == 0) {
        r->version = 104;
    } else if (std::memcmp(tag, REPLAY_TAG_PREVIOUS, REPLAY_TAG_BYTES) == 0) {
        r->version = 0;
    } else {
        in.at = SIGNATURE_BYTES;   // no tag: the stage follows the signature
        r->oldFormat = 1;
    }
    const uint8_t* stage = in.Take(STAGE_DATA_BYTES);
    if (!stage) return false;
    DecodeStageData(stage, &r->stage);
    r->difficulty = in.U8();
    r->gameSpeed = in.U8();
    in.Bytes(r->equipment, sizeof r->equipment);
    r->nightmare = in.U8();
    r->playerCount = in.U8();
    for (int32_t& v : r->startLives) v = in.I32();
    for (int32_t& v : r->startMagic) v = in.I32();
    r->survivalActive = in.U8();
    r->questFlowActive = in.U8();
    r->battleActive = in.U8();
    r->combatRules = in.U8();
    for (int32_t& v : r->startHp) v = in.I32();
    r->length = in.I32();
    r->spawnCount = in.I32();
    if (!in.ok) return false;
    // Counts are compared unsigned, so a negative one is refused too.
    const uint32_t n = static_cast<uint32_t>(r->length), m = static_cast<uint32_t>(r->spawnCount);
    if (n > REPLAY_INPUT_CAPACITY || m > REPLAY_DRAW_CAPACITY) return false;
    in.Bytes(r->rareEnemyFlags, sizeof r->rareEnemyFlags);
    in.Bytes(r->rareGeneratorFlags, sizeof r->rareGeneratorFlags);
    r->battleStage = in.I32();
    r->battleRule = in.U8();
    r->battleLifePercent = in.I32();
    r->infiniteMagic = in.U8();
    r->battleEnemyLevel = in.U8();
    r->battleSpikeDamage = in.U8();
    r->battleHearts = in.U8();
    std::memset(r->input, 0, sizeof r->input);
    for (uint32_t i = 0; i <= n && in.ok; ++i) {
        const uint8_t* pair = in.Take(2);
        if (pair && i < REPLAY_INPUT_CAPACITY) {
            r->input[0][i] = pair[0];
            r->input[1][i] = pair[1];
        }
    }
    std::memset(r->spawnLog, 0, sizeof r->spawnLog);
    in.Log(&r->spawnLog[0][0], m, REPLAY_DRAW_CAPACITY, REPLAY_SPAWN_ENTRY_BYTES);
    r->endlessActive = 0;
    r->endlessVariant = 0;
    r->rowCount = 0;
    r->itemCount = 0;
    std::memset(r->rowLog, 0, sizeof r->rowLog);
    std::memset(r->itemLog, 0, sizeof r->itemLog);
    if (r->oldFormat == 0) {
        r->endlessActive = in.U8();
        r->endlessVariant = in.I32();
        r->rowCount = in.I32();
        r->itemCount = in.I32();
        if (!in.ok) return false;
        const uint32_t k = static_cast<uint32_t>(r->rowCount), j = static_cast<uint32_t>(r->itemCount);
        if (k > REPLAY_DRAW_CAPACITY || j > REPLAY_DRAW_CAPACITY) return false;
        in.Log(&r->rowLog[0][0], k, REPLAY_DRAW_CAPACITY, REPLAY_ROW_ENTRY_BYTES);
        in.Log(&r->itemLog[0][0], j, REPLAY_DRAW_CAPACITY, REPLAY_ITEM_ENTRY_BYTES);
    }
    return in.ok && ReplayValuesInRange(*r);
}
