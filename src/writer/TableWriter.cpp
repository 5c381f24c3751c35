// Writing a table into the workbook description, in one of three layouts,
// and reserving the room it takes on the sheet.
#include <algorithm>
#include <utility>

#include "binding/TableData.h"
#include "layout/PlacedTables.h"
#include "layout/TableNode.h"
#include "writer/CellWriter.h"
#include "writer/DescriptionVocabulary.h"
#include "writer/LabelledCellCleanup.h"

namespace OrvexToExcelTransform {

namespace {

// The cell at `position` of `line`, or null when there is none.
const ExcelCell* CellAt(const CellGrid& grid, int line, int position) {
  // Lines differ in length, so the position is checked against this line's own count, not the
  // grid's longest.
  if (line < 0 || line >= grid.Count() || position < 0 || position >= grid[line].Count()) {
    return nullptr;
  }
  return &grid[line][position];
}

// Works on its own copy of the label; without a cell the label comes back with no unit.
Text WithUnits(Text label, bool units, const ExcelCell* cell) {
  if (units && cell != nullptr) {
    AppendUnits(*cell, label);
  }
  return label;
}

const char* TruthText(bool value) {
  return value ? Description::kTrue : Description::kFalse;
}

}  // namespace

// Line and position labels trade places when the table is turned: COLUMN units belong to the line
// labels when verticalOrientation is false, and ROW units when it is true.
bool TableNode::UnitsOnLineLabels() const {
  return units == HeaderMode::BOTH || (!verticalOrientation && units == HeaderMode::COLUMN) ||
         (verticalOrientation && units == HeaderMode::ROW);
}

// The mirror of UnitsOnLineLabels: for either orientation, ROW and COLUMN each pick exactly one of
// the two, and BOTH picks both.
bool TableNode::UnitsOnPositionLabels() const {
  return units == HeaderMode::BOTH || (!verticalOrientation && units == HeaderMode::ROW) ||
         (verticalOrientation && units == HeaderMode::COLUMN);
}

// The returned rectangle serves as `previous` for the next element. A table that is not displayed
// hands `previous` on unchanged and so takes no room.
PlacementRect TableNode::Write(MSXMLWrapper::XMLElement& parent, const PlacementRect& previous) {
  if (!IsDisplayed()) {
    return previous;
  }
  const PlacementRect start = Place(previous);
  MSXMLWrapper::XMLElement table = parent.AppendChild(Description::kTable);
  // The by-position and one-column layouts write Vertical again, the other way round.
  table.SetAttribute(Description::kVertical, TruthText(!verticalOrientation));
  if (!title.IsEmpty()) {
    table.SetAttribute(Description::kTitle, title.Str());
  }
  table.SetAttribute(Description::kTop, start.top);
  table.SetAttribute(Description::kLeft, start.left);

  Extent extent;
  if (oneColumn) {
    // One source whose longest line is not 1 is enough to choose the by-line layout. When all are
    // 1, or there are no sources, the table goes by position.
    extent = WriteOneColumn(table);
  } else if (std::any_of(dataSources.begin(), dataSources.end(), [](const TableDataBase* source) {
               return source->MaxLineLength() != 1;
             })) {
    extent = WriteByLine(table);
  } else {
    extent = WriteByPosition(table);
  }
  auto [height, width] = extent;
  // The layouts measure the table as if verticalOrientation were false, so a turned table
  // exchanges the two.
  if (verticalOrientation) {
    std::swap(height, width);
  }
  // The table's bottom is never above the previous element's; its right is its own.
  const std::int32_t bottom = std::max(previous.bottom, SheetAdd(SheetAdd(start.top, 2), height));
  // The note gets the table's own bottom, while the returned rectangle carries the larger of that
  // and previous.bottom.
  PlacedTables::Note({start.top, start.left, SheetAdd(SheetAdd(start.top, 2), height),
                      SheetAdd(start.left, width), false},
                     Line(), title);
  return {start.top, start.left, bottom, SheetAdd(start.left, width), false};
}

// Makes one Column for each position and fills it with that position's cell from every line that
// has one. Three labelled lines of one cell give a LabelColumn of three and one Column of three,
// with the extent {2, 3}.
TableNode::Extent TableNode::WriteByPosition(MSXMLWrapper::XMLElement& table) const {
  const LabelList lineLabels = GetTableLineLabels();
  const LabelList positionLabels = GetTablePositionLabels();
  const CellGrid grid = GetTableCells();
  const int lines = grid.Count();
  const int positions = PositionCount(grid);
  // Leaves before Vertical is rewritten, so a table without cells keeps the value Write gave it.
  if (lines == 0 || positions < 1) {
    return {0, 0};
  }
  table.SetAttribute(Description::kVertical, TruthText(verticalOrientation));
  if (!lineLabels.IsEmpty()) {
    MSXMLWrapper::XMLElement labelColumn = table.AppendChild(Description::kLabelColumn);
    for (int i = 0; i < lineLabels.Count(); ++i) {
      // A line's unit comes from its first cell; a label beyond the last line, or beside an empty
      // line, gets none.
      const Text label = WithUnits(lineLabels[i], UnitsOnLineLabels(), CellAt(grid, i, 0));
      labelColumn.AppendChild(Description::kLabel).SetRecurringText(label.Str());
    }
  }
  HVector<MSXMLWrapper::XMLElement> columns;
  for (int j = 0; j < positions; ++j) {
    MSXMLWrapper::XMLElement column = table.AppendChild(Description::kColumn);
    if (j < positionLabels.Count()) {
      // The first line alone decides the unit here, even if later lines hold other variable types
      // at this position.
      const Text label = WithUnits(positionLabels[j], UnitsOnPositionLabels(), CellAt(grid, 0, j));
      if (!label.IsEmpty()) {
        column.SetAttribute(Description::kLabel, label.Str());
      }
    }
    columns.Append(column);
  }
  // Filled only once every Column exists; a line without a cell at a position adds nothing there.
  for (int j = 0; j < positions; ++j) {
    for (int i = 0; i < lines; ++i) {
      if (const ExcelCell* cell = CellAt(grid, i, j)) {
        WriteCell(*cell, columns[j]);
      }
    }
  }
  const std::int32_t height = positions + (lineLabels.IsEmpty() ? 0 : 1);
  // Labels may outnumber the lines, and then the labels decide the width.
  return {height, std::max(lineLabels.Count(), lines)};
}

// Makes one Column for each grid line, with the position labels in the LabelColumn: the reverse of
// WriteByPosition. Three position labels beside two labelled lines of 3 and 2 cells give height 3
// + 1 and width 1 + 2, so {4, 3}.
TableNode::Extent TableNode::WriteByLine(MSXMLWrapper::XMLElement& table) const {
  const LabelList positionLabels = GetTablePositionLabels();
  const LabelList lineLabels = GetTableLineLabels();
  const CellGrid grid = GetTableCells();
  std::int32_t height = 0;
  std::int32_t width = 0;
  if (!positionLabels.IsEmpty()) {
    MSXMLWrapper::XMLElement labelColumn = table.AppendChild(Description::kLabelColumn);
    for (int i = 0; i < positionLabels.Count(); ++i) {
      const Text label = WithUnits(positionLabels[i], UnitsOnPositionLabels(), CellAt(grid, 0, i));
      labelColumn.AppendChild(Description::kLabel).SetRecurringText(label.Str());
    }
    height = positionLabels.Count();
    width = 1;
  }
  bool someColumnLabelled = false;
  for (int r = 0; r < grid.Count(); ++r) {
    MSXMLWrapper::XMLElement column = table.AppendChild(Description::kColumn);
    // Lines beyond the last label still get their Column, only without a Label.
    if (r < lineLabels.Count()) {
      const Text label = WithUnits(lineLabels[r], UnitsOnLineLabels(), CellAt(grid, r, 0));
      if (!label.IsEmpty()) {
        column.SetAttribute(Description::kLabel, label.Str());
        someColumnLabelled = true;
      }
    }
    for (const ExcelCell& cell : grid[r]) {
      WriteCell(cell, column);
    }
    height = std::max(height, grid[r].Count());
    ++width;
  }
  // The column labels share one heading row, so it is counted once however many columns have a
  // label.
  if (someColumnLabelled) {
    ++height;
  }
  return {height, width};
}

TableNode::Extent TableNode::WriteOneColumn(MSXMLWrapper::XMLElement& table) {
  table.SetAttribute(Description::kVertical, TruthText(verticalOrientation));
  LabelledCellList entries = GetLabelledCells();
  // Duplicates go before the calculated entries move, so the first in source order survives: a
  // moniker that comes first as calculated and later as specified stays calculated.
  RemoveDuplicateMonikers(entries);
  MoveCalculatedToEnd(entries);
  MSXMLWrapper::XMLElement labelColumn = table.AppendChild(Description::kLabelColumn);
  MSXMLWrapper::XMLElement column = table.AppendChild(Description::kColumn);
  // Unlike the other layouts, this one takes ROW units whichever way the table is turned.
  const bool withUnits = units == HeaderMode::ROW || units == HeaderMode::BOTH;
  for (const LabelledCell& entry : entries) {
    const Text label = WithUnits(entry.label, withUnits, &entry.cell);
    // Each entry adds one Label and one Cell, an empty Label included, which keeps the two columns
    // in step.
    labelColumn.AppendChild(Description::kLabel).SetRecurringText(label.Str());
    WriteCell(entry.cell, column);
  }
  return {1, entries.Count()};
}

LabelledCellList TableNode::GetLabelledCells() {
  LabelledCellList entries;
  for (TableDataBase* source : dataSources) {
    if (source->IsUnknown()) {
      continue;
    }
    LabelList labels = source->GetFlatLabels();
    FlatCellList cells = source->GetFlatCells();
    // Labels and cells are paired by index, so a mismatch makes a TableData rebuild once and both
    // lists are read again. Other kinds of source go straight to the padding below.
    if (labels.Count() != cells.Count()) {
      if (auto* data = dynamic_cast<TableData*>(source)) {
        data->Rebuild();
        labels = data->GetFlatLabels();
        cells = data->GetFlatCells();
      }
    }
    // Three cells with one label get two empty labels. Surplus labels are dropped, since the loop
    // below runs over the cells.
    while (labels.Count() < cells.Count()) {
      labels.Append(Text());
    }
    for (int k = 0; k < cells.Count(); ++k) {
      // Both lists are local copies, so moving out of them leaves the source's data alone.
      entries.Append(LabelledCell{std::move(labels[k]), std::move(cells[k])});
    }
  }
  return entries;
}

}  // namespace OrvexToExcelTransform
