// What a run shows while it works: its phases, the warnings of the front end
// and the summary at the end, on a terminal and elsewhere.
#include <gtest/gtest.h>

#include <regex>

#include "ProgramRun.h"
#include "support/RequiredProgram.h"
#include "support/TemplateFiles.h"

namespace {

const std::string kCase = TELM_EXAMPLES_DIR "/gas-plant.case.json";
const std::string kTemplate = TELM_EXAMPLES_DIR "/templates/layouts.xml";

// What the stand-in front end says: progress, two kinds of warnings and its last words.
std::string FrontEndStatuses(int renames) {
  // Statuses are joined with '|', so none of them can hold that character itself. The text before
  // the first colon of a warning is its kind, under which the summary groups it.
  std::string statuses = "Reading the workbook description|Writing worksheet 1 of 2: A (3 cells)";
  // The number in each name keeps the warnings apart while their kind stays the same: 8 renames
  // give "A/1" to "A/8", and 0 gives none.
  for (int i = 1; i <= renames; ++i) {
    statuses += "|Warning: worksheet renamed: \"A/" + std::to_string(i) + "\" written as \"A_" +
                std::to_string(i) + "\": characters replaced by _";
  }
  // One more warning, of a second kind, follows the renames, so a run has `renames` + 1 warnings
  // in total. It comes between the two worksheets, while progress is still being reported.
  return statuses +
         "|Warning: left out or defaulted: 3 messages without a position"
         "|Writing worksheet 2 of 2: B (1 cell)|Wrote the workbook book.xlsx: 2 worksheets|";
}

class Progress : public ::testing::Test {
 protected:
  // Runs the program of the installed copy to its end and returns what it wrote. With `onTerminal`
  // set, warnings and progress are in `out`, not in `err`, so a test must look there.
  ProgramResult Generate(const std::vector<std::string>& extra, int renames = 1,
                         bool onTerminal = false) const {
    ProgramRun run;
    run.program = copy.Program();
    run.arguments = {"generate",   "--case",   kCase,
                     "--template", kTemplate,  "--object",
                     "Inlet-Gas",  "--output", (folder.Path() / "book.xlsx").string()};
    run.arguments.insert(run.arguments.end(), extra.begin(), extra.end());
    run.environment = {{"TELM_FAKE_FRONTEND_STATUSES", FrontEndStatuses(renames)},
                       {"TELM_FAKE_FRONTEND_THREAD", "1"}};
    run.onTerminal = onTerminal;
    return run.Run();
  }

  const InstalledCopy copy{true};
  ScratchFolder folder;
};

bool Has(const std::string& text, const std::string& pattern) {
  // The pattern may match anywhere in the text. A '.' does not match a line break, so ".*" stays
  // within one line.
  return std::regex_search(text, std::regex(pattern));
}

TEST_F(Progress, ElsewhereEachPhaseIsALineWhenItStartsAndOneWhenItEnds) {
  const ProgramResult run = Generate({});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Times differ from run to run, so a pattern stands for them; the line must end right after the
  // "s".
  const std::string seconds = " in [0-9.]+ s\n";
  const std::vector<std::string> lines = {
      "Reading the case .*gas-plant.case.json\n",
      "Read the case \"Gas plant\": 11 objects" + seconds,
      "Reading 1 template\n",
      "Read 1 template" + seconds,
      "Assembling the description: 3 worksheets\n",
      "Assembled the description: 3 worksheets" + seconds,
      "Excel front end: writing the workbook\n",
      "Excel front end: Wrote the workbook book.xlsx: 2 worksheets" + seconds};
  // Each pattern is looked for on its own, so this does not check the order of the lines.
  for (const std::string& line : lines) {
    EXPECT_TRUE(Has(run.err, line)) << line << " in\n" << run.err;
  }
  EXPECT_EQ(run.err.find("Writing worksheet"), std::string::npos) << "steps stay off: " << run.err;
  EXPECT_EQ(run.err.find('\r'), std::string::npos) << run.err;
}

TEST_F(Progress, WarningsStayAndAreSummedUpAlsoWhenQuiet) {
  for (const bool quiet : {false, true}) {
    const ProgramResult run =
        Generate(quiet ? std::vector<std::string>{"--quiet"} : std::vector<std::string>{});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("telm-workbook: warning: worksheet renamed: \"A/1\" written as \"A_1\""),
              std::string::npos)
        << run.err;
    // The summary counts warnings, not what they speak of: "3 messages without a position" is one
    // warning, which makes 2 with the rename.
    EXPECT_NE(run.err.find("Adjusted, skipped or dropped: 2 warnings\n"
                           "  worksheet renamed (1):\n"
                           "    \"A/1\" written as \"A_1\": characters replaced by _\n"
                           "  left out or defaulted (1):\n"
                           "    3 messages without a position\n"),
              std::string::npos)
        << run.err;
    // Compares two truth values: the phase line must be missing when quiet and present when not.
    EXPECT_EQ(run.err.find("Reading the case") == std::string::npos, quiet) << run.err;
    EXPECT_NE(run.out.find("finished the workbook"), std::string::npos) << run.out;
  }
}

TEST_F(Progress, ManyWarningsOfOneKindShowTheFirstFewAndCountTheRest) {
  const ProgramResult run = Generate({"--quiet"}, 8);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Of 8 renames, the first 5 are shown as they come, and one notice replaces the others. The
  // summary still counts 8, lists 5 and gives the remaining 8 - 5 = 3 as a number.
  EXPECT_NE(run.err.find("warning: worksheet renamed: \"A/5\""), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("warning: worksheet renamed: \"A/6\""), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("warning: worksheet renamed: more of these follow"), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("  worksheet renamed (8):\n"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("    and 3 more\n"), std::string::npos) << run.err;
}

TEST_F(Progress, OnATerminalOneLineIsRedrawnAndWarningsGetLinesOfTheirOwn) {
  TELM_REQUIRE_MACHINE(NoPseudoTerminal());
  const ProgramResult run = Generate({}, 1, true);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const std::string& shown = run.out;
  EXPECT_NE(shown.find("\rReading the case "), std::string::npos) << shown;
  // The carriage return goes back to the start of the line, and the escape sequence "\033[K"
  // erases from the end of the new text onwards, so a shorter status leaves no remains of a longer
  // one.
  EXPECT_NE(shown.find("\rExcel front end: Reading the workbook description\033[K"),
            std::string::npos)
      << shown;
  // A warning clears the progress line, stands on a line of its own, and the line comes back.
  EXPECT_TRUE(Has(shown,
                  "\r\033\\[Ktelm-workbook: warning: worksheet renamed: [^\r\n]*\r\n"
                  "\rExcel front end: "))
      << shown;
  // No phase ends in a line of its own: the summary and the result follow a cleared line.
  EXPECT_EQ(shown.find("\nRead the case"), std::string::npos) << shown;
  // The bracket is escaped for the regular expression, not for the terminal. Line ends on a
  // terminal arrive as "\r\n", which is why the pattern above expects both characters after the
  // warning.
  EXPECT_TRUE(Has(shown, "\r\033\\[KAdjusted, skipped or dropped: 2 warnings")) << shown;
}

}  // namespace
