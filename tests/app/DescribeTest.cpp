// describe: the workbook description written to a file.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "ProgramRun.h"
#include "support/TemplateFiles.h"

namespace {

// Runs describe against the example case and reads back the XML it writes. The tests check the
// order of worksheets, the indented layout, the choice of objects by type or name pattern, and
// that a failed write leaves the old file alone. Each test has its own scratch folder, and order
// is checked by comparing the positions at which known fragments are found.
const std::string kCase = TELM_EXAMPLES_DIR "/gas-plant.case.json";
// Ends in a slash because the tests append bare file names to it.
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
  // Both positions are checked before they are compared: npos is the largest size_t, so a missing
  // column would pass the order check by itself.
  EXPECT_NE(stream, std::string::npos);
  EXPECT_NE(column, std::string::npos);
  EXPECT_LT(stream, column) << "the templates' worksheets in the order given";
  EXPECT_NE(description.find("<WorkSheet Name=\"By position\">"), std::string::npos);
  EXPECT_NE(description.find("<Table Vertical=\"False\" Title=\"Conditions\""), std::string::npos);
  EXPECT_NE(description.find("<Label>Temperature [K]</Label>"), std::string::npos);
}

// White space between elements only: taken out again, the text is the one-line description's.
std::string WithoutSpaceBetweenElements(const std::string& text) {
  // A run of spaces and newlines is dropped only when it lies between > and <, so ">\n  <" becomes
  // "><" while the space in "Temperature [K]" stays.
  return std::regex_replace(text, std::regex(">[ \n]+<"), "><");
}

TEST(Describe, IndentPutsOneElementOnALineAndTouchesNoText) {
  const ScratchFolder folder;
  std::vector<std::string> arguments = {"describe", "--case", kCase};
  for (const char* name : {"layouts.xml", "labels.xml", "data-groups.xml"}) {
    arguments.insert(arguments.end(), {"--template", kTemplates + name, "--object",
                                       std::string(name) == "layouts.xml" ? "Inlet-Gas" : "E-100"});
  }
  // The last element is the object paired with data-groups.xml, for which the loop put in E-100.
  // This has to come before the copy and before the output options are added, or back() would be
  // another argument.
  arguments.back() = "T-100";  // data groups are for the column
  std::vector<std::string> indented = arguments;
  arguments.insert(arguments.end(), {"--output", (folder.Path() / "line.xml").string()});
  indented.insert(indented.end(),
                  {"--output", (folder.Path() / "indented.xml").string(), "--indent"});
  ASSERT_EQ(RunProgram(arguments).exitCode, 0);
  const ProgramResult run = RunProgram(indented);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string line = folder.Read("line.xml");
  const std::string text = folder.Read("indented.xml");
  EXPECT_EQ(WithoutSpaceBetweenElements(text), WithoutSpaceBetweenElements(line));
  // The newlines on both sides show that the start tag has a line to itself, six spaces deep. The
  // Moniker below must instead keep its tags and text on one line, as a break inside would change
  // the text.
  EXPECT_NE(text.find("\n      <Column Label=\"Inlet gas\">\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n          <Moniker ModifyState=\"Specified\">/Inlet-Gas:Temperature"
                      "</Moniker>\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("\n\n"), std::string::npos);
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
    // Without write permission on the folder no entry can be created or renamed in it, though
    // plant.xml itself keeps its own mode. Status 1 therefore depends on the program needing a new
    // entry in the folder to write its output.
    chmod(folder.Path().c_str(), 0555);
  }
  const ProgramResult result = run.Run();
  // Restored before the checks, so that a failing run too leaves a folder whose entries can be
  // removed.
  chmod(folder.Path().c_str(), 0755);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("plant.xml"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("telm-workbook: error: "), std::string::npos) << result.err;
  EXPECT_EQ(folder.Read("plant.xml"), "old description");
}

}  // namespace

namespace {

// --type and --match lay a template out for many objects at once, in case order.
TEST(Describe, TypeAndMatchChooseEveryObjectOfATypeOrAName) {
  const ScratchFolder folder;
  const std::string output = (folder.Path() / "plant.xml").string();
  const ProgramResult run = RunProgram(
      {"describe", "--case", kCase, "--template", kTemplates + "layouts.xml", "--type", "Stream",
       "--template", kTemplates + "labels.xml", "--match", "E-1?0", "--output", output, "--quiet"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string description = folder.Read("plant.xml");
  // The streams of the case, in its order, then the heater.
  std::vector<std::size_t> at;
  for (const char* object : {"/Inlet-Gas:", "/Sep-Vapour:", "/Sep-Liquid:", "/E-100:"}) {
    // The leading quote and bracket tie the match to the start of an element's text, right after a
    // tag that ends in an attribute.
    at.push_back(description.find(std::string("\">") + object));
    EXPECT_NE(at.back(), std::string::npos) << object;
  }
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
  // A type that fits no object is an error of input, status 1, and not one of usage, status 2.
  const ProgramResult none =
      RunProgram({"describe", "--case", kCase, "--template", kTemplates + "layouts.xml", "--type",
                  "Pump", "--output", output});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_NE(none.err.find("the case has no type \"Pump\""), std::string::npos) << none.err;
}

}  // namespace
