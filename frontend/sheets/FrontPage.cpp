/*
 * Builds the page that introduces the workbook: its facts, the colour legend and a table of the
 * worksheets. The constructor adds the worksheet at once, ListSheet gathers the table's rows, and
 * Write puts everything down from top to bottom. Write goes through PageRows, which holds the
 * current row and the widest text seen in each column, so the widths can be set only after the
 * last row. The facts are held by reference and must outlive the page.
 */
#include "sheets/FrontPage.h"

#include <algorithm>
#include <array>
#include <utility>

#include "sheets/PrintSetup.h"
#include "sheets/SheetCells.h"
#include "sheets/TextChecks.h"
#include "xlsx/sheet/CellReference.h"

namespace TelmFrontEnd {

namespace {

// Bounds of a column's width in characters, applied after the margin is added.
constexpr std::size_t kNarrowest = 8;
constexpr std::size_t kWidest = 60;
constexpr lxw_col_t kColumns = 4;  // sheet, object, bound cells, inputs

struct LegendEntry {
  ModifyState state;
  const char* sample;
  const char* meaning;
};
constexpr std::array<LegendEntry, 3> kLegend = {{
    {ModifyState::kSpecified, "Specified",
     "an input: type a new value, and telm-workbook apply writes it back into the case file"},
    {ModifyState::kAdjustable, "Adjustable",
     "an input the simulation starts from (a first guess): written back like a specified one"},
    {ModifyState::kCalculated, "Calculated",
     "a result of the simulation, or a value that cannot be written back: locked"},
}};

// Writes the page row by row and keeps the width each column needs.
class PageRows {
 public:
  explicit PageRows(SheetCells& cells) : cells_(cells) {}

  std::int64_t Row() const { return row_; }
  void Skip(std::int64_t rows = 1) { row_ += rows; }

  // A text that sets its column's width (`fits`) or may run on into the next.
  void Text(lxw_col_t column, std::string_view text, lxw_format* format, bool fits = true) {
    // The order of these tests matters: the column grows only for a text that was written and is
    // meant to fit, and by its length after CellText, not as it was passed in.
    if (!text.empty() && cells_.WriteText(row_, column, text, format, "front page texts") && fits) {
      Widen(column, Utf16Length(CellText(text)));
    }
  }

  void Number(lxw_col_t column, std::size_t number) {
    // The decimal digits serve as the width: 1250 needs 4.
    const std::size_t digits = std::to_string(number).size();
    cells_.WriteNumber(row_, column, static_cast<double>(number), digits, nullptr,
                       "front page texts");
    Widen(column, digits);
  }

  // The sheet's name as a link to its cell A1.
  void Link(lxw_col_t column, const std::string& sheet) {
    const std::string shown = CellText(sheet);
    // The escaped form goes into the file so that a reader gives back the name itself; the width
    // is therefore taken from `shown`, not from this longer text.
    const std::string written = HasCharacterCode(shown) ? EscapeCharacterCodes(shown) : shown;
    if (cells_.Check(worksheet_write_url_opt(cells_.Sheet(), static_cast<lxw_row_t>(row_), column,
                                             SheetLink(sheet).c_str(), nullptr, written.c_str(),
                                             nullptr))) {
      Widen(column, Utf16Length(shown));
    } else {
      // Without its link the name is still listed, as plain text.
      Text(column, sheet, nullptr);
    }
  }

  void Next() { ++row_; }

  void SetWidths() {
    for (lxw_col_t column = 0; column < kColumns; ++column) {
      // Two characters of margin, then the bounds: a longest text of 20 gives 22, one of 3 gives 8
      // rather than 5, and one of 70 gives 60.
      const double width =
          static_cast<double>(std::clamp(widths_[column] + 2, kNarrowest, kWidest));
      cells_.Check(worksheet_set_column(cells_.Sheet(), column, column, width, nullptr));
    }
  }

 private:
  void Widen(lxw_col_t column, std::size_t characters) {
    widths_[column] = std::max(widths_[column], characters);
  }

  SheetCells& cells_;
  std::int64_t row_ = 0;
  std::array<std::size_t, kColumns> widths_{};
};

// The facts, a label and its value a row; those not known are left out.
void WriteFacts(PageRows& rows, const WorkbookFacts& facts, CellStyles& styles) {
  std::vector<std::pair<const char*, std::string>> shown = {{"Case", facts.caseName}};
  // The case file's own name gets a row only where it differs from the name shown above it.
  if (facts.ownCaseName != facts.caseName) {
    shown.emplace_back("Name in the case file", facts.ownCaseName);
  }
  shown.emplace_back("Case file", facts.caseFile);
  shown.emplace_back("Unit set", facts.unitSet);
  shown.emplace_back("Written", facts.written);
  // The space in between keeps this value from being empty, so the row appears even when the
  // version is not known.
  shown.emplace_back("Program", std::string(kProgramName) + " " + facts.programVersion);
  for (const auto& [label, value] : shown) {
    if (!value.empty()) {
      rows.Text(0, label, styles.Label());
      rows.Text(1, value, nullptr, false);  // runs on over the empty cells beside it
      rows.Next();
    }
  }
}

void WriteLegend(PageRows& rows, CellStyles& styles) {
  rows.Text(0, "Cell colours", styles.Title(), false);
  rows.Next();
  for (const LegendEntry& entry : kLegend) {
    rows.Text(0, entry.sample, styles.Cell(entry.state));  // the look of the sheets' cells
    rows.Text(1, entry.meaning, nullptr, false);
    rows.Next();
  }
}

}  // namespace

std::string SheetLink(std::string_view sheet) {
  return "internal:" + TelmXlsx::QuotedSheetName(sheet) + "!A1";
}

// A refused worksheet stays null: ListSheet may still be called, and Write then does nothing.
FrontPage::FrontPage(lxw_workbook* workbook, const WorkbookFacts& facts, StatusReporter& report)
    : facts_(facts), report_(report), sheet_(workbook_add_worksheet(workbook, kFrontPageSheet)) {
  if (sheet_ == nullptr) {
    report_.Count("worksheets the workbook library refused");
  }
}

// The order of these calls is the order of the table's rows, and decides which sheets get a link
// when there are too many.
void FrontPage::ListSheet(std::string name, std::string object, std::uint32_t bindingsSheet) {
  sheets_.push_back(ListedSheet{std::move(name), std::move(object), bindingsSheet});
}

void FrontPage::Write(CellStyles& styles, const Bindings& bindings) {
  if (sheet_ == nullptr) {
    return;
  }
  SheetCells cells(sheet_, kFrontPageSheet, report_);
  PageRows rows(cells);
  rows.Text(0, kFrontPageSheet, styles.Title(), false);
  rows.Next();
  rows.Text(0,
            "Written by telm-workbook: each coloured cell of the sheets listed below shows a "
            "variable of the case.",
            styles.Message(), false);
  // One row to leave the message and one left blank: the message is in row 1, so the facts start
  // in row 3.
  rows.Skip(2);
  WriteFacts(rows, facts_, styles);
  // WriteFacts already stands on the row after its last fact, so this one step leaves a blank row
  // before the legend.
  rows.Next();
  WriteLegend(rows, styles);
  rows.Next();
  rows.Text(0, "Sheets", styles.Title(), false);
  rows.Next();
  rows.Text(0, "A name leads to its sheet.", styles.Message(), false);
  rows.Next();
  rows.Text(0,
            "Sheets cannot be added, renamed or moved: the workbook's structure is protected, so "
            "that every cell stays bound to its variable.",
            styles.Message(), false);
  rows.Next();
  const std::array<const char*, kColumns> headings = {"Sheet", "Object", "Bound cells", "Inputs"};
  for (lxw_col_t column = 0; column < kColumns; ++column) {
    // Headings widen their columns too, so a column of short counts is still wide enough for its
    // heading.
    rows.Text(column, headings[column], styles.Heading());
  }
  rows.Next();
  for (std::size_t i = 0; i < sheets_.size(); ++i) {
    const ListedSheet& listed = sheets_[i];
    // Each row before this one tried one link, so `i` is the number tried so far.
    if (i < kMostLinks) {
      rows.Link(0, listed.name);
    } else {
      rows.Text(0, listed.name, nullptr);
      report_.Count("sheets listed on the front page without a link (a sheet holds at most " +
                    std::to_string(kMostLinks) + " links)");
    }
    rows.Text(1, listed.object, nullptr);
    // Looked up by the number given to ListSheet rather than by `i`, as the place in this table
    // need not be the place in the bindings.
    const SheetBindingCounts& counts = bindings.CountsOf(listed.bindingsSheet);
    rows.Number(2, counts.bound);
    rows.Number(3, counts.inputs);
    rows.Next();
  }
  cells.Flush();
  // Every text has been measured by now; set earlier, the widths would miss the rows still to
  // come.
  rows.SetWidths();
  SetUpPages(cells, facts_.caseName);
  // Makes this the sheet in view when the workbook opens.
  worksheet_activate(sheet_);
  Protect(cells);
}

}  // namespace TelmFrontEnd
