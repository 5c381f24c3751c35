#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/XmlTree.h"
#include "growth/AllocationMeter.h"
#include "growth/ChainCase.h"
#include "growth/GrowthFixture.h"
#include "host/Document.h"

namespace {

// A template that reaches `variable` through a path of `steps` attachments.
struct LongPath {
  const char* name;
  std::string (*templateFor)(int steps, const char* variable);
};

std::string Worksheet(const std::string& table) {
  return "<Workbook><WorkSheet Name=\"Chain\">" + table + "</WorkSheet></Workbook>";
}

const LongPath kLongPaths[] = {
    {"Data",
     [](int steps, const char* variable) {
       return Worksheet("<TABLE><DATA>" + NextSteps(steps) + ":" + variable + "</DATA></TABLE>");
     }},
    {"SubObject",
     [](int steps, const char* variable) {
       return Worksheet("<TABLE SubObject=\"" + NextSteps(steps) + "\"><DATA>" + variable +
                        "</DATA></TABLE>");
     }},
    {"NestedSubObjects",
     [](int steps, const char* variable) {
       return Worksheet("<TABLE SubObject=\"" + NextSteps(steps / 2) + "\"><SUBTABLE SubObject=\"" +
                        NextSteps(steps - steps / 2) + "\"><DATA>" + variable +
                        "</DATA></SUBTABLE></TABLE>");
     }},
};

void PrintTo(const LongPath& path, std::ostream* out) {
  *out << path.name;
}

class PathGrowth : public GrowthTest, public ::testing::WithParamInterface<LongPath> {};

std::string ChainMoniker(int steps, const char* variable) {
  std::string moniker = "/N0/";
  for (int i = 0; i < steps; ++i) {
    moniker += i == 0 ? "Next" : "/Next";
  }
  return moniker + ":" + variable;
}

std::vector<std::string> Monikers(const XmlTree& description) {
  std::vector<std::string> texts;
  for (const xmlNode* node : DescendantElements(description.Root(), "Moniker")) {
    texts.push_back(DirectText(node));
  }
  return texts;
}

// The labels of the table's lines (the Label attribute of each Column).
std::vector<std::string> LineLabels(const XmlTree& description) {
  std::vector<std::string> labels;
  for (const xmlNode* column : DescendantElements(description.Root(), "Column")) {
    labels.push_back(AttributeValue(column, "Label"));
  }
  return labels;
}

// Monikers run to thousands of characters: a difference is shown by its size only.
void ExpectMonikers(const XmlTree& description, const std::vector<std::string>& expected) {
  const std::vector<std::string> monikers = Monikers(description);
  EXPECT_TRUE(monikers == expected)
      << monikers.size() << " monikers, the first of "
      << (monikers.empty() ? 0 : monikers[0].size()) << " characters, where " << expected.size()
      << " were expected, the first of " << expected[0].size();
}

// The cells bind the variable at the end of the path, and the labels are
// the names of the objects nearest to it.
TEST_P(PathGrowth, ALongPathBindsTheVariableAtItsEnd) {
  constexpr int kSteps = 3000;
  Load(ChainCaseJson(kSteps + 1, ChainTags::kLastObject));
  const XmlTree single(Describe(GetParam().templateFor(kSteps, "Temperature"), "N0"));
  ASSERT_NE(single.Root(), nullptr) << single.Error();
  ExpectMonikers(single, {ChainMoniker(kSteps, "Temperature")});
  EXPECT_EQ(LineLabels(single), std::vector<std::string>{"N3000"});

  const XmlTree profile(Describe(GetParam().templateFor(kSteps, "Profile"), "N0"));
  ASSERT_NE(profile.Root(), nullptr) << profile.Error();
  const std::string moniker = ChainMoniker(kSteps, "Profile");
  ExpectMonikers(profile, {moniker + "[0]", moniker + "[1]", moniker + "[2]"});
  EXPECT_EQ(LineLabels(profile), std::vector<std::string>{"N3000"});
  const VarDescription last{Text(moniker + "[2]")};
  EXPECT_EQ(ActiveDocument()->AttachedObject(last)->Value(last.GetVariablePart()), 3.0);
}

// Binding allocates in proportion to the path: each step's labels and
// monikers are not made again from the whole path before it.
TEST_P(PathGrowth, BindingAllocatesInProportionToThePath) {
  const double factor = GrowthFactor(400, [this](int steps) {
    Load(ChainCaseJson(steps + 1, ChainTags::kLastObject));
    const std::string text = GetParam().templateFor(steps, "Profile");
    const AllocationMeter meter;
    EXPECT_NE(Describe(text, "N0"), "");
    return meter.AllocatedBytes();
  });
  EXPECT_LT(factor, 3.0);
}

// A path that goes on past the last object of the chain: the objects on the
// way that are not there have no name to label with, and asking for each
// costs no more than the path.
TEST_P(PathGrowth, APathPastTheLastObjectAllocatesInProportionToThePath) {
  const double factor = GrowthFactor(400, [this](int steps) {
    Load(ChainCaseJson(10, ChainTags::kLastObject));
    const std::string text = GetParam().templateFor(steps, "Temperature");
    const AllocationMeter meter;
    const XmlTree description(Describe(text, "N0"));
    ExpectMonikers(description, {ChainMoniker(steps, "Temperature")});
    EXPECT_EQ(LineLabels(description), std::vector<std::string>{"N9"});
    return meter.AllocatedBytes();
  });
  EXPECT_LT(factor, 3.0);
}

INSTANTIATE_TEST_SUITE_P(Paths, PathGrowth, ::testing::ValuesIn(kLongPaths),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
