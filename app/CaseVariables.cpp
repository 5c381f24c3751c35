/*
 * Resolves an absolute moniker to the value it names in one case: the text is checked and parsed,
 * attachments are followed from object to object, and the variable and its indices are checked
 * against its definition and stored value. Only then is the host asked for the value's details.
 * Find fills one result as it goes and returns it at the first failure with `problem` set, so
 * fields filled by earlier steps stay in it. The case must outlive the finder, which keeps a
 * reference to it and an index of its objects by pointer.
 */
#include "CaseVariables.h"

#include "TerminalText.h"
#include "host/ObjectTypeInfo.h"
#include "host/UnitSystem.h"
#include "host/VarDescription.h"
#include "host/VariableNameInfo.h"
#include "host/VariableReading.h"
#include "xlsx/sheet/SheetNumbers.h"

namespace {

using TelmXlsx::ValueKind;

// The kind of value of a ZanthVariableKind the host's details lookup returns.
ValueKind ValueKindOfHostKind(int hostKind) {
  switch (hostKind) {
    case ZANTH_KIND_NUMBER:
      return ValueKind::kNumber;
    case ZANTH_KIND_TEXT:
      return ValueKind::kText;
    case ZANTH_KIND_ENUMERATION:
      return ValueKind::kEnumeration;
    case ZANTH_KIND_ATTACHMENT:
      return ValueKind::kAttachment;
    default:
      return ValueKind::kUnknown;
  }
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// "the Stream "S1"", for messages.
std::string ObjectWords(const ModelObject& object) {
  return "the " + object.TypeInfo()->Name().Str() + " " + Quoted(object.GetName().View());
}

std::string ElementWords(const std::vector<std::size_t>& element) {
  // The opening bracket comes with the first index, so {1, 2} gives "[1,2]". The list must not be
  // empty, or only "]" comes out; Find calls this only for a variable with dimensions.
  std::string words;
  for (const std::size_t index : element) {
    words += (words.empty() ? "[" : ",") + std::to_string(index);
  }
  return words + "]";
}

// The unit of a unit set that shows the quantity's values as the case file holds them.
std::string InternalUnit(UnitConvType conversion) {
  // A unit set qualifies when its conversion changes nothing, with scale 1 and offset 0. The
  // comparison is exact, and the first such set in the host's order gives the name.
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
  // The size is filled in before the call, and the other members start at zero, so a number the
  // host leaves alone reads as 0.
  details.size = sizeof details;
  variable.kind =
      ValueKindOfHostKind(Zanth_ReadVariableDetails(moniker.c_str(), &details));
  // Any state but 2 and 1 counts as calculated, the zero the struct starts with included.
  variable.state = details.state == 2   ? TelmXlsx::BoundState::kAdjustable
                   : details.state == 1 ? TelmXlsx::BoundState::kSpecified
                                        : TelmXlsx::BoundState::kCalculated;
  variable.hasValue = details.hasValue != 0;
  // The internal number is kept beside the shown one: 300 with scale 1.8 and offset -459.67 is
  // shown as 80.33.
  variable.internal = details.internal;
  // As a cell shows it, so that it compares with what the workbook holds.
  variable.shown = TelmXlsx::SheetValueOf(details.internal, details.scale, details.offset);
  variable.scale = details.scale;
  variable.offset = details.offset;
  variable.text = details.text;
  variable.quantity = details.quantity;
  variable.unit = details.unit;
}

}  // namespace

CaseVariables::CaseVariables(const SimulationCase& plant) : plant_(plant) {
  // The position in Objects() becomes the k of objects[k] in a value's address, so the index holds
  // only while that list keeps its order.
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
  // path.front() below needs a path with at least one object, so a moniker without an object path
  // has to end here.
  if (!description.IsWellFormed() || !description.IsAbsolute() || !description.HasObjectPath() ||
      !description.HasVariable()) {
    found.problem = Quoted(moniker) + " is not the moniker of a variable of an object";
    return found;
  }
  const std::vector<Text> path = description.ObjectPath();
  const ModelObject* object = plant_.FindObject(path.front().View());
  if (object == nullptr) {
    found.problem = "the case has no object " + Quoted(path.front().View());
    return found;
  }
  // The first name is the starting object, so the walk begins at 1. "/V-100/Feed:Temperature"
  // starts at V-100 and takes the one step Feed, after which `object` is the attached object. With
  // no attachment in the moniker the loop does not run and both path lists stay empty.
  for (std::size_t step = 1; step < path.size(); ++step) {
    const std::string_view name = path[step].View();
    const VariableNameInfo* attachment = object->TypeInfo()->FindVariable(name);
    const VariableValue* value = object->FindValue(name);
    if (attachment == nullptr || attachment->Kind() != VK_Attachment) {
      found.problem = ObjectWords(*object) + " has no attachment " + Quoted(name);
      return found;
    }
    if (value == nullptr || value->attachment == nullptr) {
      found.problem =
          "the attachment " + Quoted(name) + " of " + ObjectWords(*object) + " leads to no object";
      return found;
    }
    // The walk goes on with the object the case has under the attached object's name, because the
    // address below needs a pointer that places_ knows.
    object = plant_.FindObject(value->attachment->GetName().View());
    if (object == nullptr) {
      found.problem = "the attachment " + Quoted(name) + " leads to the object " +
                      Quoted(value->attachment->GetName().View()) +
                      ", which the case does not have";
      return found;
    }
    found.pathSteps.emplace_back(name);
    found.pathObjects.push_back(object->GetName().Str());
  }
  const std::string variableName = description.VariableName().Str();
  // Tested before the lookup, so that the answer does not depend on whether the type lists such a
  // variable.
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
  // at() throws for an object that is not in the index, so the case must still have the objects it
  // had when this finder was built.
  found.address.object = places_.at(object);
  found.address.variable = variableName;

  const int dimensions = found.definition->DimensionCount();
  // A cell holds one value, so the indices must match the dimensions in number: "/C-1:KValue[1,2]"
  // passes when KValue has two flexible dimensions and is turned away when it has one.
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
  // ElementAt answers with a negative number when there is no such element. A variable without
  // dimensions skips this test even when no value is stored, and `hasValue` then carries what the
  // host says.
  if (dimensions > 0 && (value == nullptr || value->ElementAt(indices) < 0)) {
    found.problem = Quoted(variableName) + " of " + ObjectWords(*object) + " has no element " +
                    ElementWords(found.address.element);
    return found;
  }
  ReadDetails(moniker, found);
  // Has to follow ReadDetails, which sets the kind. Values of other kinds keep kNoUnitConversion
  // and an empty internal unit.
  if (found.kind == ValueKind::kNumber) {
    found.conversion =
        GetUnitConvTypeFromVarType(object->GetEDVarType(description.GetVariablePart()));
    found.internalUnit = InternalUnit(found.conversion);
  }
  return found;
}
