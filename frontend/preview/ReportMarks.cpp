/*
 * Matches template reports to the cells of each sheet. The constructor turns the reports into a
 * lookup by object; MarkSheet then takes one sheet at a time, finds the reports for its object and
 * resolves their monikers and titles to cell numbers. It returns the marks of that sheet and adds
 * to the running places of each report, so those are complete only after the last sheet.
 */
#include "preview/ReportMarks.h"

#include <memory>
#include <set>
#include <string>
#include <utility>

namespace TelmFrontEnd {

namespace {

void AddPlace(ReportPlaces& places, const Place& place) {
  if (places.first.size() < kPlacesNamed) {
    places.first.push_back(place);
  }
  ++places.count;
}

// The cells of one sheet by their moniker, and the table titles by their text.
struct SheetIndex {
  // The keys are views into the cells' own strings, so the index must not outlive the picture or a
  // change to its cells.
  std::unordered_map<std::string_view, std::vector<std::size_t>> byMoniker;
  std::unordered_map<std::string_view, std::vector<std::size_t>> byTitle;

  explicit SheetIndex(const std::vector<PictureCell>& cells) {
    for (std::size_t c = 0; c < cells.size(); ++c) {
      // A cell with a moniker is found by that alone; its text is never taken for a title.
      if (!cells[c].moniker.empty()) {
        byMoniker[cells[c].moniker].push_back(c);
      } else if (cells[c].role == CellRole::kTitle) {
        byTitle[cells[c].text].push_back(c);
      }
    }
  }

  // The cells a report names, in cell order.
  std::set<std::size_t> Named(const PreviewReport& report) const {
    // A set, so that a cell found by both moniker and title, or by a name given twice, is marked
    // once.
    std::set<std::size_t> cells;
    for (const auto& [names, wanted] :
         {std::pair{&byMoniker, &report.monikers}, std::pair{&byTitle, &report.titles}}) {
      for (const std::string& name : *wanted) {
        const auto found = names->find(name);
        if (found != names->end()) {
          cells.insert(found->second.begin(), found->second.end());
        }
      }
    }
    return cells;
  }
};

}  // namespace

ReportMarks::ReportMarks(const std::vector<PreviewReport>& reports)
    : reports_(reports), places_(reports.size()), sheetsOf_(reports.size()) {
  for (std::size_t r = 0; r < reports.size(); ++r) {
    for (const std::string& object : reports[r].objects) {
      std::vector<std::size_t>& ofObject = reportsOfObject_[object];
      // Reports are visited in rising order, so a repeat within one report can only be the last
      // entry: report 2 listing "E-100" twice adds 2 once.
      if (ofObject.empty() || ofObject.back() != r) {
        ofObject.push_back(r);
      }
    }
  }
}

SheetMarks ReportMarks::MarkSheet(std::size_t number, const SheetPicture& sheet) {
  SheetMarks marks;
  const auto of = reportsOfObject_.find(sheet.Object());
  if (of == reportsOfObject_.end()) {
    return marks;
  }
  std::unique_ptr<SheetIndex> index;  // made once, when a report first needs it
  for (const std::size_t r : of->second) {
    // Counted before any cell is looked for, so a report that matches no cell still leads to its
    // sheet.
    AddPlace(sheetsOf_[r], Place{number, 0, 0});
    const PreviewReport& report = reports_[r];
    if (report.monikers.empty() && report.titles.empty()) {
      continue;
    }
    if (index == nullptr) {
      index = std::make_unique<SheetIndex>(sheet.Cells());
    }
    for (const std::size_t c : index->Named(report)) {
      const PictureCell& cell = sheet.Cells()[c];
      AddPlace(places_[r], Place{number, cell.row, cell.column});
      // The marks are keyed by position in Cells(), so the picture must be settled before this
      // runs and left unsorted afterwards.
      marks[c].push_back(r);
    }
  }
  return marks;
}

}  // namespace TelmFrontEnd
