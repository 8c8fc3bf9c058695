// Feeds any bytes to the quest-record reader: a file without the record
// signature is refused with the bests, the snapshot and the signature buffer
// as they were; an accepted one takes the bytes that are there, keeps the tail
// of a short record, and writes back as the same 120 bytes.
#include <cstring>

#include "files/quest_file.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/memory_files.h"

int32_t CustomQuestListCursor;   // the stage select's, which the record writer reads

namespace {

constexpr size_t BODY = QUEST_RECORD_BYTES - SIGNATURE_BYTES;

// The record's globals as the file stores them (the host is little-endian).
void TakeRecord(uint8_t out[BODY]) {
    std::memcpy(out, CustomQuestBests, 16);
    std::memcpy(out + 16, &CustomQuestContinue, 64);
    std::memcpy(out + 80, CustomQuestContinueHp, 8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static_assert(sizeof(CustomQuestBests) == 16);
    SetMemoryInput(data, size);
    uint8_t before[BODY], after[BODY], signature[SIGNATURE_BYTES];
    for (size_t i = 0; i < BODY; ++i) before[i] = static_cast<uint8_t>(i * 31 + 9);
    std::memcpy(CustomQuestBests, before, 16);
    std::memcpy(&CustomQuestContinue, before + 16, 64);
    std::memcpy(CustomQuestContinueHp, before + 80, 8);
    for (size_t i = 0; i < SIGNATURE_BYTES; ++i) FileSignature[i] = static_cast<uint8_t>(0xC0 + i);
    std::memcpy(signature, FileSignature, SIGNATURE_BYTES);

    FileResult result = LoadQuestRecordFile("Custom\\fuzz.qxcq");
    Check(!IsMemoryFileOpen());
    TakeRecord(after);
    const bool signed_ = size >= SIGNATURE_BYTES && std::memcmp(data, STAGE_PLAY_SIGNATURE, 27) == 0;
    if (!signed_) {
        Check(result == FILE_BAD_SIGNATURE);
        Check(std::memcmp(after, before, BODY) == 0);
        Check(std::memcmp(FileSignature, signature, SIGNATURE_BYTES) == 0);
        return 0;
    }
    Check(result == FILE_OK);
    Check(std::memcmp(FileSignature, data, SIGNATURE_BYTES) == 0);
    const size_t taken = size - SIGNATURE_BYTES < BODY ? size - SIGNATURE_BYTES : BODY;
    Check(std::memcmp(after, data + SIGNATURE_BYTES, taken) == 0);
    Check(std::memcmp(after + taken, before + taken, BODY - taken) == 0);

    CustomQuestListCursor = 3;
    std::strcpy(CustomQuestList[3].path, "Custom\\fuzz.qxcq");
    CustomQuestList[3].valid = 1;
    Check(SaveQuestRecordFile() == FILE_OK);
    size_t writtenSize = 0;
    const uint8_t* written = GetMemoryOutput(&writtenSize);
    Check(writtenSize == QUEST_RECORD_BYTES);
    Check(std::memcmp(written, data, SIGNATURE_BYTES) == 0);
    Check(std::memcmp(written + SIGNATURE_BYTES, after, BODY) == 0);
    return 0;
}
