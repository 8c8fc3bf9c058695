// The constant enemy data: the 54 kinds, the animation frames of the enemy
// sheets, and the ice drawn over a frozen enemy. The animation timings decide
// when turrets and gunners fire and when trackers come back, so they are game
// data as much as art.
#include "enemies/enemy_pool.h"
#include "shell/graphics.h"

namespace {

// A family of kinds sharing everything but a few columns.
struct KindFamily {
    int first, count;
    int category, halfWidth, height;
    int speed[4], variant[4], hp[4], score[4];
    uint8_t dirs[4];
    int offsetX, offsetY;
    uint8_t mirrored, noContact, boss, contactHurts, hasGauge, generatable, canBeRare;
};

constexpr uint8_t URDL[4] = {1, 1, 1, 1};
constexpr uint8_t RL[4] = {0, 1, 0, 1};
constexpr uint8_t UD[4] = {1, 0, 1, 0};

#define DIRS(d) {d[0], d[1], d[2], d[3]}
#define ALL(v) {v, v, v, v}

constexpr KindFamily KIND_FAMILIES[] = {
    // first n  cat hw  h   speed            variant          hp                score            dirs        ox  oy  mir noc boss hurt gauge gen rare
    {0, 4, 0, 8, 15, {1, 2, 3, 4}, ALL(1), {20, 20, 32, 20}, {15, 20, 25, 30}, DIRS(URDL), 16, 24, 0, 0, 0, 0, 0, 1, 1},
    {4, 4, 0, 8, 15, {1, 2, 3, 4}, ALL(0), {20, 20, 32, 20}, {15, 20, 25, 30}, DIRS(URDL), 16, 24, 0, 0, 0, 0, 0, 1, 1},
    {8, 4, 1, 8, 20, {1, 2, 3, 4}, {3, 4, 5, 6}, {20, 32, 24, 24}, {15, 20, 25, 30}, DIRS(RL), 16, 31, 1, 0, 0, 0, 0, 1, 1},
    {12, 4, 2, 6, 20, {1, 2, 3, 4}, ALL(3), ALL(15), {15, 20, 25, 30}, DIRS(RL), 16, 24, 1, 0, 0, 0, 0, 1, 1},
    {16, 4, 3, 6, 20, {1, 2, 3, 4}, ALL(3), ALL(15), {15, 20, 25, 30}, DIRS(UD), 16, 24, 1, 0, 0, 0, 0, 1, 1},
    {20, 4, 4, 12, 26, {130, 100, 70, 40}, ALL(0), ALL(15), {15, 20, 25, 30}, DIRS(URDL), 16, 31, 0, 1, 0, 0, 0, 0, 1},
    {24, 4, 5, 8, 22, {1, 2, 3, 4}, {4, 8, 4, 8}, ALL(12), {15, 20, 25, 30}, DIRS(RL), 16, 31, 0, 0, 0, 0, 0, 1, 1},
    {28, 4, 7, 8, 20, {1, 2, 3, 4}, {1, 2, 3, 4}, ALL(15), {15, 20, 25, 30}, DIRS(RL), 16, 31, 1, 0, 0, 0, 0, 1, 1},
    {32, 4, 11, 12, 26, {200, 140, 80, 20}, ALL(0), {15, 15, 15, 20}, {15, 20, 25, 30}, DIRS(URDL), 16, 31, 0, 1, 0, 0, 0, 0, 1},
    {36, 4, 11, 12, 26, {200, 140, 80, 20}, ALL(1), {15, 15, 24, 20}, {15, 20, 25, 30}, DIRS(URDL), 16, 31, 0, 1, 0, 0, 0, 0, 1},
    {40, 1, 10, 4, 18, ALL(0), ALL(0), ALL(40), ALL(20), DIRS(RL), 16, 31, 0, 0, 0, 1, 0, 1, 1},
    {41, 4, 12, 8, 17, {1, 2, 1, 2}, {0, 0, 1, 1}, ALL(0), ALL(15), DIRS(URDL), 16, 24, 0, 0, 0, 1, 0, 1, 0},
    {45, 4, 6, 8, 22, {1, 2, 3, 4}, {4, 8, 4, 8}, ALL(12), {15, 20, 25, 30}, DIRS(RL), 16, 31, 0, 0, 0, 1, 0, 1, 1},
    {49, 1, 14, 22, 44, ALL(1), ALL(0), ALL(200), ALL(30), DIRS(URDL), 32, 52, 0, 0, 1, 0, 1, 0, 0},
    {50, 1, 17, 8, 20, ALL(2), ALL(4), ALL(300), ALL(15), DIRS(RL), 16, 31, 1, 1, 1, 0, 1, 0, 0},
    {51, 1, 8, 8, 22, ALL(2), ALL(200), ALL(400), ALL(10), DIRS(RL), 16, 31, 1, 1, 1, 0, 1, 0, 0},
    {52, 1, 9, 8, 16, ALL(2), ALL(200), ALL(400), ALL(10), DIRS(URDL), 16, 31, 0, 1, 1, 0, 0, 0, 0},
    {53, 1, 19, 8, 22, ALL(2), ALL(200), ALL(1000), ALL(10), DIRS(RL), 16, 31, 1, 1, 1, 0, 1, 0, 0},
};

#undef DIRS
#undef ALL

struct KindTable {
    EnemyKind kinds[ENEMY_KIND_COUNT]{};
    constexpr KindTable() {
        for (const KindFamily& f : KIND_FAMILIES) {
            for (int i = 0; i < f.count; ++i) {
                EnemyKind& k = kinds[f.first + i];
                k.Category = f.category;
                k.HalfWidth = f.halfWidth;
                k.Height = f.height;
                k.Speed = f.speed[i];
                k.Variant = f.variant[i];
                k.Mirrored = f.mirrored;
                k.NoContact = f.noContact;
                k.ShotImmune = 0;
                k.Generatable = f.generatable;
                k.Boss = f.boss;
                k.Hp = f.hp[i];
                k.ContactHurts = f.contactHurts;
                k.HasGauge = f.hasGauge;
                for (int d = 0; d < 4; ++d) k.AllowedDirections[d] = f.dirs[d];
                k.SpawnOffsetX = static_cast<int8_t>(f.offsetX);
                k.SpawnOffsetY = static_cast<int8_t>(f.offsetY);
                k.Score = static_cast<uint8_t>(f.score[i]);
                k.CanBeRare = f.canBeRare;
            }
        }
    }
};

constexpr KindTable KIND_TABLE;

// ---- Animations -----------------------------------------------------------------
// Sheet layout: each animation has a row of 32 x 32 frames, and its rare copy
// twenty rows further down the same sheet. Animations 0..19 lie on ENE_02,
// 20..39 on ENE_05, 40..53 on ENE_03; the crawler boss's 64 x 64 frames
// (54, 55) on BOS, their rare copies five rows down.

enum AnimEnd { LOOP, HOLD };

struct AnimShape {
    int count;   // frames
    int wait;    // each frame lasts wait + 1 ticks
    AnimEnd end; // LOOP: back to frame 0; HOLD: the last frame holds
};

constexpr AnimShape IDLE = {1, 255, HOLD};
// Turrets and gunners: the shot leaves on frame 7, frame 10 ends the volley.
constexpr AnimShape FIRE = {11, 2, HOLD};
constexpr AnimShape WALK = {4, 4, LOOP};
constexpr AnimShape UNUSED = {1, 255, HOLD};

constexpr AnimShape ANIM_SHAPES[ENEMY_ANIMATIONS] = {
    {4, 3, LOOP},   // 0 crawler
    WALK,           // 1 walker walking
    {2, 5, LOOP},   // 2 walker turning, starting
    {6, 3, HOLD},   // 3 walker breaking a block
    {2, 3, LOOP},   // 4 walker falling
    IDLE, FIRE, IDLE, FIRE, IDLE, FIRE, IDLE, FIRE,   // 5..12 turret up, right, down, left
    IDLE, FIRE, IDLE, FIRE, IDLE, FIRE, IDLE, FIRE,   // 13..20 gunner look 0
    IDLE, FIRE, IDLE, FIRE, IDLE, FIRE, IDLE, FIRE,   // 21..28 gunner look 1
    WALK, WALK,     // 29, 30 warper right, left
    UNUSED, UNUSED, // 31, 32
    WALK, WALK,     // 33, 34 tracker right, left
    {12, 1, HOLD},  // 35 tracker fading out
    {17, 1, HOLD},  // 36 tracker fading in: back at frame 16
    WALK,           // 37 patrols
    WALK,           // 38 jumper
    {2, 4, HOLD},   // 39 jumper in the air
    {4, 6, LOOP},   // 40 faller
    UNUSED,         // 41
    {4, 3, LOOP},   // 42 drifter
    UNUSED,         // 43
    WALK,           // 44 mirror boss
    {4, 3, LOOP},   // 45 mirror boss stunned
    WALK,           // 46 phase boss
    {6, 3, HOLD},   // 47 phase boss casting
    UNUSED, UNUSED, UNUSED,   // 48..50
    WALK, WALK, WALK,         // 51..53 caster boss
    WALK, WALK,     // 54, 55 crawler boss
    {1, 255, HOLD}, // 56 empty
};

struct AnimTable {
    EnemyAnimFrame frames[ENEMY_ANIMATIONS][ENEMY_ANIM_FRAMES]{};
    constexpr AnimTable() {
        for (int a = 0; a < ENEMY_ANIMATIONS; ++a) {
            const AnimShape& shape = ANIM_SHAPES[a];
            int image = GRAPHIC_ENE_02, row = a, size = 32, rareRows = 20, offsetY = 0;
            if (a >= 20 && a < 40) {
                image = GRAPHIC_ENE_05;
                row = a - 20;
            } else if (a >= 40 && a < 54) {
                image = GRAPHIC_ENE_03;
                row = a - 40;
            } else if (a == 54 || a == 55) {
                image = GRAPHIC_BOS;
                row = a - 54;
                size = 64;
                rareRows = 5;
                offsetY = 11;   // the big cell sits on the boss's spawn cell
            }
            // Kinds that spawn 24 px into their cell float in it: draw them on the cell.
            if (a == 0 || a == 37 || a == 42) offsetY = 7;
            for (int f = 0; f < shape.count; ++f) {
                EnemyAnimFrame& e = frames[a][f];
                const bool last = f + 1 == shape.count;
                e.Image = image;
                e.Wait = last && shape.end == HOLD ? 255 : shape.wait;
                e.SrcX = size * f;
                e.SrcY = size * row;
                e.Width = a == ENEMY_ANIM_EMPTY ? 0 : size;
                e.Height = a == ENEMY_ANIM_EMPTY ? 0 : size;
                e.Next = last ? (shape.end == LOOP ? 0 : f) : f + 1;
                e.OffsetX = 0;
                e.OffsetY = offsetY;
                e.RareWait = e.Wait;
                e.RareSrcX = e.SrcX;
                e.RareSrcY = size * (row + rareRows);
            }
        }
    }
};

constexpr AnimTable ANIM_TABLE;

struct IceTable {
    AnimFrame frames[ICE_ANIM_FRAMES]{};
    constexpr IceTable() {
        for (int k = 0; k < ICE_ANIM_FRAMES; ++k)
            frames[k] = AnimFrame{GRAPHIC_EFT_07, k < 18 ? 0 : 1, 32 * (k % 8), 32 * (k / 8), 32, 32,
                                  k < 23 ? k + 1 : 18, 0, 0};
    }
};

constexpr IceTable ICE_TABLE;

}  // namespace

const EnemyKind (&EnemyKinds)[ENEMY_KIND_COUNT] = KIND_TABLE.kinds;
const EnemyAnimFrame (&EnemyAnimFrames)[ENEMY_ANIMATIONS][ENEMY_ANIM_FRAMES] = ANIM_TABLE.frames;
const AnimFrame (&IceAnimFrames)[ICE_ANIM_FRAMES] = ICE_TABLE.frames;

int StartAnimationOf(int kind, int direction) {
    if (kind < 0 || kind >= ENEMY_KIND_COUNT) return 0;
    const EnemyKind& k = EnemyKinds[kind];
    // A direction outside the four counts as left.
    const int d = direction >= DIR_UP && direction <= DIR_LEFT ? direction : DIR_LEFT;
    switch (k.Category) {
    case ENEMY_CAT_CRAWLER: return 0;
    case ENEMY_CAT_WALKER: return 2;
    case ENEMY_CAT_PATROL_HORIZONTAL:
    case ENEMY_CAT_PATROL_VERTICAL: return 37;
    case ENEMY_CAT_TURRET: return 5 + 2 * d;
    case ENEMY_CAT_WARPER: return d == DIR_RIGHT ? 29 : 30;
    case ENEMY_CAT_TRACKER: return d == DIR_RIGHT ? 33 : 34;
    case ENEMY_CAT_JUMPER: return 38;
    case ENEMY_CAT_RIVAL_BOSS: return ENEMY_ANIM_EMPTY;
    case ENEMY_CAT_MIRROR_BOSS: return 44;
    case ENEMY_CAT_FALLER: return 40;
    case ENEMY_CAT_GUNNER: return (k.Variant == 1 ? 21 : 13) + 2 * d;
    case ENEMY_CAT_DRIFTER: return 42;
    case ENEMY_CAT_CRAWLER_BOSS: return 54;
    case ENEMY_CAT_CASTER_BOSS: return 51;
    case ENEMY_CAT_PHASE_BOSS: return 46;
    default: return 0;
    }
}
