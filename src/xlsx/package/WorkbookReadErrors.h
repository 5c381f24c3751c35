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

// A part whose data is damaged, with the part and what is wrong also apart,
// for a caller that names the file in words of its own.
class DamagedPartError : public WorkbookReadError {
 public:
  DamagedPartError(const std::string& message, std::string_view part, std::string_view why)
      : WorkbookReadError(message), part_(part), why_(why) {}

  const std::string& Part() const { return part_; }
  const std::string& Why() const { return why_; }

 private:
  std::string part_;
  std::string why_;
};

// "the workbook PATH is damaged: its part PART, line LINE, WHY" (no line when 0).
DamagedPartError DamagedPart(const std::string& path, std::string_view part, int line,
                             std::string_view why);

}  // namespace TelmXlsx
