// The talk stories' titles and unlock conditions, and the scan that unlocks the
// next one.
#include "frontend/talk_stories.h"

#include "frontend/notices.h"
#include "progress/collection.h"
#include "shell/frame_loop.h"

// Holds the story table and the viewer's position, and picks one locked story at a time to
// announce. ScanTalkStoryUnlocks waits for StoryUnlockSeconds, tests the locked stories with
// IsStoryEligible, then raises TalkStoryNotice with the chosen index and restarts the wait. It
// does not change TalkStoryStatus itself.
uint8_t TalkStoryIndex;
int32_t TalkLineIndex;
uint8_t TalkPictureShown;

// Quest and story numbers count from 0, one below the number in the title: the entry titled 9 has
// 4 and 7, so it needs quest index 4 cleared and the story titled 8 unlocked.
const TalkStoryEntry TalkStoryList[TALK_STORY_COUNT] = {
    {"１＿はじめまして", -1, -1, 0, 0},
    {"２＿冒険のすすめかた", -1, -1, 0, 1},
    {"３＿時の砂時計", -1, -1, 0, 2},
    {"４＿アイテムのあつめかた", 1, -1, 0, 4},
    {"５＿まめさんまめさん", 2, -1, 0, 0},
    {"６＿ＷＡＮＴＥＤ", -1, -1, 0, 8},
    {"７＿しつれいしちゃうわ", -1, -1, 0, 9},
    {"８＿ひみつの特訓", 4, -1, 0, 5},
    {"９＿レーザー", 4, 7, 0, 6},
    {"１０＿しゃがみのススメ", 5, -1, 0, 7},
    {"１１＿ただいま", 6, 9, 0, 10},
    {"１２＿ウェイトレスゼリンさん", 6, 10, 0, 11},
    {"１３＿ふにふに", 6, 11, 0, 12},
    {"１４＿ふにふにふにふに", 6, 12, 0, 13},
    {"１５＿わるいzuさん？", 6, 13, 0, 14},
    {"１６＿かおにでる", 7, 14, 0, 16},
    {"１７＿まけてないわよ！", 7, 15, 0, 17},
    {"１８＿シークレット５０％", 6, -1, 50, 0},
    {"１９＿シークレット７５％", 8, -1, 75, 0},
    {"２０＿シークレット１００％！", 8, -1, 100, 0},
};

const char TalkTitles[TALK_STORY_COUNT][32] = {
    "１　はじめまして",
    "２　冒険のすすめかた",
    "３　時の砂時計",
    "４　アイテムのあつめかた",
    "５　まめさんまめさん",
    "６　ＷＡＮＴＥＤ",
    "７　しつれいしちゃうわ",
    "８　ひみつの特訓",
    "９　レーザー",
    "１０　しゃがみのススメ",
    "１１　ただいま",
    "１２　ウェイトレスゼリンさん",
    "１３　ふにふに",
    "１４　ふにふにふにふに",
    "１５　わるいzuさん？",
    "１６　かおにでる",
    "１７　まけてないわよ！",
    "１８　シークレット５０％",
    "１９　シークレット７５％",
    "２０　シークレット１００％！",
};

namespace {

bool IsQuestClearedByAnyCount(int quest) {
    if (quest < 0 || quest >= QUEST_COUNT) return false;
    return QuestClearRecords[0][quest].cleared == 1 || QuestClearRecords[1][quest].cleared == 1;
}

bool IsStoryEligible(const TalkStoryEntry& story, int32_t percent) {
    if (story.questToClear != -1 && !IsQuestClearedByAnyCount(story.questToClear)) return false;
    if (story.storyToUnlock != -1) {
        const int s = story.storyToUnlock;
        // The earlier story need only be unlocked, not read. An index outside the table makes the
        // story ineligible.
        if (s < 0 || s >= TALK_STORY_COUNT || TalkStoryStatus[s] < STORY_NEW) return false;
    }
    return percent >= story.collectionPercent;
}

}  // namespace

void ScanTalkStoryUnlocks() {
    if (StoryUnlockSeconds < TALK_STORY_UNLOCK_SECONDS) return;
    const int32_t percent = GetCollectionPercent();
    // Starts above each order value in the table, so the first eligible story is taken. With
    // stories 0, 1 and 2 eligible, 0 is taken and orders 1 and 2 then fail against it.
    int best = TALK_STORY_COUNT;
    bool found = false;
    for (int i = 0; i < TALK_STORY_COUNT; i++) {
        if (TalkStoryStatus[i] != STORY_LOCKED || !IsStoryEligible(TalkStoryList[i], percent)) continue;
        found = true;
        // The order value is compared with the index held so far, not with that
        // story's order: of stories 3 and 4, both eligible, 4 is taken.
        if (TalkStoryList[i].order <= best) best = i;
    }
    if (!found || best >= TALK_STORY_COUNT) return;
    TalkStoryNotice = NoticeState{1, 0, NOTICE_RAISED, best};
    // Reset only when a notice is raised; after a scan that finds nothing, the next one can
    // succeed without a new wait.
    StoryUnlockSeconds = 0;
}

void OpenTalkStory(int32_t n) {
    TalkStoryIndex = static_cast<uint8_t>(n);
    TalkLineIndex = 0;
    TalkPictureShown = 0;
    TextRevealCount = 0;
    TextRevealDelay = 0;
    TextRevealTick = 0;
    TextRevealForced = 0;
}
