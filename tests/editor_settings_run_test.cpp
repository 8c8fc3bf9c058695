// The editor's settings screens driven by a harness script from the main menu:
// the stage name typed into the text entry, a row's value stepped, combat rules
// switched, then the quest settings' name (whose entry ignores Esc) and target.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "files/save_file.h"
#include "game_reset.h"
#include "harness_run.h"
#include "progress/saved_state.h"
#include "shell/frame_loop.h"

namespace {

class EditorSettingsRun : public GameGlobalsTest {};

// A tap of a key on a frame.
std::string Tap(int frame, const char* key)
{
    std::ostringstream out;
    out << frame << " key " << key << " down\n" << frame + 1 << " key " << key << " up\n";
    return out.str();
}

// Script text is UTF-8, as typed; the sources' plain literals are Shift-JIS.
const char* Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

TEST_F(EditorSettingsRun, TheScriptTypesNamesAndStepsValuesOnTheSettingsScreens)
{
    EnsurePlayKit();
    ItemStates[CATEGORY_SPECIAL][SPECIAL_STAGE_EDITOR].owned = 1;
    LaunchCount = 3;   // not a first start: a key skips the opening
    SaveGameData();
    const std::string dir = TestProgramFolder();
    const std::string scriptPath = dir + "/editor_settings_script.txt";
    const std::string stageDump = dir + "/editor_settings_stage.json", questDump = dir + "/editor_settings_quest.json";
    {
        std::ofstream script(scriptPath);
        script << Tap(20, "Z") << Tap(80, "Z");                               // the opening, the title
        for (int i = 0; i < 5; ++i) script << Tap(160 + 10 * i, "DOWN");      // ステージ作成モード
        script << Tap(210, "Z");
        for (int i = 0; i < 7; ++i) script << Tap(320 + 10 * i, "DOWN");      // ステージ設定
        script << Tap(400, "Z")                                               // the stage settings
               << Tap(420, "Z")                                               // row 0: the name entry
               << Utf8(u8"425 text ひみつの 洞窟\n") << Tap(430, "ENTER");
        for (int i = 0; i < 6; ++i) script << Tap(450 + 10 * i, "DOWN");      // row 6: target time
        script << Tap(520, "RIGHT") << Tap(540, "RSHIFT") << Tap(560, "SPACE");
        script << Tap(580, "DOWN") << Tap(590, "DOWN") << Tap(610, "Z")      // クエスト作成
               << Tap(630, "Z")                                               // row 0: the quest name
               << Utf8(u8"635 text 森の試練\n") << Tap(640, "ESC") << Tap(645, "ENTER")
               << Tap(660, "DOWN") << Tap(670, "DOWN") << Tap(690, "Z")      // row 2: +10
               << Tap(710, "SPACE");
    }
    std::remove(stageDump.c_str());
    std::remove(questDump.c_str());
    const std::string command =
        MakeHarnessCommand("--script " + scriptPath + " --frames 760 --dump 570:" + stageDump + " --dump 750:" + questDump);
    EXPECT_EQ(std::system(command.c_str()), 0) << command;

    const std::string stage = ReadTextFile(stageDump);
    ASSERT_FALSE(stage.empty());
    EXPECT_EQ(ReadDumpNumber(stage, "ScreenMode"), SCREEN_STAGE_EDITOR);
    const size_t header = stage.find("\"CurrentStageHeader\"");
    ASSERT_NE(header, std::string::npos);
    EXPECT_EQ(ReadDumpText(stage, "name", header), "ひみつの 洞窟");
    EXPECT_EQ(ReadDumpNumber(stage, "targetTime", header), 61);
    EXPECT_EQ(ReadDumpNumber(stage, "combatRules", header), 1);

    const std::string quest = ReadTextFile(questDump);
    ASSERT_FALSE(quest.empty());
    EXPECT_EQ(ReadDumpNumber(quest, "ScreenMode"), SCREEN_STAGE_EDITOR);   // Esc in the entry ends nothing
    EXPECT_EQ(ReadDumpText(quest, "CustomQuestName"), "森の試練");
    EXPECT_EQ(ReadDumpNumber(quest, "CustomQuestTargetTime"), 10);
    std::remove(scriptPath.c_str());
    std::remove((dir + "/QX_SaveData.sav").c_str());   // later runs start without it
}

}  // namespace
