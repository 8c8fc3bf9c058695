// The three pop-up notices (a new quest, a new shop item, a new talk story),
// shown one at a time in that order over the menu screens.
#pragma once
#include <cstdint>

#include "progress/saved_state.h"

enum NoticePhase : int32_t {
    NOTICE_RAISED = 0,
    NOTICE_SHOWING = 1,
    NOTICE_CONFIRMED = 2,
};

struct NoticeState {
    uint8_t active;
    int32_t framesShown;
    int32_t phase;   // NoticePhase
    int32_t index;   // quest, shop category or talk story
};

struct ShopArrivalNoticeState {
    uint8_t active;
    int32_t framesShown;
    int32_t phase;
    int32_t index;   // shop category
    int32_t item;    // slot within the category
};

constexpr int NOTICE_CONFIRM_FRAMES = 20;   // frames a notice stands before it can be confirmed

extern NoticeState NewQuestNotice;
extern ShopArrivalNoticeState ShopArrivalNotice;
extern NoticeState TalkStoryNotice;

extern const char QuestNames[QUEST_COUNT][64];
extern const char* const ShopCategoryLabels[ITEM_CATEGORY_COUNT];

// Raises the new-quest notice for the first quest whose state is new; nothing
// when none is.
void StartNewQuestNotice();
// Once a frame on the menu screens, in this order.
void UpdateNewQuestNotice();
void UpdateShopArrivalNotice();
void UpdateTalkStoryNotice();
