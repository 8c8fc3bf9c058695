// The stage editor whole, through the harness from the main menu: a save that
// owns the editor, a small stage drawn with the keys (a floor, an open door,
// the start), test-played to the door and back, saved through the file
// picker into Custom, then found listed in custom mode's stage select.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "editor/editor.h"
#include "files/save_file.h"
#include "game_reset.h"
#include "harness_folder.h"
#include "progress/saved_state.h"
#include "shell/frame_loop.h"

namespace {

class EditorRunFolder : public HarnessFolder {
public:
    EditorRunFolder() : HarnessFolder("editor_run")
    {
        if (path.empty()) return;
        bool ok = symlink(GAME_BUILD_DIR "/Data", (path + "/Data").c_str()) == 0 &&
                  mkdir((path + "/Custom").c_str(), 0755) == 0;
        // A save that owns the editor and is not a first start (a key skips the opening).
        EnsurePlayKit();
        ItemStates[CATEGORY_SPECIAL][SPECIAL_STAGE_EDITOR].owned = 1;
        LaunchCount = 3;
        char kept[PROGRAM_DIRECTORY_SIZE];
        std::memcpy(kept, ProgramDirectory, sizeof kept);
        std::snprintf(ProgramDirectory, sizeof ProgramDirectory, "%s", path.c_str());
        SaveGameData();
        std::memcpy(ProgramDirectory, kept, sizeof kept);
        if (!ok || !HasSave()) path.clear();
    }
};

// A key down on one frame and up on the next; the frame after.
int Tap(std::string& script, int frame, const std::string& key)
{
    script += std::to_string(frame) + " key " + key + " down\n" + std::to_string(frame + 1) + " key " + key + " up\n";
    return frame + 2;
}

int Taps(std::string& script, int frame, const std::string& key, int count)
{
    for (int i = 0; i < count; i++) frame = Tap(script, frame, key);
    return frame;
}

void Key(std::string& script, int frame, const std::string& key, bool down)
{
    script += std::to_string(frame) + " key " + key + (down ? " down\n" : " up\n");
}

constexpr int EDITOR_FRAME = 300;   // the editor is on screen, its wipe over

TEST(EditorRun, DrawATestPlayToTheDoorSaveIntoCustomAndFindItListed)
{
    ResetGameGlobals();
    EditorRunFolder folder;
    ASSERT_FALSE(folder.path.empty());
    std::string script;
    Tap(script, 20, "Z");                    // the opening
    Tap(script, 80, "Z");                    // the title
    int f = Taps(script, 160, "DOWN", 5);    // ステージ作成モード
    Tap(script, f + 10, "Z");

    // The block tool: the palette's block 1 (right once), then a floor along
    // row 12 painted while moving, and the open door (block 9) on it.
    f = EDITOR_FRAME + 2;
    f = Tap(script, f, "Z");                 // the block tool's edit mode
    f = Tap(script, f, "A");
    f = Tap(script, f, "RIGHT");
    f = Tap(script, f, "A");
    f = Taps(script, f, "DOWN", 12);
    Key(script, f, "Z", true);
    Key(script, f, "RIGHT", true);
    f += 20;                                 // cells 1..10 of the row
    Key(script, f, "RIGHT", false);
    Key(script, f, "Z", false);
    f = Taps(script, f + 1, "LEFT", 10);
    f = Tap(script, f, "Z");                 // and cell 0
    f = Tap(script, f, "A");
    f = Taps(script, f, "RIGHT", 8);
    f = Tap(script, f, "A");
    f = Taps(script, f, "UP", 1);
    f = Taps(script, f, "RIGHT", 8);
    f = Tap(script, f, "Z");                 // the door at (8, 11)
    // The start tool: player 1 at (2, 11).
    f = Tap(script, f, "SPACE");
    f = Taps(script, f, "DOWN", 4);
    f = Tap(script, f, "Z");
    f = Taps(script, f, "LEFT", 6);
    f = Tap(script, f, "Z");
    const int drawn = f + 5;

    // Test play: walk right into the door, which brings the editor back.
    f = Tap(script, f + 10, "P");
    const int playing = f + 80;
    Key(script, f + 70, "RIGHT", true);
    Key(script, f + 200, "RIGHT", false);
    const int back = f + 210;

    // Save (tool 11) through the picker: into [Custom] (the row after ".."),
    // typing the name "me".
    f = Taps(script, back + 5, "DOWN", 7);
    f = Tap(script, f, "Z");
    f = Tap(script, f + 5, "DOWN");
    f = Tap(script, f + 2, "ENTER");
    f = Tap(script, f + 2, "50");            // M, then E
    f = Tap(script, f, "18");
    f = Tap(script, f, "ENTER");
    const int saved = f + 5;

    // Leave (tool 13) for the main menu, then into custom mode.
    f = Taps(script, saved + 5, "DOWN", 2);
    f = Tap(script, f, "Z");
    const int menu = f + 150;
    f = Taps(script, menu, "DOWN", 2);
    f = Tap(script, f, "Z");
    const int select = f + 150;

    ASSERT_EQ(folder.Run(script, select + 1, {EDITOR_FRAME, drawn, playing, back, saved, menu, select}), 0);

    const std::string editor = folder.Dump(EDITOR_FRAME);
    EXPECT_EQ(ReadDumpNumber(editor, "ScreenMode"), SCREEN_STAGE_EDITOR);
    EXPECT_EQ(ReadDumpNumber(editor, "GameType"), GAME_EDITOR_TEST);
    EXPECT_EQ(ReadDumpNumber(editor, "EditorMenuFocus"), 1);

    const std::string stage = folder.Dump(drawn);
    const std::vector<long> blocks = ReadDumpNumbers(stage, "StageBlockLayer");
    ASSERT_EQ(blocks.size(), static_cast<size_t>(STAGE_CELLS));
    for (int c = 0; c < STAGE_COLUMNS; c++) EXPECT_EQ(blocks[12 * STAGE_COLUMNS + c], c <= 10 ? 1 : 0) << c;
    EXPECT_EQ(blocks[11 * STAGE_COLUMNS + 8], 9);
    EXPECT_EQ(ReadDumpNumbers(stage, "startX")[0], 2);
    EXPECT_EQ(ReadDumpNumbers(stage, "startY")[0], 11);

    const std::string play = folder.Dump(playing);
    EXPECT_EQ(ReadDumpNumber(play, "ScreenMode"), SCREEN_PLAY);
    EXPECT_EQ(ReadDumpNumber(play, "GameType"), GAME_EDITOR_TEST);

    const std::string returned = folder.Dump(back);
    EXPECT_EQ(ReadDumpNumber(returned, "ScreenMode"), SCREEN_STAGE_EDITOR);
    EXPECT_EQ(ReadDumpNumber(returned, "EditorMenuFocus"), 1);
    EXPECT_EQ(ReadDumpNumbers(returned, "StageBlockLayer"), blocks);   // play left the stage as drawn

    const std::string afterSave = folder.Dump(saved);
    EXPECT_NE(afterSave.find("Custom\\\\me.qxsd"), std::string::npos);
    struct stat info;
    ASSERT_EQ(stat((folder.path + "/Custom/me.qxsd").c_str(), &info), 0);
    EXPECT_EQ(info.st_size, static_cast<off_t>(STAGE_FILE_BYTES));

    const std::string listed = folder.Dump(select);
    EXPECT_EQ(ReadDumpNumber(listed, "ScreenMode"), SCREEN_STAGE_SELECT);
    EXPECT_EQ(ReadDumpNumber(listed, "GameType"), GAME_CUSTOM);
    EXPECT_EQ(ReadDumpNumber(listed, "StageListCount"), 1);
    EXPECT_NE(listed.find("Custom\\\\me.qxsd"), std::string::npos);
}

}  // namespace
