/*
 * Plays the stage intro, the stage clear and the game-over exit tick by tick and checks the
 * globals they leave behind. The fixture loads a two-player stage and starts it, which puts the
 * intro in its darken phase. From there a test either ticks through the phases or jumps into one
 * by writing the state and its counter. Tick does not move the screen wipe, so tests write
 * TransitionState themselves to stand for a running or finished wipe. StageEnded likewise stands
 * for the answered prompt.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "enemies/direction.h"
#include "enemies/enemy_pool.h"
#include "files/stage_file.h"
#include "files/stage_list.h"
#include "frontend/pause_overlay.h"
#include "platform/kit.h"
#include "platform/testing.h"
#include "game_reset.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/play_input.h"
#include "play/player.h"
#include "play/stage_flow.h"
#include "shell/frame_loop.h"
#include "shell/screen_wipe.h"
#include "shell/sound.h"
#include "tools/stagemap/stagemap.h"
#include "progress/saved_state.h"

namespace {

class StageFlowTest : public ::testing::Test {
 protected:
    void SetUp() override {
        ResetGameGlobals();
        StageData stage;
        char error[256] = {};
        const std::string path = std::string(GAME_SOURCE_DIR) + "/tests/stages/two_players.txt";
        ASSERT_TRUE(LoadStageMapFile(path.c_str(), &stage, error, sizeof error)) << error;
        SetCurrentStage(stage);
        PlayerCount = 2;
        GameType = GAME_SIMPLE;
        GameSpeed = 1;
        PlayTicksPerSecond = 40;
        TargetTicksPerSecond = 40;
        SubStepsPerFrame = 2;   // simulation only
        SubStepIndex = 0;
        TransitionState = TRANSITION_NONE;
        ScreenMode = SCREEN_PLAY;
        std::memset(Players, 0, sizeof Players);
        StartStage();
        for (int p = 0; p < 2; ++p) {
            Players[p].lives = 3;
            Players[p].magic = 5 + p;
            Players[p].hitWidth = 8;
            Players[p].hitHeight = 22;
            Players[p].activeSkill = PLAYER_NO_SKILL;
        }
    }
    // Puts back globals that the tests change, so later tests in the same program do not inherit a
    // wipe, a game type or the HP rules.
    void TearDown() override {
        SubStepsPerFrame = 1;
        TransitionState = TRANSITION_NONE;
        GameType = GAME_SIMPLE;
        CombatRules = 0;
    }
    // One play tick of the flow: the effects, then the two machines.
    static void Tick() {
        // Effects go first, so one spawned by a machine in this tick keeps its fresh start delay
        // until the next tick.
        UpdateEffects();
        RunStageIntro();
        RunStageClear();
    }
    // Ticks until the intro phase changes; the number of ticks taken.
    static int TicksInPhase() {
        const int phase = StageIntroState;
        int n = 0;
        // The tick that leaves the phase is counted too, so a phase that counts to 40 gives 41.
        // The cap of 1000 ends a stuck phase as a wrong count instead of a hang.
        while (StageIntroState == phase && n < 1000) {
            Tick();
            ++n;
            EXPECT_TRUE(CheckFieldMapsConsistent());
        }
        return n;
    }
};

}  // namespace

TEST_F(StageFlowTest, TheIntroDarkensShowsTheCardAndTheAppearanceThenPlayRuns) {
    ASSERT_EQ(StageIntroState, INTRO_DARKEN);
    // The darken phase counts to 40 and moves on at the next tick.
    EXPECT_EQ(TicksInPhase(), 41);
    EXPECT_EQ(StageIntroState, INTRO_TITLE_CARD);
    EXPECT_EQ(PlayersShown, 0);
    EXPECT_EQ(PlayFrozen, PLAY_INTRO);
    EXPECT_EQ(ReplayStartLives[0], 3);
    EXPECT_EQ(ReplayStartMagic[1], 6);

    // Title card: 60 ticks plus the stage-start voice chosen at its 50th tick.
    const int card = TicksInPhase();
    // IntroVoiceTicks is read only after the phase, because the card itself chooses the voice. A
    // voice of 30 ticks would give 60 + 30 counted ticks plus the leaving one, 91.
    EXPECT_EQ(card, IntroVoiceTicks + 61);
    EXPECT_EQ(StageIntroState, INTRO_APPEAR);

    // Appearance: the rings at once, sparkles, the players shown from tick 40.
    Tick();
    EXPECT_GE(EffectCount, 2);
    EXPECT_EQ(Effects[0].animation, 15);
    EXPECT_EQ(Effects[0].x, Players[0].x);
    EXPECT_EQ(Effects[0].y, Players[0].y - 16);
    // With the tick above this makes 40 ticks, at counters 0 to 39. The next one runs at counter
    // 40 and shows the players.
    for (int t = 1; t < 40; ++t) Tick();
    EXPECT_EQ(PlayersShown, 0);
    Tick();
    EXPECT_EQ(PlayersShown, 1);
    EXPECT_EQ(PlayFrozen, PLAY_INTRO);
    for (int t = 41; t < 60; ++t) Tick();
    EXPECT_EQ(StageIntroState, INTRO_APPEAR);
    Tick();
    EXPECT_EQ(StageIntroState, INTRO_PLAYING);
    EXPECT_EQ(PlayFrozen, PLAY_RUNNING);
    EXPECT_EQ(CurrentStageRecord.played, 1);
    EXPECT_EQ(PlayTicksPerSecond, 40);

    // Live play: the machines do nothing more.
    const int effects = EffectCount;
    Tick();
    EXPECT_EQ(StageIntroState, INTRO_PLAYING);
    EXPECT_LE(EffectCount, effects);
}

TEST_F(StageFlowTest, BattleCardsLastEightyTicksAndLongVoicesLengthenTheCard) {
    // Jumps past the darken phase with the counter still at 0, so 80 counted ticks and the leaving
    // one make 81.
    StageIntroState = INTRO_TITLE_CARD;
    GameType = GAME_BATTLE;
    EXPECT_EQ(TicksInPhase(), 81);

    // A voice of 160 ticks, known once it is chosen, keeps the card 220 ticks.
    GameType = GAME_SIMPLE;
    StageIntroState = INTRO_TITLE_CARD;
    StageIntroCounter = 0;
    IntroVoiceTicks = 0;
    // Runs counters 0 to 50, so the voice has been chosen before its length is replaced; a value
    // written earlier could be overwritten by the choice.
    for (int t = 0; t <= 50; ++t) Tick();
    IntroVoiceTicks = 160;
    // 51 ticks are already spent. The card then ends at 60 + 160 = 220, and the leaving tick makes
    // 221.
    int n = 51;
    while (StageIntroState == INTRO_TITLE_CARD && n < 1000) {
        Tick();
        ++n;
    }
    EXPECT_EQ(n, 221);
}

TEST_F(StageFlowTest, ThePlayRateFollowsTheGameSpeed) {
    // Pairs of game speed and expected rate. Speed 7 has no rate of its own and leaves the 45 set
    // below.
    const int rates[][2] = {{0, 32}, {1, 40}, {2, 50}, {3, 60}, {7, 45}};
    for (const auto& r : rates) {
        GameSpeed = static_cast<uint8_t>(r[0]);
        // 45 matches no other row's rate, so a rate that was not set is noticed. In the last row
        // the target rate still holds 60 from speed 3, so finding 45 proves that it is written
        // there as well.
        PlayTicksPerSecond = 45;
        StageIntroState = INTRO_APPEAR;
        StageIntroCounter = 60;
        RunStageIntro();
        EXPECT_EQ(StageIntroState, INTRO_PLAYING);
        EXPECT_EQ(PlayTicksPerSecond, r[1]) << r[0];
        EXPECT_EQ(TargetTicksPerSecond, r[1]) << r[0];
    }
}

TEST_F(StageFlowTest, APlayerWhoIsOutAppearsKnockedOutHoldingTheKey) {
    Players[1].lives = 0;
    StageIntroState = INTRO_APPEAR;
    StageIntroCounter = 0;
    RunStageIntro();
    EXPECT_EQ(Players[1].action, ACT_KO);
    EXPECT_EQ(Players[1].hasKey, 1);
    EXPECT_EQ(Players[0].action, ACT_STAND);
    EXPECT_EQ(Players[0].hasKey, 0);
    EXPECT_EQ(EffectCount, 2);   // both still get their ring

    // Under the HP rules a player at 0 HP is out too, and loses the lives it had.
    StartStage();
    CombatRules = 1;
    PlayerCount = 1;
    Players[0].lives = 2;
    PlayerHp[0] = 0;
    StageIntroState = INTRO_APPEAR;
    StageIntroCounter = 0;
    RunStageIntro();
    EXPECT_EQ(Players[0].lives, 0);
    EXPECT_EQ(Players[0].action, ACT_KO);
    EXPECT_EQ(Players[0].hasKey, 0);   // only in two-player play
    EXPECT_EQ(EffectCount, 1);
}

TEST_F(StageFlowTest, TheClearCelebratesWaitsForThePromptAndGoesToTheResults) {
    StageIntroState = INTRO_PLAYING;
    PlayFrozen = PLAY_RUNNING;
    StageEndState = CLEAR_CELEBRATE;
    ConsecutiveClears = 2;
    Tick();
    EXPECT_EQ(PlayersShown, 0);
    EXPECT_EQ(PlayFrozen, PLAY_INTRO);
    EXPECT_EQ(EffectCount, 8);   // four staggered sparkles at each player
    // Read in the spawning tick, before UpdateEffects has had a chance to count the delay down.
    EXPECT_EQ(Effects[3].startDelay, 6);
    for (int t = 1; t < 20; ++t) Tick();
    const int before = EffectCount;
    Tick();   // counter 20: a burst at each player
    EXPECT_EQ(Effects[8].animation, 11);
    EXPECT_LE(EffectCount, before + 2);
    for (int t = 21; t < 300; ++t) Tick();
    // Held at 40 until the replay-save prompt has been answered.
    EXPECT_EQ(StageEndState, CLEAR_CELEBRATE);
    EXPECT_EQ(StageEndCounter, 40);
    StageEnded = 1;
    // Earlier effects may be gone by now; this one makes sure there is something to clear when the
    // celebration ends.
    SpawnEffects(0, 0, 0, 0, 3);
    Tick();
    EXPECT_EQ(StageEndState, CLEAR_ADVANCE);
    EXPECT_EQ(EffectCount, 0);
    for (const EffectSlot& e : Effects) ASSERT_EQ(e.active, 0);

    // A running wipe holds the advance.
    TransitionState = TRANSITION_UNCOVER;
    Tick();
    EXPECT_EQ(StageEndState, CLEAR_ADVANCE);
    EXPECT_EQ(ConsecutiveClears, 2);
    // Once the wipe is over, one tick does the whole advance: the clears go from 2 to 3 and a
    // covering wipe to the results begins.
    TransitionState = TRANSITION_NONE;
    Tick();
    EXPECT_EQ(StageEndState, CLEAR_DONE);
    EXPECT_EQ(ConsecutiveClears, 3);
    EXPECT_EQ(TransitionState, TRANSITION_COVER);
    EXPECT_EQ(TransitionTargetScreen, SCREEN_RESULTS);
    // Done: nothing more happens.
    TransitionState = TRANSITION_NONE;
    Tick();
    EXPECT_EQ(StageEndState, CLEAR_DONE);
    EXPECT_EQ(TransitionState, TRANSITION_NONE);
}

TEST_F(StageFlowTest, GameOverLeavesOnceEndedAndNoWipeRuns) {
    struct Case {
        int gameType;
        int screen;   // -1: no wipe
    } const cases[] = {
        {GAME_SIMPLE, SCREEN_STAGE_SELECT}, {GAME_CUSTOM, SCREEN_STAGE_SELECT},
        {GAME_CUSTOM_QUEST, SCREEN_STAGE_SELECT}, {GAME_SURVIVAL, SCREEN_RESULTS},
        {GAME_QUEST, SCREEN_QUEST_FAILED}, {GAME_SPECIAL_QUEST, SCREEN_QUEST_FAILED},
        {GAME_BATTLE, -1},
    };
    for (const Case& c : cases) {
        GameType = c.gameType;
        ConsecutiveClears = 4;
        TransitionState = TRANSITION_NONE;
        StageEnded = 0;
        HandleGameOver();   // the prompt is still open
        EXPECT_EQ(TransitionState, TRANSITION_NONE) << c.gameType;
        StageEnded = 1;
        TransitionState = TRANSITION_COVER;
        // No row expects the title screen, so finding it unchanged proves that the call did not
        // request a wipe of its own.
        TransitionTargetScreen = SCREEN_TITLE;
        HandleGameOver();   // a wipe runs
        EXPECT_EQ(TransitionTargetScreen, SCREEN_TITLE) << c.gameType;
        TransitionState = TRANSITION_NONE;
        HandleGameOver();
        if (c.screen < 0) {
            EXPECT_EQ(TransitionState, TRANSITION_NONE) << c.gameType;
            continue;
        }
        EXPECT_EQ(TransitionState, TRANSITION_COVER) << c.gameType;
        EXPECT_EQ(TransitionTargetScreen, c.screen) << c.gameType;
        if (c.gameType == GAME_SIMPLE || c.gameType == GAME_SURVIVAL) {
            EXPECT_EQ(ConsecutiveClears, 0);
        }
        if (c.gameType == GAME_CUSTOM_QUEST) {
            EXPECT_EQ(GameType, GAME_CUSTOM);
        }
        if (c.gameType == GAME_SURVIVAL) {
            EXPECT_EQ(PlayFrozen, PLAY_STOPPED);
        }
        // Its own wipe keeps a second call from acting.
        TransitionTargetScreen = SCREEN_TITLE;
        HandleGameOver();
        EXPECT_EQ(TransitionTargetScreen, SCREEN_TITLE) << c.gameType;
    }
    // Playback ends as soon as no wipe runs, prompt or not.
    GameType = GAME_REPLAY;
    StageEnded = 0;
    TransitionState = TRANSITION_COVER;
    TransitionTargetScreen = SCREEN_TITLE;
    HandleGameOver();
    EXPECT_EQ(TransitionTargetScreen, SCREEN_TITLE);
    TransitionState = TRANSITION_NONE;
    HandleGameOver();
    EXPECT_EQ(TransitionTargetScreen, SCREEN_MUSEUM);
}

TEST_F(StageFlowTest, TheRivalAppearsWithThePlayersAndIsShownFacingLeft) {
    constexpr int RIVAL_KIND = 51;
    ASSERT_EQ(EnemyKinds[RIVAL_KIND].Category, ENEMY_CAT_RIVAL_BOSS);
    SpawnEnemy(RIVAL_KIND, DIR_RIGHT, 320, 200, 0, 0, 0, -1, 0);
    int slot = -1;
    // The loaded stage may hold enemies of its own, so the rival is found by kind rather than by a
    // fixed slot.
    for (int i = 0; i < ENEMY_SLOTS; ++i)
        if (Enemies[i].Active == 1 && Enemies[i].Kind == RIVAL_KIND) slot = i;
    ASSERT_GE(slot, 0);
    StageIntroState = INTRO_APPEAR;
    StageIntroCounter = 0;
    RunStageIntro();
    EXPECT_EQ(EffectCount, 3);   // the two players' rings and hers
    // The call above ran at counter 0, so these 40 run counters 1 to 40, and the last one shows
    // the players and the rival.
    for (int n = 0; n < 40; ++n) RunStageIntro();
    EXPECT_EQ(PlayersShown, 1);
    EXPECT_EQ(Enemies[slot].Direction, DIR_LEFT);
    EXPECT_EQ(Enemies[slot].Animation, 18);
    EXPECT_EQ(Enemies[slot].Frame, 0);
}

// The title card and the pause header name the listed stage by its number.
TEST_F(StageFlowTest, TheCardAndThePauseHeaderShowTheListedStageNumber) {
    EnsurePlayKit();
    // The fixture's two sub-steps keep the frame from being drawn; with one sub-step this frame is
    // the drawn one.
    SubStepsPerFrame = 1;
    SubStepIndex = 0;
    struct Case {
        const char* what;
        int x0, y0, x1, y1;   // where the number stands
        void (*draw)();
    };
    const Case cases[] = {
        {"title card", 364, 160, 404, 192,
         [] {
             StageIntroState = INTRO_TITLE_CARD;
             StageIntroCounter = 0;
             RunStageIntro();
         }},
        {"pause header", 364, 40, 404, 72,
         [] {
             PauseOpen = 1;
             DrawPauseMenu();
             PauseOpen = 0;
         }},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> shown[2];
        const int32_t indices[2] = {0, 7};
        for (int i = 0; i < 2; ++i) {
            StageListIndex = indices[i];
            // Without clearing, ink from the first number would stay under the second, and the two
            // pictures could differ for that reason alone.
            ClearDrawTarget();
            c.draw();
            std::vector<uint32_t> pixels(640 * 480);
            ReadDrawTargetPixels(pixels.data());
            for (int y = c.y0; y < c.y1; ++y)
                for (int x = c.x0; x < c.x1; ++x) shown[i].push_back(pixels[y * 640 + x]);
        }
        EXPECT_NE(shown[0], shown[1]) << c.what << ": stage 1 and stage 8 look the same";
        // Two pictures also differ when just one of them is blank, so the first must have ink. The
        // mask drops the top byte and leaves the colour.
        bool inked = false;
        for (uint32_t p : shown[0]) inked = inked || (p & 0xFFFFFF) != 0;
        EXPECT_TRUE(inked) << c.what << ": no number drawn";
    }
}
