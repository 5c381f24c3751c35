#pragma once

#include <string>

// The workbook file written for a name the user gives. The front end writes
// .xlsx, or .xlsm when a VBA project is set (TELM_VBA_PROJECT): a name
// ending in either (any case) gets the one that will be written; the ending
// of another file format is refused; any other ending is part of the name
// and the workbook's is added ("plant.v2" is written as "plant.v2.xlsx").
struct WorkbookFileName {
  std::string path;        // the file that will be written; empty when refused
  std::string adjustment;  // how `path` differs from the name given, for the user; empty if not
  std::string refusal;     // why the name cannot be a workbook's; empty when it can
};

WorkbookFileName WorkbookFileFor(const std::string& given, bool withMacros);

// Whether a VBA project is set, so that the workbook is an .xlsm.
bool WorkbookHasMacros();
