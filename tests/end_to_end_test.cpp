// The game run whole: the harness binary from start-up, and the real start-up in
// this process for a frame drawn through the drawing toolkit.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/message_box.h"
#include "game_reset.h"
#include "platform/kit.h"
#include "platform/testing.h"
#include "play/play_input.h"
#include "program_folder.h"
#include "shell/drawing.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"

namespace {

// Checks the game from outside and from inside. The first tests launch the harness as a child
// process with a small input script, then judge it by its exit code, its printed text and the
// dumps it leaves in a temporary folder. A dump that was never written reads back as an empty
// string, which is how they prove that a frame did not run. The last test starts the program in
// this process, draws one digit over an empty frame and compares the presented screen with the
// digit sheet read straight from its BMP.
struct HarnessRun {
    int exitCode;
    std::string output;   // stdout and stderr together
};

// The arguments go through the shell unquoted, so spaces separate them. An exit code of -1 means
// the pipe could not be opened or the command did not exit normally.
HarnessRun RunHarness(const std::string& arguments) {
    std::string command = std::string(GAME_BUILD_DIR "/harness ") + arguments + " 2>&1";
    HarnessRun run{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (fgets(buffer, sizeof(buffer), pipe)) run.output += buffer;
    // Waits for the command to finish, so its output files can be read once this function returns.
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The integer after "key": in a flat dump.
long DumpValue(const std::string& dump, const std::string& key) {
    // Takes the first match anywhere in the text. The 3 added to the key length skips two quotes
    // and the colon: for "frame" the number is read from 8 characters on. An absent key gives
    // -999999.
    size_t at = dump.find("\"" + key + "\":");
    if (at == std::string::npos) return -999999;
    return strtol(dump.c_str() + at + key.size() + 3, nullptr, 10);
}

class TempFolder {
public:
    TempFolder() {
        // mkdtemp writes the final name into this array, so it must be writable. On failure the
        // path stays empty, which callers can test for.
        char pattern[] = "/tmp/game_run_XXXXXX";
        path = mkdtemp(pattern) ? pattern : "";
    }
    ~TempFolder() {
        if (!path.empty()) std::system(("rm -rf '" + path + "'").c_str());
    }
    std::string path;
};

class EndToEnd : public GameGlobalsTest {};

TEST_F(EndToEnd, StartUpRunsAtFortyWithTheTitleMusicAndEscEnds) {
    TempFolder out;
    ASSERT_FALSE(out.path.empty());
    std::string script = out.path + "/script.txt";
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the harness starts.
    std::ofstream(script) << "# Esc after two seconds of the opening\n"
                             "80 key ESC down\n";
    HarnessRun run = RunHarness("--dir " + TestProgramFolder() + " --seed 7 --script " + script +
                                " --dump 0:" + out.path + "/first.json" +
                                " --dump 40:" + out.path + "/second.json" +
                                " --dump 79:" + out.path + "/last.json" +
                                " --dump 80:" + out.path + "/after.json" +
                                " --shot 10:" + out.path + "/opening.png");
    EXPECT_EQ(run.exitCode, 0) << run.output;

    std::string first = ReadWholeFile(out.path + "/first.json");
    std::string second = ReadWholeFile(out.path + "/second.json");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(DumpValue(first, "ScreenMode"), SCREEN_OPENING);
    // At 40 ticks a second a frame is worth 1000 / 40 = 25 on the clock, hence the 1000 expected
    // between frames 0 and 40.
    EXPECT_EQ(DumpValue(first, "TargetTicksPerSecond"), 40);
    EXPECT_EQ(DumpValue(first, "TransitionState"), 0);
    // Forty frames take one second of the game's clock.
    EXPECT_EQ(DumpValue(second, "VirtualClock") - DumpValue(first, "VirtualClock"), 1000);
    // The title music was started looping during start-up.
    EXPECT_NE(first.find("BGM_TITLE.ogg"), std::string::npos) << first;
    EXPECT_NE(first.find("\"type\":" + std::to_string(PLAY_LOOP)), std::string::npos) << first;

    // Esc on frame 80 ends the loop before that frame runs.
    EXPECT_FALSE(ReadWholeFile(out.path + "/last.json").empty());
    EXPECT_TRUE(ReadWholeFile(out.path + "/after.json").empty());
    std::string shot = ReadWholeFile(out.path + "/opening.png");
    ASSERT_GT(shot.size(), 24u);
    // Compares from byte 1 because a PNG signature opens with a non-text byte before the letters.
    EXPECT_EQ(shot.compare(1, 3, "PNG"), 0);
}

TEST_F(EndToEnd, MissingPictureEndsWithCodeOne) {
    TempFolder program;
    ASSERT_FALSE(program.path.empty());
    // Works on a copy, so deleting a picture leaves the shared build data intact for other tests.
    ASSERT_EQ(std::system(("cp -r '" GAME_BUILD_DIR "/Data' '" + program.path + "/'").c_str()), 0);
    ASSERT_EQ(std::remove((program.path + "/Data/Graphic/ITF_02.bmp").c_str()), 0);
    HarnessRun run = RunHarness("--dir " + program.path + " --frames 5");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("ITF_02"), std::string::npos) << run.output;
}

TEST_F(EndToEnd, CloseBoxEndsTheRunWithCodeZero) {
    TempFolder out;
    std::string script = out.path + "/close.txt";
    std::ofstream(script) << "0 pad 1 16   # held from the start\n3 quit\n";
    HarnessRun run = RunHarness("--dir " + TestProgramFolder() + " --script " + script + " --dump 2:" +
                                out.path + "/two.json --dump 3:" + out.path + "/three.json");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(DumpValue(ReadWholeFile(out.path + "/two.json"), "frame"), 2);
    EXPECT_TRUE(ReadWholeFile(out.path + "/three.json").empty());
}

TEST_F(EndToEnd, HarnessRefusesWhatItCannotRun) {
    EXPECT_EQ(RunHarness("--frames 5").exitCode, 2);   // no program folder
    TempFolder out;
    std::string script = out.path + "/bad.txt";
    std::ofstream(script) << "10 key NOSUCHKEY down\n";
    // Code 2 marks a refused command line or script, distinct from the 1 of a failed start-up.
    EXPECT_EQ(RunHarness("--dir " + TestProgramFolder() + " --script " + script).exitCode, 2);
}

// The pixels of a 24- or 32-bit uncompressed BMP as 0x00RRGGBB, top row first.
bool ReadBmp(const std::string& path, int* width, int* height, std::vector<uint32_t>* pixels) {
    // 54 bytes cover the 14-byte file header and the 40-byte info header, so the fixed-offset
    // reads below stay in bounds.
    std::string data = ReadWholeFile(path);
    if (data.size() < 54 || data[0] != 'B' || data[1] != 'M') return false;
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<unsigned char>(data[at])) |
               static_cast<uint32_t>(static_cast<unsigned char>(data[at + 1])) << 8 |
               static_cast<uint32_t>(static_cast<unsigned char>(data[at + 2])) << 16 |
               static_cast<uint32_t>(static_cast<unsigned char>(data[at + 3])) << 24;
    };
    uint32_t offset = u32(10);
    int w = static_cast<int32_t>(u32(18));
    int h = static_cast<int32_t>(u32(22));
    int bits = static_cast<unsigned char>(data[28]) | static_cast<unsigned char>(data[29]) << 8;
    // Compression 0 is plain and 3 is bit fields; the masks are not read, and pixels are taken as
    // blue, green, red.
    if ((bits != 24 && bits != 32) || (u32(30) != 0 && u32(30) != 3)) return false;
    bool bottomUp = h > 0;
    if (h < 0) h = -h;
    // Rows are padded to 4 bytes: 5 pixels at 24 bits take 15 bytes, stored as 16.
    size_t stride = ((static_cast<size_t>(w) * bits / 8) + 3) & ~size_t{3};
    if (data.size() < offset + stride * h) return false;
    pixels->assign(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; y++) {
        // A positive height means the bottom row is stored first, so with 3 rows the top one is
        // stored row 2.
        size_t row = offset + stride * (bottomUp ? h - 1 - y : y);
        for (int x = 0; x < w; x++) {
            const unsigned char* p =
                reinterpret_cast<const unsigned char*>(data.data() + row + x * (bits / 8));
            (*pixels)[static_cast<size_t>(y) * w + x] = p[2] << 16 | p[1] << 8 | p[0];
        }
    }
    *width = w;
    *height = h;
    return true;
}

TEST_F(EndToEnd, ToolkitDigitLandsOnTheBackBufferPixelForPixel) {
    ASSERT_TRUE(EnterTestProgramFolder());
    UseHeadlessPlatform(true);
    UseVirtualClock(true);
    ASSERT_EQ(StartProgram(), 0);

    // One frame as the loop draws it, of a screen value that draws nothing and
    // with no overlay up, with a big 7 at (100, 120).
    ScreenMode = SCREEN_KIND_COUNT;
    PauseOpen = 0;
    MessageBox.active = 0;
    SetDrawTarget(DRAW_TARGET_BACK);
    RunFrame();
    // Drawn after the frame and before the flip, so the digit lies on top and reaches the
    // presented pixels.
    DrawNumber(7, 100, 120, NUMBER_BIG, 0, 0);
    FlipScreen();

    int w = 0, h = 0;
    std::vector<uint32_t> sheet;
    ASSERT_TRUE(ReadBmp(GAME_BUILD_DIR "/Data/Graphic/NUM_01.bmp", &w, &h, &sheet));
    // Digit 7 fills sheet columns 168 to 191 and rows 48 to 71, so the sheet must be at least 192
    // by 72.
    ASSERT_GE(w, 8 * 24);
    ASSERT_GE(h, 72);
    const uint32_t* screen = GetPresentedPixels();
    ASSERT_NE(screen, nullptr);
    int inked = 0;
    int wrong = 0;
    for (int y = 0; y < 480; y++) {
        for (int x = 0; x < 640; x++) {
            uint32_t expected = 0;   // the cleared frame
            if (x >= 100 && x < 124 && y >= 120 && y < 144) {
                // Screen pixel (100, 120) maps to sheet pixel (168, 48), and (123, 143) to (191,
                // 71).
                uint32_t source = sheet[static_cast<size_t>(48 + y - 120) * w + 7 * 24 + x - 100];
                if (source != 0xFF00FF) expected = source;   // magenta is see-through
            }
            if (expected != 0) inked++;
            // The mask drops the top byte, leaving only the colour to compare.
            if ((screen[y * 640 + x] & 0xFFFFFF) != expected) wrong++;
        }
    }
    // Without this, a sheet whose digit cell is blank would let an empty screen pass.
    EXPECT_GT(inked, 0);
    EXPECT_EQ(wrong, 0);
    EndProgram();
}

}  // namespace
