/*
 * Answers the host's questions about an object's variables from the values held under their names.
 * Most queries take one path: AttachedObject finds the object the description leads to, null gives
 * an empty or default answer, another object is asked with the rest of the description, and only
 * for this object is its own value looked up. Where none is held, the answer comes from Viewable,
 * the variable's type or an empty result. The ordered list is separate from the index and shows
 * newly set values only after OrderValuesByType has run.
 */
#include "host/model/ModelObject.h"

#include <array>
#include <cstdio>
#include <span>
#include <tuple>

#include "host/ObjectTypeInfo.h"
#include "host/model/SimulationCase.h"

namespace {

Text FormatNumber(double number) {
  if (number == kHostEmptyValue) {
    return Text();
  }
  char buffer[32];
  // Ten significant digits without trailing zeros: 310.5 stays "310.5" and 1234567890123 becomes
  // "1.23456789e+12". The longest finite result has 17 characters, so the buffer holds it.
  std::snprintf(buffer, sizeof buffer, "%.10g", number);
  return Text(buffer);
}

// The number must equal an entry's value exactly; a number without an entry gives empty text.
Text EnumerationText(const VariableDefinition& definition, double value) {
  for (const VarEnumEntry& entry : definition.enumeration) {
    if (entry.value == value) {
      return entry.text;
    }
  }
  return Text();
}

}  // namespace

ModelObject::ModelObject(const SimulationCase& owningCase, Viewable* owner,
                         const ObjectTypeInfo* type, Text name)
    : Viewable(owner, type, std::move(name)), case_(&owningCase) {}

int ModelObject::ElementOf(const VariableValue& value, const VarDescription& variable) {
  // Read for every bound cell: the indexes stay on the stack. A value holds at
  // most as many dimensions as its extent, so more name no element.
  std::array<std::int32_t, std::tuple_size_v<decltype(value.extent)>> indices{};
  const int dimensions = variable.NFlexDimensions();
  // Tested before the loop, which would otherwise write past the end of `indices`.
  if (dimensions > static_cast<int>(indices.size())) {
    return -1;
  }
  for (int d = 0; d < dimensions; ++d) {
    indices[static_cast<std::size_t>(d)] = variable.DimensionIndex(d);
  }
  return value.ElementAt(std::span(indices.data(), static_cast<std::size_t>(dimensions)));
}

double ModelObject::Value(const VarDescription& variable) const {
  Viewable* target = AttachedObject(variable);
  if (target == nullptr) {
    return kHostEmptyValue;
  }
  // The description is shortened by GetVariablePart before it is passed on, so the other object
  // resolves only what remains. The queries below forward in the same way.
  if (target != this) {
    return target->Value(variable.GetVariablePart());
  }
  const VariableValue* value = FindValue(variable.VariableName().View());
  // A value can be held without numbers; the base class then answers, and the index below is never
  // used on an empty list.
  if (value == nullptr || value->numbers.empty()) {
    return Viewable::Value(variable);
  }
  const int element = ElementOf(*value, variable);
  return element < 0 ? kHostEmptyValue : value->numbers[static_cast<std::size_t>(element)];
}

Text ModelObject::TextValue(const VarDescription& variable) const {
  Viewable* target = AttachedObject(variable);
  if (target == nullptr) {
    return Text();
  }
  if (target != this) {
    return target->TextValue(variable.GetVariablePart());
  }
  const VariableValue* value = FindValue(variable.VariableName().View());
  if (value == nullptr) {
    return Viewable::TextValue(variable);
  }
  // An attachment is shown by its object's name and has no element to pick, so it is dealt with
  // before ElementOf.
  if (value->definition->kind == VK_Attachment) {
    return value->attachment == nullptr ? Text() : value->attachment->GetName();
  }
  const int element = ElementOf(*value, variable);
  if (element < 0) {
    return Text();
  }
  const auto at = static_cast<std::size_t>(element);
  switch (value->definition->kind) {
    case VK_Text:
      return value->texts[at];
    case VK_Enumerated:
      return EnumerationText(*value->definition, value->numbers[at]);
    default:
      return FormatNumber(value->numbers[at]);
  }
}

AttachableObjects ModelObject::GetAttachableObjects(const VarDescription& variable) const {
  Viewable* target = AttachedObject(variable);
  if (target == nullptr) {
    return AttachableObjects();
  }
  if (target != this) {
    return target->GetAttachableObjects(variable.GetVariablePart());
  }
  const VariableNameInfo* info = TypeInfo()->FindVariable(variable.VariableName().View());
  // Both a variable the type does not know and one without an attachment type offer nothing to
  // attach.
  if (info == nullptr || info->Definition().attachmentType == nullptr) {
    return AttachableObjects();
  }
  return case_->AttachableObjectsOfType(info->Definition().attachmentType);
}

ModifyState ModelObject::VariableStatus(const VarDescription& variable) const {
  Viewable* target = AttachedObject(variable);
  if (target == nullptr) {
    // A description that leads to no object is reported as calculated, while its value is empty.
    return MS_Calculated;
  }
  if (target != this) {
    return target->VariableStatus(variable.GetVariablePart());
  }
  if (const VariableValue* value = FindValue(variable.VariableName().View())) {
    return value->state;
  }
  return Viewable::VariableStatus(variable);  // the variable's default state
}

VariableType ModelObject::GetEDVarType(const VarDescription& variable) const {
  Viewable* target = AttachedObject(variable);
  if (target == nullptr) {
    return variable.Type();
  }
  if (target != this) {
    return target->GetEDVarType(variable.GetVariablePart());
  }
  const VariableValue* value = FindValue(variable.VariableName().View());
  // A type refined for this one value takes precedence over the type in the description.
  if (value != nullptr && value->refinedType != kNoVariableType) {
    return value->refinedType;
  }
  return variable.Type();
}

// Only a unique-tag search is answered, with this object as its start; for other messages the
// result is false and the message is left as it was.
bool ModelObject::GenMessage(MessageInfo& message) {
  return case_->AnswerTagSearch(this, message);
}

HVector<IndexRange> ModelObject::DimensionRanges(const VarDescription& variable) const {
  HVector<IndexRange> ranges;
  Viewable* target = AttachedObject(variable);
  if (target == nullptr) {
    return ranges;
  }
  if (target != this) {
    return target->DimensionRanges(variable.GetVariablePart());
  }
  const VariableValue* value = FindValue(variable.VariableName().View());
  if (value == nullptr) {
    return ranges;
  }
  for (int d = 0; d < value->definition->DimensionCount(); ++d) {
    // The ranges include both ends: an extent of 5 gives 0 to 4, and an extent of 0 gives 0 to -1,
    // which holds no index.
    ranges.Append(IndexRange{0, value->extent[static_cast<std::size_t>(d)] - 1});
  }
  return ranges;
}

const VariableValue* ModelObject::FindValue(std::string_view name) const {
  const auto found = values_.find(name);
  return found == values_.end() ? nullptr : &found->second;
}

// The value must have a definition, as its name is the key. The name is copied before the value is
// moved away, and a second value for the same variable replaces the first.
void ModelObject::SetValue(VariableValue value) {
  const std::string name = value.definition->name.Str();
  values_.insert_or_assign(name, std::move(value));
}

// Starts from an empty list, so it can be run again after more values are set. A value whose
// variable is not in the type's list stays reachable by name but is left out here. The entries
// point into values_ and own nothing.
void ModelObject::OrderValuesByType() {
  valuesInOrder_.clear();
  VariableNameIterator variables(TypeInfo()->GetVariables());
  for (const VariableNameInfo* info = variables.Next(); info != nullptr; info = variables.Next()) {
    if (const VariableValue* value = FindValue(info->Name().View())) {
      valuesInOrder_.push_back(value);
    }
  }
}

Viewable* ModelObject::Attachment(const Text& name) const {
  const VariableValue* value = FindValue(name.View());
  return value == nullptr ? nullptr : value->attachment;
}
