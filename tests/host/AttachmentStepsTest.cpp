// Following a moniker's path through a case: where it ends, or which step
// fails and why, for inspect and apply to word.
#include "host/model/AttachmentSteps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/VarDescription.h"
#include "host/model/CaseFileLoader.h"
#include "host/model/SimulationCase.h"

namespace {

using Failure = AttachmentSteps::Failure;

// A leads to B; B's attachment is not set.
constexpr const char* kChain = R"({"types": [{"name": "Unit", "variables": ["Next", "T"]}],
  "variables": [{"name": "Next", "attaches": "Unit"}, {"name": "T"}],
  "objects": [{"name": "A", "type": "Unit", "values": {"Next": "B", "T": 1}},
              {"name": "B", "type": "Unit", "values": {"T": 2}}]})";

TEST(AttachmentSteps, EachFailureAtItsStep) {
  const auto plant = LoadCaseText(kChain, "chain.case.json");
  const struct {
    const char* path;
    Failure failure;
    std::size_t failedStep;
    std::vector<std::string> objects;  // reached, the last being where the walk ended
  } cases[] = {
      {"/A", Failure::kNone, 0, {"A"}},
      {"/A/Next", Failure::kNone, 0, {"A", "B"}},
      {"/Z/Next", Failure::kNoFirstObject, 0, {}},
      {"/A/Vent", Failure::kNoSuchVariable, 1, {"A"}},
      {"/A/T", Failure::kNotAnAttachment, 1, {"A"}},
      {"/A/Next/Next", Failure::kAttachedToNothing, 2, {"A", "B"}},
      {"/A/Next/T/Next", Failure::kNotAnAttachment, 2, {"A", "B"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const AttachmentSteps steps = FollowAttachments(*plant, VarDescription(c.path).ObjectPath());
    EXPECT_EQ(steps.failure, c.failure);
    EXPECT_EQ(steps.Reached(), c.failure == Failure::kNone);
    EXPECT_EQ(steps.failedStep, c.failedStep);
    std::vector<std::string> reached;
    for (const ModelObject* object : steps.objects) {
      reached.push_back(object->GetName().Str());
    }
    EXPECT_EQ(reached, c.objects);
  }
}

TEST(AttachmentSteps, AnEmptyPathReachesNothing) {
  const auto plant = LoadCaseText(kChain, "chain.case.json");
  EXPECT_EQ(FollowAttachments(*plant, {}).failure, Failure::kNoFirstObject);
}

}  // namespace
