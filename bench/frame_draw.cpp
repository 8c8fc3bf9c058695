// CPU time of one busy frame on the headless software renderer: 400 bitmap-font
// glyphs, 200 alpha-blended sprites and 20 kit-font strings.
// Usage: bench_frame_draw [PROGRAM_FOLDER] [FRAMES]   (the folder holding Data\)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "bench/bench_support.h"
#include "platform/kit.h"
#include "platform/testing.h"
#include "shell/drawing.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"

namespace {

// Twenty glyphs a line, twenty lines.
const char* const GlyphLine = "あいうえおかきくけこさしすせそたちつてと";
const char* const KitTexts[20] = {
    "ステージ選択", "アイテムショップ", "クエストモード", "シンプルモード", "カスタムモード",
    "エンドレスモード", "サバイバルモード", "ステージエディタ", "ミュージアム", "ゲーム終了",
    "難易度：ノーマル", "ゲーム速度：標準", "プレイ人数：１人", "所持金：12345", "最高記録：99999",
    "Press Z to decide", "Press X to cancel", "BGM: TITLE", "Stage 01 / 60", "Replay 00:42",
};

// Sizes both the label table and the totals array in main; DrawBusyFrame writes indexes 0 to 3 in
// the order of these labels, so a new piece needs a change in all three.
constexpr int PARTS = 4;
const char* const PartNames[PARTS] = {"  clear", "  400 bitmap glyphs", "  200 alpha sprites", "  20 kit-font strings"};

// Draws the frame; parts[] receives the CPU time of each piece.
void DrawBusyFrame(double* parts) {
    // Each stamp ends one piece and starts the next, so the four differences add up to t4 - t0
    // with no gap.
    double t0 = ReadCpuMilliseconds();
    ClearDrawTarget();
    double t1 = ReadCpuMilliseconds();
    for (int line = 0; line < 20; line++) {
        DrawBitmapText(8, line * 24, GraphicSlots[GRAPHIC_FONT_B], GlyphLine, ALIGN_LEFT, 255, -1);
    }
    double t2 = ReadCpuMilliseconds();
    SetBlendMode(BLEND_ALPHA, 160);
    for (int i = 0; i < 200; i++) {
        // The ranges are 640 - 32 and 480 - 32, which keeps each sprite wholly on a 640 x 480
        // screen. For i = 20 it lands at (132, 164), cut from x = 128 of the sheet, with a last
        // argument of 0.
        DrawGraphicPart((i * 37) % 608, (i * 53) % 448, 32 * (i % 8), 0, 32, 32,
                        GraphicSlots[GRAPHIC_EFT_01], 1, i & 1);
    }
    SetBlendMode(BLEND_NONE, 0);
    double t3 = ReadCpuMilliseconds();
    SetDefaultFontSize(16);
    for (int i = 0; i < 20; i++) DrawTextString(400, 20 + i * 22, KitTexts[i], 0xFFFFFF, 0);
    double t4 = ReadCpuMilliseconds();
    // Added to, not overwritten: the caller zeroes the totals and divides them by its number of
    // frames.
    parts[0] += t1 - t0;
    parts[1] += t2 - t1;
    parts[2] += t3 - t2;
    parts[3] += t4 - t3;
}

// Sorts the caller's vector in place, so the frame order is lost, and needs at least one figure.
// With 300 frames the median is ms[150] and the p95 is ms[285].
void Report(const char* what, std::vector<double>& ms) {
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double m : ms) sum += m;
    std::printf("%-22s mean %.3f ms  median %.3f ms  p95 %.3f ms  max %.3f ms  (%zu frames)\n", what,
                sum / ms.size(), ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back(), ms.size());
}

}  // namespace

int main(int argc, char** argv) {
    const char* folder = argc > 1 ? argv[1] : ".";
    // Text that is not a number reads as 0 and is raised to 10, so the reports never get an empty
    // list.
    int frames = argc > 2 ? std::max(10, std::atoi(argv[2])) : 300;
    UseHeadlessPlatform(true);
    UseVirtualClock(true);
    if (InitKit() != 0) {
        std::fprintf(stderr, "bench_frame_draw: the kit does not start\n");
        return 1;
    }
    if (SetCurrentDirectoryA(folder) != 1) {
        std::fprintf(stderr, "bench_frame_draw: %s: no such folder\n", folder);
        return 1;
    }
    GetCurrentDirectoryA(PROGRAM_DIRECTORY_SIZE, ProgramDirectory);
    SetTransparentColor(0, 0, 0);
    LoadAllGraphics();   // exits when the data folder is missing

    SetDrawTarget(DRAW_TARGET_BACK);
    double parts[PARTS] = {};
    for (int i = 0; i < 10; i++) DrawBusyFrame(parts);   // warm the kit-font cache
    // The warm-up frames were added to the totals too; left in, they would inflate means that are
    // divided by the measured frames alone.
    std::fill(parts, parts + PARTS, 0.0);

    std::vector<double> draw, whole;
    for (int i = 0; i < frames; i++) {
        double start = ReadCpuMilliseconds();
        DrawBusyFrame(parts);
        // Splits the frame: the drawing alone goes to draw, the drawing plus the flip to whole.
        double drawn = ReadCpuMilliseconds();
        FlipScreen();
        double end = ReadCpuMilliseconds();
        draw.push_back(drawn - start);
        whole.push_back(end - start);
    }
    std::printf("busy frame: 400 bitmap glyphs, 200 alpha sprites (32 x 32), 20 kit-font strings\n");
    Report("draw", draw);
    for (int p = 0; p < PARTS; p++) std::printf("%-22s mean %.3f ms\n", PartNames[p], parts[p] / frames);
    Report("draw + flip", whole);
    std::sort(whole.begin(), whole.end());
    std::printf("goal: under 2 ms a frame -> %s\n", whole[whole.size() / 2] < 2.0 ? "met (median)" : "NOT met");
    DeleteAllGraphics();
    EndKit();
    return 0;
}
