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

class QuestSolutions : public GameGlobalsTest {};

TEST_F(QuestSolutions, EachShippedSolutionClearsItsStage)
{
    const std::string solutions = std::string(GAME_SOURCE_DIR) + "/tools/datagen/stages/solutions/";
    std::vector<SolutionRun> runs;
    for (int q = 0; q < QUEST_COUNT; q++) {
        for (int s = 0; s < CountQuestStages(q); s++) {
            std::string stem = StemOf(QuestStageTable[q][s].file);
            if (FileExists(solutions + stem + ".txt"))
                runs.push_back({stem, solutions + stem + ".txt",
                                "--quest " + std::to_string(q + 1) + ":" + std::to_string(s + 1)});
        }
        for (int s = 0; s < CountSpecialQuestStages(q); s++) {
            std::string stem = StemOf(SpecialQuestStageTable[q][s].file);
            if (FileExists(solutions + stem + ".txt"))
                runs.push_back({stem, solutions + stem + ".txt",
                                "--special " + std::to_string(q + 1) + ":" + std::to_string(s + 1)});
        }
    }
    if (runs.empty()) GTEST_SKIP() << "no quest solutions yet";
    ExpectSolutionsClear(runs);
}
