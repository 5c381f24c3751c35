#include "sheets/CellReference.h"

#include <algorithm>
#include <charconv>

namespace TelmFrontEnd {

namespace {

// The letters of `column` into `into` (room for 14: enough for any column); their count.
std::size_t WriteColumnLetters(std::int64_t column, char* into) {
  std::size_t count = 0;
  for (std::int64_t n = column + 1; n > 0; n = (n - 1) / 26) {
    into[count++] = static_cast<char>('A' + (n - 1) % 26);
  }
  std::reverse(into, into + count);
  return count;
}

}  // namespace

std::string ColumnLetters(std::int64_t column) {
  char letters[kCellReferenceRoom];
  return std::string(letters, WriteColumnLetters(column, letters));
}

std::size_t WriteCellReference(std::int64_t row, std::int64_t column, char* into) {
  const std::size_t letters = WriteColumnLetters(column, into);
  return static_cast<std::size_t>(
      std::to_chars(into + letters, into + kCellReferenceRoom, row + 1).ptr - into);
}

std::string CellReference(std::int64_t row, std::int64_t column) {
  char reference[kCellReferenceRoom];
  return std::string(reference, WriteCellReference(row, column, reference));
}

std::string QuotedSheetName(std::string_view sheet) {
  std::string quoted = "'";
  for (const char c : sheet) {
    quoted += c;
    if (c == '\'') {
      quoted += '\'';
    }
  }
  quoted += '\'';
  return quoted;
}

std::string ColumnRange(std::string_view sheet, std::int64_t column, std::int64_t firstRow,
                        std::int64_t lastRow) {
  const std::string quoted = QuotedSheetName(sheet) + "!";
  std::string letters = "$";  // appended, not prefixed: GCC 12 warns wrongly on "$" + text
  letters += ColumnLetters(column);
  letters += '$';
  return quoted + letters + std::to_string(firstRow + 1) + ":" + letters +
         std::to_string(lastRow + 1);
}

}  // namespace TelmFrontEnd
