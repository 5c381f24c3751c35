// The parts of the preview page that decide what it shows: numbers as their
// formats show them, the rows and columns it draws, the escaping of texts and
// the reports it is handed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "preview/FormattedNumber.h"
#include "preview/HtmlText.h"
#include "preview/PreviewReports.h"
#include "preview/SheetGrid.h"

namespace TelmFrontEnd {
namespace {

struct FormatCase {
  double value;
  const char* format;
  const char* shown;
};

TEST(FormattedNumber, ShowsWhatTheFormatsOfTheFrontEndShow) {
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
    ASSERT_EQ(lines.size(), c.lines.size()) << c.used.size() << " lines used";
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].first, c.lines[i].first) << i;
      EXPECT_EQ(lines[i].last, c.lines[i].last) << i;
    }
  }
}

TEST(HtmlText, AnyTextStaysTextInAnElementAnAttributeAndAScriptsJson) {
  const std::string hostile = "</script><img src=x onerror='a(\"1\")'>&amp;\n<!--";
  std::string element;
  AppendHtmlText(element, hostile);
  EXPECT_EQ(
      element,
      "&lt;/script&gt;&lt;img src=x onerror=&#39;a(&quot;1&quot;)&#39;&gt;&amp;amp;\n&lt;!--");
  std::string attribute;
  AppendHtmlAttribute(attribute, hostile);
  EXPECT_EQ(attribute.find_first_of("<>\"'\n"), std::string::npos) << attribute;
  EXPECT_NE(attribute.find("&#10;"), std::string::npos) << attribute;

  std::string json;
  AppendScriptJsonString(json, hostile + "\\\t\x01");
  EXPECT_EQ(json,
            "\"\\u003c/script\\u003e\\u003cimg src=x onerror='a(\\\"1\\\")'\\u003e\\u0026amp;"
            "\\u000a\\u003c!--\\\\\\u0009\\u0001\"");

  std::string invalid;
  AppendHtmlText(invalid, "a\xff<");
  EXPECT_EQ(invalid, "a\xEF\xBF\xBD&lt;");
}

TEST(PreviewReports, AreReadAsTheHostWritesThemAndAnythingElseIsSaid) {
  const std::vector<PreviewReport> reports = ReadPreviewReports(
      R"([{"where": "t.xml:4", "text": "moved", "objects": ["/E-100/", "/T-100/Feed/"],
           "monikers": ["/E-100:X"], "titles": ["Outlet"]},
          {"text": "no place"}, 7])");
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].where, "t.xml:4");
  EXPECT_EQ(reports[0].objects, (std::vector<std::string>{"E-100", "T-100"}));
  EXPECT_EQ(reports[0].monikers, std::vector<std::string>{"/E-100:X"});
  EXPECT_EQ(reports[0].titles, std::vector<std::string>{"Outlet"});
  EXPECT_EQ(reports[1].text, "no place");
  EXPECT_TRUE(reports[1].objects.empty());

  EXPECT_TRUE(ReadPreviewReports("").empty());
  for (const char* broken : {"{\"text\": 1}", "[{\"text\": \"cut", "nonsense"}) {
    const std::vector<PreviewReport> said = ReadPreviewReports(broken);
    ASSERT_EQ(said.size(), 1u) << broken;
    EXPECT_NE(said[0].text.find("could not be read"), std::string::npos) << said[0].text;
  }
}

}  // namespace
}  // namespace TelmFrontEnd
