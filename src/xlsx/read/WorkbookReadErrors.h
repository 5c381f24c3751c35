#pragma once

#include <string>
#include <string_view>

#include "xlsx/read/BoundWorkbook.h"

// The wording of what goes wrong reading a workbook back, so that every
// message names the file first and then, where there is one, the part.
namespace TelmXlsx {

// "PATH is not a workbook: WHY"
WorkbookReadError NotAWorkbook(const std::string& path, std::string_view why);

// "the workbook PATH is damaged: its part PART, line LINE, WHY" (no line when 0).
WorkbookReadError DamagedPart(const std::string& path, std::string_view part, int line,
                              std::string_view why);

}  // namespace TelmXlsx
