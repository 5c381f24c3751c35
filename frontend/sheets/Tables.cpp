/*
 * Places a described table on a sheet and writes it. TableLayout turns indexes into positions for
 * both directions: a vertical table's columns run down the sheet, those of any other run across
 * it, one to a row. WriteTable asks it for each position and passes title, labels, headings and
 * cells on to SheetCells.
 */
#include "sheets/Tables.h"

#include <algorithm>

namespace TelmFrontEnd {

namespace {

bool AnyHeading(const TableDescription& table) {
  return std::any_of(table.columns.begin(), table.columns.end(),
                     [](const TableColumn& column) { return column.label.has_value(); });
}

std::int64_t At(std::int64_t start, std::size_t index) {
  return start + static_cast<std::int64_t>(index);
}

}  // namespace

TableLayout::TableLayout(const TableDescription& table)
    : table_(table),
      offset_(table.vertical ? (table.hasLabelColumn ? 1 : 0) : (AnyHeading(table) ? 1 : 0)) {}

SheetPosition TableLayout::Title() const {
  return {table_.top, table_.left};
}

SheetPosition TableLayout::Label(std::size_t index) const {
  if (table_.vertical) {
    return {At(table_.top + 2, index), table_.left};
  }
  return {table_.top + 1, At(table_.left + offset_, index)};
}

SheetPosition TableLayout::Heading(std::size_t column) const {
  if (table_.vertical) {
    return {table_.top + 1, At(table_.left + offset_, column)};
  }
  return {At(table_.top + 2, column), table_.left};
}

SheetPosition TableLayout::Cell(std::size_t column, std::size_t index) const {
  if (table_.vertical) {
    // With top 4, left 1 and offset 1, column 2 and index 3 give row 9, column 4; the table that
    // is not vertical gives row 8, column 5.
    return {At(table_.top + 2, index), At(table_.left + offset_, column)};
  }
  return {At(table_.top + 2, column), At(table_.left + offset_, index)};
}

long long WriteTable(SheetCells& sheet, const TableDescription& table, CellStyles& styles,
                     const ValueLookup& values) {
  const TableLayout layout(table);
  if (!table.title.empty()) {
    const SheetPosition title = layout.Title();
    // An overflowing title does not widen the column. The result can be ignored, as SheetCells
    // counts refused writes itself.
    sheet.WriteText(title.row, title.column, table.title, styles.Title(), "titles",
                    TextWidth::kOverflows);
  }
  for (std::size_t i = 0; i < table.labels.size(); ++i) {
    const SheetPosition label = layout.Label(i);
    sheet.WriteText(label.row, label.column, table.labels[i], styles.Label(), "labels");
  }
  long long written = 0;
  for (std::size_t j = 0; j < table.columns.size(); ++j) {
    const TableColumn& column = table.columns[j];
    if (column.label.has_value()) {
      const SheetPosition heading = layout.Heading(j);
      sheet.WriteText(heading.row, heading.column, *column.label, styles.Heading(), "headings");
    }
    // Written after the labels, so a cell wins where both fall on one position.
    for (std::size_t i = 0; i < column.cells.size(); ++i) {
      const SheetPosition at = layout.Cell(j, i);
      if (WriteBoundCell(sheet, at.row, at.column, column.cells[i], styles, values)) {
        ++written;
      }
    }
  }
  // Counts bound cells that were accepted, not titles, labels or headings.
  return written;
}

}  // namespace TelmFrontEnd
