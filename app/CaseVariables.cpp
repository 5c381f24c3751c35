#include "CaseVariables.h"

#include "TerminalText.h"
#include "host/ObjectTypeInfo.h"
#include "host/Quoted.h"
#include "host/UnitSystem.h"
#include "host/VarDescription.h"
#include "host/VariableNameInfo.h"
#include "host/VariableReading.h"
#include "host/model/AttachmentSteps.h"
#include "roundtrip/SheetNumbers.h"

namespace {

using TelmRoundTrip::ValueKind;

// "the Stream "S1"", for messages.
std::string ObjectWords(const ModelObject& object) {
  return "the " + object.TypeInfo()->Name().Str() + " " + Quoted(object.GetName().View());
}

// Which step of the moniker's path leads to no object of the case.
std::string PathProblem(const AttachmentSteps& steps, const std::vector<Text>& path) {
  using Failure = AttachmentSteps::Failure;
  if (steps.failure == Failure::kNoFirstObject) {
    return "the case has no object " + Quoted(path.front().View());
  }
  const ModelObject& object = *steps.objects.back();
  const std::string_view name = path[steps.failedStep].View();
  switch (steps.failure) {
    case Failure::kAttachedToNothing:
      return "the attachment " + Quoted(name) + " of " + ObjectWords(object) +
             " leads to no object";
    case Failure::kOutsideTheCase:
      return "the attachment " + Quoted(name) + " leads to the object " +
             Quoted(steps.outside->GetName().View()) + ", which the case does not have";
    default:
      return ObjectWords(object) + " has no attachment " + Quoted(name);
  }
}

std::string ElementWords(const std::vector<std::size_t>& element) {
  std::string words;
  for (const std::size_t index : element) {
    words += (words.empty() ? "[" : ",") + std::to_string(index);
  }
  return words + "]";
}

// The unit of a unit set that shows the quantity's values as the case file holds them.
std::string InternalUnit(UnitConvType conversion) {
  const UnitConvList units(conversion);
  const std::vector<Text>& sets = UnitSystem::Instance().UnitSetNames();
  for (UnitSet set = 0; set < static_cast<UnitSet>(sets.size()); ++set) {
    if (units.Scale(set) == 1.0 && units.Offset(set) == 0.0) {
      return units.DefUnitConvName(set).Str();
    }
  }
  return std::string();
}

// What the host reads for `moniker` now, into `variable`.
void ReadDetails(const std::string& moniker, CaseVariable& variable) {
  ZanthVariableDetails details{};
  details.size = sizeof details;
  variable.kind =
      TelmRoundTrip::ValueKindOfHostKind(Zanth_ReadVariableDetails(moniker.c_str(), &details));
  variable.state = details.state == 2   ? TelmRoundTrip::BoundState::kAdjustable
                   : details.state == 1 ? TelmRoundTrip::BoundState::kSpecified
                                        : TelmRoundTrip::BoundState::kCalculated;
  variable.hasValue = details.hasValue != 0;
  variable.internal = details.internal;
  // As a cell shows it, so that it compares with what the workbook holds.
  variable.shown = TelmRoundTrip::SheetValueOf(details.internal, details.scale, details.offset);
  variable.scale = details.scale;
  variable.offset = details.offset;
  variable.text = details.text;
  variable.quantity = details.quantity;
  variable.unit = details.unit;
}

}  // namespace

CaseVariables::CaseVariables(const SimulationCase& plant) : plant_(plant) {
  for (std::size_t k = 0; k < plant.Objects().size(); ++k) {
    places_.emplace(plant.Objects()[k], k);
  }
}

CaseVariable CaseVariables::Find(const std::string& moniker) const {
  CaseVariable found;
  // No variable's moniker holds one; the host would read a NUL as the moniker's end.
  if (HoldsControlCharacter(moniker)) {
    found.problem =
        "the moniker " + Quoted(moniker) + " holds a control character; it names no " + "variable";
    return found;
  }
  const VarDescription description(moniker.c_str());
  if (!description.IsWellFormed() || !description.IsAbsolute() || !description.HasObjectPath() ||
      !description.HasVariable()) {
    found.problem = Quoted(moniker) + " is not the moniker of a variable of an object";
    return found;
  }
  const std::vector<Text> path = description.ObjectPath();
  const AttachmentSteps steps = FollowAttachments(plant_, path);
  if (!steps.Reached()) {
    found.problem = PathProblem(steps, path);
    return found;
  }
  for (std::size_t step = 1; step < path.size(); ++step) {
    found.pathSteps.emplace_back(path[step].View());
    found.pathObjects.push_back(steps.objects[step]->GetName().Str());
  }
  const ModelObject* object = steps.objects.back();
  const std::string variableName = description.VariableName().Str();
  if (variableName == "Name") {
    found.problem = "\"Name\" is the name of " + ObjectWords(*object) +
                    ", which is not a value the case file holds";
    return found;
  }
  const VariableNameInfo* info = object->TypeInfo()->FindVariable(variableName);
  if (info == nullptr) {
    found.problem = ObjectWords(*object) + " has no variable " + Quoted(variableName);
    return found;
  }
  found.object = object;
  found.definition = &info->Definition();
  found.address.object = places_.at(object);
  found.address.variable = variableName;

  const int dimensions = found.definition->DimensionCount();
  if (description.NFlexDimensions() != dimensions || description.NFlexDimensions(1) > 0) {
    found.problem = Quoted(moniker) + " names no single value: " + Quoted(variableName) + " has " +
                    std::to_string(dimensions) + " flexible dimension(s), and a cell holds one " +
                    "value, with an index for each";
    return found;
  }
  std::vector<std::int32_t> indices;
  for (int d = 0; d < dimensions; ++d) {
    indices.push_back(description.DimensionIndex(d));
    found.address.element.push_back(static_cast<std::size_t>(indices.back()));
  }
  const VariableValue* value = object->FindValue(variableName);
  if (dimensions > 0 && (value == nullptr || value->ElementAt(indices) < 0)) {
    found.problem = Quoted(variableName) + " of " + ObjectWords(*object) + " has no element " +
                    ElementWords(found.address.element);
    return found;
  }
  ReadDetails(moniker, found);
  if (found.kind == ValueKind::kNumber) {
    found.conversion =
        GetUnitConvTypeFromVarType(object->GetEDVarType(description.GetVariablePart()));
    found.internalUnit = InternalUnit(found.conversion);
  }
  return found;
}
