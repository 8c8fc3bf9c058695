// How players are hurt, die and come back: hearts under the classic rules, HP
// under the HP rules, knock-back without damage, spikes and the magic shield,
// the partner's revival, the small operations on lives, magic and HP, and the
// battle's escape key.
#pragma once
#include <cstdint>

// Reaction of an HP hit.
enum DamageKind : int32_t {
    DAMAGE_LAUNCH = 0,
    DAMAGE_KNOCKBACK = 1,
    DAMAGE_STAGGER = 2,
    DAMAGE_SLAM = 3,
    DAMAGE_BLOWN = 4,
    DAMAGE_NUDGE = 5,
};

// Reaction of a knock without damage.
enum KnockKind : int32_t {
    KNOCK_BACK = 0,
    KNOCK_SLAM = 1,
    KNOCK_STAGGER = 2,
    KNOCK_HIGH = 3,
    KNOCK_LOW = 4,
};

// Which spike face hurt the player.
enum HazardSide : int32_t {
    HAZARD_BELOW = 0,   // standing on TILE_SPIKES_UP
    HAZARD_LEFT = 1,    // moving left into TILE_SPIKES_RIGHT
    HAZARD_ABOVE = 2,   // rising into TILE_SPIKES_DOWN
    HAZARD_RIGHT = 3,   // moving right into TILE_SPIKES_LEFT
};

constexpr int REVIVE_HP = 40;       // HP a revived player gets (the partner needs more)
constexpr int HAZARD_DAMAGE = 30;   // HP a spike takes

extern uint8_t StageDamaged;              // a player lost life or HP in this stage
extern uint8_t StageMagicUsed;            // a player spent magic in this stage
extern int32_t EscapeCountdown[2];        // battle escape rule: ticks the carrier must hold out
extern uint8_t BattleSkillBackup[2][4];   // both players' skill slots at the round's start

// Classic one-hit damage: a heart (enemy contact, shots, classic hazards).
void HitPlayer(int player);
// HP damage with a reaction (DamageKind).
void DamagePlayer(int player, int amount, int kind);
// A reaction (KnockKind) without damage.
void KnockBackPlayer(int player, int kind);
// Spikes (HazardSide).
void HurtPlayerByHazard(int player, int side);
// The Magic Shield against terrain and hazard shots.
void TryMagicShield(int player);
// A knocked-out player takes a heart (or HP) from the partner.
void RevivePartner(int player);
// A player starting a stage with no lives borrows one from the partner.
void ShareLifeWithPartner(int player);

bool AreAllPlayersOut();
bool AreAllPlayersDown();
bool AllPlayersHaveKey();

void AddPlayerLife(int player, int n);
void ClampPlayerLife(int player);
void AddPlayerMagic(int player, int n);
void AddPlayerHp(int player, int n);
int32_t GetMaxLife(int player);
int32_t GetMaxMagic(int player);

// Battle escape rule.
void TakeEscapeKey(int player);
void PassEscapeKey(int player);
