// The command line: help, version and usage errors, exit status 2.
#include <gtest/gtest.h>

#include "ProgramRun.h"

namespace {

// Starts the program and checks its help text, its version line and its answer to wrong arguments.
// The help and version tests look at standard output, while the misuse table expects status 2,
// nothing on standard output and a prefixed message on standard error. The tests share only the
// two constant paths, so they can run in any order.
const std::string kCase = TELM_EXAMPLES_DIR "/gas-plant.case.json";
const std::string kTemplate = TELM_EXAMPLES_DIR "/templates/layouts.xml";

TEST(CommandLine, HelpOfTheProgramListsTheCommandsExamplesAndExitCodes) {
  const ProgramResult help = RunProgram({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  for (const char* part : {"generate", "describe", "inspect", "demo", "apply",
                           "Examples:", "Exit status:", "4  no workbook written"}) {
    EXPECT_NE(help.out.find(part), std::string::npos) << part << "\n" << help.out;
  }
}

TEST(CommandLine, EveryCommandHasHelpWithAnExample) {
  for (const char* command : {"generate", "describe", "inspect", "demo", "apply"}) {
    const ProgramResult help = RunProgram({command, "--help"});
    EXPECT_EQ(help.exitCode, 0) << command;
    EXPECT_NE(help.out.find(std::string("telm-workbook ") + command), std::string::npos)
        << help.out;
    EXPECT_NE(help.out.find("Example"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("Exit status:"), std::string::npos) << help.out;
  }
}

// Codes are searched together with their text, since a bare digit could turn up elsewhere in the
// help. Codes 3 and 4 must be in the help of generate and absent from that of the four other
// commands, while 6 must be in that of apply and absent from that of generate.
TEST(CommandLine, EachCommandListsOnlyTheExitCodesItCanEndWith) {
  for (const char* command : {"describe", "inspect", "demo", "apply"}) {
    const std::string help = RunProgram({command, "--help"}).out;
    EXPECT_NE(help.find("1  an error was reported"), std::string::npos) << help;
    EXPECT_EQ(help.find("3  cancelled"), std::string::npos) << command << "\n" << help;
    EXPECT_EQ(help.find("4  no workbook written"), std::string::npos) << command << "\n" << help;
  }
  const std::string generate = RunProgram({"generate", "--help"}).out;
  EXPECT_NE(generate.find("3  cancelled"), std::string::npos) << generate;
  EXPECT_NE(generate.find("4  no workbook written"), std::string::npos) << generate;
  EXPECT_EQ(generate.find("6  the case changed"), std::string::npos) << generate;
  const std::string apply = RunProgram({"apply", "--help"}).out;
  EXPECT_NE(apply.find("6  the case changed since the workbook was made"), std::string::npos)
      << apply;
  EXPECT_NE(apply.find("7  the workbook does not match the case"), std::string::npos) << apply;
}

TEST(CommandLine, VersionIsTheProjectVersion) {
  const ProgramResult version = RunProgram({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  // Adjacent literals join at compile time, so the expected text carries the version the build
  // defines. Comparing the whole output also fails on an extra line.
  EXPECT_EQ(version.out, "telm-workbook " TELM_VERSION "\n");
}

struct Misuse {
  std::vector<std::string> arguments;
  // A fragment that must occur in standard error, not the whole text.
  std::string message;
};

class BadUsage : public ::testing::TestWithParam<Misuse> {};

TEST_P(BadUsage, EndsWithStatus2AndOneMessage) {
  const ProgramResult run = RunProgram(GetParam().arguments);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  // With position 0, rfind can match only at the very start, so it gives 0 or npos.
  EXPECT_EQ(run.err.rfind("telm-workbook: error: ", 0), 0u) << run.err;
  EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
}

// Templates and objects pair up in order. With two --template and one --object, Inlet-Gas goes to
// the first and the second template is reported; with one --template and two --object, T-100 is
// the one left over. A new entry should break one rule only, or another mistake may be the one
// reported.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, BadUsage,
    ::testing::Values(
        Misuse{{}, "a command is needed"}, Misuse{{"frob"}, "there is no command \"frob\""},
        Misuse{{"generate", "--template", kTemplate, "--object", "Inlet-Gas"}, "--case"},
        Misuse{{"describe", "--case", kCase, "--template", kTemplate, "--output", "x.xml"},
               "--object"},
        Misuse{{"generate", "--case", kCase, "--template", kTemplate, "--object", "Inlet-Gas",
                "--template", kTemplate},
               "the template " + kTemplate + " has no --object"},
        Misuse{{"describe", "--case", kCase, "--template", kTemplate, "--object", "Inlet-Gas",
                "--object", "T-100", "--output", "x.xml"},
               "--object T-100 has no --template"},
        Misuse{{"inspect", "--case", kCase, "T-100", "E-100"}, "E-100"},
        Misuse{{"generate", "--case", kCase, "--template", kTemplate, "--object", "Inlet-Gas",
                "--frob"},
               "not expected: --frob"},
        Misuse{{"apply", "--case", kCase, "--workbook", "book.xlsx"},
               "--output FILE or --in-place is required"},
        Misuse{{"apply", "--case", kCase, "--workbook", "book.xlsx", "--in-place", "--output",
                "new.json"},
               "--output excludes --in-place"},
        Misuse{{"apply", "--workbook", "book.xlsx", "--in-place"}, "--case is required"}));

}  // namespace
