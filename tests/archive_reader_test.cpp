// Asset archives: finding files in archives that stand in for data folders,
// the plain fallback, packed and stored reads, keys, versions and damage.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/archive_format.h"
#include "files/archive_reader.h"
#include "game_reset.h"
#include "platform/kit.h"
#include "program_folder.h"
#include "shell/frame_loop.h"
#include "tools/archive_pack/archive_writer.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// A patterned file that packs well but not trivially.
std::vector<uint8_t> Patterned(size_t size) {
    std::vector<uint8_t> out(size);
    for (size_t i = 0; i < size; i++) out[i] = static_cast<uint8_t>((i * 7) % 13 + (i / 97) % 5);
    return out;
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> ReadWhole(const char* path) {
    std::vector<uint8_t> out;
    int handle = OpenDataFile(path);
    if (handle == 0) return out;
    uint8_t buffer[700];
    size_t got;
    while ((got = ReadDataFile(buffer, sizeof buffer, handle)) > 0) out.insert(out.end(), buffer, buffer + got);
    CloseDataFile(handle);
    return out;
}

class ArchiveReader : public ::testing::Test {
protected:
    fs::path folder;

    // A program folder of its own, named by the test (which may hold a
    // double-byte character), as the current folder and ProgramDirectory.
    void EnterFolder(const std::string& name) {
        char pattern[] = "/tmp/archive_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = fs::path(pattern) / name;
        fs::create_directories(folder);
        ASSERT_EQ(chdir(folder.c_str()), 0);
        ASSERT_GT(GetCurrentDirectoryA(PROGRAM_DIRECTORY_SIZE, ProgramDirectory), 0);
    }

    void SetUp() override {
        ResetGameGlobals();
        SetArchiveEnabled(1);
        SetArchiveExtension("bin");
        SetArchiveKey("Tolmak");
        EnterFolder("program");
    }

    void TearDown() override {
        ResetArchiveReader();
        SetFileOperations(nullptr);
        EnterTestProgramFolder();
        std::error_code error;
        fs::remove_all(folder.parent_path(), error);
        ResetGameGlobals();
    }

    void WriteArchive(const std::string& name, const std::vector<ArchiveInputFile>& files,
                      const ArchiveWriteOptions& options = ArchiveWriteOptions{}) {
        std::vector<uint8_t> archive = BuildArchive(files, options);
        ASSERT_FALSE(archive.empty());
        WriteFile(folder / name, archive);
    }
};

TEST_F(ArchiveReader, ADataArchiveServesItsFilesAndCoversThePathsUnderIt) {
    const std::vector<uint8_t> picture = Patterned(5000);
    WriteArchive("Data.bin", {{"Graphic\\chr_p1.bmp", picture}, {"Simple\\stage01.qxsd", Bytes("stage")}});
    // A plain file of a name the archive lacks is not used: the archive covers the folder.
    WriteFile(folder / "Data" / "Graphic" / "other.bmp", Bytes("plain"));

    EXPECT_EQ(ReadWhole("Data\\Graphic\\chr_p1.bmp"), picture);
    EXPECT_EQ(ReadWhole("DATA\\simple\\STAGE01.QXSD"), Bytes("stage"));   // any case finds it
    EXPECT_EQ(OpenDataFile("Data\\Graphic\\other.bmp"), 0);
    EXPECT_EQ(OpenDataFile("Data\\Sound\\chr_p1.bmp"), 0);   // a middle folder it lacks
    EXPECT_EQ(OpenDataFile("Data\\Graphic\\"), 0);           // a folder names no file
    EXPECT_EQ(CountOpenArchives(), 1);
    EXPECT_EQ(CountOpenArchiveFiles(), 0);
}

TEST_F(ArchiveReader, PathsNoArchiveCoversAreReadAsPlainFiles) {
    WriteFile(folder / "Data" / "Graphic" / "a.bmp", Bytes("plain picture"));
    WriteFile(folder / "QX_SaveData.sav", Bytes("save"));
    // Archives beside the program or a custom folder never stand in for them.
    WriteArchive("Custom.bin", {{"mine.qxsd", Bytes("from archive")}});
    WriteArchive("program.bin", {{"QX_SaveData.sav", Bytes("from archive")}});
    WriteFile(folder / "Custom" / "mine.qxsd", Bytes("plain stage"));

    EXPECT_EQ(ReadWhole("Data\\Graphic\\a.bmp"), Bytes("plain picture"));
    EXPECT_EQ(ReadWhole("QX_SaveData.sav"), Bytes("save"));
    EXPECT_EQ(ReadWhole("Custom\\mine.qxsd"), Bytes("plain stage"));
    EXPECT_EQ(ReadWhole((std::string(ProgramDirectory) + "\\Custom\\mine.qxsd").c_str()), Bytes("plain stage"));
    EXPECT_STREQ(LastArchivePath(), "");
}

TEST_F(ArchiveReader, TheOutermostArchiveWinsAndASiblingFolderIsNotTakenForIt) {
    WriteArchive("Data/Graphic.bin", {{"a.bmp", Bytes("inner")}});
    WriteFile(folder / "Data" / "Graphic2" / "a.bmp", Bytes("sibling"));
    EXPECT_EQ(ReadWhole("Data\\Graphic\\a.bmp"), Bytes("inner"));
    // The last archive found covers "...\GRAPHIC\" only, not a folder that begins alike.
    EXPECT_EQ(ReadWhole("Data\\Graphic2\\a.bmp"), Bytes("sibling"));
    EXPECT_EQ(ReadWhole("Data\\Graphic\\a.bmp"), Bytes("inner"));

    WriteArchive("Data.bin", {{"Graphic\\a.bmp", Bytes("outer")}});
    ResetArchiveReader();
    EXPECT_EQ(ReadWhole("Data\\Graphic\\a.bmp"), Bytes("outer"));
}

TEST_F(ArchiveReader, ADoubleByteProgramFolderAndDoubleByteNamesAreFound) {
    // "表" is 0x95 0x5C in Shift-JIS: its second byte is the code of '\'.
    EnterFolder("\xE8\xA1\xA8\xE7\xA4\xBA");   // 表示, as the system spells it (UTF-8)
    const std::string name = "\x95\x5C\x8E\xA6.bmp";   // 表示.bmp in Shift-JIS
    WriteArchive("Data.bin", {{"Graphic\\" + name, Bytes("double")}, {"Graphic\\b.bmp", Bytes("b")}});
    EXPECT_EQ(ReadWhole(("Data\\Graphic\\" + name).c_str()), Bytes("double"));
    EXPECT_EQ(ReadWhole("Data\\graphic\\B.BMP"), Bytes("b"));
}

TEST_F(ArchiveReader, PackedAndStoredFilesReadAlikeWithEndAndSeek) {
    const std::vector<uint8_t> content = Patterned(20000);
    ArchiveWriteOptions stored;
    stored.pack = false;
    for (bool pack : {false, true}) {
        SCOPED_TRACE(pack ? "packed" : "stored");
        ResetArchiveReader();
        WriteArchive("Data.bin", {{"Sub\\f.bin", content}}, pack ? ArchiveWriteOptions{} : stored);
        EXPECT_EQ(fs::file_size(folder / "Data.bin") < content.size() / 2, pack);
        EXPECT_EQ(ReadWhole("Data\\Sub\\f.bin"), content);

        int handle = OpenDataFile("Data\\Sub\\f.bin");
        ASSERT_NE(handle, 0);
        EXPECT_EQ(SeekDataFile(handle, -10, 2), 0);
        uint8_t tail[32];
        EXPECT_EQ(ReadDataFile(tail, sizeof tail, handle), 10u);
        EXPECT_EQ(std::memcmp(tail, content.data() + content.size() - 10, 10), 0);
        EXPECT_EQ(IsDataFileEnd(handle), 0);   // the end shows only once a read meets it
        EXPECT_EQ(ReadDataFile(tail, sizeof tail, handle), 0u);
        EXPECT_NE(IsDataFileEnd(handle), 0);
        EXPECT_EQ(SeekDataFile(handle, 5, 0), 0);
        EXPECT_EQ(IsDataFileEnd(handle), 0);
        EXPECT_EQ(TellDataFile(handle), 5);
        EXPECT_EQ(SeekDataFile(handle, 1 << 30, 1), 0);   // clamped to the size
        EXPECT_EQ(TellDataFile(handle), static_cast<long>(content.size()));
        CloseDataFile(handle);
    }
}

TEST_F(ArchiveReader, KeysVersionsAndEntrySizes) {
    struct Case {
        const char* what;
        const char* readerKey;
        ArchiveWriteOptions options;
        bool found;
    };
    ArchiveWriteOptions fallback;
    fallback.useFallbackKey = true;
    ArchiveWriteOptions otherKey;
    otherKey.keyString = "Zephyr";
    ArchiveWriteOptions noKey;
    noKey.keyString = nullptr;
    ArchiveWriteOptions version1;
    version1.version = 1;   // 40-byte entries, nothing packed
    ArchiveWriteOptions version0;
    version0.version = 0;
    const Case cases[] = {
        {"the same key", "Tolmak", ArchiveWriteOptions{}, true},
        {"the format's second key", "Tolmak", fallback, true},
        {"another key", "Tolmak", otherKey, false},
        {"no key on either side", nullptr, noKey, true},
        {"a key cut to twelve", "TolmakTolmakXYZ", ArchiveWriteOptions{}, true},
        {"version 1", "Tolmak", version1, true},
        {"version 0", "Tolmak", version0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetArchiveReader();
        SetArchiveKey(c.readerKey);
        WriteArchive("Data.bin", {{"Graphic\\a.bmp", Patterned(3000)}}, c.options);
        WriteFile(folder / "Data" / "Graphic" / "a.bmp", Bytes("plain"));
        // A key that does not fit makes the archive unreadable: the plain file serves.
        EXPECT_EQ(ReadWhole("Data\\Graphic\\a.bmp"), c.found ? Patterned(3000) : Bytes("plain"));
    }

    // "ABCDE" repeats to ABCDEABCDEAB before the per-byte changes.
    uint8_t five[ARCHIVE_KEY_BYTES], twelve[ARCHIVE_KEY_BYTES];
    DeriveArchiveKey("ABCDE", five);
    DeriveArchiveKey("ABCDEABCDEAB", twelve);
    EXPECT_EQ(std::memcmp(five, twelve, sizeof five), 0);

    // A version above 3 is refused.
    ResetArchiveReader();
    SetArchiveKey("Tolmak");
    std::vector<uint8_t> archive = BuildArchive({{"Graphic\\a.bmp", Bytes("x")}}, ArchiveWriteOptions{});
    uint8_t key[ARCHIVE_KEY_BYTES];
    DeriveArchiveKey("Tolmak", key);
    UnscrambleArchiveBytes(archive.data(), archive.size(), 0, key);
    archive[2] = 4;
    UnscrambleArchiveBytes(archive.data(), archive.size(), 0, key);
    WriteFile(folder / "Data.bin", archive);
    EXPECT_EQ(ReadWhole("Data\\Graphic\\a.bmp"), Bytes("plain"));
}

TEST_F(ArchiveReader, TheFileTableHoldsFiveHundredAndTwelve) {
    WriteArchive("Data.bin", {{"a.txt", Bytes("a")}});
    std::vector<int> handles;
    for (int i = 0; i < ARCHIVE_FILE_TABLE_SIZE; i++) {
        int handle = OpenDataFileWithArchives("Data\\a.txt", 0);
        ASSERT_NE(handle, 0) << i;
        handles.push_back(handle);
    }
    EXPECT_EQ(OpenDataFileWithArchives("Data\\a.txt", 0), 0);
    CloseDataFile(handles.back());
    handles.pop_back();
    int again = OpenDataFile("Data\\a.txt");
    EXPECT_NE(again, 0);
    handles.push_back(again);
    for (int handle : handles) CloseDataFile(handle);
    EXPECT_EQ(CountOpenArchiveFiles(), 0);
    ReleaseUnusedArchives();
    EXPECT_EQ(CountOpenArchives(), 0);
    CloseDataFile(again);   // a handle closed twice is refused, nothing else happens
    EXPECT_EQ(CountOpenArchiveFiles(), 0);
}

TEST_F(ArchiveReader, PathsAreNormalisedToCapitalsFromTheCurrentFolder) {
    char cwd[260];
    GetCurrentDirectoryA(sizeof cwd, cwd);
    std::string upper = cwd;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const std::string parent = upper.substr(0, upper.rfind('\\'));
    struct Case {
        const char* path;
        std::string expected;
    };
    const Case cases[] = {
        {"Data\\Graphic\\a.bmp", upper + "\\DATA\\GRAPHIC\\A.BMP"},
        {"./data/./x.bmp", upper + "\\DATA\\X.BMP"},
        {"..\\program\\a", parent + "\\PROGRAM\\A"},
        {"Data\\\\lost\\a", upper + "\\DATA"},   // an empty component ends the path
        {"\\tmp\\a", "\\TMP\\A"},
        {"c:\\x\\..\\..\\y", "C:\\Y"},            // never above the drive
    };
    for (const Case& c : cases) {
        char out[ARCHIVE_PATH_BYTES];
        ASSERT_TRUE(NormalisePath(c.path, out)) << c.path;
        EXPECT_EQ(std::string(out), c.expected) << c.path;
    }
    char out[ARCHIVE_PATH_BYTES];
    EXPECT_FALSE(NormalisePath(("\\" + std::string(300, 'a')).c_str(), out));
}

// Packed streams, good and damaged.
TEST(ArchiveLz, DecodesEveryTokenAndRefusesDamage) {
    const uint8_t E = 0xF0;   // the escape byte of these streams
    auto stream = [&](std::vector<uint8_t> body, uint32_t unpacked) {
        std::vector<uint8_t> out(ARCHIVE_LZ_HEAD_BYTES);
        PutArchiveU32(out.data(), unpacked);
        out.insert(out.end(), body.begin(), body.end());
        PutArchiveU32(out.data() + 4, static_cast<uint32_t>(out.size()));
        out[8] = E;
        return out;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> body;
        uint32_t unpacked;
        std::vector<uint8_t> expected;   // empty: refused
    };
    const Case cases[] = {
        {"literals", {1, 2, 3}, 3, {1, 2, 3}},
        {"an escaped escape", {E, E, 7}, 2, {E, 7}},
        // c = 0: length 4, distance in one byte (0 -> 1): repeats the last byte.
        {"an overlapping copy", {9, E, 0x00, 0x00}, 5, {9, 9, 9, 9, 9}},
        // c = 0x08: length 5, distance 2.
        {"a copy two back", {1, 2, E, 0x08, 0x01}, 7, {1, 2, 1, 2, 1, 2, 1}},
        // c = 0x01 | 0: distance in two bytes (0x0001 -> 2).
        {"a two-byte distance", {1, 2, E, 0x01, 0x01, 0x00}, 6, {1, 2, 1, 2, 1, 2}},
        {"a three-byte distance", {1, 2, E, 0x02, 0x01, 0x00, 0x00}, 6, {1, 2, 1, 2, 1, 2}},
        // c above the escape is one more than its value: 0xF9 stands for 0xF8 (length 31 + 4).
        {"a code above the escape", {5, E, 0xF9, 0x00}, 36, std::vector<uint8_t>(36, 5)},
        // c & 4: the length takes a further byte << 5: 0 | (1 << 5) + 4 = 36.
        {"a long length", {6, E, 0x04, 0x01, 0x00}, 37, std::vector<uint8_t>(37, 6)},
        {"a reference before the start", {E, 0x00, 0x00}, 4, {}},
        {"distance width 3", {1, E, 0x03, 0x00, 0x00, 0x00, 0x00}, 5, {}},
        {"a stream cut inside a token", {1, E}, 1, {}},
        {"more output than stated", {1, 2, 3}, 2, {}},
        {"less output than stated", {1, 2}, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> packed = stream(c.body, c.unpacked);
        EXPECT_EQ(DecodeArchiveLz(packed.data(), packed.size(), nullptr, 0), c.unpacked);
        std::vector<uint8_t> out(c.unpacked + 8, 0xEE);
        const int64_t got = DecodeArchiveLz(packed.data(), packed.size(), out.data(), c.unpacked);
        if (c.expected.empty()) {
            EXPECT_EQ(got, -1);
        } else {
            EXPECT_EQ(got, c.unpacked);
            out.resize(c.unpacked);
            EXPECT_EQ(out, c.expected);
        }
    }
    // The packer's output expands back to its input.
    for (size_t size : {0, 1, 5, 4000, 70000}) {
        std::vector<uint8_t> input = Patterned(size);
        if (size > 3) input[size / 2] = E;
        const std::vector<uint8_t> packed = PackArchiveLz(input);
        std::vector<uint8_t> out(size);
        EXPECT_EQ(DecodeArchiveLz(packed.data(), packed.size(), out.data(), out.size()), static_cast<int64_t>(size));
        EXPECT_EQ(out, input);
    }
}

}  // namespace
