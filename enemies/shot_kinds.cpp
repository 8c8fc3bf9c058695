// The constant shot kinds and the shots' animation frames.
#include "enemies/shots.h"

#include "play/damage.h"
#include "shell/graphics.h"

namespace {

enum ShotFlag : uint32_t {
    WALL = 1,      // WallImpact
    SWITCH = 2,    // HitsSwitches
    SHIELD = 4,    // ShieldHazard
    RIVAL = 8,     // HurtsRival
    HOLDS = 16,    // block magic cannot fill a cell it covers
};

constexpr int NO_FOLLOW_UP = 255;

// One row in the order of the columns the kinds are written in below.
constexpr ShotKind Row(ShotMovement movement, int life, int boxWidth, int boxHeight, int padX,
                       int padY, int speed, int hits, int damage, int freezeSeconds, int cooldown,
                       uint32_t flags, int followUp, int playerBoxWidth, int playerBoxHeight,
                       int playerPadX, int playerPadY, int playerDamage, int damageKind) {
    ShotKind k{};
    k.Life = life;
    k.BoxWidth = boxWidth;
    k.BoxHeight = boxHeight;
    k.HitPadX = padX;
    k.HitPadY = padY;
    k.Speed = static_cast<int8_t>(speed);
    k.Hits = static_cast<int8_t>(hits);
    k.Damage = static_cast<int8_t>(damage);
    k.FreezeSeconds = static_cast<uint8_t>(freezeSeconds);
    k.HitCooldown = static_cast<uint8_t>(cooldown);
    k.WallImpact = (flags & WALL) ? 1 : 0;
    k.IgnoredByBlockMagic = (flags & HOLDS) ? 0 : 1;
    k.HitsSwitches = (flags & SWITCH) ? 1 : 0;
    k.ShieldHazard = (flags & SHIELD) ? 1 : 0;
    k.HurtsRival = (flags & RIVAL) ? 1 : 0;
    k.FollowUpKind = static_cast<uint8_t>(followUp);
    k.Movement = movement;
    k.PlayerBoxWidth = playerBoxWidth;
    k.PlayerBoxHeight = playerBoxHeight;
    k.PlayerPadX = playerPadX;
    k.PlayerPadY = playerPadY;
    k.PlayerDamage = static_cast<int8_t>(playerDamage);
    k.DamageKind = static_cast<int8_t>(damageKind);
    return k;
}

constexpr ShotKind HitEffect(ShotKind k, int animation, int type, int secondPlayers = -1) {
    k.HitEffectOn = 1;
    k.HitEffectAnim = animation;
    k.HitEffectAnimP2 = secondPlayers < 0 ? animation : secondPlayers;
    k.HitEffectType = type;
    return k;
}

constexpr ShotKind Trail(ShotKind k, int animation, int type, int interval, int spread, int secondPlayers = -1) {
    k.TrailOn = 1;
    k.TrailAnim = animation;
    k.TrailAnimP2 = secondPlayers < 0 ? animation : secondPlayers;
    k.TrailType = type;
    k.TrailInterval = interval;
    k.TrailSpread = spread;
    return k;
}

constexpr ShotKind WithBossArg(ShotKind k, int arg) {
    k.BossArg = static_cast<uint8_t>(arg);
    return k;
}

// A kind that nothing in the game fires yet: all zero, no follow-up.
constexpr ShotKind Unused(int hits = 0, int magicDrain = 0, int followUp = NO_FOLLOW_UP) {
    ShotKind k{};
    k.Hits = static_cast<int8_t>(hits);
    k.MagicDrain = static_cast<int8_t>(magicDrain);
    k.FollowUpKind = static_cast<uint8_t>(followUp);
    return k;
}

constexpr int N = NO_FOLLOW_UP;
constexpr ShotMovement NONE = SHOT_MOVE_NONE, STRAIGHT = SHOT_MOVE_STRAIGHT, AIMED = SHOT_MOVE_AIMED,
                       CRAWL_A = SHOT_MOVE_CRAWL_A, CRAWL_B = SHOT_MOVE_CRAWL_B, BLAST = SHOT_MOVE_BLAST,
                       FREE = SHOT_MOVE_STRAIGHT_FREE, LASER = SHOT_MOVE_LASER, ANGLED = SHOT_MOVE_ANGLED,
                       FALLING = SHOT_MOVE_ANGLED_FALLING;

// Effects the kinds show: a small spark where a bullet ends, the laser's flash,
// and the fading sparkle that makes the shots drawn with the empty animation
// visible. The spark and the sparkle have a second colour for player 2's shots
// in a battle round, so the players tell their hits apart.
#define SPARK(k) HitEffect(k, 5, 4, 17)
#define LASER_HIT(k) HitEffect(k, 6, 4)
#define SPARKLE(k, interval, spread) Trail(k, 22, 1, interval, spread, 23)

}  // namespace

// Columns: movement, life, box w, h, pad x, y, speed, hits, damage, freeze s,
// cooldown, flags, follow-up, player box w, h, pad x, y, player damage, reaction.
constexpr ShotKind ShotKindRows[] = {
    // 0: the turret's bullet.
    SPARK(Row(STRAIGHT, 200, 8, 8, 0, 0, 4, 1, 10, 0, 0, WALL | SWITCH | SHIELD, N, 8, 8, 0, 0, 12, 0)),
    // 1-4: the gunners' beams, horizontal and vertical; 1/2 turn clockwise on a magic block, 3/4 the other way.
    LASER_HIT(Row(LASER, 200, 4, 4, 12, 2, 32, 1, 16, 20, 0, SWITCH | SHIELD, N, 4, 4, 12, 2, 16, 5)),
    LASER_HIT(Row(LASER, 200, 4, 4, 2, 12, 32, 1, 16, 20, 0, SWITCH | SHIELD, N, 4, 4, 2, 12, 16, 5)),
    LASER_HIT(Row(LASER, 200, 4, 4, 12, 2, 32, 1, 16, 20, 0, SWITCH | SHIELD, N, 4, 4, 12, 2, 16, 5)),
    LASER_HIT(Row(LASER, 200, 4, 4, 2, 12, 32, 1, 16, 20, 0, SWITCH | SHIELD, N, 4, 4, 2, 12, 16, 5)),
    // 5: a bomb block's blast, one beside each side of the block.
    SPARKLE(Row(BLAST, 4, 20, 20, 0, 0, 0, 1, 40, 0, 10, WALL | SHIELD | RIVAL, N, 16, 16, 0, 0, 20, 1), 1, 8),
    // 6: Magic Arrow (classic).
    Trail(HitEffect(Row(STRAIGHT, 160, 8, 8, 4, 4, 6, 1, 10, 0, 0, WALL | SWITCH, N, 8, 8, 2, 2, 10, 0), 14, 12), 9, 8, 0, 0),
    // 7, 8: Magic Ball (classic), crawling with the wall on the right / left; 9: its burst.
    SPARKLE(Row(CRAWL_A, 640, 8, 8, 10, 10, 4, 1, 0, 0, 0, HOLDS | RIVAL, 9, 8, 8, 2, 2, 0, 0), 3, 4),
    SPARKLE(Row(CRAWL_B, 640, 8, 8, 10, 10, 4, 1, 0, 0, 0, HOLDS | RIVAL, 9, 8, 8, 2, 2, 0, 0), 3, 4),
    SPARKLE(Row(FREE, 60, 0, 0, 40, 40, 0, -1, 10, 0, 15, RIVAL, N, 8, 8, 24, 24, 15, 2), 2, 32),
    Unused(), Unused(), Unused(), Unused(), Unused(),   // 10-14
    // 15: Twinkle Star (classic): a star flying through walls at its angle.
    SPARK(Row(ANGLED, 60, 8, 8, 4, 4, 6, 1, 10, 0, 0, RIVAL, N, 8, 8, 2, 2, 10, DAMAGE_NUDGE)),
    Unused(),                                           // 16: skill
    // 17-19: Shining (classic): the light round the player, then its two last flashes.
    Row(NONE, 32, 0, 0, 96, 80, 0, -1, 10, 0, 4, RIVAL, N, 0, 0, 96, 80, 10, DAMAGE_BLOWN),
    Row(NONE, 4, 0, 0, 112, 96, 0, -1, 10, 0, 4, RIVAL, N, 0, 0, 112, 96, 10, DAMAGE_BLOWN),
    Row(NONE, 4, 0, 0, 112, 96, 0, -1, 10, 0, 4, RIVAL, N, 0, 0, 112, 96, 10, DAMAGE_BLOWN),
    // 20: the classic seal swing's wave: freezes what it passes.
    SPARKLE(Row(FREE, 6, 24, 24, 0, 0, 3, -1, 10, 3, 0, 0, N, 24, 24, 0, 0, 10, DAMAGE_STAGGER), 0, 8),
    // 21: the wing skills' seal (classic): freezes what the rising or diving body touches.
    Row(NONE, 2, 24, 40, 4, 4, 0, -1, 10, 3, 0, 0, N, 24, 40, 0, 0, 10, DAMAGE_NUDGE),
    // 22-25: attack boxes of the battle seal blade, the low and the air attacks.
    Row(NONE, 3, 24, 28, 0, 0, 0, 1, 20, 0, 0, 0, N, 24, 28, 0, 0, 16, DAMAGE_KNOCKBACK),
    Row(NONE, 3, 28, 16, 0, 0, 0, 1, 15, 0, 0, 0, N, 28, 16, 0, 0, 14, DAMAGE_LAUNCH),
    Row(NONE, 3, 24, 24, 0, 0, 0, 1, 15, 0, 0, 0, N, 24, 24, 0, 0, 14, DAMAGE_SLAM),
    Row(NONE, 3, 24, 24, 0, 0, 0, 1, 20, 0, 0, 0, N, 24, 24, 0, 0, 18, DAMAGE_SLAM),
    Unused(), Unused(), Unused(),                       // 26-28: skills
    Unused(), Unused(), Unused(),                       // 29-31
    Unused(0, 2),                                       // 32
    Unused(), Unused(), Unused(), Unused(),             // 33-36: skills
    Unused(0, 0, 38), Unused(),                         // 37, 38: Magic Arrow (HP rules) and its burst
    Unused(), Unused(), Unused(),                       // 39-41
    // 42: the phase boss's beam, through walls.
    WithBossArg(Row(FREE, 400, 0, 0, 32, 32, 1, 127, 4, 0, 4, WALL | RIVAL, N, 0, 0, 36, 36, 6, 1), 1),
    Unused(), Unused(),                                 // 43, 44
    // 45: the counter shot of a guarded hit.
    SPARKLE(Row(FREE, 12, 16, 16, 4, 4, 4, 1, 10, 0, 0, 0, N, 16, 16, 0, 0, 10, DAMAGE_KNOCKBACK), 0, 4),
    Unused(), Unused(127), Unused(127), Unused(), Unused(),   // 46-50
    Unused(),                                           // 51
    // 52: the attack a medal sends across the other endless shaft, from its far edge.
    SPARKLE(Row(FREE, 120, 16, 16, 0, 0, 4, 1, 10, 0, 0, 0, N, 16, 16, 0, 0, 10, DAMAGE_KNOCKBACK), 0, 4),
    // 53: the lightning column, the field's full height one cell ahead.
    Row(NONE, 20, 32, 448, 0, 0, 0, -1, 30, 0, 10, 0, N, 32, 448, 0, 0, 25, DAMAGE_BLOWN),
    Unused(), Unused(), Unused(),                       // 54-56
    // 57: a shot of the crawler boss's ring; 58, 59: its close attack, the lunge and its wake.
    WithBossArg(Row(ANGLED, 400, 4, 4, 0, 0, 1, 1, 10, 0, 10, 0, N, 4, 4, 0, 0, 10, 2), 1),
    Row(FREE, 40, 0, 0, 64, 64, 0, -1, 10, 0, 40, 0, N, 0, 0, 64, 64, 24, 3),
    SPARKLE(Row(FREE, 40, 0, 0, 64, 64, 0, -1, 10, 0, 4, 0, N, 0, 0, 64, 64, 8, 3), 1, 48),
    // 60: the caster boss's row volley; 61, 62: its standing fire of the twin and
    // the single columns; 63: a spike rising from the floor.
    Row(FREE, 680, 8, 12, 0, 0, 1, -1, 4, 0, 4, 0, N, 8, 12, 0, 0, 10, 3),
    Row(FREE, 400, 8, 12, 0, 0, 0, -1, 4, 0, 4, 0, N, 8, 12, 0, 0, 20, 3),
    Row(FREE, 120, 8, 12, 0, 0, 0, -1, 4, 0, 4, 0, N, 8, 12, 0, 0, 20, 3),
    WithBossArg(Row(FREE, 120, 28, 16, 0, 0, 8, -1, 10, 0, 4, 0, N, 28, 16, 0, 0, 16, 4), 1),
    // 64: a flame of the phase boss and the rival.
    SPARK(Row(STRAIGHT, 80, 8, 8, 0, 0, 4, 1, 20, 0, 0, WALL | SWITCH, N, 8, 8, 0, 0, 16, 1)),
    // 65, 66: the rival's crawling shots, the wall on the right / left; 67: their burst.
    Row(CRAWL_A, 800, 8, 8, 2, 2, 2, 1, 10, 0, 2, HOLDS, 67, 8, 8, 2, 2, 20, 1),
    Row(CRAWL_B, 800, 8, 8, 2, 2, 2, 1, 10, 0, 2, HOLDS, 67, 8, 8, 2, 2, 20, 1),
    SPARKLE(Row(FREE, 60, 0, 0, 40, 40, 0, -1, 10, 0, 15, 0, N, 8, 8, 24, 24, 20, 1), 2, 32),
    Unused(), Unused(), Unused(), Unused(),             // 68-71
    // 72: a shot of the rival's ring.
    WithBossArg(Row(ANGLED, 100, 4, 4, 0, 0, 3, 1, 10, 0, 10, 0, N, 4, 4, 0, 0, 12, 0), 1),
    // 73: the burst of a boss's last light, where it stands.
    Row(STRAIGHT, 40, 0, 0, 32, 32, 0, -1, 10, 0, 4, 0, N, 0, 0, 32, 32, 30, 1),
    // 74: the rival's second blast on combat stages, drifting after the player.
    Row(AIMED, 400, 0, 0, 32, 32, 1, -1, 10, 0, 4, 0, N, 0, 0, 32, 32, 30, 1),
    // 75: her aerial volley, seen by its sparkle.
    SPARKLE(WithBossArg(Row(AIMED, 160, 4, 4, 0, 0, 3, 1, 8, 0, 10, 0, N, 4, 4, 0, 0, 12, 1), 1), 1, 2),
    // 76: the phase boss's bolt from above.
    SPARK(Row(STRAIGHT, 80, 8, 8, 0, 0, 4, 1, 20, 0, 0, WALL | SWITCH, N, 8, 8, 0, 0, 20, 3)),
    // 77-79: the combat seal shots: plain, with Impact, with Quick.
    SPARK(Row(STRAIGHT, 40, 8, 8, 4, 4, 8, 1, 8, 0, 0, 0, N, 8, 8, 2, 2, 6, DAMAGE_NUDGE)),
    SPARK(Row(STRAIGHT, 40, 8, 8, 6, 6, 6, 1, 12, 0, 0, 0, N, 8, 8, 4, 4, 10, DAMAGE_KNOCKBACK)),
    SPARK(Row(STRAIGHT, 32, 8, 8, 4, 4, 10, 1, 6, 0, 0, 0, N, 8, 8, 2, 2, 5, DAMAGE_NUDGE)),
    Unused(),                                           // 80
    // 81-99: the combat enemies' shots.
    SPARK(Row(AIMED, 160, 2, 2, 1, 1, 3, 1, 8, 0, 0, WALL | SWITCH, N, 2, 2, 1, 1, 10, 2)),
    SPARK(Row(AIMED, 200, 10, 10, 0, 0, 4, 1, 20, 0, 0, WALL | SWITCH | SHIELD, N, 10, 10, 0, 0, 20, 0)),
    SPARKLE(Row(STRAIGHT, 2, 0, 0, 10, 10, 0, 1, 30, 0, 0, WALL, N, 0, 0, 8, 8, 30, 1), 0, 8),
    Row(AIMED, 200, 12, 12, 0, 0, 1, 1, 10, 0, 0, 0, N, 2, 2, 1, 1, 12, 3),
    Row(FALLING, 80, 12, 12, 0, 0, 5, 1, 10, 0, 0, 0, N, 2, 2, 1, 1, 12, 4),
    Row(AIMED, 400, 0, 0, 32, 32, 1, -1, 6, 0, 4, SHIELD, N, 0, 0, 32, 32, 20, 1),
    SPARK(Row(ANGLED, 160, 2, 2, 1, 1, 3, 1, 8, 0, 0, WALL | SWITCH | SHIELD, N, 2, 2, 1, 1, 10, 2)),
    SPARKLE(Row(AIMED, 160, 4, 4, 0, 0, 3, 1, 10, 0, 10, SHIELD, N, 4, 4, 0, 0, 10, 2), 1, 2),
    SPARKLE(Row(AIMED, 160, 4, 4, 0, 0, 4, 1, 10, 0, 10, SHIELD, N, 4, 4, 0, 0, 10, 2), 1, 2),
    SPARKLE(Row(AIMED, 160, 4, 4, 0, 0, 5, 1, 10, 0, 10, SHIELD, N, 4, 4, 0, 0, 10, 2), 1, 2),
    Unused(), Unused(),                                 // 91, 92
    Row(FREE, 160, 2, 4, 1, 1, 4, 1, 8, 0, 0, WALL, N, 2, 4, 1, 1, 10, 0),
    Row(FREE, 20, 0, 0, 20, 20, 0, -1, 4, 0, 4, 0, N, 0, 0, 20, 20, 16, 3),
    SPARK(Row(AIMED, 160, 2, 2, 1, 1, 2, 1, 8, 0, 0, WALL | SWITCH, 97, 2, 2, 1, 1, 14, 4)),
    SPARK(Row(STRAIGHT, 160, 2, 2, 1, 1, 4, 1, 8, 0, 0, WALL | SWITCH, N, 2, 2, 1, 1, 14, 2)),
    SPARKLE(Row(FREE, 40, 8, 16, 0, 0, 4, -1, 10, 0, 6, 0, N, 8, 16, 0, 0, 14, 4), 1, 6),
    Unused(),                                           // 98
    SPARK(Row(FALLING, 200, 8, 8, 0, 0, 3, 1, 10, 0, 2, WALL, N, 8, 8, 0, 0, 20, 0)),
    Unused(),                                           // 100
};

#undef SPARK
#undef LASER_HIT
#undef SPARKLE

static_assert(sizeof(ShotKindRows) / sizeof(ShotKindRows[0]) == SHOT_KIND_COUNT);
const ShotKind (&ShotKinds)[SHOT_KIND_COUNT] = ShotKindRows;

namespace {

// Each drawn animation is four 16 x 16 frames in a row on the bottom of the
// sixth effect sheet, ten animations to a 32-pixel band: the frames on the
// band's upper half, their mirrored pictures directly below.
struct ShotFrameTable {
    AnimFrame rows[SHOT_ANIMATIONS][SHOT_ANIM_FRAMES];
};

constexpr int SHOT_FRAME_SIZE = 16;
constexpr int SHOT_DRAWN_FRAMES = 4;
constexpr int SHOT_SHEET_TOP = 352;

constexpr ShotFrameTable BuildShotFrames() {
    ShotFrameTable t{};
    int drawn = 0;
    for (int a = 0; a < SHOT_ANIMATIONS; ++a) {
        if (a == SHOT_ANIM_EMPTY) {
            // One empty frame that holds.
            for (int f = 0; f < SHOT_ANIM_FRAMES; ++f)
                t.rows[a][f] = AnimFrame{GRAPHIC_EFT_06, 0, 0, 0, 0, 0, 0, 0, 0};
            continue;
        }
        const int x = (drawn % 10) * SHOT_DRAWN_FRAMES * SHOT_FRAME_SIZE;
        const int y = SHOT_SHEET_TOP + (drawn / 10) * 2 * SHOT_FRAME_SIZE;
        ++drawn;
        for (int f = 0; f < SHOT_ANIM_FRAMES; ++f) {
            // Frames past the fourth (never reached) lead back to the first.
            const int shown = f < SHOT_DRAWN_FRAMES ? f : 0;
            // The bottom of a shot's picture sits at its Y: the offset centres it.
            t.rows[a][f] = AnimFrame{GRAPHIC_EFT_06, 1, x + shown * SHOT_FRAME_SIZE, y,
                                     SHOT_FRAME_SIZE, SHOT_FRAME_SIZE,
                                     f < SHOT_DRAWN_FRAMES ? (f + 1) % SHOT_DRAWN_FRAMES : 0, 0,
                                     SHOT_FRAME_SIZE / 2};
        }
    }
    return t;
}

constexpr ShotFrameTable ShotFrameData = BuildShotFrames();

}  // namespace

const AnimFrame (&ShotAnimFrames)[SHOT_ANIMATIONS][SHOT_ANIM_FRAMES] = ShotFrameData.rows;
