/*
 * Feeds stage maps written as text to the parser and checks the StageData that comes out, or the
 * error text when a map is refused. A shared helper supplies the grid, so a test spells out little
 * beyond the lines it cares about. The last test takes one map through the binary file and back:
 * parse, convert, load into the current stage, copy out, and compare the encoded bytes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "files/stage_file.h"
#include "program_folder.h"
#include "tools/stagemap/stagemap.h"

namespace {

// Rows 0 to 11 are open, lastRow is row 12 and the floor row 13, 20 columns wide. The text ends in
// a newline, so keyword lines can be appended.
std::string Grid(const char* lastRow = "#1................O#") {
    std::string text = "map\n";
    for (int r = 0; r < 12; ++r) text += "#..................#\n";
    text += std::string(lastRow) + "\n####################\n";
    return text;
}

}  // namespace

TEST(StageMap, EveryTileCharacterRoundTrips) {
    for (int t = 0; t < 30; ++t) {
        char ch = StageMapTileChar(t);
        ASSERT_NE(ch, '\0') << t;
        EXPECT_EQ(StageMapTileFromChar(ch), t) << ch;
    }
    // '1' marks a player's start in a grid, as '2' does in the next test, so it is no tile.
    EXPECT_EQ(StageMapTileFromChar('1'), -1);
    EXPECT_EQ(StageMapTileFromChar('!'), -1);
}

TEST(StageMap, HeaderPlacementsAndGrid) {
    std::string text =
        "# a comment\n" + std::string(reinterpret_cast<const char*>(u8"name 石の回廊\n")) + "author me\nset 2\nbgm 5\ntime 90\nregrowth 1\n"
        "restrict jump attack\nforced 255 3 254 254\ncombat 1\nbackground 7\nbgcell 0 0 12\n"
        "enemy 4 5 10 1 2 0 1\nitem 6 7 4 1\ngenerator 1 2 3 0 1 9 255 2 3 0\nbackdrop 3 4 5\n" +
        Grid("#.2...............O#") + "cell 19 0 200\nstart1 10 3\n";
    StageData s;
    char error[128] = {};
    ASSERT_TRUE(ParseStageMap(text.c_str(), &s, error, sizeof error)) << error;
    EXPECT_STREQ(s.header.name, "\x90\xce\x82\xcc\x89\xf1\x98\x4c");   // Shift-JIS
    EXPECT_EQ(s.header.backgroundSet, 2);
    EXPECT_EQ(s.header.targetTime, 90);
    EXPECT_EQ(s.header.restrictions, RESTRICT_NO_JUMP | RESTRICT_NO_ATTACK);
    EXPECT_EQ(s.header.forcedSkills[0], 255);
    EXPECT_EQ(s.header.forcedSkills[2], 254);
    EXPECT_EQ(s.header.excellentConditions, 15);
    EXPECT_EQ(s.header.startX[0], 10);
    EXPECT_EQ(s.header.startY[0], 3);
    EXPECT_EQ(s.header.startX[1], 2);
    EXPECT_EQ(s.header.startY[1], 12);
    // The index is row * 20 + column: 12 * 20 + 18 is the 'O' near the end of lastRow. Cell 19 was
    // '#' in the grid until the later cell line replaced it.
    EXPECT_EQ(s.blockLayer.cells[12 * 20 + 18], 9);
    EXPECT_EQ(s.blockLayer.cells[19], 200);
    EXPECT_EQ(s.backgroundLayer.cells[0], 12);
    EXPECT_EQ(s.backgroundLayer.cells[1], 7);
    EXPECT_EQ(s.enemies[0].kind, 10);
    EXPECT_EQ(s.enemies[0].target, 1);
    EXPECT_EQ(s.items[0].hidden, 1);
    EXPECT_EQ(s.generators[0].enemyDirection, 255);
    // The backdrop line gives three numbers, none of them 32, so this opacity comes from the
    // parser.
    EXPECT_EQ(s.backgroundObjects[0].opacity, 32);
    EXPECT_EQ(s.enemies[1].used, 0);
}

// Where a line is appended to Grid(), the map itself is sound and that line alone must fail: 256
// is one above a byte, column 20 one past the last.
TEST(StageMap, ErrorsNameTheirLine) {
    struct Case {
        std::string text;
        const char* message;
    } cases[] = {
        {"set 1\n", "no map"},
        {"map\n#...#\n", "line 2:"},
        {Grid() + "bogus 1\n", "unknown keyword"},
        {Grid("#1.......!........O#"), "unknown tile"},
        {Grid() + "set 256\n", "bad number"},
        {Grid() + "cell 20 0 1\n", "outside"},
        {"name " + std::string(40, 'a') + "\n" + Grid(), "longer"},
    };
    for (const Case& c : cases) {
        StageData s;
        char error[160] = {};
        EXPECT_FALSE(ParseStageMap(c.text.c_str(), &s, error, sizeof error)) << c.message;
        EXPECT_NE(std::strstr(error, c.message), nullptr) << error;
    }
}

TEST(StageMap, ConvertedFileLoadsAsTheParsedStage) {
    std::string dir = TestProgramPath("test_tmp");
    mkdir(dir.c_str(), 0755);
    std::string out = dir + "/flat_goal.qxsd";
    std::string in = std::string(GAME_SOURCE_DIR) + "/tests/stages/flat_goal.txt";
    StageData parsed, loaded;
    char error[256] = {};
    ASSERT_TRUE(LoadStageMapFile(in.c_str(), &parsed, error, sizeof error)) << error;
    ASSERT_TRUE(ConvertStageMapFile(in.c_str(), out.c_str(), error, sizeof error)) << error;
    ASSERT_EQ(LoadStageFile(out.c_str(), STAGE_FILE_CUSTOM, true), FILE_OK);
    CopyCurrentStage(&loaded);
    // Comparing encodings rather than the structs keeps padding bytes out of memcmp.
    uint8_t a[STAGE_DATA_BYTES], b[STAGE_DATA_BYTES];
    EncodeStageData(parsed, a);
    EncodeStageData(loaded, b);
    EXPECT_EQ(std::memcmp(a, b, sizeof a), 0);

    std::string official = dir + "/flat_goal_official.qxsd";
    ASSERT_EQ(WriteOfficialStageFile(parsed, official.c_str()), FILE_OK);
    // The same stage in an official file must be refused as a custom one before it loads as
    // official.
    EXPECT_EQ(LoadStageFile(official.c_str(), STAGE_FILE_CUSTOM, true), FILE_BAD_SIGNATURE);
    ASSERT_EQ(LoadStageFile(official.c_str(), STAGE_FILE_OFFICIAL, true), FILE_OK);
    CopyCurrentStage(&loaded);
    EncodeStageData(loaded, b);
    EXPECT_EQ(std::memcmp(a, b, sizeof a), 0);
}
