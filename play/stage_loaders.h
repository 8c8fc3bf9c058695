// Every start of a stage: read the stage's blocks for the game type, reset the
// players, build the field and (all but the listed-stage loader) wipe to play.
// A failure goes back to the main menu with the cancel sound.
#pragma once
#include <cstdint>

#include "files/stage_file.h"

constexpr int SURVIVAL_STAGE_COUNT = 4;
constexpr int ENDLESS_STAGE_FILE_COUNT = 12;
extern const char* const SurvivalStageFiles[SURVIVAL_STAGE_COUNT];      // in "Data\Quest\"
extern const char* const EndlessStageFiles[ENDLESS_STAGE_FILE_COUNT];   // in "Data\Quest\"

// Entry i of StageList with signature test kind (StageFileKind); true when loaded
// and started. Begins no wipe: the caller does.
bool LoadListedStage(int32_t entry, int32_t kind);
// The stage after StageListIndex, keeping the players' lives and magic.
void LoadNextListStage();
void LoadSurvivalStage();
void LoadEndlessStage();

// Reads fileName from "Data\Quest\" into CurrentStage (all seven blocks, the
// official signature); false when it does not open or is refused.
bool ReadBuiltInStage(const char* fileName);

// The stage QuestStageIndex of quest QuestIndex (special: SpecialQuestIndex).
void LoadQuestStage();
void LoadSpecialQuestStage();
// A new run of quest q: counters 0, stage 0, its medal total, its first stage;
// the quest's continue snapshot is dropped. QuestIndex is set by the caller.
void StartQuest(int32_t quest);
void StartSpecialQuest(int32_t quest);
// The run resumed from the continue snapshot for one hourglass (special quests
// too); without a snapshot or an hourglass only the cancel sound.
void ContinueQuest();
void ContinueSpecialQuest();

// Custom quests, played from the copies of the stages their file holds.
// A new run: counters 0, the first stage, the medal total of every stage.
// The caller then loads the stage with LoadCustomStage.
void BeginCustomQuestPlay();
// The stage CustomQuestStage of the quest file CustomQuestPath.
void LoadCustomStage();
// The run resumed from the quest's continue snapshot (no hourglass is spent);
// without a snapshot that names a stage of the quest only the cancel sound.
void StartCustomQuest();
// After a cleared stage: the next one with the players' lives, magic and HP,
// or, after the last, the graded quest clear.
void AdvanceCustomQuest();
