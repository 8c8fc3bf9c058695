// The pop-up notices over the menu screens. Each stands for 20 frames before
// either player may confirm it; confirming applies what it announced and looks
// for the next one, so a chain of unlocks is announced one after the other.
#include "frontend/notices.h"

#include "frontend/talk_stories.h"
#include "platform/kit.h"
#include "progress/item_catalogue.h"
#include "progress/shop_unlocks.h"
#include "shell/drawing.h"
#include "shell/input.h"
#include "shell/sound.h"

// Takes each notice through the same three phases, raised, showing and confirmed, in the shared
// RunNotice. When that returns true, the notice's own update function records the result, clears
// its record and calls the scan that can raise the next one. A notice waits, neither drawn nor
// counted, while one earlier in the order is active: quest first, then shop, then talk story.
NoticeState NewQuestNotice;
ShopArrivalNoticeState ShopArrivalNotice;
NoticeState TalkStoryNotice;

const char QuestNames[QUEST_COUNT][64] = {
    "クエスト１　冒険者のたしなみ",
    "クエスト２　廃墟に眠るお宝？",
    "クエスト３　洞窟探検！～伝説の秘湯を探せ！～",
    "クエスト４　洞窟探検！～古代文明の遺産～",
    "クエスト５　ハプニングゼリン",
    "クエスト６　追跡",
    "クエスト７　davo・ゼリン",
    "ボーナスクエスト　roza・re",
    "ボーナスクエスト　悪いゼリンさん最後の挑戦",
};

const char* const ShopCategoryLabels[ITEM_CATEGORY_COUNT] = {
    "★お助けアイテム★", "★カラーショップ★",       "★スキルショップ★",
    "★アクセサリーショップ★", "★アートショップ★", "★ゲームショップ★",
};

// The lowest quest index wins. With quests 2 and 4 new, 2 is raised first, and once it is marked
// as announced the next scan finds 4.
void StartNewQuestNotice() {
    for (int q = 0; q < QUEST_COUNT; q++) {
        if (QuestUnlocks[q] != QUEST_STATE_NEW) continue;
        NewQuestNotice.active = 1;
        NewQuestNotice.phase = NOTICE_RAISED;
        NewQuestNotice.index = q;
        NewQuestNotice.framesShown = 0;
        return;
    }
}

namespace {

unsigned White() { return MakeColorValue(255, 255, 255); }
unsigned NoShadow() { return MakeColorValue(255, 0, 255); }

// Decide or cancel of player 1, then of player 2; the first one pressed counts.
bool ReadNoticeConfirm() {
    return ReadActionInput(0, CONTROL_BLOCK, -1, KeyRepeatDelay) ||
           ReadActionInput(0, CONTROL_SKILL, -1, KeyRepeatDelay) ||
           ReadActionInput(1, CONTROL_BLOCK, -1, KeyRepeatDelay) ||
           ReadActionInput(1, CONTROL_SKILL, -1, KeyRepeatDelay);
}

// The shared steps of a notice up to its confirmation; true on the frame it is
// confirmed. drawTexts draws the notice's own lines inside the window.
template <typename Notice, typename DrawTexts>
bool RunNotice(Notice& notice, DrawTexts drawTexts) {
    // Falls straight into the showing step, so the sound and the window start in the same frame.
    if (notice.phase == NOTICE_RAISED) {
        QueueSound(SOUND_SE_PAUSE, 100);
        notice.phase = NOTICE_SHOWING;
    }
    if (notice.phase == NOTICE_SHOWING) {
        DrawWindowFrame(96, 160, 55, 18, WINDOW_BROWN);
        drawTexts();
        // The counter goes from 0 to 20 over the first 20 frames, and keys are first read in the
        // 21st. Until then they are not looked at.
        if (notice.framesShown < NOTICE_CONFIRM_FRAMES)
            notice.framesShown++;
        else if (ReadNoticeConfirm())
            notice.phase = NOTICE_CONFIRMED;
    }
    // The window was still drawn in the confirming frame, so the notice leaves no gap there.
    return notice.phase == NOTICE_CONFIRMED;
}

template <typename Notice>
void ClearNotice(Notice& notice) {
    // Zeroes every field, which also puts the phase back to NOTICE_RAISED for the next use.
    notice = Notice{};
}

}  // namespace

void UpdateNewQuestNotice() {
    if (!NewQuestNotice.active) return;
    const int32_t quest = NewQuestNotice.index;
    // A notice with an index out of range can still be shown and confirmed, but it names no quest
    // and changes no state.
    const bool known = quest >= 0 && quest < QUEST_COUNT;
    bool confirmed = RunNotice(NewQuestNotice, [&] {
        DrawShadowText("新しいクエストが選べるようになりました！", 160, 200, White(), NoShadow(), ALIGN_LEFT);
        if (known) DrawShadowText(QuestNames[quest], 320, 260, White(), NoShadow(), ALIGN_CENTRE);
    });
    if (!confirmed) return;
    // Must come before the new scan, which would otherwise find this same quest again and repeat
    // its notice for ever.
    if (known) QuestUnlocks[quest] = QUEST_STATE_ANNOUNCED;
    // Clearing after the scan would wipe out the notice it had just raised.
    ClearNotice(NewQuestNotice);
    StartNewQuestNotice();
}

void UpdateShopArrivalNotice() {
    if (!ShopArrivalNotice.active || NewQuestNotice.active) return;
    const int32_t category = ShopArrivalNotice.index;
    const int32_t item = ShopArrivalNotice.item;
    const bool knownCategory = category >= 0 && category < ITEM_CATEGORY_COUNT;
    // Guards both the name lookup and the state change below, as the two tables take the same pair
    // of indices.
    const bool knownItem = IsCatalogueSlot(category, item);
    bool confirmed = RunNotice(ShopArrivalNotice, [&] {
        DrawShadowText("アイテムショップに新しいアイテムが入荷されました！", 320, 200, White(), NoShadow(),
                       ALIGN_CENTRE);
        if (knownCategory) DrawShadowText(ShopCategoryLabels[category], 320, 232, White(), NoShadow(), ALIGN_CENTRE);
        if (knownItem) DrawShadowText(ItemCatalogue[category][item].name, 320, 264, White(), NoShadow(), ALIGN_CENTRE);
    });
    if (!confirmed) return;
    // The item becomes available on confirmation, not when the notice is raised.
    if (knownItem) ItemStates[category][item].available = 1;
    ClearNotice(ShopArrivalNotice);
    CheckShopUnlocks();
}

void UpdateTalkStoryNotice() {
    if (!TalkStoryNotice.active || NewQuestNotice.active || ShopArrivalNotice.active) return;
    const int32_t story = TalkStoryNotice.index;
    const bool known = story >= 0 && story < TALK_STORY_COUNT;
    bool confirmed = RunNotice(TalkStoryNotice, [&] {
        DrawShadowText("ちょっといい話に新しい話が追加されました！", 320, 200, White(), NoShadow(), ALIGN_CENTRE);
        if (known) DrawShadowText(TalkTitles[story], 320, 260, White(), NoShadow(), ALIGN_CENTRE);
    });
    if (!confirmed) return;
    // Marked before the rescan, as with the quests.
    if (known) TalkStoryStatus[story] = STORY_NEW;
    ClearNotice(TalkStoryNotice);
    ScanTalkStoryUnlocks();
}
