/*
 * Checks the containers that carry cells to the writer: lines of cells, grids made of such lines,
 * and lists of labelled cells. The helpers reduce a grid to its line lengths, so one comparison
 * covers both the number of lines and their order.
 */
#include "writer/CellContainers.h"

#include <gtest/gtest.h>

#include "host/HVector.h"
#include "host/Text.h"
#include "host/VariableTypes.h"
#include "writer/ExcelCell.h"

namespace OrvexToExcelTransform {
namespace {

CellLine LineOf(int length, const char* moniker) {
  CellLine line;
  for (int i = 0; i < length; ++i) {
    line.Append(ExcelCell(moniker, MS_Specified, kNumberVariableType, HVector<Text>()));
  }
  return line;
}

HVector<int> LineLengths(const CellGrid& grid) {
  HVector<int> lengths;
  for (const CellLine& line : grid) {
    lengths.Append(line.Count());
  }
  return lengths;
}

// Lines in a grid may differ in length and are not padded. PositionCount is the length of the
// longest line, here 3, and 0 for a grid without lines.
TEST(CellGrid, LinesKeepTheirLengths) {
  CellGrid grid;
  grid.Append(LineOf(3, "A"));
  grid.Append(LineOf(1, "B"));
  grid.Append(LineOf(2, "C"));
  EXPECT_EQ(LineLengths(grid), (HVector<int>{3, 1, 2}));
  EXPECT_EQ(PositionCount(grid), 3);
  EXPECT_EQ(PositionCount(CellGrid()), 0);
}

TEST(CellGrid, AppendGridCopiesLinesInOrder) {
  CellGrid to;
  to.Append(LineOf(1, "A"));
  CellGrid from;
  from.Append(LineOf(2, "B"));
  from.Append(LineOf(3, "C"));
  AppendGrid(to, from);
  EXPECT_EQ(LineLengths(to), (HVector<int>{1, 2, 3}));
  EXPECT_EQ(to[1][0].Moniker(), "B");
  EXPECT_EQ(to[2][0].Moniker(), "C");
  EXPECT_EQ(LineLengths(from), (HVector<int>{2, 3}));

  // Source and target are the same grid here, so the append must stop after the three lines
  // present at the start and must survive the storage growing under it.
  AppendGrid(to, to);
  EXPECT_EQ(LineLengths(to), (HVector<int>{1, 2, 3, 1, 2, 3}));
}

TEST(CellContainers, CopyTakesCountCapacityAndStep) {
  // Five entries exceed the step of 4, so the list has grown before it is copied.
  LabelledCellList list(4);
  for (int i = 0; i < 5; ++i) {
    list.Append(LabelledCell());
  }
  const LabelledCellList copy(list);
  EXPECT_EQ(copy.Count(), 5);
  EXPECT_EQ(copy.Capacity(), list.Capacity());
  EXPECT_EQ(copy.GrowthStep(), 4);
  EXPECT_EQ(CellLine().GrowthStep(), 10);
}

}  // namespace
}  // namespace OrvexToExcelTransform
