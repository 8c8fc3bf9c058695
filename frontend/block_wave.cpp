// The wave of animated blocks over the opening and the title.
#include "frontend/title.h"

#include "platform/kit.h"
#include "shell/drawing.h"
#include "shell/graphics.h"

// Plays one menu sprite animation in every cell of a grid of 32-pixel blocks, begun later the
// farther a cell lies from the middle, so that the change spreads outward. StartBlockWave arms all
// cells with the same animation, and each call of RunBlockWave then draws them, counts down their
// delays and moves them on until they switch themselves off. The cells hold all the state between
// calls, so a new start overwrites a wave that is still running.
TitleBlockCell TitleBlockCells[TITLE_BLOCK_ROWS][TITLE_BLOCK_COLUMNS];

void StartBlockWave(int32_t animation) {
    for (int row = 0; row < TITLE_BLOCK_ROWS; row++) {
        for (int column = 0; column < TITLE_BLOCK_COLUMNS; column++) {
            const int dColumn = column < 10 ? 9 - column : column - 10;
            const int dRow = row < 7 ? 7 - row : row - 7;
            // Columns 9 and 10 and row 7 have distance 0. Row 0, column 0 gives 2 * (9 + 7), a
            // delay of 32 calls.
            TitleBlockCells[row][column] = TitleBlockCell{1, animation, 0, 0, 2 * (dColumn + dRow)};
        }
    }
}

namespace {

const AnimFrame* CellFrame(const TitleBlockCell& cell) {
    if (cell.animation < 0 || cell.animation >= MENU_SPRITE_COUNT) return nullptr;
    if (cell.frameIndex < 0 || cell.frameIndex >= MENU_SPRITE_FRAMES) return nullptr;
    return &MenuSpriteFrames[cell.animation][cell.frameIndex];
}

void DrawCell(const AnimFrame& frame, int row, int column) {
    DrawGraphicPart(32 * column, 32 * row, frame.srcX, frame.srcY, frame.width, frame.height,
                    GraphicSlots[frame.graphicSlot], 1, 0);
}

void AdvanceCell(TitleBlockCell& cell, const AnimFrame& frame) {
    // A frame stays for duration + 1 calls: with duration 3 the wait climbs from 0 to 3 and the
    // fourth call moves on.
    if (cell.frameWait < frame.duration) {
        cell.frameWait++;
        return;
    }
    cell.frameWait = 0;
    if (frame.nextFrame == -1)
        cell.active = 0;
    else
        cell.frameIndex = frame.nextFrame;
}

}  // namespace

void RunBlockWave(bool titleVariant) {
    for (int row = 0; row < TITLE_BLOCK_ROWS; row++) {
        for (int column = 0; column < TITLE_BLOCK_COLUMNS; column++) {
            TitleBlockCell& cell = TitleBlockCells[row][column];
            if (!cell.active) continue;
            const AnimFrame* frame = CellFrame(cell);
            if (frame == nullptr) {
                cell.active = 0;
                continue;
            }
            // The title variant shows a waiting cell's first frame at once; otherwise the cell
            // stays undrawn until its delay is over.
            if (titleVariant) {
                DrawCell(*frame, row, column);
                if (cell.startDelay > 0)
                    cell.startDelay--;
                else
                    AdvanceCell(cell, *frame);
            } else if (cell.startDelay > 0) {
                cell.startDelay--;
            } else {
                DrawCell(*frame, row, column);
                AdvanceCell(cell, *frame);
            }
        }
    }
}
