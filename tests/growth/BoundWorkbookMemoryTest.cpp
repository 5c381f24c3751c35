#include <gtest/gtest.h>

#include <string>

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

}  // namespace
