#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// The wording of what goes wrong reading a workbook back, so that every
// message names the file first and then, where there is one, the part.
namespace TelmXlsx {

// A file that is no workbook, or one without bindings this program can read;
// the message names the file and the part.
class WorkbookReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "PATH is not a workbook: WHY"
WorkbookReadError NotAWorkbook(const std::string& path, std::string_view why);

// "the workbook PATH is damaged: its part PART, line LINE, WHY" (no line when 0).
WorkbookReadError DamagedPart(const std::string& path, std::string_view part, int line,
                              std::string_view why);

}  // namespace TelmXlsx
