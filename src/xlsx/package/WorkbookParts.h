#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xlsx/package/ZipPackage.h"

// Where a workbook keeps its sheets and shared strings, as its main part
// (xl/workbook.xml) and that part's relationships say.
namespace TelmXlsx {

struct WorkbookSheet {
  std::string name;
  std::string part;  // the worksheet's part; empty for a chart or dialog sheet
};

struct WorkbookParts {
  std::string workbook;               // the main part, e.g. "xl/workbook.xml"
  std::vector<WorkbookSheet> sheets;  // in the workbook's order
  std::optional<std::string> sharedStrings;

  // The worksheet of that name (as written, case and all), or null.
  const WorkbookSheet* Worksheet(std::string_view name) const;
};

// Throws WorkbookReadError for a package that is no workbook, or whose
// workbook part names a sheet its relationships do not place.
WorkbookParts ReadWorkbookParts(const ZipPackage& package);

}  // namespace TelmXlsx
