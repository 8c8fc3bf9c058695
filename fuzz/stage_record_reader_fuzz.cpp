// Feeds any bytes to the stage-record reader: a record file is refused whole
// (the record and the signature buffer as they were) unless it carries the
// record signature; an accepted one takes the bytes that are there, keeps the
// tail of a short record, and writes back as the same 124 bytes. The same bytes
// as a stage path never make a record name equal to that path.
#include <cstring>

#include "files/stage_file.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/memory_files.h"

namespace {

void CheckRecordRead(const uint8_t* data, size_t size) {
    static uint8_t before[STAGE_RECORD_BYTES], after[STAGE_RECORD_BYTES], signature[SIGNATURE_BYTES];
    for (size_t i = 0; i < STAGE_RECORD_BYTES; ++i) before[i] = static_cast<uint8_t>(i * 29 + 11);
    DecodeStageRecord(before, &CurrentStageRecord);
    for (size_t i = 0; i < SIGNATURE_BYTES; ++i) FileSignature[i] = static_cast<uint8_t>(0xA0 + i);
    std::memcpy(signature, FileSignature, SIGNATURE_BYTES);

    FileResult result = LoadStageRecordFile("Custom\\fuzz.qxsd");
    Check(!IsMemoryFileOpen());
    EncodeStageRecord(CurrentStageRecord, after);
    const bool signed_ = size >= SIGNATURE_BYTES && std::memcmp(data, STAGE_PLAY_SIGNATURE, 27) == 0;
    if (!signed_) {
        Check(result == FILE_BAD_SIGNATURE);
        Check(std::memcmp(after, before, STAGE_RECORD_BYTES) == 0);
        Check(std::memcmp(FileSignature, signature, SIGNATURE_BYTES) == 0);
        return;
    }
    Check(result == FILE_OK);
    Check(std::memcmp(FileSignature, data, SIGNATURE_BYTES) == 0);
    const size_t taken = size - SIGNATURE_BYTES < STAGE_RECORD_BYTES ? size - SIGNATURE_BYTES : STAGE_RECORD_BYTES;
    Check(std::memcmp(after, data + SIGNATURE_BYTES, taken) == 0);
    Check(std::memcmp(after + taken, before + taken, STAGE_RECORD_BYTES - taken) == 0);

    Check(SaveStageRecordFile("Custom\\fuzz.qxsd") == FILE_OK);
    size_t writtenSize = 0;
    const uint8_t* written = GetMemoryOutput(&writtenSize);
    Check(writtenSize == STAGE_RECORD_FILE_BYTES);
    Check(std::memcmp(written, data, SIGNATURE_BYTES) == 0);
    Check(std::memcmp(written + SIGNATURE_BYTES, after, STAGE_RECORD_BYTES) == 0);
}

void CheckRecordName(const uint8_t* data, size_t size) {
    char path[STAGE_PATH_BYTES + 8];
    size_t n = size < sizeof path - 1 ? size : sizeof path - 1;
    std::memcpy(path, data, n);
    path[n] = '\0';
    char out[STAGE_PATH_BYTES];
    if (!MakeStageRecordPath(path, out, sizeof out)) return;
    size_t length = std::strlen(path);
    Check(length >= 5 && std::strlen(out) == length);
    Check(std::strcmp(out + length - 5, ".csav") == 0);
    Check(std::strcmp(out, path) != 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetMemoryInput(data, size);
    CheckRecordRead(data, size);
    CheckRecordName(data, size);
    return 0;
}
