#include "BareWorkbookFloor.h"

#include <xlsxwriter.h>

#include <string>
#include <vector>

#include "host/VariableReading.h"

namespace {

std::string Content(xmlNodePtr node) {
  xmlChar* text = xmlNodeGetContent(node);
  std::string content = text == nullptr ? "" : reinterpret_cast<const char*>(text);
  xmlFree(text);
  return content;
}

std::string Attribute(xmlNodePtr node, const char* name) {
  xmlChar* value = xmlGetProp(node, BAD_CAST name);
  std::string text = value == nullptr ? "" : reinterpret_cast<const char*>(value);
  xmlFree(value);
  return text;
}

std::vector<xmlNodePtr> Children(xmlNodePtr node, const char* name) {
  std::vector<xmlNodePtr> children;
  for (xmlNodePtr child = node->children; child != nullptr; child = child->next) {
    if (child->type == XML_ELEMENT_NODE && xmlStrEqual(child->name, BAD_CAST name)) {
      children.push_back(child);
    }
  }
  return children;
}

struct Binding {
  std::string sheet;
  lxw_row_t row;
  lxw_col_t col;
  std::string moniker;
  std::string state;
};

bool WriteBindings(lxw_workbook* workbook, const std::vector<Binding>& bindings) {
  workbook->options.constant_memory = LXW_TRUE;  // the one sheet written row by row to disk
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Bindings");
  if (sheet == nullptr) {
    return false;
  }
  bool written = true;
  const char* headings[] = {"Sheet", "Cell", "Moniker", "ModifyState"};
  for (lxw_col_t col = 0; col < 4; ++col) {
    written = written && worksheet_write_string(sheet, 0, col, headings[col], nullptr) == 0;
  }
  lxw_row_t row = 1;
  for (const Binding& binding : bindings) {
    char cell[16];
    lxw_rowcol_to_cell(cell, binding.row, binding.col);
    written = written && worksheet_write_string(sheet, row, 0, binding.sheet.c_str(), nullptr) == 0 &&
              worksheet_write_string(sheet, row, 1, cell, nullptr) == 0 &&
              worksheet_write_string(sheet, row, 2, binding.moniker.c_str(), nullptr) == 0 &&
              worksheet_write_string(sheet, row, 3, binding.state.c_str(), nullptr) == 0;
    ++row;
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
  lxw_format* specified = workbook_add_format(workbook);
  format_set_unlocked(specified);
  format_set_bg_color(specified, 0xFFF8DC);
  lxw_format* adjustable = workbook_add_format(workbook);
  format_set_unlocked(adjustable);
  format_set_italic(adjustable);
  lxw_format* calculated = workbook_add_format(workbook);
  format_set_bg_color(calculated, 0xEEEEEE);
  bool written = true;
  std::vector<Binding> bindings;
  int sheetNumber = 0;
  for (xmlNodePtr sheetNode : Children(xmlDocGetRootElement(description), "WorkSheet")) {
    const std::string name = "Sheet " + std::to_string(++sheetNumber);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, name.c_str());
    written = written && sheet != nullptr;
    lxw_row_t row = 0;
    for (xmlNodePtr table : Children(sheetNode, "Table")) {
      for (xmlNodePtr column : Children(table, "Column")) {
        lxw_col_t col = 0;
        for (xmlNodePtr cell : Children(column, "Cell")) {
          xmlNodePtr moniker = Children(cell, "Moniker").front();
          const std::string text = Content(moniker);
          const std::string state = Attribute(moniker, "ModifyState");
          lxw_format* format = state == "Specified"    ? specified
                               : state == "Adjustable" ? adjustable
                                                       : calculated;
          double number = 0.0;
          char value[256];
          const int kind =
              Zanth_ReadVariable(text.c_str(), &number, value, sizeof value, nullptr, 0);
          lxw_error result =
              kind == ZANTH_NUMBER
                  ? worksheet_write_number(sheet, row, col, number, format)
                  : worksheet_write_string(sheet, row, col,
                                           kind == ZANTH_TEXT ? value : text.c_str(), format);
          const std::vector<xmlNodePtr> choices = Children(cell, "PossibleValue");
          if (!choices.empty()) {
            std::vector<std::string> texts;
            std::vector<const char*> list;
            for (xmlNodePtr choice : choices) {
              texts.push_back(Content(choice));
            }
            for (const std::string& choice : texts) {
              list.push_back(choice.c_str());
            }
            list.push_back(nullptr);
            lxw_data_validation validation = {};
            validation.validate = LXW_VALIDATION_TYPE_LIST;
            validation.value_list = const_cast<char**>(list.data());
            result = result == LXW_NO_ERROR
                         ? worksheet_data_validation_cell(sheet, row, col, &validation)
                         : result;
          }
          written = written && result == LXW_NO_ERROR;
          bindings.push_back(Binding{name, row, col, text, state});
          ++col;
        }
        ++row;
      }
      ++row;
    }
    worksheet_protect(sheet, nullptr, nullptr);
  }
  written = WriteBindings(workbook, bindings) && written;
  return workbook_close(workbook) == LXW_NO_ERROR && written;
}
