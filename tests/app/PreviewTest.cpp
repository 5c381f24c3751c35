// preview: the page is claimed only once it is written, and its name follows the program's rules.
#include <gtest/gtest.h>

#include <filesystem>

#include "ProgramRun.h"
#include "support/TemplateFiles.h"

namespace {

namespace fs = std::filesystem;

const std::string kCase = TELM_EXAMPLES_DIR "/gas-plant.case.json";
const std::string kTemplate = TELM_EXAMPLES_DIR "/templates/layouts.xml";

std::vector<std::string> PreviewOf(const std::string& page) {
  return {"preview",  "--case",    kCase,      "--template", kTemplate,
          "--object", "Inlet-Gas", "--output", page,         "--quiet"};
}

TEST(Preview, WritesNothingAndSaysSoWhereTheFrontEndCannotWriteThePage) {
  struct Case {
    bool frontEnd;  // the stand-in front end, which writes no page
    int status;
    const char* said;
  };
  for (const Case& c : {Case{false, 4, "is not installed beside the plug-in"},
                        Case{true, 1, "did not write the page"}}) {
    const ScratchFolder folder;
    // A copy of the installation lets the test decide whether the front end's library is there,
    // without touching the build. It lies outside the output folder, so that folder can be checked
    // for being empty.
    const InstalledCopy copy(c.frontEnd);
    ProgramRun run;
    run.program = copy.Program();
    run.arguments = PreviewOf((folder.Path() / "page.html").string());
    const ProgramResult result = run.Run();
    EXPECT_EQ(result.exitCode, c.status) << result.err;
    EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
    EXPECT_EQ(result.out.find("Wrote the preview"), std::string::npos) << result.out;
    EXPECT_TRUE(fs::is_empty(folder.Path())) << "nothing written, no partial file left";
  }
}

TEST(Preview, APageNameGetsItsEndingAndNoInputIsReplaced) {
  const ScratchFolder folder;
  // As with workbooks, an unknown ending stays in the name: "plan.v2" becomes "plan.v2.html". The
  // notice goes to standard error and the result line to standard output, and --quiet suppresses
  // neither.
  const ProgramResult named = RunProgram(PreviewOf((folder.Path() / "plan.v2").string()));
  EXPECT_EQ(named.exitCode, 0) << named.err;
  EXPECT_NE(named.err.find("page name adjusted: "), std::string::npos) << named.err;
  EXPECT_TRUE(fs::exists(folder.Path() / "plan.v2.html"));
  EXPECT_NE(named.out.find("Wrote the preview " + (folder.Path() / "plan.v2.html").string()),
            std::string::npos)
      << named.out;

  // The input already ends in .html, so the naming rule leaves the output path unchanged and it
  // meets the input exactly.
  const std::string input = folder.Write("sheet.html", "<Workbook/>");
  ProgramResult refused = RunProgram({"preview", "--case", kCase, "--template", input, "--object",
                                      "Inlet-Gas", "--output", input});
  EXPECT_EQ(refused.exitCode, 1) << refused.err;
  EXPECT_NE(refused.err.find("one of this run's inputs"), std::string::npos) << refused.err;
  EXPECT_EQ(folder.Read("sheet.html"), "<Workbook/>");
}

}  // namespace
