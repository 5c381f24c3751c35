#include "xlsx/read/BoundWorkbook.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "xlsx/bindings/LayoutDigest.h"
#include "xlsx/package/WorkbookParts.h"
#include "xlsx/package/ZipPackage.h"
#include "xlsx/read/BindingsSheetReader.h"
#include "xlsx/read/SharedStrings.h"
#include "xlsx/read/SheetCellReader.h"
#include "xlsx/read/TasksInOrder.h"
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

// What reading one bound sheet found, besides the contents of its bound cells.
struct SheetReading {
  std::vector<std::uint32_t> neededStrings;                        // in the order met
  std::vector<std::pair<std::size_t, std::uint32_t>> sharedCells;  // binding, string
  // Its fixed cells that hold a shared string, before the first that moved.
  std::vector<SharedFixedCell> fixedShared;
  FirstMoved moved;
};

// Streams one bound sheet, keeping the contents of its bound cells (into
// `contents`, at their bindings, which no other sheet has) and whether its
// fixed cells stand where they were written.
SheetReading ReadBoundSheet(const ZipPackage& package, std::string_view part,
                            const std::vector<BoundPosition>& positions,
                            const std::vector<const LayoutCells*>& layouts,
                            std::vector<CellContent>& contents) {
  SheetReading reading;
  const std::vector<FixedCell> fixed = FixedCellsOf(layouts);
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
  const auto need = [&](std::uint32_t string) {
    if (reading.neededStrings.empty() || reading.neededStrings.back() != string) {
      reading.neededStrings.push_back(string);
    }
  };
  ReadSheetCells(
      package, part,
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
            need(*cell.sharedString);
            reading.sharedCells.emplace_back(at->second, *cell.sharedString);
          }
        }
        const auto [fixedFirst, fixedLast] = fixedAt(position);
        for (auto at = fixedFirst; at != fixedLast; ++at) {
          const auto i = static_cast<std::size_t>(at - fixed.begin());
          if (cell.sharedString && at->digest.size() == 2) {
            need(*cell.sharedString);
            inPlace[i] = true;  // unless its string says otherwise
            reading.fixedShared.push_back({static_cast<std::uint32_t>(i),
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
    reading.moved.Note(i, fixed[i].position);
  }
  // Only the shared strings of cells before the first moved can tell of one before it.
  std::erase_if(reading.fixedShared,
                [&](const SharedFixedCell& cell) { return cell.index >= reading.moved.index; });
  return reading;
}

// The most threads that read a workbook's sheets at once, each with its own
// handle on the file: beyond this, the file and the merging gain little.
constexpr std::size_t kMostSheetReaders = 4;

std::size_t SheetReaders() {
  return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMostSheetReaders);
}

// What each bound cell holds, and where each sheet's fixed cells first differ
// from what was written: every bound sheet streamed once, on several threads
// (each sheet by one), keeping the bound cells and whether its fixed cells
// stand alone, then the shared strings they need. A damaged sheet fails the
// reading as it would read in order: the first such sheet is the one told.
void ReadBoundCells(const ZipPackage& package, const WorkbookParts& parts,
                    BoundWorkbook& workbook) {
  const BindingsDocument& bindings = workbook.bindings;
  std::vector<CellContent>& contents = workbook.cells;
  contents.assign(bindings.cells.size(), CellContent());
  workbook.movedAt.assign(bindings.sheets.size(), std::string());
  const std::vector<std::vector<BoundPosition>> bySheet = BoundPositions(package.Path(), bindings);
  const std::vector<std::vector<const LayoutCells*>> layouts =
      LayoutsBySheet(package.Path(), bindings);
  const std::unordered_map<std::string_view, const WorkbookSheet*> worksheets =
      WorksheetsByName(parts);
  std::vector<std::pair<std::size_t, const WorkbookSheet*>> toRead;  // the sheet, its part
  for (std::size_t s = 0; s < bySheet.size(); ++s) {
    if (bySheet[s].empty()) {
      continue;
    }
    const auto found = worksheets.find(bindings.sheets[s]);
    if (found == worksheets.end()) {
      for (const auto& [position, binding] : bySheet[s]) {
        contents[binding].kind = CellContent::Kind::kMissingSheet;
      }
      continue;
    }
    toRead.emplace_back(s, found->second);
  }
  std::vector<SheetReading> readings(bindings.sheets.size());
  RunTasksInOrder(toRead.size(), SheetReaders(), [&](std::size_t task, std::size_t) {
    const auto [s, sheet] = toRead[task];
    readings[s] = ReadBoundSheet(package, sheet->part, bySheet[s], layouts[s], contents);
  });
  NeededSharedStrings strings;
  for (const SheetReading& reading : readings) {
    for (const std::uint32_t string : reading.neededStrings) {
      strings.Need(string);
    }
  }
  strings.Read(package, parts.sharedStrings);
  for (SheetReading& reading : readings) {
    for (const auto& [binding, string] : reading.sharedCells) {
      contents[binding].text = strings.Text(string);
    }
    reading.sharedCells = {};
    reading.neededStrings = {};
  }
  for (std::size_t s = 0; s < readings.size(); ++s) {
    FirstMoved& moved = readings[s].moved;
    std::size_t firstShared = static_cast<std::size_t>(-1);
    for (const SharedFixedCell& cell : readings[s].fixedShared) {
      if (LayoutDigestOfText(strings.Text(cell.string)) !=
          std::string_view(cell.digest.data(), cell.digest.size())) {
        firstShared = std::min<std::size_t>(firstShared, cell.index);
      }
    }
    if (firstShared < moved.index) {
      // Its place is found again: the sheet's fixed cells were not kept.
      moved.Note(firstShared, FixedCellsOf(layouts[s])[firstShared].position);
    }
    if (moved.index != static_cast<std::size_t>(-1)) {
      workbook.movedAt[s] = CellReferenceText(moved.position);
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
