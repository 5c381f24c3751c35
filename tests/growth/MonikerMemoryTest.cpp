#include <gtest/gtest.h>

#include <string>

#include "growth/AllocationMeter.h"
#include "growth/ChainCase.h"
#include "growth/GrowthFixture.h"
#include "host/Document.h"

namespace {

using MonikerMemory = GrowthTest;

// Every cell and data source keeps its variable's moniker, parsed: a path of
// thousands of steps is held as the one text it is, not as a text per step
// (which costs six times as much for short names).
TEST_F(MonikerMemory, APathOfManyStepsIsHeldAsOneText) {
  constexpr int kSteps = 20000;
  Load(ChainCaseJson(kSteps + 1, ChainTags::kLastObject));
  std::string path;
  for (int i = 0; i < kSteps; ++i) {
    path += i == 0 ? "Next" : "/Next";
  }
  const Text text(path + ":Temperature");
  const AllocationMeter meter;
  const VarDescription moniker(text);
  EXPECT_LT(meter.PeakBytes(), 2 * text.Length());
  EXPECT_EQ(moniker.GetMoniker(), text);
  // It still leads, segment by segment, to the object at the end of the path.
  const Viewable* object = plant->FindObject("N0")->AttachedObject(moniker);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetName(), "N20000");
}

}  // namespace
