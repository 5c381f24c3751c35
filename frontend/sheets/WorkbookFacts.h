#pragma once

#include <string>

#include "sheets/CellValues.h"

// What the workbook tells about itself on its front page and in its document
// properties: what the front end's call carries, what the host's details
// lookup and settings add, and when it was written. Without a host only the
// call's case name, the time and the front end's own version are known; the
// rest is empty.
namespace TelmFrontEnd {

inline constexpr const char* kProgramName = "telm-workbook";

struct WorkbookFacts {
  std::string caseName;     // as the caller named the case: the workbook's title
  std::string ownCaseName;  // as the case file names it; empty when the host does not say
  std::string caseFile;
  std::string unitSet;
  std::string programVersion;  // the host's, else the front end's own
  std::string written;         // local time with its offset: "2025-01-31 14:05:09 +01:00"
  bool frontPage = true;
};

WorkbookFacts GatherFacts(const std::string& caseName, const ValueLookup& values);

// The local time `when` (seconds since 1970) as WorkbookFacts::written gives it.
std::string LocalTimeText(long long when);

}  // namespace TelmFrontEnd
