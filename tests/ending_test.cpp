// The ending: its four stages as backdrops, the page timing and the skip, the
// ending picture by difficulty, and the way back to the main menu with the
// unlock saved and the nightmare setting as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "files/save_file.h"
#include "files/stage_file.h"
#include "front_support.h"
#include "frontend/ending.h"
#include "frontend/game_settings.h"
#include "frontend/event_script.h"
#include "game_reset.h"
#include "play/player.h"
#include "program_folder.h"
#include "progress/saved_state.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"
#include "shell/screen_wipe.h"

namespace {

constexpr int KEY_PAUSE = 57;   // player 1's pause action: SPACE

class Ending : public ::testing::Test {
protected:
    void SetUp() override {
        ResetFrontEndState();
        Difficulty = DIFFICULTY_NORMAL;
        NightmareMode = 1;
        EndingPictureSeen[0] = EndingPictureSeen[1] = 0;
    }
    void TearDown() override {
        std::remove(TestProgramPath("QX_SaveData.sav").c_str());
        ResetGameGlobals();
    }

    void Start() {
        StartEndingStage();
        ScreenMode = SCREEN_ENDING;
    }
    void RunFrames(int n) {
        for (int i = 0; i < n; i++) RunOneFrame();
    }
};

std::string StageName() { return std::string(CurrentStageHeader.name, strnlen(CurrentStageHeader.name, STAGE_NAME_BYTES)); }

// The header name of a built-in ending stage, as its file holds it.
std::string EndingStageName(int n) {
    char path[64];
    std::snprintf(path, sizeof path, "Data\\Quest\\end%d.qxsd", n);
    EXPECT_EQ(LoadStageFile(path, STAGE_FILE_EITHER, true), FILE_OK);
    return StageName();
}

TEST_F(Ending, StartsOnTheFirstStageWithPlayersGuardedAndNightmareOff) {
    Start();
    EXPECT_EQ(EndingActive, 1);
    EXPECT_EQ(StaffRollPage, 0);
    EXPECT_EQ(NightmareMode, 0);
    EXPECT_EQ(EndingNightmareBackup, 1);
    EXPECT_EQ(TargetTicksPerSecond, 40);
    for (const PlayerState& p : Players) EXPECT_EQ(p.invincibleTicks, 4000);
    EXPECT_NE(std::string(CurrentStagePath).find("end1.qxsd"), std::string::npos);
    // The stage lives: frames run without input or intro, the players stay guarded.
    RunFrames(100);
    EXPECT_EQ(ScreenMode, SCREEN_ENDING);
    for (const PlayerState& p : Players) EXPECT_GT(p.invincibleTicks, 3000);
}

TEST_F(Ending, EachPageLastsItsFramesAndTheSkipActsOncePerPress) {
    const std::string names[5] = {"", EndingStageName(1), EndingStageName(2), EndingStageName(3), EndingStageName(4)};
    Start();
    EXPECT_EQ(StageName(), names[1]);
    RunFrames(320);
    EXPECT_EQ(StaffRollPage, 0);
    EXPECT_EQ(StaffRollTimer, 320);
    RunOneFrame();   // the frame that finds the timer at 320
    EXPECT_EQ(StaffRollPage, 1);
    EXPECT_EQ(StaffRollTimer, 0);
    EXPECT_EQ(StageName(), names[2]);
    for (const PlayerState& p : Players) EXPECT_EQ(p.invincibleTicks, 4000);

    // Held down, the pause key turns one page only.
    SetInjectedKey(KEY_PAUSE, true);
    RunFrames(30);
    EXPECT_EQ(StaffRollPage, 2);
    EXPECT_EQ(StageName(), names[3]);
    SetInjectedKey(KEY_PAUSE, false);
    RunOneFrame();
    TapKey(KEY_PAUSE);
    EXPECT_EQ(StaffRollPage, 3);
    EXPECT_EQ(StageName(), names[4]);
}

TEST_F(Ending, ThePictureFollowsTheDifficultyAndTheWayOutSavesItOnce) {
    for (uint8_t difficulty : {DIFFICULTY_NORMAL, DIFFICULTY_VERY_HARD}) {
        SCOPED_TRACE(difficulty);
        SetUp();
        Difficulty = difficulty;
        Start();
        for (int page = 0; page < STAFF_ROLL_PICTURE_PAGE; page++) TapKey(KEY_PAUSE);
        EXPECT_EQ(StaffRollPage, STAFF_ROLL_PICTURE_PAGE);
        const int seen = difficulty == DIFFICULTY_VERY_HARD ? 1 : 0;
        EXPECT_EQ(EndingPictureSeen[seen], 1);
        EXPECT_EQ(EndingPictureSeen[1 - seen], 0);
        EXPECT_NE(GraphicSlots[GRAPHIC_END], -1);
        EXPECT_EQ(StageBlockLayer.cells[0] | StageBlockLayer.cells[100], 0);   // an empty stage behind it
        EXPECT_EQ(NightmareMode, 0);

        std::remove(TestProgramPath("QX_SaveData.sav").c_str());
        TapKey(KEY_PAUSE);   // page 5: leave
        EXPECT_EQ(EndingActive, 0);
        EXPECT_EQ(NightmareMode, 1);
        EXPECT_NE(TransitionState, TRANSITION_NONE);
        EXPECT_EQ(TransitionTargetScreen, SCREEN_MAIN_MENU);
        EXPECT_TRUE(std::filesystem::exists(TestProgramPath("QX_SaveData.sav")));
        // The saved file holds the unlock: read back over cleared values.
        EndingPictureSeen[seen] = 0;
        LoadGameData();
        EXPECT_EQ(EndingPictureSeen[seen], 1);
        EXPECT_EQ(NightmareMode, 1);
        RunFrames(200);
        EXPECT_EQ(ScreenMode, SCREEN_MAIN_MENU);
        TearDown();
    }
}

TEST_F(Ending, AMissingEndingStageLeavesTheStageBefore) {
    // A program folder whose data holds the first ending stage only.
    char pattern[] = "/tmp/ending_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path folder = pattern;
    std::filesystem::create_directories(folder / "Data" / "Quest");
    for (const char* part : {"Graphic", "Sound", "Voice", "BGM", "Simple"})
        std::filesystem::create_directory_symlink(std::filesystem::canonical(TestProgramPath("Data")) / part,
                                                  folder / "Data" / part);
    std::filesystem::copy_file(TestProgramPath("Data/Quest/end1.qxsd"), folder / "Data" / "Quest" / "end1.qxsd");
    std::FILE* broken = std::fopen((folder / "Data" / "Quest" / "end2.qxsd").c_str(), "wb");
    std::fputs("Merrowbright_OfficialStageData", broken);   // signed, but cut short
    std::fclose(broken);
    char kept[PROGRAM_DIRECTORY_SIZE];
    std::memcpy(kept, ProgramDirectory, sizeof kept);
    ASSERT_EQ(chdir(folder.c_str()), 0);
    GetCurrentDirectoryA(PROGRAM_DIRECTORY_SIZE, ProgramDirectory);

    Start();
    const std::string first = StageName();
    const std::string firstPath = CurrentStagePath;
    TapKey(KEY_PAUSE);   // end2 is short
    EXPECT_EQ(StaffRollPage, 1);
    EXPECT_EQ(StageName(), first);
    EXPECT_EQ(std::string(CurrentStagePath), firstPath);
    TapKey(KEY_PAUSE);   // end3 is missing
    EXPECT_EQ(StageName(), first);

    std::memcpy(ProgramDirectory, kept, sizeof kept);
    EnterTestProgramFolder();
    std::filesystem::remove_all(folder);
}

TEST_F(Ending, TheLastSceneHandsOverToTheEndingOnce) {
    EventCommand script[2] = {MakeEventCommand(EVENT_OP_ALLOW_SKIP, 1), MakeEventCommand(EVENT_OP_END, EVENT_END_ENDING)};
    static EventCommand table[EVENT_SCRIPT_COUNT][EVENT_SCRIPT_LENGTH];
    std::memset(table, 0, sizeof table);
    table[7][0] = script[0];
    table[7][1] = script[1];
    EventScriptTable = table;
    StartEventScript(7);
    ScreenMode = SCREEN_EVENT_SCRIPT;
    SetInjectedKey(KEY_PAUSE, true);   // a skip on the same frame does not start it again
    RunOneFrame();
    SetInjectedKey(KEY_PAUSE, false);
    EXPECT_EQ(ScreenMode, SCREEN_ENDING);
    EXPECT_EQ(EndingActive, 1);
    EXPECT_EQ(EndingNightmareBackup, 1);
    EXPECT_EQ(NightmareMode, 0);
    EventScriptTable = EventScripts;
}

}  // namespace
