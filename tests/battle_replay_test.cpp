// Battle rounds recorded from whole frames with both players' keys, saved as
// replay files and watched back as the museum starts them, at 1 and 32
// sub-steps per frame with another seed, the same state on every tick: a life
// round won by a knock-out, a medal round cut short and an escape round won by
// the key. The battle settings the file carries come back from it and decide
// the playback; the end of playback puts the options back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "enemies/enemy_pool.h"
#include "front_support.h"
#include "frontend/battle_screens.h"
#include "modes/battle.h"
#include "play/damage.h"
#include "play/pickups.h"
#include "play/run_state.h"
#include "replay_file_support.h"

namespace {

// The default keys of both players' play controls.
struct PlayerKeys {
    int jump, down, left, right, block, skill, seal;
};
constexpr PlayerKeys KEYS[2] = {{200, 208, 203, 205, 44, 45, 46}, {23, 37, 36, 38, 16, 17, 18}};

struct Held {
    bool jump = false, down = false, left = false, right = false, block = false, skill = false, seal = false;
};

void HoldKeys(int player, const Held& h)
{
    const PlayerKeys& k = KEYS[player];
    SetInjectedKey(k.jump, h.jump);
    SetInjectedKey(k.down, h.down);
    SetInjectedKey(k.left, h.left);
    SetInjectedKey(k.right, h.right);
    SetInjectedKey(k.block, h.block);
    SetInjectedKey(k.skill, h.skill);
    SetInjectedKey(k.seal, h.seal);
}

// Walks up to the other player, turns to face it and swings the seal every
// other frame.
Held ChaseAndStrike(int p, int frame)
{
    const int dx = Players[1 - p].x - Players[p].x;
    const bool toRight = dx > 0;
    Held h;
    if (std::abs(dx) > 20 || (Players[p].facing == 0) != toRight) (toRight ? h.right : h.left) = true;
    else h.seal = frame % 2 == 0;
    return h;
}

// Walks to the column's middle, jumping now and then.
Held WalkTo(int p, int column, int frame)
{
    const int dx = column * 32 + 16 - Players[p].x;
    Held h;
    if (std::abs(dx) > 4) (dx > 0 ? h.right : h.left) = true;
    h.jump = frame % 48 < 12;
    return h;
}

// The wander script's bytes as keys.
Held Wander(const std::vector<uint8_t>& script, int frame)
{
    const uint8_t b = script[frame % script.size()];
    Held h;
    h.jump = (b & INPUT_JUMP) != 0;
    h.left = (b & INPUT_LEFT) != 0;
    h.right = (b & INPUT_RIGHT) != 0;
    h.block = (b & INPUT_BLOCK) != 0 && frame % 2 == 0;
    return h;
}

// An escape hall: the key beside player 1 and an orb where it stands (its
// magic held at 99 only while magic is infinite), hearts and medals about, and
// walkers shut in a pocket under the roof, placed from level 0, 1, 2 and 200
// (a signed -56, below every level).
const char* const ESCAPE_MAP =
    "name escape hall\n"
    "set 1\n"
    "map\n"
    "####################\n"
    "#.....#............#\n"
    "#######............#\n"
    "#..................#\n"
    "#..................#\n"
    "#..................#\n"
    "#...####....####...#\n"
    "#..................#\n"
    "#..................#\n"
    "#..................#\n"
    "#..................#\n"
    "#..1.......2.......#\n"
    "####################\n"
    "####################\n"
    "item 2 11 0\n"
    "item 3 11 2\n"
    "item 8 11 1\n"
    "item 14 11 5\n"
    "item 5 5 4\n"
    "item 14 5 8\n"
    "enemy 1 1 8 1 0\n"
    "enemy 2 1 8 1 1\n"
    "enemy 3 1 8 1 2\n"
    "enemy 4 1 8 1 200\n";

// The battle options of a round, as the replay file carries them.
struct BattleOptions {
    uint8_t rule;
    int32_t lifePercent;
    uint8_t infiniteMagic, enemyLevel, spikeDamage, hearts;
};

void SetBattleOptions(const BattleOptions& o)
{
    BattleRule = o.rule;
    BattleLifePercent = o.lifePercent;
    InfiniteMagic = o.infiniteMagic;
    BattleEnemyLevel = o.enemyLevel;
    BattleSpikeDamage = o.spikeDamage;
    BattleHeartsOn = o.hearts;
}

// Where the battle fields lie in a tagged replay file.
constexpr size_t STAGE_CHOICE_AT = 3377, RULE_AT = 3381, LIFE_PERCENT_AT = 3382, INFINITE_MAGIC_AT = 3386,
                 ENEMY_LEVEL_AT = 3387, SPIKE_DAMAGE_AT = 3388, HEARTS_AT = 3389, BATTLE_ACTIVE_AT = 3215;

std::vector<char> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<char>& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int32_t ReadI32(const std::vector<char>& bytes, size_t at)
{
    int32_t v;
    std::memcpy(&v, bytes.data() + at, sizeof v);
    return v;
}

class BattleReplay : public GameGlobalsTest {
protected:
    void SetUp() override
    {
        GameGlobalsTest::SetUp();
        EnsurePlayKit();
        ResetMenuInput();
        PlayerCount = 2;
    }

    void TearDown() override
    {
        ClearInjectedInput();
        // The knock-out saves its automatic replay in the program folder (a UTF-8 name on disk).
        for (const std::string& p : {path, path + ".changed", TestProgramPath("QX_SaveData.sav"),
                                     TestProgramPath(reinterpret_cast<const char*>(u8"リプレイ自動保存.qxrp"))})
            std::remove(p.c_str());
        TransitionState = TRANSITION_NONE;
        SubStepsPerFrame = 1;
        ResetGameGlobals();
    }

    // A round started from the battle settings screen as the players start it:
    // the start row decided, the round's wipe skipped.
    void StartRoundFromSettings(int32_t choice)
    {
        GameType = GAME_BATTLE;
        ListBattleStages();
        ASSERT_GT(BattleStageCount, 0);
        BattleStageChoice = choice;
        BattleRandomStage = choice == BattleStageCount ? 1 : 0;
        BattleSettingsRow = BATTLE_ROW_START;
        ScreenMode = SCREEN_BATTLE_SETTINGS;
        TapKey(KEY_P1_DECIDE);
        ASSERT_EQ(TransitionTargetScreen, SCREEN_PLAY);
        ASSERT_EQ(GameType, GAME_BATTLE);
        ASSERT_EQ(BattleActive, 1);
        TransitionState = TRANSITION_NONE;
        ScreenMode = SCREEN_PLAY;
    }

    // A round on a map of our own, as a rematch starts it (the round's flag
    // already up when the stage is built).
    void StartRoundOnMap(const std::string& map)
    {
        BattleActive = 1;
        StartMapStage(map, 2, GAME_BATTLE);
        InitBattleRound();
    }

    // Whole frames with both players' keys until `stop` holds; the hash of
    // every logged tick.
    std::vector<uint64_t> RecordFrames(int frames, const std::function<void(int)>& keys,
                                       const std::function<bool()>& stop)
    {
        std::vector<uint64_t> live;
        for (int frame = 0; frame < frames && !stop(); frame++) {
            keys(frame);
            const int tick = ReplayTick;
            RunOneFrame();
            if (ReplayTick != tick) live.push_back(HashPlayState());
        }
        ClearInjectedInput();
        return live;
    }

    // The escape round: player 1 takes the key at once and carries it until
    // its countdown runs out, calling one lightning column (paid for unless
    // magic is infinite) on the way, while player 2 wanders; a few ticks past
    // the win.
    std::vector<uint64_t> RecordEscapeRound()
    {
        SeedRandom(23);
        SetBattleOptions({BATTLE_RULE_ESCAPE, 50, 1, 1, 37, 0});
        BattleStageChoice = 2;
        StartRoundOnMap(ESCAPE_MAP);
        const std::vector<uint8_t> wander = MakeWanderScript(400, 5);
        int afterWin = 0, withKey = 0;
        std::vector<uint64_t> live = RecordFrames(
            2400,
            [&](int frame) {
                Held one;
                one.left = !Players[0].hasKey && !BattleRoundOver;
                if (Players[0].hasKey) one.skill = ++withKey == 100;
                HoldKeys(0, one);
                HoldKeys(1, Wander(wander, frame));
            },
            [&] { return BattleRoundOver && ++afterWin > 40; });
        return live;
    }

    // Plays the file back as the museum starts it, at 1 sub-step, and says
    // whether some tick differs from the recording.
    bool PlaybackDiffers(const std::string& file, const std::vector<uint64_t>& live)
    {
        SeedRandom(5);
        BeginReplayPlayback();
        if (!LoadReplayFile(file.c_str())) {
            ADD_FAILURE() << file;
            return false;
        }
        StartLoadedReplay();
        TransitionState = TRANSITION_NONE;
        const std::vector<uint64_t> back = RunHashedFrames(static_cast<int>(live.size()), nullptr);
        TransitionState = TRANSITION_NONE;
        for (size_t t = 0; t < back.size() && t < live.size(); t++)
            if (back[t] != live[t]) return true;
        return back.size() < live.size();
    }

    std::string path;
};

TEST_F(BattleReplay, ALifeRoundWonByAKnockOutPlaysBackTickForTick)
{
    path = TestProgramPath("battle_life.qxrp");
    SeedRandom(4);
    SetBattleOptions({BATTLE_RULE_LIFE, 100, 0, 0, 100, 0});   // no hearts to heal the struck player
    StartRoundFromSettings(4);                                 // the random entry
    const int32_t stage = BattleStageChoice;
    ASSERT_LT(stage, BattleStageCount);
    // The first round's stage is built under the battle's rules, as its replay builds it.
    for (const PickupSlot& s : Pickups) ASSERT_FALSE(s.active && s.kind == PICKUP_HEART);
    const std::vector<uint64_t> live = RecordFrames(
        3000,
        [&](int frame) {
            HoldKeys(0, Held{});
            HoldKeys(1, ChaseAndStrike(1, frame));
        },
        [] { return PlayFrozen == PLAY_STOPPED && BattleRoundOver; });
    ASSERT_EQ(BattleRoundOver, 1);
    ASSERT_EQ(BattleWins[1], 1);
    ASSERT_EQ(PlayerHp[0], 0);
    ASSERT_GT(live.size(), 100u);
    SaveReplayFile(path.c_str());

    // The settings screen was left on another entry; the replay's stage is the
    // one it offers afterwards, not the random entry.
    BattleStageChoice = BattleStageCount;
    BattleRandomStage = 1;
    ExpectReplayFilePlaysBack(path, live);
    EXPECT_EQ(BattleStageChoice, stage);
    EXPECT_EQ(BattleRandomStage, 0);
}

TEST_F(BattleReplay, AMedalRoundCutShortPlaysBackTickForTick)
{
    path = TestProgramPath("battle_medal.qxrp");
    SeedRandom(6);
    SetBattleOptions({BATTLE_RULE_MEDAL, 100, 1, 0, 100, 1});
    StartRoundFromSettings(1);
    const std::vector<uint64_t> live = RecordFrames(
        900,
        [&](int frame) {
            HoldKeys(0, WalkTo(0, frame < 300 ? 5 : 9, frame));
            HoldKeys(1, WalkTo(1, frame < 300 ? 14 : 9, frame + 24));
        },
        [] { return ReplayTick >= 700; });
    ASSERT_EQ(live.size(), 700u);
    ASSERT_EQ(BattleRoundOver, 0);
    ASSERT_GT(BattleMedals[0] + BattleMedals[1], 0);
    SaveReplayFile(path.c_str());

    ExpectReplayFilePlaysBack(path, live);
}

TEST_F(BattleReplay, AnEscapeRoundWonByTheKeyPlaysBackTickForTick)
{
    path = TestProgramPath("battle_escape.qxrp");
    const std::vector<uint64_t> live = RecordEscapeRound();
    ASSERT_EQ(BattleRoundOver, 1);
    ASSERT_EQ(BattleWins[0], 1);
    ASSERT_EQ(PlayerHpLimit[0], 50 * (GetMaxLife(0) + 3) * 20 / 100);
    ASSERT_EQ(EnemyCount, 3);   // levels 0, 1 and the signed 200
    ASSERT_EQ(Players[0].magic, 99 - 8);   // the lightning column was paid for
    SaveReplayFile(path.c_str());

    ExpectReplayFilePlaysBack(path, live);
}

TEST_F(BattleReplay, TheBattleFieldsComeBackFromTheFileAndDecideThePlayback)
{
    path = TestProgramPath("battle_fields.qxrp");
    const std::vector<uint64_t> live = RecordEscapeRound();
    ASSERT_EQ(BattleRoundOver, 1);
    SaveReplayFile(path.c_str());
    const std::vector<char> bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), HEARTS_AT);
    EXPECT_EQ(ReadI32(bytes, STAGE_CHOICE_AT), 2);
    EXPECT_EQ(bytes[RULE_AT], BATTLE_RULE_ESCAPE);
    EXPECT_EQ(ReadI32(bytes, LIFE_PERCENT_AT), 50);
    EXPECT_EQ(bytes[INFINITE_MAGIC_AT], 1);
    EXPECT_EQ(bytes[ENEMY_LEVEL_AT], 1);
    EXPECT_EQ(bytes[SPIKE_DAMAGE_AT], 37);
    EXPECT_EQ(bytes[HEARTS_AT], 0);

    // Read back over other options: the file's are the ones in force.
    SetBattleOptions({BATTLE_RULE_MEDAL, 80, 0, 2, 100, 1});
    BattleStageChoice = 0;
    BattleActive = 0;
    BeginReplayPlayback();
    ASSERT_TRUE(LoadReplayFile(path.c_str()));
    EXPECT_EQ(BattleActive, 1);
    EXPECT_EQ(BattleStageChoice, 2);
    EXPECT_EQ(BattleRule, BATTLE_RULE_ESCAPE);
    EXPECT_EQ(BattleLifePercent, 50);
    EXPECT_EQ(InfiniteMagic, 1);
    EXPECT_EQ(BattleEnemyLevel, 1);
    EXPECT_EQ(BattleSpikeDamage, 37);
    EXPECT_EQ(BattleHeartsOn, 0);
    StartLoadedReplay();
    EXPECT_EQ(Players[0].magic, 99);
    EXPECT_EQ(EnemyCount, 3);
    EndReplay();
    // The end of playback puts the options back to their start values.
    EXPECT_EQ(BattleActive, 0);
    EXPECT_EQ(BattleLifePercent, 100);
    EXPECT_EQ(InfiniteMagic, 0);
    EXPECT_EQ(BattleEnemyLevel, 1);
    EXPECT_EQ(BattleSpikeDamage, 100);
    EXPECT_EQ(BattleHeartsOn, 1);
    TransitionState = TRANSITION_NONE;

    EXPECT_FALSE(PlaybackDiffers(path, live));
    // Each field the rules read, changed in the file, changes the playback.
    struct Change {
        const char* field;
        size_t at;
        char value;
    };
    const Change changes[] = {
        {"BattleActive", BATTLE_ACTIVE_AT, 0},
        {"BattleRule", RULE_AT, BATTLE_RULE_LIFE},      // the key is taken away at the start
        {"BattleLifePercent", LIFE_PERCENT_AT, 100},    // the key's life limit
        {"InfiniteMagic", INFINITE_MAGIC_AT, 0},
        {"BattleEnemyLevel", ENEMY_LEVEL_AT, 0},        // the level-1 walker stays away
        {"BattleHeartsOn", HEARTS_AT, 1},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.field);
        std::vector<char> changed = bytes;
        changed[c.at] = c.value;
        WriteBytes(path + ".changed", changed);
        EXPECT_TRUE(PlaybackDiffers(path + ".changed", live));
    }
}

}  // namespace
