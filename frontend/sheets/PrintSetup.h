#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sheets/DescriptionModel.h"
#include "sheets/PrintTitles.h"
#include "sheets/SheetCells.h"

// How a worksheet prints: across the page (landscape) when what it holds is
// wider than tall; fitted to one page wide when that keeps it at 60 % or
// more, else over several pages at full size; the first table's title and
// headings repeated on every page; the case and the sheet named at the top
// of each page and the pages counted at the bottom.
namespace TelmFrontEnd {

// The smallest scale a sheet is shrunk to so as to fit one page wide.
inline constexpr double kSmallestFitScale = 0.6;

struct PageLayout {
  bool landscape = false;
  bool fitToWidth = true;
  double scale = 1.0;  // the printable width over the sheet's, estimated
};

// The layout for a sheet whose used columns (from A) have `columnWidths`
// (in characters) and that uses `rows` rows (from 1). The paper is not
// known, so its width is taken to be the narrower of A4 and Letter with
// the workbook's default margins.
PageLayout ChoosePageLayout(const std::vector<double>& columnWidths, std::int64_t rows);

// The rows from the first table (the topmost) that every page repeats: its
// title row and its headings row, as far as it has them; none without either.
struct RowSpan {
  std::int64_t first;
  std::int64_t last;
};
std::optional<RowSpan> PrintTitleRows(const SheetDescription& sheet);

// The page header: the case's name at the left, the sheet's at the right.
std::string PageHeader(std::string_view caseName);
inline constexpr const char* kPageFooter = "&CPage &P of &N";

// Sets the sheet up for printing from what was written on it, after its
// columns are fitted: orientation, scale, header and footer.
void SetUpPages(SheetCells& sheet, std::string_view caseName);

// The same for a worksheet of the description, whose print titles are added
// to `titles`, for the package's rewrite to write.
void SetUpPrinting(SheetCells& sheet, const SheetDescription& description,
                   std::string_view caseName, std::vector<PrintTitle>& titles);

}  // namespace TelmFrontEnd
