#include "preview/ReportMarks.h"

#include <set>
#include <string>
#include <utility>

namespace TelmFrontEnd {

ReportMarks::ReportMarks(const std::vector<const SheetPicture*>& sheets,
                         const std::vector<PreviewReport>& reports)
    : sheets_(sheets),
      places_(reports.size()),
      sheetsOf_(reports.size()),
      marks_(sheets.size()),
      indexes_(sheets.size()) {
  std::unordered_map<std::string_view, std::vector<std::size_t>> sheetsOfObject;
  for (std::size_t s = 0; s < sheets.size(); ++s) {
    sheetsOfObject[sheets[s]->Object()].push_back(s);
  }
  for (std::size_t r = 0; r < reports.size(); ++r) {
    std::set<std::size_t> found;
    for (const std::string& object : reports[r].objects) {
      const auto of = sheetsOfObject.find(object);
      if (of != sheetsOfObject.end()) {
        found.insert(of->second.begin(), of->second.end());
      }
    }
    sheetsOf_[r].assign(found.begin(), found.end());
    for (const std::size_t s : sheetsOf_[r]) {
      Mark(r, s, reports[r]);
    }
  }
}

const std::vector<std::size_t>* ReportMarks::Of(std::size_t sheet, std::size_t cell) const {
  const auto found = marks_[sheet].find(cell);
  return found == marks_[sheet].end() ? nullptr : &found->second;
}

const ReportMarks::SheetIndex& ReportMarks::IndexOf(std::size_t sheet) {
  std::unique_ptr<SheetIndex>& index = indexes_[sheet];
  if (index == nullptr) {
    index = std::make_unique<SheetIndex>();
    const std::vector<PictureCell>& cells = sheets_[sheet]->Cells();
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (!cells[c].moniker.empty()) {
        index->byMoniker[cells[c].moniker].push_back(c);
      } else if (cells[c].role == CellRole::kTitle) {
        index->byTitle[cells[c].text].push_back(c);
      }
    }
  }
  return *index;
}

void ReportMarks::Mark(std::size_t report, std::size_t sheet, const PreviewReport& words) {
  if (words.monikers.empty() && words.titles.empty()) {
    return;
  }
  const SheetIndex& index = IndexOf(sheet);
  std::set<std::size_t> cells;
  for (const auto& [names, wanted] :
       {std::pair{&index.byMoniker, &words.monikers}, std::pair{&index.byTitle, &words.titles}}) {
    for (const std::string& name : *wanted) {
      const auto found = names->find(name);
      if (found != names->end()) {
        cells.insert(found->second.begin(), found->second.end());
      }
    }
  }
  for (const std::size_t c : cells) {
    places_[report].push_back({sheet, c});
    marks_[sheet][c].push_back(report);
  }
}

}  // namespace TelmFrontEnd
