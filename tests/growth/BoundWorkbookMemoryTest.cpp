#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "growth/AllocationMeter.h"
#include "support/TemplateFiles.h"
#include "xlsx/TestWorkbook.h"
#include "xlsx/read/BoundWorkbook.h"

namespace {

using namespace TelmXlsx;

// A workbook whose sheet Feed has `rows` rows of numbers and shared strings,
// three cells of which are bound.
std::string WriteFeedWorkbook(const ScratchFolder& folder, int rows) {
  std::string cells;
  std::string strings;
  for (int row = 1; row <= rows; ++row) {
    const std::string r = std::to_string(row);
    cells += "<row r=\"" + r + "\">";
    for (const char* column : {"A", "B", "E", "F", "G"}) {
      cells += "<c r=\"" + std::string(column) + r + "\" s=\"1\"><v>" + r + ".25</v></c>";
    }
    cells += "<c r=\"C" + r + "\" t=\"s\"><v>" + std::to_string(2 * row - 2) + "</v></c><c r=\"D" +
             r + "\" t=\"s\"><v>" + std::to_string(2 * row - 1) + "</v></c></row>";
    strings += "<si><t>the first text of row " + r + "</t></si><si><t>the second text of row " + r +
               "</t></si>";
  }
  const std::vector<std::pair<std::string, std::string>> bound = {
      {"Feed", "B2"},
      {"Feed", "C" + std::to_string(rows / 2)},
      {"Feed", "D" + std::to_string(rows)}};
  const std::string path = (folder.Path() / ("feed" + std::to_string(rows) + ".xlsx")).string();
  TestWorkbook()
      .Sheet({"Feed", cells, "", ""})
      .Sheet(BindingsSheet(BindingsTexts(bound)))
      .SharedStrings(strings)
      .Write(path);
  return path;
}

std::int64_t ReadingPeak(const std::string& path) {
  const AllocationMeter meter;
  const BoundWorkbook workbook = ReadBoundWorkbook(path);
  EXPECT_EQ(workbook.cells.size(), 3u);
  return meter.PeakBytes();
}

// Reading a workbook back streams every part and keeps the bound cells and the
// shared strings they use alone: ten times the rows and strings hold no more.
TEST(BoundWorkbookMemory, FollowsTheBindingsNotTheSheets) {
  const ScratchFolder folder;
  const std::string small = WriteFeedWorkbook(folder, 2000);
  const std::string large = WriteFeedWorkbook(folder, 20000);
  const std::int64_t smallPeak = ReadingPeak(small);
  const std::int64_t largePeak = ReadingPeak(large);
  EXPECT_LT(largePeak, smallPeak + 16 * 1024) << "small " << smallPeak << ", large " << largePeak;

  const BoundWorkbook read = ReadBoundWorkbook(large);
  EXPECT_EQ(read.cells[1].text, "the first text of row 10000");
  EXPECT_EQ(read.cells[2].text, "the second text of row 20000");
}

// A bindings text of the given lines after the first three.
std::string BindingsOf(const std::string& lines) {
  return "telm-bindings|2\ncase|C\nunit-set|SI\n" + lines;
}

std::string WriteBindingsWorkbook(const ScratchFolder& folder, const std::string& name,
                                  const std::string& feedCells, const TestSheet& bindings) {
  const std::string path = (folder.Path() / (name + ".xlsx")).string();
  TestWorkbook().Sheet({"Feed", feedCells, "", ""}).Sheet(bindings).Write(path);
  return path;
}

struct NumberBeyondTheLines {
  std::string lines;
  std::string error;
};

// A number of a "sheet" or "details" line is refused by its line when no
// such many lines are present, before anything is held for it.
TEST(BoundWorkbookMemory, ANumberBeyondTheLinesIsAnErrorOfItsLine) {
  const std::string details = "details|1|number|specified|T|K|input\n";
  const std::string cell = "cell|1|A1|1|/Feed:A1|1|1\n";
  const std::vector<NumberBeyondTheLines> cases = {
      {"sheet|400000000|Feed\n" + details + cell,
       "line 4 of the bindings: sheet number 400000000, but the bindings name 1 sheet"},
      {"sheet|1|Feed\nsheet|4294967295|Other\n" + details + cell,
       "line 5 of the bindings: sheet number 4294967295, but the bindings name 2 sheets"},
      {"sheet|1|Feed\n" + cell + "details|400000000|number|specified|T|K|input\n",
       "line 6 of the bindings: details number 400000000, but the bindings name 1 details"},
  };
  const ScratchFolder folder;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string path = WriteBindingsWorkbook(folder, "numbers" + std::to_string(i), "",
                                                   BindingsSheet({BindingsOf(cases[i].lines)}));
    const AllocationMeter meter;
    try {
      ReadBoundWorkbook(path);
      ADD_FAILURE() << cases[i].lines << " was read";
    } catch (const WorkbookReadError& error) {
      EXPECT_NE(std::string(error.what()).find(cases[i].error), std::string::npos) << error.what();
    }
    EXPECT_LT(meter.PeakBytes(), 1024 * 1024) << cases[i].lines;
  }
}

// Rows of `perRow` empty cells, from row `first` on.
std::string EmptyRows(int first, int rows, int perRow) {
  std::string row;
  for (int i = 0; i < perRow; ++i) {
    row += "<c s=\"1\"/>";
  }
  std::string out;
  for (int r = first; r < first + rows; ++r) {
    out += "<row r=\"" + std::to_string(r) + "\">" + row + "</row>";
  }
  return out;
}

std::int64_t EmptyCellsPeak(const ScratchFolder& folder, int rows) {
  const std::vector<std::string> texts = BindingsTexts({{"Feed", "B2"}});
  TestSheet bindings = BindingsSheet(texts);
  bindings.sheetData += EmptyRows(static_cast<int>(texts.size()) + 2, rows, 10000);
  const std::string path = WriteBindingsWorkbook(
      folder, "empty" + std::to_string(rows),
      "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>" + EmptyRows(2, rows, 10000), bindings);
  const AllocationMeter meter;
  const BoundWorkbook workbook = ReadBoundWorkbook(path);
  EXPECT_EQ(workbook.cells.size(), 1u);
  return meter.PeakBytes();
}

// Empty cells, in the bindings sheet and in a bound sheet, are passed over:
// ten times as many hold no more.
TEST(BoundWorkbookMemory, EmptyCellsCostNothing) {
  const ScratchFolder folder;
  const std::int64_t smallPeak = EmptyCellsPeak(folder, 10);
  const std::int64_t largePeak = EmptyCellsPeak(folder, 100);
  EXPECT_LT(largePeak, smallPeak + 16 * 1024) << "small " << smallPeak << ", large " << largePeak;
}

// A workbook whose `cells` bound cells all show one shared string of 32,000 characters.
std::string WriteOneStringWorkbook(const ScratchFolder& folder, int cells) {
  std::string rows;
  std::vector<std::pair<std::string, std::string>> bound;
  for (int row = 1; row <= cells; ++row) {
    const std::string cell = "A" + std::to_string(row);
    rows +=
        "<row r=\"" + std::to_string(row) + "\"><c r=\"" + cell + "\" t=\"s\"><v>0</v></c></row>";
    bound.emplace_back("Feed", cell);
  }
  const std::string path =
      (folder.Path() / ("one-string" + std::to_string(cells) + ".xlsx")).string();
  TestWorkbook()
      .Sheet({"Feed", rows, "", ""})
      .Sheet(BindingsSheet(BindingsTexts(bound)))
      .SharedStrings("<si><t>" + std::string(32000, 'x') + "</t></si>")
      .Write(path);
  return path;
}

// A shared string shown by many bound cells is held once: a cell more costs
// its binding, not another copy of the string's 32,000 characters.
TEST(BoundWorkbookMemory, AStringSharedByManyCellsIsHeldOnce) {
  const ScratchFolder folder;
  const std::string small = WriteOneStringWorkbook(folder, 200);
  const std::string large = WriteOneStringWorkbook(folder, 2000);
  std::int64_t smallPeak = 0;
  {
    const AllocationMeter meter;
    const BoundWorkbook workbook = ReadBoundWorkbook(small);
    smallPeak = meter.PeakBytes();
  }
  const AllocationMeter meter;
  const BoundWorkbook workbook = ReadBoundWorkbook(large);
  const std::int64_t largePeak = meter.PeakBytes();
  EXPECT_LT(largePeak, smallPeak + 1800 * 2048) << "small " << smallPeak << ", large " << largePeak;
  ASSERT_EQ(workbook.cells.size(), 2000u);
  EXPECT_EQ(workbook.cells.back().text, std::string(32000, 'x'));
  EXPECT_EQ(&workbook.cells.front().text.Str(), &workbook.cells.back().text.Str());
}

// A workbook whose bindings sheet, after the bindings of Feed!B2, repeats
// one shared string in `repeats` cells of its own, from A3 down.
std::string WriteRepeatedStringWorkbook(const ScratchFolder& folder, const std::string& name,
                                        const std::string& string, int repeats) {
  TestSheet bindings = BindingsSheet(BindingsTexts({{"Feed", "B2"}}));
  for (int row = 3; row < 3 + repeats; ++row) {
    const std::string r = std::to_string(row);
    bindings.sheetData += "<row r=\"" + r + "\"><c r=\"A" + r + "\" t=\"s\"><v>0</v></c></row>";
  }
  const std::string path = (folder.Path() / (name + std::to_string(repeats) + ".xlsx")).string();
  TestWorkbook()
      .Sheet({"Feed", "<row r=\"2\"><c r=\"B2\"><v>1</v></c></row>", "", ""})
      .Sheet(bindings)
      .SharedStrings("<si><t xml:space=\"preserve\">" + string + "</t></si>")
      .Write(path);
  return path;
}

// The peak of reading the workbook, and the error it gives ("" for none).
std::pair<std::int64_t, std::string> ReadingPeakAndError(const std::string& path) {
  const AllocationMeter meter;
  try {
    ReadBoundWorkbook(path);
    return {meter.PeakBytes(), ""};
  } catch (const WorkbookReadError& error) {
    return {meter.PeakBytes(), error.what()};
  }
}

// The bindings sheet may repeat one shared string in many of its cells (the
// writer repeats identical cells where one long text is cut): the bindings are
// read a line at a time as the cells come, so that memory follows the lines,
// not the references. A string of 32,000 characters in 5,000 or 50,000 cells
// (160 MB or 1.6 GB of text) without a line feed is one line too long, an
// error of that line once it passes what a line may take; in lines of a kind
// a reader passes over, ten times the cells hold no more.
TEST(BoundWorkbookMemory, AStringRepeatedInTheBindingsCostsItsLinesNotItsCells) {
  const ScratchFolder folder;
  const std::string noLineFeed(32000, 'x');
  for (const int repeats : {5000, 50000}) {
    const auto [peak, error] =
        ReadingPeakAndError(WriteRepeatedStringWorkbook(folder, "one-line", noLineFeed, repeats));
    EXPECT_NE(error.find("line 7 of the bindings: the line is longer than the 16777216 bytes a "
                         "line of the bindings may be"),
              std::string::npos)
        << error;
    // What one line may take, its room grown once more.
    EXPECT_LT(peak, 2 * static_cast<std::int64_t>(kBindingsLineBytes)) << repeats;
  }

  std::string passedOver;
  while (passedOver.size() < 32000 - 100) {
    passedOver += "remark|a line of a later revision, passed over\n";
  }
  const auto [smallPeak, smallError] =
      ReadingPeakAndError(WriteRepeatedStringWorkbook(folder, "lines", passedOver, 100));
  const auto [largePeak, largeError] =
      ReadingPeakAndError(WriteRepeatedStringWorkbook(folder, "lines", passedOver, 1000));
  EXPECT_EQ(smallError, "");
  EXPECT_EQ(largeError, "");
  EXPECT_LT(largePeak, smallPeak + 16 * 1024) << "small " << smallPeak << ", large " << largePeak;
}

// A line longer than a cell, cut into cells that repeat one shared string as
// a spreadsheet program saves them, is read whole, holding about the line.
TEST(BoundWorkbookMemory, ALongLineCutIntoRepeatedCellsIsReadWhole) {
  const std::string piece(32000, 'y');
  const std::vector<std::string> texts = BindingsTexts({{"Feed", "B2"}});
  ASSERT_EQ(texts.size(), 1u);
  // The one cell line again, with an internal text of 20 pieces, each a cell.
  const std::string head = texts[0] + "cell|1|B2|1|/Feed:C2|";
  TestSheet bindings = BindingsSheet({head});
  constexpr int kPieces = 20;
  for (int row = 3; row < 3 + kPieces; ++row) {
    const std::string r = std::to_string(row);
    bindings.sheetData += "<row r=\"" + r + "\"><c r=\"A" + r + "\" t=\"s\"><v>0</v></c></row>";
  }
  bindings.sheetData += "<row r=\"" + std::to_string(3 + kPieces) + "\">" +
                        InlineCell("A" + std::to_string(3 + kPieces), "|1\n") + "</row>";
  const ScratchFolder folder;
  const std::string path = (folder.Path() / "long-line.xlsx").string();
  TestWorkbook()
      .Sheet({"Feed", "<row r=\"2\"><c r=\"B2\"><v>1</v></c></row>", "", ""})
      .Sheet(bindings)
      .SharedStrings("<si><t>" + piece + "</t></si>")
      .Write(path);

  const AllocationMeter meter;
  const BoundWorkbook workbook = ReadBoundWorkbook(path);
  const std::int64_t line = kPieces * 32000;
  EXPECT_LT(meter.PeakBytes(), 3 * line) << meter.PeakBytes();
  ASSERT_EQ(workbook.bindings.cells.size(), 2u);
  EXPECT_EQ(workbook.bindings.cells[1].moniker, "/Feed:C2");
  EXPECT_EQ(workbook.bindings.cells[1].internal.size(), static_cast<std::size_t>(line));
  EXPECT_EQ(workbook.bindings.cells[1].shown, "1");
}

}  // namespace
