/*
 * Reads and drives the workbook library's internal structures: its shared strings, style numbers
 * and worksheets. A detached worksheet is made after a twin, turned into text by WorksheetPartText
 * and released with FreeDetachedWorksheet, since no workbook owns it.
 */
#include "sheets/LibraryInsides.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace TelmFrontEnd {

lxw_sst* SharedStringsOf(lxw_workbook* workbook) {
  return workbook->sst;
}

std::int64_t SharedStringIndex(lxw_sst* strings, const std::string& text) {
  // The false marks the text as plain rather than rich. The lookup itself counts a use, so
  // CountSharedStringUse is for a caller that reuses an index without asking again.
  const sst_element* element = lxw_get_sst_index(strings, text.c_str(), LXW_FALSE);
  return element == nullptr ? -1 : static_cast<std::int64_t>(element->index);
}

void CountSharedStringUse(lxw_sst* strings) {
  ++strings->string_count;
}

std::int32_t StyleIndexOf(lxw_format* format) {
  // Asking may change the library's state: a format gets its number when first asked for, and
  // equal formats share one.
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

lxw_worksheet* NewDetachedWorksheet(lxw_workbook* workbook, const lxw_worksheet* twin) {
  // The library's own tally of the active and first sheet, which a detached
  // sheet's calls may change, is no workbook's.
  static thread_local std::uint16_t unusedActive = 0;
  static thread_local std::uint16_t unusedFirst = 0;
  lxw_worksheet_init_data setup{};
  setup.index = twin->index;
  // The workbook's own table, so that string indexes in the detached sheet's part mean the same
  // texts.
  setup.sst = workbook->sst;
  setup.active_sheet = &unusedActive;
  setup.first_sheet = &unusedFirst;
  // The library frees both names with the sheet.
  setup.name = strdup(twin->name);
  setup.quoted_name = strdup(twin->quoted_name);
  lxw_worksheet* sheet = nullptr;
  if (setup.name != nullptr && setup.quoted_name != nullptr) {
    sheet = lxw_worksheet_new(&setup);
  }
  // No sheet took over the names, so they are freed here; either may be null, which free accepts.
  if (sheet == nullptr) {
    std::free(setup.name);
    std::free(setup.quoted_name);
    return nullptr;
  }
  // As the save names every sheet of a workbook with macros that has no code name.
  const std::string codeName = "Sheet" + std::to_string(twin->index + 1);
  // From here the sheet owns its names, so on failure freeing the sheet is enough.
  if (workbook->vba_project != nullptr && twin->vba_codename == nullptr &&
      worksheet_set_vba_name(sheet, codeName.c_str()) != LXW_NO_ERROR) {
    lxw_worksheet_free(sheet);
    return nullptr;
  }
  return sheet;
}

void FreeDetachedWorksheet(lxw_worksheet* sheet) {
  lxw_worksheet_free(sheet);
}

bool WorksheetPartText(lxw_worksheet* sheet, bool selected, std::string& text) {
  char* bytes = nullptr;
  std::size_t size = 0;
  FILE* memory = open_memstream(&bytes, &size);
  if (memory == nullptr) {
    return false;
  }
  const std::uint8_t wasSelected = sheet->selected;
  // A false `selected` leaves the sheet's flag as it was; it does not clear it.
  sheet->selected = selected ? std::uint8_t{LXW_TRUE} : wasSelected;
  sheet->file = memory;
  lxw_worksheet_assemble_xml_file(sheet);
  sheet->file = nullptr;
  sheet->selected = wasSelected;
  // Asked before closing, as the stream cannot be queried afterwards.
  const bool written = std::ferror(memory) == 0;
  // The close settles `bytes` and `size`, so the text is copied only after it.
  const bool closed = std::fclose(memory) == 0;
  if (written && closed && bytes != nullptr) {
    text.assign(bytes, size);
  }
  // The buffer outlives its stream and belongs to the caller, so it is freed whether or not the
  // writing succeeded.
  std::free(bytes);
  return written && closed;
}

bool IsFirstWorksheet(const lxw_worksheet* sheet) {
  return sheet->index == 0;
}

}  // namespace TelmFrontEnd
