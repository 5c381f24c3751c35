#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/XmlTree.h"
#include "growth/AllocationMeter.h"
#include "growth/ChainCase.h"
#include "growth/GrowthFixture.h"
#include "host/Document.h"

namespace {

const char* const kTagTemplate =
    R"(<Workbook><WorkSheet Name="Chain"><TABLE Title="Tagged" UniqueTag="Key"/></WorkSheet></Workbook>)";

std::vector<std::string> CellMonikers(const std::string& descriptionPath) {
  const XmlTree description(descriptionPath);
  std::vector<std::string> monikers;
  if (description.Root() == nullptr) {
    return monikers;
  }
  for (const xmlNode* moniker : DescendantElements(description.Root(), "Moniker")) {
    monikers.push_back(DirectText(moniker));
  }
  return monikers;
}

using TagSearchGrowth = GrowthTest;

// The search goes out along Next and meets every object again through Back:
// what it holds on the way must not grow with the square of the chain.
TEST_F(TagSearchGrowth, SearchingAChainHoldsMemoryInProportionToItsLength) {
  const double factor = GrowthFactor(3000, [this](int objects) {
    Load(ChainCaseJson(objects, ChainTags::kLastObject));
    const AllocationMeter meter;
    EXPECT_EQ(CellMonikers(Describe(kTagTemplate, "N0")).size(), 1u);
    return meter.PeakBytes();
  });
  EXPECT_LT(factor, 3.0);
}

// Every object of the chain is tagged: the search answers result after
// result, and what it keeps for them grows with the chain, not with the sum
// of their monikers' lengths.
TEST_F(TagSearchGrowth, ResultsAreKeptInProportionToTheChain) {
  const double factor = GrowthFactor(1500, [this](int objects) {
    SimulationCase& chain = Load(ChainCaseJson(objects, ChainTags::kEveryObject));
    const AllocationMeter meter;
    MatrixInfoMessage search{Text("Key")};
    EXPECT_TRUE(chain.FindObject("N0")->GenMessage(search));
    EXPECT_EQ(search.result->variable.GetMoniker(), ":Temperature");
    return meter.PeakBytes();
  });
  EXPECT_LT(factor, 3.0);
}

// A pass that searched (preview's check of the templates) lets its searches
// go before the generate that follows: what they held is freed whole, and a
// search asked again answers as the first did.
TEST_F(TagSearchGrowth, ForgottenSearchesFreeWhatTheyHeldAndAnswerAgain) {
  SimulationCase& chain = Load(ChainCaseJson(200, ChainTags::kEveryObject));
  const auto lastAnswer = [&chain] {
    MatrixInfoMessage search{Text("Key"), 199};
    EXPECT_TRUE(chain.FindObject("N0")->GenMessage(search));
    return search.result == nullptr ? std::string() : search.result->variable.GetMoniker().Str();
  };
  const std::string first = lastAnswer();
  EXPECT_NE(first.find(":Temperature"), std::string::npos);
  chain.ForgetTagSearches();
  const AllocationMeter meter;
  const bool answeredAgain = lastAnswer() == first;
  EXPECT_TRUE(answeredAgain);
  EXPECT_GT(meter.HeldBytes(), 0);
  chain.ForgetTagSearches();
  EXPECT_EQ(meter.HeldBytes(), 0);
}

// 7,000 steps of "Next/" are 35,000 characters, more than an Excel cell holds:
// the description carries the whole moniker, and it leads to the variable.
TEST_F(TagSearchGrowth, AMonikerLongerThanAnExcelCellIsWrittenWholeAndResolves) {
  constexpr int kObjects = 7000;
  Load(ChainCaseJson(kObjects, ChainTags::kLastObject));
  const std::vector<std::string> monikers = CellMonikers(Describe(kTagTemplate, "N0"));
  ASSERT_EQ(monikers.size(), 1u);
  std::string expected = "/N0/";
  for (int i = 1; i < kObjects; ++i) {
    expected += i == 1 ? "Next" : "/Next";
  }
  expected += ":Temperature";
  EXPECT_GT(expected.size(), 32767u);
  EXPECT_EQ(monikers[0], expected);
  const VarDescription variable{Text(monikers[0])};
  const Viewable* object = ActiveDocument()->AttachedObject(variable);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetName(), "N6999");
  EXPECT_EQ(object->Value(variable.GetVariablePart()), 300.0 + kObjects - 1);
}

}  // namespace
