/*
 * Checks Text, the host's string value: copying, comparing bytes, joining, splitting and editing
 * by position. Token has two forms that act differently: with an index it only reads, and with
 * delimiters it takes the token off the front, so that repeated calls walk through the text.
 * Positions outside the text are accepted and do no harm to it.
 */
#include "host/Text.h"

#include <gtest/gtest.h>

namespace {

TEST(Text, ValueSemantics) {
  Text original("Feed");
  Text copy(original);
  copy.Append(":Temperature");
  EXPECT_EQ(original, "Feed");
  EXPECT_EQ(copy, "Feed:Temperature");

  Text other("Product");
  copy.Swap(other);
  EXPECT_EQ(copy, "Product");
  EXPECT_EQ(other, "Feed:Temperature");

  // A null pointer makes an empty text, and adding one to a text, as the concatenation test does,
  // changes nothing.
  EXPECT_EQ(Text(nullptr), TheEmptyText);
  EXPECT_TRUE(TheEmptyText.IsEmpty());
}

TEST(Text, ComparesBytes) {
  EXPECT_TRUE(Text("abc") == "abc");
  EXPECT_TRUE(Text("abc") != "abC");
  EXPECT_TRUE(Text("abc") != Text("abc "));
  EXPECT_FALSE(Text("") != TheEmptyText);
  // Bytes compare as unsigned: a UTF-8 lead byte sorts after ASCII.
  EXPECT_TRUE(Text("z") < Text("\xC3\xA9"));
  EXPECT_TRUE(Text("ab") < Text("abc"));
  EXPECT_FALSE(Text("abc") < Text("abc"));
}

TEST(Text, Concatenation) {
  Text text("A");
  EXPECT_EQ(text + "B", "AB");
  EXPECT_EQ(text + Text("C"), "AC");
  text.Append(Text("x")).Append("yz").Append('!');
  EXPECT_EQ(text, "Axyz!");
  EXPECT_EQ(text + nullptr, "Axyz!");
}

TEST(Text, TokenByIndexSplitsAtWhiteSpace) {
  const Text message("  View \t now\nplease ");
  // Tokens count from 0, a run of blanks, tabs and line feeds is one separator, and an index past
  // the last token gives an empty text.
  EXPECT_EQ(message.Token(0), "View");
  EXPECT_EQ(message.Token(1), "now");
  EXPECT_EQ(message.Token(2), "please");
  EXPECT_EQ(message.Token(3), "");
  EXPECT_EQ(Text("").Token(0), "");
  EXPECT_EQ(Text("CloseViewX").Token(0), "CloseViewX");
}

TEST(Text, TokenByDelimitersTakesTokensOffTheFront) {
  Text moniker("Feed:FluidPackage:ComponentName");
  char separator = 'x';
  // The delimiter that ended the token is removed with it and reported. The last token ends with
  // the text itself, which is reported as '\0'.
  EXPECT_EQ(moniker.Token(":", &separator), "Feed");
  EXPECT_EQ(separator, ':');
  EXPECT_EQ(moniker, "FluidPackage:ComponentName");
  EXPECT_EQ(moniker.Token(":"), "FluidPackage");
  EXPECT_EQ(moniker.Token(":", &separator), "ComponentName");
  EXPECT_EQ(separator, '\0');
  EXPECT_TRUE(moniker.IsEmpty());
}

TEST(Text, TokenByDelimitersSkipsLeadingDelimiters) {
  Text moniker("::A;B");
  EXPECT_EQ(moniker.Token(":;"), "A");
  EXPECT_EQ(moniker, "B");

  Text onlyDelimiters(":::");
  EXPECT_EQ(onlyDelimiters.Token(":"), "");
  EXPECT_TRUE(onlyDelimiters.IsEmpty());  // so a loop "while not empty" ends
}

TEST(Text, EditingAtPositions) {
  Text text("/Heater/");
  EXPECT_EQ(text.SearchBackwards('/'), 7);
  EXPECT_EQ(text.SearchBackwards('x'), -1);
  EXPECT_EQ(text[1], 'H');
  EXPECT_EQ(text[100], '\0');
  EXPECT_EQ(text[-1], '\0');

  // Truncate takes the number of characters to drop and not the length to keep: the 8 characters
  // of "/Heater/" become 7. Dropping more than there are, as further down, empties the text.
  text.Truncate(1);
  EXPECT_EQ(text, "/Heater");
  text.Remove(0, 1);
  EXPECT_EQ(text, "Heater");
  text.Remove(4, 100);  // more than is there: removes to the end
  EXPECT_EQ(text, "Heat");
  text.Remove(10, 1);  // outside: nothing
  text.Truncate(100);
  EXPECT_EQ(text, "");

  EXPECT_TRUE(Text(":Duty").BeginsWith(":"));
  EXPECT_TRUE(Text(":Duty").BeginsWith(""));
  EXPECT_FALSE(Text("Duty").BeginsWith(Text(":")));
  EXPECT_FALSE(Text("").BeginsWith(":"));
}

}  // namespace
