#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "driver/InterfaceGenerator.h"
#include "growth/AllocationMeter.h"
#include "growth/ChainCase.h"
#include "growth/GrowthFixture.h"

namespace {

// Every page of a run is made before the description is written, so what a
// data source keeps counts once for every table of every sheet: at a million
// cells the pages are tens of thousands of tables.
class PageMemory : public GrowthTest {
 protected:
  // The bytes that the pages of `table` (a TABLE element) for `object` hold once they are made.
  std::int64_t HeldByPages(const std::string& table, const char* object) {
    const Text path(folder.Write(
        "pages.xml", "<Workbook><WorkSheet Name=\"Pages\">" + table + "</WorkSheet></Workbook>"));
    const AllocationMeter meter;
    OrvexToExcelTransform::InterfaceGenerator generator;
    generator.AddPage(path, plant->FindObject(object));
    EXPECT_EQ(generator.Pages().Count(), 1);
    return meter.HeldBytes();
  }
};

// A data source keeps, of each cell, the index that passed the filters; the
// cell's moniker is made from the variable when the cell is asked for.
TEST_F(PageMemory, ACellIsKeptAsAnIndexNotAsAText) {
  constexpr int kPoints = 20000;
  Load(ChainCaseJson(1, ChainTags::kLastObject, kPoints));
  const std::int64_t held = HeldByPages("<TABLE><DATA>Profile</DATA></TABLE>", "N0");
  EXPECT_LT(held, 8 * kPoints) << "bytes held by the page of a table of " << kPoints << " cells";
}

// Nor is the moniker of a long path kept for every cell: the variable, and
// the label monikers derived from the path, keep it a few times in all.
TEST_F(PageMemory, ALongPathIsKeptAFewTimesNotOncePerCell) {
  constexpr int kSteps = 1000;
  constexpr int kPoints = 200;
  Load(ChainCaseJson(kSteps + 1, ChainTags::kLastObject, kPoints));
  const std::string steps = NextSteps(kSteps);
  const std::int64_t held = HeldByPages("<TABLE><DATA>" + steps + ":Profile</DATA></TABLE>", "N0");
  // A tenth of the path's text for each cell is already ten times what this needs.
  EXPECT_LT(held, kPoints * static_cast<std::int64_t>(steps.size()) / 10)
      << "bytes held by the page of " << kPoints << " cells at the end of a path of "
      << steps.size() << " characters";
}

// What a data source of one cell keeps, made and copied into its table,
// without the spare room its arrays grew while it was read.
TEST_F(PageMemory, ADataSourceOfOneCellKeepsLessThanAKilobyte) {
  constexpr int kSources = 1000;
  Load(ChainCaseJson(1, ChainTags::kLastObject));
  std::string table = "<TABLE>";
  for (int i = 0; i < kSources; ++i) {
    table += "<DATA>Temperature</DATA>";
  }
  const std::int64_t held = HeldByPages(table + "</TABLE>", "N0");
  EXPECT_LT(held, 1024 * kSources) << "bytes held by the page of " << kSources << " data sources";
}

}  // namespace
