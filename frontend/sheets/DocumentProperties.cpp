/*
 * Fills the workbook's title and custom properties from its facts, passing over a value that is
 * empty once cleaned and counting what the library refuses.
 */
#include "sheets/DocumentProperties.h"

#include <string>

#include "sheets/SheetCells.h"
#include "sheets/TextChecks.h"

namespace TelmFrontEnd {

void SetDocumentProperties(lxw_workbook* workbook, const WorkbookFacts& facts,
                           StatusReporter& report) {
  SheetCells refusals(nullptr, std::string(), report);  // counts what the library refuses
  const std::string title = CellText(facts.caseName);
  if (!title.empty()) {
    lxw_doc_properties properties{};
    // The library's field is a plain char pointer, but it copies the text during the call, so
    // `title` need live no longer.
    properties.title = const_cast<char*>(title.c_str());
    refusals.Check(workbook_set_properties(workbook, &properties));
  }
  const auto custom = [&](const char* name, const std::string& value) {
    // Cleaned before it is cut, so that the length limit holds for the text really written.
    const std::string shown = CutToUtf16Length(CleanText(value), kLongestProperty);
    if (!shown.empty()) {
      refusals.Check(workbook_set_custom_property_string(workbook, name, shown.c_str()));
    }
  };
  custom(kCaseNameProperty, facts.caseName);
  custom(kUnitSetProperty, facts.unitSet);
  custom(kProgramVersionProperty, facts.programVersion);
}

}  // namespace TelmFrontEnd
