#include "progress/rewards.h"

#include "files/progress_counters.h"
#include "frontend/control_settings_page.h"
#include "frontend/museum.h"
#include "progress/saved_state.h"
#include "progress/stage_records.h"
#include "shell/sound.h"

int32_t AdventurerRank = 9;
int32_t AwardCount = 0;

namespace {

// First and last kind of each family that unlocks together; the kinds between
// the families (40, 49-53) unlock alone.
struct KindFamily {
    int32_t first;
    int32_t last;
};
constexpr KindFamily ENEMY_FAMILIES[] = {
    {0, 7}, {8, 11}, {12, 15}, {16, 19}, {20, 23}, {24, 27}, {28, 31}, {32, 39}, {41, 44}, {45, 48},
};

// Lowest sum of the nine best ranks for each title, best title first.
constexpr int32_t RANK_THRESHOLDS[] = {49, 44, 39, 34, 29, 24, 19, 14, 9};
constexpr int32_t RANK_TITLE_LAST = 9;

}  // namespace

void ConvertSandToHourglasses(bool withSound) {
    // All at once rather than grain by grain: the result is the same, and a huge
    // count from outside costs nothing. Past the cap the sand is used up for nothing.
    const int32_t made = Sand >= SAND_PER_HOURGLASS ? Sand / SAND_PER_HOURGLASS : 0;
    Sand -= made * SAND_PER_HOURGLASS;
    const int64_t total = static_cast<int64_t>(Hourglasses) + made;
    Hourglasses = total > HOURGLASS_MAX ? HOURGLASS_MAX : static_cast<int32_t>(total);
    if (withSound && made > 0) QueueSound(SOUND_SE_PRIZE, 100);   // one request per frame, however many
}

void UnlockEnemyKind(int32_t kind) {
    if (kind < 0 || kind >= ENEMY_KIND_UNLOCKS) return;
    for (const KindFamily& family : ENEMY_FAMILIES) {
        if (kind < family.first || kind > family.last) continue;
        for (int32_t k = family.first; k <= family.last; k++) EnemyUnlocks[k] = 1;
        return;
    }
    EnemyUnlocks[kind] = 1;
}

void ComputeAdventurerRank() {
    int32_t sum = 0;
    for (const QuestClearRecord& record : QuestClearRecords[0])
        sum += record.bestRank < CLEAR_RANK_COUNT ? record.bestRank : CLEAR_RANK_COUNT - 1;
    AdventurerRank = RANK_TITLE_LAST;
    for (int32_t rank = 0; rank < RANK_TITLE_LAST; rank++) {
        if (sum >= RANK_THRESHOLDS[rank]) {
            AdventurerRank = rank;
            break;
        }
    }
    AwardCount = CountAwards();
    // Entering the museum starts its pages afresh.
    GalleryCursor = 0;
    MuseumCursor = 0;
    TalkStoryCursor = 0;
    MuseumListActive = 1;
    GalleryViewOpen = 0;
    GalleryTextShown = 1;
    TalkStoryOpen = 0;
    ControlPlayer = 0;
    ControlActionCursor = 0;
    ControlCaptureActive = 0;
}
