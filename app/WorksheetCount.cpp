/*
 * Sums the worksheets of every template entry in a run and throws InputError when the sum exceeds
 * the workbook limit.
 */
#include "WorksheetCount.h"

#include <exception>
#include <map>
#include <string>

#include "AppError.h"
#include "driver/InterfaceGenerator.h"
#include "xlsx/package/WorksheetLimit.h"

namespace {

std::size_t WorksheetsOfTemplate(const Text& path) {
  try {
    const long count = OrvexToExcelTransform::InterfaceGenerator::WorksheetsIn(path);
    // A negative count cast to std::size_t would become huge and trip the limit, so it counts as
    // 0.
    return count > 0 ? static_cast<std::size_t>(count) : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

std::size_t WorksheetsOfRun(const WorkbookInputs& inputs) {
  // A template is run for each of its objects: read once, counted for each.
  std::map<std::string, std::size_t> perTemplate;
  std::size_t worksheets = 0;
  for (int i = 0; i < inputs.templates.Count(); ++i) {
    const std::string& path = inputs.templates[i].Str();
    auto known = perTemplate.find(path);
    if (known == perTemplate.end()) {
      known = perTemplate.emplace(path, WorksheetsOfTemplate(inputs.templates[i])).first;
    }
    // A path listed three times with 4 worksheets is read once and adds 12.
    worksheets += known->second;
  }
  return worksheets;
}

void CheckWorksheetCount(const WorkbookInputs& inputs) {
  const std::size_t worksheets = WorksheetsOfRun(inputs);
  // A run of exactly kMostWorksheets passes.
  if (worksheets > TelmXlsx::kMostWorksheets) {
    throw InputError(TelmXlsx::TooManyWorksheets(worksheets));
  }
}
