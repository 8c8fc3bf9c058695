// Every rectangle the game draws from its pictures, gathered in one place so
// the generator paints art exactly there and the tests check that each one
// lies inside its picture.
#pragma once
#include <cstdint>

// What a rectangle shows; the painters choose their drawing by it.
enum ArtKind : uint8_t {
    ART_CELL,        // a plain sprite cell, labelled
    ART_TILE,        // group: tile kind, frame/frames: its animation (set in `set`)
    ART_BACKDROP,    // a background tile (group: tile value)
    ART_HEROINE,     // group: action row of the character animation
    ART_EFFECT,      // group: effect animation row
    ART_BACKDROP_SPRITE,  // group: backdrop kind
    ART_PICKUP,      // group: pickup kind
    ART_MENU_SPRITE, // group: menu sprite
    ART_PANEL,       // a status or menu panel
    ART_BAR,         // a gauge bar (group 0: full, 1: trail)
    ART_MARK,        // a small mark or arrow
    ART_PLATE,       // a labelled plate or picture
    ART_PICTURE,     // a scene drawn whole
    ART_SCENE_FIGURE,  // group: scene animation (painted by the scene art)
};

struct ArtRect {
    int16_t slot;    // GraphicSlot it is drawn from
    int16_t x, y, w, h;
    ArtKind kind;
    int8_t set;      // background set for tiles, -1 otherwise
    int16_t group;
    int16_t frame, frames;
    const char* what;
};

// The rectangles stated for the interface and scenes (constant data).
extern const ArtRect STATED_ART_RECTS[];
extern const int STATED_ART_RECT_COUNT;

// All rectangles: the stated ones, then every frame of the game's own
// animation tables (tiles, characters, effects, backdrops, pickups, menu
// sprites). Returns how many were written (never more than capacity).
constexpr int ART_RECT_CAPACITY = 8192;
int CollectArtRects(ArtRect* out, int capacity);

// The picture files a graphic slot is loaded from ("%02d" families spelt out).
constexpr int SLOT_FILE_CAPACITY = 32;
struct SlotFileName {
    char name[16];
};
int ListSlotFiles(int slot, SlotFileName* out, int capacity);
