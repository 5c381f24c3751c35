#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/UnitConversion.h"
#include "host/model/CaseValueLocations.h"
#include "host/model/SimulationCase.h"
#include "xlsx/bindings/BindingsForm.h"

namespace TelmApply {

// Why a moniker names no variable of the case. The values each kind names, in their order:
enum class VariableProblemKind {
  kNone,
  kControlCharacter,        // the moniker
  kNotAVariableMoniker,     // the moniker
  kNoObject,                // the object's name
  kNoAttachment,            // object type, object, the attachment
  kAttachmentLeadsNowhere,  // object type, object, the attachment
  kAttachedObjectMissing,   // the attachment, the object it names
  kNameIsNoValue,           // object type, object
  kNoVariable,              // object type, object, the variable
  kNoSingleValue,           // the moniker, the variable, its count of flexible dimensions
  kNoElement                // object type, object, the variable, the element ("[1,2]")
};

struct VariableProblem {
  VariableProblemKind kind = VariableProblemKind::kNone;
  std::vector<std::string> values;
};

// A variable of the case that a workbook cell is bound to, as the case holds
// it now: where its value is kept (the object the moniker's path leads to,
// not the object it starts from) and what the case holds there, shown in the
// unit set the variables are found for.
struct CaseVariable {
  const ModelObject* object = nullptr;
  const VariableDefinition* definition = nullptr;
  CaseValueAddress address;  // objects[k].values.VARIABLE, with [i] or [i][j]

  TelmXlsx::ValueKind kind = TelmXlsx::ValueKind::kUnknown;
  // As the case holds it now, whatever a workbook says.
  TelmXlsx::BoundState state = TelmXlsx::BoundState::kCalculated;
  bool hasValue = false;
  double internal = 0.0;  // a number in the case's internal unit
  double shown = 0.0;     // internal * scale + offset
  double scale = 1.0;
  double offset = 0.0;
  std::string text;      // a text, an enumeration's entry, an attached object's name
  std::string quantity;  // a number's quantity; empty for a plain number
  std::string unit;      // a number's unit in the unit set asked for
  // The quantity's unit in a unit set that shows internal values as they are; empty when none.
  std::string internalUnit;
  UnitConvType conversion = kNoUnitConversion;

  // The objects the moniker's attachment steps lead to now, one a step, and
  // the attachments they take ("Feed" of "/V-100/Feed:Temperature").
  std::vector<std::string> pathObjects;
  std::vector<std::string> pathSteps;

  // Why the moniker names no variable of the case; kNone when it names one.
  VariableProblem problem;
};

// Finds the variables of one case by absolute moniker, with their numbers shown
// in one of its unit sets. The case need not be the active one, and no unit
// set is selected: cases can be read side by side.
class CaseVariables {
 public:
  // kNoUnitSet, or a set the case does not have, shows numbers as the case holds them.
  CaseVariables(const SimulationCase& plant, UnitSet unitSet);

  // The variable `moniker` ("/E-100/Feed:Temperature", "/C-1:KValue[1,2]") names,
  // or one whose `problem` says which step finds nothing.
  CaseVariable Find(const std::string& moniker) const;

 private:
  const SimulationCase& plant_;
  UnitSet unitSet_;
  std::unordered_map<const ModelObject*, std::size_t> places_;  // objects[k]
};

}  // namespace TelmApply
