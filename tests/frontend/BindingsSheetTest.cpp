// The front end's bindings: every binding survives, whatever the count, in
// the form the program's own reader reads; the text's cells go down the
// sheet and on to the next column.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "sheets/BindingsSheet.h"
#include "xlsx/bindings/BindingsForm.h"
#include "xlsx/bindings/LayoutDigest.h"
#include "xlsx/sheet/CellReference.h"

namespace TelmFrontEnd {
namespace {

using TelmXlsx::Access;
using TelmXlsx::BoundState;
using TelmXlsx::ValueKind;

// The form's text is spread over several cells. Put together in order, without anything between
// them, they are the text that ParseBindings takes.
std::string Joined(const Bindings& bindings) {
  std::string text;
  for (const std::string& cell : bindings.Form().CellTexts()) {
    text += cell;
  }
  return text;
}

TEST(Bindings, MoreBindingsThanASheetHasRowsAllSurviveInOrder) {
  // More than the 1,048,576 rows of a sheet, so one row for each binding would not do.
  constexpr std::size_t kCount = 1'100'000;
  static_assert(kCount > static_cast<std::size_t>(TelmXlsx::kSheetRows));
  Bindings bindings("Plant", "SI");
  const std::uint32_t sheet = bindings.AddSheet("Streams");
  CellBinding number;
  number.moniker = "/S:T";
  number.details = {ValueKind::kNumber, BoundState::kSpecified, "Temperature", "K", Access::kInput};
  number.internal = CellBinding::Internal::kNumber;
  for (std::size_t i = 0; i < kCount; ++i) {
    // Each value is different, so a lost or exchanged binding shows, and a double holds each
    // exactly, so it is written as the index followed by ".5".
    number.number = static_cast<double>(i) + 0.5;
    const double shown = number.number;
    // The cells fill 1000 rows of a column before the next one: index 999 is A1000, index 1000 is
    // B1.
    bindings.Add(sheet, static_cast<std::uint32_t>(i % 1000), static_cast<std::uint16_t>(i / 1000),
                 number, &shown);
  }
  EXPECT_EQ(bindings.Count(), kCount);
  // Makes sure that the text really is divided, so that joining it is tested as well.
  EXPECT_GT(bindings.Form().CellTexts().size(), 1u);

  const TelmXlsx::BindingsDocument read = TelmXlsx::ParseBindings(Joined(bindings));
  EXPECT_EQ(read.caseName, "Plant");
  EXPECT_EQ(read.unitSet, "SI");
  ASSERT_EQ(read.cells.size(), kCount);
  // The details are the same for every cell and are therefore held once, with each cell referring
  // to them by index.
  ASSERT_EQ(read.details.size(), 1u);
  EXPECT_EQ(read.details[0], number.details);
  // The first cell, both sides of the change from column A to B, the first index past a sheet's
  // row count, and the last cell.
  for (const std::size_t i : {std::size_t{0}, std::size_t{999}, std::size_t{1000},
                              static_cast<std::size_t>(TelmXlsx::kSheetRows), kCount - 1}) {
    const TelmXlsx::BindingCell& cell = read.cells[i];
    EXPECT_EQ(cell.cell, TelmXlsx::CellReference(static_cast<std::int64_t>(i % 1000),
                                                 static_cast<std::int64_t>(i / 1000)));
    EXPECT_EQ(cell.internal, std::to_string(i) + ".5");
    EXPECT_EQ(cell.shown, cell.internal);
    EXPECT_EQ(cell.moniker, "/S:T");
  }
}

TEST(Bindings, ValuesOtherThanNumbersAndCellsWithoutOneAreRecordedAsTheyAre) {
  Bindings bindings("Bad \xFF name", "");
  const std::uint32_t sheet = bindings.AddSheet("S");
  CellBinding text;
  text.moniker = "/A:Name";
  text.details.kind = ValueKind::kText;
  text.internal = CellBinding::Internal::kText;
  // A line feed, a tab and something that looks like a spreadsheet's character code must come back
  // as they were, neither splitting the record nor turning into "A".
  text.text = "two\nlines\tand _x0041_";
  bindings.Add(sheet, 2, 0, text, nullptr);
  CellBinding none;
  // The final 0xF0 begins a character of four bytes that never follow, so it is read back as the
  // replacement character, EF BF BD in UTF-8. The 40,000 letters before it must come through the
  // division into cells unharmed.
  const std::string broken = "/A:" + std::string(40000, 'n') + "\xF0";  // longer than a cell
  none.moniker = broken;
  none.details.access = Access::kUnknown;
  bindings.Add(sheet, 3, 0, none, nullptr);

  const TelmXlsx::BindingsDocument read = TelmXlsx::ParseBindings(Joined(bindings));
  EXPECT_EQ(read.caseName, "Bad \xEF\xBF\xBD name");  // the form holds valid UTF-8 only
  ASSERT_EQ(read.cells.size(), 2u);
  EXPECT_EQ(read.cells[0].internal, text.text);
  EXPECT_EQ(read.cells[0].shown, "");
  EXPECT_EQ(read.cells[1].internal, "");
  EXPECT_EQ(read.cells[1].moniker, broken.substr(0, broken.size() - 1) + "\xEF\xBF\xBD");
  EXPECT_EQ(read.details[read.cells[1].details].access, Access::kUnknown);
}

TEST(Bindings, FixedCellsAreRecordedWhereTheyStandAndPathsWithTheirCells) {
  Bindings bindings("Plant", "SI");
  const std::uint32_t first = bindings.AddSheet("Feed");
  const std::uint32_t second = bindings.AddSheet("Other");
  // Fixed cells as they are handed over and as they should be found again. The two texts differ
  // where a character code is escaped: "_x005F_" stands for an underscore, so "_x005F_x0041_" is
  // shown as "_x0041_", and the digest is taken of the shown text.
  const struct {
    std::uint32_t sheet;
    std::uint32_t row;  // from 0, as written
    std::uint16_t column;
    std::string written;  // as written: character codes escaped
    std::string shown;    // what a reader reads back
    bool number;
  } fixed[] = {
      {first, 0, 1, "Feed components", "Feed components", false},
      {first, 2, 0, "Methane", "Methane", false},
      {first, 2, 3, "mol/mol", "mol/mol", false},
      {first, 3, 0, "_x005F_x0041_", "_x0041_", false},
      {first, 4, 0, "", "", false},  // no value: not recorded
      {first, 5, 0, "2.5", "2.5", true},
      {first, 5, 200, "far to the right", "far to the right", false},
      {first, 900, 0, "far below", "far below", false},
      {second, 0, 0, "Other", "Other", false},
  };
  for (const auto& cell : fixed) {
    const double number = cell.number ? std::stod(cell.written) : 0.0;
    // A number goes in through the pointer with an empty text, yet its digest is expected to be
    // that of the text "2.5".
    bindings.AddFixed(cell.sheet, cell.row, cell.column, cell.number ? "" : cell.written,
                      cell.number ? &number : nullptr);
  }
  CellBinding through;
  through.moniker = "/V-100/Feed/Package:Method";
  // The length is given because the text holds NULs, at the first of which a plain C string would
  // end: 9 + 1 + 4 + 1 = 15. Each object's name is closed by a NUL, and the last one adds no empty
  // third name.
  through.pathObjects = std::string("Inlet-Gas\0FP|1\0", 15);
  // This cell stands in the row of "Methane" and "mol/mol", between the two. It must come back as
  // a binding and leave no digest among the fixed cells.
  bindings.Add(first, 2, 1, through, nullptr);
  bindings.EndLayout();

  const TelmXlsx::BindingsDocument read = TelmXlsx::ParseBindings(Joined(bindings));
  ASSERT_EQ(read.cells.size(), 1u);
  EXPECT_EQ(read.cells[0].pathObjects, (std::vector<std::string>{"Inlet-Gas", "FP|1"}));
  std::vector<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, std::string>> found;
  for (const TelmXlsx::LayoutCells& line : read.layout) {
    for (const TelmXlsx::LayoutDigestAt& at : TelmXlsx::LayoutDigests(line.digests)) {
      // Brings the positions read to the counting used in fixed. Rows and columns are read from 1
      // and lose one; sheets are read from 0 and gain one, as AddSheet's numbers are one higher. A
      // line at row 3 with row offset 2 gives 4, the fifth row.
      found.emplace_back(line.sheet + 1, line.row + at.rowOffset - 1,
                         line.column + at.columnOffset - 1, std::string(at.digest));
    }
  }
  // Both lists are sorted because the layout need not come in the table's order.
  std::sort(found.begin(), found.end());
  std::vector<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, std::string>> expected;
  for (const auto& cell : fixed) {
    // Leaves out the empty cell, so eight of the nine are expected.
    if (!cell.shown.empty()) {
      expected.emplace_back(cell.sheet, cell.row, cell.column,
                            TelmXlsx::LayoutDigestOfText(cell.shown));
    }
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(found, expected);
  // With fewer lines than the eight digests, at least one line must carry several.
  EXPECT_LT(read.layout.size(), expected.size()) << "cells one below the other share a line";
}

TEST(Bindings, TheTextGoesDownColumnAThenOnInColumnB) {
  // Row 1 is left free, so each column takes 1,048,575 texts, one less than its rows: index
  // 1,048,574 is the last in column A and the next begins at B2.
  const CellPlace first = BindingsTextPlace(0);
  EXPECT_EQ(TelmXlsx::CellReference(first.row, first.column), "A2");
  const CellPlace last = BindingsTextPlace(static_cast<std::size_t>(TelmXlsx::kSheetRows) - 2);
  EXPECT_EQ(TelmXlsx::CellReference(last.row, last.column), "A1048576");
  const CellPlace next = BindingsTextPlace(static_cast<std::size_t>(TelmXlsx::kSheetRows) - 1);
  EXPECT_EQ(TelmXlsx::CellReference(next.row, next.column), "B2");
}

}  // namespace
}  // namespace TelmFrontEnd
