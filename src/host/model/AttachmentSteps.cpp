/*
 * Walks an object path one attachment at a time and stops at the first step that leads to no
 * object of the case. FollowAttachments finds the first object by name, then has StepFailure judge
 * each later segment from the object reached last, which is the back of the list.
 */
#include "host/model/AttachmentSteps.h"

#include "host/ObjectTypeInfo.h"
#include "host/VariableNameInfo.h"
#include "host/model/ModelObject.h"
#include "host/model/SimulationCase.h"
#include "host/model/VariableValue.h"

namespace {

using Failure = AttachmentSteps::Failure;

// Why the attachment `name` of `object` leads to no object of the case; kNone when it leads to one.
Failure StepFailure(const SimulationCase& plant, const ModelObject& object, std::string_view name,
                    ModelObject*& next, const Viewable*& outside) {
  const VariableNameInfo* attachment = object.TypeInfo()->FindVariable(name);
  if (attachment == nullptr) {
    return Failure::kNoSuchVariable;
  }
  if (attachment->Kind() != VK_Attachment) {
    return Failure::kNotAnAttachment;
  }
  const VariableValue* value = object.FindValue(name);
  if (value == nullptr || value->attachment == nullptr) {
    return Failure::kAttachedToNothing;
  }
  // Looked up again by name, so the walk goes on from the case's own object; one the case does not
  // have is handed back through `outside`.
  next = plant.FindObject(value->attachment->GetName().View());
  if (next == nullptr) {
    outside = value->attachment;
    return Failure::kOutsideTheCase;
  }
  return Failure::kNone;
}

}  // namespace

AttachmentSteps FollowAttachments(const SimulationCase& plant, const std::vector<Text>& path) {
  AttachmentSteps steps;
  ModelObject* first = path.empty() ? nullptr : plant.FindObject(path.front().View());
  if (first == nullptr) {
    steps.failure = Failure::kNoFirstObject;
    return steps;
  }
  steps.objects.reserve(path.size());
  steps.objects.push_back(first);
  // For T-100/Feed/FluidPackage, a failure at Feed gives failedStep 1, with T-100 as the one
  // object in the list.
  for (std::size_t step = 1; step < path.size(); ++step) {
    ModelObject* next = nullptr;
    steps.failure =
        StepFailure(plant, *steps.objects.back(), path[step].View(), next, steps.outside);
    if (steps.failure != Failure::kNone) {
      steps.failedStep = step;
      return steps;
    }
    steps.objects.push_back(next);
  }
  return steps;
}
