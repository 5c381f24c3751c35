/*
 * Resolves an absolute moniker to the place in a case where its value is kept, and reads what the
 * case holds there. Find parses the moniker, follows its attachments from object to object, looks
 * the variable up by the last object's type and checks its indexes; only then does ReadValue fill
 * in kind, state, value and unit. The first check that fails ends the search with a problem that
 * carries the names a message needs.
 */
#include "apply/CaseVariables.h"

#include <algorithm>
#include <cmath>

#include "apply/ControlCharacters.h"
#include "host/ObjectTypeInfo.h"
#include "host/UnitSystem.h"
#include "host/VarDescription.h"
#include "host/VariableNameInfo.h"
#include "host/model/AttachmentSteps.h"
#include "host/model/ModelObject.h"
#include "xlsx/sheet/SheetNumbers.h"

namespace TelmApply {

namespace {

using TelmXlsx::ValueKind;

// The object's type and name, then `name`: what a problem of the object names.
std::vector<std::string> ObjectValues(const ModelObject& object, std::string_view name) {
  return {object.TypeInfo()->Name().Str(), object.GetName().Str(), std::string(name)};
}

// Turns {1, 2} into "[1,2]". The opening bracket comes with the first index, so an empty element
// would give a lone "]"; Find calls this only for variables with dimensions.
std::string ElementWords(const std::vector<std::size_t>& element) {
  std::string words;
  for (const std::size_t index : element) {
    words += (words.empty() ? "[" : ",") + std::to_string(index);
  }
  return words + "]";
}

// The unit of a unit set of `plant` that shows the quantity's values as the case file holds them.
std::string InternalUnit(const SimulationCase& plant, const Quantity& quantity) {
  const std::size_t sets = std::min(plant.UnitSetNames().size(), quantity.unitBySet.size());
  for (std::size_t set = 0; set < sets; ++set) {
    const UnitOfSet& unit = quantity.unitBySet[set];
    // Only a scale of exactly 1 and an offset of exactly 0 leave a number as it is. The first such
    // set wins; without one the name is empty.
    if (unit.scale == 1.0 && unit.offset == 0.0) {
      return unit.name.Str();
    }
  }
  return std::string();
}

ValueKind KindOf(VariableKind kind) {
  switch (kind) {
    case VK_Text:
      return ValueKind::kText;
    case VK_Enumerated:
      return ValueKind::kEnumeration;
    case VK_Attachment:
      return ValueKind::kAttachment;
    default:
      return ValueKind::kNumber;
  }
}

TelmXlsx::BoundState BoundStateOf(ModifyState state) {
  switch (state) {
    case MS_Specified:
    // A default counts as specified, so its cell can be an input; UpdatedCaseText marks a default
    // as specified once it is typed over.
    case MS_Defaulted:
      return TelmXlsx::BoundState::kSpecified;
    case MS_Adjustable:
      return TelmXlsx::BoundState::kAdjustable;
    default:
      return TelmXlsx::BoundState::kCalculated;
  }
}

// The unit `quantity` is shown in in `unitSet`; null when there is none.
const UnitOfSet* UnitIn(const Quantity* quantity, UnitSet unitSet) {
  // Without a quantity, or with a set outside its units, there is no unit. ReadValue then keeps
  // scale 1 and offset 0, which shows the number as the case holds it.
  if (quantity == nullptr || unitSet < 0 ||
      unitSet >= static_cast<UnitSet>(quantity->unitBySet.size())) {
    return nullptr;
  }
  return &quantity->unitBySet[static_cast<std::size_t>(unitSet)];
}

// What `object` holds for its own variable `own` of `definition`, into `variable`,
// read from the object itself: the case need not be the active one.
void ReadValue(const SimulationCase& plant, UnitSet unitSet, const ModelObject& object,
               const VarDescription& own, const VariableDefinition& definition,
               CaseVariable& variable) {
  // Null when the object stores nothing for the variable; state and type then come from the
  // definition.
  const VariableValue* value = object.FindValue(definition.name.View());
  variable.kind = KindOf(definition.kind);
  variable.state = BoundStateOf(value != nullptr ? value->state : definition.defaultState);
  if (variable.kind != ValueKind::kNumber) {
    variable.text = object.TextValue(own).Str();
    variable.hasValue = !variable.text.empty();
    return;
  }
  const VariableType type = value != nullptr && value->refinedType != kNoVariableType
                                ? value->refinedType
                                : definition.type;
  variable.conversion = plant.ConversionOf(type);
  const Quantity* quantity = plant.FindQuantity(variable.conversion);
  if (quantity != nullptr) {
    variable.quantity = quantity->name.Str();
    variable.internalUnit = InternalUnit(plant, *quantity);
  }
  if (const UnitOfSet* unit = UnitIn(quantity, unitSet)) {
    variable.unit = unit->name.Str();
    variable.scale = unit->scale;
    variable.offset = unit->offset;
  }
  // The host's empty mark and NaN both mean no value: hasValue stays false and internal stays 0.
  // The shown number is still worked out from that 0, so an offset of 32 makes it 32; test
  // hasValue before using it.
  const double internal = object.Value(own);
  if (internal != kHostEmptyValue && !std::isnan(internal)) {
    variable.hasValue = true;
    variable.internal = internal;
  }
  // As a cell shows it, so that it compares with what the workbook holds.
  variable.shown = TelmXlsx::SheetValueOf(variable.internal, variable.scale, variable.offset);
}

// Which step of the moniker's path leads to no object of the case.
VariableProblem PathProblem(const AttachmentSteps& steps, const std::vector<Text>& path) {
  using Failure = AttachmentSteps::Failure;
  // Handled before back() below, which needs at least one object to have been reached.
  if (steps.failure == Failure::kNoFirstObject) {
    return {VariableProblemKind::kNoObject, {path.front().Str()}};
  }
  const ModelObject& object = *steps.objects.back();
  const std::string_view name = path[steps.failedStep].View();
  switch (steps.failure) {
    case Failure::kAttachedToNothing:
      return {VariableProblemKind::kAttachmentLeadsNowhere, ObjectValues(object, name)};
    case Failure::kOutsideTheCase:
      return {VariableProblemKind::kAttachedObjectMissing,
              {std::string(name), steps.outside->GetName().Str()}};
    default:
      return {VariableProblemKind::kNoAttachment, ObjectValues(object, name)};
  }
}

}  // namespace

CaseVariables::CaseVariables(const SimulationCase& plant, UnitSet unitSet)
    : plant_(plant), unitSet_(unitSet) {
  // Keeps each object's index, from which Find makes the k of objects[k]. The case is held by
  // reference and its objects by pointer, so it must outlive this object and keep its list
  // unchanged.
  for (std::size_t k = 0; k < plant.Objects().size(); ++k) {
    places_.emplace(plant.Objects()[k], k);
  }
}

CaseVariable CaseVariables::Find(const std::string& moniker) const {
  CaseVariable found;
  // No variable's moniker holds one; the host would read a NUL as the moniker's end.
  if (HoldsControlCharacter(moniker)) {
    found.problem = {VariableProblemKind::kControlCharacter, {moniker}};
    return found;
  }
  const VarDescription description(moniker.c_str());
  if (!description.IsWellFormed() || !description.IsAbsolute() || !description.HasObjectPath() ||
      !description.HasVariable()) {
    found.problem = {VariableProblemKind::kNotAVariableMoniker, {moniker}};
    return found;
  }
  const std::vector<Text> path = description.ObjectPath();
  const AttachmentSteps steps = FollowAttachments(plant_, path);
  if (!steps.Reached()) {
    found.problem = PathProblem(steps, path);
    return found;
  }
  // Starts at 1 because path[0] is the object the moniker starts from. "/V-100/Feed:Temperature"
  // gives one step, "Feed", and the name of the object attached there; the two lists stay equally
  // long.
  for (std::size_t step = 1; step < path.size(); ++step) {
    found.pathSteps.emplace_back(path[step].View());
    found.pathObjects.push_back(steps.objects[step]->GetName().Str());
  }
  const ModelObject* object = steps.objects.back();
  const std::string variableName = description.VariableName().Str();
  if (variableName == "Name") {
    found.problem = {VariableProblemKind::kNameIsNoValue,
                     {object->TypeInfo()->Name().Str(), object->GetName().Str()}};
    return found;
  }
  const VariableNameInfo* info = object->TypeInfo()->FindVariable(variableName);
  if (info == nullptr) {
    found.problem = {VariableProblemKind::kNoVariable, ObjectValues(*object, variableName)};
    return found;
  }
  // From here on object, definition and address are set even if a check below fails, so callers
  // must go by `problem` and not by a null object.
  found.object = object;
  found.definition = &info->Definition();
  found.address.object = places_.at(object);
  found.address.variable = variableName;

  const int dimensions = found.definition->DimensionCount();
  // One index per dimension is required, so that a single value is meant: for a variable with two
  // dimensions "[1,2]" passes, "[1]" does not.
  if (description.NFlexDimensions() != dimensions || description.NFlexDimensions(1) > 0) {
    found.problem = {VariableProblemKind::kNoSingleValue,
                     {moniker, variableName, std::to_string(dimensions)}};
    return found;
  }
  std::vector<std::int32_t> indices;
  for (int d = 0; d < dimensions; ++d) {
    indices.push_back(description.DimensionIndex(d));
    found.address.element.push_back(static_cast<std::size_t>(indices.back()));
  }
  const VariableValue* value = object->FindValue(variableName);
  // Only an element needs a stored value. A variable without dimensions goes on to ReadValue,
  // which can fall back on the definition.
  if (dimensions > 0 && (value == nullptr || value->ElementAt(indices) < 0)) {
    std::vector<std::string> values = ObjectValues(*object, variableName);
    values.push_back(ElementWords(found.address.element));
    found.problem = {VariableProblemKind::kNoElement, std::move(values)};
    return found;
  }
  ReadValue(plant_, unitSet_, *object, description.GetVariablePart(), *found.definition, found);
  return found;
}

}  // namespace TelmApply
