#include "sheets/PrintSetup.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <tuple>

#include "sheets/TextChecks.h"
#include "xlsx/sheet/CellReference.h"

namespace TelmFrontEnd {

namespace {

// A column of width w characters is w * 7 + 5 pixels wide in the default
// font, a row 15 points high; a pixel is 0.75 points.
constexpr double kPointsPerPixel = 0.75;
constexpr double kRowPoints = 15.0;
// The paper's narrower width: A4 upright (8.27 in), Letter across (11 in);
// less the default margins of 0.7 in at either side; 72 points to the inch.
constexpr double kPortraitPoints = (8.27 - 1.4) * 72.0;
constexpr double kLandscapePoints = (11.0 - 1.4) * 72.0;
// What a header or footer holds, in characters.
constexpr std::size_t kLongestHeader = 255;
// A header's text knows no "_x005F_": an empty bold run (bold on, bold off)
// after the underscore of a would-be character code keeps a reader from
// taking "_x0041_" for the character, and shows nothing.
constexpr std::string_view kHeaderCodeUnderscore = "_&B&B";

double ColumnPoints(double width) {
  return (width * 7.0 + 5.0) * kPointsPerPixel;
}

// A heading row is the labels' row of a horizontal table, the headings' of a vertical one.
bool HasHeadingRow(const TableDescription& table) {
  if (!table.vertical) {
    return !table.labels.empty();
  }
  return std::any_of(table.columns.begin(), table.columns.end(),
                     [](const TableColumn& column) { return column.label.has_value(); });
}

// A header shows "&" as "&&"; each "&&" here takes one character more than it shows.
std::string DoubledAmpersands(std::string_view text) {
  std::string doubled;
  for (const char c : text) {
    doubled += c;
    if (c == '&') {
      doubled += '&';
    }
  }
  return doubled;
}

}  // namespace

PageLayout ChoosePageLayout(const std::vector<double>& columnWidths, std::int64_t rows) {
  double width = 0.0;
  for (const double column : columnWidths) {
    width += ColumnPoints(column);
  }
  const double height = static_cast<double>(rows) * kRowPoints;
  PageLayout layout;
  layout.landscape = width > height;
  const double printable = layout.landscape ? kLandscapePoints : kPortraitPoints;
  layout.scale = width > 0.0 ? printable / width : 1.0;
  layout.fitToWidth = layout.scale >= kSmallestFitScale;
  return layout;
}

std::optional<RowSpan> PrintTitleRows(const SheetDescription& sheet) {
  const auto topmost = std::min_element(sheet.tables.begin(), sheet.tables.end(),
                                        [](const TableDescription& a, const TableDescription& b) {
                                          return std::tie(a.top, a.left) < std::tie(b.top, b.left);
                                        });
  if (topmost == sheet.tables.end()) {
    return std::nullopt;
  }
  const bool title = !topmost->title.empty();
  const bool headings = HasHeadingRow(*topmost);
  const RowSpan rows{title ? topmost->top : topmost->top + 1,
                     headings ? topmost->top + 1 : topmost->top};
  if ((!title && !headings) || !TelmXlsx::OnSheet(rows.first, 0) ||
      !TelmXlsx::OnSheet(rows.last, 0)) {
    return std::nullopt;
  }
  return rows;
}

std::string PageHeader(std::string_view caseName) {
  std::string name = CleanText(caseName);
  std::replace_if(
      name.begin(), name.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
  const std::string frame = "&L&R&A";
  const std::size_t room = kLongestHeader - frame.size();
  // WrittenPrefix counts a code's underscore as "_x005F_", longer than its header form.
  const auto ampersands = static_cast<std::size_t>(std::count(name.begin(), name.end(), '&'));
  if (Utf16Length(EscapeCharacterCodes(name)) + ampersands > room) {
    name.resize(WrittenPrefix(name, room - std::min(room, ampersands)));
  }
  return "&L" + ReplaceCodeUnderscores(DoubledAmpersands(name), kHeaderCodeUnderscore) + "&R&A";
}

void SetUpPages(SheetCells& sheet, std::string_view caseName) {
  lxw_worksheet* worksheet = sheet.Sheet();
  std::vector<double> widths;
  for (std::int64_t column = 0; column <= sheet.LastColumn(); ++column) {
    widths.push_back(sheet.FittedWidth(column));
  }
  const PageLayout layout = ChoosePageLayout(widths, sheet.LastRow() + 1);
  if (layout.landscape) {
    worksheet_set_landscape(worksheet);
  }
  if (layout.fitToWidth) {
    worksheet_fit_to_pages(worksheet, 1, 0);  // as many pages down as it takes
  }
  sheet.Check(worksheet_set_header(worksheet, PageHeader(caseName).c_str()));
  sheet.Check(worksheet_set_footer(worksheet, kPageFooter));
}

void SetUpPrinting(SheetCells& sheet, const SheetDescription& description,
                   std::string_view caseName, std::vector<PrintTitle>& titles) {
  SetUpPages(sheet, caseName);
  if (const std::optional<RowSpan> rows = PrintTitleRows(description)) {
    titles.push_back(PrintTitle{sheet.Sheet()->index, sheet.Name(), rows->first, rows->last});
  }
}

}  // namespace TelmFrontEnd
