// Custom quest files: the header (name, author, description, targets, stage
// paths) and a copy of every stage the quest uses, so that it plays without
// its stage files. A file is read whole and checked before anything is taken.
#include "files/quest_file.h"

#include <cstring>

#include "platform/kit.h"
#include "shell/frame_loop.h"

namespace {

// Byte offsets of the header fields.
constexpr size_t NAME_AT = 32;
constexpr size_t AUTHOR_AT = NAME_AT + QUEST_NAME_BYTES;
constexpr size_t DESCRIPTION_AT = AUTHOR_AT + QUEST_NAME_BYTES;
constexpr size_t TARGET_TIME_AT = DESCRIPTION_AT + QUEST_DESCRIPTION_LINES * QUEST_DESCRIPTION_BYTES;
constexpr size_t TARGET_DAMAGE_AT = TARGET_TIME_AT + 4;
constexpr size_t STAGE_COUNT_AT = TARGET_DAMAGE_AT + 1;
constexpr size_t STAGE_PATHS_AT = STAGE_COUNT_AT + 4;
static_assert(STAGE_PATHS_AT + QUEST_STAGE_PATH_COUNT * STAGE_PATH_BYTES == QUEST_HEADER_BYTES);

constexpr size_t QUEST_SAVE_BYTES = QUEST_HEADER_BYTES + QUEST_EDITOR_STAGE_PATHS * STAGE_DATA_BYTES;

// The header as read, taken into the globals only once the file has passed.
struct QuestHeaderImage {
    char name[QUEST_NAME_BYTES];
    char author[QUEST_NAME_BYTES];
    char description[QUEST_DESCRIPTION_LINES][QUEST_DESCRIPTION_BYTES];
    int32_t targetTime;
    uint8_t targetDamage;
    int32_t stageCount;
    char stagePaths[QUEST_STAGE_PATH_COUNT][STAGE_PATH_BYTES];
};

// Kept off the stack: the header alone is 130 KiB, the file being saved 520 KiB.
uint8_t HeaderBytes[QUEST_HEADER_BYTES];
QuestHeaderImage ReadHeader;
uint8_t SaveImage[QUEST_SAVE_BYTES];

int32_t GetI32(const uint8_t* at) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(at[i]) << (8 * i);
    return static_cast<int32_t>(u);
}

void PutI32(uint8_t* at, int32_t value) {
    uint32_t u = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(u >> (8 * i));
}


bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// A field without a terminator ends at its last byte that does not cut a
// double-byte character in two; bytes after a terminator stay as they are.
void TerminateField(char* field, size_t bytes) {
    if (std::memchr(field, '\0', bytes) != nullptr) return;
    size_t end = 0;
    while (end < bytes - 1) {
        size_t width = IsLeadByte(static_cast<unsigned char>(field[end])) ? 2 : 1;
        if (end + width > bytes - 1) break;
        end += width;
    }
    field[end] = '\0';
}

void DecodeHeader(const uint8_t* in, QuestHeaderImage* h) {
    std::memcpy(h->name, in + NAME_AT, QUEST_NAME_BYTES);
    std::memcpy(h->author, in + AUTHOR_AT, QUEST_NAME_BYTES);
    std::memcpy(h->description, in + DESCRIPTION_AT, sizeof h->description);
    h->targetTime = GetI32(in + TARGET_TIME_AT);
    h->targetDamage = in[TARGET_DAMAGE_AT];
    h->stageCount = GetI32(in + STAGE_COUNT_AT);
    std::memcpy(h->stagePaths, in + STAGE_PATHS_AT, sizeof h->stagePaths);
    TerminateField(h->name, sizeof h->name);
    TerminateField(h->author, sizeof h->author);
    for (char* line : h->description) TerminateField(line, QUEST_DESCRIPTION_BYTES);
    for (char* path : h->stagePaths) TerminateField(path, STAGE_PATH_BYTES);
}

void TakeHeader(const QuestHeaderImage& h) {
    std::memcpy(CustomQuestName, h.name, sizeof CustomQuestName);
    std::memcpy(CustomQuestAuthor, h.author, sizeof CustomQuestAuthor);
    std::memcpy(CustomQuestDescription, h.description, sizeof CustomQuestDescription);
    CustomQuestTargetTime = h.targetTime;
    CustomQuestTargetDamage = h.targetDamage;
    CustomQuestStageCount = h.stageCount;
    std::memcpy(CustomQuestStagePaths, h.stagePaths, sizeof CustomQuestStagePaths);
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A stored path names a file of the custom folder or nothing: the quest may
// come from another computer, and only its copies of the stages are played.
// The path is relative to the program folder, or starts with it; "." and ".."
// never appear as a part of it.
bool ResolveQuestStagePath(const char* stored, char out[STAGE_PATH_BYTES]) {
    const char* rest = stored;
    const size_t directory = std::strlen(ProgramDirectory);
    if (directory > 0 && std::strncmp(stored, ProgramDirectory, directory) == 0 && IsSeparator(stored[directory]))
        rest = stored + directory + 1;
    if (std::strncmp(rest, "Custom", 6) != 0 || !IsSeparator(rest[6])) return false;
    const char* part = rest;
    for (const char* at = rest;; ++at) {
        unsigned char c = static_cast<unsigned char>(*at);
        if (IsLeadByte(c) && at[1] != '\0') {
            ++at;   // its trail byte may be 0x5C and is no separator
            continue;
        }
        if (c == '\\' || c == '/' || c == '\0') {
            size_t length = static_cast<size_t>(at - part);
            if (length == 0 || (length == 1 && part[0] == '.') || (length == 2 && part[0] == '.' && part[1] == '.'))
                return false;
            if (c == '\0') break;
            part = at + 1;
        }
    }
    const size_t restLength = std::strlen(rest);
    if (directory + 1 + restLength + 1 > STAGE_PATH_BYTES) return false;
    std::memcpy(out, ProgramDirectory, directory);
    out[directory] = '\\';
    std::memcpy(out + directory + 1, rest, restLength + 1);
    return true;
}

// The seven blocks of the stage file a quest path names: a whole stage file
// signed as a custom or a built-in stage. Nothing of the game's state changes.
bool ReadQuestStageFile(const char* field, uint8_t out[STAGE_DATA_BYTES]) {
    char stored[STAGE_PATH_BYTES];
    CopyFieldText(stored, sizeof stored, field, STAGE_PATH_BYTES);   // the editor's field may be full
    if (stored[0] == '\0') return false;
    char path[STAGE_PATH_BYTES];
    if (!ResolveQuestStagePath(stored, path)) return false;
    int handle = OpenDataFile(path);
    if (handle == 0) return false;
    uint8_t image[STAGE_FILE_BYTES];
    size_t got = ReadAll(handle, image, sizeof image);
    CloseDataFile(handle);
    if (got < STAGE_FILE_BYTES) return false;
    if (std::memcmp(image, CUSTOM_STAGE_SIGNATURE, std::strlen(CUSTOM_STAGE_SIGNATURE) + 1) != 0 &&
        std::memcmp(image, OFFICIAL_STAGE_SIGNATURE, std::strlen(OFFICIAL_STAGE_SIGNATURE) + 1) != 0)
        return false;
    std::memcpy(out, image + SIGNATURE_BYTES, STAGE_DATA_BYTES);
    return true;
}


}  // namespace

FileResult LoadQuestFile(const char* path, int32_t stageIndex) {
    if (std::strlen(path) >= sizeof CustomQuestPath) return FILE_CANNOT_OPEN;
    int handle = OpenDataFile(path);
    if (handle == 0) return FILE_CANNOT_OPEN;

    // The header, then every stage the count promises; a file that is short of
    // either, or counts stages it cannot hold, is refused and changes nothing.
    size_t got = ReadAll(handle, HeaderBytes, sizeof HeaderBytes);
    bool whole = got == sizeof HeaderBytes &&
                 std::memcmp(HeaderBytes, CUSTOM_QUEST_SIGNATURE, std::strlen(CUSTOM_QUEST_SIGNATURE) + 1) == 0;
    int32_t count = whole ? GetI32(HeaderBytes + STAGE_COUNT_AT) : 0;
    whole = whole && count >= 0 && count <= QUEST_STAGE_PATH_COUNT && stageIndex >= -1 && stageIndex < count;
    uint8_t block[STAGE_DATA_BYTES];
    uint8_t chosen[STAGE_DATA_BYTES];
    for (int32_t s = 0; whole && s < count; ++s) {
        if (ReadAll(handle, block, sizeof block) != sizeof block) whole = false;
        else if (s == stageIndex) std::memcpy(chosen, block, sizeof chosen);
    }
    CloseDataFile(handle);
    if (!whole) return FILE_BAD_SIGNATURE;

    DecodeHeader(HeaderBytes, &ReadHeader);
    std::memcpy(FileSignature, HeaderBytes, SIGNATURE_BYTES);
    std::memcpy(CustomQuestPath, path, std::strlen(path) + 1);
    TakeHeader(ReadHeader);
    if (stageIndex >= 0) {
        StageData stage;
        DecodeStageData(chosen, &stage);
        SetCurrentStage(stage);
    }
    return FILE_OK;
}

int32_t CountQuestStageFiles() {
    int32_t count = 0;
    uint8_t block[STAGE_DATA_BYTES];
    for (int i = 0; i < QUEST_EDITOR_STAGE_PATHS; ++i)
        if (ReadQuestStageFile(CustomQuestStagePaths[i], block)) ++count;
    return count;
}

FileResult SaveQuestFile(const char* path) {
    // A relative path lands in the program folder, wherever a dialog left the current one.
    if (ProgramDirectory[0] != '\0') SetCurrentDirectoryA(ProgramDirectory);

    // Each stage file is read once, straight into its place in the image, so the
    // count written always matches the stages embedded.
    int32_t count = 0;
    for (int i = 0; i < QUEST_EDITOR_STAGE_PATHS; ++i) {
        uint8_t* at = SaveImage + QUEST_HEADER_BYTES + static_cast<size_t>(count) * STAGE_DATA_BYTES;
        if (ReadQuestStageFile(CustomQuestStagePaths[i], at)) ++count;
    }
    CustomQuestStageCount = count;

    PutSignature(CUSTOM_QUEST_SIGNATURE);
    std::memcpy(SaveImage, FileSignature, SIGNATURE_BYTES);
    std::memcpy(SaveImage + NAME_AT, CustomQuestName, QUEST_NAME_BYTES);
    std::memcpy(SaveImage + AUTHOR_AT, CustomQuestAuthor, QUEST_NAME_BYTES);
    std::memcpy(SaveImage + DESCRIPTION_AT, CustomQuestDescription, sizeof CustomQuestDescription);
    PutI32(SaveImage + TARGET_TIME_AT, CustomQuestTargetTime);
    SaveImage[TARGET_DAMAGE_AT] = CustomQuestTargetDamage;
    PutI32(SaveImage + STAGE_COUNT_AT, count);
    std::memcpy(SaveImage + STAGE_PATHS_AT, CustomQuestStagePaths, sizeof CustomQuestStagePaths);
    const size_t size = QUEST_HEADER_BYTES + static_cast<size_t>(count) * STAGE_DATA_BYTES;
    return WriteWholeFile(path, SaveImage, size) ? FILE_OK : FILE_CANNOT_CREATE;
}
