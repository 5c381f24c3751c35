/*
 * Writes the template reports as one JSON array, with an object for each entry. The place is split
 * from the words so that the page can show them apart, and the cells or tables a report names go
 * in lists that stay empty for other kinds of problem.
 */
#include "PreviewReportsJson.h"

#include <nlohmann/json.hpp>

using OrvexToExcelTransform::TemplateProblem;
using OrvexToExcelTransform::TemplateProblemKind;

namespace {

std::string Where(const TemplateProblem& problem) {
  return problem.line > 0 ? problem.templatePath + ":" + std::to_string(problem.line)
                          : problem.templatePath;
}

// The words of a report without the place they start with.
std::string WordsAfter(const std::string& words, const std::string& where) {
  const std::string prefix = where + ": ";
  // Words that do not start with the place are passed on whole.
  return words.starts_with(prefix) ? words.substr(prefix.size()) : words;
}

}  // namespace

std::string MonikerFromObject(const std::string& object, const std::string& written) {
  std::string moniker = object;
  // Trailing slashes go first so that the join adds just one: "/" with "Feed:T" gives "/Feed:T",
  // not "//Feed:T".
  while (!moniker.empty() && moniker.back() == '/') {
    moniker.pop_back();
  }
  if (written.starts_with(":") || written.starts_with("/")) {
    return moniker + written;
  }
  return moniker + "/" + written;
}

std::string PreviewReportsJson(const TemplateReport& report) {
  nlohmann::json reports = nlohmann::json::array();
  for (const TemplateReport::Entry& entry : report.Entries()) {
    const TemplateProblem& problem = entry.problem;
    const std::string where = Where(problem);
    nlohmann::json monikers = nlohmann::json::array();
    nlohmann::json titles = nlohmann::json::array();
    // A problem that names an attribute gets no monikers.
    if (problem.kind == TemplateProblemKind::kUnboundMoniker && problem.attribute.empty()) {
      for (const std::string& object : entry.objects) {
        monikers.push_back(MonikerFromObject(object, problem.value));
      }
    }
    const bool namesTable = problem.kind == TemplateProblemKind::kOverlap ||
                            problem.kind == TemplateProblemKind::kLeftOut;
    if (namesTable && !problem.value.empty()) {
      titles.push_back(problem.value);
    }
    reports.push_back({{"where", where},
                       {"text", WordsAfter(TemplateReport::Words(entry), where)},
                       {"objects", entry.objects},
                       {"monikers", monikers},
                       {"titles", titles}});
  }
  // Bytes that are not valid UTF-8 become replacement characters; by default dump would throw on
  // them.
  return reports.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
