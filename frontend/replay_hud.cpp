// The replay playback strip.
#include "frontend/replay_hud.h"

#include "platform/kit.h"
#include "play/replay_log.h"
#include "shell/drawing.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"

void DrawReplayHud() {
    if (!IsDrawingTick()) return;
    // One sub-step a frame is plain speed and shows no mark.
    if (SubStepsPerFrame >= 2) {
        const int sheet = GraphicSlots[GRAPHIC_ITF_02];
        DrawGraphicPart(8, 416, 456, 48, 16, 24, sheet, 1, 0);
        DrawGraphicPart(24, 416, 456, 48, 16, 24, sheet, 1, 0);
        DrawNumber(SubStepsPerFrame, 56, 416, NUMBER_BIG_C, ALIGN_CENTRE, 0);
    }
    DrawNumber(ReplayTick, 32, 8, NUMBER_SMALL_A, ALIGN_CENTRE, 0);
    DrawGraphicPart(68, 8, 160, 40, 16, 16, GraphicSlots[GRAPHIC_ITF_01], 1, 0);
    // A length of 600 shows as 599. Subtracting in 64 bits keeps a length of 0 from wrapping
    // round, whatever type it is stored in.
    DrawNumber(static_cast<int64_t>(ReplayLength) - 1, 112, 8, NUMBER_SMALL_A, ALIGN_CENTRE, 0);
}
