/*
 * Builds a small folder of differently named files on disk and lists it through FindFirstFileA,
 * FindNextFileA and FindClose, checking which names come back and how the scan handles behave.
 * SetUp makes the folder afresh for each test. Scan then drives one search from opening to closing
 * and returns a map from name to folder flag, which the tests compare with what they expect. A
 * handle of 0 means that no scan was opened. Names are written to disk as UTF-8 and expected back
 * in Shift-JIS.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "program_folder.h"

namespace {

class FolderScan : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests' relative patterns begin with scan_test, so the current folder must be the
        // program folder before a scan runs.
        ASSERT_TRUE(EnterTestProgramFolder());
        folder = TestProgramPath("scan_test");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder + "/Sub.qxsd");
        for (const char* name : {"a.qxsd", "B.qxsd", "c.QXSD", "a.qxsd.bak", "noext", "ab"})
            Touch(folder + "/" + name);
        Touch(folder + "/" + "\xE8\xA1\xA8.qxsd");   // a kanji whose Shift-JIS trail byte is '\'
    }
    // One test changes into the scanned folder; entering the program folder again keeps that from
    // reaching the next test.
    void TearDown() override { EnterTestProgramFolder(); }

    static void Touch(const std::string& path)
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }

    // Every name the scan reports, with its folder flag.
    static std::map<std::string, bool> Scan(const std::string& pattern)
    {
        std::map<std::string, bool> names;
        FindFileData data;
        int scan = FindFirstFileA(pattern.c_str(), &data);
        if (scan == 0) return names;
        // FindFirstFileA has already filled in the first entry, so it is recorded before
        // FindNextFileA overwrites it.
        do {
            EXPECT_EQ(names.count(data.fileName), 0u) << data.fileName;
            names[data.fileName] = (data.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        } while (FindNextFileA(scan, &data) == 1);
        EXPECT_EQ(FindNextFileA(scan, &data), 0);
        EXPECT_EQ(FindClose(scan), 1);
        EXPECT_EQ(FindClose(scan), 0);   // a closed scan is gone
        return names;
    }

    std::string folder;
};

TEST_F(FolderScan, StarDotStarReportsEverythingWithTheFoldersMarked)
{
    std::map<std::string, bool> names = Scan("scan_test\\*.*");
    const std::map<std::string, bool> expected = {
        {".", true},        {"..", true},          {"Sub.qxsd", true}, {"a.qxsd", false},
        {"B.qxsd", false},  {"c.QXSD", false},     {"a.qxsd.bak", false},
        {"noext", false},   {"ab", false},         {"\x95\x5C.qxsd", false},
    };
    EXPECT_EQ(names, expected);
}

TEST_F(FolderScan, WildcardsMatchCaseSensitivelyOverWholeCharacters)
{
    struct Case {
        const char* pattern;
        std::vector<std::string> names;
    };
    // A pattern has to cover the name to its end: *.qxsd leaves out a.qxsd.bak, and ?.qxsd leaves
    // out Sub.qxsd, whose stem is three characters.
    const Case cases[] = {
        {"scan_test\\*.qxsd", {"B.qxsd", "Sub.qxsd", "a.qxsd", "\x95\x5C.qxsd"}},
        {"scan_test\\?.qxsd", {"B.qxsd", "a.qxsd", "\x95\x5C.qxsd"}},   // one character, two bytes
        {"scan_test\\*.QXSD", {"c.QXSD"}},
        {"scan_test\\a*", {"a.qxsd", "a.qxsd.bak", "ab"}},
        {"scan_test\\a?", {"ab"}},
        {"scan_test\\noext", {"noext"}},
        {"scan_test\\nothing*", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (const auto& [name, isFolder] : Scan(c.pattern)) got.push_back(name);
        std::vector<std::string> want = c.names;
        // Scan's map hands its names over in byte order, so the wanted names are sorted the same
        // way and the table may list them in any order.
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << c.pattern;
    }
}

TEST_F(FolderScan, AbsolutePatternsAndMissingFolders)
{
    std::string game = folder;
    std::replace(game.begin(), game.end(), '/', '\\');
    EXPECT_EQ(Scan(game + "\\a.qxsd").count("a.qxsd"), 1u);
    // From elsewhere, a relative pattern looks in the current folder.
    ASSERT_EQ(chdir(folder.c_str()), 0);
    EXPECT_EQ(Scan("*.bak").count("a.qxsd.bak"), 1u);
    FindFileData data;
    EXPECT_EQ(FindFirstFileA("no_such_folder\\*.*", &data), 0);
    EXPECT_EQ(FindFirstFileA("", &data), 0);
    EXPECT_EQ(FindNextFileA(0, &data), 0);
    EXPECT_EQ(FindClose(0), 0);
    EXPECT_EQ(FindClose(12345), 0);
}

TEST_F(FolderScan, ScansLeftOpenRunOutAndClosedOnesAreReused)
{
    FindFileData data;
    std::vector<int> open;
    // The bound of 64 ends the loop even if handles never run out; the size check below then
    // fails.
    for (int i = 0; i < 64; ++i) {
        int scan = FindFirstFileA("scan_test\\*.*", &data);
        if (scan == 0) break;
        open.push_back(scan);
    }
    ASSERT_FALSE(open.empty());
    EXPECT_LT(open.size(), 64u);   // a fixed table
    for (int scan : open) EXPECT_EQ(FindClose(scan), 1);
    // Every slot came back: as many scans open again.
    std::vector<int> again;
    // A slot that FindClose had not given back would make one of these opens return 0.
    for (size_t i = 0; i < open.size(); ++i) {
        int scan = FindFirstFileA("scan_test\\*.*", &data);
        ASSERT_NE(scan, 0);
        again.push_back(scan);
    }
    for (int scan : again) EXPECT_EQ(FindClose(scan), 1);
}

}  // namespace
