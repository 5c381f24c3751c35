#pragma once

#include <cstdint>
#include <string>
#include <string_view>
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
  // Starts the bindings of the next worksheet, named as written.
  void StartSheet(const std::string& name);
  // A cell of the current sheet. `moniker` is kept as a view: its text must
  // outlive Write().
  void Add(std::int64_t row, std::int64_t column, std::string_view moniker, ModifyState state);

  std::size_t Count() const { return rows_.size(); }

  // Writes the heading row and one row per binding, flushing as it goes down.
  void Write(SheetCells& sheet) const;

 private:
  // One per bound cell, of a million in a large plant: kept small.
  struct Row {
    std::string_view moniker;
    std::uint32_t sheet;  // into sheets_
    std::uint32_t row;
    std::uint16_t column;
    ModifyState state;
  };
  std::vector<std::string> sheets_;
  std::vector<Row> rows_;
};

}  // namespace TelmFrontEnd
