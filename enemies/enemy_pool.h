// The enemy pool: the constant kinds, the live slots, spawning and killing,
// the freeze (seal) with its footprint in the occupancy grid, the lifetime
// fade, the per-tick walk, and the small movement and contact tests every
// behaviour builds on.
#pragma once
#include <cstdint>

#include "enemies/direction.h"
#include "shell/anim_frame.h"

enum EnemyCategory : int32_t {
    ENEMY_CAT_CRAWLER = 0,
    ENEMY_CAT_WALKER = 1,
    ENEMY_CAT_PATROL_HORIZONTAL = 2,
    ENEMY_CAT_PATROL_VERTICAL = 3,
    ENEMY_CAT_TURRET = 4,
    ENEMY_CAT_WARPER = 5,
    ENEMY_CAT_TRACKER = 6,
    ENEMY_CAT_JUMPER = 7,
    ENEMY_CAT_RIVAL_BOSS = 8,
    ENEMY_CAT_MIRROR_BOSS = 9,
    ENEMY_CAT_FALLER = 10,
    ENEMY_CAT_GUNNER = 11,
    ENEMY_CAT_DRIFTER = 12,
    ENEMY_CAT_CRAWLER_BOSS = 14,
    ENEMY_CAT_CASTER_BOSS = 17,
    ENEMY_CAT_PHASE_BOSS = 19,
};

struct EnemyKind {
    int32_t Category;       // EnemyCategory
    int32_t HalfWidth;      // body box X - HalfWidth .. X + HalfWidth
    int32_t Height;         // body box Y - Height .. Y
    int32_t Speed;          // steps per tick, or ticks between volleys of turrets and gunners
    int32_t Variant;        // behaviour parameter
    uint8_t Mirrored;       // drawn flipped when facing up or left
    uint8_t NoContact;      // touching it never hurts
    uint8_t ShotImmune;
    uint8_t Generatable;
    uint8_t Boss;
    int32_t Hp;
    uint8_t ContactHurts;   // hurts by touch under combat rules
    uint8_t HasGauge;
    uint8_t AllowedDirections[4];
    int8_t SpawnOffsetX;    // X = cell left + offset
    int8_t SpawnOffsetY;    // Y = cell top + offset
    uint8_t Score;          // survival points
    uint8_t CanBeRare;
};

constexpr int ENEMY_KIND_COUNT = 54;
extern const EnemyKind (&EnemyKinds)[ENEMY_KIND_COUNT];

struct EnemySlot {
    uint8_t Active;
    int32_t Kind;
    int32_t AiState;
    int32_t StateTimer;
    int32_t X;              // centre of the body
    int32_t Y;              // feet row
    int32_t FallSpeed;      // negative while rising
    int32_t FallCounter;
    int32_t Direction;      // Direction; a diagonal code for drifters
    int32_t Animation;      // EnemyAnimFrames row (PlayerAnimFrames row for the rival)
    int32_t Frame;
    int32_t FrameTimer;
    uint8_t Inert;          // cannot touch players
    int32_t Lifetime;       // -1 unlimited
    int32_t LifetimeLeft;
    uint8_t Boss;
    int32_t Hp;
    int32_t AiCounter;
    uint8_t Rare;
    int32_t FreezeTimer;    // >= 1: frozen
    int32_t Frozen;         // 1 while the ice is drawn
    int32_t IceFrame;
    int32_t IceFrameTimer;
    uint8_t Invincible;
    uint8_t Marked;
    uint8_t Shown;
    int32_t AiValue;
    uint8_t Fading;
    int32_t Alpha;
    double VelocityX;
    double VelocityY;
    double RemainderX;
    double RemainderY;
};

constexpr int ENEMY_SLOTS = 128;
extern EnemySlot Enemies[ENEMY_SLOTS];
extern int32_t EnemyCount;

struct EnemyAnimFrame {
    int32_t Image;          // GraphicSlot of the sheet
    int32_t Wait;           // the frame lasts Wait + 1 ticks
    int32_t SrcX;
    int32_t SrcY;
    int32_t Width;
    int32_t Height;
    int32_t Next;           // frame that follows, within the animation
    int32_t OffsetX;
    int32_t OffsetY;
    int32_t RareWait;
    int32_t RareSrcX;
    int32_t RareSrcY;
};

constexpr int ENEMY_ANIMATIONS = 57;
constexpr int ENEMY_ANIM_FRAMES = 18;
constexpr int ENEMY_ANIM_EMPTY = 56;   // not drawn (the rival before her entrance)
extern const EnemyAnimFrame (&EnemyAnimFrames)[ENEMY_ANIMATIONS][ENEMY_ANIM_FRAMES];

constexpr int ICE_ANIM_FRAMES = 24;
extern const AnimFrame (&IceAnimFrames)[ICE_ANIM_FRAMES];

// The start animation a kind shows when spawned facing a direction (a direction
// outside 0..3 counts as left).
int StartAnimationOf(int kind, int direction);

// Pool operations; every one that names a slot does nothing on a free slot or
// an index outside the pool.
void SpawnEnemy(int kind, int direction, int x, int y, uint8_t rare, uint8_t invincible,
                uint8_t marked, int lifetime, int aiState);
void KillEnemy(int slot);
void DamageEnemy(int slot, int amount);
void FreezeEnemy(int slot, int ticks);
void RefreezeEnemy(int slot, int ticks);
void RemoveEnemyFootprint(int slot);
// One marked enemy gone; the last one opens the goal doors.
void CountMarkedEnemyDefeat();
// Every slot free, the count 0 (the stage build).
void ClearEnemies();
// The stage's enemy placements, and the count of the marked ones (the stage build).
void SpawnStageEnemies();
// The stage start's rare rolls, or the flags of the replay being played.
void RollRareEnemies();

// Once per play sub-step.
void UpdateEnemies();

// Movement tests on the body box moved by (dx, dy).
void TryMoveEnemy(int slot, int dx, int dy);
int ProbeEnemyMove(int slot, int dx, int dy);
bool CanEnemyMove(int slot, int dx, int dy);
bool DoesEnemyMoveHitMagicBlock(int slot, int dx, int dy);
// Contact tests.
bool IsPlayerInEnemyRange(int player, int slot);
bool DoesEnemyTouchPlayer(int player, int slot);
bool DoesPlayerTouchEnemyCell(int player, int slot);
bool IsEnemyNearPlayer(int slot, int player, int distance);
void FaceEnemyToPlayer(int slot, int player);
// True when an active enemy's feet or a corner of its body box lies in the cell
// (with shownOnly, only enemies on show count).
bool IsEnemyInCell(int column, int row, bool shownOnly = false);
bool IsEnemySlotInCell(int slot, int column, int row, bool shownOnly = false);
void SetEnemyAction(int slot, int animation);
void SetEnemyAiState(int slot, int state);
