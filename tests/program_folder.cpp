/*
 * Gives the whole test run one temporary folder, with links to the build's Data and Battle
 * folders, and makes it the current folder. A namespace-level pointer registers the environment
 * during static initialisation, so gtest sets it up before the first test. The path it stores in
 * Folder is what the path and re-entry helpers use, and it stays empty until set-up has run.
 */
#include "program_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

std::string Folder;

class TestProgramFolderEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, so it needs this writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "merrowbright-tests.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        Folder = pattern;
        const std::string data = Folder + "/Data", battle = Folder + "/Battle";
        if (symlink(GAME_BUILD_DIR "/Data", data.c_str()) != 0 || symlink(GAME_BUILD_DIR "/Battle", battle.c_str()) != 0 ||
            !EnterTestProgramFolder()) {
            std::perror(Folder.c_str());
            std::exit(1);
        }
    }
    // Only the parent gets here: a death test's child ends without tearing down.
    void TearDown() override
    {
        // Leaves the folder before it is deleted.
        if (chdir(GAME_BUILD_DIR) != 0) std::perror(GAME_BUILD_DIR);
        std::error_code error;
        std::filesystem::remove_all(Folder, error);   // removes the data link, not what it names
    }
};

::testing::Environment* const TestProgramFolderOnce =
    ::testing::AddGlobalTestEnvironment(new TestProgramFolderEnvironment);

}  // namespace

const std::string& TestProgramFolder() { return Folder; }

std::string TestProgramPath(const std::string& name) { return Folder + "/" + name; }

bool EnterTestProgramFolder() { return !Folder.empty() && chdir(Folder.c_str()) == 0; }
