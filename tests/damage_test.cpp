// Damage under both rule sets, the guard and the hazard shield, invincibility,
// knock-back against walls, the partner's revival, the small life and magic
// operations, the escape key, and the way from the last heart to game over.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "enemies/direction.h"
#include "enemies/shots.h"
#include "play/damage.h"
#include "play/effects.h"
#include "play/pickups.h"
#include "play/run_state.h"
#include "harness_run.h"
#include "play_support.h"
#include "shell/screen_wipe.h"
#include "shell/sound.h"
#include "progress/saved_state.h"

namespace {

// Player 1 starts on a wall floor at column 3 beside a wall at column 1,
// player 2 at column 18; spikes lie under columns 8-17.
const char* FLOOR_MAP =
    "map\n"
    "....................\n"
    "....................\n"
    "....................\n"
    "....................\n"
    "....................\n"
    "....................\n"
    "....................\n"
    "....................\n"
    ".#..................\n"
    ".#.1......D.......2.\n"
    "########^^^^^^^^^^##\n"
    "....................\n"
    "....................\n"
    "....................\n";

// The same with player 1 starting on the spikes.
const char* SPIKE_START_MAP =
    "map\n"
    "....................\n"
    "....................\n"
    "....................\n"
    "....................\n"
    "....................\n"
    "....................\n"
    "....................\n"
    "....................\n"
    ".#..................\n"
    ".#........D....1..2.\n"
    "########^^^^^^^^^^##\n"
    "....................\n"
    "....................\n"
    "....................\n";

constexpr int WALL_EDGE_X = 2 * 32 + 8;   // the body's leftmost place beside the wall
constexpr int SPIKE_COLUMN = 15;
constexpr int SAFE_COLUMN = 18;

class DamageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGameGlobals();
        savedSpeed = GameSpeed;
        savedDifficulty = Difficulty;
        ResetRunState();
    }
    void TearDown() override
    {
        ResetRunState();
        // Ending a replay puts back the settings from before it.
        GameSpeed = savedSpeed;
        Difficulty = savedDifficulty;
    }
    uint8_t savedSpeed = 1;
    uint8_t savedDifficulty = 0;

    static void ResetRunState()
    {
        BattleActive = 0;
        BattleRoundOver = 0;
        BattleRule = BATTLE_RULE_LIFE;
        BattleLifePercent = 100;
        BattleEscapeTime = 30;
        InfiniteMagic = 0;
        QuestFlowActive = 0;
        QuestDamageTaken = 0;
        NightmareMode = 0;
        TransitionState = TRANSITION_NONE;
    }

    // A stage in live play with the players standing where they start.
    void Start(int players = 1, int combat = 0)
    {
        std::string map = FLOOR_MAP;
        if (combat) map = "combat 1\n" + map;
        StartMapStage(map, players);
        SkipToLivePlay();
        PlayIdleTicks(2);
        ASSERT_EQ(Players[0].airborne, 0);
    }

    // Puts a player standing on the floor row at a column.
    static void PlaceOnFloor(int player, int column)
    {
        Players[player].x = column * 32 + 16;
        Players[player].y = 10 * 32 - 1;
        Players[player].airborne = 0;
    }

    static void ClearSoundRequests()
    {
        for (SoundRequest& r : SoundRequests) r.pending = 0;
    }
    static bool Requested(int slot) { return SoundRequests[slot].pending == 1; }
};

TEST_F(DamageTest, ClassicHitCostsAHeartThenProtectsForThreeSeconds)
{
    Start();
    QuestFlowActive = 1;
    Players[0].activeSkill = 3;
    Players[0].guardReady = 1;
    const int before = EffectCount;
    ClearSoundRequests();
    HitPlayer(0);
    const PlayerState& p = Players[0];
    EXPECT_EQ(p.lives, 2);
    EXPECT_EQ(p.action, ACT_HURT);
    EXPECT_EQ(p.invincibleTicks, 3 * PlayTicksPerSecond);
    EXPECT_EQ(p.knockedBack, 1);
    EXPECT_EQ(p.fallSpeed, -6);
    EXPECT_EQ(p.activeSkill, PLAYER_NO_SKILL);
    EXPECT_EQ(p.guardReady, 0);
    EXPECT_EQ(StageDamaged, 1);
    EXPECT_EQ(QuestDamageTaken, 1);
    EXPECT_TRUE(Requested(SOUND_SE_DAMAGE));
    // The heart flies off the strip from beside the hearts still shown.
    ASSERT_EQ(EffectCount, before + 1);
    int hearts = 0;
    for (const EffectSlot& e : Effects)
        if (e.active && e.animation == 25 && e.type == 21 && e.x == 3 * 9 + 58 && e.y == 464) hearts++;
    EXPECT_EQ(hearts, 1);

    HitPlayer(0);   // still invincible
    EXPECT_EQ(p.lives, 2);
    Players[0].invincibleTicks = 0;
    Players[0].skillInvulnerable = 1;
    HitPlayer(0);
    EXPECT_EQ(p.lives, 2);
    EXPECT_EQ(QuestDamageTaken, 1);
}

TEST_F(DamageTest, SpikesHurtOnceEveryInvincibilitySpan)
{
    Start();
    PlaceOnFloor(0, SPIKE_COLUMN);
    std::vector<int> hitTicks;
    int lives = Players[0].lives;
    for (int t = 0; t < 600 && Players[0].lives > 0; t++) {
        PlayTick();
        if (Players[0].lives != lives) {
            hitTicks.push_back(t);
            lives = Players[0].lives;
        }
    }
    ASSERT_EQ(hitTicks.size(), 3u);
    EXPECT_EQ(hitTicks[1] - hitTicks[0], 3 * PlayTicksPerSecond);
    EXPECT_EQ(hitTicks[2] - hitTicks[1], 3 * PlayTicksPerSecond);
    for (int t = 0; t < 100 && Players[0].action != ACT_KO; t++) PlayTick();
    EXPECT_EQ(Players[0].action, ACT_KO);
}

TEST_F(DamageTest, ARunningHazardShieldKeepsSpikesHarmless)
{
    Start();
    PlaceOnFloor(0, SPIKE_COLUMN);
    Players[0].hazardGuardTicks = 3;
    for (int t = 0; t < 200; t++) PlayTick();
    EXPECT_EQ(Players[0].lives, 3);
    // Renewed to half a second at every touch, then counted down once.
    EXPECT_EQ(Players[0].hazardGuardTicks, PlayTicksPerSecond / 2);

    // Under the HP rules of a battle the touch renews it to a whole second.
    BattleActive = 1;
    HurtPlayerByHazard(0, HAZARD_BELOW);
    EXPECT_EQ(Players[0].hazardGuardTicks, PlayTicksPerSecond);
    EXPECT_EQ(PlayerHp[0], PlayerHpLimit[0]);
}

TEST_F(DamageTest, TheLastHeartFellsThePlayerAndStopsTheMusic)
{
    Start();
    PlaySoundHandle(SoundSlots[SOUND_BGM], PLAY_LOOP, 1);
    ASSERT_EQ(IsSoundPlaying(SoundSlots[SOUND_BGM]), 1);
    Players[0].lives = 1;
    ClearSoundRequests();
    HitPlayer(0);
    EXPECT_EQ(Players[0].lives, 0);
    EXPECT_EQ(Players[0].action, ACT_DYING);
    EXPECT_TRUE(Requested(SOUND_SE_DEATH));
    EXPECT_TRUE(Requested(SOUND_VO_ZERIN_DEATH));
    EXPECT_FALSE(Requested(SOUND_SE_DAMAGE));
    EXPECT_NE(IsSoundPlaying(SoundSlots[SOUND_BGM]), 1);
    EXPECT_EQ(Players[0].hasKey, 0);   // one player: no key for the fallen
}

TEST_F(DamageTest, AFallenPartnerCountsAsHoldingTheKey)
{
    Start(2);
    PlaySoundHandle(SoundSlots[SOUND_BGM], PLAY_LOOP, 1);
    ASSERT_EQ(IsSoundPlaying(SoundSlots[SOUND_BGM]), 1);
    Players[1].hasKey = 1;
    Players[0].lives = 1;
    HitPlayer(0);
    EXPECT_EQ(Players[0].hasKey, 1);
    EXPECT_EQ(FieldCells[9][10].tile, TILE_DOOR_OPEN);
    // The partner still plays on: the music too.
    EXPECT_EQ(IsSoundPlaying(SoundSlots[SOUND_BGM]), 1);
    EXPECT_FALSE(AreAllPlayersOut());
}

TEST_F(DamageTest, HpHitsReactByKind)
{
    struct Case {
        int kind;
        int action;
        int fallSpeed;
        int airborne;
        int staggered;
        int dx;   // slide, facing right
    } const cases[] = {
        {DAMAGE_LAUNCH, ACT_HURT_LAUNCH, -6, 1, 0, 0},  {DAMAGE_KNOCKBACK, ACT_HURT_BACK, -6, 1, 0, 0},
        {DAMAGE_STAGGER, ACT_HURT_STAGGER, 0, 0, 1, -3}, {DAMAGE_SLAM, ACT_HURT_SLAM, 6, 1, 0, 0},
        {DAMAGE_BLOWN, ACT_HURT_BLOWN, -6, 1, 0, 0},    {DAMAGE_NUDGE, ACT_STAND, -2, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Start(1, 1);
        const int hp = PlayerHp[0];
        const int x = Players[0].x;
        Players[0].activeSkill = 4;
        DamagePlayer(0, 25, c.kind);
        const PlayerState& p = Players[0];
        EXPECT_EQ(PlayerHp[0], hp - 25);
        EXPECT_EQ(p.action, c.action);
        EXPECT_EQ(p.fallSpeed, c.fallSpeed);
        EXPECT_EQ(p.airborne, c.airborne);
        EXPECT_EQ(p.staggered, c.staggered);
        EXPECT_EQ(p.x, x + c.dx);
        EXPECT_EQ(p.knockedBack, 1);
        EXPECT_EQ(p.activeSkill, PLAYER_NO_SKILL);
        EXPECT_EQ(p.invincibleTicks, 0);

        // A second hit during the reaction takes nothing but still ends a skill.
        Players[0].activeSkill = 4;
        DamagePlayer(0, 25, c.kind);
        EXPECT_EQ(PlayerHp[0], hp - 25);
        EXPECT_EQ(p.activeSkill, PLAYER_NO_SKILL);
        EXPECT_EQ(p.action, c.action);
    }
    // A repeated knock-back while its pose still runs lifts less.
    Start(1, 1);
    Players[0].action = ACT_HURT_BACK;
    DamagePlayer(0, 10, DAMAGE_KNOCKBACK);
    EXPECT_EQ(Players[0].fallSpeed, -3);
}

TEST_F(DamageTest, NightmareDoublesOnlyUnguardedHits)
{
    Start(1, 1);
    NightmareMode = 1;
    const int hp = PlayerHp[0];
    DamagePlayer(0, 20, DAMAGE_LAUNCH);
    EXPECT_EQ(PlayerHp[0], hp - 40);

    Start(1, 1);
    NightmareMode = 1;
    Players[0].guardReady = 1;
    DamagePlayer(0, 20, DAMAGE_LAUNCH);
    EXPECT_EQ(PlayerHp[0], hp - 20 / 8);
}

TEST_F(DamageTest, AGuardTakesAnEighthAndHoldsItsGround)
{
    Start(1, 1);
    const int hp = PlayerHp[0];
    const int x = Players[0].x;
    Players[0].guardReady = 1;
    Players[0].activeSkill = 9;
    ClearSoundRequests();
    DamagePlayer(0, 31, DAMAGE_KNOCKBACK);
    const PlayerState& p = Players[0];
    EXPECT_EQ(PlayerHp[0], hp - 3);
    EXPECT_EQ(p.action, ACT_GUARD);
    EXPECT_EQ(p.staggered, 1);
    EXPECT_EQ(p.fallSpeed, 0);
    EXPECT_EQ(p.airborne, 0);
    EXPECT_EQ(p.x, x - 3);   // facing right, it gives way to the left
    EXPECT_EQ(p.guardReady, 0);
    EXPECT_EQ(p.activeSkill, PLAYER_NO_SKILL);
    EXPECT_TRUE(Requested(SOUND_SE_PRIZE));
    EXPECT_FALSE(Requested(SOUND_SE_DAMAGE));
    // The counter shot leaves in front of the player, the player's own.
    int counters = 0;
    for (const ShotSlot& shot : Shots)
        if (shot.Active && shot.Kind == 45 && shot.Direction == DIR_RIGHT && shot.Owner == SHOT_OWNER_PLAYER &&
            shot.X == x + 8)
            counters++;
    EXPECT_EQ(counters, 1);
    EXPECT_EQ(StageDamaged, 0);
    // The guard pose still running guards the next hit as well.
    DamagePlayer(0, 16, DAMAGE_LAUNCH);
    EXPECT_EQ(PlayerHp[0], hp - 3 - 2);
    EXPECT_EQ(p.action, ACT_GUARD);
}

TEST_F(DamageTest, KnockBackStopsAtWalls)
{
    // A stagger beside a wall cannot push the body into it.
    Start(1, 1);
    Players[0].x = WALL_EDGE_X;   // the body's left edge touches the wall of column 6
    Players[0].facing = 0;
    DamagePlayer(0, 10, DAMAGE_STAGGER);
    EXPECT_EQ(Players[0].x, WALL_EDGE_X);

    // A classic hit drifts the player away from its facing until the wall.
    Start();
    Players[0].x = WALL_EDGE_X + 12;
    Players[0].facing = 0;
    HitPlayer(0);
    int lowest = Players[0].x;
    for (int t = 0; t < 60; t++) {
        PlayTick();
        lowest = std::min(lowest, Players[0].x);
    }
    EXPECT_EQ(lowest, WALL_EDGE_X);
    EXPECT_EQ(Players[0].airborne, 0);
    EXPECT_EQ(Players[0].y, 10 * 32 - 1);

    // An HP knock-back lands the player lying down.
    Start(1, 1);
    Players[0].x = WALL_EDGE_X + 12;
    Players[0].facing = 0;
    DamagePlayer(0, 10, DAMAGE_KNOCKBACK);
    for (int t = 0; t < 40 && Players[0].action == ACT_HURT_BACK; t++) PlayTick();
    EXPECT_EQ(Players[0].action, ACT_DOWN_LONG);
    EXPECT_EQ(Players[0].x, WALL_EDGE_X);
}

TEST_F(DamageTest, KnocksWithoutDamage)
{
    struct Case {
        int kind;
        int action;
        int fallSpeed;
    } const cases[] = {
        {KNOCK_BACK, ACT_HURT_BACK, -6}, {KNOCK_SLAM, ACT_HURT_SLAM, 6}, {KNOCK_STAGGER, ACT_HURT_STAGGER, 0},
        {KNOCK_HIGH, ACT_KNOCKED, -8},   {KNOCK_LOW, ACT_KNOCKED, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Start(1, 1);
        const int hp = PlayerHp[0];
        KnockBackPlayer(0, c.kind);
        EXPECT_EQ(Players[0].action, c.action);
        EXPECT_EQ(Players[0].fallSpeed, c.fallSpeed);
        EXPECT_EQ(Players[0].knockedBack, 1);
        EXPECT_EQ(PlayerHp[0], hp);
        EXPECT_EQ(Players[0].lives, 3);
        EXPECT_EQ(Players[0].invincibleTicks, 0);
    }
    Start();
    Players[0].invincibleTicks = 5;
    KnockBackPlayer(0, KNOCK_HIGH);
    EXPECT_EQ(Players[0].action, ACT_STAND);
}

TEST_F(DamageTest, TheLastHpFellsThePlayer)
{
    Start(1, 1);
    PlaySoundHandle(SoundSlots[SOUND_BGM], PLAY_LOOP, 1);
    ASSERT_EQ(IsSoundPlaying(SoundSlots[SOUND_BGM]), 1);
    DamagePlayer(0, 5000, DAMAGE_LAUNCH);
    EXPECT_EQ(PlayerHp[0], 0);
    EXPECT_EQ(Players[0].action, ACT_DYING);
    EXPECT_EQ(Players[0].knockedBack, 1);
    EXPECT_NE(IsSoundPlaying(SoundSlots[SOUND_BGM]), 1);
    // Nothing more can hurt a player without HP.
    Players[0].action = ACT_STAND;
    DamagePlayer(0, 10, DAMAGE_LAUNCH);
    EXPECT_EQ(Players[0].action, ACT_STAND);
}

TEST_F(DamageTest, BattleSpikesHurtOncePerReaction)
{
    Start(2, 1);
    BattleActive = 1;
    const int hp = PlayerHp[0];
    HurtPlayerByHazard(0, HAZARD_RIGHT);
    EXPECT_EQ(PlayerHp[0], hp - HAZARD_DAMAGE);
    EXPECT_EQ(Players[0].facing, 0);
    EXPECT_EQ(Players[0].hazardHitLatch, 1);
    EXPECT_EQ(Players[0].staggered, 0);
    HurtPlayerByHazard(0, HAZARD_LEFT);
    EXPECT_EQ(PlayerHp[0], hp - HAZARD_DAMAGE);
    EXPECT_EQ(Players[0].facing, 1);   // the spikes still turn the player
}

TEST_F(DamageTest, APartnerRevivesAKnockedOutPlayer)
{
    // Classic: the partner needs two hearts and gives one.
    Start(2);
    PlaceOnFloor(1, SAFE_COLUMN);
    Players[0].lives = 0;
    SetPlayerAction(0, ACT_KO);
    Players[1].lives = 1;
    PlayTick(INPUT_SEAL);
    EXPECT_EQ(Players[0].lives, 0);
    EXPECT_EQ(Players[0].action, ACT_KO);

    Players[1].lives = 2;
    // A block in the fallen player's feet cell is broken by the revival.
    SetCellTile(Players[0].x >> 5, Players[0].y >> 5, TILE_MAGIC_BLOCK);
    PlayTick(INPUT_SKILL);
    EXPECT_EQ(Players[0].lives, 1);
    EXPECT_EQ(Players[1].lives, 1);
    EXPECT_EQ(Players[0].action, ACT_STAND);
    EXPECT_EQ(Players[0].invincibleTicks, 3 * PlayTicksPerSecond);
    EXPECT_NE(FieldCells[Players[0].y >> 5][Players[0].x >> 5].tile, TILE_MAGIC_BLOCK);

    // HP rules: the partner needs 41 HP and gives 40.
    Start(2, 1);
    PlaceOnFloor(1, SAFE_COLUMN);
    PlayerHp[0] = 0;
    SetPlayerAction(0, ACT_KO_ALT);
    PlayerHp[1] = 40;
    PlayTick(INPUT_BLOCK);
    EXPECT_EQ(PlayerHp[0], 0);
    PlayerHp[1] = 41;
    PlayTick(INPUT_BLOCK);
    EXPECT_EQ(PlayerHp[0], REVIVE_HP);
    EXPECT_EQ(PlayerHp[1], 1);
    // Revived, the player acts on the same tick: the press casts.
    EXPECT_EQ(Players[0].action, ACT_CAST);

    // Alone nobody revives.
    Start(1);
    Players[0].lives = 0;
    SetPlayerAction(0, ACT_KO);
    Players[1].lives = 3;
    RevivePartner(0);
    EXPECT_EQ(Players[0].lives, 0);
}

TEST_F(DamageTest, LifeMagicAndHpStayWithinTheirBounds)
{
    Start();
    AddPlayerLife(0, 1);
    EXPECT_EQ(Players[0].lives, GetMaxLife(0));
    Players[0].lives = 1;
    AddPlayerLife(0, 1);
    EXPECT_EQ(Players[0].lives, 2);
    AddPlayerLife(0, 1000);
    EXPECT_EQ(Players[0].lives, GetMaxLife(0));
    Players[0].lives = 0;
    AddPlayerLife(0, 1);   // a fallen player gets nothing
    EXPECT_EQ(Players[0].lives, 0);

    Players[0].magic = static_cast<int8_t>(GetMaxMagic(0) - 1);
    AddPlayerMagic(0, 4);
    EXPECT_EQ(Players[0].magic, GetMaxMagic(0));
    BattleActive = 1;
    InfiniteMagic = 1;
    Players[0].magic = 98;
    AddPlayerMagic(0, 4);
    EXPECT_EQ(Players[0].magic, 99);
    BattleActive = 0;

    PlayerHp[0] = 10;
    AddPlayerHp(0, INT32_MAX);
    EXPECT_EQ(PlayerHp[0], PlayerHpLimit[0]);
    PlayerHp[0] = 0;
    AddPlayerHp(0, 20);
    EXPECT_EQ(PlayerHp[0], 0);

    Players[0].lives = 1;
    PlayerHp[0] = PlayerHpLimit[0];
    ClampPlayerLife(0);
    EXPECT_EQ(PlayerHp[0], 50);
}

TEST_F(DamageTest, TheEscapeKeySetsTheCarriersLimit)
{
    Start(2, 1);
    BattleActive = 1;
    BattleRule = BATTLE_RULE_ESCAPE;
    PlayerHp[0] = PlayerHpLimit[0];
    SpawnPickup(PICKUP_KEY, 5 * 32, 5 * 32, 0);
    SpawnPickup(PICKUP_HEART, 6 * 32, 5 * 32, 0);
    TakeEscapeKey(0);
    EXPECT_EQ(Players[0].hasKey, 1);
    EXPECT_EQ(CountActivePickups(), 1);   // the key is gone from the field, the heart stays
    EXPECT_EQ(EscapeCountdown[0], 30 * PlayTicksPerSecond);
    EXPECT_EQ(PlayerHpLimit[0], (GetMaxLife(0) + 3) * 20);
    EXPECT_EQ(PlayerHp[0], (GetMaxLife(0) + 1) * 25);   // lowered only, never raised
    PlayTick();   // the carrier's countdown runs
    EXPECT_EQ(EscapeCountdown[0], 30 * PlayTicksPerSecond - 1);

    // Knocked out, the carrier hands the key to the other player.
    DamagePlayer(0, 100000, DAMAGE_LAUNCH);
    EXPECT_EQ(Players[0].hasKey, 0);
    EXPECT_EQ(Players[1].hasKey, 1);
    PassEscapeKey(1);
    EXPECT_EQ(Players[1].hasKey, 0);
    EXPECT_EQ(Players[0].hasKey, 0);   // a player without HP takes nothing

    // A life setting from a broken replay neither wraps nor goes negative.
    struct Case {
        int32_t percent;
        int32_t limit;
    } const cases[] = {{INT32_MAX, INT32_MAX}, {-50, 0}, {50, (3 + 3) * 20 * 50 / 100}};
    for (const Case& c : cases) {
        BattleLifePercent = c.percent;
        PlayerHp[1] = 100;
        TakeEscapeKey(1);
        EXPECT_EQ(PlayerHpLimit[1], c.limit) << c.percent;
        EXPECT_LE(PlayerHp[1], 100);
        EXPECT_GE(PlayerHp[1], 0);
    }
}

TEST_F(DamageTest, AReplayLeavesNoBattleOptionBehind)
{
    Start();
    GameType = GAME_REPLAY;
    BattleActive = 1;
    InfiniteMagic = 1;
    BattleLifePercent = 400;
    BattleHeartsOn = 0;
    PlaybackGameSpeedBackup = GameSpeed;
    PlaybackPlayerCountBackup = 1;
    PlaybackEquipmentBackup[0] = PlayerEquipment[0];   // as the museum keeps them
    PlaybackEquipmentBackup[1] = PlayerEquipment[1];
    EndReplay();
    EXPECT_EQ(BattleActive, 0);
    EXPECT_EQ(InfiniteMagic, 0);
    EXPECT_EQ(BattleLifePercent, 100);
    EXPECT_EQ(BattleHeartsOn, 1);
    // The next stage starts with ordinary magic.
    TransitionState = TRANSITION_NONE;
    Start();
    EXPECT_EQ(Players[0].magic, GetMaxMagic(0) / 5);
}

// Ticks until the game-over request, bounded. Nothing is drawn: these runs are
// long and drawing changes no play state.
int TicksUntilGameOver(int limit)
{
    for (int t = 0; t < limit; t++) {
        SubStepsPerFrame = 2;
        SubStepIndex = 0;
        RunPlaySubStep();
        SubStepsPerFrame = 1;
        if (StageEndRequest == 1) return t;
    }
    return -1;
}

TEST_F(DamageTest, GameOverWhenEveryPlayerIsDown)
{
    // One player on the spikes: three hearts, the fall, the KO count.
    Start();
    PlaceOnFloor(0, SPIKE_COLUMN);
    ASSERT_GE(TicksUntilGameOver(1000), 0);
    EXPECT_EQ(Players[0].action, ACT_KO);
    PlayTick();
    EXPECT_EQ(PlayFrozen, PLAY_STOPPED);
    EXPECT_EQ(ReplayPromptPending, 1);
    EXPECT_EQ(TransitionState, TRANSITION_NONE);   // the save prompt comes first
    StageEnded = 1;
    ConsecutiveClears = 5;
    PlayTick();
    EXPECT_EQ(TransitionState, TRANSITION_COVER);
    EXPECT_EQ(TransitionTargetScreen, SCREEN_STAGE_SELECT);
    EXPECT_EQ(ConsecutiveClears, 0);
    EXPECT_EQ(StageEndState, CLEAR_PLAYING);

    // Two players: one down is not the end while the partner stands.
    TransitionState = TRANSITION_NONE;
    Start(2);
    PlaceOnFloor(0, SPIKE_COLUMN);
    PlaceOnFloor(1, SAFE_COLUMN);
    EXPECT_EQ(TicksUntilGameOver(800), -1);
    EXPECT_EQ(Players[0].action, ACT_KO);
    EXPECT_EQ(KoAutosavePending, 0);
    PlaceOnFloor(1, SPIKE_COLUMN);
    ASSERT_GE(TicksUntilGameOver(1000), 0);
    EXPECT_EQ(Players[1].action, ACT_KO);
    EXPECT_TRUE(AreAllPlayersOut());
    EXPECT_TRUE(AreAllPlayersDown());
}

// A two-player run to game over, with revivals on the way, recorded at four
// sub-steps per frame, replays tick for tick at three and at thirty-two and
// with other seeds.
std::vector<uint64_t> RunToGameOver(int subSteps, uint32_t seed, bool live, int* revivals)
{
    std::vector<uint64_t> hashes;
    *revivals = 0;
    SeedRandom(seed);
    // The stage of the live run, as a replay file carries it: the end of each
    // playback empties the current stage.
    static StageData recorded;
    if (live) {
        StartMapStage(SPIKE_START_MAP, 2, GAME_SIMPLE);
        CopyCurrentStage(&recorded);
    } else {
        SetCurrentStage(recorded);
        ReplayLength = ReplayTick;
        PlaybackPlayerCountBackup = 2;
        PlaybackEquipmentBackup[0] = PlayerEquipment[0];   // as the museum keeps them
        PlaybackEquipmentBackup[1] = PlayerEquipment[1];
        PlaybackGameSpeedBackup = GameSpeed;
        GameType = GAME_REPLAY;
        PlayerCount = 2;
        ResetPlayersForStage();
        StartStage();
    }
    TransitionState = TRANSITION_NONE;
    for (int frame = 0; frame < 20000 && StageEndRequest == 0 && TransitionState == TRANSITION_NONE; frame++) {
        SubStepsPerFrame = subSteps;
        for (SubStepIndex = 0; SubStepIndex < SubStepsPerFrame; SubStepIndex++) {
            const int tick = ReplayTick;
            if (live && PlayFrozen == PLAY_RUNNING) {
                // Player 1 lies on the spikes and keeps asking to be revived;
                // player 2 crouches in safety, then walks onto the spikes.
                PlayerInputBytes[0] = tick % 40 == 0 ? INPUT_SKILL : 0;
                PlayerInputBytes[1] = tick < 700 ? INPUT_DOWN : (tick < 740 ? INPUT_LEFT : 0);
            }
            // Player 2 loses hearts only to the revivals until it walks.
            const int partnerLives = Players[1].lives;
            RunPlaySubStep();
            if (tick < 700 && Players[1].lives < partnerLives) ++*revivals;
            if (ReplayTick != tick) hashes.push_back(HashPlayState());
        }
        if (PauseOpen) TogglePause();
    }
    SubStepsPerFrame = 1;
    return hashes;
}

TEST_F(DamageTest, ARunEndingInGameOverReplaysTickForTick)
{
    int revivals = 0;
    std::vector<uint64_t> live = RunToGameOver(4, 3, true, &revivals);
    ASSERT_EQ(StageEndRequest, 1);
    ASSERT_TRUE(AreAllPlayersDown());
    EXPECT_EQ(revivals, 2);   // player 2 gave two of its three hearts
    const int ticks = ReplayTick;
    ASSERT_GT(ticks, 700);
    const struct {
        int subSteps;
        uint32_t seed;
    } cases[] = {{3, 5}, {32, 901}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subSteps);
        ReplayTick = ticks;
        std::vector<uint64_t> back = RunToGameOver(c.subSteps, c.seed, false, &revivals);
        EXPECT_EQ(revivals, 2);
        ASSERT_EQ(back.size(), live.size());
        for (size_t t = 0; t < live.size(); t++) ASSERT_EQ(back[t], live[t]) << "tick " << t;
        EXPECT_EQ(StageEndRequest, 1);
    }
}

class DamageEndToEnd : public GameGlobalsTest {};

// The number after "key": in a dump; -999 when it is missing.
TEST_F(DamageEndToEnd, TheHarnessPlaysAStageToGameOver)
{
    const std::string dir = TestProgramFolder();
    const std::string stagePath = dir + "/e2e_spikes.qxsd", dumpPath = dir + "/e2e_spikes_end.json";
    StageData stage;
    char error[256] = {};
    ASSERT_TRUE(ParseStageMap(SPIKE_START_MAP, &stage, error, sizeof error)) << error;
    ASSERT_EQ(WriteStageMapStage(stage, stagePath.c_str()), FILE_OK);
    std::remove(dumpPath.c_str());
    const std::string command = MakeHarnessCommand("--stage " + stagePath + " --frames 600 --dump 599:" + dumpPath);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string dump = ReadTextFile(dumpPath);
    ASSERT_FALSE(dump.empty());
    // Three hearts lost on the spikes, the player down, play stopped for the
    // replay-save prompt with the game over requested.
    EXPECT_EQ(ReadDumpNumber(dump, "ScreenMode"), SCREEN_PLAY);
    EXPECT_EQ(ReadDumpNumber(dump, "StageEndRequest"), 1);
    EXPECT_EQ(ReadDumpNumber(dump, "PlayFrozen"), PLAY_STOPPED);
    EXPECT_EQ(ReadDumpNumber(dump, "StageEndState"), CLEAR_PLAYING);
    EXPECT_EQ(ReadDumpNumber(dump, "StageDamaged"), 1);
    EXPECT_EQ(ReadDumpNumber(dump, "lives"), 0);
    EXPECT_EQ(ReadDumpNumber(dump, "action"), ACT_KO);
}

}  // namespace
