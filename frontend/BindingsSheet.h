#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DescriptionModel.h"
#include "SheetCells.h"

// The hidden sheet that maps every bound cell back to its variable: one row
// per cell with its sheet, cell reference, moniker and modify state, so that
// a tool can read values back from the workbook.
namespace TelmFrontEnd {

inline constexpr const char* kBindingsSheet = "TelmBindings";

class Bindings {
 public:
  void Add(const std::string& sheet, std::int64_t row, std::int64_t column,
           const std::string& moniker, ModifyState state);

  std::size_t Count() const { return rows_.size(); }

  // Writes the heading row and one row per binding.
  void Write(SheetCells& sheet) const;

 private:
  struct Row {
    std::string sheet;
    std::string cell;
    std::string moniker;
    ModifyState state;
  };
  std::vector<Row> rows_;
};

}  // namespace TelmFrontEnd
