// The quest selects: where the cursor opens and how it steps over locked
// quests, what decide does on each kind of entry, the best grade of the current
// player count, the introductions' form and the special select's picture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "front_support.h"
#include "frontend/event_script.h"
#include "frontend/game_settings.h"
#include "frontend/main_menu.h"
#include "frontend/quest_select.h"
#include "play/run_state.h"
#include "program_folder.h"
#include "progress/quest_tables.h"
#include "progress/shop_unlocks.h"
#include "shell/drawing.h"
#include "stage_folder_support.h"

namespace {

// One-letter aliases keep the unlock rows in the tables below short.
constexpr int8_t L = QUEST_STATE_LOCKED, N = QUEST_STATE_NEW, A = QUEST_STATE_ANNOUNCED;

class QuestSelectTest : public ::testing::Test {
protected:
    // The tests call this again inside their loops, so each case starts with no snapshot, no
    // hourglasses and one player.
    void SetUp() override {
        ResetFrontEndState();
        std::remove(TestProgramPath("QX_SaveData.sav").c_str());   // whatever another test left
        for (int8_t& s : SpecialQuestUnlocks) s = QUEST_STATE_LOCKED;
        QuestContinue = ContinueSnapshot{};
        SpecialQuestContinue = ContinueSnapshot{};
        std::memset(SpecialQuestClearRecords, 0, sizeof(SpecialQuestClearRecords));
        Hourglasses = 0;
        PlayerCount = 1;
        Difficulty = 0;
        GameType = GAME_QUEST;
        QuestFlowActive = 1;
        EventScript = -1;
        ScreenMode = SCREEN_QUEST_SELECT;
    }
    void TearDown() override {
        ClearInjectedInput();
        ScreenMode = SCREEN_NOTHING;
        // A test may have moved to a program folder of its own, so the shared one is entered again
        // for whatever runs next.
        EnterTestProgramFolder();
        std::remove(TestProgramPath("QX_SaveData.sav").c_str());
    }

    // The list must hold at least QUEST_COUNT states, as it is read without a size check. Taking
    // the array by reference keeps its length in the type.
    static void SetUnlocks(int8_t (&unlocks)[QUEST_COUNT], const std::vector<int8_t>& states) {
        for (int q = 0; q < QUEST_COUNT; q++) unlocks[q] = states[q];
    }

    // One frame with the key down and one with it up, so that a following press of the same key
    // counts as new and moves the cursor again.
    static void Press(int key) {
        SetInjectedKey(key, true);
        RunOneFrame();
        SetInjectedKey(key, false);
        RunOneFrame();
    }

    // A program folder of its own with the first stage of the last quest.
    static std::string MakeQuestFolder() {
        const std::string folder = MakeStageProgramFolder("quest_select", true);
        StageData stage;
        ResetStageData(&stage);
        // The header name has to equal the code in the quest table, because the chain loader turns
        // away a stage whose code differs.
        std::snprintf(stage.header.name, sizeof stage.header.name, "%s", QuestStageTable[8][0].code);
        // The buffer has the full size of a stage file from the start, since a file even one byte
        // short is refused.
        std::vector<uint8_t> bytes(STAGE_FILE_BYTES, 0);
        // The added 1 copies the terminating zero as well. The encoded stage then starts at
        // SIGNATURE_BYTES, whatever the length of the signature text.
        std::memcpy(bytes.data(), OFFICIAL_STAGE_SIGNATURE, std::strlen(OFFICIAL_STAGE_SIGNATURE) + 1);
        EncodeStageData(stage, bytes.data() + SIGNATURE_BYTES);
        WriteFileBytes(folder + "/Data/Quest/" + QuestStageTable[8][0].file, bytes);
        return folder;
    }

    static bool SaveExists() {
        std::FILE* f = std::fopen(TestProgramPath("QX_SaveData.sav").c_str(), "rb");
        if (f) std::fclose(f);
        return f != nullptr;
    }

    // The select drawn with the backdrop and the bob at the same place each time.
    static std::vector<uint32_t> Picture(bool special = false) {
        // This calls the drawing function directly and does not run a frame, so no key is read
        // between two pictures.
        SetDrawTarget(DRAW_TARGET_BACK);
        ClearDrawTarget();
        ScrollOffsetX = ScrollOffsetY = 0;
        UiBobIndex = 0;
        if (special) DrawSpecialQuestSelect();
        else DrawQuestSelect();
        return DrawTargetPixels();
    }

    // Counts the pixels whose colour differs inside a rectangle that excludes x2 and y2. The top
    // byte is ignored, and 640 is the width of a row.
    static int CountDifferent(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int x1, int y1, int x2,
                              int y2) {
        int count = 0;
        for (int y = y1; y < y2; y++)
            for (int x = x1; x < x2; x++)
                if ((a[y * 640 + x] & 0xFFFFFF) != (b[y * 640 + x] & 0xFFFFFF)) count++;
        return count;
    }
};

TEST_F(QuestSelectTest, OpensOnTheContinueEntryOrTheLastOpenQuest) {
    // Without a snapshot the highest open quest wins, even past locked ones, and a new quest
    // counts as open: the third row opens on 8. A snapshot takes the cursor to -1, and with
    // nothing open it falls back to 0.
    struct Case {
        std::vector<int8_t> unlocks;
        bool snapshot;
        int expected;
    } cases[] = {
        {{A, A, N, A, L, L, L, L, L}, false, 3},
        {{A, A, N, A, L, L, L, L, L}, true, -1},
        {{A, L, L, L, L, L, L, L, N}, false, 8},
        {{L, L, L, L, L, L, L, L, L}, false, 0},
    };
    for (const Case& c : cases) {
        for (bool special : {false, true}) {
            SetUp();
            SetUnlocks(special ? SpecialQuestUnlocks : QuestUnlocks, c.unlocks);
            (special ? SpecialQuestContinue : QuestContinue).valid = c.snapshot;
            // 5 is not an expected answer in any row, so the index has to be set by the opening
            // itself.
            QuestIndex = SpecialQuestIndex = 5;
            // Both tabs are left open on a later page, to show that entering the select closes
            // them and puts their cursors back to 0.
            GameSettingsOpen = PlayerSetupOpen = 1;
            GameSettingsCursor = 2;
            PlayerSetupPage[0] = PlayerSetupPage[1] = 2;
            if (special) InitSpecialQuestSelect();
            else InitQuestSelect();
            EXPECT_EQ(special ? SpecialQuestIndex : QuestIndex, c.expected) << c.expected << " special " << special;
            EXPECT_EQ(GameSettingsOpen + PlayerSetupOpen + GameSettingsCursor + PlayerSetupPage[0] + PlayerSetupPage[1], 0);
        }
    }
}

TEST_F(QuestSelectTest, TheCursorWrapsAndSkipsLockedQuests) {
    // Each row presses one key. In the third row, down from 0 passes the locked quest 1 and stops
    // at 2. With a snapshot, down from 5 passes 6 to 8 and reaches the continue entry at -1.
    struct Case {
        std::vector<int8_t> unlocks;
        bool snapshot;
        int from;
        int ups, downs;
        int expected;
    } cases[] = {
        {{A, A, A, A, L, L, L, L, L}, false, 3, 0, 1, 0},     // down from the last open quest wraps to 0
        {{A, A, A, A, L, L, L, L, L}, false, 0, 1, 0, 3},     // and up from 0 back to it
        {{A, L, N, L, L, A, L, L, L}, false, 0, 0, 1, 2},     // locked quests are stepped over
        {{A, L, N, L, L, A, L, L, L}, false, 2, 0, 1, 5},
        {{A, L, N, L, L, A, L, L, L}, true, 5, 0, 1, -1},     // the continue entry is always a stop
        {{A, L, N, L, L, A, L, L, L}, true, -1, 0, 1, 0},
        {{A, L, N, L, L, A, L, L, L}, true, -1, 1, 0, 5},
        {{L, L, L, L, L, A, L, L, L}, false, 5, 0, 1, 5},     // the only open quest is the next one too
        {{L, L, L, L, L, L, L, L, L}, false, 0, 0, 1, 0},     // none open: the scan ends and stays
        {{L, L, L, L, L, L, L, L, L}, false, 0, 1, 0, 0},
        {{L, L, L, L, L, L, L, L, L}, true, -1, 0, 1, -1},
    };
    for (const Case& c : cases) {
        for (bool special : {false, true}) {
            SetUp();
            SetUnlocks(special ? SpecialQuestUnlocks : QuestUnlocks, c.unlocks);
            (special ? SpecialQuestContinue : QuestContinue).valid = c.snapshot;
            // A reference, so the final check reads the cursor the screen moved and not an old
            // copy.
            int8_t& cursor = special ? SpecialQuestIndex : QuestIndex;
            cursor = static_cast<int8_t>(c.from);
            // The mode decides which of the two selects RunOneFrame runs, so it has to agree with
            // the cursor being watched.
            ScreenMode = special ? SCREEN_SPECIAL_QUEST_SELECT : SCREEN_QUEST_SELECT;
            // Far above the limit of 5 checked below, so a press that did not restart the text
            // would show.
            TextRevealCount = 40;
            ClearPlayedSounds();
            for (int i = 0; i < c.ups; i++) Press(KEY_P1_UP);
            for (int i = 0; i < c.downs; i++) Press(KEY_P1_DOWN);
            EXPECT_EQ(cursor, c.expected) << "from " << c.from << " special " << special;
            // Every press sounds, including those that leave the cursor on the entry it was on.
            EXPECT_EQ(PlayedSoundSlots(), std::vector<int>(c.ups + c.downs, SOUND_SE_SELECT2));
            // Not compared with 0, because the frames run by the press may already have typed a
            // few characters.
            EXPECT_LT(TextRevealCount, 5) << "the introduction is typed again";
        }
    }
}

TEST_F(QuestSelectTest, DecideStartsEachKindOfEntryItsOwnWay) {
    // A row gives the entry chosen and what one frame of decide must leave behind. Quests 0, 3 and
    // 6 start the scene of their own number, 7 starts scene 9, and 8 has no scene and goes
    // straight to play.
    struct Case {
        int entry;
        int8_t state;       // the entry's unlock state
        int hourglasses;
        int script;         // the scene started, -1 none
        int32_t screen;     // where the wipe goes, -1 no wipe
        std::vector<int> sounds;
        bool saved;
    } cases[] = {
        {0, A, 0, 0, SCREEN_EVENT_SCRIPT, {SOUND_SE_PRIZE}, true},
        {3, N, 0, 3, SCREEN_EVENT_SCRIPT, {SOUND_SE_PRIZE}, true},
        {6, A, 0, 6, SCREEN_EVENT_SCRIPT, {SOUND_SE_PRIZE}, true},
        {7, A, 0, 9, SCREEN_EVENT_SCRIPT, {SOUND_SE_PRIZE}, true},
        {8, A, 0, -1, SCREEN_PLAY, {SOUND_SE_PRIZE}, true},
        {4, L, 0, -1, -1, {SOUND_SE_CANCEL}, false},   // a locked quest is refused and nothing is saved
        {-1, A, 1, -1, SCREEN_PLAY, {SOUND_SE_PRIZE}, true},
        // Without an hourglass the continue says no, and still saves.
        {-1, A, 0, -1, -1, {SOUND_SE_PRIZE, SOUND_SE_CANCEL}, true},
    };
    for (const Case& c : cases) {
        SetUp();
        // A new program folder for each case. It holds the one stage that quest 8 and the continue
        // entry need for loading, and the save check looks inside it.
        const std::string folder = MakeQuestFolder();
        for (int8_t& q : QuestUnlocks) q = QUEST_STATE_ANNOUNCED;
        // The continue entry is -1 and has no unlock state, so the table must not be indexed with
        // it.
        if (c.entry >= 0) QuestUnlocks[c.entry] = c.state;
        QuestContinue.valid = c.entry == -1;
        QuestContinue.quest = 8;   // a suspended run of the last quest at its first stage
        QuestContinue.playerCount = 1;
        Hourglasses = c.hourglasses;
        QuestIndex = static_cast<int8_t>(c.entry);
        ClearPlayedSounds();
        // The key is held for a single frame and the results are read straight after it, before
        // further frames can move the wipe on.
        SetInjectedKey(KEY_P1_DECIDE, true);
        RunOneFrame();
        SetInjectedKey(KEY_P1_DECIDE, false);
        std::vector<int> sounds = PlayedSoundSlots();
        // Sorted because two sounds can fall in the same frame and their order is not under test.
        // The lists in the table therefore have to be in ascending slot order.
        std::sort(sounds.begin(), sounds.end());
        EXPECT_EQ(sounds, c.sounds) << c.entry;
        EXPECT_EQ(EventScript, c.script) << c.entry;
        EXPECT_EQ(TransitionState != TRANSITION_NONE, c.screen != -1) << c.entry;
        if (c.screen != -1) EXPECT_EQ(TransitionTargetScreen, c.screen) << c.entry;
        EXPECT_EQ(std::filesystem::exists(folder + "/QX_SaveData.sav"), c.saved) << c.entry;
        // Both rows that reach play end at 0: the continue spends its one hourglass, and quest 8
        // had none to begin with.
        if (c.screen == SCREEN_PLAY) EXPECT_EQ(Hourglasses, 0) << c.entry;
        // The wipe would lead to a screen of this case, so it is dropped before the shared folder
        // is entered again.
        TransitionState = TRANSITION_NONE;
        EnterTestProgramFolder();
    }
}

TEST_F(QuestSelectTest, StartingAQuestDiscardsTheSuspendedRun) {
    for (bool special : {false, true}) {
        SetUp();
        int8_t(&unlocks)[QUEST_COUNT] = special ? SpecialQuestUnlocks : QuestUnlocks;
        ContinueSnapshot& snapshot = special ? SpecialQuestContinue : QuestContinue;
        SetUnlocks(unlocks, {A, A, N, L, L, L, L, L, L});
        snapshot.valid = 1;
        snapshot.quest = 1;
        snapshot.stage = 3;
        snapshot.continuesUsed = 2;
        GameType = special ? GAME_SPECIAL_QUEST : GAME_QUEST;
        ScreenMode = special ? SCREEN_SPECIAL_QUEST_SELECT : SCREEN_QUEST_SELECT;
        // With a valid snapshot the select opens on the continue entry, the place from which the
        // next press counts.
        if (special) InitSpecialQuestSelect();
        else InitQuestSelect();
        Press(KEY_P1_UP);   // from the continue entry up to quest 2
        // Decide on the continue entry would play the suspended run instead of starting a quest,
        // so the test stops here if the cursor is elsewhere.
        ASSERT_EQ(special ? SpecialQuestIndex : QuestIndex, 2);
        Press(KEY_P1_DECIDE);
        EXPECT_EQ(snapshot.valid, 0) << special;
        // The used continues are kept twice, in the snapshot and in the running counter; a fresh
        // start has to clear both.
        EXPECT_EQ(snapshot.continuesUsed, 0) << special;
        EXPECT_EQ(special ? SpecialQuestContinuesUsed : QuestContinuesUsed, 0);
    }
}

TEST_F(QuestSelectTest, CancelSavesAndLeavesForTheMainMenu) {
    QuestUnlocks[0] = QUEST_STATE_ANNOUNCED;
    InitQuestSelect();
    // Nonzero, so that the return of the menu cursor to 0 can be seen.
    MainMenuCursor = 3;
    TapKey(KEY_P1_RIGHT);
    EXPECT_EQ(GameSettingsOpen, 1);
    TapKey(KEY_P1_CANCEL);   // closes the tab only
    EXPECT_EQ(GameSettingsOpen, 0);
    EXPECT_EQ(TransitionState, TRANSITION_NONE);
    // Closing a tab is not leaving the select, so nothing may have been written yet.
    EXPECT_FALSE(SaveExists());
    ClearPlayedSounds();
    // Held for one frame so that the sound list contains just this cancel. The key is not released
    // here; TearDown clears it.
    SetInjectedKey(KEY_P1_CANCEL, true);
    RunOneFrame();
    EXPECT_EQ(PlayedSoundSlots(), std::vector<int>{SOUND_SE_CANCEL});
    EXPECT_EQ(TransitionTargetScreen, SCREEN_MAIN_MENU);
    EXPECT_EQ(MainMenuCursor, 0);
    EXPECT_TRUE(SaveExists());
}

TEST_F(QuestSelectTest, TheBestGradeShownIsTheCurrentPlayerCounts) {
    // The part of the screen where the grade is drawn. The checks for a change look here, and the
    // checks for equality compare the whole screen.
    constexpr int GRADE_X1 = 480, GRADE_Y1 = 196, GRADE_X2 = 640, GRADE_Y2 = 236;
    for (bool special : {false, true}) {
        SetUp();
        int8_t& cursor = special ? SpecialQuestIndex : QuestIndex;
        // The first index is the player count minus one and the second is the quest, so
        // records[1][2] is quest 2 with two players.
        QuestClearRecord(&records)[2][QUEST_COUNT] = special ? SpecialQuestClearRecords : QuestClearRecords;
        (special ? SpecialQuestUnlocks : QuestUnlocks)[2] = QUEST_STATE_ANNOUNCED;
        if (special) InitSpecialQuestSelect();
        else InitQuestSelect();
        // The records below are written for quest 2, so a cursor on another quest would leave
        // every picture the same.
        ASSERT_EQ(cursor, 2);
        const std::vector<uint32_t> none = Picture(special);
        records[0][2] = {1, RANK_S};
        records[1][2] = {1, RANK_B};
        const std::vector<uint32_t> oneS = Picture(special);
        PlayerCount = 2;   // as the game-settings tab switches it
        const std::vector<uint32_t> twoB = Picture(special);
        records[1][2] = {1, RANK_S};
        const std::vector<uint32_t> twoS = Picture(special);
        // The rank is still there but the cleared flag is not, and the screen must look as it did
        // with no record: the flag decides whether a grade is drawn.
        records[1][2] = {0, RANK_S};
        const std::vector<uint32_t> twoNotCleared = Picture(special);
        EXPECT_GT(CountDifferent(none, oneS, GRADE_X1, GRADE_Y1, GRADE_X2, GRADE_Y2), 20) << special;
        EXPECT_GT(CountDifferent(oneS, twoB, GRADE_X1, GRADE_Y1, GRADE_X2, GRADE_Y2), 20) << special;
        // With the same grade for one and two players the whole screen must match, so the player
        // count alone may change nothing else.
        EXPECT_EQ(CountDifferent(oneS, twoS, 0, 0, 640, 480), 0) << special;
        EXPECT_EQ(CountDifferent(none, twoNotCleared, 0, 0, 640, 480), 0) << special;
        PlayerCount = 1;
    }
}

TEST_F(QuestSelectTest, TheContinueEntryShowsTheSuspendedRun) {
    QuestContinue.valid = 1;
    QuestContinue.quest = 4;
    QuestContinue.stage = 2;
    QuestContinue.difficulty = 1;
    QuestUnlocks[0] = QUEST_STATE_ANNOUNCED;
    InitQuestSelect();
    // The run's details belong to the entry at -1, so the cursor has to be there before pictures
    // are compared.
    ASSERT_EQ(QuestIndex, -1);
    const std::vector<uint32_t> shown = Picture();
    QuestContinue.stage = 3;
    EXPECT_GT(CountDifferent(shown, Picture(), 560, 76, 600, 108), 20) << "the stage";
    QuestContinue.difficulty = 250;   // a stray byte draws the first name
    const std::vector<uint32_t> stray = Picture();
    QuestContinue.difficulty = 0;
    // The whole screen must match, which shows that 250 is drawn as difficulty 0 and is not used
    // to index past the names.
    EXPECT_EQ(CountDifferent(stray, Picture(), 0, 0, 640, 480), 0);
    Hourglasses = 7;
    // The difficulty is 0 again and that looks the same as the stray value, so the hourglass count
    // is what separates these two pictures.
    EXPECT_GT(CountDifferent(stray, Picture(), 540, 364, 600, 400), 20) << "the hourglasses held";
}

TEST_F(QuestSelectTest, WithATabOpenOnlyTheBackdropAndTheFrameAreDrawn) {
    QuestUnlocks[0] = QUEST_STATE_ANNOUNCED;
    InitQuestSelect();
    const std::vector<uint32_t> list = Picture();
    GameSettingsOpen = 1;
    const std::vector<uint32_t> tab = Picture();
    // The limit is half the pixels of a 256 by 192 picture, 24576. A tab that changed a few lines
    // of text would not reach it.
    EXPECT_GT(CountDifferent(list, tab, 44, 48, 324, 256), 256 * 192 / 2) << "the picture is gone";
    GameSettingsOpen = 0;
}

TEST_F(QuestSelectTest, AMissingSpecialQuestPictureEndsTheGame) {
    // A new and empty folder, so the picture is sure to be missing; mkdtemp replaces the six X
    // characters in place and needs a writable array.
    char folder[] = "/tmp/quest_select_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    char saved[PROGRAM_DIRECTORY_SIZE];
    std::memcpy(saved, ProgramDirectory, sizeof(saved));
    std::snprintf(ProgramDirectory, sizeof(ProgramDirectory), "%s", folder);
    // The call runs in a child process, so its exit does not end the tests. The pattern is matched
    // against what the child writes to stderr, which must name the missing picture.
    EXPECT_EXIT(InitSpecialQuestSelect(), ::testing::ExitedWithCode(1), "QUE_SP\\.bmp");
    // ProgramDirectory was changed in this process too, so it is put back before the folder it
    // named is removed.
    std::memcpy(ProgramDirectory, saved, sizeof(saved));
    EnterTestProgramFolder();
    rmdir(folder);
}

// ---- The introductions ------------------------------------------------------------------

// The lines of a Shift-JIS text split at the break mark; false when a
// character is not full-width.
bool SplitFullWidthLines(const char* text, std::vector<std::vector<std::string>>& lines) {
    // Starts with one empty line, so a text without a break mark gives one line and one with three
    // marks gives four.
    lines.assign(1, {});
    for (size_t i = 0; text[i] != 0;) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // These are the two ranges of Shift-JIS lead bytes. ASCII and the half-width katakana from
        // 0xA1 to 0xDF fall outside them and make the text fail.
        const bool doubleByte = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
        // The second byte is checked too, so a text cut in the middle of a character fails and is
        // not read past its end.
        if (!doubleByte || text[i + 1] == 0) return false;
        const std::string ch(text + i, 2);
        i += 2;
        // ch holds two bytes, so the arrow literal must be two bytes as well. The file has to be
        // compiled with a Shift-JIS execution character set; as UTF-8 the arrow is three bytes and
        // would not match.
        if (ch == "↓") lines.emplace_back();
        else lines.back().push_back(ch);
    }
    return true;
}

TEST(QuestIntroTexts, FourLinesAtMostOfThirtyFiveFullWidthCharactersPaddedAndBroken) {
    const std::string space = "　";
    for (int table = 0; table < 2; table++) {
        const char* const* texts = table == 0 ? QuestIntroTexts : SpecialQuestIntroTexts;
        for (int q = 0; q < QUEST_COUNT; q++) {
            ASSERT_NE(texts[q], nullptr);
            std::vector<std::vector<std::string>> lines;
            // Asserted, because the checks below index into the lines and these are incomplete
            // when the split fails.
            ASSERT_TRUE(SplitFullWidthLines(texts[q], lines)) << table << ":" << q;
            EXPECT_LE(lines.size(), 4u) << table << ":" << q;
            for (size_t l = 0; l < lines.size(); l++) {
                EXPECT_LE(lines[l].size(), 35u) << table << ":" << q << " line " << l;
                // Every line but the last must be padded to exactly 35 characters, so the break
                // mark comes at the same place in each; the last one may be shorter.
                if (l + 1 < lines.size()) EXPECT_EQ(lines[l].size(), 35u) << table << ":" << q << " line " << l;
            }
            // A built-in quest's: a line of speech or a title, then the story in the last two lines.
            if (table == 0) {
                // Asserted, as the next checks read the first and the fourth line directly.
                ASSERT_EQ(lines.size(), 4u) << q;
                EXPECT_NE(lines[0][0], space) << q;
                EXPECT_NE(lines[3][0], space) << q;
            }
        }
    }
}

TEST(QuestIntroTexts, TheSpecialQuestsHaveTheirTitleAndRule) {
    // Full-width digits, because the splitter refuses a half-width one.
    const char* const digits[7] = {"１", "２", "３", "４", "５", "６", "７"};
    // Only the first seven special quests have a title and a rule; the last two entries are
    // checked on their own below.
    for (int s = 0; s < 7; s++) {
        const std::string text = SpecialQuestIntroTexts[s];
        const std::string title = std::string("★スペシャルクエスト　") + digits[s] + "★";
        // Compares just the length of the title, so the padding and the rule after it are free to
        // differ.
        EXPECT_EQ(text.compare(0, title.size(), title), 0) << s;
        std::vector<std::vector<std::string>> lines;
        ASSERT_TRUE(SplitFullWidthLines(SpecialQuestIntroTexts[s], lines));
        ASSERT_EQ(lines.size(), 4u) << s;
        // The second line is 35 full-width spaces, a blank row between the title and the rule.
        EXPECT_EQ(lines[1], std::vector<std::string>(35, "　")) << s;
    }
    // The text tells the player that this quest is not implemented yet, which fits the result
    // tests, where clearing special quest 6 leaves 7 locked.
    EXPECT_STREQ(SpecialQuestIntroTexts[7], "※このクエストはまだ実装されていません。");
    EXPECT_STREQ(SpecialQuestIntroTexts[8], "");
}

}  // namespace
