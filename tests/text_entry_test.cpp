// The platform's one-line text entry: typed text kept as whole Shift-JIS
// characters within the field, Backspace, confirm and cancel, and the keys it
// took not reaching the game afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dialog_script.h"
#include "files/dialogs.h"
#include "game_reset.h"
#include "platform/kit.h"
#include "platform/testing.h"
#include "shell/input.h"

namespace {

constexpr int KEY_ESC = 0x01, KEY_BACKSPACE = 0x0E, KEY_ENTER = 0x1C, KEY_Z = 0x2C, KEY_RIGHT_SHIFT = 0x36;

class TextEntryTest : public testing::Test {
protected:
    void SetUp() override
    {
        ResetGameGlobals();
        EnsurePlayKit();
        ClearInjectedInput();
    }
    void TearDown() override { ClearInjectedInput(); }
};

// Runs the entry on a buffer of maxBytes + 1 bytes filled with initial text.
int RunEntry(DialogScript& script, int maxBytes, const char* initial, std::string* out, bool cancel = true)
{
    char buffer[128];
    std::memset(buffer, 0x7E, sizeof buffer);   // the tail shows what was written
    std::memcpy(buffer, initial, std::strlen(initial) + 1);
    script.Install();
    int result = InputTextLine(8, 8, maxBytes, buffer, cancel ? 1 : 0);
    ClearInjectedInput();   // the key that ended it is let go
    *out = std::string(buffer, strnlen(buffer, maxBytes + 1));
    if (result == 1)
        for (int i = static_cast<int>(out->size()); i <= maxBytes; i++) EXPECT_EQ(buffer[i], 0) << "byte " << i;
    return result;
}

}  // namespace

TEST_F(TextEntryTest, KeepsWholeCharactersWithinTheField)
{
    struct Case {
        int maxBytes;
        const char* initial;   // Shift-JIS, as the game holds it
        const char8_t* typed;  // UTF-8, as the input method sends it
        const char* expected;
    };
    const Case cases[] = {
        {5, "", u8"ＡＢＣ", "ＡＢ"},                // the third would leave half a character
        {5, "ab", u8"ＡＢＣ", "abＡ"},
        {5, "ＡＢ", u8"c", "ＡＢc"},                // the last byte still takes a half-width one
        {4, "", u8"aＡＢ", "aＡ"},                  // stops at the first that does not fit
        {6, "", u8"あいうえおかきくけこ", "あいう"}, // one long commit
        {3, "ＡＢ", u8"", "Ａ"},                    // old text longer than the field is cut whole
        {8, "", u8"a\tb\x7F" "c", "abc"},           // control characters are no text
        {8, "", u8"x\U0001F600y", "x?y"},           // not in Shift-JIS: one mark, not four
        {8, "", u8"ｶﾅ", "ｶﾅ"},                      // half-width katakana are single bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        DialogScript script;
        int at = script.TypeText(2, c.typed);
        script.Tap(at + 1, KEY_ENTER);
        std::string result;
        ASSERT_EQ(RunEntry(script, c.maxBytes, c.initial, &result), 1);
        EXPECT_EQ(result, c.expected);
    }
}

TEST_F(TextEntryTest, BackspaceRemovesWholeCharacters)
{
    DialogScript script;
    script.TypeText(2, u8"aＡ");
    int at = script.Tap(4, KEY_BACKSPACE);
    at = script.Tap(at + 1, KEY_ENTER);
    std::string result;
    ASSERT_EQ(RunEntry(script, 10, "xＢ", &result), 1);
    EXPECT_EQ(result, "xＢa");

    DialogScript again;
    at = again.Tap(2, KEY_BACKSPACE);
    at = again.Tap(at + 1, KEY_BACKSPACE);
    at = again.Tap(at + 1, KEY_BACKSPACE);   // nothing left to remove
    again.Tap(at + 1, KEY_ENTER);
    ASSERT_EQ(RunEntry(again, 10, "xＢ", &result), 1);
    EXPECT_EQ(result, "");
}

TEST_F(TextEntryTest, EscapeCancelsOnlyWhenAllowedAndKeepsTheOldText)
{
    DialogScript script;
    script.TypeText(2, u8"ＮＥＷ");
    script.Tap(4, KEY_ESC);
    std::string result;
    EXPECT_EQ(RunEntry(script, 16, "old", &result, true), 0);
    EXPECT_EQ(result, "old");
    // Esc still down afterwards does not read as pressed (it would end the game).
    SetInjectedKey(KEY_ESC, true);
    EXPECT_EQ(IsKeyDown(KEY_ESC), 0);
    SetInjectedKey(KEY_ESC, false);

    DialogScript strict;
    strict.TypeText(2, u8"ＮＥＷ");
    int at = strict.Tap(4, KEY_ESC);
    strict.Tap(at + 2, KEY_ENTER);
    EXPECT_EQ(RunEntry(strict, 16, "old", &result, false), 1);
    EXPECT_EQ(result, "oldＮＥＷ");
}

TEST_F(TextEntryTest, TextTypedBeforeTheFieldOpenedIsNotTaken)
{
    InjectTextInput(reinterpret_cast<const char*>(u8"stale"));
    DialogScript script;
    script.TypeText(2, u8"ok");
    script.Tap(3, KEY_ENTER);
    std::string result;
    ASSERT_EQ(RunEntry(script, 16, "", &result), 1);
    EXPECT_EQ(result, "ok");
}

TEST_F(TextEntryTest, KeysStillDownAfterTheEntryDoNotActInTheGame)
{
    // Z and Right Shift go down while typing and stay down past Enter.
    for (ActionInput& key : SystemKeys) key = ActionInput{key.held, 0, 0, 0, key.keyCode, 0};
    DialogScript script;
    script.steps.push_back({2, KEY_Z, true});
    script.steps.push_back({2, KEY_RIGHT_SHIFT, true});
    script.Tap(3, KEY_ENTER);
    script.Install();
    char text[17] = "";
    ASSERT_TRUE(RunTextEntry(8, 8, 16, text, true));
    SetInjectedKey(KEY_Z, true);
    SetInjectedKey(KEY_RIGHT_SHIFT, true);
    EXPECT_FALSE(ReadSystemKey(SYSKEY_Z, -1, 12));
    EXPECT_FALSE(KeyJustPressed(KEY_RIGHT_SHIFT));
    // Once let go, they count again.
    SetInjectedKey(KEY_Z, false);
    SetInjectedKey(KEY_RIGHT_SHIFT, false);
    ReadSystemKey(SYSKEY_Z, -1, 12);
    KeyJustPressed(KEY_RIGHT_SHIFT);
    SetInjectedKey(KEY_Z, true);
    SetInjectedKey(KEY_RIGHT_SHIFT, true);
    EXPECT_TRUE(ReadSystemKey(SYSKEY_Z, -1, 12));
    EXPECT_TRUE(KeyJustPressed(KEY_RIGHT_SHIFT));
}
