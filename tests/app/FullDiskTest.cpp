// A full temporary folder, or a full disk, never costs a good workbook or
// preview page, nor does a read-only folder: tried in a private mount
// namespace with small in-memory file systems.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ProgramRun.h"
#include "support/RequiredProgram.h"
#include "support/TemplateFiles.h"

namespace {

namespace fs = std::filesystem;

const std::string kCase = TELM_EXAMPLES_DIR "/gas-plant.case.json";

// Many worksheets: more than the small file systems hold once written.
std::string LargeTemplate(const fs::path& folder) {
  std::string text = "<Book>";
  for (int i = 0; i < 2000; ++i) {
    text += "<WorkSheet Name=\"S" + std::to_string(i) +
            "\"><TABLE><DATA>Temperature</DATA><DATA>Pressure</DATA></TABLE></WorkSheet>";
  }
  const fs::path file = folder / "large.xml";
  std::ofstream(file) << text << "</Book>";
  return file.string();
}

// The program run in a mount namespace of its own, after `mounts` and before `after` (shell
// commands, which see the namespace's files); its exit status is the program's.
ProgramRun InANamespace(const std::string& mounts, std::vector<std::string> arguments,
                        const std::string& after = "true") {
  ProgramRun run;
  run.program = "/usr/bin/unshare";
  run.arguments = {"-m", "sh", "-c",
                   mounts + " && { \"$0\" \"$@\"; status=$?; " + after + "; exit $status; }",
                   TELM_PROGRAM_PATH};
  run.arguments.insert(run.arguments.end(), arguments.begin(), arguments.end());
  return run;
}

// Why no private mount namespace can be made here; empty when one can.
std::string NoMountNamespace() {
  const int status = std::system("unshare -m true >/dev/null 2>&1");
  return status == 0 ? std::string()
                     : "no private mount namespace can be made on this machine (its root is not "
                       "a mount point, as in a bare chroot)";
}

class FullDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    TELM_REQUIRE(NotRoot("mounting a small file system"));
    TELM_REQUIRE(MissingForTest("unshare"));
    TELM_REQUIRE_MACHINE(NoMountNamespace());
    folder = fs::path(TELM_SCRATCH_DIR) / ("full-disk-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "target");
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  fs::path folder;
};

// In the namespace the old /tmp is seen at kOldTmp, so that a build, case or folder of the
// test's under /tmp stays reachable once /tmp itself is the small, full file system.
constexpr const char* kOldTmp = "/mnt";

std::string SeenAfterTmpIsReplaced(const std::string& path) {
  return path.starts_with("/tmp/") ? kOldTmp + path.substr(4) : path;
}

TEST_F(FullDisk, AFullSystemTemporaryFolderDoesNotSpoilTheWorkbook) {
  ProgramRun inNamespace = InANamespace(
      std::string("mount --bind /tmp ") + kOldTmp + " && mount -t tmpfs -o size=4k tmpfs /tmp",
      {"generate", "--case", SeenAfterTmpIsReplaced(kCase), "--template",
       SeenAfterTmpIsReplaced(LargeTemplate(folder)), "--object", "Inlet-Gas", "--output",
       SeenAfterTmpIsReplaced((folder / "target" / "book.xlsx").string()), "--quiet"});
  // The program itself, after the shell's command.
  inNamespace.arguments[4] = SeenAfterTmpIsReplaced(inNamespace.arguments[4]);
  const ProgramResult run = inNamespace.Run();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The front end checked the package before it kept it; the sheets are there.
  EXPECT_GT(fs::file_size(folder / "target" / "book.xlsx"), 20000u);
}

TEST_F(FullDisk, AFullDiskKeepsTheOldWorkbookAndSaysWhy) {
  const fs::path target = folder / "target";
  const ProgramResult run =
      InANamespace("mount -t tmpfs -o size=64k tmpfs " + target.string() +
                       " && echo old workbook > " + (target / "book.xlsx").string(),
                   {"generate", "--case", kCase, "--template", LargeTemplate(folder), "--object",
                    "Inlet-Gas", "--output", (target / "book.xlsx").string(), "--quiet"},
                   "echo \"kept: $(cat " + (target / "book.xlsx").string() +
                       ")\"; echo \"left: $(ls -A " + target.string() + ")\"")
          .Run();
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_NE(run.err.find("telm-workbook: error: the workbook could not be saved"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find("[ERROR]"), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("kept: old workbook\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("left: book.xlsx\n"), std::string::npos) << "no partial file: " << run.out;
}

// The page's folder full (its sheets' parts fill it) or read-only: an error that says so, the
// old page as it was and nothing beside it, with the workbook of the same run or without.
TEST_F(FullDisk, AFullOrReadOnlyFolderKeepsTheOldPreviewAndSaysWhy) {
  const fs::path target = folder / "target";
  const std::string page = (target / "page.html").string();
  struct Case {
    const char* what;
    const char* readOnly;  // what makes the folder read-only once the old page is in it
    const char* said;
  };
  for (const Case& c :
       {Case{"full", "true",
             "telm-workbook: error: writing the preview %s failed: No space left on device; "
             "an earlier file of that name is left as it was"},
        Case{"read-only", "mount -o remount,ro %s", "cannot replace %s: it is read-only"}}) {
    for (const bool withWorkbook : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (withWorkbook ? ", with the workbook" : ", alone"));
      std::vector<std::string> arguments = {
          "preview",  "--case",    kCase,      "--template", LargeTemplate(folder),
          "--object", "Inlet-Gas", "--output", page,         "--quiet"};
      if (withWorkbook) {
        arguments.insert(arguments.end(), {"--workbook", (target / "book.xlsx").string()});
      }
      std::string readOnly = c.readOnly;
      if (const std::size_t at = readOnly.find("%s"); at != std::string::npos) {
        readOnly.replace(at, 2, target.string());
      }
      const ProgramResult run =
          InANamespace(
              "mount -t tmpfs -o size=64k tmpfs " + target.string() + " && echo old page > " +
                  page + " && " + readOnly,
              arguments,
              "echo \"kept: $(cat " + page + ")\"; echo \"left: $(ls -A " + target.string() + ")\"")
              .Run();
      std::string said = c.said;
      said.replace(said.find("%s"), 2, page);
      EXPECT_EQ(run.exitCode, 1) << run.err;
      EXPECT_NE(run.err.find(said), std::string::npos) << run.err;
      EXPECT_NE(run.out.find("kept: old page\n"), std::string::npos) << run.out;
      EXPECT_NE(run.out.find("left: page.html\n"), std::string::npos) << run.out;
    }
  }
}

}  // namespace
