#include "sheets/CellStyles.h"

#include <algorithm>

#include "sheets/TextChecks.h"

namespace TelmFrontEnd {

namespace {

// Input cells in the usual colours of spreadsheet models: specified values
// blue on yellow, adjustable (first guesses) green on pale green; results
// black on grey.
constexpr lxw_color_t kSpecifiedFill = 0xFFF2CC;
constexpr lxw_color_t kSpecifiedFont = 0x1F4E9C;
constexpr lxw_color_t kAdjustableFill = 0xE2EFDA;
constexpr lxw_color_t kAdjustableFont = 0x2E6B30;
constexpr lxw_color_t kCalculatedFill = 0xF2F2F2;
constexpr lxw_color_t kBorder = 0xBFBFBF;

std::size_t StateSlot(ModifyState state) {
  return static_cast<std::size_t>(state);
}

}  // namespace

CellStyles::CellStyles(lxw_workbook* workbook, StatusReporter& report)
    : workbook_(workbook),
      report_(report),
      title_(workbook_add_format(workbook)),
      heading_(workbook_add_format(workbook)),
      label_(workbook_add_format(workbook)),
      message_(workbook_add_format(workbook)) {
  format_set_bold(title_);
  format_set_font_size(title_, 12);
  format_set_bold(heading_);
  format_set_bottom(heading_, LXW_BORDER_THIN);
  format_set_text_wrap(heading_);
  format_set_align(heading_, LXW_ALIGN_CENTER);
  format_set_bold(label_);
  format_set_italic(message_);
}

lxw_format* CellStyles::Cell(ModifyState state) {
  return Number(state, std::string_view(), -1);
}

lxw_format* CellStyles::Number(ModifyState state, std::string_view unit, int decimals) {
  if (decimals < 0 || decimals > kMostFormatDecimals) {
    decimals = -1;
  }
  auto& byUnit =
      numbers_[StateSlot(state) * kDecimalsSlots + static_cast<std::size_t>(decimals + 1)];
  const auto found = byUnit.find(unit);
  if (found != byUnit.end()) {
    return found->second;
  }
  lxw_format* format = NewCell(state, FormatShowing(unit, decimals));
  byUnit.emplace(std::string(unit), format);
  return format;
}

lxw_format* CellStyles::TextInput(ModifyState state) {
  lxw_format*& format = textInputs_[StateSlot(state)];
  if (format == nullptr) {
    format = NewCell(state, "@");
  }
  return format;
}

std::string CellStyles::FormatShowing(std::string_view unit, int decimals) {
  std::string code = NumberFormatCode(unit, decimals);
  if (code.empty()) {
    // Said once for the unit, however many cells and looks show it.
    if (unitsNotShown_.emplace(unit).second) {
      // On one line, as every status is.
      std::string quoted = Quoted(unit);
      std::replace_if(
          quoted.begin(), quoted.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; },
          ' ');
      report_.Warn("unit not shown", "\"" + quoted + "\": " + UnitFormatProblem(unit, decimals) +
                                         "; its numbers are shown without it (as General)");
    }
    code = "General";
  }
  return code;
}

lxw_format* CellStyles::NewCell(ModifyState state, const std::string& numberFormat) {
  lxw_format* format = workbook_add_format(workbook_);
  format_set_border(format, LXW_BORDER_THIN);
  format_set_border_color(format, kBorder);
  format_set_num_format(format, numberFormat.c_str());
  switch (state) {
    case ModifyState::kSpecified:
      format_set_unlocked(format);
      format_set_bg_color(format, kSpecifiedFill);
      format_set_font_color(format, kSpecifiedFont);
      break;
    case ModifyState::kAdjustable:
      format_set_unlocked(format);
      format_set_bg_color(format, kAdjustableFill);
      format_set_font_color(format, kAdjustableFont);
      format_set_italic(format);
      break;
    case ModifyState::kCalculated:
      format_set_bg_color(format, kCalculatedFill);
      break;
  }
  return format;
}

void Protect(SheetCells& sheet) {
  lxw_protection options{};
  // Column widths stay adjustable, as long names need room, and so do the
  // cells' formats, so that the user may show more or fewer decimals.
  options.format_columns = LXW_TRUE;
  options.format_cells = LXW_TRUE;
  worksheet_protect(sheet.Sheet(), nullptr, &options);
}

}  // namespace TelmFrontEnd
