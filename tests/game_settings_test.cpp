// The game-settings tab: each row offers only what the shop has sold, the row
// cursor wraps over four or five rows, the clear-data keys, decide held across
// a row, the stage-list cursor kept on an open stage, and what the settings
// change once a stage is played.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "files/stage_list.h"
#include "front_support.h"
#include "frontend/game_settings.h"
#include "play/player.h"
#include "play/run_state.h"
#include "play/stage_flow.h"
#include "progress/saved_state.h"
#include "shell/drawing.h"

namespace {

constexpr int KEY_LEFT_CTRL = KEY_LEFT_CONTROL;

// Two starts side by side on a flat floor, the door far off.
const char* const TWO_STARTS_MAP =
    "name Two starts\nauthor Test\nset 3\nbgm 2\nmap\n"
    "####################\n"
    "#..................#\n#..................#\n#..................#\n#..................#\n"
    "#..................#\n#..................#\n#..................#\n#..................#\n"
    "#..................#\n#..................#\n#..................#\n"
    "#12...............D#\n"
    "####################\n";

class GameSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetFrontEndState();
        GameSettingsOpen = 1;
        GameSettingsCursor = 0;
        PlayerSetupOpen = 0;
        OverlayFocus[0] = OverlayFocus[1] = 0;
        PlayerCount = 1;
        Difficulty = DIFFICULTY_NORMAL;
        GameSpeed = SPEED_BRISK;
        NightmareMode = 0;
        EndlessVariant = 0;
        GameType = GAME_SIMPLE;
        ScreenMode = SCREEN_STAGE_SELECT;
        std::memset(StageRecords, 0, sizeof(StageRecords));
        std::memset(StageSelectEntries, 0, sizeof(StageSelectEntries));
        StageListCount = 0;
        StageListIndex = 0;
    }
    void TearDown() override {
        ClearInjectedInput();
        ScreenMode = SCREEN_NOTHING;
        GameSettingsOpen = 0;
        OverlayFocus[0] = 0;
    }

    static void Own(int special) { ItemStates[CATEGORY_SPECIAL][special].owned = 1; }

    // One idle frame of the overlay's input with exactly these keys down.
    static void Frame(std::initializer_list<int> keys = {}) {
        ClearInjectedInput();
        for (int key : keys) SetInjectedKey(key, true);
        HandleOverlayInput();
    }

    // Taps a key (down one frame, then up one frame).
    static void Tap(int key) {
        Frame({key});
        Frame();
    }

    // The levels seen after each of three turns of a settings row.
    static std::vector<int> ThreeSteps(void (*cycle)(bool), bool previous, const uint8_t& level) {
        std::vector<int> seen;
        for (int i = 0; i < 3; i++) {
            cycle(previous);
            seen.push_back(level);
        }
        return seen;
    }

    // Ten simple stages listed, the first `cleared` of them cleared in the slot.
    static void ListSimpleStages(int slot, int cleared) {
        StageListCount = 10;
        for (int i = 0; i < cleared; i++) StageRecords[i].cleared[slot] = 1;
        BuildStageSelectList();
    }
};

TEST_F(GameSettingsTest, DifficultyOffersOnlyTheBoughtLevels) {
    struct Case {
        bool hard, veryHard, previous;
        std::vector<int> seen;   // three steps from NORMAL
    };
    const Case cases[] = {
        {false, false, false, {0, 0, 0}}, {false, false, true, {0, 0, 0}},
        {true, false, false, {1, 0, 1}},   {true, false, true, {1, 0, 1}},
        {false, true, false, {2, 0, 2}},   {false, true, true, {2, 0, 2}},
        {true, true, false, {1, 2, 0}},    {true, true, true, {2, 1, 0}},
    };
    for (const Case& c : cases) {
        std::memset(ItemStates, 0, sizeof(ItemStates));
        if (c.hard) Own(SPECIAL_HARD);
        if (c.veryHard) Own(SPECIAL_VERY_HARD);
        Difficulty = DIFFICULTY_NORMAL;
        EXPECT_EQ(ThreeSteps(CycleDifficulty, c.previous, Difficulty), c.seen)
            << "hard " << c.hard << " very hard " << c.veryHard << " previous " << c.previous;
    }
}

TEST_F(GameSettingsTest, SpeedOffersOnlyTheBoughtLevels) {
    struct Case {
        bool high, ultra, previous;
        std::vector<int> seen;   // three steps from LEISURELY
    };
    const Case cases[] = {
        {false, false, false, {1, 0, 1}}, {false, false, true, {1, 0, 1}},
        {true, false, false, {1, 2, 0}},  {true, false, true, {2, 1, 0}},
        {false, true, false, {1, 3, 0}},  {false, true, true, {3, 1, 0}},
        {true, true, false, {1, 2, 3}},   {true, true, true, {3, 2, 1}},
    };
    for (const Case& c : cases) {
        std::memset(ItemStates, 0, sizeof(ItemStates));
        if (c.high) Own(SPECIAL_SPEED_HIGH);
        if (c.ultra) Own(SPECIAL_SPEED_ULTRA);
        GameSpeed = SPEED_LEISURELY;
        EXPECT_EQ(ThreeSteps(CycleGameSpeed, c.previous, GameSpeed), c.seen)
            << "high " << c.high << " ultra " << c.ultra << " previous " << c.previous;
    }
}

TEST_F(GameSettingsTest, PlayersRowGivesTwoOnlyWithTheItemAndResetsTheEndlessTower) {
    struct Case {
        bool owned;
        int from, to;
    };
    for (const Case& c : {Case{false, 1, 1}, Case{false, 2, 1}, Case{true, 1, 2}, Case{true, 2, 1}}) {
        std::memset(ItemStates, 0, sizeof(ItemStates));
        if (c.owned) Own(SPECIAL_TWO_PLAYERS);
        PlayerCount = static_cast<uint8_t>(c.from);
        EndlessVariant = 5;
        GameSettingsCursor = SETTINGS_PLAYERS;
        OverlayFocus[0] = 1;
        Tap(KEY_P1_RIGHT);
        EXPECT_EQ(PlayerCount, c.to) << "owned " << c.owned << " from " << c.from;
        EXPECT_EQ(EndlessVariant, 0);
    }
}

TEST_F(GameSettingsTest, RowsRefusedInBattleAndWithoutNightmare) {
    struct Case {
        int gameType, row;
        bool nightmareOwned, entered;
    };
    const Case cases[] = {
        {GAME_BATTLE, SETTINGS_PLAYERS, true, false},
        {GAME_SIMPLE, SETTINGS_PLAYERS, false, true},
        {GAME_BATTLE, SETTINGS_DIFFICULTY, false, true},
        {GAME_SIMPLE, SETTINGS_NIGHTMARE, false, false},
        {GAME_SIMPLE, SETTINGS_NIGHTMARE, true, true},
    };
    for (const Case& c : cases) {
        std::memset(ItemStates, 0, sizeof(ItemStates));
        if (c.nightmareOwned) Own(SPECIAL_NIGHTMARE);
        GameType = c.gameType;
        GameSettingsCursor = static_cast<uint8_t>(c.row);
        OverlayFocus[0] = 0;
        ClearSoundRequests();
        Tap(KEY_P1_DECIDE);
        EXPECT_EQ(OverlayFocus[0], c.entered ? 1 : 0) << "game type " << c.gameType << " row " << c.row;
        EXPECT_EQ(PendingSounds(), std::vector<int>{c.entered ? SOUND_SE_DECIDE : SOUND_SE_CANCEL});
    }
}

// Each of the two keys is read on its own: both in one frame toggle twice.
TEST_F(GameSettingsTest, NightmareToggledOnceByEachKey) {
    Own(SPECIAL_NIGHTMARE);
    GameSettingsCursor = SETTINGS_NIGHTMARE;
    OverlayFocus[0] = 1;
    Tap(KEY_P1_LEFT);
    EXPECT_EQ(NightmareMode, 1);
    Tap(KEY_P1_RIGHT);
    EXPECT_EQ(NightmareMode, 0);
    Frame({KEY_P1_LEFT, KEY_P1_RIGHT});
    EXPECT_EQ(NightmareMode, 0);
    EXPECT_EQ(OverlayFocus[0], 1);
}

TEST_F(GameSettingsTest, CursorWrapsOverFiveRowsOnlyOnTheSimpleStageSelect) {
    struct Case {
        int screen, gameType, rows;
    };
    const Case cases[] = {
        {SCREEN_STAGE_SELECT, GAME_SIMPLE, 5},
        {SCREEN_STAGE_SELECT, GAME_CUSTOM, 4},
        {SCREEN_SURVIVAL_SELECT, GAME_SURVIVAL, 4},
        {SCREEN_QUEST_SELECT, GAME_SIMPLE, 4},
    };
    for (const Case& c : cases) {
        ScreenMode = c.screen;
        GameType = c.gameType;
        GameSettingsCursor = 0;
        Tap(KEY_P1_UP);
        EXPECT_EQ(GameSettingsCursor, c.rows - 1) << "screen " << c.screen << " game type " << c.gameType;
        Tap(KEY_P1_DOWN);
        EXPECT_EQ(GameSettingsCursor, 0);
        for (int i = 0; i < c.rows; i++) Tap(KEY_P1_DOWN);
        EXPECT_EQ(GameSettingsCursor, 0);
    }
}

TEST_F(GameSettingsTest, ClearDataNeedsBothKeysWhileTheRowIsEdited) {
    struct Case {
        int row;
        bool editing, ctrl, d;
        int gameType;
        bool cleared;
    };
    const Case cases[] = {
        {SETTINGS_CLEAR_DATA, true, true, true, GAME_SIMPLE, true},
        {SETTINGS_CLEAR_DATA, true, false, true, GAME_SIMPLE, false},
        {SETTINGS_CLEAR_DATA, true, true, false, GAME_SIMPLE, false},
        {SETTINGS_CLEAR_DATA, false, true, true, GAME_SIMPLE, false},
        {SETTINGS_NIGHTMARE, true, true, true, GAME_SIMPLE, false},
        {SETTINGS_CLEAR_DATA, true, true, true, GAME_CUSTOM, false},
    };
    for (const Case& c : cases) {
        GameType = GAME_SIMPLE;
        std::memset(StageRecords, 0, sizeof(StageRecords));
        ListSimpleStages(0, 4);
        GameType = c.gameType;
        GameSettingsCursor = static_cast<uint8_t>(c.row);
        OverlayFocus[0] = c.editing ? 1 : 0;
        ClearSoundRequests();
        std::vector<int> keys;
        if (c.ctrl) keys.push_back(KEY_LEFT_CTRL);
        if (c.d) keys.push_back(KEY_D);
        ClearInjectedInput();
        for (int key : keys) SetInjectedKey(key, true);
        HandleOverlayInput();
        const bool recordsGone = StageRecords[0].cleared[0] == 0;
        EXPECT_EQ(recordsGone, c.cleared) << "row " << c.row << " editing " << c.editing << " ctrl " << c.ctrl
                                          << " d " << c.d;
        if (c.cleared) {
            EXPECT_EQ(OverlayFocus[0], 0);   // the row is left at once
            EXPECT_EQ(PendingSounds(), std::vector<int>{SOUND_SE_SHINING});
            EXPECT_EQ(StageSelectEntries[1].selectable, 0);   // the list follows the records
        } else {
            EXPECT_EQ(OverlayFocus[0], c.editing ? 1 : 0);
        }
    }
}

// Entering reads decide with repeat, leaving reads it one-shot: a held decide
// enters once and stays in, however long it is held.
TEST_F(GameSettingsTest, HeldDecideEntersOnceAndStays) {
    GameSettingsCursor = SETTINGS_SPEED;
    std::vector<int> focus;
    for (int frame = 0; frame < 40; frame++) {
        Frame({KEY_P1_DECIDE});
        focus.push_back(OverlayFocus[0]);
    }
    EXPECT_EQ(focus, std::vector<int>(40, 1));
    Frame();
    Frame({KEY_P1_DECIDE});
    EXPECT_EQ(OverlayFocus[0], 0);
    for (int frame = 0; frame < 40; frame++) Frame({KEY_P1_DECIDE});
    EXPECT_EQ(OverlayFocus[0], 0);   // the leaving press stays spent until it is let go
    Frame();
    Frame({KEY_P1_CANCEL});
    EXPECT_EQ(OverlayFocus[0], 0);   // cancel does not enter
    Tap(KEY_P1_DECIDE);
    Tap(KEY_P1_CANCEL);
    EXPECT_EQ(OverlayFocus[0], 0);
}

// A cursor on a stage that a change of difficulty or player count closed moves
// up the list to the last open stage.
TEST_F(GameSettingsTest, StageCursorMovesToTheNearestOpenStage) {
    Own(SPECIAL_HARD);
    Own(SPECIAL_TWO_PLAYERS);
    struct Case {
        bool players;          // change the player count, else the difficulty
        int index, clearedThere;
        int expected;
    };
    const Case cases[] = {
        {false, 5, 2, 2}, {false, 2, 2, 2}, {false, 1, 5, 1}, {false, 7, 0, 0},
        {true, 5, 3, 3},  {true, 3, 3, 3},  {true, 6, 0, 0},
    };
    for (const Case& c : cases) {
        std::memset(StageRecords, 0, sizeof(StageRecords));
        PlayerCount = 1;
        Difficulty = DIFFICULTY_NORMAL;
        const int newSlot = c.players ? 3 : 1;   // two players on normal, or one on hard
        for (int i = 0; i < c.clearedThere; i++) StageRecords[i].cleared[newSlot] = 1;
        ListSimpleStages(0, 9);
        StageListIndex = c.index;
        if (c.players) {
            TogglePlayerCount();
        } else {
            CycleDifficulty(false);
        }
        EXPECT_EQ(StageListIndex, c.expected) << "players " << c.players << " index " << c.index;
        EXPECT_EQ(StageSelectEntries[StageListIndex].selectable, 1);
    }
}

// What the overlay set is what the next stage plays with: a second heroine who
// answers player 2's keys, and the chosen speed once the intro hands over.
TEST_F(GameSettingsTest, PlayUsesTheChosenPlayersAndSpeed) {
    Own(SPECIAL_TWO_PLAYERS);
    Own(SPECIAL_SPEED_HIGH);
    struct Case {
        bool twoPlayers;
        int speedSteps;
        int ticksPerSecond;
    };
    for (const Case& c : {Case{false, 0, 40}, Case{true, 1, 50}, Case{true, 2, 32}}) {
        SetUp();
        Own(SPECIAL_TWO_PLAYERS);
        Own(SPECIAL_SPEED_HIGH);
        GameSettingsCursor = SETTINGS_PLAYERS;
        if (c.twoPlayers) {
            Tap(KEY_P1_DECIDE);
            Tap(KEY_P1_RIGHT);
            Tap(KEY_P1_DECIDE);
        }
        Tap(KEY_P1_DOWN);
        Tap(KEY_P1_DOWN);
        Tap(KEY_P1_DECIDE);
        for (int i = 0; i < c.speedSteps; i++) Tap(KEY_P1_RIGHT);
        Tap(KEY_P1_CANCEL);
        ASSERT_EQ(OverlayFocus[0], 0);
        GameSettingsOpen = 0;

        PlayTicksPerSecond = 1;   // so that the start of live play is seen to set it
        StartMapStage(TWO_STARTS_MAP, PlayerCount);
        for (int tick = 0; tick < 2000 && StageIntroState != INTRO_PLAYING; tick++) PlayTick();
        ASSERT_EQ(StageIntroState, INTRO_PLAYING);
        EXPECT_EQ(PlayTicksPerSecond, c.ticksPerSecond);
        const int32_t startX = Players[1].x;
        PlayTicks(30, 0, INPUT_RIGHT);
        EXPECT_EQ(Players[1].x != startX, c.twoPlayers) << "two players " << c.twoPlayers;
    }
}

TEST_F(GameSettingsTest, DrawsOnlyWhileOpenWithArrowsBesideTheEditedValue) {
    SetDrawTarget(DRAW_TARGET_BACK);
    GameSettingsCursor = SETTINGS_DIFFICULTY;
    auto draw = [] {
        ClearDrawTarget();
        DrawGameSettingsOverlay();
        return DrawTargetPixels();
    };
    GameSettingsOpen = 0;
    EXPECT_EQ(CountInk(draw(), 0, 0, 640, 480), 0);
    GameSettingsOpen = 1;
    std::vector<uint32_t> browsing = draw();
    EXPECT_GT(CountInk(browsing, 100, 64, 260, 96), 0);    // a label
    EXPECT_GT(CountInk(browsing, 400, 120, 560, 152), 0);  // a value
    EXPECT_EQ(CountInk(browsing, 330, 116, 380, 156), 0);  // no arrows while browsing
    EXPECT_GT(CountInk(browsing, 200, 280, 440, 320), 0);  // the clear-data row
    OverlayFocus[0] = 1;
    std::vector<uint32_t> editing = draw();
    EXPECT_GT(CountInk(editing, 330, 116, 380, 156), 0);
    EXPECT_GT(CountInk(editing, 570, 116, 620, 156), 0);
    EXPECT_EQ(CountInk(editing, 16, 340, 640, 420), 0);     // the clear-data window only for its row
    GameSettingsCursor = SETTINGS_CLEAR_DATA;
    EXPECT_GT(CountInk(draw(), 16, 340, 616, 420), 0);
    GameType = GAME_CUSTOM;
    EXPECT_EQ(CountInk(draw(), 0, 280, 640, 420), 0);       // no clear-data row elsewhere
}

}  // namespace
