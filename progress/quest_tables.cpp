/*
 * Builds the stage chains of the built-in quests at compile time and holds the scoring values for
 * each quest. ChainTable generates file names, codes and end marks from the quest and stage
 * numbers, and the public tables are references to its entries, so nothing is copied. The counting
 * functions walk a chain up to its first empty file name.
 */
#include "progress/quest_tables.h"

namespace {

// Quest 0 (the tutorial) has four stages, every other quest six.
constexpr int StagesOf(int quest) { return quest == 0 ? 4 : 6; }

// Numbers are written from 1 and as single digits, so quest 0, stage 3 with the prefix "Quest"
// becomes "Quest1_4.qxsd". Quest and stage must stay below 9, and the buffer must have room for
// the terminator.
constexpr void WriteDigits(char* out, const char* prefix, int quest, int stage, const char* suffix) {
    int at = 0;
    for (const char* p = prefix; *p; ++p) out[at++] = *p;
    out[at++] = static_cast<char>('1' + quest);
    out[at++] = '_';
    out[at++] = static_cast<char>('1' + stage);
    for (const char* p = suffix; *p; ++p) out[at++] = *p;
    out[at] = '\0';
}

template <int Slots>
struct ChainTable {
    // The empty braces zero every entry, and CountChain relies on this to find the end of a chain.
    QuestStageEntry entries[QUEST_COUNT][Slots]{};
    constexpr ChainTable(const char* prefix, bool withCodes) {
        for (int q = 0; q < QUEST_COUNT; ++q) {
            for (int s = 0; s < StagesOf(q); ++s) {
                QuestStageEntry& e = entries[q][s];
                WriteDigits(e.file, prefix, q, s, ".qxsd");
                if (withCodes) WriteDigits(e.code, "Q", q, s, "");
                e.last = s == StagesOf(q) - 1 ? 1 : 0;
            }
        }
    }
};

constexpr ChainTable<QUEST_STAGE_SLOTS> QUEST_CHAINS("Quest", true);
constexpr ChainTable<SPECIAL_QUEST_STAGE_SLOTS> SPECIAL_CHAINS("spquest", false);

// The Slots limit matters for special quests: a chain of six fills all six slots and leaves no
// empty entry to stop at.
template <int Slots>
int CountChain(const QuestStageEntry (&table)[QUEST_COUNT][Slots], int quest) {
    if (quest < 0 || quest >= QUEST_COUNT) return 0;
    int n = 0;
    while (n < Slots && table[quest][n].file[0] != '\0') ++n;
    return n;
}

}  // namespace

const QuestStageEntry (&QuestStageTable)[QUEST_COUNT][QUEST_STAGE_SLOTS] = QUEST_CHAINS.entries;
const QuestStageEntry (&SpecialQuestStageTable)[QUEST_COUNT][SPECIAL_QUEST_STAGE_SLOTS] = SPECIAL_CHAINS.entries;

// Both score tables share rewards and par times and differ only in par damage, passed as one
// argument per quest. Each row follows the field order of QuestScoreEntry.
#define QUEST_ROWS(P0, P1, P2, P3, P4, P5, P6, P7, P8)                                   \
    {{{0, 0, 0}, {2, 3, 4}, 300, P0},          {{200, 300, 400}, {3, 4, 5}, 400, P1},    \
     {{400, 500, 600}, {4, 5, 6}, 500, P2},    {{600, 700, 800}, {5, 6, 7}, 600, P3},    \
     {{800, 900, 1000}, {6, 7, 8}, 700, P4},   {{1000, 1100, 1200}, {7, 8, 9}, 800, P5}, \
     {{1200, 1300, 1400}, {8, 9, 10}, 800, P6}, {{1400, 1500, 1600}, {10, 12, 14}, 800, P7}, \
     {{1600, 1800, 2000}, {10, 12, 14}, 800, P8}}

const QuestScoreEntry QuestScoreParams[QUEST_COUNT] = QUEST_ROWS(5, 5, 6, 6, 7, 7, 8, 8, 9);
const QuestScoreEntry SpecialQuestScoreParams[QUEST_COUNT] = QUEST_ROWS(10, 11, 12, 13, 14, 15, 16, 17, 18);

#undef QUEST_ROWS

int CountQuestStages(int quest) { return CountChain(QuestStageTable, quest); }
int CountSpecialQuestStages(int quest) { return CountChain(SpecialQuestStageTable, quest); }
