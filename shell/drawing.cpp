// Picture helpers of the drawing toolkit: backdrops, stretched, rotated and
// pulsing draws, screen fills and the stage thumbnail.
#include "shell/drawing.h"

#include "files/stage_file.h"
#include "files/stage_list.h"
#include "platform/kit.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"

namespace {

// An out-of-range slot yields handle 0 instead of a read past the table.
int32_t SlotHandle(int32_t slot) {
    if (slot < 0 || slot >= GRAPHIC_SLOT_COUNT) return 0;
    return GraphicSlots[slot];
}

}  // namespace

// The offsets are shared globals advanced on every call, so drawing twice in a frame doubles the
// speed, and two backdrops would share one position.
void DrawScrollingBackground(int32_t slot, int32_t dx, int32_t dy) {
    int32_t handle = SlotHandle(slot);
    int w = 0;
    int h = 0;
    // Also keeps the divisions by w and h below from dividing by zero.
    if (GetGraphicSize(handle, &w, &h) != 0 || w < 1 || h < 1) return;
    ScrollOffsetX += dx;
    ScrollOffsetY += dy;
    if (ScrollOffsetX >= w) ScrollOffsetX = 0;
    if (ScrollOffsetY >= h) ScrollOffsetY = 0;
    // Starting at -1 fills the gap a positive offset leaves at the left and top. With w = 256 and
    // an offset of 100, columns -1..2 cover x from -156 to 868.
    for (int32_t r = -1; r <= 480 / h; r++) {
        for (int32_t c = -1; c <= 640 / w; c++) {
            DrawGraphic(c * w + ScrollOffsetX, r * h + ScrollOffsetY, handle, 0);
        }
    }
}

void DrawPulsingRect(int32_t x, int32_t y, int32_t srcX, int32_t srcY, int32_t w, int32_t h,
                     int32_t graphic, int32_t transparent, int32_t turn) {
    SetBlendMode(BLEND_ADD, UiPulseAlpha);
    DrawGraphicPart(x, y, srcX, srcY, w, h, graphic, transparent, turn);
    // The blend mode persists between draws, so it is put back or later pictures would be added
    // too.
    SetBlendMode(BLEND_NONE, 0);
}

// The picture grows by dx on the left and right and by dy above and below: w = 100 with dx = 10 is
// drawn 120 wide.
void DrawSubImageStretched(int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t srcX, int32_t srcY,
                           int32_t w, int32_t h, int32_t graphic, int32_t transparent,
                           int32_t blendMode, int32_t blendValue) {
    int sub = MakeSubGraphic(srcX, srcY, w, h, graphic);
    SetBlendMode(blendMode, blendValue);
    DrawGraphicStretched(x - dx, y - dy, x + dx + w, y + dy + h, sub, transparent);
    SetBlendMode(BLEND_NONE, 0);
    // The cut-out is made anew on each call and must be released here, or handles would pile up
    // frame after frame.
    DeleteGraphic(sub);
}

// The angle is in degrees; the factor is pi / 180, so 90 becomes about 1.5708 radians.
void DrawSubImageRotated(int32_t x, int32_t y, int32_t srcX, int32_t srcY, int32_t w, int32_t h,
                         int32_t graphic, int32_t transparent, int32_t turn, int32_t blendMode,
                         int32_t blendValue, int32_t angle) {
    int sub = MakeSubGraphic(srcX, srcY, w, h, graphic);
    SetBlendMode(blendMode, blendValue);
    // The top-left stays at (x, y); the turn is about the rectangle's centre.
    DrawGraphicRotated(x + w / 2, y + h / 2, 1.0, angle * 0.017453292, sub, transparent, turn);
    SetBlendMode(BLEND_NONE, 0);
    DeleteGraphic(sub);
}

// Takes source corners rather than a size, with x2 and y2 exclusive: (10, 20) to (42, 52) draws 32
// by 32 pixels.
void DrawSlotRect(int32_t x, int32_t y, int32_t slot, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    DrawGraphicPart(x, y, x1, y1, x2 - x1, y2 - y1, SlotHandle(slot), 1, 0);
}

void DrawSlotStretched(int32_t x, int32_t y, int32_t slot, int32_t w, int32_t h, int32_t sx1,
                       int32_t sy1, int32_t sx2, int32_t sy2) {
    // A negative size collapses to 0, so the far corner never lies left of or above (x, y).
    if (w < 0) w = 0;
    if (h < 0) h = 0;
    if (sx1 > sx2 && sy1 > sy2) {   // the whole picture
        DrawGraphicStretched(x, y, x + w, y + h, SlotHandle(slot), DrawTransFlag);
        return;
    }
    int sub = MakeSubGraphic(sx1, sy1, sx2 - sx1, sy2 - sy1, SlotHandle(slot));
    DrawGraphicStretched(x, y, x + w, y + h, sub, DrawTransFlag);
    DeleteGraphic(sub);
}

void FillScreen(unsigned colour) {
    DrawRectangle(0, 0, 640, 480, colour, 1);
}

// Black is blended over what is already drawn, so this must follow the picture it darkens; a
// higher alpha gives a darker screen.
void DimScreen(int32_t alpha) {
    SetBlendMode(BLEND_ALPHA, alpha);
    DrawRectangle(0, 0, 640, 480, MakeColorValue(0, 0, 0), 1);
    SetBlendMode(BLEND_NONE, 0);
}

void DrawMiniMapOf(int32_t x, int32_t y, const StageHeader& header, const StageLayer& blocks) {
    int32_t g = GraphicSlots[GRAPHIC_ITF_02];
    // Bytes straight from the stage file: the kit clips the source rectangles.
    for (int32_t r = 0; r < STAGE_ROWS; r++) {
        for (int32_t c = 0; c < STAGE_COLUMNS; c++) {
            // The tile number picks the source column and the background set the row: tile 3 of
            // set 2 is read from (216, 80).
            int32_t tile = blocks.cells[r * STAGE_COLUMNS + c];
            DrawGraphicPart(x + 8 * c, y + 8 * r, 192 + 8 * tile, 64 + 8 * header.backgroundSet, 8, 8, g, 1, 0);
        }
    }
    // Start markers are drawn after the tiles so that they lie on top; start positions are in
    // cells, 8 pixels each.
    DrawGraphicPart(x + 8 * header.startX[0], y + 8 * header.startY[0], 400, 48, 8, 8, g, 1, 0);
    if (PlayerCount == 2) {
        DrawGraphicPart(x + 8 * header.startX[1], y + 8 * header.startY[1], 400, 48, 8, 8, g, 1, 0);
    }
}

// An entry outside the list draws nothing.
void DrawMiniMap(int32_t x, int32_t y, int32_t entry) {
    if (entry < 0 || entry >= STAGE_LIST_SIZE) return;
    DrawMiniMapOf(x, y, StageList[entry].header, StageList[entry].blocks);
}
