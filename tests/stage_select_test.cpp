// The stage select of simple and custom play: the slide of the list, the
// cursor, the footer tabs and their keys, starting a stage, leaving with the
// custom prize, the quest tab without quest files, and the main menu's two
// entries into it (in process and through the harness).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "files/save_file.h"
#include "files/stage_file.h"
#include "files/stage_list.h"
#include "front_support.h"
#include "frontend/custom_quest_panel.h"
#include "frontend/game_settings.h"
#include "frontend/main_menu.h"
#include "frontend/menu_frame.h"
#include "frontend/stage_select.h"
#include "harness_run.h"
#include "play/run_state.h"
#include "program_folder.h"
#include "progress/play_clock.h"
#include "progress/stage_records.h"
#include "shell/drawing.h"

namespace {

constexpr int KEY_P1_SEAL = 46;

// A folder of its own for whatever a test lets the game write; removed after.
class TempFolder {
public:
    TempFolder() {
        char pattern[] = "/tmp/stage_select_XXXXXX";
        if (mkdtemp(pattern) != nullptr) path = pattern;
    }
    ~TempFolder() {
        if (!path.empty()) std::system(("rm -rf '" + path + "'").c_str());
    }
    std::string path;
};

class StageSelectTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetFrontEndState();
        GameSettingsOpen = PlayerSetupOpen = 0;
        GameSettingsCursor = 0;
        PlayerSetupPage[0] = PlayerSetupPage[1] = 0;
        OverlayFocus[0] = OverlayFocus[1] = 0;
        CustomPlaySeconds = 0;
        GameType = GAME_SIMPLE;
        std::memcpy(SavedDirectory, ProgramDirectory, sizeof(SavedDirectory));
    }
    void TearDown() override {
        ClearInjectedInput();
        std::memcpy(ProgramDirectory, SavedDirectory, sizeof(SavedDirectory));
        ScreenMode = SCREEN_NOTHING;
        TransitionState = TRANSITION_NONE;
    }

    // n selectable rows as the list builder leaves them.
    static void MakeSelectable(int n) {
        for (StageSelectEntry& e : StageSelectEntries) e = StageSelectEntry{};
        for (int i = 0; i < n; i++) StageSelectEntries[i] = StageSelectEntry{1, 16, 512 + 56 * i};
        StageListCount = n;
        StageSelectEmpty = n == 0 ? 1 : 0;
    }
    // The key down for one frame's read of the screen's keys, then up for another.
    static void Press(int key) {
        SetInjectedKey(key, true);
        HandleStageSelectInput();
        FlipScreen();
        SetInjectedKey(key, false);
        HandleStageSelectInput();
        FlipScreen();
    }
    // Which tab is open: L the list, P player setup, Q the quest panel, G game settings.
    static char OpenTab() {
        if (GameSettingsOpen) return 'G';
        if (PlayerSetupOpen) return 'P';
        if (CustomQuestPanelOpen) return 'Q';
        return 'L';
    }
    static void UseProgramDirectory(const std::string& path) {
        std::snprintf(ProgramDirectory, sizeof(ProgramDirectory), "%s", path.c_str());
    }

    char SavedDirectory[PROGRAM_DIRECTORY_SIZE];
};

TEST(StageListScroll, EachStepClosesAQuarterOfTheDistanceAtLeastOnePixel) {
    const struct {
        int32_t distance, step;
    } cases[] = {{308, 77}, {3, 1}, {-5, -2}, {0, 0}, {1, 1}, {-1, -1}, {4, 1}, {-308, -77}, {-4, -1}};
    for (const auto& c : cases) EXPECT_EQ(StageListScrollStep(c.distance), c.step) << c.distance;
}

// The rows all slide by the chosen row's step until it rests at 204; the
// chosen plate stands 8 pixels further right once drawn.
TEST_F(StageSelectTest, TheListSlidesUntilTheChosenRowRestsAt204) {
    MakeSelectable(3);
    StageListIndex = 1;
    int32_t y = StageSelectEntries[1].y;
    int frames = 0;
    for (; frames < 60 && StageSelectEntries[1].y != STAGE_LIST_REST_Y; frames++) {
        DrawStageSelect();
        y += StageListScrollStep(STAGE_LIST_REST_Y - y);
        ASSERT_EQ(StageSelectEntries[1].y, y);
        ASSERT_EQ(StageSelectEntries[0].y, y - 56);
        ASSERT_EQ(StageSelectEntries[2].y, y + 56);
    }
    EXPECT_EQ(StageSelectEntries[1].y, STAGE_LIST_REST_Y);
    EXPECT_LT(frames, 20);
    DrawStageSelect();
    EXPECT_EQ(StageSelectEntries[1].y, STAGE_LIST_REST_Y);   // and stays
    EXPECT_EQ(StageSelectEntries[1].x, 24);
    EXPECT_EQ(StageSelectEntries[0].x, 16);
    EXPECT_EQ(StageSelectEntries[2].x, 16);
}

// With a tab open the list neither slides nor is drawn: only the backdrop and
// the frame.
TEST_F(StageSelectTest, WithATabOpenOnlyTheBackdropAndTheFrameAreDrawn) {
    MakeSelectable(3);
    for (int tab = 0; tab < 3; tab++) {
        GameType = tab == 2 ? GAME_CUSTOM : GAME_SIMPLE;
        GameSettingsOpen = tab == 0;
        PlayerSetupOpen = tab == 1;
        CustomQuestPanelOpen = tab == 2;
        SetDrawTarget(DRAW_TARGET_BACK);
        ScrollOffsetX = ScrollOffsetY = 0;
        ClearDrawTarget();
        DrawScrollingBackground(GRAPHIC_TIL_02, 1, 1);
        DrawMenuFrame(FRAME_STAGE_SELECT);
        std::vector<uint32_t> expected = DrawTargetPixels();
        ScrollOffsetX = ScrollOffsetY = 0;
        ClearDrawTarget();
        DrawStageSelect();
        EXPECT_EQ(DrawTargetPixels(), expected) << tab;
        EXPECT_EQ(StageSelectEntries[0].y, 512);
    }
}

// A row of numbers shows an empty socket for each award not won: five at a
// pitch of 24 from x + 138, or six at a pitch of 20 from x + 136 once the
// nightmare mode has been bought; a won award shows its mark instead.
TEST_F(StageSelectTest, TheAwardMarksOfARowCloseUpForTheNightmareMark) {
    SetDrawTarget(DRAW_TARGET_BACK);
    ClearDrawTarget();
    DrawGraphicPart(0, 0, 384, 352, 16, 16, GraphicSlots[GRAPHIC_ITF_02], 1, 0);
    const std::vector<uint32_t> socket = DrawTargetPixels();
    // Of the socket's inked pixels, the share the frame shows exactly at (x, y).
    auto socketShare = [&](const std::vector<uint32_t>& frame, int x, int y) {
        int ink = 0, same = 0;
        for (int sy = 0; sy < 16; sy++)
            for (int sx = 0; sx < 16; sx++) {
                uint32_t p = socket[sy * 640 + sx] & 0xFFFFFF;
                if (p == 0) continue;
                ink++;
                same += (frame[(y + sy) * 640 + x + sx] & 0xFFFFFF) == p;
            }
        return static_cast<double>(same) / ink;
    };
    const struct {
        bool nightmare;
        int left, pitch, count;
    } cases[] = {{false, 138, 24, 5}, {true, 136, 20, 6}};
    for (const auto& c : cases) {
        MakeSelectable(1);
        StageSelectEntries[0].y = STAGE_LIST_REST_Y;   // at rest, drawn at x 24 from the second frame
        StageListIndex = 0;
        std::memset(ListedStageRecords, 0, sizeof(ListedStageRecords));
        PlayerCount = 1;
        Difficulty = 0;
        ListedStageRecords[0].magicAward[0] = 1;   // won: its mark, not a socket
        ItemStates[CATEGORY_SPECIAL][SPECIAL_NIGHTMARE].owned = c.nightmare ? 1 : 0;
        DrawStageSelect();
        ClearDrawTarget();
        DrawStageSelect();
        const std::vector<uint32_t> frame = DrawTargetPixels();
        const int x = 24, y = STAGE_LIST_REST_Y + 12;
        for (int award = 0; award < 6; award++) {
            const double share = socketShare(frame, x + c.left + c.pitch * award, y);
            if (award < c.count && award != AWARD_MAGIC) {
                EXPECT_EQ(share, 1.0) << "nightmare " << c.nightmare << " award " << award;
            } else {
                EXPECT_LT(share, 0.5) << "nightmare " << c.nightmare << " award " << award;
            }
        }
    }
}

TEST_F(StageSelectTest, TheCursorWrapsBothWaysAndStaysOnAnEmptyList) {
    const struct {
        int selectable, from;
        bool up;
        int to;
    } cases[] = {
        {3, 0, false, 1},   {3, 2, false, 0},   {3, 0, true, 2},     {3, 2, true, 1},
        {1, 0, false, 0},   {1, 0, true, 0},    {0, 0, false, 0},    {0, 0, true, 0},
        {256, 0, true, 255}, {256, 254, false, 255}, {256, 255, false, 255},   // the last row of all stays
    };
    for (const auto& c : cases) {
        MakeSelectable(c.selectable);
        StageListIndex = c.from;
        ClearSoundRequests();
        MoveStageListCursor(c.up);
        EXPECT_EQ(StageListIndex, c.to) << c.selectable << " rows, from " << c.from << (c.up ? " up" : " down");
        EXPECT_EQ(PendingSounds(), std::vector<int>{SOUND_SE_SELECT});
    }
}

TEST_F(StageSelectTest, TheListKeysMoveTheCursorAndUpFromTheTopWraps) {
    MakeSelectable(4);
    Press(KEY_P1_DOWN);
    Press(KEY_P1_DOWN);
    EXPECT_EQ(StageListIndex, 2);
    Press(KEY_P1_UP);
    Press(KEY_P1_UP);
    Press(KEY_P1_UP);
    EXPECT_EQ(StageListIndex, 3);
}

TEST_F(StageSelectTest, TheTabsRunInTheirOrderAndWrapRoundBothWays) {
    const struct {
        int gameType;
        int key;
        const char* tabs;   // from the list, one press at a time
    } cases[] = {
        {GAME_SIMPLE, KEY_P1_RIGHT, "GPL"},
        {GAME_SIMPLE, KEY_P1_LEFT, "PGL"},
        {GAME_CUSTOM, KEY_P1_RIGHT, "QGPL"},
        {GAME_CUSTOM, KEY_P1_LEFT, "PGQL"},
    };
    for (const auto& c : cases) {
        GameType = c.gameType;
        MakeSelectable(2);
        NoCustomQuests = 1;
        for (const char* tab = c.tabs; *tab != '\0'; tab++) {
            ClearSoundRequests();
            Press(c.key);
            EXPECT_EQ(OpenTab(), *tab) << "game " << c.gameType << " key " << c.key << " step " << (tab - c.tabs);
            EXPECT_EQ(PendingSounds(), std::vector<int>{SOUND_SE_SELECT});
        }
    }
}

// While player 1 edits in an overlay the tab keys do nothing; while player 2
// edits in player setup, only player 1's cancel closes it.
TEST_F(StageSelectTest, TheTabKeysWaitWhileAPlayerEditsInAnOverlay) {
    MakeSelectable(2);
    for (uint8_t* overlay : {&GameSettingsOpen, &PlayerSetupOpen}) {
        GameSettingsOpen = PlayerSetupOpen = 0;
        *overlay = 1;
        OverlayFocus[0] = 1;
        const char open = OpenTab();
        ClearSoundRequests();
        for (int key : {KEY_P1_LEFT, KEY_P1_RIGHT, KEY_P1_CANCEL}) Press(key);
        EXPECT_EQ(OpenTab(), open);
        EXPECT_TRUE(PendingSounds().empty());
        OverlayFocus[0] = 0;
    }
    GameSettingsOpen = 0;
    PlayerSetupOpen = 1;
    OverlayFocus[1] = 1;
    Press(KEY_P1_LEFT);
    EXPECT_EQ(OpenTab(), 'P');
    Press(KEY_P1_RIGHT);
    EXPECT_EQ(OpenTab(), 'P');
    ClearSoundRequests();
    Press(KEY_P1_CANCEL);
    EXPECT_EQ(OpenTab(), 'L');
    EXPECT_EQ(PendingSounds(), std::vector<int>{SOUND_SE_CANCEL});
    EXPECT_EQ(TransitionState, TRANSITION_NONE);   // closing a tab does not leave the screen
}

TEST_F(StageSelectTest, TheSealKeySwapsNamesAndNumbersOnlyOnAListWithRows) {
    MakeSelectable(2);
    ClearSoundRequests();
    Press(KEY_P1_SEAL);
    EXPECT_EQ(StageListShowNames, 1);
    EXPECT_EQ(PendingSounds(), std::vector<int>{SOUND_SE_SENDMES});
    Press(KEY_P1_SEAL);
    EXPECT_EQ(StageListShowNames, 0);
    MakeSelectable(0);
    ClearSoundRequests();
    Press(KEY_P1_SEAL);
    EXPECT_EQ(StageListShowNames, 0);
    EXPECT_TRUE(PendingSounds().empty());
}

// Cancel on the list: counted custom seconds become gold in steps of ten, the
// game is saved, and the main menu follows with its cursor on the first entry.
TEST_F(StageSelectTest, LeavingTurnsCustomSecondsIntoGoldAndSavesTheGame) {
    const struct {
        int32_t seconds, gold;
    } cases[] = {{125, 120}, {9, 0}, {10, 10}, {0, 0}};
    for (const auto& c : cases) {
        TempFolder folder;
        ASSERT_FALSE(folder.path.empty());
        ASSERT_EQ(symlink(GAME_BUILD_DIR "/Data", (folder.path + "/Data").c_str()), 0);   // the wipe's pictures
        UseProgramDirectory(folder.path);
        GameType = GAME_CUSTOM;
        MakeSelectable(1);
        TransitionState = TRANSITION_NONE;
        CustomPlaySeconds = c.seconds;
        CustomModePrizeGold = 0;
        MainMenuCursor = MENU_CUSTOM;
        OverlayFocus[0] = 1;   // cleared on the way out
        ClearSoundRequests();
        Press(KEY_P1_CANCEL);
        EXPECT_EQ(CustomModePrizeGold, c.gold) << c.seconds;
        EXPECT_EQ(CustomPlaySeconds, 0);
        EXPECT_EQ(OverlayFocus[0], 0);
        EXPECT_EQ(MainMenuCursor, 0);
        EXPECT_EQ(TransitionState, TRANSITION_COVER);
        EXPECT_EQ(TransitionTargetScreen, SCREEN_MAIN_MENU);
        EXPECT_EQ(PendingSounds(), std::vector<int>{SOUND_SE_CANCEL});
        CustomModePrizeGold = -1;
        LoadGameData();   // the file just written holds the prize
        EXPECT_EQ(CustomModePrizeGold, c.gold);
    }
}

// Only a selectable row starts; a row the list does not offer is refused with
// the cancel sound, as is a decide on an empty list.
TEST_F(StageSelectTest, DecideStartsTheChosenStageAndRefusesALockedRow) {
    ASSERT_TRUE(LoadSimpleStageList());
    std::memset(StageRecords, 0, sizeof(StageRecords));
    std::memset(ListedStageRecords, 0, sizeof(ListedStageRecords));
    PlayerCount = 1;
    Difficulty = 0;
    ResetStageSelectState();
    ASSERT_EQ(StageSelectEntries[0].selectable, 1);
    ASSERT_EQ(StageSelectEntries[1].selectable, 0);
    StageListIndex = 1;
    ClearSoundRequests();
    Press(KEY_P1_DECIDE);
    EXPECT_EQ(PendingSounds(), std::vector<int>{SOUND_SE_CANCEL});
    EXPECT_EQ(TransitionState, TRANSITION_NONE);

    StageSelectEmpty = 1;
    StageListIndex = 0;
    ClearSoundRequests();
    Press(KEY_P1_DECIDE);
    EXPECT_EQ(PendingSounds(), std::vector<int>{SOUND_SE_CANCEL});
    EXPECT_EQ(TransitionState, TRANSITION_NONE);

    StageSelectEmpty = 0;
    ClearSoundRequests();
    Press(KEY_P1_DECIDE);
    EXPECT_EQ(PendingSounds(), std::vector<int>{SOUND_SE_PRIZE});
    EXPECT_EQ(TransitionState, TRANSITION_COVER);
    EXPECT_EQ(TransitionTargetScreen, SCREEN_PLAY);
}

TEST_F(StageSelectTest, WithoutQuestFilesTheQuestTabIgnoresUpDownAndDecide) {
    GameType = GAME_CUSTOM;
    MakeSelectable(3);
    NoCustomQuests = 1;
    CustomQuestPanelOpen = 1;
    ClearSoundRequests();
    for (int key : {KEY_P1_UP, KEY_P1_DOWN, KEY_P1_DECIDE, KEY_P1_SEAL}) Press(key);
    EXPECT_TRUE(PendingSounds().empty());
    EXPECT_EQ(StageListIndex, 0);
    EXPECT_EQ(StageListShowNames, 0);
    EXPECT_EQ(CustomQuestListCursor, 0);
    EXPECT_EQ(CustomQuestContinuePrompt, 0);
    EXPECT_EQ(TransitionState, TRANSITION_NONE);
    EXPECT_EQ(OpenTab(), 'Q');
    Press(KEY_P1_CANCEL);
    EXPECT_EQ(OpenTab(), 'L');
    EXPECT_EQ(TransitionState, TRANSITION_NONE);
}

// While the continue question is asked only its keys count: left and right
// swap the answer, cancel puts it back on continue and closes the question.
TEST_F(StageSelectTest, TheContinueQuestionSwapsItsAnswerAndCancelGoesBackToContinue) {
    GameType = GAME_CUSTOM;
    MakeSelectable(1);
    NoCustomQuests = 0;
    CustomQuestPanelOpen = 1;
    CustomQuestContinuePrompt = 1;
    CustomQuestContinueChoice = 1;
    Press(KEY_P1_LEFT);
    EXPECT_EQ(CustomQuestContinueChoice, 0);
    Press(KEY_P1_RIGHT);
    EXPECT_EQ(CustomQuestContinueChoice, 1);
    Press(KEY_P1_RIGHT);
    EXPECT_EQ(CustomQuestContinueChoice, 0);
    EXPECT_EQ(OpenTab(), 'Q');   // left and right are the answer's, not the tabs'
    ClearSoundRequests();
    Press(KEY_P1_CANCEL);
    EXPECT_EQ(CustomQuestContinueChoice, 1);
    EXPECT_EQ(CustomQuestContinuePrompt, 0);
    EXPECT_EQ(OpenTab(), 'Q');
    EXPECT_EQ(PendingSounds(), std::vector<int>{SOUND_SE_CANCEL});
    CustomQuestContinuePrompt = 1;
    ClearSoundRequests();
    Press(KEY_P1_DECIDE);
    EXPECT_EQ(CustomQuestContinuePrompt, 0);
    // Continuing needs a snapshot of the quest: without one only the refusal follows.
    EXPECT_EQ(PendingSounds(), (std::vector<int>{SOUND_SE_PRIZE, SOUND_SE_CANCEL}));
    EXPECT_EQ(TransitionState, TRANSITION_NONE);
}

// The quest tab lights up in the footer while the panel is open, and the
// panel then says there are no quest files.
TEST_F(StageSelectTest, TheOpenQuestPanelLightsItsTabAndSaysThereAreNoQuests) {
    GameType = GAME_CUSTOM;
    SetDrawTarget(DRAW_TARGET_BACK);
    ClearDrawTarget();
    DrawMenuFrame(FRAME_STAGE_SELECT);
    std::vector<uint32_t> listLit = DrawTargetPixels();
    CustomQuestPanelOpen = 1;
    ClearDrawTarget();
    DrawMenuFrame(FRAME_STAGE_SELECT);
    std::vector<uint32_t> panelLit = DrawTargetPixels();
    // The quest tab alone, opaque, is what the frame now shows there.
    const SheetRect& r = MenuTabRects[TAB_CUSTOM_QUEST];
    ClearDrawTarget();
    DrawGraphicPart(324, 441, r.x, r.y, r.width, r.height, GraphicSlots[GRAPHIC_ITF_TAB], 1, 0);
    std::vector<uint32_t> tab = DrawTargetPixels();
    int ink = 0, shown = 0, shownBefore = 0;
    for (int y = 441; y < 473; y++)
        for (int x = 324; x < 412; x++) {
            uint32_t t = tab[y * 640 + x] & 0xFFFFFF;
            if (t == 0) continue;
            ink++;
            shown += (panelLit[y * 640 + x] & 0xFFFFFF) == t;
            shownBefore += (listLit[y * 640 + x] & 0xFFFFFF) == t;
        }
    ASSERT_GT(ink, 0);
    EXPECT_EQ(shown, ink);
    EXPECT_LT(shownBefore, ink / 2);

    NoCustomQuests = 1;
    ClearDrawTarget();
    DrawCustomQuestInfo();
    EXPECT_GT(CountInk(DrawTargetPixels(), 96, 216, 560, 232), 200);   // the line of text
    EXPECT_EQ(CountInk(DrawTargetPixels(), 32, 40, 200, 180), 0);
    // With quests the panel shows the chosen one instead of the line.
    NoCustomQuests = 0;
    ClearDrawTarget();
    DrawCustomQuestInfo();
    EXPECT_GT(CountInk(DrawTargetPixels(), 32, 40, 200, 180), 200);   // its labels
}

// ---- The main menu's entries -------------------------------------------------------

class MainMenuModesTest : public StageSelectTest {
protected:
    void SetUp() override {
        StageSelectTest::SetUp();
        ScreenMode = SCREEN_MAIN_MENU;
        QuestFlowActive = SurvivalActive = BattleActive = EndlessActive = EndlessVersus = 1;
    }
    void TearDown() override {
        std::system(("rm -rf '" + TestProgramPath("Custom") + "'").c_str());
        QuestFlowActive = SurvivalActive = BattleActive = EndlessActive = EndlessVersus = 0;
        StageSelectTest::TearDown();
    }
    static void ExpectModeFlagsCleared() {
        EXPECT_EQ(QuestFlowActive + SurvivalActive + BattleActive + EndlessActive + EndlessVersus, 0);
    }
    static void Choose(uint8_t item) {
        MainMenuCursor = item;
        ClearSoundRequests();
        ActivateMainMenuItem();
    }
};

TEST_F(MainMenuModesTest, SimpleModeListsTheSixtyStagesOrSaysTheFolderIsMissing) {
    Choose(MENU_SIMPLE);
    ExpectModeFlagsCleared();
    EXPECT_EQ(GameType, GAME_SIMPLE);
    EXPECT_EQ(StageListCount, SIMPLE_STAGE_COUNT);
    EXPECT_EQ(StageSelectEntries[0].selectable, 1);
    EXPECT_EQ(TransitionState, TRANSITION_COVER);
    EXPECT_EQ(TransitionTargetScreen, SCREEN_STAGE_SELECT);
    EXPECT_EQ(PendingSounds(), std::vector<int>{SOUND_SE_DECIDE});
    EXPECT_FALSE(MessageBox.active);

    TempFolder empty;
    UseProgramDirectory(empty.path);
    TransitionState = TRANSITION_NONE;
    Choose(MENU_SIMPLE);
    EXPECT_TRUE(MessageBox.active);
    EXPECT_STREQ(MessageBox.text, "プレイできるステージがSimpleフォルダの中にありません。");
    EXPECT_EQ(MessageBox.kind, MSGBOX_NOTICE);
    EXPECT_EQ(TransitionState, TRANSITION_NONE);
    EXPECT_EQ(PendingSounds(), std::vector<int>{SOUND_SE_DECIDE});
}

TEST_F(MainMenuModesTest, CustomModeWithAnEmptyFolderSaysSoAndStays) {
    CustomPlaySeconds = 40;
    CustomModePrizeGold = 0;
    Choose(MENU_CUSTOM);
    ExpectModeFlagsCleared();
    EXPECT_EQ(GameType, GAME_CUSTOM);
    EXPECT_EQ(CustomPlaySeconds, 0);
    EXPECT_EQ(StageSelectEmpty, 1);
    EXPECT_EQ(NoCustomQuests, 1);
    EXPECT_TRUE(MessageBox.active);
    EXPECT_STREQ(MessageBox.text, "プレイできるファイルがCustomフォルダの中にありません。");
    EXPECT_EQ(TransitionState, TRANSITION_NONE);
    EXPECT_EQ(PendingSounds(), std::vector<int>{SOUND_SE_DECIDE});
}

// Stage files of either signature in the custom folder are listed in name
// order; other files are not.
TEST_F(MainMenuModesTest, CustomModeListsTheCustomFoldersStageFiles) {
    ASSERT_EQ(mkdir(TestProgramPath("Custom").c_str(), 0755), 0);
    StageData stage;
    ResetStageData(&stage);
    std::snprintf(stage.header.name, sizeof stage.header.name, "b");
    SetCurrentStage(stage);
    ASSERT_EQ(SaveStageFile(TestProgramPath("Custom/b_mine.qxsd").c_str()), FILE_OK);
    std::system(("cp '" + TestProgramPath("Data/Simple/simple000.qxsd") + "' '" +
                 TestProgramPath("Custom/a_official.qxsd") + "'")
                    .c_str());
    std::ofstream(TestProgramPath("Custom/notes.txt")) << "not a stage";
    Choose(MENU_CUSTOM);
    EXPECT_EQ(StageListCount, 2);
    EXPECT_EQ(StageSelectEmpty, 0);
    EXPECT_NE(std::strstr(StageList[0].path, "a_official.qxsd"), nullptr);
    EXPECT_NE(std::strstr(StageList[1].path, "b_mine.qxsd"), nullptr);
    EXPECT_EQ(StageSelectEntries[1].selectable, 1);
    EXPECT_EQ(NoCustomQuests, 1);
    EXPECT_FALSE(MessageBox.active);
    EXPECT_EQ(TransitionTargetScreen, SCREEN_STAGE_SELECT);
    EXPECT_EQ(PendingSounds(), std::vector<int>{SOUND_SE_DECIDE});
}

// ---- Through the harness -------------------------------------------------------------

class HarnessFolder {
public:
    HarnessFolder() {
        if (folder.path.empty() || symlink(GAME_BUILD_DIR "/Data", (folder.path + "/Data").c_str()) != 0) {
            folder.path.clear();
        }
    }
    int Run(const std::string& script, int frames, std::initializer_list<int> dumps) const {
        std::ofstream(folder.path + "/script.txt") << script;
        std::string command = std::string(GAME_BUILD_DIR) + "/harness --dir " + folder.path + " --script " +
                              folder.path + "/script.txt --frames " + std::to_string(frames);
        for (int f : dumps) command += " --dump " + std::to_string(f) + ":" + Path("d" + std::to_string(f) + ".json");
        int status = std::system((command + " >/dev/null 2>&1").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Dump(int frame) const { return ReadTextFile(Path("d" + std::to_string(frame) + ".json")); }
    std::string Path(const std::string& name) const { return folder.path + "/" + name; }
    bool Ok() const { return !folder.path.empty(); }

private:
    TempFolder folder;
};

// A first start up to the main menu: the opening, the title's key and しない.
const char* const TO_THE_MENU =
    "310 key Z down\n310 key Z up\n"
    "320 key RIGHT down\n320 key RIGHT up\n"
    "330 key Z down\n330 key Z up\n";

TEST(StageSelectRun, SimpleModeFromTheMenuStartsTheFirstStage) {
    HarnessFolder folder;
    ASSERT_TRUE(folder.Ok());
    const std::string script = std::string(TO_THE_MENU) +
                               "420 key DOWN down\n420 key DOWN up\n"   // シンプルモード
                               "430 key Z down\n430 key Z up\n"         // the wipe to the stage select
                               "560 key Z down\n560 key Z up\n";        // the first stage
    ASSERT_EQ(folder.Run(script, 720, {550, 700}), 0);
    const std::string select = folder.Dump(550), play = folder.Dump(700);
    EXPECT_EQ(ReadDumpNumber(select, "ScreenMode"), SCREEN_STAGE_SELECT);
    EXPECT_EQ(ReadDumpNumber(select, "StageListCount"), SIMPLE_STAGE_COUNT);
    EXPECT_EQ(ReadDumpNumber(select, "StageListShowNames"), 0);
    EXPECT_EQ(ReadDumpNumber(play, "ScreenMode"), SCREEN_PLAY);
    EXPECT_EQ(ReadDumpNumber(play, "StageListIndex"), 0);
}

TEST(StageSelectRun, CustomModeListsTheStageFilesOfTheCustomFolder) {
    HarnessFolder folder;
    ASSERT_TRUE(folder.Ok());
    ASSERT_EQ(mkdir(folder.Path("Custom").c_str(), 0755), 0);
    for (const char* name : {"one.qxsd", "two.qxsd"}) {
        std::system(("cp " GAME_BUILD_DIR "/Data/Simple/simple001.qxsd '" + folder.Path("Custom/") + name + "'").c_str());
    }
    StageData stage;
    ResetStageData(&stage);
    SetCurrentStage(stage);
    ASSERT_EQ(SaveStageFile(folder.Path("Custom/three.qxsd").c_str()), FILE_OK);
    const std::string script = std::string(TO_THE_MENU) +
                               "420 key DOWN down\n420 key DOWN up\n"
                               "425 key DOWN down\n425 key DOWN up\n"   // カスタムモード
                               "430 key Z down\n430 key Z up\n"
                               "560 key DOWN down\n560 key DOWN up\n"
                               "570 key RIGHT down\n570 key RIGHT up\n";   // the quest tab
    ASSERT_EQ(folder.Run(script, 600, {550, 590}), 0);
    const std::string select = folder.Dump(550), later = folder.Dump(590);
    EXPECT_EQ(ReadDumpNumber(select, "ScreenMode"), SCREEN_STAGE_SELECT);
    EXPECT_EQ(ReadDumpNumber(select, "StageListCount"), 3);
    EXPECT_EQ(ReadDumpNumber(select, "StageSelectEmpty"), 0);
    EXPECT_EQ(ReadDumpNumber(select, "NoCustomQuests"), 1);
    EXPECT_EQ(ReadDumpNumber(later, "StageListIndex"), 1);
    EXPECT_EQ(ReadDumpNumber(later, "CustomQuestPanelOpen"), 1);
}

}  // namespace
