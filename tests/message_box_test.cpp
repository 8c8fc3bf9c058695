// The message box: when each kind takes keys, the one-frame answer, the prize
// boxes, and what keeps a screen from reading its input.
#include <gtest/gtest.h>

#include "front_support.h"
#include "frontend/message_box.h"
#include "frontend/notices.h"

namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override { ResetFrontEndState(); }
    void TearDown() override { ClearInjectedInput(); }

    // Updates the box with the key held, until it closes; the number of the
    // update that closed it, 0 when it stayed open for `limit` updates.
    static int UpdatesUntilClosed(int key, int limit = 12) {
        SetInjectedKey(key, true);
        for (int n = 1; n <= limit; n++) {
            UpdateMessageBox();
            if (!MessageBox.active) {
                SetInjectedKey(key, false);
                return n;
            }
        }
        SetInjectedKey(key, false);
        return 0;
    }
};

// The box's input delay is lowered before the keys are read, so a notice closes
// on its fifth update at the earliest, not after five updates.
TEST_F(MessageBoxTest, ANoticeClosesOnItsFifthUpdateAtTheEarliestAndAYesNoBoxAtOnce) {
    struct Case {
        uint8_t kind;
        int key;
        int closedOn;
    } cases[] = {
        {MSGBOX_NOTICE, KEY_P1_DECIDE, 5},
        {MSGBOX_NOTICE, KEY_P1_CANCEL, 5},
        {MSGBOX_YES_NO, KEY_P1_DECIDE, 1},
        {MSGBOX_YES_NO, KEY_P1_CANCEL, 0},   // cancel does nothing on a question
        {MSGBOX_CUSTOM_PRIZE, KEY_P1_DECIDE, 5},
        {MSGBOX_BATTLE_PRIZE, KEY_P1_CANCEL, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " key " << c.key);
        ResetMenuInput();
        ShowMessageBox(88, 238, 54, 20, "テスト", c.kind, 0);
        EXPECT_EQ(MessageBox.inputDelay, 5);
        EXPECT_EQ(UpdatesUntilClosed(c.key), c.closedOn);
    }
}

TEST_F(MessageBoxTest, TheAnswerIsReadableForExactlyTheFrameAfterTheClose) {
    struct Case {
        uint8_t choice;
        int moves;   // right presses before the decide
        uint8_t answer;
        int sound;
    } cases[] = {
        {0, 0, ANSWER_YES, SOUND_SE_DECIDE},
        {1, 0, ANSWER_NO, SOUND_SE_CANCEL},
        {0, 1, ANSWER_NO, SOUND_SE_CANCEL},
        {1, 1, ANSWER_YES, SOUND_SE_DECIDE},
        {0, 2, ANSWER_YES, SOUND_SE_DECIDE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "choice " << int(c.choice) << " moves " << c.moves);
        ResetMenuInput();
        ShowMessageBox(88, 238, 54, 20, "テスト", MSGBOX_YES_NO, c.choice);
        for (int m = 0; m < c.moves; m++) {
            SetInjectedKey(KEY_P1_RIGHT, true);
            RunOneFrame();
            SetInjectedKey(KEY_P1_RIGHT, false);
            RunOneFrame();
        }
        EXPECT_EQ(MessageBox.choice, (c.choice + c.moves) % 2);
        SetInjectedKey(KEY_P1_DECIDE, true);
        UpdateMessageBox();   // the close, as the frame's tail runs it
        EXPECT_EQ(MessageBox.active, 0);
        EXPECT_EQ(MessageBox.answer, c.answer);   // what the next frame's screen reads
        EXPECT_EQ(PendingSounds(), std::vector<int>{c.sound});
        RunOneFrame();
        EXPECT_EQ(MessageBox.answer, ANSWER_NONE);   // and only that frame
        SetInjectedKey(KEY_P1_DECIDE, false);
        ClearSoundRequests();
    }
}

TEST_F(MessageBoxTest, ClosingAPrizeBoxBanksThePrizeUpToTheGoldLimit) {
    struct Case {
        uint8_t kind;
        int32_t gold, prize, goldAfter;
    } cases[] = {
        {MSGBOX_CUSTOM_PRIZE, 1000, 250, 1250},
        {MSGBOX_BATTLE_PRIZE, 0, 40, 40},
        {MSGBOX_CUSTOM_PRIZE, GOLD_MAX - 5, 100, GOLD_MAX},
        {MSGBOX_BATTLE_PRIZE, GOLD_MAX, 2000000000, GOLD_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " prize " << c.prize);
        ResetMenuInput();
        ClearSoundRequests();
        Gold = c.gold;
        CustomModePrizeGold = c.kind == MSGBOX_CUSTOM_PRIZE ? c.prize : 7;
        BattleModePrizeGold = c.kind == MSGBOX_BATTLE_PRIZE ? c.prize : 7;
        ShowMessageBox(104, 146, 50, 20, "賞金", c.kind, 0);
        EXPECT_EQ(UpdatesUntilClosed(KEY_P1_DECIDE), 5);
        EXPECT_EQ(Gold, c.goldAfter);
        EXPECT_EQ(c.kind == MSGBOX_CUSTOM_PRIZE ? CustomModePrizeGold : BattleModePrizeGold, 0);
        EXPECT_EQ(c.kind == MSGBOX_CUSTOM_PRIZE ? BattleModePrizeGold : CustomModePrizeGold, 7);
        EXPECT_EQ(MessageBox.answer, ANSWER_NONE);
        EXPECT_EQ(PendingSounds(), std::vector<int>{SOUND_SE_CANCEL});
    }
}

TEST_F(MessageBoxTest, AWipeTheBoxOrAnyNoticeKeepsTheScreenFromItsInput) {
    EXPECT_TRUE(IsScreenIdle());
    for (int phase : {TRANSITION_COVER, TRANSITION_HOLD, TRANSITION_UNCOVER}) {
        TransitionState = phase;
        EXPECT_FALSE(IsScreenIdle()) << phase;
    }
    TransitionState = TRANSITION_NONE;
    MessageBox.active = 1;
    EXPECT_FALSE(IsScreenIdle());
    MessageBox.active = 0;
    NewQuestNotice.active = 1;
    EXPECT_FALSE(IsScreenIdle());
    NewQuestNotice.active = 0;
    ShopArrivalNotice.active = 1;
    EXPECT_FALSE(IsScreenIdle());
    ShopArrivalNotice.active = 0;
    TalkStoryNotice.active = 1;
    EXPECT_FALSE(IsScreenIdle());
    TalkStoryNotice.active = 0;
    EXPECT_TRUE(IsScreenIdle());
}

TEST_F(MessageBoxTest, TheBoxIsDrawnOverTheFrameAndGoneWhenClosed) {
    RunOneFrame();
    std::vector<uint32_t> closed(GetPresentedPixels(), GetPresentedPixels() + 640 * 480);
    ShowMessageBox(64, 192, 61, 6, "プレイできるステージがSimpleフォルダの中にありません。", MSGBOX_NOTICE, 0);
    RunOneFrame();
    std::vector<uint32_t> open(GetPresentedPixels(), GetPresentedPixels() + 640 * 480);
    // The window covers 8w + 24 by 8h + 16 pixels from its corner.
    EXPECT_EQ(CountInk(closed, 64, 192, 64 + 512, 192 + 64), 0);
    EXPECT_GT(CountInk(open, 64, 192, 64 + 512, 192 + 64), 512 * 64 / 2);
    EXPECT_EQ(CountInk(open, 0, 0, 640, 190), 0);
}

}  // namespace
