// The items lying in the field: the stage key, hearts, magic orbs, medals,
// sand and the respawning kinds; some lie hidden in a cell until its block
// breaks. UpdatePickups draws and animates them and gives them to the players
// who touch them.
#pragma once
#include <cstdint>

#include "shell/anim_frame.h"

enum PickupKind : int32_t {
    PICKUP_KEY = 0,
    PICKUP_HEART = 1,
    PICKUP_BLUE_ORB = 2,
    PICKUP_PURPLE_ORB = 3,
    PICKUP_MEDAL = 4,
    PICKUP_HEART_RESPAWN = 5,
    PICKUP_BLUE_ORB_RESPAWN = 6,
    PICKUP_PURPLE_ORB_RESPAWN = 7,
    PICKUP_MEDAL_RESPAWN = 8,
    PICKUP_SAND = 9,
};
constexpr int PICKUP_KIND_COUNT = 10;
constexpr int PICKUP_SLOTS = 128;
constexpr int PICKUP_ANIM_FRAMES = 12;
constexpr int PICKUP_RESPAWN_TICKS = 400;   // a respawning pickup comes back this long after it was taken
constexpr int PICKUP_SAND_GRAINS = 30;
constexpr int PICKUP_HEART_HP = 20;         // a heart under the HP rules

struct PickupSlot {
    uint8_t active;         // 0 also while a taken respawning pickup waits
    int32_t kind;           // PickupKind
    int32_t x;              // top-left of the 32 x 32 box, normally a cell corner
    int32_t y;
    uint8_t hidden;         // 1 while hidden in its cell: not drawn, not taken
    int32_t animTimer;
    int32_t animFrame;
    uint8_t respawns;       // 1 for the respawning kinds
    uint8_t escapeKey;      // 1 for a key placed during a battle
    int32_t respawnTicks;   // ticks since it was taken
};

extern PickupSlot Pickups[PICKUP_SLOTS];
extern const AnimFrame (&PickupAnimFrames)[PICKUP_KIND_COUNT][PICKUP_ANIM_FRAMES];

// Medals taken in this stage (MedalTotal is the number placed).
extern int32_t MedalsCollected;

// Puts a pickup into the first free slot; nothing when all are taken or the
// kind is unknown.
void SpawnPickup(int kind, int x, int y, int hidden);
// Once per play tick, before the players move.
void UpdatePickups();
bool DoesPlayerTouchPickup(int player, int slot);
// A magic or bomb block broke in the cell: what was hidden there shows.
void RevealPickupsAtCell(int column, int row);
// Every hidden pickup shows.
void RevealAllPickups();
// A medal was taken outside battle and endless play.
void CountMedal();
// The seal swing outside battle: a sparkle for every hidden pickup near the player.
void ShowHiddenPickupHint(int player);

// The stage build: every slot free (the stage's items are spawned afterwards).
void ClearPickups();
// The stage's item placements; unknown kinds and cells outside the field are left out.
void SpawnStagePickups();
// Active pickups, for the dumps.
int CountActivePickups();
// A visible pickup's corner lies in the cell (it keeps a bomb block from growing back).
bool IsVisiblePickupInCell(int column, int row);
