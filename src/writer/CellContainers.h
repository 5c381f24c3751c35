#pragma once

#include <algorithm>
#include <utility>

#include "host/HVector.h"
#include "host/Text.h"
#include "writer/ExcelCell.h"
#include "writer/LabelledCell.h"

namespace OrvexToExcelTransform {

// A table's cells line by line. Lines may differ in length: a short line
// simply has no cells at its last positions, and nothing pads it.
using CellLine = HVector<ExcelCell>;
using CellGrid = HVector<CellLine>;
using MonikerLine = HVector<Text>;
using MonikerGrid = HVector<MonikerLine>;
using LabelList = HVector<Text>;
using FlatCellList = HVector<ExcelCell>;
using LabelledCellList = HVector<LabelledCell>;

// The number of positions along a line the grid needs: its longest line's
// length, 0 for a grid without lines.
inline int PositionCount(const CellGrid& grid) {
  int positions = 0;
  for (const CellLine& line : grid) {
    positions = std::max(positions, line.Count());
  }
  return positions;
}

// Appends copies of `from`'s lines, in order, behind `to`'s; `from` may be `to`.
inline void AppendGrid(CellGrid& to, const CellGrid& from) {
  to.Append(from);
}

// As above, moving the lines of a grid that is no longer needed.
inline void AppendGrid(CellGrid& to, CellGrid&& from) {
  to.Append(std::move(from));
}

}  // namespace OrvexToExcelTransform
