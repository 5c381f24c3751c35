#include "BindingsSheet.h"

#include "CellReference.h"
#include "TextChecks.h"

namespace TelmFrontEnd {

namespace {

// Rows between flushes: enough to amortise the sort, few enough to keep memory flat.
constexpr std::int64_t kRowsPerFlush = 4096;

// The first cell a moniker goes on after its own, should it not fit in one.
constexpr std::int64_t kContinuationColumn = 4;

// A moniker longer than a cell holds goes on in the cells after ModifyState,
// in order, so that the binding still names its variable whole.
void WriteMoniker(SheetCells& sheet, std::int64_t row, std::string_view moniker) {
  std::string_view rest = moniker;
  std::int64_t column = 2;
  do {
    const std::string piece = CutToUtf16Length(rest, kMaxCellText);
    sheet.WriteText(row, column, piece, nullptr, "bindings");
    rest.remove_prefix(piece.size());
    column = column == 2 ? kContinuationColumn : column + 1;
  } while (!rest.empty() && column < kSheetColumns);
}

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
    WriteMoniker(sheet, r, row.moniker);
    sheet.WriteText(r, 3, ModifyStateName(row.state), nullptr, "bindings");
    if (++r % kRowsPerFlush == 0) {
      sheet.Flush();
    }
  }
  sheet.Flush();
}

}  // namespace TelmFrontEnd
