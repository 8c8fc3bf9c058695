// The quest messages: which rectangle opens which group and what it changes,
// the paging with the message key, the close, the stage end of the rival's
// last words, the texts fitting their window, and playback of a stage with
// messages reaching the same state tick for tick.
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "files/replay_file.h"
#include "front_support.h"
#include "play/run_state.h"
#include "play/skills.h"
#include "play/stage_messages.h"
#include "progress/carry_over.h"

namespace {

constexpr int KEY_P1_PAUSE = 57;

// A floor on row 5: the player's feet stand at a height inside trigger 2's
// rectangle, so walking right meets it. Named as the first tutorial stage.
const char* const HIGH_FLOOR_MAP =
    "name Q1_1\n"
    "map\n"
    "....................\n....................\n....................\n....................\n"
    "..1.................\n"
    "####################\n"
    "....................\n....................\n....................\n....................\n"
    "....................\n....................\n....................\n....................\n";

class StageMessagesTest : public ::testing::Test {
protected:
    void SetUp() override { ResetFrontEndState(); }

    // A built-in quest stage from a map, already at live play.
    void StartQuestStage(int quest, int stage, const std::string& map = TWO_START_FLOOR_MAP, int players = 1)
    {
        StartMapStage(map, players, GAME_QUEST);
        QuestFlowActive = 1;
        QuestIndex = static_cast<int8_t>(quest);
        QuestStageIndex = static_cast<uint8_t>(stage);
        SkipToLivePlay();
    }

    static void PlaceFirstPlayer(int x, int y)
    {
        Players[0].x = x;
        Players[0].y = y;
    }

    // Pages with the decide key until the group is over (bounded).
    static void PageToTheEnd()
    {
        for (int i = 0; i < 40 && StageMessageOpen; i++) TapKey(KEY_P1_DECIDE);
    }
};

// The rule switches and skill slots a tutorial trigger changes.
struct Rules {
    uint8_t noBlock, noJump, noAttack;
    uint8_t skills[4];
    bool operator==(const Rules&) const = default;
};

Rules ReadRules()
{
    Rules r{NoBlockRule, NoJumpRule, NoAttackRule, {}};
    std::memcpy(r.skills, PlayerEquipment[0].skills, 4);
    return r;
}

TEST_F(StageMessagesTest, EachTriggerOpensItsGroupInsideItsRectangleOnly)
{
    // Before each probe: block magic and jumping forbidden, the seal allowed, no skills.
    const Rules before{1, 1, 0, {255, 255, 255, 255}};
    auto expectedAfter = [&](int group) {
        Rules r = before;
        if (group == 0) r.noBlock = r.noJump = r.noAttack = 1;
        if (group == 1) r.noJump = 0;
        if (group == 2) {
            r.noBlock = 0;
            r.skills[3] = SKILL_SIGHT;
        }
        if (group == 18) r.skills[0] = SKILL_MAGIC_ARROW;
        return r;
    };
    struct Probe {
        int corner;   // 0: (x1, y1), 1: (x2, y2)
        int dx, dy;
        bool inside;
    };
    const Probe probes[] = {{0, 0, 0, true},   {1, 0, 0, true},   {0, -1, 0, false},
                            {0, 0, -1, false}, {1, 1, 0, false},  {1, 0, 1, false}};
    for (int i = 0; i < STAGE_MESSAGE_GROUPS; i++) {
        const StageMessageTrigger& t = StageMessageTriggers[i];
        EXPECT_EQ(t.group, i);
        StartQuestStage(t.quest, t.stage);
        for (const Probe& p : probes) {
            SCOPED_TRACE(testing::Message() << "trigger " << i << " corner " << p.corner << " + (" << p.dx
                                            << ", " << p.dy << ")");
            ResetStageMessages();
            for (int k = 0; k < STAGE_MESSAGE_GROUPS; k++) StageMessageShown[k] = k != i;
            NoBlockRule = before.noBlock;
            NoJumpRule = before.noJump;
            NoAttackRule = before.noAttack;
            for (EquipmentSet& e : PlayerEquipment) std::memset(e.skills, 255, 4);
            PlayFrozen = PLAY_RUNNING;
            PlaceFirstPlayer((p.corner ? t.x2 : t.x1) + p.dx, (p.corner ? t.y2 : t.y1) + p.dy);
            UpdateStageMessages();
            EXPECT_EQ(StageMessageOpen, p.inside ? 1 : 0);
            if (p.inside) {
                EXPECT_EQ(StageMessageGroup, i);
                EXPECT_EQ(StageMessageLine, 0);
                EXPECT_EQ(PlayFrozen, PLAY_STOPPED);
                EXPECT_TRUE(ReadRules() == expectedAfter(i));
                EXPECT_EQ(std::memcmp(PlayerEquipment[1].skills, PlayerEquipment[0].skills, 4), 0);
            } else {
                EXPECT_TRUE(ReadRules() == before);
            }
        }
        // Another stage of the quest, or the same stage of another quest, never opens it.
        for (const auto& [quest, stage] : {std::pair{t.quest, t.stage + 1}, std::pair{t.quest + 1, t.stage}}) {
            ResetStageMessages();
            for (int k = 0; k < STAGE_MESSAGE_GROUPS; k++) StageMessageShown[k] = k != i;
            QuestIndex = static_cast<int8_t>(quest);
            QuestStageIndex = static_cast<uint8_t>(stage);
            PlaceFirstPlayer(t.x1, t.y1);
            UpdateStageMessages();
            EXPECT_TRUE(StageMessageOpen == 0 || StageMessageGroup != i) << "trigger " << i;
        }
    }
}

TEST_F(StageMessagesTest, OnlyPlayersInTheRunMeetTriggers)
{
    for (int players : {1, 2}) {
        StartQuestStage(0, 1, TWO_START_FLOOR_MAP, players);
        StageMessageShown[9] = 1;   // the whole-screen group of the stage
        PlaceFirstPlayer(0, 0);
        Players[1].x = 520;   // trigger 10
        Players[1].y = 200;
        UpdateStageMessages();
        EXPECT_EQ(StageMessageOpen, players == 2 ? 1 : 0) << players;
    }
}

TEST_F(StageMessagesTest, TwoTriggersMetAtOnceBothActAndTheLaterShowsFirst)
{
    StartQuestStage(0, 0);
    PlaceFirstPlayer(220, 64);   // inside the whole screen (0) and trigger 1
    UpdateStageMessages();
    EXPECT_EQ(StageMessageGroup, 1);
    EXPECT_EQ(NoBlockRule, 1);    // group 0 acted
    EXPECT_EQ(NoAttackRule, 1);
    EXPECT_EQ(NoJumpRule, 0);     // then group 1
    for (int i = 0; i < 10 && StageMessageOpen; i++) {
        AdvanceStageMessage();
        UpdateStageMessages();
    }
    EXPECT_EQ(StageMessageShown[1], 1);
    // Only the group shown was marked: the earlier one opens on the next tick.
    EXPECT_EQ(StageMessageShown[0], 0);
    UpdateStageMessages();
    EXPECT_EQ(StageMessageOpen, 1);
    EXPECT_EQ(StageMessageGroup, 0);
}

// The tutorial's first tick through whole frames: the window opens, a press
// completes the line, the next goes on with one page sound, and after the
// last line play runs again with the group marked shown.
TEST_F(StageMessagesTest, TheMessageKeyCompletesThenTurnsTheLine)
{
    StartQuestStage(0, 0);
    RunOneFrame();
    ASSERT_EQ(StageMessageOpen, 1);
    EXPECT_EQ(StageMessageGroup, 0);
    EXPECT_EQ(NoJumpRule, 1);
    for (int i = 0; i < 3; i++) RunOneFrame();
    EXPECT_EQ(TextRevealForced, 0);   // the first line reveals one character a frame
    EXPECT_GE(TextRevealCount, 3);
    EXPECT_LE(TextRevealCount, 4);

    // The pause key does nothing while a message is open.
    TapKey(KEY_P1_PAUSE);
    EXPECT_EQ(PauseOpen, 0);
    PlayedSoundSlots();

    const int tick = ReplayTick;
    TapKey(KEY_P1_DECIDE);
    EXPECT_EQ(StageMessageLine, 0);
    EXPECT_EQ(TextRevealForced, 1);
    EXPECT_TRUE(PlayedSoundSlots().empty());
    SetInjectedKey(KEY_P1_CANCEL, true);   // the cancel key pages as well
    RunOneFrame();
    EXPECT_EQ(StageMessageLine, 1);
    EXPECT_EQ(PlayedSoundSlots(), std::vector<int>{SOUND_SE_SENDMES});
    SetInjectedKey(KEY_P1_CANCEL, false);
    RunOneFrame();
    EXPECT_TRUE(PlayedSoundSlots().empty());
    // Each message tick is logged with its key; the rest of the run did not move.
    EXPECT_EQ(ReplayTick, tick + 4);
    EXPECT_EQ(ReplayInputLog[0][tick], INPUT_BLOCK);
    EXPECT_EQ(ReplayInputLog[0][tick + 2], INPUT_SKILL);
    EXPECT_EQ(ReplayInputLog[0][tick + 3], 0);

    // Later lines reveal a character every second frame.
    const int start = TextRevealCount;
    for (int i = 0; i < 10; i++) RunOneFrame();
    EXPECT_EQ(TextRevealDelay, 1);
    EXPECT_EQ(TextRevealCount - start, 5);

    PageToTheEnd();
    EXPECT_EQ(StageMessageOpen, 0);
    EXPECT_EQ(StageMessageShown[0], 1);
    EXPECT_EQ(PlayFrozen, PLAY_RUNNING);
    // Shown groups stay closed for the rest of the stage; a restart clears the marks.
    for (int i = 0; i < 5; i++) RunOneFrame();
    EXPECT_EQ(StageMessageOpen, 0);
    ResetPlayersForStage();
    StartStage();
    EXPECT_EQ(StageMessageShown[0], 0);
    SkipToLivePlay();
    RunOneFrame();
    EXPECT_EQ(StageMessageOpen, 1);
}

TEST_F(StageMessagesTest, NothingHappensOutsideLivePlayOfTheStage)
{
    struct Case {
        int32_t intro, end;
        bool opens;
    };
    const Case cases[] = {{INTRO_APPEAR, CLEAR_PLAYING, false},
                          {INTRO_PLAYING, CLEAR_PLAYING, true},
                          {INTRO_PLAYING, CLEAR_CELEBRATE, false}};
    for (const Case& c : cases) {
        StartQuestStage(0, 0);
        StageIntroState = c.intro;
        StageEndState = c.end;
        UpdateStageMessages();
        EXPECT_EQ(StageMessageOpen, c.opens ? 1 : 0) << c.intro << " " << c.end;
    }
    // Nor in other game types, nor under the pause menu.
    StartMapStage(TWO_START_FLOOR_MAP, 1, GAME_SIMPLE);
    QuestFlowActive = 1;
    SkipToLivePlay();
    PlayTick();
    EXPECT_EQ(StageMessageOpen, 0);
    StartQuestStage(0, 0);
    PauseOpen = 1;
    UpdateStageMessages();
    EXPECT_EQ(StageMessageOpen, 0);
}

TEST_F(StageMessagesTest, AGroupNeverReadsPastItsSeventhLine)
{
    StartQuestStage(0, 0);
    StartStageMessage(38);
    StartStageMessage(-1);
    EXPECT_EQ(StageMessageOpen, 0);
    StartStageMessage(35);   // six lines
    StageMessageLine = 6;
    UpdateStageMessages();
    EXPECT_EQ(StageMessageOpen, 0);   // the seventh slot is empty
    StageMessageShown[35] = 0;
    StartStageMessage(35);
    StageMessageLine = 7;
    UpdateStageMessages();
    EXPECT_EQ(StageMessageOpen, 0);
    EXPECT_EQ(StageMessageShown[35], 1);
}

TEST_F(StageMessagesTest, TheRivalsLastWordsWinTheStage)
{
    StartQuestStage(8, 5);
    StageMessageShown[36] = 1;
    PlayTicksPerSecond = 50;
    StartStageMessage(37);
    RunOneFrame();
    EXPECT_EQ(StageEndState, CLEAR_PLAYING);
    PageToTheEnd();
    EXPECT_EQ(StageMessageShown[37], 1);
    EXPECT_EQ(StageEndState, CLEAR_CELEBRATE);
    EXPECT_EQ(ReplayPromptPending, 1);
    EXPECT_EQ(TargetTicksPerSecond, 50);
}

// Whole-width Shift-JIS characters per line of a text, lines split at "↓".
std::vector<int> CountLineCharacters(const char* text, bool* allDoubleByte)
{
    std::vector<int> lines{0};
    *allDoubleByte = true;
    const char* mark = "↓";
    for (size_t i = 0; text[i] != 0;) {
        const uint8_t lead = static_cast<uint8_t>(text[i]);
        if (!((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) || text[i + 1] == 0) {
            *allDoubleByte = false;
            return lines;
        }
        if (std::memcmp(text + i, mark, 2) == 0) lines.push_back(0);
        else lines.back()++;
        i += 2;
    }
    return lines;
}

TEST(StageMessageTexts, EveryGroupHasItsLinesAndFacesAndFitsTheWindow)
{
    const int lineCounts[STAGE_MESSAGE_GROUPS] = {3, 1, 2, 2, 1, 3, 2, 2, 3, 4, 3, 2, 3, 2, 3, 3, 4, 3, 5,
                                                  4, 2, 3, 2, 3, 2, 2, 2, 2, 3, 2, 3, 3, 2, 2, 2, 6, 3, 3};
    const std::set<int> questFaces[] = {{0}, {0, 4}, {0, 6}, {6}, {0, 4, 7}, {0}, {4}, {0, 5},
                                        {4}, {6, 7}, {10, 11}, {0, 6, 11, 12}, {6, 10, 11}, {6, 12}};
    int present = 0;
    for (int g = 0; g < STAGE_MESSAGE_GROUPS; g++) {
        SCOPED_TRACE(testing::Message() << "group " << g);
        int lines = 0;
        while (lines < STAGE_MESSAGE_LINES && StageMessages[g][lines].present == 1) lines++;
        EXPECT_EQ(lines, lineCounts[g]);
        for (int l = lines; l < STAGE_MESSAGE_LINES; l++) EXPECT_NE(StageMessages[g][l].present, 1);
        std::set<int> faces;
        for (int l = 0; l < lines; l++) {
            const StageMessage& m = StageMessages[g][l];
            faces.insert(m.face);
            bool doubleByte = false;
            const std::vector<int> widths = CountLineCharacters(m.text, &doubleByte);
            EXPECT_TRUE(doubleByte) << "line " << l;
            // Three lines of 16 pixels from y 320, up to 24 characters from x 220:
            // inside the window from (196, 304) to (628, 432).
            EXPECT_LE(widths.size(), 3u) << "line " << l;
            for (int w : widths) {
                EXPECT_GE(w, 1) << "line " << l;
                EXPECT_LE(w, 24) << "line " << l;
            }
        }
        present += lines;
        EXPECT_EQ(faces, g < 24 ? std::set<int>{9} : questFaces[g - 24]);
    }
    EXPECT_EQ(present, 102);
    EXPECT_STREQ(StageMessages[0][0].text, "さあーて、それじゃあ冒険に必要なコトを実践形式で↓覚えましょ♪");
    EXPECT_STREQ(StageMessages[37][0].text, "なんでっ！？どうして私の方が負けるのよ！？");
}

// Playback of a quest stage finds its messages by the stage's name, which must
// be one of the built-in quest stage codes exactly.
TEST_F(StageMessagesTest, PlaybackFindsTheQuestStageByItsName)
{
    struct Case {
        const char* name;
        uint8_t questFlow;
        int group;   // -1: none opens
    };
    const Case cases[] = {{"Q1_1", 1, 0},  {"Q4_6", 1, 31}, {"Q9_6", 1, 36}, {"Q1_1", 0, -1},
                          {"Q1_5", 1, -1}, {"Q1_1x", 1, -1}, {"q1_1", 1, -1}, {"", 1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartQuestStage(5, 5);   // a stage without messages
        GameType = GAME_REPLAY;
        QuestFlowActive = c.questFlow;
        std::memset(CurrentStageHeader.name, 0, sizeof CurrentStageHeader.name);
        std::memcpy(CurrentStageHeader.name, c.name, std::strlen(c.name));
        UpdateStageMessages();
        EXPECT_EQ(StageMessageOpen, c.group >= 0 ? 1 : 0);
        if (c.group >= 0) EXPECT_EQ(StageMessageGroup, c.group);
    }
    // A name filling its field without an end is read only within the field.
    std::memset(CurrentStageHeader.name, 'Q', sizeof CurrentStageHeader.name);
    ResetStageMessages();
    UpdateStageMessages();
    EXPECT_EQ(StageMessageOpen, 0);
}

// The first tutorial stage recorded with real keys: its opening messages paged,
// a walk to the rectangle that allows block magic and hands out Sight, its
// messages paged, then block casts. Saved and loaded as a replay file, it
// plays back to the same state on every tick at 1 and 32 sub-steps per frame.
TEST_F(StageMessagesTest, ARecordedStageWithMessagesPlaysBackTickForTick)
{
    for (EquipmentSet& e : PlayerEquipment) std::memset(e.skills, 255, 4);
    StartQuestStage(0, 0, HIGH_FLOOR_MAP);
    RecordStageStartValues();
    const int ticks = 420;
    std::vector<uint64_t> live;
    int messageTicks = 0;
    for (int frame = 0; frame < 2000 && ReplayTick < ticks; frame++) {
        const bool open = StageMessageOpen;
        SetInjectedKey(KEY_P1_DECIDE, open ? frame % 2 == 0 : frame > 0 && frame % 24 == 0);
        SetInjectedKey(KEY_P1_RIGHT, !open && Players[0].x < 540);
        const int tick = ReplayTick;
        SubStepIndex = 0;
        RunPlaySubStep();
        if (ReplayTick != tick) live.push_back(HashPlayState());
        if (open) messageTicks++;
        StepTextReveal();   // the frame's end
    }
    ClearInjectedInput();
    ASSERT_EQ(static_cast<int>(live.size()), ticks);
    ASSERT_EQ(StageMessageShown[0], 1);
    ASSERT_EQ(StageMessageShown[2], 1) << Players[0].x << " " << Players[0].y;
    ASSERT_EQ(StageMessageOpen, 0);
    EXPECT_GT(messageTicks, 10);
    EXPECT_EQ(PlayerEquipment[0].skills[3], SKILL_SIGHT);
    EXPECT_EQ(NoBlockRule, 0);
    // The stage's end gives back the equipment it started with.
    const EquipmentSet given = PlayerEquipment[0];
    RestoreEquipment();
    EXPECT_EQ(PlayerEquipment[0].skills[3], 255);
    PlayerEquipment[0] = PlayerEquipment[1] = given;

    const std::string path = TestProgramPath("stage_messages_test.qxrp");
    SaveReplayFile(path.c_str());
    // The replay starts from the equipment the stage began with.
    EXPECT_EQ(ReplayEquipment[0][1 + 3], 255);

    for (int subSteps : {1, 32}) {
        SCOPED_TRACE(testing::Message() << subSteps << " sub-steps");
        ASSERT_TRUE(LoadReplayFile(path.c_str()));
        PlaybackEquipmentBackup[0] = PlayerEquipment[0];
        PlaybackEquipmentBackup[1] = PlayerEquipment[1];
        PlaybackPlayerCountBackup = PlayerCount;
        PlaybackGameSpeedBackup = GameSpeed;
        GameType = GAME_REPLAY;
        QuestIndex = -1;   // playback does not know the run it came from
        ResetPlayersForStage();
        StartStage();
        SkipToLivePlay();
        SubStepsPerFrame = subSteps;
        TransitionState = TRANSITION_NONE;
        const std::vector<uint64_t> back = RunHashedFrames(ticks, nullptr);
        TransitionState = TRANSITION_NONE;
        SubStepsPerFrame = 1;
        ASSERT_GE(back.size(), live.size());
        for (int t = 0; t < ticks; t++) ASSERT_EQ(back[t], live[t]) << "tick " << t;
    }
    std::remove(path.c_str());
}

}  // namespace
