// The text helpers that guard the terminal: control characters shown as escapes.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/text.h"

namespace {

TEST(TextTest, ControlCharactersAreShownEscapedNeverRaw) {
  struct Case {
    std::string text;
    TextBytes bytes;
    std::string shown;
  };
  const Case cases[] = {
      {"plain.ans", TextBytes::Cp437, "plain.ans"},
      {"m\x1b]0;PWNED\a\x1b[2J.ans", TextBytes::Cp437, "m\\033]0;PWNED\\007\\033[2J.ans"},
      {"a\nb\rc\td", TextBytes::Cp437, "a\\nb\\rc\\td"},
      {std::string("\0\x1f\x7f", 3), TextBytes::Cp437, "\\000\\037\\177"},
      {"\xc2\x9b" "2J", TextBytes::Cp437, "\xc2\x9b" "2J"},  // two glyphs of code page 437
      {"\xc2\x9b" "2J", TextBytes::Utf8, "\\302\\2332J"},     // U+009B, the one-byte CSI
      {"caf\xc3\xa9 \xe2\x94\x80\xc2\xa0", TextBytes::Utf8, "caf\xc3\xa9 \xe2\x94\x80\xc2\xa0"},
      {"\xc2", TextBytes::Utf8, "\xc2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(EscapeControls(c.text, c.bytes), c.shown);
  }
}

}  // namespace
