// The skills under the HP rules (a combat stage, or a battle), every press
// through the play input byte of a play tick.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "enemies/enemy_pool.h"
#include "enemies/shots.h"
#include "play/damage.h"
#include "play/run_state.h"
#include "play/skills.h"
#include "play/targeting.h"
#include "play_support.h"
#include "shell/sound.h"

namespace {

constexpr int P1_X = 8 * 32 + 16;   // the start cells in combat_skills.txt
constexpr int P2_X = 12 * 32 + 16;
constexpr int FLOOR_Y = 11 * 32 + 31;

void Equip(int player, int skill)
{
    for (int k = 0; k < SKILL_SLOT_COUNT; k++)
        PlayerEquipment[player].skills[k] = k == 0 ? static_cast<uint8_t>(skill) : SKILL_NONE;
}

// Both players on the combat stage, live, standing; a battle when asked.
void StartCombatStage(int skill, bool battle, const std::string& extra = "")
{
    EnsurePlayKit();
    Equip(0, skill);
    Equip(1, SKILL_NONE);
    StartMapStage(ReadTestStageText("combat_skills") + extra, 2);
    SkipToLivePlay();
    BattleActive = battle ? 1 : 0;
    PlayTicks(2);
}

int CountShots(int kind)
{
    int n = 0;
    for (const ShotSlot& s : Shots)
        if (s.Active && s.Kind == kind) n++;
    return n;
}

// Ticks after the press (the press is tick 0, the script's t 0 runs on tick 1).
struct HpSkillCase {
    const char* name;
    int skill;
    bool battle;
    int endTick;
    int shotKind;    // the skill's shot, counted on the tick it is fired
    int shotTick;
    int shots;
    int invulnerableFrom, invulnerableTo;   // -1: never
};

const HpSkillCase HP_CASES[] = {
    {"angel wing", SKILL_ANGEL_WING, false, 23, 46, 3, 1, 0, 12},
    {"angel wing up", SKILL_ANGEL_WING_UP, false, 25, 50, 4, 1, 0, 0},
    {"angel step", SKILL_ANGEL_STEP, false, -1, -1, 0, 0, -1, -1},
    {"vertical", SKILL_VERTICAL, false, 33, 28, 1, 1, -1, -1},
    {"wall", SKILL_WALL, false, 33, -1, 0, 0, -1, -1},
    {"break", SKILL_BREAK, false, 31, 31, 9, 1, -1, -1},
    {"magic arrow", SKILL_MAGIC_ARROW, false, 15, 37, 10, 1, -1, -1},
    {"magic ball", SKILL_MAGIC_BALL, false, 23, 35, 17, 1, 0, 22},
    {"search", SKILL_SEARCH, false, 15, 44, 9, 12, 0, 14},
    {"combat teleport", SKILL_TELEPORT, false, 121, 33, 41, 1, 0, 120},
    {"battle teleport", SKILL_TELEPORT, true, 61, -1, 0, 0, -1, -1},
    {"combat double", SKILL_DOUBLE, false, 17, 50, 4, 1, -1, -1},
    {"battle double", SKILL_DOUBLE, true, 21, 22, 7, 1, -1, -1},
    {"combat triple", SKILL_TRIPLE, false, 19, 39, 7, 3, -1, -1},
    {"battle triple", SKILL_TRIPLE, true, 51, 27, 37, 1, -1, -1},
    {"combat twinkle star", SKILL_TWINKLE_STAR, false, 21, 16, 11, 13, 0, 20},
    {"battle twinkle star", SKILL_TWINKLE_STAR, true, 21, 16, 15, 7, -1, -1},
    {"combat shining", SKILL_SHINING, false, 55, 34, 5, 1, 0, 44},
    {"battle shining", SKILL_SHINING, true, 95, 17, 25, 1, 25, 64},
};

}  // namespace

class HpSkills : public GameGlobalsTest {};

// Each skill is paid for, runs its script (its shot on its tick, protected
// on its ticks) and ends; angel step ends on its landing.
TEST_F(HpSkills, EachSkillPaysShootsIsProtectedAndEnds)
{
    for (const HpSkillCase& c : HP_CASES) {
        SCOPED_TRACE(c.name);
        StartCombatStage(c.skill, c.battle);
        const int magic = SkillParams[c.skill].magicCost + 2;
        Players[0].magic = static_cast<int8_t>(magic);
        PlayTick(INPUT_SKILL);
        ASSERT_EQ(Players[0].activeSkill, c.skill);
        EXPECT_EQ(Players[0].magic, magic - SkillParams[c.skill].magicCost);
        int from = -1, to = -1, ended = -1;
        for (int t = 0; t <= 200 && ended < 0; t++) {
            if (t > 0) PlayTick();
            if (Players[0].activeSkill == SKILL_NONE) {
                ended = t;
                break;
            }
            if (Players[0].skillInvulnerable) {
                if (from < 0) from = t;
                to = t;
            }
            if (c.shotKind >= 0 && t == c.shotTick) {
                EXPECT_EQ(CountShots(c.shotKind), c.shots);
            }
            if (c.shotKind >= 0 && t == c.shotTick - 1) {
                EXPECT_EQ(CountShots(c.shotKind), 0);
            }
        }
        if (c.endTick >= 0) EXPECT_EQ(ended, c.endTick);
        else EXPECT_GT(ended, 3);
        EXPECT_LE(ended, 200);
        EXPECT_EQ(from, c.invulnerableFrom);
        EXPECT_EQ(to, c.invulnerableTo);
        EXPECT_EQ(Players[0].gravityHeld, 0);
        EXPECT_EQ(Players[0].guardReady, 0);
        // Nothing hangs: the player stands on the floor again.
        PlayIdleTicks(60);
        EXPECT_EQ(Players[0].y, FLOOR_Y);
    }
}

// The battle warp by the input held on its tick (t 30, tick 31 after the
// press): down stays and breaks the block in its own feet cell; jump lands on
// the other player; right and left 48 pixels beside it, pushed out of walls;
// nothing held goes to the start cell and the skill goes on.
TEST_F(HpSkills, BattleTeleportFollowsTheHeldInput)
{
    struct Case {
        const char* name;
        uint8_t input;
        const char* extra;
        int x, y, endTick;
        int brokenColumn;   // a block made there before the warp is gone; -1 none
    };
    const Case cases[] = {
        {"down stays and breaks its own cell", INPUT_DOWN, "", P1_X + 40, FLOOR_Y, 31, 9},
        {"jump lands on the other player", INPUT_JUMP, "", P2_X, FLOOR_Y, 31, -1},
        {"right beside, pushed left out of a wall", INPUT_RIGHT, "cell 14 11 1\n", 443, FLOOR_Y, 31, -1},
        {"left beside, pushed right out of a wall", INPUT_LEFT, "cell 10 11 1\n", 356, FLOOR_Y, 31, -1},
        {"nothing held: the start cell", 0, "", P1_X, FLOOR_Y, 61, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartCombatStage(SKILL_TELEPORT, true, c.extra);
        Players[0].x = P1_X + 40;
        PlayTick(INPUT_SKILL);
        PlayTicks(30);
        if (c.brokenColumn >= 0) SetCellTile(c.brokenColumn, 11, TILE_MAGIC_BLOCK);
        PlayTick(c.input);
        if (c.input != INPUT_JUMP) {
            EXPECT_EQ(Players[0].x, c.x);
            EXPECT_EQ(Players[0].y, c.y);
        } else {
            EXPECT_EQ(Players[0].x, c.x);   // the held jump then leaves the ground
        }
        if (c.brokenColumn >= 0) {
            EXPECT_EQ(FieldCells[11][c.brokenColumn].tile, TILE_EMPTY);
        }
        EXPECT_EQ(Players[0].activeSkill == SKILL_NONE, c.endTick == 31);
        PlayTicks(c.endTick - 31);
        EXPECT_EQ(Players[0].activeSkill, SKILL_NONE);
    }
}

// Three strikes, each onto the nearest enemy's feet point (or, with none on
// the field, where the player is), then back to the point of t 20.
TEST_F(HpSkills, CombatTeleportStrikesTheNearestEnemyAndComesBack)
{
    for (bool enemy : {true, false}) {
        SCOPED_TRACE(enemy);
        StartCombatStage(SKILL_TELEPORT, false, enemy ? "enemy 16 11 20 0\n" : "");
        PlayTick(INPUT_SKILL);
        PlayTicks(21);   // t 20: the point kept
        const int homeX = Players[0].x, homeY = Players[0].y;
        int strikes = 0;
        for (int t = 21; t <= 100; t++) {
            const int e = FindNearestEnemy(0);
            const bool target = Enemies[e].Active;
            const int ex = Enemies[e].X, ey = Enemies[e].Y, px = Players[0].x, py = Players[0].y;
            PlayTick();
            if (t != 40 && t != 60 && t != 80) continue;
            strikes++;
            EXPECT_EQ(Players[0].x, target ? ex : px) << t;
            EXPECT_EQ(Players[0].y, target ? ey : py) << t;
            EXPECT_EQ(Players[0].facing, t == 60 ? 1 : 0);
            if (t == 40) {
                EXPECT_EQ(target, enemy);
            }
        }
        EXPECT_EQ(strikes, 3);
        EXPECT_EQ(Players[0].x, homeX);
        EXPECT_EQ(Players[0].y, homeY);
        PlayTicks(20);
        EXPECT_EQ(Players[0].activeSkill, SKILL_NONE);
    }
}

// The dive blasts on its landing tick (a shot at the feet and a roof of nine)
// and stands until t 40 (the blast sets the tick to 30); a dive still in the air at t 24 ends without one.
TEST_F(HpSkills, AngelWingDownBlastsOnLandingOnly)
{
    for (bool high : {false, true}) {
        SCOPED_TRACE(high);
        StartCombatStage(SKILL_ANGEL_WING_DOWN, false);
        if (high) {
            Players[0].y = 40;
            Players[0].airborne = 1;
        }
        PlayTick(INPUT_SKILL);
        int blastTick = -1, ended = -1;
        for (int t = 1; t <= 60 && ended < 0; t++) {
            PlayTick();
            if (blastTick < 0 && CountShots(49) > 0) {
                blastTick = t;
                EXPECT_EQ(CountShots(49), 9);
                EXPECT_EQ(CountShots(48), 1);
                EXPECT_EQ(Players[0].y, FLOOR_Y);
                EXPECT_TRUE(Players[0].airborne == 0 || !IsPlayerAirborne(0));
            }
            if (Players[0].activeSkill == SKILL_NONE) ended = t;
        }
        if (high) {
            EXPECT_EQ(blastTick, -1);
            EXPECT_EQ(ended, 25);
        } else {
            EXPECT_GT(blastTick, 10);   // the plunge starts at t 10
            EXPECT_EQ(ended, blastTick + 10);
        }
    }
}

// A guarded hit during the stance costs an eighth and ends the skill.
TEST_F(HpSkills, WallGuardsAHitAndEnds)
{
    StartCombatStage(SKILL_WALL, false);
    PlayTick(INPUT_SKILL);
    PlayTicks(5);
    ASSERT_EQ(Players[0].guardReady, 1);
    const int hp = PlayerHp[0];
    DamagePlayer(0, 40, DAMAGE_KNOCKBACK);
    EXPECT_EQ(PlayerHp[0], hp - 5);
    EXPECT_EQ(Players[0].activeSkill, SKILL_NONE);
    EXPECT_EQ(Players[0].guardReady, 0);
}

// The star fans: their angles by rule set and facing, and where they start:
// beside the player ahead in a battle, to its right on a combat stage.
TEST_F(HpSkills, TwinkleStarFansByRulesAndFacing)
{
    struct Case {
        const char* name;
        bool battle, left;
        int tick;
        std::vector<int> angles;
    };
    const Case cases[] = {
        {"battle right", true, false, 15, {300, 320, 340, 0, 20, 40, 60}},
        {"battle left", true, true, 15, {120, 140, 160, 180, 200, 220, 240}},
        {"combat right first", false, false, 11, {300, 310, 320, 330, 340, 350, 0, 10, 20, 30, 40, 50, 60}},
        {"combat left first", false, true, 11, {120, 130, 140, 150, 160, 170, 180, 190, 200, 210, 220, 230, 240}},
        {"combat right second", false, false, 15, {315, 325, 335, 345, 0, 10, 20, 30, 40}},
        {"combat left second", false, true, 15, {135, 145, 155, 165, 175, 185, 195, 205, 215, 225}},
    };
    int leftStart[2] = {0, 0};   // the 180-degree star's x from the player, battle and combat
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartCombatStage(SKILL_TWINKLE_STAR, c.battle);
        if (c.left) PlayTick(INPUT_LEFT);
        PlayTicks(2);
        PlayTick(INPUT_SKILL);
        PlayTicks(c.tick - 1);
        ClearShots();
        PlayTick();
        std::vector<int> angles;
        for (const ShotSlot& s : Shots) {
            if (!s.Active || s.Kind != 16) continue;
            angles.push_back(s.Direction);
            if (s.Direction == 180) leftStart[c.battle ? 0 : 1] = s.X - Players[0].x;
        }
        EXPECT_EQ(angles, c.angles);
    }
    EXPECT_EQ(leftStart[1] - leftStart[0], 32);
}

// The leaping slash ends on the first tick it finds ground under the player
// after its jump, at the latest at t 28 (tick 29 after the press).
TEST_F(HpSkills, AngelStepEndsOnLandingOrAtT28)
{
    for (bool high : {false, true}) {
        SCOPED_TRACE(high);
        StartCombatStage(SKILL_ANGEL_STEP, false);
        if (high) {
            Players[0].y = 60;
            Players[0].airborne = 1;
        }
        const int x = Players[0].x;
        PlayTick(INPUT_SKILL);
        int ended = -1;
        bool airborneBefore = false;
        for (int t = 1; t <= 40 && ended < 0; t++) {
            airborneBefore = IsPlayerAirborne(0);
            PlayTick();
            if (Players[0].activeSkill == SKILL_NONE) ended = t;
        }
        if (high) {
            EXPECT_EQ(ended, 29);
            EXPECT_TRUE(IsPlayerAirborne(0));
        } else {
            EXPECT_GT(ended, 3);
            EXPECT_LT(ended, 29);
            EXPECT_TRUE(airborneBefore);
            EXPECT_FALSE(IsPlayerAirborne(0));
            EXPECT_EQ(Players[0].x, x + 3 * (ended - 2));   // three pixels a tick from t 2 on
        }
    }
}
