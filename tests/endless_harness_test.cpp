// The harness plays from the title through the main menu's endless entry
// (bought in the save it starts from) and the endless select into a standard
// tower, where the player stands until the first fall crushes her, declines
// to save the replay, and reaches the endless result screen and its menu.
#include <cstdio>
#include <fstream>
#include <string>

#include "files/save_file.h"
#include "game_reset.h"
#include "harness_run.h"
#include "modes/endless.h"
#include "play/stage_flow.h"
#include "progress/saved_state.h"
#include "shell/frame_loop.h"

namespace {

class EndlessHarness : public GameGlobalsTest {};

TEST_F(EndlessHarness, TheMenuLeadsThroughTheSelectAndAGameOverToTheResults) {
    EnsurePlayKit();
    ItemStates[CATEGORY_SPECIAL][SPECIAL_ENDLESS].owned = 1;
    LaunchCount = 3;   // not a first start: a key skips the opening
    Gold = 50;
    SaveGameData();
    const std::string dir = TestProgramFolder();
    const std::string scriptPath = dir + "/endless_run_script.txt", select = dir + "/endless_run_select.json",
                      play = dir + "/endless_run_play.json", result = dir + "/endless_run_result.json",
                      back = dir + "/endless_run_back.json";
    {
        std::ofstream script(scriptPath);
        script << "# skip the opening, leave the title\n"
                  "20 key Z down\n21 key Z up\n"
                  "80 key Z down\n81 key Z up\n"
                  "# down to the endless entry, then in\n";
        for (int i = 0; i < 3; ++i)
            script << 160 + 10 * i << " key DOWN down\n" << 161 + 10 * i << " key DOWN up\n";
        script << "200 key Z down\n201 key Z up\n"
                  "# the standard tower\n"
                  "300 key Z down\n301 key Z up\n"
                  "# no replay saved: the prompt's decide, every second until it is gone\n";
        for (int frame = 1300; frame < 1560; frame += 60)
            script << frame << " key Z down\n" << frame + 1 << " key Z up\n";
        script << "# the result menu's second entry: back to the select\n"
                  "2000 key DOWN down\n2001 key DOWN up\n2010 key Z down\n2011 key Z up\n";
    }
    for (const std::string& f : {select, play, result, back}) std::remove(f.c_str());
    const std::string command = MakeHarnessCommand("--script " + scriptPath + " --frames 2400 --dump 290:" + select +
                                                   " --dump 900:" + play + " --dump 1990:" + result +
                                                   " --dump 2390:" + back);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::string atSelect = ReadTextFile(select);
    EXPECT_EQ(ReadDumpNumber(atSelect, "ScreenMode"), SCREEN_ENDLESS_SELECT);
    EXPECT_EQ(ReadDumpNumber(atSelect, "GameType"), GAME_ENDLESS);
    EXPECT_EQ(ReadDumpNumber(atSelect, "EndlessVariant"), 0);

    const std::string inPlay = ReadTextFile(play);
    EXPECT_EQ(ReadDumpNumber(inPlay, "ScreenMode"), SCREEN_PLAY);
    EXPECT_EQ(ReadDumpNumber(inPlay, "EndlessActive"), 1);
    EXPECT_EQ(ReadDumpNumber(inPlay, "EndlessLevel"), 0);
    EXPECT_LT(ReadDumpNumber(inPlay, "EndlessFallCountdown"), 20);   // the clock runs
    EXPECT_EQ(ReadDumpNumber(inPlay, "EndlessFallDistance"), 6);

    const std::string atResult = ReadTextFile(result);
    ASSERT_FALSE(atResult.empty());
    EXPECT_EQ(ReadDumpNumber(atResult, "ScreenMode"), SCREEN_RESULTS);
    EXPECT_EQ(ReadDumpNumber(atResult, "EndlessActive"), 1);
    EXPECT_EQ(ReadDumpNumber(atResult, "ResultStep"), 8);   // the menu
    EXPECT_EQ(ReadDumpNumber(atResult, "EndlessLevel"), 1);

    const std::string backAtSelect = ReadTextFile(back);
    EXPECT_EQ(ReadDumpNumber(backAtSelect, "ScreenMode"), SCREEN_ENDLESS_SELECT);
    EXPECT_EQ(ReadDumpNumber(backAtSelect, "Gold"), 50);   // a crush at once scores nothing
    std::remove(scriptPath.c_str());
    std::remove((dir + "/QX_SaveData.sav").c_str());   // later runs start without it
    std::remove((dir + "/リプレイ自動保存.qxrp").c_str());
}

}  // namespace
