// One-pixel moves of a player's terrain body against the collision map and
// the occupancy grid, and the walk, crouch and jump operations.
//
// The terrain body is x - 8 .. x + 8 by y - 22 .. y whatever the pose.
#include "play/player.h"

#include "play/damage.h"
#include "play/field.h"
#include "play/play_input.h"
#include "play/replay_log.h"
#include "shell/frame_loop.h"
#include "shell/sound.h"

namespace {

// Pixel coordinates run 0..639 by 0..447. Shifting one right by 5 gives its 32-pixel cell, as
// MovePlayer does when it breaks a block.
constexpr int FIELD_W = 640;
constexpr int FIELD_H = 448;

bool IsClosedGateTile(int tile)
{
    return tile == TILE_GATE1_ON || tile == TILE_GATE2_ON || tile == TILE_GATE3_ON;
}

// The whole body inside the field: the range every body scan needs.
bool IsBodyInsideField(const PlayerState& p)
{
    // Allows x 8..631 and y 23..447, the same limits MovePlayer keeps, so a body that moves by it
    // stays scannable.
    return p.x - 8 >= 0 && p.x + 8 <= FIELD_W - 1 && p.y - 22 >= 1 && p.y <= FIELD_H - 1;
}

// The hit box is separate from the terrain body: crouching shrinks the box, and this restores it.
void SetStandingBox(PlayerState& p)
{
    p.hitWidth = 8;
    p.hitHeight = 22;
}

void PlayJumpVoice(int player)
{
    QueueCharacterVoice(player, VOICE_JUMP);
}

}  // namespace

// The caller must have checked that x and y are inside the field, as the maps are indexed
// directly. The two inside flags let a player who already overlaps a closed gate or a sealed enemy
// walk or fall out of it instead of being stuck. A solid pixel is decided by the gate rule alone;
// insideSealedEnemy opens only non-solid occupied pixels.
bool IsPixelBlockingPlayer(int player, int x, int y)
{
    const PlayerState& p = Players[player];
    const CollisionPixel& px = CollisionMap[y][x];
    if (px.solid) return !(p.insideGateBlock && IsClosedGateTile(px.tile));
    return OccupancyGrid[y][x] >= 1 && !p.insideSealedEnemy;
}

// Scans all 17 x 23 body pixels. UpdateOnePlayer stores the answer in insideGateBlock, which
// IsPixelBlockingPlayer then reads.
bool IsPlayerInsideGateBlock(int player)
{
    const PlayerState& p = Players[player];
    if (!IsBodyInsideField(p)) return false;
    for (int y = p.y - 22; y <= p.y; y++)
        for (int x = p.x - 8; x <= p.x + 8; x++)
            if (IsClosedGateTile(CollisionMap[y][x].tile)) return true;
    return false;
}

bool IsPlayerInsideSealedEnemy(int player)
{
    const PlayerState& p = Players[player];
    if (!IsBodyInsideField(p)) return false;
    for (int y = p.y - 22; y <= p.y; y++)
        for (int x = p.x - 8; x <= p.x + 8; x++)
            if (OccupancyGrid[y][x] >= 1) return true;
    return false;
}

// Tests the 17 pixels of the row just below the feet. At y = 447 that row would be 448, outside
// the map, so the range check answers "grounded" before anything is read.
bool IsPlayerAirborne(int player)
{
    const PlayerState& p = Players[player];
    // The bottom edge of the field is a floor.
    if (p.x - 8 < 0 || p.x + 8 > FIELD_W - 1 || p.y - 22 < 1 || p.y + 1 > FIELD_H - 1) return false;
    for (int x = p.x - 8; x <= p.x + 8; x++)
        if (IsPixelBlockingPlayer(player, x, p.y + 1)) return false;
    return true;
}

// True only when spikes are under the feet and no other solid pixel is. At x = 100 the columns are
// 92..108: spikes at 92..95 with plain ground from 96 on give false, so one foot on firm ground
// spares the player.
bool IsPlayerOnFloorSpikes(int player)
{
    const PlayerState& p = Players[player];
    if (p.x - 8 < 0 || p.x + 8 > FIELD_W - 1 || p.y - 22 < 1 || p.y + 1 > FIELD_H - 1) return false;
    bool spikes = false;
    for (int x = p.x - 8; x <= p.x + 8; x++) {
        const CollisionPixel& px = CollisionMap[p.y + 1][x];
        if (px.tile == TILE_SPIKES_UP) spikes = true;
        else if (px.solid) return false;
    }
    return spikes;
}

// Tests only the leading edge at the destination, so callers must pass steps of one pixel along
// one axis; a longer step could jump over a thin wall. A blocked step leaves the position
// unchanged but may still hurt the player or break a block.
void MovePlayer(int player, int dx, int dy)
{
    PlayerState& p = Players[player];
    int nx = p.x + dx;
    int ny = p.y + dy;
    if (nx - 8 < 0 || nx + 8 > FIELD_W - 1 || ny - 22 < 1 || ny > FIELD_H - 1) return;

    if (dy < 0) {
        // The centre comes first, so when the head spans two blocks the one above the middle is
        // hit. For nx = 100 the probes are 100, 92 and 108, and the first blocked one settles the
        // outcome.
        const int probes[3] = {nx, nx - 8, nx + 8};
        int top = ny - 22;
        for (int x : probes) {
            if (!IsPixelBlockingPlayer(player, x, top)) continue;
            int tile = CollisionMap[top][x].tile;
            if (tile == TILE_SPIKES_DOWN) {
                HurtPlayerByHazard(player, HAZARD_ABOVE);
            } else if ((tile == TILE_MAGIC_BLOCK || tile == TILE_BOMB_BLOCK) && p.fallSpeed <= -1 &&
                       p.activeSkill == PLAYER_NO_SKILL) {
                DestroyBlockAt(x >> 5, top >> 5);
                // Ends the rise. The gravity loop may still have steps left this tick, but with
                // fallSpeed at 0 they fail the <= -1 test and cannot break a second block.
                p.fallSpeed = 0;
                p.fallTick = 0;
            }
            return;
        }
    } else if (dy > 0) {
        // Spikes below are not handled here; LandPlayer checks them once the feet rest on them.
        if (IsPixelBlockingPlayer(player, nx, ny)) return;
        for (int x = nx - 8; x <= nx + 8; x++)
            if (IsPixelBlockingPlayer(player, x, ny)) return;
    } else if (dx < 0) {
        // Scans from head to feet and stops at the first blocked pixel, so side spikes hurt only
        // if they are the topmost contact.
        for (int y = ny - 22; y <= ny; y++) {
            if (!IsPixelBlockingPlayer(player, nx - 8, y)) continue;
            if (CollisionMap[y][nx - 8].tile == TILE_SPIKES_RIGHT) HurtPlayerByHazard(player, HAZARD_LEFT);
            return;
        }
    } else if (dx > 0) {
        for (int y = ny - 22; y <= ny; y++) {
            if (!IsPixelBlockingPlayer(player, nx + 8, y)) continue;
            if (CollisionMap[y][nx + 8].tile == TILE_SPIKES_LEFT) HurtPlayerByHazard(player, HAZARD_RIGHT);
            return;
        }
    }
    p.x = nx;
    p.y = ny;
}

// Direction 0 is left, which is stored as facing 1. The facing turns even when a wall stops the
// move. In the air the pose is left to UpdateOnePlayer.
void WalkPlayer(int player, int direction)
{
    PlayerState& p = Players[player];
    if (p.crouching) return;
    int dx = direction == 0 ? -1 : 1;
    for (int s = 0; s < PLAYER_WALK_SPEED; s++) MovePlayer(player, dx, 0);
    p.facing = direction == 0 ? 1 : 0;
    if (!IsPlayerAirborne(player) && p.action != ACT_WALK) SetPlayerAction(player, ACT_WALK);
    p.actedThisTick = 1;
}

// Only the hit box shrinks, from 8 x 22 to 4 x 12. The terrain body keeps its height, so
// StandPlayer needs no check for headroom.
void CrouchPlayer(int player)
{
    PlayerState& p = Players[player];
    if (IsPlayerAirborne(player)) return;
    p.actedThisTick = 1;
    p.crouching = 1;
    p.hitWidth = 4;
    p.hitHeight = 12;
    SetPlayerAction(player, ACT_CROUCH);
}

void StandPlayer(int player)
{
    PlayerState& p = Players[player];
    p.crouching = 0;
    SetStandingBox(p);
}

// Must run after the tick's walk, crouch and jump calls: actedThisTick, which they set, is what
// keeps their pose from being replaced.
void SettlePlayerIdle(int player)
{
    PlayerState& p = Players[player];
    if (p.actedThisTick) return;
    if (p.action == ACT_WALK || p.action == ACT_CROUCH || p.action == ACT_CAST || p.action == ACT_CAST_LOW)
        SetPlayerAction(player, ACT_STAND);
}

void StartPlayerJump(int player)
{
    PlayerState& p = Players[player];
    bool skillPressed = (PlayerInputBytes[player] & INPUT_SKILL) != 0;
    if (CombatRules) {
        // airJumpState is 0 after landing, 1 after a ground jump and 2 after an air jump. A player
        // who walks off a ledge has 0, which permits an air jump except under version 0, where a
        // ground jump must come first.
        bool airJumpAllowed = ReplayVersion == 0 ? p.airJumpState == 1 : p.airJumpState <= 1;
        if (IsPlayerAirborne(player) && !skillPressed && !p.jumpHeld && airJumpAllowed && !NoJumpRule) {
            p.actedThisTick = 1;
            p.crouching = 0;
            SetStandingBox(p);
            p.fallSpeed = PLAYER_JUMP_SPEED;
            // Restarts the two-tick gravity count so the height of an air jump does not depend on
            // when it is pressed. On the ground LandPlayer has already cleared it.
            p.fallTick = 0;
            p.airborne = 1;
            p.airJumpState = 2;
            PlayJumpVoice(player);
        }
    }
    if (!IsPlayerAirborne(player) && !skillPressed && !NoJumpRule) {
        p.actedThisTick = 1;
        p.crouching = 0;
        SetStandingBox(p);
        p.fallSpeed = PLAYER_JUMP_SPEED;
        p.airborne = 1;
        if (CombatRules) p.airJumpState = 1;
        PlayJumpVoice(player);
    }
    // Set even if no jump came of the press, so a held key cannot turn into an air jump on a later
    // tick; ReleaseJumpLatch must clear it first.
    if (CombatRules) p.jumpHeld = 1;
}

void ReleaseJumpLatch(int player)
{
    if (CombatRules) Players[player].jumpHeld = 0;
}

// Side 0 probes 4 pixels right of the centre and pushes left; any other side mirrors this. With x
// = 100 and a wall from column 101 on, the probe at 104 moves back until it reads 100, leaving x =
// 96.
void PushPlayerOutOfWalls(int player, int side)
{
    PlayerState& p = Players[player];
    int d = side == 0 ? 4 : -4;
    int step = side == 0 ? -1 : 1;
    if (p.x + d <= 0) p.x = 4;
    if (p.x + d >= FIELD_W - 1) p.x = FIELD_W - 5;
    // The loops below read rows p.y and p.y - 22, so both must be inside the map first.
    if (p.y - 22 <= 0) p.y = 22;
    if (p.y >= FIELD_H - 1) p.y = FIELD_H - 1;
    while (p.x + d >= 0 && p.x + d <= FIELD_W - 1 && CollisionMap[p.y][p.x + d].solid) {
        int probe = p.x + d + step;
        if (probe < 0 || probe > FIELD_W - 1) break;
        p.x += step;
    }
    while (p.x + d >= 0 && p.x + d <= FIELD_W - 1 && CollisionMap[p.y - 22][p.x + d].solid) {
        int probe = p.x + d + step;
        if (probe < 0 || probe > FIELD_W - 1) break;
        p.x += step;
    }
    // Never leave the body where no move is possible.
    if (p.x < 8) p.x = 8;
    // The probes reach 4 pixels from the centre but the body reaches 8, so the earlier limits are
    // not enough. At 631 the right edge is column 639, the last one MovePlayer accepts.
    if (p.x > FIELD_W - 9) p.x = FIELD_W - 9;
    if (p.y < 23) p.y = 23;
    if (p.y > FIELD_H - 1) p.y = FIELD_H - 1;
}
