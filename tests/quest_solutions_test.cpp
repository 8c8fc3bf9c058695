// The shipped solutions of the quest and special quest stages, each played by
// the harness as a quest run plays its stage (the guide's messages and the
// quest's rules hold), from the intro to the heroine standing in an open door.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "progress/quest_tables.h"
#include "solution_runs.h"

namespace {

bool FileExists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// "Quest3_2.qxsd" -> "Quest3_2"
std::string StemOf(const char* file)
{
    std::string name = file;
    return name.substr(0, name.rfind('.'));
}

}  // namespace

// One test a quest, so the quests' runs go side by side.
class QuestSolutions : public GameGlobalsTest, public ::testing::WithParamInterface<int> {};

TEST_P(QuestSolutions, EachShippedSolutionClearsItsStage)
{
    const std::string solutions = std::string(GAME_SOURCE_DIR) + "/tools/datagen/stages/solutions/";
    const bool special = GetParam() >= QUEST_COUNT;
    const int q = special ? GetParam() - QUEST_COUNT : GetParam();
    std::vector<SolutionRun> runs;
    const int stages = special ? CountSpecialQuestStages(q) : CountQuestStages(q);
    for (int s = 0; s < stages; s++) {
        std::string stem = StemOf(special ? SpecialQuestStageTable[q][s].file : QuestStageTable[q][s].file);
        if (FileExists(solutions + stem + ".txt"))
            runs.push_back({stem, solutions + stem + ".txt",
                            std::string(special ? "--special " : "--quest ") + std::to_string(q + 1) + ":" +
                                std::to_string(s + 1)});
    }
    if (runs.empty()) GTEST_SKIP() << "no solutions for this quest";
    // Two at a time: the quests' tests already run side by side, and a sanitizer
    // build's harness takes a few hundred megabytes.
    ExpectSolutionsClear(runs, 2);
}

INSTANTIATE_TEST_SUITE_P(EveryQuest, QuestSolutions, ::testing::Range(0, 2 * QUEST_COUNT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param < QUEST_COUNT ? "Quest" + std::to_string(info.param + 1)
                                                             : "Special" + std::to_string(info.param - QUEST_COUNT + 1);
                         });
