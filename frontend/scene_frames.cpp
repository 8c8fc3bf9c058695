// The pictures the scenes draw: the figures' animations, the face cells and the
// prologue's pages.
#include "frontend/event_script.h"
#include "shell/graphics.h"

namespace {

enum AnimEnd : int8_t {
    ANIM_LOOP,   // the last frame goes back to the first
    ANIM_HOLD,   // the last frame stays
    ANIM_ENDS,   // the last frame ends the animation (and its actor or balloon)
};

// An animation as laid out on its sheet: frames side by side from cell (column,
// row) of cellSize pixels; on DEM_01 every second 32-pixel row holds the mirrored
// poses of the row above.
struct AnimLayout {
    int32_t slot;
    int32_t x, y;       // the first frame's corner
    int32_t size;       // square frames
    int32_t frames;
    int32_t duration;   // of every frame but a balloon's icon
    AnimEnd end;
    int32_t offset;     // draw offset on both axes
};

constexpr int32_t BAND = 64;   // a row of poses and its mirrored row
constexpr AnimLayout Demo(int band, int cell, int frames, int duration, AnimEnd end) {
    return {GRAPHIC_DEM, 32 * cell, BAND * band, 32, frames, duration, end, 0};
}

// Balloon icons pop in through two short frames, stay 41 frames and end.
constexpr int BALLOON_BAND = 6;
constexpr AnimLayout Balloon(int cell) { return Demo(BALLOON_BAND, cell, 3, 1, ANIM_ENDS); }

constexpr AnimLayout ANIM_LAYOUTS[DEMO_ANIM_COUNT] = {
    // The heroine.
    Demo(0, 0, 2, 19, ANIM_LOOP),    // 0 standing
    Demo(0, 2, 4, 4, ANIM_LOOP),     // 1 walking
    Demo(0, 6, 1, 0, ANIM_HOLD),     // 2 startled
    Demo(0, 7, 1, 0, ANIM_HOLD),     // 3 jumping
    Demo(0, 8, 2, 9, ANIM_LOOP),     // 4 cheering
    Demo(0, 10, 1, 0, ANIM_HOLD),    // 5 downcast
    Demo(0, 11, 2, 7, ANIM_LOOP),    // 6 casting
    // The fairy.
    Demo(1, 0, 4, 5, ANIM_LOOP),     // 7 hovering
    Demo(1, 4, 2, 2, ANIM_LOOP),     // 8 darting
    // The queen.
    Demo(1, 6, 2, 19, ANIM_LOOP),    // 9 standing
    Demo(1, 8, 4, 5, ANIM_LOOP),     // 10 walking
    Demo(1, 12, 1, 0, ANIM_HOLD),    // 11 startled
    // The village elder.
    Demo(1, 13, 2, 24, ANIM_LOOP),   // 12 standing
    Demo(1, 15, 4, 6, ANIM_LOOP),    // 13 walking
    // The knight.
    Demo(2, 0, 2, 19, ANIM_LOOP),    // 14 standing
    Demo(2, 2, 4, 4, ANIM_LOOP),     // 15 walking
    // The sorcerer.
    Demo(2, 6, 2, 14, ANIM_LOOP),    // 16 standing
    Demo(2, 8, 4, 5, ANIM_LOOP),     // 17 floating
    Demo(2, 12, 2, 4, ANIM_LOOP),    // 18 laughing
    // A slime.
    Demo(2, 14, 2, 14, ANIM_LOOP),   // 19 resting
    Demo(2, 16, 4, 3, ANIM_LOOP),    // 20 hopping
    // A bird.
    Demo(3, 0, 2, 19, ANIM_LOOP),    // 21 perched
    Demo(3, 2, 4, 2, ANIM_LOOP),     // 22 flying
    // A cat.
    Demo(3, 6, 2, 24, ANIM_LOOP),    // 23 sitting
    Demo(3, 8, 2, 5, ANIM_LOOP),     // 24 walking
    // A village child.
    Demo(4, 0, 2, 19, ANIM_LOOP),    // 25 standing
    Demo(4, 2, 4, 4, ANIM_LOOP),     // 26 running
    // Effects that end themselves.
    Demo(4, 6, 4, 2, ANIM_ENDS),     // 27 sparkle
    Demo(5, 0, 5, 2, ANIM_ENDS),     // 28 puff of smoke
    Demo(5, 5, 4, 3, ANIM_LOOP),     // 29 magic circle
    Demo(5, 9, 6, 2, ANIM_ENDS),     // 30 warp light
    // Things.
    Demo(5, 15, 1, 0, ANIM_HOLD),    // 31 chest, shut
    Demo(5, 16, 1, 0, ANIM_HOLD),    // 32 chest, open
    Demo(5, 17, 3, 5, ANIM_LOOP),    // 33 star crystal
    Demo(6, 0, 1, 0, ANIM_HOLD),     // 34 sealed gate
    // The heroine again.
    Demo(7, 0, 2, 29, ANIM_LOOP),    // 35 asleep
    Demo(7, 2, 2, 9, ANIM_LOOP),     // 36 waving
    // The rival, from her own sheet (standing and walking rows).
    {GRAPHIC_ENE_04, 0, 0, 32, 2, 19, ANIM_LOOP, 0},    // 37 standing
    {GRAPHIC_ENE_04, 0, 32, 32, 8, 4, ANIM_LOOP, 0},    // 38 walking
    // Balloons.
    Balloon(1),    // 39 surprise
    Balloon(4),    // 40 question
    Balloon(7),    // 41 song
    Balloon(10),   // 42 heart
    Balloon(13),   // 43 sweat
    Balloon(16),   // 44 anger
    // The warp flash, centred on a figure.
    {GRAPHIC_EFT_05, 0, 0, 96, 11, 1, ANIM_ENDS, -64},  // 45
};

constexpr AnimFrame FrameOfLayout(const AnimLayout& a, int f) {
    bool last = f == a.frames - 1;
    int32_t next = f + 1;
    if (last) next = a.end == ANIM_LOOP ? 0 : a.end == ANIM_HOLD ? f : -1;
    bool balloonIcon = a.slot == GRAPHIC_DEM && a.y == BAND * BALLOON_BAND && last;
    return {a.slot, balloonIcon ? 40 : a.duration, a.x + a.size * f, a.y, a.size, a.size, next, a.offset, a.offset};
}

struct DemoTable {
    AnimFrame frames[DEMO_ANIM_COUNT][DEMO_ANIM_FRAMES];
};

constexpr DemoTable BuildDemoTable() {
    DemoTable t{};
    for (int a = 0; a < DEMO_ANIM_COUNT; a++)
        for (int f = 0; f < ANIM_LAYOUTS[a].frames && f < DEMO_ANIM_FRAMES; f++) t.frames[a][f] = FrameOfLayout(ANIM_LAYOUTS[a], f);
    return t;
}

constexpr DemoTable DEMO_TABLE = BuildDemoTable();

}   // namespace

// The rival's rows on ENE_04 are a character sheet's: her mirrored pose is the
// row below, so her standing row (y 0) turns to the walking row when mirrored;
// the scenes only ever show her facing right.
const AnimFrame DemoActorAnimFrames[DEMO_ANIM_COUNT][DEMO_ANIM_FRAMES] = {
#define ROW(a) {DEMO_TABLE.frames[a][0], DEMO_TABLE.frames[a][1], DEMO_TABLE.frames[a][2], DEMO_TABLE.frames[a][3], \
                DEMO_TABLE.frames[a][4], DEMO_TABLE.frames[a][5], DEMO_TABLE.frames[a][6], DEMO_TABLE.frames[a][7], \
                DEMO_TABLE.frames[a][8], DEMO_TABLE.frames[a][9], DEMO_TABLE.frames[a][10], DEMO_TABLE.frames[a][11]}
    ROW(0),  ROW(1),  ROW(2),  ROW(3),  ROW(4),  ROW(5),  ROW(6),  ROW(7),  ROW(8),  ROW(9),
    ROW(10), ROW(11), ROW(12), ROW(13), ROW(14), ROW(15), ROW(16), ROW(17), ROW(18), ROW(19),
    ROW(20), ROW(21), ROW(22), ROW(23), ROW(24), ROW(25), ROW(26), ROW(27), ROW(28), ROW(29),
    ROW(30), ROW(31), ROW(32), ROW(33), ROW(34), ROW(35), ROW(36), ROW(37), ROW(38), ROW(39),
    ROW(40), ROW(41), ROW(42), ROW(43), ROW(44), ROW(45),
#undef ROW
};

// Who each face is: 0-3 the heroine Meru (calm, smiling, startled, troubled),
// 4 the fairy Piko, 5 the village elder, 6 Queen Tiara, 7 the knight Gald, 8 the
// queen smiling, 9 the tutor Olga, 10-11 the sorcerer Nox (calm, furious), 12-13
// the rival Luna (calm, angry), 14 the village child, 15-19 spare faces.
#define FACE(column, row) {GRAPHIC_FAC, 160 * (column), 160 * (row), 160, 160}
const FacePortrait FacePortraits[FACE_PORTRAIT_COUNT] = {
    FACE(0, 0), FACE(1, 0), FACE(2, 0), FACE(3, 0), FACE(4, 0),
    FACE(0, 1), FACE(2, 1), FACE(3, 1), FACE(4, 1), FACE(1, 1),
    FACE(0, 2), FACE(1, 2), FACE(2, 2), FACE(3, 2), FACE(4, 2),
    FACE(0, 3), FACE(1, 3), FACE(2, 3), FACE(3, 3), FACE(4, 3),
};
#undef FACE

const char ProloguePages[PROLOGUE_PAGE_COUNT][PROLOGUE_LINE_COUNT][PROLOGUE_LINE_SIZE] = {
    {
        "むかし、この世界には光がありませんでした。",
        "",
        "あるとき空から七つの星が降り、",
        "人々はその星のかけらを「星晶」と呼んで",
        "大切にまつりました。",
        "",
        "星晶の光は、夜を照らし、畑を実らせたのです。",
    },
    {
        "星晶を守るのは、光の国メロウブライトの女王と、",
        "星晶から魔法のブロックを生みだす",
        "「ブロック術士」たちでした。",
        "",
        "けれどある晩、黒い霧とともに魔導師ノクスが現れ、",
        "星晶をひとつ残らず奪いさってしまいました。",
        "",
    },
    {
        "光を失った国では花がしおれ、",
        "夜はいつまでも明けなくなりました。",
        "",
        "魔法塔の見習い術士メルは、",
        "まだブロックひとつ満足に作れません。",
        "",
        "それでも彼女は、杖をにぎって立ちあがりました。",
    },
    {
        "",
        "",
        "これは、小さな見習い術士が",
        "国じゅうの光をとりもどす物語です。",
        "",
        "",
        "",
    },
};
