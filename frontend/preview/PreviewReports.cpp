/*
 * Turns the host's JSON text of template reports into the values the page shows.
 * ReadPreviewReports parses it and reads each object through two member helpers, which take a
 * missing or wrongly typed member as empty instead of rejecting the report. Text that is not a
 * JSON array comes back as a single report carrying the reason.
 */
#include "preview/PreviewReports.h"

#include <nlohmann/json.hpp>

#include "sheets/DescriptionModel.h"

namespace TelmFrontEnd {

namespace {

using nlohmann::json;

std::string TextMember(const json& report, const char* name) {
  const auto found = report.find(name);
  return found != report.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::vector<std::string> TextsMember(const json& report, const char* name) {
  std::vector<std::string> texts;
  const auto found = report.find(name);
  if (found == report.end() || !found->is_array()) {
    return texts;
  }
  for (const json& item : *found) {
    if (item.is_string()) {
      texts.push_back(item.get<std::string>());
    }
  }
  return texts;
}

PreviewReport Unreadable(const std::string& why) {
  return PreviewReport{"",
                       "the program's reports of the templates could not be read (" + why +
                           "); telm-workbook check lists them",
                       {},
                       {},
                       {}};
}

}  // namespace

std::vector<PreviewReport> ReadPreviewReports(std::string_view text) {
  std::vector<PreviewReport> reports;
  // Empty text means nothing was reported; parsing it would fail and yield an "Unreadable" report
  // instead.
  if (text.empty()) {
    return reports;
  }
  // With exceptions off, malformed text gives a discarded value, which is no array either, so one
  // test catches both cases.
  const json document = json::parse(text, nullptr, false);
  if (!document.is_array()) {
    reports.push_back(Unreadable(document.is_discarded() ? "not JSON" : "not a JSON array"));
    return reports;
  }
  for (const json& item : document) {
    if (!item.is_object()) {
      continue;
    }
    PreviewReport report;
    report.where = TextMember(item, "where");
    report.text = TextMember(item, "text");
    for (const std::string& object : TextsMember(item, "objects")) {
      // Kept by object name, the form in which MarkSheet looks a sheet's object up.
      report.objects.push_back(ObjectOfMoniker(object));
    }
    report.monikers = TextsMember(item, "monikers");
    report.titles = TextsMember(item, "titles");
    reports.push_back(std::move(report));
  }
  return reports;
}

}  // namespace TelmFrontEnd
