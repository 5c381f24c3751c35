// generate: the plug-in run as a host runs it, with and without a front end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "ProgramRun.h"
#include "support/TemplateFiles.h"

namespace {

// Runs generate from installed copies with and without a front end, and then from the build
// itself. The fixture puts together a common command line, to which a test adds options and
// environment before starting it. With a front end in the copy, environment variables tell it
// which statuses to give and where to record what it received, and the tests compare that record
// and the program's messages with what they expect.
const std::string kCase = TELM_EXAMPLES_DIR "/gas-plant.case.json";
const std::string kTemplate = TELM_EXAMPLES_DIR "/templates/layouts.xml";

class Generate : public ::testing::Test {
 protected:
  // Only prepares the run; the caller starts it with Run() on the result and may change it first.
  // The case path must stay at index 2 of the arguments, because the front page test replaces it
  // there.
  ProgramRun Run(const InstalledCopy& copy, std::vector<std::string> extra) const {
    ProgramRun run;
    run.program = copy.Program();
    run.arguments = {"generate", "--case", kCase, "--template", kTemplate, "--object", "Inlet-Gas"};
    run.arguments.insert(run.arguments.end(), extra.begin(), extra.end());
    run.environment = {{"TELM_FAKE_FRONTEND_RECORD", (folder.Path() / "record.txt").string()}};
    return run;
  }

  std::string Book() const { return (folder.Path() / "book.xlsx").string(); }

  ScratchFolder folder;
};

TEST_F(Generate, WithoutAFrontEndSaysNoWorkbookWasWrittenAndWhy) {
  const InstalledCopy copy(false);
  const ProgramResult run = Run(copy, {"--output", Book()}).Run();
  EXPECT_EQ(run.exitCode, 4);
  EXPECT_NE(run.err.find("no workbook written"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("libTelmInterfaceWrapper.so) is not installed beside the plug-in"),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(std::filesystem::exists(Book()));
}

TEST_F(Generate, WithoutOutputAndWithoutATerminalIsCancelled) {
  const InstalledCopy copy(false);
  const ProgramResult run = Run(copy, {}).Run();
  // The copy has no front end here either, yet the status is 3 and not 4: the missing output file
  // is what gets reported.
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.err.find("cancelled"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("--output"), std::string::npos) << run.err;
}

TEST_F(Generate, TheFrontEndGetsTheWorkbookAndItsLastStatusEndsItsPhase) {
  const InstalledCopy copy(true);
  ProgramRun run = Run(copy, {"--output", Book(), "--case-name", "Plant A"});
  run.environment.push_back({"TELM_FAKE_FRONTEND_STATUSES", "Writing sheets|Saving|"});
  const ProgramResult result = run.Run();
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // The two progress lines must follow each other directly, so "Writing sheets" may not appear
  // between them. The match stops after "Saving in ", which leaves the rest of that line open.
  EXPECT_NE(result.err.find("Excel front end: writing the workbook\nExcel front end: Saving in "),
            std::string::npos)
      << result.err;
  const std::string record = folder.Read("record.txt");
  EXPECT_NE(record.find("case=Plant A\n"), std::string::npos) << record;
  // The front end is given the path without its extension: book.xlsx on the command line arrives
  // as book.
  EXPECT_NE(record.find("file=" + (folder.Path() / "book").string() + "\n"), std::string::npos)
      << record;
}

// What the front page needs and the call does not carry reaches the front end as host settings.
TEST_F(Generate, TheFrontEndIsToldTheCaseFileTheVersionAndWhetherToWriteTheFrontPage) {
  const InstalledCopy copy(true);
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{}, "yes"},
      {{"--no-front-page"}, "no"},
  };
  for (const auto& [extra, frontPage] : cases) {
    // Both rounds use the same record file, so a record left by the first could otherwise satisfy
    // the second.
    std::filesystem::remove(folder.Path() / "record.txt");
    ProgramRun run = Run(copy, {"--output", Book(), "--case-name", "Revamp study"});
    // The case named relative to the working folder, as a user names it.
    run.arguments[2] = "gas-plant.case.json";
    run.workingFolder = TELM_EXAMPLES_DIR;
    run.arguments.insert(run.arguments.end(), extra.begin(), extra.end());
    run.environment.push_back({"TELM_FAKE_FRONTEND_STATUSES", "Writing sheets|"});
    const ProgramResult result = run.Run();
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string record = folder.Read("record.txt");
    // The name given with --case-name arrives as case=, while the CaseName setting stays "Gas
    // plant". CaseFile must be the full path although the argument was relative. The newline
    // closing each entry keeps a longer value from matching.
    const std::vector<std::string> lines = {
        "case=Revamp study\n", "setting CaseName=Gas plant\n", "setting CaseFile=" + kCase + "\n",
        std::string("setting ProgramVersion=") + TELM_VERSION + "\n",
        "setting FrontPage=" + frontPage + "\n"};
    for (const std::string& line : lines) {
      EXPECT_NE(record.find(line), std::string::npos) << line << "in:\n" << record;
    }
  }
}

TEST_F(Generate, QuietShowsNoProgressAndAFailedSaveIsAnError) {
  const InstalledCopy copy(true);
  ProgramRun run = Run(copy, {"--output", Book(), "--quiet"});
  run.environment.push_back({"TELM_FAKE_FRONTEND_STATUSES", "Writing sheets|FailedSave"});
  const ProgramResult result = run.Run();
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err.rfind("telm-workbook: error: the workbook could not be saved", 0), 0u)
      << result.err;
  // The first newline being the last character means exactly one line. Empty output would pass
  // too, since npos equals size() - 1 when the size is 0, but the check of the prefix above rules
  // that out.
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "no progress lines: " << result.err;
  EXPECT_EQ(result.err.find("FailedSave"), std::string::npos) << result.err;
}

}  // namespace

namespace {

// The build's own program: the real front end lies beside its plug-in.
TEST(GenerateWithTheFrontEnd, WritesTheWorkbook) {
  const ScratchFolder folder;
  const std::string book = (folder.Path() / "book.xlsx").string();
  const ProgramResult run = RunProgram({"generate", "--case", kCase, "--template", kTemplate,
                                        "--object", "Inlet-Gas", "--output", book, "--quiet"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The message to the user names the file with its extension, unlike the path recorded by the
  // front end in the tests above.
  EXPECT_NE(run.out.find("Wrote the workbook " + book), std::string::npos) << run.out;
  EXPECT_GT(std::filesystem::file_size(book), 0u);
}

}  // namespace

namespace {

// The workbook library's own complaints never reach the terminal; the cause is told in our words.
TEST(GenerateWithTheFrontEnd, AFailedSaveSaysWhyInItsOwnWordsAndKeepsTheOldWorkbook) {
  const ScratchFolder folder;
  folder.Write("book.xlsx", "old workbook");
  ProgramRun run;
  run.arguments = {"generate",   "--case",   kCase,
                   "--template", kTemplate,  "--object",
                   "Inlet-Gas",  "--output", (folder.Path() / "book.xlsx").string()};
  // "File too large" below is the system's text for EFBIG, the error of a write beyond the file
  // size limit. The run is not quiet, so progress may come before the error and the message is
  // searched for anywhere in the output.
  run.refuseFileWrites = true;
  const ProgramResult result = run.Run();
  EXPECT_EQ(result.exitCode, 1) << result.err;
  EXPECT_EQ(result.err.find("[ERROR]"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("telm-workbook: error: the workbook could not be saved: writing " +
                            (folder.Path() / "book.xlsx").string() + " failed: File too large"),
            std::string::npos)
      << result.err;
  EXPECT_EQ(folder.Read("book.xlsx"), "old workbook");
}

// A case of `objects` objects N0, N1, ... of one type with one variable.
std::string ManyObjectsCase(int objects) {
  std::string json = R"({"name": "Many", "variables": [{"name": "Temperature"}],
    "types": [{"name": "Node", "variables": ["Temperature"]}], "objects": [)";
  for (int i = 0; i < objects; ++i) {
    json += (i == 0 ? "" : ",") + std::string(R"({"name": "N)") + std::to_string(i) +
            R"(", "type": "Node"})";
  }
  return json + "]}";
}

struct TooManySheets {
  const char* name;
  int objects;
  const char* sheets;  // the template's worksheets, for each object
  const char* counted;
};

// The sheets are counted from the templates and the objects before anything is
// assembled: the run is refused in the front end's words, with no description made.
TEST_F(Generate, MoreWorksheetsThanAWorkbookHoldsAreRefusedBeforeTheyAreAssembled) {
  const std::vector<TooManySheets> cases = {
      {"one sheet for each object", 65'001,
       R"(<WorkSheet Name="Node"><TABLE><DATA>Temperature</DATA></TABLE></WorkSheet>)", "65001"},
      {"two sheets, one inside the other", 32'501,
       R"(<WorkSheet Name="A"><WorkSheet Name="B"/></WorkSheet>)", "65002"},
  };
  for (const TooManySheets& tooMany : cases) {
    const std::string casePath = folder.Write("many.case.json", ManyObjectsCase(tooMany.objects));
    const std::string templatePath =
        folder.Write("many.xml", std::string("<Workbook>") + tooMany.sheets + "</Workbook>");
    const ProgramResult run = RunProgram({"generate", "--case", casePath, "--template",
                                          templatePath, "--match", "N*", "--output", Book()});
    EXPECT_EQ(run.exitCode, 1) << tooMany.name << "\n" << run.err;
    EXPECT_NE(run.err.find(std::string("the description has ") + tooMany.counted +
                           " worksheets, and a workbook can be written with at most 65000; "
                           "write the objects into several workbooks; no workbook was written"),
              std::string::npos)
        << tooMany.name << "\n"
        << run.err;
    EXPECT_EQ(run.err.find("Assembling"), std::string::npos) << tooMany.name << "\n" << run.err;
    EXPECT_FALSE(std::filesystem::exists(Book())) << tooMany.name;
  }
}

// `count` times `part`, then `rest`.
std::string Repeated(const std::string& part, int count, const std::string& rest) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += part;
  }
  return text + rest;
}

// The partial file and the rewrite of its package beside it add to the workbook's name:
// every name the file system takes is written, with nothing left beside it.
TEST_F(Generate, AWorkbookOfANameAsLongAsTheFileSystemTakesIsWritten) {
  const std::vector<std::string> names = {
      Repeated("w", 245, ".xlsx"),        // 250 bytes
      Repeated("w", 250, ".xlsx"),        // 255 bytes, the most a name may have
      Repeated("\u00e9", 122, "w.xlsx"),  // 250 bytes in two-byte characters
  };
  for (const std::string& name : names) {
    const std::filesystem::path book = folder.Path() / name;
    const ProgramResult run = RunProgram({"generate", "--case", kCase, "--template", kTemplate,
                                          "--object", "Inlet-Gas", "--output", book.string()});
    EXPECT_EQ(run.exitCode, 0) << name.size() << " bytes\n" << run.err;
    EXPECT_EQ(folder.Read(name).substr(0, 2), "PK") << name.size() << " bytes";
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{name}) << name.size() << " bytes";
    std::filesystem::remove(book);
  }
}

// A name longer than the folder takes is refused before the case is read, with the
// longest that works, rather than failing once everything is written.
TEST_F(Generate, AWorkbookNameLongerThanTheFileSystemTakesIsRefusedBeforeTheRun) {
  const std::string name = Repeated("w", 251, ".xlsx");  // 256 bytes
  const ProgramResult run =
      RunProgram({"generate", "--case", kCase, "--template", kTemplate, "--object", "Inlet-Gas",
                  "--output", (folder.Path() / name).string()});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_NE(run.err.find(name + " is 256 bytes long, and its folder takes names of at most 255 "
                                "bytes: choose a shorter name"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find("Reading the case"), std::string::npos) << run.err;
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

}  // namespace
