/*
 * Turns an XML description into a workbook, one sheet for each WorkSheet element, and records on
 * the way which variable each table cell shows. WriteBareWorkbook walks the sheets and hands each
 * Table to WriteTable, which works out the cell positions, looks up the variables and adds a
 * binding for every cell it writes. A SheetWriter per sheet gathers column widths and failures
 * until Finish. The bindings gathered over all sheets go into a last, hidden sheet, so it can be
 * written only after the others, and closing the workbook produces the file.
 */
#include "BareWorkbookFloor.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "apply/HostValueKind.h"
#include "host/VariableReading.h"
#include "xlsx/bindings/BindingsForm.h"
#include "xlsx/sheet/SheetNumbers.h"

namespace {

using TelmApply::ValueKindOfHostKind;

// xmlNodeGetContent hands over an allocated copy, so it is freed here once the text is in a
// std::string; null becomes an empty string.
std::string Content(xmlNodePtr node) {
  xmlChar* text = xmlNodeGetContent(node);
  std::string content = text == nullptr ? "" : reinterpret_cast<const char*>(text);
  xmlFree(text);
  return content;
}

// A missing attribute and an empty one both give an empty string; where the difference matters,
// callers ask xmlHasProp.
std::string Attribute(xmlNodePtr node, const char* name) {
  xmlChar* value = xmlGetProp(node, BAD_CAST name);
  std::string text = value == nullptr ? "" : reinterpret_cast<const char*>(value);
  xmlFree(value);
  return text;
}

// Only direct element children count, in document order; text nodes between them and deeper
// elements of the same name are left out.
std::vector<xmlNodePtr> Children(xmlNodePtr node, const char* name) {
  std::vector<xmlNodePtr> children;
  for (xmlNodePtr child = node->children; child != nullptr; child = child->next) {
    if (child->type == XML_ELEMENT_NODE && xmlStrEqual(child->name, BAD_CAST name)) {
      children.push_back(child);
    }
  }
  return children;
}

using TelmXlsx::Access;
using TelmXlsx::BindingDetails;
using TelmXlsx::BoundState;
using TelmXlsx::ValueKind;

// Any other word, an empty one included, counts as calculated.
BoundState StateOf(const std::string& state) {
  return state == "Specified"    ? BoundState::kSpecified
         : state == "Adjustable" ? BoundState::kAdjustable
                                 : BoundState::kCalculated;
}

struct Formats {
  lxw_format* title;
  lxw_format* heading;
  lxw_format* label;
  lxw_format* message;
  std::map<std::pair<std::string, std::string>, lxw_format*> cells;  // by state and unit
};

// Makes one format per pair of state and unit and reuses it afterwards: the reference into the map
// lets the first call fill the new null entry in place.
lxw_format* CellFormat(lxw_workbook* workbook, Formats& formats, const std::string& state,
                       const std::string& unit) {
  lxw_format*& format = formats.cells[{state, unit}];
  if (format == nullptr) {
    format = workbook_add_format(workbook);
    format_set_border(format, LXW_BORDER_THIN);
    if (!unit.empty()) {
      // The unit is part of the number format, so the cell stays a number: with the unit bar, 2.5
      // shows as 2.5 bar.
      format_set_num_format(format, ("General\" " + unit + "\"").c_str());
    }
    if (state == "Calculated") {
      format_set_bg_color(format, 0xF2F2F2);
    } else {
      // Cells are locked by default once Finish protects the sheet, so input cells must be
      // unlocked to stay editable.
      format_set_unlocked(format);
      format_set_bg_color(format, state == "Specified" ? 0xFFF2CC : 0xE2EFDA);
    }
  }
  return format;
}

// Writes one sheet; cells may come in any order as the sheet is kept in memory.
class SheetWriter {
 public:
  explicit SheetWriter(lxw_worksheet* sheet) : sheet_(sheet) {}

  void Text(lxw_row_t row, lxw_col_t col, const std::string& text, lxw_format* format) {
    Check(worksheet_write_string(sheet_, row, col, text.c_str(), format));
    Widen(col, text.size());
  }
  void Number(lxw_row_t row, lxw_col_t col, double number, lxw_format* format) {
    Check(worksheet_write_number(sheet_, row, col, number, format));
    Widen(col, 12);
  }
  void DropDown(lxw_row_t row, lxw_col_t col, const std::vector<std::string>& items) {
    std::vector<const char*> list;
    for (const std::string& item : items) {
      list.push_back(item.c_str());
    }
    // libxlsxwriter finds the end of the list by this null pointer.
    list.push_back(nullptr);
    lxw_data_validation validation = {};
    validation.validate = LXW_VALIDATION_TYPE_LIST;
    validation.value_list = const_cast<char**>(list.data());
    Check(worksheet_data_validation_cell(sheet_, row, col, &validation));
  }
  bool Finish() {
    // A column is as wide as its longest text in bytes plus 2, held between 8 and 60: 3 bytes give
    // 8, 12 give 14 and 100 give 60.
    for (const auto& [col, width] : widths_) {
      Check(worksheet_set_column(sheet_, col, col, std::clamp<double>(width + 2, 8, 60), nullptr));
    }
    // One page wide and as many pages tall as needed.
    worksheet_fit_to_pages(sheet_, 1, 0);
    worksheet_protect(sheet_, nullptr, nullptr);
    return written_;
  }

 private:
  // The first failure sticks, while later cells are still tried.
  void Check(lxw_error error) { written_ = written_ && error == LXW_NO_ERROR; }
  void Widen(lxw_col_t col, std::size_t width) {
    std::size_t& widest = widths_[col];
    widest = std::max(widest, width);
  }

  lxw_worksheet* sheet_;
  std::map<lxw_col_t, std::size_t> widths_;
  bool written_ = true;
};

// A table as the front end lays it out: the title at its corner, headings in
// the next row (next column when horizontal), then labels and cells.
void WriteTable(lxw_workbook* workbook, SheetWriter& out, xmlNodePtr table, Formats& formats,
                std::uint32_t sheetNumber, TelmXlsx::BindingsWriter& bindings) {
  // A missing Top or Left reads as 0, since atol gives 0 for an empty string.
  const auto top = static_cast<lxw_row_t>(std::atol(Attribute(table, "Top").c_str()));
  const auto left = static_cast<lxw_col_t>(std::atol(Attribute(table, "Left").c_str()));
  // A table without the attribute is vertical.
  const bool vertical = Attribute(table, "Vertical") != "False";
  const std::vector<xmlNodePtr> labelColumns = Children(table, "LabelColumn");
  const std::vector<xmlNodePtr> columns = Children(table, "Column");
  const bool headings = std::any_of(columns.begin(), columns.end(), [](xmlNodePtr column) {
    return xmlHasProp(column, BAD_CAST "Label") != nullptr;
  });
  // Leaves room for what stands at the left edge: the labels when vertical, the headings when
  // horizontal.
  const unsigned offset = vertical ? (labelColumns.empty() ? 0 : 1) : (headings ? 1 : 0);
  // Passes `write` the place of cell `index` of column `line`. With Top 4, Left 1 and an offset of
  // 1, the third cell of the second column lands in row 8, column 3 when vertical and in row 7,
  // column 4 when horizontal, all counted from 0.
  auto at = [&](unsigned line, unsigned index, auto write) {
    if (vertical) {
      write(top + 2 + index, static_cast<lxw_col_t>(left + offset + line));
    } else {
      write(top + 2 + line, static_cast<lxw_col_t>(left + offset + index));
    }
  };
  const std::string title = Attribute(table, "Title");
  if (!title.empty()) {
    out.Text(top, left, title, formats.title);
  }
  if (!labelColumns.empty()) {
    unsigned i = 0;
    for (xmlNodePtr label : Children(labelColumns.front(), "Label")) {
      const std::string text = Content(label);
      if (vertical) {
        out.Text(top + 2 + i++, left, text, formats.label);
      } else {
        out.Text(top + 1, static_cast<lxw_col_t>(left + offset + i++), text, formats.label);
      }
    }
  }
  for (unsigned j = 0; j < columns.size(); ++j) {
    if (xmlHasProp(columns[j], BAD_CAST "Label") != nullptr) {
      const std::string heading = Attribute(columns[j], "Label");
      if (vertical) {
        out.Text(top + 1, static_cast<lxw_col_t>(left + offset + j), heading, formats.heading);
      } else {
        out.Text(top + 2 + j, left, heading, formats.heading);
      }
    }
    unsigned i = 0;
    for (xmlNodePtr cell : Children(columns[j], "Cell")) {
      // Each Cell must hold a Moniker, as front() of an empty list is undefined.
      xmlNodePtr moniker = Children(cell, "Moniker").front();
      const std::string text = Content(moniker);
      const std::string state = Attribute(moniker, "ModifyState");
      std::vector<std::string> choices;
      for (xmlNodePtr choice : Children(cell, "PossibleValue")) {
        choices.push_back(Content(choice));
      }
      at(j, i++, [&](lxw_row_t row, lxw_col_t col) {
        ZanthVariableDetails variable{};
        variable.size = sizeof variable;
        const int kind = Zanth_ReadVariableDetails(text.c_str(), &variable);
        BindingDetails details{ValueKindOfHostKind(kind), StateOf(state), variable.quantity,
                               variable.unit,
                               state == "Calculated" ? Access::kCalculated : Access::kInput};
        std::string internal;
        std::string shown;
        if (kind == ZANTH_KIND_NUMBER && variable.hasValue != 0) {
          // The sheet cell and the binding's shown text get the same rounded number; the internal
          // value is recorded without this rounding.
          const double rounded = TelmXlsx::RoundToSheetDigits(variable.shown);
          out.Number(row, col, rounded, CellFormat(workbook, formats, state, variable.unit));
          internal = TelmXlsx::ShortestText(variable.internal);
          shown = TelmXlsx::ShortestText(rounded);
        } else {
          // For ZANTH_KIND_NONE the cell shows the moniker itself and the internal text is empty;
          // `shown` stays empty on this whole branch.
          internal = kind == ZANTH_KIND_NONE ? "" : variable.text;
          out.Text(row, col, kind == ZANTH_KIND_NONE ? text : internal,
                   CellFormat(workbook, formats, state, ""));
        }
        if (!choices.empty() && state != "Calculated") {
          out.DropDown(row, col, choices);
        }
        // The longest reference, XFD1048576, takes 10 characters and a terminator.
        char reference[16];
        lxw_rowcol_to_cell(reference, row, col);
        bindings.AddCell(sheetNumber, reference, bindings.DetailsNumber(details), text, internal,
                         shown);
      });
    }
  }
}

bool WriteBindings(lxw_workbook* workbook, const TelmXlsx::BindingsWriter& bindings) {
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, TelmXlsx::kBindingsSheet);
  if (sheet == nullptr) {
    return false;
  }
  bool written = worksheet_write_string(sheet, 0, 0, "Bindings", nullptr) == 0;
  lxw_row_t row = 1;
  for (const std::string& text : bindings.CellTexts()) {
    // After a failure the remaining texts are skipped, because && stops before the call and its
    // row++.
    written = written && worksheet_write_string(sheet, row++, 0, text.c_str(), nullptr) == 0;
  }
  worksheet_hide(sheet);
  worksheet_protect(sheet, nullptr, nullptr);
  return written;
}

}  // namespace

bool WriteBareWorkbook(xmlDocPtr description, const std::string& path) {
  lxw_workbook* workbook = workbook_new(path.c_str());
  if (workbook == nullptr) {
    return false;
  }
  Formats formats{workbook_add_format(workbook),
                  workbook_add_format(workbook),
                  workbook_add_format(workbook),
                  workbook_add_format(workbook),
                  {}};
  format_set_bold(formats.title);
  format_set_bold(formats.heading);
  format_set_bottom(formats.heading, LXW_BORDER_THIN);
  format_set_bold(formats.label);
  format_set_italic(formats.message);
  bool written = true;
  TelmXlsx::BindingsWriter bindings("Synthetic plant", "");
  int sheetNumber = 0;
  for (xmlNodePtr sheetNode : Children(xmlDocGetRootElement(description), "WorkSheet")) {
    const std::string name = "Sheet " + std::to_string(++sheetNumber);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, name.c_str());
    if (sheet == nullptr) {
      written = false;
      continue;
    }
    SheetWriter out(sheet);
    const std::uint32_t bindingSheet = bindings.AddSheet(name);
    for (xmlNodePtr message : Children(sheetNode, "Message")) {
      out.Text(static_cast<lxw_row_t>(std::atol(Attribute(message, "Top").c_str())),
               static_cast<lxw_col_t>(std::atol(Attribute(message, "Left").c_str())),
               Content(message), formats.message);
    }
    for (xmlNodePtr table : Children(sheetNode, "Table")) {
      WriteTable(workbook, out, table, formats, bindingSheet, bindings);
    }
    // Finish stands first so that it still sets the widths and protects the sheet after an earlier
    // failure.
    written = out.Finish() && written;
  }
  written = WriteBindings(workbook, bindings) && written;
  // Closing writes the file and frees the workbook, so it stands first and happens even when
  // `written` is already false.
  return workbook_close(workbook) == LXW_NO_ERROR && written;
}
