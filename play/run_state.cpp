/*
 * Gives the run counters, mode flags and battle options their program-start values as plain
 * globals, and joins CombatRules with BattleActive in one test for the HP rules.
 */
#include "play/run_state.h"

#include "play/field.h"
#include "progress/saved_state.h"

uint8_t QuestFlowActive = 0;
int32_t QuestDamageTaken = 0;
int32_t QuestMedalsCollected = 0;
int32_t QuestMedalTotal = 0;
int8_t QuestIndex = 0;
int8_t SpecialQuestIndex = 0;
uint8_t QuestStageIndex = 0;
int32_t CustomQuestStage = 0;
// References into the continue snapshots, not copies: a write through either name changes the
// snapshot's own count.
int32_t& QuestContinuesUsed = QuestContinue.continuesUsed;
int32_t& SpecialQuestContinuesUsed = SpecialQuestContinue.continuesUsed;

int32_t CurrentListEntry = 0;
uint8_t SurvivalActive = 0;
uint8_t SurvivalStage = 0;
uint8_t EndlessActive = 0;
uint8_t EndlessVersus = 0;
uint8_t EndlessVariant = 0;

uint8_t BattleActive = 0;
uint8_t BattleRoundOver = 0;
uint8_t BattleRule = BATTLE_RULE_LIFE;
int32_t BattleLifePercent = 100;
uint8_t InfiniteMagic = 0;
uint8_t BattleEnemyLevel = 0;
uint8_t BattleHeartsOn = 1;
uint8_t BattleEscapeTime = 30;
int32_t BattleStageChoice = 0;
uint8_t BattleSpikeDamage = 100;

bool AreHpRulesInForce() { return CombatRules == 1 || BattleActive == 1; }
