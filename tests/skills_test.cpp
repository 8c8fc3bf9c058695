// The skills as a player uses them: every press goes through the play input
// byte of a play tick, and every effect is read off the field afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "enemies/enemy_pool.h"
#include "enemies/shots.h"
#include "play/damage.h"
#include "play/pickups.h"
#include "play/run_state.h"
#include "play/skills.h"
#include "play/status_strip.h"
#include "play_support.h"
#include "progress/saved_state.h"
#include "shell/graphics.h"
#include "shell/sound.h"

namespace {

constexpr int START_X = 8 * 32 + 16;   // player 1's start cell in skills.txt
constexpr int START_Y = 11 * 32 + 31;

std::string ReadSkillStage(const char* name)
{
    const std::string path = std::string(GAME_SOURCE_DIR) + "/tests/stages/" + name + ".txt";
    FILE* f = fopen(path.c_str(), "rb");
    EXPECT_NE(f, nullptr) << path;
    std::string text;
    if (!f) return text;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    fclose(f);
    return text;
}

void Equip(int player, std::vector<int> skills)
{
    EquipmentSet& e = PlayerEquipment[player];
    for (int k = 0; k < SKILL_SLOT_COUNT; k++)
        e.skills[k] = k < static_cast<int>(skills.size()) ? static_cast<uint8_t>(skills[k]) : SKILL_NONE;
}

// The skill stage with the case's own lines, live from the first tick, with
// the given skills equipped before the stage starts (so that they count for
// its lives and magic).
void StartSkillStage(std::vector<int> skills, const std::string& extra = "", int players = 1)
{
    EnsurePlayKit();
    Equip(0, skills);
    Equip(1, skills);
    StartMapStage(ReadSkillStage("skills") + extra, players);
    SkipToLivePlay();
    PlayTicks(2);   // standing still on the floor
}

void ClearSoundRequests() { std::memset(SoundRequests, 0, sizeof SoundRequests); }

int CountShots(int kind)
{
    int n = 0;
    for (const ShotSlot& s : Shots)
        if (s.Active && s.Kind == kind) n++;
    return n;
}

int CountStandingEnemies()
{
    int n = 0;
    for (const EnemySlot& e : Enemies)
        if (e.Active && !e.Fading) n++;
    return n;
}

int Tile(int column, int row) { return FieldCells[row][column].tile; }

struct Origin {
    int x, y;
};

// One active skill: what it costs, how many ticks after the press it ends
// (the press itself is tick 0, its script's t 0 runs on tick 1), and what it
// has done by then (or by `settle` ticks later).
struct SkillCase {
    const char* name;
    int skill;
    int cost;
    int endTick;
    const char* extra;
    int walk;        // ticks walked before the press: right, or left when negative
    int settle;
    void (*check)(Origin);
};

const SkillCase SKILL_CASES[] = {
    {"angel wing dashes 70 pixels", SKILL_ANGEL_WING, 0, 26, "", 0, 0,
     [](Origin o) {
         EXPECT_EQ(Players[0].x, o.x + 70);
         EXPECT_EQ(Players[0].y, o.y);
     }},
    {"angel wing up rises 84 pixels", SKILL_ANGEL_WING_UP, 0, 23, "", 0, 0,
     [](Origin o) {
         EXPECT_EQ(Players[0].y, o.y - 84);
         EXPECT_EQ(Players[0].fallSpeed, -4);
     }},
    // On the ground the dive lands at once: the landing pose, then the end at t 16.
    {"angel wing down on the ground", SKILL_ANGEL_WING_DOWN, 0, 7, "", 0, 0,
     [](Origin o) { EXPECT_EQ(Players[0].y, o.y); }},
    {"angel step dashes 60 pixels", SKILL_ANGEL_STEP, 0, 14, "", 0, 0,
     [](Origin o) { EXPECT_EQ(Players[0].x, o.x + 60); }},
    {"wind walk jumps at once", SKILL_WIND_WALK, 1, 1, "", 0, 0,
     [](Origin) {
         EXPECT_EQ(Players[0].fallSpeed, -8);
         EXPECT_EQ(Players[0].airborne, 1);
     }},
    // Away from the start; back on it, breaking the block that stands there.
    {"teleport goes back to the start cell", SKILL_TELEPORT, 3, 61, "", 20, 0,
     [](Origin o) {
         EXPECT_EQ(o.x, START_X + 40);
         EXPECT_EQ(Players[0].x, START_X);
         EXPECT_EQ(Players[0].y, START_Y);
         EXPECT_EQ(Tile(8, 11), TILE_EMPTY);
     }},
    {"vertical makes the block above", SKILL_VERTICAL, 0, 15, "", 0, 0,
     [](Origin) { EXPECT_EQ(Tile(8, 10), TILE_MAGIC_BLOCK); }},
    {"double makes blocks on both sides", SKILL_DOUBLE, 0, 11, "", 0, 0,
     [](Origin) {
         EXPECT_EQ(Tile(9, 11), TILE_MAGIC_BLOCK);
         EXPECT_EQ(Tile(7, 11), TILE_MAGIC_BLOCK);
     }},
    {"double facing left works on both sides too", SKILL_DOUBLE, 0, 11, "", -1, 0,
     [](Origin) {
         EXPECT_EQ(Players[0].facing, 1);
         EXPECT_EQ(Tile(9, 11), TILE_MAGIC_BLOCK);
         EXPECT_EQ(Tile(7, 11), TILE_MAGIC_BLOCK);
     }},
    {"triple makes three blocks in a row", SKILL_TRIPLE, 0, 21, "", 0, 0,
     [](Origin) {
         for (int c = 9; c <= 11; c++) EXPECT_EQ(Tile(c, 11), TILE_MAGIC_BLOCK) << c;
         EXPECT_EQ(Tile(12, 11), TILE_EMPTY);
     }},
    // Each cell on its own: a block in the row is broken, the cells either side made.
    {"triple breaks a block in its row", SKILL_TRIPLE, 0, 21, "cell 10 11 2\n", 0, 0,
     [](Origin) {
         EXPECT_EQ(Tile(9, 11), TILE_MAGIC_BLOCK);
         EXPECT_EQ(Tile(10, 11), TILE_EMPTY);
         EXPECT_EQ(Tile(11, 11), TILE_MAGIC_BLOCK);
     }},
    {"wall makes three blocks in a column", SKILL_WALL, 0, 21, "cell 9 12 0\n", 0, 0,
     [](Origin) {
         for (int r = 10; r <= 12; r++) EXPECT_EQ(Tile(9, r), TILE_MAGIC_BLOCK) << r;
         EXPECT_EQ(Tile(9, 9), TILE_EMPTY);
     }},
    {"break clears two rings of blocks", SKILL_BREAK, 0, 13,
     "cell 9 11 2\ncell 7 11 2\ncell 8 10 2\ncell 9 10 2\ncell 7 10 2\ncell 10 11 2\ncell 6 11 2\n"
     "cell 8 9 2\ncell 11 11 2\n",
     0, 0,
     [](Origin) {
         const int cleared[][2] = {{9, 11}, {7, 11}, {8, 10}, {9, 10}, {7, 10}, {10, 11}, {6, 11}, {8, 9}};
         for (const auto& c : cleared) EXPECT_EQ(Tile(c[0], c[1]), TILE_EMPTY) << c[0] << "," << c[1];
         EXPECT_EQ(Tile(11, 11), TILE_MAGIC_BLOCK);   // three cells away stays
         EXPECT_EQ(Tile(8, 12), TILE_WALL);
     }},
    {"magic arrow defeats the enemy ahead", SKILL_MAGIC_ARROW, 1, 13, "enemy 13 11 20 0\n", 0, 30,
     [](Origin) { EXPECT_EQ(CountStandingEnemies(), 0); }},
    {"magic ball crawls to the enemy ahead", SKILL_MAGIC_BALL, 2, 25, "enemy 13 11 20 0\n", 0, 60,
     [](Origin) { EXPECT_EQ(CountStandingEnemies(), 0); }},
    {"twinkle star fires through a wall", SKILL_TWINKLE_STAR, 3, 25, "cell 10 11 1\nenemy 13 11 20 0\n", 0, 30,
     [](Origin) {
         EXPECT_EQ(CountStandingEnemies(), 0);
         EXPECT_EQ(Tile(10, 11), TILE_WALL);
     }},
    {"shining defeats what stands around", SKILL_SHINING, 4, 57, "enemy 5 11 20 0\nenemy 11 11 20 0\n", 0, 0,
     [](Origin) { EXPECT_EQ(CountStandingEnemies(), 0); }},
    {"search shows the hidden pickup", SKILL_SEARCH, 3, 31, "item 12 5 1 1\n", 0, 0,
     [](Origin) {
         ASSERT_EQ(CountActivePickups(), 1);
         for (const PickupSlot& p : Pickups) {
             if (p.active) {
                 EXPECT_EQ(p.hidden, 0);
             }
         }
     }},
    {"heal gives a heart", SKILL_HEAL, 3, 41, "", 0, 0, [](Origin) { EXPECT_EQ(Players[0].lives, 2); }},
};

}  // namespace

class Skills : public GameGlobalsTest {};

TEST_F(Skills, EachSkillPaysStartsAndEndsOnItsTickWithItsEffect)
{
    for (const SkillCase& c : SKILL_CASES) {
        SCOPED_TRACE(c.name);
        StartSkillStage({c.skill}, c.extra);
        PlayTicks(c.walk < 0 ? -c.walk : c.walk, c.walk < 0 ? INPUT_LEFT : INPUT_RIGHT);
        PlayTicks(2);
        // A block made in the start cell behind the player, for the warp to break.
        if (c.skill == SKILL_TELEPORT) SetCellTile(8, 11, TILE_MAGIC_BLOCK);
        if (c.skill == SKILL_HEAL) Players[0].lives = 1;
        const Origin o{Players[0].x, Players[0].y};
        const int magic = c.cost + 2;
        Players[0].magic = static_cast<int8_t>(magic);
        ClearSoundRequests();

        PlayTick(INPUT_SKILL);
        EXPECT_EQ(Players[0].activeSkill, c.skill);
        EXPECT_EQ(Players[0].magic, magic - c.cost);
        EXPECT_EQ(StageMagicUsed, c.cost >= 1 ? 1 : 0);
        EXPECT_EQ(SoundRequests[SOUND_SE_SKILL].pending, 1);
        EXPECT_EQ(Players[0].gravityHeld, 1);

        // No other press starts anything while the skill runs.
        for (int t = 1; t < c.endTick; t++) PlayTick(t == 1 ? INPUT_SKILL | INPUT_BLOCK : 0);
        EXPECT_EQ(Players[0].activeSkill, c.skill) << "still running on tick " << c.endTick - 1;
        EXPECT_EQ(Players[0].magic, magic - c.cost);
        PlayTick();
        EXPECT_EQ(Players[0].activeSkill, SKILL_NONE) << "ended on tick " << c.endTick;
        EXPECT_EQ(Players[0].gravityHeld, 0);
        PlayTicks(c.settle);
        c.check(o);
    }
}

// A skill whose cost equals the magic left can be used and leaves 0; with one
// point less it is refused without a sound and nothing changes.
TEST_F(Skills, CostEqualToTheMagicLeftIsPaidAndOneLessIsRefusedSilently)
{
    for (int skill = 0; skill <= SKILL_HEAL; skill++) {
        SCOPED_TRACE(skill);
        const int cost = SkillParams[skill].magicCost;
        StartSkillStage({skill});
        if (cost >= 1) {
            Players[0].magic = static_cast<int8_t>(cost - 1);
            ClearSoundRequests();
            PlayTick(INPUT_SKILL);
            EXPECT_EQ(Players[0].activeSkill, SKILL_NONE);
            EXPECT_EQ(Players[0].magic, cost - 1);
            EXPECT_EQ(SoundRequests[SOUND_SE_SKILL].pending, 0);
            EXPECT_EQ(StageMagicUsed, 0);
            PlayTick();
        }
        Players[0].magic = static_cast<int8_t>(cost);
        PlayTick(INPUT_SKILL);
        EXPECT_EQ(Players[0].activeSkill, skill);
        EXPECT_EQ(Players[0].magic, 0);
    }
}

// The button picks slot 0, 1 with down held, 2 with up held; the fourth slot
// is never used by it, and a passive skill in a slot does nothing.
TEST_F(Skills, TheButtonUsesTheFirstThreeSlotsByDirection)
{
    struct Case {
        uint8_t held;
        int expected;
    };
    const Case cases[] = {{0, SKILL_MAGIC_ARROW}, {INPUT_DOWN, SKILL_WIND_WALK}, {INPUT_UP, SKILL_HEAL},
                          {INPUT_UP | INPUT_DOWN, SKILL_HEAL}};
    for (const Case& c : cases) {
        StartSkillStage({SKILL_MAGIC_ARROW, SKILL_WIND_WALK, SKILL_HEAL, SKILL_SEARCH});
        Players[0].magic = 10;
        PlayTick(INPUT_SKILL | c.held);
        EXPECT_EQ(Players[0].activeSkill, c.expected) << static_cast<int>(c.held);
        EXPECT_EQ(Players[0].crouching, 0);
    }
    StartSkillStage({SKILL_MAGIC_SHIELD, SKILL_NONE, SKILL_NONE, SKILL_SEARCH});
    Players[0].magic = 10;
    ClearSoundRequests();
    PlayTick(INPUT_SKILL);
    EXPECT_EQ(Players[0].activeSkill, SKILL_NONE);
    EXPECT_EQ(Players[0].magic, 10);
    EXPECT_EQ(SoundRequests[SOUND_SE_SKILL].pending, 0);
}

// An empty slot, or a slot byte that names no skill (from a broken save or
// replay), does nothing under the classic rules and calls the lightning column
// under the HP rules; the skill restriction refuses everything.
TEST_F(Skills, EmptySlotsBytesOutsideTheTableAndTheRestriction)
{
    for (int byte : {255, 27, 200, 254}) {
        SCOPED_TRACE(byte);
        StartSkillStage({byte});
        Players[0].magic = 10;
        PlayTick(INPUT_SKILL);
        EXPECT_EQ(Players[0].activeSkill, SKILL_NONE);
        EXPECT_EQ(Players[0].action, ACT_STAND);
        EXPECT_EQ(Players[0].magic, 10);
        EXPECT_EQ(GetMaxLife(0), PLAYER_BASE_MAX_LIFE);
        EXPECT_FALSE(PlayerHasSkill(0, byte));

        StartSkillStage({byte}, "combat 1\n");
        Players[0].magic = 10;
        PlayTick(INPUT_SKILL);
        EXPECT_EQ(Players[0].action, ACT_LIGHTNING);
        EXPECT_EQ(Players[0].magic, 10 - 8);
    }
    StartSkillStage({SKILL_HEAL}, "restrict skill\n");
    Players[0].magic = 10;
    ClearSoundRequests();
    PlayTick(INPUT_SKILL);
    EXPECT_EQ(Players[0].activeSkill, SKILL_NONE);
    EXPECT_EQ(SoundRequests[SOUND_SE_SKILL].pending, 0);
    EXPECT_FALSE(PlayerHasSkill(2, SKILL_HEAL));
    EXPECT_FALSE(PlayerHasSkill(-1, SKILL_HEAL));
}

// Angel Step needs the ground under the classic rules; a skill started in the
// air holds the player at that height until it ends (Wind Walk ends at once and
// leaves a jump).
TEST_F(Skills, AirborneStartsHangInTheAirAndAngelStepNeedsTheGround)
{
    StartSkillStage({SKILL_ANGEL_STEP, SKILL_HEAL});
    Players[0].magic = 10;
    PlayTick(INPUT_JUMP);
    PlayTicks(3);
    ASSERT_EQ(Players[0].airborne, 1);
    PlayTick(INPUT_SKILL);
    EXPECT_EQ(Players[0].activeSkill, SKILL_NONE);

    PlayTick(INPUT_SKILL | INPUT_DOWN);   // Heal, in the air
    ASSERT_EQ(Players[0].activeSkill, SKILL_HEAL);
    const int y = Players[0].y;
    PlayTicks(40);
    EXPECT_EQ(Players[0].y, y);
    PlayTick();
    EXPECT_EQ(Players[0].activeSkill, SKILL_NONE);
    PlayTicks(30);
    EXPECT_GT(Players[0].y, y);   // the jump goes on, then the fall

    StartSkillStage({SKILL_WIND_WALK});
    Players[0].magic = 10;
    PlayTick(INPUT_JUMP);
    PlayTicks(8);
    const int top = Players[0].y;
    PlayTick(INPUT_SKILL);
    PlayTicks(6);
    EXPECT_LT(Players[0].y, top - 20);   // a second, stronger jump from the air
}

// The first script step comes one tick after the press: the Magic Arrow leaves
// on the seventh tick.
TEST_F(Skills, MagicArrowLeavesOnTheSeventhTickAfterThePress)
{
    StartSkillStage({SKILL_MAGIC_ARROW});
    Players[0].magic = 5;
    PlayTick(INPUT_SKILL);
    PlayTicks(6);
    EXPECT_EQ(CountShots(6), 0);
    PlayTick();
    EXPECT_EQ(CountShots(6), 1);

    // Facing left: mirrored, flying left.
    StartSkillStage({SKILL_MAGIC_ARROW});
    Players[0].magic = 5;
    PlayTick(INPUT_LEFT);
    PlayTick(INPUT_SKILL);
    PlayTicks(7);
    ASSERT_EQ(CountShots(6), 1);
    for (const ShotSlot& s : Shots)
        if (s.Active && s.Kind == 6) {
            EXPECT_EQ(s.Mirrored, 1);
            EXPECT_EQ(s.Direction, DIR_LEFT);
        }
}

// The dives' seal freezes what the body touches: 3 seconds, 6 with Impact.
// The classic seal wave follows the same rule.
TEST_F(Skills, SealsFreezeForThreeSecondsAndSixWithImpact)
{
    struct Case {
        std::vector<int> skills;
        uint8_t press;
        int freeze;
    };
    const int second = PlayTicksPerSecond;
    const Case cases[] = {
        {{SKILL_ANGEL_WING_DOWN}, INPUT_SKILL, 3},
        {{SKILL_ANGEL_WING_DOWN, SKILL_NONE, SKILL_NONE, SKILL_IMPACT}, INPUT_SKILL, 6},
        {{SKILL_NONE}, INPUT_SEAL, 3},
        {{SKILL_IMPACT}, INPUT_SEAL, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.freeze);
        // A turret in the player's own cell for the dive, one cell ahead for the swing.
        StartSkillStage(c.skills, c.press == INPUT_SKILL ? "enemy 8 11 20 0\n" : "enemy 9 11 20 0\n");
        PlayTick(c.press);
        int frozen = 0;
        for (int t = 0; t < 8 && frozen == 0; t++) {
            PlayTick();
            frozen = Enemies[0].FreezeTimer;
        }
        EXPECT_GE(frozen, c.freeze * second - 8);
        EXPECT_LE(frozen, c.freeze * second);
    }
}

// Every equipped skill adds its modifiers to the most lives and magic; a stage
// starts with the most lives and a fifth of the most magic.
TEST_F(Skills, ModifiersSetTheMostLivesAndMagicAtTheStageStart)
{
    struct Case {
        std::vector<int> skills;
        int maxLife, maxMagic;
    };
    const Case cases[] = {
        {{}, 3, 15},
        {{SKILL_LIFE_BOOST_2}, 5, 5},
        {{SKILL_LIFE_BOOST_1, SKILL_ANGEL_WING}, 3, 11},
        {{SKILL_RESURRECTION, SKILL_SIGHT, SKILL_QUICK, SKILL_VERTICAL}, 3, 23},
        {{SKILL_DOUBLE, SKILL_DOUBLE, SKILL_DOUBLE, SKILL_DOUBLE}, 3, 63},   // a save may repeat one
        {{SKILL_MAGIC_BOOST_BLUE, 27, 200, SKILL_NONE}, 2, 15},               // bytes naming no skill count 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxMagic);
        StartSkillStage(c.skills);
        EXPECT_EQ(GetMaxLife(0), c.maxLife);
        EXPECT_EQ(GetMaxMagic(0), c.maxMagic);
        EXPECT_EQ(Players[0].lives, c.maxLife);
        EXPECT_EQ(Players[0].magic, c.maxMagic / 5);
    }
}

// Mana Charge makes hearts give magic too; the Magic Boosts raise the orbs.
TEST_F(Skills, PassivesRaiseWhatHeartsAndOrbsGive)
{
    struct Case {
        int skill, kind, lives, magic;
        int wantLives, wantMagic;
    };
    const Case cases[] = {
        {SKILL_NONE, PICKUP_HEART, 1, 0, 2, 0},
        {SKILL_MANA_CHARGE, PICKUP_HEART, 1, 0, 2, 1},
        {SKILL_MANA_CHARGE, PICKUP_HEART_RESPAWN, 3, 4, 3, 5},   // at the most lives the magic still comes
        {SKILL_MANA_CHARGE, PICKUP_BLUE_ORB, 3, 0, 3, 1},
        {SKILL_NONE, PICKUP_BLUE_ORB, 3, 0, 3, 1},
        {SKILL_MAGIC_BOOST_BLUE, PICKUP_BLUE_ORB, 2, 0, 2, 2},
        {SKILL_MAGIC_BOOST_BLUE, PICKUP_BLUE_ORB_RESPAWN, 2, 0, 2, 2},
        {SKILL_MAGIC_BOOST_BLUE, PICKUP_PURPLE_ORB, 2, 0, 2, 4},
        {SKILL_MAGIC_BOOST_PURPLE, PICKUP_PURPLE_ORB, 3, 0, 3, 6},
        {SKILL_MAGIC_BOOST_PURPLE, PICKUP_PURPLE_ORB_RESPAWN, 3, 12, 3, 15},   // up to the most magic
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.skill << " " << c.kind);
        StartSkillStage({SKILL_NONE, SKILL_NONE, SKILL_NONE, c.skill}, "item 9 11 " + std::to_string(c.kind) + "\n");
        Players[0].lives = static_cast<int8_t>(c.lives);
        Players[0].magic = static_cast<int8_t>(c.magic);
        ASSERT_EQ(CountActivePickups(), 1);
        PlayTicks(12, INPUT_RIGHT);   // into the next cell, where the pickup lies
        EXPECT_EQ(CountActivePickups(), 0);
        EXPECT_EQ(Players[0].lives, c.wantLives);
        EXPECT_EQ(Players[0].magic, c.wantMagic);
    }
}

// Magic Shield takes spike hits for its cost while the magic lasts, and a
// shield kept up by touching the spikes again costs nothing more.
TEST_F(Skills, MagicShieldAbsorbsSpikesForItsCost)
{
    struct Case {
        std::vector<int> skills;
        int magic;
        int wantLives, wantMagic;
    };
    const Case cases[] = {
        {{SKILL_NONE, SKILL_NONE, SKILL_NONE, SKILL_MAGIC_SHIELD}, 3, 3, 2},
        {{SKILL_MAGIC_SHIELD}, 1, 3, 0},
        {{SKILL_MAGIC_SHIELD}, 0, 2, 0},
        {{}, 3, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.magic);
        StartSkillStage(c.skills, "cell 9 12 4\ncell 10 12 4\ncell 11 12 4\n");
        Players[0].magic = static_cast<int8_t>(c.magic);
        PlayTicks(30, INPUT_RIGHT);   // onto the spikes and along them
        EXPECT_EQ(Players[0].lives, c.wantLives);
        EXPECT_EQ(Players[0].magic, c.wantMagic);
        EXPECT_EQ(StageMagicUsed, c.wantMagic < c.magic ? 1 : 0);
    }
}

// Resurrection revives a fallen player once a stage, as it lands (here at
// once: the spikes fell it while it stood on them), with the most lives.
TEST_F(Skills, ResurrectionRevivesOnLandingOncePerStage)
{
    for (bool equipped : {true, false}) {
        SCOPED_TRACE(equipped);
        StartSkillStage({SKILL_NONE, SKILL_NONE, SKILL_NONE, equipped ? int(SKILL_RESURRECTION) : int(SKILL_NONE)},
                        "cell 9 12 4\ncell 10 12 4\ncell 11 12 4\n");
        Players[0].lives = 1;
        for (int t = 0; t < 40 && Players[0].lives == 1; t++) PlayTick(INPUT_RIGHT);
        if (!equipped) {
            EXPECT_EQ(Players[0].lives, 0);
            EXPECT_EQ(Players[0].action, ACT_KO);
            continue;
        }
        EXPECT_EQ(Players[0].lives, GetMaxLife(0));
        EXPECT_EQ(Players[0].resurrectionLeft, 0);
        EXPECT_EQ(Players[0].action, ACT_JUMP);
        EXPECT_EQ(Players[0].invincibleTicks, 120);
        EXPECT_EQ(Players[0].fallSpeed, -6);

        // The second fall in the stage is the last.
        PlayTicks(130);
        Players[0].lives = 1;
        for (int t = 0; t < 60 && Players[0].lives == 1; t++) PlayTick(INPUT_RIGHT);
        PlayTicks(40);
        EXPECT_EQ(Players[0].lives, 0);
        EXPECT_EQ(Players[0].action, ACT_KO);
    }
}

// Quick shortens the cast pose: block magic ends its cast after 7 ticks, not 13.
TEST_F(Skills, QuickShortensTheCast)
{
    for (int skill : {int(SKILL_NONE), int(SKILL_QUICK)}) {
        StartSkillStage({SKILL_NONE, SKILL_NONE, SKILL_NONE, skill});
        PlayTick(INPUT_BLOCK);
        ASSERT_EQ(Players[0].casting, 1);
        int ticks = 1;
        while (Players[0].casting && ticks < 40) {
            PlayTick();
            ticks++;
        }
        EXPECT_EQ(Tile(9, 11), TILE_MAGIC_BLOCK);
        EXPECT_EQ(ticks, skill == SKILL_QUICK ? 7 : 13) << skill;
    }
}

// The combat seal shot: standing, Impact makes it kind 78, else Quick 79;
// crouching only Quick counts.
TEST_F(Skills, CombatSealShotKindFollowsImpactAndQuick)
{
    struct Case {
        std::vector<int> skills;
        bool crouch;
        int kind;
    };
    const Case cases[] = {
        {{}, false, 77},
        {{SKILL_IMPACT}, false, 78},
        {{SKILL_QUICK}, false, 79},
        {{SKILL_QUICK, SKILL_IMPACT}, false, 78},
        {{SKILL_IMPACT}, true, 77},
        {{SKILL_IMPACT, SKILL_QUICK}, true, 79},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        StartSkillStage(c.skills, "combat 1\n");
        PlayTick(static_cast<uint8_t>(INPUT_SEAL | (c.crouch ? INPUT_DOWN : 0)));
        EXPECT_EQ(CountShots(c.kind), 1);
        EXPECT_EQ(CountShots(77) + CountShots(78) + CountShots(79), 1);
    }
}

// Heal and Wind Walk run under the HP rules too: Heal gives 30 HP on a combat stage.
TEST_F(Skills, HealAndWindWalkRunUnderTheHpRules)
{
    StartSkillStage({SKILL_HEAL, SKILL_WIND_WALK}, "combat 1\n");
    Players[0].magic = 10;
    PlayerHp[0] = 10;
    PlayTick(INPUT_SKILL);
    PlayTicks(31);
    EXPECT_EQ(PlayerHp[0], 40);
    EXPECT_EQ(Players[0].lives, GetMaxLife(0));
    PlayTicks(10);
    EXPECT_EQ(Players[0].activeSkill, SKILL_NONE);
    PlayTick(INPUT_SKILL | INPUT_DOWN);
    PlayTick();
    EXPECT_EQ(Players[0].activeSkill, SKILL_NONE);
    EXPECT_EQ(Players[0].fallSpeed, -8);
}

namespace {

std::vector<uint32_t> ReadBox(int x0, int y0, int w, int h)
{
    std::vector<uint32_t> all(640 * 480), box;
    ReadDrawTargetPixels(all.data());
    for (int y = y0; y < y0 + h; y++)
        for (int x = x0; x < x0 + w; x++) box.push_back(all[y * 640 + x] & 0xffffff);
    return box;
}

}  // namespace

// Sight marks the cell ahead that block magic would use.
TEST_F(Skills, SightMarksTheCellBlockMagicWouldUse)
{
    std::vector<uint32_t> seen[2][2];   // [with sight][facing left]
    for (int sight = 0; sight < 2; sight++)
        for (int left = 0; left < 2; left++) {
            StartSkillStage({SKILL_NONE, SKILL_NONE, SKILL_NONE, sight ? int(SKILL_SIGHT) : int(SKILL_NONE)});
            if (left) PlayTick(INPUT_LEFT);
            Players[0].x = START_X;
            PlayTick();
            seen[sight][left] = ReadBox(left ? 7 * 32 : 9 * 32, 11 * 32, 32, 32);
        }
    EXPECT_NE(seen[1][0], seen[0][0]);
    EXPECT_NE(seen[1][1], seen[0][1]);
}

// One player: the strip shows each equipped skill's icon in its slot frame.
TEST_F(Skills, TheStripShowsTheEquippedSkillsIcons)
{
    std::vector<uint32_t> slots[2][4];
    const std::vector<int> equipments[2] = {{SKILL_NONE, SKILL_NONE, SKILL_NONE, SKILL_NONE},
                                            {SKILL_ANGEL_WING, SKILL_TELEPORT, SKILL_NONE, SKILL_SIGHT}};
    for (int e = 0; e < 2; e++) {
        StartSkillStage(equipments[e]);
        ClearDrawTarget();
        SubStepIndex = SubStepsPerFrame - 1;
        DrawHud();
        for (int k = 0; k < 4; k++) slots[e][k] = ReadBox(252 + 56 * k, 448, 32, 32);
    }
    EXPECT_NE(slots[1][0], slots[0][0]);
    EXPECT_NE(slots[1][1], slots[0][1]);
    EXPECT_EQ(slots[1][2], slots[0][2]);
    EXPECT_NE(slots[1][3], slots[0][3]);
    EXPECT_NE(slots[1][0], slots[1][1]);
}

// The escape key's carrier loses the skills of the button's three slots and
// gets them back from the round's backup when it hands the key on.
TEST_F(Skills, TheEscapeKeyTakesTheButtonSlotsAndGivesThemBack)
{
    EnsurePlayKit();   // before the battle flags, which the start-up leaves at their start values
    BattleActive = 1;
    BattleRule = BATTLE_RULE_ESCAPE;
    StartSkillStage({SKILL_HEAL, SKILL_TELEPORT, SKILL_SEARCH, SKILL_QUICK},
                    "start2 14 11\nitem 9 11 0\ncell 11 12 4\n", 2);
    for (int p = 0; p < 2; p++)
        for (int k = 0; k < 4; k++) BattleSkillBackup[p][k] = PlayerEquipment[p].skills[k];
    PlayTicks(10, INPUT_RIGHT);
    ASSERT_EQ(Players[0].hasKey, 1);
    const uint8_t carried[4] = {SKILL_NONE, SKILL_NONE, SKILL_NONE, SKILL_QUICK};
    EXPECT_EQ(std::memcmp(PlayerEquipment[0].skills, carried, 4), 0);
    Players[0].magic = 10;
    PlayTick(INPUT_SKILL);
    EXPECT_EQ(Players[0].action, ACT_LIGHTNING);   // an empty slot in a battle

    // Knocked out on the spikes, the carrier hands the key on and gets its skills back.
    PlayerHp[0] = 1;
    for (int t = 0; t < 200 && Players[0].hasKey; t++) PlayTick(INPUT_RIGHT);
    EXPECT_EQ(Players[0].hasKey, 0);
    EXPECT_EQ(Players[1].hasKey, 1);
    EXPECT_EQ(std::memcmp(PlayerEquipment[0].skills, BattleSkillBackup[0], 4), 0);
    EXPECT_EQ(PlayerEquipment[1].skills[0], SKILL_NONE);
    BattleActive = 0;
}

namespace {

// The wing seal shots spawned on this tick (a new one still has its whole life).
int CountNewSealShots()
{
    int n = 0;
    for (const ShotSlot& s : Shots)
        if (s.Active && s.Kind == 21 && s.LifeLeft == ShotKinds[21].Life) n++;
    return n;
}

int LandingPoseTicks = 0;

int CountSealShotsOfSkill(int skill, int gameType, int replayVersion)
{
    EnsurePlayKit();
    Equip(0, {skill});
    ReplayStartLives[0] = 3;
    ReplayStartMagic[0] = 3;
    for (int t = 0; t < 40; t++) ReplayInputLog[0][t] = t == 2 ? INPUT_SKILL : 0;
    ReplayLength = 40;
    StartMapStage(ReadSkillStage("skills"), 1, gameType);
    SkipToLivePlay();
    ReplayVersion = static_cast<uint8_t>(replayVersion);
    int shots = 0;
    LandingPoseTicks = 0;
    for (int t = 0; t < 30; t++) {
        PlayTick(t == 2 ? INPUT_SKILL : 0);
        shots += CountNewSealShots();
        if (Players[0].activeSkill != SKILL_NONE && Players[0].action == ACT_SKILL_C) LandingPoseTicks++;
    }
    EXPECT_EQ(Players[0].activeSkill, SKILL_NONE);
    return shots;
}

}  // namespace

// The rising wing seals once; in the playback of a replay of the releases 0 and
// 100-102 on each of its seven rising ticks. The dive on the ground seals once.
TEST_F(Skills, WingSealsOnceLiveAndOnEveryRisingTickInOldReplays)
{
    struct Case {
        int skill, gameType, version, shots;
    };
    const Case cases[] = {
        {SKILL_ANGEL_WING_UP, GAME_SIMPLE, 104, 1}, {SKILL_ANGEL_WING_UP, GAME_SIMPLE, 101, 1},
        {SKILL_ANGEL_WING_UP, GAME_REPLAY, 104, 1}, {SKILL_ANGEL_WING_UP, GAME_REPLAY, 103, 1},
        {SKILL_ANGEL_WING_UP, GAME_REPLAY, 0, 7},   {SKILL_ANGEL_WING_UP, GAME_REPLAY, 100, 7},
        {SKILL_ANGEL_WING_UP, GAME_REPLAY, 102, 7}, {SKILL_ANGEL_WING_DOWN, GAME_SIMPLE, 104, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.skill << " " << c.gameType << " " << c.version);
        EXPECT_EQ(CountSealShotsOfSkill(c.skill, c.gameType, c.version), c.shots);
    }
    // The dive from the ground shows its landing pose for five ticks.
    EXPECT_EQ(LandingPoseTicks, 5);
    ReplayVersion = 0;
}

// The table agrees with what the skills are said to be: 17-26 passive and free
// for the fourth slot, the once-per-airtime set, and the texts in Shift-JIS.
TEST_F(Skills, TheTableMarksPassivesAirtimeSkillsAndHoldsShiftJisTexts)
{
    const int airOnce[] = {0, 1, 2, 5, 11, 12, 13, 14};
    for (int s = 0; s < SKILL_COUNT; s++) {
        SCOPED_TRACE(s);
        const SkillEntry& e = SkillParams[s];
        EXPECT_EQ(e.passive, s >= SKILL_MAGIC_SHIELD ? 1 : 0);
        EXPECT_EQ(e.notForFourthSlot, e.passive ? 0 : 1);
        bool once = false;
        for (int a : airOnce) once = once || a == s;
        EXPECT_EQ(e.oncePerAirtime, once ? 1 : 0);
        EXPECT_EQ(e.useCondition, s == SKILL_ANGEL_STEP ? 1 : 0);
        const size_t length = strnlen(e.description, sizeof e.description);
        EXPECT_GT(length, 0u);
        EXPECT_LT(length, sizeof e.description);
    }
    // "↓" breaks the line: 0x81 0xAB in code page 932.
    const char* first = SkillParams[SKILL_ANGEL_WING].description;
    const char* mark = strstr(first, "\x81\xab");
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(static_cast<uint8_t>(first[0]), 0x8cu);   // 向
    EXPECT_STREQ(SkillParams[SKILL_HEAL].description, "\x83\x89\x83\x43\x83\x74\x82\xf0\x82\x50\x89\xf1\x95\x9c\x82\xb7\x82\xe9\x81\x42");
}

// Break works each ring of cells on three ticks, so a block player 2 makes in
// the ring meanwhile is broken again.
TEST_F(Skills, BreakRepeatsItsRingsOnThreeTicks)
{
    for (int madeAt : {5, 6, 7}) {
        SCOPED_TRACE(madeAt);
        StartSkillStage({SKILL_BREAK}, "start2 10 11\n", 2);
        PlayTick(0, INPUT_LEFT);   // player 2 turns to face player 1
        PlayTicks(2);
        for (int t = 0; t <= 13; t++) PlayTick(t == 0 ? INPUT_SKILL : 0, t == madeAt ? INPUT_BLOCK : 0);
        EXPECT_EQ(Players[0].activeSkill, SKILL_NONE);
        // The first ring is worked on ticks 4-6, before the input of the tick: a
        // block made on tick 5 goes again on tick 6, one made on tick 6 stays.
        EXPECT_EQ(Tile(9, 11), madeAt <= 5 ? TILE_EMPTY : TILE_MAGIC_BLOCK);
    }
}
