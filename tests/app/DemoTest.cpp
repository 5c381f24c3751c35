// demo: the bundled example, written into a folder of the test's.
#include <gtest/gtest.h>

#include "ProgramRun.h"
#include "support/TemplateFiles.h"

namespace {

// Runs demo from an installed copy without a front end and checks what it leaves in a folder below
// the scratch folder. Unlike generate, which ends with 4 in this situation, demo must still end
// with 0, write the description and say on standard output that nothing else was written.
TEST(Demo, WritesTheDescriptionAndSaysWhyThereIsNoWorkbookWithoutAFrontEnd) {
  const InstalledCopy copy(false);
  const ScratchFolder folder;
  ProgramRun run;
  run.program = copy.Program();
  run.arguments = {"demo", (folder.Path() / "demo").string()};
  const ProgramResult result = run.Run();
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const std::string description = folder.Read("demo/gas-plant-description.xml");
  EXPECT_NE(description.find("<WorkSheet Name="), std::string::npos);
  EXPECT_NE(description.find("/T-100:"), std::string::npos);
  EXPECT_NE(description.find("/Inlet-Gas:"), std::string::npos);
  EXPECT_NE(result.out.find("gas-plant-description.xml"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("Only the description was written"), std::string::npos) << result.out;
}

}  // namespace
