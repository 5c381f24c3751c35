#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "apply/ApplyPlan.h"
#include "growth/AllocationMeter.h"
#include "growth/ChainCase.h"
#include "host/model/CaseFileLoader.h"
#include "support/TemplateFiles.h"
#include "xlsx/TestWorkbook.h"
#include "xlsx/read/BoundWorkbook.h"

namespace {

using namespace TelmXlsx;

// Every hundredth bound cell is edited, as a user edits a few of a large workbook.
constexpr int kEditedEvery = 100;

// A workbook whose sheet Feed binds `cells` numbers, A1 down, one an object
// of the chain case.
std::string WriteBoundWorkbook(const ScratchFolder& folder, int cells) {
  std::string rows;
  std::vector<std::pair<std::string, std::string>> bound;
  for (int row = 1; row <= cells; ++row) {
    const std::string r = std::to_string(row);
    rows += "<row r=\"" + r + "\"><c r=\"A" + r + "\"><v>" + r + "</v></c></row>";
    bound.emplace_back("Feed", "A" + r);
  }
  const std::string path = (folder.Path() / ("bound" + std::to_string(cells) + ".xlsx")).string();
  TestWorkbook()
      .Sheet({"Feed", rows, "", ""})
      .Sheet(BindingsSheet(BindingsTexts(bound)))
      .Write(path);
  return path;
}

// The bindings of `cells` cells, each of the Temperature of one object N0,
// N1 ... of the chain case, as written from it, a few edited.
BoundWorkbook ChainWorkbook(int cells) {
  BoundWorkbook workbook;
  BindingsDocument& bindings = workbook.bindings;
  bindings.version = 2;
  bindings.caseName = "Chain";
  bindings.sheets = {"Nodes"};
  bindings.details = {
      BindingDetails{ValueKind::kNumber, BoundState::kSpecified, "", "", Access::kInput}};
  for (int i = 0; i < cells; ++i) {
    const std::string value = std::to_string(300 + i);
    bindings.cells.push_back({0,
                              "B" + std::to_string(i + 1),
                              0,
                              "/N" + std::to_string(i) + ":Temperature",
                              value,
                              value,
                              {}});
    CellContent content;
    content.kind = CellContent::Kind::kNumber;
    content.number = 300 + i + (i % kEditedEvery == 0 ? 1 : 0);
    workbook.cells.push_back(content);
  }
  return workbook;
}

struct Asked {
  double bytesPerCell = 0;
  double peakPerCell = 0;
};

Asked ReadingAsked(const std::string& path, int cells) {
  const AllocationMeter meter;
  const BoundWorkbook workbook = ReadBoundWorkbook(path);
  EXPECT_EQ(workbook.cells.size(), static_cast<std::size_t>(cells));
  return {static_cast<double>(meter.AllocatedBytes()) / cells,
          static_cast<double>(meter.PeakBytes()) / cells};
}

Asked PlanningAsked(int cells) {
  const std::unique_ptr<SimulationCase> plant =
      LoadInactiveCaseText(ChainCaseJson(cells, ChainTags::kLastObject, 1), "chain.case.json");
  const BoundWorkbook workbook = ChainWorkbook(cells);
  const AllocationMeter meter;
  const TelmApply::ApplyPlan plan = TelmApply::PlanApply(workbook, *plant);
  EXPECT_EQ(plan.changes.size() + plan.unforceable.size(),
            static_cast<std::size_t>((cells + kEditedEvery - 1) / kEditedEvery));
  return {static_cast<double>(meter.AllocatedBytes()) / cells,
          static_cast<double>(meter.PeakBytes()) / cells};
}

void ExpectLinear(const Asked& small, const Asked& large, const char* what) {
  EXPECT_LT(large.bytesPerCell, 1.25 * small.bytesPerCell)
      << what << ": bytes asked for per bound cell, " << small.bytesPerCell << " then "
      << large.bytesPerCell;
  EXPECT_LT(large.peakPerCell, 1.25 * small.peakPerCell)
      << what << ": peak per bound cell, " << small.peakPerCell << " then " << large.peakPerCell;
}

// What apply asks of memory per bound cell, reading the workbook back and
// checking every cell against the case, stays the same at ten times the
// cells: nothing grows faster than the cells (a copy of all for each, a
// search through all for each), so neither does the time.
TEST(ApplyGrowth, ReadingAndCheckingAskPerBoundCellTheSameAtTenTimesTheCells) {
  const ScratchFolder folder;
  ExpectLinear(ReadingAsked(WriteBoundWorkbook(folder, 2000), 2000),
               ReadingAsked(WriteBoundWorkbook(folder, 20000), 20000), "reading");
  ExpectLinear(PlanningAsked(2000), PlanningAsked(20000), "checking");
}

}  // namespace
