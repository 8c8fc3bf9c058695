// The ending whole, through the harness from a fresh program folder: the final
// quest's last stage cleared by its shipped solution, the clear's results, the
// last scene paged through, the four ending stages and the picture skipped page
// by page, the main menu; then a second start finds the picture unlocked in the
// museum's gallery.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "frontend/museum.h"
#include "harness_folder.h"
#include "play/stage_flow.h"
#include "shell/frame_loop.h"

namespace {

class EndingRunFolder : public HarnessFolder {
public:
    EndingRunFolder() : HarnessFolder("ending_run")
    {
        if (!path.empty() && symlink(GAME_BUILD_DIR "/Data", (path + "/Data").c_str()) != 0) path.clear();
    }
};

std::string Tap(int frame, const char* key)
{
    return std::to_string(frame) + " key " + key + " down\n" + std::to_string(frame + 1) + " key " + key + " up\n";
}

// The name in a dump's stage header.
std::string StageName(const std::string& json)
{
    return ReadDumpText(json, "name", json.find("\"CurrentStageHeader\""));
}

// Frames after the solution's last key, read off the run: the results on
// screen at +120 and done at +240, the last scene at +280, the ending's first
// page at +602 (each page then skipped on the frame after 20 more).
constexpr int RESULTS = 120, RESULTS_DONE = 240, SCENE = 280, ENDING = 602;

TEST(EndingRun, TheFinalQuestsLastClearThroughTheEndingToTheMainMenuWithThePictureSaved)
{
    EndingRunFolder folder;
    ASSERT_FALSE(folder.path.empty());
    int last = 0;
    std::string script = ShiftedSolution("Quest7_6.txt", 0, &last);
    ASSERT_GT(last, 0);
    script += Tap(last + 30, "Z");                                           // no replay saved
    for (int f = last + 80; f < last + 500; f += 10) script += Tap(f, "Z");   // the results, then the scene's lines
    for (int page = 0; page < 5; page++) script += Tap(last + ENDING + 1 + 20 * page, "SPACE");   // skip each page
    const int pages = last + ENDING;   // page 0 is dumped there, page p > 0 on the second frame after its skip
    ASSERT_EQ(folder.Run(script, last + 900,
                         {last + 20, last + RESULTS, last + RESULTS_DONE, last + SCENE, pages, pages + 2, pages + 22,
                          pages + 42, pages + 62, pages + 82, last + 880},
                         "--quest 7:6"),
              0);

    const std::string cleared = folder.Dump(last + 20);
    EXPECT_EQ(ReadDumpNumber(cleared, "StageEndState"), CLEAR_CELEBRATE);
    EXPECT_EQ(ReadDumpNumber(cleared, "QuestIndex"), 6);
    EXPECT_EQ(ReadDumpNumber(folder.Dump(last + RESULTS), "ScreenMode"), SCREEN_RESULTS);
    const std::string results = folder.Dump(last + RESULTS_DONE);
    EXPECT_EQ(ReadDumpNumber(results, "ResultStep"), 10);
    const std::string scene = folder.Dump(last + SCENE);
    EXPECT_EQ(ReadDumpNumber(scene, "ScreenMode"), SCREEN_EVENT_SCRIPT);
    EXPECT_EQ(ReadDumpNumber(scene, "EventScript"), 7);

    // Four living stages, one a page, then the picture over an empty stage; its
    // flag is set on the picture's page.
    const char* const names[5] = {"おわりの草原", "おわりの洞窟", "おわりの遺跡", "おわりの寺院", ""};
    for (int page = 0; page < 5; page++) {
        SCOPED_TRACE(page);
        const std::string d = folder.Dump(page == 0 ? pages : pages + 2 + 20 * (page - 1));
        EXPECT_EQ(ReadDumpNumber(d, "ScreenMode"), SCREEN_ENDING);
        EXPECT_EQ(ReadDumpNumber(d, "EndingActive"), 1);
        EXPECT_EQ(ReadDumpNumber(d, "StaffRollPage"), page);
        EXPECT_EQ(ReadDumpNumber(d, "NightmareMode"), 0);
        EXPECT_EQ(StageName(d), names[page]);
        EXPECT_EQ(ReadDumpNumbers(d, "EndingPictureSeen"), (std::vector<long>{page == 4, 0}));
    }
    const std::string leaving = folder.Dump(pages + 82);
    EXPECT_EQ(ReadDumpNumber(leaving, "EndingActive"), 0);
    EXPECT_EQ(ReadDumpNumber(leaving, "TransitionTargetScreen"), SCREEN_MAIN_MENU);
    const std::string menu = folder.Dump(last + 880);
    EXPECT_EQ(ReadDumpNumber(menu, "ScreenMode"), SCREEN_MAIN_MENU);
    EXPECT_EQ(ReadDumpNumber(menu, "MainMenuCursor"), 0);

    // The next start reads the unlock back: gallery picture 15 (the other
    // ending's) stays locked, picture 14 opens full screen. The shop's arrivals
    // are confirmed first (X, four notices).
    std::string next = Tap(20, "DOWN") + Tap(40, "Z");
    for (int f = 110; f <= 200; f += 30) next += Tap(f, "X");
    next += Tap(240, "UP") + Tap(244, "UP") + Tap(248, "UP") + Tap(252, "Z") +   // ミュージアムと設定
            Tap(340, "DOWN") + Tap(346, "Z") +                                   // アートギャラリー
            Tap(352, "LEFT") + Tap(356, "Z") + Tap(362, "LEFT") + Tap(366, "Z");
    ASSERT_EQ(folder.Run(next, 400, {10, 350, 360, 370}), 0);
    EXPECT_EQ(ReadDumpNumbers(folder.Dump(10), "EndingPictureSeen"), (std::vector<long>{1, 0}));
    const std::string gallery = folder.Dump(350), locked = folder.Dump(360), open = folder.Dump(370);
    EXPECT_EQ(ReadDumpNumber(gallery, "ScreenMode"), SCREEN_MUSEUM);
    EXPECT_EQ(ReadDumpNumber(gallery, "MuseumCursor"), MUSEUM_GALLERY);
    EXPECT_EQ(ReadDumpNumber(gallery, "MuseumListActive"), 0);
    EXPECT_EQ(ReadDumpNumber(locked, "GalleryCursor"), 15);
    EXPECT_EQ(ReadDumpNumber(locked, "GalleryViewOpen"), 0);
    EXPECT_EQ(ReadDumpNumber(open, "GalleryCursor"), 14);
    EXPECT_EQ(ReadDumpNumber(open, "GalleryViewOpen"), 1);
}

}  // namespace
