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
