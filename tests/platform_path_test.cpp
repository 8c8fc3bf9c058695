// Game paths (Shift-JIS, '\' separators) as file-system paths.
#include <gtest/gtest.h>

#include "platform/internal.h"

namespace {

std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

TEST(SystemPath, SeparatorsAndShiftJisNames) {
  struct Case {
    const char* game;
    std::string system;
  } cases[] = {
      {"Data\\Graphic\\BG_01.bmp", "Data/Graphic/BG_01.bmp"},
      {"\\work\\x", "/work/x"},
      // 0x95 0x5C: the trail byte is the code of '\' but no separator.
      {"Data\\表\\a.txt", Utf8(u8"Data/表/a.txt")},
      {"表示", Utf8(u8"表示")},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ToSystemPath(c.game), c.system) << c.system;
}

TEST(SystemPath, InvalidBytesBecomeQuestionMarks) {
  EXPECT_EQ(ConvertSjisToUtf8("a\x85" "b"), "a?b");
  EXPECT_EQ(ConvertSjisToUtf8("ab\x95"), "ab?");  // a lead byte cut off at the end
  EXPECT_EQ(ConvertUtf8ToSjis(Utf8(u8"表").c_str()), "\x95\x5C");
}

}  // namespace
