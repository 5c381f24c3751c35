#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/UnitConversion.h"
#include "host/model/CaseValueLocations.h"
#include "host/model/SimulationCase.h"
#include "xlsx/bindings/BindingsForm.h"

// A variable of the case that a workbook cell is bound to, as the case holds
// it now: where its value is kept (the object the moniker's path leads to,
// not the object it starts from) and what the host reads there, in the unit
// set that is active.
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
  std::string unit;      // a number's unit in the active unit set
  // The quantity's unit in a unit set that shows internal values as they are; empty when none.
  std::string internalUnit;
  UnitConvType conversion = kNoUnitConversion;

  // The objects the moniker's attachment steps lead to now, one a step, and
  // the attachments they take ("Feed" of "/V-100/Feed:Temperature").
  std::vector<std::string> pathObjects;
  std::vector<std::string> pathSteps;

  // Why the moniker names no variable of the case; empty when it names one.
  std::string problem;
};

// Finds the variables of one case (the active one) by absolute moniker.
class CaseVariables {
 public:
  explicit CaseVariables(const SimulationCase& plant);

  // The variable `moniker` ("/E-100/Feed:Temperature", "/C-1:KValue[1,2]") names,
  // or one whose `problem` says which step finds nothing.
  CaseVariable Find(const std::string& moniker) const;

 private:
  const SimulationCase& plant_;
  std::unordered_map<const ModelObject*, std::size_t> places_;  // objects[k]
};
