// The steps the skill scripts are written in, all at the player's current
// position: shared by the classic scripts and those of the HP rules.
#pragma once

#include "enemies/shots.h"
#include "play/effects.h"
#include "play/player.h"
#include "shell/sound.h"

namespace skill_steps {

// +d facing right, -d facing left.
inline int Signed(int player, int d) { return Players[player].facing == 0 ? d : -d; }

inline void Fx(int player, int animation, int type, int dx, int dy, int count)
{
    const PlayerState& p = Players[player];
    SpawnEffects(animation, type, p.x + dx, p.y + dy, count);
}

inline void FireShot(int player, int animation, int kind, int dx, int dy, int direction, uint8_t mirrored = 0)
{
    const PlayerState& p = Players[player];
    SpawnShot(animation, kind, p.x + dx, p.y + dy, direction, SHOT_OWNER_PLAYER, player, mirrored);
}

// One-pixel moves, so walls stop the player on the way.
inline void Step(int player, int dx, int dy, int count)
{
    for (int s = 0; s < count; s++) MovePlayer(player, dx, dy);
}

inline void Forward(int player, int count) { Step(player, Players[player].facing == 0 ? 1 : -1, 0, count); }

inline void Sound(int slot) { QueueSound(slot, 100); }

}  // namespace skill_steps
