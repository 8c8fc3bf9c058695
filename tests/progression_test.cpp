// Play turned into progress: stage records and awards, the play clock, the
// equipment and vitals a stage borrows, sand, gold, enemy unlocks and the
// adventurer title.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "files/progress_counters.h"
#include "files/stage_file.h"
#include "files/stage_list.h"
#include "game_reset.h"
#include "play/damage.h"
#include "play/field.h"
#include "play/pickups.h"
#include "play/player.h"
#include "play/stage_flow.h"
#include "play_support.h"
#include "program_folder.h"
#include "progress/carry_over.h"
#include "progress/play_clock.h"
#include "progress/rewards.h"
#include "progress/saved_state.h"
#include "progress/stage_records.h"
#include "shell/frame_loop.h"
#include "shell/sound.h"

namespace {

// Starts each test from empty records and a one-player simple game on difficulty 0, which is
// record slot 0. The play described is a good one: 50 seconds against a target of 60, no damage,
// no magic and 0 of 0 medals. A plain RecordStageResult(n, true) therefore wins the life, magic,
// medal, time and excellent awards, and a test changes just the values it is about.
class Progression : public GameGlobalsTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, so that nothing it resets can undo the values below.
        GameGlobalsTest::SetUp();
        ResetAllStageRecords();
        ResetCurrentStageRecord();
        GameType = GAME_SIMPLE;
        PlayerCount = 1;
        Difficulty = 0;
        NightmareMode = 0;
        StageDamaged = 0;
        StageMagicUsed = 0;
        MedalsCollected = 0;
        MedalTotal = 0;
        StageSeconds = 50;
        CurrentStageHeader.targetTime = 60;
        CurrentStageHeader.excellentConditions = 0;
    }
};

// A clear that fails every award but the excellent one of a stage that asks nothing.
void MakePoorClear(int seconds)
{
    // The time award depends on this argument, so a caller has to pass more than the target of 10
    // set below, such as 200.
    StageSeconds = seconds;
    StageDamaged = 1;
    StageMagicUsed = 1;
    MedalTotal = 3;
    MedalsCollected = 1;
    CurrentStageHeader.targetTime = 10;
    // Life is demanded while StageDamaged is 1, so the excellent award fails too.
    CurrentStageHeader.excellentConditions = EXCELLENT_LIFE;
}

// A record has six slots: 0 to 2 for one player and 3 to 5 for two, with the difficulty added. Two
// players on difficulty 2 give 3 + 2 = 5. Player counts 0 and 7 are taken as one player, and
// difficulties 3 and 200 as 0, so {2, 3} gives slot 3 and {0, 200} gives slot 0, both still inside
// the six-entry arrays.
TEST_F(Progression, RecordSlotFollowsPlayersAndDifficultyAndStaysInsideTheSix)
{
    struct Case {
        uint8_t players, difficulty;
        int slot;
    };
    const Case cases[] = {{1, 0, 0}, {1, 2, 2}, {2, 0, 3}, {2, 2, 5}, {2, 3, 3}, {0, 200, 0}, {7, 1, 1}};
    for (const Case& c : cases) {
        PlayerCount = c.players;
        Difficulty = c.difficulty;
        EXPECT_EQ(CurrentRecordSlot(), c.slot) << int(c.players) << " " << int(c.difficulty);
    }
}

// An empty record holds -1 as its best times and 0 as its counts, marks and awards.
// ResetAllStageRecords empties both arrays, while ResetListedStageRecords leaves StageRecords
// alone.
TEST_F(Progression, ResetsEmptyRecordsButLeaveTheReservedByte)
{
    CurrentStageRecord.reserved = 7;
    CurrentStageRecord.playCount[2] = 4;
    StageRecords[59].lifeAward[5] = 1;
    ListedStageRecords[200].bestTime[1] = 30;
    ListedStageRecords[200].played = 1;
    ResetCurrentStageRecord();
    EXPECT_EQ(CurrentStageRecord.reserved, 7);
    EXPECT_EQ(CurrentStageRecord.playCount[2], 0);
    EXPECT_EQ(CurrentStageRecord.bestTime[2], -1);
    ResetAllStageRecords();
    EXPECT_EQ(StageRecords[59].lifeAward[5], 0);
    EXPECT_EQ(ListedStageRecords[200].bestTime[1], -1);
    EXPECT_EQ(ListedStageRecords[200].played, 0);
    // Both arrays are marked at the same index, so the next reset can be seen to clear one and
    // spare the other.
    ListedStageRecords[3].played = 1;
    StageRecords[3].played = 1;
    ResetListedStageRecords();
    EXPECT_EQ(ListedStageRecords[3].played, 0);
    EXPECT_EQ(StageRecords[3].played, 1);
}

// In a simple game the result is worked out in CurrentStageRecord and copied to the same index of
// both arrays. Two players on difficulty 1 use slot 3 + 1 = 4. The 50 seconds are within the
// target of 60, 2 of 2 medals are found and nightmare mode is on, so slot 4 gets the six awards.
TEST_F(Progression, SimpleClearSetsTimeAndAwardsInBothArrays)
{
    PlayerCount = 2;
    Difficulty = 1;   // slot 4
    MedalTotal = 2;
    MedalsCollected = 2;
    NightmareMode = 1;
    RecordStageResult(12, true);
    const StageRecord& r = StageRecords[12];
    EXPECT_EQ(r.played, 1);
    EXPECT_EQ(r.cleared[4], 1);
    EXPECT_EQ(r.playCount[4], 1);
    EXPECT_EQ(r.bestTime[4], 50);
    EXPECT_EQ(r.lifeAward[4], 1);
    EXPECT_EQ(r.magicAward[4], 1);
    EXPECT_EQ(r.medalAward[4], 1);
    EXPECT_EQ(r.timeAward[4], 1);
    EXPECT_EQ(r.excellentAward[4], 1);
    EXPECT_EQ(r.nightmareAward[4], 1);
    // The other slots keep their empty values, 0 for the clear and -1 for the time.
    EXPECT_EQ(r.cleared[0], 0);
    EXPECT_EQ(r.bestTime[0], -1);
    // The three copies have to match byte for byte.
    EXPECT_EQ(std::memcmp(&ListedStageRecords[12], &r, sizeof r), 0);
    EXPECT_EQ(std::memcmp(&CurrentStageRecord, &r, sizeof r), 0);
}

// A stored time of 0 or less means that there is no record yet, so -1, 0 and -7 are replaced by
// 80. Between times above 0 the smaller stays: 40 holds against 80, and 90 gives way to it.
TEST_F(Progression, BestTimeKeepsTheSmallerAndAZeroCountsAsNone)
{
    struct Case {
        int32_t stored, seconds, want;
    };
    const Case cases[] = {{-1, 80, 80}, {0, 80, 80}, {40, 80, 40}, {80, 80, 80}, {90, 80, 80}, {-7, 80, 80}};
    for (const Case& c : cases) {
        ResetCurrentStageRecord();
        // The old time is put in CurrentStageRecord because RecordStageResult builds on that
        // record, not on the array entry it writes to.
        CurrentStageRecord.bestTime[0] = c.stored;
        StageSeconds = c.seconds;
        RecordStageResult(0, true);
        EXPECT_EQ(StageRecords[0].bestTime[0], c.want) << c.stored;
    }
    // A clear in no time at all is stored as 0 and is beaten by any later one.
    ResetCurrentStageRecord();
    StageSeconds = 0;
    RecordStageResult(0, true);
    EXPECT_EQ(StageRecords[0].bestTime[0], 0);
    StageSeconds = 300;
    RecordStageResult(0, true);
    EXPECT_EQ(StageRecords[0].bestTime[0], 300);
}

// The first clear takes 50 seconds and wins the awards. The poor clear of 200 seconds neither
// takes them away nor replaces the time, and the loss adds a play, which makes 3.
TEST_F(Progression, AwardsOnceWonStayWonAndALossCountsOnlyAPlay)
{
    RecordStageResult(5, true);
    MakePoorClear(200);
    RecordStageResult(5, true);
    RecordStageResult(5, false);
    const StageRecord& r = StageRecords[5];
    EXPECT_EQ(r.playCount[0], 3);
    EXPECT_EQ(r.bestTime[0], 50);
    EXPECT_EQ(r.lifeAward[0], 1);
    EXPECT_EQ(r.magicAward[0], 1);
    EXPECT_EQ(r.medalAward[0], 1);
    EXPECT_EQ(r.timeAward[0], 1);
    EXPECT_EQ(r.excellentAward[0], 1);

    // A play that is not a clear marks nothing but the play.
    ResetCurrentStageRecord();
    // This relies on the reset just above. CurrentStageRecord still held the result of stage 5,
    // and without the reset its awards and time would be copied into entry 6.
    RecordStageResult(6, false);
    EXPECT_EQ(StageRecords[6].played, 1);
    EXPECT_EQ(StageRecords[6].playCount[0], 1);
    EXPECT_EQ(StageRecords[6].cleared[0], 0);
    EXPECT_EQ(StageRecords[6].lifeAward[0], 0);
    EXPECT_EQ(StageRecords[6].bestTime[0], -1);
}

// The count is stored in a field that can hold more than 65535, so the limit has to be applied by
// the code. 65534 goes up to 65535 and stays there, a stored 70000 is brought down to it, and
// INT32_MAX must not overflow when the play is added.
TEST_F(Progression, PlayCountStopsAt65535)
{
    const int32_t stored[] = {65533, 65534, 65535, 70000, INT32_MAX};
    const int32_t want[] = {65534, 65535, 65535, 65535, 65535};
    for (int i = 0; i < 5; i++) {
        CurrentStageRecord.playCount[0] = stored[i];
        RecordStageResult(1, false);
        EXPECT_EQ(StageRecords[1].playCount[0], want[i]) << stored[i];
    }
}

// The arrays have entries 0 to 255. An index outside them skips the copy into the arrays, but the
// play is still added to CurrentStageRecord.
TEST_F(Progression, EntriesOutsideTheListTouchNoArray)
{
    StageRecord before[STAGE_RECORD_COUNT];
    std::memcpy(before, StageRecords, sizeof before);
    RecordStageResult(256, true);
    RecordStageResult(-1, true);
    EXPECT_EQ(std::memcmp(before, StageRecords, sizeof before), 0);
    EXPECT_EQ(CurrentStageRecord.playCount[0], 2);
    RecordStageResult(255, true);
    // The two calls outside the list had already counted 2 plays, so this valid one writes 3.
    EXPECT_EQ(StageRecords[255].playCount[0], 3);
}

// Gives the path of a file in a scratch folder under the test program folder, without creating the
// file. mkdir makes one level at a time, so there is a call for each, and the results are ignored
// because the folders may exist from an earlier call.
std::string TempStagePath(const char* name)
{
    std::string dir = TestProgramPath("test_tmp");
    mkdir(dir.c_str(), 0755);
    dir += "/progression";
    mkdir(dir.c_str(), 0755);
    return dir + "/" + name;
}

// A custom game writes its result to ListedStageRecords and to a record file that belongs to the
// stage, and leaves StageRecords as it was.
TEST_F(Progression, CustomClearGoesToTheListAndTheRecordFile)
{
    GameType = GAME_CUSTOM;
    const std::string stage = TempStagePath("mine.qxsd");
    std::remove(TempStagePath("mine.csav").c_str());
    // The record file is found through CurrentStagePath, so this must be set before the result is
    // recorded.
    std::snprintf(CurrentStagePath, sizeof CurrentStagePath, "%s", stage.c_str());
    RecordStageResult(3, true);
    EXPECT_EQ(ListedStageRecords[3].cleared[0], 1);
    EXPECT_EQ(StageRecords[3].played, 0);   // the simple records stay as they were

    // Read back: the file holds the record just written.
    const StageRecord written = CurrentStageRecord;
    // Emptied first, so that a match below can come from the file and not from what was still in
    // memory.
    ResetCurrentStageRecord();
    ASSERT_EQ(LoadStageRecordFile(stage.c_str()), FILE_OK);
    EXPECT_EQ(std::memcmp(&CurrentStageRecord, &written, sizeof written), 0);
    EXPECT_EQ(CurrentStageRecord.bestTime[0], 50);

    // A second play adds to what the file gave.
    RecordStageResult(3, false);
    // Emptied again for the same reason. The file must now hold 2 plays, one clear and one loss,
    // with the clear still marked.
    ResetCurrentStageRecord();
    ASSERT_EQ(LoadStageRecordFile(stage.c_str()), FILE_OK);
    EXPECT_EQ(CurrentStageRecord.playCount[0], 2);
    EXPECT_EQ(CurrentStageRecord.cleared[0], 1);
}

// Each single-condition row isolates its condition. Where the award is expected, the other values
// are ones that would fail their own conditions; where it is refused, the others would pass. The
// time limit includes the target itself: 60 seconds pass and 61 do not. The two 0x1f rows have the
// five low bits set and differ by that one second.
TEST_F(Progression, ExcellentPassesUnlessADemandedConditionFails)
{
    struct Case {
        uint8_t conditions;
        uint8_t damaged, magicUsed, medals, nightmare;
        int seconds;
        bool want;
    };
    // MedalTotal 2, target time 60.
    const Case cases[] = {
        {0, 1, 1, 0, 0, 999, true},   // no conditions: every clear
        {EXCELLENT_LIFE, 0, 1, 0, 0, 999, true},
        {EXCELLENT_LIFE, 1, 0, 2, 1, 10, false},
        {EXCELLENT_MAGIC, 0, 1, 2, 1, 10, false},
        {EXCELLENT_MEDAL, 0, 0, 1, 1, 10, false},
        {EXCELLENT_MEDAL, 1, 1, 2, 0, 999, true},
        {EXCELLENT_TIME, 0, 0, 2, 1, 61, false},
        {EXCELLENT_TIME, 1, 1, 0, 0, 60, true},
        {EXCELLENT_NIGHTMARE, 0, 0, 2, 0, 10, false},
        {EXCELLENT_NIGHTMARE, 1, 1, 0, 1, 999, true},
        {0x1f, 0, 0, 2, 1, 60, true},
        {0x1f, 0, 0, 2, 1, 61, false},
    };
    MedalTotal = 2;
    CurrentStageHeader.targetTime = 60;
    for (const Case& c : cases) {
        CurrentStageHeader.excellentConditions = c.conditions;
        StageDamaged = c.damaged;
        StageMagicUsed = c.magicUsed;
        MedalsCollected = c.medals;
        NightmareMode = c.nightmare;
        StageSeconds = c.seconds;
        EXPECT_EQ(CheckExcellentAward(), c.want) << int(c.conditions) << " " << c.seconds;
    }
}

// Six award arrays are counted over the six slots of the 256 entries in StageRecords. The byte has
// to be exactly 1, so the 2 stored in entry 11 adds nothing and the total is 3.
TEST_F(Progression, CountAwardsCountsEveryAwardByteThatIsOne)
{
    EXPECT_EQ(CountAwards(), 0);
    StageRecords[0].lifeAward[0] = 1;
    StageRecords[59].nightmareAward[5] = 1;
    StageRecords[255].timeAward[3] = 1;
    StageRecords[10].cleared[0] = 1;   // a clear is no award
    StageRecords[11].magicAward[1] = 2;  // nor a byte that is not 1
    EXPECT_EQ(CountAwards(), 3);
    for (StageRecord& r : StageRecords)
        for (int s = 0; s < 6; s++)
            r.lifeAward[s] = r.magicAward[s] = r.medalAward[s] = r.timeAward[s] = r.excellentAward[s] =
                r.nightmareAward[s] = 1;
    // 256 entries times 6 slots times 6 awards makes 9216.
    EXPECT_EQ(CountAwards(), 9216);
}

// ---- The play clock ---------------------------------------------------------------------

class PlayClockTest : public GameGlobalsTest {
protected:
    // Zeroes the clock, its frame count and the timers fed by it, and sets a rate of 40 with play
    // running. PlayClock[0] holds seconds, [1] minutes and [2] hours.
    void SetUp() override
    {
        GameGlobalsTest::SetUp();
        std::memset(PlayClock, 0, sizeof PlayClock);
        PlayClockFrames = 0;
        PlayTicksPerSecond = 40;
        StoryUnlockSeconds = 0;
        ShopHintSeconds = 0;
        CustomPlaySeconds = 0;
        BattlePlaySeconds = 0;
        ScreenMode = SCREEN_MAIN_MENU;
        GameType = GAME_SIMPLE;
        PlayFrozen = PLAY_RUNNING;
    }
};

// The frame count has to pass the rate before a second is added. At a rate of 40 the first 40
// calls leave the clock at 0 and the 41st makes it 1; the count then starts over, so the next
// second takes 41 calls as well.
TEST_F(PlayClockTest, ASecondLastsOneFrameMoreThanThePlayRate)
{
    for (int32_t rate : {40, 32, 60}) {
        PlayTicksPerSecond = rate;
        PlayClock[0] = 0;
        PlayClockFrames = 0;
        for (int i = 0; i < rate; i++) TickPlayClock();
        EXPECT_EQ(PlayClock[0], 0) << rate;
        TickPlayClock();
        EXPECT_EQ(PlayClock[0], 1) << rate;
        for (int i = 0; i < rate + 1; i++) TickPlayClock();
        EXPECT_EQ(PlayClock[0], 2) << rate;
    }
}

// The clock holds 254:59:59 at first, and one second more gives 255:00:00. From there the hours
// stay at 255 instead of wrapping to 0, while the lower two places go on.
TEST_F(PlayClockTest, HoursStopAt255WhileMinutesAndSecondsRunOn)
{
    PlayClock[0] = 59;
    PlayClock[1] = 59;
    PlayClock[2] = 254;
    AdvancePlayClock(1);
    EXPECT_EQ(PlayClock[0], 0);
    EXPECT_EQ(PlayClock[1], 0);
    EXPECT_EQ(PlayClock[2], 255);
    // 3599 seconds are 59 minutes and 59 seconds, the last time before another hour would be
    // added.
    AdvancePlayClock(3599);
    EXPECT_EQ(PlayClock[0], 59);
    EXPECT_EQ(PlayClock[1], 59);
    EXPECT_EQ(PlayClock[2], 255);
    // Two seconds cross the hour: 59:59 becomes 00:01 with the hours unchanged.
    AdvancePlayClock(2);
    EXPECT_EQ(PlayClock[0], 1);
    EXPECT_EQ(PlayClock[1], 0);
    EXPECT_EQ(PlayClock[2], 255);
    // Zero and negative amounts leave the clock as it is, so the seconds still read 1.
    AdvancePlayClock(0);
    AdvancePlayClock(-5);
    EXPECT_EQ(PlayClock[0], 1);
}

// The same seconds feed both timers. After 299 + 1 the story timer is at its limit of 300 and
// stays there, while the shop timer goes on to 300 + 1499 = 1799. One more second reaches 1800,
// which turns it back to 0.
TEST_F(PlayClockTest, StoryTimerStopsAt300AndShopTimerWrapsAt1800)
{
    AdvancePlayClock(299);
    EXPECT_EQ(StoryUnlockSeconds, 299);
    AdvancePlayClock(1);
    EXPECT_EQ(StoryUnlockSeconds, 300);
    AdvancePlayClock(1499);
    EXPECT_EQ(StoryUnlockSeconds, 300);
    EXPECT_EQ(ShopHintSeconds, 1799);
    AdvancePlayClock(1);
    EXPECT_EQ(ShopHintSeconds, 0);
    AdvancePlayClock(5);
    EXPECT_EQ(ShopHintSeconds, 5);
    ShopHintSeconds = 5000;   // from outside: restarts at the next second
    AdvancePlayClock(1);
    EXPECT_EQ(ShopHintSeconds, 0);
}

// At the rate of 40 set by the fixture, 41 ticks are one second. That second goes to the custom or
// the battle counter if the play screen is up, play is running and the game is of that type; the
// intro, the stage select screen and a simple game add to neither.
TEST_F(PlayClockTest, PrizeSecondsCountOnlyInUnfrozenPlayOfTheirMode)
{
    struct Case {
        int32_t screen, gameType, frozen;
        int32_t wantCustom, wantBattle;
    };
    const Case cases[] = {
        {SCREEN_PLAY, GAME_CUSTOM, PLAY_RUNNING, 1, 0},
        {SCREEN_PLAY, GAME_BATTLE, PLAY_RUNNING, 0, 1},
        {SCREEN_PLAY, GAME_CUSTOM, PLAY_INTRO, 0, 0},
        {SCREEN_STAGE_SELECT, GAME_CUSTOM, PLAY_RUNNING, 0, 0},
        {SCREEN_PLAY, GAME_SIMPLE, PLAY_RUNNING, 0, 0},
    };
    for (const Case& c : cases) {
        CustomPlaySeconds = 0;
        BattlePlaySeconds = 0;
        PlayClock[0] = 0;
        PlayClockFrames = 0;
        ScreenMode = c.screen;
        GameType = c.gameType;
        PlayFrozen = c.frozen;
        for (int i = 0; i < 41; i++) TickPlayClock();
        EXPECT_EQ(PlayClock[0], 1);   // the clock itself runs everywhere
        EXPECT_EQ(CustomPlaySeconds, c.wantCustom) << c.screen << " " << c.gameType;
        EXPECT_EQ(BattlePlaySeconds, c.wantBattle) << c.screen << " " << c.gameType;
    }
    ScreenMode = SCREEN_PLAY;
    GameType = GAME_CUSTOM;
    PlayFrozen = PLAY_RUNNING;
    CustomPlaySeconds = 65534;
    // Three seconds on top of 65534 would make 65537, so the counter must stop at 65535.
    for (int i = 0; i < 41 * 3; i++) TickPlayClock();
    EXPECT_EQ(CustomPlaySeconds, 65535);
}

// Goes through RunFrame instead of calling TickPlayClock, which shows that a frame ticks the clock
// once.
TEST_F(PlayClockTest, TheFrameTailRunsTheClockOnEveryScreen)
{
    // Start-up comes before the frame count and rate are set, so it cannot change the values the
    // 41 frames depend on.
    EnsurePlayKit();
    const uint8_t before = PlayClock[0];
    PlayClockFrames = 0;
    PlayTicksPerSecond = 40;
    for (int i = 0; i < 41; i++) RunFrame();
    EXPECT_EQ(PlayClock[0], static_cast<uint8_t>(before + 1));
}

// ---- Equipment and vitals carried over ----------------------------------------------------

class CarryOver : public GameGlobalsTest {};

// Makes a backup, spoils the live values of both players and restores them. The equipment and the
// vitals have separate backups, each with its own pair of calls.
TEST_F(CarryOver, EquipmentAndVitalsComeBackAsTheyWere)
{
    PlayerEquipment[0] = {3, {1, 2, 255, 19}, 4, 1};
    PlayerEquipment[1] = {255, {5, 255, 255, 255}, 255, 2};
    BackupEquipment();
    // A separate copy to compare with, taken before the live sets are changed.
    const EquipmentSet kept[2] = {PlayerEquipment[0], PlayerEquipment[1]};
    PlayerEquipment[0].skills[0] = 9;
    PlayerEquipment[1].character = 0;
    RestoreEquipment();
    EXPECT_EQ(std::memcmp(PlayerEquipment, kept, sizeof kept), 0);

    // Negative lives and magic are used on purpose: a backup that held them as unsigned bytes
    // would turn -1 into 255.
    Players[0].lives = -1;
    Players[0].magic = 12;
    Players[0].resurrectionLeft = 1;
    PlayerHp[0] = 77;
    Players[1].lives = 2;
    Players[1].magic = -3;
    Players[1].resurrectionLeft = 0;
    PlayerHp[1] = 5;
    BackupPlayerVitals();
    EXPECT_EQ(PlayerVitalsBackup[0].lives, -1);   // signed bytes stay signed
    EXPECT_EQ(PlayerVitalsBackup[1].magic, -3);
    Players[0].lives = 3;
    Players[0].magic = 0;
    Players[0].resurrectionLeft = 0;
    PlayerHp[0] = 100;
    Players[1].lives = 0;
    PlayerHp[1] = 0;
    RestorePlayerVitals();
    EXPECT_EQ(Players[0].lives, -1);
    EXPECT_EQ(Players[0].magic, 12);
    EXPECT_EQ(Players[0].resurrectionLeft, 1);
    EXPECT_EQ(PlayerHp[0], 77);
    EXPECT_EQ(Players[1].lives, 2);
    EXPECT_EQ(Players[1].magic, -3);
    EXPECT_EQ(PlayerHp[1], 5);
}

// Builds the text of a stage 20 columns wide and 14 rows high, closed in by # on its four sides.
// The header is placed after "set 2", so a header with its own set line comes later and takes the
// place of that value.
std::string ForcedSkillMap(const std::string& header)
{
    std::string map = "name Forced\nset 2\n" + header + "\nmap\n";
    map += "####################\n";
    for (int r = 1; r < 12; ++r) map += "#..................#\n";
    map += "#.1.....2.........D#\n";
    map += "####################\n";
    return map;
}

// In a forced line, a skill number replaces the player's own skill, 254 keeps it and 255 empties
// the slot. A number that names no skill, here 100, also leaves the slot empty. The own equipment
// waits in PlayerEquipmentBackup while the stage is played.
TEST_F(CarryOver, ForcedSkillsHoldDuringPlayAndTheOwnComeBackAtTheEnd)
{
    EnsurePlayKit();   // start-up gives the new-game equipment
    PlayerEquipment[0] = {255, {1, 2, 3, 19}, 255, 0};
    PlayerEquipment[1] = {255, {4, 5, 6, 7}, 255, 1};
    const EquipmentSet own[2] = {PlayerEquipment[0], PlayerEquipment[1]};
    // Slot 1 forced to skill 11, slot 2 kept, slot 3 emptied, slot 4 a byte naming no skill.
    StartMapStage(ForcedSkillMap("forced 11 254 255 100"), 2);
    SkipToLivePlay();
    PlayTicks(5);
    for (int p = 0; p < 2; p++) {
        EXPECT_EQ(PlayerEquipment[p].skills[0], 11);
        EXPECT_EQ(PlayerEquipment[p].skills[1], own[p].skills[1]);
        EXPECT_EQ(PlayerEquipment[p].skills[2], 255);
        EXPECT_EQ(PlayerEquipment[p].skills[3], 255);
    }
    // The backup must hold the sets from before the skills were forced, or the restore at the end
    // would hand back the forced ones.
    EXPECT_EQ(std::memcmp(PlayerEquipmentBackup, own, sizeof own), 0);
    EXPECT_EQ(BackgroundSetsSeen[2], 1);

    // A retry restarts the stage from the own equipment, not from the forced one.
    RestoreEquipment();
    // The restore above has to come before the new start. Otherwise the forced skills could be
    // backed up as the player's own and the real ones would be lost.
    ResetPlayersForStage();
    StartStage();
    EXPECT_EQ(std::memcmp(PlayerEquipmentBackup, own, sizeof own), 0);
    RestoreEquipment();
    EXPECT_EQ(std::memcmp(PlayerEquipment, own, sizeof own), 0);
}

// The own skills must return by the clear and by the game over of several game types, since each
// end that left the forced ones in place would let them leak into the next stage.
TEST_F(CarryOver, EveryEndOfAStageGivesTheOwnSkillsBack)
{
    struct Case {
        const char* name;
        int gameType;
        bool cleared;
    };
    const Case cases[] = {
        {"simple clear", GAME_SIMPLE, true},   {"simple game over", GAME_SIMPLE, false},
        {"custom game over", GAME_CUSTOM, false}, {"survival game over", GAME_SURVIVAL, false},
        {"quest game over", GAME_QUEST, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnsurePlayKit();
        PlayerEquipment[0] = {255, {1, 2, 3, 19}, 255, 0};
        const EquipmentSet own = PlayerEquipment[0];
        StartMapStage(ForcedSkillMap("forced 11 11 11 11"), 1, c.gameType);
        SkipToLivePlay();
        // Makes sure the forced skill is in place first; without this the comparison at the end
        // would also pass if nothing had been forced.
        ASSERT_EQ(PlayerEquipment[0].skills[2], 11);
        StageEnded = 1;
        if (c.cleared) {
            StageEndState = CLEAR_CELEBRATE;
            // The counter is set to the end of the celebration, so one call of RunStageClear is
            // enough to get past it.
            StageEndCounter = CLEAR_CELEBRATE_TICKS;
            RunStageClear();
        } else {
            HandleGameOver();
        }
        EXPECT_EQ(std::memcmp(&PlayerEquipment[0], &own, sizeof own), 0);
        // Clears what this case left behind, such as StageEnded, before the next one starts.
        ResetGameGlobals();
    }
}

// The map's own "set 2" is followed by "set 9". The later line counts, and as 9 names no set, set
// 0 is marked as seen and set 2 is not.
TEST_F(CarryOver, AnOutOfRangeBackgroundSetIsSeenAsSetZero)
{
    EnsurePlayKit();
    std::memset(BackgroundSetsSeen, 0, sizeof BackgroundSetsSeen);
    StartMapStage(ForcedSkillMap("set 9"));
    EXPECT_EQ(BackgroundSetsSeen[0], 1);
    EXPECT_EQ(BackgroundSetsSeen[1] + BackgroundSetsSeen[2] + BackgroundSetsSeen[3], 0);
}

// ---- Rewards -----------------------------------------------------------------------------

class Rewards : public GameGlobalsTest {};

// 30 sand make one hourglass and the rest is kept, so 95 sand give 3 hourglasses and 5 left over.
// At the cap of 255 the sand is still used up and the sound still asked for. A count above the
// cap, such as 300, is lowered even when there is no sand to convert, but without a sound.
TEST_F(Rewards, SandTurnsIntoHourglassesUpToTheCap)
{
    struct Case {
        int32_t sand, hourglasses;
        int32_t wantSand, wantHourglasses;
        bool sound;
    };
    const Case cases[] = {
        {29, 2, 29, 2, false}, {30, 2, 0, 3, true},     {60, 2, 0, 4, true},
        {95, 0, 5, 3, true},   {60, 255, 0, 255, true}, {30, 254, 0, 255, true},
        {0, 300, 0, 255, false},
    };
    for (const Case& c : cases) {
        for (bool withSound : {false, true}) {
            Sand = c.sand;
            Hourglasses = c.hourglasses;
            SoundRequests[SOUND_SE_PRIZE].pending = 0;
            ConvertSandToHourglasses(withSound);
            EXPECT_EQ(Sand, c.wantSand) << c.sand;
            EXPECT_EQ(Hourglasses, c.wantHourglasses) << c.sand << " " << c.hourglasses;
            EXPECT_EQ(SoundRequests[SOUND_SE_PRIZE].pending, withSound && c.sound ? 1 : 0);
        }
    }
    // This would give 71582788 hourglasses, far above the cap, and must leave 7 sand.
    Sand = INT32_MAX;
    Hourglasses = 0;
    ConvertSandToHourglasses(false);
    EXPECT_EQ(Sand, INT32_MAX % 30);
    EXPECT_EQ(Hourglasses, 255);
}

// The cap is 9999999: 9999990 + 9 just reaches it and + 100 stops at it. The sum has to be made in
// 64 bits, because INT32_MAX + 1 and an amount of 5000000000 do not fit in 32.
TEST_F(Rewards, GoldStopsAtItsCap)
{
    struct Case {
        int32_t gold;
        int64_t amount;
        int32_t want;
    };
    const Case cases[] = {{9999990, 100, 9999999}, {9999990, 9, 9999999}, {9999990, 8, 9999998},
                          {500, 0, 500},           {INT32_MAX, 1, 9999999}, {0, INT64_C(5000000000), 9999999}};
    for (const Case& c : cases) {
        Gold = c.gold;
        AddGold(c.amount);
        EXPECT_EQ(Gold, c.want) << c.gold << " + " << c.amount;
    }
}

// Enemy kinds are grouped in runs, and meeting one kind unlocks its whole run: kind 9 unlocks 8 to
// 11, while 40, 49 and 53 stand alone. Kind 54 and negative kinds unlock nothing.
TEST_F(Rewards, MeetingAnEnemyUnlocksItsFamily)
{
    struct Case {
        int32_t kind;
        int first, last;   // -1: nothing
    };
    const Case cases[] = {{0, 0, 7},    {9, 8, 11},   {39, 32, 39}, {40, 40, 40}, {41, 41, 44}, {48, 45, 48},
                          {49, 49, 49}, {53, 53, 53}, {54, -1, -1}, {-1, -1, -1}, {INT32_MIN, -1, -1}};
    for (const Case& c : cases) {
        std::memset(EnemyUnlocks, 0, sizeof EnemyUnlocks);
        UnlockEnemyKind(c.kind);
        for (int k = 0; k < ENEMY_KIND_UNLOCKS; k++)
            EXPECT_EQ(EnemyUnlocks[k], k >= c.first && k <= c.last ? 1 : 0) << c.kind << " kind " << k;
    }
}

// The map holds an enemy of kind 13, whose run is 12 to 15. Both ends of the run are checked, and
// 16 must stay locked because it lies past it.
TEST_F(Rewards, SpawnedEnemiesUnlockOutsideTestPlayCustomStagesAndBattles)
{
    struct Case {
        int gameType;
        uint8_t want;
    };
    const Case cases[] = {{GAME_SIMPLE, 1}, {GAME_QUEST, 1}, {GAME_CUSTOM, 0}, {GAME_EDITOR_TEST, 0}, {GAME_BATTLE, 0}};
    for (const Case& c : cases) {
        EnsurePlayKit();
        std::memset(EnemyUnlocks, 0, sizeof EnemyUnlocks);
        StartMapStage(ForcedSkillMap("enemy 5 5 13 0"), 1, c.gameType);
        EXPECT_EQ(EnemyUnlocks[12], c.want) << c.gameType;
        EXPECT_EQ(EnemyUnlocks[15], c.want) << c.gameType;
        EXPECT_EQ(EnemyUnlocks[16], 0);
    }
}

// The nine one-player ranks are added up and the sum picks the title, where 0 is the highest: 49
// still gives 0 and 48 gives 1, while 9 gives 8 and 8 gives 9. A rank above 7 is counted as 7, so
// 255 and 200 together add 14.
TEST_F(Rewards, AdventurerRankFromTheNineOnePlayerBestRanks)
{
    struct Case {
        uint8_t ranks[QUEST_COUNT];
        int32_t want;
    };
    const Case cases[] = {
        {{7, 7, 7, 7, 7, 7, 7, 7, 7}, 0},          // 63
        {{0, 0, 0, 0, 0, 0, 0, 0, 0}, 9},          // nine E
        {{7, 7, 7, 7, 7, 7, 7, 0, 0}, 0},          // 49
        {{7, 7, 7, 7, 7, 7, 6, 0, 0}, 1},          // 48
        {{1, 1, 1, 1, 1, 1, 1, 1, 1}, 8},          // 9
        {{1, 1, 1, 1, 1, 1, 1, 1, 0}, 9},          // 8
        {{2, 2, 2, 2, 2, 2, 2, 0, 0}, 7},          // 14
        {{255, 200, 0, 0, 0, 0, 0, 0, 0}, 7},      // damaged ranks count as SSS: 14
    };
    for (const Case& c : cases) {
        for (int q = 0; q < QUEST_COUNT; q++) {
            QuestClearRecords[0][q].bestRank = c.ranks[q];
            QuestClearRecords[1][q].bestRank = 7;   // two-player records do not count
        }
        ComputeAdventurerRank();
        EXPECT_EQ(AdventurerRank, c.want);
    }
    ResetAllStageRecords();
    StageRecords[4].medalAward[1] = 1;
    StageRecords[8].excellentAward[0] = 1;
    // The same call also fills AwardCount from the stage records, so the records are emptied first
    // and the two awards set above are the whole count.
    ComputeAdventurerRank();
    EXPECT_EQ(AwardCount, 2);
}

}  // namespace
