// The editor's settings screens: the stage settings, quest settings and stage
// list, the generator panel and the test-play setup, through their keys, and
// the steppers they use.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "dialog_script.h"
#include "editor/editor.h"
#include "editor/editor_settings.h"
#include "files/quest_file.h"
#include "files/stage_file.h"
#include "front_support.h"
#include "frontend/game_settings.h"
#include "program_folder.h"

namespace {

// Runs the input handlers of the settings screens frame by frame with injected keys, then checks
// the globals they change. A test sets the open flag and the tool's cursor row itself, usually
// through the two Open helpers, and calls Press with the handler it wants. Text entries and the
// file picker run inside the handler call, so a DialogScript with their keys must be installed
// before the Press that opens them. The steppers are also called directly with values the keys
// cannot easily reach, and the drawing tests count the pixels drawn on the back target.
constexpr int KEY_UP = 200, KEY_DOWN = 208, KEY_LEFT = 203, KEY_RIGHT = 205, KEY_Z = 44, KEY_X = 45;
constexpr int KEY_A = 30, KEY_SPACE = 57, KEY_RSHIFT = 54, KEY_ESC = 1, KEY_ENTER = 28;

using Handler = void (*)();

// Shared state is global, so each test starts from the values set here, and the tables below give
// their results relative to them.
class EditorSettingsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ResetFrontEndState();
        StageData stage;
        ResetStageData(&stage);
        SetCurrentStage(stage);
        // The middle of the range 1 to 240, so the row tests can step by 1 or 10 either way
        // without wrapping: 61, 59, 70 and 50.
        CurrentStageHeader.targetTime = 60;
        // All four skill slots start free, so one step right gives FORCED_SKILL_NONE and one step
        // left wraps to skill 26.
        std::memset(CurrentStageHeader.forcedSkills, FORCED_SKILL_FREE, 4);
        // The low four bits are set, and rows 7 to 10 are each expected to flip one condition out
        // of 15.
        CurrentStageHeader.excellentConditions = 15;
        // With nothing seen, heard or unlocked, a test lists for itself the entries a search may
        // stop at.
        std::memset(BackgroundSetsSeen, 0, sizeof BackgroundSetsSeen);
        std::memset(BgmHeard, 0, sizeof BgmHeard);
        std::memset(EnemyUnlocks, 0, sizeof EnemyUnlocks);
        // Keeps only the key code of each system key, so the bindings stay while press state from
        // an earlier test goes.
        for (ActionInput& key : SystemKeys) key = ActionInput{0, 0, 0, 0, key.keyCode, 0};
        std::memset(KeyPressCounters, 0, sizeof KeyPressCounters);
        EditorMenuFocus = 0;
    }
    // Undoes what would reach the next test: a key still held after a failed check, the picker's
    // last folder, and the working directory, which the picker tests change.
    void TearDown() override
    {
        ClearInjectedInput();
        ForgetFileDialogFolder();
        ASSERT_TRUE(EnterTestProgramFolder());
    }

    // Opens the screen by its flag, without going through the editor menu. EditorTool is set as
    // well, because the cursor rows are kept per tool.
    static void OpenStageSettings(int row)
    {
        EditorTool = EDITOR_TOOL_STAGE_SETTINGS;
        StageSettingsOpen = 1;
        EditorRowCursor[EDITOR_TOOL_STAGE_SETTINGS] = static_cast<uint8_t>(row);
    }
    // Leaves QuestStageListOpen alone, so a test that depends on the list's flag sets it itself.
    static void OpenQuestSettings(int row)
    {
        EditorTool = EDITOR_TOOL_QUEST;
        QuestSettingsOpen = 1;
        EditorRowCursor[EDITOR_TOOL_QUEST] = static_cast<uint8_t>(row);
    }
};

// One frame of a screen's keys.
void Frame(Handler handler)
{
    handler();
    FlipScreen();
}

// A key down for one frame, then up for one.
void Press(Handler handler, int key)
{
    // The second frame, with the key up, ends the press, so the next Press begins from a released
    // key.
    SetInjectedKey(key, true);
    Frame(handler);
    SetInjectedKey(key, false);
    Frame(handler);
}

// Compares every byte, so a key that also changes a second field fails the test, not only one that
// misses its own.
bool SameHeader(const StageHeader& a, const StageHeader& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST_F(EditorSettingsTest, ValueSteppersWrapWithinTheirRanges)
{
    struct Case {
        const char* what;
        // Wide enough for both the 32-bit times and the byte values, so one table type serves all
        // the steppers.
        int64_t from;
        int32_t step;
        int64_t expected;
    };
    // A step past an end lands on the other end and drops the excess: 235 + 10 is 245, which gives
    // 1 and not 5. The largest 32-bit value must give 1 too, although adding 10 to it does not fit
    // in an int32_t.
    const Case times[] = {{"time", 1, -1, 240},   {"time", 240, 10, 1},  {"time", 235, 10, 1},
                          {"time", 5, -10, 240},  {"time", 60, 1, 61},   {"time", 2147483647, 10, 1}};
    for (const Case& c : times) {
        CurrentStageHeader.targetTime = static_cast<int32_t>(c.from);
        StepTargetTime(c.step);
        EXPECT_EQ(CurrentStageHeader.targetTime, c.expected) << c.from << " + " << c.step;
    }
    // The quest time has the range 0 to 10000, so 9995 + 10 gives 0 and 5 - 10 gives 10000.
    const Case questTimes[] = {{"quest time", 9995, 10, 0}, {"quest time", 5, -10, 10000},
                               {"quest time", 10000, 1, 0}, {"quest time", 2147483647, 10, 0}};
    for (const Case& c : questTimes) {
        CustomQuestTargetTime = static_cast<int32_t>(c.from);
        StepQuestTargetTime(c.step);
        EXPECT_EQ(CustomQuestTargetTime, c.expected) << c.from << " + " << c.step;
    }
    // Results for bytes above 100 fit a value read as signed. 200 is then -56, and one step up is
    // still below 0, so it gives 100; 120 + 1 is above 100 and gives 0.
    const Case damages[] = {{"damage", 95, 10, 0}, {"damage", 5, -10, 100}, {"damage", 100, 1, 0},
                            {"damage", 0, -1, 100}, {"damage", 200, 1, 100}, {"damage", 120, 1, 0}};
    for (const Case& c : damages) {
        CustomQuestTargetDamage = static_cast<uint8_t>(c.from);
        StepQuestTargetDamage(c.step);
        EXPECT_EQ(CustomQuestTargetDamage, c.expected) << c.from << " + " << c.step;
    }
    // The forced skill cycle: free (254), none (255), 0 .. 26, free again.
    const Case skills[] = {{"skill", 26, 1, 254}, {"skill", 254, -1, 26}, {"skill", 254, 1, 255},
                           {"skill", 255, 1, 0},  {"skill", 0, -1, 255},  {"skill", 100, -1, 26},
                           {"skill", 100, 1, 254}};
    // Read as signed bytes, 254 and 255 are -2 and -1, so the cycle is one run from -2 to 26. 100
    // lies outside it: a step back enters at 26, a step forward at 254.
    for (const Case& c : skills) {
        CurrentStageHeader.forcedSkills[2] = static_cast<uint8_t>(c.from);
        StepForcedSkill(2, c.step);
        EXPECT_EQ(CurrentStageHeader.forcedSkills[2], c.expected) << c.from << " + " << c.step;
    }
}

TEST_F(EditorSettingsTest, EachStageSettingsRowChangesItsOwnValue)
{
    // Sets 0 and 2 are seen, so from set 0 both left and right must skip an unseen set and meet at
    // 2. Tracks 0 and 3 do the same for row 3.
    BackgroundSetsSeen[0] = BackgroundSetsSeen[2] = 1;
    BgmHeard[0] = BgmHeard[3] = 1;
    struct Case {
        int row;
        int key;
        // Applies to a copy of the starting header the one change the key should make; an empty
        // body means the header must stay as it was.
        std::function<void(StageHeader&)> change;
    };
    const Case cases[] = {
        {2, KEY_LEFT, [](StageHeader& h) { h.backgroundSet = 2; }},   // set 1 and 3 unseen
        {2, KEY_RIGHT, [](StageHeader& h) { h.backgroundSet = 2; }},
        {3, KEY_RIGHT, [](StageHeader& h) { h.bgm = 3; }},
        {3, KEY_LEFT, [](StageHeader& h) { h.bgm = 3; }},
        {4, KEY_LEFT, [](StageHeader& h) { h.bombRegrowth = 1; }},
        {5, KEY_RIGHT, [](StageHeader& h) { h.hideBossLife = 1; }},
        {6, KEY_RIGHT, [](StageHeader& h) { h.targetTime = 61; }},
        {6, KEY_LEFT, [](StageHeader& h) { h.targetTime = 59; }},
        {6, KEY_Z, [](StageHeader& h) { h.targetTime = 70; }},
        {6, KEY_X, [](StageHeader& h) { h.targetTime = 50; }},
        {7, KEY_LEFT, [](StageHeader& h) { h.excellentConditions = 15 ^ EXCELLENT_LIFE; }},
        {8, KEY_RIGHT, [](StageHeader& h) { h.excellentConditions = 15 ^ EXCELLENT_MAGIC; }},
        {9, KEY_LEFT, [](StageHeader& h) { h.excellentConditions = 15 ^ EXCELLENT_MEDAL; }},
        {10, KEY_RIGHT, [](StageHeader& h) { h.excellentConditions = 15 ^ EXCELLENT_TIME; }},
        {11, KEY_RIGHT, [](StageHeader& h) { h.restrictions = RESTRICT_NO_JUMP; }},
        {12, KEY_LEFT, [](StageHeader& h) { h.restrictions = RESTRICT_NO_BLOCK; }},
        {13, KEY_RIGHT, [](StageHeader& h) { h.restrictions = RESTRICT_NO_SKILL; }},
        {14, KEY_LEFT, [](StageHeader& h) { h.restrictions = RESTRICT_NO_ATTACK; }},
        {15, KEY_RIGHT, [](StageHeader& h) { h.forcedSkills[0] = FORCED_SKILL_NONE; }},
        {16, KEY_LEFT, [](StageHeader& h) { h.forcedSkills[1] = 26; }},
        {18, KEY_RIGHT, [](StageHeader& h) { h.forcedSkills[3] = FORCED_SKILL_NONE; }},
        {6, KEY_RSHIFT, [](StageHeader& h) { h.combatRules = 1; }},   // on any row
        {4, KEY_Z, [](StageHeader&) {}},                               // a key the row does not take
    };
    const StageHeader start = CurrentStageHeader;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " key " << c.key);
        // Back to the same header for each case, so the expected value differs from it by that
        // case's change alone.
        CurrentStageHeader = start;
        OpenStageSettings(c.row);
        StageHeader expected = start;
        c.change(expected);
        Press(HandleStageSettingsInput, c.key);
        EXPECT_TRUE(SameHeader(CurrentStageHeader, expected));
        // Left and right change the value and never move the cursor, and no key in the table
        // closes the screen.
        EXPECT_EQ(EditorRowCursor[EDITOR_TOOL_STAGE_SETTINGS], c.row);
        EXPECT_EQ(StageSettingsOpen, 1);
    }
}

TEST_F(EditorSettingsTest, StageSettingsCursorWrapsAndSpaceReturnsToTheMenu)
{
    OpenStageSettings(0);
    Press(HandleStageSettingsInput, KEY_UP);
    // The screen has 19 rows, 0 to 18, so up from the first goes to the last.
    EXPECT_EQ(EditorRowCursor[EDITOR_TOOL_STAGE_SETTINGS], 18);
    Press(HandleStageSettingsInput, KEY_DOWN);
    EXPECT_EQ(EditorRowCursor[EDITOR_TOOL_STAGE_SETTINGS], 0);
    Press(HandleStageSettingsInput, KEY_SPACE);
    EXPECT_EQ(StageSettingsOpen, 0);
    // SetUp left the focus at 0, so the 1 comes from SPACE.
    EXPECT_EQ(EditorMenuFocus, 1);
}

TEST_F(EditorSettingsTest, SearchesForSeenSetsAndHeardTracksGoRoundOnce)
{
    // Only the current set seen: left stays.
    BackgroundSetsSeen[1] = 1;
    // The search must also accept the set it started from, or it would find no seen set to stop
    // at.
    CurrentStageHeader.backgroundSet = 1;
    OpenStageSettings(2);
    Press(HandleStageSettingsInput, KEY_LEFT);
    EXPECT_EQ(CurrentStageHeader.backgroundSet, 1);

    BgmHeard[0] = BgmHeard[10] = BgmHeard[11] = 1;
    struct Case {
        uint8_t from;
        bool forward;
        uint8_t expected;
    };
    // Only 0, 10 and 11 are heard, so forward from 0 skips to 10 and backward wraps to 11. Track
    // 200 is outside the range: forward enters at the start and finds 0, backward enters at the
    // end and finds 11.
    const Case cases[] = {{0, true, 10}, {0, false, 11}, {11, true, 0}, {10, false, 0}, {200, true, 0}, {200, false, 11}};
    for (const Case& c : cases) {
        CurrentStageHeader.bgm = c.from;
        StepStageBgm(c.forward);
        EXPECT_EQ(CurrentStageHeader.bgm, c.expected) << int(c.from) << (c.forward ? " forward" : " backward");
    }
    // Leaves the current track as the only heard one, so the search has to come round to it.
    std::memset(BgmHeard, 0, sizeof BgmHeard);
    BgmHeard[4] = 1;
    CurrentStageHeader.bgm = 4;
    StepStageBgm(true);
    EXPECT_EQ(CurrentStageHeader.bgm, 4);
}

TEST_F(EditorSettingsTest, StageNameEntryKeepsThirtyTwoBytesAndLeavesTheAuthor)
{
    // Filled before the name is typed, so a name that ran on into the author would show in the
    // check below.
    std::strcpy(CurrentStageHeader.author, "author");
    OpenStageSettings(0);
    {
        DialogScript script;
        // The text is kept as Shift-JIS, two bytes for each of these characters: of the 20 typed,
        // 16 fit in 32 bytes.
        script.TypeText(2, u8"あいうえおかきくけこさしすせそたちつてと");   // 40 bytes
        script.Tap(3, KEY_ENTER);
        script.Install();
        Press(HandleStageSettingsInput, KEY_Z);
    }
    EXPECT_STREQ(CurrentStageHeader.name, "あいうえおかきくけこさしすせそた");
    EXPECT_STREQ(CurrentStageHeader.author, "author");
    // Cancelled, the name stays; the Esc does not reach the game.
    {
        DialogScript script;
        script.TypeText(2, u8"new");
        script.Tap(3, KEY_ESC);
        script.Install();
        // The previous entry's name is still there, so this checks that the typed text is dropped
        // and not that the field is merely empty.
        Press(HandleStageSettingsInput, KEY_Z);
    }
    EXPECT_STREQ(CurrentStageHeader.name, "あいうえおかきくけこさしすせそた");
    // The author row the same, at most 32 bytes; the entry starts from the old text.
    std::strcpy(CurrentStageHeader.author, "ab");
    OpenStageSettings(1);
    {
        DialogScript script;
        // Old text counts towards the limit: "ab" takes 2 bytes and leaves 30, so 15 of the 17
        // two-byte letters fit and the last one kept is Ｏ.
        script.TypeText(2, u8"ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱ");
        script.Tap(3, KEY_ENTER);
        script.Install();
        Press(HandleStageSettingsInput, KEY_Z);
    }
    EXPECT_STREQ(CurrentStageHeader.author, "abＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯ");
    EXPECT_STREQ(CurrentStageHeader.name, "あいうえおかきくけこさしすせそた");
}

TEST_F(EditorSettingsTest, EachQuestSettingsRowActsOnItsValue)
{
    struct Case {
        int row;
        int key;
        int32_t time;
        uint8_t damage;
        // Expected value of QuestStageListOpen after the press; only Z on row 4 sets it.
        uint8_t listOpen;
    };
    const Case cases[] = {
        {2, KEY_RIGHT, 101, 50, 0}, {2, KEY_LEFT, 99, 50, 0}, {2, KEY_X, 90, 50, 0}, {2, KEY_Z, 110, 50, 0},
        {3, KEY_RIGHT, 100, 51, 0}, {3, KEY_LEFT, 100, 49, 0}, {3, KEY_X, 100, 40, 0}, {3, KEY_Z, 100, 60, 0},
        {4, KEY_Z, 100, 50, 1},     {4, KEY_RIGHT, 100, 50, 0}, {5, KEY_RIGHT, 100, 50, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " key " << c.key);
        // Set again for each case, so a step of 1 or 10 is read off directly: Z on row 2 gives
        // 110, X gives 90.
        CustomQuestTargetTime = 100;
        CustomQuestTargetDamage = 50;
        QuestStageListOpen = 0;
        OpenQuestSettings(c.row);
        Press(HandleQuestSettingsInput, c.key);
        EXPECT_EQ(CustomQuestTargetTime, c.time);
        EXPECT_EQ(CustomQuestTargetDamage, c.damage);
        EXPECT_EQ(QuestStageListOpen, c.listOpen);
        // Opening the stage list closes the settings, so the two screens are not open together.
        EXPECT_EQ(QuestSettingsOpen, c.listOpen ? 0 : 1);
    }
    // Eleven rows: up from the first is the last description line.
    OpenQuestSettings(0);
    Press(HandleQuestSettingsInput, KEY_UP);
    EXPECT_EQ(EditorRowCursor[EDITOR_TOOL_QUEST], 10);
    Press(HandleQuestSettingsInput, KEY_DOWN);
    EXPECT_EQ(EditorRowCursor[EDITOR_TOOL_QUEST], 0);
    // SPACE from the settings and from the list: both closed, row 0, the menu.
    for (Handler handler : {HandleQuestSettingsInput, HandleQuestStageListInput}) {
        OpenQuestSettings(3);
        // Both flags are set on purpose: whichever handler gets the key has to clear the other
        // screen's flag as well as its own.
        QuestStageListOpen = 1;
        EditorMenuFocus = 0;
        Press(handler, KEY_SPACE);
        EXPECT_EQ(QuestSettingsOpen, 0);
        EXPECT_EQ(QuestStageListOpen, 0);
        EXPECT_EQ(EditorRowCursor[EDITOR_TOOL_QUEST], 0);
        EXPECT_EQ(EditorMenuFocus, 1);
    }
}

TEST_F(EditorSettingsTest, QuestTextEntriesCannotBeCancelled)
{
    std::strcpy(CustomQuestName, "quest");
    std::strcpy(CustomQuestDescription[1], "line");
    struct Case {
        int row;
        const char8_t* typed;
        const char* expected;
        // Points at the global text the row edits, so it can be read after the entry has closed.
        const char* field;
    };
    // Row 1 starts empty and keeps 16 two-byte letters, the full 32 bytes. Rows 0 and 8 add to the
    // text set above, and row 8 edits the second description line.
    const Case cases[] = {
        {0, u8"２", "quest２", CustomQuestName},
        {1, u8"ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱ", "ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰ", CustomQuestAuthor},
        {8, u8"！", "line！", CustomQuestDescription[1]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        OpenQuestSettings(c.row);
        DialogScript script;
        script.TypeText(2, c.typed);
        int at = script.Tap(3, KEY_ESC);   // ignored
        // The entry is still open after Esc, so it needs this ENTER to finish and let the handler
        // return.
        script.Tap(at + 1, KEY_ENTER);
        script.Install();
        Press(HandleQuestSettingsInput, KEY_Z);
        EXPECT_STREQ(c.field, c.expected);
        EXPECT_EQ(QuestSettingsOpen, 1);
    }
}

TEST_F(EditorSettingsTest, StageListCursorWrapsAndTheWindowShowsOnlyRealEntries)
{
    QuestSettingsOpen = 0;
    QuestStageListOpen = 1;
    QuestStageCursor = 0;
    Press(HandleQuestStageListInput, KEY_UP);
    // The list has 128 entries, 0 to 127, and up from the first reaches the last.
    EXPECT_EQ(QuestStageCursor, 127);
    Press(HandleQuestStageListInput, KEY_DOWN);
    EXPECT_EQ(QuestStageCursor, 0);

    // Row i (-6..6) stands at y 224 + 32i; rows of entries outside 0..127 stay black.
    struct Case {
        int32_t cursor;
        int firstShown;
        int lastShown;
    };
    // Thirteen rows are drawn round the cursor. With the cursor on 2 they would cover entries -4
    // to 8, and only 0 to 8 exist; at 127 the rows after the cursor stay empty; at 60 the whole
    // window is filled.
    for (const Case& c : {Case{2, 0, 8}, Case{127, 121, 127}, Case{60, 54, 66}}) {
        QuestStageCursor = c.cursor;
        SetDrawTarget(DRAW_TARGET_BACK);
        // Clears the rows of the previous cursor, whose pixels would otherwise count as ink where
        // nothing should be drawn.
        ClearDrawTarget();
        DrawQuestStageList();
        const std::vector<uint32_t> pixels = DrawTargetPixels();
        for (int i = -6; i <= 6; i++) {
            const int entry = c.cursor + i;
            const int y = 224 + 32 * i;
            const bool shown = entry >= c.firstShown && entry <= c.lastShown;
            // Looks at a strip 16 pixels high from the row's top, so text of a neighbouring row,
            // 32 pixels away, is not counted.
            EXPECT_EQ(CountInk(pixels, 36, y, 600, y + 16) > 0, shown) << "cursor " << c.cursor << " row " << i;
        }
    }
}

TEST_F(EditorSettingsTest, LongStagePathsShowTheirLastFortyBytes)
{
    const std::string forty(40, 'p');
    struct Case {
        std::string path;
        std::string shown;
    };
    // Up to 39 bytes are shown whole; from 40 on, the last 40 follow "...". For "xあ" and 39
    // letters, 42 bytes in Shift-JIS, the cut falls at byte 2, the second half of あ, so the text
    // starts one byte later. With あ and 38 letters it falls at byte 0 and keeps the character.
    const Case cases[] = {
        {std::string(39, 'p'), std::string(39, 'p')},
        {forty, "..." + forty},
        {"C:\\" + forty, "..." + forty},
        // The cut would start on the second byte of a character: it starts after it.
        {"x" + std::string("あ") + std::string(39, 'q'), "..." + std::string(39, 'q')},
        {std::string("あ") + std::string(39, 'q'), "..." + std::string(39, 'q')},
        {std::string("あ") + std::string(38, 'q'), "...あ" + std::string(38, 'q')},
    };
    for (const Case& c : cases) {
        // Zero-filled, so each copied path ends in a terminator although only its own bytes are
        // copied.
        char path[STAGE_PATH_BYTES] = {};
        std::memcpy(path, c.path.data(), c.path.size());
        char out[QUEST_PATH_SHOWN_BYTES];
        FormatQuestStagePath(path, out);
        EXPECT_EQ(std::string(out), c.shown);
    }
    // A path field without a terminator is read to its end only.
    char full[STAGE_PATH_BYTES];
    std::memset(full, 'r', sizeof full);
    char out[QUEST_PATH_SHOWN_BYTES];
    // With no zero byte to find, the length has to be bounded by STAGE_PATH_BYTES, and the last 40
    // bytes of the field are shown.
    FormatQuestStagePath(full, out);
    EXPECT_EQ(std::string(out), "..." + std::string(40, 'r'));
}

TEST_F(EditorSettingsTest, BrowsingSetsTheEntryAndCancellingEmptiesIt)
{
    const std::string folder = TestProgramPath("quest_stage_browse");
    // Removes what a broken-off run may have left, since mkdir fails on an existing folder.
    std::system(("rm -rf '" + folder + "'").c_str());
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    std::ofstream(folder + "/one.qxsd") << "x";
    ASSERT_EQ(chdir(folder.c_str()), 0);
    // With no folder remembered, the picker opens in the working directory just set.
    ForgetFileDialogFolder();
    char resolved[4096];
    // The entry stores the full path, so the expected one is resolved from links first and then
    // written with backslashes.
    ASSERT_NE(realpath(folder.c_str(), resolved), nullptr);
    std::string expected = std::string(resolved) + "/one.qxsd";
    for (char& c : expected)
        if (c == '/') c = '\\';

    QuestStageListOpen = 1;
    QuestStageCursor = 5;
    {
        DialogScript script;
        int at = script.Tap(2, KEY_DOWN);   // past ".."
        // Tap returns the next free frame, so ENTER goes down only after DOWN has been released.
        script.Tap(at, KEY_ENTER);
        script.Install();
        Press(HandleQuestStageListInput, KEY_Z);
    }
    EXPECT_EQ(std::string(CustomQuestStagePaths[5]), expected);
    {
        DialogScript script;
        script.Tap(2, KEY_ESC);
        script.Install();
        Press(HandleQuestStageListInput, KEY_Z);
    }
    // The entry held a path from the first browse, so the empty string shows that cancelling
    // clears it and does not keep the old choice.
    EXPECT_EQ(CustomQuestStagePaths[5][0], '\0');
    std::system(("rm -rf '" + folder + "'").c_str());
}

TEST_F(EditorSettingsTest, GeneratorKindStepsSkipLockedAndNonGeneratableKinds)
{
    // Kind 0 goes four ways, 8 left and right, 16 up and down; 20 never comes from generators.
    for (int kind : {0, 8, 16, 20}) EnemyUnlocks[kind] = 1;
    struct Case {
        uint8_t kind;
        uint8_t direction;
        bool backward;
        uint8_t newKind;
        uint8_t newDirection;
    };
    // A new kind keeps the old direction if it can go that way and otherwise gets 255: from kind 0
    // to 8, right stays and up does not. Kind 20 is unlocked but skipped both ways, so forward
    // from 16 reaches 0 and backward from 0 reaches 16.
    const Case cases[] = {
        {0, 0, false, 8, 255},    // up is not a way of kind 8
        {0, 1, false, 8, 1},      // right is
        {8, 1, false, 16, 255},
        {16, 2, false, 0, 2},     // past 20 and round to 0
        {0, 3, true, 16, 255},
        {8, 255, true, 0, 255},
        {200, 255, false, 0, 255},   // a kind outside the table steps back in
    };
    for (const Case& c : cases) {
        GeneratorTemplate.enemyKind = c.kind;
        GeneratorTemplate.enemyDirection = c.direction;
        StepGeneratorEnemyType(c.backward);
        EXPECT_EQ(GeneratorTemplate.enemyKind, c.newKind) << int(c.kind);
        EXPECT_EQ(GeneratorTemplate.enemyDirection, c.newDirection) << int(c.kind);
    }
    // Nothing else unlocked: the kind stays.
    std::memset(EnemyUnlocks, 0, sizeof EnemyUnlocks);
    EnemyUnlocks[8] = 1;
    GeneratorTemplate.enemyKind = 8;
    // The search passes all the locked kinds and ends on kind 8, where it started.
    StepGeneratorEnemyType(false);
    EXPECT_EQ(GeneratorTemplate.enemyKind, 8);
}

TEST_F(EditorSettingsTest, GeneratorDirectionCyclesThroughTheKindsWays)
{
    struct Case {
        uint8_t kind;
        bool backward;
        std::vector<int> cycle;
    };
    // The cycle holds the kind's own ways plus 255. Kind 8 goes 255, 1, 3, 255 forward; backward
    // it leaves 255 for its highest way, 3.
    const Case cases[] = {
        {0, false, {0, 1, 2, 3, 255, 0}},
        {0, true, {3, 2, 1, 0, 255, 3}},
        {8, false, {1, 3, 255, 1}},
        {8, true, {3, 1, 255}},
        {16, false, {0, 2, 255}},
    };
    for (const Case& c : cases) {
        GeneratorTemplate.enemyKind = c.kind;
        // Each run starts from 255, so the first step also checks where the cycle is entered.
        GeneratorTemplate.enemyDirection = 255;
        std::vector<int> seen;
        for (size_t i = 0; i < c.cycle.size(); i++) {
            StepGeneratorDirection(c.backward);
            seen.push_back(GeneratorTemplate.enemyDirection);
        }
        EXPECT_EQ(seen, c.cycle) << "kind " << int(c.kind) << (c.backward ? " backward" : " forward");
    }
}

TEST_F(EditorSettingsTest, GeneratorPanelRowsAndClosingKeys)
{
    // With only these two unlocked, a step right from kind 8 wraps to 0, as row 2 expects.
    EnemyUnlocks[0] = EnemyUnlocks[8] = 1;
    const GeneratorTemplateSettings start = {0, 0, 0, 8, 255, 1, 2, 0};
    struct Case {
        int row;
        int key;
        std::function<void(GeneratorTemplateSettings&)> change;
    };
    // On rows 4 and 5 right gives the lower code and left the higher: 1 and 3 for the lifetime, 0
    // and 2 for the interval. The look wraps, so left from 0 gives 3.
    const Case cases[] = {
        {0, KEY_RIGHT, [](GeneratorTemplateSettings& t) { t.look = 1; }},
        {0, KEY_LEFT, [](GeneratorTemplateSettings& t) { t.look = 3; }},
        {1, KEY_LEFT, [](GeneratorTemplateSettings& t) { t.invincible = 1; }},
        {2, KEY_RIGHT, [](GeneratorTemplateSettings& t) { t.enemyKind = 0; }},
        {3, KEY_RIGHT, [](GeneratorTemplateSettings& t) { t.enemyDirection = 1; }},
        {3, KEY_LEFT, [](GeneratorTemplateSettings& t) { t.enemyDirection = 3; }},
        {4, KEY_LEFT, [](GeneratorTemplateSettings& t) { t.lifetimeCode = 3; }},
        {4, KEY_RIGHT, [](GeneratorTemplateSettings& t) { t.lifetimeCode = 1; }},
        {5, KEY_LEFT, [](GeneratorTemplateSettings& t) { t.intervalCode = 2; }},
        {5, KEY_RIGHT, [](GeneratorTemplateSettings& t) { t.intervalCode = 0; }},
        {6, KEY_RIGHT, [](GeneratorTemplateSettings& t) { t.enemyInvincible = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " key " << c.key);
        GeneratorTemplate = start;
        GeneratorTemplateSettings expected = start;
        c.change(expected);
        EditorTool = EDITOR_TOOL_GENERATORS;
        EditorRowCursor[EDITOR_TOOL_GENERATORS] = static_cast<uint8_t>(c.row);
        GeneratorPanelOpen = 1;
        Press(HandleGeneratorPanelInput, c.key);
        // The whole template is compared, so a row that also touches another setting fails.
        EXPECT_EQ(std::memcmp(&GeneratorTemplate, &expected, sizeof expected), 0);
        EXPECT_EQ(GeneratorPanelOpen, 1);
    }
    EditorRowCursor[EDITOR_TOOL_GENERATORS] = 0;
    Press(HandleGeneratorPanelInput, KEY_UP);
    // Seven rows, 0 to 6, with up from the first going to the last.
    EXPECT_EQ(EditorRowCursor[EDITOR_TOOL_GENERATORS], 6);
    Press(HandleGeneratorPanelInput, KEY_DOWN);
    EXPECT_EQ(EditorRowCursor[EDITOR_TOOL_GENERATORS], 0);
    // Each closing key goes back to placing generators, not to the menu.
    for (int key : {KEY_A, KEY_Z, KEY_X, KEY_SPACE}) {
        GeneratorPanelOpen = 1;
        EditorMenuFocus = 0;
        Press(HandleGeneratorPanelInput, key);
        EXPECT_EQ(GeneratorPanelOpen, 0) << key;
        // The focus was set to 0 just before, so a closing key that went to the menu would show up
        // as 1.
        EXPECT_EQ(EditorMenuFocus, 0) << key;
    }
}

TEST_F(EditorSettingsTest, TestPlaySetupSwitchesOverlaysAndClosesWithoutDoubleActing)
{
    EditorTool = EDITOR_TOOL_TEST_PLAY;
    TestPlaySetupOpen = 1;
    PlayerSetupOpen = 1;
    Press(HandleTestPlaySetupInput, KEY_RIGHT);
    EXPECT_EQ(GameSettingsOpen, 1);
    // Right swaps the player setup for the game settings and left swaps them back, so one of the
    // two is open at a time.
    EXPECT_EQ(PlayerSetupOpen, 0);
    Press(HandleTestPlaySetupInput, KEY_LEFT);
    EXPECT_EQ(GameSettingsOpen, 0);
    EXPECT_EQ(PlayerSetupOpen, 1);

    // While player 1 edits a row, the X that leaves the row does not close the setup.
    OverlayFocus[0] = 1;
    // X stays down over three frames. In the first, the focus makes the setup ignore it; in the
    // next two the focus is gone but the key is only held, not newly pressed. Acting on a held key
    // would let one X leave the row and close the setup too.
    SetInjectedKey(KEY_X, true);
    Frame(HandleTestPlaySetupInput);
    OverlayFocus[0] = 0;   // the overlay leaves its row on that X
    Frame(HandleTestPlaySetupInput);
    Frame(HandleTestPlaySetupInput);
    EXPECT_EQ(TestPlaySetupOpen, 1);
    SetInjectedKey(KEY_X, false);
    // Releases X, so the Press of the same key in the loop below counts as a new one.
    Frame(HandleTestPlaySetupInput);

    for (int key : {KEY_X, KEY_SPACE}) {
        TestPlaySetupOpen = 1;
        GameSettingsOpen = 1;
        PlayerSetupOpen = 0;
        EditorMenuFocus = 0;
        Press(HandleTestPlaySetupInput, key);
        EXPECT_EQ(TestPlaySetupOpen, 0);
        // Closing the setup has to take the open overlay with it.
        EXPECT_EQ(GameSettingsOpen, 0);
        EXPECT_EQ(PlayerSetupOpen, 0);
        EXPECT_EQ(EditorMenuFocus, 1);
    }
}

TEST_F(EditorSettingsTest, EachScreenDrawsOnlyWhileOpen)
{
    struct Case {
        // The flag that opens the screen, kept as a pointer so the loop can set and clear it.
        uint8_t* open;
        int x, y;   // a point inside the screen's text
    };
    EditorTool = EDITOR_TOOL_STAGE_SETTINGS;
    const Case cases[] = {{&StageSettingsOpen, 48, 20}, {&QuestSettingsOpen, 48, 32},
                          {&QuestStageListOpen, 80, 224}, {&GeneratorPanelOpen, 88, 128}};
    for (const Case& c : cases) {
        // All four are closed first, so ink found later belongs to the one screen the loop opens.
        StageSettingsOpen = QuestSettingsOpen = QuestStageListOpen = GeneratorPanelOpen = 0;
        SetDrawTarget(DRAW_TARGET_BACK);
        ClearDrawTarget();
        DrawEditorSettingsScreens();
        EXPECT_EQ(CountInk(DrawTargetPixels(), 0, 0, 640, 480), 0);
        *c.open = 1;
        ClearDrawTarget();
        DrawEditorSettingsScreens();
        // Some ink in this box of 64 by 16 pixels is enough: the check is that the screen draws
        // there, not what it draws.
        EXPECT_GT(CountInk(DrawTargetPixels(), c.x, c.y, c.x + 64, c.y + 16), 0);
        *c.open = 0;
    }
    // Combat rules dim the field dark red instead of black.
    DrawRectangle(0, 0, 640, 480, MakeColorValue(255, 255, 255), 1);
    StageSettingsOpen = 1;
    CurrentStageHeader.combatRules = 1;
    DrawStageSettings();
    // Pixels are stored row by row, 640 to a row, so this is x 630, y 5, near the top right
    // corner.
    uint32_t corner = DrawTargetPixels()[5 * 640 + 630];
    // Red is in bits 16 to 23 and green in bits 8 to 15. Over white, a black dimming would leave
    // the two equal, so more red means the tint was used.
    EXPECT_GT((corner >> 16) & 0xFF, (corner >> 8) & 0xFF);
    StageSettingsOpen = 0;
}

TEST_F(EditorSettingsTest, QuestFileRowsSaveAndOpenThroughThePicker)
{
    const std::string folder = TestProgramPath("quest_settings_files");
    std::system(("rm -rf '" + folder + "'").c_str());
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(chdir(folder.c_str()), 0);
    ForgetFileDialogFolder();
    std::strcpy(CustomQuestName, "saved");
    // A byte value beside the name, so the check covers more than the text fields of the quest.
    CustomQuestTargetDamage = 7;
    OpenQuestSettings(6);
    {
        DialogScript script;
        // Only the letter is typed; the check for q.qxcq below shows that the extension is added
        // on saving.
        int at = script.Type(2, {0x10});   // "q"
        script.Tap(at, KEY_ENTER);
        script.Install();
        Press(HandleQuestSettingsInput, KEY_Z);
    }
    struct stat info;
    ASSERT_EQ(stat((folder + "/q.qxcq").c_str(), &info), 0);
    // Both values are changed between saving and opening, so finding the old ones afterwards
    // proves they came from the file.
    std::strcpy(CustomQuestName, "other");
    CustomQuestTargetDamage = 0;
    OpenQuestSettings(5);
    {
        DialogScript script;
        int at = script.Tap(2, KEY_DOWN);   // past ".."
        script.Tap(at, KEY_ENTER);
        script.Install();
        Press(HandleQuestSettingsInput, KEY_Z);
    }
    EXPECT_STREQ(CustomQuestName, "saved");
    EXPECT_EQ(CustomQuestTargetDamage, 7);
    // The picker returns to the settings screen, which stays open after a quest is loaded.
    EXPECT_EQ(QuestSettingsOpen, 1);
    std::system(("rm -rf '" + folder + "'").c_str());
}
