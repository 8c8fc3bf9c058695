// The status strip and the boss gauges. Both only draw; the one value they
// keep, the HP bar's trail, follows the drawn frames.
#include "play/status_strip.h"

#include <cstdint>

#include "modes/survival.h"
#include "enemies/enemy_pool.h"
#include "files/progress_counters.h"
#include "platform/kit.h"
#include "play/damage.h"
#include "play/field.h"
#include "play/pickups.h"
#include "play/player.h"
#include "play/run_state.h"
#include "play/skills.h"
#include "progress/saved_state.h"
#include "shell/drawing.h"
#include "shell/frame_loop.h"
#include "modes/endless.h"
#include "shell/graphics.h"

int32_t HpGaugeShown[2] = {HP_GAUGE_WIDTH, HP_GAUGE_WIDTH};

namespace {

constexpr int STRIP_Y = 440;
constexpr int BOSS_GAUGES = 5;

bool TwoPlayers() { return PlayerCount == 2; }

// A rectangle of a graphic slot, with transparency; nothing when it is empty.
void DrawPart(int slot, int x, int y, int srcX, int srcY, int w, int h, int transparent = 1) {
    if (w <= 0 || h <= 0) return;
    DrawGraphicPart(x, y, srcX, srcY, w, h, GraphicSlots[slot], transparent, 0);
}

void DrawCentredNumber(int64_t value, int x, int y, int style) {
    DrawNumber(value, x, y, style, ALIGN_CENTRE, 0);
}

void DrawStripPanels() {
    if (TwoPlayers()) {
        DrawPart(GRAPHIC_ITF_01, 0, STRIP_Y, 0, 0, 640, 40);
        return;
    }
    DrawPart(GRAPHIC_ITF_01, 0, STRIP_Y, 0, 0, 240, 40);
    DrawPart(GRAPHIC_ITF_01, 240, 448, 360, 88, 8, 32);
    DrawPart(GRAPHIC_ITF_01, 456, 448, 360, 88, 8, 32);
    // The skill slots' frames with the equipped skills' icons; a byte that
    // names no skill shows an empty frame.
    for (int k = 0; k < 4; ++k) {
        const int x = 252 + 56 * k;
        DrawPart(GRAPHIC_ITF_01, x - 12, 448, 504, 40, 56, 32);
        const int skill = PlayerEquipment[0].skills[k];
        if (IsSkillId(skill)) DrawPart(GRAPHIC_ITF_I, x, 448, 64, 32 * skill, 32, 32);
    }
    DrawPart(GRAPHIC_ITF_01, 464, STRIP_Y, 232, 0, 176, 40);
}

void DrawHearts(int player, int x0) {
    const int maxLife = GetMaxLife(player);
    for (int i = 0; i < maxLife; ++i) {
        const int x = x0 + 9 * i;
        if (i < Players[player].lives) DrawPart(GRAPHIC_ITEM, x - 12, 448, 32, 0, 32, 32);
        else DrawPart(GRAPHIC_ITF_01, x, 459, 256, 40, 8, 8);
    }
}

// Draws the trail at its shown width and the bar at the real width, then
// lets the trail follow: down 1 px a drawn frame, up at once.
void DrawHpBar(int player) {
    const int w = HpBarWidth(PlayerHp[player], PlayerHpLimit[player]);
    int32_t& shown = HpGaugeShown[player];
    if (shown < 0) shown = 0;
    if (shown > HP_GAUGE_WIDTH) shown = HP_GAUGE_WIDTH;
    if (player == 0) {
        DrawPart(GRAPHIC_ITF_01, 52, 453, 336, 64, shown, 24);
        DrawPart(GRAPHIC_ITF_01, 52, 453, 336, 40, w, 24);
    } else {
        // Player 2's bar is anchored at the right and cut from the picture's right end.
        DrawPart(GRAPHIC_ITF_01, 624 - shown, 453, 420 - shown, 64, shown, 24);
        DrawPart(GRAPHIC_ITF_01, 624 - w, 453, 420 - w, 40, w, 24);
    }
    shown = shown > w ? shown - 1 : w;
    DrawCentredNumber(PlayerHp[player], player == 0 ? 92 : 580, 456, NUMBER_SMALL_A);
}

}  // namespace

int32_t HpBarWidth(int32_t hp, int32_t limit) {
    // A limit of 0 or less (skills can push the most lives below zero) shows an empty bar.
    if (hp <= 0 || limit <= 0) return 0;
    const int64_t w = (static_cast<int64_t>(hp) * 100 / limit) * HP_GAUGE_WIDTH / 100;
    return w > HP_GAUGE_WIDTH ? HP_GAUGE_WIDTH : static_cast<int32_t>(w);
}

void DrawLifeGauges() {
    if (!BattleActive && !CombatRules) {
        DrawHearts(0, 63);
        if (TwoPlayers()) DrawHearts(1, 551);
        return;
    }
    DrawHpBar(0);
    if (TwoPlayers()) DrawHpBar(1);
}

void DrawMagicCounters() {
    DrawCentredNumber(Players[0].magic, 205, 456, NUMBER_SMALL_A);
    if (TwoPlayers() || BattleActive) DrawCentredNumber(Players[1].magic, 461, 456, NUMBER_SMALL_A);
}

void DrawMedalCounter() {
    // A battle under the medal rule shows the battle's own medal counts instead.
    if (BattleActive && BattleRule == BATTLE_RULE_MEDAL) return;
    const bool allTaken = MedalsCollected >= MedalTotal;
    const int style = allTaken ? NUMBER_SMALL_A : NUMBER_SMALL_B;
    const int x = TwoPlayers() ? 260 : 492;
    DrawCentredNumber(MedalsCollected, x, 454, style);
    DrawPart(GRAPHIC_ITF_01, x + 16, 454, 160, allTaken ? 40 : 56, 16, 16);
    DrawCentredNumber(MedalTotal, x + 32, 454, style);
}

void DrawScorePlate() {
    DrawPart(GRAPHIC_ITF_01, TwoPlayers() ? 232 : 472, 448, 560, 40, 80, 32, 0);
}

void DrawSurvivalScore() {
    DrawScorePlate();
    DrawCentredNumber(SurvivalScore, TwoPlayers() ? 276 : 508, 454, NUMBER_SMALL_A);
}

// Two players compete by lasting longer: their plate shows no points.
void DrawEndlessScore() {
    DrawScorePlate();
    if (!TwoPlayers()) DrawCentredNumber(EndlessScore, 508, 454, NUMBER_SMALL_A);
}

void DrawTimeCounter() {
    DrawCentredNumber(QuestFlowActive ? QuestSeconds : StageSeconds, TwoPlayers() ? 356 : 588, 454,
                      NUMBER_SMALL_A);
}

void DrawHud() {
    if (!IsDrawingTick()) return;
    DrawStripPanels();
    DrawLifeGauges();
    DrawMagicCounters();
    if (SurvivalActive) DrawSurvivalScore();
    else if (EndlessActive) DrawEndlessScore();
    else DrawMedalCounter();
    DrawTimeCounter();
}

void DrawBossGauges() {
    if (SurvivalActive) return;
    int count = 0;
    for (int32_t slot : BossGaugeList) count += slot != -1 ? 1 : 0;
    if (count == 0) return;
    const int x0 = 272 - 64 * (count - 1);
    for (int i = 0; i < count && i < BOSS_GAUGES; ++i) {
        const int slot = BossGaugeList[i];
        if (slot < 0 || slot >= ENEMY_SLOTS) continue;
        const EnemySlot& e = Enemies[slot];
        const int64_t full = (e.Kind >= 0 && e.Kind < ENEMY_KIND_COUNT) ? EnemyKinds[e.Kind].Hp : 0;
        const int x = x0 + 128 * i;
        SetBlendMode(BLEND_ALPHA, 200);
        DrawPart(GRAPHIC_ITF_02, x, 416, 480, 392, 96, 24);
        SetBlendMode(BLEND_NONE, 0);
        DrawPart(GRAPHIC_ITF_02, x + 7, 412, 480, 416, 40, 24);
        // "At most a quarter" and "at most half" of the kind's full HP, in whole numbers.
        const int64_t hp = e.Hp;
        const int style = hp * 4 <= full ? NUMBER_SMALL_C : hp * 2 <= full ? NUMBER_SMALL_B : NUMBER_SMALL_A;
        DrawCentredNumber(hp, x + 68, 417, style);
    }
}
