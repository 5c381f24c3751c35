// What apply shows of a workbook's texts on a terminal.
#include "TerminalText.h"

#include <gtest/gtest.h>

#include <string>

#include "apply/ControlCharacters.h"

namespace {

using namespace std::string_literals;
using TelmApply::HoldsControlCharacter;

TEST(TerminalSafe, EscapesWhatCouldChangeTheTerminalAndKeepsTheRest) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"plain é 中 😀 \u202f", "plain é 中 😀 \u202f"},
      {"a\tb\nc\rd", "a\\tb\\nc\\rd"},
      {"\x1b[31mred", "\\x1b[31mred"},
      {"a\0b"s, "a\\x00b"},
      {"\x7f\x01", "\\x7f\\x01"},
      {"\u0085 \u009b2J", "\\u0085 \\u009b2J"},  // C1: NEL, and CSI that starts a sequence
      {"\u202a\u202e\u2066\u2069\u2065", "\\u202a\\u202e\\u2066\\u2069\u2065"},
      {"\xff\xfe", "\\xff\\xfe"},
      {"cut \xc3", "cut \\xc3"},
      {"\xc0\xaf overlong", "\\xc0\\xaf overlong"},
      {"\xed\xa0\x80 surrogate", "\\xed\\xa0\\x80 surrogate"},
      {"\xf4\x90\x80\x80 beyond U+10FFFF", "\\xf4\\x90\\x80\\x80 beyond U+10FFFF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TerminalSafe(c.text), c.shown) << c.shown;
  }
}

TEST(TerminalSafeLines, KeepsTheLinesOfAMessageAndEscapesWhatIsInThem) {
  EXPECT_EQ(TerminalSafeLines("first \x1b[2J\nsecond\tline\n"), "first \\x1b[2J\nsecond\\tline\n");
  EXPECT_EQ(TerminalSafeLines(""), "");
}

TEST(HoldsControlCharacter, FindsC0C1AndDeleteOnly) {
  for (const std::string& text : {"a\0"s, "\x1b"s, "tab\t"s, "\x7f"s, "\u0085"s, "\u009f"s}) {
    EXPECT_TRUE(HoldsControlCharacter(text)) << TerminalSafe(text);
  }
  for (const std::string& text : {"/S1:Temperature"s, "\u202e"s, "\u00a0é"s, "\xff\x85"s, ""s}) {
    EXPECT_FALSE(HoldsControlCharacter(text)) << TerminalSafe(text);
  }
}

}  // namespace
