#pragma once

#include <xlsxwriter.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sheets/StatusReporter.h"
#include "sheets/StreamedSheets.h"
#include "xlsx/bindings/BindingsForm.h"

// Every write to one worksheet goes through here: positions off the sheet
// are counted and skipped, texts are checked, every return code of the
// workbook library is checked and a refused write counted, never dropped
// silently.
//
// Cells are queued and handed on in row order by Flush(): to the workbook
// library, or, for a sheet whose cells are streamed (StreamedSheets.h), to
// the rows' file, which refuses a write above the rows already there. A
// streamed sheet takes no cell from the library directly: its part must come
// out of the library without cells to take the streamed ones. Tables may be written in any
// order and over each other; the later write of a cell wins, and so do its binding and drop-down:
// those of a cell written over are never written.
namespace TelmFrontEnd {

class SheetCells;

// What a bound cell carries besides its value, kept with the queued cell.
struct CellBinding {
  std::string_view moniker;  // the description's own text, which outlives the sheet
  TelmXlsx::BindingDetails details;
  // The case's value: a number's (`number`) or the text (`text`); neither for none.
  enum class Internal : std::uint8_t { kNone, kNumber, kText } internal = Internal::kNone;
  double number = 0.0;
  std::string text;
  // The objects the moniker's attachment steps led to, each name ended by a NUL.
  std::string pathObjects;
  // The drop-down's items, the description's own; null for none.
  const std::vector<std::string>* possibleValues = nullptr;
};

// Told of each bound cell that is finally written, with the number it holds
// (null unless it holds one).
class BoundCellSink {
 public:
  virtual void Written(SheetCells& sheet, std::uint32_t row, std::uint16_t column,
                       const CellBinding& binding, const double* number) = 0;
  // Each cell with content that is not bound (a label, a title, a unit, a
  // message), finally written: its text as written (character codes
  // escaped), or its number.
  virtual void FixedWritten(std::uint32_t row, std::uint16_t column, std::string_view text,
                            const double* number) {
    static_cast<void>(row), static_cast<void>(column), static_cast<void>(text),
        static_cast<void>(number);
  }

 protected:
  ~BoundCellSink() = default;
};

// Whether a text counts for its column's width: the texts of tables do;
// titles and messages overflow into the empty cells beside them instead.
enum class TextWidth : std::uint8_t { kFitsColumn, kOverflows };

// A column's width when nothing widens it, in characters (the spreadsheet's default).
inline constexpr double kDefaultColumnWidth = 8.43;
// A cell as the workbook library finally gets it, for a second picture of the
// sheet (the preview page): written over cells and refused writes never come.
struct WrittenCell {
  enum class Kind : std::uint8_t { kText, kNumber, kBlank };
  std::uint32_t row;
  std::uint16_t column;
  Kind kind;
  lxw_format* format;
  std::string_view text;       // as written: character codes escaped (TextChecks.h)
  double number;               // for kNumber
  const CellBinding* binding;  // null for a cell that is not bound
};

// Told of every cell finally written, in row order.
class WrittenCellSink {
 public:
  virtual void Written(const WrittenCell& cell) = 0;

 protected:
  ~WrittenCellSink() = default;
};

class SheetCells {
 public:
  // `bound` hears of the bound cells finally written; it may be null when none are.
  // With `streamed`, the cells go there, not to the library, their texts as `texts` says.
  SheetCells(lxw_worksheet* sheet, std::string name, StatusReporter& report,
             BoundCellSink* bound = nullptr, StreamedSheets* streamed = nullptr,
             TextStorage texts = TextStorage::kShared);

  // `what` names the kind of content for the counts ("cells", "labels").
  // False when the cell cannot be placed (off the sheet).
  bool WriteText(std::int64_t row, std::int64_t column, std::string_view text, lxw_format* format,
                 const char* what, TextWidth width = TextWidth::kFitsColumn);
  // A text CellText already made a cell's text; `cut` as it told.
  bool WriteCellText(std::int64_t row, std::int64_t column, std::string shown, bool cut,
                     lxw_format* format, const char* what,
                     TextWidth width = TextWidth::kFitsColumn);
  // `shownWidth`: the characters the number takes when shown, for the column width.
  bool WriteNumber(std::int64_t row, std::int64_t column, double number, std::size_t shownWidth,
                   lxw_format* format, const char* what);
  bool WriteBlank(std::int64_t row, std::int64_t column, lxw_format* format, const char* what);
  // Gives the cell written last (the write must have succeeded) its binding.
  void Bind(CellBinding binding);
  // `written` hears of every cell Flush() writes from now on; null: none does.
  void TellWrittenCells(WrittenCellSink* written) { written_ = written; }

  // Writes the queued cells, row by row. A writer that goes down the sheet
  // may flush as it goes; nothing may be written above a flushed row after.
  void Flush();

  // Counts a refused call; true when `error` is none.
  bool Check(lxw_error error);

  // Widens the columns written to, to fit their longest text (within limits).
  void FitColumns();
  // The width FitColumns gives `column`, in characters.
  double FittedWidth(std::int64_t column) const;

  // The last row and column any cell was written to (from 0); -1 for none.
  std::int64_t LastRow() const { return lastRow_; }
  std::int64_t LastColumn() const { return lastColumn_; }

  lxw_worksheet* Sheet() const { return sheet_; }
  const std::string& Name() const { return name_; }
  StatusReporter& Report() const { return report_; }

 private:
  enum class Kind : std::uint8_t { kText, kNumber, kBlank };
  struct QueuedCell {
    std::uint32_t row;
    std::uint16_t column;
    Kind kind;
    lxw_format* format;
    std::uint32_t binding;  // into bindings_, or kUnbound
    double number;
    std::string text;
  };
  static constexpr std::uint32_t kUnbound = 0xFFFFFFFF;

  bool Place(std::int64_t row, std::int64_t column, const char* what);
  void Widen(std::int64_t column, std::size_t characters);
  void Queue(std::int64_t row, std::int64_t column, Kind kind, lxw_format* format, double number,
             std::string text);
  bool WriteQueued(const QueuedCell& cell);
  bool WriteStreamed(const QueuedCell& cell);
  void TellWritten(const QueuedCell& cell);

  lxw_worksheet* sheet_;
  std::string name_;
  StatusReporter& report_;
  BoundCellSink* bound_;
  StreamedSheets* streamed_;
  WrittenCellSink* written_ = nullptr;
  std::vector<QueuedCell> queued_;
  std::vector<CellBinding> bindings_;  // of the queued cells
  std::vector<std::size_t> widths_;    // by column, in characters; 0 for none written
  std::int64_t flushedRows_ = 0;       // rows above this one are on disk
  std::int64_t lastRow_ = -1;
  std::int64_t lastColumn_ = -1;
};

}  // namespace TelmFrontEnd
