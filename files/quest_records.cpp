// The record file beside a custom quest: its bests by player count and its
// continue snapshot. It carries the stage record's signature and name, so a
// stage and a quest of the same name share one file.
#include "files/quest_file.h"

#include <cstring>

#include "frontend/stage_select.h"   // CustomQuestListCursor
#include "platform/kit.h"

namespace {

constexpr size_t RECORD_BODY_BYTES = QUEST_RECORD_BYTES - SIGNATURE_BYTES;   // 88
constexpr size_t BESTS_AT = 0;
constexpr size_t CONTINUE_AT = 16;
constexpr size_t CONTINUE_HP_AT = CONTINUE_AT + sizeof(ContinueSnapshot);
static_assert(CONTINUE_HP_AT + 8 == RECORD_BODY_BYTES);

void PutI16(uint8_t* at, int16_t value) {
    uint16_t u = static_cast<uint16_t>(value);
    at[0] = static_cast<uint8_t>(u);
    at[1] = static_cast<uint8_t>(u >> 8);
}

int16_t GetI16(const uint8_t* at) { return static_cast<int16_t>(at[0] | (at[1] << 8)); }

void PutI32(uint8_t* at, int32_t value) {
    uint32_t u = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(u >> (8 * i));
}

int32_t GetI32(const uint8_t* at) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(at[i]) << (8 * i);
    return static_cast<int32_t>(u);
}

void EncodeRecord(uint8_t out[RECORD_BODY_BYTES]) {
    for (int slot = 0; slot < 2; ++slot) {
        const CustomQuestBest& b = CustomQuestBests[slot];
        uint8_t* at = out + BESTS_AT + 8 * slot;
        at[0] = b.cleared;
        at[1] = b.lastRank;
        PutI16(at + 2, b.time);
        PutI16(at + 4, b.medals);
        PutI16(at + 6, b.damage);
    }
    // The snapshot is stored as the save file stores its own (a fixed 64-byte layout).
    std::memcpy(out + CONTINUE_AT, &CustomQuestContinue, sizeof CustomQuestContinue);
    PutI32(out + CONTINUE_HP_AT, CustomQuestContinueHp[0]);
    PutI32(out + CONTINUE_HP_AT + 4, CustomQuestContinueHp[1]);
}

void DecodeRecord(const uint8_t in[RECORD_BODY_BYTES]) {
    for (int slot = 0; slot < 2; ++slot) {
        CustomQuestBest& b = CustomQuestBests[slot];
        const uint8_t* at = in + BESTS_AT + 8 * slot;
        b.cleared = at[0];
        b.lastRank = at[1];
        b.time = GetI16(at + 2);
        b.medals = GetI16(at + 4);
        b.damage = GetI16(at + 6);
    }
    std::memcpy(&CustomQuestContinue, in + CONTINUE_AT, sizeof CustomQuestContinue);
    CustomQuestContinueHp[0] = GetI32(in + CONTINUE_HP_AT);
    CustomQuestContinueHp[1] = GetI32(in + CONTINUE_HP_AT + 4);
}


}  // namespace

void ResetCustomQuestBests() {
    for (CustomQuestBest& b : CustomQuestBests) b = {0, 0, -1, -1, -1};
}

FileResult LoadQuestRecordFile(const char* questPath) {
    char recordPath[STAGE_PATH_BYTES];
    if (!MakeStageRecordPath(questPath, recordPath, sizeof recordPath)) return FILE_CANNOT_OPEN;
    int handle = OpenDataFile(recordPath);
    if (handle == 0) return FILE_CANNOT_OPEN;
    uint8_t image[QUEST_RECORD_BYTES];
    size_t got = ReadAll(handle, image, sizeof image);
    CloseDataFile(handle);
    // A file too short for its signature, or another kind of file, changes nothing.
    if (got < SIGNATURE_BYTES || std::memcmp(image, STAGE_PLAY_SIGNATURE, std::strlen(STAGE_PLAY_SIGNATURE) + 1) != 0)
        return FILE_BAD_SIGNATURE;
    std::memcpy(FileSignature, image, SIGNATURE_BYTES);

    // A short record leaves the tail as it was; a stage record of the same
    // name gives its first 88 bytes.
    uint8_t body[RECORD_BODY_BYTES];
    EncodeRecord(body);
    std::memcpy(body, image + SIGNATURE_BYTES, got - SIGNATURE_BYTES);
    DecodeRecord(body);
    return FILE_OK;
}

FileResult SaveQuestRecordFile() {
    if (CustomQuestListCursor < 0 || CustomQuestListCursor >= CUSTOM_QUEST_LIST_SIZE) return FILE_CANNOT_CREATE;
    const CustomQuestListEntry& entry = CustomQuestList[CustomQuestListCursor];
    char recordPath[STAGE_PATH_BYTES];
    if (!MakeStageRecordPath(entry.path, recordPath, sizeof recordPath)) return FILE_CANNOT_CREATE;
    uint8_t image[QUEST_RECORD_BYTES];
    PutSignature(STAGE_PLAY_SIGNATURE);
    std::memcpy(image, FileSignature, SIGNATURE_BYTES);
    EncodeRecord(image + SIGNATURE_BYTES);
    int handle = BeginFileWrite(recordPath);
    if (handle == 0) return FILE_CANNOT_CREATE;
    if (!WriteFileData(handle, image, sizeof image)) {
        AbortFileWrite(handle);
        return FILE_CANNOT_CREATE;
    }
    return EndFileWrite(handle) == 1 ? FILE_OK : FILE_CANNOT_CREATE;
}

void LoadChosenQuestRecord(const char* questPath) {
    ResetCustomQuestBests();
    CustomQuestContinue = ContinueSnapshot{};
    CustomQuestContinueHp[0] = CustomQuestContinueHp[1] = 0;
    LoadQuestRecordFile(questPath);
}
