#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "preview/PreviewReports.h"
#include "preview/SheetPicture.h"

// Which cells of the preview page each report of the templates names: by
// moniker, or by the title of a table, on the sheets of the objects it came
// for. The sheets are marked one by one as they are written, so that a
// sheet's picture can go once its part of the page is out; what the top of
// the page links to is kept for each report, up to kPlacesNamed places.
namespace TelmFrontEnd {

// Places a report names at the top of the page before it only counts them.
inline constexpr std::size_t kPlacesNamed = 10;

// Where a report is marked: a sheet (by its number, from 0) and, unless the
// report names no cell of it, a cell.
struct Place {
  std::size_t sheet = 0;
  std::uint32_t row = 0;
  std::uint16_t column = 0;
};

// The first kPlacesNamed places of one kind, in sheet order and then cell order, and how
// many there are in all.
struct ReportPlaces {
  std::vector<Place> first;
  std::size_t count = 0;
};

// The reports that name a cell of one sheet, by the cell's number in its picture.
using SheetMarks = std::unordered_map<std::size_t, std::vector<std::size_t>>;

class ReportMarks {
 public:
  // `reports` must outlive the marks.
  explicit ReportMarks(const std::vector<PreviewReport>& reports);

  // Marks `sheet`, the next sheet of the page (numbered `number`), with the reports that
  // name its cells; the marks of its cells, in report order.
  SheetMarks MarkSheet(std::size_t number, const SheetPicture& sheet);

  // The cells a report names, on the sheets marked so far.
  const ReportPlaces& Places(std::size_t report) const { return places_[report]; }
  // The sheets of the objects a report came for, among those marked so far.
  const ReportPlaces& SheetsOf(std::size_t report) const { return sheetsOf_[report]; }

 private:
  const std::vector<PreviewReport>& reports_;
  // The reports of each object, in order, each once.
  std::unordered_map<std::string_view, std::vector<std::size_t>> reportsOfObject_;
  std::vector<ReportPlaces> places_;
  std::vector<ReportPlaces> sheetsOf_;
};

}  // namespace TelmFrontEnd
