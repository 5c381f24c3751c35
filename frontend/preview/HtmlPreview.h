#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "preview/PreviewReports.h"
#include "preview/SheetPicture.h"

// The preview page: one self-contained HTML file that shows every worksheet
// as a grid with row numbers and column letters, each cell where the workbook
// puts it, with its text and the colours of its role, a bound cell's moniker,
// modify state, kind and entries as its title; a sheet index, the templates'
// reports (each marked on the sheets where it names a cell or a table title)
// and what the front end adjusted, at the top. A sheet of more than
// kLargestDrawnSheet cells (or a grid of more than kLargestDrawnGrid places)
// is kept as JSON and drawn by the page's script when it is opened, and so is
// every sheet once those drawn before it hold kLargestDrawnPage cells, so that
// the page of a whole plant still loads at once.
namespace TelmFrontEnd {

inline constexpr std::size_t kLargestDrawnSheet = 20000;
inline constexpr std::size_t kLargestDrawnGrid = 200000;
inline constexpr std::size_t kLargestDrawnPage = 50000;

struct PreviewContent {
  std::string caseName;
  std::vector<const SheetPicture*> sheets;
  std::vector<PreviewReport> reports;
  std::vector<std::string> notes;  // what the front end adjusted, skipped or dropped
  std::string stamp;               // empty: the page looks for no stamp file
  std::string stampFile;           // the stamp file's name, beside the page
};

// Makes the page and hands it to `write` in pieces as it goes; stops, and
// returns false, as soon as `write` returns false.
bool WritePreviewPage(const PreviewContent& content,
                      const std::function<bool(std::string_view)>& write);

// What a bound cell's title says after its moniker: its modify state, kind,
// whether a value typed there goes back into the case, and its entries.
std::string BindingTip(const TelmXlsx::BindingDetails& details,
                       const std::vector<std::string>* entries);
// The whole title of a bound cell: its moniker, a line feed, its tip.
std::string BoundCellTitle(const PictureCell& cell, const TelmXlsx::BindingDetails& details);

}  // namespace TelmFrontEnd
