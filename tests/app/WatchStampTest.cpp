// watch's stamp file, which a page open in a browser loads to know it is out
// of date: a stamp that cannot be written is said as such, and never as a
// page that was not updated.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "ProgramRun.h"
#include "support/TemplateFiles.h"

namespace {

namespace fs = std::filesystem;

const std::string kCase = TELM_EXAMPLES_DIR "/gas-plant.case.json";

std::string Read(const fs::path& path) {
  std::ifstream file(path);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The page's stamp and the name of its stamp file; empty while there is no page yet.
std::pair<std::string, std::string> StampOf(const fs::path& page) {
  const std::string text = Read(page);
  std::smatch found;
  if (!std::regex_search(text, found,
                         std::regex("data-stamp=\"([0-9]+)\" data-stamp-file=\"([^\"]+)\""))) {
    return {};
  }
  return {found[1].str(), found[2].str()};
}

// Waits until `done` holds; false when the program ended first or after two minutes (a guard
// against a hang, not a timing: each step takes a fraction of a second).
bool WaitFor(const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

TEST(WatchStamp, AStampThatCannotBeWrittenIsSaidAndThePageIsNotCalledOld) {
  const ScratchFolder folder;
  fs::create_directory(folder.Path() / "templates");
  const std::string layouts = Read(TELM_EXAMPLES_DIR "/templates/layouts.xml");
  const std::string templatePath = folder.Write("templates/layouts.xml", layouts);
  const fs::path page = folder.Path() / "page.html";
  ProgramRun run;
  run.arguments = {"watch",    "--case",    kCase,      "--template",  templatePath,
                   "--object", "Inlet-Gas", "--output", page.string(), "--quiet"};
  bool followed = false;
  run.whileRunning = [&](pid_t program) {
    std::string stampFile;
    const bool firstPage = WaitFor([&] {
      stampFile = StampOf(page).second;
      return !stampFile.empty() && Read(folder.Path() / stampFile)
                                       .starts_with("window.telmStamp = " + StampOf(page).first);
    });
    if (firstPage) {
      // A folder where the stamp file was: the next stamp cannot be written.
      fs::remove(folder.Path() / stampFile);
      fs::create_directory(folder.Path() / stampFile);
      // Two edits, one run each: the second starts once the first has tried its stamp.
      for (int edit = 0; edit < 2; ++edit) {
        const std::string before = StampOf(page).first;
        folder.Write("templates/layouts.xml",
                     layouts + "<!-- edit " + std::to_string(edit) + " -->\n");
        followed = WaitFor([&] { return StampOf(page).first != before; });
        if (!followed) {
          break;
        }
      }
    }
    kill(program, SIGINT);
  };
  const ProgramResult result = run.Run();
  ASSERT_TRUE(followed) << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.err.find("telm-workbook: error: " + page.string() +
                            " was updated, but its stamp file " +
                            (folder.Path() / "page.html.stamp-").string()),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("a browser showing the page will not reload it by itself: reload "
                            "it by hand"),
            std::string::npos)
      << result.err;
  EXPECT_EQ(result.err.find("was not updated"), std::string::npos) << result.err;
}

}  // namespace
