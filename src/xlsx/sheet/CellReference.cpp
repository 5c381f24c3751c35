/*
 * Writes cell, column and range references from rows and columns counted from 0, and converts
 * between A1 text and positions counted from 1. The two conventions meet only in the text, so a
 * caller must not pass the numbers of one to the functions of the other.
 */
#include "xlsx/sheet/CellReference.h"

#include <algorithm>
#include <charconv>

namespace TelmXlsx {

namespace {

// The letters of `column` into `into` (room for 14: enough for any column); their count.
std::size_t WriteColumnLetters(std::int64_t column, char* into) {
  std::size_t count = 0;
  // The last letter comes out first, hence the reversal below. Column 27 starts as n = 28 and
  // gives "B", then n = 1 gives "A": "AB".
  for (std::int64_t n = column + 1; n > 0; n = (n - 1) / 26) {
    into[count++] = static_cast<char>('A' + (n - 1) % 26);
  }
  std::reverse(into, into + count);
  return count;
}

bool IsUpperLetter(char c) {
  return c >= 'A' && c <= 'Z';
}

}  // namespace

std::string ColumnLetters(std::int64_t column) {
  char letters[kCellReferenceRoom];
  return std::string(letters, WriteColumnLetters(column, letters));
}

// `into` needs kCellReferenceRoom characters, the limit given to std::to_chars. No terminating
// zero is written, so the returned length is the only mark of the end.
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

// For sheet Data, column 1 and rows 0 to 8 this gives 'Data'!$B$1:$B$9.
std::string ColumnRange(std::string_view sheet, std::int64_t column, std::int64_t firstRow,
                        std::int64_t lastRow) {
  const std::string quoted = QuotedSheetName(sheet) + "!";
  std::string letters = "$";  // appended, not prefixed: GCC 12 warns wrongly on "$" + text
  letters += ColumnLetters(column);
  letters += '$';
  return quoted + letters + std::to_string(firstRow + 1) + ":" + letters +
         std::to_string(lastRow + 1);
}

std::optional<CellPosition> ParseCellReference(std::string_view reference) {
  CellPosition position;
  std::size_t i = 0;
  // Stopping at three letters keeps the column at 18278 ("ZZZ") or less, so it cannot overflow. A
  // fourth letter is left to the digits, where it is refused.
  while (i < reference.size() && IsUpperLetter(reference[i]) && i < 3) {
    position.column = position.column * 26 + static_cast<std::uint32_t>(reference[i] - 'A' + 1);
    ++i;
  }
  const std::string_view digits = reference.substr(i);
  if (i == 0 || position.column > kSheetColumns || digits.empty() || digits.front() == '0') {
    return std::nullopt;
  }
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), position.row);
  // The whole rest must be digits, so "B7:C9" is refused, as is a row too large for 32 bits.
  if (error != std::errc() || end != digits.data() + digits.size() || position.row > kSheetRows) {
    return std::nullopt;
  }
  return position;
}

std::string CellReferenceText(CellPosition position) {
  std::string letters;
  for (std::uint32_t column = position.column; column > 0; column = (column - 1) / 26) {
    letters.insert(letters.begin(), static_cast<char>('A' + (column - 1) % 26));
  }
  return letters + std::to_string(position.row);
}

}  // namespace TelmXlsx
