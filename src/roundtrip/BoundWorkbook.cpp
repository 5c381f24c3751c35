/*
 * Opens a workbook package, rebuilds the bindings text stored on its bindings sheet, parses it,
 * and then collects what the bound cells hold now, together with the first fixed cell of a sheet
 * whose content differs from its recorded digest. ReadBoundWorkbook runs the steps in that order,
 * since the bindings decide which cells of the other sheets are kept. Shared strings are handled
 * in two stages: their indexes are noted while the sheets stream, and the texts are filled in once
 * the strings have been read. Bindings that do not fit the expected form end the read with a
 * WorkbookReadError naming the workbook.
 */
#include "roundtrip/BoundWorkbook.h"

#include <algorithm>
#include <utility>

#include "roundtrip/CellPosition.h"
#include "roundtrip/LayoutDigest.h"
#include "roundtrip/SharedStrings.h"
#include "roundtrip/SheetCellReader.h"
#include "roundtrip/WorkbookParts.h"
#include "roundtrip/ZipPackage.h"

namespace TelmRoundTrip {

namespace {

constexpr std::uint32_t kFirstBindingsRow = 2;  // row 1 holds the note for a person

const char* KindName(CellContent::Kind kind) {
  switch (kind) {
    case CellContent::Kind::kNumber:
      return "a number";
    case CellContent::Kind::kBoolean:
      return "a truth value";
    case CellContent::Kind::kError:
      return "an error value";
    default:
      return "something other than text";
  }
}

std::string BindingsChanged(const std::string& path, const std::string& why) {
  return "the bindings of the workbook " + path + " (its sheet \"" + kBindingsSheet +
         "\") are not as telm-workbook writes them: " + why;
}

// The bindings sheet's cells from row 2 down, column A first, then B ...,
// joined into the bindings' text.
std::string ReadBindingsText(const ZipPackage& package, const WorkbookParts& parts) {
  const WorkbookSheet* sheet = parts.Worksheet(kBindingsSheet);
  if (sheet == nullptr) {
    throw WorkbookReadError("the workbook " + package.Path() + " has no sheet \"" + kBindingsSheet +
                            "\": it was not written by telm-workbook, or the sheet was deleted");
  }
  std::vector<std::pair<CellPosition, SheetCell>> cells;
  NeededSharedStrings strings;
  ReadSheetCells(
      package, sheet->part, [](CellPosition position) { return position.row >= kFirstBindingsRow; },
      [&](CellPosition position, SheetCell&& cell) {
        if (cell.sharedString) {
          strings.Need(*cell.sharedString);
        }
        cells.emplace_back(position, std::move(cell));
      });
  strings.Read(package, parts.sharedStrings);

  // The pieces run down one column before moving to the next, so the column is compared first: A2,
  // A3, B2. Sorting by row first would put B2 between A2 and A3 and scramble the text.
  std::sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) {
    return std::pair(a.first.column, a.first.row) < std::pair(b.first.column, b.first.row);
  });
  std::string text;
  for (const auto& [position, cell] : cells) {
    if (cell.content.kind == CellContent::Kind::kEmpty) {
      continue;
    }
    if (cell.content.kind != CellContent::Kind::kText) {
      throw WorkbookReadError(BindingsChanged(
          package.Path(), "its cell " + CellReferenceText(position) + " holds " +
                              KindName(cell.content.kind) + ", where the bindings are text"));
    }
    // Pieces are joined with nothing between them, so line ends must come from the cells' own
    // text.
    text += cell.sharedString ? strings.Text(*cell.sharedString) : cell.content.text;
  }
  return text;
}

BindingsDocument ReadBindings(const ZipPackage& package, const WorkbookParts& parts) {
  const std::string text = ReadBindingsText(package, parts);
  try {
    return ParseBindings(text);
  } catch (const BindingsFormError& error) {
    throw WorkbookReadError(BindingsChanged(package.Path(), error.what()));
  }
}

using BoundPosition = std::pair<CellPosition, std::size_t>;  // a cell, and its binding

// Compares positions and ignores the binding index, so a probe built with index 0 finds every
// binding of that cell, whatever their indexes.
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
    // Relies on cell.sheet being a valid index into bindings.sheets. The index i kept beside the
    // position leads back to the binding, and to its slot in the workbook's cells, after the sort.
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
  // Points into the digests of the bindings' layout rows, so the bindings must stay in place and
  // unchanged while a FixedCell is in use.
  std::string_view digest;
};

// The fixed cells of each of the bindings' sheets, sorted by position.
std::vector<std::vector<FixedCell>> FixedPositions(const std::string& path,
                                                   const BindingsDocument& bindings) {
  std::vector<std::vector<FixedCell>> bySheet(bindings.sheets.size());
  for (const LayoutRow& row : bindings.layout) {
    const std::size_t columns = row.digests.size() / kDigestLength;
    // The column is tested before the subtraction, which would wrap for a start beyond the last
    // column. With the start at kSheetColumns one column still fits; with the start at 1,
    // kSheetColumns of them do.
    if (row.row > kSheetRows || row.column > kSheetColumns ||
        columns > kSheetColumns - row.column + 1) {
      throw WorkbookReadError(BindingsChanged(
          path, "the layout of sheet " + std::to_string(row.sheet + 1) + " names row " +
                    std::to_string(row.row) + " from column " + std::to_string(row.column) +
                    " on, which no sheet has"));
    }
    for (std::size_t i = 0; i < columns; ++i) {
      const std::string_view digest =
          std::string_view(row.digests).substr(i * kDigestLength, kDigestLength);
      // Columns without a fixed cell take up room in the digests but yield no entry: "ABcd.." from
      // column 3 gives entries for C and D, and nothing for E.
      if (digest != kNoFixedCell) {
        bySheet[row.sheet].push_back(
            {CellPosition{row.row, row.column + static_cast<std::uint32_t>(i)}, digest});
      }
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
      // A truth value is carried in the number field, nonzero for true. It is hashed as a word, so
      // a cell with the text TRUE gives the same digest.
      return LayoutDigestOfText(content.number != 0.0 ? "TRUE" : "FALSE");
    case CellContent::Kind::kEmpty:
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
  // Slots are made for all bindings before any sheet is read, so a binding whose cell the sheet
  // does not hand over keeps a default CellContent.
  contents.assign(bindings.cells.size(), CellContent());
  workbook.movedAt.assign(bindings.sheets.size(), std::string());
  std::vector<std::pair<std::size_t, std::uint32_t>> sharedCells;  // binding, string
  NeededSharedStrings strings;
  const std::vector<std::vector<BoundPosition>> bySheet = BoundPositions(package.Path(), bindings);
  const std::vector<std::vector<FixedCell>> fixedBySheet =
      FixedPositions(package.Path(), bindings);
  // What the fixed cells hold now, sheet by sheet, in their order.
  std::vector<std::vector<SheetCell>> fixedNow(bindings.sheets.size());
  for (std::size_t s = 0; s < bySheet.size(); ++s) {
    const std::vector<BoundPosition>& positions = bySheet[s];
    if (positions.empty()) {
      // A sheet without bindings is not streamed, and its fixed cells are not compared either:
      // fixedNow stays empty for it, and so does movedAt.
      continue;
    }
    const WorkbookSheet* sheet = parts.Worksheet(bindings.sheets[s]);
    if (sheet == nullptr) {
      for (const auto& [position, binding] : positions) {
        // No worksheet bears the recorded name, so its bindings are marked, and no moved cell is
        // reported for it.
        contents[binding].kind = CellContent::Kind::kMissingSheet;
      }
      continue;
    }
    const std::vector<FixedCell>& fixed = fixedBySheet[s];
    // Kept in step with `fixed`: the entry at index i belongs to fixed[i]. A fixed cell that is
    // not handed over keeps the default SheetCell and is still compared below.
    fixedNow[s].resize(fixed.size());
    const auto bound = [&](CellPosition position) {
      return std::equal_range(positions.begin(), positions.end(), BoundPosition(position, 0),
                              PositionBefore);
    };
    const auto fixedAt = [&](CellPosition position) {
      return std::equal_range(fixed.begin(), fixed.end(), FixedCell{position, {}},
                              [](const FixedCell& a, const FixedCell& b) {
                                return a.position < b.position;
                              });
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
            // Several bindings may name one cell, so the content is copied to each and not moved;
            // the fixed cells below may need it as well.
            contents[at->second] = cell.content;
            if (cell.sharedString) {
              strings.Need(*cell.sharedString);
              sharedCells.emplace_back(at->second, *cell.sharedString);
            }
          }
          const auto [fixedFirst, fixedLast] = fixedAt(position);
          for (auto at = fixedFirst; at != fixedLast; ++at) {
            if (cell.sharedString) {
              strings.Need(*cell.sharedString);
            }
            fixedNow[s][static_cast<std::size_t>(at - fixed.begin())] = cell;
          }
        });
  }
  // One reading of the shared strings serves all sheets, and it must come after the last Need and
  // before the first Text.
  strings.Read(package, parts.sharedStrings);
  for (const auto& [binding, string] : sharedCells) {
    contents[binding].text = strings.Text(string);
  }
  for (std::size_t s = 0; s < fixedNow.size(); ++s) {
    for (std::size_t i = 0; i < fixedNow[s].size(); ++i) {
      SheetCell& now = fixedNow[s][i];
      if (now.sharedString) {
        now.content.text = strings.Text(*now.sharedString);
      }
      // Cells are compared in position order and the first difference ends the sheet's check, so
      // movedAt names one cell at most and stays empty when none differs.
      if (DigestNow(now.content) != fixedBySheet[s][i].digest) {
        workbook.movedAt[s] = CellReferenceText(fixedBySheet[s][i].position);
        break;
      }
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

}  // namespace TelmRoundTrip
