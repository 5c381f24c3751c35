/*
 * Builds small xlsx packages by hand, reads them with ReadBoundWorkbook, and compares the contents
 * found for the bound cells, or the error thrown, with what is expected. Two parameterised suites
 * run over tables of workbooks, one for those that are read and one for those that are refused.
 * Single tests cover how the bindings' text is put together from its cells and how many sheets are
 * read at once. Contents are turned into short texts by Described, so whole lists can be compared
 * at a time. Each workbook is written to a scratch folder that goes when its test or loop turn
 * ends.
 */
#include "xlsx/read/BoundWorkbook.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>

#include "TestWorkbook.h"
#include "support/TemplateFiles.h"

namespace {

using namespace TelmXlsx;
using Bound = std::vector<std::pair<std::string, std::string>>;  // (sheet, cell)

// A cell's content as one readable word or two, for whole-list comparisons.
std::string DescribedValue(const CellContent& content) {
  switch (content.kind) {
    case CellContent::Kind::kEmpty:
      return "empty";
    case CellContent::Kind::kNumber: {
      // The longest text just fits: "number " is 7 characters, a double in this format takes at
      // most 24 (sign, 17 digits, point, "e-308"), and the closing null makes 32.
      char text[32];
      // Seventeen significant digits tell any two doubles apart, so a value that is off in its
      // last bit is noticed. That is why -1.5E-300 is expected as -1.5000000000000001e-300.
      std::snprintf(text, sizeof text, "number %.17g", content.number);
      // For a NaN or an infinity the text kept from the cell is added, so that "number nan -1E999"
      // also checks that the user's own writing was not lost.
      return std::isfinite(content.number) ? text : text + (" " + content.text.Str());
    }
    case CellContent::Kind::kText:
      return "text " + content.text.Str();
    case CellContent::Kind::kBoolean:
      return content.number != 0 ? "boolean true" : "boolean false";
    case CellContent::Kind::kError:
      return "error " + content.text.Str();
    case CellContent::Kind::kUncalculated:
      return "uncalculated";
    case CellContent::Kind::kMissingSheet:
      return "missing sheet";
  }
  // Reached only by a value outside the enumeration, since the cases above return.
  return "?";
}

// With the formula that gave the value, or did not yet: "number 3 =1+2".
std::string Described(const CellContent& content) {
  const std::string value = DescribedValue(content);
  // A formula without text of its own still shows the sign, as in "uncalculated =", which tells it
  // from a cell with no formula.
  return content.hasFormula ? value + " =" + content.formula.Str() : value;
}

// An overload for whole lists, so that a mismatch prints readable words for the full list.
std::vector<std::string> Described(const std::vector<CellContent>& contents) {
  std::vector<std::string> described;
  for (const CellContent& content : contents) {
    described.push_back(Described(content));
  }
  return described;
}

// The usual workbook: the sheet Feed first, then the bindings.
TestWorkbook FeedWorkbook(const Bound& bound, const std::string& feedCells) {
  TestWorkbook workbook;
  // Feed is added first and so becomes xl/worksheets/sheet1.xml, the part that the error cases
  // below replace, remove or expect in a message.
  workbook.Sheet({"Feed", feedCells, "", ""}).Sheet(BindingsSheet(BindingsTexts(bound)));
  return workbook;
}

// The function receives the bound cells rather than a finished workbook, so the same list serves
// both to write the bindings and to check them after reading.
struct ReadCase {
  // Also the name of the test, so it is limited to letters, digits and underscores, as GoogleTest
  // requires.
  std::string name;
  Bound bound;
  std::function<TestWorkbook(const Bound&)> workbook;
  std::vector<std::string> expected;  // Described, in the order of bound
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReadCase; without it a failing case would be printed as raw bytes.
void PrintTo(const ReadCase& test, std::ostream* out) {
  *out << test.name;
}

class ReadBoundWorkbookCase : public testing::TestWithParam<ReadCase> {};

// Reads the workbook whole first, then once more for each of four filters, and holds the filtered
// results against the same expected list.
TEST_P(ReadBoundWorkbookCase, ReadsTheBoundCells) {
  const ReadCase& test = GetParam();
  const ScratchFolder folder;
  const std::string path = (folder.Path() / "book.xlsx").string();
  test.workbook(test.bound).Write(path);

  const BoundWorkbook read = ReadBoundWorkbook(path);
  // The loop below indexes the bindings read by the positions of those written, so a difference in
  // number ends the test here.
  ASSERT_EQ(read.bindings.cells.size(), test.bound.size());
  for (std::size_t i = 0; i < test.bound.size(); ++i) {
    EXPECT_EQ(read.bindings.sheets[read.bindings.cells[i].sheet], test.bound[i].first);
    EXPECT_EQ(read.bindings.cells[i].cell, test.bound[i].second);
  }
  EXPECT_THAT(Described(read.cells), testing::ElementsAreArray(test.expected));
  // Without a filter the list of held bindings is absent, not empty; contents and bindings then
  // match one to one.
  EXPECT_FALSE(read.heldFor.has_value());

  // Held in part, the contents held are those wanted of what is read whole,
  // shared strings' texts and cells the sheet lacks included; asked of each
  // cell as it stands once read.
  for (const auto& wanted : std::vector<std::function<bool(std::size_t, const std::string&)>>{
           [](std::size_t, const std::string&) { return true; },
           [](std::size_t, const std::string&) { return false; },
           [](std::size_t binding, const std::string&) { return binding % 2 == 1; },
           [](std::size_t, const std::string&described) {
             // The one filter that looks at the content. It would choose wrongly if it were asked
             // before a shared string's text had been put in.
             return !described.starts_with("number");
           }}) {
    const BoundWorkbook held = ReadBoundWorkbook(
        path, [&](const BindingsDocument&, std::size_t binding, const CellContent& content) {
          // Describes the content at the moment the reader asks, so the choice rests on the same
          // words as the expected list.
          return wanted(binding, Described(content));
        });
    std::vector<std::uint32_t> heldFor;
    std::vector<std::string> heldContents;
    for (std::size_t i = 0; i < test.expected.size(); ++i) {
      // Works out the expected choice from the table alone. With the odd-numbered filter and three
      // bindings, only index 1 is held and the contents shrink to that one entry.
      if (wanted(i, test.expected[i])) {
        heldFor.push_back(static_cast<std::uint32_t>(i));
        heldContents.push_back(test.expected[i]);
      }
    }
    // The list must be present even if the filter turned everything down; an empty list says that
    // nothing was wanted, while an absent one says that no filter was given.
    ASSERT_TRUE(held.heldFor.has_value());
    EXPECT_EQ(*held.heldFor, heldFor);
    EXPECT_THAT(Described(held.cells), testing::ElementsAreArray(heldContents));
    // Filtering the contents must not change what is read about moved cells.
    EXPECT_EQ(held.movedAt, read.movedAt);
  }
}

// Each entry gives a name, the bound cells, a function that builds the workbook, and the contents
// expected in the order of the bound cells.
const ReadCase kReadCases[] = {
    {"SharedAndInlineStrings",
     {{"Feed", "B2"}, {"Feed", "C2"}, {"Feed", "D2"}},
     [](const Bound& bound) {
       // The value of a cell with t="s" is an index from 0 into the shared strings, so 1 picks the
       // second one. Its "&amp;" is read as "&", and the spaces around the inline text are kept.
       return FeedWorkbook(bound, "<row r=\"2\"><c r=\"B2\" t=\"s\"><v>1</v></c>" +
                                      InlineCell("C2", " inline ") +
                                      "<c r=\"D2\" t=\"s\"><v>0</v></c></row>")
           .SharedStrings("<si><t>zero</t></si><si><t>one &amp; only</t></si>");
     },
     {"text one & only", "text  inline ", "text zero"}},
    {"RichTextRunsJoinedWithoutPhoneticRuns",
     {{"Feed", "A1"}, {"Feed", "A2"}},
     [](const Bound& bound) {
       // The runs of a text are joined without anything between them, "in" and "line " giving
       // "inline ". The rPh elements hold the reading aid of East Asian texts and must not end up
       // in the value.
       return FeedWorkbook(bound,
                           "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row><row r=\"2\"><c "
                           "r=\"A2\" t=\"inlineStr\"><is><r><t>in</t></r><r><rPr><i/></rPr><t "
                           "xml:space=\"preserve\">line </t></r><rPh sb=\"0\" "
                           "eb=\"1\"><t>イン</t></rPh></is></c></row>")
           .SharedStrings(
               "<si><r><rPr><b/><sz val=\"11\"/></rPr><t xml:space=\"preserve\">Hot "
               "</t></r><r><t>oil</t></r><rPh sb=\"0\" eb=\"3\"><t>ホット</t></rPh><phoneticPr "
               "fontId=\"1\"/></si>");
     },
     {"text Hot oil", "text inline "}},
    {"EscapesRead",
     {{"Feed", "A1"}, {"Feed", "A2"}, {"Feed", "A3"}, {"Feed", "A4"}, {"Feed", "A5"}},
     [](const Bound& bound) {
       // An escape is _x, four hexadecimal digits and _. It is decoded once, so _x005F_x0041_
       // gives the literal text _x0041_ and not "A". The two halves D83D and DE00 join into one
       // character, while a DE00 by itself becomes U+FFFD. Forms without four hexadecimal digits
       // stay as they are.
       return FeedWorkbook(
                  bound,
                  "<row><c t=\"s\"><v>0</v></c></row><row><c t=\"s\"><v>1</v></c></row><row><c "
                  "t=\"s\"><v>2</v></c></row><row><c t=\"str\"><f>CHAR(9)</f><v>_x0009_tab</v></"
                  "c></row><row>" +
                      InlineCell("A5", "_x0041__x0042_") + "</row>")
           .SharedStrings(
               "<si><t>a_x000D_b</t></si><si><t>_x005F_x0041_</t></si><si><t>_xD83D__xDE00_ "
               "_x00e9_ _x12_ _xZZZZ_ _xDE00_</t></si>");
     },
     {"text a\rb", "text _x0041_", "text 😀 é _x12_ _xZZZZ_ \uFFFD", "text \ttab =CHAR(9)",
      "text AB"}},
    {"CellsAndRowsWithoutReferences",
     {{"Feed", "A1"},
      {"Feed", "B1"},
      {"Feed", "C5"},
      {"Feed", "D5"},
      {"Feed", "A6"},
      {"Feed", "B6"}},
     [](const Bound& bound) {
       // A row or cell without a reference follows the one before it. The cell after C5 is
       // therefore D5, and the row after row 5 is row 6, where counting starts again at column A.
       // B6 is not in the sheet and reads as empty.
       return FeedWorkbook(bound,
                           "<row><c><v>1</v></c><c><v>2</v></c></row><row r=\"5\"><c "
                           "r=\"C5\"><v>3</v></c><c><v>4</v></c></row><row><c "
                           "t=\"b\"><v>1</v></c></row>");
     },
     {"number 1", "number 2", "number 3", "number 4", "boolean true", "empty"}},
    {"ValuesOfEveryKind",
     {{"Feed", "B2"},
      {"Feed", "C2"},
      {"Feed", "D2"},
      {"Feed", "E2"},
      {"Feed", "F2"},
      {"Feed", "G2"},
      {"Feed", "H2"},
      {"Feed", "I2"},
      {"Feed", "J2"},
      {"Feed", "K2"}},
     [](const Bound& bound) {
       // A formula without a value is uncalculated, whether its v is empty (D2) or absent (J2). A
       // cell with only a style (H2) and one that the sheet lacks (K2) are both empty. The spaces
       // around the number in G2 are ignored, and the date in I2 stays the text it was written as.
       return FeedWorkbook(
           bound,
           "<row r=\"2\" spans=\"2:9\"><c r=\"B2\" s=\"4\"><f>1/3</f><v>0.33333333333333331</v></"
           "c><c r=\"C2\" t=\"str\"><f>\"a\"&amp;\"b\"</f><v>ab</v></c><c "
           "r=\"D2\"><f>1+1</f><v></v></c><c r=\"E2\" t=\"b\"><v>0</v></c><c r=\"F2\" "
           "t=\"e\"><f>NA()</f><v>#N/A</v></c><c r=\"G2\"><v> -1.5E-300 </v></c><c r=\"H2\" "
           "s=\"3\"/><c r=\"I2\" t=\"d\"><v>2024-03-01T00:00:00</v></c><c r=\"J2\" "
           "t=\"str\"><f>A1</f></c></row>");
     },
     {"number 0.33333333333333331 =1/3", "text ab =\"a\"&\"b\"", "uncalculated =1+1",
      "boolean false", "error #N/A =NA()", "number -1.5000000000000001e-300", "empty",
      "text 2024-03-01T00:00:00", "uncalculated =A1", "empty"}},
    {"FormulasWithAndWithoutTheirValues",
     {{"Feed", "A1"},
      {"Feed", "A2"},
      {"Feed", "A3"},
      {"Feed", "A4"},
      {"Feed", "A5"},
      {"Feed", "A6"}},
     [](const Bound& bound) {
       // As openpyxl writes a formula (an empty value), a shared formula's other cells, and
       // the empty text a calculated text formula may give.
       return FeedWorkbook(bound,
                           "<row r=\"1\"><c r=\"A1\"><f>B6/50</f><v></v></c></row><row "
                           "r=\"2\"><c r=\"A2\"><f t=\"shared\" ref=\"A2:A3\" "
                           "si=\"0\">B2*2</f><v>4</v></c></row><row r=\"3\"><c r=\"A3\"><f "
                           "t=\"shared\" si=\"0\"/></c></row><row r=\"4\"><c r=\"A4\" "
                           "t=\"str\"><f>\"\"</f><v></v></c></row><row r=\"5\"><c r=\"A5\" "
                           "t=\"b\"><f>TRUE()</f></c></row><row r=\"6\"><c r=\"A6\" "
                           "t=\"e\"><f>1/0</f><v>#DIV/0!</v></c></row>");
     },
     {"uncalculated =B6/50", "number 4 =B2*2", "uncalculated =", "text  =\"\"",
      "uncalculated =TRUE()", "error #DIV/0! =1/0"}},
    {"NumbersBeyondADoubleAreTheUsersToCorrect",
     {{"Feed", "A1"}, {"Feed", "B1"}, {"Feed", "C1"}, {"Feed", "D1"}, {"Feed", "E1"}},
     [](const Bound& bound) {
       // As LibreOffice writes an overflowed number, and as a hand or a script may.
       return FeedWorkbook(bound,
                           "<row r=\"1\"><c r=\"A1\"><v>1.79769313486232E+308</v></c><c "
                           "r=\"B1\"><v>-1E999</v></c><c r=\"C1\"><v> 1e-999</v></c><c "
                           "r=\"D1\"><v>INF</v></c><c r=\"E1\"><v>NaN</v></c></row>");
     },
     {"number nan 1.79769313486232E+308", "number nan -1E999", "number nan 1e-999",
      "number inf INF", "number nan NaN"}},
    {"MissingBoundSheet",
     {{"Feed", "A1"}, {"Gone", "A1"}, {"Feed", "A2"}},
     [](const Bound& bound) {
       // Gone is named by a binding but is no sheet of the workbook. That is reported as the
       // content of its cell, and reading goes on; A2, on a sheet that exists, is simply empty.
       return FeedWorkbook(bound, "<row r=\"1\"><c r=\"A1\"><v>7</v></c></row>");
     },
     {"number 7", "missing sheet", "empty"}},
    {"AnySheetOrderAndOddNames",
     {{"Feed", "A1"}, {"R&D \"<1>\"", "B3"}},
     [](const Bound& bound) {
       // Puts the bindings sheet first, ahead of the sheets it describes, and in the reverse order
       // of the bound list, so nothing can rest on the position of a sheet.
       TestSheet bindings = BindingsSheet(BindingsTexts(bound));
       // A target with a leading slash counts from the root of the package. The entry below is
       // named in lower case, so finding it takes a comparison that ignores case.
       bindings.target = "/Sheets/Bind.xml";
       bindings.part = "sheets/bind.xml";
       TestWorkbook workbook;
       // Relative targets start from the folder of the main part, here wb. So "../other/p%20q.xml"
       // leads to "other/p q.xml" once the escape is decoded, and "./worksheets/../feed.xml" leads
       // to "wb/feed.xml".
       workbook.MainPart("wb/Main.xml")
           .Sheet(bindings)
           .Sheet({"R&D \"<1>\"", "<row r=\"3\"><c r=\"B3\"><v>5</v></c></row>",
                   "../other/p%20q.xml", "other/p q.xml"})
           .Sheet({"Feed", "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>",
                   "./worksheets/../feed.xml", "wb/feed.xml"})
           .SharedStrings("<si><t>shared</t></si>", "/Strings/SST.xml", "strings/sst.xml");
       return workbook;
     },
     {"text shared", "number 5"}},
};

// Makes one test of each table entry, named after it, so a single workbook can be picked with a
// test filter.
INSTANTIATE_TEST_SUITE_P(Workbooks, ReadBoundWorkbookCase, testing::ValuesIn(kReadCases),
                         [](const testing::TestParamInfo<ReadCase>& info) {
                           return info.param.name;
                         });

TEST(ReadBoundWorkbook, JoinsTheBindingsCellsColumnByColumn) {
  BindingsWriter writer("Gas plant ✓", "Field");
  const std::uint32_t sheet = writer.AddSheet("Feed");
  const std::uint32_t details = writer.DetailsNumber(
      BindingDetails{ValueKind::kText, BoundState::kCalculated, "", "", Access::kCalculated});
  writer.AddCell(sheet, "A1", details, "/S-1:Name", "feed\tstream", "");
  // The test cuts the text itself, so it needs the whole of it in one piece.
  ASSERT_EQ(writer.CellTexts().size(), 1u);
  const std::string text = writer.CellTexts()[0];
  // A2 (shared), A3 (inline), then B2 (inline): written row by row, read column by column.
  const std::size_t third = text.size() / 3;
  const std::string a2 = text.substr(0, third);
  const std::string a3 = text.substr(third, third);
  const std::string b2 = text.substr(2 * third);
  TestWorkbook workbook;
  // The bindings sheet lists A2, B2 and then A3, while the text runs A2, A3, B2. Joining the cells
  // as they are met would put the last third in the middle. A1 holds a note, which must be left
  // out.
  workbook.Sheet({"Feed", "<row r=\"1\">" + InlineCell("A1", "feed") + "</row>", "", ""})
      .Sheet({kBindingsSheet,
              "<row r=\"1\">" + InlineCell("A1", "note") + "</row><row r=\"2\"><c r=\"A2\" " +
                  "t=\"s\"><v>1</v></c>" + InlineCell("B2", b2) + "</row><row r=\"3\">" +
                  InlineCell("A3", a3) + "</row>",
              "", ""})
      .SharedStrings("<si><t>unused</t></si><si><t xml:space=\"preserve\">" + XmlEscaped(a2) +
                     "</t></si>");
  const ScratchFolder folder;
  const std::string path = (folder.Path() / "book.xlsx").string();
  workbook.Write(path);

  const BoundWorkbook read = ReadBoundWorkbook(path);
  EXPECT_EQ(read.bindings.caseName, "Gas plant ✓");
  EXPECT_EQ(read.bindings.unitSet, "Field");
  EXPECT_THAT(read.bindings.sheets, testing::ElementsAre("Feed"));
  ASSERT_EQ(read.bindings.cells.size(), 1u);
  EXPECT_EQ(read.bindings.cells[0].moniker, "/S-1:Name");
  // The tab was written as an escape and must be a tab again after the cutting, joining and
  // parsing.
  EXPECT_EQ(read.bindings.cells[0].internal, "feed\tstream");
  EXPECT_THAT(Described(read.cells), testing::ElementsAre("text feed"));
}

// A piece of the bindings' text, in the order of the text, and where the sheet lists it.
struct PlacedPiece {
  std::string cell;  // "A2"
  // When true, the piece is stored in the table of shared strings and the cell holds just its
  // index there.
  bool shared = false;
};

// The two lists are kept apart so that the same pieces can be listed in different orders without
// changing which part of the text each holds.
struct PieceOrder {
  std::string name;
  std::vector<PlacedPiece> pieces;  // the text's pieces in its order
  std::vector<std::size_t> listed;  // the order the sheet lists them in (one row each)
};

// However a program lists the bindings' cells (rows out of their order, as a
// hand or a script may leave them; a shared string between inline texts;
// column B first), the text is read in its order: column A from row 2 down, then B.
TEST(ReadBoundWorkbook, ReadsTheBindingsInTheirOrderWhateverOrderTheSheetListsThem) {
  BindingsWriter writer("Gas plant", "SI");
  const std::uint32_t sheet = writer.AddSheet("Feed");
  const std::uint32_t details = writer.DetailsNumber(
      BindingDetails{ValueKind::kText, BoundState::kCalculated, "", "", Access::kCalculated});
  writer.AddCell(sheet, "A1", details, "/S-1:Name", "feed stream", "");
  writer.AddCell(sheet, "A2", details, "/S-2:Name", "product", "");
  // With the text in one piece, each entry below is free to cut it into as many cells as it names.
  ASSERT_EQ(writer.CellTexts().size(), 1u);
  const std::string text = writer.CellTexts()[0];
  // In ColumnBListedFirst the sheet lists B2, B3, A2 and A3, but the text must come out as A2, A3,
  // B2, B3. The entries with shared strings also mix pieces whose text is at hand with pieces that
  // are looked up by index.
  const std::vector<PieceOrder> orders = {
      {"RowsInOrder", {{"A2"}, {"A3"}, {"A4"}, {"A5"}}, {0, 1, 2, 3}},
      {"RowsOutOfOrder", {{"A2"}, {"A3"}, {"A4"}, {"A5"}}, {0, 2, 1, 3}},
      {"LastRowFirst", {{"A2"}, {"A3"}, {"A4"}, {"A5"}}, {3, 0, 1, 2}},
      {"ASharedStringBetween", {{"A2"}, {"A3", true}, {"A4"}, {"A5", true}}, {0, 1, 2, 3}},
      {"SharedAndOutOfOrder", {{"A2", true}, {"A3"}, {"A4", true}, {"A5"}}, {2, 3, 0, 1}},
      {"ColumnBListedFirst", {{"A2"}, {"A3"}, {"B2"}, {"B3", true}}, {2, 3, 0, 1}},
      {"ASharedStringInColumnBAlone", {{"A2"}, {"A3"}, {"B2", true}, {"B3"}}, {0, 1, 2, 3}},
      {"ASharedStringAfterRowsOutOfOrder", {{"A2"}, {"A3"}, {"A4"}, {"A5", true}}, {1, 0, 3, 2}},
  };
  for (const PieceOrder& order : orders) {
    SCOPED_TRACE(order.name);
    const std::size_t size = text.size() / order.pieces.size();
    std::string rows = "<row r=\"1\">" + InlineCell("A1", "note") + "</row>";
    std::string strings;
    std::size_t sharedCount = 0;
    for (const std::size_t i : order.listed) {
      const std::string piece =
          i + 1 == order.pieces.size() ? text.substr(i * size) : text.substr(i * size, size);
      const PlacedPiece& placed = order.pieces[i];
      // Drops the column letter to leave the row number, which works because the columns used here
      // have one letter.
      const std::string row = placed.cell.substr(1);
      // The index counts shared pieces in the order listed, and the string is appended in the same
      // step, so the two stay in line even when the pieces themselves are out of order.
      if (placed.shared) {
        rows += "<row r=\"" + row + "\"><c r=\"" + placed.cell + "\" t=\"s\"><v>" +
                std::to_string(sharedCount++) + "</v></c></row>";
        strings += "<si><t xml:space=\"preserve\">" + XmlEscaped(piece) + "</t></si>";
      } else {
        rows += "<row r=\"" + row + "\">" + InlineCell(placed.cell, piece) + "</row>";
      }
    }
    TestWorkbook workbook;
    workbook.Sheet({"Feed", "<row r=\"1\">" + InlineCell("A1", "feed") + "</row>", "", ""})
        .Sheet({kBindingsSheet, rows, "", ""});
    // A workbook with inline texts alone is written without shared strings, so that case is read
    // as well.
    if (!strings.empty()) {
      workbook.SharedStrings(strings);
    }
    const ScratchFolder folder;
    const std::string path = (folder.Path() / "book.xlsx").string();
    workbook.Write(path);

    BoundWorkbook read;
    try {
      read = ReadBoundWorkbook(path);
    } catch (const WorkbookReadError& error) {
      // A refused workbook counts as a failure of this order only; the loop goes on to the others.
      ADD_FAILURE() << error.what();
      continue;
    }
    ASSERT_EQ(read.bindings.cells.size(), 2u);
    EXPECT_EQ(read.bindings.cells[0].internal, "feed stream");
    EXPECT_EQ(read.bindings.cells[1].moniker, "/S-2:Name");
    EXPECT_EQ(read.bindings.cells[1].internal, "product");
  }
}

// A workbook of many bound sheets, each with its bound cell B2 holding its
// number; the sheets `damaged` hold instead what no sheet can, each otherwise.
TestWorkbook ManySheets(int count, const std::map<int, std::string>& damaged = {}) {
  // The bindings and the sheets are filled in the same loop, so binding number n, counted from 1,
  // belongs to sheet Sn.
  Bound bound;
  TestWorkbook workbook;
  for (int sheet = 1; sheet <= count; ++sheet) {
    const std::string name = "S" + std::to_string(sheet);
    bound.emplace_back(name, "B2");
    const auto bad = damaged.find(sheet);
    // A damaged sheet keeps its name and its binding; only its rows are swapped, so the fault
    // shows up when that sheet is read and not before.
    workbook.Sheet({name,
                    bad != damaged.end()
                        ? bad->second
                        : "<row r=\"2\"><c r=\"B2\"><v>" + std::to_string(sheet) + "</v></c></row>",
                    "", ""});
  }
  // The bindings come last, so sheet n is stored as xl/worksheets/sheetn.xml, which the error test
  // counts on for sheet 7.
  return workbook.Sheet(BindingsSheet(BindingsTexts(bound)));
}

// The sheets are read side by side; what each cell holds, and which damage is
// told, is what reading them in order gives.
TEST(ReadBoundWorkbook, ManySheetsReadAsInTheirOrder) {
  const ScratchFolder folder;
  const std::string path = (folder.Path() / "book.xlsx").string();
  constexpr int kSheets = 60;
  ManySheets(kSheets).Write(path);
  const BoundWorkbook read = ReadBoundWorkbook(path);
  ASSERT_EQ(read.cells.size(), static_cast<std::size_t>(kSheets));
  for (int sheet = 1; sheet <= kSheets; ++sheet) {
    // Each sheet holds its own number, so contents handed to the wrong binding show up as a wrong
    // value.
    EXPECT_EQ(Described(read.cells[static_cast<std::size_t>(sheet - 1)]),
              "number " + std::to_string(sheet));
  }
  // The first damaged sheet is told, however the sheets after it are met.
  ManySheets(kSheets, {{7, "<row r=\"0\"/>"},
                       {30, "<row r=\"2\"><c r=\"2B\"/></row>"},
                       {31, "<row r=\"2\"><c r=\"B2\" t=\"b\"><v>7</v></c></row>"}})
      .Write(path);
  // Repeated because the sheets may be finished in a different order from one run to the next.
  // Sheets 7, 30 and 31 are damaged in different ways, so the message shows which of them was
  // told, and it has to be 7 each time.
  for (int turn = 0; turn < 20; ++turn) {
    try {
      ReadBoundWorkbook(path);
      // FAIL returns from the test rather than throwing, so the handler below doesn't catch it.
      FAIL() << "read without an error";
    } catch (const WorkbookReadError& error) {
      EXPECT_THAT(error.what(), testing::HasSubstr("xl/worksheets/sheet7.xml"));
      EXPECT_THAT(error.what(), testing::HasSubstr("a row numbered \"0\""));
    }
  }
}

// One workbook that must be refused, with the pieces of text its error has to contain.
struct ErrorCase {
  std::string name;
  // Leaves at the path whatever the case needs, which may be nothing at all, as in NoFile.
  std::function<void(const std::string& path)> write;
  std::vector<std::string> message;  // parts of the message, after the file's path
};

void PrintTo(const ErrorCase& test, std::ostream* out) {
  *out << test.name;
}

class ReadBoundWorkbookError : public testing::TestWithParam<ErrorCase> {};

// Besides the parts listed in the table, each message must contain the path, so that the user can
// tell which workbook is meant.
TEST_P(ReadBoundWorkbookError, SaysWhatAndWhere) {
  const ErrorCase& test = GetParam();
  const ScratchFolder folder;
  const std::string path = (folder.Path() / "book.xlsx").string();
  test.write(path);
  try {
    ReadBoundWorkbook(path);
    FAIL() << "read without an error";
  } catch (const WorkbookReadError& error) {
    const std::string message = error.what();
    EXPECT_THAT(message, testing::HasSubstr(path));
    for (const std::string& part : test.message) {
      EXPECT_THAT(message, testing::HasSubstr(part));
    }
  }
}

const Bound kFeedB2 = {{"Feed", "B2"}};
const std::string kFeedCells = "<row r=\"2\"><c r=\"B2\"><v>1</v></c></row>";

void WriteFeedWorkbook(const std::string& path, const std::string& part = "",
                       const std::string& content = "") {
  TestWorkbook workbook = FeedWorkbook(kFeedB2, kFeedCells);
  // With no part named, the workbook is written as it is, for cases that damage the finished file
  // afterwards.
  if (!part.empty()) {
    workbook.Replace(part, content);
  }
  workbook.Write(path);
}

std::string SheetPart(const std::string& sheetData) {
  return "<?xml version=\"1.0\"?>\n<worksheet "
         "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">\n<sheetData>" +
         sheetData + "</sheetData></worksheet>";
}

const ErrorCase kErrorCases[] = {
    {"NotAZip",
     [](const std::string& path) { std::ofstream(path) << "Sheet,Cell\nFeed,B2\n"; },
     {" is not a workbook: it is not a zip package"}},
    {"NoFile", [](const std::string&) {}, {" does not exist"}},
    {"NoWorkbookPart",
     [](const std::string& path) {
       // The package is still a zip, so it passes that check and is refused for the part it lacks.
       FeedWorkbook(kFeedB2, kFeedCells).Remove("xl/workbook.xml").Write(path);
     },
     {" is not a workbook: it has no workbook part (xl/workbook.xml)"}},
    {"DamagedEntry",
     [](const std::string& path) {
       FeedWorkbook(kFeedB2,
                    "<row r=\"2\"><c r=\"B2\" t=\"inlineStr\"><is><t>intact</t></is></c></row>")
           .Write(path, true);
       // The two words have six letters each, so sizes and offsets in the zip stay right and the
       // checksum alone no longer matches.
       PatchFile(path, "intact", "broken");
     },
     {"its part xl/worksheets/sheet1.xml does not match its checksum (CRC error)"}},
    {"HugeDeclaredSize",
     [](const std::string& path) {
       WriteFeedWorkbook(path);
       // 0xFFFFFFF0 is the 4294967280 of the message. The reader must come to the real end of the
       // data and say so, instead of trusting the size that is declared.
       PatchDeclaredSize(path, "xl/worksheets/sheet1.xml", 0xFFFFFFF0u);
     },
     {"its part xl/worksheets/sheet1.xml ends after ",
      " of the 4294967280 bytes its entry records"}},
    {"MalformedXml",
     [](const std::string& path) {
       WriteFeedWorkbook(path, "xl/worksheets/sheet1.xml", SheetPart("\n<row r=\"2\">\n"));
     },
     {"its part xl/worksheets/sheet1.xml, line 5, is not well-formed XML: ",
      "Opening and ending tag mismatch"}},
    {"EntityExpansion",
     [](const std::string& path) {
       WriteFeedWorkbook(
           path, "xl/worksheets/sheet1.xml",
           "<?xml version=\"1.0\"?>\n<!DOCTYPE worksheet [\n<!ENTITY a "
           "\"aaaaaaaaaa\">\n<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n<!ENTITY c "
           "\"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n]>\n<worksheet><sheetData><row "
           "r=\"2\"><c r=\"B2\" t=\"str\"><v>&c;</v></c></row></sheetData></worksheet>");
     },
     {"its part xl/worksheets/sheet1.xml, line 2, declares a document type"}},
    {"ExternalEntity",
     [](const std::string& path) {
       // Without a document type nothing declares the entity, so this is an XML error and not the
       // refusal of the case above.
       WriteFeedWorkbook(path, "xl/worksheets/sheet1.xml",
                         SheetPart("<row r=\"2\"><c r=\"B2\" t=\"str\"><v>&secret;</v></c></row>"));
     },
     {"its part xl/worksheets/sheet1.xml, line 3, is not well-formed XML: ",
      "Entity 'secret' not defined"}},
    {"MissingSheetPart",
     [](const std::string& path) {
       FeedWorkbook(kFeedB2, kFeedCells).Remove("xl/worksheets/sheet1.xml").Write(path);
     },
     {"is damaged: its part xl/worksheets/sheet1.xml is missing"}},
    {"SheetWithoutRelationship",
     [](const std::string& path) {
       // The sheet's part is still in the package, but with no relationships left nothing leads
       // from the sheet's entry to it.
       FeedWorkbook(kFeedB2, kFeedCells)
           .Replace("xl/_rels/workbook.xml.rels", "<Relationships/>")
           .Write(path);
     },
     {"its part xl/workbook.xml lists the sheet \"Feed\" under the relationship rId10, which "
      "xl/_rels/workbook.xml.rels does not give a part"}},
    {"NoBindingsSheet",
     [](const std::string& path) {
       TestWorkbook().Sheet({"Feed", kFeedCells, "", ""}).Write(path);
     },
     {" has no sheet \"TelmBindings\": it was not written by telm-workbook, or the sheet was "
      "deleted"}},
    {"BindingsNotInTheForm",
     [](const std::string& path) {
       // The form itself is right, but the cell refers to a sheet that no line gives. The message
       // joins the parser's own words, line number included, to the name of the workbook and its
       // sheet.
       TestWorkbook()
           .Sheet(BindingsSheet({"telm-bindings\t1\ncell\t3\tB2\t1\t/S-1:T\t\t\n"}))
           .Write(path);
     },
     {"the bindings of the workbook ",
      " (its sheet \"TelmBindings\") are not as telm-workbook "
      "writes them: line 2 of the bindings: the cell B2 refers to sheet 3"}},
    {"BindingNamesNoCell",
     [](const std::string& path) {
       // Rows count from 1, so B0 looks like a cell reference but names no cell.
       FeedWorkbook({{"Feed", "B0"}}, kFeedCells).Write(path);
     },
     {"the binding of /Feed:B0 names the cell \"B0\", which is no cell of a sheet"}},
    {"BindingsCellHoldsANumber",
     [](const std::string& path) {
       TestWorkbook()
           .Sheet({kBindingsSheet, "<row r=\"2\"><c r=\"A2\"><v>12</v></c></row>", "", ""})
           .Write(path);
     },
     {"its cell A2 holds a number, where the bindings are text"}},
    {"SharedStringBeyondTheTable",
     [](const std::string& path) {
       // The index 5 is past the end of a table with one string. The mistake can be told only once
       // the table's size is known.
       FeedWorkbook(kFeedB2, "<row r=\"2\"><c r=\"B2\" t=\"s\"><v>5</v></c></row>")
           .SharedStrings("<si><t>only</t></si>")
           .Write(path);
     },
     {"its part xl/sharedStrings.xml holds 1 string, but a cell refers to string 5 (counting from "
      "0)"}},
    {"NumberThatIsNone",
     [](const std::string& path) {
       // A decimal comma is no part of a number in this format; the cell is refused instead of
       // being read as 1.
       WriteFeedWorkbook(path, "xl/worksheets/sheet1.xml",
                         SheetPart("<row r=\"2\"><c r=\"B2\"><v>1,5</v></c></row>"));
     },
     {"its part xl/worksheets/sheet1.xml, line 3, holds in cell B2 the number \"1,5\""}},
    {"EntriesOfOnePartInAnotherCase",
     [](const std::string& path) {
       // The two names differ in case alone, and part names are compared without regard to case,
       // so it would be unclear which of them is the sheet.
       FeedWorkbook(kFeedB2, kFeedCells)
           .Replace("xl/workSheets/Sheet1.xml", SheetPart(kFeedCells))
           .Write(path);
     },
     {" holds both xl/workSheets/Sheet1.xml and xl/worksheets/sheet1.xml; it may have been "
      "tampered with"}},
    {"EntriesOfOnePartWithAnEscape",
     [](const std::string& path) {
       // The escape %31 stands for the digit 1, so once decoded both names are the same part.
       FeedWorkbook(kFeedB2, kFeedCells)
           .Replace("xl/worksheets/sheet%31.xml", SheetPart(kFeedCells))
           .Write(path);
     },
     {" holds both xl/worksheets/sheet%31.xml and xl/worksheets/sheet1.xml"}},
    {"CellReferenceThatIsNone",
     [](const std::string& path) {
       // A range is no reference to a single cell, even though it starts with the bound cell B2.
       WriteFeedWorkbook(path, "xl/worksheets/sheet1.xml",
                         SheetPart("<row r=\"2\"><c r=\"B2:C3\"><v>1</v></c></row>"));
     },
     {"its part xl/worksheets/sheet1.xml, line 3, holds a cell reference \"B2:C3\", which names "
      "no cell"}},
};

INSTANTIATE_TEST_SUITE_P(Workbooks, ReadBoundWorkbookError, testing::ValuesIn(kErrorCases),
                         [](const testing::TestParamInfo<ErrorCase>& info) {
                           return info.param.name;
                         });

}  // namespace
