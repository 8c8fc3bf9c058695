// The shop's catalogue and unlock rules: the table as the game ships it, each
// kind of condition at its boundary, the scan with its notices, the random
// hints, and that every scan ends on a save where nothing is left to find.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>

#include "files/save_file.h"
#include "front_support.h"
#include "frontend/notices.h"
#include "play/field.h"
#include "play/skills.h"
#include "progress/collection.h"
#include "progress/item_catalogue.h"
#include "progress/play_clock.h"
#include "progress/saved_state.h"
#include "progress/shop_unlocks.h"
#include "shell/screen_wipe.h"

namespace {

class ShopUnlocksTest : public ::testing::Test {
protected:
    void SetUp() override { ResetFrontEndState(); }
    // Injected keys are cleared after each test, so one left held down cannot act in the next.
    void TearDown() override { ClearInjectedInput(); }

    // Collects the category and slot of each item on sale, looking at the whole array and not just
    // the catalogue's slots. An exact comparison with the result therefore also catches items that
    // should not be there.
    static std::set<std::pair<int, int>> AvailableItems() {
        std::set<std::pair<int, int>> items;
        for (int c = 0; c < ITEM_CATEGORY_COUNT; c++)
            for (int s = 0; s < ITEM_SLOT_COUNT; s++)
                if (ItemStates[c][s].available) items.insert({c, s});
        return items;
    }
};

TEST_F(ShopUnlocksTest, TheCatalogueHoldsTheEightySevenItemsOfTheShop) {
    int used = 0, always = 0;
    int64_t prices = 0;
    for (int c = 0; c < ITEM_CATEGORY_COUNT; c++)
        for (int s = 0; s < ITEM_SLOT_COUNT; s++) {
            const ItemEntry& item = ItemCatalogue[c][s];
            // The arrays are rectangular, but the categories do not fill all their slots.
            // IsCatalogueSlot tells the used ones apart, and the counts and sums below cover only
            // those.
            if (!IsCatalogueSlot(c, s)) {
                EXPECT_EQ(item.name[0], 0) << c << "/" << s;   // unused slots stay empty
                continue;
            }
            used++;
            prices += item.price;
            EXPECT_NE(item.name[0], 0) << c << "/" << s;
            EXPECT_NE(item.description[0], 0) << c << "/" << s;
            // Adding the flag up as a number works as a count only while it is 0 or 1.
            always += ShopUnlockRules[c][s].alwaysAvailable;
            // Helpers and the hourglass can be held in numbers; their limits are checked
            // separately below. Everything else is bought once.
            if (c != CATEGORY_HELPER && !(c == CATEGORY_SPECIAL && s == SPECIAL_HOURGLASS)) {
                EXPECT_EQ(item.maxHeld, 1) << c << "/" << s;
            }
        }
    EXPECT_EQ(used, 87);
    EXPECT_EQ(always, 12);
    // The sum of the table's prices, a check on every one of them.
    EXPECT_EQ(prices, 76846);
    EXPECT_EQ(ItemCatalogue[CATEGORY_SPECIAL][SPECIAL_HOURGLASS].maxHeld, 255);
    EXPECT_EQ(ItemCatalogue[CATEGORY_HELPER][0].maxHeld, 10);
    EXPECT_STREQ(ItemCatalogue[CATEGORY_SKILL][19].name, "サイト");
    EXPECT_EQ(ItemCatalogue[CATEGORY_SKILL][19].price, 0);
    EXPECT_STREQ(ItemCatalogue[CATEGORY_ART][13].name, "黄昏の姫");
    EXPECT_EQ(ItemCatalogue[CATEGORY_ART][13].price, 96);
    EXPECT_EQ(ShopUnlockRules[CATEGORY_COLOUR][5].questToClear, 5);
    EXPECT_EQ(ShopUnlockRules[CATEGORY_COLOUR][5].rankCounts[3], 4);
    EXPECT_EQ(ShopUnlockRules[CATEGORY_ART][13].playHours, 5);
    EXPECT_EQ(ShopUnlockRules[CATEGORY_ART][13].playMinutes, 45);
}

// One condition at a time: the state just short of it, then at it.
TEST_F(ShopUnlocksTest, EachKindOfConditionHoldsFromItsValueOn) {
    // A case holds a rule with a single kind of condition and a function that prepares the save
    // for it. The functions capture nothing, which is what lets them be stored as plain function
    // pointers.
    struct Case {
        const char* what;
        ShopUnlockRule rule;
        void (*set)(int below);   // below 1: one short of the rule, 0: exactly met
    };
    // The rule starts zeroed and the case fills in its own fields. A zero field asks for nothing,
    // otherwise none of these rules could be met by one kind of progress alone.
    auto rule = [](auto fill) {
        ShopUnlockRule r{};
        fill(r);
        return r;
    };
    const Case cases[] = {
        {"quest", rule([](ShopUnlockRule& r) { r.questToClear = 3; }),
         [](int below) { QuestClearRecords[1][below ? 2 : 3].cleared = 1; }},
        {"rank C", rule([](ShopUnlockRule& r) { r.rankCounts[0] = 3; }),
         [](int below) {
             // A better rank counts towards a lower one: C and SSS make two, and the third entry
             // is B, which counts, or D, which does not.
             QuestClearRecords[0][0].bestRank = RANK_C;
             QuestClearRecords[1][8].bestRank = RANK_SSS;
             QuestClearRecords[0][4].bestRank = below ? RANK_D : RANK_B;
         }},
        {"rank B from both player counts", rule([](ShopUnlockRule& r) { r.rankCounts[1] = 7; }),
         [](int below) {
             // Four quests from one player and three from two make 7, or 6 when one short. The
             // extra rank C must not fill the gap.
             for (int q = 0; q < 4; q++) QuestClearRecords[0][q].bestRank = RANK_B;
             for (int q = 0; q < (below ? 2 : 3); q++) QuestClearRecords[1][q].bestRank = RANK_A;
             QuestClearRecords[1][5].bestRank = RANK_C;
         }},
        {"rank A", rule([](ShopUnlockRule& r) { r.rankCounts[2] = 1; }),
         [](int below) { QuestClearRecords[0][1].bestRank = below ? RANK_B : RANK_A; }},
        {"rank S", rule([](ShopUnlockRule& r) { r.rankCounts[3] = 2; }),
         [](int below) {
             QuestClearRecords[0][1].bestRank = RANK_S;
             QuestClearRecords[1][2].bestRank = below ? RANK_A : RANK_SS;
         }},
        {"clears", rule([](ShopUnlockRule& r) { r.simpleClears = 7; }),
         [](int below) {
             // Six clears on one stage and one on stage 255 make 7, so clears are counted one by
             // one rather than per stage, up to that stage's record.
             for (int s = 0; s < 6; s++) StageRecords[10].cleared[s] = 1;
             StageRecords[255].cleared[0] = below ? 2 : 1;   // only a 1 counts
         }},
        {"awards", rule([](ShopUnlockRule& r) { r.simpleAwards = 3; }),
         [](int below) {
             // Awards of different kinds add up here: one life, one nightmare and one time award
             // make 3.
             StageRecords[0].lifeAward[0] = 1;
             StageRecords[1].nightmareAward[5] = 1;
             StageRecords[2].timeAward[3] = below ? 0 : 1;
         }},
        {"life", rule([](ShopUnlockRule& r) { r.lifeAwards = 2; }),
         [](int below) { StageRecords[3].lifeAward[1] = 1, StageRecords[4].lifeAward[2] = 1 - below; }},
        {"magic", rule([](ShopUnlockRule& r) { r.magicAwards = 2; }),
         [](int below) { StageRecords[3].magicAward[1] = 1, StageRecords[4].magicAward[2] = 1 - below; }},
        {"medal", rule([](ShopUnlockRule& r) { r.medalAwards = 2; }),
         [](int below) { StageRecords[3].medalAward[1] = 1, StageRecords[4].medalAward[2] = 1 - below; }},
        {"time", rule([](ShopUnlockRule& r) { r.timeAwards = 2; }),
         [](int below) { StageRecords[3].timeAward[1] = 1, StageRecords[4].timeAward[2] = 1 - below; }},
        {"excellent", rule([](ShopUnlockRule& r) { r.excellentAwards = 2; }),
         [](int below) { StageRecords[3].excellentAward[1] = 1, StageRecords[4].excellentAward[2] = 1 - below; }},
        {"nightmare", rule([](ShopUnlockRule& r) { r.nightmareAwards = 2; }),
         [](int below) { StageRecords[3].nightmareAward[1] = 1, StageRecords[4].nightmareAward[2] = 1 - below; }},
        {"play time at 0:30:00", rule([](ShopUnlockRule& r) { r.playMinutes = 30; }),
         [](int below) { PlayClock[0] = below ? 59 : 0, PlayClock[1] = below ? 29 : 30, PlayClock[2] = 0; }},
        {"play time in seconds", rule([](ShopUnlockRule& r) { r.playHours = 1, r.playMinutes = 45; }),
         [](int below) { PlayClock[0] = 59, PlayClock[1] = below ? 44 : 45, PlayClock[2] = 1; }},
        {"rare monsters", rule([](ShopUnlockRule& r) { r.rareMonsters = 3; }),
         [](int below) { RareMonstersSeen = 3 - below; }},
        {"survival, any one sum", rule([](ShopUnlockRule& r) { r.survivalPoints = 12000; }),
         [](int below) {
             // Each set of four scores is summed on its own. The first two give 11996 and 8000,
             // both short of 12000 though together they would pass; the third gives 12000, or
             // 11999 when one short.
             for (int s = 0; s < 4; s++) SurvivalBestScores[0][0][s] = 2999, SurvivalBestScores[1][0][s] = 2000;
             for (int s = 0; s < 4; s++) SurvivalBestScores[1][1][s] = 3000 - (below && s == 0);
         }},
        {"special quest", rule([](ShopUnlockRule& r) { r.specialQuestToClear = 6; }),
         [](int below) { SpecialQuestClearRecords[0][6].cleared = 1 - below, QuestClearRecords[0][6].cleared = 1; }},
        {"endless, one player only", rule([](ShopUnlockRule& r) { r.endlessPoints = 8000; }),
         [](int below) {
             for (int v = 0; v < 4; v++) EndlessBestScores[1][0][v] = 9000;   // two players do not count
             // The one-player scores sit in the second set and add up to 8000, or 7999 when one
             // short. The two-player sum of 36000 must not help.
             for (int v = 0; v < 4; v++) EndlessBestScores[0][1][v] = 2000 - (below && v == 3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int below : {1, 0}) {
            // Each half starts from a fresh save, so the progress set for the failing half cannot
            // help the passing one.
            ResetFrontEndState();
            c.set(below);
            EXPECT_EQ(IsShopUnlockRuleMet(c.rule), below == 0);
        }
    }
    // Every condition of a rule must hold.
    ResetFrontEndState();
    ShopUnlockRule both{};
    both.questToClear = 1;
    both.playHours = 1;
    QuestClearRecords[0][1].cleared = 1;
    EXPECT_FALSE(IsShopUnlockRuleMet(both));
    // PlayClock holds seconds, minutes and hours in that order, so this is exactly one hour, the
    // second of the two conditions.
    PlayClock[2] = 1;
    EXPECT_TRUE(IsShopUnlockRuleMet(both));
}

TEST_F(ShopUnlocksTest, TheFirstScanOfANewGamePutsTheAlwaysAvailableItemsOnSale) {
    ResetProgressDefaults();
    // The defaults already put three items on sale. The scan below brings them to twelve, matching
    // the count of always available items in the catalogue test.
    EXPECT_EQ(AvailableItems(), (std::set<std::pair<int, int>>{{0, 0}, {0, 1}, {2, 19}}));
    CheckShopUnlocks();
    EXPECT_EQ(AvailableItems(), (std::set<std::pair<int, int>>{
                                    {0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {1, 0}, {2, 11}, {2, 19},
                                    {5, 0}, {5, 2}, {5, 10}}));
    // Items that are always available go on sale without a notice, and having them on sale does
    // not raise the collection percentage.
    EXPECT_EQ(ShopArrivalNotice.active, 0);
    EXPECT_EQ(GetCollectionPercent(), 0);
}

// Quest index 1 cleared opens skills 7 and 16, five clears skill 9: three
// notices, one per confirmation, in scan order, each naming its item.
TEST_F(ShopUnlocksTest, ItemsUnlockedTogetherAreAnnouncedOneAfterAnother) {
    QuestClearRecords[0][1].cleared = 1;
    for (int s = 0; s < 5; s++) StageRecords[s].cleared[0] = 1;
    CheckShopUnlocks();
    std::vector<int> announced;
    // The frame limit makes a notice that never closes fail the test instead of hanging it.
    for (int frame = 1; frame <= 120 && ShopArrivalNotice.active; frame++) {
        // A notice is fresh only while it is raised and has been shown for no frames, so each one
        // is recorded once however long it stays up.
        if (ShopArrivalNotice.framesShown == 0 && ShopArrivalNotice.phase == NOTICE_RAISED) {
            EXPECT_EQ(ShopArrivalNotice.index, CATEGORY_SKILL);
            // The item is still locked while its notice is up; it counts as available only once
            // the notices have been confirmed, as checked after the loop.
            EXPECT_EQ(ItemStates[CATEGORY_SKILL][ShopArrivalNotice.item].available, 0);
            announced.push_back(ShopArrivalNotice.item);
        }
        // The key is down on odd frames and up on even ones, so each confirmation can come from a
        // new press rather than one long hold.
        SetInjectedKey(KEY_P1_DECIDE, frame % 2 == 1);
        UpdateShopArrivalNotice();
    }
    EXPECT_EQ(announced, (std::vector<int>{7, 9, 16}));
    for (int s : {7, 9, 16}) EXPECT_EQ(ItemStates[CATEGORY_SKILL][s].available, 1) << s;
    EXPECT_EQ(ShopArrivalNotice.active, 0);
}

TEST_F(ShopUnlocksTest, TheNoticeNamesTheArrivedItem) {
    ShopArrivalNotice = ShopArrivalNoticeState{1, 0, NOTICE_RAISED, CATEGORY_SPECIAL, SPECIAL_SURVIVAL};
    SetDrawTarget(DRAW_TARGET_BACK);
    ClearDrawTarget();
    UpdateShopArrivalNotice();
    const std::vector<uint32_t> named = DrawTargetPixels();
    // An empty slot has no name: the row below the category label differs by the name's text.
    ShopArrivalNotice = ShopArrivalNoticeState{1, 0, NOTICE_RAISED, CATEGORY_SPECIAL, 27};
    ClearDrawTarget();
    UpdateShopArrivalNotice();
    const std::vector<uint32_t> unnamed = DrawTargetPixels();
    int differing = 0, elsewhere = 0;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) {
            if (named[y * 640 + x] == unnamed[y * 640 + x]) continue;
            // Rows 264 to 281 are the line with the item's name. Differences must appear there and
            // nowhere else, so the name cannot move or change the rest of the notice.
            if (y >= 264 && y < 282) differing++;
            else elsewhere++;
        }
    EXPECT_GT(differing, 100);
    EXPECT_EQ(elsewhere, 0);
}

TEST_F(ShopUnlocksTest, ScansAndHintsEndOnASaveWithNothingLeftToFind) {
    // Every slot is filled, even those outside the catalogue, so neither the scan nor the random
    // draw has a candidate left. Both must still return, and the hint must mark nothing.
    for (auto& row : ItemStates)
        for (ItemState& s : row) s = ItemState{1, 1, 0};
    for (auto& row : QuestClearRecords)
        for (QuestClearRecord& r : row) r = QuestClearRecord{1, RANK_SSS};
    CheckShopUnlocks();
    EXPECT_EQ(ShopArrivalNotice.active, 0);
    EXPECT_EQ(GetCollectionPercent(), 100);
    HintRandomShopItem();
    for (auto& row : ItemStates)
        for (ItemState& s : row) EXPECT_EQ(s.hinted, 0);
    // Everything locked already hinted: the draws give up and mark the last one.
    for (auto& row : ItemStates)
        for (ItemState& s : row) s = ItemState{0, 0, 1};
    HintRandomShopItem();
    int hinted = 0;
    for (auto& row : ItemStates)
        for (ItemState& s : row) hinted += s.hinted;
    // The sum equals the number of slots, so marking an item that is already hinted leaves its
    // flag at 1 instead of counting it up.
    EXPECT_EQ(hinted, ITEM_CATEGORY_COUNT * ITEM_SLOT_COUNT);
}

TEST_F(ShopUnlocksTest, HintsFallOnLockedItemsInsideTheCatalogue) {
    ItemStates[CATEGORY_HELPER][0].available = 1;   // the first candidate is taken
    for (int i = 0; i < 60; i++) HintRandomShopItem();
    int hinted = 0;
    for (int c = 0; c < ITEM_CATEGORY_COUNT; c++)
        for (int s = 0; s < ITEM_SLOT_COUNT; s++) {
            if (!ItemStates[c][s].hinted) continue;
            hinted++;
            EXPECT_TRUE(IsCatalogueSlot(c, s)) << c << "/" << s;
            EXPECT_EQ(ItemStates[c][s].available, 0);
        }
    // Sixty calls give sixty different items, so a draw does not settle on one already hinted
    // while others are free. The catalogue's 87 items leave room for that.
    EXPECT_EQ(hinted, 60);
    // The first candidate is the helper item 0 itself when it is free.
    std::memset(ItemStates, 0, sizeof ItemStates);
    HintRandomShopItem();
    EXPECT_EQ(ItemStates[CATEGORY_HELPER][0].hinted, 1);
}

TEST_F(ShopUnlocksTest, EveryEighteenHundredPlaySecondsHintsOneItem) {
    ItemStates[CATEGORY_HELPER][0].available = 1;
    auto countHints = [] {
        int n = 0;
        for (auto& row : ItemStates)
            for (ItemState& s : row) n += s.hinted;
        return n;
    };
    ShopHintSeconds = 0;
    // One second short of 1800 gives no hint. The next second gives one and sets the counter back
    // to 0.
    AdvancePlayClock(1799);
    EXPECT_EQ(countHints(), 0);
    AdvancePlayClock(1);
    EXPECT_EQ(countHints(), 1);
    EXPECT_EQ(ShopHintSeconds, 0);
    // A single step of 3600 seconds spans two intervals and must give both hints, bringing the
    // total to three.
    AdvancePlayClock(3600);
    EXPECT_EQ(countHints(), 3);
}

}  // namespace

namespace {

// Every screen change scans at the wipe's hold, so an item earned elsewhere is
// announced on the screen the wipe opens.
TEST_F(ShopUnlocksTest, TheWipesHoldScansForArrivals) {
    ScreenMode = SCREEN_NOTHING;
    QuestClearRecords[1][2].cleared = 1;   // opens the angel step first
    BeginScreenTransition(0, TRANSITION_COVER, SCREEN_MAIN_MENU);
    // The loop ends after the hold frame, the one that sets the uncover state. The check inside
    // runs before each frame, so a notice raised at any time during the cover would fail.
    for (int frame = 0; frame < 120 && TransitionState != TRANSITION_UNCOVER; frame++) {
        EXPECT_EQ(ShopArrivalNotice.active, 0);
        RunOneFrame();
    }
    EXPECT_EQ(ScreenMode, SCREEN_MAIN_MENU);
    EXPECT_EQ(ShopArrivalNotice.active, 1);
    EXPECT_EQ(ShopArrivalNotice.index, CATEGORY_SKILL);
    EXPECT_EQ(ShopArrivalNotice.item, SKILL_ANGEL_STEP);
    EXPECT_EQ(ItemStates[CATEGORY_COLOUR][0].available, 1);   // and the items always on sale
    // The mode is a global and would otherwise stay on the main menu after the test.
    ScreenMode = SCREEN_NOTHING;
}

}  // namespace
