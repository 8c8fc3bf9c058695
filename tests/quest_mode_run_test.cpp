// Quest mode whole, through the harness from a fresh program folder: the main
// menu, the quest select, the tutorial's scene, its first two stages played
// with their shipped solutions through the guide's messages, a game over on
// the third, the failed run's result, the continue for an hourglass, the
// last two stages and the graded clear, back on the quest select; then the
// save holds the clear.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "harness_folder.h"
#include "play/stage_flow.h"
#include "shell/frame_loop.h"
#include "tools/stagemap/stagemap.h"

namespace {

// A program folder whose data folder is the build's, except that the
// tutorial's third stage is one to lose on (spikes beside the start).
class QuestModeFolder : public HarnessFolder {
public:
    QuestModeFolder() : HarnessFolder("quest_mode_run")
    {
        if (path.empty()) return;
        const std::string data = path + "/Data", built = GAME_BUILD_DIR "/Data";
        bool ok = mkdir(data.c_str(), 0755) == 0 && mkdir((data + "/Quest").c_str(), 0755) == 0;
        ok = ok && LinkEntries(built, data, "Quest") && LinkEntries(built + "/Quest", data + "/Quest", "Quest1_3.qxsd");
        StageData stage;
        char error[256];
        ok = ok && LoadStageMapFile(GAME_SOURCE_DIR "/tests/stages/spike_floor_quest.txt", &stage, error, sizeof error);
        ok = ok && WriteOfficialStageFile(stage, (data + "/Quest/Quest1_3.qxsd").c_str()) == FILE_OK;
        if (!ok) path.clear();
    }

private:
    // Every entry of from linked into to, but the one named except.
    static bool LinkEntries(const std::string& from, const std::string& to, const std::string& except)
    {
        DIR* dir = opendir(from.c_str());
        if (!dir) return false;
        bool ok = true;
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name == "." || name == ".." || name == except) continue;
            ok = ok && symlink((from + "/" + name).c_str(), (to + "/" + name).c_str()) == 0;
        }
        closedir(dir);
        return ok;
    }
};

std::string Tap(int frame, const char* key, int held = 1)
{
    return std::to_string(frame) + " key " + key + " down\n" + std::to_string(frame + held) + " key " + key + " up\n";
}

std::string ReleaseKeys(int frame)
{
    std::string out;
    for (const char* key : {"LEFT", "RIGHT", "UP", "DOWN"}) out += std::to_string(frame) + " key " + key + " up\n";
    return out;
}

long ReadIn(const std::string& json, const std::string& object, const std::string& key)
{
    size_t at = json.find("\"" + object + "\"");
    return at == std::string::npos ? -999 : ReadDumpNumber(json, key, at);
}

// The frames below were read off the run: a stage started through a wipe
// takes the pause key (the solutions' intro skip) from 40 frames after its
// first frame, so each solution is moved to start 40 frames after it.
constexpr int FIRST_STAGE_FRAME = 741, SECOND_STAGE_FRAME = 2096, THIRD_STAGE_FRAME = 3076;
constexpr int GAME_OVER_FRAME = 3583, FAILED_SCREEN_FRAME = 3644, FAILED_LAST_STEP_FRAME = 3890;
constexpr int CONTINUE_SELECT_FRAME = 3935, CONTINUED_STAGE_FRAME = 4036, LAST_STAGE_FRAME = 4343;
constexpr int RESULTS_FRAME = 5886, RESULTS_LAST_STEP_FRAME = 6096;

TEST(QuestModeRun, FromTheMenuThroughAGameOverAndAContinueToTheGradedClear)
{
    QuestModeFolder folder;
    ASSERT_FALSE(folder.path.empty());
    int last = 0;
    std::string script = Tap(100, "Z") +                  // the first start sees the opening
                         Tap(320, "Z") + Tap(330, "RIGHT") + Tap(340, "Z") +   // the title's question: しない
                         Tap(420, "Z") +                  // クエストモード
                         Tap(570, "UP") +                 // from the second quest up to the tutorial
                         Tap(580, "Z") + Tap(700, "SPACE");   // its scene, skipped
    script += ShiftedSolution("Quest1_1.txt", FIRST_STAGE_FRAME + 40, &last);
    ASSERT_GT(last, 0);
    script += ReleaseKeys(2016) + Tap(2035, "Z");         // no replay saved
    script += ShiftedSolution("Quest1_2.txt", SECOND_STAGE_FRAME + 40, &last);
    script += ReleaseKeys(2996) + Tap(3015, "Z");
    // The third stage: skip the intro, then jump left into the spikes until
    // the last life is gone.
    const int third = THIRD_STAGE_FRAME + 40;
    script += Tap(third + 5, "SPACE", 2) + std::to_string(third + 80) + " key LEFT down\n";
    for (int f = third + 120; f + 2 <= GAME_OVER_FRAME; f += 40) script += Tap(f, "UP", 2);
    script += ReleaseKeys(GAME_OVER_FRAME + 1) + Tap(GAME_OVER_FRAME + 20, "Z");
    script += Tap(FAILED_LAST_STEP_FRAME + 5, "Z");       // the failed run's result, left
    script += Tap(CONTINUE_SELECT_FRAME + 60, "Z");       // コンティニュー
    // The continued third stage: walk right into the open door.
    const int continued = CONTINUED_STAGE_FRAME + 40;
    script += Tap(continued + 5, "SPACE", 2) + std::to_string(continued + 66) + " key RIGHT down\n";
    script += ReleaseKeys(4263) + Tap(4282, "Z");
    script += ShiftedSolution("Quest1_4.txt", LAST_STAGE_FRAME + 40, &last);
    script += ReleaseKeys(5806) + Tap(5825, "Z");
    script += Tap(RESULTS_LAST_STEP_FRAME + 5, "Z");      // the clear's result, left

    const int select = 560, scene = 650, firstMessage = FIRST_STAGE_FRAME + 40 + 66, snapshot = 3300;
    const int continuedPlay = 4100, back = 6199;
    ASSERT_EQ(folder.Run(script, 6200,
                         {select, 575, scene, firstMessage, 2015, snapshot, GAME_OVER_FRAME, FAILED_SCREEN_FRAME,
                          FAILED_LAST_STEP_FRAME, CONTINUE_SELECT_FRAME + 5, continuedPlay, LAST_STAGE_FRAME + 1,
                          RESULTS_FRAME, RESULTS_LAST_STEP_FRAME, back}),
              0);

    // The select opens on the highest open quest; up goes to the tutorial.
    EXPECT_EQ(ReadDumpNumber(folder.Dump(select), "ScreenMode"), SCREEN_QUEST_SELECT);
    EXPECT_EQ(ReadDumpNumber(folder.Dump(select), "QuestIndex"), 1);
    EXPECT_EQ(ReadDumpNumber(folder.Dump(575), "QuestIndex"), 0);
    EXPECT_EQ(ReadDumpNumber(folder.Dump(scene), "ScreenMode"), SCREEN_EVENT_SCRIPT);
    EXPECT_EQ(ReadDumpNumber(folder.Dump(scene), "EventScript"), 0);

    // The first stage: a quest run of the tutorial, its first lesson open.
    const std::string message = folder.Dump(firstMessage);
    EXPECT_EQ(ReadDumpNumber(message, "ScreenMode"), SCREEN_PLAY);
    EXPECT_EQ(ReadDumpNumber(message, "GameType"), GAME_QUEST);
    EXPECT_EQ(ReadDumpNumber(message, "QuestFlowActive"), 1);
    EXPECT_EQ(ReadDumpNumber(message, "QuestStageIndex"), 0);
    EXPECT_EQ(ReadDumpNumber(message, "StageMessageOpen"), 1);
    EXPECT_EQ(ReadDumpNumber(message, "StageMessageGroup"), 0);
    const long medalTotal = ReadDumpNumber(message, "QuestMedalTotal");
    EXPECT_GT(medalTotal, 0);
    const long goldBefore = ReadDumpNumber(message, "Gold");
    EXPECT_EQ(ReadDumpNumber(folder.Dump(2015), "StageEndState"), CLEAR_CELEBRATE);

    // The third stage took the continue snapshot as it began.
    const std::string third_ = folder.Dump(snapshot);
    EXPECT_EQ(ReadDumpNumber(third_, "QuestStageIndex"), 2);
    EXPECT_EQ(ReadIn(third_, "QuestContinue", "valid"), 1);
    EXPECT_EQ(ReadIn(third_, "QuestContinue", "stage"), 2);
    const long medalsTaken = ReadDumpNumber(third_, "QuestMedalsCollected");
    EXPECT_GT(medalsTaken, 0);

    // Game over: the failed run's screen banks the medals' gold.
    EXPECT_EQ(ReadDumpNumber(folder.Dump(GAME_OVER_FRAME), "ReplayPromptPending"), 1);
    EXPECT_EQ(ReadDumpNumber(folder.Dump(FAILED_SCREEN_FRAME), "ScreenMode"), SCREEN_QUEST_FAILED);
    const std::string failed = folder.Dump(FAILED_LAST_STEP_FRAME);
    EXPECT_EQ(ReadDumpNumber(failed, "ResultStep"), 11);
    EXPECT_EQ(ReadIn(failed, "ResultGoldGained", "target"), medalsTaken * 2);   // the tutorial pays 2 a medal
    EXPECT_EQ(ReadDumpNumber(failed, "Gold"), goldBefore + medalsTaken * 2);

    // The select offers the suspended run; the continue costs an hourglass and
    // starts the third stage again with the medals counted from 0.
    const std::string onContinue = folder.Dump(CONTINUE_SELECT_FRAME + 5);
    EXPECT_EQ(ReadDumpNumber(onContinue, "ScreenMode"), SCREEN_QUEST_SELECT);
    EXPECT_EQ(ReadDumpNumber(onContinue, "QuestIndex"), -1);
    const long hourglasses = ReadDumpNumber(onContinue, "Hourglasses");
    const std::string resumed = folder.Dump(continuedPlay);
    EXPECT_EQ(ReadDumpNumber(resumed, "ScreenMode"), SCREEN_PLAY);
    EXPECT_EQ(ReadDumpNumber(resumed, "QuestStageIndex"), 2);
    EXPECT_EQ(ReadDumpNumber(resumed, "Hourglasses"), hourglasses - 1);
    EXPECT_EQ(ReadDumpNumber(resumed, "QuestContinuesUsed"), 1);
    EXPECT_EQ(ReadDumpNumber(resumed, "QuestMedalsCollected"), 0);
    EXPECT_EQ(ReadDumpNumber(folder.Dump(LAST_STAGE_FRAME + 1), "QuestStageIndex"), 3);

    // The last stage cleared: graded, recorded, banked, the run's snapshot gone.
    EXPECT_EQ(ReadDumpNumber(folder.Dump(RESULTS_FRAME), "ScreenMode"), SCREEN_RESULTS);
    const std::string results = folder.Dump(RESULTS_LAST_STEP_FRAME);
    EXPECT_EQ(ReadDumpNumber(results, "ResultStep"), 10);
    const long rank = ReadDumpNumber(results, "ResultRank");
    EXPECT_TRUE(rank >= 0 && rank <= 7);
    const long gained = ReadIn(results, "ResultGoldGained", "target");
    EXPECT_EQ(gained, ReadDumpNumber(results, "QuestMedalsCollected") * 2);   // no base reward for the tutorial
    EXPECT_EQ(ReadDumpNumber(results, "Gold"), goldBefore + medalsTaken * 2 + gained);
    EXPECT_EQ(ReadIn(results, "QuestClearRecords", "cleared"), 1);
    EXPECT_EQ(ReadIn(results, "QuestClearRecords", "bestRank"), rank);
    EXPECT_EQ(ReadIn(results, "QuestContinue", "valid"), 0);
    EXPECT_EQ(ReadDumpNumber(folder.Dump(back), "ScreenMode"), SCREEN_QUEST_SELECT);

    // A second start reads the clear back from the save.
    const std::string second = Tap(20, "DOWN") + Tap(40, "Z");   // the opening gives way; the title
    ASSERT_EQ(folder.Run(second, 120, {119}), 0);
    const std::string start = folder.Dump(119);
    EXPECT_EQ(ReadDumpNumber(start, "LaunchCount"), 2);
    EXPECT_EQ(ReadIn(start, "QuestClearRecords", "cleared"), 1);
    EXPECT_EQ(ReadIn(start, "QuestClearRecords", "bestRank"), rank);
    EXPECT_EQ(ReadDumpNumber(start, "Hourglasses"), hourglasses - 1);
}

}  // namespace
