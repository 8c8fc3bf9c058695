/*
 * Checks that stage files and the play records stored beside them come back byte for byte, and
 * that refused files leave the loaded data as it was. Stages are compared as encoded images: a
 * patterned image is decoded, made the current stage, passed through a file and encoded again. The
 * current stage, its path and the signature buffer are shared between loading and saving, so the
 * order of calls within a test matters. The files lie in a temporary folder that outlives the run,
 * so a test writes or removes what it depends on first.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files/stage_file.h"
#include "game_reset.h"
#include "program_folder.h"

namespace {

// Makes one folder level at a time, the parent first. The results of mkdir are ignored because the
// folders normally exist from an earlier call.
std::string TempDir() {
    std::string dir = TestProgramPath("test_tmp");
    mkdir(dir.c_str(), 0755);
    dir += "/stage_file";
    mkdir(dir.c_str(), 0755);
    return dir;
}

std::string TempPath(const char* name) { return TempDir() + "/" + name; }

// Replaces the whole file, so a shorter content leaves nothing of a longer one; an empty vector
// makes an empty file. A failed ASSERT leaves only this helper, and the calling test goes on.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// A file that cannot be opened gives the same empty result as an empty file, so callers check the
// size before they look at single bytes.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    // An int, because a stored byte 0xFF must stay different from EOF.
    int c;
    while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
    return bytes;
}

// Neighbouring bytes differ by 7 and each seed shifts the whole image by 31, modulo 256: seed 1
// begins 34, 41, 48 and seed 2 begins 65, 72, 79. Images of the seeds used here therefore differ
// at every position, and a block that was wrongly kept or replaced shows up.
std::vector<uint8_t> PatternImage(int seed) {
    std::vector<uint8_t> image(STAGE_DATA_BYTES);
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 7 + seed * 31 + 3);
    return image;
}

// The pattern ignores what the fields mean, so the comparisons hold only as long as decoding keeps
// values that make no sense in play.
StageData StageFromImage(const std::vector<uint8_t>& image) {
    StageData stage;
    DecodeStageData(image.data(), &stage);
    return stage;
}

// Encodes the current stage in full, so one comparison covers the header, both layers and all
// placements.
std::vector<uint8_t> CurrentImage() {
    StageData stage;
    CopyCurrentStage(&stage);
    std::vector<uint8_t> image(STAGE_DATA_BYTES);
    EncodeStageData(stage, image.data());
    return image;
}

// Builds a file in memory: the signature with its terminator, the rest of the 32 signature bytes
// filled with the tail, then the image. The signature and its terminator must fit into
// SIGNATURE_BYTES.
std::vector<uint8_t> StageFileBytes(const char* signature, const std::vector<uint8_t>& image,
                                    uint8_t tail = 0) {
    std::vector<uint8_t> bytes(SIGNATURE_BYTES, tail);
    std::memcpy(bytes.data(), signature, std::strlen(signature) + 1);
    bytes.insert(bytes.end(), image.begin(), image.end());
    return bytes;
}

}  // namespace

class StageFile : public GameGlobalsTest {};

// Pins the layout by setting single fields, mostly the last of their block, and looking for them
// at fixed places. The offsets count from the start of the stage data; in a file they lie 32 bytes
// further on.
TEST_F(StageFile, FieldsSitAtTheirFileOffsets) {
    StageData stage;
    ResetStageData(&stage);
    stage.header.backgroundSet = 3;
    stage.header.startX[1] = 19;
    stage.header.targetTime = 0x01020304;
    stage.header.forcedSkills[3] = 7;
    stage.header.reward = -2;
    stage.header.combatRules = 1;
    stage.blockLayer.cells[13 * 20 + 19] = 9;
    stage.backgroundLayer.cells[0] = 42;
    stage.enemies[127].target = 1;
    stage.items[1].kind = 4;
    stage.generators[15].enemyInvincible = 1;
    stage.backgroundObjects[127].opacity = 32;
    uint8_t image[STAGE_DATA_BYTES];
    EncodeStageData(stage, image);
    EXPECT_EQ(image[68], 3);
    EXPECT_EQ(image[71], 19);
    // Numbers are stored with the low byte first, so 0x01020304 has its 04 at 76 and its 01 at 79.
    EXPECT_EQ(image[76], 0x04);
    EXPECT_EQ(image[79], 0x01);
    EXPECT_EQ(image[80], 15);      // excellent conditions default
    EXPECT_EQ(image[84], 254);     // forced skills free by default
    EXPECT_EQ(image[87], 7);
    // The reward takes four bytes, so -2 is stored as FE FF FF FF from 88 to 91.
    EXPECT_EQ(image[88], 0xFE);
    EXPECT_EQ(image[91], 0xFF);
    EXPECT_EQ(image[92], 1);
    // Row 13, column 19 is cell 279, the last of the 280 in a layer. It lands on 375, directly
    // before the background layer at 376.
    EXPECT_EQ(image[96 + 279], 9);
    EXPECT_EQ(image[376], 42);
    // Enemies take 8 bytes each: 656 + 1016 + 7 = 1679, the last byte before the items begin at
    // 1680.
    EXPECT_EQ(image[656 + 127 * 8 + 7], 1);
    EXPECT_EQ(image[1680 + 5 + 3], 4);
    // Generators take 11 bytes each: 2320 + 165 + 10 = 2495, the last byte before the background
    // objects at 2496.
    EXPECT_EQ(image[2320 + 15 * 11 + 10], 1);
    EXPECT_EQ(image[2496 + 127 * 5 + 4], 32);
}

TEST_F(StageFile, WrittenStageReloadsByteForByteWithTheSignatureTail) {
    // An official file leaves its signature (and a tail byte) in the shared buffer.
    const std::string official = TempPath("official.qxsd");
    const std::vector<uint8_t> officialImage = PatternImage(1);
    WriteBytes(official, StageFileBytes(OFFICIAL_STAGE_SIGNATURE, officialImage, 0x5A));
    ASSERT_EQ(LoadStageFile(official.c_str(), STAGE_FILE_OFFICIAL, true), FILE_OK);
    EXPECT_EQ(CurrentImage(), officialImage);

    const std::vector<uint8_t> image = PatternImage(2);
    // Changes only the stage; the signature buffer keeps what the official file left in it, which
    // the checks on bytes 29 to 31 rely on.
    SetCurrentStage(StageFromImage(image));
    const std::string written = TempPath("written.qxsd");
    ASSERT_EQ(SaveStageFile(written.c_str()), FILE_OK);
    std::vector<uint8_t> bytes = ReadBytes(written);
    ASSERT_EQ(bytes.size(), STAGE_FILE_BYTES);
    // 28 letters and the terminator, bytes 0 to 28. Saving writes only these over the buffer, so
    // the longer official signature still shows behind them.
    EXPECT_EQ(std::memcmp(bytes.data(), "Merrowbright_CustomStageData", 29), 0);
    EXPECT_EQ(bytes[29], 'a');     // the rest of the official signature ...
    EXPECT_EQ(bytes[30], 0);
    EXPECT_EQ(bytes[31], 0x5A);    // ... and the tail byte it was read with
    EXPECT_TRUE(std::equal(image.begin(), image.end(), bytes.begin() + 32));

    // A third pattern goes in first, so the second can only come back from the file.
    SetCurrentStage(StageFromImage(PatternImage(3)));
    ASSERT_EQ(LoadStageFile(written.c_str(), STAGE_FILE_CUSTOM, true), FILE_OK);
    EXPECT_EQ(CurrentImage(), image);
    // The load has read the tail back into the buffer too, so saving again gives an identical
    // file.
    ASSERT_EQ(SaveStageFile(written.c_str()), FILE_OK);
    EXPECT_EQ(ReadBytes(written), bytes);
}

// The three files have the same length and layout, so only the signature can decide.
// STAGE_FILE_EITHER means custom or official, and still refuses a replay.
TEST_F(StageFile, SignatureDecidesWhichKindLoads) {
    const std::string custom = TempPath("kind_custom.qxsd");
    const std::string official = TempPath("kind_official.qxsd");
    const std::string replay = TempPath("kind_replay.qxsd");
    WriteBytes(custom, StageFileBytes(CUSTOM_STAGE_SIGNATURE, PatternImage(4)));
    WriteBytes(official, StageFileBytes(OFFICIAL_STAGE_SIGNATURE, PatternImage(5)));
    WriteBytes(replay, StageFileBytes(REPLAY_SIGNATURE, PatternImage(6)));
    struct Case {
        const std::string* path;
        StageFileKind kind;
        FileResult expected;
    } cases[] = {
        {&custom, STAGE_FILE_CUSTOM, FILE_OK},         {&custom, STAGE_FILE_OFFICIAL, FILE_BAD_SIGNATURE},
        {&custom, STAGE_FILE_EITHER, FILE_OK},         {&official, STAGE_FILE_CUSTOM, FILE_BAD_SIGNATURE},
        {&official, STAGE_FILE_OFFICIAL, FILE_OK},     {&official, STAGE_FILE_EITHER, FILE_OK},
        {&replay, STAGE_FILE_EITHER, FILE_BAD_SIGNATURE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoadStageFile(c.path->c_str(), c.kind, true), c.expected)
            << *c.path << " kind " << c.kind;
    }
}

TEST_F(StageFile, RefusedFilesChangeNoBlock) {
    const std::vector<uint8_t> before = PatternImage(7);
    const std::vector<uint8_t> good = StageFileBytes(CUSTOM_STAGE_SIGNATURE, PatternImage(8));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        FileResult expected;
    };
    std::vector<Case> cases;
    // The cuts fall inside the signature (0, 10, 31), right after it (32), after the header (32 +
    // 96 = 128), after both layers (32 + 656 = 688), among the placements, and one byte before the
    // end. A file that is too short gives FILE_BAD_SIGNATURE even where its signature is whole.
    for (size_t cut : {size_t(0), size_t(10), size_t(31), size_t(32), size_t(128), size_t(688),
                       size_t(3000), STAGE_FILE_BYTES - 1})
        cases.push_back({"truncated", std::vector<uint8_t>(good.begin(), good.begin() + cut),
                         FILE_BAD_SIGNATURE});
    std::vector<uint8_t> wrong = good;
    wrong[27] = 'X';   // "...StageDatX"
    cases.push_back({"wrong letter", wrong, FILE_BAD_SIGNATURE});
    std::vector<uint8_t> noNul = good;
    noNul[28] = 'X';   // the terminator is part of the signature
    cases.push_back({"no terminator", noNul, FILE_BAD_SIGNATURE});

    const std::string path = TempPath("refused.qxsd");
    for (const Case& c : cases) {
        // Set anew for each case, so damage done by one refused file cannot carry over into the
        // next comparison.
        SetCurrentStage(StageFromImage(before));
        WriteBytes(path, c.bytes);
        EXPECT_EQ(LoadStageFile(path.c_str(), STAGE_FILE_EITHER, true), c.expected)
            << c.name << " " << c.bytes.size();
        EXPECT_EQ(CurrentImage(), before) << c.name << " " << c.bytes.size();
        // The path is taken over as soon as the file opens, even if its content is then refused. A
        // file that cannot be opened leaves the old path, as checked below.
        EXPECT_STREQ(CurrentStagePath, path.c_str());
    }

    std::strcpy(CurrentStagePath, "previous");
    EXPECT_EQ(LoadStageFile(TempPath("missing.qxsd").c_str(), STAGE_FILE_EITHER, true), FILE_CANNOT_OPEN);
    EXPECT_EQ(CurrentImage(), before);
    EXPECT_STREQ(CurrentStagePath, "previous");
    EXPECT_EQ(LoadStageFile(TempDir().c_str(), STAGE_FILE_EITHER, true), FILE_CANNOT_OPEN);
}

// Loading does not clamp or reject field values, and the length check asks for at least the full
// layout, not for an exact size.
TEST_F(StageFile, EveryByteAt255LoadsAsStoredAndLongerFilesAreRead) {
    std::vector<uint8_t> image(STAGE_DATA_BYTES, 255);
    std::vector<uint8_t> bytes = StageFileBytes(CUSTOM_STAGE_SIGNATURE, image);
    bytes.push_back(1);   // trailing bytes beyond the layout are ignored
    const std::string path = TempPath("all255.qxsd");
    WriteBytes(path, bytes);
    ASSERT_EQ(LoadStageFile(path.c_str(), STAGE_FILE_CUSTOM, true), FILE_OK);
    EXPECT_EQ(CurrentImage(), image);
}

TEST_F(StageFile, HeaderOnlyReadKeepsThePlacements) {
    const std::vector<uint8_t> before = PatternImage(9);
    const std::vector<uint8_t> file = PatternImage(10);
    const std::string path = TempPath("header_only.qxsd");
    WriteBytes(path, StageFileBytes(CUSTOM_STAGE_SIGNATURE, file));
    SetCurrentStage(StageFromImage(before));
    // With false as the last argument only the header and the two layers are taken from the file,
    // although the file holds a complete stage.
    ASSERT_EQ(LoadStageFile(path.c_str(), STAGE_FILE_EITHER, false), FILE_OK);
    const std::vector<uint8_t> now = CurrentImage();
    // 96 header bytes and two layers of 280 put the border at 656, where the enemies begin.
    const size_t split = STAGE_HEADER_BYTES + 2 * STAGE_LAYER_BYTES;
    EXPECT_TRUE(std::equal(now.begin(), now.begin() + split, file.begin()));
    EXPECT_TRUE(std::equal(now.begin() + split, now.end(), before.begin() + split));
}

TEST_F(StageFile, FailedWriteReportsAndLeavesTheOldFile) {
    // A folder where the file should go cannot be replaced by it.
    const std::string folder = TempPath("folder.qxsd");
    // May fail because the folder is there from an earlier run, which serves just as well.
    mkdir(folder.c_str(), 0755);
    EXPECT_EQ(SaveStageFile(folder.c_str()), FILE_CANNOT_CREATE);
    struct stat st;
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // Saving does not create a missing parent folder.
    EXPECT_EQ(SaveStageFile((TempPath("no_such_folder") + "/x.qxsd").c_str()), FILE_CANNOT_CREATE);
}

TEST_F(StageFile, TextFieldsAreCutAtTheirWidth) {
    char field[STAGE_NAME_BYTES];
    std::memset(field, 'A', sizeof field);   // no terminator at all
    char out[64];
    // Here the field's width is the limit: all its letters are copied and the terminator is added
    // behind them, so out must be larger than the field.
    CopyFieldText(out, sizeof out, field, sizeof field);
    EXPECT_EQ(std::strlen(out), size_t(STAGE_NAME_BYTES));
    // Here the output is the limit: 8 bytes hold seven letters and the terminator.
    CopyFieldText(out, 8, field, sizeof field);
    EXPECT_STREQ(out, "AAAAAAA");
}

class StageRecordFile : public GameGlobalsTest {};

// Stage and quest extensions both turn into .csav, so a stage and a quest with the same base name
// use one record file. Any other ending is refused, and the folder part stays as it is.
TEST_F(StageRecordFile, NameReplacesTheExtension) {
    char out[STAGE_PATH_BYTES];
    ASSERT_TRUE(MakeStageRecordPath("Custom\\a.qxsd", out, sizeof out));
    EXPECT_STREQ(out, "Custom\\a.csav");
    ASSERT_TRUE(MakeStageRecordPath("b.qxcq", out, sizeof out));
    EXPECT_STREQ(out, "b.csav");
    EXPECT_FALSE(MakeStageRecordPath("a.qx", out, sizeof out));
    EXPECT_FALSE(MakeStageRecordPath("a.qxsd.csav", out, sizeof out));   // would overwrite itself
}

TEST_F(StageRecordFile, RoundTripShortFilesAndSharedNames) {
    const std::string stage = TempPath("rec.qxsd");
    const std::string quest = TempPath("rec.qxcq");
    const std::string record = TempPath("rec.csav");
    // A record from an earlier run would let the first load succeed.
    std::remove(record.c_str());
    EXPECT_EQ(LoadStageRecordFile(stage.c_str()), FILE_CANNOT_OPEN);

    StageRecord written{};
    written.played = 1;
    written.cleared[5] = 1;
    // The largest value two bytes can hold, to show that the count is stored and read without a
    // sign.
    written.playCount[2] = 65535;
    written.bestTime[0] = -1;
    written.nightmareAward[5] = 1;
    CurrentStageRecord = written;
    ASSERT_EQ(SaveStageRecordFile(stage.c_str()), FILE_OK);
    std::vector<uint8_t> bytes = ReadBytes(record);
    ASSERT_EQ(bytes.size(), STAGE_RECORD_FILE_BYTES);
    EXPECT_EQ(std::memcmp(bytes.data(), "Merrowbright_StagePlayData", 27), 0);
    // The play counts begin 8 bytes into the record and take 4 bytes each, so entry 2 starts at 32
    // + 8 + 8 = 48 and 65535 is stored there as FF FF 00 00.
    EXPECT_EQ(bytes[32 + 8 + 2 * 4], 0xFF);
    EXPECT_EQ(bytes[32 + 8 + 2 * 4 + 1], 0xFF);
    EXPECT_EQ(bytes[32 + 8 + 2 * 4 + 2], 0x00);

    CurrentStageRecord = StageRecord{};
    ASSERT_EQ(LoadStageRecordFile(quest.c_str()), FILE_OK);   // a quest shares the record
    // The records are compared in encoded form, so padding inside the struct cannot affect the
    // result.
    uint8_t a[STAGE_RECORD_BYTES], b[STAGE_RECORD_BYTES];
    EncodeStageRecord(CurrentStageRecord, a);
    EncodeStageRecord(written, b);
    EXPECT_EQ(std::memcmp(a, b, sizeof a), 0);

    // A short record (here 40 bytes of it) leaves the tail as it was.
    std::vector<uint8_t> shortFile(bytes.begin(), bytes.begin() + 32 + 40);
    WriteBytes(record, shortFile);
    // Values the file must not touch if they lie past its 40 record bytes. playCount[2] ends at 8
    // + 3 * 4 = 20 and is read from the file, while nightmareAward lies beyond the cut and keeps
    // its 7.
    StageRecord previous{};
    previous.nightmareAward[0] = 7;
    previous.playCount[0] = 5;
    CurrentStageRecord = previous;
    ASSERT_EQ(LoadStageRecordFile(stage.c_str()), FILE_OK);
    EXPECT_EQ(CurrentStageRecord.played, 1);
    EXPECT_EQ(CurrentStageRecord.playCount[2], 65535);
    EXPECT_EQ(CurrentStageRecord.nightmareAward[0], 7);

    // Too short for a signature, or a foreign one.
    WriteBytes(record, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 20));
    EXPECT_EQ(LoadStageRecordFile(stage.c_str()), FILE_BAD_SIGNATURE);
    // A complete, valid stage file, refused here because a record has its own signature.
    WriteBytes(record, StageFileBytes(CUSTOM_STAGE_SIGNATURE, PatternImage(0)));
    EXPECT_EQ(LoadStageRecordFile(stage.c_str()), FILE_BAD_SIGNATURE);
    // Neither refused load has changed the record in memory.
    EXPECT_EQ(CurrentStageRecord.nightmareAward[0], 7);
    // No record name can be made from this path, which is reported like a file that cannot be
    // created.
    EXPECT_EQ(SaveStageRecordFile("a.qx"), FILE_CANNOT_CREATE);
}
