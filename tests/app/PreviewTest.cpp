// preview: the page is claimed only once it is written, and its name follows the program's rules;
// a page that cannot be written, or a run that is stopped, leaves the old page and nothing else.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>

#include "ProgramRun.h"
#include "support/TemplateFiles.h"

namespace {

namespace fs = std::filesystem;

const std::string kCase = TELM_EXAMPLES_DIR "/gas-plant.case.json";
const std::string kTemplate = TELM_EXAMPLES_DIR "/templates/layouts.xml";

std::vector<std::string> PreviewOf(const std::string& page,
                                   const std::string& templateFile = kTemplate) {
  return {"preview",  "--case",    kCase,      "--template", templateFile,
          "--object", "Inlet-Gas", "--output", page,         "--quiet"};
}

// A template of many worksheets: a page of some megabytes, which takes the front end a while.
std::string LargeTemplate(const ScratchFolder& folder) {
  std::string text = "<Book>";
  for (int i = 0; i < 3000; ++i) {
    text += "<WorkSheet Name=\"S" + std::to_string(i) +
            "\"><TABLE><DATA>Temperature</DATA><DATA>Pressure</DATA><DATA>MolarFlow</DATA>"
            "<DATA>VapourFraction</DATA></TABLE></WorkSheet>";
  }
  return folder.Write("large.xml", text + "</Book>");
}

// The names in `folder`, hidden ones (partial files) too, in order.
std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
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

// Every write to a file refused: for a small page when it is put together at the end, for a
// large one as soon as its sheets' parts fill what is held back for the temporary file.
TEST(Preview, APageThatCannotBeWrittenIsAnErrorTheOldOneStaysAndNothingElseIsLeft) {
  const ScratchFolder folder;
  const std::string large = LargeTemplate(folder);
  const std::string page = (folder.Path() / "page.html").string();
  for (const std::string& templateFile : {kTemplate, large}) {
    for (const bool withWorkbook : {false, true}) {
      SCOPED_TRACE(templateFile + (withWorkbook ? " with the workbook" : " alone"));
      folder.Write("page.html", "old page");
      ProgramRun run;
      run.arguments = PreviewOf(page, templateFile);
      if (withWorkbook) {
        run.arguments.insert(run.arguments.end(),
                             {"--workbook", (folder.Path() / "book.xlsx").string()});
      }
      run.refuseFileWrites = true;
      const ProgramResult result = run.Run();
      EXPECT_EQ(result.exitCode, 1) << result.err;
      EXPECT_NE(result.err.find("telm-workbook: error: writing the preview " + page +
                                " failed: File too large; an earlier file of that name is "
                                "left as it was"),
                std::string::npos)
          << result.err;
      EXPECT_EQ(result.out.find("Wrote the"), std::string::npos) << result.out;
      EXPECT_EQ(folder.Read("page.html"), "old page");
      EXPECT_EQ(NamesIn(folder.Path()), (std::vector<std::string>{"large.xml", "page.html"}));
    }
  }
}

TEST(Preview, AStoppedPreviewKeepsTheOldPageAndLeavesNothingElse) {
  const ScratchFolder folder;
  const std::string large = LargeTemplate(folder);
  folder.Write("page.html", "old page");
  ProgramRun run;
  run.arguments = PreviewOf((folder.Path() / "page.html").string(), large);
  bool stoppedWhileWriting = false;
  run.whileRunning = [&](pid_t program) {
    // Stopped once the page is under way, which its partial file shows: its sheets' parts
    // are then being written to the temporary file beside it.
    stoppedWhileWriting = SignalOnceReady(
        program, [&] { return NamesIn(folder.Path()).size() > 2; }, SIGINT);
  };
  const ProgramResult result = run.Run();
  ASSERT_TRUE(stoppedWhileWriting) << result.err;
  EXPECT_EQ(result.exitCode, 128 + SIGINT) << result.err;
  EXPECT_NE(result.err.find("telm-workbook: cancelled"), std::string::npos) << result.err;
  EXPECT_EQ(folder.Read("page.html"), "old page");
  EXPECT_EQ(NamesIn(folder.Path()), (std::vector<std::string>{"large.xml", "page.html"}));
}

}  // namespace
