/*
 * Checks the grading of a finished quest: the rank, the gold and the best records. Run writes the
 * run's figures into the globals and calls GradeQuestClear, which leaves the rank and the count-up
 * rows in the Result globals and the bests in the record tables. Damage, medals and time earn 0 to
 * 10 points each, difficulty and nightmare add up to 30, and the sum picks the rank. Player count
 * and Gold are not set by Run, so a test that depends on them sets them first.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "files/progress_counters.h"
#include "frontend/stage_result.h"
#include "game_reset.h"
#include "play/run_state.h"
#include "progress/quest_grading.h"
#include "progress/saved_state.h"
#include "shell/frame_loop.h"

namespace {

class QuestGrading : public GameGlobalsTest {
protected:
    // Sets both quest indices to the same number, so the game type alone decides which par values
    // and records are used.
    void Run(int32_t gameType, int8_t quest, uint8_t difficulty, uint8_t nightmare, int32_t damage, int32_t medals,
             int32_t total, int32_t seconds)
    {
        GameType = gameType;
        QuestIndex = quest;
        SpecialQuestIndex = quest;
        Difficulty = difficulty;
        NightmareMode = nightmare;
        QuestDamageTaken = damage;
        QuestMedalsCollected = medals;
        QuestMedalTotal = total;
        QuestSeconds = seconds;
        GradeQuestClear();
    }
};

// Quest 0: damage par 5, time par 300 (special quest 0: damage par 10).
// Each row sits on a rank's floor or one below it.
TEST_F(QuestGrading, RanksFollowTheSumOfTheGradesAndTheBonus)
{
    // The rows together fix the floors of the ranks: D from 8, C from 14, B from 20, A from 26, S
    // from 36, SS from 52 and SSS from 59. Damage loses a point for each hit above par. Time loses
    // one for each full or started 10% above par: 400 of 300 s is 133%, which gives 6. Medals give
    // their percentage divided by ten, rounded down, so 39 of 100 give 3.
    struct Case {
        int32_t gameType;
        // Hard adds 10 points, very hard with nightmare 30. The rows don't show how those 30 are
        // split between the two.
        uint8_t difficulty, nightmare;
        int32_t damage, medals, total, seconds;
        int32_t rank;
        const char* why;
    };
    const Case cases[] = {
        {GAME_QUEST, 0, 0, 5, 10, 10, 300, RANK_A, "all three grades 10, normal: 30"},
        {GAME_QUEST, 2, 1, 5, 10, 10, 300, RANK_SSS, "very hard with nightmare, all 10: 60"},
        {GAME_QUEST, 2, 1, 15, 0, 10, 600, RANK_A, "very hard with nightmare, all 0: 30"},
        {GAME_QUEST, 2, 1, 5, 10, 10, 330, RANK_SSS, "time 110% gives 9: 59"},
        {GAME_QUEST, 2, 1, 6, 10, 10, 330, RANK_SS, "damage one above par gives 9: 58"},
        {GAME_QUEST, 2, 1, 5, 10, 10, 540, RANK_SS, "time 180% gives 2: 52"},
        {GAME_QUEST, 2, 1, 5, 10, 10, 570, RANK_S, "time 190% gives 1: 51"},
        {GAME_QUEST, 1, 0, 5, 10, 10, 400, RANK_S, "100 s over par (133%) gives 6, hard: 36"},
        {GAME_QUEST, 1, 0, 5, 10, 10, 450, RANK_A, "time 150% gives 5, hard: 35"},
        {GAME_QUEST, 0, 0, 5, 10, 10, 400, RANK_A, "26"},
        {GAME_QUEST, 0, 0, 5, 9, 10, 400, RANK_B, "90% of the medals gives 9: 25"},
        {GAME_QUEST, 0, 0, 5, 10, 10, 600, RANK_B, "twice the par gives 0: 20"},
        {GAME_QUEST, 0, 0, 14, 10, 10, 330, RANK_B, "nine above par gives 1: 20"},
        {GAME_QUEST, 0, 0, 15, 10, 10, 330, RANK_C, "ten above par gives 0: 19"},
        {GAME_QUEST, 0, 0, 5, 40, 100, 600, RANK_C, "40% gives 4: 14"},
        {GAME_QUEST, 0, 0, 5, 39, 100, 600, RANK_D, "39% gives 3: 13"},
        {GAME_QUEST, 0, 0, 7, 0, 10, 600, RANK_D, "two above par gives 8: 8"},
        {GAME_QUEST, 0, 0, 8, 0, 10, 600, RANK_E, "three above par gives 7: 7"},
        {GAME_QUEST, 0, 0, 15, 0, 0, 600, RANK_D, "no medals placed gives 10: 10"},
        {GAME_QUEST, 0, 0, 15, 0, 1, 600, RANK_E, "0"},
        {GAME_SPECIAL_QUEST, 0, 0, 10, 10, 10, 400, RANK_A, "the special par of 10: 26"},
        {GAME_SPECIAL_QUEST, 0, 0, 11, 10, 10, 400, RANK_B, "one above the special par: 25"},
    };
    for (const Case& c : cases) {
        // Resets the rank to a value outside the scale, so a row can't pass on the rank left by
        // the row before.
        ResultRank = -1;
        Run(c.gameType, 0, c.difficulty, c.nightmare, c.damage, c.medals, c.total, c.seconds);
        EXPECT_EQ(ResultRank, c.rank) << c.why;
    }
}

TEST_F(QuestGrading, ClearPaysBaseAndMedalGoldAndFailurePaysTheMedalsOnly)
{
    struct Case {
        int32_t gameType;
        int8_t quest;
        uint8_t difficulty;
        int32_t medals, gold;
        // The first gold is the purse before the run. Then come the medals' share, the gain with
        // the base reward, the purse after a clear, and the gain of a failed run with the same
        // medals. Row one: 12 * 6 = 72, 72 + 700 = 772, 1000 + 772 = 1772, and 72 on failure.
        int32_t medalGold, gained, total, failGained;
    };
    // GOLD_MAX caps the medal gold and the gain as well as the total, so even INT32_MAX medals end
    // at the cap instead of wrapping round.
    const Case cases[] = {
        {GAME_QUEST, 3, 1, 12, 1000, 72, 772, 1772, 72},        // base 700, 6 a medal
        {GAME_QUEST, 8, 2, 3, 9999900, 42, 2042, GOLD_MAX, 42},  // the total stops at the cap
        {GAME_SPECIAL_QUEST, 7, 0, 5, 0, 50, 1450, 1450, 50},
        {GAME_QUEST, 7, 2, INT32_MAX, 0, GOLD_MAX, GOLD_MAX, GOLD_MAX, GOLD_MAX},   // no overflow
        {GAME_CUSTOM_QUEST, 0, 2, 20, 500, 0, 0, 500, 0},      // custom quests pay no gold
    };
    for (const Case& c : cases) {
        Gold = c.gold;
        // Everything the results screen animates starts out dirty, so the zeros expected below
        // prove a reset and not just an untouched field.
        ResultLife = ResultMedals = ResultTime = ResultMagic = ResultMedalGold = ResultGoldGained = {7, 7};
        ResultStep = ResultStepDelay = 3;
        ResultRankStamp = {1, 3, 4, 5};
        QuestSeconds = 321;
        Run(c.gameType, c.quest, c.difficulty, 0, 2, c.medals, 10, 321);
        EXPECT_EQ(ResultMedalGold.target, c.medalGold) << c.quest;
        EXPECT_EQ(ResultGoldGained.target, c.gained) << c.quest;
        EXPECT_EQ(ResultGoldTotal.target, c.total) << c.quest;
        // Unlike the other rows, the total starts counting from the old purse, not from 0.
        EXPECT_EQ(ResultGoldTotal.shown, c.gold);
        for (const CountUpValue* row : {&ResultLife, &ResultMedals, &ResultTime, &ResultMagic, &ResultMedalGold,
                                        &ResultGoldGained})
            EXPECT_EQ(row->shown, 0);
        EXPECT_EQ(ResultLife.target, 2);
        EXPECT_EQ(ResultMedals.target, c.medals);
        EXPECT_EQ(ResultTime.target, 321);
        EXPECT_EQ(ResultMagic.target, 0);
        EXPECT_EQ(ResultStep, 0);
        EXPECT_EQ(ResultStepDelay, 0);
        // The stamp must be inactive, opaque and without growth, whatever an earlier results
        // screen left in it.
        EXPECT_EQ(ResultRankStamp.active, 0);
        EXPECT_EQ(ResultRankStamp.alpha, 255);
        EXPECT_EQ(ResultRankStamp.growX, 0);
        EXPECT_EQ(ResultRankStamp.growY, 0);

        // Dirtied again, because the grading has just zeroed it and the failure path has to do its
        // own reset.
        ResultMedalGold.shown = 9;
        // Works on the same globals as the clear above, so only the base reward may differ. The
        // total is expected from c.gold, which also shows that grading alone doesn't pay anything
        // into Gold.
        ComputeQuestFailResult();
        EXPECT_EQ(ResultMedalGold.shown, 0);
        EXPECT_EQ(ResultMedalGold.target, c.failGained) << c.quest;
        EXPECT_EQ(ResultGoldGained.target, c.failGained) << c.quest;
        // The table holds only the clear's total, so the failed one is worked out here, with the
        // sum in 64 bits before the cap is applied.
        EXPECT_EQ(ResultGoldTotal.target, static_cast<int32_t>(std::min<int64_t>(int64_t{c.gold} + c.failGained, GOLD_MAX)));
        EXPECT_EQ(ResultMedals.target, c.medals);
    }
}

TEST_F(QuestGrading, RecordsOnlyImproveAndGoToTheirPlayerCountAndKind)
{
    // Two players use row 1 of each record table.
    PlayerCount = 2;
    // The values of a quest without a best yet; the first clear must replace them even though -1
    // is lower than any real time or damage.
    QuestBestRecords[1][4] = {-1, -1, -1, 255, 0};
    // A first clear at S: every field is taken.
    Run(GAME_QUEST, 4, 1, 0, 7, 10, 10, 700);   // 10 + 10 + 10 + 10 = 40
    // 40 points lie between the floors of S (36) and SS (52).
    ASSERT_EQ(ResultRank, RANK_S);
    EXPECT_EQ(QuestClearRecords[1][4].bestRank, RANK_S);
    EXPECT_EQ(QuestBestRecords[1][4].time, 700);
    EXPECT_EQ(QuestBestRecords[1][4].medals, 10);
    EXPECT_EQ(QuestBestRecords[1][4].damage, 7);
    EXPECT_EQ(QuestBestRecords[1][4].graded, 0);
    // A slower second clear at B with more medals and more damage.
    Run(GAME_QUEST, 4, 0, 0, 9, 12, 20, 900);   // 8 + 6 + 7 = 21
    ASSERT_EQ(ResultRank, RANK_B);
    // The B run may not lower the stored S, but its 12 medals still count: each best is kept on
    // its own, not as one best run.
    EXPECT_EQ(QuestClearRecords[1][4].bestRank, RANK_S);
    // 900 s is slower than 700 and 9 damage is more than 7, so both old values stay.
    EXPECT_EQ(QuestBestRecords[1][4].time, 700);
    EXPECT_EQ(QuestBestRecords[1][4].medals, 12);
    EXPECT_EQ(QuestBestRecords[1][4].damage, 7);
    // An equal rank is taken again; a faster, cleaner run replaces time and damage.
    Run(GAME_QUEST, 4, 1, 0, 3, 1, 10, 650);   // 10 + 1 + 10 + 10 = 31: A
    // This run earns only an A, below the stored S, yet its time and damage are taken. Its single
    // medal doesn't replace the 12.
    EXPECT_EQ(QuestBestRecords[1][4].time, 650);
    EXPECT_EQ(QuestBestRecords[1][4].damage, 3);
    EXPECT_EQ(QuestBestRecords[1][4].medals, 12);
    // Nothing went to the one-player records or to the special ones.
    EXPECT_EQ(QuestClearRecords[0][4].bestRank, RANK_E);
    // Same quest number and player count, but the other kind: a mix-up of the two tables would
    // show here.
    EXPECT_EQ(SpecialQuestClearRecords[1][4].bestRank, RANK_E);
    EXPECT_EQ(SpecialQuestBestRecords[1][4].time, 0);

    // Now the opposite direction: a special quest with one player must leave the normal quest's
    // record in the same slot alone.
    PlayerCount = 1;
    SpecialQuestBestRecords[0][4] = {-1, -1, -1, 255, 0};
    Run(GAME_SPECIAL_QUEST, 4, 2, 1, 0, 10, 10, 700);
    EXPECT_EQ(SpecialQuestClearRecords[0][4].bestRank, RANK_SSS);
    EXPECT_EQ(SpecialQuestBestRecords[0][4].time, 700);
    EXPECT_EQ(QuestClearRecords[0][4].bestRank, RANK_E);
    // A custom quest keeps its records elsewhere; a quest outside the table none.
    const QuestClearRecord before = QuestClearRecords[0][0];
    // Quest 0 with one player would land in exactly the slot saved above if custom quests were
    // treated like normal ones. The high difficulty and the short time make a stray write visible.
    Run(GAME_CUSTOM_QUEST, 0, 2, 1, 0, 10, 10, 10);
    // Index -1 lies before the table's first entry; grading must not turn it into a write to quest
    // 0.
    Run(GAME_QUEST, -1, 2, 1, 0, 10, 10, 10);
    EXPECT_EQ(QuestClearRecords[0][0].bestRank, before.bestRank);
    // Still the value from the reset globals, so neither run's 10 seconds were recorded.
    EXPECT_EQ(QuestBestRecords[0][0].time, 0);
}

}  // namespace
