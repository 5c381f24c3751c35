#pragma once

#include <xlsxwriter.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sheets/SharedStringPlaces.h"
#include "sheets/TemporaryFile.h"

// The cells of the large sheets, written as the worksheet XML they become
// (the rows of <sheetData>) to a file of their own as each sheet is flushed,
// instead of being kept in the workbook library's memory until the save.
// The library lays out everything else of those sheets (columns,
// validations, protection, printing) with an empty <sheetData/>, and each
// part is written from that layout and the rows (SheetParts.h).
//
// One sheet is written at a time, row after row, each row's cells from left
// to right; texts go to the workbook's shared strings, through the library,
// unless the sheet keeps them inline.
namespace TelmFrontEnd {

// How a streamed sheet stores its texts.
enum class TextStorage : std::uint8_t {
  // In the workbook's shared strings, once for all sheets: labels repeat.
  kShared,
  // In the cell, for texts written once (the bindings); a text with a
  // character code (_x0009_) still goes to the shared strings, the one place
  // where every reader undoes the code.
  kInline,
};

// Where one sheet's rows are in the file, and the cells they span.
struct StreamedSheet {
  const lxw_worksheet* sheet;
  std::uint64_t offset;
  std::uint64_t length;
  // The range the cells take ("B2:F30"); empty for a sheet without cells.
  std::string dimension;
};

class StreamedSheets {
 public:
  // The file goes into `folder`, beside the workbook (TemporaryFile.h),
  // written in pieces of about `writeSize` bytes.
  StreamedSheets(const std::string& folder, lxw_sst* sharedStrings,
                 std::size_t writeSize = TemporaryFile::kDefaultWriteSize);

  // Why the cells cannot be or were not all written (no room on the disk),
  // empty while all is well.
  const std::string& Problem() const { return file_.Problem(); }

  // Starts the rows of `sheet`, ending those of the sheet before.
  void Start(const lxw_worksheet* sheet, TextStorage texts);
  // Whether a cell there comes after the last one written: not in a row
  // above, nor left of it in its row.
  bool Follows(std::uint32_t row, std::uint16_t column) const {
    return open_ && (row > row_ || (row == row_ && column > column_));
  }
  // False when the cell does not follow the last one written, or a text
  // could not be shared (no memory); nothing is written then. An empty text
  // is written as a blank cell, as the library does.
  bool Text(std::uint32_t row, std::uint16_t column, lxw_format* format, const std::string& text);
  bool Number(std::uint32_t row, std::uint16_t column, lxw_format* format, double number);
  bool Blank(std::uint32_t row, std::uint16_t column, lxw_format* format);
  // Ends the last sheet's rows, which Sheets() then lists whole.
  void EndSheet();
  // Ends the last sheet's rows and writes everything out; the sheets are
  // then as Sheets() lists them.
  void Finish();

  const std::vector<StreamedSheet>& Sheets() const { return sheets_; }
  // Keeps `text` at the end of the file, once the sheets are finished, for
  // Read; its offset there. False (with Problem) when it cannot.
  bool Keep(std::string_view text, std::uint64_t& offset);
  // Reads `size` bytes at `offset` of the file; false when it cannot.
  bool Read(std::uint64_t offset, char* into, std::size_t size) const {
    return file_.Read(offset, into, size);
  }

 private:
  bool Begin(std::uint32_t row, std::uint16_t column, lxw_format* format);

  TemporaryFile file_;
  SharedStringPlaces sharedStrings_;
  std::vector<StreamedSheet> sheets_;
  bool open_ = false;  // a sheet is started and not ended
  TextStorage texts_ = TextStorage::kShared;
  // The open sheet's open row and last column; its first and last cell.
  std::int64_t row_ = -1;
  std::int64_t column_ = -1;
  std::uint32_t firstRow_ = 0, lastRow_ = 0;
  std::uint16_t firstColumn_ = 0, lastColumn_ = 0;
};

}  // namespace TelmFrontEnd
