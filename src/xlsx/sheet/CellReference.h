#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Cell and range references in A1 notation, as the front end writes them
// (rows and columns from 0) and as a workbook read back holds them (from 1).
namespace TelmXlsx {

inline constexpr std::uint32_t kSheetRows = 1048576;
inline constexpr std::uint32_t kSheetColumns = 16384;

inline bool OnSheet(std::int64_t row, std::int64_t column) {
  return row >= 0 && row < kSheetRows && column >= 0 && column < kSheetColumns;
}

// "A" for 0, "AA" for 26.
std::string ColumnLetters(std::int64_t column);

// "B3" for row 2, column 1 (both from 0).
std::string CellReference(std::int64_t row, std::int64_t column);

// The room WriteCellReference needs, for any row and column from 0.
inline constexpr std::size_t kCellReferenceRoom = 40;
// CellReference(row, column) written into `into`, for writers of many cells;
// its length.
std::size_t WriteCellReference(std::int64_t row, std::int64_t column, char* into);

// A sheet's name as a reference names it: in apostrophes, each of its own
// doubled ('It''s here'), which is right for every name. The one rule for
// quoting a sheet's name, in formulas and in messages alike.
std::string QuotedSheetName(std::string_view sheet);

// A formula's absolute reference to rows [firstRow, lastRow] of one column of
// another sheet: 'Sheet name'!$A$1:$A$9.
std::string ColumnRange(std::string_view sheet, std::int64_t column, std::int64_t firstRow,
                        std::int64_t lastRow);

// Where a cell is on its sheet, as a workbook read back gives it.
struct CellPosition {
  std::uint32_t row = 0;     // from 1, as the sheet numbers them
  std::uint32_t column = 0;  // from 1: A is 1

  auto operator<=>(const CellPosition&) const = default;
};

// "B7" as row 7, column 2; nothing for a text that is no cell of a sheet
// ("B0", "XFE1", "$B$7", "B07").
std::optional<CellPosition> ParseCellReference(std::string_view reference);

// The A1 reference of a position: "B7".
std::string CellReferenceText(CellPosition position);

}  // namespace TelmXlsx
