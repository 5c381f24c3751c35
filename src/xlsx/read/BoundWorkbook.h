#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "xlsx/bindings/BindingsForm.h"
#include "xlsx/package/WorkbookReadErrors.h"
#include "xlsx/read/SharedText.h"

// What a workbook holds in its bound cells, read back from any conformant
// .xlsx or .xlsm: written by this program, then maybe edited and re-saved by
// another (shared or inline strings, rich text, any styles, any sheet order).
namespace TelmXlsx {

struct CellContent {
  enum class Kind {
    kEmpty,  // no cell, or a cell without a value
    // `number`; not finite for a number text beyond a double (1E999, 1E-999: NaN), or NaN
    // or INF, whose `text` then holds it as the cell wrote it
    kNumber,
    kText,          // `text`, with rich-text runs joined and _xHHHH_ escapes read
    kBoolean,       // `number` is 0 or 1
    kError,         // `text` is the error ("#N/A")
    kUncalculated,  // a formula without a calculated value (a program saved it uncalculated)
    kMissingSheet,  // the bindings name a sheet the workbook no longer has
  };
  Kind kind = Kind::kEmpty;
  bool hasFormula = false;
  double number = 0.0;
  SharedText text;  // held once for all the cells that show one shared string
  // The cell's formula as written, without its "=" ("B6/50"), when it holds one: the value
  // is then the one the formula gave when it was last calculated. Empty for a cell without
  // a formula, and for a shared formula's cell that refers to another cell's text. Held as
  // the text is, so that a cell of a million held for their bindings costs the least.
  SharedText formula;
};

struct BoundWorkbook {
  BindingsDocument bindings;
  // What each bound cell holds now, in the order of bindings.cells; or, when
  // `heldFor` is given, only the contents worth holding, of the bindings it names.
  std::vector<CellContent> cells;
  // The binding of each of `cells`, ascending, when only some are held: a
  // bound cell not named holds nothing its reader wanted.
  std::optional<std::vector<std::uint32_t>> heldFor;
  // For each of bindings.sheets: the first fixed cell (in A1 form, by rows)
  // that no longer holds what was written there, as when rows or columns
  // were inserted, deleted or sorted; empty when every one does, or when the
  // bindings record none (form 1) or the sheet holds no bound cell.
  std::vector<std::string> movedAt;
};

// Reads the bindings sheet and then only the bound cells and the fixed cells
// the bindings record of the other sheets, streaming every part, so that memory follows the
// bindings and not the size of the sheets.
BoundWorkbook ReadBoundWorkbook(const std::string& path);

// Whether the content of the bound cell of binding `binding` is worth holding;
// called on several threads at once.
using BoundCellFilter =
    std::function<bool(const BindingsDocument&, std::size_t binding, const CellContent&)>;

// As above, holding only the contents worthHolding wants (a workbook of a
// million cells need not hold those that hold what was written), and every
// content of a bound sheet the workbook lacks that it wants.
BoundWorkbook ReadBoundWorkbook(const std::string& path, const BoundCellFilter& worthHolding);

}  // namespace TelmXlsx
