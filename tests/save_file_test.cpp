// The save file and the control file: layouts, older layouts, refused files,
// values kept in range, the new-game values, and saves killed half way.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "files/progress_counters.h"
#include "files/save_file.h"
#include "frontend/message_box.h"
#include "frontend/notices.h"
#include "game_reset.h"
#include "platform/kit.h"
#include "play/field.h"
#include "play/run_state.h"
#include "play/stage_flow.h"
#include "progress/saved_state.h"
#include "shell/frame_loop.h"
#include "shell/input.h"
#include "shell/screen_wipe.h"
#include "shell/sound.h"
#include "tests/harness_run.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Every saved global with its offset in the current layout, written out here from
// the layout table rather than taken from the reader.
struct SavedGlobal {
    const char* name;
    int field;
    void* data;
    size_t size;
    size_t offset;
};

const SavedGlobal SAVED_GLOBALS[] = {
    {"LaunchCount", 1, &LaunchCount, 4, 11},
    {"PlayClock", 2, PlayClock, 3, 15},
    {"Gold", 3, &Gold, 4, 18},
    {"ItemStates", 4, ItemStates, 504, 22},
    {"Difficulty", 5, &Difficulty, 1, 526},
    {"GameSpeed", 6, &GameSpeed, 1, 527},
    {"PlayerEquipment", 7, PlayerEquipment, 14, 528},
    {"NightmareMode", 8, &NightmareMode, 1, 542},
    {"SurvivalBestScores", 9, SurvivalBestScores, 64, 543},
    {"QuestClearRecords", 10, QuestClearRecords, 36, 607},
    {"QuestUnlocks", 11, QuestUnlocks, 9, 643},
    {"SimpleBestGold", 12, &SimpleBestGold, 4, 652},
    {"RareMonstersSeen", 12, &RareMonstersSeen, 4, 656},
    {"CustomModePrizeGold", 13, &CustomModePrizeGold, 4, 660},
    {"BattleModePrizeGold", 14, &BattleModePrizeGold, 4, 664},
    {"StageRecords", 15, StageRecords, 23552, 668},
    {"EnemyUnlocks", 16, EnemyUnlocks, 54, 24220},
    {"QuestContinue", 17, &QuestContinue, 64, 24274},
    {"Hourglasses", 18, &Hourglasses, 4, 24338},
    {"Sand", 18, &Sand, 4, 24342},
    {"WindowedMode", 19, &WindowedMode, 1, 24346},
    {"TalkStoryStatus", 20, TalkStoryStatus, 20, 24347},
    {"StoryUnlockSeconds", 21, &StoryUnlockSeconds, 4, 24367},
    {"ShopHintSeconds", 22, &ShopHintSeconds, 4, 24371},
    {"BgmHeard", 23, BgmHeard, 12, 24375},
    {"BackgroundSetsSeen", 24, BackgroundSetsSeen, 4, 24387},
    {"EndingPictureSeen", 25, EndingPictureSeen, 2, 24391},
    {"QuestBestRecords", 26, QuestBestRecords, 144, 24393},
    {"SpecialQuestContinue", 27, &SpecialQuestContinue, 64, 24537},
    {"SpecialQuestContinueHp", 28, SpecialQuestContinueHp, 8, 24601},
    {"SpecialQuestClearRecords", 29, SpecialQuestClearRecords, 36, 24609},
    {"SpecialQuestBestRecords", 30, SpecialQuestBestRecords, 144, 24645},
    {"SpecialQuestUnlocks", 31, SpecialQuestUnlocks, 9, 24789},
    {"EndlessBestScores", 32, EndlessBestScores, 64, 24798},
    {"AltCostume", 33, AltCostume, 2, 24862},
    {"CostumeOverlayOff", 34, CostumeOverlayOff, 2, 24864},
};

Bytes BytesOf(const SavedGlobal& g) {
    const uint8_t* p = static_cast<const uint8_t*>(g.data);
    return Bytes(p, p + g.size);
}

std::vector<Bytes> CaptureAll() {
    std::vector<Bytes> all;
    for (const SavedGlobal& g : SAVED_GLOBALS) all.push_back(BytesOf(g));
    return all;
}

// Values that no start-up sets, back to those of a fresh start.
void RestoreStartUpValues() {
    Difficulty = 0;
    GameSpeed = 1;
    NightmareMode = 0;
    WindowedMode = 0;
    std::memset(PlayClock, 0, sizeof PlayClock);
    StoryUnlockSeconds = 0;
    ShopHintSeconds = 0;
    SpecialQuestContinue = ContinueSnapshot{};
    QuestContinue = ContinueSnapshot{};
    std::memset(SpecialQuestContinueHp, 0, sizeof SpecialQuestContinueHp);
    ResetProgressDefaults();
}

ContinueSnapshot MakeSnapshot(uint8_t quest, uint8_t stage, uint8_t seed) {
    ContinueSnapshot s{};
    s.valid = 1;
    s.quest = quest;
    s.stage = stage;
    s.difficulty = 2;
    s.gameSpeed = 3;
    s.equipment[0] = {3, {0, 26, 255, 19}, 17, 2};
    s.equipment[1] = {255, {5, 6, 7, 8}, 255, 1};
    s.nightmare = 1;
    s.playerCount = 2;
    s.lives[0] = 3 + seed;
    s.lives[1] = 4;
    s.magic[0] = 50;
    s.magic[1] = seed;
    s.damage = 7;
    s.medals = 11;
    s.medalTotal = 40;
    s.seconds = 1234 + seed;
    s.continuesUsed = 2;
    return s;
}

// Every saved byte from a pattern of the seed, then the values that select a table
// row or a mode put inside their tables, so that a reload keeps all of them.
void FillSavedGlobals(uint8_t seed) {
    int index = 0;
    for (const SavedGlobal& g : SAVED_GLOBALS) {
        uint8_t* p = static_cast<uint8_t*>(g.data);
        for (size_t j = 0; j < g.size; j++) p[j] = static_cast<uint8_t>(seed + index * 37 + j * 11 + 1);
        index++;
    }
    PlayClock[0] = 59;
    PlayClock[1] = seed % 60;
    Gold = 1234567 + seed;
    Difficulty = 2;
    GameSpeed = seed % 4;
    PlayerEquipment[0] = {10, {1, 2, 3, 26}, 0, 1};
    PlayerEquipment[1] = {255, {255, 19, 255, 4}, 17, 2};
    NightmareMode = 1;
    for (auto& row : QuestClearRecords)
        for (QuestClearRecord& r : row) r.bestRank = (r.bestRank + seed) % CLEAR_RANK_COUNT;
    for (auto& row : SpecialQuestClearRecords)
        for (QuestClearRecord& r : row) r.bestRank = (r.bestRank + seed) % CLEAR_RANK_COUNT;
    for (int q = 0; q < QUEST_COUNT; q++) {
        QuestUnlocks[q] = static_cast<int8_t>((q + seed) % 3 - 1);
        SpecialQuestUnlocks[q] = static_cast<int8_t>((q + seed + 1) % 3 - 1);
    }
    QuestContinue = MakeSnapshot(8, 5, seed);
    Hourglasses = 200 + seed % 50;
    WindowedMode = 1;
    const int8_t stories[3] = {STORY_LOCKED, STORY_NEW, STORY_READ};
    for (int s = 0; s < TALK_STORY_COUNT; s++) TalkStoryStatus[s] = stories[(s + seed) % 3];
    StoryUnlockSeconds = 299;
    ShopHintSeconds = 1799 - seed;
    SpecialQuestContinue = MakeSnapshot(0, 3, seed);
}

Bytes ReadFileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A program folder of the test's own; the current folder is somewhere else.
class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameGlobals();
        folder = fs::temp_directory_path() / ("save_file_test_" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::memcpy(savedDirectory, ProgramDirectory, sizeof savedDirectory);
        std::string game = folder.string();
        for (char& c : game)
            if (c == '/') c = '\\';
        std::snprintf(ProgramDirectory, sizeof ProgramDirectory, "%s", game.c_str());
        RestoreStartUpValues();
    }
    void TearDown() override {
        RestoreStartUpValues();
        std::memcpy(ProgramDirectory, savedDirectory, sizeof savedDirectory);
        fs::remove_all(folder);
    }
    fs::path SavePath() const { return folder / "QX_SaveData.sav"; }
    fs::path ControlPath() const { return folder / "QX_ControlData.sav"; }

    // A file of an older layout, byte by byte from the globals as they are now.
    static Bytes BuildFile(const char* tag, const std::vector<int>& fields) {
        Bytes file;
        file.reserve(SAVE_FILE_BYTES);
        for (size_t i = 0; tag && i < SAVE_TAG_BYTES; i++) file.push_back(static_cast<uint8_t>(tag[i]));
        for (int field : fields) {
            if (field == 0) {
                for (int i = 0; i < 14; i++) file.push_back(0xEE);
                continue;
            }
            for (const SavedGlobal& g : SAVED_GLOBALS) {
                if (g.field != field) continue;
                for (uint8_t byte : BytesOf(g)) file.push_back(byte);
            }
        }
        return file;
    }

    fs::path folder;
    char savedDirectory[PROGRAM_DIRECTORY_SIZE] = {};
};

TEST_F(SaveFileTest, NewGameValues) {
    FillSavedGlobals(3);
    QuitRequest = 1;
    TransitionState = 2;
    MessageBox.active = 1;
    ShopArrivalNotice.active = 1;
    NewQuestNotice.active = 1;
    TalkStoryNotice.active = 1;
    QuestFlowActive = 1;
    BattleActive = 1;
    ConsecutiveClears = 9;
    SoundRequests[5] = {1, 30};
    SystemKeys[SYSKEY_Q].keyCode = 57;
    KeyboardBindings[1][BIND_PAUSE] = 3;
    ResetProgressDefaults();

    EXPECT_EQ(Gold, 500);
    EXPECT_EQ(Hourglasses, 2);
    EXPECT_EQ(Sand, 0);
    EXPECT_EQ(LaunchCount, 0);
    const int8_t quests[QUEST_COUNT] = {1, 1, -1, -1, -1, -1, -1, -1, -1};
    const int8_t special[QUEST_COUNT] = {1, -1, -1, -1, -1, -1, -1, -1, -1};
    EXPECT_EQ(std::memcmp(QuestUnlocks, quests, sizeof quests), 0);
    EXPECT_EQ(std::memcmp(SpecialQuestUnlocks, special, sizeof special), 0);
    for (const EquipmentSet& e : PlayerEquipment) {
        EXPECT_EQ(e.colour, 255);
        EXPECT_EQ(e.skills[0], 255);
        EXPECT_EQ(e.skills[1], 255);
        EXPECT_EQ(e.skills[2], 255);
        EXPECT_EQ(e.skills[3], 19);   // the sight skill in slot 4
        EXPECT_EQ(e.accessory, 255);
        EXPECT_EQ(e.character, 0);
    }
    int available = 0, owned = 0, hinted = 0;
    for (auto& row : ItemStates)
        for (ItemState& s : row) {
            available += s.available;
            owned += s.owned;
            hinted += s.hinted;
            if (s.hinted) {
                EXPECT_EQ(s.available, 0);   // hints fall on locked items only
            }
        }
    EXPECT_EQ(available, 3);
    EXPECT_EQ(owned, 6);
    EXPECT_EQ(hinted, 5);   // five shop hints for a new game
    EXPECT_EQ(ItemStates[CATEGORY_HELPER][0].owned, 3);
    EXPECT_EQ(ItemStates[CATEGORY_HELPER][1].owned, 2);
    EXPECT_EQ(ItemStates[CATEGORY_SKILL][19].owned, 1);
    EXPECT_EQ(TalkStoryStatus[0], STORY_NEW);
    for (int s = 1; s < TALK_STORY_COUNT; s++) EXPECT_EQ(TalkStoryStatus[s], STORY_LOCKED);
    for (int k = 0; k < ENEMY_KIND_UNLOCKS; k++) EXPECT_EQ(EnemyUnlocks[k], k >= 8 && k <= 11) << k;
    for (int t = 0; t < BGM_TRACK_COUNT; t++)
        EXPECT_EQ(BgmHeard[t], t == BGM_ZERIN || t == BGM_TITLE || t == BGM_ZERIN_G) << t;
    const uint8_t sets[4] = {1, 0, 0, 0};
    EXPECT_EQ(std::memcmp(BackgroundSetsSeen, sets, 4), 0);
    for (int p = 0; p < 2; p++)
        for (int q = 0; q < QUEST_COUNT; q++) {
            for (const QuestBestRecord* r : {&QuestBestRecords[p][q], &SpecialQuestBestRecords[p][q]}) {
                EXPECT_EQ(r->time, -1);
                EXPECT_EQ(r->medals, -1);
                EXPECT_EQ(r->damage, -1);
                EXPECT_EQ(r->graded, 255);
            }
            EXPECT_EQ(QuestClearRecords[p][q].cleared, 0);
            EXPECT_EQ(SpecialQuestClearRecords[p][q].bestRank, 0);
        }
    for (const StageRecord& r : StageRecords) {
        EXPECT_EQ(r.played, 0);
        EXPECT_EQ(r.bestTime[5], -1);
        EXPECT_EQ(r.playCount[0], 0);
    }
    EXPECT_EQ(CurrentStageRecord.bestTime[0], -1);
    EXPECT_EQ(QuestContinue.valid, 0);
    EXPECT_EQ(QuestContinue.continuesUsed, 0);
    EXPECT_EQ(SurvivalBestScores[1][1][3], 0);
    EXPECT_EQ(EndlessBestScores[0][1][2], 0);
    EXPECT_EQ(AltCostume[1], 0);
    EXPECT_EQ(CostumeOverlayOff[0], 0);
    EXPECT_EQ(EndingPictureSeen[1], 0);
    EXPECT_EQ(SimpleBestGold + RareMonstersSeen + CustomModePrizeGold + BattleModePrizeGold, 0);
    EXPECT_EQ(QuitRequest, 0);
    EXPECT_EQ(TransitionState, TRANSITION_NONE);
    EXPECT_EQ(MessageBox.active + ShopArrivalNotice.active + NewQuestNotice.active + TalkStoryNotice.active, 0);
    EXPECT_EQ(QuestFlowActive + BattleActive + ConsecutiveClears, 0);
    for (int k = 0; k < SYSTEM_KEY_COUNT; k++) EXPECT_EQ(SystemKeys[k].keyCode, SystemKeyCodes[k]);
    EXPECT_EQ(std::memcmp(KeyboardBindings, DefaultKeyboardBindings, sizeof KeyboardBindings), 0);
    EXPECT_EQ(ActionInputs[1][CONTROL_PAUSE].keyCode, 28);
    for (const SoundRequest& r : SoundRequests) {
        EXPECT_EQ(r.pending, 0);
        EXPECT_EQ(r.volume, 100);
    }
}

TEST_F(SaveFileTest, RoundTripRestoresEveryFieldAtItsOffset) {
    FillSavedGlobals(1);
    const std::vector<Bytes> saved = CaptureAll();
    SaveGameData();
    const Bytes file = ReadFileBytes(SavePath());
    ASSERT_EQ(file.size(), 24866u);
    EXPECT_EQ(std::memcmp(file.data(), "QXSAVE0107", 11), 0);   // with its NUL
    for (size_t i = 0; i < std::size(SAVED_GLOBALS); i++) {
        const SavedGlobal& g = SAVED_GLOBALS[i];
        EXPECT_EQ(Bytes(file.begin() + g.offset, file.begin() + g.offset + g.size), saved[i]) << g.name;
    }
    PlayerCount = 2;
    RestoreStartUpValues();
    LoadGameData();
    for (size_t i = 0; i < std::size(SAVED_GLOBALS); i++)
        EXPECT_EQ(BytesOf(SAVED_GLOBALS[i]), saved[i]) << SAVED_GLOBALS[i].name;
    EXPECT_EQ(PlayerCount, 2);   // not saved
    PlayerCount = 1;
}

TEST_F(SaveFileTest, SavesFromTheProgramFolderWhateverTheCurrentFolder) {
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir("/"), 0);
    Gold = 4321;
    SaveGameData();
    SaveControlData();
    Gold = 0;
    LoadGameData();
    EXPECT_EQ(Gold, 4321);
    EXPECT_TRUE(fs::exists(ControlPath()));
    ASSERT_EQ(chdir(here), 0);
    // No temporary file is left beside them.
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_TRUE(entry.path().filename() == "QX_SaveData.sav" || entry.path().filename() == "QX_ControlData.sav")
            << entry.path();
}

TEST_F(SaveFileTest, LayoutQxsave0104LoadsFieldsOneToTwentySix) {
    FillSavedGlobals(2);
    const std::vector<Bytes> filled = CaptureAll();
    std::vector<int> fields;
    for (int f = 1; f <= 26; f++) fields.push_back(f);
    Bytes file = BuildFile("QXSAVE0104", fields);
    ASSERT_EQ(file.size(), 24537u);
    WriteFileBytes(SavePath(), file);
    RestoreStartUpValues();
    const std::vector<Bytes> fresh = CaptureAll();
    LoadGameData();
    for (size_t i = 0; i < std::size(SAVED_GLOBALS); i++) {
        const SavedGlobal& g = SAVED_GLOBALS[i];
        if (g.field == 4) continue;
        EXPECT_EQ(BytesOf(g), g.field <= 26 ? filled[i] : fresh[i]) << g.name;
    }
    EXPECT_EQ(SpecialQuestUnlocks[0], QUEST_STATE_ANNOUNCED);
    EXPECT_EQ(ItemStates[CATEGORY_ACCESSORY][16].owned, 0);
    EXPECT_EQ(ItemStates[CATEGORY_ACCESSORY][17].owned, 0);
    EXPECT_EQ(ItemStates[CATEGORY_SPECIAL][9].owned, 0);
    // Everything else of the item states is the file's.
    Bytes items = BytesOf(SAVED_GLOBALS[3]);
    Bytes expected = filled[3];
    for (int at : {CATEGORY_ACCESSORY * 28 + 16, CATEGORY_ACCESSORY * 28 + 17, CATEGORY_SPECIAL * 28 + 9})
        expected[at * 3 + 1] = 0;
    EXPECT_EQ(items, expected);
}

TEST_F(SaveFileTest, UntaggedLayoutSkipsFourteenBytesAndEndsWithTheEndingPictures) {
    FillSavedGlobals(4);
    const std::vector<Bytes> filled = CaptureAll();
    std::vector<int> fields;
    for (int f = 1; f <= 22; f++) fields.push_back(f);
    for (int f : {0, 26, 27, 28, 29, 30, 25}) fields.push_back(f);
    Bytes file = BuildFile(nullptr, fields);
    ASSERT_EQ(file.size(), 24776u);
    EXPECT_EQ(file[24364], 0xEE);
    EXPECT_EQ(file[24377], 0xEE);
    EXPECT_EQ(Bytes(file.end() - 2, file.end()), filled[26]);   // EndingPictureSeen last
    WriteFileBytes(SavePath(), file);
    RestoreStartUpValues();
    const std::vector<Bytes> fresh = CaptureAll();
    LoadGameData();
    for (size_t i = 0; i < std::size(SAVED_GLOBALS); i++) {
        const SavedGlobal& g = SAVED_GLOBALS[i];
        if (g.field == 4) continue;
        bool fromFile = g.field <= 22 || (g.field >= 25 && g.field <= 30);
        EXPECT_EQ(BytesOf(g), fromFile ? filled[i] : fresh[i]) << g.name;
    }
    EXPECT_EQ(ItemStates[CATEGORY_ACCESSORY][16].owned, 0);
    EXPECT_EQ(ItemStates[CATEGORY_SPECIAL][9].owned, 0);
    EXPECT_EQ(ItemStates[CATEGORY_HELPER][2].owned, filled[3][2 * 3 + 1]);
}

TEST_F(SaveFileTest, ABrokenFileIsRefusedWholeAndLeftInPlace) {
    FillSavedGlobals(5);
    SaveGameData();
    const Bytes good = ReadFileBytes(SavePath());
    ASSERT_EQ(good.size(), 24866u);
    Bytes old0104 = good;
    std::memcpy(old0104.data(), "QXSAVE0104", 11);
    struct Case {
        const char* what;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"ten bytes", Bytes(good.begin(), good.begin() + 10)},
        {"a current file one byte short", Bytes(good.begin(), good.end() - 1)},
        {"a current file cut in the gold", Bytes(good.begin(), good.begin() + 20)},
        {"a current file one byte long", [&] { Bytes b = good; b.push_back(0); return b; }()},
        {"a 0104 tag at the current length", old0104},
        {"a 0104 file one byte short", Bytes(old0104.begin(), old0104.begin() + 24536)},
        {"an untagged file one byte short", Bytes(good.begin() + 11, good.begin() + 11 + 24775)},
        {"an untagged file at the current length", Bytes(24866, 0x41)},
    };
    for (const Case& c : cases) {
        WriteFileBytes(SavePath(), c.file);
        RestoreStartUpValues();
        const std::vector<Bytes> fresh = CaptureAll();
        LoadGameData();
        EXPECT_EQ(CaptureAll(), fresh) << c.what;
        EXPECT_EQ(ReadFileBytes(SavePath()), c.file) << c.what;
        EXPECT_EQ(ReadSaveImage(c.file.data(), c.file.size()), SAVE_LAYOUT_REFUSED) << c.what;
    }
    // The next real save replaces it.
    Gold = 777;
    SaveGameData();
    EXPECT_EQ(ReadFileBytes(SavePath()).size(), 24866u);
}

TEST_F(SaveFileTest, OutOfRangeValuesAreKeptInsideTheirTables) {
    FillSavedGlobals(6);
    SaveGameData();
    const Bytes good = ReadFileBytes(SavePath());
    auto i32 = [](int32_t v) {
        Bytes b(4);
        std::memcpy(b.data(), &v, 4);
        return b;
    };
    struct Case {
        const char* what;
        size_t offset;
        Bytes bytes;
        std::function<bool()> kept;
    } cases[] = {
        {"difficulty 3", 526, {3}, [] { return Difficulty == 0; }},
        {"game speed 4", 527, {4}, [] { return GameSpeed == 1; }},
        {"nightmare 2", 542, {2}, [] { return NightmareMode == 0; }},
        {"window mode 9", 24346, {9}, [] { return WindowedMode == 0; }},
        {"colour 11", 528, {11}, [] { return PlayerEquipment[0].colour == 255 && PlayerEquipment[0].accessory == 0; }},
        {"skill 27 in slot 4", 532, {27}, [] { return PlayerEquipment[0].skills[3] == 19 && PlayerEquipment[0].skills[2] == 3; }},
        {"skill 200 in slot 1", 529, {200}, [] { return PlayerEquipment[0].skills[0] == 255; }},
        {"accessory 18", 533, {18}, [] { return PlayerEquipment[0].accessory == 255 && PlayerEquipment[0].character == 1; }},
        {"character 3", 534, {3}, [] { return PlayerEquipment[0].character == 0; }},
        {"player 2 character 200", 541, {200}, [] { return PlayerEquipment[1].character == 0 && PlayerEquipment[1].accessory == 17; }},
        {"gold below 0", 18, i32(-5), [] { return Gold == 0; }},
        {"gold beyond the cap", 18, i32(INT_MAX), [] { return Gold == GOLD_MAX; }},
        {"256 hourglasses", 24338, i32(256), [] { return Hourglasses == 255; }},
        {"-1 hourglasses", 24338, i32(-1), [] { return Hourglasses == 0; }},
        {"quest 5 state 2", 643 + 4, {2}, [] { return QuestUnlocks[4] == QUEST_STATE_LOCKED; }},
        {"quest 2 state -2", 643 + 1, {0xFE}, [] { return QuestUnlocks[1] == QUEST_STATE_ANNOUNCED; }},
        {"special quest 1 state 9", 24789, {9}, [] { return SpecialQuestUnlocks[0] == QUEST_STATE_ANNOUNCED; }},
        {"story 1 state 0", 24347, {0}, [] { return TalkStoryStatus[0] == STORY_NEW; }},
        {"story 6 state 3", 24347 + 5, {3}, [] { return TalkStoryStatus[5] == STORY_LOCKED; }},
        {"rank 8", 607 + 3 * 2 + 1, {8}, [] { return QuestClearRecords[0][3].bestRank == 0; }},
        {"special rank 255", 24609 + 17 * 2 + 1, {255}, [] { return SpecialQuestClearRecords[1][8].bestRank == 0; }},
        {"continue of quest 10", 24274 + 1, {9}, [] { return QuestContinue.valid == 0 && QuestContinue.seconds == 0; }},
        {"continue of stage 7", 24274 + 2, {6}, [] { return QuestContinue.valid == 0; }},
        {"continue at difficulty 3", 24274 + 3, {3}, [] { return QuestContinue.valid == 0; }},
        {"continue with an unknown skill", 24274 + 5 + 2, {30}, [] { return QuestContinue.valid == 0; }},
        {"continue flag 2", 24274, {2}, [] { return QuestContinue.valid == 0; }},
        {"special continue of stage 5 in quest 1", 24537 + 2, {4}, [] { return SpecialQuestContinue.valid == 0; }},
        {"special continue for 3 players", 24537 + 20, {3}, [] { return SpecialQuestContinue.valid == 0; }},
        {"shop hint at 5000 s", 24371, i32(5000), [] { return ShopHintSeconds == 1799; }},
        {"story unlock at -3 s", 24367, i32(-3), [] { return StoryUnlockSeconds == 0; }},
        {"play clock at 75 s", 15, {75}, [] { return PlayClock[0] == 59; }},
    };
    for (const Case& c : cases) {
        Bytes file = good;
        std::copy(c.bytes.begin(), c.bytes.end(), file.begin() + c.offset);
        WriteFileBytes(SavePath(), file);
        RestoreStartUpValues();
        EXPECT_EQ(ReadSaveImage(file.data(), file.size()), SAVE_LAYOUT_CURRENT);
        EXPECT_TRUE(c.kept()) << c.what;
        RestoreStartUpValues();
        LoadGameData();
        EXPECT_TRUE(c.kept()) << c.what;
    }
    // An unchanged file keeps both snapshots.
    ReadSaveImage(good.data(), good.size());
    EXPECT_EQ(QuestContinue.valid, 1);
    EXPECT_EQ(SpecialQuestContinue.valid, 1);
}

TEST_F(SaveFileTest, ControlFileIsWrittenAndReadBack) {
    int32_t keys[2][9], pads[2][9];
    for (int p = 0; p < 2; p++)
        for (int s = 0; s < 9; s++) {
            keys[p][s] = KeyboardBindings[p][s] = 30 + 9 * p + s;
            pads[p][s] = PadBindings[p][s] = 1 << (p + s);
        }
    SaveControlData();
    const Bytes file = ReadFileBytes(ControlPath());
    ASSERT_EQ(file.size(), 144u);
    EXPECT_EQ(std::memcmp(file.data(), keys, 72), 0);
    EXPECT_EQ(std::memcmp(file.data() + 72, pads, 72), 0);
    SetDefaultBindings();
    ReadControlFile();
    EXPECT_EQ(std::memcmp(KeyboardBindings, keys, sizeof keys), 0);
    EXPECT_EQ(std::memcmp(PadBindings, pads, sizeof pads), 0);
}

TEST_F(SaveFileTest, AFolderThatCannotBeWrittenLeavesTheGameAsItWas) {
    std::string missing = std::string(ProgramDirectory) + "\\missing";
    std::snprintf(ProgramDirectory, sizeof ProgramDirectory, "%s", missing.c_str());
    Gold = 999;
    SaveGameData();
    SaveControlData();
    LoadGameData();
    EXPECT_EQ(Gold, 999);
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

// ---- Saves killed half way --------------------------------------------------------------

pid_t StartDeadProcess() {
    pid_t pid = fork();
    if (pid == 0) _exit(0);
    int status = 0;
    waitpid(pid, &status, 0);
    return pid;
}

std::vector<std::string> TemporaryNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.rfind(".writing-", 0) == 0) names.push_back(name);
    }
    return names;
}

TEST_F(SaveFileTest, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewFileWhole) {
    FillSavedGlobals(7);
    SaveGameData();
    const Bytes first = ReadFileBytes(SavePath());
    FillSavedGlobals(8);
    SaveGameData();
    const Bytes second = ReadFileBytes(SavePath());
    ASSERT_NE(first, second);

    std::mt19937 random(12345);
    int leftBehind = 0;
    // Bounded in count and in time, whatever the disk.
    auto seconds = [] {
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
    };
    const double start = seconds();
    int kills = 0;
    for (; kills < 150 && seconds() - start < 8.0; kills++) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (uint8_t round = 0;; round++) {
                FillSavedGlobals(round % 2 == 0 ? 7 : 8);
                SaveGameData();
            }
        }
        usleep(random() % 4000);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const Bytes now = ReadFileBytes(SavePath());
        ASSERT_TRUE(now == first || now == second) << "kill " << kills << ": " << now.size() << " bytes";
        leftBehind += TemporaryNames(folder).empty() ? 0 : 1;
        // The next start clears what the killed writer left.
        RemoveStaleWriteTemporaries(ProgramDirectory);
        ASSERT_TRUE(TemporaryNames(folder).empty()) << "kill " << kills;
        RestoreStartUpValues();
        LoadGameData();
        EXPECT_EQ(Gold, now == first ? 1234567 + 7 : 1234567 + 8);
    }
    EXPECT_GE(kills, 20);
    std::printf("%d kills, %d left a temporary file\n", kills, leftBehind);
}

TEST_F(SaveFileTest, OnlyTemporariesOfOurOwnNamingWhoseWriterEndedAreRemoved) {
    const pid_t dead = StartDeadProcess();
    const std::string gone = ".writing-" + std::to_string(dead) + "-3";
    const std::vector<std::string> kept = {
        ".writing-" + std::to_string(getpid()) + "-1",    // a writer of this process
        ".writing-" + std::to_string(getppid()) + "-2",   // a writer that still runs
        ".writing-" + std::to_string(dead) + "-",         // not our naming
        ".writing-" + std::to_string(dead) + "-3.bak",
        "x.writing-" + std::to_string(dead) + "-3",
        ".writing-" + std::to_string(dead) + "x-3",
        "QX_SaveData.sav",
    };
    WriteFileBytes(folder / gone, {1, 2, 3});
    for (const std::string& name : kept) WriteFileBytes(folder / name, {4});
    fs::create_directory(folder / (".writing-" + std::to_string(dead) + "-4"));   // a folder stays
    RemoveStaleWriteTemporaries(ProgramDirectory);
    EXPECT_FALSE(fs::exists(folder / gone));
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(folder / name)) << name;
    EXPECT_TRUE(fs::is_directory(folder / (".writing-" + std::to_string(dead) + "-4")));
}

}  // namespace

// ---- Start-up ----------------------------------------------------------------------------

namespace {

// The harness starts the game in a program folder of the test's own.
TEST_F(SaveFileTest, StartUpReadsTheSaveFileAndClearsWhatAKilledWriterLeft) {
    fs::create_directory_symlink(fs::path(GAME_BUILD_DIR) / "Data", folder / "Data");
    LaunchCount = 9;
    Gold = 4242;
    Difficulty = 2;
    WindowedMode = 1;
    PlayerEquipment[0].colour = 3;
    QuestUnlocks[4] = QUEST_STATE_ANNOUNCED;
    SaveGameData();
    const Bytes saved = ReadFileBytes(SavePath());
    const std::string stale = ".writing-" + std::to_string(StartDeadProcess()) + "-1";
    const std::string live = ".writing-" + std::to_string(getpid()) + "-1";
    WriteFileBytes(folder / stale, {1});
    WriteFileBytes(folder / live, {1});

    struct Case {
        const char* what;
        bool broken;
        long gold, launches, difficulty, windowed;
    } cases[] = {{"whole", false, 4242, 10, 2, 1}, {"cut", true, 500, 1, 0, 0}};
    for (const Case& c : cases) {
        if (c.broken) WriteFileBytes(SavePath(), Bytes(saved.begin(), saved.begin() + 9000));
        const Bytes before = ReadFileBytes(SavePath());
        const std::string dump = (folder / "dump.json").string();
        const std::string dir = GAME_BUILD_DIR;
        std::string command = dir + "/harness --dir " + folder.string() + " --frames 3 --dump 2:" + dump +
                              " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << c.what;
        const std::string json = ReadTextFile(dump);
        EXPECT_EQ(ReadDumpNumber(json, "Gold"), c.gold) << c.what;
        EXPECT_EQ(ReadDumpNumber(json, "LaunchCount"), c.launches) << c.what;
        EXPECT_EQ(ReadDumpNumber(json, "Difficulty"), c.difficulty) << c.what;
        EXPECT_EQ(ReadDumpNumber(json, "WindowedMode"), c.windowed) << c.what;
        EXPECT_EQ(ReadDumpNumber(json, "colour", json.find("\"PlayerEquipment\"")), c.broken ? 255 : 3);
        EXPECT_EQ(ReadFileBytes(SavePath()), before) << c.what;   // read, never written back
        fs::remove(dump);
    }
    EXPECT_FALSE(fs::exists(folder / stale));
    EXPECT_TRUE(fs::exists(folder / live));   // this process still runs
}

}  // namespace
