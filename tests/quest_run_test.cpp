/*
 * Checks how a quest run is started, suspended and continued, using stage files written into a
 * folder made for each test. Loading a chain adds up the medals of its stages in order, and
 * starting a quest uses that total, clears the run's counters and opens the first stage. A save
 * copies the live globals into a snapshot, and a continue writes most of them back, spends an
 * hourglass and wipes to play. The tests share those globals, so they plant values that differ
 * from the expected ones before each call; otherwise a call that did nothing could pass.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "files/progress_counters.h"
#include "frontend/main_menu.h"
#include "game_reset.h"
#include "play/player.h"
#include "play/run_state.h"
#include "play/stage_loaders.h"
#include "progress/quest_grading.h"
#include "progress/quest_tables.h"
#include "progress/saved_state.h"
#include "shell/frame_loop.h"
#include "shell/screen_wipe.h"
#include "shell/sound.h"
#include "quest_support.h"
#include "stage_folder_support.h"

namespace {

// The helpers work as a set: SetRunInProgress writes a known run, a save copies it, ScrambleRun
// overwrites much of it, and ExpectRunRestored compares the result with the literals of the first.
class QuestRun : public GameGlobalsTest {
protected:
    void SetUp() override
    {
        GameGlobalsTest::SetUp();
        EnsurePlayKit();
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder takes the running test's name, so the stage files one test writes or deletes
        // are not seen by another.
        folder = MakeStageProgramFolder(std::string("quest_run_") + info->name(), true);
    }
    void TearDown() override { EnterTestProgramFolder(); }

    std::string Quest(const std::string& name) const { return folder + "/Data/Quest/" + name; }

    void WriteQuest(int q) { WriteQuestStages(folder, q); }
    void WriteSpecialQuest(int q) { WriteQuestStages(folder, q, true); }

    // Starts and continues report through the wipe and the cancel sound. Both have to be reset
    // between two calls in one test, or the second check would read the first call's result.
    void ClearWipeAndSound()
    {
        TransitionState = TRANSITION_NONE;
        TransitionTargetScreen = 0;
        SoundRequests[SOUND_SE_CANCEL].pending = 0;
    }

    bool PathEndsWith(const std::string& tail) const
    {
        // The length is checked first, so the pointer to the tail cannot fall before the start of
        // the path.
        const size_t n = std::strlen(CurrentStagePath);
        return n >= tail.size() && std::strcmp(CurrentStagePath + n - tail.size(), tail.c_str()) == 0;
    }

    // A run in the middle of stage `stage`, as the intro leaves it.
    void SetRunInProgress(int32_t gameType, int8_t quest, uint8_t stage)
    {
        QuestFlowActive = 1;
        GameType = gameType;
        // Both indexes are set, so the same helper serves the built-in and the special quests.
        QuestIndex = SpecialQuestIndex = quest;
        QuestStageIndex = stage;
        Difficulty = 2;
        GameSpeed = 3;
        NightmareMode = 1;
        PlayerCount = 2;
        PlayerEquipment[1].colour = 4;
        Players[0].lives = 3;
        // A negative count checks that the snapshot keeps the sign.
        Players[1].lives = -2;
        Players[0].magic = 40;
        Players[1].magic = 7;
        PlayerHp[0] = 90;
        PlayerHp[1] = 15;
        QuestDamageTaken = 6;
        QuestMedalsCollected = 11;
        QuestMedalTotal = 30;
        QuestSeconds = 456;
    }

    // Everything the continue restores, put somewhere else.
    void ScrambleRun()
    {
        QuestFlowActive = 0;
        GameType = GAME_SIMPLE;
        // Quest 5 is not the quest of any snapshot in these tests. The cancel test also expects
        // QuestIndex to be still 5 after a refused continue.
        QuestIndex = SpecialQuestIndex = 5;
        QuestStageIndex = 0;
        Difficulty = 0;
        GameSpeed = 1;
        NightmareMode = 0;
        PlayerCount = 1;
        QuestDamageTaken = 99;
        QuestMedalsCollected = 99;
        QuestMedalTotal = 99;
        QuestSeconds = 99;
        PlayerHp[0] = PlayerHp[1] = 1;
    }

    // The expected values are those of SetRunInProgress called with stage 2, so a caller has to
    // save at that stage. Game type and quest index differ between the two kinds and are left to
    // the caller.
    void ExpectRunRestored()
    {
        EXPECT_EQ(QuestFlowActive, 1);
        EXPECT_EQ(QuestStageIndex, 2);
        EXPECT_EQ(Difficulty, 2);
        EXPECT_EQ(GameSpeed, 3);
        EXPECT_EQ(NightmareMode, 1);
        EXPECT_EQ(PlayerCount, 2);
        EXPECT_EQ(Players[0].lives, 3);
        EXPECT_EQ(Players[1].lives, -2);
        EXPECT_EQ(Players[0].magic, 40);
        EXPECT_EQ(Players[1].magic, 7);
        EXPECT_EQ(QuestDamageTaken, 6);
        EXPECT_EQ(QuestMedalTotal, 30);
        EXPECT_EQ(QuestSeconds, 456);
        EXPECT_EQ(QuestMedalsCollected, 0);   // a continued run counts its medals anew
        // A wipe towards play with no cancel sound pending is what tells a continue that worked
        // from a refused one.
        EXPECT_EQ(TransitionState, TRANSITION_COVER);
        EXPECT_EQ(TransitionTargetScreen, SCREEN_PLAY);
        EXPECT_EQ(SoundRequests[SOUND_SE_CANCEL].pending, 0);
    }

    std::string folder;
};

TEST_F(QuestRun, ChainTotalsTheMedalsOfEveryStageUpToTheLast)
{
    WriteQuest(0);
    WriteQuest(3);
    WriteSpecialQuest(2);
    LoadQuestStageChain(0);
    EXPECT_EQ(QuestMedalTotal, 1 + 2 + 3 + 4);
    EXPECT_STREQ(CurrentStageHeader.name, "Q1_4");   // the last stage read stays
    EXPECT_TRUE(PathEndsWith("\\Data\\Quest\\Quest1_4.qxsd")) << CurrentStagePath;
    LoadQuestStageChain(3);
    // 21 is 1 + 2 + 3 + 4 + 5 + 6, the sum for a chain of six stages.
    EXPECT_EQ(QuestMedalTotal, 21);
    LoadSpecialQuestStageChain(2);
    EXPECT_EQ(QuestMedalTotal, 21);
    // Quests outside the table total nothing.
    for (int q : {-1, 9}) {
        // The planted 5 shows that the total is set to zero even when there is no quest to read.
        // The indexes tried are one before and one past the nine quests.
        QuestMedalTotal = 5;
        LoadQuestStageChain(q);
        EXPECT_EQ(QuestMedalTotal, 0);
        QuestMedalTotal = 5;
        LoadSpecialQuestStageChain(q);
        EXPECT_EQ(QuestMedalTotal, 0);
    }
}

// Only the third stage changes from case to case. A total of 3 is 1 + 2, so the intact fourth
// stage must not be counted once the third is refused; the accepted file gives 1 + 2 + 3 + 4 = 10.
TEST_F(QuestRun, ChainStopsAtAMissingOrWrongStage)
{
    const std::vector<uint8_t> whole = MedalStageImage(OFFICIAL_STAGE_SIGNATURE, "Q1_3", 3);
    struct Case {
        const char* what;
        std::vector<uint8_t> third;   // empty: no third file
        int total;
    };
    const Case cases[] = {
        {"whole", whole, 10},
        {"missing", {}, 3},
        {"another code", MedalStageImage(OFFICIAL_STAGE_SIGNATURE, "Q1_4", 3), 3},
        {"a code that only starts the same", MedalStageImage(OFFICIAL_STAGE_SIGNATURE, "Q1_3x", 3), 3},
        {"custom signature", MedalStageImage(CUSTOM_STAGE_SIGNATURE, "Q1_3", 3), 3},
        {"one byte short", std::vector<uint8_t>(whole.begin(), whole.end() - 1), 3},
    };
    for (const Case& c : cases) {
        // The whole quest is written again for each case, because the case before replaced or
        // removed its third stage.
        WriteQuest(0);
        std::filesystem::remove(Quest("Quest1_3.qxsd"));
        if (!c.third.empty()) WriteFileBytes(Quest("Quest1_3.qxsd"), c.third);
        LoadQuestStageChain(0);
        EXPECT_EQ(QuestMedalTotal, c.total) << c.what;
    }
    // Special quests have no codes: only a stage with an empty name passes.
    WriteSpecialQuest(0);
    // The second stage carries a name, so the chain ends after the first and the total is that
    // stage's single medal.
    WriteFileBytes(Quest("spquest1_2.qxsd"), MedalStageImage(OFFICIAL_STAGE_SIGNATURE, "named", 2));
    LoadSpecialQuestStageChain(0);
    EXPECT_EQ(QuestMedalTotal, 1);
}

TEST_F(QuestRun, StartTotalsQuestQAndLoadsTheFirstStageOfTheChosenQuest)
{
    WriteQuest(0);
    WriteQuest(1);
    WriteSpecialQuest(4);
    // QuestIndex is 1 while StartQuest gets 0, so the medal total of 10 and the loaded stage Q2_1
    // show which value each part uses. Stage 3 and the nonzero counters must all come back to 0.
    SetRunInProgress(GAME_SIMPLE, 1, 3);
    QuestFlowActive = 0;
    // A suspended run and a used continue are planted because a fresh start has to discard both.
    QuestContinue = {1, 1, 3};
    QuestContinuesUsed = 4;
    StartQuest(0);   // the chain of quest 0, the stages of QuestIndex
    EXPECT_EQ(GameType, GAME_QUEST);
    EXPECT_EQ(QuestFlowActive, 1);
    EXPECT_EQ(QuestStageIndex, 0);
    EXPECT_EQ(QuestMedalTotal, 10);
    EXPECT_EQ(QuestDamageTaken, 0);
    EXPECT_EQ(QuestMedalsCollected, 0);
    EXPECT_EQ(QuestSeconds, 0);
    EXPECT_STREQ(CurrentStageHeader.name, "Q2_1");
    EXPECT_EQ(TransitionTargetScreen, SCREEN_PLAY);
    EXPECT_EQ(QuestContinue.valid, 0);
    EXPECT_EQ(QuestContinuesUsed, 0);

    ClearWipeAndSound();
    SpecialQuestIndex = 4;
    SpecialQuestContinue = {1, 4, 2};
    SpecialQuestContinuesUsed = 2;
    // The first start left this at 0, so it is made nonzero again for the special start to clear.
    QuestSeconds = 70;
    StartSpecialQuest(4);
    EXPECT_EQ(GameType, GAME_SPECIAL_QUEST);
    EXPECT_EQ(QuestMedalTotal, 21);
    EXPECT_EQ(QuestSeconds, 0);
    // Special stages carry no code in their header, so the file path is what identifies the loaded
    // stage.
    EXPECT_TRUE(PathEndsWith("spquest5_1.qxsd")) << CurrentStagePath;
    EXPECT_EQ(SpecialQuestContinue.valid, 0);
    EXPECT_EQ(SpecialQuestContinuesUsed, 0);

    // A first stage that does not load: the common way back to the main menu.
    ClearWipeAndSound();
    std::filesystem::remove(Quest("Quest2_1.qxsd"));
    StartQuest(1);
    EXPECT_EQ(TransitionTargetScreen, SCREEN_MAIN_MENU);
    EXPECT_EQ(SoundRequests[SOUND_SE_CANCEL].pending, 1);
}

TEST_F(QuestRun, SnapshotOfALaterStageIsContinuedForOneHourglass)
{
    WriteQuest(1);
    SetRunInProgress(GAME_QUEST, 1, 2);
    QuestContinuesUsed = 1;   // counts on from an earlier continue
    SaveQuestContinue();
    // A reference to the live snapshot, not a copy; the checks on it are made before ContinueQuest
    // runs.
    const ContinueSnapshot& s = QuestContinue;
    EXPECT_EQ(s.valid, 1);
    EXPECT_EQ(s.quest, 1);
    EXPECT_EQ(s.stage, 2);
    EXPECT_EQ(s.difficulty, 2);
    EXPECT_EQ(s.gameSpeed, 3);
    EXPECT_EQ(s.equipment[1].colour, 4);
    EXPECT_EQ(s.nightmare, 1);
    EXPECT_EQ(s.playerCount, 2);
    EXPECT_EQ(s.lives[1], -2);
    EXPECT_EQ(s.magic[0], 40);
    EXPECT_EQ(s.damage, 6);
    // The medals are stored, although a continued run starts its own count again from 0.
    EXPECT_EQ(s.medals, 11);
    EXPECT_EQ(s.medalTotal, 30);
    EXPECT_EQ(s.seconds, 456);
    EXPECT_EQ(s.continuesUsed, 1);
    EXPECT_EQ(SpecialQuestContinue.valid, 0);

    ScrambleRun();
    // Differs from the 4 in the snapshot, so a continue that restored the equipment would be
    // caught.
    PlayerEquipment[1].colour = 6;
    Hourglasses = 2;
    ContinueQuest();
    EXPECT_EQ(Hourglasses, 1);
    EXPECT_EQ(GameType, GAME_QUEST);
    EXPECT_EQ(QuestIndex, 1);
    // Stages are counted from 0 in the snapshot and from 1 in the codes, so stage 2 of quest 1 is
    // Q2_3.
    EXPECT_STREQ(CurrentStageHeader.name, "Q2_3");
    // The one continue saved in the snapshot plus this one.
    EXPECT_EQ(QuestContinuesUsed, 2);
    EXPECT_EQ(PlayerEquipment[1].colour, 6);   // the equipment of now is kept
    ExpectRunRestored();
}

TEST_F(QuestRun, SpecialSnapshotKeepsTheHitPointsToo)
{
    WriteSpecialQuest(3);
    SetRunInProgress(GAME_SPECIAL_QUEST, 3, 2);
    SaveSpecialQuestContinue();
    EXPECT_EQ(SpecialQuestContinue.quest, 3);
    EXPECT_EQ(SpecialQuestContinueHp[0], 90);
    EXPECT_EQ(SpecialQuestContinueHp[1], 15);
    EXPECT_EQ(QuestContinue.valid, 0);

    ScrambleRun();
    // One hourglass is enough, and it is spent down to 0.
    Hourglasses = 1;
    ContinueSpecialQuest();
    EXPECT_EQ(Hourglasses, 0);
    EXPECT_EQ(GameType, GAME_SPECIAL_QUEST);
    EXPECT_EQ(SpecialQuestIndex, 3);
    EXPECT_TRUE(PathEndsWith("spquest4_3.qxsd")) << CurrentStagePath;
    EXPECT_EQ(SpecialQuestContinuesUsed, 1);
    // ScrambleRun set both to 1, so 90 and 15 can come only from the values stored beside the
    // special snapshot.
    EXPECT_EQ(PlayerHp[0], 90);
    EXPECT_EQ(PlayerHp[1], 15);
    ExpectRunRestored();
}

TEST_F(QuestRun, SnapshotsAreTakenOnlyInTheirOwnRun)
{
    struct Case {
        uint8_t flow;
        int32_t gameType;
    };
    // Each save needs both the quest flow and its own game type: the first case has the right type
    // with the flow off, the others have the flow on with another type.
    for (const Case& c : {Case{0, GAME_QUEST}, Case{1, GAME_SPECIAL_QUEST}, Case{1, GAME_CUSTOM_QUEST}}) {
        SetRunInProgress(c.gameType, 1, 2);
        // Set after the helper, which turns the flow on.
        QuestFlowActive = c.flow;
        SaveQuestContinue();
        EXPECT_EQ(QuestContinue.valid, 0) << c.gameType;
    }
    for (const Case& c : {Case{0, GAME_SPECIAL_QUEST}, Case{1, GAME_QUEST}, Case{1, GAME_CUSTOM_QUEST}}) {
        SetRunInProgress(c.gameType, 1, 2);
        QuestFlowActive = c.flow;
        SaveSpecialQuestContinue();
        EXPECT_EQ(SpecialQuestContinue.valid, 0) << c.gameType;
        EXPECT_EQ(SpecialQuestContinueHp[0], 0);
    }
}

// Without a snapshot to play or an hourglass, only the cancel sound: nothing is
// spent, nothing changes, nothing is read.
TEST_F(QuestRun, ContinueWithoutASnapshotOrAnHourglassOnlyCancels)
{
    WriteQuest(0);
    WriteSpecialQuest(0);
    SetRunInProgress(GAME_QUEST, 0, 1);
    SaveQuestContinue();
    // Each save accepts just its own game type, so the type is switched between the two to get
    // both snapshots.
    GameType = GAME_SPECIAL_QUEST;
    SaveSpecialQuestContinue();
    const ContinueSnapshot good = QuestContinue;
    struct Case {
        const char* what;
        uint8_t valid, quest, stage, difficulty, players;
        int32_t hourglasses;
    };
    // Each row after the first has hourglasses to spare and spoils one field. Stage 4 is one past
    // the end, as quest 0's four stages are numbered 0 to 3, and a valid byte of 2 is refused
    // because it must be exactly 1.
    const Case cases[] = {
        {"no hourglass", 1, 0, 1, 2, 2, 0},
        {"no snapshot", 0, 0, 1, 2, 2, 5},
        {"valid byte not 1", 2, 0, 1, 2, 2, 5},
        {"stage past quest 0's four", 1, 0, 4, 2, 2, 5},
        {"stage far out", 1, 0, 200, 2, 2, 5},
        {"quest out of the table", 1, 9, 0, 2, 2, 5},
        {"difficulty out of range", 1, 0, 1, 3, 2, 5},
        {"three players", 1, 0, 1, 2, 3, 5},
    };
    for (const Case& c : cases) {
        for (ContinueSnapshot* s : {&QuestContinue, &SpecialQuestContinue}) {
            *s = good;
            s->valid = c.valid;
            s->quest = c.quest;
            s->stage = c.stage;
            s->difficulty = c.difficulty;
            s->playerCount = c.players;
        }
        ScrambleRun();
        ClearWipeAndSound();
        // A marker in place of a path: a continue that went as far as loading a stage would
        // overwrite it.
        std::strcpy(CurrentStagePath, "before");
        Hourglasses = c.hourglasses;
        ContinueQuest();
        EXPECT_EQ(SoundRequests[SOUND_SE_CANCEL].pending, 1) << c.what;
        // Cleared between the two calls so that the special continue has to raise the sound
        // itself.
        SoundRequests[SOUND_SE_CANCEL].pending = 0;
        ContinueSpecialQuest();
        EXPECT_EQ(SoundRequests[SOUND_SE_CANCEL].pending, 1) << c.what;
        EXPECT_EQ(Hourglasses, c.hourglasses) << c.what;
        EXPECT_EQ(TransitionState, TRANSITION_NONE) << c.what;
        EXPECT_STREQ(CurrentStagePath, "before") << c.what;
        // From here on the expected values are those ScrambleRun left, which shows a refusal
        // restores nothing.
        EXPECT_EQ(GameType, GAME_SIMPLE) << c.what;
        EXPECT_EQ(QuestIndex, 5) << c.what;
        EXPECT_EQ(QuestFlowActive, 0) << c.what;
        EXPECT_EQ(QuestContinuesUsed, 0) << c.what;
        EXPECT_EQ(QuestSeconds, 99) << c.what;
    }
}

}  // namespace
