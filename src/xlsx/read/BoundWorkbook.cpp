#include "xlsx/read/BoundWorkbook.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "xlsx/bindings/LayoutDigest.h"
#include "xlsx/package/WorkbookParts.h"
#include "xlsx/package/ZipPackage.h"
#include "xlsx/read/BindingsSheetReader.h"
#include "xlsx/read/SharedStrings.h"
#include "xlsx/read/SheetCellReader.h"
#include "xlsx/sheet/CellReference.h"

namespace TelmXlsx {

namespace {

BindingsDocument ReadBindings(const ZipPackage& package, const WorkbookParts& parts) {
  try {
    return ReadBindingsSheet(package, parts);
  } catch (const BindingsFormError& error) {
    throw WorkbookReadError(BindingsChanged(package.Path(), error.what()));
  }
}

using BoundPosition = std::pair<CellPosition, std::size_t>;  // a cell, and its binding

bool PositionBefore(const BoundPosition& a, const BoundPosition& b) {
  return a.first < b.first;
}

// The bound cells of each of the bindings' sheets, sorted by position.
std::vector<std::vector<BoundPosition>> BoundPositions(const std::string& path,
                                                       const BindingsDocument& bindings) {
  std::vector<std::vector<BoundPosition>> bySheet(bindings.sheets.size());
  for (std::size_t i = 0; i < bindings.cells.size(); ++i) {
    const BindingCell& cell = bindings.cells[i];
    const std::optional<CellPosition> position = ParseCellReference(cell.cell);
    if (!position) {
      throw WorkbookReadError(BindingsChanged(path, "the binding of " + cell.moniker +
                                                        " names the cell \"" + cell.cell +
                                                        "\", which is no cell of a sheet"));
    }
    bySheet[cell.sheet].emplace_back(*position, i);
  }
  for (std::vector<BoundPosition>& positions : bySheet) {
    std::sort(positions.begin(), positions.end());
  }
  return bySheet;
}

// A fixed cell the bindings record, and what it held when written.
struct FixedCell {
  CellPosition position;
  std::string_view digest;
};

// The fixed cells of each of the bindings' sheets, sorted by position.
std::vector<std::vector<FixedCell>> FixedPositions(const std::string& path,
                                                   const BindingsDocument& bindings) {
  std::vector<std::vector<FixedCell>> bySheet(bindings.sheets.size());
  for (const LayoutCells& row : bindings.layout) {
    const std::uint32_t rows = LayoutRows(row.digests);
    const std::uint32_t columns = LayoutColumns(row.digests);
    if (row.row > kSheetRows || row.column > kSheetColumns || rows > kSheetRows - row.row + 1 ||
        columns > kSheetColumns - row.column + 1) {
      throw WorkbookReadError(BindingsChanged(
          path, "the layout of sheet " + std::to_string(row.sheet + 1) + " names cells from " +
                    "row " + std::to_string(row.row) + ", column " + std::to_string(row.column) +
                    " on, beyond what a sheet has"));
    }
    for (const LayoutDigestAt& cell : LayoutDigests(row.digests)) {
      bySheet[row.sheet].push_back(
          {CellPosition{row.row + cell.rowOffset, row.column + cell.columnOffset}, cell.digest});
    }
  }
  for (std::vector<FixedCell>& cells : bySheet) {
    std::stable_sort(cells.begin(), cells.end(), [](const FixedCell& a, const FixedCell& b) {
      return a.position < b.position;
    });
  }
  return bySheet;
}

// The digest of what a fixed cell holds now; empty for an empty cell, which
// matches no digest.
std::string DigestNow(const CellContent& content) {
  switch (content.kind) {
    case CellContent::Kind::kNumber:
      return LayoutDigestOfNumber(content.number);
    case CellContent::Kind::kText:
    case CellContent::Kind::kError:
      return LayoutDigestOfText(content.text);
    case CellContent::Kind::kBoolean:
      return LayoutDigestOfText(content.number != 0.0 ? "TRUE" : "FALSE");
    case CellContent::Kind::kEmpty:
    case CellContent::Kind::kUncalculated:  // no label the program wrote is a formula
    case CellContent::Kind::kMissingSheet:
      break;
  }
  return std::string();
}

// What each bound cell holds, and where each sheet's fixed cells first differ
// from what was written: every bound sheet streamed once, keeping the bound
// and the fixed cells alone, then the shared strings they need.
void ReadBoundCells(const ZipPackage& package, const WorkbookParts& parts,
                    BoundWorkbook& workbook) {
  const BindingsDocument& bindings = workbook.bindings;
  std::vector<CellContent>& contents = workbook.cells;
  contents.assign(bindings.cells.size(), CellContent());
  workbook.movedAt.assign(bindings.sheets.size(), std::string());
  std::vector<std::pair<std::size_t, std::uint32_t>> sharedCells;  // binding, string
  NeededSharedStrings strings;
  const std::vector<std::vector<BoundPosition>> bySheet = BoundPositions(package.Path(), bindings);
  const std::vector<std::vector<FixedCell>> fixedBySheet = FixedPositions(package.Path(), bindings);
  // Whether each fixed cell still holds what was written, sheet by sheet in
  // their order; for one that holds a shared string, the string, decided
  // once the strings are read.
  enum class Fixed : std::uint8_t { kMoved, kInPlace, kSharedString };
  std::vector<std::vector<Fixed>> fixedNow(bindings.sheets.size());
  std::vector<std::tuple<std::size_t, std::size_t, std::uint32_t>> fixedShared;  // sheet, cell
  for (std::size_t s = 0; s < bySheet.size(); ++s) {
    const std::vector<BoundPosition>& positions = bySheet[s];
    if (positions.empty()) {
      continue;
    }
    const WorkbookSheet* sheet = parts.Worksheet(bindings.sheets[s]);
    if (sheet == nullptr) {
      for (const auto& [position, binding] : positions) {
        contents[binding].kind = CellContent::Kind::kMissingSheet;
      }
      continue;
    }
    const std::vector<FixedCell>& fixed = fixedBySheet[s];
    fixedNow[s].assign(fixed.size(), Fixed::kMoved);
    const auto bound = [&](CellPosition position) {
      return std::equal_range(positions.begin(), positions.end(), BoundPosition(position, 0),
                              PositionBefore);
    };
    const auto fixedAt = [&](CellPosition position) {
      return std::equal_range(
          fixed.begin(), fixed.end(), FixedCell{position, {}},
          [](const FixedCell& a, const FixedCell& b) { return a.position < b.position; });
    };
    ReadSheetCells(
        package, sheet->part,
        [&](CellPosition position) {
          if (std::binary_search(positions.begin(), positions.end(), BoundPosition(position, 0),
                                 PositionBefore)) {
            return true;
          }
          const auto [first, last] = fixedAt(position);
          return first != last;
        },
        [&](CellPosition position, SheetCell&& cell) {
          const auto [first, last] = bound(position);
          for (auto at = first; at != last; ++at) {
            contents[at->second] = cell.content;
            if (cell.sharedString) {
              strings.Need(*cell.sharedString);
              sharedCells.emplace_back(at->second, *cell.sharedString);
            }
          }
          const auto [fixedFirst, fixedLast] = fixedAt(position);
          for (auto at = fixedFirst; at != fixedLast; ++at) {
            const auto i = static_cast<std::size_t>(at - fixed.begin());
            if (cell.sharedString) {
              strings.Need(*cell.sharedString);
              fixedNow[s][i] = Fixed::kSharedString;
              fixedShared.emplace_back(s, i, *cell.sharedString);
            } else {
              fixedNow[s][i] =
                  DigestNow(cell.content) == at->digest ? Fixed::kInPlace : Fixed::kMoved;
            }
          }
        });
  }
  strings.Read(package, parts.sharedStrings);
  for (const auto& [binding, string] : sharedCells) {
    contents[binding].text = strings.Text(string);
  }
  for (const auto& [s, i, string] : fixedShared) {
    fixedNow[s][i] = LayoutDigestOfText(strings.Text(string)) == fixedBySheet[s][i].digest
                         ? Fixed::kInPlace
                         : Fixed::kMoved;
  }
  for (std::size_t s = 0; s < fixedNow.size(); ++s) {
    const auto moved = std::find(fixedNow[s].begin(), fixedNow[s].end(), Fixed::kMoved);
    if (moved != fixedNow[s].end()) {
      workbook.movedAt[s] = CellReferenceText(
          fixedBySheet[s][static_cast<std::size_t>(moved - fixedNow[s].begin())].position);
    }
  }
}

}  // namespace

BoundWorkbook ReadBoundWorkbook(const std::string& path) {
  const ZipPackage package(path);
  const WorkbookParts parts = ReadWorkbookParts(package);
  BoundWorkbook workbook;
  workbook.bindings = ReadBindings(package, parts);
  ReadBoundCells(package, parts, workbook);
  return workbook;
}

}  // namespace TelmXlsx
