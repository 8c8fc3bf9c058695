// Simple mode whole, through the harness from a fresh program folder: the main
// menu, the stage select, the first stage played with its shipped solution, the
// result screen counting up and banking, "次のステージへ" into the second stage's
// play; then a second start that finds the clear, the opened stage and the gold.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "harness_folder.h"
#include "play/stage_flow.h"
#include "shell/frame_loop.h"

namespace {

// The frame of the menu run on which the first stage's play has done its first
// frame: the solutions count their frames from that of a --stage run.
constexpr int PLAY_START_FRAME = 601;

// The build's data folder linked in.
class SimpleModeFolder : public HarnessFolder {
public:
    SimpleModeFolder() : HarnessFolder("simple_mode_run")
    {
        if (!path.empty() && symlink(GAME_BUILD_DIR "/Data", (path + "/Data").c_str()) != 0) path.clear();
    }
};

long ReadIn(const std::string& json, const std::string& object, const std::string& key)
{
    size_t at = json.find("\"" + object + "\"");
    return at == std::string::npos ? -999 : ReadDumpNumber(json, key, at);
}

// The selectable flag of StageList entry k.
long StageSelectable(const std::string& json, int k)
{
    size_t at = json.find("\"StageList\":[");
    for (int i = 0; i <= k && at != std::string::npos; ++i) at = json.find("\"selectable\":", at + 1);
    return at == std::string::npos ? -999 : std::strtol(json.c_str() + at + 13, nullptr, 10);
}

TEST(SimpleModeRun, FromTheMenuThroughAClearAndItsResultsIntoTheNextStageThenTheSaveHoldsIt)
{
    SimpleModeFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::string solution = ShiftedSolution("simple000.txt", PLAY_START_FRAME);
    ASSERT_FALSE(solution.empty());
    const std::string first = "100 key Z down\n101 key Z up\n"          // the first start sees the opening
                              "320 key Z down\n321 key Z up\n"          // the title's question
                              "330 key RIGHT down\n331 key RIGHT up\n"  // しない
                              "340 key Z down\n341 key Z up\n"
                              "420 key DOWN down\n421 key DOWN up\n"    // シンプルモード
                              "430 key Z down\n431 key Z up\n"
                              "560 key Z down\n561 key Z up\n" +        // stage 1 on the select
                              solution +
                              "1251 key Z down\n1252 key Z up\n"        // no replay saved
                              "1900 key Z down\n1901 key Z up\n";       // 次のステージへ
    ASSERT_EQ(folder.Run(first, 2100, {425, 550, PLAY_START_FRAME, 1250, 1400, 1899, 2099}), 0);

    const std::string menu = folder.Dump(425), select = folder.Dump(550), play = folder.Dump(PLAY_START_FRAME);
    EXPECT_EQ(ReadDumpNumber(menu, "ScreenMode"), SCREEN_MAIN_MENU);
    EXPECT_EQ(ReadDumpNumber(menu, "MainMenuCursor"), 1);
    EXPECT_EQ(ReadDumpNumber(select, "ScreenMode"), SCREEN_STAGE_SELECT);
    EXPECT_EQ(ReadDumpNumber(select, "StageListCount"), 60);
    EXPECT_EQ(StageSelectable(select, 0), 1);
    EXPECT_EQ(StageSelectable(select, 1), 0);   // the second stage waits for the first
    // The play has run exactly one frame, as the first frame of a --stage run.
    EXPECT_EQ(ReadDumpNumber(play, "ScreenMode"), SCREEN_PLAY);
    EXPECT_EQ(ReadDumpNumber(play, "StageIntroState"), INTRO_DARKEN);
    EXPECT_EQ(ReadDumpNumber(play, "StageIntroCounter"), 1);
    EXPECT_EQ(ReadDumpNumber(play, "CurrentListEntry"), 0);
    const long goldBefore = ReadDumpNumber(play, "Gold");

    // Cleared: the replay-save prompt first, then the results.
    const std::string cleared = folder.Dump(1250);
    EXPECT_EQ(ReadDumpNumber(cleared, "StageEndState"), CLEAR_CELEBRATE);
    EXPECT_EQ(ReadDumpNumber(cleared, "ReplayPromptPending"), 1);
    const std::string counting = folder.Dump(1400);
    EXPECT_EQ(ReadDumpNumber(counting, "ScreenMode"), SCREEN_RESULTS);
    EXPECT_GE(ReadDumpNumber(counting, "ResultStep"), 2);
    EXPECT_LT(ReadDumpNumber(counting, "ResultStep"), 14);
    EXPECT_EQ(ReadDumpNumber(counting, "Gold"), goldBefore);   // not banked while counting
    EXPECT_EQ(ReadDumpNumber(counting, "ConsecutiveClears"), 1);
    const std::string results = folder.Dump(1899);
    EXPECT_EQ(ReadDumpNumber(results, "ResultStep"), 15);
    EXPECT_EQ(ReadDumpNumber(results, "ResultPage2"), 1);
    const long gained = ReadIn(results, "ResultGoldGained", "target");
    EXPECT_GT(gained, 0);
    EXPECT_EQ(ReadIn(results, "ResultGoldGained", "shown"), gained);
    EXPECT_EQ(ReadDumpNumber(results, "Gold"), goldBefore + gained);
    EXPECT_EQ(ReadIn(results, "PrizeStamps", "landed"), 1);
    EXPECT_EQ(StageSelectable(results, 1), 1);   // the clear opened the second stage
    EXPECT_TRUE(folder.HasSave());

    // 次のステージへ: the second stage plays, the streak goes on.
    const std::string next = folder.Dump(2099);
    EXPECT_EQ(ReadDumpNumber(next, "ScreenMode"), SCREEN_PLAY);
    EXPECT_EQ(ReadDumpNumber(next, "CurrentListEntry"), 1);
    EXPECT_EQ(ReadDumpNumber(next, "StageListIndex"), 1);
    EXPECT_EQ(ReadDumpNumber(next, "ConsecutiveClears"), 1);
    EXPECT_GT(ReadDumpNumber(next, "StageIntroState"), INTRO_DARKEN);

    // A second start in the same folder: the save holds the clear and the gold,
    // and the stage select offers the second stage.
    const std::string second = "20 key DOWN down\n21 key DOWN up\n"   // the opening gives way
                               "40 key Z down\n41 key Z up\n"         // the title
                               "110 key DOWN down\n111 key DOWN up\n"
                               "120 key Z down\n121 key Z up\n";
    ASSERT_EQ(folder.Run(second, 300, {10, 299}), 0);
    const std::string start = folder.Dump(10), reselect = folder.Dump(299);
    EXPECT_EQ(ReadDumpNumber(start, "LaunchCount"), 2);
    EXPECT_EQ(ReadDumpNumber(start, "Gold"), goldBefore + gained);
    EXPECT_EQ(ReadIn(start, "StageRecords", "stage"), 0);
    const size_t record = start.find("\"StageRecords\":[{");
    ASSERT_NE(record, std::string::npos);
    // cleared by the first record slot (one player, normal)
    EXPECT_EQ(std::strtol(start.c_str() + start.find("\"cleared\":[", record) + 11, nullptr, 10), 1);
    EXPECT_EQ(ReadDumpNumber(reselect, "ScreenMode"), SCREEN_STAGE_SELECT);
    EXPECT_EQ(StageSelectable(reselect, 1), 1);
    EXPECT_EQ(StageSelectable(reselect, 2), 0);
}

}  // namespace
