#include "play/effects.h"

EffectSlot Effects[EFFECT_SLOTS];
int32_t EffectCount = 0;
int32_t SharedLoopFrame = 0;
int32_t SharedLoopTimer = 0;
BackdropSprite BackdropSprites[BACKDROP_SPRITE_SLOTS];
int32_t BackdropSpriteCount = 0;
