// The quest select and the special quest select.
#pragma once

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
