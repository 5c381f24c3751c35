#include "xlsx/bindings/CompactText.h"

#include "xlsx/bindings/ChunkedSequence.h"
#include "xlsx/bindings/TextBlocks.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using TelmXlsx::ChunkedSequence;
using TelmXlsx::CompactText;
using TelmXlsx::TextBlocks;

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

// Texts kept across many blocks (one longer than a block's quarter gets its
// own) stay where they were put; a copy of a borrowing text owns its bytes and
// outlives the blocks.
TEST(CompactText, ABorrowingTextReadsItsBlockAndACopyOfItOwnsItsBytes) {
  std::vector<std::string> texts;
  for (int i = 0; i < 100000; ++i) {
    texts.push_back("/Stream-" + std::to_string(i) + ":Temperature");
  }
  texts.push_back(std::string(700000, 'y'));
  texts.push_back("after the long one");
  std::vector<CompactText> borrowing;
  std::vector<CompactText> copies;
  {
    TextBlocks blocks;
    for (const std::string& text : texts) {
      borrowing.push_back(CompactText::Borrowing(blocks.Keep(text)));
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
      ASSERT_EQ(borrowing[i].View(), texts[i]);
      ASSERT_EQ(borrowing[i].c_str()[texts[i].size()], '\0');
    }
    CompactText moved = std::move(borrowing.back());
    EXPECT_EQ(moved, "after the long one");
    copies.assign(borrowing.begin(), borrowing.end());
    borrowing.clear();  // freeing a borrowing text leaves its block alone
  }
  for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
    ASSERT_EQ(copies[i].View(), texts[i]);
  }
}

// Across chunk boundaries an item reads back by its index and in order, and a
// copy holds its own.
TEST(ChunkedSequence, HoldsItsItemsInOrderAcrossChunksAndCopies) {
  for (const int count : {0, 1, 255, 256, 257, 1000}) {
    SCOPED_TRACE(count);
    ChunkedSequence<CompactText> items;
    for (int i = 0; i < count; ++i) {
      items.push_back(CompactText("item number " + std::to_string(i) + " of the sequence"));
    }
    ASSERT_EQ(items.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(items.empty(), count == 0);
    ChunkedSequence<CompactText> copy = items;
    items.clear();
    EXPECT_TRUE(items.empty());
    int i = 0;
    for (const CompactText& item : copy) {
      EXPECT_EQ(item, "item number " + std::to_string(i) + " of the sequence");
      EXPECT_EQ(copy[static_cast<std::size_t>(i)], item);
      ++i;
    }
    EXPECT_EQ(i, count);
    if (count > 0) {
      EXPECT_EQ(copy.back(), "item number " + std::to_string(count - 1) + " of the sequence");
    }
  }
}

}  // namespace
