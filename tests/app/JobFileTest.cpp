// Job files: a run's case, output and sheets in one file, paths relative to it.
#include <gtest/gtest.h>

#include <filesystem>

#include "ProgramRun.h"
#include "support/TemplateFiles.h"

namespace {

const std::string kExamples = TELM_EXAMPLES_DIR;

// Runs describe twice, once from the job file and once with the same choices spelt out as
// arguments, then compares the two descriptions. A change to the example job has to be repeated in
// the argument list below, and in the worksheet count if that changes too.
TEST(JobFile, TheExampleJobDescribesWhatItsCommandLineWould) {
  const ScratchFolder folder;
  const std::string fromJob = (folder.Path() / "job.xml").string();
  const std::string spelt = (folder.Path() / "spelt.xml").string();
  ProgramRun run;
  run.workingFolder = folder.Path();  // the job's paths are its own folder's, not the caller's
  run.arguments = {"describe", "--job", kExamples + "/gas-plant.job.json",
                   "--output", fromJob, "--quiet"};
  ProgramResult result = run.Run();
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("(12 worksheets)"), std::string::npos) << result.out;
  const std::string t = kExamples + "/templates/";
  // Each --object follows the --template it belongs to, and the pairs stand in the order of the
  // job's sheets. T-100 appears three times, each time with another template, so the pairs cannot
  // be merged by object.
  result = RunProgram({"describe",
                       "--case",
                       kExamples + "/gas-plant.case.json",
                       "--template",
                       t + "placement-and-sections.xml",
                       "--object",
                       "T-100",
                       "--template",
                       t + "layouts.xml",
                       "--object",
                       "Inlet-Gas",
                       "--template",
                       t + "sub-objects-and-filters.xml",
                       "--object",
                       "V-100",
                       "--template",
                       t + "data-groups.xml",
                       "--object",
                       "T-100",
                       "--template",
                       t + "stage-profiles.xml",
                       "--object",
                       "T-100",
                       "--template",
                       t + "unique-tags.xml",
                       "--object",
                       "E-100",
                       "--template",
                       t + "labels.xml",
                       "--object",
                       "E-100",
                       "--output",
                       spelt,
                       "--quiet"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // The files are compared as whole texts, so the order of the worksheets matters as well as their
  // content.
  EXPECT_EQ(folder.Read("job.xml"), folder.Read("spelt.xml"));
}

struct BadJob {
  const char* what;
  const char* text;
  // Begins with the colon that follows the path, because the test appends it directly: the job's
  // path and ":3:10: not valid JSON" are looked for as one text.
  const char* message;  // after the job file's path
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadJob. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const BadJob& job, std::ostream* out) {
  *out << job.what;
}

class BadJobFile : public ::testing::TestWithParam<BadJob> {};

TEST_P(BadJobFile, IsRefusedWithItsFileAndLine) {
  const ScratchFolder folder;
  const std::string job = folder.Write("plant.job.json", GetParam().text);
  const ProgramResult run = RunProgram({"check", "--job", job, "--quiet"});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.err.find(job + GetParam().message), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    App, BadJobFile,
    ::testing::Values(
        BadJob{"NotJson", "{\n  \"case\": \"c.json\"\n  \"sheets\": []\n}\n",
               ":3:10: not valid JSON"},
        BadJob{"UnknownKey", "{\n  \"case\": \"c.json\",\n  \"sheet\": []\n}\n",
               ":3: \"sheet\" is not a key of a job file (case, output, sheets)"},
        BadJob{"TwoChoices",
               "{\"case\": \"c.json\", \"sheets\": [\n  {\"template\": \"a.xml\"},\n"
               "  {\"template\": \"b.xml\", \"type\": \"Stream\", \"match\": \"S*\"}\n]}\n",
               ":2: sheets[0]: a sheet takes exactly one of \"objects\", \"type\" and \"match\""},
        BadJob{"NoSheets", "{\"case\": \"c.json\"}", ": \"sheets\" must be a list"}),
    [](const ::testing::TestParamInfo<BadJob>& info) { return info.param.what; });

TEST(JobFile, IsAnInputNoOutputMayReplace) {
  const ScratchFolder folder;
  // The run is told to write over its own job file, so it works on a copy of the examples: should
  // the refusal ever break, the shared ones stay intact.
  std::filesystem::copy(kExamples, folder.Path() / "examples",
                        std::filesystem::copy_options::recursive);
  const std::string job = (folder.Path() / "examples" / "gas-plant.job.json").string();
  const std::string before = folder.Read("examples/gas-plant.job.json");
  const ProgramResult run = RunProgram({"describe", "--job", job, "--output", job});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_NE(run.err.find("writing it would replace what the run reads"), std::string::npos)
      << run.err;
  EXPECT_EQ(folder.Read("examples/gas-plant.job.json"), before);
}

}  // namespace
