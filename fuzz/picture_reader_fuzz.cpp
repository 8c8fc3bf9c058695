// Feeds any bytes to the picture loader: a file is refused, or it becomes a
// graphic no larger than the kit can draw, which every kind of draw reads
// within its pixels; nothing stays open.
#include <cstdint>

#include "fuzz/fuzz_check.h"
#include "fuzz/memory_file_table.h"
#include "platform/internal.h"
#include "platform/kit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UseMemoryFileTable(data, size);
    SetTransparentColor(255, 0, 255);
    int handle = LoadGraphicFile("Data\\Graphic\\fuzz.bmp");
    Check(CountOpenMemoryFiles() == 0);
    if (handle == -1) return 0;
    int width = 0, height = 0;
    Check(handle > 0 && GetGraphicSize(handle, &width, &height) == 0);
    Check(width >= 1 && height >= 1 && width <= GRAPHIC_SIZE_LIMIT && height <= GRAPHIC_SIZE_LIMIT);
    SetDrawTarget(DRAW_TARGET_BACK);
    SetBlendMode(BLEND_ALPHA, 128);
    DrawGraphic(-width / 2, -height / 2, handle, 1);
    DrawGraphicPart(600, 440, width - 8, height - 8, 64, 64, handle, 1, 1);
    SetScalingFilter(1);
    DrawGraphicStretched(-3, 5, 637, 301, handle, 1);
    DrawGraphicRotated(320, 240, 640.0 / (width + height), 0.7, handle, 1, 1);
    SetScalingFilter(0);
    SetBlendMode(BLEND_NONE, 255);
    DeleteGraphic(handle);
    return 0;
}
