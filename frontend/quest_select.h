// The quest select and the special quest select.
#pragma once
#include <cstdint>

extern const char* const QuestIntroTexts[9];
extern const char* const SpecialQuestIntroTexts[9];

void InitQuestSelect();
void InitSpecialQuestSelect();
void DrawQuestSelect();
void DrawSpecialQuestSelect();
void MoveQuestCursor(bool previous);
void MoveSpecialQuestCursor(bool previous);
void HandleQuestSelectInput();
void HandleSpecialQuestSelectInput();

// The texts of a clear grade (ClearRank) and of a difficulty; a value outside
// the tables reads as the first entry.
const char* QuestGradeText(int32_t rank);
const char* QuestDifficultyText(int32_t difficulty);
