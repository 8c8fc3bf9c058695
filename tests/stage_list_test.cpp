/*
 * Writes stage files into a folder of the test's own and checks what the scan and the loaders make
 * of them: which files become entries of the global StageList, in what order, and with which
 * records. The fixture makes a fresh program folder, since ProgramDirectory decides where the list
 * looks. A test then calls a list function and reads StageList, StageListCount and
 * ListedStageRecords, which match by index. Tests of the select rows, the comparison and the reset
 * write no stage files and work from values set by hand.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "files/folder_scan.h"
#include "files/stage_list.h"
#include "game_reset.h"
#include "progress/saved_state.h"
#include "shell/frame_loop.h"
#include "stage_folder_support.h"

namespace {

class StageListTest : public GameGlobalsTest {
protected:
    void SetUp() override
    {
        GameGlobalsTest::SetUp();
        // MakeStageProgramFolder comes after this, because it points ProgramDirectory at the new
        // folder and must have the last word.
        ASSERT_TRUE(EnterTestProgramFolder());
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = MakeStageProgramFolder(std::string("list_") + info->name());
        std::filesystem::create_directories(folder + "/Custom");
    }
    void TearDown() override { EnterTestProgramFolder(); }

    // A host path with forward slashes, for writing files. The paths stored in the list start with
    // ProgramDirectory and use backslashes.
    std::string Custom(const std::string& name) const { return folder + "/Custom/" + name; }

    // Names come from the stage headers and not from the file names, so they show which file's
    // content was loaded; entries past the count are left out.
    std::vector<std::string> ListedNames() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < StageListCount; ++i) names.push_back(StageList[i].header.name);
        return names;
    }

    std::string folder;
};

TEST_F(StageListTest, CustomListTakesWholeStagesOfEitherSignatureInByteOrder)
{
    GameType = GAME_CUSTOM;
    WriteStageFile(Custom("b.qxsd"), CUSTOM_STAGE_SIGNATURE, "b");
    WriteStageFile(Custom("B.qxsd"), CUSTOM_STAGE_SIGNATURE, "B");             // capital before small
    WriteStageFile(Custom("a.qxsd"), OFFICIAL_STAGE_SIGNATURE, "a official");  // a built-in stage copied in
    WriteStageFile(Custom("a.qxsd.bak"), CUSTOM_STAGE_SIGNATURE, "backup");    // contains ".qxsd"
    WriteStageFile(Custom("c.QXSD"), CUSTOM_STAGE_SIGNATURE, "capital");       // does not
    WriteStageFile(Custom("d.txt"), CUSTOM_STAGE_SIGNATURE, "other");
    std::vector<uint8_t> whole = StageFileImage(CUSTOM_STAGE_SIGNATURE, "cut");
    WriteFileBytes(Custom("short.qxsd"), std::vector<uint8_t>(whole.begin(), whole.end() - 1));
    WriteFileBytes(Custom("signature_only.qxsd"), std::vector<uint8_t>(whole.begin(), whole.begin() + 20));
    WriteFileBytes(Custom("empty.qxsd"), {});
    WriteStageFile(Custom("wrong.qxsd"), "Merrowbright_CustomQuestData", "quest");
    WriteStageFile(Custom("play.qxsd"), STAGE_PLAY_SIGNATURE, "record");
    std::filesystem::create_directories(Custom("folder.qxsd"));   // a folder is never a stage
    mkfifo(Custom("pipe.qxsd").c_str(), 0644);                     // nor is a pipe: opening it must not block

    // A stage read before leaves its signature in the buffer: the empty and
    // short files must not pass on it.
    ASSERT_EQ(LoadStageFile(Custom("b.qxsd").c_str(), STAGE_FILE_CUSTOM, true), FILE_OK);

    EXPECT_EQ(ListStageFiles(CUSTOM_LIST_PATTERN, ".qxsd"), 4);
    // By file name: 'B' is 0x42, 'a' 0x61 and 'b' 0x62. a.qxsd precedes a.qxsd.bak because it is
    // the shorter of two names that begin alike.
    const std::vector<std::string> expected = {"B", "a official", "backup", "b"};
    EXPECT_EQ(ListedNames(), expected);
    EXPECT_EQ(StageListCount, 4);
    std::string path = std::string(ProgramDirectory) + "\\Custom\\a.qxsd.bak";
    EXPECT_STREQ(StageList[2].path, path.c_str());
    // StageFileImage puts a wall in cell 0 by default, so this shows that the block layer was
    // decoded and not just the header.
    EXPECT_EQ(StageList[0].blocks.cells[0], 1);
    EXPECT_EQ(StageList[4].path[0], '\0');   // beyond the count: emptied
}

TEST_F(StageListTest, CustomRecordsComeFromTheirFilesAndNeverFromTheStageItself)
{
    GameType = GAME_CUSTOM;
    WriteStageFile(Custom("a.qxsd"), CUSTOM_STAGE_SIGNATURE, "a");
    WriteStageFile(Custom("b.qxsd"), CUSTOM_STAGE_SIGNATURE, "b");
    // A stage whose name ends in the record extension: its record would be itself.
    WriteStageFile(Custom("c.qxsd.csav"), CUSTOM_STAGE_SIGNATURE, "c");
    CurrentStageRecord = StageRecord{};
    CurrentStageRecord.played = 1;
    CurrentStageRecord.cleared[4] = 1;
    CurrentStageRecord.bestTime[4] = 77;
    std::string aPath = std::string(ProgramDirectory) + "\\Custom\\a.qxsd";
    ASSERT_EQ(SaveStageRecordFile(aPath.c_str()), FILE_OK);
    // If the scan let this global through for a stage with no record, b would show 99 instead of
    // -1.
    CurrentStageRecord.bestTime[4] = 99;   // what the list must not take for b

    ASSERT_EQ(ListStageFiles(CUSTOM_LIST_PATTERN, ".qxsd"), 3);
    EXPECT_EQ(ListedStageRecords[0].played, 1);
    EXPECT_EQ(ListedStageRecords[0].bestTime[4], 77);
    // Entry 1 has no record file, and entry 2 would have to read its own stage as one, so both get
    // an unplayed record, with -1 for no best time.
    for (int i : {1, 2}) {
        EXPECT_EQ(ListedStageRecords[i].played, 0) << i;
        EXPECT_EQ(ListedStageRecords[i].bestTime[4], -1) << i;
    }
    // Saving the record of c refuses rather than writing over the stage.
    ASSERT_STREQ(StageList[2].header.name, "c");
    const std::vector<uint8_t> stageBytes = ReadFileBytes(Custom("c.qxsd.csav"));
    EXPECT_EQ(SaveStageRecordFile(StageList[2].path), FILE_CANNOT_CREATE);
    EXPECT_EQ(ReadFileBytes(Custom("c.qxsd.csav")), stageBytes);
}

TEST_F(StageListTest, PathsThatDoNotFitAreRefusedNotCut)
{
    GameType = GAME_CUSTOM;
    // A deep program folder, so that a name the file system takes no longer fits
    // the 520-byte path with the folder in front.
    std::string deep = "list_deep";
    for (int i = 0; i < 4; ++i) deep += "/" + std::string(60, 'd');
    folder = MakeStageProgramFolder(deep);
    std::filesystem::create_directories(folder + "/Custom");
    // What is left for the file name once the end mark, the folder and the 8 characters around and
    // in Custom are taken off. A folder of 300 characters leaves 520 - 1 - 300 - 8 = 211, so the
    // first name is 206 letters plus the 5 of .qxsd, and the second is one longer.
    const size_t room = STAGE_PATH_BYTES - 1 - std::strlen(ProgramDirectory) - std::strlen("\\Custom\\");
    std::string fits = std::string(room - 5, 'f') + ".qxsd";   // exactly fills the field
    std::string longer = std::string(room - 4, 'g') + ".qxsd";
    // Common file systems take names of up to 255 bytes; past that the file could not be written
    // and the test would prove nothing.
    ASSERT_LT(longer.size(), 256u) << "the test folder's path is too short for this test";
    WriteStageFile(Custom(fits), CUSTOM_STAGE_SIGNATURE, "fits");
    WriteStageFile(Custom(longer), CUSTOM_STAGE_SIGNATURE, "longer");
    EXPECT_EQ(ListStageFiles(CUSTOM_LIST_PATTERN, ".qxsd"), 1);
    EXPECT_STREQ(StageList[0].header.name, "fits");
    EXPECT_EQ(std::strlen(StageList[0].path), size_t(STAGE_PATH_BYTES - 1));
    EXPECT_FALSE(LoadStageListEntry(longer.c_str(), CUSTOM_LIST_PATTERN, 1));
    EXPECT_EQ(StageList[1].path[0], '\0');
}

TEST_F(StageListTest, MissingFolderOrNothingMatchingGivesAnEmptyList)
{
    WriteStageFile(Custom("a.qxsd"), CUSTOM_STAGE_SIGNATURE, "a");
    ASSERT_EQ(ListStageFiles(CUSTOM_LIST_PATTERN, ".qxsd"), 1);
    // The folder exists, but no name in it contains this extension, so the one entry from the
    // first scan must no longer be counted.
    EXPECT_EQ(ListStageFiles(CUSTOM_LIST_PATTERN, ".qxcq"), 0);
    EXPECT_EQ(StageListCount, 0);
    std::filesystem::remove_all(folder + "/Custom");
    // A stale count, to show that a missing folder sets it to 0 and does not just return early.
    StageListCount = 9;
    EXPECT_EQ(ListStageFiles(CUSTOM_LIST_PATTERN, ".qxsd"), 0);
    EXPECT_EQ(StageListCount, 0);
}

TEST_F(StageListTest, TheScanFollowsTheProgramFolderWhereverTheCurrentFolderIs)
{
    WriteStageFile(Custom("a.qxsd"), CUSTOM_STAGE_SIGNATURE, "a");
    // Has a Custom folder of its own, so a lookup relative to the current folder would list x
    // instead of a.
    const std::string elsewhere = folder + "/elsewhere";
    WriteStageFile(elsewhere + "/Custom/x.qxsd", CUSTOM_STAGE_SIGNATURE, "x");
    ASSERT_EQ(chdir(elsewhere.c_str()), 0);   // as a file dialog may leave it
    ASSERT_EQ(ListStageFiles(CUSTOM_LIST_PATTERN, ".qxsd"), 1);
    EXPECT_STREQ(StageList[0].header.name, "a");
}

TEST_F(StageListTest, OnlyTheFirst256NamesOfTheScanAreConsidered)
{
    GameType = GAME_CUSTOM;
    for (int i = 0; i < 300; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "s%03d.qxsd", i);
        WriteStageFile(Custom(name), CUSTOM_STAGE_SIGNATURE, name);
    }
    // The limit applies to names as the scan meets them, in an order the file system decides.
    // Which 44 of the 300 are dropped is therefore not checked, only that the kept ones are sorted
    // without repeats.
    ASSERT_EQ(ListStageFiles(CUSTOM_LIST_PATTERN, ".qxsd"), STAGE_LIST_SIZE);
    for (int i = 1; i < STAGE_LIST_SIZE; ++i)
        ASSERT_LT(std::strcmp(StageList[i - 1].header.name, StageList[i].header.name), 0) << i;
}

TEST_F(StageListTest, ComparePathStringsIsByteOrder)
{
    struct Case {
        const char* a;
        const char* b;
        int result;
    };
    const Case cases[] = {
        {"B", "a", -1}, {"a", "B", 1}, {"a", "a", 0}, {"", "a", -1}, {"ab", "a", 1},
        {"a\x81", "a\x7F", 1},   // bytes compare unsigned: Shift-JIS after ASCII
        {"", "", 0},
    };
    for (const Case& c : cases) {
        const char* a = c.a;
        const char* b = c.b;
        EXPECT_EQ(ComparePathStrings(&a, &b), c.result) << c.a << " / " << c.b;
    }
}

TEST_F(StageListTest, SimpleListNeedsAllSixtyOfficialStages)
{
    GameType = GAME_SIMPLE;
    StageRecords[7].played = 1;
    StageRecords[7].bestTime[0] = 42;
    for (int i = 0; i < SIMPLE_STAGE_COUNT; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "/Data/Simple/simple%03d.qxsd", i);
        WriteStageFile(folder + name, OFFICIAL_STAGE_SIGNATURE, name + 13);
    }
    ASSERT_TRUE(LoadSimpleStageList());
    EXPECT_EQ(StageListCount, SIMPLE_STAGE_COUNT);
    EXPECT_STREQ(StageList[59].header.name, "simple059.qxsd");
    EXPECT_EQ(ListedStageRecords[7].bestTime[0], 42);

    // A custom stage among them ends the loading; what was loaded stays.
    WriteStageFile(folder + "/Data/Simple/simple010.qxsd", CUSTOM_STAGE_SIGNATURE, "custom");
    StageListCount = 0;
    // Entry 10 still holds the name from the first load; emptied, it shows that the refused file
    // is not copied in.
    std::memset(StageList[10].header.name, 0, sizeof StageList[10].header.name);
    EXPECT_FALSE(LoadSimpleStageList());
    EXPECT_EQ(StageListCount, 0);
    EXPECT_STREQ(StageList[9].header.name, "simple009.qxsd");
    EXPECT_STREQ(StageList[10].header.name, "");
    std::remove((folder + "/Data/Simple/simple059.qxsd").c_str());
    WriteStageFile(folder + "/Data/Simple/simple010.qxsd", OFFICIAL_STAGE_SIGNATURE, "again");
    EXPECT_FALSE(LoadSimpleStageList());
}

TEST_F(StageListTest, SimpleUnlockChainFollowsPlayerCountAndDifficulty)
{
    GameType = GAME_SIMPLE;
    StageListCount = SIMPLE_STAGE_COUNT;
    // The slots of cleared are the difficulty, plus 3 for two players: one player on NORMAL is 1,
    // two players on EASY 3.
    for (int i = 0; i < 5; ++i) StageRecords[i].cleared[1] = 1;   // one player, NORMAL
    StageRecords[0].cleared[2] = 1;                                  // one player, HARD
    StageRecords[0].cleared[3] = 1;                                  // two players, EASY
    StageRecords[1].cleared[3] = 1;
    struct Case {
        uint8_t players;
        uint8_t difficulty;
        int rows;
    };
    // The rows expected are the stages cleared in an unbroken run from the first, plus one. Five
    // clears on NORMAL give 6, and two clears with two players on EASY give 3. Difficulty 9 leaves
    // just the first row, and a player count of 3 gives the same rows as one player.
    const Case cases[] = {{1, 1, 6}, {1, 2, 2}, {1, 0, 1}, {2, 0, 3}, {2, 1, 1}, {1, 9, 1}, {3, 1, 6}};
    for (const Case& c : cases) {
        PlayerCount = c.players;
        Difficulty = c.difficulty;
        BuildStageSelectList();
        int rows = 0;
        for (int k = 0; k < STAGE_LIST_SIZE; ++k) {
            if (!StageSelectEntries[k].selectable) continue;
            EXPECT_EQ(k, rows);
            EXPECT_EQ(StageSelectEntries[k].x, 16);
            EXPECT_EQ(StageSelectEntries[k].y, 512 + 56 * k);
            ++rows;
        }
        EXPECT_EQ(rows, c.rows) << int(c.players) << " players, difficulty " << int(c.difficulty);
        EXPECT_EQ(StageSelectEmpty, 0);
    }
    // Custom stages are all open; an empty list has nothing to select.
    GameType = GAME_CUSTOM;
    StageListCount = 3;
    BuildStageSelectList();
    EXPECT_EQ(StageSelectEntries[2].selectable, 1);
    EXPECT_EQ(StageSelectEntries[3].selectable, 0);
    StageListCount = 0;
    BuildStageSelectList();
    EXPECT_EQ(StageSelectEmpty, 1);
    EXPECT_EQ(StageSelectEntries[0].selectable, 0);
}

TEST_F(StageListTest, NextSelectableStageIsOfferedUpToTheLastRow)
{
    GameType = GAME_CUSTOM;
    StageListCount = 3;
    BuildStageSelectList();
    // Of 3 stages, index 2 is the last and has none after it; index 3 lies beyond the list.
    const bool expected[] = {true, true, false, false};
    for (int index = 0; index < 4; ++index) {
        StageListIndex = index;
        EXPECT_EQ(HasNextSelectableStage(), expected[index]) << index;
    }
}

TEST_F(StageListTest, ResetEmptiesEveryEntryToANewStage)
{
    StageList[200].blocks.cells[5] = 9;
    StageList[200].path[0] = 'x';
    StageListCount = 201;
    ResetStageList();
    EXPECT_EQ(StageListCount, 0);
    EXPECT_EQ(StageList[200].blocks.cells[5], 0);
    EXPECT_EQ(StageList[200].path[0], '\0');
    // Entry 255 was not touched above and is set too. Emptied does not mean zeroed: a new stage
    // has a target time of 60, a reward of 10 and free skill slots.
    EXPECT_EQ(StageList[255].header.targetTime, 60);
    EXPECT_EQ(StageList[255].header.excellentConditions, 15);
    EXPECT_EQ(StageList[255].header.forcedSkills[3], FORCED_SKILL_FREE);
    EXPECT_EQ(StageList[255].header.reward, 10);
}

}  // namespace
