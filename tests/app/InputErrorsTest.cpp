// Bad input: one clear message on standard error and status 1, never a crash.
#include <gtest/gtest.h>

#include "ProgramRun.h"
#include "support/TemplateFiles.h"

namespace {

const std::string kCase = TELM_EXAMPLES_DIR "/gas-plant.case.json";
const std::string kTemplate = TELM_EXAMPLES_DIR "/templates/layouts.xml";
const std::string kPrefix = "telm-workbook: error: ";

// One row of the table at the end: the arguments of a run that must fail, and the pieces of text
// its message must hold. A new case needs a row, no code.
struct BadInput {
  // Becomes the last part of the test's name, so it must be unique among the rows and hold
  // letters, digits or underscores only.
  const char* what;
  std::vector<std::string> arguments;  // "@" starts a file of the test's folder
  std::vector<std::string> messages;   // each in the message
};

// GoogleTest finds this by argument type and uses it when it reports a row; without it the report
// would show the struct's raw bytes.
void PrintTo(const BadInput& input, std::ostream* out) {
  *out << input.what;
}

class InputErrors : public ::testing::TestWithParam<BadInput> {
 protected:
  // Each row runs in its own fixture and so gets all three files, whether it names them or not.
  void SetUp() override {
    // Ends inside the array, so it fails as JSON before its content matters.
    folder.Write("broken.case.json", "{\n  \"name\": \"Broken\",\n  \"objects\": [\n");
    folder.Write("unclosed.xml", "<Workbook>\n  <WorkSheet Name=\"A\">\n</Workbook>\n");
    // Well-formed XML, so it gets past the parser: what must be refused is "warm" as the value of
    // a Temperature filter.
    folder.Write("filter.xml",
                 "<Workbook><WorkSheet Name=\"A\"><TABLE PathFilter=\"Temperature\" "
                 "PathFilterValue=\"warm\"><DATA>Temperature</DATA></TABLE></WorkSheet>"
                 "</Workbook>");
  }

  // The rows are made before a fixture has its folder, so they cannot hold real paths; the "@" is
  // resolved here, while the test runs.
  std::vector<std::string> Arguments() const {
    std::vector<std::string> arguments;
    for (const std::string& argument : GetParam().arguments) {
      // "@none.xml" becomes none.xml in the folder, which SetUp does not write. A lone "@" leaves
      // an empty name and so gives the folder itself, as CaseIsAFolder and DescriptionIntoAFolder
      // need.
      arguments.push_back(argument.starts_with("@") ? (folder.Path() / argument.substr(1)).string()
                                                    : argument);
    }
    return arguments;
  }

  ScratchFolder folder;
};

TEST_P(InputErrors, AreShownOnceWithStatus1) {
  const ProgramResult run = RunProgram(Arguments());
  // A program ended by a signal has no exit status to compare, so this is checked apart from the
  // status.
  EXPECT_FALSE(run.signalled);
  EXPECT_EQ(run.exitCode, 1) << run.err;
  const std::size_t error = run.err.find(kPrefix);
  // The position found is the base of the next two checks, so the test stops here if there is no
  // message.
  ASSERT_NE(error, std::string::npos) << run.err;
  EXPECT_EQ(run.err.find(kPrefix, error + 1), std::string::npos) << "one message only: " << run.err;
  // The first line break after the prefix must be the last character of all the output: the
  // message is one line, it is ended, and nothing follows it. Lines before it are allowed.
  EXPECT_EQ(run.err.find('\n', error), run.err.size() - 1) << "the error comes last: " << run.err;
  for (const std::string& message : GetParam().messages) {
    EXPECT_NE(run.err.find(message), std::string::npos) << message << "\n" << run.err;
  }
}

// The casePath, templatePath and output given here may start with "@", since Arguments() resolves
// the finished list.
std::vector<std::string> Describe(const std::string& casePath, const std::string& templatePath,
                                  const std::string& object, const std::string& output) {
  return {"describe", "--case", casePath,   "--template", templatePath,
          "--object", object,   "--output", output};
}

// Rows with "@out.xml" name an output in a folder that exists, so the failure has to come from
// another argument.
INSTANTIATE_TEST_SUITE_P(
    App, InputErrors,
    ::testing::Values(BadInput{"MissingCase",
                               Describe("@none.case.json", kTemplate, "Inlet-Gas", "@out.xml"),
                               {"none.case.json cannot be read: there is no such file"}},
                      BadInput{"CaseIsAFolder", {"inspect", "--case", "@"}, {"it is a folder"}},
                      BadInput{"BrokenCase",
                               {"inspect", "--case", "@broken.case.json"},
                               {"broken.case.json:", "not valid JSON"}},
                      BadInput{"MissingTemplate",
                               Describe(kCase, "@none.xml", "Inlet-Gas", "@out.xml"),
                               {"the template", "none.xml cannot be read: there is no such file"}},
                      BadInput{"UnclosedTemplate",
                               Describe(kCase, "@unclosed.xml", "Inlet-Gas", "@out.xml"),
                               {"not usable XML", "unclosed.xml:3:"}},
                      BadInput{"FilterValueNotANumber",
                               Describe(kCase, "@filter.xml", "Inlet-Gas", "@out.xml"),
                               {"filter.xml", "PathFilterValue"}},
                      BadInput{"UnknownObject",
                               Describe(kCase, kTemplate, "Heater-7", "@out.xml"),
                               {"has no object \"Heater-7\"", "FP-100, Inlet-Gas"}},
                      BadInput{"UnknownAttachment",
                               {"inspect", "--case", kCase, "E-100/Vent"},
                               {"E-100 (Heater) has no attachment \"Vent\"", "Feed, Product"}},
                      BadInput{"VariableInAnObjectPath",
                               {"inspect", "--case", kCase, "E-100/Duty"},
                               {"\"Duty\" of E-100 is a variable, not an attachment to another "
                                "object; its attachments are Feed, Product"}},
                      BadInput{"UnknownAttachmentFurtherOn",
                               {"inspect", "--case", kCase, "E-100/Feed/Vent"},
                               {"E-100/Feed (Stream) has no attachment \"Vent\"; its "
                                "attachments are FluidPackage"}},
                      BadInput{"VariableForAnObject",
                               {"inspect", "--case", kCase, "E-100:Feed"},
                               {"names a variable, not an object", "E-100/Feed"}},
                      BadInput{"DescriptionFolderMissing",
                               Describe(kCase, kTemplate, "Inlet-Gas", "@no-such-folder/out.xml"),
                               {"no-such-folder does not exist"}},
                      BadInput{"DescriptionIntoAFolder",
                               Describe(kCase, kTemplate, "Inlet-Gas", "@"),
                               {"is a folder"}},
                      BadInput{"WorkbookFolderMissing",
                               {"generate", "--case", kCase, "--template", kTemplate, "--object",
                                "Inlet-Gas", "--output", "@no-such-folder/book.xlsx"},
                               {"no-such-folder does not exist"}}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return info.param.what; });

}  // namespace
