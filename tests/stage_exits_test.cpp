// The ways out of a simple or custom stage: the clear into the results, the
// game over and the pause menu's retry and quit, each recording the play once,
// giving back the equipment the stage borrowed and keeping the select's cursor.
#include <cstdio>
#include <string>

#include "files/stage_list.h"
#include "frontend/stage_result.h"
#include "frontend/stage_select.h"
#include "play/run_state.h"
#include "play_support.h"
#include "progress/carry_over.h"
#include "progress/saved_state.h"
#include "progress/stage_records.h"
#include "shell/input.h"
#include "shell/screen_wipe.h"

namespace {

constexpr int KEY_UP = 200, KEY_DOWN = 208, KEY_LEFT = 203, KEY_Z = 44, KEY_SPACE = 57;
// Not 0, so a cursor that was reset instead of kept would show.
constexpr int ENTRY = 7;
constexpr uint8_t STAGE_SKILL = 9;   // what the stage put into slot 0 for its length

// Each test begins in live play of a simple stage, with a borrowed skill in slot 0, a streak of 3,
// no wipe running and no save file on disk.
class StageExits : public GameGlobalsTest {
protected:
    void SetUp() override
    {
        GameGlobalsTest::SetUp();
        // A save left by an earlier run would make SaveExists true without the exit having written
        // anything.
        std::remove(SavePath().c_str());
        StartMapStage(TWO_START_FLOOR_MAP, 1, GAME_SIMPLE);
        SkipToLivePlay();
        ReleaseAllKeys();
        // Read from the backup before slot 0 is overwritten below; this is the value each exit has
        // to bring back.
        ownSkill = PlayerEquipmentBackup[0].skills[0];
        PlayerEquipment[0].skills[0] = STAGE_SKILL;
        CurrentListEntry = ENTRY;
        StageListIndex = ENTRY;
        // A streak above 0 tells the exits apart: a clear makes it 4, a failed or abandoned play
        // makes it 0.
        ConsecutiveClears = 3;
        TransitionState = TRANSITION_NONE;
    }
    void TearDown() override { std::remove(SavePath().c_str()); }

    static std::string SavePath() { return TestProgramPath("QX_SaveData.sav"); }
    static bool SaveExists()
    {
        FILE* f = std::fopen(SavePath().c_str(), "rb");
        if (f) std::fclose(f);
        return f != nullptr;
    }
    // Looks the record slot up at each call, so it follows the game's current settings instead of
    // a slot fixed in the test.
    static int32_t Plays() { return StageRecords[ENTRY].playCount[CurrentRecordSlot()]; }
    // Besides dropping the injected keys, it reads each action of both players once with no input,
    // so a key from an earlier step does not count as still held at the next Press.
    static void ReleaseAllKeys()
    {
        ClearInjectedInput();
        for (int p = 0; p < 2; p++)
            for (int a = 0; a < CONTROL_ACTION_COUNT; a++) ReadActionInput(p, a, 0, 0);
    }
    // Reads the input once with the key down and once with it up. Without the second read,
    // pressing the same key again would look like one long hold.
    static void Press(int key)
    {
        SetInjectedKey(key, true);
        ReadPlayInput();
        SetInjectedKey(key, false);
        ReadPlayInput();
    }
    // The equipment is the players' own again, not the stage's.
    void ExpectEquipmentBack() const { EXPECT_EQ(PlayerEquipment[0].skills[0], ownSkill); }

    uint8_t ownSkill = 0;
};

TEST_F(StageExits, TheClearGivesTheEquipmentBackThenCountsTheResults)
{
    ASSERT_NE(ownSkill, STAGE_SKILL);
    StageEndState = CLEAR_CELEBRATE;
    // The celebration has already run its full time, so StageEnded alone holds the clear back in
    // the first call.
    StageEndCounter = CLEAR_CELEBRATE_TICKS;
    StageEnded = 0;   // the replay-save prompt is still open
    RunStageClear();
    EXPECT_EQ(StageEndState, CLEAR_CELEBRATE);
    EXPECT_EQ(PlayerEquipment[0].skills[0], STAGE_SKILL);
    StageEnded = 1;
    // The clear takes one step per call: this one returns the equipment and moves on to
    // CLEAR_ADVANCE, the next one fills in the results and starts the wipe.
    RunStageClear();
    ExpectEquipmentBack();
    EXPECT_EQ(StageEndState, CLEAR_ADVANCE);
    // Two lives must arrive as the life count's target, and the leftover step 15 must go back to 0
    // so the results count from their beginning.
    Players[0].lives = 2;
    ResultStep = 15;
    RunStageClear();
    EXPECT_EQ(ConsecutiveClears, 4);
    EXPECT_EQ(ResultStep, 0);
    EXPECT_EQ(ResultLife.target, 2);
    EXPECT_EQ(ResultStreak.target, 4);
    EXPECT_EQ(TransitionTargetScreen, SCREEN_RESULTS);
    EXPECT_EQ(Plays(), 0);   // the result screen records the clear
}

TEST_F(StageExits, AGameOverRecordsOnePlayAndGoesBackToTheSameStage)
{
    // The play's own speed, which the game over has to put into TargetTicksPerSecond.
    PlayTicksPerSecond = 50;
    StageEnded = 1;
    HandleGameOver();
    HandleGameOver();   // its wipe keeps it from acting twice
    EXPECT_EQ(Plays(), 1);
    // The play is counted but not marked as a clear.
    EXPECT_EQ(StageRecords[ENTRY].cleared[CurrentRecordSlot()], 0);
    EXPECT_EQ(ConsecutiveClears, 0);
    EXPECT_EQ(TargetTicksPerSecond, 50);
    ExpectEquipmentBack();
    EXPECT_EQ(StageListIndex, ENTRY);
    EXPECT_EQ(TransitionTargetScreen, SCREEN_STAGE_SELECT);
}

TEST_F(StageExits, PauseRetryRecordsThePlaySavesAndStartsAgain)
{
    Press(KEY_SPACE);
    ASSERT_EQ(PauseOpen, 1);
    // One row below the row the menu opens on is the retry, which acts at once without a
    // confirmation.
    Press(KEY_DOWN);
    Press(KEY_Z);
    EXPECT_EQ(PauseOpen, 0);
    EXPECT_EQ(Plays(), 1);
    EXPECT_EQ(ConsecutiveClears, 0);
    ExpectEquipmentBack();
    EXPECT_TRUE(SaveExists());
    EXPECT_EQ(StageIntroState, INTRO_DARKEN);
    EXPECT_EQ(TransitionState, TRANSITION_NONE);   // the stage restarts in place
}

TEST_F(StageExits, PauseQuitRecordsThePlayOnceAndGoesBackToTheSelect)
{
    Press(KEY_SPACE);
    // Up from the first row wraps round to the last one, the quit, which asks for confirmation
    // before it does anything.
    Press(KEY_UP);
    Press(KEY_Z);
    ASSERT_EQ(PauseConfirmOpen, 1);
    // The confirmation does not open on the answer that quits, so the cursor has to move before Z.
    Press(KEY_LEFT);
    Press(KEY_Z);
    EXPECT_EQ(PauseOpen, 0);
    EXPECT_EQ(StageEnded, 1);
    EXPECT_EQ(Plays(), 1);
    EXPECT_TRUE(SaveExists());
    ExpectEquipmentBack();
    EXPECT_EQ(ConsecutiveClears, 0);
    EXPECT_EQ(StageListIndex, ENTRY);
    EXPECT_EQ(TransitionTargetScreen, SCREEN_STAGE_SELECT);
    HandleGameOver();   // the game over that follows records nothing more
    EXPECT_EQ(Plays(), 1);
}

TEST_F(StageExits, OtherGameTypesGiveTheEquipmentBackOnTheirWayOut)
{
    // One way out of one game type and the screen its wipe must lead to. Quest and survival lead
    // to different screens for a pause quit and a game over, the custom quest to the same one.
    struct Case {
        int gameType;
        bool byPause;   // else by a game over
        int screen;
    } const cases[] = {
        {GAME_CUSTOM_QUEST, false, SCREEN_STAGE_SELECT}, {GAME_CUSTOM_QUEST, true, SCREEN_STAGE_SELECT},
        {GAME_QUEST, false, SCREEN_QUEST_FAILED},        {GAME_QUEST, true, SCREEN_QUEST_SELECT},
        {GAME_SURVIVAL, false, SCREEN_RESULTS},          {GAME_SURVIVAL, true, SCREEN_SURVIVAL_SELECT},
    };
    for (const Case& c : cases) {
        // The cases share one fixture, so the player's own skill goes back in before the stage
        // starts and the borrowed one is put in only afterwards.
        PlayerEquipment[0].skills[0] = ownSkill;
        StartMapStage(TWO_START_FLOOR_MAP, 1, c.gameType);
        SkipToLivePlay();
        ReleaseAllKeys();
        PlayerEquipment[0].skills[0] = STAGE_SKILL;
        // The case before ends with its wipe still set, and a wipe under way would keep
        // HandleGameOver from acting.
        TransitionState = TRANSITION_NONE;
        // Closed beforehand, so finding it open below proves that this exit opened it.
        CustomQuestPanelOpen = 0;
        if (c.byPause) {
            Press(KEY_SPACE);
            Press(KEY_UP);   // the quit row is the last
            Press(KEY_Z);
            Press(KEY_LEFT);
            Press(KEY_Z);
        } else {
            StageEnded = 1;
            HandleGameOver();
        }
        EXPECT_EQ(PlayerEquipment[0].skills[0], ownSkill) << c.gameType << c.byPause;
        EXPECT_EQ(TransitionTargetScreen, c.screen) << c.gameType << c.byPause;
        // Both ways out of a custom quest turn the game type back into GAME_CUSTOM and reopen the
        // quest panel on the select.
        if (c.gameType == GAME_CUSTOM_QUEST) {
            EXPECT_EQ(GameType, GAME_CUSTOM);
            EXPECT_EQ(CustomQuestPanelOpen, 1);
        }
    }
}

}  // namespace
