// Feeds any bytes to the stage and record readers: a file is either taken
// whole or refused with every block left as it was, and an accepted stage
// writes back to the same bytes.
#include <cstring>

#include "files/stage_file.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/memory_files.h"

namespace {

// Turns the current stage back into file bytes, so that it can be compared with the input and the
// sentinel by memcmp.
void EncodeCurrent(uint8_t* image) {
    StageData stage;
    CopyCurrentStage(&stage);
    EncodeStageData(stage, image);
}

// Loads over a sentinel stage and compares the encoded result with it. The sentinel goes through
// DecodeStageData first, so the check relies on decoding and encoding giving back the same bytes.
void CheckStageRead(const uint8_t* data, size_t size, StageFileKind kind, bool full) {
    static uint8_t before[STAGE_DATA_BYTES], after[STAGE_DATA_BYTES];
    for (size_t i = 0; i < STAGE_DATA_BYTES; ++i) before[i] = static_cast<uint8_t>(i * 13 + 5);
    StageData sentinel;
    DecodeStageData(before, &sentinel);
    SetCurrentStage(sentinel);

    FileResult result = LoadStageFile("Custom\\fuzz.qxsd", kind, full);
    Check(!IsMemoryFileOpen());
    EncodeCurrent(after);
    if (result != FILE_OK) {
        // The bytes are already in memory, so a wrong signature or shape is the one refusal
        // expected here.
        Check(result == FILE_BAD_SIGNATURE);
        Check(std::memcmp(before, after, STAGE_DATA_BYTES) == 0);
        return;
    }
    Check(size >= STAGE_FILE_BYTES);
    const size_t headPart = STAGE_HEADER_BYTES + 2 * STAGE_LAYER_BYTES;
    // A partial read takes the header and the first two layers; what follows must still be the
    // sentinel.
    const size_t taken = full ? STAGE_DATA_BYTES : headPart;
    Check(std::memcmp(after, data + SIGNATURE_BYTES, taken) == 0);
    Check(std::memcmp(after + taken, before + taken, STAGE_DATA_BYTES - taken) == 0);
    // After a partial read the current stage is half sentinel, so writing it would not give back
    // the input.
    if (!full) return;

    Check(SaveStageFile("Custom\\out.qxsd") == FILE_OK);
    size_t writtenSize = 0;
    const uint8_t* written = GetMemoryOutput(&writtenSize);
    Check(writtenSize == STAGE_FILE_BYTES);
    // The custom signature is written whichever kind was read, so the input's own signature is not
    // compared.
    Check(std::memcmp(written, CUSTOM_STAGE_SIGNATURE, 29) == 0);
    Check(std::memcmp(written + SIGNATURE_BYTES, data + SIGNATURE_BYTES, STAGE_DATA_BYTES) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetMemoryInput(data, size);
    // Relies on the kinds being consecutive values from STAGE_FILE_CUSTOM to STAGE_FILE_EITHER.
    for (int kind = STAGE_FILE_CUSTOM; kind <= STAGE_FILE_EITHER; ++kind) {
        CheckStageRead(data, size, static_cast<StageFileKind>(kind), true);
        CheckStageRead(data, size, static_cast<StageFileKind>(kind), false);
    }
    // Starts from an empty record, so nothing is carried over from the previous input.
    CurrentStageRecord = StageRecord{};
    FileResult record = LoadStageRecordFile("Custom\\fuzz.qxsd");
    Check(!IsMemoryFileOpen());
    Check(record == FILE_OK || record == FILE_BAD_SIGNATURE);
    if (record == FILE_OK) Check(size >= SIGNATURE_BYTES);
    return 0;
}
