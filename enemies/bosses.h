// The bosses: the hit rules of the boss-flagged kinds, one tick of each boss,
// and the rival's services (the grid path search and her block magic).
#pragma once
#include <cstdint>

// The rival's AiState values.
enum RivalState : int32_t {
    RIVAL_WALK = 0,
    RIVAL_JUMP = 1,
    RIVAL_CAST_BLOCK = 2,
    RIVAL_BREAK_UP = 3,
    RIVAL_BREAK_AROUND = 4,
    RIVAL_FLAME = 5,
    RIVAL_RING = 6,
    RIVAL_CRAWLERS = 7,
    RIVAL_WARP_BLAST = 8,
    RIVAL_WARP = 9,
    RIVAL_SWORD = 10,
    RIVAL_AERIAL = 11,
    RIVAL_FLINCH = 94,
    RIVAL_BROKEN = 95,
    RIVAL_HOP = 96,
    RIVAL_PARRY = 97,
    RIVAL_KNOCKED = 98,
    RIVAL_DOWN = 99,
};

// A player's shot on a boss-flagged enemy, with the shot kind's Damage,
// BossArg, FreezeSeconds and HurtsRival.
void HitBossEnemy(int32_t slot, int8_t damage, uint8_t bossArgument, uint8_t freezeSeconds, uint8_t hurtsRival);
// A hit or a block spell on the mirror boss.
void StunMirrorBoss(int32_t slot);
// A block spell aimed at a cell stuns every mirror boss on show in it.
void StunMirrorBossesInCell(int32_t column, int32_t row);

// One tick of each boss in its slot.
void RunMirrorBossAi(int32_t slot);
void RunCrawlerBossAi(int32_t slot);
void RunPhaseBossAi(int32_t slot);
void RunRivalBossAi(int32_t slot);
void RunCasterBossAi(int32_t slot);
void FireRowVolleyWithGap(int32_t slot, int32_t n);

// -1 unreachable, 4 already there, else the Direction of the first step.
int32_t FindGridPath(int32_t startColumn, int32_t startRow, int32_t targetColumn, int32_t targetRow);
// The enemy's block spell on the cell beside it (side 0 right, 1 left).
void CreateBlockByEnemy(int32_t slot, int32_t x, int32_t y, int32_t side);
