#pragma once

#include <libxml/tree.h>

#include <cstdint>
#include <string>

#include "driver/DescriptionStream.h"
#include "sheets/StatusReporter.h"
#include "xlsx/package/WorksheetLimit.h"

// The whole workbook from the description: sheets, messages, tables, values,
// drop-downs, protection and the hidden sheets, saved through a temporary
// file. Sends "FailedSave" when the workbook could not be saved.
namespace TelmFrontEnd {

struct WorkbookRequest {
  // The whole description, or else the stream of its pages.
  xmlDocPtr description = nullptr;
  const TelmDescriptionStream* stream = nullptr;
  std::string caseName;
  std::string fileName;  // without extension
  std::uint32_t processId = 0;
};

inline constexpr std::size_t kMostWorksheets = TelmXlsx::kMostWorksheets;

// True when the workbook was saved. A stream that stops early ends the work
// with no workbook and no error status: the plug-in tells why.
bool WriteWorkbook(const WorkbookRequest& request, StatusReporter& report);

}  // namespace TelmFrontEnd
