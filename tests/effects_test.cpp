#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "game_reset.h"
#include "platform/kit.h"
#include "platform/testing.h"
#include "play/effects.h"
#include "play/stage_flow.h"
#include "shell/frame_loop.h"
#include "shell/graphics.h"

namespace {

class EffectsTest : public ::testing::Test {
 protected:
    void SetUp() override {
        ResetGameGlobals();
        ResetEffectsForStage();
        PlayFrozen = PLAY_RUNNING;
        // A sub-step that is not the frame's last: simulation only, no drawing.
        SubStepsPerFrame = 2;
        SubStepIndex = 0;
    }
    void TearDown() override {
        SubStepsPerFrame = 1;
        SubStepIndex = 0;
    }
    static int ActiveSlots() {
        int n = 0;
        for (const EffectSlot& e : Effects) n += e.active;
        return n;
    }
    static void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) UpdateEffects();
    }
};

}  // namespace

TEST_F(EffectsTest, SpawnsIntoLowestFreeSlotsAndAFullPoolPlacesNothing) {
    SpawnEffects(0, 1, 10, 20, 5);
    Effects[1].active = 0;
    Effects[3].active = 0;
    EffectCount = 3;
    SpawnEffects(15, 13, 100, 200, 3);
    EXPECT_EQ(Effects[1].animation, 15);
    EXPECT_EQ(Effects[3].animation, 15);
    EXPECT_EQ(Effects[5].animation, 15);
    EXPECT_EQ(Effects[5].x, 100);
    EXPECT_EQ(Effects[5].life, 40);
    EXPECT_EQ(Effects[5].alpha, 255);
    EXPECT_EQ(EffectCount, 6);

    SpawnEffects(0, 1, 0, 0, EFFECT_SLOTS);   // more than fit: as many as fit
    EXPECT_EQ(EffectCount, EFFECT_SLOTS);
    EXPECT_EQ(ActiveSlots(), EFFECT_SLOTS);
    SpawnEffects(0, 1, 0, 0, 3);
    EXPECT_EQ(EffectCount, EFFECT_SLOTS);

    // An animation or type outside the tables places nothing.
    RemoveAllEffects();
    SpawnEffects(EFFECT_ANIMATIONS, 1, 0, 0, 1);
    SpawnEffects(0, EFFECT_TYPE_COUNT, 0, 0, 1);
    SpawnEffects(-1, -1, 0, 0, 1);
    EXPECT_EQ(EffectCount, 0);
    EXPECT_EQ(ActiveSlots(), 0);
}

TEST_F(EffectsTest, AnimatesByItsFrameTableAndEndsWithItsAnimationOrItsLife) {
    // The block burst: 11 frames of 64 x 64, each shown once, then it is freed.
    SpawnEffects(0, 1, 50, 50, 1);
    for (int t = 0; t < 11; ++t) {
        ASSERT_EQ(Effects[0].frame, t);
        ASSERT_EQ(Effects[0].active, 1) << t;
        const AnimFrame& f = EffectAnimFrames[0][t];
        EXPECT_EQ(f.width, 64);
        EXPECT_EQ(f.graphicSlot, GRAPHIC_EFT_02);
        Tick();
    }
    EXPECT_EQ(Effects[0].active, 0);
    EXPECT_EQ(EffectCount, 0);

    // The appearing ring loops; its type's 40 ticks of life end it.
    SpawnEffects(15, 13, 50, 50, 1);
    Tick(39);
    EXPECT_EQ(Effects[0].active, 1);
    Tick();
    EXPECT_EQ(Effects[0].active, 0);
    EXPECT_EQ(EffectCount, 0);

    // A combo popup: one 40 x 16 frame shown 21 ticks.
    SpawnComboEffect(0, 0, 25);
    EXPECT_EQ(Effects[0].animation, 61);
    EXPECT_EQ(EffectAnimFrames[61][0].width, 40);
    Tick(20);
    EXPECT_EQ(Effects[0].active, 1);
    Tick();
    EXPECT_EQ(Effects[0].active, 0);
}

TEST_F(EffectsTest, ComboPopupsOnlyForMultiplesOfFiveUpToForty) {
    for (int combo = -5; combo <= 50; ++combo) {
        RemoveAllEffects();
        SpawnComboEffect(0, 0, combo);
        const bool shows = combo >= 5 && combo <= 40 && combo % 5 == 0;
        ASSERT_EQ(EffectCount, shows ? 1 : 0) << combo;
        if (shows) {
            EXPECT_EQ(Effects[0].animation, 56 + combo / 5);
            EXPECT_EQ(Effects[0].type, 33);
        }
    }
}

TEST_F(EffectsTest, AStaggeredBatchShowsItsKthEffectKStepsLater) {
    SpawnEffects(16, 14, 0, 0, 4);   // type 14: staggered by 2
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Effects[k].startDelay, 2 * k);
    // Scattered batches draw their places from the effects' own generator, so a
    // replay shows them the same whatever the game's random numbers did.
    ResetEffectsForStage();
    SeedRandom(1);
    SpawnEffects(2, 3, 100, 100, 6);
    std::vector<int> first;
    for (int k = 0; k < 6; ++k) {
        EXPECT_LE(std::abs(Effects[k].x - 100), 24);
        EXPECT_EQ(Effects[k].vx, 0);
        EXPECT_EQ(Effects[k].startDelay, k);
        first.push_back(Effects[k].x * 1000 + Effects[k].y);
    }
    ResetEffectsForStage();
    SeedRandom(99);
    SpawnEffects(2, 3, 100, 100, 6);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(Effects[k].x * 1000 + Effects[k].y, first[k]);

    // A delayed effect neither moves nor animates until its delay has run out.
    ResetEffectsForStage();
    SpawnEffects(16, 14, 0, 0, 2);
    Tick(2);
    EXPECT_EQ(Effects[1].frame, 0);
    EXPECT_EQ(Effects[1].frameTimer, 0);
    EXPECT_EQ(Effects[0].frameTimer, 2);
    Tick();
    EXPECT_EQ(Effects[1].frameTimer, 1);
}

TEST_F(EffectsTest, MotionsMoveByTheirRules) {
    // Gravity: rises at 3 pixels a tick, slowing by 1 every third tick.
    SpawnEffects(60, 33, 0, 100, 1);
    std::vector<int> ys;
    for (int t = 0; t < 7; ++t) {
        Tick();
        ys.push_back(Effects[0].y);
    }
    EXPECT_EQ(ys, (std::vector<int>{97, 94, 91, 89, 87, 85, 84}));

    // Friction: the speeds shrink by a quarter but never reach 0.
    ResetEffectsForStage();
    SpawnEffects(0, 35, 0, 0, 1);
    Effects[0].vx = 30;
    Effects[0].vy = -30;
    Tick();
    EXPECT_EQ(Effects[0].vx, 7);
    EXPECT_EQ(Effects[0].vy, -8);
    Tick(3);
    EXPECT_EQ(Effects[0].vx, 1);
    EXPECT_EQ(Effects[0].vy, -1);

    // Growth: 10 pixels a side per tick while it fades by 45; the fade stops at 0.
    ResetEffectsForStage();
    SpawnEffects(39, 39, 0, 0, 1);
    Tick();
    EXPECT_EQ(Effects[0].scale, 10);
    EXPECT_EQ(Effects[0].alpha, 210);
    Tick(6);
    EXPECT_EQ(Effects[0].alpha, 0);
    EXPECT_EQ(Effects[0].active, 1);

    // A trail slows by 2 a tick and leaves a sparkle on every even life count.
    ResetEffectsForStage();
    SpawnEffects(20, 20, 0, 0, 1);
    Effects[0].vx = 5;
    Effects[0].vy = -5;
    Tick();   // life 255: odd, no sparkle
    EXPECT_EQ(EffectCount, 1);
    EXPECT_EQ(Effects[0].vx, 3);
    EXPECT_EQ(Effects[0].vy, -3);
    Tick();   // life 254
    EXPECT_EQ(EffectCount, 2);
    EXPECT_EQ(Effects[1].animation, 22);
    EXPECT_EQ(Effects[1].x, 8 + 16);
    Tick();
    EXPECT_EQ(Effects[0].vx, 0);
    EXPECT_EQ(Effects[0].vy, 0);
}

TEST_F(EffectsTest, EffectsRunDuringTheIntroAndStandStillWhilePlayIsStopped) {
    SpawnEffects(0, 1, 0, 0, 1);
    SpawnEffects(16, 14, 0, 0, 2);   // the second is delayed
    PlayFrozen = PLAY_STOPPED;
    Tick(5);
    EXPECT_EQ(Effects[0].frame, 0);
    EXPECT_EQ(Effects[0].life, 16);
    EXPECT_EQ(Effects[2].startDelay, 2);
    PlayFrozen = PLAY_INTRO;
    Tick(3);
    EXPECT_EQ(Effects[0].frame, 3);
    EXPECT_EQ(Effects[2].startDelay, 0);
}

TEST_F(EffectsTest, SharedLoopAndBackdropSprites) {
    // The shared loop: its first frame shows 2 ticks, the others 1, round to the start.
    PlayFrozen = PLAY_STOPPED;   // it runs frozen or not
    std::vector<int> frames;
    for (int t = 0; t < 12; ++t) {
        frames.push_back(SharedLoopFrame);
        TickSharedLoopAnim();
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));

    // Backdrops: four frames of 3 ticks each, advancing only while play runs.
    SpawnBackdropSprite(22, 64, 96, 32);
    SpawnBackdropSprite(23, 0, 0, 32);   // no such kind
    EXPECT_EQ(BackdropSpriteCount, 1);
    EXPECT_EQ(BackdropAnimFrames[22][1].srcX, 32);
    EXPECT_EQ(BackdropAnimFrames[22][1].srcY, 96);
    EXPECT_EQ(BackdropAnimFrames[0][3].srcX, 128 + 96);
    UpdateBackdropSprites();
    EXPECT_EQ(BackdropSprites[0].frameTimer, 0);
    PlayFrozen = PLAY_RUNNING;
    for (int t = 0; t < 12; ++t) UpdateBackdropSprites();
    EXPECT_EQ(BackdropSprites[0].frame, 0);   // looped round once
    UpdateBackdropSprites();
    UpdateBackdropSprites();
    UpdateBackdropSprites();
    EXPECT_EQ(BackdropSprites[0].frame, 1);

    for (int i = 0; i < BACKDROP_SPRITE_SLOTS + 5; ++i) SpawnBackdropSprite(0, 0, 0, 8);
    EXPECT_EQ(BackdropSpriteCount, BACKDROP_SPRITE_SLOTS);
}

class EffectsDrawing : public GameGlobalsTest {};

// Draws land on the frame's last sub-step only; every sub-step advances.
TEST_F(EffectsDrawing, DrawnOnTheLastSubStepOnlyAndBackdropsByOpacity) {
    UseHeadlessPlatform(true);
    ASSERT_EQ(InitKit(), 0);
    const int sheet = CreateEmptyGraphic(640, 704);
    SetDrawTarget(sheet);
    DrawRectangle(0, 0, 640, 704, MakeColorValue(255, 255, 255), 1);
    SetDrawTarget(DRAW_TARGET_BACK);
    ClearDrawTarget();
    const int savedEft = GraphicSlots[GRAPHIC_EFT_02];
    const int savedEnv = GraphicSlots[GRAPHIC_ENV];
    GraphicSlots[GRAPHIC_EFT_02] = sheet;
    GraphicSlots[GRAPHIC_ENV] = sheet;
    std::vector<uint32_t> pixels(640 * 480);
    auto pixel = [&](int x, int y) {
        ReadDrawTargetPixels(pixels.data());
        return pixels[y * 640 + x];
    };

    ResetEffectsForStage();
    PlayFrozen = PLAY_RUNNING;
    SubStepsPerFrame = 3;
    SpawnEffects(0, 0, 100, 100, 1);   // opaque, 64 x 64 centred on (100, 100)
    for (SubStepIndex = 0; SubStepIndex < 2; ++SubStepIndex) UpdateEffects();
    EXPECT_EQ(pixel(100, 100), 0u);
    EXPECT_EQ(Effects[0].frame, 2);
    UpdateEffects();
    EXPECT_EQ(pixel(100, 100), 0xFFFFFFu);
    EXPECT_EQ(pixel(67, 100), 0u);
    EXPECT_EQ(pixel(68, 100), 0xFFFFFFu);

    SpawnBackdropSprite(0, 320, 32, 32);
    SpawnBackdropSprite(0, 400, 32, 4);
    UpdateBackdropSprites();
    EXPECT_EQ(pixel(330, 40), 0xFFFFFFu);
    const uint32_t faint = pixel(410, 40);
    EXPECT_GT(faint & 0xFF, 20u);   // alpha 31 of 255
    EXPECT_LT(faint & 0xFF, 40u);

    SubStepsPerFrame = 1;
    SubStepIndex = 0;
    ResetEffectsForStage();
    GraphicSlots[GRAPHIC_EFT_02] = savedEft;
    GraphicSlots[GRAPHIC_ENV] = savedEnv;
    DeleteGraphic(sheet);
    EndKit();
}

// Every frame of the tables lies inside its picture in the generated data folder.
TEST_F(EffectsDrawing, EveryFrameLiesInsideItsPicture) {
    UseHeadlessPlatform(true);
    ASSERT_EQ(InitKit(), 0);
    int width[GRAPHIC_SLOT_COUNT] = {}, height[GRAPHIC_SLOT_COUNT] = {};
    auto inside = [&](const AnimFrame& f) {
        const int s = f.graphicSlot;
        if (s < 0 || s >= GRAPHIC_LOADED_SLOT_COUNT) return false;
        if (width[s] == 0) {
            const int handle = LoadGraphicFile(GraphicSlotStartFile(s));
            EXPECT_GT(handle, 0) << GraphicSlotStartFile(s);
            GetGraphicSize(handle, &width[s], &height[s]);
            DeleteGraphic(handle);
        }
        return f.srcX >= 0 && f.srcY >= 0 && f.srcX + f.width <= width[s] && f.srcY + f.height <= height[s];
    };
    for (int a = 0; a < EFFECT_ANIMATIONS; ++a)
        for (int f = 0; f < EFFECT_ANIM_FRAMES; ++f)
            EXPECT_TRUE(inside(EffectAnimFrames[a][f])) << "animation " << a << " frame " << f;
    for (int k = 0; k < BACKDROP_KINDS; ++k)
        for (int f = 0; f < BACKDROP_ANIM_FRAMES; ++f)
            EXPECT_TRUE(inside(BackdropAnimFrames[k][f])) << "backdrop " << k << " frame " << f;
    for (const AnimFrame& f : SharedLoopFrames) EXPECT_TRUE(inside(f));
    EndKit();
}
