// The rectangles the game draws from each picture: the interface and scene
// rectangles as a constant table, and the sprite frames read straight from
// the game's animation tables so the art can never drift from them.
#include "tools/datagen/art_rects.h"

#include <cstdio>
#include <initializer_list>

#include "enemies/enemy_pool.h"
#include "frontend/event_script.h"
#include "enemies/shots.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/pickups.h"
#include "play/player_draw.h"
#include "play/status_strip.h"
#include "shell/drawing.h"
#include "shell/graphics.h"

namespace {

// Pastes GRAPHIC_ and ART_ onto the short names and fills in what a stated rectangle doesn't vary:
// set -1, frame 0, 1 frame. R(ITF_01, 256, 40, 8, 8, MARK, 0, "empty heart") becomes
// {GRAPHIC_ITF_01, 256, 40, 8, 8, ART_MARK, -1, 0, 0, 1, "empty heart"}.
#define R(slot, x, y, w, h, kind, group, what) \
    {GRAPHIC_##slot, x, y, w, h, ART_##kind, -1, group, 0, 1, what}

}  // namespace

// Rows may overlap and may share a group: the three strip panels at y 0 cover one another, and
// both gold marks are MARK 20 in two sizes. A CELL row usually spans a whole grid of cells rather
// than one. Each object icon's place follows from its number, ten to a row: number 12 in the block
// at y 88 lies at x 320 + 32 * 2 = 384, y 88 + 32 * 1 = 120, and its number is also its group.
const ArtRect STATED_ART_RECTS[] = {
    // Status strip (ITF_01).
    R(ITF_01, 0, 0, 640, 40, PANEL, 0, "strip two players"),
    R(ITF_01, 0, 0, 240, 40, PANEL, 1, "strip player panel"),
    R(ITF_01, 232, 0, 176, 40, PANEL, 2, "strip right panel"),
    R(ITF_01, 360, 88, 8, 32, PANEL, 3, "strip divider"),
    R(ITF_01, 504, 40, 56, 32, PANEL, 4, "strip item box"),
    R(ITF_01, 256, 40, 8, 8, MARK, 0, "empty heart"),
    R(ITF_01, 336, 40, HP_GAUGE_WIDTH, 24, BAR, 0, "hp bar"),
    R(ITF_01, 336, 64, HP_GAUGE_WIDTH, 24, BAR, 1, "hp trail"),
    R(ITF_01, 160, 40, 16, 16, MARK, 1, "separator"),
    R(ITF_01, 280, 40, 16, 16, MARK, 2, "mark"),
    R(ITF_01, 0, 40, 160, 48, CELL, 0, "small digits"),
    R(ITF_01, 256, 56, 80, 32, CELL, 0, "narrow digits"),
    // Interface pieces (ITF_02).
    R(ITF_02, 0, 40, 160, 120, CELL, 0, "window frames"),
    R(ITF_02, 192, 64, 240, 32, CELL, 0, "minimap tiles"),
    R(ITF_02, 400, 48, 8, 8, MARK, 3, "start marker"),
    R(ITF_02, 304, 472, 80, 8, CELL, 0, "tiny digits"),
    R(ITF_02, 472, 48, 24, 16, MARK, 4, "list arrow up"),
    R(ITF_02, 496, 48, 24, 16, MARK, 5, "list arrow down"),
    R(ITF_02, 440, 48, 16, 24, MARK, 6, "arrow left"),
    R(ITF_02, 456, 48, 16, 24, MARK, 7, "arrow right"),  // also the replay fast-forward mark, drawn twice
    R(ITF_02, 0, 0, 288, 40, PLATE, 0, "stage plate"),
    R(ITF_02, 0, 352, 288, 48, PLATE, 1, "shop plate"),
    R(ITF_02, 288, 0, 40, 16, MARK, 19, "shop max badge"),
    R(ITF_02, 336, 0, 12, 12, MARK, 20, "gold mark small"),
    R(ITF_02, 352, 0, 24, 24, MARK, 20, "gold mark big"),
    R(ITF_02, 384, 0, 16, 16, MARK, 21, "plus sign"),
    R(ITF_02, 400, 0, 16, 16, MARK, 22, "minus sign"),
    R(ITF_02, 416, 0, 16, 16, MARK, 23, "times sign"),
    R(ITF_02, 432, 0, 8, 16, MARK, 24, "small colon"),
    R(ITF_02, 192, 96, 48, 64, PLATE, 2, "random stage"),
    R(ITF_02, 288, 128, 24, 24, MARK, 8, "quest dash"),
    R(ITF_02, 320, 128, 64, 24, PLATE, 7, "stage label"),  // our place for the stage list's label
    R(ITF_02, 384, 352, 16, 16, PLATE, 8, "award not won"),
    R(ITF_02, 400, 352, 8, 16, PLATE, 8, "cleared mark"),
    R(ITF_02, 416, 352, 48, 64, PLATE, 8, "stage not played"),
    R(ITF_02, 384, 416, 88, 16, PLATE, 8, "label normal"),
    R(ITF_02, 384, 432, 88, 16, PLATE, 8, "label hard"),
    R(ITF_02, 384, 448, 88, 16, PLATE, 8, "label very hard"),
    R(ITF_02, 384, 464, 88, 16, PLATE, 8, "label excellent"),
    R(ITF_02, 0, 288, 64, 16, PANEL, 5, "menu header 0"),
    R(ITF_02, 64, 288, 64, 16, PANEL, 5, "menu header 1"),
    R(ITF_02, 128, 288, 64, 16, PANEL, 5, "menu header 2"),
    R(ITF_02, 192, 288, 64, 16, PANEL, 5, "menu header 3"),
    R(ITF_02, 256, 288, 64, 16, PANEL, 5, "menu header 4"),
    R(ITF_02, 0, 304, 64, 48, PANEL, 6, "menu footer 0"),
    R(ITF_02, 64, 304, 64, 48, PANEL, 6, "menu footer 1"),
    R(ITF_02, 128, 304, 64, 48, PANEL, 6, "menu footer 2"),
    R(ITF_02, 192, 304, 64, 48, PANEL, 6, "menu footer 3"),
    R(ITF_02, 256, 304, 64, 48, PANEL, 6, "menu footer 4"),
    R(ITF_02, 384, 184, 128, 24, PLATE, 3, "screen title 0"),
    R(ITF_02, 384, 208, 128, 24, PLATE, 3, "screen title 1"),
    R(ITF_02, 384, 232, 128, 24, PLATE, 3, "screen title 2"),
    R(ITF_02, 384, 256, 128, 24, PLATE, 3, "screen title 3"),
    R(ITF_02, 384, 280, 128, 24, PLATE, 3, "screen title 4"),
    R(ITF_02, 0, 192, 64, 72, PLATE, 4, "stamp 0"),
    R(ITF_02, 64, 192, 64, 72, PLATE, 4, "stamp 1"),
    R(ITF_02, 128, 192, 64, 72, PLATE, 4, "stamp 2"),
    R(ITF_02, 192, 192, 64, 72, PLATE, 4, "stamp 3"),
    R(ITF_02, 256, 192, 64, 72, PLATE, 4, "stamp 4"),
    R(ITF_02, 320, 192, 64, 72, PLATE, 4, "stamp 5"),
    R(ITF_02, 544, 32, 80, 32, PLATE, 5, "rank 0"),
    R(ITF_02, 544, 64, 80, 32, PLATE, 5, "rank 1"),
    R(ITF_02, 544, 96, 80, 32, PLATE, 5, "rank 2"),
    R(ITF_02, 544, 128, 80, 32, PLATE, 5, "rank 3"),
    R(ITF_02, 544, 160, 80, 32, PLATE, 5, "rank 4"),
    R(ITF_02, 544, 192, 80, 32, PLATE, 5, "rank 5"),
    R(ITF_02, 544, 224, 80, 32, PLATE, 5, "rank 6"),
    R(ITF_02, 544, 256, 80, 32, PLATE, 5, "rank 7"),
    // Cursors and icons (CSR_01).
    R(CSR, 304, 24, 48, 24, MARK, 9, "marked arrow above"),
    R(CSR, 352, 24, 48, 24, MARK, 10, "marked arrow below"),
    R(CSR, 144, 24, 16, 16, MARK, 11, "drop marker"),
    R(CSR, 0, 88, 320, 192, CELL, 0, "enemy icons"),
    R(CSR, 0, 0, 32, 32, MARK, 14, "editor cursor"),
    R(CSR, 32, 0, 56, 56, PANEL, 9, "help preview frame 0"),
    R(CSR, 88, 0, 56, 56, PANEL, 9, "help preview frame 1"),
    R(CSR, 144, 0, 24 * 14, 24, MARK, 15, "editor tool icons"),
    R(CSR, 160, 24, 48, 16, MARK, 16, "direction marks 1-3"),  // 0 is the drop marker's cell
    R(CSR, 272, 24, 32, 32, MARK, 17, "hidden-item mark"),
    R(CSR, 144, 40, 48, 16, MARK, 18, "difficulty marks"),
    R(CSR, 0, 56, 640, 32, PANEL, 10, "editor band"),
#define OBJECT_ICON(k, y)                                                                          \
    {GRAPHIC_CSR, 320 + 32 * ((k) % 10), (y) + 32 * ((k) / 10), 32, 32, ART_BACKDROP_SPRITE, -1, k, 0, 1, \
     "object icon"}
#define OBJECT_ICONS(y)                                                                                        \
    OBJECT_ICON(0, y), OBJECT_ICON(1, y), OBJECT_ICON(2, y), OBJECT_ICON(3, y), OBJECT_ICON(4, y),             \
        OBJECT_ICON(5, y), OBJECT_ICON(6, y), OBJECT_ICON(7, y), OBJECT_ICON(8, y), OBJECT_ICON(9, y),         \
        OBJECT_ICON(10, y), OBJECT_ICON(11, y), OBJECT_ICON(12, y), OBJECT_ICON(13, y), OBJECT_ICON(14, y),    \
        OBJECT_ICON(15, y), OBJECT_ICON(16, y), OBJECT_ICON(17, y), OBJECT_ICON(18, y), OBJECT_ICON(19, y),    \
        OBJECT_ICON(20, y), OBJECT_ICON(21, y), OBJECT_ICON(22, y)
    // The editor's background object icons, and the same for the clipboard.
    OBJECT_ICONS(88),
    OBJECT_ICONS(536),
#undef OBJECT_ICONS
#undef OBJECT_ICON
    // Pickups on the strip (ITEM).
    R(ITEM, 32, 0, 32, 32, PICKUP, PICKUP_HEART, "heart"),
    R(ITEM, 128, 0, 32, 32, PICKUP, PICKUP_MEDAL, "medal"),
    // Tab labels of the menu frame (ITF_TAB) and the row arrow.
    R(ITF_TAB, 0, 0, 88, 32, PLATE, 6, "tab player setup"),
    R(ITF_TAB, 88, 0, 88, 32, PLATE, 6, "tab stage list"),
    R(ITF_TAB, 176, 0, 88, 32, PLATE, 6, "tab custom quest"),
    R(ITF_TAB, 264, 0, 88, 32, PLATE, 6, "tab game settings"),
    R(ITF_TAB, 352, 0, 88, 32, PLATE, 6, "tab quest list"),
    R(ITF_TAB, 0, 32, 88, 32, PLATE, 6, "tab battle"),
    R(ITF_TAB, 88, 32, 88, 32, PLATE, 6, "tab endless"),
    R(ITF_TAB, 176, 32, 88, 32, PLATE, 6, "tab survival"),
    R(ITF_TAB, 0, 64, 88, 32, PLATE, 6, "tab colour shop"),
    R(ITF_TAB, 88, 64, 88, 32, PLATE, 6, "tab skill shop"),
    R(ITF_TAB, 176, 64, 88, 32, PLATE, 6, "tab accessory shop"),
    R(ITF_TAB, 264, 64, 88, 32, PLATE, 6, "tab art shop"),
    R(ITF_TAB, 352, 64, 88, 32, PLATE, 6, "tab special shop"),
    R(ITF_TAB, 440, 0, 16, 24, MARK, 6, "tab arrow"),
    R(ITF_S, 64, 208, 32, 32, MARK, 13, "editor lock"),
    // Menus and scenes.
    R(TIT_01, 0, 0, 640, 192, PICTURE, 0, "title"),
    R(TIT_02, 0, 0, 272, 112, PICTURE, 0, "logo"),
    R(ITF_03, 0, 0, 320, 655, PICTURE, 0, "portrait"),
    R(ITF_M, 0, 0, 144, 112, PANEL, 7, "gallery cursor"),
    R(ITF_M, 144, 0, 128, 104, PANEL, 8, "gallery locked"),
    R(NUM, 256, 0, 8, 24, CELL, 0, "colon"),
    R(NUM, 0, 0, 240, 72, CELL, 0, "big digits"),
    R(ITF_I, 0, 0, 320, 896, CELL, 0, "item icons"),  // column: category, row: slot
    R(ITF_I, 64, 0, 32, 32 * 27, CELL, 0, "skill icons"),
    R(ITF_04, 0, 0, 136 * 12, 264, CELL, 0, "colour pictures"),
    // The player-setup pieces below the colour pictures (setup_art.cpp).
    R(ITF_04, 0, 264, 296, 168, PLATE, 9, "skill grid panel"),
    R(ITF_04, 296, 264, 40, 40, PLATE, 9, "skill grid cell"),
    R(ITF_04, 336, 264, 32, 32, PLATE, 9, "skill locked"),
    R(ITF_04, 368, 264, 32, 32, PLATE, 9, "no skill"),
    R(ITF_04, 400, 264, 16, 16, PLATE, 9, "fourth slot bar"),
    R(ITF_04, 416, 264, 16, 16, PLATE, 9, "life icon"),
    R(ITF_04, 432, 264, 16, 16, PLATE, 9, "magic icon"),
    R(ITF_04, 448, 264, 8, 16, PLATE, 9, "plus sign"),
    R(ITF_04, 456, 264, 8, 16, PLATE, 9, "minus sign"),
    R(ITF_04, 464, 264, 40, 40, PLATE, 9, "second character badge"),
    R(ITF_04, 504, 264, 40, 40, PLATE, 9, "third character badge"),
    R(ITF_04, 296, 304, 224, 40, PLATE, 9, "skill slot plate"),
    R(ITF_04, 296, 344, 224, 40, PLATE, 9, "leave plate"),
    R(SUM, 0, 0, 128, 96 * 16, CELL, 0, "thumbnails"),
    R(EFT_01, 224, 32, 32, 32, MARK, 12, "sight marker"),
    R(EFT_07, 0, 0, 256, 96, CELL, 0, "ice"),
    R(ENE_01, 192, 128, 320, 128, CELL, 0, "generators"),
    R(BOS, 0, 0, 64, 64, CELL, 0, "crawler boss"),
    R(BLOCK, 512, 128, 32, 32, TILE, TILE_BOMB_BLOCK, "regrowth ghost"),
    R(DEM, 344, 240, 160, 32, CELL, 0, "props"),
    R(FAC, 0, 0, 800, 640, CELL, 0, "faces"),
    R(SUR, 0, 0, 256, 192, PICTURE, 0, "survival"),
    R(EDL, 0, 0, 256, 192, PICTURE, 0, "endless"),
    R(QUE, 0, 0, 256, 192, PICTURE, 0, "quest"),
    R(TLK, 0, 0, 320, 192, PICTURE, 0, "talk"),
    R(EBG, 0, 0, 320, 240, PICTURE, 0, "event"),
    R(END, 0, 0, 320, 176, PICTURE, 0, "ending"),
    R(GAL, 0, 0, 640, 480, PICTURE, 0, "gallery"),
    R(FADE, 0, 0, 640, 480, PICTURE, 0, "fade"),
};
// Taken from the array itself, so a new row is counted without further edits. It has to stay after
// the table, where the array's full size is known to sizeof.
const int STATED_ART_RECT_COUNT = sizeof STATED_ART_RECTS / sizeof STATED_ART_RECTS[0];

namespace {

// An append cursor over the caller's buffer, which it doesn't own. The collecting functions all
// share one by reference, so each carries on where the one before stopped, and count never passes
// capacity.
struct Collector {
    ArtRect* out;
    int capacity, count;
    // Appends one rectangle, or silently does nothing. Callers therefore needn't test for blank
    // frames or for room before each call.
    void Add(int slot, int x, int y, int w, int h, ArtKind kind, int set, int group, int frame, int frames,
             const char* what) {
        // A frame with no area has nothing to paint and is dropped here. Once the buffer is full,
        // every later call returns here too, with count left as it is.
        if (w <= 0 || h <= 0 || count >= capacity) return;
        // The casts are needed because braces refuse to narrow an int by themselves. They don't
        // check the range: positions, sizes, group and frame numbers must fit 16 bits, and set
        // must fit 8 bits, where -1 stands for no set.
        out[count++] = ArtRect{static_cast<int16_t>(slot), static_cast<int16_t>(x), static_cast<int16_t>(y),
                               static_cast<int16_t>(w), static_cast<int16_t>(h), kind, static_cast<int8_t>(set),
                               static_cast<int16_t>(group), static_cast<int16_t>(frame),
                               static_cast<int16_t>(frames), what};
    }
};

// Frames of a row up to the one that ends, loops or holds.
template <typename Frame>
int CountRowFrames(const Frame* row, int capacity) {
    // A frame that leads to a later one keeps the row going; the first that leads to itself,
    // backwards or to a negative number is the last one counted. With nextFrame 1, 2, 0 the test
    // first holds at f = 2, so the result is 3. A row of zeros counts as one frame, which Add then
    // drops if its size is zero as well.
    for (int f = 0; f < capacity; ++f)
        if (row[f].nextFrame < 0 || row[f].nextFrame <= f) return f + 1;
    // Every frame pointed forward, so the whole row is in use. This bound also keeps the scan
    // inside the row when no end is marked.
    return capacity;
}

// Tile frames carry both their set and their kind, unlike the other rectangles gathered here,
// whose set is -1. The background tiles are added after them from plain arithmetic, since no
// animation table is read for them.
void CollectTiles(Collector& c) {
    // The inner loop starts at kind 1, so kind 0 gets no rectangle in any set.
    for (int set = 0; set < TILE_SET_COUNT; ++set)
        for (int kind = 1; kind < TILE_KIND_COUNT; ++kind) {
            const TileAnimFrame* row = TileAnimFrames[set][kind];
            // Frames after the end of the animation are left out, so stale or blank entries at the
            // tail of a row don't become rectangles.
            int frames = CountRowFrames(row, TILE_ANIM_FRAMES);
            for (int f = 0; f < frames; ++f)
                c.Add(row[f].graphicSlot, row[f].srcX, row[f].srcY, row[f].width, row[f].height, ART_TILE, set, kind,
                      f, frames, "tile");
        }
    // The background sheet is taken as 10 by 10 tiles of 32 pixels, with the tile number as the
    // group: tile 37 lies at x 7 * 32 = 224, y 3 * 32 = 96.
    for (int v = 0; v < 100; ++v) c.Add(GRAPHIC_BG, (v % 10) * 32, (v / 10) * 32, 32, 32, ART_BACKDROP, -1, v, 0, 1, "background");
}

// One animation table serves several sheets that share a layout, so each frame is added once per
// sheet with the same action as group and the same frame number. A change to the player's table
// thus moves the art on all of them together.
void CollectCharacters(Collector& c) {
    for (int a = 0; a < PLAYER_ACTION_ROWS; ++a) {
        // The length comes from the player's own count table, not from CountRowFrames, so these
        // rows aren't scanned for an end.
        int frames = PlayerAnimFrameCounts[a];
        for (int f = 0; f < frames; ++f) {
            // The third character's rectangle is derived from the same frame: srcY / 32 gives the
            // row and * 40 its place on the taller sheet. A frame at y 64 and 32 high becomes y 80
            // and 40 high. The division must come first, as it drops any remainder and so snaps to
            // the top of a row.
            const PlayerAnimFrame& p = PlayerAnimFrames[a][f];
            // These four sheets take the frame's rectangle unchanged.
            for (int slot : {GRAPHIC_CHR_P1, GRAPHIC_STF, GRAPHIC_ACS_P1, GRAPHIC_ENE_04})
                c.Add(slot, p.srcX, p.srcY, p.width, p.height, ART_HEROINE, -1, a, f, frames, "character");
            // The third character's sheet has 40-pixel rows.
            c.Add(GRAPHIC_MEL, p.srcX, p.srcY / 32 * 40, p.width, p.height + 8, ART_HEROINE, -1, a, f, frames,
                  "third character");
        }
    }
}

// Walks a two-dimensional table handed over as a pointer to its first element, so that tables with
// different row lengths can share this code. perRow must be the table's real row length; a single
// row is passed with a count of 1. The row index becomes the group.
void CollectAnimRows(Collector& c, const AnimFrame* rows, int count, int perRow, ArtKind kind, const char* what) {
    for (int a = 0; a < count; ++a) {
        // Rows lie end to end in memory: with 8 frames per row, row 3 starts at element 24.
        const AnimFrame* row = rows + a * perRow;
        // Only this row's frames are scanned, as perRow is also the limit of the search.
        int frames = CountRowFrames(row, perRow);
        for (int f = 0; f < frames; ++f)
            c.Add(row[f].graphicSlot, row[f].srcX, row[f].srcY, row[f].width, row[f].height, kind, -1, a, f, frames,
                  what);
    }
}

// Enemy frames, their rare copies, and the ice over a frozen enemy.
void CollectEnemies(Collector& c) {
    // The enemy table has its own frame type with other field names, so the end of the row is
    // found here instead of through CountRowFrames.
    for (int a = 0; a < ENEMY_ANIMATIONS; ++a) {
        // Stands when no frame in the row ends or loops; otherwise the search below shortens it.
        int frames = ENEMY_ANIM_FRAMES;
        for (int f = 0; f < ENEMY_ANIM_FRAMES; ++f)
            if (EnemyAnimFrames[a][f].Next <= f) {
                // The frame that ends or loops is still shown, hence the + 1: if frame 2 is the
                // first to lead back, frames 0 to 2 are kept, which makes 3.
                frames = f + 1;
                break;
            }
        // Both versions of a frame are added side by side, so they share group, frame number and
        // frame count.
        for (int f = 0; f < frames; ++f) {
            const EnemyAnimFrame& e = EnemyAnimFrames[a][f];
            c.Add(e.Image, e.SrcX, e.SrcY, e.Width, e.Height, ART_CELL, -1, a, f, frames, "enemy");
            // The rare copy is on the same picture and has the same size; only its position is
            // read from separate fields.
            c.Add(e.Image, e.RareSrcX, e.RareSrcY, e.Width, e.Height, ART_CELL, -1, a, f, frames, "rare enemy");
        }
    }
    // The ice is one row of the common frame type, so the shared walker can take it, with group 0.
    CollectAnimRows(c, IceAnimFrames, 1, ICE_ANIM_FRAMES, ART_EFFECT, "ice");
}

// Shot frames; a shot drawn mirrored reads the rectangle just below its frame.
void CollectShots(Collector& c) {
    // Doesn't go through CollectAnimRows because each frame yields two rectangles instead of one.
    for (int a = 0; a < SHOT_ANIMATIONS; ++a) {
        const AnimFrame* row = ShotAnimFrames[a];
        int frames = CountRowFrames(row, SHOT_ANIM_FRAMES);
        for (int f = 0; f < frames; ++f) {
            c.Add(row[f].graphicSlot, row[f].srcX, row[f].srcY, row[f].width, row[f].height, ART_EFFECT, -1, a, f,
                  frames, "shot");
            // The offset is the frame's own height, so a frame at y 32 and 16 high has its
            // mirrored twin at y 48. It is added for every shot frame, with the same group and
            // frame number as the first, so the two can be matched.
            c.Add(row[f].graphicSlot, row[f].srcX, row[f].srcY + row[f].height, row[f].width, row[f].height,
                  ART_EFFECT, -1, a, f, frames, "shot mirrored");
        }
    }
}

// Scene figures; those on the scene sheet have their mirrored pose just below.
void CollectSceneFigures(Collector& c) {
    // Like the shots, but the second rectangle depends on the sheet, and that is decided frame by
    // frame, since each frame names its own picture.
    for (int a = 0; a < DEMO_ANIM_COUNT; ++a) {
        const AnimFrame* row = DemoActorAnimFrames[a];
        int frames = CountRowFrames(row, DEMO_ANIM_FRAMES);
        for (int f = 0; f < frames; ++f) {
            const AnimFrame& r = row[f];
            c.Add(r.graphicSlot, r.srcX, r.srcY, r.width, r.height, ART_SCENE_FIGURE, -1, a, f, frames, "scene figure");
            // On another sheet the area below a figure isn't its mirrored pose, so adding it there
            // would claim space that belongs to something else.
            if (r.graphicSlot == GRAPHIC_DEM)
                c.Add(r.graphicSlot, r.srcX, r.srcY + r.height, r.width, r.height, ART_SCENE_FIGURE, -1, a, f, frames,
                      "scene figure mirrored");
        }
    }
}

}  // namespace

// Fills the caller's buffer with the stated rectangles first and the animation frames after them,
// and returns how many were written. Nothing is merged, so a rectangle used by several animations
// appears several times. When the buffer runs out the rest is dropped, the later tables first; a
// result equal to capacity can mean that the list was cut short.
int CollectArtRects(ArtRect* out, int capacity) {
    // The count starts at 0, so whatever the buffer held before is overwritten.
    Collector c{out, capacity, 0};
    // Stated rows are copied whole, so they skip Add's test for empty sizes, and the loop has to
    // check the room itself.
    for (int i = 0; i < STATED_ART_RECT_COUNT && c.count < capacity; ++i) out[c.count++] = STATED_ART_RECTS[i];
    CollectTiles(c);
    CollectCharacters(c);
    // In these calls the number of rows comes before the row length. Swapping the two would still
    // compile, but would step through the table with the wrong stride.
    CollectAnimRows(c, &EffectAnimFrames[0][0], EFFECT_ANIMATIONS, EFFECT_ANIM_FRAMES, ART_EFFECT, "effect");
    CollectAnimRows(c, SharedLoopFrames, 1, SHARED_LOOP_FRAMES, ART_EFFECT, "shared loop");
    CollectAnimRows(c, &BackdropAnimFrames[0][0], BACKDROP_KINDS, BACKDROP_ANIM_FRAMES, ART_BACKDROP_SPRITE, "backdrop");
    CollectAnimRows(c, &PickupAnimFrames[0][0], PICKUP_KIND_COUNT, PICKUP_ANIM_FRAMES, ART_PICKUP, "pickup");
    CollectAnimRows(c, &MenuSpriteFrames[0][0], MENU_SPRITE_COUNT, MENU_SPRITE_FRAMES, ART_MENU_SPRITE, "menu sprite");
    CollectEnemies(c);
    CollectShots(c);
    CollectSceneFigures(c);
    return c.count;
}

namespace {

// One run of picture names for one slot. A slot with several runs has one entry for each, and the
// same name may serve several slots: END_01 belongs to both GRAPHIC_END and GRAPHIC_GAL.
struct SlotFamily {
    int slot;
    // A printf format with at most one integer in it. A name without a number ignores the argument
    // it is given, which printf allows.
    const char* format;
    // Both ends are included: 1 to 4 with BG_%02d gives BG_01 to BG_04. A fixed name uses 0 and 0
    // so that the loop runs exactly once.
    int first, last;
};

// Where each slot's pictures come from; a slot may take several families
// (the character slots take either costume, the fade picture the gallery).
constexpr SlotFamily SLOT_FAMILIES[] = {
    {GRAPHIC_BG, "BG_%02d", 1, 4},         {GRAPHIC_BLOCK, "BLOCK", 0, 0},
    {GRAPHIC_CHR_P1, "CHR_%02d", 1, 12},   {GRAPHIC_CHR_P1, "SCHR_%02d", 1, 12},
    {GRAPHIC_CHR_P2, "CHR_%02d", 1, 12},   {GRAPHIC_CHR_P2, "SCHR_%02d", 1, 12},
    {GRAPHIC_CHR, "CHR_01", 0, 0},         {GRAPHIC_ACS_P1, "ACS_%02d", 1, 18},
    {GRAPHIC_ACS_P2, "ACS_%02d", 1, 18},   {GRAPHIC_MEL, "MEL_01", 0, 0},
    {GRAPHIC_STF, "STF_01", 0, 0},         {GRAPHIC_EFT_01, "EFT_01", 0, 0},
    {GRAPHIC_EFT_02, "EFT_02", 0, 0},      {GRAPHIC_EFT_03, "EFT_03", 0, 0},
    {GRAPHIC_EFT_04, "EFT_04", 0, 0},      {GRAPHIC_EFT_05, "EFT_05", 0, 0},
    {GRAPHIC_EFT_06, "EFT_06", 0, 0},      {GRAPHIC_EFT_07, "EFT_07", 0, 0},
    {GRAPHIC_EFT_08, "EFT_08", 0, 0},      {GRAPHIC_ENE_01, "ENE_01", 0, 0},
    {GRAPHIC_ENE_02, "ENE_02", 0, 0},      {GRAPHIC_ENE_03, "ENE_03", 0, 0},
    {GRAPHIC_ENE_04, "ENE_04", 0, 0},      {GRAPHIC_ENE_05, "ENE_05", 0, 0},
    {GRAPHIC_BOS, "BOS_01", 0, 0},         {GRAPHIC_ITEM, "ITEM", 0, 0},
    {GRAPHIC_ITF_01, "ITF_01", 0, 0},      {GRAPHIC_ITF_02, "ITF_02", 0, 0},
    {GRAPHIC_ITF_TAB, "ITF_TAB", 0, 0},    {GRAPHIC_CSR, "CSR_01", 0, 0},
    {GRAPHIC_TIT_01, "TIT_01", 0, 0},      {GRAPHIC_TIT_02, "TIT_02", 0, 0},
    {GRAPHIC_ITF_03, "ITF_03", 0, 0},      {GRAPHIC_ENV, "ENV_01", 0, 0},
    {GRAPHIC_SWITCH, "SWITCH", 0, 0},      {GRAPHIC_ITF_I, "ITF_I", 0, 0},
    {GRAPHIC_ITF_04, "ITF_04", 0, 0},      {GRAPHIC_ITF_S, "ITF_S", 0, 0},
    {GRAPHIC_ITF_M, "ITF_M", 0, 0},        {GRAPHIC_NUM, "NUM_01", 0, 0},
    {GRAPHIC_END, "END_%02d", 1, 2},       {GRAPHIC_SUR, "SUR_%02d", 1, 4},
    {GRAPHIC_EDL, "EDL_%02d", 1, 4},       {GRAPHIC_QUE, "QUE_%02d", 1, 9},
    {GRAPHIC_QUE, "QUE_SP", 0, 0},         {GRAPHIC_TIL_01, "TIL_01", 0, 0},
    {GRAPHIC_TIL_02, "TIL_02", 0, 0},      {GRAPHIC_TIL_03, "TIL_03", 0, 0},
    {GRAPHIC_TIL_04, "TIL_04", 0, 0},      {GRAPHIC_TIL_05, "TIL_05", 0, 0},
    {GRAPHIC_TIL_06, "TIL_06", 0, 0},      {GRAPHIC_FONT_B, "FONT_B", 0, 0},
    {GRAPHIC_FONT_P, "FONT_P", 0, 0},      {GRAPHIC_DEM, "DEM_01", 0, 0},
    {GRAPHIC_FAC, "FAC_01", 0, 0},         {GRAPHIC_EBG, "EBG_%02d", 1, 5},
    {GRAPHIC_TLK, "TLK_%02d", 1, 12},      {GRAPHIC_SUM, "SUM_01", 0, 0},
    {GRAPHIC_GAL, "GAL_%02d", 1, 14},      {GRAPHIC_GAL, "END_%02d", 1, 2},
    {GRAPHIC_FADE, "FAD_%02d", 1, 8},      {GRAPHIC_FADE, "GAL_%02d", 1, 14},
};

}  // namespace

// Writes the names of the pictures that can fill a slot, in table order and without folder or
// extension, and returns their number. The fade slot gives 8 FAD names and then 14 GAL names, 22
// in all; a slot that isn't in the table gives 0.
int ListSlotFiles(int slot, SlotFileName* out, int capacity) {
    int count = 0;
    // The search goes on after a match, because a slot's families needn't be neighbours in the
    // table.
    for (const SlotFamily& family : SLOT_FAMILIES) {
        if (family.slot != slot) continue;
        // The room is checked before each name, so a full buffer ends the list early without an
        // error. snprintf gets the size of the name field, so a name that is too long would be cut
        // and still be terminated.
        for (int n = family.first; n <= family.last && count < capacity; ++n)
            std::snprintf(out[count++].name, sizeof out[0].name, family.format, n);
    }
    return count;
}
