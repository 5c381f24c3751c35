/*
 * Collects a sheet's cells in a queue and writes them in row and column order on Flush. The Write
 * methods check the place, record the column's width and the used area, and queue the cell; Bind
 * then attaches a binding to the cell queued last. Flush sorts the queue, drops cells written
 * over, sends the rest to the streamed sheet or the library, and tells the listeners of each one
 * that succeeded. Refusals are counted in the report and returned as false. Widths outlast a
 * Flush, so FitColumns belongs after the last write.
 */
#include "sheets/SheetCells.h"

#include <algorithm>
#include <cmath>

#include "sheets/LibraryInsides.h"
#include "sheets/TextChecks.h"
#include "xlsx/sheet/CellReference.h"

namespace TelmFrontEnd {

namespace {

// Bounds of a fitted width in characters, with the padding of 2 already counted in.
constexpr std::size_t kNarrowest = 8;
constexpr std::size_t kWidest = 60;

}  // namespace

SheetCells::SheetCells(lxw_worksheet* sheet, std::string name, StatusReporter& report,
                       BoundCellSink* bound, StreamedSheets* streamed, TextStorage texts)
    : sheet_(sheet), name_(std::move(name)), report_(report), bound_(bound), streamed_(streamed) {
  if (streamed_ != nullptr) {
    streamed_->Start(sheet_, texts);
  }
}

bool SheetCells::Check(lxw_error error) {
  if (error == LXW_NO_ERROR) {
    return true;
  }
  report_.Count(std::string("writes the workbook library refused (") + lxw_strerror(error) + ")");
  return false;
}

// Every write passes here before it is queued, which is what makes the narrowing casts of row and
// column in Queue lossless.
bool SheetCells::Place(std::int64_t row, std::int64_t column, const char* what) {
  if (!TelmXlsx::OnSheet(row, column)) {
    report_.Count(std::string(what) + " outside the sheet");
    return false;
  }
  // Only a sheet written to disk as it goes refuses rows above those saved.
  if (row < flushedRows_ &&
      (streamed_ != nullptr || (sheet_ != nullptr && WritesRowsAsItGoes(sheet_)))) {
    report_.Count(std::string(what) + " written above rows already saved");
    return false;
  }
  return true;
}

void SheetCells::Widen(std::int64_t column, std::size_t characters) {
  const auto at = static_cast<std::size_t>(column);
  if (at >= widths_.size()) {
    widths_.resize(at + 1, 0);
  }
  widths_[at] = std::max(widths_[at], characters);
}

void SheetCells::Queue(std::int64_t row, std::int64_t column, Kind kind, lxw_format* format,
                       double number, std::string text) {
  // A blank without a format leaves the used area alone, as it puts nothing on the sheet; printing
  // takes its columns and rows from these two.
  if (kind != Kind::kBlank || format != nullptr) {
    lastRow_ = std::max(lastRow_, row);
    lastColumn_ = std::max(lastColumn_, column);
  }
  queued_.push_back(QueuedCell{static_cast<std::uint32_t>(row), static_cast<std::uint16_t>(column),
                               kind, format, kUnbound, number, std::move(text)});
}

bool SheetCells::WriteText(std::int64_t row, std::int64_t column, std::string_view text,
                           lxw_format* format, const char* what, TextWidth width) {
  // Returning here keeps the second check in WriteCellText from counting the same refusal twice.
  if (!Place(row, column, what)) {
    return false;
  }
  bool cut = false;
  std::string shown = CellText(text, &cut);
  return WriteCellText(row, column, std::move(shown), cut, format, what, width);
}

bool SheetCells::WriteCellText(std::int64_t row, std::int64_t column, std::string shown, bool cut,
                               lxw_format* format, const char* what, TextWidth width) {
  if (!Place(row, column, what)) {
    return false;
  }
  if (cut) {
    report_.Count("texts cut to 32767 characters");
  }
  // Measured before escaping, because the column has to fit what the reader sees and not the
  // longer form stored in the file.
  if (width == TextWidth::kFitsColumn) {
    Widen(column, Utf16Length(shown));
  }
  // Escaped here, as it goes to the workbook, so that CellText may be applied twice.
  Queue(row, column, Kind::kText, format, 0.0,
        HasCharacterCode(shown) ? EscapeCharacterCodes(shown) : std::move(shown));
  return true;
}

bool SheetCells::WriteNumber(std::int64_t row, std::int64_t column, double number,
                             std::size_t shownWidth, lxw_format* format, const char* what) {
  // NaN and infinities become a blank that still replaces an earlier write to the cell. It is
  // queued like any other cell, so a Bind that follows finds the right one.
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

// Call it straight after a write that returned true, with no Flush between: it takes the last
// queued cell, and a refused write queues none. The cell keeps an index, which stays valid while
// bindings_ grows.
void SheetCells::Bind(CellBinding binding) {
  queued_.back().binding = static_cast<std::uint32_t>(bindings_.size());
  bindings_.push_back(std::move(binding));
}

bool SheetCells::WriteQueued(const QueuedCell& cell) {
  if (streamed_ != nullptr) {
    return WriteStreamed(cell);
  }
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
  // Without a format there is nothing to write, yet the result is true, so a binding on the cell
  // is still told.
  return cell.format == nullptr ||
         Check(worksheet_write_blank(sheet_, cell.row, cell.column, cell.format));
}

bool SheetCells::WriteStreamed(const QueuedCell& cell) {
  if (cell.kind == Kind::kBlank && cell.format == nullptr) {
    return true;  // no cell at all
  }
  // Place compares rows only; this check also covers the column order within a row.
  if (!streamed_->Follows(cell.row, cell.column)) {
    report_.Count("cells written above or before cells already saved");
    return false;
  }
  bool written = true;
  switch (cell.kind) {
    case Kind::kText:
      written = streamed_->Text(cell.row, cell.column, cell.format, cell.text);
      break;
    case Kind::kNumber:
      written = streamed_->Number(cell.row, cell.column, cell.format, cell.number);
      break;
    case Kind::kBlank:
      written = streamed_->Blank(cell.row, cell.column, cell.format);
      break;
  }
  if (!written) {
    report_.Count("texts the workbook library could not keep (not enough memory)");
  }
  return written;
}

void SheetCells::TellWritten(const QueuedCell& cell) {
  const CellBinding* binding = cell.binding == kUnbound ? nullptr : &bindings_[cell.binding];
  if (binding != nullptr && bound_ != nullptr) {
    // A bound cell is told even when blank, with a null number for text and blanks. The sink must
    // not queue cells on this sheet from inside the call, since Flush is still walking queued_.
    bound_->Written(*this, cell.row, cell.column, *binding,
                    cell.kind == Kind::kNumber ? &cell.number : nullptr);
  } else if (bound_ != nullptr && cell.kind != Kind::kBlank) {
    bound_->FixedWritten(cell.row, cell.column, cell.text,
                         cell.kind == Kind::kNumber ? &cell.number : nullptr);
  }
  // A blank cell without a format is no cell at all.
  if (written_ == nullptr || (cell.kind == Kind::kBlank && cell.format == nullptr)) {
    return;
  }
  const WrittenCell::Kind kind = cell.kind == Kind::kText     ? WrittenCell::Kind::kText
                                 : cell.kind == Kind::kNumber ? WrittenCell::Kind::kNumber
                                                              : WrittenCell::Kind::kBlank;
  // The binding points into bindings_, which Flush empties at its end, so a listener may use it
  // only during the call.
  written_->Written(
      WrittenCell{cell.row, cell.column, kind, cell.format, cell.text, cell.number, binding});
}

void SheetCells::Flush() {
  // Stable, so that of two writes to one cell the later stays the later.
  std::stable_sort(queued_.begin(), queued_.end(), [](const QueuedCell& a, const QueuedCell& b) {
    return a.row != b.row ? a.row < b.row : a.column < b.column;
  });
  for (std::size_t i = 0; i < queued_.size(); ++i) {
    const QueuedCell& cell = queued_[i];
    // After the sort, writes to one cell are neighbours in the order they were made. Of three
    // writes to a cell the first two are counted as written over and the third goes out.
    const bool overwritten = i + 1 < queued_.size() && queued_[i + 1].row == cell.row &&
                             queued_[i + 1].column == cell.column;
    if (overwritten) {
      report_.Count("cells written over by a later one");
    } else if (WriteQueued(cell)) {
      TellWritten(cell);
    }
  }
  if (!queued_.empty()) {
    // This is the last row written, not the one after it, so that row can still be continued.
    // After rows 0 to 9, a sheet saved as it goes accepts row 9 and refuses row 8.
    flushedRows_ = static_cast<std::int64_t>(queued_.back().row);
  }
  queued_.clear();
  bindings_.clear();
}

void SheetCells::FitColumns() {
  for (std::size_t column = 0; column < widths_.size(); ++column) {
    // Zero means that no text or number asked for width here, so the column keeps the library's
    // default.
    if (widths_[column] == 0) {
      continue;
    }
    Check(worksheet_set_column(sheet_, static_cast<lxw_col_t>(column),
                               static_cast<lxw_col_t>(column),
                               FittedWidth(static_cast<std::int64_t>(column)), nullptr));
  }
}

// Printing uses this too, also for columns past the end of widths_, which get the default. 3
// characters give 5, raised to 8; 20 give 22; 100 give 102, lowered to 60.
double SheetCells::FittedWidth(std::int64_t column) const {
  const auto at = static_cast<std::size_t>(column);
  if (column < 0 || at >= widths_.size() || widths_[at] == 0) {
    return kDefaultColumnWidth;
  }
  return static_cast<double>(std::clamp(widths_[at] + 2, kNarrowest, kWidest));
}

}  // namespace TelmFrontEnd
