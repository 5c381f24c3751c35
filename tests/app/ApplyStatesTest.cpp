// A value typed over one that held only a default ("defaulted") is the
// user's now: apply writes it as "specified", spelt as the file spells its
// values, whatever form the old value had.
#include <gtest/gtest.h>

#include <filesystem>

#include "ProgramRun.h"
#include "TestWorkbook.h"
#include "support/TemplateFiles.h"
#include "xlsx/bindings/BindingsForm.h"

namespace {

using namespace TelmXlsx;

// One object of five texts whose values stand in every form a value can take; A, C, D and
// E are defaulted by their variables, B by its own state, F specified.
constexpr const char* kCase = R"({
  "name": "Test plant",
  "unitSets": ["SI"],
  "variables": [
    {"name": "A", "type": "Text", "state": "defaulted"},
    {"name": "B", "type": "Text", "state": "specified"},
    {"name": "C", "type": "Text", "state": "defaulted"},
    {"name": "D", "type": "Text", "state": "defaulted"},
    {"name": "E", "type": "Text", "state": "specified"},
    {"name": "F", "type": "Text", "state": "specified"}
  ],
  "types": [{"name": "Stream", "variables": ["A", "B", "C", "D", "E", "F"]}],
  "objects": [
    {"name": "S1", "type": "Stream", "values": {
      "A": "old",
      "B": {"value": "old", "state": "defaulted"},
      "C": {"value": "old"},
      "E": {"state": "defaulted"},
      "F": "old"
    }}
  ]
}
)";

constexpr const char* kApplied = R"({
  "name": "Test plant",
  "unitSets": ["SI"],
  "variables": [
    {"name": "A", "type": "Text", "state": "defaulted"},
    {"name": "B", "type": "Text", "state": "specified"},
    {"name": "C", "type": "Text", "state": "defaulted"},
    {"name": "D", "type": "Text", "state": "defaulted"},
    {"name": "E", "type": "Text", "state": "specified"},
    {"name": "F", "type": "Text", "state": "specified"}
  ],
  "types": [{"name": "Stream", "variables": ["A", "B", "C", "D", "E", "F"]}],
  "objects": [
    {"name": "S1", "type": "Stream", "values": {
      "A": {"value": "new A", "state": "specified"},
      "B": {"value": "new B", "state": "specified"},
      "C": {"value": "new C", "state": "specified"},
      "E": {"state": "specified", "value": "new E"},
      "F": "new F",
      "D": {"value": "new D", "state": "specified"}
    }}
  ]
}
)";

TEST(ApplyStates, AValueTypedOverADefaultBecomesSpecifiedInTheStyleOfTheFile) {
  const ScratchFolder folder;
  const std::string casePath = folder.Write("plant.case.json", kCase);
  BindingsWriter bindings("Test plant", "SI");
  const std::uint32_t sheet = bindings.AddSheet("Streams");
  const std::uint32_t details =
      bindings.DetailsNumber({ValueKind::kText, BoundState::kSpecified, "", "", Access::kInput});
  std::string cells;
  int row = 2;
  for (const char* variable : {"A", "B", "C", "D", "E", "F"}) {
    const std::string reference = "B" + std::to_string(row);
    const bool held = std::string(variable) != "D" && std::string(variable) != "E";
    bindings.AddCell(sheet, reference, details, std::string("/S1:") + variable, held ? "old" : "",
                     "");
    cells += "<row r=\"" + std::to_string(row) + "\">" +
             InlineCell(reference, std::string("new ") + variable) + "</row>";
    ++row;
  }
  const std::string workbook = (folder.Path() / "book.xlsx").string();
  TestWorkbook()
      .Sheet({"Streams", cells, "", ""})
      .Sheet(BindingsSheet(bindings.CellTexts()))
      .Write(workbook);
  const ProgramResult run =
      RunProgram({"apply", "--case", casePath, "--workbook", workbook, "--in-place", "--quiet"});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_EQ(folder.Read("plant.case.json"), kApplied);
  EXPECT_EQ(folder.Read("plant.case.json.bak"), kCase);
}

}  // namespace
