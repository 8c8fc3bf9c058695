// The endless select (which variants are open, the cursor over one and two
// players' lists, the item summary, the decide and the main menu's way in) and
// the endless result screen (its figures, its steps, the banking and the menu).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "front_support.h"
#include "frontend/endless_result.h"
#include "frontend/endless_select.h"
#include "frontend/game_settings.h"
#include "frontend/main_menu.h"
#include "frontend/menu_frame.h"
#include "frontend/stage_result.h"
#include "modes/endless.h"
#include "play/field.h"
#include "play/pickups.h"
#include "play/run_state.h"
#include "play/stage_loaders.h"
#include "program_folder.h"
#include "progress/endless_result.h"
#include "progress/saved_state.h"
#include "shell/drawing.h"
#include "shell/graphics.h"
#include "shell/screen_wipe.h"

namespace {

// Fixture for the select screen. A test starts with one player, normal mode and no best scores, so
// variant 0 is the one open tower until a test stores a best or changes the variant by hand.
class EndlessSelectTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetFrontEndState();
        std::memset(EndlessBestScores, 0, sizeof EndlessBestScores);
        PlayerCount = 1;
        NightmareMode = 0;
        GameType = GAME_ENDLESS;
        EndlessActive = 1;
        // Comes after the player count and the cleared bests, so the screen is entered with the
        // values set above. Entering puts the cursor on variant 0 and builds that variant's item
        // pattern, which the tests below rely on.
        EnterEndlessSelect();
        ScreenMode = SCREEN_ENDLESS_SELECT;
    }
    void TearDown() override {
        ClearInjectedInput();
        ScreenMode = SCREEN_NOTHING;
        GameSettingsOpen = PlayerSetupOpen = 0;
        PlayerCount = 1;
        std::remove(TestProgramPath("QX_SaveData.sav").c_str());
    }

    // Draws the select screen off screen and returns its pixels, row by row at 640 to a row. The
    // scroll offsets are zeroed first so that the moving background lies in the same place in
    // pictures that are compared.
    static std::vector<uint32_t> Picture() {
        SetDrawTarget(DRAW_TARGET_BACK);
        ClearDrawTarget();
        ScrollOffsetX = ScrollOffsetY = 0;
        DrawEndlessSelect();
        return DrawTargetPixels();
    }
};

// The indices of a best are players less one, nightmare, then variant. The shared towers run on
// through that table as one list: with four slots to a mode, variant 5 looks at entry 4, which is
// [0][1][0], and variant 7 finds its 1200 at [1][0][2], entry 10, which is entry 6 plus four for
// nightmare.
TEST_F(EndlessSelectTest, EachVariantOpensWithTwelveHundredPointsOnTheOneBefore) {
    struct Case {
        int variant, players;
        int table, mode, slot, score;   // one best score set
        bool open;
    } cases[] = {
        {0, 1, 0, 0, 0, 0, true},
        {1, 1, 0, 0, 0, 1199, false},
        {1, 1, 0, 0, 0, 1200, true},
        {1, 1, 0, 1, 0, 1200, true},     // the nightmare best counts too
        {1, 1, 0, 1, 0, 1199, false},
        {1, 1, 1, 0, 0, 5000, false},    // two players' bests open nothing for one
        {2, 1, 0, 0, 0, 5000, false},    // only the variant just before
        {3, 1, 0, 0, 2, 1200, true},
        {2, 1, 0, 0, 1, -1, true},       // compared unsigned: a negative best is a large one
        {4, 2, 0, 0, 3, 1200, true},     // the shared towers read the flat list of bests
        {4, 2, 0, 1, 3, 1200, true},
        {5, 2, 0, 1, 0, 1200, true},
        {7, 2, 1, 0, 2, 1200, true},
        {7, 2, 0, 0, 2, 1200, false},
        {3, 2, 0, 0, 2, 1200, true},     // two players' first towers: the one-player bests
    };
    for (const Case& c : cases) {
        // Wiped for each case, so the single score set next is the only thing that can open the
        // variant.
        std::memset(EndlessBestScores, 0, sizeof EndlessBestScores);
        EndlessBestScores[c.table][c.mode][c.slot] = c.score;
        EndlessVariant = static_cast<uint8_t>(c.variant);
        PlayerCount = static_cast<uint8_t>(c.players);
        EXPECT_EQ(IsEndlessVariantUnlocked(), c.open) << "variant " << c.variant << " best [" << c.table << "]["
                                                      << c.mode << "][" << c.slot << "] = " << c.score;
    }
}

// From variant 0 the keys up, up, down, down, down give 3, 2, 3, 0, 1 for one player and 7, 6, 7,
// 0, 1 for two, so both ends of the list are crossed.
TEST_F(EndlessSelectTest, TheCursorWrapsOverFourVariantsForOnePlayerAndEightForTwo) {
    for (int players = 1; players <= 2; ++players) {
        PlayerCount = static_cast<uint8_t>(players);
        // Entering again brings the cursor back to variant 0; the one-player pass leaves it on 1,
        // and the expected list counts from 0.
        EnterEndlessSelect();
        std::vector<int> seen;
        for (int key : {KEY_P1_UP, KEY_P1_UP, KEY_P1_DOWN, KEY_P1_DOWN, KEY_P1_DOWN}) {
            ClearPlayedSounds();
            TapKey(key);
            EXPECT_EQ(PlayedSoundSlots(), std::vector<int>{SOUND_SE_SELECT2});
            seen.push_back(EndlessVariant);
        }
        const int last = players == 1 ? 3 : 7;
        EXPECT_EQ(seen, (std::vector<int>{last, last - 1, last, 0, 1})) << players << " players";
    }
}

TEST_F(EndlessSelectTest, StandardShowsTheItemsOfAHundredRows) {
    // The summary counts the pattern each step builds: a standard pattern has
    // 41 medals, 2 hearts, 4 blue orbs, 1 purple orb and 2 sand in 50 rows.
    int n[PICKUP_KIND_COUNT] = {};
    // The pattern counted here was built by entering the screen in SetUp. It covers 50 rows, hence
    // the doubling for a hundred.
    for (int32_t kind : EndlessItemPattern) ++n[kind];
    EXPECT_EQ(2 * n[PICKUP_MEDAL], 82);
    EXPECT_EQ(2 * n[PICKUP_HEART], 4);
    EXPECT_EQ(2 * n[PICKUP_BLUE_ORB], 8);
    EXPECT_EQ(2 * n[PICKUP_PURPLE_ORB], 2);
    EXPECT_EQ(2 * n[PICKUP_SAND], 4);
    // One step down moves to variant 1. The sand count going from 2 to 6 shows that the cursor
    // move itself rebuilds the pattern, with no decide needed.
    TapKey(KEY_P1_DOWN);
    std::memset(n, 0, sizeof n);
    for (int32_t kind : EndlessItemPattern) ++n[kind];
    EXPECT_EQ(n[PICKUP_SAND], 6);   // high speed's pattern
}

// Compares pixels of the drawn screen with reference pictures made from the same drawing calls.
// Colours are masked to their low 24 bits where pixels are counted, so a difference in the top
// byte alone does not matter there.
TEST_F(EndlessSelectTest, AnOpenVariantShowsItsPictureALockedOneItsRuleAndOverlaysHideBoth) {
    const std::vector<uint32_t> open = Picture();
    ClearDrawTarget();
    DrawGraphicPart(56, 64, 0, 0, 256, 192, GraphicSlots[GRAPHIC_EDL], 0, 0);
    const std::vector<uint32_t> picture = DrawTargetPixels();
    int same = 0;
    for (int y = 64; y < 256; ++y)
        for (int x = 56; x < 312; ++x) same += (open[y * 640 + x] & 0xFFFFFF) == (picture[y * 640 + x] & 0xFFFFFF);
    // The picture covers 256 by 192, or 49152 pixels; more than 44236 must match, which leaves
    // room for almost a tenth to differ.
    EXPECT_GT(same, 256 * 192 * 9 / 10);
    // The summary's box: the enemies and items of an open variant, nothing of a locked one.
    ClearDrawTarget();
    ScrollOffsetX = ScrollOffsetY = 0;
    // The bare screen, background and frame alone, is the reference for an empty box. It needs the
    // same zero scroll as Picture, or the background would differ by itself.
    DrawScrollingBackground(GRAPHIC_TIL_04, 1, 1);
    DrawMenuFrame(FRAME_BATTLE);
    const std::vector<uint32_t> bare = DrawTargetPixels();
    // Counts the pixels of the summary box, 448 wide and 90 high, that differ from the bare
    // screen. An open variant must change over half of the 40320, a locked one none.
    auto differing = [&](const std::vector<uint32_t>& a) {
        int n = 0;
        for (int y = 280; y < 370; ++y)
            for (int x = 80; x < 528; ++x) n += (a[y * 640 + x] & 0xFFFFFF) != (bare[y * 640 + x] & 0xFFFFFF);
        return n;
    };
    EXPECT_GT(differing(open), 448 * 90 / 2);
    // Locked because SetUp cleared the bests; variant 2 below is locked for the same reason.
    EndlessVariant = 1;
    const std::vector<uint32_t> locked = Picture();
    EXPECT_EQ(differing(locked), 0);
    // The rule names the variant before it.
    EndlessVariant = 2;
    const std::vector<uint32_t> locked2 = Picture();
    int lineDiff = 0;
    // Compares just the strip holding the rule's text. Both variants are locked, so a difference
    // here comes from the wording.
    for (int y = 128; y < 148; ++y)
        for (int x = 80; x < 290; ++x) lineDiff += (locked[y * 640 + x] & 0xFFFFFF) != (locked2[y * 640 + x] & 0xFFFFFF);
    EXPECT_GT(lineDiff, 0);
    for (int overlay = 0; overlay < 2; ++overlay) {
        // One overlay is open in each pass and the other is closed, so each has to hide the
        // screen's contents by itself.
        GameSettingsOpen = overlay == 0;
        PlayerSetupOpen = overlay == 1;
        const std::vector<uint32_t> behind = Picture();
        ClearDrawTarget();
        ScrollOffsetX = ScrollOffsetY = 0;
        DrawScrollingBackground(GRAPHIC_TIL_04, 1, 1);
        DrawMenuFrame(FRAME_BATTLE);
        EXPECT_EQ(behind, DrawTargetPixels()) << "overlay " << overlay;
    }
}

// Follows a decide from the key to the stage path, the sound and the mode flags that play will
// use. A locked variant must leave the transition untouched.
TEST_F(EndlessSelectTest, DecideStartsAnOpenVariantsTowerAndRefusesALockedOne) {
    struct Case {
        int variant, players;
        const char* file;
        bool open;
        int rules;
    } cases[] = {
        {0, 1, "tower1.qxsd", true, 0},       {1, 1, "", false, 1},
        {2, 2, "tower3_Battle.qxsd", true, 2}, {6, 2, "tower3.qxsd", true, 2},
    };
    for (const Case& c : cases) {
        // Called by hand because a decide changes the variant, the flags and the transition; the
        // next case needs a freshly entered screen. The variant and player count are set after it,
        // since entering resets the variant.
        SetUp();
        // These bests open the later cases: [0][0][1] opens variant 2 and [1][0][1] opens shared
        // variant 6. The latter is entry 9 of the flat list, four past entry 5.
        EndlessBestScores[0][0][0] = EndlessBestScores[0][0][1] = EndlessBestScores[1][0][1] = 1200;
        if (!c.open) std::memset(EndlessBestScores, 0, sizeof EndlessBestScores);
        PlayerCount = static_cast<uint8_t>(c.players);
        EndlessVariant = static_cast<uint8_t>(c.variant);
        // Emptied so that a path left by an earlier case cannot satisfy the file name check.
        CurrentStagePath[0] = '\0';
        ClearPlayedSounds();
        TapKey(KEY_P1_DECIDE);
        if (!c.open) {
            EXPECT_EQ(PlayedSoundSlots(), std::vector<int>{SOUND_SE_CANCEL});
            EXPECT_EQ(TransitionState, TRANSITION_NONE);
            continue;
        }
        EXPECT_EQ(PlayedSoundSlots(), std::vector<int>{SOUND_SE_PRIZE}) << c.variant;
        EXPECT_EQ(TransitionTargetScreen, SCREEN_PLAY);
        // The names cannot be confused by the substring search: tower3.qxsd does not occur in
        // tower3_Battle.qxsd.
        EXPECT_NE(std::strstr(CurrentStagePath, c.file), nullptr) << CurrentStagePath;
        EXPECT_EQ(EndlessVariant, c.rules);   // the shared towers play by their rule set
        // Tested against the case's variant, because the decide has already turned EndlessVariant
        // 6 into rule set 2.
        EXPECT_EQ(EndlessSharedField, c.variant >= 4 ? 1 : 0);
        EXPECT_EQ(EndlessVersus, c.players == 2 ? 1 : 0);
        TransitionState = TRANSITION_NONE;
    }
}

TEST_F(EndlessSelectTest, CancelGoesBackToTheMainMenuAndTheMenuEntryLeadsHere) {
    // The cursor and the help flag start at values other than the expected ones, so the checks
    // show that cancel wrote them.
    MainMenuCursor = 3;
    EditorHelpShown = 0;
    TapKey(KEY_P1_CANCEL);
    EXPECT_EQ(MainMenuCursor, 0);
    EXPECT_EQ(EditorHelpShown, 1);   // the editor's working stage starts anew
    EXPECT_EQ(TransitionTargetScreen, SCREEN_MAIN_MENU);
    std::FILE* save = std::fopen(TestProgramPath("QX_SaveData.sav").c_str(), "rb");
    EXPECT_NE(save, nullptr) << "saved on the way out";
    if (save) std::fclose(save);
    TransitionState = TRANSITION_NONE;

    ScreenMode = SCREEN_MAIN_MENU;
    MainMenuCursor = MENU_ENDLESS;
    ClearPlayedSounds();
    TapKey(KEY_P1_DECIDE);
    EXPECT_EQ(PlayedSoundSlots(), std::vector<int>{SOUND_SE_CANCEL});   // not yet bought
    EXPECT_EQ(TransitionState, TRANSITION_NONE);

    ItemStates[CATEGORY_SPECIAL][SPECIAL_ENDLESS].owned = 1;
    // Flags left over from other modes are raised on purpose, along with a stale variant and an
    // open settings panel. Entering endless has to clear them, or two modes would be active
    // together.
    QuestFlowActive = SurvivalActive = BattleActive = EndlessVersus = 1;
    EndlessVariant = 3;
    GameSettingsOpen = 1;
    ClearPlayedSounds();
    TapKey(KEY_P1_DECIDE);
    EXPECT_EQ(PlayedSoundSlots(), std::vector<int>{SOUND_SE_PRIZE});
    EXPECT_EQ(GameType, GAME_ENDLESS);
    EXPECT_EQ(EndlessActive, 1);
    EXPECT_EQ(QuestFlowActive + SurvivalActive + BattleActive + EndlessVersus + GameSettingsOpen, 0);
    EXPECT_EQ(EndlessVariant, 0);
    // The screen changes when the transition gets there, not on the key press. The limit of 60
    // frames makes a transition that does not finish fail the check below instead of hanging.
    for (int frame = 0; frame < 60 && ScreenMode != SCREEN_ENDLESS_SELECT; frame++) RunOneFrame();
    EXPECT_EQ(ScreenMode, SCREEN_ENDLESS_SELECT);
}

// ---- The result screen --------------------------------------------------------

constexpr int MENU_STEP = 8;

// Fixture for the result screen: a one-player run of variant 2 that scored 1001 against a best of
// 600, with 100 gold in hand. RunToMenu checks against these numbers.
class EndlessResultTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetFrontEndState();
        std::memset(EndlessBestScores, 0, sizeof EndlessBestScores);
        GameType = GAME_ENDLESS;
        EndlessActive = 1;
        EndlessVariant = 2;
        PlayerCount = 1;
        NightmareMode = 0;
        EndlessBestScores[0][0][2] = 600;
        EndlessScore = 1001;
        Gold = 100;
        // Must follow the score, best and gold above: it works out the figures' targets from them
        // and stores the new best at once, before a frame has run.
        ComputeEndlessResults();
        ScreenMode = SCREEN_RESULTS;
    }
    void TearDown() override { std::remove(TestProgramPath("QX_SaveData.sav").c_str()); }

    // Runs frames until the menu step and returns the steps passed through, a step being added
    // when it changes. It also checks on the way that gold stays at 100 before step 7 and that the
    // shown best holds at 600 until the rising score reaches it, then climbs along. The 3000
    // frames bound a screen that gets stuck.
    static std::vector<int> RunToMenu() {
        std::vector<int> steps{ResultStep};
        for (int n = 0; ResultStep != MENU_STEP && n < 3000; ++n) {
            RunOneFrame();
            if (steps.back() != ResultStep) steps.push_back(ResultStep);
            if (ResultStep < 7) { EXPECT_EQ(Gold, 100); }
            if (ResultScore.shown >= 600) EXPECT_EQ(ResultBest.shown, ResultScore.shown);
            else EXPECT_EQ(ResultBest.shown, 600);
        }
        return steps;
    }
};

// Half of 1001 is 500 in whole numbers, and 100 gold plus 500 makes the final 600.
TEST_F(EndlessResultTest, TheBestRisesToTheScoreAndHalfThePointsAreBankedBeforeTheMenu) {
    EXPECT_EQ(EndlessBestScores[0][0][2], 1001);
    EXPECT_EQ(ResultGoldGained.target, 500);   // the remainder dropped
    EXPECT_EQ(RunToMenu(), (std::vector<int>{0, 1, 2, 4, 5, 6, 7, 8}));
    EXPECT_EQ(ResultScore.shown, 1001);
    EXPECT_EQ(ResultBest.shown, 1001);
    EXPECT_EQ(ResultGoldTotal.shown, 600);
    EXPECT_EQ(Gold, 600);
    std::FILE* save = std::fopen(TestProgramPath("QX_SaveData.sav").c_str(), "rb");
    EXPECT_NE(save, nullptr) << "the game is saved before the menu";
    if (save) std::fclose(save);
}

// Half the score is added to the gold: 700 gives 350 and 800 gives 400. In the last case 1000 is
// added to ten below the ceiling, so the total stops at GOLD_MAX. A best of -5 read as unsigned is
// 4294967291, which 800 does not beat.
TEST_F(EndlessResultTest, TheRecordIsKeptByPlayersAndTableAndTheGoldHasItsCeiling) {
    struct Case {
        int players, nightmare, variant, best, score, gold;
        int keptBest, total;
    } cases[] = {
        {1, 1, 0, 700, 700, 0, 700, 350},             // an equal score is a best too
        {2, 0, 3, 900, 800, 0, 900, 400},
        {1, 0, 1, -5, 800, 0, -5, 400},               // unsigned: a negative best stays
        {1, 0, 0, 0, 2000, GOLD_MAX - 10, 2000, GOLD_MAX},
    };
    for (const Case& c : cases) {
        std::memset(EndlessBestScores, 0, sizeof EndlessBestScores);
        PlayerCount = static_cast<uint8_t>(c.players);
        NightmareMode = static_cast<uint8_t>(c.nightmare);
        EndlessVariant = static_cast<uint8_t>(c.variant);
        EndlessBestScores[c.players - 1][c.nightmare][c.variant] = c.best;
        EndlessScore = c.score;
        Gold = c.gold;
        ComputeEndlessResults();
        EXPECT_EQ(EndlessBestScores[c.players - 1][c.nightmare][c.variant], c.keptBest);
        // The shown best starts from the old record and its target is the kept one, which is what
        // lets the screen count upward although the table is already updated.
        EXPECT_EQ(ResultBest.shown, c.best);
        EXPECT_EQ(ResultBest.target, c.keptBest);
        EXPECT_EQ(ResultGoldTotal.target, c.total);
        EXPECT_EQ(ResultStep, 0);
    }
}

TEST_F(EndlessResultTest, TheMenuRetriesTheTowerOrGoesBackToTheSelect) {
    struct Case {
        int downs;
        int32_t screen;
    } cases[] = {{0, SCREEN_PLAY}, {1, SCREEN_ENDLESS_SELECT}};
    for (const Case& c : cases) {
        // Puts gold back to 100 and the result back to its first step, so the second choice is not
        // banked on top of the first.
        SetUp();
        EndlessVariant = 0;
        ASSERT_TRUE(ReadBuiltInStage("tower1.qxsd"));
        RunToMenu();
        for (int i = 0; i < c.downs; ++i) TapKey(KEY_P1_DOWN);
        GameType = GAME_SIMPLE;   // the retry must set it again
        // Not zero, so the check for a new game's score can tell a reset from a value that was
        // already 0.
        EndlessScore = 77;
        TapKey(KEY_P1_DECIDE);
        EXPECT_EQ(TransitionTargetScreen, c.screen) << c.downs;
        if (c.screen == SCREEN_PLAY) {
            EXPECT_EQ(GameType, GAME_ENDLESS);
            EXPECT_EQ(EndlessActive, 1);
            EXPECT_EQ(EndlessScore, 0);   // a new game
            EXPECT_EQ(EndlessFallCountdown, 20);
        } else {
            EXPECT_EQ(EndlessVariant, 0);
        }
        // RunToMenu has already banked the 500; leaving by either entry must not add it again.
        EXPECT_EQ(Gold, 600) << "banked once";
        TransitionState = TRANSITION_NONE;
    }
}

}  // namespace
