// Bound actions, system keys and raw key edges, read through injected keys and pads.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game_reset.h"
#include "platform/testing.h"
#include "shell/control_settings.h"
#include "shell/input.h"

namespace {

// Presses are injected instead of coming from a device, then read back through the bound actions,
// the system keys or the raw edge counters. SetUp puts the default bindings back, zeroes the
// counters and applies the bindings, so each test starts with nothing held. No clock runs here: a
// read of an entry stands for one frame, and the loops step time simply by calling again. A
// release is noticed by a read made while the key is up, which is why the tests put such a read
// between two presses of a key.
class BoundActions : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameGlobals();
        memcpy(KeyboardBindings, DefaultKeyboardBindings, sizeof(KeyboardBindings));
        // Both pads get the same default row. Taking row by reference keeps its array type, so
        // sizeof gives the size of the whole row.
        for (auto& row : PadBindings) memcpy(row, DefaultPadBindings, sizeof(row));
        memset(ActionInputs, 0, sizeof(ActionInputs));
        // Must follow the memset above, which also wipes the key codes and pad masks that this
        // call fills in from the two binding tables.
        ApplyControlSettings();
        for (int i = 0; i < SYSTEM_KEY_COUNT; i++) SystemKeys[i] = {0, 0, 0, 0, SystemKeyCodes[i], 0};
        memset(KeyPressCounters, 0, sizeof(KeyPressCounters));
        memset(PadButtonCounters, 0, sizeof(PadButtonCounters));
    }
    void TearDown() override { ClearInjectedInput(); }

    // Frames (from 1) on which a read fires while the key is held for `frames` frames.
    static std::vector<int> FiringFrames(int keyCode, int action, int interval, int delay, int frames) {
        std::vector<int> fired;
        SetInjectedKey(keyCode, true);
        for (int f = 1; f <= frames; f++)
            if (ReadActionInput(0, action, interval, delay)) fired.push_back(f);
        SetInjectedKey(keyCode, false);
        return fired;
    }
};

TEST_F(BoundActions, DefaultBindingsReachTheActions) {
    // Up and jump share a key and a pad bit for each player (200 and 8, 23 and 8), so one physical
    // input feeds two entries with separate counters.
    struct Case {
        int player, action, keyCode, padMask;
    } cases[] = {
        {0, CONTROL_UP, 200, 8},      {0, CONTROL_DOWN, 208, 1},  {0, CONTROL_LEFT, 203, 2},
        {0, CONTROL_RIGHT, 205, 4},   {0, CONTROL_JUMP, 200, 8},  {0, CONTROL_BLOCK, 44, 16},
        {0, CONTROL_SKILL, 45, 32},   {0, CONTROL_SEAL, 46, 64},  {0, CONTROL_PAUSE, 57, 128},
        {1, CONTROL_UP, 23, 8},       {1, CONTROL_DOWN, 37, 1},   {1, CONTROL_LEFT, 36, 2},
        {1, CONTROL_RIGHT, 38, 4},    {1, CONTROL_JUMP, 23, 8},   {1, CONTROL_BLOCK, 16, 16},
        {1, CONTROL_SKILL, 17, 32},   {1, CONTROL_SEAL, 18, 64},  {1, CONTROL_PAUSE, 28, 128},
        {0, CONTROL_EXTRA_1, 0x41, 0x100}, {0, CONTROL_EXTRA_4, 0x57, 0x800},
        {1, CONTROL_EXTRA_1, 0x55, 0x100}, {1, CONTROL_EXTRA_4, 0x4E, 0x800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "player " << c.player << " action " << c.action);
        EXPECT_EQ(ActionInputs[c.player][c.action].keyCode, c.keyCode);
        EXPECT_EQ(ActionInputs[c.player][c.action].padMask, c.padMask);
    }
}

TEST_F(BoundActions, ApplyingBindingsKeepsTheCounters) {
    for (int slot = 0; slot < BINDING_SLOT_COUNT; slot++) {
        // Each slot gets its own number, and keys and pads lie in different ranges, so a value
        // copied from the wrong slot or the wrong table shows up.
        KeyboardBindings[1][slot] = 100 + slot;
        PadBindings[1][slot] = 1000 + slot;
    }
    // The first four numbers are held, hold, repeat and locked, as the checks below read them.
    // They all differ from zero, so a rebinding that cleared the entry would be caught.
    ActionInputs[1][CONTROL_SEAL] = {7, 6, 5, 1, 0, 0};
    ApplyControlSettings();
    EXPECT_EQ(ActionInputs[1][CONTROL_JUMP].keyCode, 100 + BIND_JUMP);
    EXPECT_EQ(ActionInputs[1][CONTROL_BLOCK].padMask, 1000 + BIND_BLOCK);
    EXPECT_EQ(ActionInputs[1][CONTROL_PAUSE].keyCode, 100 + BIND_PAUSE);
    const ActionInput& seal = ActionInputs[1][CONTROL_SEAL];
    EXPECT_EQ(seal.keyCode, 100 + BIND_SEAL);
    EXPECT_EQ(seal.held, 7);
    EXPECT_EQ(seal.hold, 6);
    EXPECT_EQ(seal.repeat, 5);
    EXPECT_EQ(seal.locked, 1);
}

TEST_F(BoundActions, ReadingModesFireOnTheRightFrames) {
    // With interval 2 and delay 12 the first repeat comes 13 reads after the press (1, then 14)
    // and later ones every 3 reads, which is the interval plus one. Interval -1 never repeats, and
    // 0 with no delay fires on every read.
    EXPECT_EQ(FiringFrames(208, CONTROL_DOWN, 2, 12, 20), (std::vector<int>{1, 14, 17, 20}));
    EXPECT_EQ(FiringFrames(44, CONTROL_BLOCK, -1, 12, 100), (std::vector<int>{1}));
    EXPECT_EQ(FiringFrames(203, CONTROL_LEFT, 0, 0, 5), (std::vector<int>{1, 2, 3, 4, 5}));

    // Past 255 frames the counters stay saturated and the repeat goes on.
    std::vector<int> expected{1};
    // The last repeat is frame 299, since 14 + 3 * 95 = 299. A byte counter that wrapped to zero
    // would break the rhythm soon after frame 255.
    for (int f = 14; f <= 300; f += 3) expected.push_back(f);
    EXPECT_EQ(FiringFrames(205, CONTROL_RIGHT, 2, 12, 300), expected);
    EXPECT_FALSE(ReadActionInput(0, CONTROL_RIGHT, 2, 12));   // the release clears it
    EXPECT_EQ(ActionInputs[0][CONTROL_RIGHT].held, 0);
    EXPECT_EQ(ActionInputs[0][CONTROL_RIGHT].hold, 0);
}

TEST_F(BoundActions, OneShotFiresAgainAfterARelease) {
    SetInjectedKey(44, true);
    EXPECT_TRUE(ReadActionInput(0, CONTROL_BLOCK, -1, 0));
    EXPECT_FALSE(ReadActionInput(0, CONTROL_BLOCK, -1, 0));
    SetInjectedKey(44, false);
    EXPECT_FALSE(ReadActionInput(0, CONTROL_BLOCK, -1, 0));
    SetInjectedKey(44, true);
    EXPECT_TRUE(ReadActionInput(0, CONTROL_BLOCK, -1, 0));
}

TEST_F(BoundActions, LockHoldsUntilTheKeyIsReleased) {
    SetInjectedKey(44, true);
    EXPECT_TRUE(ReadActionInput(0, CONTROL_BLOCK, 0, 0));
    LockActionInputs();
    // Interval 0 would normally fire on each of these 30 reads, so only the lock can be holding
    // them back.
    for (int f = 0; f < 30; f++) EXPECT_FALSE(ReadActionInput(0, CONTROL_BLOCK, 0, 0));
    SetInjectedKey(44, false);
    EXPECT_FALSE(ReadActionInput(0, CONTROL_BLOCK, 0, 0));
    SetInjectedKey(44, true);
    EXPECT_TRUE(ReadActionInput(0, CONTROL_BLOCK, 0, 0));
    // Entries that were not read since the lock may still carry it, so the flag is only bounded:
    // it is 0 or 1 and does not count up.
    for (const auto& row : ActionInputs)
        for (const ActionInput& entry : row) EXPECT_LE(entry.locked, 1);
}

TEST_F(BoundActions, KeyAndPadCountAsOneInput) {
    SetInjectedKey(44, true);
    SetInjectedPad(1, 16);
    EXPECT_TRUE(ReadActionInput(0, CONTROL_BLOCK, -1, 0));
    SetInjectedKey(44, false);   // the pad keeps the entry down: no second press
    EXPECT_FALSE(ReadActionInput(0, CONTROL_BLOCK, -1, 0));
    SetInjectedPad(1, 0);
    EXPECT_FALSE(ReadActionInput(0, CONTROL_BLOCK, -1, 0));
    SetInjectedPad(1, 16);
    EXPECT_TRUE(ReadActionInput(0, CONTROL_BLOCK, -1, 0));
}

TEST_F(BoundActions, EachPlayerReadsItsOwnPad) {
    // Injected pads are numbered from 1: pad 1 belongs to player 0 and pad 2 to player 1.
    SetInjectedPad(1, 32);
    EXPECT_TRUE(ReadActionInput(0, CONTROL_SKILL, -1, 0));
    EXPECT_FALSE(ReadActionInput(1, CONTROL_SKILL, -1, 0));
    SetInjectedPad(1, 0);
    SetInjectedPad(2, 32);
    EXPECT_FALSE(ReadActionInput(0, CONTROL_SKILL, -1, 0));
    EXPECT_TRUE(ReadActionInput(1, CONTROL_SKILL, -1, 0));
}

TEST_F(BoundActions, SystemKeysReadTheKeyboardOnly) {
    // Every one of the 16 pad bits is down, so a system key that looked at any pad mask would fire
    // here.
    SetInjectedPad(1, 0xFFFF);
    EXPECT_FALSE(ReadSystemKey(SYSKEY_SPACE, -1, 0));
    SetInjectedKey(57, true);
    EXPECT_TRUE(ReadSystemKey(SYSKEY_SPACE, -1, 0));
    SetInjectedKey(57, false);
    EXPECT_FALSE(ReadSystemKey(SYSKEY_SPACE, -1, 0));
    SetInjectedKey(57, true);
    LockSystemKeys();
    EXPECT_FALSE(ReadSystemKey(SYSKEY_SPACE, 0, 0));
    SetInjectedKey(57, false);
    EXPECT_FALSE(ReadSystemKey(SYSKEY_SPACE, 0, 0));
    SetInjectedKey(57, true);
    EXPECT_TRUE(ReadSystemKey(SYSKEY_SPACE, 0, 0));
}

TEST_F(BoundActions, RawEdgesFireOncePerPress) {
    SetInjectedKey(30, true);
    EXPECT_TRUE(KeyJustPressed(30));
    EXPECT_FALSE(KeyJustPressed(30));   // a second call in the same frame
    EXPECT_FALSE(KeyJustPressed(30));
    SetInjectedKey(30, false);
    EXPECT_FALSE(KeyJustPressed(30));
    SetInjectedKey(30, true);
    EXPECT_TRUE(KeyJustPressed(30));
    // Codes just outside 0 to 255 and far outside it must give false instead of indexing the
    // counters.
    for (int code : {-1, 256, 100000, -100000}) EXPECT_FALSE(KeyJustPressed(code));

    // Pad edges are counted per bit, shared by both pads; unknown bits share bit 1's.
    SetInjectedPad(1, 64);
    SetInjectedPad(2, 64);
    EXPECT_TRUE(PadButtonJustPressed(1, 64));
    EXPECT_FALSE(PadButtonJustPressed(2, 64));
    // 1 | 3 is 3, so bits 1 and 2 are down. Asking for mask 3, which is no single bit, advances
    // the same counter as mask 1, taking it from 1 to 2, so the second call is no new edge.
    SetInjectedPad(1, 1 | 3);
    EXPECT_TRUE(PadButtonJustPressed(1, 1));
    EXPECT_FALSE(PadButtonJustPressed(1, 3));
    EXPECT_EQ(PadButtonCounters[0], 2);
    // 8192 is 2 to the power 13, hence counter 13.
    SetInjectedPad(2, 8192);
    EXPECT_TRUE(PadButtonJustPressed(2, 8192));
    EXPECT_EQ(PadButtonCounters[13], 1);
}

TEST_F(BoundActions, KeyCodesOutsideTheKeyboardAreNeverDown) {
    KeyboardBindings[0][BIND_BLOCK] = 70000;
    KeyboardBindings[0][BIND_SKILL] = -5;
    ApplyControlSettings();
    // With all 256 keys down, a code that was wrapped or clamped into range would read as pressed.
    // The untouched seal binding still fires, which shows that the injected keys do arrive.
    for (int code = 0; code < 256; code++) SetInjectedKey(code, true);
    EXPECT_FALSE(ReadActionInput(0, CONTROL_BLOCK, 0, 0));
    EXPECT_FALSE(ReadActionInput(0, CONTROL_SKILL, 0, 0));
    EXPECT_TRUE(ReadActionInput(0, CONTROL_SEAL, 0, 0));
}

}  // namespace
