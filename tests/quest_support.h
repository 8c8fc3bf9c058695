// Quest stage files for the quest run tests: each stage of a chain named by
// its code, with as many medals as its stage number.
#pragma once
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files/stage_file.h"
#include "progress/quest_tables.h"
#include "stage_folder_support.h"

// A stage named name with `medals` medals in the field, plus placements that
// hold no medal of the field: a medal outside it, an unused slot, a respawning one.
inline std::vector<uint8_t> MedalStageImage(const char* signature, const char* name, int medals)
{
    constexpr uint8_t MEDAL = 4, RESPAWNING_MEDAL = 8;
    StageData stage;
    ResetStageData(&stage);
    std::snprintf(stage.header.name, sizeof stage.header.name, "%s", name);
    int slot = 0;
    for (int i = 0; i < medals; ++i) stage.items[slot++] = {1, static_cast<uint8_t>(i % 20), 3, MEDAL, 0};
    stage.items[slot++] = {1, 20, 3, MEDAL, 0};
    stage.items[slot++] = {2, 4, 4, MEDAL, 0};
    stage.items[slot++] = {1, 5, 4, RESPAWNING_MEDAL, 0};
    std::vector<uint8_t> bytes(STAGE_FILE_BYTES, 0);
    std::memcpy(bytes.data(), signature, std::strlen(signature) + 1);
    EncodeStageData(stage, bytes.data() + SIGNATURE_BYTES);
    return bytes;
}

// Every stage of quest q (special: its special quest) into folder's Data\Quest.
inline void WriteQuestStages(const std::string& folder, int q, bool special = false)
{
    const int count = special ? CountSpecialQuestStages(q) : CountQuestStages(q);
    for (int s = 0; s < count; ++s) {
        const QuestStageEntry& e = special ? SpecialQuestStageTable[q][s] : QuestStageTable[q][s];
        WriteFileBytes(folder + "/Data/Quest/" + e.file, MedalStageImage(OFFICIAL_STAGE_SIGNATURE, e.code, s + 1));
    }
}
