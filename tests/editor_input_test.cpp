// The editor driven by its keys through the frame loop: the tool menu, each
// tool's keys on an empty and on a full stage, painting while moving, the P
// key's validation, test play and every way back, the quick save against the
// save dialog, and a saved stage read back byte for byte.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "dialog_script.h"
#include "editor/editor.h"
#include "front_support.h"
#include "frontend/game_settings.h"
#include "frontend/main_menu.h"
#include "play/field.h"
#include "play/stage_flow.h"

namespace {

constexpr int KEY_Z = 44, KEY_X = 45, KEY_C = 46, KEY_V = 47, KEY_A = 30, KEY_S = 31, KEY_D = 32, KEY_F = 33;
constexpr int KEY_Q = 16, KEY_T = 20, KEY_P = 25, KEY_SPACE = 57, KEY_RIGHT = 205, KEY_UP = 200, KEY_DOWN = 208;
constexpr int KEY_LSHIFT = 42, KEY_LCTRL = 29, KEY_ESC = 1, KEY_ENTER = 28, KEY_END = 207;

class EditorInputTest : public ::testing::Test {
protected:
    std::string folder;

    void SetUp() override
    {
        ResetFrontEndState();
        InitEditorStage();
        std::memset(EnemyUnlocks, 1, sizeof EnemyUnlocks);
        GameType = GAME_EDITOR_TEST;
        ScreenMode = SCREEN_STAGE_EDITOR;
        folder = TestProgramPath("editor_input_") + testing::UnitTest::GetInstance()->current_test_info()->name();
        std::system(("rm -rf '" + folder + "'").c_str());
        mkdir(folder.c_str(), 0755);
        ForgetFileDialogFolder();
    }
    void TearDown() override
    {
        ClearInjectedInput();
        ForgetFileDialogFolder();
        std::system(("rm -rf '" + folder + "'").c_str());
        EXPECT_TRUE(EnterTestProgramFolder());
    }

    // The game's form of a path in the fixture folder.
    std::string GamePath(const std::string& name) const
    {
        char resolved[PATH_MAX];
        EXPECT_NE(realpath(folder.c_str(), resolved), nullptr);
        std::string path = std::string(resolved) + "/" + name;
        for (char& c : path)
            if (c == '/') c = '\\';
        return path;
    }

    static void Frames(int n)
    {
        for (int i = 0; i < n; i++) RunOneFrame();
    }
    // A key down for a frame, with another held around it (0: none).
    static void Press(int key, int with = 0)
    {
        if (with) SetInjectedKey(with, true);
        SetInjectedKey(key, true);
        RunOneFrame();
        SetInjectedKey(key, false);
        if (with) SetInjectedKey(with, false);
        RunOneFrame();
    }
    static uint8_t& Block(int c, int r) { return StageBlockLayer.cells[r * STAGE_COLUMNS + c]; }
    static StageData Snapshot()
    {
        StageData s;
        CopyCurrentStage(&s);
        return s;
    }
    static std::string FileBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // A valid stage: a door, a floor and the players' starts on it.
    static void MakePlayableStage()
    {
        for (int c = 0; c < STAGE_COLUMNS; c++) Block(c, 12) = 1;
        Block(15, 11) = 8;
        CurrentStageHeader.startX[0] = 3;
        CurrentStageHeader.startY[0] = 11;
    }
};

// Every list full, every cell with a block and a shadable background.
void FillStage()
{
    for (int i = 0; i < STAGE_CELLS; i++) {
        StageBlockLayer.cells[i] = 1;
        StageBackgroundLayer.cells[i] = 16;
    }
    for (int i = 0; i < STAGE_ENEMY_SLOTS; i++) {
        const uint8_t c = static_cast<uint8_t>(i % 20), r = static_cast<uint8_t>(i / 20);
        StageEnemies[i] = {1, c, r, 8, 1, 0, 0, 0};
        StageItems[i] = {1, c, r, 2, 0};
        StageBackgroundObjects[i] = {1, c, r, 3, 20};
    }
    for (int i = 0; i < STAGE_GENERATOR_SLOTS; i++)
        StageGenerators[i] = {1, static_cast<uint8_t>(i), 0, 1, 0, 0, 8, 255, 1, 2, 0};
    CurrentStageHeader.startX[0] = CurrentStageHeader.startX[1] = 9;
}

int CountUsedEnemies(const StageData& s)
{
    int n = 0;
    for (const EnemyPlacement& e : s.enemies) n += e.used == 1;
    return n;
}

TEST_F(EditorInputTest, TheToolMenuWrapsAndDecidesEachTool)
{
    // The keys of a decided tool stay locked (for the screens and the dialog).
    struct Case {
        int tool;
        int focus;            // EditorMenuFocus after the decide
        uint8_t* opened;      // the flag it sets, if any
        bool locks;
    };
    const Case cases[] = {
        {EDITOR_TOOL_BLOCKS, 0, nullptr, false},       {EDITOR_TOOL_OBJECTS, 0, nullptr, false},
        {EDITOR_TOOL_CLEAR_STAGE, 0, nullptr, false},  {EDITOR_TOOL_STAGE_SETTINGS, 0, &StageSettingsOpen, true},
        {EDITOR_TOOL_QUEST, 0, &QuestSettingsOpen, true}, {EDITOR_TOOL_TEST_PLAY, 0, &TestPlaySetupOpen, true},
        {EDITOR_TOOL_LOAD, 1, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        InitEditorStage();
        ClearInjectedInput();
        EditorTool = static_cast<uint8_t>(c.tool);
        DialogScript cancel;   // the open dialog of tool 12, cancelled
        cancel.Tap(2, KEY_ESC);
        cancel.Install();
        RunOneFrame();   // the menu sees Z up first, as it does between two presses
        SetInjectedKey(KEY_Z, true);
        RunOneFrame();
        EXPECT_EQ(EditorMenuFocus, c.focus);
        if (c.opened) EXPECT_EQ(*c.opened, 1);
        EXPECT_EQ(SystemKeys[SYSKEY_C].locked, c.locks ? 1 : 0);   // a key the menu does not read
        SetInjectedKey(KEY_Z, false);
        RunOneFrame();
        if (c.tool == EDITOR_TOOL_TEST_PLAY) EXPECT_EQ(PlayerSetupOpen, 1);
        if (c.tool == EDITOR_TOOL_LOAD) EXPECT_GT(cancel.frame, 0);
    }

    // Up from the first tool is the last; down from the last is the first.
    InitEditorStage();
    Press(KEY_UP);
    EXPECT_EQ(EditorTool, EDITOR_TOOL_EXIT);
    Press(KEY_DOWN);
    EXPECT_EQ(EditorTool, EDITOR_TOOL_BLOCKS);

    // Saving an empty stage names the missing door, and nothing is written.
    EditorTool = EDITOR_TOOL_SAVE;
    Press(KEY_SPACE);
    EXPECT_EQ(MessageBox.active, 1);
    EXPECT_STREQ(MessageBox.text, "ゴールの扉を１つ以上配置してください。");
    EXPECT_EQ(EditorMenuFocus, 1);
    MessageBox = MessageBoxState{};

    // The last row wipes to the main menu.
    EditorTool = EDITOR_TOOL_EXIT;
    MainMenuCursor = 5;
    Press(KEY_Z);
    EXPECT_NE(TransitionState, TRANSITION_NONE);
    EXPECT_EQ(TransitionTargetScreen, SCREEN_MAIN_MENU);
    EXPECT_EQ(MainMenuCursor, 0);
}

TEST_F(EditorInputTest, EachToolsKeysOnAnEmptyAndOnAFullStage)
{
    using Check = std::function<void(const StageData& before, const StageData& after)>;
    auto unchanged = [](const StageData& b, const StageData& a) { EXPECT_EQ(std::memcmp(&b, &a, sizeof b), 0); };
    // The cursor cell is (3, 0): in the full stage it holds enemy, item and
    // object 3 and generator 3.
    constexpr int CELL = 3;
    struct Case {
        int tool, key, with;
        Check empty, full;
    };
    const Case cases[] = {
        {EDITOR_TOOL_BLOCKS, KEY_Z, 0, [](auto&, auto& a) { EXPECT_EQ(a.blockLayer.cells[CELL], 7); },
         [](auto&, auto& a) { EXPECT_EQ(a.blockLayer.cells[CELL], 7); }},
        {EDITOR_TOOL_BLOCKS, KEY_X, 0, unchanged, [](auto&, auto& a) { EXPECT_EQ(a.blockLayer.cells[CELL], 0); }},
        {EDITOR_TOOL_ENEMIES, KEY_Z, 0,
         [](auto&, auto& a) {
             EXPECT_EQ(a.enemies[0].used, 1);
             EXPECT_EQ(a.enemies[0].column, 3);
             EXPECT_EQ(a.enemies[0].kind, 7);
         },
         unchanged},
        {EDITOR_TOOL_ENEMIES, KEY_X, 0, unchanged,
         [](auto&, auto& a) { EXPECT_EQ(CountUsedEnemies(a), STAGE_ENEMY_SLOTS - 1); }},
        {EDITOR_TOOL_ENEMIES, KEY_S, 0, unchanged, [](auto&, auto& a) { EXPECT_EQ(a.enemies[CELL].direction, 3); }},
        {EDITOR_TOOL_ENEMIES, KEY_D, 0, unchanged, [](auto&, auto& a) { EXPECT_EQ(a.enemies[CELL].minDifficulty, 1); }},
        {EDITOR_TOOL_ENEMIES, KEY_F, 0, unchanged, [](auto&, auto& a) { EXPECT_EQ(a.enemies[CELL].invincible, 1); }},
        {EDITOR_TOOL_ENEMIES, KEY_T, 0, unchanged, [](auto&, auto& a) { EXPECT_EQ(a.enemies[CELL].target, 1); }},
        {EDITOR_TOOL_GENERATORS, KEY_Z, 0, [](auto&, auto& a) { EXPECT_EQ(a.generators[0].used, 1); }, unchanged},
        {EDITOR_TOOL_GENERATORS, KEY_X, 0, unchanged, [](auto&, auto& a) { EXPECT_EQ(a.generators[CELL].used, 0); }},
        {EDITOR_TOOL_GENERATORS, KEY_D, 0, unchanged,
         [](auto&, auto& a) { EXPECT_EQ(a.generators[CELL].minDifficulty, 1); }},
        {EDITOR_TOOL_ITEMS, KEY_Z, 0, [](auto&, auto& a) { EXPECT_EQ(a.items[0].kind, 7); }, unchanged},
        {EDITOR_TOOL_ITEMS, KEY_X, 0, unchanged, [](auto&, auto& a) { EXPECT_EQ(a.items[CELL].used, 0); }},
        {EDITOR_TOOL_ITEMS, KEY_S, 0, unchanged, [](auto&, auto& a) { EXPECT_EQ(a.items[CELL].hidden, 1); }},
        {EDITOR_TOOL_STARTS, KEY_Z, 0,
         [](auto&, auto& a) { EXPECT_EQ(a.header.startX[0], 3); },
         [](auto&, auto& a) { EXPECT_EQ(a.header.startX[0], 3); }},
        {EDITOR_TOOL_STARTS, KEY_X, 0,
         [](auto&, auto& a) { EXPECT_EQ(a.header.startX[1], 3); },
         [](auto&, auto& a) { EXPECT_EQ(a.header.startX[1], 3); }},
        {EDITOR_TOOL_BACKGROUND, KEY_Z, 0,
         [](auto&, auto& a) { EXPECT_EQ(a.backgroundLayer.cells[CELL], 7); },
         [](auto&, auto& a) { EXPECT_EQ(a.backgroundLayer.cells[CELL], 7); }},
        {EDITOR_TOOL_BACKGROUND, KEY_X, 0, unchanged,
         [](auto&, auto& a) { EXPECT_EQ(a.backgroundLayer.cells[CELL], 0); }},
        {EDITOR_TOOL_BACKGROUND, KEY_D, KEY_LCTRL,
         [](auto&, auto& a) {
             for (uint8_t tile : a.backgroundLayer.cells) EXPECT_EQ(tile, 1);
         },
         [](auto&, auto& a) {
             EXPECT_EQ(a.backgroundLayer.cells[0], 1);                    // the top row
             EXPECT_EQ(a.backgroundLayer.cells[20], 16);                  // the left column
             EXPECT_EQ(a.backgroundLayer.cells[21], 17);
             EXPECT_EQ(a.backgroundLayer.cells[39], 18);                  // the right column
         }},
        {EDITOR_TOOL_OBJECTS, KEY_Z, 0,
         [](auto&, auto& a) {
             EXPECT_EQ(a.backgroundObjects[0].kind, 7);
             EXPECT_EQ(a.backgroundObjects[0].opacity, 32);
         },
         unchanged},
        {EDITOR_TOOL_OBJECTS, KEY_X, 0, unchanged,
         [](auto&, auto& a) { EXPECT_EQ(a.backgroundObjects[CELL].used, 0); }},
        {EDITOR_TOOL_OBJECTS, KEY_D, 0, unchanged,
         [](auto&, auto& a) { EXPECT_EQ(a.backgroundObjects[CELL].opacity, 16); }},
        {EDITOR_TOOL_OBJECTS, KEY_F, 0, unchanged,
         [](auto&, auto& a) { EXPECT_EQ(a.backgroundObjects[CELL].opacity, 24); }},
        {EDITOR_TOOL_CLEAR_STAGE, KEY_Z, 0, unchanged, unchanged},
        {EDITOR_TOOL_CLEAR_STAGE, KEY_D, 0, unchanged, unchanged},   // D alone does not clear
        {EDITOR_TOOL_CLEAR_STAGE, KEY_D, KEY_LCTRL, unchanged,
         [](auto&, auto& a) {
             EXPECT_EQ(CountUsedEnemies(a), 0);
             EXPECT_EQ(a.blockLayer.cells[100], 0);
         }},
    };
    for (const Case& c : cases) {
        for (bool full : {false, true}) {
            SCOPED_TRACE(testing::Message() << "tool " << c.tool << " key " << c.key << (full ? " full" : " empty"));
            InitEditorStage();
            if (full) FillStage();
            EditorTool = static_cast<uint8_t>(c.tool);
            EditorMenuFocus = 0;
            EditorRowCursor[c.tool] = 7;
            EditorCursorX = CELL;
            EditorCursorY = 0;
            RunOneFrame();   // edit mode sees every key up first
            const StageData before = Snapshot();
            Press(c.key, c.with);
            (full ? c.full : c.empty)(before, Snapshot());
        }
    }
}

TEST_F(EditorInputTest, CopyAndPasteThroughTheKeysAndPaintingWhileMoving)
{
    EditorMenuFocus = 0;
    EditorTool = EDITOR_TOOL_BLOCKS;
    Block(2, 2) = 6;
    EditorCursorX = EditorCursorY = 2;
    Press(KEY_C);
    EXPECT_EQ(BlockClipboard, 6);
    Press(KEY_RIGHT);
    Press(KEY_V);
    EXPECT_EQ(Block(3, 2), 6);

    // Z held with the arrow: one cell painted per tick, the arrow repeating
    // from its twelfth tick on.
    InitEditorStage();
    EditorMenuFocus = 0;
    EditorRowCursor[EDITOR_TOOL_BLOCKS] = 4;
    EditorCursorX = 0;
    EditorCursorY = 5;
    SetInjectedKey(KEY_Z, true);
    SetInjectedKey(KEY_RIGHT, true);
    Frames(20);
    SetInjectedKey(KEY_Z, false);
    SetInjectedKey(KEY_RIGHT, false);
    RunOneFrame();
    EXPECT_EQ(EditorCursorX, 10);
    for (int c = 0; c < STAGE_COLUMNS; c++) EXPECT_EQ(Block(c, 5), c >= 1 && c <= 10 ? 4 : 0) << c;

    // A with no palette entries opens nothing; SPACE goes back to the menu.
    EditorMenuFocus = 0;
    for (int tool : {EDITOR_TOOL_STARTS, EDITOR_TOOL_CLEAR_STAGE}) {
        EditorTool = static_cast<uint8_t>(tool);
        Press(KEY_A);
        EXPECT_EQ(EditorPaletteOpen, 0);
    }
    EditorTool = EDITOR_TOOL_GENERATORS;
    Press(KEY_A);
    EXPECT_EQ(GeneratorPanelOpen, 1);
    GeneratorPanelOpen = 0;
    EditorTool = EDITOR_TOOL_ENEMIES;
    Press(KEY_A);
    EXPECT_EQ(EditorPaletteOpen, 1);
    Press(KEY_RIGHT);
    Press(KEY_DOWN);
    EXPECT_EQ(EditorRowCursor[EDITOR_TOOL_ENEMIES], 11);
    Press(KEY_SPACE);
    EXPECT_EQ(EditorPaletteOpen, 0);
    EXPECT_EQ(EditorMenuFocus, 1);
}

TEST_F(EditorInputTest, PValidatesAndStartsTestPlayOnlyWhenNothingHoldsIt)
{
    struct Case {
        bool door;
        uint8_t forced[4];
        const char* message;
    };
    const Case refused[] = {{false, {254, 254, 254, 254}, "ゴールの扉を１つ以上配置してください。"},
                            {true, {0, 26, 0, 254}, "最大ライフは１以上になるように設定してください。"}};
    for (const Case& c : refused) {
        InitEditorStage();
        MessageBox = MessageBoxState{};
        if (c.door) MakePlayableStage();
        std::memcpy(CurrentStageHeader.forcedSkills, c.forced, 4);
        RunOneFrame();   // P seen up first
        SetInjectedKey(KEY_P, true);
        RunOneFrame();
        EXPECT_EQ(ScreenMode, SCREEN_STAGE_EDITOR);
        EXPECT_EQ(MessageBox.active, 1);
        EXPECT_STREQ(MessageBox.text, c.message);
        EXPECT_EQ(MessageBox.x, 104);
        EXPECT_EQ(MessageBox.width, 50);
        EXPECT_EQ(SystemKeys[SYSKEY_C].locked, 1);
        EXPECT_EQ(ActionInputs[0][CONTROL_BLOCK].locked, 1);
        SetInjectedKey(KEY_P, false);
        RunOneFrame();
    }

    // With the quest settings open a valid stage is not played.
    MessageBox = MessageBoxState{};
    InitEditorStage();
    MakePlayableStage();
    QuestSettingsOpen = 1;
    EditorMenuFocus = 0;
    EditorTool = EDITOR_TOOL_QUEST;
    Press(KEY_P);
    EXPECT_EQ(ScreenMode, SCREEN_STAGE_EDITOR);
    EXPECT_EQ(MessageBox.active, 0);
    QuestSettingsOpen = 0;

    // A player-2 focus left behind by closed overlays does not hold it.
    OverlayFocus[1] = 1;
    GeneratorPanelOpen = 1;
    EditorPaletteOpen = 1;
    Press(KEY_P);
    EXPECT_EQ(ScreenMode, SCREEN_PLAY);
    EXPECT_EQ(GameType, GAME_EDITOR_TEST);
    EXPECT_EQ(StageIntroState, INTRO_APPEAR);
    EXPECT_EQ(EditorMenuFocus, 1);
    EXPECT_EQ(GeneratorPanelOpen + EditorPaletteOpen, 0);
}

TEST_F(EditorInputTest, EveryWayOutOfTestPlayKeepsTheStageAndLocksTheKeys)
{
    enum Route { CTRL_Q, PAUSE_ROW, GAME_OVER, GOAL_DOOR };
    for (Route route : {CTRL_Q, PAUSE_ROW, GAME_OVER, GOAL_DOOR}) {
        SCOPED_TRACE(route);
        InitEditorStage();
        MakePlayableStage();
        if (route == GOAL_DOOR) Block(3, 11) = TILE_DOOR_OPEN;   // the start is in the open door
        EditorTool = EDITOR_TOOL_STAGE_SETTINGS;
        PlayerEquipment[0].skills[0] = 5;
        CurrentStageHeader.forcedSkills[0] = 3;
        const StageData withForcedSkill = Snapshot();
        Press(KEY_P);
        ASSERT_EQ(ScreenMode, SCREEN_PLAY);
        // Z (jump in play, decide in the menu) is held from here through the return.
        SetInjectedKey(KEY_Z, true);
        if (route == GOAL_DOOR) {
            // The first tick of live play finds the player in the door; the pause
            // key pressed on that very tick must not open the menu over the editor.
            for (int i = 0; i < 200 && StageIntroState != INTRO_PLAYING; i++) RunOneFrame();
            ASSERT_EQ(ScreenMode, SCREEN_PLAY);
            SetInjectedKey(KEY_SPACE, true);
            RunOneFrame();
            SetInjectedKey(KEY_SPACE, false);
        } else {
            Frames(70);   // past the appearance
            ASSERT_EQ(ScreenMode, SCREEN_PLAY);
        }
        if (route == CTRL_Q) {
            SetInjectedKey(KEY_LCTRL, true);
            SetInjectedKey(KEY_Q, true);
            RunOneFrame();
        } else if (route == PAUSE_ROW) {
            SetInjectedKey(KEY_Z, false);
            TogglePause();
            PauseCursor = 2;
            RunOneFrame();
            SetInjectedKey(KEY_Z, true);   // the menu's decide
            RunOneFrame();
        } else if (route == GAME_OVER) {
            StageEndRequest = 1;
            TransitionState = TRANSITION_COVER;   // a wipe does not hold it back
            RunPlaySubStep();
            TransitionState = TRANSITION_NONE;
        }
        EXPECT_EQ(ScreenMode, SCREEN_STAGE_EDITOR);
        EXPECT_EQ(PauseOpen, 0);
        EXPECT_EQ(PlayFrozen, PLAY_RUNNING);
        EXPECT_EQ(TargetTicksPerSecond, 40);
        EXPECT_EQ(EditorMenuFocus, 1);
        EXPECT_EQ(PlayerEquipment[0].skills[0], 5);   // the forced skill is given back
        const StageData back = Snapshot();
        EXPECT_EQ(std::memcmp(&back, &withForcedSkill, sizeof back), 0);
        // A decide key still held from play does not pick the tool under the cursor.
        Frames(2);
        EXPECT_EQ(StageSettingsOpen, 0);
        EXPECT_EQ(EditorMenuFocus, 1);
        EXPECT_EQ(ScreenMode, SCREEN_STAGE_EDITOR);
        ClearInjectedInput();
        Frames(1);
    }
}

TEST_F(EditorInputTest, TheQuickSaveWritesTheEditorsOwnFileAndTheDialogOtherwise)
{
    ASSERT_EQ(chdir(folder.c_str()), 0);
    MakePlayableStage();
    std::strcpy(CurrentStageHeader.name, "Edited");
    EditorTool = EDITOR_TOOL_SAVE;

    // Right after entering, Shift + save has no file of its own: the dialog opens.
    {
        DialogScript script;
        script.Type(2, {0x12, 0x20, KEY_ENTER});   // "ed"
        script.Install();
        Press(KEY_Z, KEY_LSHIFT);
        EXPECT_GT(script.frame, 0);
    }
    const std::string path = folder + "/ED.qxsd";   // the picker types capitals
    EXPECT_STREQ(EditorStageFilePath, GamePath("ED.qxsd").c_str());
    uint8_t image[STAGE_DATA_BYTES];
    EncodeStageData(Snapshot(), image);
    std::string file = FileBytes(path);
    ASSERT_EQ(file.size(), STAGE_FILE_BYTES);
    EXPECT_STREQ(file.c_str(), CUSTOM_STAGE_SIGNATURE);
    EXPECT_EQ(std::memcmp(file.data() + SIGNATURE_BYTES, image, STAGE_DATA_BYTES), 0);

    // Now Shift + save writes that file at once, without a dialog or a message.
    Block(0, 0) = 5;
    {
        DialogScript script;
        script.Tap(2, KEY_ESC);
        script.Install();
        Press(KEY_Z, KEY_LSHIFT);
        EXPECT_EQ(script.frame, 0);
    }
    EXPECT_EQ(MessageBox.active, 0);
    file = FileBytes(path);
    EXPECT_EQ(static_cast<uint8_t>(file[SIGNATURE_BYTES + STAGE_HEADER_BYTES]), 5);

    // Read back into an emptied editor: the same blocks, byte for byte.
    const StageData saved = Snapshot();
    InitEditorStage();
    EXPECT_EQ(EditorStageFilePath[0], 0);
    EditorTool = EDITOR_TOOL_LOAD;
    {
        DialogScript script;
        script.Type(2, {KEY_END, KEY_ENTER});
        script.Install();
        Press(KEY_Z);
    }
    const StageData loaded = Snapshot();
    EXPECT_EQ(std::memcmp(&loaded, &saved, sizeof loaded), 0);
    EXPECT_STREQ(EditorStageFilePath, GamePath("ED.qxsd").c_str());
    const std::string before = FileBytes(path);
    EditorTool = EDITOR_TOOL_SAVE;
    Press(KEY_Z, KEY_LSHIFT);
    EXPECT_EQ(FileBytes(path), before);

    // A file that cannot be written says so, and the old one stays.
    std::strcpy(EditorStageFilePath, (GamePath("gone") + "\\x.qxsd").c_str());
    Press(KEY_Z, KEY_LSHIFT);
    EXPECT_EQ(MessageBox.active, 1);
    EXPECT_STREQ(MessageBox.text, "ファイルを保存できませんでした。");
}

}  // namespace
