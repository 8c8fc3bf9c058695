// The harness plays from the title through the main menu's survival entry
// (bought in the save it starts from) and the survival select into survival play.
#include <cstdio>
#include <fstream>
#include <string>

#include "files/save_file.h"
#include "game_reset.h"
#include "harness_run.h"
#include "modes/survival.h"
#include "play/stage_flow.h"
#include "progress/saved_state.h"
#include "shell/frame_loop.h"

namespace {

class SurvivalHarness : public GameGlobalsTest {};

TEST_F(SurvivalHarness, TheMenuLeadsIntoSurvivalPlayOnceTheEntryIsOwned) {
    EnsurePlayKit();
    ItemStates[CATEGORY_SPECIAL][SPECIAL_SURVIVAL].owned = 1;
    LaunchCount = 3;   // not a first start: a key skips the opening
    SaveGameData();
    const std::string dir = TestProgramFolder();
    const std::string scriptPath = dir + "/survival_run_script.txt", menu = dir + "/survival_run_menu.json",
                      play = dir + "/survival_run_play.json";
    {
        std::ofstream script(scriptPath);
        script << "# skip the opening, leave the title\n"
                  "20 key Z down\n21 key Z up\n"
                  "80 key Z down\n81 key Z up\n"
                  "# down to the survival entry, then in\n";
        for (int i = 0; i < 4; ++i)
            script << 160 + 10 * i << " key DOWN down\n" << 161 + 10 * i << " key DOWN up\n";
        script << "210 key Z down\n211 key Z up\n"
                  "# the first survival stage\n"
                  "300 key Z down\n301 key Z up\n";
    }
    std::remove(menu.c_str());
    std::remove(play.c_str());
    const std::string command = MakeHarnessCommand("--script " + scriptPath + " --frames 1200 --dump 205:" + menu +
                                                   " --dump 1190:" + play);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string atMenu = ReadTextFile(menu);
    EXPECT_EQ(ReadDumpNumber(atMenu, "ScreenMode"), SCREEN_MAIN_MENU);
    EXPECT_EQ(ReadDumpNumber(atMenu, "MainMenuCursor"), 4);
    const std::string inPlay = ReadTextFile(play);
    ASSERT_FALSE(inPlay.empty());
    EXPECT_EQ(ReadDumpNumber(inPlay, "ScreenMode"), SCREEN_PLAY);
    EXPECT_EQ(ReadDumpNumber(inPlay, "SurvivalActive"), 1);
    EXPECT_EQ(ReadDumpNumber(inPlay, "GameType"), GAME_SURVIVAL);
    EXPECT_EQ(ReadDumpNumber(inPlay, "SurvivalLevel"), 0);
    // Play has run: the spawn timer counts or the first spawn was decided and logged.
    EXPECT_GT(ReadDumpNumber(inPlay, "SurvivalSpawnTimer") + ReadDumpNumber(inPlay, "SpawnLogIndex"), 0);
    std::remove(scriptPath.c_str());
    std::remove((dir + "/QX_SaveData.sav").c_str());   // later runs start without it
}

}  // namespace
