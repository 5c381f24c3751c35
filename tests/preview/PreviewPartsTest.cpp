// The parts of the preview page that decide what it shows: numbers as their
// formats show them, the rows and columns it draws, the escaping of texts,
// the reports it is handed and the places the top links them to.
#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "preview/FormattedNumber.h"
#include "preview/HtmlPreview.h"
#include "preview/HtmlText.h"
#include "preview/PageOutline.h"
#include "preview/PreviewReports.h"
#include "preview/ReportMarks.h"
#include "preview/SheetGrid.h"
#include "sheets/CellStyles.h"
#include "sheets/StatusReporter.h"

namespace TelmFrontEnd {
namespace {

// One row of the table below: a value, a spreadsheet number format, and the exact text the page
// must show for the two together.
struct FormatCase {
  double value;
  const char* format;
  const char* shown;
};

// Compares whole strings, so grouping, sign, literal text and exponent width count as much as the
// digits do.
TEST(FormattedNumber, ShowsWhatTheFormatsOfTheFrontEndShow) {
  // In "##0.0E+0" the three integer places keep the exponent to multiples of three, so 12345.678
  // becomes 12.3E+3 and not 1.2E+4. In the two-section format, 5 takes the section before the
  // semicolon; the colour name is dropped and the escaped space kept, which gives "5.0 m".
  const FormatCase cases[] = {
      {278.15, "", "278.15"},
      {278.15, "General\" K\"", "278.15 K"},
      {1e-05, "General", "1e-05"},
      {2450, "0.000\" kPa\"", "2450.000 kPa"},
      {-0.5, "0.0", "-0.5"},
      {0.125, "0.00", "0.13"},  // half away from zero, as a spreadsheet rounds
      {2.675, "0.00", "2.68"},  // from the 15 digits kept, although the double is below
      {1234567.891, "#,##0.00", "1,234,567.89"},
      {0.25, "0%", "25%"},
      {12345.678, "0.00E+00\" Pa\"", "1.23E+04 Pa"},
      {0.000123, "0.0E-0", "1.2E-4"},
      {9.996, "0.00E+00", "1.00E+01"},  // the rounding carries into the exponent
      {12345.678, "##0.0E+0", "12.3E+3"},
      {0.00012345, "##0.00E+0", "123.45E-6"},
      {5, "[Red]0.0\\ \"m\";[Blue]-0.0", "5.0 m"},
      {7, "\"about \"0", "about 7"},
      {0, "0.00", "0.00"},
      {0.6, "0", "1"},
      {999.9996, "0.000", "1000.000"},
      {1e-20, "0.00", "0.00"},
      {0, "0.00E+00", "0.00E+00"},
      {-98765.4, "#,##0", "-98,765"},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(FormattedNumber(c.value, c.format), c.shown) << c.value << " as " << c.format;
  }
}

// Line numbers count from 0 and may come unsorted or repeated, as in {3, 3, 0}. An expected
// GridLine with equal ends is one drawn line; one with different ends is a gap over that range,
// both ends included.
struct GridCase {
  std::vector<std::uint32_t> used;
  std::vector<GridLine> lines;
};

TEST(SheetGrid, ShortRunsOfEmptyLinesAreDrawnLongerOnesAreOneGap) {
  const GridCase cases[] = {
      {{}, {}},
      {{0}, {{0, 0}}},
      {{3, 3, 0}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {{4}, {{0, 3}, {4, 4}}},
      {{1, 9, 10}, {{0, 0}, {1, 1}, {2, 8}, {9, 9}, {10, 10}}},
      {{1048575}, {{0, 1048574}, {1048575, 1048575}}},
  };
  for (const GridCase& c : cases) {
    const std::vector<GridLine> lines = GridLines(c.used);
    // The sizes must agree before the loop indexes both lists, so a mismatch ends the test here.
    ASSERT_EQ(lines.size(), c.lines.size()) << c.used.size() << " lines used";
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].first, c.lines[i].first) << i;
      EXPECT_EQ(lines[i].last, c.lines[i].last) << i;
    }
  }
}

TEST(HtmlText, AnyTextStaysTextInAnElementAnAttributeAndAScriptsJson) {
  // Holds a closing script tag, both kinds of quote, an entity already written out, a line feed
  // and a comment opening, so that one text tries the three contexts below.
  const std::string hostile = "</script><img src=x onerror='a(\"1\")'>&amp;\n<!--";
  std::string element;
  AppendHtmlText(element, hostile);
  // The "&amp;" already in the text becomes "&amp;amp;", so the reader sees the five characters
  // that were given and not a bare ampersand. The line feed stays as it is in an element.
  EXPECT_EQ(
      element,
      "&lt;/script&gt;&lt;img src=x onerror=&#39;a(&quot;1&quot;)&#39;&gt;&amp;amp;\n&lt;!--");
  std::string attribute;
  AppendHtmlAttribute(attribute, hostile);
  EXPECT_EQ(attribute.find_first_of("<>\"'\n"), std::string::npos) << attribute;
  // Unlike in an element, the line feed must turn into a character reference inside an attribute.
  EXPECT_NE(attribute.find("&#10;"), std::string::npos) << attribute;

  std::string json;
  AppendScriptJsonString(json, hostile + "\\\t\x01");
  EXPECT_EQ(json,
            "\"\\u003c/script\\u003e\\u003cimg src=x onerror='a(\\\"1\\\")'\\u003e\\u0026amp;"
            "\\u000a\\u003c!--\\\\\\u0009\\u0001\"");

  // The byte 0xFF occurs nowhere in UTF-8. It becomes U+FFFD (EF BF BD), and the "<" right after
  // it must still be escaped rather than swallowed with it.
  std::string invalid;
  AppendHtmlText(invalid, "a\xff<");
  EXPECT_EQ(invalid, "a\xEF\xBF\xBD&lt;");
}

TEST(PreviewReports, AreReadAsTheHostWritesThemAndAnythingElseIsSaid) {
  const std::vector<PreviewReport> reports = ReadPreviewReports(
      R"([{"where": "t.xml:4", "text": "moved", "objects": ["/E-100/", "/T-100/Feed/"],
           "monikers": ["/E-100:X"], "titles": ["Outlet"]},
          {"text": "no place"}, 7])");
  // The array has three entries, but the bare 7 is no object and yields no report.
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].where, "t.xml:4");
  // Objects are cut down to their first path step without slashes, so "/T-100/Feed/" becomes
  // "T-100"; the moniker below keeps its leading slash.
  EXPECT_EQ(reports[0].objects, (std::vector<std::string>{"E-100", "T-100"}));
  EXPECT_EQ(reports[0].monikers, std::vector<std::string>{"/E-100:X"});
  EXPECT_EQ(reports[0].titles, std::vector<std::string>{"Outlet"});
  EXPECT_EQ(reports[1].text, "no place");
  EXPECT_TRUE(reports[1].objects.empty());

  // An empty text means there are no reports, which differs from a text that cannot be read: that
  // one gives a single report saying so.
  EXPECT_TRUE(ReadPreviewReports("").empty());
  // An object where an array is due, an array cut off inside a string, and a text that is no JSON.
  for (const char* broken : {"{\"text\": 1}", "[{\"text\": \"cut", "nonsense"}) {
    const std::vector<PreviewReport> said = ReadPreviewReports(broken);
    ASSERT_EQ(said.size(), 1u) << broken;
    EXPECT_NE(said[0].text.find("could not be read"), std::string::npos) << said[0].text;
  }
}

// Sheets of a page, each with a table title in A1 and a bound cell in B2, as the workbook
// library would get them; the workbook is never saved.
class PageSheets {
 public:
  PageSheets()
      : workbook_(workbook_new("never-saved.xlsx"), &lxw_workbook_free),
        styles_(workbook_.get(), report_) {}

  // The cells are written in a fixed order, the title first and the bound cell second; the test
  // below relies on it when it looks up marks by cell number.
  const SheetPicture& Add(const std::string& name, const std::string& object) {
    SheetPicture& sheet = pictures_.emplace_back(name, object, styles_);
    sheet.Written(
        WrittenCell{0, 0, WrittenCell::Kind::kText, styles_.Title(), "Outlet", 0.0, nullptr});
    // Held by pointer, so that the address given to the written cell stays good when the vector
    // grows.
    bindings_.push_back(std::make_unique<CellBinding>());
    bindings_.back()->moniker = monikers_.emplace_back("/" + object + ":X");
    sheet.Written(
        WrittenCell{1, 1, WrittenCell::Kind::kNumber, nullptr, "", 1.5, bindings_.back().get()});
    return sheet;
  }

 private:
  // Declared before styles_, which takes it and the workbook in its constructor; members are built
  // in the order they are declared and destroyed in reverse.
  StatusReporter report_{[](const char*) {}};
  std::unique_ptr<lxw_workbook, void (*)(lxw_workbook*)> workbook_;
  CellStyles styles_;
  // Appending to a deque leaves its elements where they are, so references returned by Add survive
  // later calls.
  std::deque<SheetPicture> pictures_;
  std::deque<std::string> monikers_;
  std::vector<std::unique_ptr<CellBinding>> bindings_;
};

TEST(ReportMarks, SheetsAreMarkedOneByOneAndTheTopLinksTheFirstPlacesAndCountsTheRest) {
  std::vector<PreviewReport> reports(3);
  reports[0].text = "by moniker";
  reports[0].objects = {"E-100", "E-100"};  // named twice, marked once
  reports[0].monikers = {"/E-100:X"};
  reports[1].text = "of the column, no cell named";
  reports[1].objects = {"T-100"};
  reports[2].text = "by title";
  reports[2].objects = {"E-100"};
  reports[2].titles = {"Outlet"};
  ReportMarks marks(reports);
  PageOutline outline;
  PageSheets sheets;
  // Two sheets more than the top names. The expected texts below put the number named at ten, so
  // twelve sheets show E-100 and the loop's last turn adds a thirteenth for T-100.
  constexpr std::size_t kHeaters = kPlacesNamed + 2;
  for (std::size_t s = 0; s <= kHeaters; ++s) {
    const bool column = s == kHeaters;
    const SheetPicture& sheet = sheets.Add("S" + std::to_string(s + 1), column ? "T-100" : "E-100");
    const SheetMarks marked = marks.MarkSheet(s, sheet);
    outline.Add(sheet);
    // This sheet also has the title "Outlet", but the report naming that title is about E-100, so
    // nothing here is marked.
    if (column) {
      EXPECT_TRUE(marked.empty());
    } else {
      ASSERT_EQ(marked.size(), 2u) << s;
      // The key is the cell's place in the order written, and the values are indexes into reports,
      // counted from 0.
      EXPECT_EQ(marked.at(0), std::vector<std::size_t>{2}) << "the title, by report 3";
      EXPECT_EQ(marked.at(1), std::vector<std::size_t>{0}) << "the bound cell, by report 1";
    }
  }
  // The count covers the twelve places, while the list beside it stops at the ten to be linked.
  EXPECT_EQ(marks.Places(0).count, kHeaters);
  ASSERT_EQ(marks.Places(0).first.size(), kPlacesNamed);
  EXPECT_EQ(marks.Places(0).first[9].sheet, 9u);
  EXPECT_EQ(marks.Places(0).first[9].row, 1u);
  EXPECT_EQ(marks.Places(0).first[9].column, 1u);
  EXPECT_EQ(marks.SheetsOf(0).count, kHeaters);
  EXPECT_EQ(marks.Places(1).count, 0u);
  ASSERT_EQ(marks.SheetsOf(1).first.size(), 1u);
  EXPECT_EQ(marks.SheetsOf(1).first[0].sheet, kHeaters);

  std::string top;
  ASSERT_TRUE(WritePageTop(PageTop{"Plant", outline, reports, marks, {}, "", ""},
                           [&top](std::string_view piece) {
                             top += piece;
                             return true;
                           }));
  EXPECT_NE(top.find("by moniker <span class=\"places\">(marked at <a href=\"#s1-B2\">S1!B2</a>, "
                     "<a href=\"#s2-B2\">S2!B2</a>"),
            std::string::npos)
      << top;
  // Twelve places less the ten linked leave "2 more".
  EXPECT_NE(top.find("<a href=\"#s10-B2\">S10!B2</a> and 2 more)</span>"), std::string::npos)
      << top;
  // With no cell marked, the report is linked to its object's sheet instead. Sheet index 12 is
  // shown counting from 1, hence 13.
  EXPECT_NE(top.find("of the column, no cell named <span class=\"places\">(sheet "
                     "<a href=\"#sheet-13\">S13</a>)</span>"),
            std::string::npos)
      << top;
  EXPECT_NE(top.find("13 worksheets, 26 cells, 0 inputs"), std::string::npos) << top;
  EXPECT_TRUE(top.ends_with("</header>\n<main>\n")) << "the sheets' parts come next";
}

}  // namespace
}  // namespace TelmFrontEnd
