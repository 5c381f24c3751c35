#pragma once

#include <xlsxwriter.h>

#include <array>
#include <map>
#include <string>

#include "DescriptionModel.h"
#include "SheetCells.h"

// How cells look, and which the user may edit: specified and adjustable
// cells are unlocked inputs (each with a look of its own), everything else
// is locked, and every sheet is protected without a password.
namespace TelmFrontEnd {

class CellStyles {
 public:
  explicit CellStyles(lxw_workbook* workbook);

  lxw_format* Title() const { return title_; }
  lxw_format* Heading() const { return heading_; }
  lxw_format* Label() const { return label_; }
  lxw_format* Message() const { return message_; }

  // A bound cell's look by its modify state; with a unit, numbers show it
  // after the value (General" kPa").
  lxw_format* Cell(ModifyState state, const std::string& unit = std::string());

 private:
  lxw_format* NewCell(ModifyState state, const std::string& unit);

  lxw_workbook* workbook_;
  lxw_format* title_;
  lxw_format* heading_;
  lxw_format* label_;
  lxw_format* message_;
  // By modify state, then unit; looked up by view, without a copy of the unit.
  std::array<std::map<std::string, lxw_format*, std::less<>>, 3> cells_;
};

// The number format that shows `unit` after the number.
std::string UnitNumberFormat(const std::string& unit);

// Locks the sheet: only unlocked cells (the inputs) can be changed.
void Protect(SheetCells& sheet);

}  // namespace TelmFrontEnd
