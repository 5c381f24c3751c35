// describe: the workbook description written to a file.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "ProgramRun.h"
#include "support/TemplateFiles.h"

namespace {

const std::string kCase = TELM_EXAMPLES_DIR "/gas-plant.case.json";
const std::string kTemplates = TELM_EXAMPLES_DIR "/templates/";

TEST(Describe, WritesTheWorksheetsOfEveryTemplateForItsObjectInOrder) {
  const ScratchFolder folder;
  const std::string output = (folder.Path() / "plant.xml").string();
  const ProgramResult run =
      RunProgram({"describe", "--case", kCase, "--template", kTemplates + "layouts.xml", "--object",
                  "Inlet-Gas", "--template", kTemplates + "stage-profiles.xml", "--object",
                  "/T-100", "--output", output});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("Wrote the workbook description"), std::string::npos) << run.out;
  const std::string description = folder.Read("plant.xml");
  EXPECT_EQ(description.find("<OrvexToExcelWorkbook CaseName"), std::string::npos)
      << "a description file carries no case name";
  const std::size_t stream =
      description.find("<Moniker ModifyState=\"Specified\">/Inlet-Gas:Temperature</Moniker>");
  const std::size_t column = description.find("/T-100:StageTemperature[");
  EXPECT_NE(stream, std::string::npos);
  EXPECT_NE(column, std::string::npos);
  EXPECT_LT(stream, column) << "the templates' worksheets in the order given";
  EXPECT_NE(description.find("<WorkSheet Name=\"By position\">"), std::string::npos);
  EXPECT_NE(description.find("<Table Vertical=\"False\" Title=\"Conditions\""), std::string::npos);
  EXPECT_NE(description.find("<Label>Temperature [K]</Label>"), std::string::npos);
}

TEST(Describe, AFileThatCannotBeWrittenIsAnErrorAndTheOldOneStays) {
  const ScratchFolder folder;
  folder.Write("plant.xml", "old description");
  ProgramRun run;
  run.arguments = {"describe",
                   "--case",
                   kCase,
                   "--template",
                   kTemplates + "layouts.xml",
                   "--object",
                   "Inlet-Gas",
                   "--output",
                   (folder.Path() / "plant.xml").string()};
  // Permissions do not hold back root: then the file system refuses the write instead.
  if (geteuid() == 0) {
    run.refuseFileWrites = true;
  } else {
    chmod(folder.Path().c_str(), 0555);
  }
  const ProgramResult result = run.Run();
  chmod(folder.Path().c_str(), 0755);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("plant.xml"), std::string::npos) << result.err;
  EXPECT_EQ(result.err.rfind("telm-workbook: error: ", 0), 0u) << result.err;
  EXPECT_EQ(folder.Read("plant.xml"), "old description");
}

}  // namespace
