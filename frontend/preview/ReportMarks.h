#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "preview/PreviewReports.h"
#include "preview/SheetPicture.h"

// Which cells of the preview page each report of the templates names: by
// moniker, or by the title of a table, on the sheets of the objects it came
// for. Each sheet's cells are looked up through an index made once, when a
// report first needs it.
namespace TelmFrontEnd {

// Where a report is marked: a cell of a sheet, by their numbers (from 0).
struct Place {
  std::size_t sheet;
  std::size_t cell;
};

class ReportMarks {
 public:
  // `sheets` must outlive the marks.
  ReportMarks(const std::vector<const SheetPicture*>& sheets,
              const std::vector<PreviewReport>& reports);

  // The cells a report names, in sheet order and then cell order.
  const std::vector<Place>& Places(std::size_t report) const { return places_[report]; }
  // The sheets of the objects a report came for, in order.
  const std::vector<std::size_t>& SheetsOf(std::size_t report) const { return sheetsOf_[report]; }
  // The reports that name a cell; null for none.
  const std::vector<std::size_t>* Of(std::size_t sheet, std::size_t cell) const;

 private:
  struct SheetIndex {
    std::unordered_map<std::string_view, std::vector<std::size_t>> byMoniker;
    std::unordered_map<std::string_view, std::vector<std::size_t>> byTitle;
  };

  const SheetIndex& IndexOf(std::size_t sheet);
  void Mark(std::size_t report, std::size_t sheet, const PreviewReport& words);

  const std::vector<const SheetPicture*>& sheets_;
  std::vector<std::vector<Place>> places_;
  std::vector<std::vector<std::size_t>> sheetsOf_;
  std::vector<std::unordered_map<std::size_t, std::vector<std::size_t>>> marks_;
  std::vector<std::unique_ptr<SheetIndex>> indexes_;
};

}  // namespace TelmFrontEnd
