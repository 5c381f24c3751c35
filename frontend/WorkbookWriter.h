#pragma once

#include <libxml/tree.h>

#include <cstdint>
#include <string>

#include "StatusReporter.h"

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

// True when the workbook was saved.
bool WriteWorkbook(const WorkbookRequest& request, StatusReporter& report);

}  // namespace TelmFrontEnd
