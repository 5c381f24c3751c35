#include "xlsx/bindings/CompactText.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using TelmXlsx::CompactText;

// Texts on both sides of what is held within (14 bytes), with a NUL and
// UTF-8 inside: each reads back as it was, through copies and moves.
TEST(CompactText, KeepsEveryTextWithinOrOnTheHeapThroughCopiesAndMoves) {
  const std::vector<std::string> texts = {"",
                                          "B7",
                                          std::string(13, 'a'),
                                          std::string(14, 'b'),
                                          std::string(15, 'c'),
                                          std::string("a\0b", 3),
                                          "/S-12345:Composition[12]",
                                          "Température ✓ of the feed",
                                          std::string(70000, 'x')};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 30));
    const CompactText compact(text);
    EXPECT_EQ(compact.View(), text);
    EXPECT_EQ(compact.size(), text.size());
    EXPECT_EQ(compact.empty(), text.empty());
    EXPECT_EQ(std::string(compact.c_str(), compact.size()), text);
    EXPECT_EQ(compact.c_str()[compact.size()], '\0');

    CompactText copy = compact;
    EXPECT_EQ(copy, compact);
    EXPECT_EQ(copy.View(), text);
    CompactText moved = std::move(copy);
    EXPECT_EQ(moved.View(), text);
    EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): a move leaves it empty

    CompactText assigned("something else, longer than fourteen");
    assigned = moved;
    EXPECT_EQ(assigned.View(), text);
    assigned = CompactText("short");
    EXPECT_EQ(assigned, "short");
    assigned = std::move(moved);
    EXPECT_EQ(assigned.View(), text);
    EXPECT_EQ(std::string(assigned), text);
    EXPECT_EQ("<" + assigned + ">", "<" + text + ">");
  }
}

}  // namespace
