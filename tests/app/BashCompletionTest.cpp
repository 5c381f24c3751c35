// The bash completion script, run by bash on command lines being typed.
#include "BashCompletion.h"

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include <fstream>
#include <set>
#include <sstream>

#include "ProgramRun.h"
#include "support/TemplateFiles.h"

namespace {

// A folder with a file and a folder that both start with "pl".
class Completion : public ::testing::Test {
 protected:
  // Both names share the prefix "pl" on purpose: a value that may be a file has to offer
  // `plant.case.json` and `plans`, while a value that must be a folder has to offer `plans` alone.
  void SetUp() override {
    folder_.Write("plant.case.json", "{}");
    std::filesystem::create_directories(folder_.Path() / "plans");
  }

  // What the script offers for `words`, the last being the one under the cursor.
  std::set<std::string> Offered(const std::string& script, std::vector<std::string> words) const {
    // The script lands in the folder that is also being completed, so its name must not begin with
    // "pl" or it would turn up among the expected offers.
    const std::string file = folder_.Write("completion.bash", script);
    ProgramRun run;
    run.program = "/bin/bash";
    // After `-c`, "bash" becomes `$0` and the script's path `$1`; once that is shifted away, the
    // typed words remain. For `tool run --label pl` that makes four words and `COMP_CWORD` 3. The
    // function's name is the third field of a registration printed as `complete -F name tool`, so
    // an option printed before `-F` would break the lookup. The function is called without
    // arguments and has to work from `COMP_WORDS` and `COMP_CWORD`.
    run.arguments = {"-c",
                     "source \"$1\"; shift; COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); "
                     "complete -p \"$1\" >/dev/null && $(complete -p \"$1\" | awk '{print $3}'); "
                     "printf '%s\\n' \"${COMPREPLY[@]}\"",
                     "bash", file};
    // The first word must be the command name the script registers, since `complete -p` looks it
    // up.
    run.arguments.insert(run.arguments.end(), words.begin(), words.end());
    run.workingFolder = folder_.Path();
    const ProgramResult result = run.Run();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::set<std::string> offered;
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) {
      // With nothing offered, `printf` still prints one blank line, which must not count as an
      // offer.
      if (!line.empty()) {
        offered.insert(line);
      }
    }
    return offered;
  }

  ScratchFolder folder_;
};

using Words = std::vector<std::string>;
using Offers = std::set<std::string>;

TEST_F(Completion, ProgramOffersCommandsOptionsAndFilesForFileValues) {
  const ProgramResult written = RunProgram({"--bash-completion"});
  ASSERT_EQ(written.exitCode, 0) << written.err;
  const std::string script = written.out;
  // Bash splits `--output=pl` at the equals sign, hence the case with "=" as a word of its own. In
  // `demo --quiet pl` the flag takes no value, so "pl" still completes the folder argument.
  const std::pair<Words, Offers> cases[] = {
      {{"telm-workbook", ""},
       {"generate", "describe", "check", "inspect", "demo", "apply", "preview", "watch", "-h",
        "--help", "--version"}},
      {{"telm-workbook", "de"}, {"describe", "demo"}},
      {{"telm-workbook", "generate", "--ca"}, {"--case", "--case-name"}},
      {{"telm-workbook", "generate", "--case", "pl"}, {"plant.case.json", "plans"}},
      {{"telm-workbook", "describe", "--output", "=", "pl"}, {"plant.case.json", "plans"}},
      {{"telm-workbook", "generate", "--object", ""}, {}},
      {{"telm-workbook", "inspect", "--case", "plant.case.json", "--"},
       {"--help", "--case", "--format"}},
      {{"telm-workbook", "demo", "pl"}, {"plans"}},
      {{"telm-workbook", "demo", "--quiet", "pl"}, {"plans"}},
      {{"telm-workbook", "describe", "--help", "--o"}, {"--object", "--output"}},
      {{"telm-workbook", "apply", "--workbook", "pl"}, {"plant.case.json", "plans"}},
      {{"telm-workbook", "apply", "--case", "plant.case.json", "--in"}, {"--in-place"}},
      {{"telm-workbook", "apply", "--case", "plant.case.json", "--o"},
       {"--output", "--other-case"}},
      {{"telm-workbook", "pre"}, {"preview"}},
      {{"telm-workbook", "watch", "--o"}, {"--object", "--output"}},
      {{"telm-workbook", "preview", "--workbook", "pl"}, {"plant.case.json", "plans"}},
  };
  for (const auto& [words, offers] : cases) {
    EXPECT_EQ(Offered(script, words), offers) << words.size() << " words, last: " << words.back();
  }
}

// Options and commands defined later appear by themselves; hidden ones do not.
TEST_F(Completion, FollowsTheDefinitionsOfAnyCommandLine) {
  CLI::App app("A tool", "tool");
  std::string text;
  app.add_option("--config", text)->type_name("FILE");
  app.add_flag("--secret")->group("");
  CLI::App* run = app.add_subcommand("run", "Run");
  // The folder check is what narrows `run --into pl` to `plans`; `--label` has neither check nor
  // file type and offers nothing.
  run->add_option("--into", text)->check(CLI::ExistingDirectory);
  run->add_option("--label", text);
  CLI::App* twice = run->add_subcommand("twice", "Again");
  twice->add_option("input", text)->type_name("FILE");
  std::ostringstream script;
  // The script reflects the definitions made up to this call, so they all have to come before it;
  // the command line itself is never parsed.
  WriteBashCompletion(app, script);

  const std::pair<Words, Offers> cases[] = {
      {{"tool", "--"}, {"--help", "--config"}},
      {{"tool", "--config", "pl"}, {"plant.case.json", "plans"}},
      {{"tool", "run", "--into", "pl"}, {"plans"}},
      {{"tool", "run", "--label", "pl"}, {}},
      {{"tool", "run", ""}, {"twice", "-h", "--help", "--into", "--label"}},
      {{"tool", "run", "twice", "pl"}, {"plant.case.json", "plans"}},
  };
  for (const auto& [words, offers] : cases) {
    EXPECT_EQ(Offered(script.str(), words), offers)
        << words.size() << " words, last: " << words.back();
  }
}

}  // namespace
