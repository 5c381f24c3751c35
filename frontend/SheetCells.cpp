#include "SheetCells.h"

#include <algorithm>
#include <cmath>

#include "CellReference.h"
#include "TextChecks.h"

namespace TelmFrontEnd {

namespace {

constexpr std::size_t kNarrowest = 8;
constexpr std::size_t kWidest = 60;

}  // namespace

SheetCells::SheetCells(lxw_worksheet* sheet, std::string name, StatusReporter& report)
    : sheet_(sheet), name_(std::move(name)), report_(report) {}

bool SheetCells::Check(lxw_error error) {
  if (error == LXW_NO_ERROR) {
    return true;
  }
  report_.Count(std::string("writes the workbook library refused (") + lxw_strerror(error) + ")");
  return false;
}

bool SheetCells::Place(std::int64_t row, std::int64_t column, const char* what) {
  if (!OnSheet(row, column)) {
    report_.Count(std::string(what) + " outside the sheet");
    return false;
  }
  const auto key =
      static_cast<std::uint64_t>(row) * kSheetColumns + static_cast<std::uint64_t>(column);
  if (!written_.insert(key).second) {
    report_.Count("cells written over by a later one");
  }
  return true;
}

void SheetCells::Widen(std::int64_t column, std::size_t characters) {
  std::size_t& width = widths_[column];
  width = std::max(width, characters);
}

bool SheetCells::WriteText(std::int64_t row, std::int64_t column, std::string_view text,
                           lxw_format* format, const char* what) {
  if (!Place(row, column, what)) {
    return false;
  }
  bool cut = false;
  const std::string checked = CellText(text, &cut);
  if (cut) {
    report_.Count("texts cut to 32767 characters");
  }
  Widen(column, Utf16Length(checked));
  // A string cell, never a formula, whatever the text starts with.
  return Check(worksheet_write_string(sheet_, static_cast<lxw_row_t>(row),
                                      static_cast<lxw_col_t>(column), checked.c_str(), format));
}

bool SheetCells::WriteNumber(std::int64_t row, std::int64_t column, double number,
                             std::string_view shown, lxw_format* format, const char* what) {
  if (!std::isfinite(number)) {
    report_.Count("values that are not finite numbers (left empty)");
    return WriteBlank(row, column, format, what);
  }
  if (!Place(row, column, what)) {
    return false;
  }
  Widen(column, shown.size());
  return Check(worksheet_write_number(sheet_, static_cast<lxw_row_t>(row),
                                      static_cast<lxw_col_t>(column), number, format));
}

bool SheetCells::WriteBlank(std::int64_t row, std::int64_t column, lxw_format* format,
                            const char* what) {
  if (!Place(row, column, what)) {
    return false;
  }
  if (format == nullptr) {
    return true;  // a blank cell without a format is no cell at all
  }
  return Check(worksheet_write_blank(sheet_, static_cast<lxw_row_t>(row),
                                     static_cast<lxw_col_t>(column), format));
}

void SheetCells::FitColumns() {
  for (const auto& [column, characters] : widths_) {
    const double width = static_cast<double>(std::clamp(characters + 2, kNarrowest, kWidest));
    Check(worksheet_set_column(sheet_, static_cast<lxw_col_t>(column),
                               static_cast<lxw_col_t>(column), width, nullptr));
  }
}

}  // namespace TelmFrontEnd
