#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sheets/SheetCells.h"
#include "sheets/TemporaryFile.h"
#include "xlsx/bindings/BindingsForm.h"

// The hidden sheet that maps every bound cell back to its variable, in the
// form `apply` and scripts read (xlsx/bindings/BindingsForm.h, docs/front-end.md):
// a note in A1, then the form's text cut into cells from A2 down the sheet,
// then down column B and on.
namespace TelmFrontEnd {

inline constexpr const char* kBindingsNote =
    "TelmBindings: which variable each bound cell of this workbook shows, written by "
    "telm-workbook for its apply command and for scripts; do not edit. The cells from A2 down, "
    "then from B2 down and so on, joined, are lines of fields separated by \"|\"; "
    "docs/front-end.md (\"The bindings sheet\") describes them.";

struct CellPlace {
  std::int64_t row;
  std::int64_t column;
};

// Where the bindings' text number `index` (from 0) goes: A2, A3, ... to the
// sheet's last row, then B2 and on. The front end writes column A only: a
// million texts of 32,000 characters are far beyond what it can describe.
CellPlace BindingsTextPlace(std::size_t index);

// What one worksheet's bindings come to: its bound cells, and those of them
// that take a value back (access "input").
struct SheetBindingCounts {
  std::size_t bound = 0;
  std::size_t inputs = 0;
};

class Bindings {
 public:
  Bindings(std::string_view caseName, std::string_view unitSet);
  Bindings(const Bindings&) = delete;
  Bindings& operator=(const Bindings&) = delete;

  // Keeps the whole texts in a temporary file in `folder` from now on, not
  // in memory, until Write reads them back; written in pieces of about
  // `writeSize` bytes.
  void SpillTo(const std::string& folder, std::size_t writeSize = TemporaryFile::kDefaultWriteSize);
  // Why the texts could not be kept (no room on the disk) or written back
  // whole; empty while all is well.
  std::string Problem() const {
    return spill_ && !spill_->Problem().empty() ? spill_->Problem() : unwritten_;
  }

  // The number of the next worksheet, named as written, for Add.
  std::uint32_t AddSheet(std::string_view name);
  // A bound cell finally written, with the number it holds (null for none).
  void Add(std::uint32_t sheet, std::uint32_t row, std::uint16_t column, const CellBinding& binding,
           const double* number);

  // A fixed cell finally written on worksheet `sheet` (a label, a title, a
  // unit, a message): its text as written, or its number. Rows come in order.
  void AddFixed(std::uint32_t sheet, std::uint32_t row, std::uint16_t column, std::string_view text,
                const double* number);

  // Puts the fixed cells not yet in the form there (Write does it first).
  void EndLayout();

  std::size_t Count() const { return form_.CellCount(); }
  // The counts of worksheet `sheet`, a number AddSheet gave.
  const SheetBindingCounts& CountsOf(std::uint32_t sheet) const { return counts_.at(sheet - 1); }
  const TelmXlsx::BindingsWriter& Form() const { return form_; }

  // Writes the note and the form's text into `sheet`, the bindings sheet.
  void Write(SheetCells& sheet);

 private:
  struct Spilled {
    std::uint64_t offset;
    std::size_t length;
  };

  // The fixed cells of the rows being written, not yet in the form: from
  // `firstRow` and `firstColumn` on, down to `row`, whose next column is `nextColumn`.
  struct LayoutCells {
    std::uint32_t sheet = 0;
    std::uint32_t firstRow = 0;
    std::uint16_t firstColumn = 0;
    std::uint32_t row = 0;
    std::uint16_t nextColumn = 0;
    std::string digests;
  };

  TelmXlsx::BindingsWriter form_;
  LayoutCells layout_;
  std::vector<SheetBindingCounts> counts_;  // of sheet number i + 1
  std::unique_ptr<TemporaryFile> spill_;
  std::vector<Spilled> spilled_;               // the texts in spill_, in order
  std::vector<std::string_view> pathObjects_;  // of the cell Add takes, reused
  mutable std::string unwritten_;              // why Write could not write them whole
};

}  // namespace TelmFrontEnd
