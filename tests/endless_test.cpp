// Endless play: the level tables, the fall clock at every speed, a row sinking
// the field and everything on it, the top bonus, the crush, the medal, the
// pickups' points, the two-player decision and the way to the result screen.
#include <algorithm>
#include <cstring>
#include <vector>

#include "enemies/enemy_pool.h"
#include "enemies/generators.h"
#include "enemies/shots.h"
#include "files/progress_counters.h"
#include "front_support.h"
#include "frontend/battle_result.h"
#include "frontend/stage_result.h"
#include "modes/endless.h"
#include "modes/survival.h"
#include "play/effects.h"
#include "play/pickups.h"
#include "play/run_state.h"
#include "play/stage_loaders.h"
#include "play_support.h"
#include "progress/saved_state.h"
#include "shell/sound.h"

namespace {

class EndlessTest : public GameGlobalsTest {
protected:
    // An endless tower as the endless select starts it, in live play.
    void StartEndless(int variant, int players = 1) {
        EnsurePlayKit();
        PlayerCount = static_cast<uint8_t>(players);
        EndlessVariant = static_cast<uint8_t>(variant);
        SubStepsPerFrame = 1;
        SubStepIndex = 0;
        LoadEndlessStage();
        ASSERT_EQ(GameType, GAME_ENDLESS);
        ASSERT_EQ(EndlessActive, 1);
        TransitionState = TRANSITION_NONE;
        ScreenMode = SCREEN_PLAY;
        SkipToLivePlay();
    }
};

bool HasEffect(int animation) {
    for (const EffectSlot& e : Effects)
        if (e.active && e.animation == animation) return true;
    return false;
}

int ActiveShotsOfKind(int kind) {
    int n = 0;
    for (const ShotSlot& s : Shots) n += s.Active == 1 && s.Kind == kind;
    return n;
}

TEST_F(EndlessTest, EveryLevelKeepsTheRowOfTheLastListedLevelAtOrBelowIt) {
    struct Case {
        int variant, level, interval, distance, density;
    } cases[] = {
        {0, 0, 20, 6, 2},   {0, 2, 20, 6, 2},  {0, 3, 20, 7, 2},  {0, 17, 20, 6, 1}, {0, 999, 20, 15, 0},
        {1, 0, 10, 4, 3},   {1, 63, 9, 8, 1},  {1, 999, 5, 8, 1}, {2, 5, 25, 10, 1}, {2, 53, 20, 14, 0},
        {3, 1, 3, 2, 3},    {3, 9, 3, 2, 3},   {3, 10, 30, 12, 2}, {3, 41, 1, 2, 3},  {3, 500, 20, 14, 0},
        {5, 4, 10, 5, 3},   {7, 1, 3, 2, 3},   // the shared towers' values read their rule set's rows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "variant " << c.variant << " level " << c.level);
        EndlessVariant = static_cast<uint8_t>(c.variant);
        EndlessFallInterval = EndlessFallDistance = EndlessEnemyDensity = -1;
        for (EndlessLevel = 0; EndlessLevel <= c.level; ++EndlessLevel) SetEndlessLevelParameters();
        EXPECT_EQ(EndlessFallInterval, c.interval);
        EXPECT_EQ(EndlessFallDistance, c.distance);
        EXPECT_EQ(EndlessEnemyDensity, c.density);
    }
}

// Counting the fall clock alone: the first second takes one tick more, a fall
// sinks its first row 40 ticks after it starts and the others 20 apart, by the
// distance of the level before the rise.
TEST_F(EndlessTest, TheFallClockSinksItsRowsOnTimeAtEverySpeed) {
    struct Case {
        int variant, ticksPerSecond;
        std::vector<int> falls;   // rows sunk by each fall
    } cases[] = {
        {ENDLESS_STANDARD, 32, {6, 6, 6, 7}},
        {ENDLESS_STANDARD, 40, {6, 6, 6, 7}},
        {ENDLESS_STANDARD, 50, {6, 6, 6, 7}},
        {ENDLESS_STANDARD, 60, {6, 6, 6, 7}},
        {ENDLESS_CHAOS, 40, {12, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "variant " << c.variant << " at " << c.ticksPerSecond);
        StartEndless(c.variant);
        PlayTicksPerSecond = c.ticksPerSecond;
        for (PlayerState& p : Players) p.y = 200;   // nobody at the top or the bottom
        std::vector<int> sinkTicks;
        int tick = 0;
        for (size_t fall = 0; fall < c.falls.size(); ++fall) {
            const int interval = EndlessFallInterval;
            const int start = tick + interval * c.ticksPerSecond + (fall == 0 ? 1 : 0);
            sinkTicks.clear();
            while (static_cast<int>(sinkTicks.size()) < c.falls[fall] || EndlessRowsToFall > 0) {
                const int rows = EndlessRowLogIndex;
                UpdateEndlessMode();
                ++tick;
                for (PlayerState& p : Players) p.y = 200;
                if (EndlessRowLogIndex != rows) sinkTicks.push_back(tick);
                ASSERT_LT(tick, 100000);
            }
            ASSERT_EQ(static_cast<int>(sinkTicks.size()), c.falls[fall]) << "fall " << fall;
            EXPECT_EQ(EndlessLevel, static_cast<int>(fall) + 1);
            for (int r = 0; r < c.falls[fall]; ++r) EXPECT_EQ(sinkTicks[r], start + 40 + 20 * r) << "fall " << fall;
        }
    }
}

TEST_F(EndlessTest, ARowSinksTheCellsTheMapsAndEverythingOnTheField) {
    StartEndless(ENDLESS_STANDARD);
    SeedRandom(5);
    int before[FIELD_ROWS][FIELD_COLUMNS];
    for (int r = 0; r < FIELD_ROWS; ++r)
        for (int c = 0; c < FIELD_COLUMNS; ++c) before[r][c] = FieldCells[r][c].tile;
    OccupancyGrid[100][40] = 3;
    OccupancyGrid[440][40] = 1;   // sinks off the field
    SpawnEnemy(16, 1, 64, 128, 0, 0, 0, -1, 0);
    SpawnEnemy(16, 1, 96, 416, 0, 0, 0, -1, 0);
    const int enemyY = Enemies[0].Y, enemies = EnemyCount;
    Enemies[1].Y = 416;   // a row above the bottom: this row takes it off
    SpawnPickup(PICKUP_HEART, 64, 96, 0);
    SpawnPickup(PICKUP_HEART, 96, 416, 0);
    Generators[0] = GeneratorSlot{};
    Generators[0].Active = 1;
    Generators[0].Y = 416;
    SpawnShot(SHOT_ANIM_EMPTY, 52, 160, 440, DIR_DOWN, SHOT_OWNER_ENEMY, -1, 0);
    Players[0].x = 150;
    Players[0].y = 300;
    const int drops = EndlessRowsUntilEnemy;

    ScrollEndlessStage();

    for (int r = 1; r < FIELD_ROWS; ++r)
        for (int c = 0; c < FIELD_COLUMNS; ++c) ASSERT_EQ(FieldCells[r][c].tile, before[r - 1][c]) << r << "," << c;
    for (int c = 1; c <= 8; ++c) EXPECT_EQ(FieldCells[0][c].tile, EndlessRowLog[0][c - 1]);
    EXPECT_TRUE(CheckFieldMapsConsistent());
    EXPECT_EQ(OccupancyGrid[132][40], 3);
    EXPECT_EQ(OccupancyGrid[100][40], 0);
    EXPECT_EQ(OccupancyGrid[8][40], 0);   // nothing wraps round to the top
    EXPECT_EQ(Enemies[0].Y, enemyY + 32);
    EXPECT_EQ(Enemies[1].Active, 0);       // killed at 448
    EXPECT_EQ(EnemyCount, enemies - 1 + (drops == 0 ? 1 : 0));
    EXPECT_EQ(Pickups[0].y, 128);
    // The lower heart is gone; the row's new item takes its slot at the top.
    EXPECT_EQ(Pickups[1].active, 1);
    EXPECT_EQ(Pickups[1].y, 0);
    EXPECT_EQ(Pickups[1].kind, EndlessItemDrop.Kind);
    EXPECT_EQ(Generators[0].Active, 0);
    ASSERT_EQ(ActiveShotsOfKind(52), 1);
    EXPECT_EQ(Shots[0].Y, 472);            // shots sink without a limit
    EXPECT_EQ(Players[0].y, 332);
    EXPECT_EQ(EndlessRowCount, 1);
    EXPECT_EQ(EndlessItemLogIndex, 1);
    EXPECT_EQ(EndlessRowsUntilEnemy, drops == 0 ? EndlessEnemyDensity : drops - 1);
}

TEST_F(EndlessTest, TheTopRowEndsTheCountdownBetweenFallsAndScoresForOnePlayer) {
    struct Case {
        int players, rowsToFall, feetY, score, rowsAfter;
    } cases[] = {
        {1, 0, 31, 26, 6},   // 13 seconds left: twice that, and the fall starts
        {1, 0, 32, 0, 0},    // feet in row 1
        {2, 0, 10, 0, 6},    // two players score nothing but fall at once
        {1, 3, 10, 0, 3},    // during a fall nothing happens
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.players << " players, feet " << c.feetY);
        StartEndless(ENDLESS_STANDARD, c.players);
        for (PlayerState& p : Players) p.y = 200;
        Players[0].y = c.feetY;
        EndlessFallCountdown = 13;
        EndlessSecondTicks = 1;
        EndlessRowsToFall = c.rowsToFall;
        EndlessRowTimer = -100;
        ClearSoundRequests();
        UpdateEndlessMode();
        EXPECT_EQ(EndlessScore, c.score);
        EXPECT_EQ(EndlessRowsToFall, c.rowsAfter);
        const bool bonus = c.rowsToFall == 0 && c.feetY < 32;
        EXPECT_EQ(SoundRequests[SOUND_SE_PRIZE].pending, bonus);
        EXPECT_EQ(EndlessFallCountdown, bonus ? EndlessFallInterval : 13);
    }
}

TEST_F(EndlessTest, AFallPushesAPlayerOutOfTheBlocksAndOnlyTheBottomCrushes) {
    StartEndless(ENDLESS_STANDARD);
    // Feet inside a solid block: pushed down to its first open pixel row.
    SetCellTile(3, 8, TILE_WALL);
    Players[0].x = 3 * 32 + 10;
    Players[0].y = 8 * 32 + 5;
    PushPlayersOutOfBlocks();
    EXPECT_EQ(Players[0].y, 9 * 32);
    // Solid to the bottom: the push stops on the last pixel row and the crush follows.
    for (int r = 9; r < FIELD_ROWS; ++r) SetCellTile(3, r, TILE_WALL);
    PushPlayersOutOfBlocks();
    EXPECT_EQ(Players[0].y, FIELD_HEIGHT - 1);
    Players[0].lives = 2;
    EndlessRowsToFall = 0;
    EndlessFallCountdown = 10;
    ClearSoundRequests();
    UpdateEndlessMode();
    EXPECT_EQ(Players[0].lives, 0);
    EXPECT_EQ(Players[0].action, ACT_KO);
    EXPECT_TRUE(SoundRequests[SOUND_SE_DEATH].pending);
    EXPECT_TRUE(HasEffect(1));
    // Once out, the crush does nothing again.
    ClearSoundRequests();
    CrushEndlessPlayer(0);
    EXPECT_FALSE(SoundRequests[SOUND_SE_DEATH].pending);
    // Just above the line nobody is crushed.
    Players[0].lives = 1;
    Players[0].y = ENDLESS_CRUSH_Y - 1;
    UpdateEndlessMode();
    EXPECT_EQ(Players[0].lives, 1);
}

TEST_F(EndlessTest, AMedalScoresAloneGivesNothingInASharedShaftAndAttacksAcrossTwoShafts) {
    struct Case {
        int variant, players, otherY, score, shotY, shotDirection;
    } cases[] = {
        {0, 1, 300, 10, -1, 0},
        {4, 2, 300, 0, -1, 0},           // tower 1 shared
        {0, 2, 300, 0, 0, DIR_DOWN},     // the other player low: from the top
        {0, 2, 100, 0, FIELD_HEIGHT, DIR_UP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "variant " << c.variant << ", " << c.players << " players");
        StartEndless(c.variant, c.players);
        ASSERT_EQ(EndlessSharedField, c.variant >= 4 ? 1 : 0);
        Players[1].x = 400;
        Players[1].y = c.otherY;
        ClearShots();
        AwardEndlessPickup(0);
        EXPECT_EQ(EndlessScore, c.score);
        ASSERT_EQ(ActiveShotsOfKind(52), c.shotY < 0 ? 0 : 1);
        if (c.shotY < 0) continue;
        EXPECT_EQ(Shots[0].X, 400);
        EXPECT_EQ(Shots[0].Y, c.shotY);
        EXPECT_EQ(Shots[0].Direction, c.shotDirection);
        EXPECT_EQ(Shots[0].Owner, SHOT_OWNER_ENEMY);
        // It crosses the field from its edge rather than vanishing there.
        for (int i = 0; i < 5; ++i) UpdateShots();
        EXPECT_EQ(ActiveShotsOfKind(52), 1);
    }
}

TEST_F(EndlessTest, PickupsScoreInEndlessPlayAndSandStartsTheFall) {
    struct Case {
        int kind, score, countdown;
    } cases[] = {
        {PICKUP_HEART, 2, 9}, {PICKUP_BLUE_ORB, 1, 9}, {PICKUP_PURPLE_ORB, 2, 9},
        {PICKUP_MEDAL, 10, 9}, {PICKUP_SAND, 5 * 9 + 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        StartEndless(ENDLESS_STANDARD);
        const int32_t sand = Sand;
        EndlessFallCountdown = 9;
        Players[0].lives = 1;
        ClearPickups();
        SpawnPickup(c.kind, Players[0].x - 16, Players[0].y - 28, 0);
        UpdatePickups();
        ASSERT_EQ(Pickups[0].active, 0);
        EXPECT_EQ(EndlessScore, c.score);
        EXPECT_EQ(EndlessFallCountdown, c.countdown);
        EXPECT_EQ(Sand, sand);   // endless sand is points, not grains
        EXPECT_EQ(MedalsCollected, 0);
    }
}

TEST_F(EndlessTest, TheScoreHoldsAtItsLargestValue) {
    EndlessScore = INT32_MAX - 5;
    AddEndlessScore(10);
    EXPECT_EQ(EndlessScore, INT32_MAX);
    EndlessFallCountdown = INT32_MAX;
    EndlessVersus = 0;
    Players[0].y = 0;
    PlayerCount = 1;
    CheckEndlessTopBonus();
    EXPECT_EQ(EndlessScore, INT32_MAX);
}

TEST_F(EndlessTest, TwoPlayersAreDecidedByWhoeverLastsLongerAndATieGoesToPlayerOne) {
    struct Case {
        int lives1, lives2;
        int winnerEffect;   // 0: undecided
    } cases[] = {{1, 0, 65}, {0, 1, 66}, {0, 0, 65}, {1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lives1 << " / " << c.lives2);
        StartEndless(ENDLESS_STANDARD, 2);
        for (PlayerState& p : Players) p.y = 200;
        Players[0].lives = static_cast<int8_t>(c.lives1);
        Players[1].lives = static_cast<int8_t>(c.lives2);
        ClearSoundRequests();
        UpdateEndlessMode();
        EXPECT_EQ(EndlessVersusDecided, c.winnerEffect != 0);
        EXPECT_EQ(SoundRequests[SOUND_SE_KEY].pending, c.winnerEffect != 0);
        if (c.winnerEffect != 0) { EXPECT_TRUE(HasEffect(c.winnerEffect)); }
        // Decided once: a later knock-out changes nothing.
        ClearSoundRequests();
        Players[0].lives = Players[1].lives = 0;
        UpdateEndlessMode();
        EXPECT_EQ(SoundRequests[SOUND_SE_KEY].pending, c.winnerEffect == 0);
    }
}

TEST_F(EndlessTest, ASharedShaftLosesTheStageMedalsAndOtherModesKeepThem) {
    const std::string map =
        "start1 3 12\nstart2 5 12\nitem 4 5 4\nitem 5 5 1\nmap\n"
        "#........#..........\n#........#..........\n#........#..........\n#........#..........\n"
        "#........#..........\n#........#..........\n#........#..........\n#........#..........\n"
        "#........#..........\n#........#..........\n#........#..........\n#........#..........\n"
        "#........#..........\n####################\n";
    for (int shared = 0; shared <= 1; ++shared) {
        EndlessActive = static_cast<uint8_t>(shared);
        EndlessSharedField = 1;   // left over: only an endless game reads it
        StartMapStage(map, 2, shared ? GAME_ENDLESS : GAME_SIMPLE);
        int medals = 0, hearts = 0;
        for (const PickupSlot& p : Pickups) {
            medals += p.active && p.kind == PICKUP_MEDAL;
            hearts += p.active && p.kind == PICKUP_HEART;
        }
        EXPECT_EQ(medals, shared ? 0 : 1);
        EXPECT_EQ(hearts, 1);
        EXPECT_GE(EndlessDropColumn, 1);   // drawn at every stage start
        EXPECT_LE(EndlessDropColumn, 8);
    }
}

TEST_F(EndlessTest, AnEndedGameGoesToTheResultsForOnePlayerOnly) {
    for (int players = 1; players <= 2; ++players) {
        StartEndless(ENDLESS_STANDARD, players);
        EndlessScore = 1001;
        StageEnded = 1;
        HandleGameOver();
        if (players == 1) {
            EXPECT_EQ(TransitionTargetScreen, SCREEN_RESULTS);
            EXPECT_EQ(ResultGoldGained.target, 500);
            EXPECT_EQ(PlayFrozen, PLAY_STOPPED);
        } else {
            EXPECT_EQ(TransitionState, TRANSITION_NONE);
        }
        TransitionState = TRANSITION_NONE;
    }
}

}  // namespace

namespace {

// Two players' game over: the panel over the field counts the wins, and its
// menu plays the tower again on the spot or goes back to the endless select.
TEST_F(EndlessTest, TheTwoPlayerPanelCountsTheWinsAndPlaysAgainOrGoesBack) {
    StartEndless(ENDLESS_STANDARD, 2);
    BattleStreaks[0] = 4;
    for (PlayerState& p : Players) p.y = 200;
    Players[0].lives = 0;
    UpdateEndlessMode();
    EXPECT_EQ(BattleWins[1], 1);
    EXPECT_EQ(BattleStreaks[1], 1);
    EXPECT_EQ(BattleStreaks[0], 0);
    BattleWins[1] = BATTLE_COUNT_MAX;
    CountBattleWin(1);
    EXPECT_EQ(BattleWins[1], BATTLE_COUNT_MAX);

    ScreenMode = SCREEN_PLAY;
    StageEnded = 1;
    EndlessScore = 5;
    BattleResultCursor = 0;
    SetInjectedKey(KEY_P1_DECIDE, true);
    UpdateEndlessMode();
    SetInjectedKey(KEY_P1_DECIDE, false);
    EXPECT_EQ(StageEnded, 0);   // a new game on the same screen
    EXPECT_EQ(EndlessVersusDecided, 0);
    EXPECT_EQ(StageIntroState, INTRO_DARKEN);
    EXPECT_EQ(TransitionState, TRANSITION_NONE);
    EXPECT_EQ(EndlessScore, 0);

    StageEnded = 1;
    UpdateEndlessMode();   // the keys let go
    SetInjectedKey(KEY_P1_DOWN, true);
    UpdateEndlessMode();
    SetInjectedKey(KEY_P1_DOWN, false);
    EXPECT_EQ(BattleResultCursor, 1);
    UpdateEndlessMode();
    ClearSoundRequests();
    SetInjectedKey(KEY_P1_DECIDE, true);
    UpdateEndlessMode();
    SetInjectedKey(KEY_P1_DECIDE, false);
    EXPECT_EQ(TransitionTargetScreen, SCREEN_ENDLESS_SELECT);
    EXPECT_TRUE(SoundRequests[SOUND_SE_CANCEL].pending);
    TransitionState = TRANSITION_NONE;
    std::remove(TestProgramPath("QX_SaveData.sav").c_str());
}

}  // namespace

namespace {

// The pause menu's retry starts the endless game over on the same tower; its
// quit goes back to the endless select with the variant list at its start.
TEST_F(EndlessTest, ThePauseMenuRetriesANewGameOrQuitsToTheSelect) {
    StartEndless(ENDLESS_HIGH_SPEED);
    SeedRandom(3);
    for (int row = 0; row < 4; ++row) ScrollEndlessStage();
    EndlessScore = 99;
    EndlessLevel = 7;
    EndlessFallCountdown = 2;
    PauseOpen = 1;
    PauseCursor = 1;
    SetInjectedKey(KEY_P1_DECIDE, true);
    ReadPlayInput();
    SetInjectedKey(KEY_P1_DECIDE, false);
    EXPECT_EQ(PauseOpen, 0);
    EXPECT_EQ(EndlessScore, 0);
    EXPECT_EQ(EndlessLevel, 0);
    EXPECT_EQ(EndlessFallCountdown, 10);
    EXPECT_EQ(EndlessRowLogIndex, 0);
    EXPECT_EQ(EndlessItemLogIndex, 0);
    EXPECT_EQ(SpawnLogIndex, 0);
    EXPECT_EQ(StageIntroState, INTRO_DARKEN);
    EXPECT_EQ(TransitionState, TRANSITION_NONE);
    EXPECT_EQ(EndlessVariant, ENDLESS_HIGH_SPEED);

    PauseOpen = 1;
    PauseCursor = 2;
    for (int press = 0; press < 2; ++press) {   // the quit asks first
        ReadPlayInput();   // the key let go
        PauseConfirmChoice = 0;   // yes
        SetInjectedKey(KEY_P1_DECIDE, true);
        ReadPlayInput();
        SetInjectedKey(KEY_P1_DECIDE, false);
    }
    EXPECT_EQ(TransitionTargetScreen, SCREEN_ENDLESS_SELECT);
    EXPECT_EQ(EndlessVariant, 0);
    TransitionState = TRANSITION_NONE;
}

}  // namespace
