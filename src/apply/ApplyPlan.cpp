#include "apply/ApplyPlan.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>

#include "apply/LineBreaks.h"
#include "host/Quoted.h"
#include "host/VarDescription.h"
#include "xlsx/sheet/CellReference.h"
#include "xlsx/sheet/SheetNumbers.h"

namespace TelmApply {

namespace {

using TelmXlsx::Access;
using TelmXlsx::BindingCell;
using TelmXlsx::BindingDetails;
using TelmXlsx::BoundWorkbook;
using TelmXlsx::CellContent;
using TelmXlsx::ValueKind;

// A sheet's name as a formula writes it: quoted unless it is letters, digits and "_".
std::string SheetWords(const std::string& sheet) {
  const bool plain = !sheet.empty() && std::isdigit(static_cast<unsigned char>(sheet[0])) == 0 &&
                     std::all_of(sheet.begin(), sheet.end(), [](char c) {
                       return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
                     });
  if (plain) {
    return sheet;
  }
  return TelmXlsx::QuotedSheetName(sheet);
}

CellProblemReason ReasonOf(CellProblemKind kind, std::vector<std::string> values = {}) {
  CellProblemReason reason;
  reason.kind = kind;
  reason.values = std::move(values);
  return reason;
}

// An edit of a cell of this access, which is not applied.
CellProblemReason NotAnInput(Access access) {
  CellProblemReason reason = ReasonOf(CellProblemKind::kNotAnInput);
  reason.access = access;
  return reason;
}

// A number as the workbook shows it, with its unit.
std::string NumberWords(double shown, const std::string& unit) {
  std::string words = TelmXlsx::ShortestText(TelmXlsx::RoundToSheetDigits(shown));
  return unit.empty() ? words : words + " " + unit;
}

std::string TextWords(ValueKind kind, const std::string& text) {
  if (text.empty() && kind != ValueKind::kText) {
    return "no value";
  }
  return Quoted(text);
}

// The value the case holds now, as the workbook shows it.
std::string CurrentWords(const CaseVariable& variable) {
  if (variable.kind == ValueKind::kNumber) {
    return variable.hasValue ? NumberWords(variable.shown, variable.unit) : "no value";
  }
  return TextWords(variable.kind, variable.text);
}

// The value the workbook was made from.
std::string MadeFromWords(const BindingCell& binding, const CaseVariable& variable) {
  if (variable.kind != ValueKind::kNumber) {
    return TextWords(variable.kind, binding.internal);
  }
  if (binding.internal.empty()) {
    return "no value";
  }
  const std::optional<double> shown = TelmXlsx::ParseNumberText(binding.shown);
  return shown ? NumberWords(*shown, variable.unit) : binding.internal.Str();
}

std::string NewWords(const NewValue& read, const CaseVariable& variable) {
  if (variable.kind == ValueKind::kNumber) {
    return read.value.present ? NumberWords(read.shown, variable.unit) : "no value";
  }
  return TextWords(variable.kind, read.value.text);
}

std::string InternalWords(double internal, const CaseVariable& variable) {
  const std::string number = TelmXlsx::ShortestText(internal);
  return variable.internalUnit.empty() ? number : number + " " + variable.internalUnit;
}

// Whether the case holds now the value the workbook was made from.
bool HoldsMadeFromValue(const BindingCell& binding, const CaseVariable& variable) {
  if (variable.kind != ValueKind::kNumber) {
    return SameLines(binding.internal, variable.text);  // an editor may rewrite line breaks
  }
  if (binding.internal.empty()) {
    return !variable.hasValue;
  }
  const std::optional<double> internal = TelmXlsx::ParseNumberText(binding.internal);
  return variable.hasValue && internal && *internal == variable.internal;
}

bool HoldsValue(const CaseVariable& variable, const CaseValue& value) {
  if (variable.kind == ValueKind::kNumber) {
    return value.present ? variable.hasValue && variable.internal == value.number
                         : !variable.hasValue;
  }
  return variable.text == value.text;
}

// A mismatch of `kind` with the values it names, for no cells yet.
Mismatch Of(MismatchKind kind, std::vector<std::string> values) {
  Mismatch mismatch;
  mismatch.kind = kind;
  mismatch.values = std::move(values);
  return mismatch;
}

Mismatch OtherKind(std::vector<std::string> variable, ValueKind inCase, ValueKind inWorkbook) {
  Mismatch mismatch = Of(MismatchKind::kOtherKind, std::move(variable));
  mismatch.caseKind = inCase;
  mismatch.workbookKind = inWorkbook;
  return mismatch;
}

// A number as the workbook shows it, without its unit.
std::string ShownNumber(double shown) {
  return TelmXlsx::ShortestText(TelmXlsx::RoundToSheetDigits(shown));
}

// How the bound variable is not the one the workbook was made for; nothing when it is.
// `unitSetMissing` is the workbook's unit set the case does not have, when it has not.
std::optional<Mismatch> MismatchOf(const BindingCell& binding, const BindingDetails& details,
                                   const CaseVariable& variable, const std::string& unitSet,
                                   const std::optional<Mismatch>& unitSetMissing) {
  if (variable.problem.kind != VariableProblemKind::kNone) {
    Mismatch noVariable = Of(MismatchKind::kNoVariable, variable.problem.values);
    noVariable.variableProblem = variable.problem.kind;
    return noVariable;
  }
  const std::vector<std::string> named{variable.address.variable,
                                       variable.object->TypeInfo()->Name().Str(),
                                       variable.object->GetName().Str()};
  if (variable.kind != details.kind) {
    return OtherKind(named, variable.kind, details.kind);
  }
  if (variable.kind != ValueKind::kNumber) {
    return std::nullopt;
  }
  if (variable.quantity != details.quantity) {
    std::vector<std::string> values = named;
    values.push_back(variable.quantity);
    values.push_back(details.quantity);
    return Of(MismatchKind::kOtherQuantity, values);
  }
  if (!details.quantity.empty() && unitSetMissing) {
    return unitSetMissing;
  }
  if (variable.unit != details.unit) {
    return Of(MismatchKind::kOtherUnit, {details.quantity, variable.unit, unitSet, details.unit});
  }
  // A unit of the same name that converts otherwise shows the same value as another number.
  const std::optional<double> madeFrom = TelmXlsx::ParseNumberText(binding.internal);
  const std::optional<double> shown = TelmXlsx::ParseNumberText(binding.shown);
  if (madeFrom && shown && variable.hasValue && *madeFrom == variable.internal &&
      !TelmXlsx::SameSheetNumber(variable.shown, *shown)) {
    return Of(MismatchKind::kOtherConversion,
              {details.quantity, details.unit, ShownNumber(*shown), ShownNumber(variable.shown)});
  }
  return std::nullopt;
}

// Why the case's value cannot take an edit now although the variable is an
// input: a cell cannot show it as it is; kNone when it can.
CellProblemKind NoInputNow(const CaseVariable& variable) {
  if (variable.kind == ValueKind::kNumber && variable.hasValue &&
      !(std::abs(variable.shown) <= TelmXlsx::kLargestSheetNumber)) {
    return CellProblemKind::kNumberTooLargeNow;
  }
  if (variable.kind != ValueKind::kNumber &&
      TelmXlsx::Utf16Units(variable.text) > TelmXlsx::kCellTextUnits) {
    return CellProblemKind::kTextTooLongNow;
  }
  return CellProblemKind::kNone;
}

// What the case holds otherwise now than when the workbook was made, in a
// way that no edit may be written over: the variable is no input any more,
// its state changed, or its moniker's path leads to another object. Nothing
// when none of these holds; the place is the caller's to fill.
std::optional<Unforceable> ChangedSinceMade(const BindingCell& binding,
                                            const BindingDetails& details,
                                            const CaseVariable& variable, int formVersion) {
  using TelmXlsx::BoundState;
  Unforceable changed;
  changed.madeState = details.state;
  changed.nowState = variable.state;
  // The path first: when it leads elsewhere, so does everything after it.
  if (formVersion >= 2 && binding.pathObjects.size() != variable.pathObjects.size()) {
    changed.kind = UnforceableKind::kPathUnrecorded;
    changed.values = {binding.moniker};
    return changed;
  }
  for (std::size_t step = 0; formVersion >= 2 && step < variable.pathObjects.size(); ++step) {
    if (binding.pathObjects[step] != variable.pathObjects[step]) {
      const std::string from =
          step == 0 ? VarDescription(binding.moniker.c_str()).ObjectPath().front().Str()
                    : binding.pathObjects[step - 1];
      changed.kind = UnforceableKind::kPathLeadsElsewhere;
      changed.values = {variable.pathSteps[step], from, binding.pathObjects[step],
                        variable.pathObjects[step]};
      return changed;
    }
  }
  changed.values = {variable.address.variable, variable.object->TypeInfo()->Name().Str(),
                    variable.object->GetName().Str()};
  if (variable.state == BoundState::kCalculated) {
    changed.kind = UnforceableKind::kCalculatedNow;
    return changed;
  }
  if (variable.state != details.state) {
    changed.kind = UnforceableKind::kStateChanged;
    return changed;
  }
  return std::nullopt;
}

// An edited input cell with the value it gives.
struct Candidate {
  CellPlace place;
  const BindingCell* binding;
  CellContent content;
  CaseVariable variable;
  NewValue read;
};

class Planner {
 public:
  Planner(const BoundWorkbook& workbook, const SimulationCase& plant)
      : workbook_(workbook),
        plant_(plant),
        unitSet_(UnitSetOf(workbook.bindings, plant)),
        variables_(plant, unitSet_) {}

  ApplyPlan Plan() {
    const TelmXlsx::BindingsDocument& bindings = workbook_.bindings;
    plan_.unitSet = bindings.unitSet;
    plan_.caseName = plant_.Name().Str();
    if (bindings.caseName != plant_.Name().Str()) {
      plan_.otherCase = bindings.caseName;
    }
    if (!bindings.unitSet.empty() && unitSet_ == kNoUnitSet) {
      unitSetMissing_ = Of(MismatchKind::kUnitSetMissing, {bindings.unitSet, UnitSetsOfCase()});
      AddMismatch(*unitSetMissing_, nullptr);
    }
    if (bindings.version < 2) {
      plan_.warnings.push_back(ApplyWarning::kEarlierBindingsForm);
    }
    movedSheets_.assign(bindings.sheets.size(), false);
    for (std::size_t s = 0; s < workbook_.movedAt.size() && s < bindings.sheets.size(); ++s) {
      if (!workbook_.movedAt[s].empty()) {
        movedSheets_[s] = true;
        AddMismatch(Of(MismatchKind::kCellsMoved, {bindings.sheets[s], workbook_.movedAt[s]}),
                    nullptr);
      }
    }
    if (const auto& held = workbook_.heldFor) {
      std::size_t next = 0;  // into held and workbook_.cells
      for (std::size_t i = 0; i < bindings.cells.size(); ++i) {
        const bool isHeld =
            next < held->size() && next < workbook_.cells.size() && (*held)[next] == i;
        ReadCell(bindings.cells[i], isHeld ? &workbook_.cells[next++] : nullptr);
      }
    } else {
      for (std::size_t i = 0; i < bindings.cells.size() && i < workbook_.cells.size(); ++i) {
        ReadCell(bindings.cells[i], &workbook_.cells[i]);
      }
    }
    MakeChanges();
    return std::move(plan_);
  }

 private:
  // The workbook's unit set in the case; the case's default when the workbook names none.
  static UnitSet UnitSetOf(const TelmXlsx::BindingsDocument& bindings,
                           const SimulationCase& plant) {
    return bindings.unitSet.empty() ? plant.DefaultUnitSet() : plant.FindUnitSet(bindings.unitSet);
  }

  std::string UnitSetsOfCase() const {
    std::string sets;
    for (const Text& set : plant_.UnitSetNames()) {
      sets += (sets.empty() ? "" : ", ") + set.Str();
    }
    return sets;
  }

  // Cells of one kind and the same values are listed together; `place` is null
  // for the whole workbook.
  void AddMismatch(const Mismatch& mismatch, const CellPlace* place) {
    const auto [at, added] =
        mismatchIndex_.try_emplace({mismatch.kind, mismatch.values, mismatch.caseKind,
                                    mismatch.workbookKind, mismatch.variableProblem},
                                   plan_.mismatches.size());
    if (added) {
      plan_.mismatches.push_back(mismatch);
      plan_.mismatches.back().cells.clear();
    }
    if (place != nullptr) {
      plan_.mismatches[at->second].cells.push_back(*place);
    }
  }

  // `held` is null for a cell not held, which holds what its binding recorded.
  void ReadCell(const BindingCell& binding, const CellContent* held) {
    static const CellContent kEmpty;
    const CellContent& content = held != nullptr ? *held : kEmpty;
    const TelmXlsx::BindingsDocument& bindings = workbook_.bindings;
    const BindingDetails& details = bindings.details.at(binding.details);
    // Made only for a cell that is told of: most of a million are not.
    const auto place = [&] {
      return CellPlace{bindings.sheets.at(binding.sheet), binding.cell, binding.moniker};
    };
    if (movedSheets_[binding.sheet]) {
      return;  // its cells may hold the values of other cells
    }
    // The workbook may only make a cell less writable than the case does.
    const bool input =
        details.access == Access::kInput && details.state != TelmXlsx::BoundState::kCalculated;
    if (content.kind == CellContent::Kind::kMissingSheet) {
      if (input) {
        const CellPlace missing = place();
        AddMismatch(Of(MismatchKind::kSheetMissing, {missing.sheet}), &missing);
      }
      return;
    }
    const bool changed = held != nullptr && CellChanged(binding, details, content);
    if (!input) {
      if (changed) {
        plan_.ignored.push_back({place(), CellWords(content), NotAnInput(details.access)});
      }
      return;
    }
    CaseVariable variable = variables_.Find(binding.moniker);
    if (const std::optional<Mismatch> mismatch =
            MismatchOf(binding, details, variable, bindings.unitSet, unitSetMissing_)) {
      const CellPlace mismatched = place();
      AddMismatch(*mismatch, &mismatched);
      return;
    }
    if (!changed) {
      return;
    }
    if (std::optional<Unforceable> changedSinceMade =
            ChangedSinceMade(binding, details, variable, bindings.version)) {
      changedSinceMade->place = place();
      plan_.unforceable.push_back(std::move(*changedSinceMade));
      return;
    }
    if (const CellProblemKind why = NoInputNow(variable); why != CellProblemKind::kNone) {
      plan_.ignored.push_back({place(), CellWords(content), ReasonOf(why)});
      return;
    }
    NewValue read = ReadNewValue(details, content, variable, plant_);
    if (read.problem.kind != CellProblemKind::kNone) {
      plan_.errors.push_back({place(), CellWords(content), read.problem});
      return;
    }
    candidates_.push_back({place(), &binding, content, std::move(variable), std::move(read)});
  }

  // One change for each variable the edited cells give a value, in cell order.
  void MakeChanges() {
    std::map<std::tuple<std::size_t, std::string, std::vector<std::size_t>>,
             std::vector<std::size_t>>
        byVariable;
    std::vector<std::vector<std::size_t>*> order;
    for (std::size_t c = 0; c < candidates_.size(); ++c) {
      const CaseValueAddress& address = candidates_[c].variable.address;
      auto [at, added] =
          byVariable.try_emplace({address.object, address.variable, address.element});
      if (added) {
        order.push_back(&at->second);
      }
      at->second.push_back(c);
    }
    for (const std::vector<std::size_t>* group : order) {
      if (GivesOneValue(*group)) {
        plan_.changes.push_back(ChangeOf(*group));
      }
    }
    std::stable_sort(plan_.changes.begin(), plan_.changes.end(),
                     [](const ValueChange& a, const ValueChange& b) {
                       return a.address.object < b.address.object;
                     });
  }

  // True when the cells of one variable agree; an error for each cell that does not.
  bool GivesOneValue(const std::vector<std::size_t>& group) {
    const Candidate& first = candidates_[group.front()];
    bool agree = true;
    for (const std::size_t c : group) {
      const Candidate& other = candidates_[c];
      if (other.read.value.json != first.read.value.json) {
        plan_.errors.push_back({other.place, CellWords(other.content),
                                ReasonOf(CellProblemKind::kDisagreesWithAnother,
                                         {NewWords(other.read, other.variable), first.place.Words(),
                                          NewWords(first.read, first.variable)})});
        agree = false;
      }
    }
    return agree;
  }

  ValueChange ChangeOf(const std::vector<std::size_t>& group) {
    const Candidate& first = candidates_[group.front()];
    const CaseVariable& variable = first.variable;
    ValueChange change;
    change.objectName = variable.object->GetName().Str();
    change.objectType = variable.object->TypeInfo()->Name().Str();
    change.address = variable.address;
    change.newValue = first.read.value;
    change.oldShown = CurrentWords(variable);
    change.newShown = NewWords(first.read, variable);
    const bool converted = variable.scale != 1.0 || variable.offset != 0.0;
    if (variable.kind == ValueKind::kNumber && converted) {
      change.oldInternal = variable.hasValue ? InternalWords(variable.internal, variable) : "";
      change.newInternal =
          first.read.value.present ? InternalWords(first.read.value.number, variable) : "";
    }
    change.alreadyInCase = HoldsValue(variable, first.read.value);
    for (const std::size_t c : group) {
      const Candidate& cell = candidates_[c];
      change.cells.push_back(cell.place);
      if (change.formula.empty() && cell.content.hasFormula) {
        change.formula = FormulaWords(cell.content);
      }
      // A case that holds the workbook's value already (the workbook was applied
      // before) has nothing to be written over.
      if (!change.alreadyInCase && !HoldsMadeFromValue(*cell.binding, variable)) {
        plan_.conflicts.push_back({cell.place, MadeFromWords(*cell.binding, variable),
                                   CurrentWords(variable), change.newShown});
      }
    }
    return change;
  }

  const BoundWorkbook& workbook_;
  const SimulationCase& plant_;
  const UnitSet unitSet_;  // the workbook's, or kNoUnitSet when the case has none of its name
  const CaseVariables variables_;
  std::optional<Mismatch> unitSetMissing_;  // when the case has not the workbook's unit set
  ApplyPlan plan_;
  std::map<
      std::tuple<MismatchKind, std::vector<std::string>, ValueKind, ValueKind, VariableProblemKind>,
      std::size_t>
      mismatchIndex_;
  std::vector<Candidate> candidates_;
  std::vector<bool> movedSheets_;  // of bindings.sheets
};

}  // namespace

std::string CellPlace::Words() const {
  return SheetWords(sheet) + "!" + cell + " (" + moniker + ")";
}

std::size_t ApplyPlan::WriteCount() const {
  return static_cast<std::size_t>(std::count_if(
      changes.begin(), changes.end(), [](const ValueChange& c) { return !c.alreadyInCase; }));
}

ApplyVerdict DecideApply(const ApplyPlan& plan, const ApplyChoices& choices) {
  if (!plan.errors.empty()) {
    return ApplyVerdict::kErrors;
  }
  if (!plan.otherCase.empty() && !choices.otherCase) {
    return ApplyVerdict::kMismatch;
  }
  if (!plan.mismatches.empty() && !choices.partial) {
    return ApplyVerdict::kMismatch;
  }
  if (!plan.unforceable.empty() && !choices.partial) {
    return ApplyVerdict::kConflicts;
  }
  if (!plan.conflicts.empty() && !choices.force) {
    return ApplyVerdict::kConflicts;
  }
  return plan.WriteCount() == 0 ? ApplyVerdict::kNoChanges : ApplyVerdict::kWrite;
}

bool WorthReading(const TelmXlsx::BindingsDocument& bindings, std::size_t binding,
                  const CellContent& content) {
  if (content.kind == CellContent::Kind::kMissingSheet) {
    return true;
  }
  const BindingCell& cell = bindings.cells[binding];
  return cell.details >= bindings.details.size() ||
         CellChanged(cell, bindings.details[cell.details], content);
}

ApplyPlan PlanApply(const BoundWorkbook& workbook, const SimulationCase& plant) {
  return Planner(workbook, plant).Plan();
}

}  // namespace TelmApply
