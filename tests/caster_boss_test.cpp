// The caster boss: its cycle of states and their lengths, the row volley with
// its open row, the fire columns, the floor spikes, the summon (into a full
// pool too), the hurt and the warp across the field, survival and nightmare
// columns, the hits of player shots and what its own shots do, and a marked
// boss's defeat opening the door.
#include <climits>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "enemies/bosses.h"
#include "enemies/enemy_pool.h"
#include "enemies/shots.h"
#include "frontend/game_settings.h"
#include "modes/survival.h"
#include "play/damage.h"
#include "play/field.h"
#include "play/run_state.h"
#include "play_support.h"
#include "progress/saved_state.h"
#include "shell/sound.h"

namespace {

constexpr int CASTER = 50;
constexpr int FEET_Y = 415;   // standing on the floor row (its cell's bottom pixel)

// Open air over a floor, no door; "combat" for the HP rules.
void StartRoom(int combat = 0, const char* extra = "") {
    std::string map = std::string(combat ? "combat 1\n" : "") + extra + "map\n";
    map += "####################\n";
    // Row 12 holds the start of player 1 at column 1, and its lowest pixel is 12 * 32 + 31 = 415,
    // which is FEET_Y. With the solid row 13 below it the field is 14 rows, or 448 pixels, high.
    for (int r = 1; r < 13; ++r) map += r == 12 ? "#1.................#\n" : "#..................#\n";
    map += "####################\n";
    StartMapStage(map);
    SkipToLivePlay();
    // These are set once the stage is live. A case that wants the nightmare setting has to set it
    // after this call, because each StartRoom puts it back to 0.
    NightmareMode = 0;
    Difficulty = 0;
    PlayerHp[0] = PlayerHp[1] = 100;
}

// The boss in the lowest free slot, standing on the floor at the column.
int SpawnCaster(int column, int direction) {
    // The index is worked out before the spawn, taking it that the pool hands out its lowest free
    // slot. With the pool full the loop stops at ENEMY_SLOTS, which is no valid index, so a caller
    // needs a free slot.
    int slot = 0;
    while (slot < ENEMY_SLOTS && Enemies[slot].Active == 1) ++slot;
    // The position passed in is the cell's top left corner, and the boss ends up in the middle of
    // the cell with its feet on the floor: column 15 gives X = 15 * 32 + 16 = 496 and Y = 415.
    SpawnEnemy(CASTER, direction, column * 32, 12 * 32, 0, 0, 0, -1, 0);
    return slot;
}

void PutPlayer(int x, int y) {
    Players[0].x = x;
    Players[0].y = y;
}

struct ShotAt {
    int kind, x, y, direction;
    bool operator==(const ShotAt&) const = default;
};

std::vector<ShotAt> ShotsOf(int kind) {
    std::vector<ShotAt> v;
    for (const ShotSlot& s : Shots)
        if (s.Active && s.Kind == kind) v.push_back({s.Kind, s.X, s.Y, s.Direction});
    return v;
}

// Ticks the boss alone until its timer shows `timer` in its state.
void TickTo(int slot, int timer) {
    // The loop stops before the tick that would act on the wanted value, so an event at timer 80
    // needs TickTo(slot, 80) and one more tick, or TickTo(slot, 81). It looks at the timer alone
    // and not at the state, and after 2000 ticks it gives up without failing, leaving the check to
    // the caller. Shots already fired stay in place, since UpdateShots is not called.
    for (int guard = 0; guard < 2000 && Enemies[slot].StateTimer != timer; ++guard) RunCasterBossAi(slot);
}

void ClearSounds() { std::memset(SoundRequests, 0, sizeof SoundRequests); }
bool Heard(int sound) { return SoundRequests[sound].pending == 1; }

class CasterBoss : public GameGlobalsTest {};

TEST_F(CasterBoss, ItCyclesIdleTwinColumnsAndTheSevenAttacksInTurnForTheirLengths) {
    StartRoom();
    PutPlayer(100, 415);
    const int slot = SpawnCaster(15, DIR_LEFT);
    const EnemySlot& e = Enemies[slot];
    ASSERT_EQ(e.AiState, 0);
    ASSERT_EQ(e.Animation, 51);
    // Each (state, ticks spent in it) in order, from the spawn.
    std::vector<std::pair<int, int>> seen;
    int ticks = 0;
    while (seen.size() < 24 && ticks < 20000) {
        // The state is read before the tick, so the tick that makes a change still counts for the
        // state it leaves.
        const int state = e.AiState;
        RunCasterBossAi(slot);
        ClearShots();
        ++ticks;
        if (seen.empty() || seen.back().first != state) seen.push_back({state, 0});
        ++seen.back().second;
        ASSERT_EQ(e.X, 15 * 32 + 16);   // it never walks
    }
    // Idle lasts 720 ticks after its first (the spawn starts at tick 0).
    const std::vector<std::pair<int, int>> expected = {
        {0, 721}, {1, 120}, {2, 260}, {0, 720}, {1, 120}, {6, 140}, {0, 720}, {1, 120}, {4, 420},
        {0, 720}, {1, 120}, {7, 300}, {0, 720}, {1, 120}, {3, 420}, {0, 720}, {1, 120}, {8, 220},
        {0, 720}, {1, 120}, {5, 420}, {0, 720}, {1, 120},
    };
    ASSERT_EQ(seen.size(), 24u);
    // The last entry was cut off after its first tick, so its length means nothing and just its
    // state is checked below.
    EXPECT_EQ(std::vector(seen.begin(), seen.end() - 1), expected);
    // ... and the cycle starts over at 2.
    EXPECT_EQ(seen.back().first, 2);
    EXPECT_EQ(e.AiCounter, 1);
}

TEST_F(CasterBoss, ARowVolleyLeavesTheRowOfNMod5OpenAndCrossesTheFieldInItsFacing) {
    struct Case {
        int n, direction, gap;
    };
    // The open row is the size of n modulo 5: 7 and -7 give 2, 13 gives 3. INT_MIN has a size of
    // 2147483648, which does not fit an int, so a plain negation would overflow; the row is still
    // 3.
    const Case cases[] = {
        {7, DIR_LEFT, 2}, {-7, DIR_LEFT, 2}, {0, DIR_RIGHT, 0}, {13, DIR_RIGHT, 3}, {INT_MIN, DIR_LEFT, 3},
        {4, DIR_UP, -1},   // no facing: no shots, only the sound
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " facing " << c.direction);
        StartRoom();
        const int slot = SpawnCaster(10, DIR_LEFT);
        EnemySlot& e = Enemies[slot];
        e.Direction = c.direction;
        ClearSounds();
        FireRowVolleyWithGap(slot, c.n);
        EXPECT_TRUE(Heard(SOUND_SE_PRIZE));
        std::vector<ShotAt> expected;
        // The wall starts 32 pixels behind the boss: at X 336 it appears at 304 when facing right
        // and at 368 when facing left. The rows stand at 335, 367, 399, 431 and 463, and a gap of
        // -1 leaves the list empty.
        for (int i = 0; i < 5 && c.gap >= 0; ++i)
            if (i != c.gap)
                expected.push_back({60, c.direction == DIR_RIGHT ? e.X - 32 : e.X + 32, e.Y - 80 + 32 * i, c.direction});
        EXPECT_EQ(ShotsOf(60), expected);
    }
    // The wall moves a pixel a tick through walls and lasts 680 ticks.
    StartRoom();
    const int slot = SpawnCaster(18, DIR_LEFT);
    PutPlayer(40, 100);
    FireRowVolleyWithGap(slot, 1);
    const int x = ShotsOf(60)[0].x;
    for (int t = 0; t < 200; ++t) UpdateShots();
    ASSERT_EQ(ShotsOf(60).size(), 4u);
    EXPECT_EQ(ShotsOf(60)[0].x, x - 200);
    // 680 steps take a shot from 624 to -56, so it lives long enough to cross the field; the 700
    // updates made by the end of this loop go past that.
    for (int t = 0; t < 500; ++t) UpdateShots();
    EXPECT_TRUE(ShotsOf(60).empty());
}

TEST_F(CasterBoss, TheIdleVolleysTakeTheirOpenRowFromThePlayersPlaceAndFrame) {
    StartRoom();
    const int slot = SpawnCaster(15, DIR_LEFT);
    EnemySlot& e = Enemies[slot];
    PutPlayer(101, 300);
    Players[0].animFrame = 2;
    // Each shot's height is turned back into its row index, and the first row without a shot is
    // the answer. An empty pool would answer 0, which is why the count of four is checked beside
    // it.
    auto openRow = [&] {
        std::vector<bool> filled(5, false);
        for (const ShotAt& s : ShotsOf(60)) filled[(s.y - (e.Y - 80)) / 32] = true;
        for (int i = 0; i < 5; ++i)
            if (!filled[i]) return i;
        return -1;
    };
    // With the boss at X 496 and Y 415 the sums are -93, -12 and -508, whose sizes modulo 5 leave
    // rows 3, 2 and 3 open. They are negative, so the sign is covered too.
    const int sums[3] = {2 + 300 + 101 - e.X, 2 + 300 + 101 - e.Y, 2 + 300 + 101 - e.X - e.Y};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The volleys come at timers 200, 400 and 600. The shots of the one before are still in
        // the pool, unmoved, and could fill the open row for openRow, so they are cleared before
        // the tick that fires.
        TickTo(slot, 200 * (i + 1));
        ClearShots();
        RunCasterBossAi(slot);
        EXPECT_EQ(openRow(), (sums[i] < 0 ? -sums[i] : sums[i]) % 5);
        EXPECT_EQ(ShotsOf(60).size(), 4u);
    }
}

TEST_F(CasterBoss, TwinColumnsStandAroundThePlayerThenTheAimedColumnsFollowIt) {
    StartRoom();
    const int slot = SpawnCaster(15, DIR_LEFT);
    EnemySlot& e = Enemies[slot];
    PutPlayer(200, 415);
    e.AiState = 1;
    e.StateTimer = 1;
    TickTo(slot, 61);
    // AiValue keeps the x of the left column, 200 - 80 = 120, and the right one stands at 200 + 80
    // = 280. Had they followed the move to 400, they would be at 320 and 480.
    EXPECT_EQ(e.AiValue, 120);
    PutPlayer(400, 415);   // the columns stay where they were chosen
    TickTo(slot, 81);
    std::vector<ShotAt> twin = ShotsOf(61);
    ASSERT_EQ(twin.size(), 28u);
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(twin[2 * i], (ShotAt{61, 120, 16 + 32 * i, 0}));
        EXPECT_EQ(twin[2 * i + 1], (ShotAt{61, 280, 16 + 32 * i, 0}));
    }
    // 390 updates are within the fire's life and the 20 more bring it to 410, so its end is caught
    // between the two checks.
    for (int t = 0; t < 390; ++t) UpdateShots();
    EXPECT_EQ(ShotsOf(61), twin);   // standing fire, for 400 ticks
    for (int t = 0; t < 20; ++t) UpdateShots();
    EXPECT_TRUE(ShotsOf(61).empty());

    // The two aimed columns, each at the player's x when warned.
    ClearShots();
    e.AiState = 8;
    e.StateTimer = 1;
    // The player stands at px for the warning tick alone; the move to 300 right after shows that
    // the x was stored then. The warning at timer 80 is for the column out by 121, the one at 160
    // for the column out by 201.
    for (const int px : {64, 512}) {
        TickTo(slot, px == 64 ? 80 : 160);
        PutPlayer(px, 415);
        RunCasterBossAi(slot);
        PutPlayer(300, 415);
        ClearShots();
        TickTo(slot, px == 64 ? 121 : 201);
        const std::vector<ShotAt> column = ShotsOf(62);
        ASSERT_EQ(column.size(), 14u);
        for (int i = 0; i < 14; ++i) EXPECT_EQ(column[i], (ShotAt{62, px, 32 * i, 0}));
    }
    TickTo(slot, 221);
    EXPECT_EQ(e.AiState, 0);
}

TEST_F(CasterBoss, FloorSpikesRiseAheadOfItInTurnAfterTheirWarnings) {
    struct Case {
        int state, direction, length;
        std::vector<int> offsets;   // x of each spike less the boss's, in order
    };
    std::vector<int> nine, triple;
    // The nine single spikes stand 64 apart, from 32 to 544. The triples are six groups 96 apart
    // of three spikes 32 apart, which makes 18 evenly spaced spikes from 32 to 576.
    for (int k = 0; k < 9; ++k) nine.push_back(32 + 64 * k);
    for (int k = 0; k < 6; ++k)
        for (int j = 0; j < 3; ++j) triple.push_back(32 + 96 * k + 32 * j);
    std::vector<int> nineLeft, tripleLeft;
    for (int o : nine) nineLeft.push_back(-o);
    for (int o : triple) tripleLeft.push_back(-o);
    const Case cases[] = {
        {2, DIR_RIGHT, 260, nine}, {2, DIR_LEFT, 260, nineLeft}, {7, DIR_RIGHT, 300, triple},
        {7, DIR_LEFT, 300, tripleLeft}, {2, DIR_DOWN, 260, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " facing " << c.direction);
        StartRoom();
        // For the two real facings the boss stands at the end of the field it faces away from,
        // which leaves room for the longest row: from X 48 the last spike is at 48 + 576 = 624,
        // from 592 it is at 592 - 576 = 16.
        const int slot = SpawnCaster(c.direction == DIR_RIGHT ? 1 : 18, DIR_LEFT);
        EnemySlot& e = Enemies[slot];
        e.Direction = c.direction;
        e.AiState = c.state;
        e.StateTimer = 1;
        std::vector<int> offsets, risenAt;
        const int groupSize = c.state == 2 ? 1 : 3, step = c.state == 2 ? 20 : 40;
        int ticks = 0;
        while (e.AiState == c.state && ticks < 1000) {
            const int timer = e.StateTimer;
            const int before = ShotCount;
            RunCasterBossAi(slot);
            ++ticks;
            // UpdateShots is not called, so the list just grows, and the slots from before up to
            // ShotCount are the ones this tick fired. Height 448 is the bottom edge of the field,
            // 14 * 32.
            for (int i = before; i < ShotCount; ++i) {
                ASSERT_EQ(Shots[i].Kind, 63);
                ASSERT_EQ(Shots[i].Y, 448);
                ASSERT_EQ(Shots[i].Direction, DIR_UP);
                offsets.push_back(Shots[i].X - e.X);
            }
            if (ShotCount > before) risenAt.push_back(timer);
        }
        EXPECT_EQ(ticks, c.length);
        EXPECT_EQ(offsets, c.offsets);
        if (!c.offsets.empty()) {
            ASSERT_EQ(risenAt.size(), c.offsets.size() / groupSize);
            for (size_t k = 0; k < risenAt.size(); ++k) EXPECT_EQ(risenAt[k], 80 + step * static_cast<int>(k));
        }
    }
}

TEST_F(CasterBoss, TheSummonCallsFourDriftersThatAFullPoolRefuses) {
    struct Case {
        int freeSlots, direction;
        std::vector<std::pair<int, int>> drifters;   // kind, direction
    };
    // The order of the calls is the same for both facings, so with two slots free it is the pair
    // heading right that gets in.
    const Case cases[] = {
        {127, DIR_RIGHT, {{41, DIR_RIGHT}, {43, DIR_RIGHT}, {41, DIR_LEFT}, {43, DIR_LEFT}}},
        {127, DIR_LEFT, {{41, DIR_RIGHT}, {43, DIR_RIGHT}, {41, DIR_LEFT}, {43, DIR_LEFT}}},
        {2, DIR_LEFT, {{41, DIR_RIGHT}, {43, DIR_RIGHT}}},
        {0, DIR_LEFT, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.freeSlots << " free, facing " << c.direction);
        StartRoom();
        const int slot = SpawnCaster(10, c.direction);
        // Parked walkers fill the pool up to the free slots the case leaves.
        while (ENEMY_SLOTS - EnemyCount > c.freeSlots) SpawnEnemy(8, DIR_RIGHT, 32, 32, 0, 0, 0, -1, 0);
        EnemySlot& e = Enemies[slot];
        e.AiState = 6;
        e.StateTimer = 1;
        const int before = EnemyCount;
        TickTo(slot, 121);
        std::vector<std::pair<int, int>> spawned;
        for (const EnemySlot& d : Enemies)
            if (d.Active && (d.Kind == 41 || d.Kind == 43)) {
                spawned.push_back({d.Kind, d.Direction});
                EXPECT_EQ(d.LifetimeLeft, 800);
            }
        EXPECT_EQ(spawned, c.drifters);
        EXPECT_EQ(EnemyCount, before + static_cast<int>(c.drifters.size()));
        EXPECT_LE(EnemyCount, ENEMY_SLOTS);
        TickTo(slot, 141);
        EXPECT_EQ(e.AiState, 0);
    }
}

TEST_F(CasterBoss, AHitFlinchesThenItWarpsToTheMirroredPlaceKnockingBackWhoIsNear) {
    struct Case {
        int x, direction, playerX;
        bool knocked;
    };
    // Near is within 48 (Manhattan) of the middle of its body, 10 above its
    // feet, from the player's feet on the same floor.
    const Case cases[] = {
        {144, DIR_RIGHT, 600, false}, {144, DIR_RIGHT, 144 + 38, true}, {144, DIR_RIGHT, 144 + 39, false},
        {144, DIR_RIGHT, 496 - 38, true}, {496, DIR_LEFT, 144 - 30, true},
        {320, DIR_LEFT, 330, true},   // it warps onto itself
        {320, 0, 600, false},          // no facing: it turns right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " player " << c.playerX);
        StartRoom();
        const int slot = SpawnCaster(4, DIR_RIGHT);
        EnemySlot& e = Enemies[slot];
        e.X = c.x;
        e.Direction = c.direction;
        // The place it reaches is 640 - x, so 144 and 496 change places and 320 stays. The player
        // is knocked back when near either end of the warp: 144 + 38 is near the first, 496 - 38
        // near the second. With 10 for the height, 38 + 10 = 48 is still in and 39 + 10 = 49 is
        // out.
        const int x = e.X;
        PutPlayer(c.playerX, FEET_Y);
        Players[0].invincibleTicks = 0;
        // A block at the feet of the place it warps to.
        SetCellTile((640 - x) >> 5, e.Y >> 5, TILE_MAGIC_BLOCK);
        e.AiState = 2;
        e.StateTimer = 30;
        HitBossEnemy(slot, 10, 0, 0, 0);
        ASSERT_EQ(e.AiState, 99);
        EXPECT_EQ(e.Hp, 290);
        TickTo(slot, 80);
        RunCasterBossAi(slot);
        ASSERT_EQ(e.AiState, 98);
        EXPECT_EQ(e.Animation, 53);
        // A hit during the flinch or the warp takes HP and restarts nothing.
        HitBossEnemy(slot, 10, 0, 0, 0);
        EXPECT_EQ(e.AiState, 98);
        EXPECT_EQ(e.Hp, 280);
        TickTo(slot, 40);
        ClearSounds();
        RunCasterBossAi(slot);
        EXPECT_TRUE(Heard(SOUND_SE_WARP));
        EXPECT_EQ(e.X, 640 - x);
        EXPECT_EQ(e.Direction, c.direction == DIR_RIGHT ? DIR_LEFT : DIR_RIGHT);
        EXPECT_EQ(e.Y, FEET_Y);
        EXPECT_EQ(e.AiState, 1);
        EXPECT_EQ(e.StateTimer, 1);
        EXPECT_EQ(FieldCells[e.Y >> 5][e.X >> 5].tile, TILE_EMPTY);
        EXPECT_EQ(Players[0].action == ACT_HURT_BACK, c.knocked);
    }
}

TEST_F(CasterBoss, SurvivalFromLevel6AndNightmareAddColumnsToItsIdle) {
    struct Case {
        int survivalLevel, nightmare;
        std::vector<int> chosenAt, firedAt;
        int rows;
    };
    const Case cases[] = {
        {5, 1, {}, {}, 0},   // survival takes precedence over the nightmare setting
        {6, 0, {100}, {140, 340, 540}, 5},
        {7, 0, {100, 300}, {140, 340, 540}, 5},
        {8, 0, {100, 300, 500}, {140, 340, 540}, 5},
        {0, 1, {100, 300, 500}, {140, 340, 540}, 14},
        {0, 0, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.survivalLevel << " nightmare " << c.nightmare);
        StartRoom();
        const int slot = SpawnCaster(15, DIR_LEFT);
        EnemySlot& e = Enemies[slot];
        SurvivalActive = c.survivalLevel > 0 ? 1 : 0;
        SurvivalLevel = static_cast<uint8_t>(c.survivalLevel);
        NightmareMode = static_cast<uint8_t>(c.nightmare);
        e.StateTimer = 1;
        e.AiValue = -1;
        std::vector<int> chosenAt, firedAt;
        int px = 40;
        while (e.AiState == 0) {
            const int timer = e.StateTimer;
            // The player moves 3 pixels on each tick, so an x tells on which tick it was read: at
            // timer 100 it is 40 + 3 * 100 = 340. Survival level 6 chooses just then, and fires at
            // x 340 on timers 140, 340 and 540.
            PutPlayer(px += 3, FEET_Y);
            ClearSounds();
            RunCasterBossAi(slot);
            // The warning sound marks the tick of a choice, and AiValue holds the chosen x until
            // the next one: level 7 fires once at its first choice and twice at its second.
            if (Heard(SOUND_SE_APPEAR)) {
                chosenAt.push_back(timer);
                EXPECT_EQ(e.AiValue, px);
            }
            const std::vector<ShotAt> column = ShotsOf(62);
            if (!column.empty()) {
                firedAt.push_back(timer);
                ASSERT_EQ(static_cast<int>(column.size()), c.rows);
                for (const ShotAt& s : column) EXPECT_EQ(s.x, e.AiValue);
                EXPECT_EQ(column[0].y, c.rows == 5 ? e.Y - 80 : 16);
            }
            ClearShots();
        }
        EXPECT_EQ(chosenAt, c.chosenAt);
        EXPECT_EQ(firedAt, c.firedAt);
    }
}

TEST_F(CasterBoss, PlayerShotsHurtItAndItsOwnShotsHurtPlayersByTheirKind) {
    struct Hit {
        int shotKind, hpLoss;
    };
    // 6: the classic arrow; 20: the seal wave, hitting with its 3 seconds.
    for (const Hit& h : {Hit{6, 10}, Hit{20, 3}}) {
        SCOPED_TRACE(h.shotKind);
        StartRoom();
        PutPlayer(600, FEET_Y);
        const int slot = SpawnCaster(8, DIR_RIGHT);
        EnemySlot& e = Enemies[slot];
        // The shot is spawned on the boss's body, 10 above its feet, so a single update is enough
        // for the hit.
        SpawnShot(0, h.shotKind, e.X, e.Y - 10, DIR_RIGHT, SHOT_OWNER_PLAYER, 0, 0);
        UpdateShots();
        EXPECT_EQ(e.Hp, 300 - h.hpLoss);
        EXPECT_EQ(e.AiState, 99);
        EXPECT_EQ(e.FreezeTimer, 0);
    }
    // Its own shots never hurt it, and under the HP rules each kind takes its own share.
    struct Own {
        int kind, playerDamage;
    };
    for (const Own& o : {Own{60, 10}, Own{61, 20}, Own{62, 20}, Own{63, 16}}) {
        SCOPED_TRACE(o.kind);
        StartRoom(1);
        PutPlayer(300, FEET_Y);
        const int slot = SpawnCaster(2, DIR_RIGHT);
        Enemies[slot].X = 300;   // overlapping the player too
        Players[0].invincibleTicks = 0;
        const int hp = PlayerHp[0];
        SpawnShot(0, o.kind, 300, FEET_Y - 10, DIR_UP, SHOT_OWNER_ENEMY, -1, 0);
        UpdateShots();
        EXPECT_EQ(hp - PlayerHp[0], o.playerDamage);
        EXPECT_EQ(Enemies[slot].Hp, 300);
    }
}

TEST_F(CasterBoss, AMarkedCasterFallsAfter80TicksOfItsDefeatAndTheDoorOpens) {
    std::string map = "enemy 15 12 50 3 0 0 1\nmap\n####################\n";
    for (int r = 1; r < 12; ++r) map += "#..................#\n";
    map += "#1...............D.#\n####################\n";
    StartMapStage(map);
    SkipToLivePlay();
    PutPlayer(60, FEET_Y);
    int slot = -1;
    for (int i = 0; i < ENEMY_SLOTS; ++i)
        if (Enemies[i].Active && Enemies[i].Kind == CASTER) slot = i;
    ASSERT_GE(slot, 0);
    EnemySlot& e = Enemies[slot];
    e.Hp = 5;
    // A loss of 10 from 5 HP leads to the defeat, state 100, and not to the flinch, state 99.
    HitBossEnemy(slot, 10, 0, 0, 0);
    ASSERT_EQ(e.AiState, 100);
    PlayIdleTicks(60);
    HitBossEnemy(slot, 10, 0, 0, 0);   // every hit restarts the defeat
    EXPECT_EQ(e.StateTimer, 0);
    // Had the second hit not started the defeat over, it would have ended 21 ticks later; the boss
    // still being active after 80 rules that out.
    PlayIdleTicks(80);
    ASSERT_EQ(e.Active, 1);
    EXPECT_EQ(e.Animation, 53);
    EXPECT_EQ(FieldCells[12][17].tile, TILE_DOOR_CLOSED);
    PlayIdleTicks(1);
    EXPECT_EQ(e.Active, 0);
    EXPECT_EQ(FieldCells[12][17].tile, TILE_DOOR_OPEN);
}

TEST_F(CasterBoss, AStateOutsideItsTableDoesNothingButCount) {
    for (const int state : {-1, 9, 97, 101}) {
        SCOPED_TRACE(state);
        StartRoom();
        const int slot = SpawnCaster(10, DIR_LEFT);
        EnemySlot& e = Enemies[slot];
        e.AiState = state;
        // Two ticks reach INT_MAX and the other three must leave it there, as one more step would
        // overflow the int.
        e.StateTimer = INT_MAX - 2;
        for (int t = 0; t < 5; ++t) RunCasterBossAi(slot);
        EXPECT_EQ(e.AiState, state);
        EXPECT_EQ(e.StateTimer, INT_MAX);
        EXPECT_EQ(ShotCount, 0);
    }
    // A counter outside the attack cycle starts it over.
    StartRoom();
    const int slot = SpawnCaster(10, DIR_LEFT);
    EnemySlot& e = Enemies[slot];
    e.AiState = 1;
    e.StateTimer = 120;
    // 40 is past the seven attacks. The tick at timer 120 ends state 1, picks the first attack,
    // state 2, and leaves the counter at 1 for the one after.
    e.AiCounter = 40;
    RunCasterBossAi(slot);
    EXPECT_EQ(e.AiState, 2);
    EXPECT_EQ(e.AiCounter, 1);
}

}  // namespace
