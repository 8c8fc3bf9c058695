// The item shop: the list of a category (available and hinted items, an empty
// category), the cursor and the category wrap, the dialogs and the purchase,
// the hourglass's sand, the slide-in, leaving with a save, the features that
// bought items open, and the shop run whole through the harness.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "files/progress_counters.h"
#include "files/save_file.h"
#include "front_support.h"
#include "frontend/game_settings.h"
#include "frontend/item_shop.h"
#include "frontend/main_menu.h"
#include "harness_run.h"
#include "play/run_state.h"
#include "play/skills.h"
#include "program_folder.h"
#include "progress/item_catalogue.h"
#include "shell/drawing.h"

namespace {

// Drives the item shop through injected keys and checks its globals, the sounds it plays and the
// pixels it draws; a last test runs the built game as a separate process. Most fixture tests flag
// items in ItemStates, let Open build the list for a category, tap keys and then compare. The list
// lives in ShopListEntries, indexed by item slot and not by row. Drawing is not passive: each
// Picture call also moves the sliding list on by one step, so the number and order of the calls
// matter.
class ItemShopTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetFrontEndState();
        Gold = 5000;
        GoldShown = 5000;
        Sand = 0;
        Hourglasses = 0;
        ShopState = SHOP_BROWSE;
        ShopChoice = 0;
        ShopCategory = CATEGORY_COLOUR;
        ScreenMode = SCREEN_ITEM_SHOP;
    }
    void TearDown() override {
        ClearInjectedInput();
        ScreenMode = SCREEN_NOTHING;
    }

    // Only sets flags and never clears any, so items from an earlier call stay in the list unless
    // the caller wipes ItemStates. Flags and category have to be in place before BuildShopList
    // reads them.
    static void Open(int category, std::vector<int> available, std::vector<int> hinted = {}) {
        for (int s : available) ItemStates[category][s].available = 1;
        for (int s : hinted) ItemStates[category][s].hinted = 1;
        ShopCategory = static_cast<uint8_t>(category);
        BuildShopList();
    }

    // The result is in slot order because the loop runs over slots, so it says nothing about the
    // rows. Those are checked through each entry's y.
    static std::vector<int> Listed() {
        std::vector<int> slots;
        for (int s = 0; s < ITEM_SLOT_COUNT; s++)
            if (ShopListEntries[s].listed) slots.push_back(s);
        return slots;
    }

    // The screen drawn with the backdrop and the pulse standing still.
    static std::vector<uint32_t> Picture() {
        SetDrawTarget(DRAW_TARGET_BACK);
        ClearDrawTarget();
        // A moving backdrop or pulse would change pixels between two calls, and comparisons could
        // no longer be put down to the one thing a test altered.
        ScrollOffsetX = ScrollOffsetY = 0;
        UiPulseAlpha = 0;
        DrawShopScreen();
        return DrawTargetPixels();
    }

    // Counts over a half-open rectangle: x2 and y2 are not included. Rows are 640 pixels wide and
    // nothing is clipped, so callers must pass coordinates inside the 640 by 480 picture.
    static int CountDifferent(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int x1, int y1, int x2,
                              int y2) {
        int n = 0;
        for (int y = y1; y < y2; y++)
            for (int x = x1; x < x2; x++)
                if (a[y * 640 + x] != b[y * 640 + x]) n++;
        return n;
    }
};

TEST_F(ItemShopTest, TheListHoldsTheAvailableAndTheHintedItemsInSlotOrder) {
    // Flagged before Open, which adds to these. Slot 20 carries both flags, and slot 27 is one
    // past the last valid slot, 26, of this category.
    ItemStates[CATEGORY_SKILL][20].hinted = 1;
    ItemStates[CATEGORY_SKILL][20].available = 1;   // available wins over hinted
    ItemStates[CATEGORY_SKILL][27].available = 1;   // past the category's 27 items: never listed
    Open(CATEGORY_SKILL, {4, 11}, {2, 13});
    EXPECT_EQ(Listed(), (std::vector<int>{2, 4, 11, 13, 20}));
    EXPECT_EQ(ShopCursor, 2);
    EXPECT_EQ(ShopListEmpty, 0);
    // In list order: slots 2 and 13 are hinted, while 4, 11 and 20 are for sale.
    const int hinted[] = {1, 0, 0, 1, 0};
    int k = 0;
    for (int s : Listed()) {
        EXPECT_EQ(ShopListEntries[s].item, s);
        EXPECT_EQ(ShopListEntries[s].hinted, hinted[k]) << s;
        EXPECT_EQ(ShopListEntries[s].x, -300);
        // The row follows the position in the list and not the slot: slot 13 is fourth, so k is 3
        // and y is 126 + 168 = 294.
        EXPECT_EQ(ShopListEntries[s].y, 126 + 56 * k) << s;
        k++;
    }
    // Up and down go round the listed slots.
    TapKey(KEY_P1_UP);
    // The cursor starts on slot 2, the first listed, so up wraps to 20. The two downs then lead
    // back to 2 and on to 4, skipping the unlisted slot 3.
    EXPECT_EQ(ShopCursor, 20);
    TapKey(KEY_P1_DOWN);
    TapKey(KEY_P1_DOWN);
    EXPECT_EQ(ShopCursor, 4);
}

TEST_F(ItemShopTest, LeftAndRightGoRoundTheFiveCategories) {
    struct Case {
        int from, key, to;
    } cases[] = {{CATEGORY_COLOUR, KEY_P1_LEFT, CATEGORY_SPECIAL},
                 {CATEGORY_SPECIAL, KEY_P1_RIGHT, CATEGORY_COLOUR},
                 {CATEGORY_COLOUR, KEY_P1_RIGHT, CATEGORY_SKILL},
                 {CATEGORY_ART, KEY_P1_LEFT, CATEGORY_ACCESSORY}};
    // The only item flagged in this test, so the cursor finds a slot in the special category and
    // stands at its empty value in the others.
    ItemStates[CATEGORY_SPECIAL][SPECIAL_HOURGLASS].available = 1;
    for (const Case& c : cases) {
        ShopCategory = static_cast<uint8_t>(c.from);
        BuildShopList();
        ClearPlayedSounds();
        // Set well above the limit checked below, so that a count left alone by the category
        // change would fail. The check allows a small number and not just 0, because the reveal
        // may already have moved on during the tap.
        TextRevealCount = 40;
        TapKey(c.key);
        EXPECT_EQ(ShopCategory, c.to) << c.from;
        EXPECT_EQ(PlayedSoundSlots(), std::vector<int>{SOUND_SE_SELECT});
        EXPECT_LT(TextRevealCount, 3);   // the reveal starts again
        EXPECT_EQ(ShopCursor, c.to == CATEGORY_SPECIAL ? int32_t{SPECIAL_HOURGLASS} : int32_t{SHOP_CURSOR_NONE});
    }
}

// Nothing listed: the cursor is 28, the text says so, decide only refuses, and
// the list's drawing and scrolling read no entry.
TEST_F(ItemShopTest, AnEmptyCategoryListsNothingAndDecideIsRefused) {
    // A leftover entry that claims to be listed. Listed() comes back empty below only if building
    // the list clears it, even in the last slot.
    ShopListEntries[27] = ShopListEntry{1, 27, 0, 5, 5};
    Open(CATEGORY_ART, {});
    EXPECT_EQ(ShopCursor, SHOP_CURSOR_NONE);
    EXPECT_EQ(ShopListEmpty, 1);
    EXPECT_TRUE(Listed().empty());
    const std::vector<uint32_t> empty = Picture();
    ClearDrawTarget();
    DrawWindowFrame(8, 300, 75, 14, WINDOW_WINE);
    // The reference picture holds the bare window, so what differs in this strip is the text. Its
    // 13 characters at 16 pixels each take 208, which is the width from 216 to 424.
    EXPECT_GT(CountDifferent(empty, DrawTargetPixels(), 216, 354, 424, 370), 100);   // "購入できる品物がありません"
    ClearPlayedSounds();
    const int gold = Gold;
    TapKey(KEY_P1_DECIDE);
    EXPECT_EQ(PlayedSoundSlots(), std::vector<int>{SOUND_SE_CANCEL});
    EXPECT_EQ(ShopState, SHOP_BROWSE);
    EXPECT_EQ(Gold, gold);
    ClearPlayedSounds();
    TapKey(KEY_P1_DOWN);   // moving goes nowhere but still sounds
    EXPECT_EQ(ShopCursor, SHOP_CURSOR_NONE);
    EXPECT_EQ(PlayedSoundSlots(), std::vector<int>{SOUND_SE_SELECT});
}

TEST_F(ItemShopTest, HintedItemsAreListedButDecideDoesNothingOnThem) {
    Open(CATEGORY_ACCESSORY, {}, {3, 9});
    EXPECT_EQ(Listed(), (std::vector<int>{3, 9}));
    EXPECT_EQ(ShopListEmpty, 0);
    ClearPlayedSounds();
    TapKey(KEY_P1_DECIDE);
    EXPECT_EQ(ShopState, SHOP_BROWSE);
    EXPECT_TRUE(PlayedSoundSlots().empty());
    EXPECT_EQ(ItemStates[CATEGORY_ACCESSORY][3].owned, 0);
    // Its conditions stand where a description would: accessory 3 has two
    // (LIFE and EXCELLENT awards), accessory 0 one (a quest).
    const std::vector<uint32_t> two = Picture();
    // Open only adds flags, so the hints on slots 3 and 9 have to go first. Otherwise slot 3 would
    // still be listed beside slot 0.
    std::memset(ItemStates, 0, sizeof ItemStates);
    Open(CATEGORY_ACCESSORY, {}, {0});
    const std::vector<uint32_t> one = Picture();
    // The strips are text lines of 16 pixels: the heading at 312, the first condition at 328 and
    // the second at 344. Below those the two pictures must agree.
    EXPECT_EQ(CountDifferent(two, one, 32, 312, 600, 328), 0);     // the same heading
    EXPECT_GT(CountDifferent(two, one, 32, 328, 600, 344), 100);   // another first line
    EXPECT_GT(CountDifferent(two, one, 32, 344, 600, 360), 100);   // a second line only there
    EXPECT_EQ(CountDifferent(two, one, 32, 362, 600, 420), 0);
}

TEST_F(ItemShopTest, DecideOpensTheDialogThatFitsAndThePurchaseCostsItsPrice) {
    struct Case {
        const char* what;
        int gold, owned, hourglasses;
        uint8_t state;
        int sound;
    } cases[] = {
        {"enough gold", 600, 0, 0, SHOP_CONFIRM, SOUND_SE_DECIDE},
        {"too little gold", 599, 0, 0, SHOP_NO_GOLD, SOUND_SE_CANCEL},
        {"held at its most", 5000, 1, 0, SHOP_FULL, SOUND_SE_CANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework calls SetUp once for each test, not for each row, so it is called by hand.
        // Open and the row's gold must come after it, since it resets the shop and sets Gold to
        // 5000.
        SetUp();
        ItemStates[CATEGORY_SPECIAL][SPECIAL_SPEED_ULTRA].owned = static_cast<uint8_t>(c.owned);
        Open(CATEGORY_SPECIAL, {SPECIAL_SPEED_ULTRA});
        Gold = c.gold;
        ClearPlayedSounds();
        TapKey(KEY_P1_DECIDE);
        EXPECT_EQ(ShopState, c.state);
        EXPECT_EQ(PlayedSoundSlots(), std::vector<int>{c.sound});
        if (c.state == SHOP_CONFIRM) {
            EXPECT_EQ(ShopChoice, 1);   // opens on する
            TapKey(KEY_P1_RIGHT);
            EXPECT_EQ(ShopChoice, 0);
            TapKey(KEY_P1_LEFT);
            EXPECT_EQ(ShopChoice, 1);
            ClearPlayedSounds();
            TapKey(KEY_P1_DECIDE);
            EXPECT_EQ(ShopState, SHOP_BROWSE);
            EXPECT_EQ(Gold, 0);
            EXPECT_EQ(ItemStates[CATEGORY_SPECIAL][SPECIAL_SPEED_ULTRA].owned, 1);
            EXPECT_EQ(PlayedSoundSlots(), std::vector<int>{SOUND_SE_PAUSE});
            // Bought once, the next decide finds it held.
            TapKey(KEY_P1_DECIDE);
            // Gold is 0 by now, so the item is both held and too dear. Getting SHOP_FULL shows
            // that the limit takes precedence over the price.
            EXPECT_EQ(ShopState, SHOP_FULL);
        } else {
            TapKey(KEY_P1_CANCEL);   // only decide closes these
            EXPECT_EQ(ShopState, c.state);
            TapKey(KEY_P1_DECIDE);
            EXPECT_EQ(ShopState, SHOP_BROWSE);
            EXPECT_EQ(Gold, c.gold);
        }
    }
}

TEST_F(ItemShopTest, NoOrCancelInTheConfirmBuysNothing) {
    Open(CATEGORY_COLOUR, {3});
    // Two ways to refuse: the cancel key straight away, then decide after moving the choice to no.
    // The dialog is opened anew each time, and the second round expects the same 5000 gold as the
    // first.
    for (int key : {KEY_P1_CANCEL, KEY_P1_DECIDE}) {
        TapKey(KEY_P1_DECIDE);
        ASSERT_EQ(ShopState, SHOP_CONFIRM);
        if (key == KEY_P1_DECIDE) TapKey(KEY_P1_RIGHT);   // しない
        ClearPlayedSounds();
        TapKey(key);
        EXPECT_EQ(ShopState, SHOP_BROWSE);
        EXPECT_EQ(PlayedSoundSlots(), std::vector<int>{SOUND_SE_CANCEL});
        EXPECT_EQ(Gold, 5000);
        EXPECT_EQ(ItemStates[CATEGORY_COLOUR][3].owned, 0);
    }
}

TEST_F(ItemShopTest, TheHourglassTurnsIntoSandAndStaysOnSaleUntilTwoHundredFiftyFive) {
    struct Case {
        int sand, hourglasses, sandAfter, hourglassesAfter;
    } cases[] = {{0, 0, 0, 1}, {29, 3, 29, 4}, {10, 254, 10, 255}, {45, 254, 15, 255}};
    for (const Case& c : cases) {
        Sand = c.sand;
        Hourglasses = c.hourglasses;
        ItemStates[CATEGORY_SPECIAL][SPECIAL_HOURGLASS].owned = 1;   // as the purchase left it
        AddHourglassFromShop();
        EXPECT_EQ(Sand, c.sandAfter) << c.sand << "/" << c.hourglasses;
        EXPECT_EQ(Hourglasses, c.hourglassesAfter) << c.sand << "/" << c.hourglasses;
        // The owned mark is taken back, because an item with it set would be refused as full at
        // the next decide.
        EXPECT_EQ(ItemStates[CATEGORY_SPECIAL][SPECIAL_HOURGLASS].owned, 0);
    }
    // Bought through the shop: 100 gold, and on sale again right away.
    Open(CATEGORY_SPECIAL, {SPECIAL_HOURGLASS});
    Sand = 29;
    Hourglasses = 2;
    // The second round succeeds only because the first left the item unowned. Two purchases at 100
    // take the gold from 5000 to 4800 and the count from 2 to 4, with the 29 sand unchanged.
    for (int buy = 0; buy < 2; buy++) {
        TapKey(KEY_P1_DECIDE);
        ASSERT_EQ(ShopState, SHOP_CONFIRM);
        TapKey(KEY_P1_DECIDE);
    }
    EXPECT_EQ(Hourglasses, 4);
    EXPECT_EQ(Sand, 29);
    EXPECT_EQ(Gold, 4800);
    // At 255 the badge shows and decide says it is full.
    const std::vector<uint32_t> below = Picture();
    Hourglasses = 255;
    const std::vector<uint32_t> full = Picture();
    EXPECT_GT(CountDifferent(below, full, ShopListEntries[SPECIAL_HOURGLASS].x + 103,
                             ShopListEntries[SPECIAL_HOURGLASS].y + 16, ShopListEntries[SPECIAL_HOURGLASS].x + 143,
                             ShopListEntries[SPECIAL_HOURGLASS].y + 32),
              50);
    TapKey(KEY_P1_DECIDE);
    // The owned mark is 0 here, so for this item the limit comes from Hourglasses.
    EXPECT_EQ(ShopState, SHOP_FULL);
    EXPECT_EQ(Gold, 4800);
}

// The entries slide in from x -300 and settle, the selected one further right;
// choosing a lower entry scrolls them all up until it stands at the top.
TEST_F(ItemShopTest, TheListSlidesInAndScrollsTheChoiceToTheTop) {
    Open(CATEGORY_COLOUR, {0, 1, 2});
    std::vector<int> selectedX, otherX;
    for (int frame = 0; frame < 8; frame++) {
        Picture();
        selectedX.push_back(ShopListEntries[0].x);
        otherX.push_back(ShopListEntries[1].x);
    }
    // After the first frame the distance to the resting place shrinks to a quarter and changes
    // sides: 81, -20, 5, -1, 0 around 22. The other entry does the same around 14, staying 8 to
    // the left on every frame.
    EXPECT_EQ(selectedX, (std::vector<int>{103, 2, 27, 21, 22, 22, 22, 22}));
    EXPECT_EQ(otherX, (std::vector<int>{95, -6, 19, 13, 14, 14, 14, 14}));
    EXPECT_EQ(ShopListEntries[0].y, 126);
    MoveShopSelection(false);
    MoveShopSelection(false);
    ASSERT_EQ(ShopCursor, 2);
    std::vector<int> topY;
    for (int frame = 0; frame < 12; frame++) {
        Picture();
        topY.push_back(ShopListEntries[2].y);
    }
    // Entry 2 starts at 126 + 2 * 56 = 238, which is 112 below the top. Each frame keeps three
    // quarters of the distance, rounded down: 84, 63, 47, 35 and so on to 2, which gives y 210,
    // 189, 173, 161 and finally 128.
    EXPECT_EQ(topY, (std::vector<int>{210, 189, 173, 161, 152, 145, 140, 136, 133, 131, 129, 128}));
    for (int frame = 0; frame < 4; frame++) Picture();
    EXPECT_EQ(ShopListEntries[2].y, 126);
    // The whole list moves together, so the first entry ends two rows of 56 above the top
    // position.
    EXPECT_EQ(ShopListEntries[0].y, 126 - 112);
}

TEST_F(ItemShopTest, TheSelectedItemShowsItsPreviewOnlyWhileBrowsing) {
    struct Case {
        int category, slot, x1, y1, x2, y2;
    } cases[] = {
        {CATEGORY_COLOUR, 4, 400, 72, 536, 300},
        {CATEGORY_ART, 6, 408, 116, 536, 212},
        {CATEGORY_SKILL, SKILL_LIFE_BOOST_2, 352, 88, 600, 250},
        {CATEGORY_SPECIAL, SPECIAL_HOURGLASS, 432, 160, 600, 196},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        SetUp();
        Open(c.category, {c.slot});
        Hourglasses = 37;
        const std::vector<uint32_t> browsing = Picture();
        // Only the state is changed between the two pictures; the item, the list and the cursor
        // stay as they were. The rectangle of each row is where that category's preview is looked
        // for.
        ShopState = SHOP_NO_GOLD;
        const std::vector<uint32_t> dialog = Picture();
        EXPECT_GT(CountDifferent(browsing, dialog, c.x1, c.y1, c.x2, c.y2), 200);
    }
}

TEST_F(ItemShopTest, ItemConditionsDrawOneLinePerConditionAndNothingForNoItem) {
    struct Case {
        int category, slot, lines;
    } cases[] = {
        {CATEGORY_ACCESSORY, 9, 5},    // five award counts
        {CATEGORY_ART, 13, 2},         // quest and play time
        {CATEGORY_COLOUR, 7, 2},       // quest and survival points
        {CATEGORY_ACCESSORY, 17, 1},   // special quest
        {CATEGORY_ACCESSORY, 16, 1},   // endless points
        {CATEGORY_SKILL, 2, 1},        // rank B count
    };
    SetDrawTarget(DRAW_TARGET_BACK);
    for (const Case& c : cases) {
        ClearDrawTarget();
        DrawItemConditions(32, 100, c.category, c.slot);
        const std::vector<uint32_t> pixels = DrawTargetPixels();
        for (int line = 0; line <= 6; line++) {
            const int ink = CountInk(pixels, 32, 100 + 16 * line, 600, 116 + 16 * line);
            if (line <= c.lines)
                EXPECT_GT(ink, 40) << c.category << "/" << c.slot << " line " << line;
            else
                EXPECT_LT(ink, 8) << c.category << "/" << c.slot << " line " << line;   // at most a descender
        }
    }
    // The play time's two colons between its three pairs of digits.
    ClearDrawTarget();
    DrawItemConditions(32, 100, CATEGORY_ART, 1);   // play 4:15:00
    const std::vector<uint32_t> time = DrawTargetPixels();
    // Each colon is looked for in a strip 8 pixels wide on the first condition line, y 116 to 132.
    // The second strip lies 32 pixels after the first.
    EXPECT_GT(CountInk(time, 32 + 168, 116, 32 + 176, 132), 0);
    EXPECT_GT(CountInk(time, 32 + 200, 116, 32 + 208, 132), 0);
    for (int category : {-1, int(CATEGORY_SKILL)}) {
        ClearDrawTarget();
        // Each round makes just one argument invalid: category -1 with slot 3, then a real
        // category with slot -1. Either alone must leave the picture empty.
        DrawItemConditions(32, 100, category, category < 0 ? 3 : -1);
        EXPECT_EQ(CountInk(DrawTargetPixels(), 0, 0, 640, 480), 0);
    }
}

TEST_F(ItemShopTest, TheFooterLightsTheTabOfTheCategory) {
    Open(CATEGORY_SKILL, {11});
    const std::vector<uint32_t> skill = Picture();
    ShopCategory = CATEGORY_ART;
    BuildShopList();
    const std::vector<uint32_t> art = Picture();
    // Tabs are 88 wide and start 96 apart from x 84, so skill is at 180 and art at 372. Both
    // change when the light moves from one to the other, while the colour tab at 84 must stay the
    // same to the pixel.
    EXPECT_GT(CountDifferent(skill, art, 180, 441, 268, 473), 100);
    EXPECT_GT(CountDifferent(skill, art, 372, 441, 460, 473), 100);
    EXPECT_EQ(CountDifferent(skill, art, 84, 441, 172, 473), 0);
}

TEST_F(ItemShopTest, TheMainMenuEntryOpensTheColourShopAndCancelSavesOnTheWayBack) {
    char folder[] = "/tmp/item_shop_leave_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    // The link lets the game find its data from the temporary folder, while the save made on
    // leaving stays out of the real one.
    ASSERT_EQ(symlink(TestProgramPath("Data").c_str(), (std::string(folder) + "/Data").c_str()), 0);
    char savedDirectory[PROGRAM_DIRECTORY_SIZE];
    // ProgramDirectory is global and would affect later tests, so it is copied here and put back
    // at the end. Only EXPECT checks stand between the change and the restore, and these do not
    // return early.
    std::memcpy(savedDirectory, ProgramDirectory, sizeof(savedDirectory));
    std::snprintf(ProgramDirectory, sizeof(ProgramDirectory), "%s", folder);

    ItemStates[CATEGORY_COLOUR][2].available = 1;
    // Category, state and the two flow flags are set to something other than what the menu entry
    // should leave, so the checks below can tell a reset from a value that was right already.
    ShopCategory = CATEGORY_ART;
    ShopState = SHOP_FULL;
    QuestFlowActive = SurvivalActive = 1;
    ScreenMode = SCREEN_MAIN_MENU;
    MainMenuCursor = MENU_SHOP;
    ClearPlayedSounds();
    SetInjectedKey(KEY_P1_DECIDE, true);
    RunOneFrame();
    SetInjectedKey(KEY_P1_DECIDE, false);
    EXPECT_EQ(TransitionTargetScreen, SCREEN_ITEM_SHOP);
    EXPECT_EQ(ShopCategory, CATEGORY_COLOUR);
    EXPECT_EQ(ShopState, SHOP_BROWSE);
    EXPECT_EQ(ShopCursor, 2);
    EXPECT_EQ(QuestFlowActive + SurvivalActive, 0);
    // The frame limit keeps a transition that never ends from hanging the test; the screen check
    // after the loop then fails instead.
    for (int frame = 0; frame < 120 && TransitionState != TRANSITION_NONE; frame++) RunOneFrame();
    EXPECT_EQ(ScreenMode, SCREEN_ITEM_SHOP);

    // Changed only after the shop has been entered, so a save made any earlier could not contain
    // these two values.
    ItemStates[CATEGORY_COLOUR][2].owned = 1;
    Gold = 1234;
    TapKey(KEY_P1_CANCEL);
    EXPECT_EQ(MainMenuCursor, 0);
    EXPECT_EQ(TransitionTargetScreen, SCREEN_MAIN_MENU);
    // Wiped in memory first, so that the values found after loading can have come only from the
    // file.
    ItemStates[CATEGORY_COLOUR][2].owned = 0;
    Gold = 0;
    LoadGameData();
    EXPECT_EQ(ItemStates[CATEGORY_COLOUR][2].owned, 1);
    EXPECT_EQ(Gold, 1234);
    std::memcpy(ProgramDirectory, savedDirectory, sizeof(savedDirectory));
    std::system(("rm -rf '" + std::string(folder) + "'").c_str());
}

// The special items open what they name: the players, difficulties, speeds and
// nightmare rows of the game settings, and the main menu's locked modes.
TEST_F(ItemShopTest, BoughtFeaturesOpenWhatTheyName) {
    const int menuEntries[] = {MENU_ENDLESS, MENU_SURVIVAL, MENU_STAGE_EDITOR};
    // Paired by index with menuEntries: each item unlocks the entry at the same place.
    const int menuItems[] = {SPECIAL_ENDLESS, SPECIAL_SURVIVAL, SPECIAL_STAGE_EDITOR};
    for (int i = 0; i < 3; i++) {
        EXPECT_TRUE(IsMainMenuItemLocked(menuEntries[i]));
        ItemStates[CATEGORY_SPECIAL][menuItems[i]].owned = 1;
        EXPECT_FALSE(IsMainMenuItemLocked(menuEntries[i]));
    }
    // Each settings feature: passed over before, chosen once bought.
    struct Case {
        int item;
        // Lambdas without captures convert to plain function pointers, so the functions that need
        // an argument fit in the same table as TogglePlayerCount.
        void (*step)();
        int (*value)();
        int wanted;
    } cases[] = {
        {SPECIAL_TWO_PLAYERS, TogglePlayerCount, [] { return int(PlayerCount); }, 2},
        {SPECIAL_HARD, [] { CycleDifficulty(false); }, [] { return int(Difficulty); }, 1},
        {SPECIAL_VERY_HARD, [] { CycleDifficulty(true); }, [] { return int(Difficulty); }, 2},
        {SPECIAL_SPEED_HIGH, [] { CycleGameSpeed(false); }, [] { return int(GameSpeed); }, 2},
        {SPECIAL_SPEED_ULTRA, [] { CycleGameSpeed(true); }, [] { return int(GameSpeed); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        for (int bought : {0, 1}) {
            ItemStates[CATEGORY_SPECIAL][c.item].owned = static_cast<uint8_t>(bought);
            // Every step starts from the same settings: one player, difficulty 0 and speed 1.
            // Going backwards from difficulty 0 wraps to 2, which is how the very hard row gets
            // there in a single step.
            PlayerCount = 1;
            Difficulty = 0;
            GameSpeed = 1;
            c.step();
            if (c.item == SPECIAL_SPEED_ULTRA) c.step();   // brisk, back past the fastest to the slowest
            // One check covers both rounds: the value must be reached when bought and must not be
            // when it is not. For the ultra speed the value compared is 3, because two backward
            // steps lead from 1 to 0 and then round to 3.
            EXPECT_EQ(c.value() == (c.item == SPECIAL_SPEED_ULTRA ? 3 : c.wanted), bought == 1)
                << "bought " << bought;
        }
    }
    // The nightmare row can be entered once the prophecy is bought.
    for (int bought : {0, 1}) {
        ItemStates[CATEGORY_SPECIAL][SPECIAL_NIGHTMARE].owned = static_cast<uint8_t>(bought);
        GameSettingsOpen = 1;
        GameSettingsCursor = SETTINGS_NIGHTMARE;
        OverlayFocus[0] = 0;
        GameType = GAME_SIMPLE;
        ClearInjectedInput();
        SetInjectedKey(KEY_P1_DECIDE, true);
        HandleOverlayInput();
        ClearInjectedInput();
        // A second call with nothing pressed lets the handler see the release. Without it the next
        // round's press could pass for the same key still held.
        HandleOverlayInput();
        EXPECT_EQ(OverlayFocus[0], bought) << "bought " << bought;
    }
    GameSettingsOpen = 0;
    OverlayFocus[0] = 0;
}

// From the main menu of a first start into the shop, a purchase with the new
// game's gold, back out; a second start finds the item owned and the gold spent.
TEST(ItemShopRun, BuyingFromTheMenuIsKeptForTheNextStart) {
    // The array must be writable, because mkdtemp replaces the six X characters in place.
    char pattern[] = "/tmp/item_shop_run_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string path = pattern;
    ASSERT_EQ(symlink(GAME_BUILD_DIR "/Data", (path + "/Data").c_str()), 0);
    // Writes the script, runs the harness on it and returns its exit code, or -1 if it did not
    // exit normally. The stream is a temporary, so the file is flushed and closed before the
    // command starts.
    auto run = [&](const std::string& script, int frames, const std::string& dumps) {
        std::ofstream(path + "/script.txt") << script;
        const std::string command = std::string(GAME_BUILD_DIR) + "/harness --dir " + path + " --script " + path +
                                    "/script.txt --frames " + std::to_string(frames) + dumps + " >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    auto dump = [&](int frame) { return ReadTextFile(path + "/d" + std::to_string(frame) + ".json"); };
    // Names the file that dump() reads for the same frame. The leading space matters, because the
    // result is appended straight to the command line.
    auto dumpArg = [&](int frame) { return " --dump " + std::to_string(frame) + ":" + path + "/d" + std::to_string(frame) + ".json"; };
    // Each key is down for one frame. The wide gaps, such as 430 to 600, leave time for the screen
    // change to finish before the next key.
    const std::string first = "100 key Z down\n101 key Z up\n"          // the first start sees the opening
                              "320 key Z down\n321 key Z up\n"          // the title's question
                              "330 key RIGHT down\n331 key RIGHT up\n"  // しない
                              "340 key Z down\n341 key Z up\n"
                              "420 key UP down\n421 key UP up\n"        // round to アイテムショップ
                              "425 key UP down\n426 key UP up\n"
                              "430 key Z down\n431 key Z up\n"
                              "600 key LEFT down\n601 key LEFT up\n"    // the special items
                              "620 key Z down\n621 key Z up\n"          // 幻影の宝珠
                              "630 key Z down\n631 key Z up\n"          // する
                              "650 key X down\n651 key X up\n";         // back to the menu
    // The dumps lie between the key presses, so each shows the result of one step: 428 after the
    // two ups, 610 after the move to the special items, 625 with the dialog open and 640 after the
    // purchase.
    ASSERT_EQ(run(first, 800, dumpArg(428) + dumpArg(590) + dumpArg(610) + dumpArg(625) + dumpArg(640) +
                                  dumpArg(799)),
              0);
    EXPECT_EQ(ReadDumpNumber(dump(428), "MainMenuCursor"), MENU_SHOP);
    const std::string shop = dump(590), special = dump(610), confirm = dump(625), bought = dump(640);
    EXPECT_EQ(ReadDumpNumber(shop, "ScreenMode"), SCREEN_ITEM_SHOP);
    EXPECT_EQ(ReadDumpNumber(shop, "ShopCategory"), CATEGORY_COLOUR);
    EXPECT_EQ(ReadDumpNumber(shop, "ShopListEmpty"), 0);
    EXPECT_EQ(ReadDumpNumber(special, "ShopCategory"), CATEGORY_SPECIAL);
    EXPECT_EQ(ReadDumpNumber(special, "ShopCursor"), SPECIAL_TWO_PLAYERS);
    EXPECT_EQ(ReadDumpNumber(confirm, "ShopState"), SHOP_CONFIRM);
    EXPECT_EQ(ReadDumpNumber(confirm, "ShopChoice"), 1);
    EXPECT_EQ(ReadDumpNumber(bought, "ShopState"), SHOP_BROWSE);
    EXPECT_EQ(ReadDumpNumber(bought, "Gold"), 400);
    EXPECT_EQ(ReadDumpNumber(dump(799), "ScreenMode"), SCREEN_MAIN_MENU);

    // The same folder with an empty script: nothing is pressed, so what the dump shows was loaded
    // from the first run's save.
    ASSERT_EQ(run("", 2, dumpArg(1)), 0);
    const std::string second = dump(1);
    EXPECT_EQ(ReadDumpNumber(second, "Gold"), 400);
    const size_t specials = second.find("\"owned\":[", second.find("\"ItemStates\":[") + 1);
    size_t at = specials;
    // The dump holds one owned array per category, so stepping forward CATEGORY_SPECIAL times from
    // the first one reaches the special items. The npos test ends the loop on a miss, since npos +
    // 1 is 0 and the search would start over from the beginning.
    for (int category = 0; category < CATEGORY_SPECIAL && at != std::string::npos; category++)
        at = second.find("\"owned\":[", at + 1);
    ASSERT_NE(at, std::string::npos);
    // The searched text is 9 characters long, so the number is read from just after the bracket,
    // which is the first slot of the array.
    EXPECT_EQ(std::strtol(second.c_str() + at + 9, nullptr, 10), 1);   // 幻影の宝珠 owned
    std::system(("rm -rf '" + path + "'").c_str());
}

}  // namespace
