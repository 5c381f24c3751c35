/*
 * Checks that a cell reference reads into a position and that the position writes back as the same
 * text, over one table of accepted and refused references.
 */
#include "xlsx/sheet/CellReference.h"

#include <gtest/gtest.h>

namespace {

using namespace TelmXlsx;

TEST(CellPosition, ReferencesReadWithinTheSheet) {
  const struct {
    const char* reference;
    // Row first, then column, both from 1: AA10 is row 10, column 26 + 1 = 27.
    std::optional<CellPosition> position;
  } cases[] = {
      {"A1", CellPosition{1, 1}},
      {"B7", CellPosition{7, 2}},
      {"AA10", CellPosition{10, 27}},
      {"XFD1048576", CellPosition{1048576, 16384}},
      {"XFE1", std::nullopt},
      {"A1048577", std::nullopt},
      {"A0", std::nullopt},
      {"A01", std::nullopt},
      {"b7", std::nullopt},
      {"$B$7", std::nullopt},
      {"B", std::nullopt},
      {"7", std::nullopt},
      {"B7:C8", std::nullopt},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(ParseCellReference(test.reference), test.position) << test.reference;
    if (test.position) {
      EXPECT_EQ(CellReferenceText(*test.position), test.reference);
    }
  }
}

}  // namespace
