/*
 * Draws the strip at the foot of the screen and the boss gauges from game globals set by hand,
 * then judges the result by pixels read back or by the trail values in HpGaugeShown. A drawing
 * test starts a map stage, overwrites the globals it cares about, draws, and reads a fresh
 * snapshot where it looks at pixels. SubStepIndex must stand on the frame's last sub-step, or
 * DrawHud leaves both the picture and the trail alone.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "enemies/enemy_pool.h"
#include "files/progress_counters.h"
#include "play/pickups.h"
#include "play/run_state.h"
#include "play/status_strip.h"
#include "play_support.h"

namespace {

// Only player 1 has a start mark, though two-player stages are started from it too. The text opens
// with a header line, so "combat 1" can be put in front.
const std::string PLAIN_MAP =
    "name Strip\nmap\n####################\n"
    "#..................#\n#..................#\n#..................#\n#..................#\n"
    "#..................#\n#..................#\n#..................#\n#..................#\n"
    "#..................#\n#..................#\n#..................#\n#1.................#\n"
    "####################\n";

// ReadDrawTargetPixels gets a bare pointer, so the vector must already hold all 640 * 480 pixels.
// The copy does not follow later drawing: read again after each draw.
std::vector<uint32_t> ReadBackBuffer() {
    std::vector<uint32_t> pixels(640 * 480);
    ReadDrawTargetPixels(pixels.data());
    return pixels;
}

// Rows lie one after another, 640 pixels each, with no bounds check. Callers mask the result with
// 0xffffff to keep the top byte out of comparisons.
uint32_t Pixel(const std::vector<uint32_t>& p, int x, int y) { return p[y * 640 + x]; }

// The rim colour of the empty heart mark on the strip picture.
constexpr uint32_t MARK_OUTLINE = 0x969600u | 0xaa;   // (150, 150, 170), the rim of the empty heart

}  // namespace

class StatusStrip : public GameGlobalsTest {};

// The width is hp * 84 / limit rounded down: 99 of 100 gives 83.16, so 83, and 1 of 100 gives 0. A
// limit of zero or below must give 0 without dividing, and INT32_MAX * 84 does not fit in 32 bits.
TEST_F(StatusStrip, HpBarWidthStaysWithinTheBar) {
    struct Case {
        int32_t hp, limit, width;
    };
    const Case cases[] = {
        {0, 100, 0},   {100, 100, 84}, {50, 100, 42},   {1, 100, 0},    {99, 100, 83},
        {40, 0, 0},    {40, -25, 0},   {-5, 100, 0},    {40, 20, 84},   // above the limit: a full bar
        {INT32_MAX, 1, 84}, {INT32_MAX, INT32_MAX, 84},
    };
    for (const Case& c : cases) EXPECT_EQ(HpBarWidth(c.hp, c.limit), c.width) << c.hp << "/" << c.limit;
}

TEST_F(StatusStrip, TrailFollowsTheBarDownOnePixelPerDrawnFrame) {
    StartMapStage("combat 1\n" + PLAIN_MAP);
    EXPECT_EQ(HpGaugeShown[0], HP_GAUGE_WIDTH);
    PlayerHp[0] = PlayerHpLimit[0] / 2;   // bar 42
    // Only the last sub-step of a frame draws, so only it moves the trail.
    SubStepsPerFrame = 4;
    SubStepIndex = 0;
    DrawHud();
    EXPECT_EQ(HpGaugeShown[0], 84);
    SubStepIndex = 3;
    DrawHud();
    EXPECT_EQ(HpGaugeShown[0], 83);
    // Going from 83 to 42 takes 41 draws; the other 19 show that the trail stops at the bar.
    for (int i = 0; i < 60; ++i) DrawHud();
    EXPECT_EQ(HpGaugeShown[0], 42);
    PlayerHp[0] = PlayerHpLimit[0];
    DrawHud();
    EXPECT_EQ(HpGaugeShown[0], 84);   // a heal jumps up at once

    // Player 2's trail follows its own bar.
    StartMapStage("combat 1\n" + PLAIN_MAP, 2);
    PlayerHp[1] = 0;
    DrawHud();
    EXPECT_EQ(HpGaugeShown[0], 84);
    EXPECT_EQ(HpGaugeShown[1], 83);
}

TEST_F(StatusStrip, HeartsAndEmptyMarksStandNinePixelsApart) {
    StartMapStage(PLAIN_MAP);
    ClearDrawTarget();
    Players[0].lives = 0;
    DrawLifeGauges();
    std::vector<uint32_t> p = ReadBackBuffer();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Pixel(p, 63 + 9 * i, 460) & 0xffffff, MARK_OUTLINE) << i;
    EXPECT_EQ(Pixel(p, 63 + 9 * 3, 460) & 0xffffff, 0u);   // three lives at most, three marks

    ClearDrawTarget();
    Players[0].lives = 3;
    DrawLifeGauges();
    p = ReadBackBuffer();
    for (int i = 0; i < 3; ++i) EXPECT_NE(Pixel(p, 63 + 9 * i, 460) & 0xffffff, MARK_OUTLINE) << i;
}

TEST_F(StatusStrip, DrawsOnlyOnTheLastSubStep) {
    StartMapStage(PLAIN_MAP);
    SubStepsPerFrame = 8;
    ClearDrawTarget();
    // The loop ends with SubStepIndex at 7, the last of eight, so the DrawHud call after the first
    // count is the one that draws.
    for (SubStepIndex = 0; SubStepIndex < 7; ++SubStepIndex) DrawHud();
    std::vector<uint32_t> p = ReadBackBuffer();
    int lit = 0;
    for (int y = 440; y < 480; ++y)
        for (int x = 0; x < 640; ++x) lit += (Pixel(p, x, y) & 0xffffff) != 0;
    EXPECT_EQ(lit, 0);
    DrawHud();
    p = ReadBackBuffer();
    for (int y = 440; y < 480; ++y)
        for (int x = 0; x < 640; ++x) lit += (Pixel(p, x, y) & 0xffffff) != 0;
    // The band holds 640 * 40 pixels, so more than half of it must be lit.
    EXPECT_GT(lit, 640 * 20);
}

TEST_F(StatusStrip, FiguresAtTheirLimitsDrawWithoutFault) {
    for (int players : {1, 2}) {
        for (int combat : {0, 1}) {
            StartMapStage((combat ? "combat 1\n" : "") + PLAIN_MAP, players);
            SubStepsPerFrame = 1;
            SubStepIndex = 0;
            PlayerHp[0] = INT32_MAX;
            PlayerHpLimit[0] = 0;   // no division by it
            PlayerHp[1] = 40;
            PlayerHpLimit[1] = -3;
            // A trail beyond the gauge is cut to full width before it steps down, so 1000 must end
            // at 83 after one draw.
            HpGaugeShown[1] = 1000;
            Players[0].lives = -5;
            Players[1].lives = 127;
            Players[0].magic = -128;
            Players[1].magic = 127;
            MedalsCollected = INT32_MAX;
            MedalTotal = 0;
            StageSeconds = SECONDS_MAX;
            QuestFlowActive = 1;
            QuestSeconds = -1;
            DrawHud();
            QuestFlowActive = 0;
            // QuestFlowActive is back at 0 before this jump, so the next stage does not start with
            // it set. Without combat the trail goes unchecked, and DrawHud only has to return.
            if (!combat) continue;
            EXPECT_EQ(HpGaugeShown[0], HP_GAUGE_WIDTH - 1);   // an empty bar: the trail starts down
            if (players == 2) {
                EXPECT_EQ(HpGaugeShown[1], HP_GAUGE_WIDTH - 1);
            }
        }
    }
}

TEST_F(StatusStrip, BossGaugesAreCentredAsAGroup) {
    StartMapStage(PLAIN_MAP);
    SubStepsPerFrame = 1;
    SubStepIndex = 0;
    for (int count : {1, 3, 5}) {
        // -1 marks an empty entry; other values are indices into Enemies.
        for (int i = 0; i < 5; ++i) BossGaugeList[i] = i < count ? i : -1;
        ClearDrawTarget();
        DrawBossGauges();
        std::vector<uint32_t> p = ReadBackBuffer();
        // Gauges stand 128 apart and the group stays centred on the place of a single one: one
        // starts at 272, three at 144, 272 and 400, five run from 16 to 528.
        const int x0 = 272 - 64 * (count - 1);
        for (int i = 0; i < count; ++i) {
            // The backing's right end lies beyond the label.
            EXPECT_NE(Pixel(p, x0 + 128 * i + 90, 430) & 0xffffff, 0u) << count << ":" << i;
            EXPECT_EQ(Pixel(p, x0 + 128 * i - 2, 430) & 0xffffff, 0u) << count << ":" << i;
        }
    }
    for (int32_t& g : BossGaugeList) g = -1;
    ClearDrawTarget();
    DrawBossGauges();
    std::vector<uint32_t> p = ReadBackBuffer();
    EXPECT_EQ(Pixel(p, 272 + 90, 430) & 0xffffff, 0u);
}

TEST_F(StatusStrip, BossHpTurnsGoldAtHalfAndRedAtAQuarter) {
    StartMapStage(PLAIN_MAP);
    SubStepsPerFrame = 1;
    SubStepIndex = 0;
    int kind = -1;
    // From 8 HP up the six test values all differ: 8 gives 8, 5, 4, 3, 2 and 0. With 4, half and a
    // quarter plus one would both be 2.
    for (int k = 0; k < ENEMY_KIND_COUNT && kind < 0; ++k)
        if (EnemyKinds[k].Hp >= 8) kind = k;
    ASSERT_GE(kind, 0);
    const int full = EnemyKinds[kind].Hp;
    // Body colours of the three small digit styles on the placeholder sheet.
    const uint32_t white = 0xf8f8f8, gold = 0xffdc60, red = 0xff7868;
    struct Case {
        int hp;
        uint32_t colour;
    };
    const Case cases[] = {{full, white}, {full / 2 + 1, white}, {full / 2, gold},
                          {full / 4 + 1, gold}, {full / 4, red}, {0, red}};
    for (int32_t& g : BossGaugeList) g = -1;
    BossGaugeList[0] = 0;
    for (const Case& c : cases) {
        Enemies[0] = EnemySlot{};
        Enemies[0].Active = 1;
        Enemies[0].Kind = kind;
        Enemies[0].Hp = c.hp;
        ClearDrawTarget();
        DrawBossGauges();
        std::vector<uint32_t> p = ReadBackBuffer();
        int counts[3] = {};
        for (int y = 417; y < 433; ++y)
            for (int x = 272 + 40; x < 272 + 100; ++x) {
                const uint32_t v = Pixel(p, x, y) & 0xffffff;
                counts[0] += v == white;
                counts[1] += v == gold;
                counts[2] += v == red;
            }
        const int want = c.colour == white ? 0 : c.colour == gold ? 1 : 2;
        // Exactly one of the three colours may appear in the window over the digits, and 0 HP must
        // still show a red figure.
        for (int s = 0; s < 3; ++s) EXPECT_EQ(counts[s] > 0, s == want) << c.hp << " of " << full;
    }
    Enemies[0] = EnemySlot{};
    for (int32_t& g : BossGaugeList) g = -1;
}
