/*
 * Collects what the workbook states about itself from the caller's case name, the host's settings
 * and the clock.
 */
#include "sheets/WorkbookFacts.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "host/HostSettings.h"

namespace TelmFrontEnd {

std::string LocalTimeText(long long when) {
  const auto seconds = static_cast<std::time_t>(when);
  std::tm local{};
  // Null when the year does not fit the tm; the text is then empty.
  if (localtime_r(&seconds, &local) == nullptr) {
    return std::string();
  }
  char date[32];
  if (std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &local) == 0) {
    return std::string();
  }
  const int offset = static_cast<int>(local.tm_gmtoff / 60);  // minutes east of UTC
  // The sign is taken off before the split: -12600 seconds are -210 minutes, written " -03:30".
  // The remainder keeps the hours below 24, so two digits hold them.
  const int minutes = std::abs(offset) % (24 * 60);
  char zone[16];
  std::snprintf(zone, sizeof zone, " %c%02d:%02d", offset < 0 ? '-' : '+', minutes / 60,
                minutes % 60);
  return std::string(date) + zone;
}

WorkbookFacts GatherFacts(const std::string& caseName, const ValueLookup& values) {
  WorkbookFacts facts;
  facts.caseName = caseName;
  facts.ownCaseName = values.Setting(kCaseNameSetting);
  facts.caseFile = values.Setting(kCaseFileSetting);
  facts.unitSet = values.UnitSet();
  facts.programVersion = values.Setting(kProgramVersionSetting);
  if (facts.programVersion.empty()) {
    facts.programVersion = TELM_VERSION;  // the front end is built with the program
  }
  facts.written = LocalTimeText(static_cast<long long>(std::time(nullptr)));
  // Just the exact text "no" drops the front page; an empty setting keeps it.
  facts.frontPage = values.Setting(kFrontPageSetting) != "no";
  return facts;
}

}  // namespace TelmFrontEnd
