// The pop-up notices (their order, the 20 frames before a confirmation, either
// player's keys, what each confirmation applies) and the talk-story scan.
#include <gtest/gtest.h>

#include <vector>

#include "front_support.h"
#include "frontend/notices.h"
#include "frontend/talk_stories.h"
#include "progress/collection.h"
#include "shell/drawing.h"

namespace {

class NoticesTest : public ::testing::Test {
protected:
    void SetUp() override { ResetFrontEndState(); }
    void TearDown() override { ClearInjectedInput(); }

    static void RunNotices() {
        UpdateNewQuestNotice();
        UpdateShopArrivalNotice();
        UpdateTalkStoryNotice();
    }

    // Marks stories unlocked so that only the listed ones stay locked.
    static void LockOnly(std::vector<int> locked) {
        for (int8_t& s : TalkStoryStatus) s = STORY_READ;
        for (int i : locked) TalkStoryStatus[i] = STORY_LOCKED;
    }

    // The story the next scan raises, -1 when none.
    static int NextStory() {
        TalkStoryNotice = NoticeState{};
        StoryUnlockSeconds = 300;
        ScanTalkStoryUnlocks();
        return TalkStoryNotice.active ? TalkStoryNotice.index : -1;
    }

    // Makes `count` of the items that count for the collection available.
    static void MakeCollected(int count) {
        std::memset(ItemStates, 0, sizeof(ItemStates));
        for (int s = 0; s < 27 && count > 0; s++)
            if (s != 11 && s != 19) ItemStates[CATEGORY_SKILL][s].available = 1, count--;
        for (int s = 0; s < 18 && count > 0; s++) ItemStates[CATEGORY_ACCESSORY][s].available = 1, count--;
        for (int s = 0; s < 14 && count > 0; s++) ItemStates[CATEGORY_ART][s].available = 1, count--;
        for (int s = 1; s < 11 && count > 0; s++) ItemStates[CATEGORY_COLOUR][s].available = 1, count--;
        for (int s : {1, 3, 4, 5, 6, 7, 8, 9})
            if (count > 0) ItemStates[CATEGORY_SPECIAL][s].available = 1, count--;
    }
};

// With the three raised at once, each is shown alone in the order quest, shop,
// talk; player 2's decide, tapped every other frame, confirms each one only
// once it has stood 20 frames (and once the held key has been let go).
TEST_F(NoticesTest, RaisedTogetherTheyShowOneAfterAnotherEachAfterTwentyFrames) {
    QuestUnlocks[3] = QUEST_STATE_NEW;
    StartNewQuestNotice();
    ShopArrivalNotice = ShopArrivalNoticeState{1, 0, NOTICE_RAISED, CATEGORY_SKILL, 5};
    TalkStoryNotice = NoticeState{1, 0, NOTICE_RAISED, 4};
    std::vector<int> confirmedOn;
    bool quest = true, shop = true, talk = true;
    for (int frame = 1; frame <= 80; frame++) {
        SetInjectedKey(KEY_P2_DECIDE, frame % 2 == 1);
        RunNotices();
        // Never more than one on screen, and the later ones wait unraised.
        EXPECT_TRUE(!ShopArrivalNotice.active || !NewQuestNotice.active || ShopArrivalNotice.phase == NOTICE_RAISED);
        EXPECT_TRUE(!TalkStoryNotice.active || (!NewQuestNotice.active && !ShopArrivalNotice.active) ||
                    TalkStoryNotice.phase == NOTICE_RAISED);
        if (quest && !NewQuestNotice.active) confirmedOn.push_back(frame), quest = false;
        if (shop && !ShopArrivalNotice.active) confirmedOn.push_back(frame), shop = false;
        if (talk && !TalkStoryNotice.active) confirmedOn.push_back(frame), talk = false;
    }
    EXPECT_EQ(confirmedOn, (std::vector<int>{21, 43, 65}));
    EXPECT_EQ(QuestUnlocks[3], QUEST_STATE_ANNOUNCED);
    EXPECT_EQ(ItemStates[CATEGORY_SKILL][5].available, 1);
    EXPECT_EQ(TalkStoryStatus[4], STORY_NEW);
    EXPECT_EQ(TalkStoryNotice.active, 0);   // the follow-up scan waits for its 300 seconds
}

TEST_F(NoticesTest, EitherPlayersDecideOrCancelConfirms) {
    for (int key : {KEY_P1_DECIDE, KEY_P1_CANCEL, KEY_P2_DECIDE, KEY_P2_CANCEL}) {
        SCOPED_TRACE(key);
        ResetMenuInput();
        ClearSoundRequests();
        TalkStoryNotice = NoticeState{1, 0, NOTICE_RAISED, 2};
        SetInjectedKey(key, true);
        int frames = 0;
        while (TalkStoryNotice.active && frames < 40) {
            RunNotices();
            frames++;
        }
        SetInjectedKey(key, false);
        EXPECT_EQ(frames, 21);
        EXPECT_EQ(TalkStoryStatus[2], STORY_NEW);
        EXPECT_EQ(TalkStoryNotice.framesShown, 0);   // cleared whole
        EXPECT_EQ(PendingSounds(), std::vector<int>{SOUND_SE_PAUSE});   // raised, confirmed silently
    }
}

TEST_F(NoticesTest, EachConfirmedQuestNoticeRaisesTheNextNewQuest) {
    QuestUnlocks[0] = QUEST_STATE_ANNOUNCED;
    QuestUnlocks[2] = QUEST_STATE_NEW;
    QuestUnlocks[7] = QUEST_STATE_NEW;
    StartNewQuestNotice();
    std::vector<int> shown;
    for (int frame = 1; frame <= 100 && NewQuestNotice.active; frame++) {
        if (NewQuestNotice.phase == NOTICE_RAISED) shown.push_back(NewQuestNotice.index);
        SetInjectedKey(frame % 2 == 1 ? KEY_P1_DECIDE : KEY_P1_CANCEL, true);
        SetInjectedKey(frame % 2 == 1 ? KEY_P1_CANCEL : KEY_P1_DECIDE, false);
        RunNotices();
    }
    EXPECT_EQ(shown, (std::vector<int>{2, 7}));
    EXPECT_EQ(NewQuestNotice.active, 0);
    EXPECT_EQ(QuestUnlocks[2], QUEST_STATE_ANNOUNCED);
    EXPECT_EQ(QuestUnlocks[7], QUEST_STATE_ANNOUNCED);
    EXPECT_EQ(QuestUnlocks[1], QUEST_STATE_LOCKED);
}

TEST_F(NoticesTest, TheNoticeWindowIsDrawnOnTheFrameItIsRaised) {
    SetDrawTarget(DRAW_TARGET_BACK);
    ClearDrawTarget();
    TalkStoryNotice = NoticeState{1, 0, NOTICE_RAISED, 0};
    RunNotices();
    std::vector<uint32_t> pixels = DrawTargetPixels();
    // 55 x 18 units: 464 by 160 pixels from (96, 160).
    EXPECT_GT(CountInk(pixels, 96, 160, 96 + 464, 160 + 160), 464 * 160 / 2);
    EXPECT_EQ(CountInk(pixels, 0, 0, 640, 158), 0);
    EXPECT_EQ(TalkStoryNotice.phase, NOTICE_SHOWING);
    EXPECT_EQ(TalkStoryNotice.framesShown, 1);
}

TEST_F(NoticesTest, TheScanWaitsForThreeHundredSecondsAndRestartsThem) {
    StoryUnlockSeconds = 299;
    ScanTalkStoryUnlocks();
    EXPECT_EQ(TalkStoryNotice.active, 0);
    StoryUnlockSeconds = 300;
    ScanTalkStoryUnlocks();
    EXPECT_EQ(TalkStoryNotice.active, 1);
    EXPECT_EQ(TalkStoryNotice.index, 0);
    EXPECT_EQ(TalkStoryNotice.phase, NOTICE_RAISED);
    EXPECT_EQ(StoryUnlockSeconds, 0);
}

TEST_F(NoticesTest, StoriesWithoutConditionsUnlockInTheirOrder) {
    std::vector<int> unlocked;
    for (int n = 0; n < 8; n++) {
        int story = NextStory();
        if (story < 0) break;
        unlocked.push_back(story);
        TalkStoryStatus[story] = STORY_NEW;
    }
    EXPECT_EQ(unlocked, (std::vector<int>{0, 1, 2, 5, 6}));
}

// The order value of each eligible story is compared with the index picked so
// far (not with that story's order), as the scan has always done.
TEST_F(NoticesTest, TheScanComparesEachOrderWithTheIndexPickedSoFar) {
    struct Case {
        std::vector<int> locked;
        std::vector<int> questsCleared;   // by one player
        int collected;                    // items that count for the collection
        int expected;
    } cases[] = {
        {{3, 4}, {1, 2}, 0, 4},          // 3 (order 4) is passed over for 4 (order 0)
        {{3, 4}, {1}, 0, 3},             // 4 needs quest 2
        {{8}, {4}, 0, 8},                // 8 needs quest 4 and story 7
        {{7, 8}, {4}, 0, 7},             // story 7 locked: only 7 itself
        {{17}, {6}, 37, -1},             // 49 %: story 17 waits
        {{17}, {6}, 38, 17},             // 50 %
        {{17}, {}, 75, -1},              // quest 6 not cleared
        {{19}, {8}, 74, -1},             // 98 %
        {{19}, {8}, 75, 19},             // 100 %
        {{15, 16}, {7}, 0, 15},          // 16 needs 15 first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "expected " << c.expected);
        LockOnly(c.locked);
        std::memset(QuestClearRecords, 0, sizeof(QuestClearRecords));
        for (int q : c.questsCleared) QuestClearRecords[0][q].cleared = 1;
        MakeCollected(c.collected);
        EXPECT_EQ(NextStory(), c.expected);
    }
}

TEST_F(NoticesTest, AQuestClearedWithTwoPlayersCountsToo) {
    LockOnly({3});
    QuestClearRecords[1][1].cleared = 1;
    EXPECT_EQ(NextStory(), 3);
}

TEST_F(NoticesTest, TheCollectionCountsOnlyItemsThatAreNotAlwaysOnSale) {
    struct Case {
        int collected;
        int percent;
    } cases[] = {{0, 0}, {1, 1}, {38, 50}, {56, 74}, {57, 76}, {74, 98}, {75, 100}};
    for (const Case& c : cases) {
        MakeCollected(c.collected);
        EXPECT_EQ(GetCollectionPercent(), c.percent) << c.collected;
    }
    // The items on sale from the start add nothing.
    std::memset(ItemStates, 0, sizeof(ItemStates));
    for (int s = 0; s < ITEM_SLOT_COUNT; s++) ItemStates[CATEGORY_HELPER][s].available = 1;
    ItemStates[CATEGORY_COLOUR][0].available = 1;
    ItemStates[CATEGORY_SKILL][11].available = ItemStates[CATEGORY_SKILL][19].available = 1;
    for (int s : {0, 2, 10}) ItemStates[CATEGORY_SPECIAL][s].available = 1;
    EXPECT_EQ(GetCollectionPercent(), 0);
}

TEST_F(NoticesTest, OpeningATalkStoryPutsTheViewerAtItsStart) {
    TalkLineIndex = 7;
    TalkPictureShown = 1;
    TextRevealCount = 55;
    TextRevealDelay = 1;
    TextRevealTick = 1;
    TextRevealForced = 1;
    OpenTalkStory(12);
    EXPECT_EQ(TalkStoryIndex, 12);
    EXPECT_EQ(TalkLineIndex, 0);
    EXPECT_EQ(TalkPictureShown, 0);
    EXPECT_EQ(TextRevealCount + TextRevealDelay + TextRevealTick + TextRevealForced, 0);
}

TEST(TalkStoryTables, EveryTitleFitsItsFieldInShiftJis) {
    for (int i = 0; i < TALK_STORY_COUNT; i++) {
        EXPECT_LT(std::strlen(TalkStoryList[i].title), sizeof(TalkStoryList[i].title)) << i;
        EXPECT_LT(std::strlen(TalkTitles[i]), sizeof(TalkTitles[i])) << i;
        EXPECT_EQ(std::strlen(TalkTitles[i]) % 2, 0u) << i;
    }
    EXPECT_STREQ(TalkTitles[17], "１８　シークレット５０％");
    EXPECT_STREQ(QuestNames[8], "ボーナスクエスト　悪いゼリンさん最後の挑戦");
}

TEST(GoldDisplay, RollsTowardTheGoldAnEighthAtATimeThenByOnes) {
    Gold = 100;
    GoldShown = 0;
    std::vector<int> shown;
    for (int i = 0; i < 40; i++) {
        TickUiAnimation();
        shown.push_back(GoldShown);
    }
    EXPECT_EQ(std::vector<int>(shown.begin(), shown.begin() + 4), (std::vector<int>{12, 23, 32, 40}));
    EXPECT_EQ(shown.back(), 100);
    Gold = 0;
    TickUiAnimation();
    EXPECT_EQ(GoldShown, 88);   // spending rolls it down the same way
    GoldShown = 3;
    TickUiAnimation();
    EXPECT_EQ(GoldShown, 2);
    Gold = GoldShown = 0;
}

}  // namespace
