#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Where a cell is on its sheet, and its A1 reference.
namespace TelmXlsx {

inline constexpr std::uint32_t kSheetRows = 1048576;
inline constexpr std::uint32_t kSheetColumns = 16384;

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
