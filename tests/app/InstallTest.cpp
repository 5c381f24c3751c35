// An installation: the build installed into a prefix of the test's, then moved
// elsewhere, so that everything it uses is found relative to where it now is.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "ProgramRun.h"
#include "support/TemplateFiles.h"

namespace fs = std::filesystem;

namespace {

const char* const kCommands[] = {"generate", "describe", "inspect", "demo"};

// Collects the names directly inside the folder, without descending. A set makes the comparison
// independent of the order in which the directory is read, and comparing whole sets makes an
// unexpected extra file fail as surely as a missing one.
std::set<std::string> NamesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

class InstalledTree : public ::testing::Test {
 protected:
  // Runs before each test, so each has an installation of its own. If the install fails, the fatal
  // assertion keeps the test's body from running on a tree that is not there.
  void SetUp() override {
    ProgramRun install;
    install.program = TELM_CMAKE_COMMAND;
    install.arguments = {"--install", TELM_BUILD_DIR, "--prefix",
                         (scratch_.Path() / "first").string()};
    const ProgramResult installed = install.Run();
    ASSERT_EQ(installed.exitCode, 0) << installed.out << installed.err;
    // Both names lie in the same scratch folder, so this is a plain rename. Afterwards "first" no
    // longer exists, and a path to it that was fixed at install time leads nowhere.
    fs::rename(scratch_.Path() / "first", Prefix());
  }

  fs::path Prefix() const { return scratch_.Path() / "moved"; }
  std::string Read(const fs::path& inPrefix) const {
    return scratch_.Read((fs::path("moved") / inPrefix).string());
  }
  ProgramResult RunInstalled(std::vector<std::string> arguments, const fs::path& folder) const {
    ProgramRun run;
    run.program = (Prefix() / TELM_INSTALL_BIN_DIR / "telm-workbook").string();
    run.arguments = std::move(arguments);
    run.workingFolder = folder;
    return run.Run();
  }

  ScratchFolder scratch_;
};

TEST_F(InstalledTree, DemoWritesTheWorkbookFromTheInstalledExamples) {
  // The demo starts in an empty folder, so nothing it reads can come from the working folder, and
  // its "telm-demo" output is easy to tell from the installation.
  const fs::path empty = scratch_.Path() / "empty";
  fs::create_directories(empty);
  const ProgramResult demo = RunInstalled({"demo"}, empty);
  ASSERT_EQ(demo.exitCode, 0) << demo.out << demo.err;

  // Links in the prefix are resolved before comparing, because the temporary folder may itself be
  // reached through one and the text must match what the program prints.
  const fs::path examples = fs::canonical(Prefix()) / TELM_INSTALL_EXAMPLES_DIR;
  EXPECT_NE(LineWith(demo.out, "Demo: the example case")
                .find((examples / "gas-plant.case.json").string()),
            std::string::npos)
      << demo.out;
  EXPECT_NE(LineWith(demo.out, "templates from").find((examples / "templates").string()),
            std::string::npos)
      << demo.out;
  EXPECT_NE(scratch_.Read("empty/telm-demo/gas-plant-description.xml").find("<WorkSheet Name="),
            std::string::npos);
  // An xlsx workbook is a zip archive, and those begin with the letters "PK". This shows that a
  // real archive was written without unpacking it.
  EXPECT_EQ(scratch_.Read("empty/telm-demo/gas-plant.xlsx").substr(0, 2), "PK") << demo.out;
}

TEST_F(InstalledTree, HoldsTheProgramItsLibrariesAndNoTestTools) {
  EXPECT_EQ(NamesIn(Prefix() / TELM_INSTALL_BIN_DIR), std::set<std::string>{"telm-workbook"});
  EXPECT_EQ(NamesIn(Prefix() / TELM_INSTALL_LIBRARY_DIR),
            (std::set<std::string>{"libZanth.so", "libTelmWorkbookGenerator.so",
                                   "libTelmInterfaceWrapper.so"}));
  EXPECT_TRUE(fs::is_regular_file(Prefix() / TELM_INSTALL_DOC_DIR / "templates.md"));
  EXPECT_TRUE(fs::is_regular_file(Prefix() / TELM_INSTALL_DOC_DIR / "template.xsd"));
  EXPECT_TRUE(
      fs::is_regular_file(Prefix() / TELM_INSTALL_DOC_DIR / "images" / "front-end-layouts.png"));

  const ProgramResult help = RunInstalled({"--help"}, scratch_.Path());
  EXPECT_EQ(help.exitCode, 0) << help.err;
  EXPECT_NE(help.out.find("Usage: telm-workbook"), std::string::npos) << help.out;
}

TEST_F(InstalledTree, ManPageAndCompletionCoverEveryCommand) {
  const std::string manPage = Read(fs::path(TELM_INSTALL_MAN_DIR) / "man1" / "telm-workbook.1");
  const std::string completion =
      Read(fs::path(TELM_INSTALL_DATA_DIR) / "bash-completion" / "completions" / "telm-workbook");
  ASSERT_FALSE(manPage.empty());
  ASSERT_FALSE(completion.empty());
  EXPECT_NE(completion.find("complete -F _telm_workbook telm-workbook"), std::string::npos);
  for (const char* command : kCommands) {
    // Each command's own help is a subsection of the page.
    EXPECT_NE(manPage.find(std::string(".SS \"telm-workbook ") + command + "\""), std::string::npos)
        << command;
    // The slash is part of what is looked for, so the word "demo" elsewhere in the script is not
    // enough: "/demo" has to be there.
    EXPECT_NE(completion.find(std::string("/") + command), std::string::npos) << command;
  }
}

}  // namespace
