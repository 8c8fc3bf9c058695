// The shipped solutions of the simple stages (every one of the sixty has
// one), played by the harness through the real game from the stage's intro:
// each ends in the clear with the heroine standing in an open door.
#include <cstdio>
#include <string>
#include <vector>

#include "solution_runs.h"

class StageSolutions : public GameGlobalsTest {};

TEST_F(StageSolutions, EachShippedSolutionClearsItsStage)
{
    const std::string dir = TestProgramFolder();
    std::vector<SolutionRun> runs;
    for (int stage = 0; stage < 60; stage++) {
        char name[32];
        std::snprintf(name, sizeof name, "simple%03d", stage);
        runs.push_back({name, std::string(GAME_SOURCE_DIR) + "/tools/datagen/stages/solutions/" + name + ".txt",
                        "--stage " + dir + "/Data/Simple/" + name + ".qxsd"});
    }
    ExpectSolutionsClear(runs);
}
