/*
 * Checks the digests of cell contents and the compact line that strings them together by place.
 * The first test compares digests of single contents; the second reads a line back into row and
 * column offsets, writes column gaps and tries malformed lines.
 */
#include "xlsx/bindings/LayoutDigest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace TelmXlsx;

TEST(LayoutDigest, ContentsThatApplyReadsAlikeHaveOneDigest) {
  const struct {
    std::string written;
    std::string readBack;
  } alike[] = {
      {"two\r\nlines", "two\nlines"},
      {"two\rlines", "two\nlines"},
      {"\r\n\r", "\n\n"},
  };
  for (const auto& each : alike) {
    EXPECT_EQ(LayoutDigestOfText(each.written), LayoutDigestOfText(each.readBack));
  }
  // A number as its text at 15 significant digits, as a re-saved sheet keeps it.
  EXPECT_EQ(LayoutDigestOfNumber(0.1 + 0.2), LayoutDigestOfText("0.3"));
  EXPECT_EQ(LayoutDigestOfNumber(12), LayoutDigestOfText("12"));
  EXPECT_NE(LayoutDigestOfText("Methane"), LayoutDigestOfText("Propane"));
  EXPECT_NE(LayoutDigestOfText("a\n\nb"), LayoutDigestOfText("a\nb"));
  const std::string digest = LayoutDigestOfText("Feed components");
  ASSERT_EQ(digest.size(), kDigestLength);
  EXPECT_TRUE(AreLayoutDigests(digest));
  EXPECT_NE(digest, kNoFixedCell);
}

TEST(LayoutDigest, CellsOfALineAreFoundRowByRow) {
  constexpr std::string_view kDigests = "ab..cd/ef//..gh/.9.3ij";
  ASSERT_TRUE(AreLayoutDigests(kDigests));
  const std::vector<LayoutDigestAt> cells = LayoutDigests(kDigests);
  ASSERT_EQ(cells.size(), 5u);
  const std::pair<std::uint32_t, std::uint32_t> places[] = {
      {0, 0}, {0, 2}, {1, 0}, {3, 1}, {4, 12}};
  for (std::size_t i = 0; i < cells.size(); ++i) {
    EXPECT_EQ(cells[i].rowOffset, places[i].first) << i;
    EXPECT_EQ(cells[i].columnOffset, places[i].second) << i;
  }
  EXPECT_EQ(cells[3].digest, "gh");
  EXPECT_EQ(LayoutRows(kDigests), 5u);
  EXPECT_EQ(LayoutColumns(kDigests), 13u);
  std::string skipped;
  AppendSkippedColumns(skipped, 1);
  AppendSkippedColumns(skipped, 12);
  EXPECT_EQ(skipped, "...9.3");
  // A single skipped column is spelled with two dots, so .1 is refused.
  for (const char* bad : {"a", "ab.", "a.", ".1", ".a", "ab|c", "ab/c", "a\\b"}) {
    EXPECT_FALSE(AreLayoutDigests(bad)) << bad;
  }
}

}  // namespace
