// Feeds any bytes to the quest-file reader: a file is taken only when its
// header is whole and signed and it holds every stage it counts (at most 256),
// and only for a stage it holds; anything else is refused with every global
// as it was. An accepted header has every text field ended within its field.
#include <cstring>

#include "files/quest_file.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/memory_files.h"

namespace {

constexpr size_t COUNT_AT = 387;

uint8_t Before[QUEST_HEADER_BYTES + 8192], After[QUEST_HEADER_BYTES + 8192];

// Every global the reader may change, as bytes.
size_t TakeGlobals(uint8_t* out) {
    size_t n = 0;
    auto add = [&](const void* p, size_t size) {
        std::memcpy(out + n, p, size);
        n += size;
    };
    add(CustomQuestName, sizeof CustomQuestName);
    add(CustomQuestAuthor, sizeof CustomQuestAuthor);
    add(CustomQuestDescription, sizeof CustomQuestDescription);
    add(&CustomQuestTargetTime, 4);
    add(&CustomQuestTargetDamage, 1);
    add(&CustomQuestStageCount, 4);
    add(CustomQuestStagePaths, sizeof CustomQuestStagePaths);
    add(CustomQuestPath, sizeof CustomQuestPath);
    add(FileSignature, sizeof FileSignature);
    StageData stage;
    CopyCurrentStage(&stage);
    uint8_t blocks[STAGE_DATA_BYTES];
    EncodeStageData(stage, blocks);
    add(blocks, sizeof blocks);
    return n;
}

void SetSentinels() {
    std::memset(CustomQuestName, 'n', sizeof CustomQuestName);
    std::memset(CustomQuestStagePaths, 'p', sizeof CustomQuestStagePaths);
    CustomQuestStageCount = -7;
    std::strcpy(CustomQuestPath, "before");
    for (size_t i = 0; i < SIGNATURE_BYTES; ++i) FileSignature[i] = static_cast<uint8_t>(0xA0 + i);
    uint8_t blocks[STAGE_DATA_BYTES];
    for (size_t i = 0; i < STAGE_DATA_BYTES; ++i) blocks[i] = static_cast<uint8_t>(i * 7 + 3);
    StageData stage;
    DecodeStageData(blocks, &stage);
    SetCurrentStage(stage);
}

bool EndsWithin(const char* field, size_t bytes) { return std::memchr(field, '\0', bytes) != nullptr; }

void CheckRead(const uint8_t* data, size_t size, int32_t stageIndex) {
    SetSentinels();
    const size_t globals = TakeGlobals(Before);
    FileResult result = LoadQuestFile("Custom\\fuzz.qxcq", stageIndex);
    Check(!IsMemoryFileOpen());

    int32_t count = 0;
    if (size >= COUNT_AT + 4) std::memcpy(&count, data + COUNT_AT, 4);
    const bool whole = size >= QUEST_HEADER_BYTES && std::memcmp(data, CUSTOM_QUEST_SIGNATURE, 29) == 0 &&
                       count >= 0 && count <= QUEST_STAGE_PATH_COUNT &&
                       size >= QUEST_HEADER_BYTES + static_cast<size_t>(count) * STAGE_DATA_BYTES &&
                       stageIndex >= -1 && stageIndex < count;
    if (!whole) {
        Check(result == FILE_BAD_SIGNATURE);
        Check(TakeGlobals(After) == globals && std::memcmp(Before, After, globals) == 0);
        return;
    }
    Check(result == FILE_OK);
    Check(CustomQuestStageCount == count);
    Check(std::memcmp(FileSignature, data, SIGNATURE_BYTES) == 0);
    Check(std::strcmp(CustomQuestPath, "Custom\\fuzz.qxcq") == 0);
    Check(EndsWithin(CustomQuestName, sizeof CustomQuestName) && EndsWithin(CustomQuestAuthor, sizeof CustomQuestAuthor));
    for (const char* line : CustomQuestDescription) Check(EndsWithin(line, QUEST_DESCRIPTION_BYTES));
    for (const char* path : CustomQuestStagePaths) Check(EndsWithin(path, STAGE_PATH_BYTES));
    // The text kept is the field's own start.
    Check(std::strncmp(CustomQuestName, reinterpret_cast<const char*>(data + 32), std::strlen(CustomQuestName)) == 0);
    if (stageIndex >= 0) {
        StageData stage;
        CopyCurrentStage(&stage);
        uint8_t blocks[STAGE_DATA_BYTES];
        EncodeStageData(stage, blocks);
        Check(std::memcmp(blocks, data + QUEST_HEADER_BYTES + static_cast<size_t>(stageIndex) * STAGE_DATA_BYTES,
                          STAGE_DATA_BYTES) == 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetMemoryInput(data, size);
    CheckRead(data, size, -1);
    // A stage chosen by the last byte, from "none before the first" to past the end.
    const int32_t stage = size == 0 ? 0 : static_cast<int32_t>(data[size - 1] % 8) - 2;
    CheckRead(data, size, stage);
    return 0;
}
