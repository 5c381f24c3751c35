// How the front end shows numbers, checks number inputs and sets sheets up
// for printing: the parts that decide, without a workbook.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "sheets/NumberFormats.h"
#include "sheets/NumberInputs.h"
#include "sheets/PrintSetup.h"
#include "sheets/PrintTitles.h"
#include "sheets/TextChecks.h"

namespace TelmFrontEnd {
namespace {

// std::string's own repeating constructor takes a single character, while the escaped quote
// expected below is two characters long.
std::string Repeated(const std::string& text, std::size_t times) {
  std::string repeated;
  for (std::size_t i = 0; i < times; ++i) {
    repeated += text;
  }
  return repeated;
}

// One unit and number of decimals, run through both NumberFormatCode and UnitFormatProblem. An
// empty code also means that UnitFormatProblem has to give a reason.
struct FormatCase {
  std::string unit;
  int decimals;
  std::string code;  // empty: no format can show the unit
};

TEST(NumberFormats, ShowTheDecimalsAndTheUnitAsWritten) {
  // The unit stands in quotes after a space, but a quote, a backslash or the x of a text like
  // _x0041_ is put outside them behind a backslash, so in" becomes " in"\". The long units sit on
  // both sides of the limit of 255: General (7), the opening quote and space (2), 245 letters and
  // the closing quote make 255, and one letter more gives no code. With 125 quotes the code is 4 +
  // 250 = 254 long; 126 would make 256.
  const std::vector<FormatCase> cases = {
      {"", -1, "General"},
      {"", 0, "0"},
      {"", 3, "0.000"},
      {"", 15, "0.000000000000000"},
      {"kPa", -1, "General\" kPa\""},
      {"kPa", 16, "General\" kPa\""},  // no format shows more decimals than a double holds
      {"kPa", 2, "0.00\" kPa\""},
      {"in\"", 1, "0.0\" in\"\\\""},
      {"\"x\"", 0, "0\" \"\\\"\"x\"\\\""},
      {"kg\\m", 3, "0.000\" kg\"\\\\\"m\""},
      {"_x0041_", 1, "0.0\" _\"\\x\"0041_\""},
      {"_X00e9_ x", 1, "0.0\" _\"\\X\"00e9_ x\""},
      {"% [h] @ ; E+0 #", 0, "0\" % [h] @ ; E+0 #\""},  // codes only outside the quotes
      {"m\xC2\xB3/h", 1, "0.0\" m\xC2\xB3/h\""},
      {"bad\xFF", 0, "0\" bad\xEF\xBF\xBD\""},
      {"a\tb", 1, ""},
      {"a\nb", 1, ""},
      {std::string(246, 'u'), -1, ""},  // General" and the space and the quote: 256
      {std::string(245, 'u'), -1, "General\" " + std::string(245, 'u') + "\""},
      {std::string(247, 'u'), 3, "0.000\" " + std::string(247, 'u') + "\""},
      {std::string(248, 'u'), 3, ""},
      // Out of the quotes, each quote takes two characters.
      {std::string(125, '"'), 0, "0\" \"" + Repeated("\\\"", 125)},
      {std::string(126, '"'), 0, ""},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.unit + " / " + std::to_string(c.decimals));
    const std::string code = NumberFormatCode(c.unit, c.decimals);
    EXPECT_EQ(code, c.code);
    EXPECT_LE(Utf16Length(code), kLongestFormatCode);
    // The two functions have to agree: a unit has a problem exactly when no code can be made for
    // it, so a caller may ask either one.
    EXPECT_EQ(UnitFormatProblem(c.unit, c.decimals).empty(), !c.code.empty());
  }
  EXPECT_NE(UnitFormatProblem("a\rb", 1).find("line break"), std::string::npos);
  // The length named is that of the whole code, not of the unit: 0.0 (3), quote and space (2), 300
  // letters and the closing quote make 306.
  EXPECT_NE(UnitFormatProblem(std::string(300, 'u'), 1).find("would take 306"), std::string::npos);
}

// Each cell is row, column and kind; each block is first row, first column, last row, last column
// and kind. The cell at 3,2 meets the one at 4,3 only at a corner, so the two blocks of kind 0
// stay apart.
TEST(NumberInputs, TouchingCellsOfOneKindAreJoinedIntoRectangles) {
  // Two streams side by side: T and T2 (kind 0) over P (kind 1); a third column of kind 0
  // from the row of P down does not join; a cell alone; given out of order.
  const std::vector<KindedCell> cells = {
      {4, 1, 1}, {2, 1, 0}, {5, 3, 0}, {2, 2, 0}, {3, 1, 0},
      {4, 2, 1}, {3, 2, 0}, {4, 3, 0}, {9, 9, 2},
  };
  std::vector<CellBlock> blocks = JoinedBlocks(cells);
  // Sorting by the top left cell keeps the test free of the order in which JoinedBlocks gives its
  // blocks. No two blocks share that cell, so the order is complete.
  const auto order = [](const CellBlock& a, const CellBlock& b) {
    return std::tie(a.firstRow, a.firstColumn) < std::tie(b.firstRow, b.firstColumn);
  };
  std::sort(blocks.begin(), blocks.end(), order);
  const std::vector<CellBlock> expected = {
      {2, 1, 3, 2, 0},
      {4, 1, 4, 2, 1},
      {4, 3, 5, 3, 0},
      {9, 9, 9, 9, 2},
  };
  EXPECT_EQ(blocks, expected);
  // A row that reaches further is a block of its own: only rectangles are joined.
  EXPECT_EQ(JoinedBlocks({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}).size(), 2u);
  EXPECT_TRUE(JoinedBlocks({}).empty());
}

// The number of blocks follows the pattern of kinds, not the 50,000 cells. Alternating rows cannot
// join downwards, so each of the 1000 rows is one block of 50 columns. With the kind set by
// column, columns 0 to 9 and 10 to 49 make two blocks of full height.
TEST(NumberInputs, AThousandRowsOfStreamsAreAHandfulOfValidations) {
  std::vector<KindedCell> cells;
  for (std::uint32_t row = 0; row < 1000; ++row) {
    for (std::uint16_t column = 0; column < 50; ++column) {
      cells.push_back({row, column, row % 2});  // alternate rows of two kinds
    }
  }
  EXPECT_EQ(JoinedBlocks(cells).size(), 1000u);
  for (KindedCell& cell : cells) {
    cell.kind = cell.column < 10 ? 0 : 1;
  }
  EXPECT_EQ(JoinedBlocks(cells).size(), 2u);
}

TEST(NumberInputs, PromptsNameTheQuantityAndUnitWithinTheirLengths) {
  NumberPrompt prompt = PromptFor("Temperature", "F");
  EXPECT_EQ(prompt.title, "Temperature");
  EXPECT_EQ(prompt.message, "A number in F; leave empty for no value");

  // Without a quantity the title falls back to a general word, and without a unit the message
  // leaves out the "in" as well.
  prompt = PromptFor("", "");
  EXPECT_EQ(prompt.title, "Number");
  EXPECT_EQ(prompt.message, "A number; leave empty for no value");

  // The title is cut at 32 characters. In the message a line feed becomes a space, and the
  // underscore that opens _x0041_ is written as _x005F_, so that the text is shown as typed and
  // not read as the code of a character.
  prompt = PromptFor(std::string(40, 'Q'), "line\nbreak _x0041_");
  EXPECT_EQ(prompt.title, std::string(32, 'Q'));
  EXPECT_EQ(prompt.message, "A number in line break _x005F_x0041_; leave empty for no value");

  prompt = PromptFor("_x0041_" + std::string(30, 'q'), std::string(300, 'u'));
  // The limit counts the escaped form: the 7 characters of _x0041_ grow to 13, which leaves room
  // for 19 of the 30 letters.
  EXPECT_EQ(prompt.title, "_x005F_x0041_" + std::string(19, 'q'));  // 32 as written
  EXPECT_LE(Utf16Length(prompt.message), 255u);
  // A unit too long for the 255 characters of a message has its length told in the message.
  EXPECT_NE(prompt.message.find("300 characters long"), std::string::npos);
}

// A sheet's column widths in characters and its number of rows, with the layout expected for them.
struct ShapeCase {
  std::vector<double> widths;
  std::int64_t rows;
  bool landscape;
  bool fitted;
};

// A sheet wider than it is high is printed landscape, so 8 columns by 10 rows (450 by 150 points)
// lie on their side although 450 points would fit upright too. The cases at 61 % and 58.5 % stand
// on either side of the smallest scale at which a sheet is still fitted to the page's width.
TEST(PrintSetup, TheOrientationAndFitFollowTheSheetsShape) {
  // A column of 10 characters is 56.25 points, a row 15.
  const std::vector<ShapeCase> cases = {
      {{}, 0, false, true},                                 // nothing on the sheet
      {std::vector<double>(3, 10.0), 100, false, true},     // 169 by 1500 points
      {std::vector<double>(8, 10.0), 10, true, true},       // 450 wide, fits at 100 %
      {std::vector<double>(20, 10.0), 10, true, true},      // 1125: at 61 % of 691
      {std::vector<double>(21, 10.0), 10, true, false},     // 1181: 58.5 %
      {std::vector<double>(15, 10.0), 1000, false, false},  // 844 by 15000: 59 % of 495
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const ShapeCase& c = cases[i];
    SCOPED_TRACE(i);
    const PageLayout layout = ChoosePageLayout(c.widths, c.rows);
    EXPECT_EQ(layout.landscape, c.landscape);
    EXPECT_EQ(layout.fitToWidth, c.fitted);
  }
  // The scale is given even where the sheet is not fitted: 494.64 points of room for 843.75 points
  // of columns, about 0.586.
  EXPECT_NEAR(ChoosePageLayout(std::vector<double>(15, 10.0), 1000).scale,
              (8.27 - 1.4) * 72 / (15 * 56.25), 1e-9);
}

// The title stands in the table's top row and the headings in the row below. With top 2, a title
// alone repeats row 2, title and headings rows 2 to 3, and headings alone row 3.
TEST(PrintSetup, EveryPageRepeatsTheTopmostTablesTitleAndHeadings) {
  SheetDescription sheet;
  EXPECT_FALSE(PrintTitleRows(sheet).has_value());
  TableDescription lower;
  lower.top = 9;
  lower.title = "Later";
  TableDescription first;
  first.top = 2;
  first.left = 4;
  first.columns.resize(1);
  // The lower table comes first in the list, so the topmost has to be found by its top row and not
  // by its place. Its lack of a title must not make the search fall back to the titled table
  // below.
  sheet.tables = {lower, first};
  EXPECT_FALSE(PrintTitleRows(sheet).has_value()) << "the topmost has neither";
  sheet.tables[1].title = "First";
  EXPECT_EQ(PrintTitleRows(sheet)->first, 2);
  EXPECT_EQ(PrintTitleRows(sheet)->last, 2);
  sheet.tables[1].columns[0].label = "Heading";
  EXPECT_EQ(PrintTitleRows(sheet)->last, 3);
  sheet.tables[1].title.clear();
  EXPECT_EQ(PrintTitleRows(sheet)->first, 3);
  // A horizontal table's headings are its labels' row.
  sheet.tables[1].vertical = false;
  // The column still has its label, but in a horizontal table that label does not count as a
  // heading row; only the entries of labels do.
  EXPECT_FALSE(PrintTitleRows(sheet).has_value());
  sheet.tables[1].labels = {"T"};
  EXPECT_EQ(PrintTitleRows(sheet)->first, 3);
  sheet.tables.erase(sheet.tables.begin());
  // Rows count from 0, so this is the last of a sheet's 1,048,576 rows and the heading row after
  // it does not exist.
  sheet.tables[0].top = 1048575;  // its headings would be off the sheet
  EXPECT_FALSE(PrintTitleRows(sheet).has_value());
}

TEST(PrintTitles, AreDefinedNamesAfterTheSheetsOrAmongTheLibrarysOwn) {
  // Rows counted from 0 become rows counted from 1, so 2 to 3 is written $3:$4. The sheet's name
  // stands in apostrophes, with one inside it doubled. Nothing is escaped for XML yet:
  // WithPrintTitles does that, as the A&amp;B below shows.
  EXPECT_EQ(PrintTitleRange({0, "Stream", 2, 3}), "'Stream'!$3:$4");
  EXPECT_EQ(PrintTitleRange({0, "It's <A&B>", 0, 0}), "'It''s <A&B>'!$1:$1");

  const std::string sheets = "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets>";
  const std::string start = "<workbook><bookViews/>" + sheets;
  const std::string end = "<calcPr calcId=\"124519\"/></workbook>";
  const std::vector<PrintTitle> titles = {{0, "S", 0, 1}, {4, "A&B", 2, 2}};
  const std::string names =
      "<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"0\">'S'!$1:$2</definedName>"
      "<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"4\">'A&amp;B'!$3:$3</definedName>";
  // Without defined names in the part, a new element is put right behind the sheets.
  EXPECT_EQ(WithPrintTitles(start + end, titles),
            start + "<definedNames>" + names + "</definedNames>" + end);
  const std::string own = "<definedNames><definedName name=\"x\">'S'!$A$1</definedName>";
  // Where the library wrote defined names itself, the new ones go in before the closing tag, so
  // that the part keeps one such element.
  EXPECT_EQ(WithPrintTitles(start + own + "</definedNames>" + end, titles),
            start + own + names + "</definedNames>" + end);
  // Nothing to add leaves the text as it was, while a part with no sheets to put the names behind
  // gives an empty text, which a caller can tell from a result.
  EXPECT_EQ(WithPrintTitles(start + end, {}), start + end);
  EXPECT_EQ(WithPrintTitles("<workbook/>", titles), "");
}

TEST(PrintSetup, TheHeaderShowsTheCaseNameAsWrittenWithinItsLength) {
  EXPECT_EQ(PageHeader("Gas plant"), "&LGas plant&R&A");
  // An ampersand starts a code in a header, so each one of the name is doubled. A pair of bold
  // switches behind the underscore breaks up _x0041_ without changing how it looks, and the line
  // feed becomes a space.
  EXPECT_EQ(PageHeader("A&B _x0041_ &P\nnext"), "&LA&&B _&B&Bx0041_ &&P next&R&A");
  const std::string header = PageHeader(std::string(300, '&'));
  EXPECT_LE(Utf16Length(header), 255u);
  EXPECT_EQ(header.substr(header.size() - 4), "&R&A");
  // The opening &L, each doubled ampersand and the closing &R&A are all of even length. An odd
  // total would mean that a pair was cut in two, and the half left over would join the & of the
  // closing code.
  EXPECT_EQ(header.size() % 2, 0u) << "never half an escaped ampersand";
  EXPECT_LE(Utf16Length(PageHeader(std::string(300, 'x'))), 255u);
  // Here the name has to be cut although the bold switches make it longer than it was given, so
  // the limit has to be kept on the header as written.
  EXPECT_LE(Utf16Length(PageHeader(std::string(100, '_') + "_x0041_" + std::string(200, 'y'))),
            255u);
}

}  // namespace
}  // namespace TelmFrontEnd
