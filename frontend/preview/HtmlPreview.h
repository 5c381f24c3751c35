#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "preview/PageOutline.h"
#include "preview/PreviewReports.h"
#include "preview/ReportMarks.h"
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
//
// The page is made in three parts: each sheet's part as the sheet is written
// (SheetSections), the top once all are (WritePageTop), which the page puts
// before them, and its end (WritePageEnd). Each goes to its writer in
// pieces; a writer that returns false stops it, and it returns false.
namespace TelmFrontEnd {

inline constexpr std::size_t kLargestDrawnSheet = 20000;
inline constexpr std::size_t kLargestDrawnGrid = 200000;
inline constexpr std::size_t kLargestDrawnPage = 50000;

using PageWrite = std::function<bool(std::string_view)>;

// What the top of the page says, once every sheet's part is written.
struct PageTop {
  std::string caseName;
  const PageOutline& outline;
  const std::vector<PreviewReport>& reports;
  const ReportMarks& marks;        // every sheet marked
  std::vector<std::string> notes;  // what the front end adjusted, skipped or dropped
  std::string stamp;               // empty: the page looks for no stamp file
  std::string stampFile;           // the stamp file's name, beside the page
};

// The head of the page and the top of its body, up to the sheets' parts.
bool WritePageTop(const PageTop& top, const PageWrite& write);

// The sheets' parts, one sheet after the other, in the page's order: which
// sheets the page draws depends on those before.
class SheetSections {
 public:
  // `reports` must outlive the sections.
  explicit SheetSections(const std::vector<PreviewReport>& reports) : reports_(reports) {}

  // The part of sheet `number` (from 0), its cells marked with `marks`.
  bool Write(std::size_t number, const SheetPicture& sheet, const SheetMarks& marks,
             const PageWrite& write);

 private:
  const std::vector<PreviewReport>& reports_;
  std::size_t drawnCells_ = 0;  // in the grids the page holds as they are
};

// The end of the page, after the sheets' parts.
bool WritePageEnd(const PageWrite& write);

// What a bound cell's title says after its moniker: its modify state, kind,
// whether a value typed there goes back into the case, and its entries.
std::string BindingTip(const TelmXlsx::BindingDetails& details,
                       const std::vector<std::string>* entries);
// The whole title of a bound cell: its moniker, a line feed, its tip.
std::string BoundCellTitle(const PictureCell& cell, const TelmXlsx::BindingDetails& details);

}  // namespace TelmFrontEnd
