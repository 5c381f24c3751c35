#pragma once

#include <cstdint>

#include "sheets/CellStyles.h"
#include "sheets/CellValues.h"
#include "sheets/DescriptionModel.h"
#include "sheets/SheetCells.h"

// Tables on the sheet, inside the rows and columns the generator reserves:
// the title on the table's first row, the headings on the second, the cells
// from the third.
//   Vertical="True":  each Column is a sheet column, headed by its Label;
//                     the LabelColumn's labels down the first column.
//   Vertical="False": each Column is a sheet row, its Label in the first
//                     column; the LabelColumn's labels across the second row.
namespace TelmFrontEnd {

struct SheetPosition {
  std::int64_t row;
  std::int64_t column;
};

class TableLayout {
 public:
  explicit TableLayout(const TableDescription& table);

  SheetPosition Title() const;
  SheetPosition Label(std::size_t index) const;
  SheetPosition Heading(std::size_t column) const;
  SheetPosition Cell(std::size_t column, std::size_t index) const;

 private:
  const TableDescription& table_;
  std::int64_t offset_;  // the room the labels (vertical) or headings (horizontal) take
};

// Writes the table; returns the number of bound cells written. Their bindings
// and drop-downs go with them to the sheet's BoundCellSink.
long long WriteTable(SheetCells& sheet, const TableDescription& table, CellStyles& styles,
                     const ValueLookup& values);

}  // namespace TelmFrontEnd
