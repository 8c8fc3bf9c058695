// The shot pool: every projectile, beam, blast and attack box in play. A shot's
// owner says whom it can hurt; its kind's movement picks one of the movers.
#pragma once
#include <cstdint>

#include "shell/anim_frame.h"

// Whom a shot can hurt.
enum ShotOwner : uint8_t {
    SHOT_OWNER_ENEMY = 0,     // players (in a battle round both)
    SHOT_OWNER_PLAYER = 1,    // enemies and generators; in a battle round the other player
    SHOT_OWNER_NEUTRAL = 2,   // enemies, generators and players (bomb-block blasts)
};

// The mover a shot kind runs every tick.
enum ShotMovement : uint8_t {
    SHOT_MOVE_NONE = 0,
    SHOT_MOVE_STRAIGHT = 1,          // one-pixel steps, stopped by walls
    SHOT_MOVE_AIMED = 2,             // aims at the target player on its first tick
    SHOT_MOVE_CRAWL_A = 3,           // crawls with the wall on its right-hand side
    SHOT_MOVE_CRAWL_B = 4,           // crawls with the wall on its left-hand side
    SHOT_MOVE_BLAST = 5,             // stays; hits only on its last tick
    SHOT_MOVE_HOMING = 6,            // aims at the nearest enemy on its first tick
    SHOT_MOVE_STRAIGHT_FREE = 7,     // no wall test
    SHOT_MOVE_LASER = 8,             // a cell a tick; magic blocks turn it, mirrors reverse it
    SHOT_MOVE_ANGLED = 9,            // constant velocity at its angle
    SHOT_MOVE_ANGLED_FALLING = 10,   // the same, sinking ever faster
    SHOT_MOVE_FOLLOW_PLAYER = 11,    // kept beside its owner player
    SHOT_MOVE_FOLLOW_ENEMY = 12,     // kept beside its owner enemy
};

struct ShotKind {
    int32_t Life;          // ticks the shot lives
    int32_t BoxWidth;      // wall box centred on X; follow movers: horizontal offset
    int32_t BoxHeight;     // wall box centred on Y; follow movers: vertical offset
    int32_t HitPadX;       // the hit box is the wall box grown by this on each side
    int32_t HitPadY;
    int8_t Speed;          // pixels (or one-pixel steps) per tick
    int8_t Hits;           // hits before it is used up; -1 unlimited
    int8_t Damage;         // HP taken from enemies and generators (HP rules) and bosses
    uint8_t FreezeSeconds; // not 0: freezes ordinary enemies instead of hurting them
    uint8_t HitCooldown;   // ticks after a hit during which it cannot hit
    uint8_t BossArg;
    uint8_t WallImpact;    // reacts to solid terrain (stops, shows its hit, breaks blocks)
    uint8_t IgnoredByBlockMagic;   // 0: no block may be made in a cell it covers
    uint8_t HitsSwitches;  // flips a switch tile it enters
    uint8_t ShieldHazard;  // counts as a hazard for the magic shield
    uint8_t FollowUpKind;  // shot fired on a hit or a wall; 255 none
    uint8_t Movement;      // ShotMovement
    uint8_t HitEffectOn;
    int32_t HitEffectAnim;
    int32_t HitEffectAnimP2;   // player 2's shots in a battle round
    int32_t HitEffectType;
    int32_t HitEffectDX;
    int32_t HitEffectDY;
    uint8_t TrailOn;
    int32_t TrailAnim;
    int32_t TrailAnimP2;
    int32_t TrailType;
    int32_t TrailInterval;     // a trail effect every TrailInterval + 1 ticks
    int32_t TrailSpread;       // within +- this many pixels of the centre
    int32_t PlayerBoxWidth;    // the box used against players under the HP rules
    int32_t PlayerBoxHeight;
    int32_t PlayerPadX;
    int32_t PlayerPadY;
    int8_t PlayerDamage;       // HP taken from a player under the HP rules
    int8_t MagicDrain;
    int8_t DamageKind;         // reaction of DamagePlayer
    uint8_t HalvedInAir;       // PlayerDamage halved against an airborne player
    uint8_t HurtsRival;
};

constexpr int SHOT_KIND_COUNT = 101;
extern const ShotKind (&ShotKinds)[SHOT_KIND_COUNT];

struct ShotSlot {
    uint8_t Active;
    int32_t Direction;     // Direction, or an aim offset / spawn angle in degrees
    int32_t Kind;          // ShotKinds index (a laser switches as it turns)
    int32_t X;             // centre
    int32_t Y;
    int32_t Animation;     // ShotAnimFrames row
    int32_t Frame;
    int32_t FrameTimer;
    int32_t LifeLeft;
    int32_t HitsLeft;      // -1 unlimited
    int32_t Started;       // velocity movers: 0 until aimed; the falling mover's step count
    uint8_t Owner;         // ShotOwner
    uint8_t Mirrored;      // drawn from the row below its frame
    uint8_t CanHit;        // 0 for blasts until their last tick
    int32_t HitCooldown;
    int32_t TrailTimer;
    int32_t OwnerIndex;    // player 0/1, the enemy slot it follows, or -1
    double VelocityX;
    double VelocityY;
    double RemainderX;
    double RemainderY;
    int32_t Angle;         // degrees, 0 right, 90 down
};

constexpr int SHOT_SLOTS = 512;
extern ShotSlot Shots[SHOT_SLOTS];
extern int32_t ShotCount;

constexpr int SHOT_ANIMATIONS = 15;
constexpr int SHOT_ANIM_FRAMES = 18;
constexpr int SHOT_ANIM_EMPTY = 2;   // one empty held frame: seen only through a trail
extern const AnimFrame (&ShotAnimFrames)[SHOT_ANIMATIONS][SHOT_ANIM_FRAMES];

// Puts a shot into the lowest free slot; nothing when the pool is full or the
// kind or animation names no table row.
void SpawnShot(int animation, int kind, int x, int y, int direction, uint8_t owner,
               int ownerIndex, uint8_t mirrored);
// Frees an active slot; nothing for a free slot or an index outside the pool.
void RemoveShot(int shot);
// Active and not removed during its own running tick.
bool IsShotLive(int shot);
// Every slot free, the count 0 (the stage build).
void ClearShots();
// Once per play sub-step, after UpdateEnemies.
void UpdateShots();

void SpendShotHit(int shot);
void FireFollowUpShot(int shot);
void ToggleSwitchByShot(int shot);
void ShowShotHitEffect(int shot);

// Hit tests: the shot's hit box (classic) or player box (HP rules) against a
// player's contact box; the hit box against an enemy's body box.
bool DoesShotHitPlayer(int player, int shot);
bool DoesShotHitPlayerAlt(int player, int shot);
bool DoesShotHitEnemy(int shot, int slot);
bool DoesShotHitGenerator(int shot, int slot);

// True when an active shot that block magic may not pass has a corner of its
// wall box in the cell.
bool IsCellHeldByShot(int column, int row);
// The same for shots that do not stop at walls (they keep a bomb block from
// growing back).
bool IsCellTakenByPassingShot(int column, int row);

// ---- Movers (one per ShotMovement) and their support ----------------------------
void UpdateStraightShot(int shot);
void UpdateAimedShot(int shot);
void CrawlShotAlongWalls(int shot);
void UpdateBlastShot(int shot);
void UpdateHomingShot(int shot);
void MoveShotStraight(int shot);
void UpdateLaserShot(int shot);
void UpdateAngledShot(int shot);
void AttachShotToPlayer(int shot);
void AttachShotToEnemy(int shot);

void TryMoveShot(int shot, int dx, int dy);
// 0 when no wall sample is blocked; 1 for a sample off the field; else the tile
// of a solid sample.
int ProbeShotMove(int shot, int dx, int dy);
void StepShotWithWallTest(int shot, int dx, int dy);
// The angle of (dx, dy) in degrees, 0 <= angle < 360, 0 = +x, 90 = +y.
double VectorAngleDegrees(double dx, double dy);
