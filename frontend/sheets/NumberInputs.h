#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sheets/SheetCells.h"

// Number inputs take numbers only: every number input of a sheet gets a
// decimal validation that allows a blank (an emptied cell means "no value"
// to apply), with an input message that names its quantity and unit. Cells
// of one quantity and unit that touch share one validation over their
// rectangle, so that a sheet of thousands of inputs holds a handful.
namespace TelmFrontEnd {

// A rectangle of cells of one kind, rows and columns from 0, both ends included.
struct CellBlock {
  std::uint32_t firstRow;
  std::uint16_t firstColumn;
  std::uint32_t lastRow;
  std::uint16_t lastColumn;
  std::uint32_t kind;

  bool operator==(const CellBlock&) const = default;
};

struct KindedCell {
  std::uint32_t row;
  std::uint16_t column;
  std::uint32_t kind;
};

// The cells as rectangles of one kind: runs along each row joined, then
// runs of the same columns and kind on consecutive rows. Each cell at most
// once, in any order.
std::vector<CellBlock> JoinedBlocks(std::vector<KindedCell> cells);

// The texts shown while a number input is selected. A text typed there is
// refused with the spreadsheet program's own words: a message of the
// validation's own would cost a workbook of many sheets more than it helps.
struct NumberPrompt {
  std::string title;    // the quantity, or "Number"
  std::string message;  // "A number in F; leave empty for no value"
};

// Cut to the lengths a validation holds and escaped as every text of the workbook.
NumberPrompt PromptFor(std::string_view quantity, std::string_view unit);

class NumberInputs {
 public:
  // A number input cell of the sheet, of that quantity and unit.
  void Add(std::uint32_t row, std::uint16_t column, std::string_view quantity,
           std::string_view unit);

  // Puts the validations on `sheet`; a refused one is counted.
  void Write(SheetCells& sheet) const;

 private:
  struct KindOrder {
    using is_transparent = void;
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
      const std::string_view aFirst(a.first), bFirst(b.first);
      return aFirst != bFirst ? aFirst < bFirst
                              : std::string_view(a.second) < std::string_view(b.second);
    }
  };

  std::uint32_t KindOf(std::string_view quantity, std::string_view unit);

  std::map<std::pair<std::string, std::string>, std::uint32_t, KindOrder> kinds_;
  std::vector<std::pair<std::string_view, std::string_view>> kindNames_;  // views of kinds_' keys
  std::vector<KindedCell> cells_;
  std::uint32_t lastKind_ = 0;
};

}  // namespace TelmFrontEnd
