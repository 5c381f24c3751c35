// In a shared folder (sticky and writable by all, as /tmp), another user can
// put a symbolic link under the name of a file this user is about to write.
// Such a link is never followed: every file the program writes is refused
// with the link, its owner and where it points, and the file it points to
// stays as it was. The planting is done as `nobody` through setpriv.
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "ExampleRun.h"
#include "ProgramRun.h"
#include "TestWorkbook.h"
#include "support/TemplateFiles.h"
#include "xlsx/bindings/BindingsForm.h"

namespace {

namespace fs = std::filesystem;

const std::string kCase = TELM_EXAMPLES_DIR "/gas-plant.case.json";
const std::string kTemplate = TELM_EXAMPLES_DIR "/templates/layouts.xml";
const std::string kSetpriv = "/usr/bin/setpriv";
constexpr uid_t kNobody = 65534;

// Why no file can be made as another user here; empty when it can.
std::string NoOtherUser() {
  if (geteuid() != 0) {
    return "making files as another user (setpriv --reuid) needs root";
  }
  if (access(kSetpriv.c_str(), X_OK) != 0) {
    return kSetpriv + " is not installed";
  }
  const passwd* nobody = getpwnam("nobody");
  if (nobody == nullptr || nobody->pw_uid != kNobody) {
    return "there is no user nobody of user id 65534";
  }
  return {};
}

bool UnderCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string(ci) == "true";
}

#define REQUIRE_OTHER_USER()                                   \
  do {                                                         \
    if (const std::string why = NoOtherUser(); !why.empty()) { \
      if (UnderCi()) {                                         \
        FAIL() << "CI must run these tests, but " << why;      \
      }                                                        \
      GTEST_SKIP() << why;                                     \
    }                                                          \
  } while (false)

// Runs `command` as nobody (group nogroup, no other groups).
void AsNobody(std::vector<std::string> command) {
  ProgramRun run;
  run.program = kSetpriv;
  run.arguments = {"--reuid=nobody", "--regid=nogroup", "--clear-groups"};
  run.arguments.insert(run.arguments.end(), command.begin(), command.end());
  const ProgramResult result = run.Run();
  ASSERT_EQ(result.exitCode, 0) << result.err;
}

// A folder in the scratch folder that every user may write to, sticky as /tmp is, owned by
// `owner`; the victim's own file elsewhere.
class SharedFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_OTHER_USER();
    fs::create_directory(shared);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    victim = folder.Write("victim.txt", "precious");
  }

  void Plant(const std::string& name) { AsNobody({"ln", "-s", victim, (shared / name).string()}); }

  std::string PlantedLinkWords(const std::string& name) const {
    return "refusing to write " + (shared / name).string() +
           ": it is a symbolic link that nobody (user id 65534) made in the shared folder " +
           shared.string() + ", pointing to " + victim;
  }

  ScratchFolder folder;
  fs::path shared = folder.Path() / "shared";
  std::string victim;
};

TEST_F(SharedFolder, ALinkAnotherUserPlantedForANamedOutputIsRefused) {
  for (const auto& [name, arguments] :
       {std::pair{std::string("out.xml"), ExampleDescribe((shared / "out.xml").string())},
        std::pair{std::string("book.xlsx"), ExampleGenerate((shared / "book.xlsx").string())}}) {
    SCOPED_TRACE(name);
    Plant(name);
    const ProgramResult run = RunProgram(arguments);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("telm-workbook: error: " + PlantedLinkWords(name)), std::string::npos)
        << run.err;
    EXPECT_EQ(folder.Read("victim.txt"), "precious");
    EXPECT_TRUE(fs::is_symlink(shared / name));
  }
}

TEST_F(SharedFolder, ALinkOfTheUserOrOfTheFoldersOwnerIsFollowedAsTheSystemWould) {
  // The user's own link.
  fs::create_symlink(victim, shared / "mine.xml");
  ProgramResult run = RunProgram(ExampleDescribe((shared / "mine.xml").string()));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(folder.Read("victim.txt"), "precious");
  // A link of the folder's owner, in a folder nobody owns.
  folder.Write("victim.txt", "precious");
  ASSERT_EQ(chown(shared.c_str(), kNobody, static_cast<gid_t>(-1)), 0);
  Plant("owners.xml");
  run = RunProgram(ExampleDescribe((shared / "owners.xml").string()));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(folder.Read("victim.txt"), "precious");
}

TEST_F(SharedFolder, ABakAnotherUserPlantedIsRefusedBeforeAnythingIsWritten) {
  const std::string casePath = (shared / "plant.case.json").string();
  fs::copy_file(TELM_EXAMPLES_DIR "/gas-plant.case.json", casePath);
  const std::string original = folder.Read("shared/plant.case.json");
  Plant("plant.case.json.bak");
  // A workbook is needed only past the refusal: none is given.
  const ProgramResult run = RunProgram({"apply", "--case", casePath, "--workbook",
                                        (shared / "book.xlsx").string(), "--in-place", "--quiet"});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_NE(run.err.find("telm-workbook: error: " + PlantedLinkWords("plant.case.json.bak")),
            std::string::npos)
      << run.err;
  EXPECT_EQ(folder.Read("victim.txt"), "precious");
  EXPECT_TRUE(folder.Read("shared/plant.case.json") == original);
}

// The page's own stamp file, by the name the page gives it; empty when it gives none.
std::string StampFileOf(const std::string& page) {
  std::ifstream file(page);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::smatch found;
  return std::regex_search(text, found, std::regex("data-stamp-file=\"([^\"]*)\"")) ? found[1].str()
                                                                                    : std::string();
}

TEST_F(SharedFolder, AStampFileAnotherUserPlantedIsNeverThePagesOwn) {
  // A script anyone may change, under the name the page once looked for.
  const std::string planted = "page.html.stamp.js";
  AsNobody({"sh", "-c",
            "echo 'window.telmStamp = 1e20;' > '" + (shared / planted).string() +
                "' && chmod 666 '" + (shared / planted).string() + "'"});
  const std::string page = (shared / "page.html").string();
  ProgramRun run;
  run.arguments = {"watch",    "--case",    kCase,      "--template", kTemplate,
                   "--object", "Inlet-Gas", "--output", page,         "--quiet"};
  std::string stampFile;
  run.whileRunning = [&](pid_t program) {
    // Ended once the page and its stamp are written (a guard, not a timing: a run takes
    // well under a second).
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (std::chrono::steady_clock::now() < until) {
      stampFile = StampFileOf(page);
      if (!stampFile.empty() &&
          folder.Read("shared/" + stampFile).find("window.telmStamp = 0;") == std::string::npos &&
          !folder.Read("shared/" + stampFile).empty()) {
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(program, SIGINT);
  };
  const ProgramResult result = run.Run();
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("updated " + page), std::string::npos) << result.out;
  EXPECT_EQ(result.err.find("was not updated"), std::string::npos) << result.err;
  EXPECT_TRUE(std::regex_match(stampFile, std::regex(R"(page\.html\.stamp-[0-9a-f]{32}\.js)")))
      << stampFile;
  EXPECT_EQ(folder.Read("shared/" + planted), "window.telmStamp = 1e20;\n");
}

}  // namespace
