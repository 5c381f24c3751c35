#include "sheets/LibraryInsides.h"

namespace TelmFrontEnd {

lxw_sst* SharedStringsOf(lxw_workbook* workbook) {
  return workbook->sst;
}

std::int64_t SharedStringIndex(lxw_sst* strings, const std::string& text) {
  const sst_element* element = lxw_get_sst_index(strings, text.c_str(), LXW_FALSE);
  return element == nullptr ? -1 : static_cast<std::int64_t>(element->index);
}

void CountSharedStringUse(lxw_sst* strings) {
  ++strings->string_count;
}

std::int32_t StyleIndexOf(lxw_format* format) {
  return lxw_format_get_xf_index(format);
}

bool WritesRowsAsItGoes(const lxw_worksheet* sheet) {
  return sheet->optimize != 0;
}

void ForEachWorksheet(const lxw_workbook* workbook,
                      const std::function<void(const lxw_worksheet*)>& visit) {
  const lxw_worksheet* sheet = nullptr;
  STAILQ_FOREACH(sheet, workbook->worksheets, list_pointers) {
    visit(sheet);
  }
}

}  // namespace TelmFrontEnd
