#pragma once

#include <xlsxwriter.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "sheets/DescriptionModel.h"
#include "sheets/NumberFormats.h"
#include "sheets/SheetCells.h"
#include "sheets/StatusReporter.h"

// How cells look, and which the user may edit: specified and adjustable
// cells are unlocked inputs (each with a look of its own), everything else
// is locked, and every sheet is protected without a password.
namespace TelmFrontEnd {

class CellStyles {
 public:
  // `report` hears of units no number format can show.
  CellStyles(lxw_workbook* workbook, StatusReporter& report);

  lxw_format* Title() const { return title_; }
  lxw_format* Heading() const { return heading_; }
  lxw_format* Label() const { return label_; }
  lxw_format* Message() const { return message_; }

  // A bound cell's look by its modify state; its value shows as General.
  lxw_format* Cell(ModifyState state);
  // A number's: with `decimals` decimals (-1: General) and `unit` after the
  // value (0.000" kPa"). A unit no number format can show is left out, and
  // said once.
  lxw_format* Number(ModifyState state, std::string_view unit, int decimals);
  // A text input's: what is typed there stays text ("@"), 00123 as typed.
  lxw_format* TextInput(ModifyState state);

 private:
  // From -1 (General) to the most decimals a format shows.
  static constexpr std::size_t kDecimalsSlots = kMostFormatDecimals + 2;

  lxw_format* NewCell(ModifyState state, const std::string& numberFormat);
  std::string FormatShowing(std::string_view unit, int decimals);

  lxw_workbook* workbook_;
  StatusReporter& report_;
  lxw_format* title_;
  lxw_format* heading_;
  lxw_format* label_;
  lxw_format* message_;
  // By modify state and decimals, then unit; looked up by view, without a copy of the unit.
  std::array<std::map<std::string, lxw_format*, std::less<>>, 3 * kDecimalsSlots> numbers_;
  std::array<lxw_format*, 3> textInputs_{};
  std::set<std::string, std::less<>> unitsNotShown_;
};

// Locks the sheet: only unlocked cells (the inputs) can be changed, but
// every cell can be formatted (decimals, say) and columns widened.
void Protect(SheetCells& sheet);

}  // namespace TelmFrontEnd
