// Texts compared by their lines, and given the line breaks of another.
#include "apply/LineBreaks.h"

#include <gtest/gtest.h>

namespace {

using namespace TelmApply;

TEST(LineBreaks, CrLfLfAndCrAreOneLineBreak) {
  EXPECT_TRUE(SameLines("a\r\nb", "a\nb"));
  EXPECT_TRUE(SameLines("a\rb", "a\r\nb"));
  EXPECT_TRUE(SameLines("a\n\rb", "a\n\nb"));  // LF then CR: two line breaks
  EXPECT_TRUE(SameLines("a\r\n\r\n", "a\r\r"));
  EXPECT_FALSE(SameLines("a\r\nb", "a\n\nb"));
  EXPECT_FALSE(SameLines("a b", "a\nb"));
  EXPECT_EQ(WithLineBreaks("a\nb\r\nc\rd\r", "\r\n"), "a\r\nb\r\nc\r\nd\r\n");
  EXPECT_EQ(WithLineBreaks("no break", "\r\n"), "no break");
}

TEST(LineBreaks, TheFirstLineBreakIsTheTexts) {
  EXPECT_EQ(LineBreakOf("x\r\ny\nz"), "\r\n");
  EXPECT_EQ(LineBreakOf("x\ry"), "\r");
  EXPECT_EQ(LineBreakOf("x\ny\r\n"), "\n");
  EXPECT_EQ(LineBreakOf("x\r"), "\r");
  EXPECT_EQ(LineBreakOf("x"), "");
}

}  // namespace
