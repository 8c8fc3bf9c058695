// The players' skills: the skill table, the skill button and the running
// skill's script on every play tick.
#pragma once
#include <cstdint>

enum SkillId : uint8_t {
    SKILL_ANGEL_WING = 0,
    SKILL_ANGEL_WING_UP = 1,
    SKILL_ANGEL_WING_DOWN = 2,
    SKILL_ANGEL_STEP = 3,
    SKILL_WIND_WALK = 4,
    SKILL_TELEPORT = 5,
    SKILL_VERTICAL = 6,
    SKILL_DOUBLE = 7,
    SKILL_TRIPLE = 8,
    SKILL_WALL = 9,
    SKILL_BREAK = 10,
    SKILL_MAGIC_ARROW = 11,
    SKILL_MAGIC_BALL = 12,
    SKILL_TWINKLE_STAR = 13,
    SKILL_SHINING = 14,
    SKILL_SEARCH = 15,
    SKILL_HEAL = 16,
    SKILL_MAGIC_SHIELD = 17,
    SKILL_RESURRECTION = 18,
    SKILL_SIGHT = 19,
    SKILL_QUICK = 20,
    SKILL_IMPACT = 21,
    SKILL_MANA_CHARGE = 22,
    SKILL_LIFE_BOOST_1 = 23,
    SKILL_LIFE_BOOST_2 = 24,
    SKILL_MAGIC_BOOST_PURPLE = 25,
    SKILL_MAGIC_BOOST_BLUE = 26,
};

constexpr uint8_t SKILL_NONE = 255;   // an empty slot
constexpr int SKILL_COUNT = 27;

struct SkillEntry {
    int8_t lifeModifier;       // added to the most lives while equipped
    int8_t magicModifier;      // added to the most magic while equipped
    int8_t magicCost;          // paid on use; Magic Shield: paid per absorbed hit
    int8_t useCondition;       // 1: outside the HP rules only while standing on something
    int8_t passive;            // 1: the skill button does nothing with it
    int8_t oncePerAirtime;     // 1: refused while airSkillSpent is set
    int8_t notForFourthSlot;   // 1: the player setup keeps it out of the fourth slot
    char description[256];     // the skill picker's text, "↓" a line break
};

extern const SkillEntry SkillParams[SKILL_COUNT];

// A slot byte names a skill only when it is inside the table: any other byte
// (from a save, a replay or a stage's forced skills) counts as an empty slot.
bool IsSkillId(int skill);
// Any of the player's four slots holds the skill.
bool PlayerHasSkill(int player, int skill);

// The skill button, slot 0..2 (neutral, down held, up held).
void UseSkill(int player, int slot);
// The running skills' scripts, once per play tick before the input is applied.
void UpdatePlayerSkills();
