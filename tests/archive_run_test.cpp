// The game run from an archive of its whole data folder looks, sounds and plays
// exactly as from the plain folder: the same harness run from the menu through
// a stage and its result, pictures and dumps compared frame for frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "harness_folder.h"

namespace {

constexpr int PLAY_START_FRAME = 601;   // as in the simple-mode run
const int FRAMES[] = {150, 330, 425, 550, 700, 900, 1100, 1250, 1400};

std::string RunFrom(HarnessFolder& folder, const std::string& script, const std::string& tag,
                    std::vector<std::string>* shots) {
    std::ofstream(folder.path + "/script.txt") << script;
    std::string command = std::string(GAME_BUILD_DIR) + "/harness --dir " + folder.path + " --script " +
                          folder.path + "/script.txt --frames 1401";
    for (int f : FRAMES) {
        command += " --shot " + std::to_string(f) + ":" + folder.path + "/" + tag + std::to_string(f) + ".png";
        command += " --dump " + std::to_string(f) + ":" + folder.path + "/" + tag + std::to_string(f) + ".json";
    }
    EXPECT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0);
    std::string dumps;
    for (int f : FRAMES) {
        shots->push_back(ReadTextFile(folder.path + "/" + tag + std::to_string(f) + ".png"));
        std::string dump = ReadTextFile(folder.path + "/" + tag + std::to_string(f) + ".json");
        // The reader's own counters are the one place the two runs may differ.
        size_t at = dump.find("\"ArchiveReader\":{");
        if (at != std::string::npos) dump.erase(at, dump.find('}', at) - at + 1);
        dumps += dump;
    }
    return dumps;
}

TEST(ArchiveRun, TheWholeDataFolderAsOneArchivePlaysAsThePlainFolder) {
    HarnessFolder folder("archive_run");
    ASSERT_FALSE(folder.path.empty());
    const std::string script = "100 key Z down\n101 key Z up\n"
                               "320 key Z down\n321 key Z up\n"
                               "330 key RIGHT down\n331 key RIGHT up\n"
                               "340 key Z down\n341 key Z up\n"
                               "420 key DOWN down\n421 key DOWN up\n"
                               "430 key Z down\n431 key Z up\n"
                               "560 key Z down\n561 key Z up\n" +
                               ShiftedSolution("simple000.txt", PLAY_START_FRAME) +
                               "1251 key Z down\n1252 key Z up\n";

    ASSERT_EQ(symlink(GAME_BUILD_DIR "/Data", (folder.path + "/Data").c_str()), 0);
    std::vector<std::string> plainShots, archiveShots;
    const std::string plain = RunFrom(folder, script, "plain", &plainShots);

    // A fresh program folder holding only the archive.
    ASSERT_EQ(std::system(("rm -f '" + folder.path + "/Data' '" + folder.path + "'/*.sav").c_str()), 0);
    ASSERT_EQ(std::system((std::string(GAME_BUILD_DIR) + "/archive_pack " GAME_BUILD_DIR "/Data '" + folder.path +
                           "/Data.bin' >/dev/null")
                              .c_str()),
              0);
    const std::string archived = RunFrom(folder, script, "archive", &archiveShots);

    ASSERT_FALSE(plain.empty());
    EXPECT_NE(plain.find("\"ScreenMode\""), std::string::npos);
    EXPECT_EQ(archived, plain);
    ASSERT_EQ(archiveShots.size(), plainShots.size());
    for (size_t i = 0; i < plainShots.size(); i++) {
        EXPECT_FALSE(plainShots[i].empty()) << FRAMES[i];
        EXPECT_TRUE(archiveShots[i] == plainShots[i]) << "the picture of frame " << FRAMES[i] << " differs";
    }
    // The last dump shows the archive in use.
    const std::string last = ReadTextFile(folder.path + "/archive1400.json");
    EXPECT_NE(last.find("DATA.bin"), std::string::npos);
}

}  // namespace
