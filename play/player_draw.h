// Player animation: the constant frame table, advancing it every tick with
// the rules tied to frames, and drawing the players on the drawing tick.
#pragma once
#include <cstdint>

#include "play/player.h"

struct PlayerAnimFrame {
    int16_t duration;    // shown duration + 1 ticks; 255 holds
    int16_t srcX, srcY, width, height;   // rectangle in the character sheet
    int16_t nextFrame;   // 0 on the last frame of a row that ends or loops to its start
    int16_t offsetX, offsetY;            // offsetX is mirrored for a player facing left
};

constexpr int PLAYER_ANIM_FRAMES = 15;
constexpr int PLAYER_ANIM_HOLD = 255;

// Indexed by PlayerAction and animFrame. The character sheets are laid out
// at these rectangles (656 x 448 pixels; the third character's sheet uses
// 40-pixel rows).
extern const PlayerAnimFrame (&PlayerAnimFrames)[PLAYER_ACTION_ROWS][PLAYER_ANIM_FRAMES];
// Frames used in each row.
extern const uint8_t (&PlayerAnimFrameCounts)[PLAYER_ACTION_ROWS];

constexpr int CHARACTER_SHEET_WIDTH = 656;
constexpr int CHARACTER_SHEET_HEIGHT = 448;

void AnimateAndDrawPlayers();
// The player-setup overlay's character key: heroine -> second character (when
// bought) -> third character (with the whole collection) -> heroine. The caller
// reloads the character pictures.
void SwitchCharacter(int player);
