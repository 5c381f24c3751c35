// apply and the files it writes: the case replaced is the case read, the kept
// original is the case as it was (permissions, group, owner), a stop or a dry
// run says what became of the files, and stopped runs are cleaned up.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "ProgramRun.h"
#include "TestWorkbook.h"
#include "support/TemplateFiles.h"
#include "xlsx/bindings/BindingsForm.h"

namespace {

namespace fs = std::filesystem;
using namespace TelmXlsx;

// Enough streams that the list of their changes passes a page: a run is held
// there (ProgramRun::onceOutputIsHeld) after it read the case and before it writes.
constexpr int kStreams = 400;

// The text is the same on every call, so the tests call this again to compare a file with the
// original case. Each stream stands on its own line, with the comma written before every object
// but the first.
std::string CaseText() {
  std::string text = R"({
  "name": "Test plant",
  "unitSets": ["SI"],
  "variables": [{"name": "Note", "type": "Text", "state": "specified"}],
  "types": [{"name": "Stream", "variables": ["Note"]}],
  "objects": [)";
  for (int i = 1; i <= kStreams; ++i) {
    text += std::string(i == 1 ? "" : ",") + "\n    {\"name\": \"S" + std::to_string(i) +
            "\", \"type\": \"Stream\", \"values\": {\"Note\": \"feed\"}}";
  }
  return text + "\n  ]\n}\n";
}

class ApplyFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    casePath = folder.Write("plant.case.json", CaseText());
    workbookPath = Workbook();
  }

  // A workbook made from the case with every stream's note edited.
  std::string Workbook() const {
    // The bindings record "feed" as the old value, which is what CaseText gives each stream. If
    // the two differed, the edits would no longer be plain changes to the values the case holds.
    BindingsWriter bindings("Test plant", "SI");
    const std::uint32_t sheet = bindings.AddSheet("Streams");
    const std::uint32_t details =
        bindings.DetailsNumber({ValueKind::kText, BoundState::kSpecified, "", "", Access::kInput});
    std::string cells;
    // Row 1 is left free, so stream i is in row i + 1: S1 in B2, S400 in B401. The reference in
    // the bindings and the one in the cell come from the same string and must agree.
    for (int i = 1; i <= kStreams; ++i) {
      const std::string reference = "B" + std::to_string(i + 1);
      bindings.AddCell(sheet, reference, details, "/S" + std::to_string(i) + ":Note", "feed", "");
      cells += "<row r=\"" + std::to_string(i + 1) + "\">" +
               InlineCell(reference, "warm feed " + std::to_string(i)) + "</row>";
    }
    const std::string path = (folder.Path() / "book.xlsx").string();
    TestWorkbook()
        .Sheet({"Streams", cells, "", ""})
        .Sheet(BindingsSheet(bindings.CellTexts()))
        .Write(path);
    return path;
  }

  // Only prepares the run, so that a test can set onceOutputIsHeld before it calls Run(). The
  // arguments name no destination: extra has to bring --in-place or --output.
  ProgramRun Apply(std::vector<std::string> extra) const {
    ProgramRun run;
    run.arguments = {"apply", "--case", casePath, "--workbook", workbookPath, "--quiet"};
    run.arguments.insert(run.arguments.end(), extra.begin(), extra.end());
    return run;
  }

  // The names of the partial files directly in the folder. The mark is searched for anywhere in
  // the name, since the name of the file being written comes before it.
  std::vector<std::string> Partials() const {
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path())) {
      if (entry.path().filename().string().find(".telm-partial-") != std::string::npos) {
        found.push_back(entry.path().filename().string());
      }
    }
    return found;
  }

  ScratchFolder folder;
  std::string casePath;
  std::string workbookPath;
};

// Truncates and rewrites the file that is there, so its inode stays the same. The stream is a
// temporary, closed at the end of the statement, so the whole text is in the file on return.
void WriteInPlace(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

TEST_F(ApplyFiles, ACaseChangedWhileApplyRunsIsRefusedAndNothingIsWritten) {
  // One more space at the end leaves every value of the JSON as it was, so the run has to be
  // refused for a change of the file itself, not of what it holds.
  const std::string edited = CaseText() + " ";
  struct Case {
    const char* name;
    std::function<void(const std::string&)> save;
  };
  // The two ways differ in what a check can see: writing in place keeps the inode and changes the
  // content, while a rename puts another file under the same path.
  for (const Case& test : std::initializer_list<Case>{
           {"saved in place", [&](const std::string& path) { WriteInPlace(path, edited); }},
           {"saved by a rename",
            [&](const std::string& path) {
              WriteInPlace(path + ".new", edited);
              std::rename((path + ".new").c_str(), path.c_str());
            }},
       }) {
    SCOPED_TRACE(test.name);
    // The round before leaves the edited text in the case, so both files are put back before each
    // run.
    WriteInPlace(casePath, CaseText());
    folder.Write("plant.case.json.bak", "an earlier backup");
    ProgramRun run = Apply({"--in-place"});
    // The save happens while the program waits for its output to be taken, thus between its
    // reading of the case and its writing.
    run.onceOutputIsHeld = [&](pid_t) { test.save(casePath); };
    const ProgramResult result = run.Run();
    EXPECT_EQ(result.exitCode, 6) << result.err;
    EXPECT_NE(result.err.find("telm-workbook: error: the case file " + casePath +
                              " changed while apply ran; nothing was written: run apply again"),
              std::string::npos)
        << result.err;
    // Compared inside EXPECT_TRUE, so that a failure prints the short message and not two texts of
    // 400 objects.
    EXPECT_TRUE(folder.Read("plant.case.json") == edited) << "the edit saved meanwhile is kept";
    EXPECT_EQ(folder.Read("plant.case.json.bak"), "an earlier backup");
    EXPECT_EQ(result.out.find("Wrote"), std::string::npos) << result.out;
    EXPECT_TRUE(Partials().empty());
  }
}

TEST_F(ApplyFiles, CtrlCBeforeTheCaseIsReplacedLeavesEveryFileAsItWasAndSaysSo) {
  for (const bool earlierBackup : {false, true}) {
    SCOPED_TRACE(earlierBackup ? "with an earlier .bak" : "without a .bak");
    const std::string backup = casePath + ".bak";
    // Does nothing when there is no .bak, as in the first round; fs::remove reports a missing file
    // by its result, not by throwing.
    fs::remove(backup);
    if (earlierBackup) {
      folder.Write("plant.case.json.bak", "an earlier backup");
    }
    ProgramRun run = Apply({"--in-place"});
    // The list of 400 changes holds the program before it writes, so the signal arrives while the
    // case is still the original.
    run.onceOutputIsHeld = [](pid_t program) { kill(program, SIGINT); };
    const ProgramResult result = run.Run();
    // 130 is 128 + 2, the usual exit code for a stop by SIGINT. The message checked next shows
    // that the program handles the signal and does not just die of it.
    EXPECT_EQ(result.exitCode, 130) << result.err;
    EXPECT_NE(result.err.find(
                  "telm-workbook: cancelled: the case file was not changed; nothing was written"),
              std::string::npos)
        << result.err;
    EXPECT_TRUE(folder.Read("plant.case.json") == CaseText()) << "the case is as it was";
    EXPECT_EQ(fs::exists(backup), earlierBackup) << "no new .bak";
    if (earlierBackup) {
      EXPECT_EQ(folder.Read("plant.case.json.bak"), "an earlier backup");
    }
    EXPECT_TRUE(Partials().empty());
  }
}

TEST_F(ApplyFiles, TheKeptOriginalAndTheNewCaseHaveTheCasesPermissionsGroupAndOwner) {
  // Under the common umask 022 a new file does not come out as 0640 by itself, so finding this
  // mode afterwards shows that it was carried over.
  ASSERT_EQ(chmod(casePath.c_str(), 0640), 0);
  const bool asRoot = geteuid() == 0;
  // Only root may give a file to another user. For anyone else the owner and group compared below
  // are simply those the scratch file was created with.
  if (asRoot) {
    ASSERT_EQ(chown(casePath.c_str(), 65534, 65534), 0);  // nobody's, as root may make it
  }
  // Taken after chmod and chown, so it holds the state that both files must have after the run.
  struct stat before {};
  ASSERT_EQ(stat(casePath.c_str(), &before), 0);
  const ProgramResult result = Apply({"--in-place"}).Run();
  ASSERT_EQ(result.exitCode, 0) << result.err;
  for (const std::string& path : {casePath + ".bak", casePath}) {
    SCOPED_TRACE(path);
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    // The mask drops the file type bits of st_mode and keeps the permissions with the set-id and
    // sticky bits, so any of those appearing would fail too.
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_uid, before.st_uid);
  }
  EXPECT_TRUE(folder.Read("plant.case.json.bak") == CaseText()) << "the .bak is the original";
}

TEST_F(ApplyFiles, ADryRunThatWouldFailAtWritingSaysSoAsTheRealRunDoes) {
  const fs::path missing = folder.Path() / "no-such-folder" / "new.json";
  const fs::path readOnly = folder.Path() / "read-only.json";
  folder.Write("read-only.json", "kept");
  // A rename over a file asks for write permission on the folder, not on the file, so a 0444 file
  // is not protected by the rename step alone.
  chmod(readOnly.c_str(), 0444);
  for (const fs::path& output : {missing, readOnly, folder.Path()}) {
    SCOPED_TRACE(output);
    // The real run goes first and is expected to fail without changing anything, so the dry run
    // meets the same files and must give the same answer.
    const ProgramResult real = Apply({"--output", output.string()}).Run();
    const ProgramResult dry = Apply({"--output", output.string(), "--dry-run"}).Run();
    EXPECT_EQ(real.exitCode, 1) << real.err;
    EXPECT_EQ(dry.exitCode, real.exitCode) << dry.err;
    // Without this, two runs that both said nothing would pass the comparison below.
    EXPECT_NE(real.err, "");
    EXPECT_EQ(dry.err, real.err);
    EXPECT_EQ(dry.out.find("Dry run: nothing was written"), std::string::npos) << dry.out;
  }
  EXPECT_EQ(folder.Read("read-only.json"), "kept");
}

TEST_F(ApplyFiles, PartialFilesOfAKilledApplyAreCleanedUpByTheNextOne) {
  // What a killed apply --in-place leaves: the partial files of the case and of its .bak, named
  // as the program names them (a killed run cannot be caught writing them: it is quick).
  const pid_t gone = fork();
  // The child ends at once, which gives a process number that was really handed out but whose
  // process is gone. _exit skips the exit handlers and buffered output the child copied from the
  // test.
  if (gone == 0) {
    _exit(0);
  }
  // Until it is waited for, the child stays a zombie and its number still counts as in use.
  waitpid(gone, nullptr, 0);
  struct stat space {};
  // stat follows the link to the PID namespace, whose inode number identifies it. A process number
  // means something only within its namespace, so the name carries both.
  ASSERT_EQ(stat("/proc/self/ns/pid", &space), 0);
  // For process 4242 in namespace 4026531836 this is ".telm-partial-4242-ns4026531836".
  const std::string suffix =
      ".telm-partial-" + std::to_string(gone) + "-ns" + std::to_string(space.st_ino);
  const std::vector<std::string> left{".plant.case.json" + suffix, ".plant.case.json.bak" + suffix};
  for (const std::string& name : left) {
    folder.Write(name, "partial");
    // Set after the write, which would stamp the file with the present time; two hours back makes
    // it look left over and not in progress.
    fs::last_write_time(folder.Path() / name,
                        fs::file_time_type::clock::now() - std::chrono::hours(2));
  }
  const ProgramResult result = Apply({"--in-place"}).Run();
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // Covers the two files left above as well as those this run may have made itself.
  EXPECT_TRUE(Partials().empty());
  for (const std::string& name : left) {
    EXPECT_NE(result.err.find("warning: partial file removed: " + (folder.Path() / name).string() +
                              " was left by an earlier run"),
              std::string::npos)
        << result.err;
  }
}

TEST_F(ApplyFiles, AnEarlierBakThatIsALinkIsReplacedNotWrittenThrough) {
  const std::string elsewhere = folder.Write("elsewhere.txt", "another file");
  fs::create_symlink(elsewhere, casePath + ".bak");
  const ProgramResult result = Apply({"--in-place"}).Run();
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(folder.Read("elsewhere.txt"), "another file");
  // is_symlink looks at the link itself. Reading the .bak alone would not do, as a read follows
  // the link and would find the original even if it had been written into the other file.
  EXPECT_FALSE(fs::is_symlink(casePath + ".bak"));
  EXPECT_TRUE(folder.Read("plant.case.json.bak") == CaseText()) << "the .bak is the original";
}

TEST(ApplyStop, CtrlCOnceTheCaseIsReplacedSaysWhereTheOriginalIs) {
  // A case deep enough in folders that what apply prints once the case is replaced (its path,
  // twice) passes a page, while what it prints before does not: the run is held just after
  // the replacement.
  const ScratchFolder folder;
  fs::path deep = folder.Path();
  // Each name stays below the usual limit of 255 bytes. Nine of them with their slashes make 9 *
  // 241 = 2169 bytes, so the path printed twice is over 4338 and passes a page of 4096, while one
  // path still fits PATH_MAX.
  for (int i = 0; i < 9; ++i) {
    deep /= std::string(240, static_cast<char>('a' + i));
  }
  fs::create_directories(deep);
  const std::string casePath = (deep / "plant.case.json").string();
  WriteInPlace(casePath, R"({"name": "Test plant", "unitSets": ["SI"],
  "variables": [{"name": "Note", "type": "Text", "state": "specified"}],
  "types": [{"name": "Stream", "variables": ["Note"]}],
  "objects": [{"name": "S1", "type": "Stream", "values": {"Note": "feed"}}]}
)");
  WriteInPlace(casePath + ".bak", "an earlier backup");
  BindingsWriter bindings("Test plant", "SI");
  bindings.AddCell(
      bindings.AddSheet("Streams"), "B2",
      bindings.DetailsNumber({ValueKind::kText, BoundState::kSpecified, "", "", Access::kInput}),
      "/S1:Note", "feed", "");
  // Kept at the top of the scratch folder, away from the deep path, so that naming the workbook
  // adds little to the output.
  const std::string workbook = (folder.Path() / "book.xlsx").string();
  TestWorkbook()
      .Sheet({"Streams", "<row r=\"2\">" + InlineCell("B2", "warm feed") + "</row>", "", ""})
      .Sheet(BindingsSheet(bindings.CellTexts()))
      .Write(workbook);
  ProgramRun run;
  run.arguments = {"apply", "--case", casePath, "--workbook", workbook, "--in-place", "--quiet"};
  // The same signal as in the test of the early stop, but with a single short change the output is
  // first held after the replacement, so the other message is due.
  run.onceOutputIsHeld = [](pid_t program) { kill(program, SIGINT); };
  const ProgramResult result = run.Run();
  EXPECT_EQ(result.exitCode, 130) << result.err;
  EXPECT_NE(result.err.find("telm-workbook: cancelled after " + casePath +
                            " was replaced; the original is in " + casePath + ".bak"),
            std::string::npos)
      << result.err;
  std::ifstream replaced(casePath);
  const std::string text((std::istreambuf_iterator<char>(replaced)),
                         std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("warm feed"), std::string::npos);
  std::ifstream kept(casePath + ".bak");
  const std::string original((std::istreambuf_iterator<char>(kept)),
                             std::istreambuf_iterator<char>());
  // The quotes belong to the search: "warm feed" in the new case does not contain "feed" with a
  // quote on both sides, and neither does the earlier backup. Finding it shows that the .bak now
  // holds the original.
  EXPECT_NE(original.find("\"feed\""), std::string::npos);
}

}  // namespace
