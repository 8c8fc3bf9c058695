// The status strip below the field (hearts or HP bars, magic, medals, time,
// the equipped skills) and the boss life gauges over the field's lower edge.
#pragma once
#include <cstdint>

constexpr int HP_GAUGE_WIDTH = 84;

// The drawn width of each player's HP bar: it follows the real width down by
// 1 px per drawn frame and jumps up at once.
extern int32_t HpGaugeShown[2];

// The strip; draws only on the last sub-step of a frame.
void DrawHud();
void DrawLifeGauges();
void DrawMagicCounters();
void DrawMedalCounter();
void DrawTimeCounter();
// The life gauges of up to five bosses; draws on every sub-step.
void DrawBossGauges();

// The HP bar's width in pixels (0..84) for an HP value and its limit.
int32_t HpBarWidth(int32_t hp, int32_t limit);
