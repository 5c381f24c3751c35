#include "BindingsSheet.h"

#include "CellReference.h"

namespace TelmFrontEnd {

namespace {

// Rows between flushes: enough to amortise the sort, few enough to keep memory flat.
constexpr std::int64_t kRowsPerFlush = 4096;

}  // namespace

void Bindings::StartSheet(const std::string& name) {
  sheets_.push_back(name);
}

void Bindings::Add(std::int64_t row, std::int64_t column, std::string_view moniker,
                   ModifyState state) {
  // Callers place cells on the sheet first, so row and column fit.
  rows_.push_back(Row{moniker, static_cast<std::uint32_t>(sheets_.size() - 1),
                      static_cast<std::uint32_t>(row), static_cast<std::uint16_t>(column), state});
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
    sheet.WriteText(r, 0, sheets_[row.sheet], nullptr, "bindings");
    sheet.WriteText(r, 1, CellReference(row.row, row.column), nullptr, "bindings");
    sheet.WriteText(r, 2, row.moniker, nullptr, "bindings");
    sheet.WriteText(r, 3, ModifyStateName(row.state), nullptr, "bindings");
    if (++r % kRowsPerFlush == 0) {
      sheet.Flush();
    }
  }
  sheet.Flush();
}

}  // namespace TelmFrontEnd
