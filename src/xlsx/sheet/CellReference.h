#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Cell and range references in A1 notation.
namespace TelmFrontEnd {

inline constexpr std::int64_t kSheetRows = 1048576;
inline constexpr std::int64_t kSheetColumns = 16384;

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
// doubled ('It''s here'), which is right for every name.
std::string QuotedSheetName(std::string_view sheet);

// A formula's absolute reference to rows [firstRow, lastRow] of one column of
// another sheet: 'Sheet name'!$A$1:$A$9.
std::string ColumnRange(std::string_view sheet, std::int64_t column, std::int64_t firstRow,
                        std::int64_t lastRow);

}  // namespace TelmFrontEnd
