#pragma once

#include <string>

#include "xlsx/bindings/BindingsForm.h"
#include "xlsx/package/WorkbookParts.h"
#include "xlsx/package/ZipPackage.h"

// The bindings sheet of a workbook, read as its cells stream by: the text
// they hold is handed on a piece at a time and never joined, so that memory
// follows the bindings' lines, not the cells' texts nor how often a cell
// repeats one shared string.
namespace TelmXlsx {

// "the bindings of the workbook PATH (its sheet "TelmBindings") are not as
// telm-workbook writes them: WHY"
std::string BindingsChanged(const std::string& path, const std::string& why);

// Reads the bindings from the cells of the sheet kBindingsSheet, row 2 down,
// column A first, then B ... Throws WorkbookReadError for a workbook without
// that sheet, a damaged part or a cell that holds no text, and
// BindingsFormError for a text that does not follow the form.
BindingsDocument ReadBindingsSheet(const ZipPackage& package, const WorkbookParts& parts);

}  // namespace TelmXlsx
