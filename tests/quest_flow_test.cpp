/*
 * Checks how quest and special quest runs move between stages: on to the next stage, to the graded
 * results, or to the failed run's screen, and what the intro does on the way. The whole run lives
 * in globals, so the tests set up a state, call a step function such as RunStageClear directly,
 * and read the same globals back. Start comes before a test's own values, because it sets the
 * player count and the quest index itself. The title card has no state to read, so it is compared
 * by its pixels.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/progress_counters.h"
#include "frontend/stage_result.h"
#include "game_reset.h"
#include "platform/kit.h"
#include "platform/testing.h"
#include "play/play_input.h"
#include "play/player.h"
#include "play/run_state.h"
#include "play/stage_flow.h"
#include "play/stage_loaders.h"
#include "progress/quest_grading.h"
#include "progress/saved_state.h"
#include "shell/frame_loop.h"
#include "shell/screen_wipe.h"
#include "quest_support.h"

namespace {

class QuestFlow : public GameGlobalsTest {
protected:
    void SetUp() override
    {
        GameGlobalsTest::SetUp();
        EnsurePlayKit();
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name goes into the folder name, so tests of this fixture don't share stage
        // files.
        folder = MakeStageProgramFolder(std::string("quest_flow_") + info->name(), true);
        WriteQuestStages(folder, 0);
        WriteQuestStages(folder, 1);
        // The last argument selects the special quest files; quests 0 and 1 exist in both kinds,
        // since the tests loop over both types.
        WriteQuestStages(folder, 0, true);
        WriteQuestStages(folder, 1, true);
        SubStepsPerFrame = 1;
        SubStepIndex = 0;
    }
    // Goes back to the common test folder, so later tests don't run in this one's.
    void TearDown() override { EnterTestProgramFolder(); }

    // A run of quest (or special quest) q started, its wipe over.
    void Start(int32_t gameType, int8_t q)
    {
        PlayerCount = 2;
        if (gameType == GAME_QUEST) {
            QuestIndex = q;
            StartQuest(q);
        } else {
            SpecialQuestIndex = q;
            StartSpecialQuest(q);
        }
        // The start leaves a wipe running towards the play screen. Setting both values by hand
        // puts the run where it would be after the wipe, without ticking frames.
        TransitionState = TRANSITION_NONE;
        ScreenMode = SCREEN_PLAY;
    }

    // Enters the last phase of a clear directly, without playing the celebration, and runs it for
    // one tick. That tick either loads the next stage or grades the run, depending on
    // QuestStageIndex.
    static void AdvanceCleared()
    {
        StageEndState = CLEAR_ADVANCE;
        RunStageClear();
    }

    std::string folder;
};

TEST_F(QuestFlow, ClearGoesOnToTheNextStageWithTheLivesMagicAndHp)
{
    for (int32_t type : {GAME_QUEST, GAME_SPECIAL_QUEST}) {
        Start(type, 1);
        ASSERT_EQ(TransitionState, TRANSITION_NONE);
        // Lives 0 and 3 become 1 and 2: the partner pays for the life that brings the first player
        // back. Magic and HP differ between the players, so a swap or a reset would show.
        Players[0].lives = 0;   // out: gets one of the partner's
        Players[1].lives = 3;
        Players[0].magic = 13;
        Players[1].magic = 4;
        PlayerHp[0] = 70;
        PlayerHp[1] = 20;
        AdvanceCleared();
        EXPECT_EQ(QuestStageIndex, 1) << type;
        // Indices count from 0 but names from 1: quest 1, stage 1 is "Q2_2". The special quest is
        // recognised by its file path instead.
        if (type == GAME_QUEST) EXPECT_STREQ(CurrentStageHeader.name, "Q2_2");
        else EXPECT_NE(std::strstr(CurrentStagePath, "spquest2_2.qxsd"), nullptr) << CurrentStagePath;
        EXPECT_EQ(Players[0].lives, 1) << type;
        EXPECT_EQ(Players[1].lives, 2) << type;
        EXPECT_EQ(Players[0].magic, 13) << type;
        EXPECT_EQ(Players[1].magic, 4) << type;
        EXPECT_EQ(PlayerHp[0], 70) << type;
        EXPECT_EQ(PlayerHp[1], 20) << type;
        EXPECT_EQ(StageEndState, CLEAR_PLAYING) << type;   // the next stage has its own intro
        EXPECT_EQ(StageIntroState, INTRO_DARKEN) << type;
        EXPECT_EQ(TransitionTargetScreen, SCREEN_PLAY) << type;
        EXPECT_EQ(GameType, type);
    }
}

// The continue snapshot: not at a run's first stage, at every later one, also
// when pause skips the darkening.
TEST_F(QuestFlow, LaterStagesTakeTheContinueSnapshotWhenTheDarkeningEnds)
{
    for (int32_t type : {GAME_QUEST, GAME_SPECIAL_QUEST}) {
        // Each kind of quest has its own snapshot, so both are checked under the same steps.
        ContinueSnapshot& snapshot = type == GAME_QUEST ? QuestContinue : SpecialQuestContinue;
        for (bool skip : {false, true}) {
            Start(type, 1);
            // Leaves the darkening either by pause or by letting it run out. The loop makes
            // INTRO_DARKEN_TICKS + 1 calls, because the phase changes on the call after the last
            // dark tick.
            auto endDarkening = [skip] {
                if (skip) {
                    TogglePause();
                } else {
                    for (int t = 0; t <= INTRO_DARKEN_TICKS; ++t) RunStageIntro();
                }
                ASSERT_NE(StageIntroState, INTRO_DARKEN);
            };
            endDarkening();
            // From the second pass on, the previous pass has left a valid snapshot behind, so this
            // also proves that a new run drops the old one.
            EXPECT_EQ(snapshot.valid, 0);
            // Set before the advance, so 77 must survive the loading of the next stage to reach
            // the snapshot.
            QuestSeconds = 77;
            Players[1].lives = 2;
            AdvanceCleared();
            TransitionState = TRANSITION_NONE;
            // Set again because the advance may hand a life to a partner who is out; the snapshot
            // must hold the value as it is when the darkening ends.
            Players[1].lives = 2;
            endDarkening();
            EXPECT_EQ(snapshot.valid, 1) << type << skip;
            EXPECT_EQ(snapshot.stage, 1);
            EXPECT_EQ(snapshot.quest, 1);
            EXPECT_EQ(snapshot.seconds, 77);
            EXPECT_EQ(snapshot.lives[1], 2);
        }
    }
}

TEST_F(QuestFlow, LastStageIsGradedAndGoesToTheResults)
{
    struct Case {
        int32_t type;
        int8_t quest;
        // Counted from 0: 3 means a quest of four stages, 5 one of six.
        uint8_t lastStage;
    };
    for (const Case& c : {Case{GAME_QUEST, 0, 3}, Case{GAME_QUEST, 1, 5}, Case{GAME_SPECIAL_QUEST, 0, 3},
                          Case{GAME_SPECIAL_QUEST, 1, 5}}) {
        Start(c.type, c.quest);
        // Jumps to the last stage without clearing the earlier ones; the clear phase decides by
        // this index alone whether to load or to grade.
        QuestStageIndex = c.lastStage;
        QuestBestRecords[0][c.quest] = SpecialQuestBestRecords[0][c.quest] = {-1, -1, -1, 255, 0};
        // Start set two players. Records are kept in row PlayerCount - 1, so with one player the
        // checks below read row 0.
        PlayerCount = 1;
        Difficulty = 2;
        NightmareMode = 1;
        // All medals give the full 10 points, and very hard with nightmare adds 30. SSS needs 59
        // of 60, so damage and time may cost one point at most.
        QuestMedalsCollected = QuestMedalTotal;
        // No rank has the value -1, so a grading that never ran can't pass.
        ResultRank = -1;
        AdvanceCleared();
        EXPECT_EQ(ResultRank, RANK_SSS) << c.type << c.quest;
        const QuestClearRecord& record =
            c.type == GAME_QUEST ? QuestClearRecords[0][c.quest] : SpecialQuestClearRecords[0][c.quest];
        EXPECT_EQ(record.bestRank, RANK_SSS);
        EXPECT_GT(ResultGoldGained.target, 0);
        EXPECT_EQ(QuestStageIndex, c.lastStage);
        EXPECT_EQ(StageEndState, CLEAR_ADVANCE);
        EXPECT_EQ(TransitionState, TRANSITION_COVER);
        EXPECT_EQ(TransitionTargetScreen, SCREEN_RESULTS);
        // The wipe keeps the phase from acting again.
        ResultRank = -1;
        // StageEndState is still CLEAR_ADVANCE, so a second call would grade again if it didn't
        // look at the wipe.
        RunStageClear();
        EXPECT_EQ(ResultRank, -1);
    }
}

TEST_F(QuestFlow, GameOverPreparesTheFailedRunAndWipesToItsScreen)
{
    for (int32_t type : {GAME_QUEST, GAME_SPECIAL_QUEST}) {
        Start(type, 1);
        Gold = 100;
        Difficulty = 1;
        QuestMedalsCollected = 5;   // 4 gold each in quest 1 on hard
        QuestDamageTaken = 3;
        QuestSeconds = 90;
        // Stale values: a shown value of 0 afterwards proves that the count-up was started afresh.
        ResultLife = {4, 4};
        StageEnded = 1;
        HandleGameOver();
        EXPECT_EQ(TransitionTargetScreen, SCREEN_QUEST_FAILED) << type;
        EXPECT_EQ(ResultMedalGold.target, 20) << type;
        // A failed run gets no base reward, so the gain equals the medal gold: 5 * 4 = 20, and 100
        // + 20 = 120 in total.
        EXPECT_EQ(ResultGoldGained.target, 20) << type;
        EXPECT_EQ(ResultGoldTotal.target, 120) << type;
        EXPECT_EQ(ResultLife.shown, 0) << type;
        EXPECT_EQ(ResultLife.target, 3) << type;
        EXPECT_EQ(ResultTime.target, 90) << type;
    }
}

// The numbers of the title card, and the rules panel the first quest leaves out.
TEST_F(QuestFlow, TitleCardShowsQuestAndStageNumbersAndTheRulesExceptInTheFirstQuest)
{
    // A rectangle in screen pixels; x1 and y1 lie just outside it.
    struct Area {
        int x0, y0, x1, y1;
    };
    // Draws the card at counter 0 on a cleared target and returns the area's pixels. Both must be
    // the same for every picture, or two cards could differ by timing or leftovers rather than by
    // the value under test.
    auto drawCard = [](Area a) {
        StageIntroState = INTRO_TITLE_CARD;
        StageIntroCounter = 0;
        ClearDrawTarget();
        RunStageIntro();
        std::vector<uint32_t> pixels(640 * 480), area;
        ReadDrawTargetPixels(pixels.data());
        for (int y = a.y0; y < a.y1; ++y)
            for (int x = a.x0; x < a.x1; ++x) area.push_back(pixels[y * 640 + x]);
        return area;
    };
    struct Case {
        const char* what;
        int32_t type;
        Area area;
        // The value to vary: a global quest index, or the local stage below, which is copied into
        // QuestStageIndex before each drawing because the types differ.
        int8_t* number;
    };
    int8_t stage = 0;
    const Case cases[] = {
        {"quest number", GAME_QUEST, {330, 160, 368, 200}, &QuestIndex},
        {"quest stage", GAME_QUEST, {390, 160, 428, 200}, &stage},
        {"special quest number", GAME_SPECIAL_QUEST, {380, 160, 416, 200}, &SpecialQuestIndex},
        {"special quest stage", GAME_SPECIAL_QUEST, {438, 160, 476, 200}, &stage},
    };
    QuestFlowActive = 1;
    QuestIndex = 1;
    for (const Case& c : cases) {
        GameType = c.type;
        *c.number = 1;
        QuestStageIndex = static_cast<uint8_t>(stage);
        const std::vector<uint32_t> one = drawCard(c.area);
        *c.number = 4;
        QuestStageIndex = static_cast<uint8_t>(stage);
        // Only asks that the pixels change between 1 and 4, not which digits appear.
        EXPECT_NE(one, drawCard(c.area)) << c.what;
        *c.number = 1;
        // The next case may vary the quest number and expects the stage to stay at 0 meanwhile.
        stage = 0;
    }

    const Area rules = {150, 310, 250, 350};   // "no jumping"
    GameType = GAME_QUEST;
    CurrentStageHeader.restrictions = 0;
    // The reference picture: quest index 1 with no restriction, so the rule's place is empty.
    const std::vector<uint32_t> none = drawCard(rules);
    CurrentStageHeader.restrictions = RESTRICT_NO_JUMP;
    QuestIndex = 1;
    EXPECT_NE(drawCard(rules), none) << "quest 2 shows its rules";
    QuestIndex = 0;
    EXPECT_EQ(drawCard(rules), none) << "quest 1 does not";
    // QuestIndex stays 0 on purpose: the first quest's exception must depend on a quest run being
    // active, not on the index alone.
    QuestFlowActive = 0;
    GameType = GAME_SIMPLE;
    EXPECT_NE(drawCard(rules), none) << "outside a quest run quest index 0 means nothing";
}

}  // namespace
