// The shop's unlock scan and hints. Only the simple stages' records count for
// the stage conditions; custom stages never do.
#include "progress/shop_unlocks.h"

#include "frontend/notices.h"
#include "platform/kit.h"
#include "play/field.h"
#include "progress/collection.h"
#include "progress/saved_state.h"
#include "progress/stage_records.h"

namespace {

// Bounds the random search, which could otherwise spin for very long when few items are left to
// hint.
constexpr int HINT_DRAWS = 10000;
// Same order as ShopUnlockRule::rankCounts: entry 0 counts C or better, entry 3 counts S or
// better.
constexpr int RANK_THRESHOLDS[4] = {RANK_C, RANK_B, RANK_A, RANK_S};

// Takes the table as a parameter so that normal and special quests share the test; a clear with
// either player count is enough.
bool IsQuestCleared(const QuestClearRecord (&records)[2][QUEST_COUNT], int quest) {
    if (quest < 0 || quest >= QUEST_COUNT) return false;
    return records[0][quest].cleared == 1 || records[1][quest].cleared == 1;
}

// Quest records of both player counts whose best rank is at least `rank`.
int CountQuestRanks(int rank) {
    int count = 0;
    // A quest ranked with both player counts adds two. Records never cleared hold rank 0, below
    // the lowest threshold in use, so they need no separate test.
    for (const auto& row : QuestClearRecords)
        for (const QuestClearRecord& record : row)
            if (record.bestRank >= rank) count++;
    return count;
}

// Counts slots, not stages: one stage cleared with both player counts on all three difficulties
// adds 6.
int CountClearedSlots() {
    int count = 0;
    for (const StageRecord& record : StageRecords)
        for (uint8_t cleared : record.cleared)
            if (cleared == 1) count++;
    return count;
}

// The member pointer picks which of the record's six-slot award arrays is counted, so one loop
// serves every kind of award.
int CountAward(uint8_t (StageRecord::*award)[6]) {
    int count = 0;
    for (const StageRecord& record : StageRecords)
        for (uint8_t won : record.*award)
            if (won == 1) count++;
    return count;
}

// One hour, 2 minutes and 3 seconds give (60 + 2) * 60 + 3 = 3723.
int64_t PlayClockSeconds(int hours, int minutes, int seconds) {
    return (static_cast<int64_t>(hours) * 60 + minutes) * 60 + seconds;
}

int64_t SumScores(const int32_t (&scores)[4]) {
    int64_t sum = 0;
    for (int32_t score : scores) sum += score;
    return sum;
}

// One combination of player count and mode must reach the points with its own four stages; sums
// are not added across combinations.
bool AnySurvivalSumReaches(int32_t points) {
    for (const auto& players : SurvivalBestScores)
        for (const auto& mode : players)
            if (SumScores(mode) >= points) return true;
    return false;
}

// Reads only the two rows under first index 0; each must reach the points by itself.
bool EndlessSumReaches(int32_t points) {
    return SumScores(EndlessBestScores[0][0]) >= points || SumScores(EndlessBestScores[0][1]) >= points;
}

// A count condition: 0 asks nothing.
bool Reaches(int64_t value, int32_t needed) { return needed == 0 || value >= needed; }

}  // namespace

// All conditions must hold together, and a field of 0 asks nothing, so a rule of zeros is met at
// once.
bool IsShopUnlockRuleMet(const ShopUnlockRule& rule) {
    // Because 0 means no condition, quest 0 cannot be named as a requirement.
    if (rule.questToClear != 0 && !IsQuestCleared(QuestClearRecords, rule.questToClear)) return false;
    // The counts are cumulative: an S clear also counts towards the C, B and A requirements.
    for (int grade = 0; grade < 4; grade++)
        if (!Reaches(CountQuestRanks(RANK_THRESHOLDS[grade]), rule.rankCounts[grade])) return false;
    if (!Reaches(CountClearedSlots(), rule.simpleClears)) return false;
    if (rule.simpleAwards != 0 && !Reaches(CountAwards(), rule.simpleAwards)) return false;
    if (!Reaches(CountAward(&StageRecord::lifeAward), rule.lifeAwards)) return false;
    if (!Reaches(CountAward(&StageRecord::magicAward), rule.magicAwards)) return false;
    if (!Reaches(CountAward(&StageRecord::medalAward), rule.medalAwards)) return false;
    if (!Reaches(CountAward(&StageRecord::timeAward), rule.timeAwards)) return false;
    if (!Reaches(CountAward(&StageRecord::excellentAward), rule.excellentAwards)) return false;
    if (!Reaches(CountAward(&StageRecord::nightmareAward), rule.nightmareAwards)) return false;
    // Both sides are turned into seconds before comparing, so a clock of 2:05:00 meets a rule of
    // 1:30:00 although its minutes are fewer. PlayClock is stored seconds first, hence the indexes
    // 2, 1, 0.
    if (rule.playSeconds != 0 || rule.playMinutes != 0 || rule.playHours != 0) {
        if (PlayClockSeconds(PlayClock[2], PlayClock[1], PlayClock[0]) <
            PlayClockSeconds(rule.playHours, rule.playMinutes, rule.playSeconds))
            return false;
    }
    if (!Reaches(RareMonstersSeen, rule.rareMonsters)) return false;
    if (rule.survivalPoints != 0 && !AnySurvivalSumReaches(rule.survivalPoints)) return false;
    if (rule.specialQuestToClear != 0 && !IsQuestCleared(SpecialQuestClearRecords, rule.specialQuestToClear))
        return false;
    if (rule.endlessPoints != 0 && !EndlessSumReaches(rule.endlessPoints)) return false;
    return true;
}

// Announces at most one item per call. That item stays unavailable until the notice is confirmed,
// so another scan before then finds it again, and further arrivals need further calls.
void CheckShopUnlocks() {
    ShopArrivalNotice = ShopArrivalNoticeState{};
    for (int category = 0; category < ITEM_CATEGORY_COUNT; category++) {
        for (int slot = 0; slot < ItemCategorySizes[category]; slot++) {
            ItemState& state = ItemStates[category][slot];
            if (state.available != 0) continue;
            const ShopUnlockRule& rule = ShopUnlockRules[category][slot];
            if (rule.alwaysAvailable == 1) {
                state.available = 1;
                continue;
            }
            if (!IsShopUnlockRuleMet(rule)) continue;
            // Made available when the player confirms the notice.
            ShopArrivalNotice.active = 1;
            ShopArrivalNotice.index = category;
            ShopArrivalNotice.item = slot;
            // Items after this one, always-available ones included, wait for a later scan.
            return;
        }
    }
}

void HintRandomShopItem() {
    if (GetCollectionPercent() == 100) return;
    int category = 0;
    int slot = 0;
    // The first pass tests category 0, slot 0 before anything is drawn, so that item is hinted
    // first while it is still eligible.
    for (int draw = 0; draw < HINT_DRAWS; draw++) {
        const ItemState& state = ItemStates[category][slot];
        if (state.available == 0 && state.hinted == 0) break;
        // The arguments are the last valid indexes, not counts. The slot is drawn after the
        // category because the categories differ in size.
        category = GetRandom(ITEM_CATEGORY_COUNT - 1);
        slot = GetRandom(ItemCategorySizes[category] - 1);
    }
    ItemStates[category][slot].hinted = 1;
}
