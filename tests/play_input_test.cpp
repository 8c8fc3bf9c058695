// Play input: the input byte from keys, acting on it and logging it, the
// pause key and menu, and the replay speed keys.
#include "play_support.h"
#include "play/run_state.h"
#include "shell/input.h"
#include "shell/screen_wipe.h"
#include "progress/saved_state.h"

namespace {

constexpr int KEY_UP = 200, KEY_DOWN = 208, KEY_LEFT = 203, KEY_RIGHT = 205;
constexpr int KEY_Z = 44, KEY_X = 45, KEY_C = 46, KEY_SPACE = 57, KEY_P2_RIGHT = 38, KEY_P2_BLOCK = 16;

void ReleaseAllKeys()
{
    ClearInjectedInput();
    // One read with everything up clears the entries' counters and locks.
    uint8_t saved[2] = {PlayerInputBytes[0], PlayerInputBytes[1]};
    for (int p = 0; p < 2; p++)
        for (int a = 0; a < CONTROL_ACTION_COUNT; a++) ReadActionInput(p, a, 0, 0);
    PlayerInputBytes[0] = saved[0];
    PlayerInputBytes[1] = saved[1];
}

// Starts live play on the floor map, standing.
void StartLive(int players = 1, int gameType = GAME_SIMPLE)
{
    StartMapStage(TWO_START_FLOOR_MAP, players, gameType);
    SkipToLivePlay();
    ReleaseAllKeys();
}

uint8_t ReadBytes(int player)
{
    PlayerInputBytes[0] = PlayerInputBytes[1] = 0;
    ReadPlayInput();
    uint8_t b = PlayerInputBytes[player];
    PlayerInputBytes[0] = PlayerInputBytes[1] = 0;
    return b;
}

class PlayInput : public GameGlobalsTest {};

TEST_F(PlayInput, KeysBecomeHeldAndPressedBits)
{
    struct Case {
        int player, key;
        uint8_t first, held;   // byte of the first tick down, and of the ticks after
    };
    const Case cases[] = {
        {0, KEY_RIGHT, INPUT_RIGHT, INPUT_RIGHT},
        {0, KEY_LEFT, INPUT_LEFT, INPUT_LEFT},
        {0, KEY_DOWN, INPUT_DOWN, INPUT_DOWN},
        {0, KEY_UP, INPUT_UP | INPUT_JUMP, INPUT_UP | INPUT_JUMP},   // up and jump share a key
        {0, KEY_Z, INPUT_BLOCK, 0},
        {0, KEY_X, INPUT_SKILL, 0},
        {0, KEY_C, INPUT_SEAL, 0},
        {1, KEY_P2_RIGHT, INPUT_RIGHT, INPUT_RIGHT},
        {1, KEY_P2_BLOCK, INPUT_BLOCK, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key);
        StartLive(2);
        SetInjectedKey(c.key, true);
        EXPECT_EQ(ReadBytes(c.player), c.first);
        EXPECT_EQ(ReadBytes(c.player), c.held);
        EXPECT_EQ(ReadBytes(c.player), c.held);
        EXPECT_EQ(ReadBytes(1 - c.player), 0);
        // Released and pressed again, a pressed bit fires again.
        ReleaseAllKeys();
        SetInjectedKey(c.key, true);
        EXPECT_EQ(ReadBytes(c.player), c.first);
        ReleaseAllKeys();
    }
    // With one player the second player's keys build nothing.
    StartLive(1);
    SetInjectedKey(KEY_P2_RIGHT, true);
    EXPECT_EQ(ReadBytes(1), 0);
    ReleaseAllKeys();
}

TEST_F(PlayInput, EveryRunningTickIsLoggedAsReceived)
{
    StartLive(1);
    PlayTicks(3, INPUT_RIGHT | INPUT_UP);
    EXPECT_EQ(ReplayTick, 3);
    EXPECT_EQ(ReplayInputLog[0][0], INPUT_RIGHT | INPUT_UP);   // bits with no effect are logged too
    EXPECT_EQ(ReplayInputLog[0][2], INPUT_RIGHT | INPUT_UP);
    EXPECT_EQ(ReplayInputLog[1][0], 0);   // the second row stays zero with one player
    EXPECT_EQ(PlayerInputBytes[0], 0);

    // Frozen ticks log nothing.
    PlayFrozen = PLAY_STOPPED;
    PlayTicks(5, INPUT_RIGHT);
    EXPECT_EQ(ReplayTick, 3);
    PlayFrozen = PLAY_RUNNING;

    // A full log stops logging; the input still acts.
    ReplayTick = REPLAY_LOG_TICKS;
    int x = Players[0].x;
    PlayTick(INPUT_LEFT);
    EXPECT_EQ(ReplayTick, REPLAY_LOG_TICKS);
    EXPECT_EQ(Players[0].x, x - 2);
}

TEST_F(PlayInput, ABlockPressTakesTheTickEvenWhereBlocksAreForbidden)
{
    StartMapStage(std::string("restrict block\n") + TWO_START_FLOOR_MAP);
    SkipToLivePlay();
    PlayTicks(2);
    int x = Players[0].x;
    PlayTick(INPUT_BLOCK | INPUT_RIGHT);
    EXPECT_EQ(Players[0].x, x);
    EXPECT_EQ(Players[0].casting, 0);
    PlayTick(INPUT_RIGHT);
    EXPECT_EQ(Players[0].x, x + 2);
}

TEST_F(PlayInput, PauseKeySkipsTheIntroOrOpensAndClosesTheMenu)
{
    StartMapStage(TWO_START_FLOOR_MAP);
    ASSERT_EQ(StageIntroState, INTRO_DARKEN);
    Players[0].lives = 2;
    TogglePause();
    EXPECT_EQ(StageIntroState, INTRO_APPEAR);
    EXPECT_EQ(StageIntroCounter, 0);
    EXPECT_EQ(PauseOpen, 0);
    EXPECT_EQ(ReplayStartLives[0], 2);   // the skip still records the start values

    StartLive(1);
    TogglePause();
    EXPECT_EQ(PauseOpen, 1);
    EXPECT_EQ(PauseCursor, 0);
    EXPECT_EQ(PauseConfirmChoice, 1);
    EXPECT_EQ(PlayFrozen, PLAY_STOPPED);
    TogglePause();
    EXPECT_EQ(PauseOpen, 0);
    EXPECT_EQ(PlayFrozen, PLAY_RUNNING);

    // Not during a clear, and not while every player is out of lives.
    StageEndState = CLEAR_CELEBRATE;
    TogglePause();
    EXPECT_EQ(PauseOpen, 0);
    StageEndState = CLEAR_PLAYING;
    Players[0].lives = 0;
    TogglePause();
    EXPECT_EQ(PauseOpen, 0);

    // Nor once a battle round has its winner.
    Players[0].lives = 2;
    BattleActive = 1;
    BattleRoundOver = 1;
    TogglePause();
    BattleActive = 0;
    BattleRoundOver = 0;
    EXPECT_EQ(PauseOpen, 0);
}

TEST_F(PlayInput, InABattleDownAndSealAttackLowOrFromTheAir)
{
    StartLive(1, GAME_BATTLE);
    BattleActive = 1;
    PlayTicks(2);
    PlayTick(INPUT_DOWN | INPUT_SEAL);
    EXPECT_EQ(Players[0].action, ACT_ATTACK_LOW);
    EXPECT_EQ(Players[0].attacking, 1);

    StartLive(1, GAME_BATTLE);
    PlayTicks(2);
    PlayTick(INPUT_JUMP);
    ASSERT_EQ(Players[0].airborne, 1);
    PlayTick(INPUT_DOWN | INPUT_SEAL);
    EXPECT_EQ(Players[0].action, ACT_ATTACK_AIR);
    BattleActive = 0;
}

void PressKey(int key)
{
    SetInjectedKey(key, true);
    ReadPlayInput();
    SetInjectedKey(key, false);
    ReadPlayInput();
}

TEST_F(PlayInput, PauseMenuCursorWrapsOverTheRowsOfTheGameType)
{
    StartLive(1, GAME_QUEST);
    PressKey(KEY_SPACE);
    ASSERT_EQ(PauseOpen, 1);
    EXPECT_EQ(PauseMenuRowCount(), 2);
    PressKey(KEY_UP);
    EXPECT_EQ(PauseCursor, 1);
    PressKey(KEY_DOWN);
    EXPECT_EQ(PauseCursor, 0);

    StartLive(1, GAME_SIMPLE);
    PressKey(KEY_SPACE);
    EXPECT_EQ(PauseMenuRowCount(), 3);
    PressKey(KEY_UP);
    EXPECT_EQ(PauseCursor, 2);
    // Decide on quit asks first; declining leaves the menu open on the quit row.
    PressKey(KEY_Z);
    EXPECT_EQ(PauseConfirmOpen, 1);
    PressKey(KEY_Z);
    EXPECT_EQ(PauseConfirmOpen, 0);
    EXPECT_EQ(PauseOpen, 1);
    EXPECT_EQ(PauseCursor, 2);
    // Resume from row 0.
    PressKey(KEY_DOWN);
    EXPECT_EQ(PauseCursor, 0);
    PressKey(KEY_Z);
    EXPECT_EQ(PauseOpen, 0);
    EXPECT_EQ(PlayFrozen, PLAY_RUNNING);
    // Retry from row 1 starts the stage again from its intro, with an empty log.
    PlayTicks(5, INPUT_RIGHT);
    PressKey(KEY_SPACE);
    PressKey(KEY_DOWN);
    PressKey(KEY_Z);
    EXPECT_EQ(PauseOpen, 0);
    EXPECT_EQ(StageIntroState, INTRO_DARKEN);
    EXPECT_EQ(PlayFrozen, PLAY_INTRO);
    EXPECT_EQ(ReplayTick, 0);
    EXPECT_EQ(ReplayInputLog[0][0], 0);
    EXPECT_EQ(Players[0].x, 2 * 32 + 16);
    ReleaseAllKeys();
}

TEST_F(PlayInput, ThirtyIdleSecondsOpenThePauseMenu)
{
    StartLive(1);
    int limit = 30 * PlayTicksPerSecond;
    PlayIdleTicks(limit - 2);
    EXPECT_EQ(PauseOpen, 0);
    PlayTick(INPUT_RIGHT);   // any action starts the count again
    EXPECT_EQ(IdleTicks, 0);
    PlayIdleTicks(limit - 1);
    EXPECT_EQ(PauseOpen, 0);
    PlayTick();
    EXPECT_EQ(PauseOpen, 0);   // the count is full; the menu opens at the next input step
    EXPECT_EQ(IdleTicks, limit);
    PlayTick();
    EXPECT_EQ(PauseOpen, 1);
    EXPECT_EQ(PlayFrozen, PLAY_STOPPED);
}

class ReplayKeys : public GameGlobalsTest {};

TEST_F(ReplayKeys, SpeedStepsUpAndDownWithinOneToThirtyTwo)
{
    ReplayStartLives[0] = ReplayStartLives[1] = 3;
    StartLive(1, GAME_REPLAY);
    SubStepsPerFrame = 1;
    const int up[] = {2, 3, 4, 8, 16, 32, 32};
    for (int expected : up) {
        SetInjectedKey(KEY_RIGHT, true);
        HandleReplayKeys();
        SetInjectedKey(KEY_RIGHT, false);
        HandleReplayKeys();
        EXPECT_EQ(SubStepsPerFrame, expected);
    }
    const int down[] = {16, 8, 4, 3, 2, 1, 1};
    for (int expected : down) {
        SetInjectedKey(KEY_LEFT, true);
        HandleReplayKeys();
        SetInjectedKey(KEY_LEFT, false);
        HandleReplayKeys();
        EXPECT_EQ(SubStepsPerFrame, expected);
    }
    ReleaseAllKeys();
}

TEST_F(ReplayKeys, PlaybackFeedsTheLogAndEndsAtItsEndOrByThePauseKey)
{
    ReplayStartLives[0] = ReplayStartLives[1] = 3;
    StartLive(1, GAME_REPLAY);
    PlaybackPlayerCountBackup = 2;
    PlaybackEquipmentBackup[0] = PlayerEquipment[0];   // as the museum keeps them
    PlaybackEquipmentBackup[1] = PlayerEquipment[1];
    PlaybackGameSpeedBackup = 3;
    ReplayInputLog[0][0] = INPUT_RIGHT;
    ReplayInputLog[0][1] = INPUT_RIGHT;
    ReplayLength = 2;
    int x = Players[0].x;
    PlayTick();
    EXPECT_EQ(Players[0].x, x + 2);
    EXPECT_EQ(TransitionState, TRANSITION_NONE);
    PlayTick();
    EXPECT_EQ(Players[0].x, x + 4);
    EXPECT_EQ(TransitionState, TRANSITION_NONE);
    PlayTick();
    EXPECT_EQ(Players[0].x, x + 4);
    // Ended after the last logged tick: settings back, a wipe to the museum.
    EXPECT_EQ(PlayFrozen, PLAY_STOPPED);
    EXPECT_EQ(TransitionState, TRANSITION_COVER);
    EXPECT_EQ(TransitionTargetScreen, SCREEN_MUSEUM);
    EXPECT_EQ(PlayerCount, 2);
    EXPECT_EQ(GameSpeed, 3);
    EXPECT_EQ(SubStepsPerFrame, 1);

    TransitionState = TRANSITION_NONE;
    PlaybackPlayerCountBackup = 1;
    PlaybackEquipmentBackup[0] = PlayerEquipment[0];   // as the museum keeps them
    PlaybackEquipmentBackup[1] = PlayerEquipment[1];
    StartLive(1, GAME_REPLAY);
    ReplayLength = 100;
    SetInjectedKey(KEY_SPACE, true);
    PlayTick();
    EXPECT_EQ(PlayFrozen, PLAY_STOPPED);
    EXPECT_EQ(TransitionTargetScreen, SCREEN_MUSEUM);
    ReleaseAllKeys();
    TransitionState = TRANSITION_NONE;
}

}  // namespace
