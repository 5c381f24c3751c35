#include "xlsx/read/BoundWorkbook.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <tuple>
#include <unordered_map>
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

// The layout lines of each of the bindings' sheets, each checked to name cells a sheet has.
std::vector<std::vector<const LayoutCells*>> LayoutsBySheet(const std::string& path,
                                                            const BindingsDocument& bindings) {
  std::vector<std::vector<const LayoutCells*>> bySheet(bindings.sheets.size());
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
    bySheet[row.sheet].push_back(&row);
  }
  return bySheet;
}

// The fixed cells of one sheet, sorted by position: made as the sheet is read,
// so that only one sheet's are held at a time.
std::vector<FixedCell> FixedCellsOf(const std::vector<const LayoutCells*>& layouts) {
  std::vector<FixedCell> cells;
  for (const LayoutCells* row : layouts) {
    for (const LayoutDigestAt& cell : LayoutDigests(row->digests)) {
      cells.push_back(
          {CellPosition{row->row + cell.rowOffset, row->column + cell.columnOffset}, cell.digest});
    }
  }
  std::stable_sort(cells.begin(), cells.end(),
                   [](const FixedCell& a, const FixedCell& b) { return a.position < b.position; });
  return cells;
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

// The workbook's worksheets by name, as WorkbookParts::Worksheet finds them
// (the first of a name that has a part), found once: a workbook of thousands
// of sheets is not searched through for each.
std::unordered_map<std::string_view, const WorkbookSheet*> WorksheetsByName(
    const WorkbookParts& parts) {
  std::unordered_map<std::string_view, const WorkbookSheet*> byName;
  for (const WorkbookSheet& sheet : parts.sheets) {
    if (!sheet.part.empty()) {
      byName.try_emplace(sheet.name, &sheet);
    }
  }
  return byName;
}

// The first fixed cell of a sheet (in their order) that no longer holds what
// was written, as far as known.
struct FirstMoved {
  std::size_t index = static_cast<std::size_t>(-1);  // into the sheet's fixed cells
  CellPosition position;

  void Note(std::size_t at, CellPosition where) {
    if (at < index) {
      index = at;
      position = where;
    }
  }
};

// A fixed cell that holds a shared string, decided once the strings are read;
// kept small, as a sheet's labels and units are shared strings by the million.
struct SharedFixedCell {
  std::uint32_t index;  // into its sheet's fixed cells
  std::uint32_t string;
  std::array<char, 2> digest;
};

// What each bound cell holds, and where each sheet's fixed cells first differ
// from what was written: every bound sheet streamed once, keeping the bound
// cells and whether its fixed cells stand alone, then the shared strings they need.
void ReadBoundCells(const ZipPackage& package, const WorkbookParts& parts,
                    BoundWorkbook& workbook) {
  const BindingsDocument& bindings = workbook.bindings;
  std::vector<CellContent>& contents = workbook.cells;
  contents.assign(bindings.cells.size(), CellContent());
  workbook.movedAt.assign(bindings.sheets.size(), std::string());
  std::vector<std::pair<std::size_t, std::uint32_t>> sharedCells;  // binding, string
  NeededSharedStrings strings;
  const std::vector<std::vector<BoundPosition>> bySheet = BoundPositions(package.Path(), bindings);
  const std::vector<std::vector<const LayoutCells*>> layouts =
      LayoutsBySheet(package.Path(), bindings);
  const std::unordered_map<std::string_view, const WorkbookSheet*> worksheets =
      WorksheetsByName(parts);
  std::vector<FirstMoved> moved(bindings.sheets.size());
  std::vector<SharedFixedCell> fixedShared;
  std::vector<std::size_t> fixedSharedOf(bindings.sheets.size() + 1, 0);  // sheet s: from [s] on
  for (std::size_t s = 0; s < bySheet.size(); ++s) {
    fixedSharedOf[s] = fixedSharedOf[s + 1] = fixedShared.size();
    const std::vector<BoundPosition>& positions = bySheet[s];
    if (positions.empty()) {
      continue;
    }
    const auto found = worksheets.find(bindings.sheets[s]);
    const WorkbookSheet* sheet = found == worksheets.end() ? nullptr : found->second;
    if (sheet == nullptr) {
      for (const auto& [position, binding] : positions) {
        contents[binding].kind = CellContent::Kind::kMissingSheet;
      }
      continue;
    }
    const std::vector<FixedCell> fixed = FixedCellsOf(layouts[s]);
    // Whether each fixed cell was met in place; one not met at all was moved.
    std::vector<bool> inPlace(fixed.size(), false);
    const auto bound = [&](CellPosition position) {
      return std::equal_range(positions.begin(), positions.end(), BoundPosition(position, 0),
                              PositionBefore);
    };
    const auto fixedAt = [&](CellPosition position) {
      return std::equal_range(
          fixed.begin(), fixed.end(), FixedCell{position, {}},
          [](const FixedCell& a, const FixedCell& b) { return a.position < b.position; });
    };
    const std::size_t sharedBefore = fixedShared.size();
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
            if (cell.sharedString && at->digest.size() == 2) {
              strings.Need(*cell.sharedString);
              inPlace[i] = true;  // unless its string says otherwise
              fixedShared.push_back({static_cast<std::uint32_t>(i),
                                     *cell.sharedString,
                                     {at->digest[0], at->digest[1]}});
            } else {
              inPlace[i] = DigestNow(cell.content) == at->digest;
            }
          }
        });
    const auto notInPlace = std::find(inPlace.begin(), inPlace.end(), false);
    if (notInPlace != inPlace.end()) {
      const auto i = static_cast<std::size_t>(notInPlace - inPlace.begin());
      moved[s].Note(i, fixed[i].position);
    }
    // Only the shared strings of cells before the first moved can tell of one before it.
    fixedShared.erase(
        std::remove_if(fixedShared.begin() + static_cast<std::ptrdiff_t>(sharedBefore),
                       fixedShared.end(),
                       [&](const SharedFixedCell& cell) { return cell.index >= moved[s].index; }),
        fixedShared.end());
    fixedSharedOf[s + 1] = fixedShared.size();
  }
  strings.Read(package, parts.sharedStrings);
  for (const auto& [binding, string] : sharedCells) {
    contents[binding].text = strings.Text(string);
  }
  for (std::size_t s = 0; s < moved.size(); ++s) {
    std::size_t firstShared = static_cast<std::size_t>(-1);
    for (std::size_t c = fixedSharedOf[s]; c < fixedSharedOf[s + 1]; ++c) {
      const SharedFixedCell& cell = fixedShared[c];
      if (LayoutDigestOfText(strings.Text(cell.string)) !=
          std::string_view(cell.digest.data(), cell.digest.size())) {
        firstShared = std::min<std::size_t>(firstShared, cell.index);
      }
    }
    if (firstShared < moved[s].index) {
      // Its place is found again: the sheet's fixed cells were not kept.
      moved[s].Note(firstShared, FixedCellsOf(layouts[s])[firstShared].position);
    }
    if (moved[s].index != static_cast<std::size_t>(-1)) {
      workbook.movedAt[s] = CellReferenceText(moved[s].position);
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
