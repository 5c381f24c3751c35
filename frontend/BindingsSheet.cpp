#include "BindingsSheet.h"

#include "CellReference.h"

namespace TelmFrontEnd {

void Bindings::Add(const std::string& sheet, std::int64_t row, std::int64_t column,
                   const std::string& moniker, ModifyState state) {
  rows_.push_back(Row{sheet, CellReference(row, column), moniker, state});
}

void Bindings::Write(SheetCells& sheet) const {
  const char* headings[] = {"Sheet", "Cell", "Moniker", "ModifyState"};
  for (std::int64_t c = 0; c < 4; ++c) {
    sheet.WriteText(0, c, headings[c], nullptr, "bindings");
  }
  if (rows_.size() >= static_cast<std::size_t>(kSheetRows)) {
    sheet.Report().Count("bindings beyond a sheet's rows");
  }
  std::int64_t r = 1;
  for (const Row& row : rows_) {
    if (r >= kSheetRows) {
      break;
    }
    sheet.WriteText(r, 0, row.sheet, nullptr, "bindings");
    sheet.WriteText(r, 1, row.cell, nullptr, "bindings");
    sheet.WriteText(r, 2, row.moniker, nullptr, "bindings");
    sheet.WriteText(r, 3, ModifyStateName(row.state), nullptr, "bindings");
    ++r;
  }
}

}  // namespace TelmFrontEnd
