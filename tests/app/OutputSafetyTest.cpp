// Outputs are written safely: links followed, read-only files and inputs never
// replaced, workbook names given the ending that is written, stopped runs
// cleaned up, and the limits of a run kept.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "ExampleRun.h"
#include "ProgramRun.h"
#include "support/TemplateFiles.h"

namespace {

namespace fs = std::filesystem;

const std::string kCase = TELM_EXAMPLES_DIR "/gas-plant.case.json";
const std::string kTemplate = TELM_EXAMPLES_DIR "/templates/layouts.xml";

// The partial files in a folder.
std::vector<std::string> Partials(const fs::path& folder) {
  std::vector<std::string> found;
  // The iterator also lists names that start with a dot, as the partial files' names do.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    // The mark stands inside the name, as in ".book.xlsx.telm-partial-123", so it is searched for
    // instead of compared with the start or the end.
    if (entry.path().filename().string().find(".telm-partial-") != std::string::npos) {
      found.push_back(entry.path().filename().string());
    }
  }
  return found;
}

// Runs describe and then generate on a link into another folder. Writing a new file over the
// link's own name would turn the link into a plain file and leave the old content in "real".
TEST(OutputSafety, ASymbolicLinkStaysALinkAndTheFileItPointsToIsReplaced) {
  const ScratchFolder folder;
  for (const auto& [name, arguments] :
       {std::pair{std::string("description.xml"),
                  ExampleDescribe((folder.Path() / "link.xml").string())},
        std::pair{std::string("book.xlsx"),
                  ExampleGenerate((folder.Path() / "link.xlsx").string())}}) {
    SCOPED_TRACE(name);
    // On the second pass the folder is there already, which create_directory does not treat as an
    // error.
    fs::create_directory(folder.Path() / "real");
    folder.Write("real/" + name, "old");
    // Must give the same link name as the arguments above: description.xml goes with link.xml,
    // book.xlsx with link.xlsx.
    const fs::path link = folder.Path() / (name.ends_with(".xml") ? "link.xml" : "link.xlsx");
    fs::create_symlink(folder.Path() / "real" / name, link);
    const ProgramResult run = RunProgram(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_NE(folder.Read("real/" + name), "old");
    // A partial file could be left beside the real file or beside the link, so both folders are
    // searched.
    EXPECT_TRUE(Partials(folder.Path() / "real").empty());
    EXPECT_TRUE(Partials(folder.Path()).empty());
  }
}

TEST(OutputSafety, AReadOnlyFileIsRefusedByEveryCommandAndLeftAsItWas) {
  const ScratchFolder folder;
  for (const bool workbook : {false, true}) {
    // The two passes use different names, so the second does not have to write over the file the
    // first made read-only.
    const fs::path file = folder.Path() / (workbook ? "book.xlsx" : "description.xml");
    folder.Write(file.filename().string(), "kept");
    chmod(file.c_str(), 0444);
    const ProgramResult run =
        RunProgram(workbook ? ExampleGenerate(file.string()) : ExampleDescribe(file.string()));
    EXPECT_EQ(run.exitCode, 1) << run.err;
    // The whole sentence is compared, path included, because it also tells the user what to do
    // next.
    EXPECT_NE(run.err.find("telm-workbook: error: cannot replace " + file.string() +
                           ": it is read-only; make it writable or choose another name"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("[ERROR]"), std::string::npos) << run.err;
    EXPECT_EQ(folder.Read(file.filename().string()), "kept");
  }
}

TEST(OutputSafety, AnOutputThatIsAnInputIsRefusedBeforeAnythingIsRead) {
  const ScratchFolder folder;
  // Write is used here for the path it returns. The content does not matter: the copy below
  // replaces it, and needs overwrite_existing because the file is there by then.
  const std::string caseFile = folder.Write("plant.case.json", ScratchFolder().Read("x"));
  fs::copy_file(kCase, caseFile, fs::copy_options::overwrite_existing);
  const std::string original = folder.Read("plant.case.json");
  fs::create_symlink(caseFile, folder.Path() / "alias.json");
  const std::string templateFile = folder.Write("t.xlsx", ScratchFolder().Read("x"));
  fs::copy_file(kTemplate, templateFile, fs::copy_options::overwrite_existing);
  // Four ways to name an input as the output: the same path, a link to it, a path with "." in it,
  // and a name that becomes the input's only once its ending is added. Comparing the arguments as
  // text would find the first alone.
  const struct Case {
    std::vector<std::string> arguments;
    std::string kept;
  } cases[] = {
      {{"describe", "--case", caseFile, "--template", kTemplate, "--object", "Inlet-Gas",
        "--output", caseFile},
       "plant.case.json"},
      {{"describe", "--case", caseFile, "--template", kTemplate, "--object", "Inlet-Gas",
        "--output", (folder.Path() / "alias.json").string()},
       "plant.case.json"},
      {{"describe", "--case", (folder.Path() / "." / "plant.case.json").string(), "--template",
        kTemplate, "--object", "Inlet-Gas", "--output", caseFile},
       "plant.case.json"},
      {{"generate", "--case", kCase, "--template", templateFile, "--object", "Inlet-Gas",
        "--output", (folder.Path() / "t").string()},
       "t.xlsx"},
  };
  // In the last case "t" is written as "t.xlsx", which is the template, so the comparison has to
  // use the finished name. The template's content is XML whatever its ending says.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    const std::string before = folder.Read(c.kept);
    const ProgramResult run = RunProgram(c.arguments);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("writing it would replace what the run reads"), std::string::npos)
        << run.err;
    // The progress line for reading the case must be absent, which shows that the refusal came
    // before that step.
    EXPECT_EQ(run.err.find("Reading the case"), std::string::npos) << "nothing read first";
    EXPECT_EQ(folder.Read(c.kept), before);
  }
  // Three of the cases aim at this file in turn; this compares it with its content before the
  // first of them.
  EXPECT_EQ(folder.Read("plant.case.json"), original);
}

TEST(OutputSafety, AWorkbookNameGetsTheEndingThatIsWritten) {
  const ScratchFolder folder;
  struct Case {
    // Names that are refused leave "written" empty; an empty "said" means that nothing is asked of
    // standard error.
    std::string given;
    std::string written;  // empty: refused
    std::string said;
  };
  for (const Case& c : {Case{"plant.v2", "plant.v2.xlsx", ""}, Case{"plain", "plain.xlsx", ""},
                        Case{"upper.XLSX", "upper.xlsx", "written in small letters"},
                        Case{"macros.xlsm", "macros.xlsx", "no VBA project is set"},
                        Case{"old.xls", "", "names a xls file: this program writes .xlsx or .xlsm"},
                        Case{"table.CSV", "", "this program writes .xlsx or .xlsm"},
                        Case{"data.json", "", "this program writes .xlsx or .xlsm"}}) {
    SCOPED_TRACE(c.given);
    // A trap for "plant.v2": if ".v2" were taken for an ending and replaced, the result would be
    // plant.xlsx and this text would be lost. The right name is plant.v2.xlsx.
    folder.Write("plant.xlsx", "untouched");
    const ProgramResult run = RunProgram(ExampleGenerate((folder.Path() / c.given).string()));
    if (c.written.empty()) {
      // A refused name counts as wrong usage and gives status 2, where a run that fails later
      // gives 1.
      EXPECT_EQ(run.exitCode, 2) << run.err;
    } else {
      EXPECT_EQ(run.exitCode, 0) << run.err;
      EXPECT_TRUE(fs::exists(folder.Path() / c.written));
      // The name reported must be the one written, not the one given: "macros.xlsm" has to appear
      // as macros.xlsx.
      EXPECT_NE(run.out.find(c.written), std::string::npos) << run.out;
    }
    if (!c.said.empty()) {
      EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    }
    EXPECT_EQ(folder.Read("plant.xlsx"), "untouched");
  }
}

TEST(OutputSafety, PartialFilesOfStoppedRunsAreRemovedOnceTheyAreAnHourOldAndSaidSo) {
  const ScratchFolder folder;
  // A process id that is not alive: a child that has ended and been reaped.
  const pid_t gone = fork();
  // The child leaves by _exit, so it neither runs the remaining tests nor flushes output buffers
  // copied from the parent.
  if (gone == 0) {
    _exit(0);
  }
  // Until it is reaped the ended child still holds its process id and would look alive to a check
  // by id.
  waitpid(gone, nullptr, 0);
  // Named as this PID namespace names them: the process ids mean something here.
  struct stat space {};
  // Gives "-ns" and the namespace's inode number, or nothing where /proc cannot be read, so that
  // the names then end with the process id.
  const std::string ns =
      stat("/proc/self/ns/pid", &space) == 0 ? "-ns" + std::to_string(space.st_ino) : "";
  // The three files differ so that one rule at a time decides: "old" is aged and its process gone,
  // "recent" has only the process gone, "alive" is only aged.
  const std::string old = ".book.xlsx.telm-partial-" + std::to_string(gone) + ns;
  const std::string recent = ".other.xlsx.telm-partial-" + std::to_string(gone) + ns;
  const std::string alive = ".mine.xlsx.telm-partial-" + std::to_string(getpid()) + ns;
  for (const std::string& name : {old, recent, alive}) {
    folder.Write(name, "partial");
  }
  // Taken from the file clock, because last_write_time accepts no time point of another clock.
  const auto twoHoursAgo = fs::file_time_type::clock::now() - std::chrono::hours(2);
  fs::last_write_time(folder.Path() / old, twoHoursAgo);
  fs::last_write_time(folder.Path() / alive, twoHoursAgo);
  // The run writes description.xml, while the partial files belong to other names: the clean-up
  // covers the output's folder, not just its own file.
  const ProgramResult run =
      RunProgram(ExampleDescribe((folder.Path() / "description.xml").string()));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(fs::exists(folder.Path() / old));
  EXPECT_TRUE(fs::exists(folder.Path() / recent)) << "less than an hour old";
  EXPECT_TRUE(fs::exists(folder.Path() / alive)) << "its process is alive";
  EXPECT_NE(run.err.find("warning: partial file removed: " + (folder.Path() / old).string()),
            std::string::npos)
      << run.err;
}

// A template that takes the front end a while: many worksheets of the stream's variables.
std::string LargeTemplate(const ScratchFolder& folder) {
  // 3000 sheets with four DATA elements each, 12000 in all, so that a test has time to act while
  // the workbook is being written.
  std::string text = "<Book>";
  for (int i = 0; i < 3000; ++i) {
    text += "<WorkSheet Name=\"S" + std::to_string(i) +
            "\"><TABLE><DATA>Temperature</DATA><DATA>Pressure</DATA><DATA>MolarFlow</DATA>"
            "<DATA>VapourFraction</DATA></TABLE></WorkSheet>";
  }
  return folder.Write("large.xml", text + "</Book>");
}

TEST(OutputSafety, AStoppedRunSaysCancelledLeavesNoPartialFileAndKeepsTheOldWorkbook) {
  const ScratchFolder folder;
  const std::string large = LargeTemplate(folder);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    // Written afresh for each signal, so that a pass does not depend on what the one before left.
    folder.Write("book.xlsx", "old workbook");
    ProgramRun run;
    run.arguments = {"generate",   "--case",   kCase,
                     "--template", large,      "--object",
                     "Inlet-Gas",  "--output", (folder.Path() / "book.xlsx").string()};
    // Set on the thread that runs whileRunning. Run() joins that thread before it returns, so the
    // value is settled when it is read below.
    bool stoppedWhileWriting = false;
    run.whileRunning = [&](pid_t program) {
      // Stopped once the workbook is under way, which its partial file shows.
      stoppedWhileWriting = SignalOnceReady(
          program, [&] { return !Partials(folder.Path()).empty(); }, signal);
    };
    const ProgramResult result = run.Run();
    // If the program ended before a partial file was seen, no signal was sent and the checks below
    // would prove nothing.
    ASSERT_TRUE(stoppedWhileWriting) << result.err;
    // 130 for SIGINT, 143 for SIGTERM, 129 for SIGHUP. The program must catch the signal and exit
    // by itself: a death by signal would set signalled and give no status.
    EXPECT_EQ(result.exitCode, 128 + signal) << result.err;
    EXPECT_NE(result.err.find("telm-workbook: cancelled"), std::string::npos) << result.err;
    EXPECT_TRUE(Partials(folder.Path()).empty());
    EXPECT_EQ(folder.Read("book.xlsx"), "old workbook");
  }
}

TEST(OutputSafety, TheRunsLimitsStopItBeforeItWritesAnything) {
  const ScratchFolder folder;
  const std::string description = (folder.Path() / "description.xml").string();
  std::vector<std::string> tooManyCells = ExampleDescribe(description);
  // Appended to a command that is otherwise complete, so the limit is the only thing that can stop
  // it.
  tooManyCells.insert(tooManyCells.end(), {"--max-cells", "5"});
  ProgramResult run = RunProgram(tooManyCells);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("would hold more than 5 cells, the most the host allows"),
            std::string::npos)
      << run.err;
  // The missing file matters as much as the status: the limit has to act before the output appears
  // under its name. The third run uses this path again.
  EXPECT_FALSE(fs::exists(description));

  std::vector<std::string> generate = ExampleGenerate((folder.Path() / "book.xlsx").string());
  generate.insert(generate.end(), {"--max-cells", "5"});
  run = RunProgram(generate);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("would hold more than 5 cells"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(folder.Path() / "book.xlsx"));

  std::vector<std::string> largeTemplate = ExampleDescribe(description);
  // This limit is on the template file's size, not on cells, and the message gives it back as "1
  // KB".
  largeTemplate.insert(largeTemplate.end(), {"--max-template-size", "1KB"});
  run = RunProgram(largeTemplate);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("more than the 1 KB that --max-template-size allows"), std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists(description));
}

// The description goes to the front end a page at a time: the limit is met
// while the front end is writing the first sheets already.
TEST(OutputSafety, ACellLimitMetMidWayWritesNoWorkbookAndKeepsTheOldOne) {
  const ScratchFolder folder;
  // Even at one cell a sheet, 3000 sheets pass the limit of 2000, so the run cannot finish within
  // it.
  const std::string large = LargeTemplate(folder);
  folder.Write("book.xlsx", "old workbook");
  const ProgramResult run =
      RunProgram({"generate", "--case", kCase, "--template", large, "--object", "Inlet-Gas",
                  "--output", (folder.Path() / "book.xlsx").string(), "--max-cells", "2000"});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  // This line shows that the front end had started. Without it the test would also pass if the
  // limit were met before any writing, as in the test above.
  EXPECT_NE(run.err.find("Excel front end: writing the workbook"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("would hold more than 2000 cells, the most the host allows"),
            std::string::npos)
      << run.err;
  // Success must not be claimed for a workbook that was given up part of the way through.
  EXPECT_EQ(run.out.find("Wrote the workbook"), std::string::npos) << run.out;
  EXPECT_EQ(folder.Read("book.xlsx"), "old workbook");
  EXPECT_TRUE(Partials(folder.Path()).empty());
}

}  // namespace
