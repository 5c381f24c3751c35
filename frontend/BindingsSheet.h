#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "SheetCells.h"
#include "roundtrip/BindingsForm.h"

// The hidden sheet that maps every bound cell back to its variable, in the
// form `apply` and scripts read (roundtrip/BindingsForm.h, docs/front-end.md):
// a note in A1, then the form's text cut into cells from A2 down the sheet,
// then down column B and on.
namespace TelmFrontEnd {

inline constexpr const char* kBindingsNote =
    "TelmBindings: which variable each bound cell of this workbook shows, written by "
    "telm-workbook for its apply command and for scripts; do not edit. The cells from A2 down, "
    "then from B2 down and so on, joined, are lines of tab-separated fields; docs/front-end.md "
    "(\"The bindings sheet\") describes them.";

struct CellPlace {
  std::int64_t row;
  std::int64_t column;
};

// Where the bindings' text number `index` (from 0) goes: A2, A3, ... to the
// sheet's last row, then B2 and on.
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

  // The number of the next worksheet, named as written, for Add.
  std::uint32_t AddSheet(std::string_view name);
  // A bound cell finally written, with the number it holds (null for none).
  void Add(std::uint32_t sheet, std::uint32_t row, std::uint16_t column, const CellBinding& binding,
           const double* number);

  std::size_t Count() const { return form_.CellCount(); }
  // The counts of worksheet `sheet`, a number AddSheet gave.
  const SheetBindingCounts& CountsOf(std::uint32_t sheet) const { return counts_.at(sheet - 1); }
  const TelmRoundTrip::BindingsWriter& Form() const { return form_; }

  // Writes the note and the form's text into `sheet`, the bindings sheet.
  void Write(SheetCells& sheet) const;

 private:
  TelmRoundTrip::BindingsWriter form_;
  std::vector<SheetBindingCounts> counts_;  // of sheet number i + 1
};

}  // namespace TelmFrontEnd
