// Stage files and stage-record files: byte layouts, readers and writers.
#include "files/stage_file.h"

#include <cstring>

#include "platform/kit.h"
#include "shell/frame_loop.h"

// Turns stages and stage records into fixed byte layouts and back, and moves them between files
// and the live globals below. A load reads the file into a local image, checks its signature,
// decodes it through a ByteReader and then assigns the globals. A save gathers the globals,
// encodes them through a ByteWriter behind the signature and hands one whole image to
// WriteWholeFile. Encoder and decoder of each part must keep the same field order and widths,
// since the bytes carry no field markers or lengths. FileSignature is shared by loads and saves
// alike, so its content lasts only until the next of them.
const char CUSTOM_STAGE_SIGNATURE[] = "Merrowbright_CustomStageData";
const char OFFICIAL_STAGE_SIGNATURE[] = "Merrowbright_OfficialStageData";
const char STAGE_PLAY_SIGNATURE[] = "Merrowbright_StagePlayData";
const char CUSTOM_QUEST_SIGNATURE[] = "Merrowbright_CustomQuestData";
const char REPLAY_SIGNATURE[] = "Merrowbright_ReplayData";

// Scratch space for the signature of the file last read or about to be written. LoadStageFile
// fills it even when it then refuses the file, so its content does not show that a load succeeded.
uint8_t FileSignature[SIGNATURE_BYTES];

// The live stage is spread over this header, the two layers and the four placement arrays.
// CopyCurrentStage and SetCurrentStage gather and spread the same seven parts, so a new part has
// to be added to both.
StageHeader CurrentStageHeader;
StageLayer StageBlockLayer;
StageLayer StageBackgroundLayer;
EnemyPlacement StageEnemies[STAGE_ENEMY_SLOTS];
ItemPlacement StageItems[STAGE_ITEM_SLOTS];
GeneratorPlacement StageGenerators[STAGE_GENERATOR_SLOTS];
BackgroundObjectPlacement StageBackgroundObjects[STAGE_BACKGROUND_OBJECT_SLOTS];
// Set as soon as a stage file opens, before its content is checked, so it can name a file that was
// refused while the stage globals still hold the earlier stage.
char CurrentStagePath[STAGE_PATH_BYTES];
StageRecord CurrentStageRecord;

namespace {

// Little-endian byte writer and reader over a fixed buffer.
struct ByteWriter {
    // Next byte to write. There is no end pointer: the caller must supply a buffer that holds
    // everything the encoder puts out.
    uint8_t* at;
    void Bytes(const void* data, size_t size) {
        std::memcpy(at, data, size);
        at += size;
    }
    void U8(uint8_t v) { *at++ = v; }
    void I32(int32_t v) {
        // Shifting the unsigned value gives the same bytes for any sign and on any byte order: 60
        // becomes 3C 00 00 00 and -1 becomes FF FF FF FF.
        uint32_t u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) *at++ = static_cast<uint8_t>(u >> (8 * i));
    }
};

struct ByteReader {
    // Next byte to read, again without a bound, so callers check the length of the image before
    // they decode it.
    const uint8_t* at;
    void Bytes(void* data, size_t size) {
        std::memcpy(data, at, size);
        at += size;
    }
    uint8_t U8() { return *at++; }
    int32_t I32() {
        uint32_t u = 0;
        // The cast comes before the shift because a byte of 0x80 or more moved up by 24 would not
        // fit a signed int.
        for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(*at++) << (8 * i);
        return static_cast<int32_t>(u);
    }
};

void EncodeHeader(const StageHeader& h, ByteWriter& w) {
    w.Bytes(h.name, sizeof h.name);
    w.Bytes(h.author, sizeof h.author);
    w.U8(h.backgroundSet);
    w.U8(h.bgm);
    w.Bytes(h.startX, 2);
    w.Bytes(h.startY, 2);
    // The reserved bytes are carried through unchanged, which keeps the fields after them at their
    // offsets and lets a loaded header be written back byte for byte.
    w.Bytes(h.reserved1, 2);
    w.I32(h.targetTime);
    w.U8(h.excellentConditions);
    w.U8(h.bombRegrowth);
    w.U8(h.hideBossLife);
    w.U8(h.restrictions);
    w.Bytes(h.forcedSkills, 4);
    w.I32(h.reward);
    w.U8(h.combatRules);
    w.Bytes(h.reserved2, 3);
}

void DecodeHeader(ByteReader& r, StageHeader* h) {
    r.Bytes(h->name, sizeof h->name);
    r.Bytes(h->author, sizeof h->author);
    h->backgroundSet = r.U8();
    h->bgm = r.U8();
    r.Bytes(h->startX, 2);
    r.Bytes(h->startY, 2);
    r.Bytes(h->reserved1, 2);
    h->targetTime = r.I32();
    h->excellentConditions = r.U8();
    h->bombRegrowth = r.U8();
    h->hideBossLife = r.U8();
    h->restrictions = r.U8();
    r.Bytes(h->forcedSkills, 4);
    h->reward = r.I32();
    h->combatRules = r.U8();
    r.Bytes(h->reserved2, 3);
}

// Placement records are all single bytes, in field order.
void EncodeEnemies(const EnemyPlacement* p, ByteWriter& w) {
    // Unused slots are written too. Each section therefore has a fixed size, and the next one
    // starts at the same offset however many enemies are placed.
    for (int i = 0; i < STAGE_ENEMY_SLOTS; ++i) {
        const EnemyPlacement& e = p[i];
        // Listing the fields by name makes the file order independent of the order of the struct's
        // members; DecodeEnemies has to read them in exactly this sequence.
        const uint8_t b[8] = {e.used, e.column, e.row, e.kind, e.direction, e.minDifficulty,
                              e.invincible, e.target};
        w.Bytes(b, sizeof b);
    }
}

void DecodeEnemies(ByteReader& r, EnemyPlacement* p) {
    for (int i = 0; i < STAGE_ENEMY_SLOTS; ++i) {
        EnemyPlacement& e = p[i];
        e.used = r.U8();
        e.column = r.U8();
        e.row = r.U8();
        e.kind = r.U8();
        e.direction = r.U8();
        e.minDifficulty = r.U8();
        e.invincible = r.U8();
        e.target = r.U8();
    }
}

void EncodeItems(const ItemPlacement* p, ByteWriter& w) {
    for (int i = 0; i < STAGE_ITEM_SLOTS; ++i) {
        const uint8_t b[5] = {p[i].used, p[i].column, p[i].row, p[i].kind, p[i].hidden};
        w.Bytes(b, sizeof b);
    }
}

void DecodeItems(ByteReader& r, ItemPlacement* p) {
    for (int i = 0; i < STAGE_ITEM_SLOTS; ++i) {
        p[i].used = r.U8();
        p[i].column = r.U8();
        p[i].row = r.U8();
        p[i].kind = r.U8();
        p[i].hidden = r.U8();
    }
}

void EncodeGenerators(const GeneratorPlacement* p, ByteWriter& w) {
    for (int i = 0; i < STAGE_GENERATOR_SLOTS; ++i) {
        const GeneratorPlacement& g = p[i];
        const uint8_t b[11] = {g.used, g.column, g.row, g.look, g.minDifficulty, g.invincible,
                               g.enemyKind, g.enemyDirection, g.intervalCode, g.lifetimeCode,
                               g.enemyInvincible};
        w.Bytes(b, sizeof b);
    }
}

void DecodeGenerators(ByteReader& r, GeneratorPlacement* p) {
    for (int i = 0; i < STAGE_GENERATOR_SLOTS; ++i) {
        GeneratorPlacement& g = p[i];
        g.used = r.U8();
        g.column = r.U8();
        g.row = r.U8();
        g.look = r.U8();
        g.minDifficulty = r.U8();
        g.invincible = r.U8();
        g.enemyKind = r.U8();
        g.enemyDirection = r.U8();
        g.intervalCode = r.U8();
        g.lifetimeCode = r.U8();
        g.enemyInvincible = r.U8();
    }
}

void EncodeBackgroundObjects(const BackgroundObjectPlacement* p, ByteWriter& w) {
    for (int i = 0; i < STAGE_BACKGROUND_OBJECT_SLOTS; ++i) {
        const uint8_t b[5] = {p[i].used, p[i].column, p[i].row, p[i].kind, p[i].opacity};
        w.Bytes(b, sizeof b);
    }
}

void DecodeBackgroundObjects(ByteReader& r, BackgroundObjectPlacement* p) {
    for (int i = 0; i < STAGE_BACKGROUND_OBJECT_SLOTS; ++i) {
        p[i].used = r.U8();
        p[i].column = r.U8();
        p[i].row = r.U8();
        p[i].kind = r.U8();
        p[i].opacity = r.U8();
    }
}

}  // namespace

size_t ReadAll(int handle, uint8_t* buffer, size_t size) {
    // A single read may deliver less than was asked for, so reading goes on until the buffer is
    // full or a call returns 0. The result can be below size, and the caller has to compare it
    // before using the tail of the buffer.
    size_t got = 0;
    while (got < size) {
        size_t n = ReadDataFile(buffer + got, size - got, handle);
        if (n == 0) break;
        got += n;
    }
    return got;
}

bool WriteWholeFile(const char* path, const void* data, size_t size) {
    int handle = BeginFileWrite(path);
    if (handle == 0) return false;
    if (WriteFileData(handle, data, size) != 1) {
        // Each handle from BeginFileWrite is closed by exactly one of two calls: abort after a
        // failed write, or EndFileWrite, whose own result still decides whether the save counts as
        // done.
        AbortFileWrite(handle);
        return false;
    }
    return EndFileWrite(handle) == 1;
}

void EncodeStageData(const StageData& s, uint8_t out[STAGE_DATA_BYTES]) {
    ByteWriter w{out};
    EncodeHeader(s.header, w);
    w.Bytes(s.blockLayer.cells, STAGE_LAYER_BYTES);
    w.Bytes(s.backgroundLayer.cells, STAGE_LAYER_BYTES);
    EncodeEnemies(s.enemies, w);
    EncodeItems(s.items, w);
    EncodeGenerators(s.generators, w);
    EncodeBackgroundObjects(s.backgroundObjects, w);
}

void DecodeStageData(const uint8_t in[STAGE_DATA_BYTES], StageData* s) {
    ByteReader r{in};
    DecodeHeader(r, &s->header);
    r.Bytes(s->blockLayer.cells, STAGE_LAYER_BYTES);
    r.Bytes(s->backgroundLayer.cells, STAGE_LAYER_BYTES);
    DecodeEnemies(r, s->enemies);
    DecodeItems(r, s->items);
    DecodeGenerators(r, s->generators);
    DecodeBackgroundObjects(r, s->backgroundObjects);
}

void EncodeStageRecord(const StageRecord& rec, uint8_t out[STAGE_RECORD_BYTES]) {
    // The record comes to 92 bytes: 8 for the flags, 24 for the play counts, 24 for the best times
    // and 36 for the six award groups.
    ByteWriter w{out};
    w.U8(rec.played);
    w.Bytes(rec.cleared, 6);
    w.U8(rec.reserved);
    for (int i = 0; i < 6; ++i) w.I32(rec.playCount[i]);
    for (int i = 0; i < 6; ++i) w.I32(rec.bestTime[i]);
    w.Bytes(rec.lifeAward, 6);
    w.Bytes(rec.magicAward, 6);
    w.Bytes(rec.medalAward, 6);
    w.Bytes(rec.timeAward, 6);
    w.Bytes(rec.excellentAward, 6);
    w.Bytes(rec.nightmareAward, 6);
}

void DecodeStageRecord(const uint8_t in[STAGE_RECORD_BYTES], StageRecord* rec) {
    ByteReader r{in};
    rec->played = r.U8();
    r.Bytes(rec->cleared, 6);
    rec->reserved = r.U8();
    for (int i = 0; i < 6; ++i) rec->playCount[i] = r.I32();
    for (int i = 0; i < 6; ++i) rec->bestTime[i] = r.I32();
    r.Bytes(rec->lifeAward, 6);
    r.Bytes(rec->magicAward, 6);
    r.Bytes(rec->medalAward, 6);
    r.Bytes(rec->timeAward, 6);
    r.Bytes(rec->excellentAward, 6);
    r.Bytes(rec->nightmareAward, 6);
}

void ResetStageData(StageData* s) {
    // Zeroing everything first clears the used byte of every placement slot and both layers; only
    // the fields whose starting value is not zero are set afterwards.
    std::memset(s, 0, sizeof *s);
    s->header.targetTime = 60;
    s->header.excellentConditions = EXCELLENT_LIFE | EXCELLENT_MAGIC | EXCELLENT_TIME | EXCELLENT_MEDAL;
    for (uint8_t& skill : s->header.forcedSkills) skill = FORCED_SKILL_FREE;
    s->header.reward = 10;
}

void CopyCurrentStage(StageData* out) {
    out->header = CurrentStageHeader;
    out->blockLayer = StageBlockLayer;
    out->backgroundLayer = StageBackgroundLayer;
    std::memcpy(out->enemies, StageEnemies, sizeof StageEnemies);
    std::memcpy(out->items, StageItems, sizeof StageItems);
    std::memcpy(out->generators, StageGenerators, sizeof StageGenerators);
    std::memcpy(out->backgroundObjects, StageBackgroundObjects, sizeof StageBackgroundObjects);
}

// Replaces the stage content only: CurrentStagePath and CurrentStageRecord keep their values, so a
// caller that switches stages has to deal with them separately.
void SetCurrentStage(const StageData& s) {
    CurrentStageHeader = s.header;
    StageBlockLayer = s.blockLayer;
    StageBackgroundLayer = s.backgroundLayer;
    std::memcpy(StageEnemies, s.enemies, sizeof StageEnemies);
    std::memcpy(StageItems, s.items, sizeof StageItems);
    std::memcpy(StageGenerators, s.generators, sizeof StageGenerators);
    std::memcpy(StageBackgroundObjects, s.backgroundObjects, sizeof StageBackgroundObjects);
}

bool SignatureMatches(const char* text) {
    // The terminating NUL is compared as well, so a longer signature that merely begins with this
    // text does not match. The replay text has 23 characters, so 24 bytes are compared and
    // whatever follows them is ignored.
    return std::memcmp(FileSignature, text, std::strlen(text) + 1) == 0;
}

void PutSignature(const char* text) {
    // Bytes after the NUL keep what the previous signature left there; SignatureMatches never
    // looks at them.
    std::memcpy(FileSignature, text, std::strlen(text) + 1);
}

void CopyFieldText(char* out, size_t outBytes, const char* field, size_t fieldBytes) {
    if (outBytes == 0) return;
    size_t n = 0;
    // A field that fills all its bytes may have no NUL, so the index is tested before the
    // character is read. One output byte stays reserved for the terminator: with outBytes 8, a
    // 12-character field yields its first 7 characters.
    while (n < fieldBytes && n + 1 < outBytes && field[n] != '\0') {
        out[n] = field[n];
        ++n;
    }
    out[n] = '\0';
}

bool MakeStageRecordPath(const char* stagePath, char* out, size_t outBytes) {
    size_t length = std::strlen(stagePath);
    // The last five characters are taken to be the extension without being looked at. An
    // 11-character path keeps its first 6 and gets ".csav", so the result is again 11 characters
    // and needs 12 bytes with the NUL.
    if (length < 5 || length + 1 > outBytes) return false;
    std::memcpy(out, stagePath, length - 5);
    std::memcpy(out + length - 5, ".csav", 6);
    // A file already named ".csav" would have its record written over itself.
    return std::strcmp(out, stagePath) != 0;
}

FileResult LoadStageFile(const char* path, StageFileKind kind, bool full) {
    // The length is checked before the file is opened, so the strcpy below always has room for the
    // NUL and a path that is too long leaves no handle to close.
    if (std::strlen(path) >= sizeof CurrentStagePath) return FILE_CANNOT_OPEN;
    int handle = OpenDataFile(path);
    if (handle == 0) return FILE_CANNOT_OPEN;
    std::strcpy(CurrentStagePath, path);

    // The whole file is read first and taken only when it is whole and signed.
    uint8_t image[STAGE_FILE_BYTES];
    size_t got = ReadAll(handle, image, sizeof image);
    CloseDataFile(handle);
    if (got < SIGNATURE_BYTES) return FILE_BAD_SIGNATURE;
    std::memcpy(FileSignature, image, SIGNATURE_BYTES);
    bool custom = SignatureMatches(CUSTOM_STAGE_SIGNATURE);
    bool official = SignatureMatches(OFFICIAL_STAGE_SIGNATURE);
    bool accepted = (kind == STAGE_FILE_CUSTOM && custom) ||
                    (kind == STAGE_FILE_OFFICIAL && official) ||
                    (kind == STAGE_FILE_EITHER && (custom || official));
    // A wrong kind and a file cut short give the same result, and in both cases the live stage is
    // still untouched.
    if (!accepted || got < STAGE_FILE_BYTES) return FILE_BAD_SIGNATURE;

    StageData stage;
    DecodeStageData(image + SIGNATURE_BYTES, &stage);
    CurrentStageHeader = stage.header;
    StageBlockLayer = stage.blockLayer;
    StageBackgroundLayer = stage.backgroundLayer;
    // Without full, only the header and the two layers change; the placement arrays go on holding
    // those of the stage loaded before.
    if (full) {
        std::memcpy(StageEnemies, stage.enemies, sizeof StageEnemies);
        std::memcpy(StageItems, stage.items, sizeof StageItems);
        std::memcpy(StageGenerators, stage.generators, sizeof StageGenerators);
        std::memcpy(StageBackgroundObjects, stage.backgroundObjects, sizeof StageBackgroundObjects);
    }
    return FILE_OK;
}

FileResult SaveStageFile(const char* path) {
    // A relative path lands in the program folder, wherever a dialog left the current one.
    if (ProgramDirectory[0] != '\0') SetCurrentDirectoryA(ProgramDirectory);
    uint8_t image[STAGE_FILE_BYTES];
    // A save is signed as a custom stage whatever was loaded, so an official stage saved here is
    // afterwards refused by a load that asks for STAGE_FILE_OFFICIAL.
    PutSignature(CUSTOM_STAGE_SIGNATURE);
    std::memcpy(image, FileSignature, SIGNATURE_BYTES);
    StageData stage;
    CopyCurrentStage(&stage);
    EncodeStageData(stage, image + SIGNATURE_BYTES);
    return WriteWholeFile(path, image, sizeof image) ? FILE_OK : FILE_CANNOT_CREATE;
}

FileResult LoadStageRecordFile(const char* stagePath) {
    char recordPath[STAGE_PATH_BYTES];
    if (!MakeStageRecordPath(stagePath, recordPath, sizeof recordPath)) return FILE_CANNOT_OPEN;
    int handle = OpenDataFile(recordPath);
    if (handle == 0) return FILE_CANNOT_OPEN;
    uint8_t image[STAGE_RECORD_FILE_BYTES];
    size_t got = ReadAll(handle, image, sizeof image);
    CloseDataFile(handle);
    // A broken file is refused whole: neither the record nor the signature buffer changes.
    if (got < SIGNATURE_BYTES || std::memcmp(image, STAGE_PLAY_SIGNATURE, sizeof STAGE_PLAY_SIGNATURE) != 0)
        return FILE_BAD_SIGNATURE;
    std::memcpy(FileSignature, image, SIGNATURE_BYTES);

    // A short record (a quest record shares the name) leaves the tail as it was.
    uint8_t record[STAGE_RECORD_BYTES];
    // The current record is encoded first so that the bytes from the file can be laid over its
    // front. With 32 record bytes in the file, the flags and play counts are replaced while best
    // times and awards keep their values; with none, the record decodes back to itself.
    EncodeStageRecord(CurrentStageRecord, record);
    std::memcpy(record, image + SIGNATURE_BYTES, got - SIGNATURE_BYTES);
    DecodeStageRecord(record, &CurrentStageRecord);
    return FILE_OK;
}

FileResult SaveStageRecordFile(const char* stagePath) {
    char recordPath[STAGE_PATH_BYTES];
    // A path that yields no record name is reported like a failed write, so FILE_CANNOT_CREATE
    // does not tell the two apart. CurrentStageRecord is only read here and survives either
    // failure.
    if (!MakeStageRecordPath(stagePath, recordPath, sizeof recordPath)) return FILE_CANNOT_CREATE;
    uint8_t image[STAGE_RECORD_FILE_BYTES];
    PutSignature(STAGE_PLAY_SIGNATURE);
    std::memcpy(image, FileSignature, SIGNATURE_BYTES);
    EncodeStageRecord(CurrentStageRecord, image + SIGNATURE_BYTES);
    return WriteWholeFile(recordPath, image, sizeof image) ? FILE_OK : FILE_CANNOT_CREATE;
}
