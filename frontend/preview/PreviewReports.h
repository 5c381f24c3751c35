#pragma once

#include <string>
#include <string_view>
#include <vector>

// What the host tells the preview page of the templates' reports
// (kPreviewReportsSetting): a JSON array of objects, each
//   {"where": "heater.xml:12", "text": "what happened",
//    "objects": ["/E-100/"],          the worksheets' objects it came for
//    "monikers": ["/E-100:Dutty"],    cells it concerns, by their moniker
//    "titles": ["Outlet"]}            tables it concerns, by their title
// where every member but "text" may be left out.
namespace TelmFrontEnd {

struct PreviewReport {
  std::string where;
  std::string text;
  std::vector<std::string> objects;  // as the user names them: "E-100"
  std::vector<std::string> monikers;
  std::vector<std::string> titles;
};

// The reports of `json`; a text that is no such array gives one report that
// says so, so that the page never hides that something was reported.
std::vector<PreviewReport> ReadPreviewReports(std::string_view json);

}  // namespace TelmFrontEnd
