// The in-window file pickers: what they list and in which order, choosing,
// cancelling, the overwrite question, the default extension, and the keys
// left held when a picker closes.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "dialog_script.h"
#include "files/dialogs.h"
#include "frontend/message_box.h"
#include "play_support.h"
#include "shell/input.h"

namespace {

constexpr int KEY_ESC = 0x01, KEY_ENTER = 0x1C, KEY_DOWN = 0xD0, KEY_END = 0xCF, KEY_RIGHT = 0xCD;
constexpr int KEY_PERIOD = 0x34, KEY_A = 0x1E, KEY_N = 0x31, KEY_E = 0x12, KEY_W = 0x11, KEY_1 = 0x02;

class FileDialogTest : public testing::Test {
protected:
    std::string folder;

    void SetUp() override
    {
        ResetGameGlobals();
        EnsurePlayKit();
        // One folder per test: the tests may run side by side.
        folder = TestProgramPath("dialog_fixture_") +
                 testing::UnitTest::GetInstance()->current_test_info()->name();
        std::system(("rm -rf '" + folder + "'").c_str());
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
        for (const char* sub : {"b_dir", "A_dir", ".hidden", "d.qxrp"}) mkdir((folder + "/" + sub).c_str(), 0755);
        for (const char* file : {"b.qxrp", "a.qxrp", "c.QXRP", "notes.txt", ".secret.qxrp", "A_dir/inner.qxrp"})
            std::ofstream(folder + "/" + file) << "x";
        mkfifo((folder + "/fifo.qxrp").c_str(), 0644);   // not a regular file: never listed
        ASSERT_EQ(chdir(folder.c_str()), 0);
        ForgetFileDialogFolder();
        ClearInjectedInput();
    }
    void TearDown() override
    {
        ForgetFileDialogFolder();
        KeepFileDialogsInside(nullptr);
        ASSERT_TRUE(EnterTestProgramFolder());
    }

    // The game's form of a path in the fixture: absolute, '\' separators.
    std::string GamePath(const std::string& name) const
    {
        char resolved[PATH_MAX];
        EXPECT_NE(realpath(folder.c_str(), resolved), nullptr);
        std::string path = std::string(resolved) + "/" + name;
        for (char& c : path)
            if (c == '/') c = '\\';
        return path;
    }
};

int RunOpen(DialogScript& script, char* name)
{
    script.Install();
    return GetOpenFileNameA(nullptr, "Replay", "*.qxrp", name, 520, "qxrp", "Open", OFN_FILEMUSTEXIST);
}

int RunSave(DialogScript& script, char* name)
{
    script.Install();
    return GetSaveFileNameA(nullptr, "Replay", "*.qxrp", name, 520, "qxrp", "Save", OFN_OVERWRITEPROMPT);
}

TEST_F(FileDialogTest, ListsTheParentThenFoldersThenMatchingRegularFilesEachInByteOrder)
{
    // Rows: "..", A_dir, b_dir, d.qxrp (a folder), a.qxrp, b.qxrp, c.QXRP. Hidden
    // names, other extensions and the FIFO are not listed, so End lands on c.QXRP.
    struct Case {
        std::vector<int> keys;
        const char* chosen;
    };
    const Case cases[] = {
        {{KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER}, "a.qxrp"},
        {{KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER}, "b.qxrp"},
        {{KEY_END, KEY_ENTER}, "c.QXRP"},
        {{KEY_END, KEY_DOWN, KEY_DOWN, KEY_ENTER}, "c.QXRP"},
        {{KEY_DOWN, KEY_ENTER, KEY_DOWN, KEY_ENTER}, "A_dir/inner.qxrp"},   // into a folder, past its ".."
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        ForgetFileDialogFolder();
        DialogScript script;
        script.Type(2, c.keys);
        char name[520] = {};
        ASSERT_EQ(RunOpen(script, name), 1);
        std::string expected = c.chosen;
        for (char& ch : expected)
            if (ch == '/') ch = '\\';
        EXPECT_EQ(std::string(name), GamePath(expected));
    }
    // A folder named like a file is entered, not taken.
    ForgetFileDialogFolder();
    DialogScript script;
    script.Type(2, {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER, KEY_ESC});
    char name[520] = "kept";
    EXPECT_EQ(RunOpen(script, name), 0);
    EXPECT_STREQ(name, "kept");
}

TEST_F(FileDialogTest, KeptInsideAFolderThePickerStartsThereHasNoParentRowAndTakesNoLinkOut)
{
    // Rows of A_dir kept inside: "up" (a link back out to the fixture), inner.qxrp.
    ASSERT_EQ(symlink(folder.c_str(), (folder + "/A_dir/up").c_str()), 0);
    KeepFileDialogsInside((folder + "/A_dir").c_str());
    DialogScript script;
    script.Type(2, {KEY_ENTER, KEY_DOWN, KEY_ENTER});   // the link is not entered
    char name[520] = {};
    ASSERT_EQ(RunOpen(script, name), 1);
    EXPECT_EQ(std::string(name), GamePath("A_dir\\inner.qxrp"));
}

TEST_F(FileDialogTest, CancelChangesNothingAndTheEscapeThatCancelledDoesNotEndTheGame)
{
    for (ActionInput& entry : ActionInputs[0]) entry.locked = 0;
    SystemKeys[SYSKEY_Z].locked = 0;
    DialogScript script;
    script.steps.push_back({2, KEY_ESC, true});   // and kept down after the picker closes
    script.Install();
    char name[DIALOG_NAME_BYTES];
    EXPECT_FALSE(RunFileDialog(false, "Replay", "*.qxrp", "qxrp", "Open", name));
    EXPECT_EQ(name[0], 0);
    // Still held: the main loop does not see it and so does not end.
    EXPECT_EQ(IsKeyDown(KEY_ESC), 0);
    EXPECT_EQ(IsKeyDown(KEY_ESC), 0);
    SetInjectedKey(KEY_ESC, false);
    EXPECT_EQ(IsKeyDown(KEY_ESC), 0);
    SetInjectedKey(KEY_ESC, true);   // a fresh press counts again
    EXPECT_EQ(IsKeyDown(KEY_ESC), 1);
    SetInjectedKey(KEY_ESC, false);
    // Whatever was held to close it does not act on the screen below.
    EXPECT_EQ(ActionInputs[0][CONTROL_BLOCK].locked, 1);
    EXPECT_EQ(SystemKeys[SYSKEY_Z].locked, 1);
}

TEST_F(FileDialogTest, SaveAddsTheExtensionAndAsksBeforeReplacingAFile)
{
    {
        DialogScript script;
        script.Type(2, {KEY_N, KEY_E, KEY_W, KEY_1, KEY_ENTER});
        char name[520] = {};
        ASSERT_EQ(RunSave(script, name), 1);
        EXPECT_EQ(std::string(name), GamePath("new1.qxrp"));
        EXPECT_NE(access((folder + "/new1.qxrp").c_str(), F_OK), 0);   // the picker writes nothing
    }
    {
        // "a" names the existing a.qxrp: the first answer (いいえ, highlighted
        // first) goes back to the picker, the second (はい) takes the name.
        DialogScript script;
        int at = script.Type(2, {KEY_A, KEY_ENTER, KEY_ENTER});
        script.Type(at + 2, {KEY_ENTER, KEY_RIGHT, KEY_ENTER});
        char name[520] = {};
        ASSERT_EQ(RunSave(script, name), 1);
        EXPECT_EQ(std::string(name), GamePath("a.qxrp"));
        EXPECT_GT(script.frame, at);   // answered only on the second question
    }
    {
        // A folder's name is never taken as a file to replace.
        DialogScript script;
        script.Type(2, {0x20, KEY_PERIOD, 0x10, 0x2D, 0x13, 0x19, KEY_ENTER, KEY_ESC});   // "d.qxrp"
        char name[520] = {};
        EXPECT_EQ(RunSave(script, name), 0);
    }
}

TEST_F(FileDialogTest, TheEditorOpensOnlyCustomStages)
{
    StageData stage;
    ResetStageData(&stage);
    std::memcpy(stage.header.name, "Custom one", 11);
    SetCurrentStage(stage);
    ASSERT_EQ(SaveStageFile((folder + "/mine.qxsd").c_str()), FILE_OK);
    // The same bytes signed as a built-in stage.
    std::string image;
    {
        std::ifstream in(folder + "/mine.qxsd", std::ios::binary);
        image.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_EQ(image.size(), STAGE_FILE_BYTES);
    std::memset(image.data(), 0, 32);
    std::memcpy(image.data(), OFFICIAL_STAGE_SIGNATURE, std::strlen(OFFICIAL_STAGE_SIGNATURE) + 1);
    std::ofstream(folder + "/official.qxsd", std::ios::binary) << image;
    ASSERT_EQ(chdir(folder.c_str()), 0);   // the stage writer went back to the program folder

    ResetStageData(&stage);
    SetCurrentStage(stage);
    {
        // Rows: "..", A_dir, b_dir, d.qxrp, mine.qxsd, official.qxsd.
        ForgetFileDialogFolder();
        DialogScript script;
        script.Type(2, {KEY_END, KEY_ENTER});
        script.Install();
        MessageBox = MessageBoxState{};
        OpenStageFileDialog();
        EXPECT_EQ(CurrentStageHeader.name[0], 0);   // refused: the stage is as it was
        EXPECT_EQ(MessageBox.active, 1);
        EXPECT_STREQ(MessageBox.text, "開くことのできないファイルです。");
        EXPECT_EQ(MessageBox.kind, MSGBOX_NOTICE);
        EXPECT_EQ(MessageBox.x, 136);
        EXPECT_EQ(MessageBox.y, 192);
        EXPECT_EQ(MessageBox.width, 43);
        EXPECT_EQ(MessageBox.height, 6);
    }
    {
        ForgetFileDialogFolder();
        DialogScript script;
        script.Type(2, {KEY_END, 0xC8, KEY_ENTER});   // up one row
        script.Install();
        MessageBox = MessageBoxState{};
        OpenStageFileDialog();
        EXPECT_STREQ(CurrentStageHeader.name, "Custom one");
        EXPECT_EQ(std::string(CurrentStagePath), GamePath("mine.qxsd"));
        EXPECT_EQ(MessageBox.active, 0);
    }
}

// The picker lists a stage that is gone by the time it is read.
struct VanishingFile {
    DialogScript script;
    std::string path;
    int removeAt;
    static void Advance(void* context)
    {
        VanishingFile& v = *static_cast<VanishingFile*>(context);
        DialogScript::Advance(&v.script);
        if (v.script.frame == v.removeAt) unlink(v.path.c_str());
    }
};

TEST_F(FileDialogTest, AStageThatDoesNotOpenIsReportedAndChangesNothing)
{
    std::ofstream(folder + "/gone.qxsd") << "x";
    StageData stage;
    ResetStageData(&stage);
    SetCurrentStage(stage);
    CurrentStagePath[0] = 0;
    VanishingFile vanishing;
    vanishing.path = folder + "/gone.qxsd";
    vanishing.removeAt = vanishing.script.Type(2, {KEY_END}) + 1;   // as the choosing Enter goes down
    vanishing.script.Tap(vanishing.removeAt, KEY_ENTER);
    SetModalFrameHook(VanishingFile::Advance, &vanishing);
    MessageBox = MessageBoxState{};
    OpenStageFileDialog();
    SetModalFrameHook(nullptr, nullptr);
    EXPECT_EQ(MessageBox.active, 1);
    EXPECT_STREQ(MessageBox.text, "ファイルが存在しません。読み込みを中断します。");
    EXPECT_EQ(MessageBox.kind, MSGBOX_NOTICE);
    EXPECT_EQ(MessageBox.x, 104);
    EXPECT_EQ(MessageBox.y, 192);
    EXPECT_EQ(MessageBox.width, 50);
    EXPECT_EQ(MessageBox.height, 6);
    EXPECT_EQ(CurrentStagePath[0], 0);
}

}  // namespace
