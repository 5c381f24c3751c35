#pragma once

#include <libxml/tree.h>

#include <cstdint>
#include <string>

#include "sheets/StatusReporter.h"
#include "xlsx/package/WorksheetLimit.h"

// The whole workbook from the description: sheets, messages, tables, values,
// drop-downs, protection and the hidden sheets, saved through a temporary
// file. Sends "FailedSave" when the workbook could not be saved.
namespace TelmFrontEnd {

struct WorkbookRequest {
  xmlDocPtr description = nullptr;
  std::string caseName;
  std::string fileName;  // without extension
  std::uint32_t processId = 0;
};

inline constexpr std::size_t kMostWorksheets = TelmXlsx::kMostWorksheets;

// True when the workbook was saved.
bool WriteWorkbook(const WorkbookRequest& request, StatusReporter& report);

}  // namespace TelmFrontEnd
