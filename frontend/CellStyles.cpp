/*
 * Makes the cell formats of one workbook and hands out shared pointers to them. The four fixed
 * formats are made with the object; those of bound cells are made on first request and then kept
 * by modify state and unit. A format only carries the locked or unlocked mark, which takes effect
 * once the sheet is protected.
 */
#include "CellStyles.h"

#include "TextChecks.h"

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
// In UTF-16 units, counted before the quotes and the leading space are added.
constexpr std::size_t kLongestUnit = 40;

}  // namespace

std::string UnitNumberFormat(const std::string& unit) {
  std::string shown;
  for (const char c : CleanText(unit)) {
    // The unit goes inside a quoted literal of the format code, which a quote of its own would end
    // early.
    if (c != '"' && c != '\\' && c != '\t' && c != '\r' && c != '\n') {
      shown += c;
    }
  }
  shown = CutToUtf16Length(shown, kLongestUnit);
  // A unit with nothing left after the filter gives plain General, not a literal holding a lone
  // space.
  return shown.empty() ? std::string("General") : "General\" " + shown + "\"";
}

CellStyles::CellStyles(lxw_workbook* workbook)
    : workbook_(workbook),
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

lxw_format* CellStyles::Cell(ModifyState state, const std::string& unit) {
  // The enumerator's value is the index into an array of three, so a further state needs a larger
  // array.
  auto& byUnit = cells_[static_cast<std::size_t>(state)];
  const auto found = byUnit.find(unit);
  if (found != byUnit.end()) {
    return found->second;
  }
  lxw_format* format = NewCell(state, unit);
  // Cells of the same state and unit share this format, so changing it later would change them
  // all.
  byUnit.emplace(unit, format);
  return format;
}

lxw_format* CellStyles::NewCell(ModifyState state, const std::string& unit) {
  lxw_format* format = workbook_add_format(workbook_);
  format_set_border(format, LXW_BORDER_THIN);
  format_set_border_color(format, kBorder);
  format_set_num_format(format, UnitNumberFormat(unit).c_str());
  // Cells are locked by default, so the calculated state needs no call for it.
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
  // Column widths stay adjustable: long names need room.
  options.format_columns = LXW_TRUE;
  worksheet_protect(sheet.Sheet(), nullptr, &options);
}

}  // namespace TelmFrontEnd
