/*
 * Checks the loaders that put a stage into the play globals: one picked from a list, the next in
 * that list, a survival stage and an endless tower. Tests write small stage files into a folder of
 * their own, set the globals that choose a stage, call the loader and read what it left. A wipe's
 * target screen and the cancel sound tell success from failure, except for a listed stage, which
 * returns its result and starts no wipe. The globals outlive a case, so loops set them back before
 * the next call.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/stage_list.h"
#include "frontend/main_menu.h"
#include "game_reset.h"
#include "play/damage.h"
#include "play/field.h"
#include "play/player.h"
#include "play/run_state.h"
#include "play/stage_loaders.h"
#include "shell/frame_loop.h"
#include "shell/screen_wipe.h"
#include "shell/sound.h"
#include "stage_folder_support.h"

namespace {

class StageLoaders : public GameGlobalsTest {
protected:
    void SetUp() override
    {
        GameGlobalsTest::SetUp();
        EnsurePlayKit();
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's own name goes into the folder name, so stage files written by one test are
        // not met by another.
        folder = MakeStageProgramFolder(std::string("loaders_") + info->name(), true);
    }
    void TearDown() override { EnterTestProgramFolder(); }

    std::string Quest(const std::string& name) const { return folder + "/Data/Quest/" + name; }

    bool EndsWith(const char* text, const std::string& tail) const
    {
        size_t n = std::strlen(text);
        // The length is compared first: a text shorter than the tail would put the strcmp start
        // before its beginning.
        return n >= tail.size() && std::strcmp(text + n - tail.size(), tail.c_str()) == 0;
    }

    // Passes only if the loader read the given quest file and is covering the screen on the way to
    // play. The path is expected with backslashes, although the tests write the files through
    // forward slashes. A pending cancel sound would mean the loader had turned back.
    void ExpectStartedPlay(const std::string& file, const char* name)
    {
        EXPECT_TRUE(EndsWith(CurrentStagePath, "\\Data\\Quest\\" + file)) << CurrentStagePath;
        EXPECT_STREQ(CurrentStageHeader.name, name);
        EXPECT_EQ(TransitionState, TRANSITION_COVER);
        EXPECT_EQ(TransitionTargetScreen, SCREEN_PLAY);
        EXPECT_EQ(SoundRequests[SOUND_SE_CANCEL].pending, 0);
    }

    // The mark of a refused load. The cursor check has force only after ClearWipeAndSound, which
    // moves the cursor off 0 first.
    void ExpectBackToTheMainMenu()
    {
        EXPECT_EQ(MainMenuCursor, 0);
        EXPECT_EQ(TransitionState, TRANSITION_COVER);
        EXPECT_EQ(TransitionTargetScreen, SCREEN_MAIN_MENU);
        EXPECT_EQ(SoundRequests[SOUND_SE_CANCEL].pending, 1);
    }

    void ClearWipeAndSound()
    {
        TransitionState = TRANSITION_NONE;
        TransitionTargetScreen = 0;
        SoundRequests[SOUND_SE_CANCEL].pending = 0;
        // Any value but 0 would do: a loader that turns back must be seen to move the cursor to 0
        // itself.
        MainMenuCursor = 3;
    }

    std::string folder;
};

TEST_F(StageLoaders, ListedStageLoadsWithItsRecordAndBeginsNoWipe)
{
    GameType = GAME_CUSTOM;
    // The last argument is the column of a wall in the top row, 3 here and 4 in the next file, so
    // the built field shows which file it came from.
    WriteStageFile(folder + "/Custom/a.qxsd", OFFICIAL_STAGE_SIGNATURE, "official", 3);
    WriteStageFile(folder + "/Custom/b.qxsd", CUSTOM_STAGE_SIGNATURE, "custom", 4);
    ASSERT_EQ(ListStageFiles(CUSTOM_LIST_PATTERN, ".qxsd"), 2);
    ListedStageRecords[1].played = 1;
    ListedStageRecords[1].bestTime[0] = 33;

    // Custom lists take both signatures, simple ones only the official one, battles only custom.
    struct Case {
        int entry;
        StageFileKind kind;
        bool loads;
    };
    // Entries 0 and 1 are the official and the custom file. With two files listed, 2 is the first
    // index past the end; 256 would become entry 0 if the index were cut to a byte.
    const Case cases[] = {
        {0, STAGE_FILE_EITHER, true},   {1, STAGE_FILE_EITHER, true},   {0, STAGE_FILE_OFFICIAL, true},
        {1, STAGE_FILE_OFFICIAL, false}, {0, STAGE_FILE_CUSTOM, false}, {1, STAGE_FILE_CUSTOM, true},
        {2, STAGE_FILE_EITHER, false},   {-1, STAGE_FILE_EITHER, false}, {256, STAGE_FILE_EITHER, false},
    };
    for (const Case& c : cases) {
        // Emptied so that the name checked below must come from this load and not from the case
        // before.
        std::memset(&CurrentStageHeader, 0, sizeof CurrentStageHeader);
        CurrentStageRecord = StageRecord{};
        EXPECT_EQ(LoadListedStage(c.entry, c.kind), c.loads) << c.entry << " " << c.kind;
        // Checked before refused cases are skipped: neither outcome may start a wipe, which is
        // left to the caller.
        EXPECT_EQ(TransitionState, TRANSITION_NONE);
        if (!c.loads) continue;
        EXPECT_EQ(CurrentListEntry, c.entry);
        EXPECT_STREQ(CurrentStageHeader.name, c.entry == 0 ? "official" : "custom");
        EXPECT_STREQ(CurrentStagePath, StageList[c.entry].path);
        EXPECT_EQ(FieldCells[0][c.entry == 0 ? 3 : 4].tile, TILE_WALL);   // the field was built from it
        EXPECT_EQ(CurrentStageRecord.bestTime[0], c.entry == 1 ? 33 : -1);   // entry 0 has no record file
    }
    EXPECT_EQ(SoundRequests[SOUND_SE_CANCEL].pending, 0);
}

// Steps through a list of two official stages and a custom one. The list position moves on even
// when the next stage is refused, and lives and magic survive both outcomes.
TEST_F(StageLoaders, NextListStageKeepsLivesAndMagicAndShowsAPlayerOutKnockedOut)
{
    WriteStageFile(folder + "/Custom/s0.qxsd", OFFICIAL_STAGE_SIGNATURE, "first");
    WriteStageFile(folder + "/Custom/s1.qxsd", OFFICIAL_STAGE_SIGNATURE, "second", 5);
    WriteStageFile(folder + "/Custom/s2.qxsd", CUSTOM_STAGE_SIGNATURE, "third", 6);
    GameType = GAME_CUSTOM;
    ASSERT_EQ(ListStageFiles(CUSTOM_LIST_PATTERN, ".qxsd"), 3);
    // The record times are 20 plus the entry number, which lets the check in the loop work out the
    // expected value: from entry 0 it is 20 + 0 + 1 = 21.
    ListedStageRecords[1].bestTime[2] = 21;
    ListedStageRecords[2].bestTime[2] = 22;

    struct Case {
        int gameType;
        int from;         // StageListIndex before
        bool loads;
        const char* name;
    };
    const Case cases[] = {
        {GAME_SIMPLE, 0, true, "second"},   // official: simple takes it
        {GAME_SIMPLE, 1, false, nullptr},   // custom: simple refuses it
        {GAME_CUSTOM, 1, true, "third"},    // custom takes both
        {GAME_CUSTOM, 2, false, nullptr},   // nothing after the last entry
    };
    for (const Case& c : cases) {
        // Loads the stage being left, with either signature allowed, so CurrentListEntry starts at
        // c.from and must be moved by the call under test. The case's game type is set only
        // afterwards.
        ASSERT_TRUE(LoadListedStage(c.from, STAGE_FILE_EITHER));
        GameType = c.gameType;
        PlayerCount = 2;
        ResetPlayersForStage();
        // Set after the reset, so these are the values the loader meets. Player 1 has no lives but
        // still has magic, which must be kept too.
        Players[0].lives = 2;
        Players[0].magic = 7;
        Players[1].lives = 0;
        Players[1].magic = 4;
        ClearWipeAndSound();
        StageListIndex = c.from;
        LoadNextListStage();

        EXPECT_EQ(StageListIndex, c.from + 1);
        EXPECT_EQ(CurrentListEntry, c.from + 1);
        EXPECT_EQ(Players[0].lives, 2);
        EXPECT_EQ(Players[0].magic, 7);
        EXPECT_EQ(Players[1].lives, 0);
        EXPECT_EQ(Players[1].magic, 4);
        // Holds for refused stages as well: the player without lives is shown knocked out before
        // the result is known to matter.
        EXPECT_NE(Players[0].action, ACT_KO);
        EXPECT_EQ(Players[1].action, ACT_KO);
        if (c.loads) {
            EXPECT_STREQ(CurrentStageHeader.name, c.name);
            EXPECT_EQ(TransitionTargetScreen, SCREEN_PLAY);
            EXPECT_EQ(CurrentStageRecord.bestTime[2], 20 + c.from + 1);
            EXPECT_EQ(SoundRequests[SOUND_SE_CANCEL].pending, 0);
        } else {
            ExpectBackToTheMainMenu();
        }
    }

    // Lives beyond what the player can hold are cut back to the limit.
    ASSERT_TRUE(LoadListedStage(0, STAGE_FILE_EITHER));
    GameType = GAME_CUSTOM;
    PlayerCount = 1;
    Players[0].lives = 100;
    StageListIndex = 0;
    LoadNextListStage();
    EXPECT_EQ(Players[0].lives, GetMaxLife(0));
}

TEST_F(StageLoaders, SurvivalReadsItsStageAndStartsTheRun)
{
    // Each file carries its own number as the stage name, so loading the wrong one shows up in the
    // header.
    for (int stage = 0; stage < SURVIVAL_STAGE_COUNT; ++stage) {
        char name[32];
        std::snprintf(name, sizeof name, "survival %d", stage + 1);
        WriteStageFile(Quest(SurvivalStageFiles[stage]), OFFICIAL_STAGE_SIGNATURE, name);
    }
    // The choice counts from 0 while file names count from 1, so 2 means survival3.qxsd.
    SurvivalStage = 2;
    LoadSurvivalStage();
    ExpectStartedPlay("survival3.qxsd", "survival 3");
    EXPECT_EQ(GameType, GAME_SURVIVAL);
    EXPECT_EQ(SurvivalActive, 1);
}

TEST_F(StageLoaders, EndlessPicksItsTowerByVariantAndPlayerCount)
{
    // Each tower is named after its file, so one string serves as both the expected path and the
    // expected name.
    for (int i = 0; i < 8; ++i)
        WriteStageFile(Quest(EndlessStageFiles[i]), OFFICIAL_STAGE_SIGNATURE, EndlessStageFiles[i]);
    struct Case {
        uint8_t players;
        uint8_t variant;
        const char* file;
    };
    // In these cases the variant's remainder by 4, plus 1, gives the tower number: 5 gives 1 + 1 =
    // 2. Which half holds the battle towers depends on the player count: for one player variant 5
    // is a battle tower, for two players variant 1 is.
    const Case cases[] = {
        {1, 0, "tower1.qxsd"}, {1, 5, "tower2_Battle.qxsd"}, {1, 7, "tower4_Battle.qxsd"},
        {2, 5, "tower2.qxsd"}, {2, 1, "tower2_Battle.qxsd"}, {2, 7, "tower4.qxsd"},
    };
    for (const Case& c : cases) {
        ClearWipeAndSound();
        // The case before left the run active and the game type endless; both are undone so that
        // this load has to set them again.
        EndlessActive = 0;
        GameType = GAME_SIMPLE;
        PlayerCount = c.players;
        EndlessVariant = c.variant;
        LoadEndlessStage();
        ExpectStartedPlay(c.file, c.file);
        EXPECT_EQ(GameType, GAME_ENDLESS);
        EXPECT_EQ(EndlessActive, 1);
    }
}

TEST_F(StageLoaders, BuiltInStagesThatCannotBeReadGoBackToTheMainMenu)
{
    const std::vector<uint8_t> whole = StageFileImage(OFFICIAL_STAGE_SIGNATURE, "whole");
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;   // empty with missing: no file at all
        bool missing;
    };
    // Built-in stages need the official signature and a complete file, so a valid custom stage is
    // refused and even a single missing byte is enough to fail.
    const Case cases[] = {
        {"missing", {}, true},
        {"custom signature", StageFileImage(CUSTOM_STAGE_SIGNATURE, "custom"), false},
        {"one byte short", std::vector<uint8_t>(whole.begin(), whole.end() - 1), false},
        {"only a signature", std::vector<uint8_t>(whole.begin(), whole.begin() + 32), false},
        {"fewer than 32 bytes", std::vector<uint8_t>(whole.begin(), whole.begin() + 31), false},
    };
    for (const Case& c : cases) {
        // Clears the file of the case before; removing one that does not exist is no error, so the
        // first pass works too.
        std::filesystem::remove(Quest("survival1.qxsd"));
        if (!c.missing) WriteFileBytes(Quest("survival1.qxsd"), c.bytes);
        // The stage read before stays whole.
        StageData before;
        ResetStageData(&before);
        std::snprintf(before.header.name, sizeof before.header.name, "before");
        // A recognisable stage stands in the globals before the load. If a failing read wrote into
        // it, the name would no longer be "before".
        SetCurrentStage(before);
        ClearWipeAndSound();
        GameType = GAME_SIMPLE;
        SurvivalStage = 0;
        LoadSurvivalStage();
        ExpectBackToTheMainMenu();
        EXPECT_STREQ(CurrentStageHeader.name, "before") << c.what;
        EXPECT_EQ(GameType, GAME_SIMPLE) << c.what;
        EXPECT_EQ(SurvivalActive, 0) << c.what;
    }
    // Out-of-range choices read nothing.
    ClearWipeAndSound();
    // One past the last valid index. The files are irrelevant here, as the choice itself must be
    // refused.
    SurvivalStage = SURVIVAL_STAGE_COUNT;
    LoadSurvivalStage();
    ExpectBackToTheMainMenu();
    // Without this the wipe and sound of the survival refusal would satisfy the endless check as
    // well.
    ClearWipeAndSound();
    // The eight towers have indices 0 to 7, so 8 is the first one out of range.
    EndlessVariant = 8;
    LoadEndlessStage();
    ExpectBackToTheMainMenu();
    EXPECT_EQ(EndlessActive, 0);
}

}  // namespace
