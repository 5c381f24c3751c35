#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The variables' current values, from the host that made the description
// when it is this very process: its lookup (Zanth_ReadVariable) is found at
// run time, with no link to the host library. Values come in the host's
// default unit set.
namespace TelmFrontEnd {

struct CellValue {
  enum class Kind { kMoniker, kNothing, kNumber, kText } kind = Kind::kMoniker;
  double number = 0.0;
  std::string text;  // the text value; for kMoniker the moniker
  std::string unit;  // for numbers; may be empty
};

class ValueLookup {
 public:
  // `processId`: the host's, from the description's caller.
  explicit ValueLookup(std::uint32_t processId);

  bool HostReachable() const { return read_ != nullptr; }

  // `moniker` must be followed by a NUL, as the lookup takes a C string.
  CellValue Read(std::string_view moniker) const;

 private:
  using ReadVariable = int (*)(const char*, double*, char*, std::size_t, char*, std::size_t);
  ReadVariable read_ = nullptr;
  // Reused from cell to cell; a lookup is used by one thread at a time.
  mutable std::vector<char> textBuffer_;
  mutable std::vector<char> unitBuffer_;
};

}  // namespace TelmFrontEnd

#include "CellStyles.h"
#include "DescriptionModel.h"
#include "SheetCells.h"

namespace TelmFrontEnd {

// Writes a bound cell at its position: the value (numbers as numbers, texts
// as text) when the host is reachable, else the moniker, styled by its
// modify state. False when nothing could be written there.
bool WriteBoundCell(SheetCells& sheet, std::int64_t row, std::int64_t column, const BoundCell& cell,
                    CellStyles& styles, const ValueLookup& values);

}  // namespace TelmFrontEnd
