// Player animation and drawing.
#include "play/player_draw.h"

#include "enemies/direction.h"
#include "enemies/shots.h"
#include "modes/battle.h"
#include "play/block_magic.h"
#include "play/damage.h"
#include "play/field.h"
#include "play/player.h"
#include "play/run_state.h"
#include "play/skills.h"
#include "play/stage_flow.h"
#include "platform/kit.h"
#include "progress/collection.h"
#include "progress/saved_state.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"
#include "shell/sound.h"

namespace {

// One row of the animation table: its timing, where it loops, and where its
// frames lie in the character sheet (side by side from srcX).
struct AnimRow {
    uint8_t frames;
    // A duration of n shows its frame for n + 1 ticks, since AnimatePlayer counts the timer up to
    // n before it moves on: 5 lasts six ticks and 0 lasts one.
    int16_t durations[PLAYER_ANIM_FRAMES];
    int8_t loopTo;       // -1 holds the last frame
    int16_t width;
    int16_t offsetX;
    int16_t srcX, srcY;
};

constexpr int16_t H = PLAYER_ANIM_HOLD;

// Indexed by PlayerAction, so the order of the rows must follow the enum.
constexpr AnimRow ROWS[PLAYER_ACTION_ROWS] = {
    /* 0 stand */ {6, {5, 5, 5, 5, 5, 5}, 0, 32, 0, 0, 0},
    /* 1 walk */ {8, {3, 3, 2, 3, 3, 3, 2, 3}, 0, 32, 0, 0, 32},
    /* 2 jump */ {4, {2, 2, 2, H}, -1, 32, 0, 224, 0},
    /* 3 fall */ {5, {2, 2, 2, 2, 2}, 4, 32, 0, 256, 32},
    /* 4 crouch */ {1, {H}, -1, 32, 0, 192, 0},
    /* 5 cast */ {14, {0}, 0, 40, 4, 0, 128},
    /* 6 cast low */ {14, {0}, 0, 40, 4, 0, 128},
    /* 7 hurt */ {2, {10, H}, -1, 32, 0, 352, 0},
    /* 8 dying */ {7, {2, 2, 2, 2, 2, 2, H}, -1, 32, 0, 0, 64},
    /* 9 dead fall */ {7, {2, 2, 2, 2, 2, 2, H}, -1, 32, 0, 0, 64},
    /* 10 cast air */ {14, {0}, 0, 40, 4, 0, 128},
    /* 11 skill dash */ {2, {8, H}, -1, 32, 0, 416, 0},
    /* 12 skill rise */ {2, {15, H}, -1, 48, -4, 80, 96},
    /* 13 ko */ {10, {3, 3, 3, 3, 3, 3, 3, 3, 3, H}, -1, 40, -4, 256, 96},
    /* 14 ko alt */ {1, {H}, -1, 40, -4, 40, 96},
    /* 15 skill a */ {12, {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, H}, -1, 40, 4, 0, 160},
    /* 16 skill b */ {9, {1, 1, 1, 1, 0, 0, 0, 0, 0}, 5, 32, 0, 0, 192},
    /* 17 teleport */ {4, {1, 1, 1, H}, -1, 32, 0, 480, 0},
    /* 18 skill c */ {4, {1, 1, 1, H}, -1, 40, 4, 288, 192},
    /* 19 skill d */ {11, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, H}, -1, 40, 4, 0, 224},
    /* 20 hurt launch */ {2, {16, H}, -1, 32, 0, 416, 32},
    /* 21 hurt stagger */ {2, {10, H}, -1, 32, 0, 480, 32},
    /* 22 hurt back */ {7, {2, 2, 2, 2, 2, 2, H}, -1, 32, 0, 224, 64},
    /* 23 hurt slam */ {1, {H}, -1, 40, -4, 0, 96},
    /* 24 hurt blown */ {7, {8, 2, 2, 2, 2, 2, H}, -1, 32, 0, 416, 416},
    /* 25 knocked */ {7, {2, 2, 2, 2, 2, 2, H}, -1, 32, 0, 224, 64},
    /* 26 down long */ {10, {3, 3, 3, 3, 3, 3, 3, 3, 24, H}, -1, 40, -4, 256, 96},
    /* 27 down short */ {10, {3, 3, 3, 3, 3, 3, 3, 3, 24, H}, -1, 40, -4, 256, 96},
    /* 28 seal */ {11, {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0}, 0, 40, 4, 0, 256},
    /* 29 attack low */ {12, {1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, H}, -1, 40, 4, 0, 288},
    /* 30 attack air */ {14, {0, 1, 2, 3, 1, 0, 0, 0, 0, 1, 2, 3, 3, H}, -1, 40, 4, 0, 320},
    /* 31 skill e */ {14, {0, 1, 2, 3, 1, 0, 0, 0, 0, 1, 2, 3, 6, H}, -1, 40, 4, 0, 352},
    /* 32 guard */ {2, {8, H}, -1, 40, 4, 448, 64},
    /* 33 skill f */ {14, {0, 1, 2, 3, 1, 0, 0, 0, 0, 1, 2, 3, 6, H}, -1, 40, 4, 0, 352},
    /* 34 lightning */ {13, {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 80, H}, -1, 40, 4, 0, 384},
    /* 35 rival */ {2, {1, 1}, 0, 32, 0, 176, 96},
    /* 36 rival */ {13, {2, 1, 1, 1, 4, 4, 4, 4, 4, 10, 8, 8, 8}, 9, 32, 0, 0, 416},
};

struct AnimTable {
    PlayerAnimFrame f[PLAYER_ACTION_ROWS][PLAYER_ANIM_FRAMES];
    uint8_t counts[PLAYER_ACTION_ROWS];
};

constexpr AnimTable BuildAnimTable()
{
    AnimTable t{};
    for (int a = 0; a < PLAYER_ACTION_ROWS; a++) {
        const AnimRow& r = ROWS[a];
        t.counts[a] = r.frames;
        for (int k = 0; k < r.frames; k++) {
            PlayerAnimFrame& f = t.f[a][k];
            f.duration = r.durations[k];
            f.srcX = static_cast<int16_t>(r.srcX + k * r.width);
            f.srcY = r.srcY;
            f.width = r.width;
            f.height = 32;
            bool last = k == r.frames - 1;
            // A held row (-1) gets 0 here just as a row looping to its start does, because
            // IsLastFrame looks for 0; the hold duration is what keeps it from rewinding. Row 16
            // loops to 5, so its frame 8 leads to 5 and frames 5 to 8 repeat.
            f.nextFrame = static_cast<int16_t>(!last ? k + 1 : (r.loopTo < 0 ? 0 : r.loopTo));
            f.offsetX = r.offsetX;
            f.offsetY = 0;
        }
    }
    return t;
}

// Evaluated at compile time, so a row whose frame count exceeds PLAYER_ANIM_FRAMES stops the build
// instead of writing past the table.
constexpr AnimTable ANIM = BuildAnimTable();

// A last frame, for the rules that fire there: the frame that hands over to 0.
bool IsLastFrame(const PlayerAnimFrame& f)
{
    // Rows 3, 16 and 36 loop to a later frame and so have no last frame in this sense; a rule that
    // waits for one would not fire in those poses.
    return f.nextFrame == 0;
}

int CharacterPicture(int p)
{
    return GraphicSlots[p == 0 ? GRAPHIC_CHR_P1 : GRAPHIC_CHR_P2];
}

int AccessorySheet(int p)
{
    return GraphicSlots[p == 0 ? GRAPHIC_ACS_P1 : GRAPHIC_ACS_P2];
}

void DrawPlayer(int p)
{
    const PlayerState& pl = Players[p];
    if (pl.action >= PLAYER_ACTION_ROWS || pl.animFrame >= PLAYER_ANIM_FRAMES) return;
    const PlayerAnimFrame& f = PlayerAnimFrames[pl.action][pl.animFrame];
    const EquipmentSet& e = PlayerEquipment[p];
    // The offset is mirrored with the picture. For x = 100, width 40 and offset 4 the left edge is
    // 84 facing right and 76 facing left.
    int ox = pl.facing == 1 ? -f.offsetX : f.offsetX;
    int turn = pl.facing == 1 ? 1 : 0;
    int dx = pl.x - (f.width >> 1) + ox;
    int dy = pl.y + f.offsetY - f.height + 1;
    // Row tops are rescaled from 32 to 40, so srcY 64 becomes 80, and the picture starts 8 pixels
    // higher to keep the feet on the same row.
    if (e.character == 2) {
        // The third character's sheet has 40-pixel rows and wears no accessory.
        DrawGraphicPart(dx, dy - 8, f.srcX, (f.srcY / 32) * 40, f.width, f.height + 8, GraphicSlots[GRAPHIC_MEL], 1,
                        turn);
    } else {
        DrawGraphicPart(dx, dy, f.srcX, f.srcY, f.width, f.height, CharacterPicture(p), 1, turn);
        if (e.accessory < ACCESSORY_COUNT) {
            const AccessoryPicture& a = AccessoryPictures[e.accessory];
            DrawGraphicPart(dx + a.xOffset, dy + a.yOffset, f.srcX, f.srcY, f.width, f.height, AccessorySheet(p), 1,
                            turn);
        }
    }
    // The costume overlay lies at the same rectangles, for every character.
    if (CostumeOverlayOff[p] == 0)
        DrawGraphicPart(dx, dy, f.srcX, f.srcY, f.width, f.height, GraphicSlots[GRAPHIC_STF], 1, turn);
}

// ActOnInputByte ignores the controls while knockedBack or staggered is set, so clearing them is
// what hands the controls back after a hit.
void ClearReactionFlags(PlayerState& pl)
{
    pl.knockedBack = 0;
    pl.staggered = 0;
    pl.hazardHitLatch = 0;
}

// Called once per animated tick of a down pose: with 60, the first 59 calls just count and the
// 60th gets the player up. The count then returns to 0 for the next fall.
void GetUpAfter(int p, int ticks)
{
    PlayerState& pl = Players[p];
    pl.downTicks++;
    if (pl.downTicks < ticks) return;
    ClearReactionFlags(pl);
    pl.downTicks = 0;
    if (CombatRules) pl.invincibleTicks = PlayTicksPerSecond;
    SetPlayerAction(p, ACT_STAND);
}

// The shot a swing or attack fires on its frame: x +- dx by facing.
void FireAttackShot(int p, int kind, int dx, int dy, int direction) {
    const PlayerState& pl = Players[p];
    SpawnShot(SHOT_ANIM_EMPTY, kind, pl.facing == 0 ? pl.x + dx : pl.x - dx, pl.y + dy, direction,
              SHOT_OWNER_PLAYER, p, 0);
}

void FireSwingShot(int p) {
    const PlayerState& pl = Players[p];
    // The timer is 0 on the tick a timed frame comes up and counts on from there, so frame 9 of
    // the air attack, shown for two ticks, fires on the first alone.
    if (pl.animTimer != 0) return;
    const int sideways = pl.facing == 0 ? DIR_RIGHT : DIR_LEFT;
    switch (pl.action) {
    case ACT_SEAL:
        // The first seven frames of the seal row last one tick, so started from frame 0 the shot
        // leaves on the second animated tick outside battles and on the fifth in one.
        if (BattleActive) {
            if (pl.animFrame == 5) FireAttackShot(p, 22, 18, -21, sideways);
        } else if (pl.animFrame == 2) {
            FireAttackShot(p, 20, 24, -16, sideways);
        }
        break;
    case ACT_ATTACK_LOW:
        if (pl.animFrame == 11) {
            QueueSound(SOUND_SE_PRIZE, 100);
            FireAttackShot(p, 23, 18, -10, sideways);
        }
        break;
    case ACT_ATTACK_AIR:
    case ACT_SKILL_E:
        if (pl.animFrame == 9) {
            QueueSound(SOUND_SE_SKILL, 100);
            FireAttackShot(p, pl.action == ACT_ATTACK_AIR ? 24 : 25, 20, -8, DIR_DOWN);
        }
        break;
    default:
        break;
    }
}

void AnimatePlayer(int p)
{
    PlayerState& pl = Players[p];
    if (pl.action >= PLAYER_ACTION_ROWS || pl.animFrame >= PLAYER_ANIM_FRAMES) {
        SetPlayerAction(p, ACT_STAND);
        return;
    }
    const PlayerAnimFrame* f = &PlayerAnimFrames[pl.action][pl.animFrame];
    // A held frame never advances, however long it is shown.
    if (f->duration != PLAYER_ANIM_HOLD) {
        if (pl.animTimer >= f->duration) {
            pl.animFrame = static_cast<uint8_t>(f->nextFrame);
            pl.animTimer = 0;
        } else {
            pl.animTimer++;
        }
    }
    // Read again because the step above may have changed the frame. The rules below go by the
    // frame now reached, so they act on the tick the last frame comes up, not when it runs out.
    f = &PlayerAnimFrames[pl.action][pl.animFrame];
    bool last = IsLastFrame(*f);
    bool skipBlink = false;

    switch (pl.action) {
    case ACT_CAST:
    case ACT_CAST_LOW:
    case ACT_CAST_AIR:
        if (last) pl.casting = 0;
        break;
    case ACT_HURT:
        // With no lives left the flags stay set, so the controls stay locked, and the blink rule
        // below is skipped to keep the body in sight.
        if (pl.lives <= 0) {
            pl.blinkHidden = 0;
            skipBlink = true;
        } else if (last) {
            ClearReactionFlags(pl);
        }
        break;
    case ACT_HURT_LAUNCH:
    case ACT_HURT_STAGGER:
        if (last) {
            ClearReactionFlags(pl);
            // The last frame is held, so this is set afresh on each tick the pose stays there: the
            // second of invincibility runs from when the player leaves the pose.
            pl.invincibleTicks = PlayTicksPerSecond;
        }
        break;
    case ACT_DOWN_LONG:
        GetUpAfter(p, 60);
        break;
    case ACT_DOWN_SHORT:
        GetUpAfter(p, 30);
        break;
    case ACT_GUARD:
        if (last) {
            pl.knockedBack = 0;
            pl.staggered = 0;
        }
        break;
    case ACT_SEAL:
    case ACT_ATTACK_LOW:
    case ACT_ATTACK_AIR:
    case ACT_SKILL_E:
        FireSwingShot(p);
        if (last) pl.attacking = 0;
        break;
    case ACT_LIGHTNING:
        // Frame 11 lasts 81 ticks; the timer test fires the column on the first of them.
        if (pl.animFrame == 11 && pl.animTimer == 0) FireLightningColumn(p);
        if (last) {
            pl.skillInvulnerable = 0;
            pl.attacking = 0;
        }
        break;
    case ACT_DYING:
        pl.blinkHidden = 0;
        TargetTicksPerSecond = 20;
        break;
    case ACT_KO:
        // The timer has already been stepped above, so 1 on frame 0 is the first tick of the pose,
        // and the row does not come back to frame 0.
        if (pl.animFrame == 0 && pl.animTimer == 1) {
            SetFrameRate(PlayTicksPerSecond);
            pl.blinkHidden = 0;
        }
        // Once every player lies knocked out the game-over count starts; in a
        // battle a fallen player comes back while the round runs.
        if (BattleActive) {
            if (BattleRoundOver) KoAutosavePending = 1;
            else RespawnBattlePlayer(p);
        } else if (AreAllPlayersDown()) {
            KoAutosavePending = 1;
        }
        break;
    default:
        break;
    }

    if (!skipBlink) {
        // Flipping the flag on each tick makes an invincible player flicker; when the
        // invincibility or the lives run out, the other branch shows the player again.
        if (pl.lives > 0 && pl.blinkHidden == 0 && pl.invincibleTicks >= 1) pl.blinkHidden = 1;
        else pl.blinkHidden = 0;
    }
}

// Sight marks the cell block magic would use (outside battles).
void DrawSightMarker(int p)
{
    const PlayerState& pl = Players[p];
    if (BattleActive || !PlayerHasSkill(p, SKILL_SIGHT)) return;
    // Clearing the low five bits snaps to the 32-pixel cell. From x = 100, y = 191 the marker goes
    // to x 128 facing right or 64 facing left, and to y 160 standing or 192 crouching, one row
    // lower.
    const int x = (pl.facing == 0 ? pl.x + 34 : pl.x - 34) & ~31;
    const int y = (pl.crouching ? pl.y + 32 : pl.y - 16) & ~31;
    SetBlendMode(BLEND_ALPHA, 200);
    DrawGraphicPart(x, y, 224, 32, 32, 32, GraphicSlots[GRAPHIC_EFT_01], 1, 0);
    SetBlendMode(BLEND_NONE, 0);
}

// Quick skips the slow start of the casts and the battle attacks.
void ApplyQuickPoses(int p)
{
    PlayerState& pl = Players[p];
    if (!PlayerHasSkill(p, SKILL_QUICK)) return;
    switch (pl.action) {
    case ACT_CAST:
    case ACT_CAST_LOW:
    case ACT_CAST_AIR:
        // From frame 0 a cast gets to frame 8 on its second tick instead of its eighth, and so
        // ends six ticks sooner.
        if (pl.animFrame <= 7) pl.animFrame = 7;
        break;
    case ACT_ATTACK_LOW:
        if (pl.animFrame <= 5) pl.animFrame = 5;
        break;
    case ACT_ATTACK_AIR:
        if (pl.animFrame <= 4) pl.animFrame = 4;
        break;
    default:
        break;
    }
}

}  // namespace

const PlayerAnimFrame (&PlayerAnimFrames)[PLAYER_ACTION_ROWS][PLAYER_ANIM_FRAMES] = ANIM.f;
const uint8_t (&PlayerAnimFrameCounts)[PLAYER_ACTION_ROWS] = ANIM.counts;

void AnimateAndDrawPlayers()
{
    int count = CountPlayersInRun();
    // With four sub-steps per frame this is true at index 3. HandleReplayKeys can lower the number
    // in the middle of a frame, and >= still holds if the index is then past the new last one.
    bool drawingTick = SubStepIndex >= SubStepsPerFrame - 1;
    for (int p = 0; p < count; p++) {
        if (drawingTick && PlayersShown == 1 && Players[p].blinkHidden == 0) DrawPlayer(p);
        // A frozen player is still drawn but not animated. Drawing comes first, so the picture
        // shows the pose before this tick's step.
        if (PlayFrozen != PLAY_RUNNING) continue;
        AnimatePlayer(p);
        if (drawingTick) DrawSightMarker(p);
        ApplyQuickPoses(p);
    }
}

void SwitchCharacter(int player)
{
    if (player < 0 || player > 1) return;
    // A reference, so the choice goes straight into PlayerEquipment. Calls step through 0, 1, 2
    // and back to 0; 0 moves on once the queen item is owned, and 1 returns to 0 while the
    // collection is below 100 percent.
    uint8_t& character = PlayerEquipment[player].character;
    if (character == 0 && IsSpecialItemOwned(SPECIAL_QUEEN)) {
        character = 1;
        QueueSound(SOUND_VO_QUEEN_START, 100);
        QueueSound(SOUND_SE_PAUSE, 100);
        return;
    }
    if (character == 0) return;   // the second character not bought yet
    if (character == 1 && GetCollectionPercent() == 100) {
        character = 2;
        QueueSound(SOUND_VO_BOSS_WARAI, 100);
        return;
    }
    // Back to the heroine; the stage-start voices may have left another file in her slot.
    character = 0;
    ReloadVoiceSlot(SOUND_VO_ZERIN_START, "Data\\Voice\\VO_ZERIN_START01.wav");
    QueueSound(SOUND_VO_ZERIN_START, 100);
    QueueSound(SOUND_SE_PAUSE, 100);
}
