// The player records and the pose operations every part of play uses.
#include "play/player.h"

PlayerState Players[2];
uint8_t StageEndRequest = 0;
uint8_t KoAutosavePending = 0;
int32_t KoAutosaveTicks = 0;
int32_t PlayerHp[2];
int32_t PlayerHpLimit[2];

void SetPlayerAction(int player, int action)
{
    PlayerState& p = Players[player];
    // Asking again for the running pose must not rewind it, or a caller repeating the request on
    // successive ticks would pin it to frame 0.
    if (p.action == action) return;
    p.action = static_cast<uint8_t>(action);
    p.animFrame = 0;
    p.animTimer = 0;
}

void EndPlayerSkill(int player)
{
    PlayerState& p = Players[player];
    p.activeSkill = PLAYER_NO_SKILL;
    p.skillTick = 0;
    p.skillPhase = 0;
    // Whatever box the skill used, the standing one, 8 by 22, comes back.
    p.hitWidth = 8;
    p.hitHeight = 22;
    p.skillInvulnerable = 0;
    p.guardReady = 0;
    p.gravityHeld = 0;
}
