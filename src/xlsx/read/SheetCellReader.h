#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "xlsx/package/ZipPackage.h"
#include "xlsx/read/BoundWorkbook.h"
#include "xlsx/sheet/CellReference.h"

// A worksheet's cells, streamed from its part: the position of every cell is
// known as it starts (from its reference, or from the one before it when it
// has none), and only the values of the cells asked for are read.
namespace TelmXlsx {

struct SheetCell {
  CellContent content;
  // For a cell that holds a shared string: its number, the text still to be
  // read from the shared strings (content is then empty text until it is).
  std::optional<std::uint32_t> sharedString;
};

// Calls take for every cell that wanted accepts, with what it holds (a
// formula's cached value and its text, or that it has none; a date as its
// ISO 8601 text). Throws
// WorkbookReadError for a part that is damaged or holds a cell no sheet can.
void ReadSheetCells(const ZipPackage& package, std::string_view part,
                    const std::function<bool(CellPosition)>& wanted,
                    const std::function<void(CellPosition, SheetCell&&)>& take);

}  // namespace TelmXlsx
