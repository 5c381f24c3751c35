#pragma once

#include <xlsxwriter.h>

#include "sheets/StatusReporter.h"
#include "sheets/WorkbookFacts.h"

// The workbook's document properties, which a spreadsheet program shows
// (File, Properties) and a search of documents finds: the case name as the
// title, and custom properties for the case name, the unit set and the
// program's version. What is not known is left out.
namespace TelmFrontEnd {

inline constexpr const char* kCaseNameProperty = "Case name";
inline constexpr const char* kUnitSetProperty = "Unit set";
inline constexpr const char* kProgramVersionProperty = "telm-workbook version";
// Spreadsheet programs hold no longer name or value of a custom property.
inline constexpr std::size_t kLongestProperty = 255;

void SetDocumentProperties(lxw_workbook* workbook, const WorkbookFacts& facts,
                           StatusReporter& report);

}  // namespace TelmFrontEnd
