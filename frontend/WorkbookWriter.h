#pragma once

#include <libxml/tree.h>

#include <cstdint>
#include <string>

#include "sheets/StatusReporter.h"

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

// The most worksheets a workbook is written with: each is a part of the
// package, which the workbook library writes as a zip file of at most 65,535
// parts, and the workbook has a few parts of its own.
inline constexpr std::size_t kMostWorksheets = 65'000;

// True when the workbook was saved.
bool WriteWorkbook(const WorkbookRequest& request, StatusReporter& report);

}  // namespace TelmFrontEnd
