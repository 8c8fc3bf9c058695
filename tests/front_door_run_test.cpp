// The front door run whole by the harness from a fresh program folder: the
// first start through the opening, the title's question and the main menu to
// quitting, then a second start that finds the save.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "harness_run.h"

namespace {

class FreshProgramFolder {
public:
    FreshProgramFolder() {
        char pattern[] = "/tmp/front_door_run_XXXXXX";
        if (!mkdtemp(pattern)) return;
        path = pattern;
        if (symlink(GAME_BUILD_DIR "/Data", (path + "/Data").c_str()) != 0) path.clear();
    }
    ~FreshProgramFolder() {
        if (!path.empty()) std::system(("rm -rf '" + path + "'").c_str());
    }
    // Runs the harness on this folder; the exit code.
    int Run(const std::string& script, const std::string& arguments) const {
        std::ofstream(path + "/script.txt") << script;
        std::string command = std::string(GAME_BUILD_DIR) + "/harness --dir " + path + " --script " + path +
                              "/script.txt " + arguments + " >/dev/null 2>&1";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Dump(int frame) const { return ReadTextFile(path + "/d" + std::to_string(frame) + ".json"); }
    std::string DumpArguments(std::initializer_list<int> frames) const {
        std::string arguments;
        for (int f : frames) arguments += " --dump " + std::to_string(f) + ":" + path + "/d" + std::to_string(f) + ".json";
        return arguments;
    }
    bool HasSave() const {
        struct stat info;
        return stat((path + "/QX_SaveData.sav").c_str(), &info) == 0 && info.st_size > 0;
    }
    std::string path;
};

TEST(FrontDoorRun, FirstStartThroughTheQuestionToQuitThenASecondStartFindsTheSave) {
    FreshProgramFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::string first =
        "100 key Z down\n101 key Z up\n"          // the first start cannot skip the opening
        "320 key Z down\n321 key Z up\n"          // the title's key: the question opens
        "330 key RIGHT down\n331 key RIGHT up\n"  // しない
        "340 key Z down\n341 key Z up\n"          // the box closes on 340
        "420 key UP down\n421 key UP up\n"        // the cursor wraps to the last entry
        "430 key Z down\n431 key Z up\n";         // quit: saved, then the loop ends
    int code = folder.Run(first, "--frames 600" + folder.DumpArguments({150, 299, 300, 322, 340, 341, 371, 425, 500}));
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(folder.HasSave());
    std::string d150 = folder.Dump(150), d299 = folder.Dump(299), d300 = folder.Dump(300);
    EXPECT_EQ(ReadDumpNumber(d150, "LaunchCount"), 1);
    EXPECT_EQ(ReadDumpNumber(d150, "ScreenMode"), 5);
    EXPECT_EQ(ReadDumpNumber(d299, "ScreenMode"), 5);
    EXPECT_EQ(ReadDumpNumber(d300, "ScreenMode"), 0);
    EXPECT_EQ(ReadDumpNumber(d300, "TitleState"), 0);
    std::string d322 = folder.Dump(322);
    EXPECT_EQ(ReadDumpNumber(d322, "TitleState"), 3);
    size_t box = d322.find("\"MessageBox\"");
    EXPECT_EQ(ReadDumpNumber(d322, "active", box), 1);
    EXPECT_EQ(ReadDumpNumber(d322, "kind", box), 1);
    std::string d340 = folder.Dump(340), d341 = folder.Dump(341);
    EXPECT_EQ(ReadDumpNumber(d340, "active", d340.find("\"MessageBox\"")), 0);
    EXPECT_EQ(ReadDumpNumber(d340, "MenuSlideOffset"), 0);
    EXPECT_EQ(ReadDumpNumber(d341, "TitleState"), 4);
    EXPECT_EQ(ReadDumpNumber(d341, "MenuSlideOffset"), 10);
    std::string d371 = folder.Dump(371), d425 = folder.Dump(425);
    EXPECT_EQ(ReadDumpNumber(d371, "ScreenMode"), 1);
    EXPECT_EQ(ReadDumpNumber(d425, "MainMenuCursor"), 8);
    EXPECT_TRUE(folder.Dump(500).empty());   // the run ended at the quit

    // The second start: the opening gives way to a key, and no question is asked.
    const std::string second =
        "20 key DOWN down\n21 key DOWN up\n"
        "40 key Z down\n41 key Z up\n"
        "110 key UP down\n111 key UP up\n"
        "120 key Z down\n121 key Z up\n";
    code = folder.Run(second, "--frames 300" + folder.DumpArguments({19, 20, 41, 115, 250}));
    EXPECT_EQ(code, 0);
    std::string d19 = folder.Dump(19), d20 = folder.Dump(20), d41 = folder.Dump(41), d115 = folder.Dump(115);
    EXPECT_EQ(ReadDumpNumber(d19, "LaunchCount"), 2);
    EXPECT_EQ(ReadDumpNumber(d19, "ScreenMode"), 5);
    EXPECT_EQ(ReadDumpNumber(d20, "ScreenMode"), 0);
    EXPECT_EQ(ReadDumpNumber(d41, "TitleState"), 4);
    EXPECT_EQ(ReadDumpNumber(d41, "active", d41.find("\"MessageBox\"")), 0);
    EXPECT_EQ(ReadDumpNumber(d115, "ScreenMode"), 1);
    EXPECT_EQ(ReadDumpNumber(d115, "MainMenuCursor"), 8);
    EXPECT_TRUE(folder.Dump(250).empty());
    EXPECT_TRUE(folder.HasSave());
}

}  // namespace
