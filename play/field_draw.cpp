// Drawing the field each tick: background tiles, animated tiles, and the
// bomb-regrowth count with its ghost.
#include "files/stage_file.h"
#include "platform/kit.h"
#include "play/field.h"
#include "play/stage_flow.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"

namespace {

// Draws each cell's background, then its tile, then the ghost of a regrowing bomb block, and only
// on the last sub-step. Tile animation advances as part of drawing, so it moves once per frame,
// while the regrowth count runs on every sub-step. Both stop while play is frozen.
void DrawAnimatedTile(FieldCell& cell, int set, int x, int y) {
    if (cell.animFrame < 0 || cell.animFrame >= TILE_ANIM_FRAMES) cell.animFrame = 0;
    const TileAnimFrame* row = TileAnimFrames[set][cell.tile];
    // A frame of duration 255 holds for good, however long the stage runs.
    if (PlayFrozen == PLAY_RUNNING && row[cell.animFrame].duration != 255) {
        // A duration of 2 shows its frame for three drawn frames, with the timer at 0, 1 and 2.
        if (cell.animTimer < row[cell.animFrame].duration) {
            ++cell.animTimer;
        } else {
            cell.animFrame = row[cell.animFrame].nextFrame % TILE_ANIM_FRAMES;
            cell.animTimer = 0;
        }
    }
    const TileAnimFrame& frame = row[cell.animFrame];
    DrawGraphicPart(x, y, frame.srcX, frame.srcY, frame.width, frame.height,
                    GraphicSlots[frame.graphicSlot], 1, 0);
}

}  // namespace

void DrawStageMap() {
    const bool drawing = SubStepIndex >= SubStepsPerFrame - 1;
    const int set = StageTileSet();
    for (int r = 0; r < FIELD_ROWS; ++r) {
        for (int c = 0; c < FIELD_COLUMNS; ++c) {
            FieldCell& cell = FieldCells[r][c];
            const int x = c * CELL_SIZE, y = r * CELL_SIZE;
            if (drawing) {
                if (cell.tile != TILE_WALL) {
                    // The background sheet is ten tiles wide: b = 23 is read from (96, 64).
                    const int b = StageBackgroundLayer.cells[r * FIELD_COLUMNS + c];
                    DrawGraphicPart(x, y, (b % 10) * CELL_SIZE, (b / 10) * CELL_SIZE, CELL_SIZE,
                                    CELL_SIZE, GraphicSlots[GRAPHIC_BG], 1, 0);
                }
                // An invisible wall gets the background but no tile, so it looks like an empty
                // cell.
                if (cell.tile != TILE_EMPTY && cell.tile != TILE_INVISIBLE_WALL &&
                    cell.tile > 0 && cell.tile < TILE_KIND_COUNT)
                    DrawAnimatedTile(cell, set, x, y);
            }
            BombRegrowSlot& slot = BombRegrowSlots[r][c];
            if (PlayFrozen != PLAY_RUNNING || slot.armed != 1 || cell.tile != TILE_EMPTY) continue;
            if (drawing)
                DrawGraphicPart(x, y, 512, 128, CELL_SIZE, CELL_SIZE, GraphicSlots[GRAPHIC_BLOCK], 1, 0);
            // A full count stays full while the cell is blocked, so the regrowth is retried each
            // time. It resets only on success, giving the next break a full wait.
            if (slot.ticks < BOMB_REGROW_TICKS) ++slot.ticks;
            else if (TryRegrowBombBlock(c, r)) slot.ticks = 0;
        }
    }
}
