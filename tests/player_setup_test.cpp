// The player-setup overlay: cycling owned colours and accessories, the costume
// switches, the skill grid's cursor and slots, the loadout check on leaving the
// skills page, both players' keys, the close of the overlay by the selection
// screens while a player still edits, the character switch, the panels'
// placement, a run from the main menu that equips a skill, plays with it
// and finds it in the save, and one that buys the skill in the shop first.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "front_support.h"
#include "frontend/game_settings.h"
#include "frontend/item_shop.h"
#include "frontend/main_menu.h"
#include "frontend/player_setup.h"
#include "frontend/stage_select.h"
#include "frontend/survival_select.h"
#include "harness_run.h"
#include "play/damage.h"
#include "play/player_draw.h"
#include "play/skills.h"
#include "progress/collection.h"
#include "shell/drawing.h"

namespace {

// Player 2's default keys (I, K, J, L, Q, W, E).
constexpr int KEY_P2_UP = 23, KEY_P2_DOWN = 37, KEY_P2_LEFT = 36, KEY_P2_RIGHT = 38;
constexpr int KEY_P1_SEAL = 46;

// Fixture that starts each test with the overlay open on the stage select, one player in a simple
// game, and both players outside their pages with nothing worn. Tests then change the game's
// globals directly or send keys through Press, and read the same globals, the message box and the
// pending sounds back.
class PlayerSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The general reset runs first, so the overlay values set after it are the ones a test
        // begins with.
        ResetFrontEndState();
        GameSettingsOpen = 0;
        PlayerSetupOpen = 1;
        for (int p = 0; p < 2; p++) {
            PlayerSetupPage[p] = SETUP_COLOUR;
            OverlayFocus[p] = 0;
            SkillSlotCursor[p] = 0;
            SkillPickerOpen[p] = 0;
            SkillGridCursor[p] = 0;
            PlayerEquipment[p] = EquipmentSet{EQUIPMENT_NONE, {SKILL_NONE, SKILL_NONE, SKILL_NONE, SKILL_NONE},
                                              EQUIPMENT_NONE, 0};
            AltCostume[p] = CostumeOverlayOff[p] = 0;
        }
        PlayerCount = 1;
        GameType = GAME_SIMPLE;
        ScreenMode = SCREEN_STAGE_SELECT;
    }
    void TearDown() override {
        // Injected keys, screen mode and message box are globals that outlive the fixture object,
        // so a key still down or an open box would carry over into the next test.
        ClearInjectedInput();
        ScreenMode = SCREEN_NOTHING;
        MessageBox = MessageBoxState{};
    }

    // Keys down for one read of the overlay's input, then up for another.
    static void Press(std::initializer_list<int> keys) {
        // One key stroke takes two reads, each closed by FlipScreen: the first sees the keys down,
        // the second sees them up. The second read is what lets the same key count as a new stroke
        // in the next Press, so repeated calls move a cursor one step each.
        for (int key : keys) SetInjectedKey(key, true);
        HandleOverlayInput();
        FlipScreen();
        for (int key : keys) SetInjectedKey(key, false);
        HandleOverlayInput();
        FlipScreen();
    }
    // Raises only the owned flag. The available flag, which RaiseCollectionTo works with, stays as
    // it was.
    static void Own(int category, std::initializer_list<int> items) {
        for (int i : items) ItemStates[category][i].owned = 1;
    }
    // Writes the slots directly, past the ownership and fourth-slot checks of EquipSkillToSlot, so
    // a test can build loadouts with duplicates or skills the player does not own.
    static void SetSkills(int p, uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
        const uint8_t skills[4] = {a, b, c, d};
        std::memcpy(PlayerEquipment[p].skills, skills, 4);
    }
    // Player p editing the skills page with the cursor on `slot`.
    static void EditSkills(int p, int8_t slot) {
        // Focus 1 means the player is inside the page rather than choosing between pages. `slot`
        // is 0 to 3 for the skill slots or SKILL_SLOT_LEAVE for the leave entry; the picker starts
        // closed.
        PlayerSetupPage[p] = SETUP_SKILLS;
        OverlayFocus[p] = 1;
        SkillSlotCursor[p] = slot;
        SkillPickerOpen[p] = 0;
    }
    // Sends the keys through the selection screen's own handler, where Press calls the overlay's
    // directly. A screen other than the stage select is taken as the survival select.
    static void ReadScreenKeys(int screen) {
        if (screen == SCREEN_STAGE_SELECT) {
            HandleStageSelectInput();
        } else {
            HandleSurvivalSelectInput();
        }
    }
    // The collection share set by making the countable items available one by one.
    static void RaiseCollectionTo(int32_t percent) {
        // Both loops ask for the share again before each item, so the raising stops at the first
        // item that reaches `percent`. A later call with a higher target carries on from there, as
        // flags already set add nothing. One item may step past the target, and the loops also end
        // when the items run out, so callers that need an exact share assert it.
        for (int c = 0; c < ITEM_CATEGORY_COUNT && GetCollectionPercent() < percent; c++)
            for (int s = 0; s < ITEM_SLOT_COUNT && GetCollectionPercent() < percent; s++) ItemStates[c][s].available = 1;
    }
};

// ---- Colours and accessories ----------------------------------------------------------

TEST_F(PlayerSetupTest, ColoursAndAccessoriesCycleThroughNoneAndTheOwnedItems) {
    // Each row gives the owned items, the value worn, the direction and the value expected. The
    // values form a ring of none (255) followed by the owned items in rising order. A start that
    // is not owned moves to the nearest owned item in the direction asked: with 0, 5 and 10 owned,
    // 7 goes on to 10 and back to 5. With nothing owned, even a worn 4 becomes none.
    const struct {
        std::vector<int> owned;
        uint8_t start;
        bool previous;
        uint8_t result;
    } cases[] = {
        {{}, 255, false, 255},      {{}, 255, true, 255},       {{}, 4, false, 255},
        {{3}, 255, false, 3},       {{3}, 255, true, 3},        {{3}, 3, false, 255},
        {{3}, 3, true, 255},        {{3}, 0, false, 3},         {{3}, 10, true, 3},
        {{0, 5, 10}, 255, false, 0}, {{0, 5, 10}, 255, true, 10}, {{0, 5, 10}, 0, false, 5},
        {{0, 5, 10}, 5, false, 10}, {{0, 5, 10}, 10, false, 255}, {{0, 5, 10}, 10, true, 5},
        {{0, 5, 10}, 5, true, 0},   {{0, 5, 10}, 0, true, 255},  {{0, 5, 10}, 7, false, 10},
        {{0, 5, 10}, 7, true, 5},
    };
    for (const auto& c : cases) {
        for (int category : {CATEGORY_COLOUR, CATEGORY_ACCESSORY}) {
            // Clears every category, so the items of the previous round cannot be picked and only
            // the category under test has owned ones.
            std::memset(ItemStates, 0, sizeof(ItemStates));
            for (int item : c.owned) ItemStates[category][item].owned = 1;
            ClearSoundRequests();
            for (int p = 0; p < 2; p++) {
                if (category == CATEGORY_COLOUR) {
                    PlayerEquipment[p].colour = c.start;
                    CyclePlayerColour(p, c.previous);
                    EXPECT_EQ(PlayerEquipment[p].colour, c.result) << "colour from " << int(c.start);
                } else {
                    PlayerEquipment[p].accessory = c.start;
                    CycleAccessory(p, c.previous);
                    EXPECT_EQ(PlayerEquipment[p].accessory, c.result) << "accessory from " << int(c.start);
                }
            }
            // Both players have cycled by now, yet the sound is listed once. It is also expected
            // in the rows where nothing is owned and the value stays none.
            EXPECT_EQ(PendingSounds(), std::vector<int>{SOUND_SE_SELECT2});
        }
    }
    // Accessories run to 17; previous from none starts there.
    std::memset(ItemStates, 0, sizeof(ItemStates));
    Own(CATEGORY_ACCESSORY, {2, 17});
    PlayerEquipment[0].accessory = EQUIPMENT_NONE;
    CycleAccessory(0, true);
    EXPECT_EQ(PlayerEquipment[0].accessory, 17);
}

TEST_F(PlayerSetupTest, TheColourPageKeysCycleAndLeaveWithDecideOrCancel) {
    // With 2 and 6 owned the ring is none, 2, 6: right from none gives 2, left returns to none,
    // and left again wraps round to 6.
    Own(CATEGORY_COLOUR, {2, 6});
    OverlayFocus[0] = 1;
    Press({KEY_P1_RIGHT});
    EXPECT_EQ(PlayerEquipment[0].colour, 2);
    Press({KEY_P1_LEFT});
    EXPECT_EQ(PlayerEquipment[0].colour, EQUIPMENT_NONE);
    Press({KEY_P1_LEFT});
    EXPECT_EQ(PlayerEquipment[0].colour, 6);
    // The focus is set again for each key because the key before has left the page. Cancel gives
    // the decide sound here, unlike in the skill picker, where it gives the cancel sound.
    for (int key : {KEY_P1_DECIDE, KEY_P1_CANCEL}) {
        OverlayFocus[0] = 1;
        ClearSoundRequests();
        Press({key});
        EXPECT_EQ(OverlayFocus[0], 0);
        EXPECT_EQ(PendingSounds(), std::vector<int>{SOUND_SE_DECIDE});
    }
}

TEST_F(PlayerSetupTest, TheCostumeSwitchesWaitForThreeQuartersOfTheCollection) {
    // The share must land on 74 exactly, the last value below the limit, or the refusals that
    // follow would prove nothing about where the limit lies.
    RaiseCollectionTo(74);
    ASSERT_EQ(GetCollectionPercent(), 74);
    ClearSoundRequests();
    // The switches are tried by direct call and by key, so the limit has to hold inside the
    // toggles and not just in the key handling. A refused switch is silent as well as without
    // effect.
    ToggleAltCostume(0);
    ToggleCostumeOverlay(1);
    OverlayFocus[0] = 1;
    Press({KEY_P1_UP});
    Press({KEY_P1_DOWN});
    EXPECT_EQ(AltCostume[0], 0);
    EXPECT_EQ(CostumeOverlayOff[0], 0);
    EXPECT_EQ(CostumeOverlayOff[1], 0);
    EXPECT_TRUE(PendingSounds().empty());

    RaiseCollectionTo(75);
    // A lower bound is enough here: the last item raised may carry the share past 75, and the
    // switches open from 75 upwards.
    ASSERT_GE(GetCollectionPercent(), 75);
    Press({KEY_P1_UP});
    Press({KEY_P1_DOWN});
    EXPECT_EQ(AltCostume[0], 1);
    EXPECT_EQ(CostumeOverlayOff[0], 1);
    EXPECT_EQ(PendingSounds(), std::vector<int>{SOUND_SE_SELECT2});
    ToggleAltCostume(0);
    EXPECT_EQ(AltCostume[0], 0);
}

// ---- The skill grid and the slots -------------------------------------------------------

TEST_F(PlayerSetupTest, TheGridCursorWrapsOverTwentyEightCells) {
    // The cells run from -1, the empty choice, to 26, in rows of seven. Directions 0 to 3 are up,
    // right, down and left, worth -7, +1, +7 and -1, and the sum wraps at 28 after shifting by
    // one. From 3 up: 3 + 1 - 7 = -3, which wraps to 25, so the cursor lands on 24. From 21 down:
    // 22 + 7 = 29 wraps to 1, giving cell 0.
    const struct {
        int8_t from;
        int direction;
        int8_t to;
    } cases[] = {{26, 1, -1}, {-1, 1, 0}, {-1, 2, 6}, {-1, 0, 20}, {0, 3, -1},
                 {3, 0, 24},  {20, 2, -1}, {6, 1, 7}, {13, 2, 20}, {21, 2, 0}};
    for (const auto& c : cases) {
        SkillGridCursor[1] = c.from;
        ClearSoundRequests();
        MoveSkillGridCursor(1, c.direction);
        EXPECT_EQ(SkillGridCursor[1], c.to) << int(c.from) << " direction " << c.direction;
        EXPECT_EQ(PendingSounds(), std::vector<int>{SOUND_SE_SELECT});
    }
}

TEST_F(PlayerSetupTest, TheFourthSlotRefusesBarredSkillsAndUnownedSkillsAreRefusedEverywhere) {
    Own(CATEGORY_SKILL, {SKILL_ANGEL_WING, SKILL_MAGIC_SHIELD});
    // The table needs one skill that is barred from the fourth slot and one that is not; should
    // the skill parameters change, the test stops here rather than fail in a misleading way.
    ASSERT_EQ(SkillParams[SKILL_ANGEL_WING].notForFourthSlot, 1);
    ASSERT_EQ(SkillParams[SKILL_MAGIC_SHIELD].notForFourthSlot, 0);
    // Slot 3 is the fourth slot, the only one of those tried that refuses Angel Wing. Teleport is
    // not owned and is refused in the first slot as well as the fourth. The empty choice needs no
    // ownership.
    const struct {
        int8_t skill;
        int slot;
        bool accepted;
    } cases[] = {{SKILL_ANGEL_WING, 3, false}, {SKILL_ANGEL_WING, 0, true}, {SKILL_ANGEL_WING, 2, true},
                 {SKILL_MAGIC_SHIELD, 3, true}, {SKILL_TELEPORT, 0, false}, {SKILL_TELEPORT, 3, false},
                 {SKILL_GRID_EMPTY, 3, true}};
    for (const auto& c : cases) {
        // Sight in all four slots makes a refusal visible as an unchanged slot. Equipping does not
        // mind the repeats: duplicates are looked for when the page is left.
        SetSkills(0, SKILL_SIGHT, SKILL_SIGHT, SKILL_SIGHT, SKILL_SIGHT);
        SkillPickerOpen[0] = 1;
        SkillGridCursor[0] = c.skill;
        ClearSoundRequests();
        EquipSkillToSlot(0, c.slot);
        // The grid's empty choice is negative while an empty slot is stored as SKILL_NONE, so an
        // accepted empty choice is expected as that value and not as the cursor's own.
        const uint8_t expected = !c.accepted ? SKILL_SIGHT : c.skill < 0 ? SKILL_NONE : c.skill;
        EXPECT_EQ(PlayerEquipment[0].skills[c.slot], expected) << int(c.skill) << " into " << c.slot;
        EXPECT_EQ(SkillPickerOpen[0], c.accepted ? 0 : 1);
        EXPECT_EQ(PendingSounds(), std::vector<int>{c.accepted ? SOUND_SE_DECIDE : SOUND_SE_CANCEL});
    }
}

TEST_F(PlayerSetupTest, TheSlotKeysOpenThePickerOnTheSlotsSkillAndEquipFromIt) {
    Own(CATEGORY_SKILL, {SKILL_HEAL});
    // Sight is not owned here, which does not matter for opening the picker: the grid cursor goes
    // to whatever the slot holds.
    SetSkills(0, SKILL_NONE, SKILL_SIGHT, SKILL_NONE, SKILL_NONE);
    EditSkills(0, 0);
    // The slot cursor runs over -1..3 and wraps both ways.
    const int8_t downs[] = {1, 2, 3, -1, 0};
    for (int8_t expected : downs) {
        Press({KEY_P1_DOWN});
        EXPECT_EQ(SkillSlotCursor[0], expected);
    }
    Press({KEY_P1_UP});
    EXPECT_EQ(SkillSlotCursor[0], -1);
    Press({KEY_P1_UP});
    EXPECT_EQ(SkillSlotCursor[0], 3);
    // The slot cursor is placed by hand on the slot holding Sight, so that the decide key opens
    // the picker there and the grid cursor can be compared with a filled slot first.
    SkillSlotCursor[0] = 1;
    Press({KEY_P1_DECIDE});
    EXPECT_EQ(SkillPickerOpen[0], 1);
    EXPECT_EQ(SkillGridCursor[0], SKILL_SIGHT);
    SkillSlotCursor[0] = 0;
    SkillPickerOpen[0] = 0;
    Press({KEY_P1_DECIDE});
    EXPECT_EQ(SkillGridCursor[0], SKILL_GRID_EMPTY);   // an empty slot
    // From the empty choice: up twice to 20 and 13, then right to Heal (16).
    Press({KEY_P1_UP});
    Press({KEY_P1_UP});
    Press({KEY_P1_RIGHT});
    Press({KEY_P1_RIGHT});
    Press({KEY_P1_RIGHT});
    ASSERT_EQ(SkillGridCursor[0], SKILL_HEAL);
    Press({KEY_P1_DECIDE});
    EXPECT_EQ(PlayerEquipment[0].skills[0], SKILL_HEAL);
    EXPECT_EQ(SkillPickerOpen[0], 0);
    // Equipping closes the picker alone; the player is still on the skills page and has to leave
    // it through the leave entry.
    EXPECT_EQ(OverlayFocus[0], 1);
}

TEST_F(PlayerSetupTest, CancelIsIgnoredOnTheSlotsAndClosesAnOpenPicker) {
    EditSkills(0, 2);
    ClearSoundRequests();
    // With the picker closed, cancel does nothing on the slots, so it cannot be used to get round
    // the loadout check made on leaving.
    Press({KEY_P1_CANCEL});
    EXPECT_EQ(OverlayFocus[0], 1);
    EXPECT_EQ(SkillSlotCursor[0], 2);
    EXPECT_TRUE(PendingSounds().empty());
    // The same key now closes the picker, and just that: the page keeps its focus.
    SkillPickerOpen[0] = 1;
    Press({KEY_P1_CANCEL});
    EXPECT_EQ(SkillPickerOpen[0], 0);
    EXPECT_EQ(OverlayFocus[0], 1);
    EXPECT_EQ(PendingSounds(), std::vector<int>{SOUND_SE_CANCEL});
}

// ---- Leaving the skills page ----------------------------------------------------------------

TEST_F(PlayerSetupTest, LeavingChecksTheLimitsBeforeDuplicatesInEachPlayersBox) {
    // The two notices: the first says that the most life and the most magic must each be at least
    // 1, the second that the same skill cannot be equipped twice.
    const char* const limits = "最大ライフと最大魔力は１以上必要です。";
    const char* const twice = "同じスキルは装備できません。";
    // The first three rows break a limit and hold duplicates too, yet expect the limits text,
    // which fixes the order of the two checks. The box's x and width depend on both the player and
    // the text: for player 2 the limits box is at 156 and 41 wide, the duplicates box at 200 and
    // 30 wide. The last two rows pass, the empty loadout among them.
    const struct {
        int player;
        uint8_t skills[4];
        const char* text;   // nullptr: the page is left
        int32_t x, w;
    } cases[] = {
        // Life Boost 2 and Resurrection take 18 magic: the most magic falls below 1.
        {0, {SKILL_LIFE_BOOST_2, SKILL_LIFE_BOOST_2, SKILL_RESURRECTION, SKILL_NONE}, limits, 144, 41},
        {1, {SKILL_LIFE_BOOST_2, SKILL_LIFE_BOOST_2, SKILL_RESURRECTION, SKILL_NONE}, limits, 156, 41},
        // Angel Wing four times takes the last of the life.
        {0, {SKILL_ANGEL_WING, SKILL_ANGEL_WING, SKILL_ANGEL_WING, SKILL_NONE}, limits, 144, 41},
        {0, {SKILL_SIGHT, SKILL_NONE, SKILL_NONE, SKILL_SIGHT}, twice, 144, 41},
        {1, {SKILL_SIGHT, SKILL_NONE, SKILL_NONE, SKILL_SIGHT}, twice, 200, 30},
        {1, {SKILL_HEAL, SKILL_SIGHT, SKILL_NONE, SKILL_NONE}, nullptr, 0, 0},
        {0, {SKILL_NONE, SKILL_NONE, SKILL_NONE, SKILL_NONE}, nullptr, 0, 0},
    };
    // Player 2's keys are read only in a two-player game, and some rows leave the page as player
    // 2.
    PlayerCount = 2;
    for (const auto& c : cases) {
        MessageBox = MessageBoxState{};
        HandleOverlayInput();   // the keys seen up after the box that was open
        std::memcpy(PlayerEquipment[c.player].skills, c.skills, 4);
        EditSkills(c.player, SKILL_SLOT_LEAVE);
        ClearSoundRequests();
        Press({c.player == 0 ? KEY_P1_DECIDE : KEY_P2_DECIDE});
        // A loadout that passes leaves the page at once: no box, focus given up, and the decide
        // sound.
        if (c.text == nullptr) {
            EXPECT_EQ(MessageBox.active, 0);
            EXPECT_EQ(OverlayFocus[c.player], 0);
            EXPECT_EQ(PendingSounds(), std::vector<int>{SOUND_SE_DECIDE});
            continue;
        }
        ASSERT_EQ(MessageBox.active, 1) << "player " << c.player;
        EXPECT_STREQ(MessageBox.text, c.text);
        EXPECT_EQ(MessageBox.x, c.x);
        EXPECT_EQ(MessageBox.y, 216);
        EXPECT_EQ(MessageBox.width, c.w);
        EXPECT_EQ(MessageBox.height, 6);
        EXPECT_EQ(MessageBox.kind, MSGBOX_NOTICE);
        // A refusal keeps the player on the page so that the loadout can be mended.
        EXPECT_EQ(OverlayFocus[c.player], 1);
        EXPECT_EQ(PendingSounds(), std::vector<int>{SOUND_SE_CANCEL});
    }
}

TEST(PlayerSetupRules, DuplicatesAreTwoEqualFilledSlots) {
    // 255 is an empty slot and never counts as a duplicate, while 0 is a skill like the others:
    // {0, 255, 0, 255} has one. The equal slots need not be neighbours, as {1, 255, 255, 1} shows.
    const struct {
        uint8_t skills[4];
        bool duplicate;
    } cases[] = {{{255, 255, 255, 255}, false}, {{1, 2, 3, 4}, false}, {{1, 255, 255, 1}, true},
                 {{255, 7, 7, 255}, true},      {{0, 255, 0, 255}, true}, {{26, 25, 24, 23}, false}};
    for (const auto& c : cases) {
        std::memcpy(PlayerEquipment[1].skills, c.skills, 4);
        EXPECT_EQ(HasDuplicateSkills(1), c.duplicate);
    }
}

// ---- Both players -----------------------------------------------------------------------------

TEST_F(PlayerSetupTest, PlayerTwoEditsOnlyWithTwoPlayersAndApartFromPlayerOne) {
    // The fixture sets one player, so player 2's keys must change neither the page nor the focus.
    Press({KEY_P2_DOWN, KEY_P2_DECIDE});
    EXPECT_EQ(PlayerSetupPage[1], SETUP_COLOUR);
    EXPECT_EQ(OverlayFocus[1], 0);

    PlayerCount = 2;
    // From the colour page, down leads to the skills page; up leads to the accessory page, as
    // player 1 shows in the next stroke.
    Press({KEY_P2_DOWN});
    EXPECT_EQ(PlayerSetupPage[1], SETUP_SKILLS);
    EXPECT_EQ(PlayerSetupPage[0], SETUP_COLOUR);
    // Both at once: player 1 moves up, player 2 enters its page.
    Press({KEY_P1_UP, KEY_P2_DECIDE});
    EXPECT_EQ(PlayerSetupPage[0], SETUP_ACCESSORY);
    EXPECT_EQ(OverlayFocus[0], 0);
    EXPECT_EQ(OverlayFocus[1], 1);
    // Ownership is shared by the players and equipment is not, so player 1 can wear this item
    // while player 2 stays without an accessory.
    Own(CATEGORY_ACCESSORY, {4});
    Press({KEY_P1_DECIDE, KEY_P2_DOWN});
    EXPECT_EQ(OverlayFocus[0], 1);
    EXPECT_EQ(SkillSlotCursor[1], 1);
    EXPECT_EQ(SkillSlotCursor[0], 0);
    // One stroke, two meanings: right cycles the accessory for player 1, who is inside that page,
    // and must not do so for player 2, who is on the skill slots.
    Press({KEY_P1_RIGHT, KEY_P2_RIGHT});
    EXPECT_EQ(PlayerEquipment[0].accessory, 4);
    EXPECT_EQ(PlayerEquipment[1].accessory, EQUIPMENT_NONE);
}

// ---- Closing the overlay while a player edits ------------------------------------------------

TEST_F(PlayerSetupTest, ACloseWaitsForPlayerTwosLoadoutToPassTheLeaveCheck) {
    // Both selection screens have to obey the same rule. The second round sets everything up again
    // because the first one ends with the overlay closed.
    for (int screen : {SCREEN_STAGE_SELECT, SCREEN_SURVIVAL_SELECT}) {
        ScreenMode = screen;
        PlayerCount = 2;
        PlayerSetupOpen = 1;
        MessageBox = MessageBoxState{};
        // Two equal skills make a loadout that fails the leave check. Player 2 is on a slot with
        // the picker open, not on the leave entry, so the check has to come from the close itself.
        SetSkills(1, SKILL_QUICK, SKILL_QUICK, SKILL_NONE, SKILL_NONE);
        EditSkills(1, 0);
        SkillPickerOpen[1] = 1;
        ClearSoundRequests();
        // Player 1 is not inside a page, so this cancel asks the screen to close the overlay. The
        // stroke is written out because Press would hand the keys to the overlay and not to the
        // screen.
        SetInjectedKey(KEY_P1_CANCEL, true);
        ReadScreenKeys(screen);
        FlipScreen();
        SetInjectedKey(KEY_P1_CANCEL, false);
        ReadScreenKeys(screen);
        FlipScreen();
        EXPECT_EQ(PlayerSetupOpen, 1) << screen;
        EXPECT_EQ(MessageBox.active, 1);
        EXPECT_STREQ(MessageBox.text, "同じスキルは装備できません。");
        EXPECT_EQ(MessageBox.x, 200);
        EXPECT_EQ(PendingSounds(), std::vector<int>{SOUND_SE_CANCEL});

        // Mended, the same cancel closes the overlay and ends player 2's editing.
        MessageBox = MessageBoxState{};
        // Only the loadout changes. Player 2's focus and picker stay as the refusal left them, so
        // the zeros expected at the end come from the close and not from the set-up.
        SetSkills(1, SKILL_QUICK, SKILL_NONE, SKILL_NONE, SKILL_NONE);
        SetInjectedKey(KEY_P1_CANCEL, true);
        ReadScreenKeys(screen);
        FlipScreen();
        SetInjectedKey(KEY_P1_CANCEL, false);
        ReadScreenKeys(screen);
        FlipScreen();
        EXPECT_EQ(PlayerSetupOpen, 0) << screen;
        EXPECT_EQ(MessageBox.active, 0);
        EXPECT_EQ(OverlayFocus[1], 0);
        EXPECT_EQ(SkillPickerOpen[1], 0);
    }
}

TEST_F(PlayerSetupTest, ReleasingTheFocusPassesPlayersOnOtherPagesAndClearsTheirEditing) {
    PlayerCount = 2;
    SetSkills(1, SKILL_QUICK, SKILL_QUICK, SKILL_NONE, SKILL_NONE);   // invalid, but not being left
    PlayerSetupPage[1] = SETUP_COLOUR;
    OverlayFocus[1] = 1;
    // True means that nobody holds the overlay open. The duplicates are passed over because player
    // 2 is on the colour page, where the loadout is not checked.
    EXPECT_TRUE(ReleasePlayerSetupFocus());
    EXPECT_EQ(OverlayFocus[1], 0);
    EXPECT_EQ(MessageBox.active, 0);
    // With the same loadout on the skills page the release fails and the focus stays. The cursor
    // is on the third slot, so the check does not depend on standing at the leave entry.
    EditSkills(1, 2);
    EXPECT_FALSE(ReleasePlayerSetupFocus());
    EXPECT_EQ(OverlayFocus[1], 1);
}

// ---- The character ------------------------------------------------------------------------------

TEST_F(PlayerSetupTest, TheSealKeySwitchesTheCharacterAsTheShopAndCollectionAllow) {
    // The seal key steps through characters 0, 1 and 2 and passes over what is not open yet. With
    // nothing bought it stays at 0.
    Press({KEY_P1_SEAL});
    EXPECT_EQ(PlayerEquipment[0].character, 0);   // the second character not bought
    ItemStates[CATEGORY_SPECIAL][SPECIAL_QUEEN].owned = 1;
    ClearSoundRequests();
    Press({KEY_P1_SEAL});
    EXPECT_EQ(PlayerEquipment[0].character, 1);
    EXPECT_EQ(PendingSounds(), (std::vector<int>{SOUND_SE_PAUSE, SOUND_VO_QUEEN_START}));
    // Character 2 is still closed, so the step from 1 goes round to 0.
    Press({KEY_P1_SEAL});
    EXPECT_EQ(PlayerEquipment[0].character, 0);   // the collection is not complete
    // With the collection complete, the two strokes that follow go from 0 to 1 and on to 2, and
    // the third returns to 0.
    RaiseCollectionTo(100);
    Press({KEY_P1_SEAL});
    Press({KEY_P1_SEAL});
    EXPECT_EQ(PlayerEquipment[0].character, 2);
    ClearSoundRequests();
    Press({KEY_P1_SEAL});
    EXPECT_EQ(PlayerEquipment[0].character, 0);
    EXPECT_EQ(PendingSounds(), (std::vector<int>{SOUND_SE_PAUSE, SOUND_VO_ZERIN_START}));
}

// ---- Drawing ------------------------------------------------------------------------------------

TEST_F(PlayerSetupTest, OnePlayersPanelIsCentredAndTwoPanelsShareTheScreen) {
    // One player's panel belongs in the middle half of the 640 pixel width, from 160 to 480; two
    // players get a half each, split at 320.
    const struct {
        int players;
        int page;
        uint8_t picker;
    } cases[] = {{1, SETUP_COLOUR, 0}, {1, SETUP_SKILLS, 0}, {1, SETUP_SKILLS, 1}, {1, SETUP_ACCESSORY, 0},
                 {2, SETUP_COLOUR, 0}, {2, SETUP_SKILLS, 1}, {2, SETUP_ACCESSORY, 0}};
    for (const auto& c : cases) {
        PlayerCount = static_cast<uint8_t>(c.players);
        for (int p = 0; p < 2; p++) {
            // Both players' pages are set even in the one-player cases, so the empty margins also
            // show that player 2's panel is not drawn.
            PlayerSetupPage[p] = static_cast<uint8_t>(c.page);
            SkillPickerOpen[p] = c.picker;
        }
        // The target is cleared for each case, otherwise the ink of the case before would be
        // counted again.
        SetDrawTarget(DRAW_TARGET_BACK);
        ClearDrawTarget();
        DrawPlayerSetupOverlay();
        const std::vector<uint32_t> pixels = DrawTargetPixels();
        if (c.players == 1) {
            EXPECT_EQ(CountInk(pixels, 0, 0, 160, 440), 0) << c.page;
            EXPECT_EQ(CountInk(pixels, 480, 0, 640, 440), 0) << c.page;
            // The count shows that a panel was drawn in its place, not what is on it. The open
            // cases look no lower than row 440; the closed one below covers the whole 640 by 480
            // screen.
            EXPECT_GT(CountInk(pixels, 160, 0, 480, 440), 1000) << c.page;
        } else {
            EXPECT_GT(CountInk(pixels, 0, 0, 320, 440), 1000) << c.page;
            EXPECT_GT(CountInk(pixels, 320, 0, 640, 440), 1000) << c.page;
        }
    }
    PlayerSetupOpen = 0;
    ClearDrawTarget();
    DrawPlayerSetupOverlay();
    EXPECT_EQ(CountInk(DrawTargetPixels(), 0, 0, 640, 480), 0);
}

// ---- Through the harness -----------------------------------------------------------------

class HarnessFolder {
public:
    // Gives each harness test a folder of its own, with a link to the built game's Data. mkdtemp
    // writes the final name into `pattern`, which is why that is an array. When either step fails
    // `path` is empty, and the tests assert on that before running anything.
    HarnessFolder() {
        char pattern[] = "/tmp/player_setup_XXXXXX";
        if (mkdtemp(pattern) == nullptr) return;
        path = pattern;
        if (symlink(GAME_BUILD_DIR "/Data", (path + "/Data").c_str()) != 0) path.clear();
    }
    // An empty path means there is no folder to remove. rm takes away the Data link itself and not
    // the folder it points to.
    ~HarnessFolder() {
        if (!path.empty()) std::system(("rm -rf '" + path + "'").c_str());
    }
    // Runs the harness for `frames` frames and returns its exit code, or -1 when it did not exit
    // normally, so a test for 0 catches both kinds of failure. Runs on the same object share the
    // folder, which is how a second run finds the first one's save.
    int Run(const std::string& script, int frames, std::initializer_list<int> dumps) const {
        // The temporary stream is destroyed at the end of this statement, so the script is written
        // out and closed before the harness reads it.
        std::ofstream(path + "/script.txt") << script;
        std::string command = std::string(GAME_BUILD_DIR) + "/harness --dir " + path + " --script " + path +
                              "/script.txt --frames " + std::to_string(frames);
        // Each dump is asked for as frame:file, the file name coming from DumpPath, where Dump
        // looks for it later.
        for (int f : dumps) command += " --dump " + std::to_string(f) + ":" + DumpPath(f);
        int status = std::system((command + " >/dev/null 2>&1").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Dump(int frame) const { return ReadTextFile(DumpPath(frame)); }
    std::string DumpPath(int frame) const { return path + "/d" + std::to_string(frame) + ".json"; }
    std::string path;
};

// Turns each tap into a down line and an up line on the same frame, so that no key is held over to
// a later one: {310, "Z"} becomes "310 key Z down" and "310 key Z up".
std::string Taps(std::initializer_list<std::pair<int, const char*>> taps) {
    std::string script;
    for (const auto& [frame, key] : taps) {
        script += std::to_string(frame) + " key " + key + " down\n" + std::to_string(frame) + " key " + key + " up\n";
    }
    return script;
}

// The four skill slots of player 1 in a dump's PlayerEquipment.
std::string FirstSkills(const std::string& json) {
    const size_t at = json.find("\"PlayerEquipment\":");
    if (at == std::string::npos) return "";
    // The first skills list after PlayerEquipment is player 1's. The 10 added below is the length
    // of the search text, so "skills":[19,255,255,255] gives "19,255,255,255". A list that is not
    // found gives an empty string, which matches no expected loadout.
    const size_t open = json.find("\"skills\":[", at);
    const size_t close = json.find(']', open);
    return open == std::string::npos ? "" : json.substr(open + 10, close - open - 10);
}

// How many of one item a dump's ItemStates hold (-1 when not found).
int OwnedCount(const std::string& json, int category, int slot) {
    size_t at = json.find("\"ItemStates\":[");
    // The categories are told apart by their order alone: each pass goes on to the next owned
    // list, so category 0 takes one pass and category 2 takes three.
    for (int c = 0; c <= category && at != std::string::npos; c++) at = json.find("\"owned\":[", at + 1);
    if (at == std::string::npos) return -1;
    const char* cell = json.c_str() + at + 9;
    // Steps over one comma for each slot before the wanted one, then strtol reads up to the next.
    // The search does not stop at the closing bracket, so `slot` must lie within the category's
    // list.
    for (int s = 0; s < slot; s++) {
        cell = std::strchr(cell, ',');
        if (cell == nullptr) return -1;
        cell++;
    }
    return static_cast<int>(std::strtol(cell, nullptr, 10));
}

TEST(PlayerSetupRun, ASkillEquippedOnTheStageSelectIsPlayedWithAndSaved) {
    HarnessFolder folder;
    ASSERT_FALSE(folder.path.empty());
    // The new game owns Sight and wears it in the fourth slot: it moves to the first.
    const std::string script = Taps({
        {310, "Z"}, {320, "RIGHT"}, {330, "Z"},   // the title's question: しない
        {420, "DOWN"}, {430, "Z"},                // シンプルモード
        {560, "LEFT"}, {570, "DOWN"}, {580, "Z"},  // the player-setup tab, the skills page
        {590, "Z"}, {600, "UP"}, {610, "LEFT"}, {620, "Z"},        // slot 1: the grid, up to 20, left to Sight
        {630, "UP"}, {640, "UP"}, {650, "Z"}, {660, "DOWN"}, {670, "RIGHT"}, {680, "Z"},   // slot 4 emptied
        {690, "DOWN"}, {700, "Z"},                // the leave entry
        {710, "RIGHT"}, {720, "Z"},               // back to the list, the first stage
        {900, "SPACE"}, {1000, "SPACE"}, {1010, "DOWN"}, {1020, "DOWN"}, {1030, "Z"}, {1040, "LEFT"},
        {1050, "Z"},                              // paused, quit and confirmed: saved, back to the select
    });
    // The dumps fall between taps: 605 after the grid's step up and before the step left, 715
    // after the overlay is closed and before the stage is started, 880 in play before the first
    // SPACE, and 1240 after quitting.
    ASSERT_EQ(folder.Run(script, 1250, {605, 715, 880, 1240}), 0);
    const std::string picker = folder.Dump(605), chosen = folder.Dump(715), play = folder.Dump(880),
                      back = folder.Dump(1240);
    EXPECT_EQ(ReadDumpNumber(picker, "PlayerSetupOpen"), 1);
    EXPECT_NE(picker.find("\"SkillPickerOpen\":[1,0]"), std::string::npos);
    EXPECT_NE(picker.find("\"SkillGridCursor\":[20,"), std::string::npos);
    // 19 is Sight, now in the first slot with the other three empty. The same list is expected in
    // play and after the next start.
    EXPECT_EQ(FirstSkills(chosen), "19,255,255,255");
    EXPECT_NE(chosen.find("\"OverlayFocus\":[0,0]"), std::string::npos);
    EXPECT_EQ(ReadDumpNumber(chosen, "PlayerSetupOpen"), 0);
    EXPECT_EQ(ReadDumpNumber(play, "ScreenMode"), SCREEN_PLAY);
    EXPECT_EQ(FirstSkills(play), "19,255,255,255");
    EXPECT_EQ(ReadDumpNumber(back, "ScreenMode"), SCREEN_STAGE_SELECT);

    // The next start reads the choice back from the save.
    ASSERT_EQ(folder.Run(Taps({{20, "DOWN"}}), 30, {10}), 0);
    const std::string again = folder.Dump(10);
    EXPECT_EQ(ReadDumpNumber(again, "LaunchCount"), 2);
    EXPECT_EQ(FirstSkills(again), "19,255,255,255");
}

TEST(PlayerSetupRun, ASkillBoughtInTheShopIsEquippedPlayedWithAndSaved) {
    HarnessFolder folder;
    ASSERT_FALSE(folder.path.empty());
    // Magic Arrow is on sale from the start for 100 of the new game's 500 gold,
    // the first item of the skills.
    const std::string script = Taps({
        {100, "Z"}, {320, "Z"}, {330, "RIGHT"}, {340, "Z"},   // the opening, the title's question: しない
        {420, "UP"}, {425, "UP"}, {430, "Z"},                 // round to アイテムショップ
        {600, "RIGHT"}, {620, "Z"}, {630, "Z"},               // the skills, マジックアロー, する
        {650, "X"},                                           // back to the menu, its cursor at the top
        {800, "DOWN"}, {810, "Z"},                            // シンプルモード
        {940, "LEFT"}, {950, "DOWN"}, {960, "Z"},             // the player-setup tab, the skills page
        {970, "Z"}, {980, "DOWN"}, {990, "DOWN"}, {1000, "LEFT"}, {1010, "LEFT"}, {1020, "Z"},   // slot 1: 6, 13, 12, 11
        {1030, "UP"}, {1040, "Z"},                            // the leave entry
        {1050, "RIGHT"}, {1060, "Z"},                         // back to the list, the first stage
        {1240, "SPACE"}, {1340, "SPACE"}, {1350, "DOWN"}, {1360, "DOWN"}, {1370, "Z"}, {1380, "LEFT"},
        {1390, "Z"},                                          // paused, quit and confirmed: saved
    });
    // Frames 610, 625 and 640 surround the two taps that buy the skill: browsing, asked to
    // confirm, bought. 1015 and 1025 lie on either side of the tap that equips it.
    ASSERT_EQ(folder.Run(script, 1590, {428, 610, 625, 640, 805, 1015, 1025, 1055, 1220, 1580}), 0);
    EXPECT_EQ(ReadDumpNumber(folder.Dump(428), "MainMenuCursor"), MENU_SHOP);
    const std::string skills = folder.Dump(610), confirm = folder.Dump(625), bought = folder.Dump(640);
    EXPECT_EQ(ReadDumpNumber(skills, "ScreenMode"), SCREEN_ITEM_SHOP);
    EXPECT_EQ(ReadDumpNumber(skills, "ShopCategory"), CATEGORY_SKILL);
    EXPECT_EQ(ReadDumpNumber(skills, "ShopCursor"), SKILL_MAGIC_ARROW);
    EXPECT_EQ(OwnedCount(skills, CATEGORY_SKILL, SKILL_MAGIC_ARROW), 0);
    EXPECT_EQ(ReadDumpNumber(confirm, "ShopState"), SHOP_CONFIRM);
    EXPECT_EQ(ReadDumpNumber(bought, "ShopState"), SHOP_BROWSE);
    // 500 gold less the price of 100. The owned count goes from 0 to 1 over the same taps.
    EXPECT_EQ(ReadDumpNumber(bought, "Gold"), 400);
    EXPECT_EQ(OwnedCount(bought, CATEGORY_SKILL, SKILL_MAGIC_ARROW), 1);
    EXPECT_EQ(ReadDumpNumber(folder.Dump(805), "MainMenuCursor"), MENU_SIMPLE);

    const std::string grid = folder.Dump(1015), equipped = folder.Dump(1025), left = folder.Dump(1055);
    EXPECT_EQ(ReadDumpNumber(grid, "ScreenMode"), SCREEN_STAGE_SELECT);
    EXPECT_NE(grid.find("\"SkillPickerOpen\":[1,0]"), std::string::npos);
    EXPECT_NE(grid.find("\"SkillGridCursor\":[11,"), std::string::npos);
    // The bought skill, 11, is in the first slot, and the Sight of the new game, 19, is still in
    // the fourth, which this script leaves alone.
    EXPECT_EQ(FirstSkills(equipped), "11,255,255,19");
    EXPECT_NE(equipped.find("\"SkillPickerOpen\":[0,0]"), std::string::npos);
    EXPECT_EQ(ReadDumpNumber(left, "PlayerSetupOpen"), 0);
    const std::string play = folder.Dump(1220);
    EXPECT_EQ(ReadDumpNumber(play, "ScreenMode"), SCREEN_PLAY);
    EXPECT_EQ(FirstSkills(play), "11,255,255,19");
    EXPECT_EQ(ReadDumpNumber(folder.Dump(1580), "ScreenMode"), SCREEN_STAGE_SELECT);

    // The next start reads the purchase and the equipment back from the save.
    ASSERT_EQ(folder.Run(Taps({{20, "DOWN"}}), 30, {10}), 0);
    const std::string again = folder.Dump(10);
    EXPECT_EQ(ReadDumpNumber(again, "LaunchCount"), 2);
    EXPECT_EQ(ReadDumpNumber(again, "Gold"), 400);
    EXPECT_EQ(OwnedCount(again, CATEGORY_SKILL, SKILL_MAGIC_ARROW), 1);
    EXPECT_EQ(FirstSkills(again), "11,255,255,19");
}

}  // namespace
