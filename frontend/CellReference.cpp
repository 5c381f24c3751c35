/*
 * Builds the A1-style references that spreadsheet formulas use from zero-based row and column
 * numbers.
 */
#include "CellReference.h"

#include <algorithm>

namespace TelmFrontEnd {

std::string ColumnLetters(std::int64_t column) {
  std::string letters;
  // There is no letter for zero, so n is one-based and 1 is taken off before each division. Column
  // 27 starts as n = 28, gives B, then n = 1 gives A, reversed to AB.
  for (std::int64_t n = column + 1; n > 0; n = (n - 1) / 26) {
    letters += static_cast<char>('A' + (n - 1) % 26);
  }
  std::reverse(letters.begin(), letters.end());
  return letters;
}

std::string CellReference(std::int64_t row, std::int64_t column) {
  return ColumnLetters(column) + std::to_string(row + 1);
}

std::string QuotedSheetName(std::string_view sheet) {
  std::string quoted = "'";
  for (const char c : sheet) {
    quoted += c;
    // A quote inside the name is doubled, or it would end the quoted name.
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
