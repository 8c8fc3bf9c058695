// The state of the current run that the play rules read besides the stage:
// whether a quest run is in progress and its counters, and the battle options
// and round flags. The loaders, the quest flow and the battle rounds set them.
#pragma once
#include <cstdint>

// ---- Quest run --------------------------------------------------------------------
extern uint8_t QuestFlowActive;         // a quest, special quest or custom quest run
extern int32_t QuestDamageTaken;        // times a player was hurt in this run
extern int32_t QuestMedalsCollected;    // medals taken in this run
extern int32_t QuestMedalTotal;         // medals placed in all stages of the quest
extern int8_t QuestIndex;               // 0..8 the quest chosen and played; -1 the select's continue entry
extern int8_t SpecialQuestIndex;        // 0..8 the special quest; -1 the continue entry
extern uint8_t QuestStageIndex;         // the stage within the quest or special quest
extern int32_t CustomQuestStage;        // the stage within the custom quest
// The continue snapshots count the continues of their run themselves.
extern int32_t& QuestContinuesUsed;
extern int32_t& SpecialQuestContinuesUsed;

// ---- Listed, survival and endless runs -------------------------------------------
extern int32_t CurrentListEntry;        // the StageList entry being played
extern uint8_t SurvivalActive;          // a survival run is in progress
extern uint8_t SurvivalStage;           // 0..3: the survival stage chosen and played
extern uint8_t EndlessActive;           // an endless run is in progress
extern uint8_t EndlessVersus;           // two-player endless: a versus run
extern uint8_t EndlessVariant;          // 0..7: the endless tower chosen

// ---- Battle -----------------------------------------------------------------------
enum BattleRuleKind : uint8_t {
    BATTLE_RULE_LIFE = 0,
    BATTLE_RULE_MEDAL = 1,
    BATTLE_RULE_ESCAPE = 2,
    BATTLE_RULE_RANDOM = 3,
};

extern uint8_t BattleActive;            // a battle round is being played
extern uint8_t BattleRoundOver;         // the current round has a winner
// Battle options, at their program-start values unless a battle replay loads its own.
extern uint8_t BattleRule;              // BattleRuleKind, starts BATTLE_RULE_LIFE
extern int32_t BattleLifePercent;       // starts 100
extern uint8_t InfiniteMagic;           // starts 0: magic held at 99, skills free
extern uint8_t BattleEnemyLevel;        // starts 0: stands in for the difficulty when a battle places enemies
extern uint8_t BattleHeartsOn;          // starts 1: 0 keeps hearts from being dropped
extern uint8_t BattleEscapeTime;        // starts 30: seconds of the escape countdown
extern int32_t BattleStageChoice;       // starts 0: the battle stage (a StageList entry, or the random entry)
extern uint8_t BattleSpikeDamage;       // starts 100: carried in replay files, read by no rule of play

// The HP rules (hit points instead of hearts): a combat stage or any battle.
bool AreHpRulesInForce();
