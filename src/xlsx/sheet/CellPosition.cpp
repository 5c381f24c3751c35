/*
 * Converts between A1 references and positions counted from 1. Parsing takes one to three capital
 * letters and a row number without a leading zero, and gives nothing for a place off the sheet.
 */
#include "xlsx/sheet/CellPosition.h"

#include <charconv>

namespace TelmXlsx {

namespace {

bool IsUpperLetter(char c) {
  return c >= 'A' && c <= 'Z';
}

}  // namespace

std::optional<CellPosition> ParseCellReference(std::string_view reference) {
  CellPosition position;
  std::size_t i = 0;
  while (i < reference.size() && IsUpperLetter(reference[i]) && i < 3) {
    // Letters count from 1, not 0: "AB" is 1 * 26 + 2 = 28.
    position.column = position.column * 26 + static_cast<std::uint32_t>(reference[i] - 'A' + 1);
    ++i;
  }
  const std::string_view digits = reference.substr(i);
  if (i == 0 || position.column > kSheetColumns || digits.empty() || digits.front() == '0') {
    return std::nullopt;
  }
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), position.row);
  if (error != std::errc() || end != digits.data() + digits.size() || position.row > kSheetRows) {
    return std::nullopt;
  }
  return position;
}

std::string CellReferenceText(CellPosition position) {
  std::string letters;
  // Taking 1 off first makes column 26 "Z" and 27 "AA".
  for (std::uint32_t column = position.column; column > 0; column = (column - 1) / 26) {
    letters.insert(letters.begin(), static_cast<char>('A' + (column - 1) % 26));
  }
  return letters + std::to_string(position.row);
}

}  // namespace TelmXlsx
