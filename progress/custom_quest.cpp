// A custom quest run's own records: the bests of its clears, the continue
// snapshot kept in its record file, and the medal total of its stages.
#include "files/quest_file.h"

#include <algorithm>

#include "files/progress_counters.h"
#include "frontend/message_box.h"
#include "play/player.h"
#include "play/run_state.h"
#include "progress/quest_grading.h"
#include "shell/frame_loop.h"

namespace {

int16_t AsBestValue(int32_t value) { return static_cast<int16_t>(std::clamp<int32_t>(value, 0, INT16_MAX)); }

}  // namespace

void UpdateCustomQuestBest(int32_t slot) {
    if (slot < 0 || slot > 1) return;
    CustomQuestBest& best = CustomQuestBests[slot];
    best.cleared = 1;
    best.lastRank = static_cast<uint8_t>(ResultRank);
    const int16_t time = AsBestValue(QuestSeconds);
    const int16_t medals = AsBestValue(QuestMedalsCollected);
    const int16_t damage = AsBestValue(QuestDamageTaken);
    if (best.time < 0 || time <= best.time) best.time = time;
    if (best.medals < 0 || medals >= best.medals) best.medals = medals;
    if (best.damage < 0 || damage <= best.damage) best.damage = damage;
}

void SaveCustomQuestContinue() {
    if (QuestFlowActive != 1 || GameType != GAME_CUSTOM_QUEST) return;
    // A quest holds at most 256 stages, the last of which never takes a snapshot.
    TakeContinueSnapshot(CustomQuestContinue, 0, static_cast<uint8_t>(std::clamp<int32_t>(CustomQuestStage, 0, 255)));
    CustomQuestContinueHp[0] = PlayerHp[0];
    CustomQuestContinueHp[1] = PlayerHp[1];
}

void CountCustomQuestMedals() {
    QuestMedalTotal = 0;
    // The quest file refuses a stage it does not hold, so this ends at its count.
    for (int32_t s = 0; s == 0 || s < CustomQuestStageCount; ++s) {
        if (LoadQuestFile(CustomQuestPath, s) != FILE_OK) return;
        QuestMedalTotal += CountPlacedMedals();
    }
}

void SaveQuestRecordWithNotice() {
    if (SaveQuestRecordFile() != FILE_OK)
        ShowMessageBox(164, 192, 39, 6, "記録を保存できませんでした。", MSGBOX_NOTICE, 0);
}
