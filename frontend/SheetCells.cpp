/*
 * Queues the cells of one worksheet in memory and passes them to the workbook library in order of
 * row and column. Writing a cell checks its position, notes the width it needs and queues it; a
 * binding may then be attached to it. Nothing reaches the library before Flush, which also tells
 * the sink of the bound cells it wrote. Refused, cut and overwritten cells are counted in the
 * report, not thrown. On a sheet saved as it goes, later flushes must not go back above the last
 * row flushed.
 */
#include "SheetCells.h"

#include <algorithm>
#include <cmath>

#include "CellReference.h"
#include "TextChecks.h"

namespace TelmFrontEnd {

namespace {

// Both limits are column widths in characters, with the margin that FitColumns adds already
// included.
constexpr std::size_t kNarrowest = 8;
constexpr std::size_t kWidest = 60;

}  // namespace

SheetCells::SheetCells(lxw_worksheet* sheet, std::string name, StatusReporter& report,
                       BoundCellSink* bound)
    : sheet_(sheet), name_(std::move(name)), report_(report), bound_(bound) {}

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
  // Only a sheet written to disk as it goes refuses rows above those saved.
  if (row < flushedRows_ && sheet_ != nullptr && sheet_->optimize) {
    report_.Count(std::string(what) + " written above rows already saved");
    return false;
  }
  return true;
}

void SheetCells::Widen(std::int64_t column, std::size_t characters) {
  // Relies on Place having accepted the column, as do the narrowing casts in Queue; a negative one
  // would become a huge index.
  const auto at = static_cast<std::size_t>(column);
  if (at >= widths_.size()) {
    widths_.resize(at + 1, 0);
  }
  widths_[at] = std::max(widths_[at], characters);
}

void SheetCells::Queue(std::int64_t row, std::int64_t column, Kind kind, lxw_format* format,
                       double number, std::string text) {
  queued_.push_back(QueuedCell{static_cast<std::uint32_t>(row), static_cast<std::uint16_t>(column),
                               kind, format, kUnbound, number, std::move(text)});
}

bool SheetCells::WriteText(std::int64_t row, std::int64_t column, std::string_view text,
                           lxw_format* format, const char* what) {
  if (!Place(row, column, what)) {
    return false;
  }
  bool cut = false;
  std::string shown = CellText(text, &cut);
  return WriteCellText(row, column, std::move(shown), cut, format, what);
}

bool SheetCells::WriteCellText(std::int64_t row, std::int64_t column, std::string shown, bool cut,
                               lxw_format* format, const char* what) {
  if (!Place(row, column, what)) {
    return false;
  }
  if (cut) {
    report_.Count("texts cut to 32767 characters");
  }
  // Measured before the escaping below, which may lengthen the stored text but not what the reader
  // sees.
  Widen(column, Utf16Length(shown));
  // Escaped here, as it goes to the workbook, so that CellText may be applied twice.
  Queue(row, column, Kind::kText, format, 0.0,
        HasCharacterCode(shown) ? EscapeCharacterCodes(shown) : std::move(shown));
  return true;
}

bool SheetCells::WriteNumber(std::int64_t row, std::int64_t column, double number,
                             std::size_t shownWidth, lxw_format* format, const char* what) {
  // NaN and infinity become a blank cell in the same format, so the result is still true when the
  // position is accepted.
  if (!std::isfinite(number)) {
    report_.Count("non-finite values (left empty)");
    return WriteBlank(row, column, format, what);
  }
  if (!Place(row, column, what)) {
    return false;
  }
  Widen(column, shownWidth);
  Queue(row, column, Kind::kNumber, format, number, std::string());
  return true;
}

bool SheetCells::WriteBlank(std::int64_t row, std::int64_t column, lxw_format* format,
                            const char* what) {
  if (!Place(row, column, what)) {
    return false;
  }
  // A blank cell without a format is no cell at all, but it still takes the
  // place of an earlier write there.
  Queue(row, column, Kind::kBlank, format, 0.0, std::string());
  return true;
}

// Call it right after a write that returned true. A refused write queues nothing, so the binding
// would land on the cell before it, and an empty queue has no last cell at all.
void SheetCells::Bind(CellBinding binding) {
  queued_.back().binding = static_cast<std::uint32_t>(bindings_.size());
  bindings_.push_back(std::move(binding));
}

bool SheetCells::WriteQueued(const QueuedCell& cell) {
  switch (cell.kind) {
    case Kind::kText:
      // A string cell, never a formula, whatever the text starts with.
      return Check(
          worksheet_write_string(sheet_, cell.row, cell.column, cell.text.c_str(), cell.format));
    case Kind::kNumber:
      return Check(worksheet_write_number(sheet_, cell.row, cell.column, cell.number, cell.format));
    case Kind::kBlank:
      break;
  }
  // A blank without a format counts as written though the library is not called, so its binding
  // still reaches the sink.
  return cell.format == nullptr ||
         Check(worksheet_write_blank(sheet_, cell.row, cell.column, cell.format));
}

void SheetCells::Flush() {
  // Stable, so that of two writes to one cell the later stays the later.
  std::stable_sort(queued_.begin(), queued_.end(), [](const QueuedCell& a, const QueuedCell& b) {
    return a.row != b.row ? a.row < b.row : a.column < b.column;
  });
  for (std::size_t i = 0; i < queued_.size(); ++i) {
    const QueuedCell& cell = queued_[i];
    // After the sort, writes to the same cell are neighbours, so a look at the next one is enough.
    // Of three writes to one cell, two are counted and the last is written; the bindings of the
    // dropped ones are not reported.
    const bool overwritten = i + 1 < queued_.size() && queued_[i + 1].row == cell.row &&
                             queued_[i + 1].column == cell.column;
    if (overwritten) {
      report_.Count("cells written over by a later one");
    } else if (WriteQueued(cell) && cell.binding != kUnbound && bound_ != nullptr) {
      // The number's address points into the queue, which is cleared below, so it holds only
      // during this call.
      bound_->Written(*this, cell.row, cell.column, bindings_[cell.binding],
                      cell.kind == Kind::kNumber ? &cell.number : nullptr);
    }
  }
  if (!queued_.empty()) {
    // The last row written, not a count of rows: Place refuses only rows above it, so a later
    // flush may still add cells to this row.
    flushedRows_ = static_cast<std::int64_t>(queued_.back().row);
  }
  // Queued cells refer to their bindings by index, so both lists are emptied together. The widths
  // are kept, as they cover the sheet's cells across flushes.
  queued_.clear();
  bindings_.clear();
}

void SheetCells::FitColumns() {
  for (std::size_t column = 0; column < widths_.size(); ++column) {
    // No text or number with a width was queued for this column, so its width is left alone.
    if (widths_[column] == 0) {
      continue;
    }
    // Two characters of margin, then the limits: 3 becomes 5 and is raised to 8, 10 becomes 12,
    // and 100 is held at 60.
    const double width = static_cast<double>(std::clamp(widths_[column] + 2, kNarrowest, kWidest));
    Check(worksheet_set_column(sheet_, static_cast<lxw_col_t>(column),
                               static_cast<lxw_col_t>(column), width, nullptr));
  }
}

}  // namespace TelmFrontEnd
