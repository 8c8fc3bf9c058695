// The live players: their record, the poses, and the rules that move them
// through the field one pixel at a time.
#pragma once
#include <cstdint>

// Pose and animation row of a player.
enum PlayerAction : uint8_t {
    ACT_STAND = 0,
    ACT_WALK = 1,
    ACT_JUMP = 2,
    ACT_FALL = 3,
    ACT_CROUCH = 4,
    ACT_CAST = 5,
    ACT_CAST_LOW = 6,
    ACT_HURT = 7,
    ACT_DYING = 8,
    ACT_DEAD_FALL = 9,
    ACT_CAST_AIR = 10,
    ACT_SKILL_DASH = 11,
    ACT_SKILL_RISE = 12,
    ACT_KO = 13,
    ACT_KO_ALT = 14,
    ACT_SKILL_A = 15,
    ACT_SKILL_B = 16,
    ACT_TELEPORT = 17,
    ACT_SKILL_C = 18,
    ACT_SKILL_D = 19,
    ACT_HURT_LAUNCH = 20,
    ACT_HURT_STAGGER = 21,
    ACT_HURT_BACK = 22,
    ACT_HURT_SLAM = 23,
    ACT_HURT_BLOWN = 24,
    ACT_KNOCKED = 25,
    ACT_DOWN_LONG = 26,
    ACT_DOWN_SHORT = 27,
    ACT_SEAL = 28,
    ACT_ATTACK_LOW = 29,
    ACT_ATTACK_AIR = 30,
    ACT_SKILL_E = 31,
    ACT_GUARD = 32,
    ACT_SKILL_F = 33,
    ACT_LIGHTNING = 34,
};

// Animation rows, including the two only the rival boss uses (35, 36).
constexpr int PLAYER_ACTION_ROWS = 37;

struct PlayerState {
    int32_t x;                 // centre of the body
    int32_t y;                 // feet: lowest pixel row of the body
    int32_t hitWidth;          // contact box: 8 standing, 4 crouching
    int32_t hitHeight;         // contact box: 22 standing, 12 crouching
    int8_t lives;
    int8_t fallSpeed;          // negative while rising, at most 5
    uint8_t fallTick;          // 0..1, gravity acts every second tick
    uint8_t airborne;
    uint8_t crouching;
    uint8_t casting;
    uint8_t knockedBack;
    int32_t invincibleTicks;
    uint8_t activeSkill;       // PLAYER_NO_SKILL when none runs
    int32_t skillTick;
    uint8_t skillPhase;
    uint8_t lockedUntilLanding;
    uint8_t facing;            // 0 right, 1 left
    uint8_t action;            // PlayerAction
    uint8_t animFrame;
    uint8_t animTimer;
    uint8_t blinkHidden;
    int8_t magic;
    uint8_t skillInvulnerable;
    uint8_t actedThisTick;
    uint8_t hasKey;
    uint8_t resurrectionLeft;
    int32_t hazardGuardTicks;
    uint8_t airSkillSpent;
    uint8_t staggered;
    uint8_t attacking;
    int32_t downTicks;
    uint8_t guardReady;
    uint8_t gravityHeld;
    uint8_t hazardHitLatch;
    uint8_t insideGateBlock;
    uint8_t insideSealedEnemy;
    int32_t shotCooldown;
    int32_t sparkleTicks;
    uint8_t airJumpState;      // combat rules: 0 ground/ledge, 1 after a ground jump, 2 after the air jump
    uint8_t jumpHeld;
    int32_t savedX;
    int32_t savedY;
};

extern PlayerState Players[2];

constexpr uint8_t PLAYER_NO_SKILL = 255;
constexpr int PLAYER_WALK_SPEED = 2;
constexpr int PLAYER_JUMP_SPEED = -6;
constexpr int PLAYER_MAX_FALL_SPEED = 5;
// Lives and magic of a player with no skill equipped; skills add their
// modifiers on top once equipment is in the game.
constexpr int PLAYER_BASE_MAX_LIFE = 3;
constexpr int PLAYER_BASE_MAX_MAGIC = 15;

// HP of the HP rules (combat rules and battles), per player.
extern int32_t PlayerHp[2];
extern int32_t PlayerHpLimit[2];

// Game-over hand-off: 1 once the KO count has run out; stays 1 until the next StartStage.
extern uint8_t StageEndRequest;
extern uint8_t KoAutosavePending;
extern int32_t KoAutosaveTicks;

void ResetPlayersForStage();
void UpdatePlayers();

void MovePlayer(int player, int dx, int dy);
bool IsPlayerAirborne(int player);
bool IsPixelBlockingPlayer(int player, int x, int y);
bool IsPlayerInsideGateBlock(int player);
bool IsPlayerInsideSealedEnemy(int player);
bool IsPlayerOnFloorSpikes(int player);

void WalkPlayer(int player, int direction);   // 0 left, 1 right
void CrouchPlayer(int player);
void StandPlayer(int player);
void StartPlayerJump(int player);
void ReleaseJumpLatch(int player);
void SettlePlayerIdle(int player);
void PushPlayerOutOfWalls(int player, int side);

void SetPlayerAction(int player, int action);
void EndPlayerSkill(int player);
