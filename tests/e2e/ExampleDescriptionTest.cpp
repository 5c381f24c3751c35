#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "e2e/ExampleTemplates.h"
#include "e2e/XmlTree.h"
#include "e2e/XmlTreeDifference.h"
#include "host/model/CaseFileLoader.h"
#include "support/TemplateFiles.h"
#include "xml/TemplateProblems.h"

namespace {

// TELM_E2E_WRITE_EXPECTED=1 (any value but empty or 0) rewrites the expected
// files from what the generator writes now, and fails every test it rewrote:
// a rewritten file is only right once someone has checked it by hand.
bool WritingExpectedFiles() {
  const char* value = std::getenv("TELM_E2E_WRITE_EXPECTED");
  return value != nullptr && *value != '\0' && std::string(value) != "0";
}

class ExampleDescription : public ::testing::TestWithParam<ExampleTemplate> {
 protected:
  void SetUp() override { plant = LoadCaseFile(SampleCasePath()); }

  std::unique_ptr<SimulationCase> plant;
  ScratchFolder folder;
};

// Each example template, for its object of the sample case, gives the
// description in its expected file, element by element.
TEST_P(ExampleDescription, IsTheOneCheckedByHand) {
  const ExampleTemplate& example = GetParam();
  const std::string written = (folder.Path() / "description.xml").string();
  ASSERT_TRUE(WriteDescription(example, *plant, written)) << example;
  const XmlTree actual(written);
  ASSERT_NE(actual.Root(), nullptr) << written << ": " << actual.Error();

  const std::string expectedPath = ExpectedPath(example);
  if (WritingExpectedFiles()) {
    std::filesystem::create_directories(std::filesystem::path(expectedPath).parent_path());
    ASSERT_TRUE(actual.SaveIndented(expectedPath)) << expectedPath;
    FAIL() << "expected file written: check it by hand: " << expectedPath;
  }
  const XmlTree expected(expectedPath);
  ASSERT_NE(expected.Root(), nullptr)
      << expectedPath << ": " << expected.Error()
      << " (TELM_E2E_WRITE_EXPECTED=1 writes it from the current output, to be checked by hand)";
  EXPECT_EQ(FirstDifference(expected.Root(), actual.Root()), "")
      << "first difference, expected vs written, for " << example;
}

// Counts the reports, which the description must not depend on.
class CountingSink : public OrvexToExcelTransform::TemplateProblemSink {
 public:
  CountingSink() : previous_(OrvexToExcelTransform::InstallTemplateProblemSink(this)) {}
  ~CountingSink() override { OrvexToExcelTransform::InstallTemplateProblemSink(previous_); }
  void Report(const OrvexToExcelTransform::TemplateProblem&) override { ++reports; }
  int reports = 0;

 private:
  OrvexToExcelTransform::TemplateProblemSink* previous_;
};

std::string FileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The reports of a listening sink change nothing in the description, byte for byte.
TEST_P(ExampleDescription, IsTheSameWhetherTemplateProblemsAreListenedToOrNot) {
  const ExampleTemplate& example = GetParam();
  const std::string unwatched = (folder.Path() / "unwatched.xml").string();
  const std::string watched = (folder.Path() / "watched.xml").string();
  ASSERT_TRUE(WriteDescription(example, *plant, unwatched)) << example;
  {
    const CountingSink sink;
    ASSERT_TRUE(WriteDescription(example, *plant, watched)) << example;
  }
  EXPECT_EQ(FileText(watched), FileText(unwatched)) << example;
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleDescription, ::testing::ValuesIn(ExampleTemplates()),
                         [](const auto& info) { return TestNameOf(info.param); });

}  // namespace
