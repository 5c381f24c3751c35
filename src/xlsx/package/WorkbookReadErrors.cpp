/*
 * Builds the exceptions for an unreadable workbook; DamagedPart words the message in full but also
 * hands part and why over separately, and a line of 0 or less leaves the line number out.
 */
#include "xlsx/package/WorkbookReadErrors.h"

namespace TelmXlsx {

WorkbookReadError NotAWorkbook(const std::string& path, std::string_view why) {
  return WorkbookReadError(path + " is not a workbook: " + std::string(why));
}

DamagedPartError DamagedPart(const std::string& path, std::string_view part, int line,
                             std::string_view why) {
  std::string message = "the workbook " + path + " is damaged: its part " + std::string(part);
  if (line > 0) {
    message += ", line " + std::to_string(line) + ",";
  }
  return DamagedPartError(message + " " + std::string(why), part, why);
}

}  // namespace TelmXlsx
