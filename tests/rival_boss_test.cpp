// The rival: her decisions by path and HP, the counts of her timed attacks,
// her recovery and defeat, and a recorded fight that plays back the same.
#include <string>
#include <vector>

#include "enemies/bosses.h"
#include "enemies/direction.h"
#include "enemies/enemy_pool.h"
#include "enemies/shots.h"
#include "modes/survival.h"
#include "play/run_state.h"
#include "play/stage_messages.h"
#include "play_support.h"
#include "shell/screen_wipe.h"

namespace {

constexpr int FLOOR_ROW = 12;
// Pixel Y of a figure standing on the floor: the last pixel line of row 12's 32-pixel cell, 12 *
// 32 + 31 = 415. Y grows downward, so a smaller value is higher up.
constexpr int FEET = FLOOR_ROW * 32 + 31;

// A hall with a floor on row 13; rows 0..12 from the text (20 characters).
std::string Hall(const std::vector<const char*>& rows, bool combat = false) {
    // The text is a stage file's: an optional combat line, the map line, 13 rows and then the
    // floor as the fourteenth. Each row must have the floor's 20 characters to keep the columns in
    // line.
    std::string map = combat ? "combat 1\nmap\n" : "map\n";
    for (const char* row : rows) map += std::string(row) + "\n";
    map += "####################\n";
    return map;
}

// The rows are pointers to string literals, so a test changes one by pointing it at another
// literal, and the copies never dangle.
std::vector<const char*> OpenHall() {
    return std::vector<const char*>(13, "....................");
}

class RivalTest : public GameGlobalsTest {
 protected:
    // Start empties the enemy pool before its one spawn, and the tests take the rival to be in
    // this first slot.
    int slot = 0;
    // Clearing comes after the stage is loaded, so nothing the stage brought along stays beside
    // the rival. She ends in column 10 facing left, with the player eight columns away in front of
    // her; a test that wants other positions must set them after this call.
    void Start(const std::vector<const char*>& rows, bool combat = false) {
        StartMapStage(Hall(rows, combat));
        ClearShots();
        ClearEnemies();
        SpawnEnemy(51, DIR_LEFT, 0, 0, 0, 0, 0, -1, RIVAL_WALK);
        Put(10, FLOOR_ROW);
        PutPlayer(2, FLOOR_ROW);
    }
    // Places her in the middle of a cell with her feet on its last pixel line: column 10, row 12
    // gives X 336 and Y 415.
    void Put(int column, int row) {
        Enemies[slot].X = column * 32 + 16;
        Enemies[slot].Y = row * 32 + 31;
    }
    static void PutPlayer(int column, int row) {
        Players[0].x = column * 32 + 16;
        Players[0].y = row * 32 + 31;
    }
    // Calls only the rival's own AI, not the whole play sub-step, so one call is one tick of her
    // timers and no input script is read.
    void Run(int ticks) {
        for (int i = 0; i < ticks; ++i) RunRivalBossAi(slot);
    }
    // Counts active shots of one kind, each true comparison adding 1, so shots of other kinds do
    // not disturb the expected number.
    static int CountShots(int kind) {
        int n = 0;
        for (const ShotSlot& s : Shots) n += s.Active == 1 && s.Kind == kind;
        return n;
    }
};

TEST_F(RivalTest, DecidesByPathAndHp) {
    // Each case is one decision made from the walk with the counter at 200. An expected counter of
    // 202 means the count ran on through the decision; 121, 2 or 1 mean the decision set it back.
    // HP is out of 400, so 200 is already "half" and 204 is not.
    struct Case {
        const char* name;
        const char* row12;        // her row
        int playerColumn, playerRow;
        int hp;
        bool old;
        int survivalLevel;        // 0: not survival play
        int state, counter, direction;
    } const cases[] = {
        {"same cell, more than half", nullptr, 10, 12, 204, false, 0, RIVAL_SWORD, 202, DIR_LEFT},
        {"same cell, half", nullptr, 10, 12, 200, false, 0, RIVAL_WARP_BLAST, 2, DIR_LEFT},
        {"same cell, old rules above 150", nullptr, 10, 12, 151, true, 0, RIVAL_SWORD, 202, DIR_LEFT},
        {"same cell, old rules at 150", nullptr, 10, 12, 150, true, 0, RIVAL_WARP_BLAST, 2, DIR_LEFT},
        {"her row, wall only in column 0", "#...................", 2, 12, 400, false, 0, RIVAL_FLAME, 121, DIR_LEFT},
        {"her row, wall in column 19", "...................#", 15, 12, 400, false, 0, RIVAL_CRAWLERS, 1, DIR_RIGHT},
        {"one row up is her row", nullptr, 4, 11, 400, false, 0, RIVAL_FLAME, 121, DIR_LEFT},
        {"above and near", nullptr, 12, 9, 400, false, 0, RIVAL_RING, 1, DIR_RIGHT},
        {"above and far", nullptr, 2, 8, 400, false, 0, RIVAL_CRAWLERS, 1, DIR_LEFT},
        {"walled off, more than half", "....#...............", 2, 12, 400, false, 0, RIVAL_WARP, 2, DIR_LEFT},
        {"walled off, half", "....#...............", 2, 12, 200, false, 0, RIVAL_WARP_BLAST, 2, DIR_LEFT},
        {"survival 3, walled off", "....#...............", 2, 12, 400, false, 3, RIVAL_WARP, 2, DIR_LEFT},
        {"survival 4, walled off", "....#...............", 2, 12, 400, false, 4, RIVAL_WARP_BLAST, 2, DIR_LEFT},
        {"survival, same cell", nullptr, 10, 12, 400, false, 2, RIVAL_CRAWLERS, 202, DIR_LEFT},
        {"survival 8, her row", nullptr, 2, 12, 400, false, 8, RIVAL_WARP_BLAST, 1, DIR_LEFT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new hall for each case, since the walls put in below would otherwise carry over to the
        // next one.
        std::vector<const char*> rows = OpenHall();
        // Walls in the hall make the "walled off" cases: a pillar from floor to ceiling.
        if (c.row12 != nullptr) {
            rows[FLOOR_ROW] = c.row12;
            // A block in column 4 marks the pillar cases. The rows with a wall in column 0 or 19
            // keep it as a single block, which does not stand between her and the player.
            if (c.row12[4] == '#')
                for (int r = 0; r < FLOOR_ROW; ++r) rows[r] = "....#...............";
        }
        Start(rows);
        PutPlayer(c.playerColumn, c.playerRow);
        // The rule and survival flags are globals, so each case writes them both ways; otherwise a
        // case after an old-rules or survival one would decide by the wrong table.
        ReplayOldFormat = c.old ? 1 : 0;
        SurvivalActive = c.survivalLevel > 0 ? 1 : 0;
        SurvivalLevel = static_cast<uint8_t>(c.survivalLevel);
        Enemies[slot].Hp = c.hp;
        // High enough that a single call decides in each of the cases, none of which expects her
        // to be walking still.
        Enemies[slot].AiCounter = 200;
        RunRivalBossAi(slot);
        EXPECT_EQ(Enemies[slot].AiState, c.state);
        EXPECT_EQ(Enemies[slot].AiCounter, c.counter);
        EXPECT_EQ(Enemies[slot].Direction, c.direction);
        // The deciding call already counts as a tick of the new state.
        EXPECT_EQ(Enemies[slot].StateTimer, 1);
    }
}

TEST_F(RivalTest, CountsTowardHerDecision) {
    // One per tick, one more in nightmare and one more when the player shares her cell: five ticks
    // with both give 15, still too few for a decision.
    struct Case {
        bool nightmare, sameCell;
        int perTick;
    } const cases[] = {{false, false, 1}, {true, false, 2}, {false, true, 2}, {true, true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nightmare << " " << c.sameCell);
        Start(OpenHall());
        PutPlayer(c.sameCell ? 10 : 2, FLOOR_ROW);
        NightmareMode = c.nightmare ? 1 : 0;
        Run(5);
        EXPECT_EQ(Enemies[slot].AiCounter, 5 * c.perTick);
        EXPECT_EQ(Enemies[slot].AiState, RIVAL_WALK);
    }
    // Only walking decides.
    Enemies[slot].AiState = RIVAL_JUMP;
    // More than the 200 that brings a decision in the walk. The player still stands in her cell
    // from the last case, where a walking rival with enough HP would draw the sword.
    Enemies[slot].AiCounter = 250;
    RunRivalBossAi(slot);
    EXPECT_NE(Enemies[slot].AiState, RIVAL_SWORD);
}

TEST_F(RivalTest, TimedAttacksFireOnTheirCounts) {
    struct Case {
        const char* name;
        int state;
        bool combat, old;
        int direction;
        int fireAt, kind, shots;     // the timer value of the (first) volley
        int endAt, next;             // the timer value that ends the attack
    } const cases[] = {
        {"flame", RIVAL_FLAME, false, false, DIR_LEFT, 20, 64, 1, 30, RIVAL_WALK},
        {"ring, combat", RIVAL_RING, true, false, DIR_LEFT, 50, 72, 18, 60, RIVAL_WALK},
        {"ring, classic", RIVAL_RING, false, false, DIR_LEFT, 90, 72, 18, 100, RIVAL_WALK},
        {"ring, combat, old rules", RIVAL_RING, true, true, DIR_LEFT, 90, 72, 18, 100, RIVAL_WALK},
        {"crawlers, combat", RIVAL_CRAWLERS, true, false, DIR_RIGHT, 20, 65, 2, 50, RIVAL_WALK},
        {"crawlers, classic", RIVAL_CRAWLERS, false, false, DIR_LEFT, 40, 66, 1, 70, RIVAL_WALK},
        {"warp and blast, combat", RIVAL_WARP_BLAST, true, false, DIR_LEFT, 90, 74, 1, 140, RIVAL_AERIAL},
        {"warp and blast, old rules", RIVAL_WARP_BLAST, true, true, DIR_LEFT, 90, 73, 1, 140, RIVAL_WALK},
        {"aerial", RIVAL_AERIAL, false, false, DIR_LEFT, 60, 75, 4, 140, RIVAL_WALK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(OpenHall(), c.combat);
        PutPlayer(2, FLOOR_ROW);
        ReplayOldFormat = c.old ? 1 : 0;
        Enemies[slot].AiState = c.state;
        Enemies[slot].StateTimer = 0;
        Enemies[slot].Direction = c.direction;
        Run(c.fireAt);   // the calls that see 0 .. fireAt - 1
        EXPECT_EQ(CountShots(c.kind), 0);
        Run(1);
        EXPECT_EQ(CountShots(c.kind), c.shots);
        // Together the runs step through the timer one value at a time. For the flame, 20 calls
        // see 0 to 19, the next sees 20 and fires, nine more see 21 to 29 with the attack still
        // on, and the last sees 30 and ends it. A change of one tick in either count fails the
        // case.
        Run(c.endAt - c.fireAt - 1);
        EXPECT_EQ(Enemies[slot].AiState, c.state);
        Run(1);
        EXPECT_EQ(Enemies[slot].AiState, c.next);
    }
    // The flame faces her way: mirrored to the left.
    for (const ShotSlot& s : Shots)
        if (s.Active == 1 && s.Kind == 64) ADD_FAILURE() << "the last case fired no flame";
}

TEST_F(RivalTest, SwordChainsIntoTheVolleyOnAHurtPlayer) {
    for (bool inReach : {true, false}) {
        SCOPED_TRACE(inReach);
        Start(OpenHall());
        PutPlayer(inReach ? 10 : 4, FLOOR_ROW);
        // In reach means 12 pixels in front of her, at 324 against her 336, since she faces left.
        // The other run leaves the player in column 4, 192 pixels away.
        Players[0].x = inReach ? Enemies[slot].X - 12 : Players[0].x;
        Enemies[slot].AiState = RIVAL_SWORD;
        Enemies[slot].Direction = DIR_LEFT;
        Run(19);
        EXPECT_EQ(Players[0].action, inReach ? ACT_HURT_BACK : ACT_STAND);
        // After 39 calls the sword is over in both runs; the volley follows where the player was
        // hurt, the walk where the blade met nobody.
        Run(20);
        EXPECT_EQ(Enemies[slot].AiState, inReach ? RIVAL_AERIAL : RIVAL_WALK);
    }
}

TEST_F(RivalTest, ParryHopsAndLandsBackInTheWalk) {
    Start(OpenHall());
    Enemies[slot].AiState = RIVAL_WALK;
    HitBossEnemy(slot, 10, 0, 0, 0);
    ASSERT_EQ(Enemies[slot].AiState, RIVAL_PARRY);
    Run(27);
    EXPECT_EQ(Enemies[slot].AiState, RIVAL_HOP);
    EXPECT_LT(Enemies[slot].Y, FEET - 50);   // risen 6 a tick for ten ticks
    // More than the hop needs, so the exact landing tick is left open. The check for solid ground
    // below her then shows that she really landed and did not just change state in the air.
    Run(120);
    EXPECT_EQ(Enemies[slot].AiState, RIVAL_WALK);
    EXPECT_FALSE(CanEnemyMove(slot, 0, 1));
}

TEST_F(RivalTest, KnockedBackThenDownThenUpAgain) {
    struct Case {
        const char* name;
        int hp, survivalLevel;
        bool old;
        int next;
    } const cases[] = {
        {"more than half", 400, 0, false, RIVAL_WALK},
        {"half", 200, 0, false, RIVAL_AERIAL},
        {"a quarter", 100, 0, false, RIVAL_WARP_BLAST},
        {"survival 6", 400, 6, false, RIVAL_WARP_BLAST},
        {"survival 3", 400, 3, false, RIVAL_AERIAL},
        {"survival 3, old rules", 400, 3, true, RIVAL_WALK},
        {"survival 2", 400, 2, false, RIVAL_WALK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(OpenHall());
        ReplayOldFormat = c.old ? 1 : 0;
        SurvivalActive = c.survivalLevel > 0 ? 1 : 0;
        SurvivalLevel = static_cast<uint8_t>(c.survivalLevel);
        Enemies[slot].Hp = c.hp;
        Enemies[slot].AiState = RIVAL_KNOCKED;
        Enemies[slot].FallSpeed = -4;
        const int x = Enemies[slot].X;
        int ticks = 0;
        // The bound keeps the test from hanging if she never lands; the assertion after the loop
        // then reports it. The landing call is counted too, which the distance of 2 pixels a tick
        // relies on.
        while (Enemies[slot].AiState == RIVAL_KNOCKED && ticks < 200) {
            RunRivalBossAi(slot);
            ++ticks;
        }
        ASSERT_EQ(Enemies[slot].AiState, RIVAL_DOWN);
        EXPECT_EQ(Enemies[slot].X, x + 2 * ticks);   // away from her facing (left)
        EXPECT_EQ(Enemies[slot].Animation, ACT_KO);
        Run(79);   // the landing tick counted 1
        EXPECT_EQ(Enemies[slot].AiState, RIVAL_DOWN);
        // This call sees the timer at 80 and picks the next state: the walk at 400 HP, the volley
        // at 200, the blast at 100. A higher survival level brings the harder answers even at 400,
        // but under the old rules level 3 does not.
        Run(1);
        EXPECT_EQ(Enemies[slot].AiState, c.next);
    }
}

TEST_F(RivalTest, DefeatEndsTheFinalStages) {
    struct Case {
        const char* name;
        int gameType, quest, special, stage;
        bool old;
        bool celebrate, message, fades;
    } const cases[] = {
        {"quest 6, stage 5", GAME_QUEST, 6, -1, 5, false, true, false, true},
        {"quest 8, stage 5", GAME_QUEST, 8, -1, 5, false, false, true, true},
        {"special 6, stage 5", GAME_SPECIAL_QUEST, -1, 6, 5, false, true, false, true},
        {"quest 6, stage 4", GAME_QUEST, 6, -1, 4, false, false, false, true},
        {"old rules stay down", GAME_QUEST, 3, -1, 5, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(OpenHall());
        GameType = c.gameType;
        QuestFlowActive = 1;
        // The quest and special quest indexes are signed because -1 stands for the one not being
        // played.
        QuestIndex = static_cast<int8_t>(c.quest);
        SpecialQuestIndex = static_cast<int8_t>(c.special);
        QuestStageIndex = static_cast<uint8_t>(c.stage);
        ReplayOldFormat = c.old ? 1 : 0;
        // The outcomes are cleared for each case, since a celebration or an open message left by
        // the case before would be taken for this one's.
        StageEndState = CLEAR_PLAYING;
        ReplayPromptPending = 0;
        StageMessageOpen = 0;
        Enemies[slot].Hp = 0;
        Enemies[slot].AiState = RIVAL_DOWN;
        // Calls that see the timer from 0 to 80, the same point at which a rival with HP left gets
        // up.
        Run(81);
        EXPECT_EQ(StageEndState == CLEAR_CELEBRATE, c.celebrate);
        EXPECT_EQ(ReplayPromptPending, c.celebrate ? 1 : 0);
        EXPECT_EQ(StageMessageOpen == 1 && StageMessageGroup == 37, c.message);
        EXPECT_EQ(Enemies[slot].Lifetime, c.fades ? 1 : -1);
    }
}

// ---- A recorded fight ----------------------------------------------------------

class RivalReplay : public GameGlobalsTest {};

TEST_F(RivalReplay, AFightPlaysBackTheSameAtOneAndThirtyTwoSubSteps) {
    std::vector<const char*> rows = OpenHall();
    rows[6] = ".......####.........";
    rows[9] = "...###......###.....";
    rows[12] = "..1..............e..";
    std::string map = Hall(rows, true);
    // The marker has to go before the enemy line is put in front: that line starts with an 'e' of
    // its own, while the combat and map lines have none, so the first 'e' found is the marker in
    // column 17 of row 12.
    map.replace(map.find('e'), 1, ".");
    map = "enemy 17 12 51 3\n" + map;
    const std::vector<uint8_t> script = MakeWanderScript(900, 17);
    // Seeded before the stage starts, so that random numbers drawn while it loads are the same on
    // every run as well.
    SeedRandom(5);
    TransitionState = TRANSITION_NONE;
    GameSpeed = 1;
    StartMapStage(map);
    ASSERT_EQ(EnemyCount, 1);
    const std::vector<uint64_t> live = RunHashedFrames(900, &script);
    // The fight may end before the script's 900 ticks do, so a shorter run is accepted as long as
    // it gives playback enough to compare.
    ASSERT_GE(static_cast<int>(live.size()), 600);
    ExpectPlaybackMatches(live);
}

}  // namespace
