// Custom quest files: what is embedded and in which order, playing without the
// stage files, broken files refused whole, text fields, stage paths kept to the
// custom folder, the writer, and the editor's open and save commands.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dialog_script.h"
#include "files/dialogs.h"
#include "files/quest_file.h"
#include "frontend/message_box.h"
#include "game_reset.h"
#include "stage_folder_support.h"

namespace {

constexpr int KEY_ENTER = 0x1C, KEY_END = 0xCF, KEY_Q = 0x10;

// Turns a path into the backslash form that the game is given. The string is taken by value, so
// the caller's path keeps its slashes.
std::string GameForm(std::string path)
{
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

// Clears the whole field first, so no bytes of an older, longer text remain behind the new one. At
// most bytes - 1 characters are copied, which leaves a terminator.
void SetText(char* field, size_t bytes, const char* text)
{
    std::memset(field, 0, bytes);
    std::memcpy(field, text, std::min(std::strlen(text), bytes - 1));
}

// A stage with a name, a block and an item of its own, so that it can be told from an empty stage
// and from the ones the quests embed.
StageData EditedStage()
{
    StageData stage;
    ResetStageData(&stage);
    SetText(stage.header.name, sizeof stage.header.name, "editing");
    stage.blockLayer.cells[100] = 3;
    stage.items[5] = {1, 2, 3, 4, 0};
    return stage;
}

std::vector<uint8_t> StageBytes(const StageData& stage)
{
    std::vector<uint8_t> bytes(STAGE_DATA_BYTES);
    EncodeStageData(stage, bytes.data());
    return bytes;
}

// Encodes a copy of the current stage, so two stages can be compared as the bytes a file would
// hold.
std::vector<uint8_t> CurrentStageBytes()
{
    StageData stage;
    CopyCurrentStage(&stage);
    return StageBytes(stage);
}

// Everything a quest load may change, to see that a refusal changed none of it.
struct QuestGlobals {
    std::vector<uint8_t> bytes;
    static QuestGlobals Take()
    {
        // The values are appended in a fixed order as raw bytes, so two snapshots are equal
        // exactly when none of the listed globals differs. A global that a quest load starts to
        // write must be added here, or a change to it would go unseen.
        QuestGlobals g;
        auto add = [&](const void* p, size_t n) {
            const uint8_t* b = static_cast<const uint8_t*>(p);
            g.bytes.insert(g.bytes.end(), b, b + n);
        };
        add(CustomQuestName, sizeof CustomQuestName);
        add(CustomQuestAuthor, sizeof CustomQuestAuthor);
        add(CustomQuestDescription, sizeof CustomQuestDescription);
        add(&CustomQuestTargetTime, 4);
        add(&CustomQuestTargetDamage, 1);
        add(&CustomQuestStageCount, 4);
        add(CustomQuestStagePaths, sizeof CustomQuestStagePaths);
        add(CustomQuestPath, sizeof CustomQuestPath);
        add(FileSignature, sizeof FileSignature);
        add(CurrentStagePath, sizeof CurrentStagePath);
        std::vector<uint8_t> stage = CurrentStageBytes();
        g.bytes.insert(g.bytes.end(), stage.begin(), stage.end());
        return g;
    }
    bool operator==(const QuestGlobals&) const = default;
};

class QuestFileTest : public GameGlobalsTest {
protected:
    void SetUp() override
    {
        GameGlobalsTest::SetUp();
        ASSERT_TRUE(EnterTestProgramFolder());
        // The folder carries the test's name, so tests do not find each other's files.
        const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
        folder = MakeStageProgramFolder("quest_" + test);
        std::filesystem::create_directories(folder + "/Custom");
        quest = folder + "/Custom/trip.qxcq";
    }
    // The dialog tests change the current folder, so each test goes back to the shared one at its
    // end.
    void TearDown() override { EnterTestProgramFolder(); }

    // A quest of three stages at paths 0, 1 and 3 (2 left empty), named in the
    // ways the editor may hold them: relative, absolute, a built-in stage's copy.
    void MakeThreeStageQuest()
    {
        // The last argument is the block cell that is set to 1. Cells 1, 2 and 4 tell the three
        // stages apart once they are loaded.
        WriteStageFile(folder + "/Custom/a.qxsd", CUSTOM_STAGE_SIGNATURE, "A", 1);
        WriteStageFile(folder + "/Custom/b.qxsd", CUSTOM_STAGE_SIGNATURE, "B", 2);
        WriteStageFile(folder + "/Custom/d.qxsd", OFFICIAL_STAGE_SIGNATURE, "D", 4);
        SetText(CustomQuestName, sizeof CustomQuestName, "Trip");
        SetText(CustomQuestAuthor, sizeof CustomQuestAuthor, "Maker");
        SetText(CustomQuestDescription[3], QUEST_DESCRIPTION_BYTES, "last line");
        CustomQuestTargetTime = 321;
        CustomQuestTargetDamage = 17;
        std::strcpy(CustomQuestStagePaths[0], "Custom\\a.qxsd");
        std::strcpy(CustomQuestStagePaths[1], GameForm(folder + "/Custom/b.qxsd").c_str());
        std::strcpy(CustomQuestStagePaths[3], "Custom\\d.qxsd");
        // Neither this path nor the one at 200 yields a stage: the first names no file, and the
        // second names a real file from a place that is not counted. The quest therefore has 3
        // stages, from paths 0, 1 and 3.
        std::strcpy(CustomQuestStagePaths[4], "Custom\\missing.qxsd");
        std::strcpy(CustomQuestStagePaths[200], "Custom\\a.qxsd");   // beyond the editor's 128
    }

    std::string folder, quest;
};

// Saves the quest, checks the bytes, deletes the stage files and then loads each stage from the
// quest alone. Embedded stages are numbered without gaps, so stage 2 is the one from path 3.
TEST_F(QuestFileTest, EmbedsTheReadableStagesInPathOrderAndPlaysWithoutTheirFiles)
{
    MakeThreeStageQuest();
    const StageData edited = EditedStage();
    // Counting and saving have to read stage files, so a stage is put under edit first to show
    // that they leave it alone.
    SetCurrentStage(edited);
    std::strcpy(CurrentStagePath, "being edited");

    EXPECT_EQ(CountQuestStageFiles(), 3);
    ASSERT_EQ(SaveQuestFile(GameForm(quest).c_str()), FILE_OK);
    EXPECT_EQ(CustomQuestStageCount, 3);
    // The stage being edited survives the count and the save.
    EXPECT_EQ(CurrentStageBytes(), StageBytes(edited));
    EXPECT_STREQ(CurrentStagePath, "being edited");

    const std::vector<uint8_t> file = ReadFileBytes(quest);
    ASSERT_EQ(file.size(), QUEST_HEADER_BYTES + 3 * STAGE_DATA_BYTES);
    // The signature is compared with its terminator, 29 bytes in all.
    EXPECT_EQ(std::memcmp(file.data(), CUSTOM_QUEST_SIGNATURE, 29), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(file.data() + 32), "Trip");
    EXPECT_EQ(file[387], 3);
    // Path 200 is written to the header although its stage is not embedded. The paths start at
    // byte 391 and take 520 bytes each.
    EXPECT_STREQ(reinterpret_cast<const char*>(file.data() + 391 + 200 * 520), "Custom\\a.qxsd");
    const char* order[] = {"a", "b", "d"};
    for (int s = 0; s < 3; ++s) {
        const std::vector<uint8_t> stage = ReadFileBytes(folder + "/Custom/" + order[s] + ".qxsd");
        // An embedded stage is the stage file without its signature, so the comparison starts
        // after it.
        EXPECT_TRUE(std::equal(stage.begin() + SIGNATURE_BYTES, stage.end(),
                               file.begin() + QUEST_HEADER_BYTES + s * STAGE_DATA_BYTES)) << s;
    }

    // Copied elsewhere without its stage files, it reads the same.
    for (const char* name : order) std::filesystem::remove(folder + "/Custom/" + name + ".qxsd");
    // The values in memory are spoiled, so the ones checked after loading must have come from the
    // file.
    std::memset(CustomQuestName, 'x', sizeof CustomQuestName);
    CustomQuestTargetTime = 0;
    CustomQuestTargetDamage = 0;
    CustomQuestStageCount = 0;
    const char* names[] = {"A", "B", "D"};
    const int walls[] = {1, 2, 4};
    for (int s = 0; s < 3; ++s) {
        ASSERT_EQ(LoadQuestFile(GameForm(quest).c_str(), s), FILE_OK) << s;
        EXPECT_STREQ(CurrentStageHeader.name, names[s]);
        EXPECT_EQ(StageBlockLayer.cells[walls[s]], 1) << s;
    }
    EXPECT_STREQ(CustomQuestName, "Trip");
    EXPECT_STREQ(CustomQuestAuthor, "Maker");
    EXPECT_STREQ(CustomQuestDescription[3], "last line");
    EXPECT_EQ(CustomQuestTargetTime, 321);
    EXPECT_EQ(CustomQuestTargetDamage, 17);
    EXPECT_EQ(CustomQuestStageCount, 3);
    EXPECT_EQ(std::string(CustomQuestPath), GameForm(quest));
    // The paths are back from the file, but the stage files they name are gone, so there is
    // nothing left to count.
    EXPECT_EQ(CountQuestStageFiles(), 0);
}

// Each broken file is made from a good one with two stages. The load has to check the whole file
// before it changes a global, so the globals are compared before and after each refusal.
TEST_F(QuestFileTest, ABrokenFileOrAStageItDoesNotHoldIsRefusedAndChangesNothing)
{
    MakeThreeStageQuest();
    std::filesystem::remove(folder + "/Custom/d.qxsd");   // two stages
    ASSERT_EQ(SaveQuestFile(GameForm(quest).c_str()), FILE_OK);
    const std::vector<uint8_t> good = ReadFileBytes(quest);
    ASSERT_EQ(good.size(), QUEST_HEADER_BYTES + 2 * STAGE_DATA_BYTES);

    // Writes another stage count into a copy of the good file; the count takes 4 bytes from offset
    // 387. The stages themselves stay, so a count of 3 claims one more than the file holds.
    auto withCount = [&](int32_t count) {
        std::vector<uint8_t> bytes = good;
        std::memcpy(bytes.data() + 387, &count, 4);
        return bytes;
    };
    auto cut = [&](size_t size) { return std::vector<uint8_t>(good.begin(), good.begin() + size); };
    std::vector<uint8_t> openSignature = good;
    openSignature[28] = 'x';   // the text right, its terminator missing
    std::vector<uint8_t> stageSignature = good;
    std::memcpy(stageSignature.data(), CUSTOM_STAGE_SIGNATURE, 29);
    // Stage -1 asks for no embedded stage, so those rows are refused for the file alone. The row
    // that asks for stage 0 of a file cut in its second stage shows that a whole first stage is
    // not enough.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t stage;
    };
    const Case cases[] = {
        {"empty", {}, -1},
        {"signature only", cut(32), -1},
        {"unterminated signature", openSignature, -1},
        {"a stage's signature", stageSignature, -1},
        {"header one byte short", cut(QUEST_HEADER_BYTES - 1), -1},
        {"second stage cut", cut(good.size() - 1), -1},
        {"second stage cut, first asked", cut(good.size() - 1), 0},
        {"negative count", withCount(-1), -1},
        {"count beyond the stages present", withCount(3), -1},
        {"count beyond 256", withCount(257), -1},
        {"huge count", withCount(0x7FFFFFFF), 0},
        {"stage beyond the last", good, 2},
        {"stage before the first", good, -2},
    };
    for (const Case& c : cases) {
        WriteFileBytes(quest, c.bytes);
        // The globals get values that the file does not hold, down to the signature bytes, so that
        // even a partial load would show.
        SetText(CustomQuestName, sizeof CustomQuestName, "before");
        std::strcpy(CustomQuestPath, "before.qxcq");
        CustomQuestStageCount = 9;
        SetCurrentStage(EditedStage());
        for (size_t i = 0; i < SIGNATURE_BYTES; ++i) FileSignature[i] = static_cast<uint8_t>(0xA0 + i);
        const QuestGlobals before = QuestGlobals::Take();
        EXPECT_EQ(LoadQuestFile(GameForm(quest).c_str(), c.stage), FILE_BAD_SIGNATURE) << c.what;
        EXPECT_TRUE(QuestGlobals::Take() == before) << c.what;
    }
    const QuestGlobals before = QuestGlobals::Take();
    // A missing file and a folder are reported as impossible to open, which differs from the
    // result for a file with bad contents.
    EXPECT_EQ(LoadQuestFile(GameForm(folder + "/Custom/none.qxcq").c_str(), -1), FILE_CANNOT_OPEN);
    EXPECT_EQ(LoadQuestFile(GameForm(folder + "/Custom").c_str(), -1), FILE_CANNOT_OPEN);   // a folder
    EXPECT_TRUE(QuestGlobals::Take() == before);

    // The same file whole reads both its stages; with no stages at all only the header.
    WriteFileBytes(quest, good);
    EXPECT_EQ(LoadQuestFile(GameForm(quest).c_str(), 1), FILE_OK);
    EXPECT_STREQ(CurrentStageHeader.name, "B");
    WriteFileBytes(quest, withCount(0));
    EXPECT_EQ(LoadQuestFile(GameForm(quest).c_str(), -1), FILE_OK);
    // With a count of 0 the header can still be read through stage -1, but there is no stage 0 to
    // give.
    EXPECT_EQ(LoadQuestFile(GameForm(quest).c_str(), 0), FILE_BAD_SIGNATURE);
}

// Fills the fields to their last byte, with no terminator, and checks that the load cuts each one
// to leave room for it: 33 name bytes become 32 letters, 71 description bytes 70 and 520 path
// bytes 519.
TEST_F(QuestFileTest, TextFieldsWithoutTerminatorEndWithinTheirFieldAndNeverSplitACharacter)
{
    ASSERT_EQ(SaveQuestFile(GameForm(quest).c_str()), FILE_OK);
    std::vector<uint8_t> file = ReadFileBytes(quest);
    std::memset(file.data() + 32, 'n', 33);                          // name: 33 letters
    std::memset(file.data() + 65, 'a', 31);                          // author: 31 letters and
    file[96] = static_cast<uint8_t>(0x82);                           // a double-byte character
    file[97] = static_cast<uint8_t>(0xA0);                           // in its last two bytes
    for (int line = 0; line < 4; ++line) std::memset(file.data() + 98 + line * 71, 'd', 71);
    std::memset(file.data() + 391 + 7 * 520, 'p', 520);              // a path with no end
    WriteFileBytes(quest, file);
    ASSERT_EQ(LoadQuestFile(GameForm(quest).c_str(), -1), FILE_OK);
    EXPECT_EQ(std::string(CustomQuestName), std::string(32, 'n'));
    // The author field is 33 bytes, so at most 32 can be kept. Byte 32 is the first half of the
    // double-byte character, and keeping it alone would split the character, so the text ends
    // after 31 letters.
    EXPECT_EQ(std::string(CustomQuestAuthor), std::string(31, 'a'));
    for (int line = 0; line < 4; ++line) EXPECT_EQ(std::string(CustomQuestDescription[line]), std::string(70, 'd'));
    EXPECT_EQ(std::string(CustomQuestStagePaths[7]), std::string(519, 'p'));
}

// A path counts when it leads into the Custom folder, or a folder below it, and names a whole
// stage file. Paths with . or .. are refused as written, even where they would end at the valid
// ok.qxsd.
TEST_F(QuestFileTest, StagePathsCountOnlyForWholeStageFilesOfTheCustomFolder)
{
    const std::string elsewhere = folder + "_elsewhere";
    std::filesystem::create_directories(elsewhere);
    const std::vector<uint8_t> stage = StageFileImage(CUSTOM_STAGE_SIGNATURE, "S");
    // These are whole stage files that do exist, so where one of them is not counted the reason is
    // its path and not its contents.
    for (const std::string& path : {folder + "/outside.qxsd", folder + "/Data/inside.qxsd", elsewhere + "/far.qxsd",
                                    folder + "/Custom/sub/ok.qxsd", folder + "/Custom/ok.qxsd",
                                    folder + "/Custom/" + reinterpret_cast<const char*>(u8"表.qxsd")})
        WriteFileBytes(path, stage);
    // The next three fail by their contents or kind instead: one byte missing, a replay's
    // signature, and a folder with a stage file's name.
    WriteFileBytes(folder + "/Custom/short.qxsd", std::vector<uint8_t>(stage.begin(), stage.end() - 1));
    std::vector<uint8_t> replay = stage;
    std::memcpy(replay.data(), REPLAY_SIGNATURE, 24);
    WriteFileBytes(folder + "/Custom/replay.qxsd", replay);
    std::filesystem::create_directories(folder + "/Custom/dir.qxsd");

    struct Case {
        std::string path;
        int counted;
    };
    const Case cases[] = {
        {"Custom\\ok.qxsd", 1},
        {GameForm(folder + "/Custom/ok.qxsd"), 1},
        {"Custom\\sub\\ok.qxsd", 1},
        {"Custom/sub/ok.qxsd", 1},
        {"Custom\\表.qxsd", 1},   // its trail byte is 0x5C and no separator
        {"outside.qxsd", 0},
        {"Custom\\..\\outside.qxsd", 0},
        {"Custom\\sub\\..\\..\\outside.qxsd", 0},
        {"Custom/../outside.qxsd", 0},
        {"Custom\\.\\ok.qxsd", 0},
        {"Data\\inside.qxsd", 0},
        {GameForm(folder + "/Data/inside.qxsd"), 0},
        {GameForm(elsewhere + "/far.qxsd"), 0},
        {GameForm(folder + "_elsewhere/../" + std::filesystem::path(folder).filename().string() + "/Custom/ok.qxsd"), 0},
        {"Custom\\", 0},
        {"Custom\\short.qxsd", 0},
        {"Custom\\replay.qxsd", 0},
        {"Custom\\dir.qxsd", 0},
        {"Custom\\none.qxsd", 0},
    };
    for (const Case& c : cases) {
        // With one path filled in, the count can be just 0 or 1, and the size of the saved file
        // must agree with it.
        std::memset(CustomQuestStagePaths, 0, sizeof CustomQuestStagePaths);
        std::strcpy(CustomQuestStagePaths[5], c.path.c_str());
        EXPECT_EQ(CountQuestStageFiles(), c.counted) << c.path;
        ASSERT_EQ(SaveQuestFile(GameForm(quest).c_str()), FILE_OK);
        EXPECT_EQ(ReadFileBytes(quest).size(), QUEST_HEADER_BYTES + c.counted * STAGE_DATA_BYTES) << c.path;
    }
}

// A save fails when its target is a folder or lies in a folder that does not exist, and what was
// there must remain.
TEST_F(QuestFileTest, AFailedWriteReportsAndLeavesWhatWasThere)
{
    MakeThreeStageQuest();
    ASSERT_EQ(SaveQuestFile(GameForm(quest).c_str()), FILE_OK);
    const std::vector<uint8_t> first = ReadFileBytes(quest);
    std::filesystem::create_directories(folder + "/Custom/taken.qxcq");
    // A file inside the folder shows afterwards that the failed save did not remove or empty it.
    WriteFileBytes(folder + "/Custom/taken.qxcq/keep", {7});
    EXPECT_EQ(SaveQuestFile(GameForm(folder + "/Custom/taken.qxcq").c_str()), FILE_CANNOT_CREATE);
    EXPECT_EQ(SaveQuestFile(GameForm(folder + "/Custom/gone/x.qxcq").c_str()), FILE_CANNOT_CREATE);
    EXPECT_EQ(ReadFileBytes(folder + "/Custom/taken.qxcq/keep"), std::vector<uint8_t>{7});
    // A save over the quest replaces it whole, leaving no temporary file behind.
    SetText(CustomQuestName, sizeof CustomQuestName, "Second");
    ASSERT_EQ(SaveQuestFile(GameForm(quest).c_str()), FILE_OK);
    const std::vector<uint8_t> second = ReadFileBytes(quest);
    EXPECT_EQ(second.size(), first.size());
    EXPECT_STREQ(reinterpret_cast<const char*>(second.data() + 32), "Second");
    // rfind with a start of 0 looks at the beginning of the name alone, so a result of 0 would
    // mean a leftover file that begins with .writing-.
    for (const auto& item : std::filesystem::directory_iterator(folder + "/Custom"))
        EXPECT_NE(item.path().filename().string().rfind(".writing-", 0), 0u) << item.path();
}

// The picker's folder vanishes as the name is confirmed.
struct VanishingFolder {
    DialogScript script;
    std::string path;
    int removeAt;
    // Static, with a plain pointer as its context, so that it can be handed to SetModalFrameHook.
    static void Advance(void* context)
    {
        VanishingFolder& v = *static_cast<VanishingFolder*>(context);
        // The script moves on first, so the frame compared below is the one it has just reached.
        DialogScript::Advance(&v.script);
        if (v.script.frame == v.removeAt) std::filesystem::remove_all(v.path);
    }
};

class QuestDialogTest : public QuestFileTest {
protected:
    void SetUp() override
    {
        QuestFileTest::SetUp();
        EnsurePlayKit();   // the start-up takes the current folder as the program folder
        // Has to follow EnsurePlayKit, whose start-up would otherwise leave ProgramDirectory at
        // the shared test folder and not at this test's own.
        std::snprintf(ProgramDirectory, sizeof ProgramDirectory, "%s", GameForm(folder).c_str());
        ForgetFileDialogFolder();
        ClearInjectedInput();
        MessageBox = MessageBoxState{};
    }
    void TearDown() override
    {
        // A folder remembered by the picker would carry over into the next test, so it is
        // forgotten here as well.
        ForgetFileDialogFolder();
        QuestFileTest::TearDown();
    }
};

// Opens a broken quest and then a good one through the picker. The broken one must leave the quest
// name as it was and put up a message; the good one loads without a message.
TEST_F(QuestDialogTest, OpenReadsAQuestOrSaysWhyNot)
{
    MakeThreeStageQuest();
    ASSERT_EQ(SaveQuestFile(GameForm(quest).c_str()), FILE_OK);
    WriteFileBytes(folder + "/Custom/zz_broken.qxcq", {1, 2, 3});
    ASSERT_EQ(chdir((folder + "/Custom").c_str()), 0);
    SetText(CustomQuestName, sizeof CustomQuestName, "before");
    {
        // Rows: "..", trip.qxcq, zz_broken.qxcq.
        DialogScript script;
        // KEY_END goes to the last row, zz_broken.qxcq, whose three bytes are too short for a
        // quest.
        script.Type(2, {KEY_END, KEY_ENTER});
        script.Install();
        OpenQuestFileDialog();
        EXPECT_STREQ(CustomQuestName, "before");
        EXPECT_EQ(MessageBox.active, 1);
        EXPECT_STREQ(MessageBox.text, "開くことのできないファイルです。");
        EXPECT_EQ(MessageBox.x, 136);
        EXPECT_EQ(MessageBox.width, 43);
    }
    MessageBox = MessageBoxState{};
    {
        ForgetFileDialogFolder();
        DialogScript script;
        // From the last row 0xC8 moves up by one, to trip.qxcq.
        script.Type(2, {KEY_END, 0xC8, KEY_ENTER});
        script.Install();
        OpenQuestFileDialog();
        EXPECT_STREQ(CustomQuestName, "Trip");
        EXPECT_EQ(CustomQuestStageCount, 3);
        EXPECT_EQ(MessageBox.active, 0);
    }
}

TEST_F(QuestDialogTest, SaveWritesTheChosenNameAndReportsAWriteThatFailed)
{
    MakeThreeStageQuest();
    ASSERT_EQ(chdir((folder + "/Custom").c_str()), 0);
    {
        DialogScript script;
        // Typing q gives the name without its ending, and the save adds .qxcq.
        script.Type(2, {KEY_Q, KEY_ENTER});
        script.Install();
        SaveQuestFileDialog();
        EXPECT_EQ(MessageBox.active, 0);
        EXPECT_EQ(ReadFileBytes(folder + "/Custom/q.qxcq").size(), QUEST_HEADER_BYTES + 3 * STAGE_DATA_BYTES);
    }
    // A folder of its own inside Custom, so that removing it leaves the quest's stage files in
    // place.
    std::filesystem::create_directories(folder + "/Custom/sub");
    ASSERT_EQ(chdir((folder + "/Custom/sub").c_str()), 0);
    ForgetFileDialogFolder();
    VanishingFolder vanishing;
    vanishing.path = folder + "/Custom/sub";
    // The folder disappears on the frame after the one returned for typing the name, and Enter is
    // tapped at that same frame. The picker still opens normally, and it is the write that finds
    // no folder.
    vanishing.removeAt = vanishing.script.Type(2, {KEY_Q}) + 1;
    vanishing.script.Tap(vanishing.removeAt, KEY_ENTER);
    // The hook holds a pointer to a local variable, so it is taken out again below before that
    // variable goes out of scope.
    SetModalFrameHook(VanishingFolder::Advance, &vanishing);
    SaveQuestFileDialog();
    SetModalFrameHook(nullptr, nullptr);
    EXPECT_EQ(MessageBox.active, 1);
    EXPECT_STREQ(MessageBox.text, "ファイルを保存できませんでした。");
    EXPECT_EQ(MessageBox.kind, MSGBOX_NOTICE);
}

}  // namespace
