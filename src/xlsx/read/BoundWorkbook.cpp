#include "xlsx/read/BoundWorkbook.h"

#include <malloc.h>

#include <algorithm>
#include <array>
#include <limits>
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

// A cell, and its binding: 12 bytes for each of millions.
using BoundPosition = std::pair<CellPosition, std::uint32_t>;

bool PositionBefore(const BoundPosition& a, const BoundPosition& b) {
  return a.first < b.first;
}

// The bindings of each of the bindings' sheets, each sheet's in just the
// room it needs, every binding checked to name a cell of a sheet.
std::vector<std::vector<std::uint32_t>> BindingsBySheet(const std::string& path,
                                                        const BindingsDocument& bindings) {
  if (bindings.cells.size() > std::numeric_limits<std::uint32_t>::max()) {
    throw WorkbookReadError(BindingsChanged(path, "they name more cells than a workbook holds"));
  }
  std::vector<std::size_t> counts(bindings.sheets.size(), 0);
  for (const BindingCell& cell : bindings.cells) {
    if (!ParseCellReference(cell.cell)) {
      throw WorkbookReadError(BindingsChanged(path, "the binding of " + cell.moniker +
                                                        " names the cell \"" + cell.cell +
                                                        "\", which is no cell of a sheet"));
    }
    ++counts[cell.sheet];
  }
  std::vector<std::vector<std::uint32_t>> bySheet(bindings.sheets.size());
  for (std::size_t s = 0; s < bySheet.size(); ++s) {
    bySheet[s].reserve(counts[s]);
  }
  for (std::size_t i = 0; i < bindings.cells.size(); ++i) {
    bySheet[bindings.cells[i].sheet].push_back(static_cast<std::uint32_t>(i));
  }
  return bySheet;
}

// The bound cells of one sheet, sorted by position: made as the sheet is
// read, so that only the sheets being read hold theirs.
std::vector<BoundPosition> BoundPositions(const BindingsDocument& bindings,
                                          const std::vector<std::uint32_t>& ofSheet) {
  std::vector<BoundPosition> positions;
  positions.reserve(ofSheet.size());
  for (const std::uint32_t binding : ofSheet) {
    // Checked by BindingsBySheet.
    positions.emplace_back(*ParseCellReference(bindings.cells[binding].cell), binding);
  }
  std::sort(positions.begin(), positions.end());
  return positions;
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

// A bound cell's content held, with its binding; `held` false once a later
// cell of the same place made it not worth holding.
struct HeldContent {
  std::uint32_t binding;
  bool held = true;
  CellContent content;
};

// What reading one bound sheet found, besides the contents of its bound cells
// when every one is kept.
struct SheetReading {
  std::vector<std::uint32_t> neededStrings;  // in the order met
  // The cell (a binding, or when not every content is kept, an index into `held`), and the
  // shared string it shows.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> sharedCells;
  std::vector<HeldContent> held;  // when not every content is kept
  // Its fixed cells that hold a shared string, before the first that moved.
  std::vector<SharedFixedCell> fixedShared;
  FirstMoved moved;
};

// Where the contents of a sheet's bound cells go: into `contents` at their
// bindings (which no other sheet has), or, given `worthHolding`, only those
// it wants, into the reading's `held`.
class BoundContents {
 public:
  BoundContents(const BindingsDocument& bindings, const BoundCellFilter* worthHolding,
                std::vector<CellContent>& contents, std::size_t positions, SheetReading& reading)
      : bindings_(bindings),
        worthHolding_(worthHolding),
        contents_(contents),
        reading_(reading),
        slots_(worthHolding != nullptr ? positions : 0, kNoSlot) {}

  // The content of the bound cell `at` (of the sheet's positions) of `binding`.
  void Take(std::size_t at, std::uint32_t binding, const SheetCell& cell) {
    if (worthHolding_ == nullptr) {
      contents_[binding] = cell.content;
      NoteShared(binding, cell);
      return;
    }
    // A shared string's cell is judged once its text is known.
    const bool worth = cell.sharedString || (*worthHolding_)(bindings_, binding, cell.content);
    std::uint32_t& slot = slots_[at];
    if (slot != kNoSlot) {
      reading_.held[slot].held = worth;
      reading_.held[slot].content = worth ? cell.content : CellContent();
    } else if (worth) {
      slot = static_cast<std::uint32_t>(reading_.held.size());
      reading_.held.push_back({binding, true, cell.content});
    }
    if (worth) {
      NoteShared(slot, cell);
    }
  }

  // Cells the sheet does not hold are empty: held when that matters.
  void TakeTheUnmet(const std::vector<BoundPosition>& positions, const std::vector<bool>& met) {
    if (worthHolding_ == nullptr) {
      return;
    }
    const CellContent empty;
    for (std::size_t at = 0; at < positions.size(); ++at) {
      const std::uint32_t binding = positions[at].second;
      if (!met[at] && (*worthHolding_)(bindings_, binding, empty)) {
        reading_.held.push_back({binding, true, empty});
      }
    }
  }

 private:
  static constexpr std::uint32_t kNoSlot = static_cast<std::uint32_t>(-1);

  void NoteShared(std::uint32_t slot, const SheetCell& cell) {
    if (!cell.sharedString) {
      return;
    }
    if (reading_.neededStrings.empty() || reading_.neededStrings.back() != *cell.sharedString) {
      reading_.neededStrings.push_back(*cell.sharedString);
    }
    reading_.sharedCells.emplace_back(slot, *cell.sharedString);
  }

  const BindingsDocument& bindings_;
  const BoundCellFilter* worthHolding_;
  std::vector<CellContent>& contents_;
  SheetReading& reading_;
  std::vector<std::uint32_t> slots_;  // into reading_.held, of each position
};

// Streams one bound sheet, keeping the contents of its bound cells (as
// BoundContents says) and whether its fixed cells stand where they were written.
SheetReading ReadBoundSheet(const ZipPackage& package, std::string_view part,
                            const std::vector<BoundPosition>& positions,
                            const std::vector<const LayoutCells*>& layouts,
                            const BindingsDocument& bindings, const BoundCellFilter* worthHolding,
                            std::vector<CellContent>& contents) {
  SheetReading reading;
  BoundContents kept(bindings, worthHolding, contents, positions.size(), reading);
  std::vector<bool> met(worthHolding != nullptr ? positions.size() : 0, false);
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
          const auto index = static_cast<std::size_t>(at - positions.begin());
          kept.Take(index, at->second, cell);
          if (!met.empty()) {
            met[index] = true;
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
  kept.TakeTheUnmet(positions, met);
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

// Gathers the contents held while reading, by binding, keeping those still
// worth it now that every text is known.
void HoldWorthyContents(const BoundCellFilter& worthHolding, std::vector<SheetReading>& readings,
                        std::vector<HeldContent> held, BoundWorkbook& workbook) {
  for (SheetReading& reading : readings) {
    for (HeldContent& cell : reading.held) {
      if (cell.held && worthHolding(workbook.bindings, cell.binding, cell.content)) {
        held.push_back(std::move(cell));
      }
    }
    reading.held = {};
  }
  std::sort(held.begin(), held.end(),
            [](const HeldContent& a, const HeldContent& b) { return a.binding < b.binding; });
  workbook.heldFor.emplace();
  workbook.heldFor->reserve(held.size());
  workbook.cells.reserve(held.size());
  for (HeldContent& cell : held) {
    workbook.heldFor->push_back(cell.binding);
    workbook.cells.push_back(std::move(cell.content));
  }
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
                    const BoundCellFilter* worthHolding, BoundWorkbook& workbook) {
  const BindingsDocument& bindings = workbook.bindings;
  std::vector<CellContent>& contents = workbook.cells;
  if (worthHolding == nullptr) {
    contents.assign(bindings.cells.size(), CellContent());
  }
  workbook.movedAt.assign(bindings.sheets.size(), std::string());
  const std::vector<std::vector<std::uint32_t>> bySheet = BindingsBySheet(package.Path(), bindings);
  const std::vector<std::vector<const LayoutCells*>> layouts =
      LayoutsBySheet(package.Path(), bindings);
  const std::unordered_map<std::string_view, const WorkbookSheet*> worksheets =
      WorksheetsByName(parts);
  std::vector<std::pair<std::size_t, const WorkbookSheet*>> toRead;  // the sheet, its part
  std::vector<HeldContent> ofMissingSheets;  // when not every content is kept
  for (std::size_t s = 0; s < bySheet.size(); ++s) {
    if (bySheet[s].empty()) {
      continue;
    }
    const auto found = worksheets.find(bindings.sheets[s]);
    if (found == worksheets.end()) {
      CellContent missing;
      missing.kind = CellContent::Kind::kMissingSheet;
      for (const std::uint32_t binding : bySheet[s]) {
        if (worthHolding == nullptr) {
          contents[binding] = missing;
        } else if ((*worthHolding)(bindings, binding, missing)) {
          ofMissingSheets.push_back({binding, true, missing});
        }
      }
      continue;
    }
    toRead.emplace_back(s, found->second);
  }
  std::vector<SheetReading> readings(bindings.sheets.size());
  RunTasksInOrder(toRead.size(), SheetReaders(), [&](std::size_t task, std::size_t) {
    const auto [s, sheet] = toRead[task];
    readings[s] = ReadBoundSheet(package, sheet->part, BoundPositions(bindings, bySheet[s]),
                                 layouts[s], bindings, worthHolding, contents);
  });
  NeededSharedStrings strings;
  for (const SheetReading& reading : readings) {
    for (const std::uint32_t string : reading.neededStrings) {
      strings.Need(string);
    }
  }
  strings.Read(package, parts.sharedStrings);
  for (SheetReading& reading : readings) {
    for (const auto& [slot, string] : reading.sharedCells) {
      if (worthHolding == nullptr) {
        contents[slot].text = strings.Text(string);
      } else if (reading.held[slot].held) {
        reading.held[slot].content.text = strings.Text(string);
      }
    }
    reading.sharedCells = {};
    reading.neededStrings = {};
  }
  if (worthHolding != nullptr) {
    HoldWorthyContents(*worthHolding, readings, std::move(ofMissingSheets), workbook);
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
  // What the readers' threads freed lies in arenas of their own, which the
  // case loaded next cannot reuse: it goes back to the system.
  malloc_trim(0);
}

}  // namespace

namespace {

BoundWorkbook ReadWorkbook(const std::string& path, const BoundCellFilter* worthHolding) {
  const ZipPackage package(path);
  const WorkbookParts parts = ReadWorkbookParts(package);
  BoundWorkbook workbook;
  workbook.bindings = ReadBindings(package, parts);
  ReadBoundCells(package, parts, worthHolding, workbook);
  return workbook;
}

}  // namespace

BoundWorkbook ReadBoundWorkbook(const std::string& path) {
  return ReadWorkbook(path, nullptr);
}

BoundWorkbook ReadBoundWorkbook(const std::string& path, const BoundCellFilter& worthHolding) {
  return ReadWorkbook(path, &worthHolding);
}

}  // namespace TelmXlsx
