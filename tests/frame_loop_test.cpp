// Frame pacing on the virtual clock, the pace limits and the control file at start-up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game_reset.h"
#include "platform/kit.h"
#include "platform/testing.h"
#include "shell/control_settings.h"
#include "files/save_file.h"
#include "shell/frame_loop.h"
#include "shell/input.h"

namespace {

class FramePacing : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameGlobals();
        UseVirtualClock(true);
        WaitNextFrame();   // the very first call only starts the schedule
        FrameStartTime = timeGetTime();
        FrameCorrectionCounter = 0;
    }
    void TearDown() override { SetFrameRate(40); }

    // The length of each frame (from one WaitNextFrame's return to the next) when
    // the game needs `work` milliseconds per frame.
    static std::vector<uint32_t> FrameLengths(const std::vector<uint32_t>& work) {
        std::vector<uint32_t> lengths;
        for (uint32_t busy : work) {
            uint32_t start = timeGetTime();
            AdvanceVirtualClock(busy);
            WaitNextFrame();
            lengths.push_back(timeGetTime() - start);
        }
        return lengths;
    }
    static std::vector<uint32_t> Repeat(uint32_t value, int count) {
        return std::vector<uint32_t>(count, value);
    }
};

TEST_F(FramePacing, EachRateGivesItsFrameTimes) {
    struct Case {
        int rate;
        std::vector<uint32_t> lengths;
    } cases[] = {
        {40, Repeat(25, 8)},
        {50, Repeat(20, 8)},
        {32, Repeat(31, 8)},
        {20, Repeat(50, 8)},
        {100, Repeat(10, 12)},
        {60, {16, 16, 16, 16, 16, 20, 16, 16, 16, 16, 16, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        SetFrameRate(c.rate);
        FrameStartTime = timeGetTime();
        FrameCorrectionCounter = 0;
        // The game's own work is part of the frame: 3 ms of work, the rest slept.
        EXPECT_EQ(FrameLengths(Repeat(3, static_cast<int>(c.lengths.size()))), c.lengths);
    }
}

TEST_F(FramePacing, SixtyKeepsItsCorrectionAfterAnotherPace) {
    SetFrameRate(60);
    FrameLengths(Repeat(0, 3));
    SetFrameRate(40);
    FrameLengths(Repeat(0, 5));
    SetFrameRate(60);
    std::vector<uint32_t> lengths = FrameLengths(Repeat(0, 18));
    std::vector<int> longFrames;
    for (int i = 0; i < static_cast<int>(lengths.size()); i++) {
        EXPECT_TRUE(lengths[i] == 16 || lengths[i] == 20) << lengths[i];
        if (lengths[i] == 20) longFrames.push_back(i);
    }
    ASSERT_EQ(longFrames.size(), 3u);
    EXPECT_EQ(longFrames[1] - longFrames[0], 6);
    EXPECT_EQ(longFrames[2] - longFrames[1], 6);
}

TEST_F(FramePacing, LateFramesCatchUpAndStallsRestartTheSchedule) {
    SetFrameRate(40);
    // 30 ms late: no sleep, the schedule is kept, so the next frame is short.
    EXPECT_EQ(FrameLengths({30, 0, 0, 0}), (std::vector<uint32_t>{30, 20, 25, 25}));
    // Up to four frame times late the frames run back to back.
    EXPECT_EQ(FrameLengths({90, 0, 0, 0, 0}), (std::vector<uint32_t>{90, 0, 0, 10, 25}));
    // A stall of a second: the schedule starts again one frame before its end.
    EXPECT_EQ(FrameLengths({1000, 0, 0, 0}), (std::vector<uint32_t>{1000, 0, 25, 25}));
}

TEST_F(FramePacing, ThePaceHoldsAcrossTheClockWrapping) {
    SetFrameRate(40);
    AdvanceVirtualClock(0u - timeGetTime() - 40);   // 40 ms before the clock wraps
    FrameStartTime = timeGetTime();
    FrameCorrectionCounter = 0;
    EXPECT_EQ(FrameLengths(Repeat(5, 6)), Repeat(25, 6));
}

class FrameRate : public GameGlobalsTest {};

TEST_F(FrameRate, IsClampedToTwoThroughAHundred) {
    struct Case {
        int asked, set;
    } cases[] = {{1, 2}, {2, 2}, {-7, 2}, {40, 40}, {100, 100}, {101, 100}, {500, 100}};
    for (const Case& c : cases) {
        SetFrameRate(c.asked);
        EXPECT_EQ(TargetTicksPerSecond, c.set) << c.asked;
    }
    SetFrameRate(40);
}

TEST(ErrorBox, TextIsCutToItsBuffer) {
    std::string text(1000, 'x');
    testing::internal::CaptureStderr();
    ShowErrorBox("%s%d", text.c_str(), 7);
    std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_NE(shown.find("Error !: " + std::string(255, 'x') + "\n"), std::string::npos) << shown;
}

// The control file of a program folder made for each test.
class ControlFile : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameGlobals();
        char pattern[] = "/tmp/control_file_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        char previous[4096];
        ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
        startFolder = previous;
        ASSERT_EQ(chdir(folder.c_str()), 0);
        GetCurrentDirectoryA(PROGRAM_DIRECTORY_SIZE, ProgramDirectory);
        ASSERT_EQ(chdir(startFolder.c_str()), 0);   // the file is found from anywhere
        SetDefaultBindings();
        ApplyControlSettings();
    }
    void TearDown() override {
        std::remove((folder + "/QX_ControlData.sav").c_str());
        rmdir(folder.c_str());
        ClearInjectedInput();
    }
    void WriteControlFile(const void* bytes, size_t size) {
        FILE* file = fopen((folder + "/QX_ControlData.sav").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(fwrite(bytes, 1, size, file), size);
        fclose(file);
    }
    void ReadAndApply() {
        ReadControlFile();
        ApplyControlSettings();
    }
    static void ExpectDefaultKeys() {
        EXPECT_EQ(memcmp(KeyboardBindings, DefaultKeyboardBindings, sizeof(KeyboardBindings)), 0);
    }
    static void ExpectDefaultPads() {
        for (const auto& row : PadBindings)
            EXPECT_EQ(memcmp(row, DefaultPadBindings, sizeof(row)), 0);
    }
    // A recognisable pair of tables: keys 100.., masks 1000..
    static void FillFileTables(int32_t keys[2][9], int32_t pads[2][9]) {
        for (int p = 0; p < 2; p++)
            for (int s = 0; s < 9; s++) {
                keys[p][s] = 100 + 9 * p + s;
                pads[p][s] = 1000 + 9 * p + s;
            }
    }

    std::string folder;
    std::string startFolder;
};

TEST_F(ControlFile, AbsentLeavesTheDefaults) {
    ReadAndApply();
    ExpectDefaultKeys();
    ExpectDefaultPads();
    EXPECT_EQ(ActionInputs[0][CONTROL_BLOCK].keyCode, 44);
    EXPECT_EQ(ActionInputs[1][CONTROL_PAUSE].keyCode, 28);
}

TEST_F(ControlFile, WholeFileReplacesBothTables) {
    int32_t file[2][2][9];
    FillFileTables(file[0], file[1]);
    WriteControlFile(file, sizeof(file));
    ReadAndApply();
    EXPECT_EQ(memcmp(KeyboardBindings, file[0], sizeof(KeyboardBindings)), 0);
    EXPECT_EQ(memcmp(PadBindings, file[1], sizeof(PadBindings)), 0);
    EXPECT_EQ(ActionInputs[1][CONTROL_JUMP].keyCode, 100 + 9 + BIND_JUMP);
    EXPECT_EQ(ActionInputs[0][CONTROL_SEAL].padMask, 1000 + BIND_SEAL);
}

TEST_F(ControlFile, ShortFileTakesOnlyWholeBlocks) {
    int32_t file[2][2][9];
    FillFileTables(file[0], file[1]);
    WriteControlFile(file, 72 + 40);   // the keys whole, the pads cut
    ReadAndApply();
    EXPECT_EQ(memcmp(KeyboardBindings, file[0], sizeof(KeyboardBindings)), 0);
    ExpectDefaultPads();

    SetDefaultBindings();
    WriteControlFile(file, 50);   // not even the keys
    ReadAndApply();
    ExpectDefaultKeys();
    ExpectDefaultPads();
}

TEST_F(ControlFile, KeyCodesOutOfRangeAreKeptButNeverDown) {
    int32_t file[2][2][9];
    FillFileTables(file[0], file[1]);
    file[0][0][BIND_BLOCK] = 0x7FFFFFFF;
    file[0][0][BIND_SKILL] = -1;
    file[0][0][BIND_SEAL] = 256;
    WriteControlFile(file, sizeof(file));
    ReadAndApply();
    EXPECT_EQ(KeyboardBindings[0][BIND_BLOCK], 0x7FFFFFFF);   // kept as stored
    for (int code = 0; code < 256; code++) SetInjectedKey(code, true);
    for (int action : {CONTROL_BLOCK, CONTROL_SKILL, CONTROL_SEAL}) {
        EXPECT_FALSE(ReadActionInput(0, action, 0, 0));
        EXPECT_FALSE(KeyJustPressed(ActionInputs[0][action].keyCode));
    }
}

// The started game, one frame at a time.
class MainLoop : public ::testing::Test {
protected:
    void SetUp() override {
        // A start of its own: a kit left running by another test may have been
        // started over values that test had set.
        EndProgram();
        ResetGameGlobals();
        EnsurePlayKit();
    }
    // The close box stays asked for: the next test gets a kit of its own.
    void TearDown() override { EndProgram(); }
};

TEST_F(MainLoop, StartsOnTheOpeningAtForty) {
    EXPECT_EQ(ScreenMode, SCREEN_OPENING);
    EXPECT_EQ(TargetTicksPerSecond, 40);
    EXPECT_EQ(KeyRepeatInterval, 2);
    EXPECT_EQ(ActionInputs[0][CONTROL_BLOCK].keyCode, 44);
    EXPECT_TRUE(RunMainLoopTurn());
}

TEST_F(MainLoop, TextRevealStepsEveryDelayPlusOneFrames) {
    ScreenMode = 17;   // names no screen: only the every-frame tail runs
    TextRevealCount = 0;
    TextRevealTick = 0;
    TextRevealForced = 0;
    TextRevealDelay = 1;
    for (int frame = 0; frame < 10; frame++) RunFrame();
    EXPECT_EQ(TextRevealCount, 5);
    TextRevealDelay = 0;
    TextRevealTick = 0;
    ScreenMode = -1;
    for (int frame = 0; frame < 3; frame++) RunFrame();
    EXPECT_EQ(TextRevealCount, 8);
    TextRevealCount = 9999;
    for (int frame = 0; frame < 3; frame++) RunFrame();
    EXPECT_EQ(TextRevealCount, 10000);
}

TEST_F(MainLoop, EscQuitAndTheCloseBoxEndTheLoop) {
    EXPECT_TRUE(RunMainLoopTurn());
    SetInjectedKey(1, true);
    EXPECT_FALSE(RunMainLoopTurn());
    EXPECT_EQ(QuitRequest, 1);
    SetInjectedKey(1, false);
    QuitRequest = 0;
    EXPECT_TRUE(RunMainLoopTurn());
    QuitRequest = 1;
    EXPECT_FALSE(RunMainLoopTurn());
    QuitRequest = 0;
    RequestWindowClose();
    EXPECT_FALSE(RunMainLoopTurn());
}

}  // namespace
