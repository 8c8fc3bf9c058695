// The skill scripts under the HP rules (a battle or a combat stage).
#pragma once

// One tick t of the running skill's script; Wind Walk and Heal are not here
// (their script is the same under every rule set).
void RunHpSkillScript(int player, int skill, int t);
