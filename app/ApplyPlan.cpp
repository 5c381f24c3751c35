/*
 * Compares the cells of a bound workbook with the loaded case and sorts what it finds into an
 * ApplyPlan; nothing is written here. PlanApply runs a Planner, which first checks the workbook as
 * a whole, then passes the bound cells one by one through ReadCell, where a cell is dropped,
 * listed with a reason or kept as a candidate. Once the cells are read, MakeChanges joins the
 * candidates of one variable into one change and notes conflicts. The checks return their reason
 * as text, and an empty text means no objection. DecideApply then weighs the finished plan against
 * the user's choices.
 */
#include "ApplyPlan.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>

#include "LineBreaks.h"
#include "host/UnitSystem.h"
#include "host/VarDescription.h"
#include "xlsx/sheet/CellReference.h"
#include "xlsx/sheet/SheetNumbers.h"

namespace {

using TelmXlsx::Access;
using TelmXlsx::BindingCell;
using TelmXlsx::BindingDetails;
using TelmXlsx::BoundWorkbook;
using TelmXlsx::CellContent;
using TelmXlsx::ValueKind;

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// A sheet's name as a formula writes it: quoted unless it is letters, digits and "_".
std::string SheetWords(const std::string& sheet) {
  // An empty name and one that starts with a digit are quoted too: Feed_1 stays as it is, 1Feed
  // does not.
  const bool plain = !sheet.empty() && std::isdigit(static_cast<unsigned char>(sheet[0])) == 0 &&
                     std::all_of(sheet.begin(), sheet.end(), [](char c) {
                       // The cast is needed because isalnum is undefined for negative values,
                       // which the bytes of non-ASCII letters are where char is signed.
                       return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
                     });
  if (plain) {
    return sheet;
  }
  return TelmXlsx::QuotedSheetName(sheet);
}

// The words carry their article because MismatchOf puts them straight after "is" and "shows".
const char* KindWords(ValueKind kind) {
  switch (kind) {
    case ValueKind::kNumber:
      return "a number";
    case ValueKind::kText:
      return "a text";
    case ValueKind::kEnumeration:
      return "an entry of a list";
    case ValueKind::kAttachment:
      return "an attached object";
    case ValueKind::kUnknown:
      break;
  }
  return "no value the program knows";
}

std::string QuantityWords(const std::string& quantity) {
  return quantity.empty() ? std::string("a plain number") : "a " + quantity;
}

// Why an edit of a cell of this access is not applied.
std::string NotAnInput(Access access) {
  switch (access) {
    case Access::kCalculated:
      return "the case calculates this value; edits to it are not applied";
    case Access::kCut:
      return "the text was longer than a cell holds and the cell showed only its start";
    case Access::kOutOfRange:
      return "the case's number was too large for a sheet and the cell was left empty";
    case Access::kMoniker:
      return "the workbook was made without the case's values (the cell showed its moniker)";
    case Access::kUnknown:
      return "the moniker named no variable of the case when the workbook was made";
    case Access::kInput:
      break;
  }
  return std::string();
}

// A number as the workbook shows it, with its unit.
std::string NumberWords(double shown, const std::string& unit) {
  // Rounded as a sheet would round it, so the message matches what the user sees in the cell.
  // InternalWords does not round and can show more digits.
  std::string words = TelmXlsx::ShortestText(TelmXlsx::RoundToSheetDigits(shown));
  return unit.empty() ? words : words + " " + unit;
}

// An empty text is a real value for a text variable and shows as "". For a list entry or an
// attachment it means that nothing is chosen.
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
  // For numbers, an empty internal text in the binding records that the case had no value when the
  // workbook was made.
  if (binding.internal.empty()) {
    return "no value";
  }
  // The binding's shown number is already in the workbook's unit, and MismatchOf has made sure
  // that this is the variable's unit too. If it does not parse, the internal text is given without
  // a unit.
  const std::optional<double> shown = TelmXlsx::ParseNumberText(binding.shown);
  return shown ? NumberWords(*shown, variable.unit) : binding.internal;
}

// `read.shown` is the number in the workbook's unit, while `read.value.number` is the same value
// in the case's own unit. Messages about cells use the first.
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
  // The comparison is exact, with no tolerance: the recorded text must parse to the very number
  // the case holds. A text that does not parse counts as a changed value and so leads to a
  // conflict rather than a silent overwrite.
  const std::optional<double> internal = TelmXlsx::ParseNumberText(binding.internal);
  return variable.hasValue && internal && *internal == variable.internal;
}

// For a number, having no value is compared as well, so an emptied cell matches a variable without
// a value. Texts must be equal byte for byte here, unlike in HoldsMadeFromValue.
bool HoldsValue(const CaseVariable& variable, const CaseValue& value) {
  if (variable.kind == ValueKind::kNumber) {
    return value.present ? variable.hasValue && variable.internal == value.number
                         : !variable.hasValue;
  }
  return variable.text == value.text;
}

// Why the bound variable is not the one the workbook was made for; empty when it is.
// `unitSetProblem` says why the workbook's unit set cannot be used, when it cannot.
std::string MismatchOf(const BindingCell& binding, const BindingDetails& details,
                       const CaseVariable& variable, const std::string& unitSet,
                       const std::string& unitSetProblem) {
  // Has to come first: the lines below dereference `variable.object`, which relies on the moniker
  // having been found.
  if (!variable.problem.empty()) {
    return variable.problem;
  }
  const std::string named = Quoted(variable.address.variable) + " of the " +
                            variable.object->TypeInfo()->Name().Str() + " " +
                            Quoted(variable.object->GetName().View());
  if (variable.kind != details.kind) {
    return named + " is " + KindWords(variable.kind) + " in the case; the workbook shows " +
           KindWords(details.kind);
  }
  // Quantity and unit have a meaning for numbers alone, so the other kinds are done once the kind
  // agrees.
  if (variable.kind != ValueKind::kNumber) {
    return std::string();
  }
  if (variable.quantity != details.quantity) {
    return named + " is " + QuantityWords(variable.quantity) + " in the case; the workbook shows " +
           QuantityWords(details.quantity);
  }
  // Without the workbook's unit set, the unit test below would blame the unit. Returning the
  // shared text instead lets AddMismatch list the cell under the entry Plan made for it. Plain
  // numbers depend on no unit set and pass.
  if (!details.quantity.empty() && !unitSetProblem.empty()) {
    return unitSetProblem;
  }
  if (variable.unit != details.unit) {
    return "the case shows " + details.quantity + " in " + Quoted(variable.unit) +
           " in the unit set " + Quoted(unitSet) + "; the workbook shows it in " +
           Quoted(details.unit);
  }
  // A unit of the same name that converts otherwise shows the same value as another number.
  const std::optional<double> madeFrom = TelmXlsx::ParseNumberText(binding.internal);
  const std::optional<double> shown = TelmXlsx::ParseNumberText(binding.shown);
  // The shown numbers can be compared only while the case still holds the value the workbook was
  // made from. Say 300 was shown as 26.85: if the case still holds 300 but now shows 27, the
  // conversion differs. If it holds 310, the value itself changed, and that is left to the
  // conflict check in ChangeOf.
  if (madeFrom && shown && variable.hasValue && *madeFrom == variable.internal &&
      !TelmXlsx::SameSheetNumber(variable.shown, *shown)) {
    return "the case converts " + details.quantity + " to " + Quoted(details.unit) +
           " otherwise than when the workbook was made: the workbook shows " +
           NumberWords(*shown, details.unit) + " for the value the case shows as " +
           NumberWords(variable.shown, details.unit);
  }
  return std::string();
}

// "Temperature" of the Stream "S1"
std::string VariableWords(const CaseVariable& variable) {
  return Quoted(variable.address.variable) + " of the " +
         variable.object->TypeInfo()->Name().Str() + " " +
         Quoted(variable.object->GetName().View());
}

// Why the case's value cannot take an edit now although the variable is an
// input: a cell cannot show it as it is; empty when it can.
std::string NoInputNow(const CaseVariable& variable) {
  // Written as a negated <= so that a NaN, for which each comparison is false, is refused along
  // with infinities and numbers that are too large.
  if (variable.kind == ValueKind::kNumber && variable.hasValue &&
      !(std::abs(variable.shown) <= TelmXlsx::kLargestSheetNumber)) {
    return "the case's number is too large for a sheet, so the cell cannot have shown it; "
           "edits to it are not applied";
  }
  // The limit counts UTF-16 units, not bytes or characters: an emoji outside the basic plane takes
  // two. A text of exactly the limit still fits.
  if (variable.kind != ValueKind::kNumber &&
      TelmXlsx::Utf16Units(variable.text) > TelmXlsx::kCellTextUnits) {
    return "the case's text is longer than a cell holds, so the cell can show only its start; "
           "edits to it are not applied";
  }
  return std::string();
}

// What the case holds otherwise now than when the workbook was made, in a
// way that no edit may be written over: the variable is no input any more,
// its state changed, or its moniker's path leads to another object. Empty
// when none of these holds.
std::string ChangedSinceMade(const BindingCell& binding, const BindingDetails& details,
                             const CaseVariable& variable, int formVersion) {
  using TelmXlsx::BoundState;
  using TelmXlsx::BoundStateWord;
  // The path first: when it leads elsewhere, so does everything after it.
  if (formVersion >= 2 && binding.pathObjects.size() != variable.pathObjects.size()) {
    return "the workbook does not say which objects the path of " + binding.moniker +
           " led to when it was made";
  }
  // The size check above lets one index serve both lists. Below version 2 that check is skipped,
  // so the loop must be skipped as well, or it could read past the binding's list.
  for (std::size_t step = 0; formVersion >= 2 && step < variable.pathObjects.size(); ++step) {
    if (binding.pathObjects[step] != variable.pathObjects[step]) {
      // The first differing step is reported, so the steps before it agree in both lists. With B,
      // C recorded and B, D now, step 1 differs and the message starts from B; at step 0 it starts
      // from the first object the moniker names.
      const std::string from =
          step == 0 ? VarDescription(binding.moniker.c_str()).ObjectPath().front().Str()
                    : binding.pathObjects[step - 1];
      return "the " + variable.pathSteps[step] + " of " + from + " was " +
             binding.pathObjects[step] + " when the workbook was made and is " +
             variable.pathObjects[step] + " now";
    }
  }
  // ReadCell passes no binding whose state was calculated, so the general test below would catch
  // this too; it comes first to give the clearer reason.
  if (variable.state == BoundState::kCalculated) {
    return "the case calculates " + VariableWords(variable) + " now (the workbook shows it as " +
           BoundStateWord(details.state) + "): it is no input, and its edit is not applied";
  }
  // Any other difference counts as well, even between two states that both make the variable an
  // input.
  if (variable.state != details.state) {
    return VariableWords(variable) + " was " + BoundStateWord(details.state) +
           " when the workbook was made and is " + BoundStateWord(variable.state) + " now";
  }
  return std::string();
}

// An edited input cell with the value it gives.
struct Candidate {
  CellPlace place;
  // Points into the workbook's bindings and stays valid while that workbook does; the finished
  // plan must not keep it.
  const BindingCell* binding;
  CellContent content;
  CaseVariable variable;
  NewValue read;
};

// Good for one run: Plan moves the result out of the object. It holds references to the workbook
// and the case, so both must outlive it.
class Planner {
 public:
  Planner(const BoundWorkbook& workbook, const SimulationCase& plant)
      : workbook_(workbook), plant_(plant), variables_(plant) {}

  ApplyPlan Plan() {
    const TelmXlsx::BindingsDocument& bindings = workbook_.bindings;
    plan_.unitSet = bindings.unitSet;
    plan_.caseName = plant_.Name().Str();
    // Left empty when the names agree; DecideApply takes a non-empty name as a workbook of another
    // case.
    if (bindings.caseName != plant_.Name().Str()) {
      plan_.otherCase = bindings.caseName;
    }
    // Must happen before the cells are read, because MismatchOf compares their units with those of
    // this set. The choice is made in the shared UnitSystem and outlasts the planner.
    if (!bindings.unitSet.empty() &&
        !UnitSystem::Instance().SelectUnitSet(Text(bindings.unitSet))) {
      unitSetProblem_ = "the workbook shows numbers in the unit set " + Quoted(bindings.unitSet) +
                        ", which the case does not have" + UnitSetsOfCase();
      // Listed without a cell, so an unusable unit set is a mismatch even if no cell shows a
      // quantity.
      AddMismatch(unitSetProblem_, nullptr);
    }
    if (bindings.version < 2) {
      plan_.warnings.push_back(
          "the workbook was made by an earlier telm-workbook, whose bindings do not record "
          "where its labels and titles stand: rows or columns inserted, deleted or sorted, or "
          "cells cut and pasted in it, cannot be seen, and an edit may go to the wrong variable. "
          "Check the changes below, or make a new workbook with 'telm-workbook generate'");
    }
    // Sized for all sheets before any cell is read, since ReadCell indexes it by sheet. Sheets
    // beyond the end of `movedAt` count as not moved.
    movedSheets_.assign(bindings.sheets.size(), false);
    for (std::size_t s = 0; s < workbook_.movedAt.size() && s < bindings.sheets.size(); ++s) {
      if (!workbook_.movedAt[s].empty()) {
        movedSheets_[s] = true;
        AddMismatch("the cells of the sheet '" + bindings.sheets[s] +
                        "' have moved since the workbook was made (first at " +
                        workbook_.movedAt[s] +
                        "): rows or columns were inserted, deleted or sorted, or cells cut and "
                        "pasted; its inputs were not applied",
                    nullptr);
        // back() is the entry just added only because the reason names the sheet and so differs
        // from the earlier ones; for a repeated text AddMismatch would add none.
        plan_.mismatches.back().movedCells = true;
      }
    }
    // The two lists run in parallel: the content at an index belongs to the binding at the same
    // index.
    for (std::size_t i = 0; i < bindings.cells.size() && i < workbook_.cells.size(); ++i) {
      ReadCell(bindings.cells[i], workbook_.cells[i]);
    }
    MakeChanges();
    // plan_ is a member, so without the explicit move the whole plan would be copied.
    return std::move(plan_);
  }

 private:
  static std::string UnitSetsOfCase() {
    std::string sets;
    for (const Text& set : UnitSystem::Instance().UnitSetNames()) {
      sets += (sets.empty() ? "" : ", ") + set.Str();
    }
    return sets.empty() ? std::string(" (it has none)") : " (it has " + sets + ")";
  }

  // Cells of one reason are listed together; `place` is null for the whole workbook.
  void AddMismatch(const std::string& why, const CellPlace* place) {
    // The size before the push is the index the new entry gets: the third reason is stored as 2
    // and lands at position 2. The stored indexes hold only while mismatches are neither removed
    // nor reordered.
    const auto [at, added] = mismatchIndex_.try_emplace(why, plan_.mismatches.size());
    if (added) {
      plan_.mismatches.push_back({why, {}});
    }
    if (place != nullptr) {
      plan_.mismatches[at->second].cells.push_back(*place);
    }
  }

  // The order of the checks decides which reason the user sees, and a cell that meets one goes no
  // further, so it is listed at most once here. Cells that pass them all wait as candidates,
  // because whether they agree with other cells is known only after the last one.
  void ReadCell(const BindingCell& binding, const CellContent& content) {
    const TelmXlsx::BindingsDocument& bindings = workbook_.bindings;
    const BindingDetails& details = bindings.details.at(binding.details);
    // The checked at() throws for an index outside the bindings, which also covers the unchecked
    // movedSheets_ lookup below, as that list has one entry for each sheet.
    const CellPlace place{bindings.sheets.at(binding.sheet), binding.cell, binding.moniker};
    if (movedSheets_[binding.sheet]) {
      return;  // its cells may hold the values of other cells
    }
    // The workbook may only make a cell less writable than the case does.
    const bool input =
        details.access == Access::kInput && details.state != TelmXlsx::BoundState::kCalculated;
    if (content.kind == CellContent::Kind::kMissingSheet) {
      if (input) {
        // Only lost inputs are reported; calculated cells may go with their sheet unremarked.
        AddMismatch("the workbook no longer has the sheet " + Quoted(place.sheet), &place);
      }
      return;
    }
    const bool changed = CellChanged(binding, details, content);
    // Cells that are no input leave before the variable is looked up, and are listed only if they
    // were edited.
    if (!input) {
      if (changed) {
        plan_.ignored.push_back({place, CellWords(content), NotAnInput(details.access)});
      }
      return;
    }
    CaseVariable variable = variables_.Find(binding.moniker);
    // Asked before `changed` is looked at, so an input that no longer matches the case is reported
    // even if nobody edited it.
    if (const std::string why =
            MismatchOf(binding, details, variable, bindings.unitSet, unitSetProblem_);
        !why.empty()) {
      AddMismatch(why, &place);
      return;
    }
    if (!changed) {
      return;
    }
    // Such edits go to a list of their own, which --force does not lift; --partial leaves them
    // out.
    if (const std::string what = ChangedSinceMade(binding, details, variable, bindings.version);
        !what.empty()) {
      plan_.unforceable.push_back({place, what});
      return;
    }
    if (const std::string why = NoInputNow(variable); !why.empty()) {
      plan_.ignored.push_back({place, CellWords(content), why});
      return;
    }
    NewValue read = ReadNewValue(details, content, variable, plant_);
    if (!read.problem.empty()) {
      // An unreadable value is an error, and DecideApply lets no choice get past errors.
      plan_.errors.push_back({place, CellWords(content), read.problem});
      return;
    }
    candidates_.push_back({place, &binding, content, std::move(variable), std::move(read)});
  }

  // One change for each variable the edited cells give a value, in cell order.
  void MakeChanges() {
    std::map<std::tuple<std::size_t, std::string, std::vector<std::size_t>>,
             std::vector<std::size_t>>
        byVariable;
    // The map sorts by key, so this list keeps the order in which variables first appeared. Its
    // pointers stay valid because a std::map does not move its elements on insertion.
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
      // A group that disagrees leaves its errors in the plan and makes no change.
      if (GivesOneValue(*group)) {
        plan_.changes.push_back(ChangeOf(*group));
      }
    }
    // Brings the changes of one object together; the sort must be stable to keep the cell order
    // within an object.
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
      // Each cell is compared with the first one, by the JSON text that stands for the value. For
      // cells giving 5, 6 and 6, the second and the third are both errors, though they agree with
      // each other.
      if (other.read.value.json != first.read.value.json) {
        plan_.errors.push_back({other.place, CellWords(other.content),
                                "it gives " + NewWords(other.read, other.variable) + ", but " +
                                    first.place.Words() + ", bound to the same " +
                                    "variable, gives " + NewWords(first.read, first.variable) +
                                    "; give both cells the same value"});
        agree = false;
      }
    }
    return agree;
  }

  // Expects a group that GivesOneValue accepted, so the first cell can speak for the value of them
  // all.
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
    // With scale 1 and offset 0 the internal number equals the shown one, and the internal texts
    // stay empty rather than repeat it.
    const bool converted = variable.scale != 1.0 || variable.offset != 0.0;
    if (variable.kind == ValueKind::kNumber && converted) {
      change.oldInternal = variable.hasValue ? InternalWords(variable.internal, variable) : "";
      change.newInternal =
          first.read.value.present ? InternalWords(first.read.value.number, variable) : "";
    }
    // Such a change stays in the plan so that it can be shown, but WriteCount leaves it out.
    change.alreadyInCase = HoldsValue(variable, first.read.value);
    for (const std::size_t c : group) {
      const Candidate& cell = candidates_[c];
      change.cells.push_back(cell.place);
      // The first cell of the group that has a formula supplies the words.
      if (change.formula.empty() && cell.content.hasFormula) {
        change.formula = FormulaWords(cell.content);
      }
      // A case that holds the workbook's value already (the workbook was applied
      // before) has nothing to be written over.
      if (!change.alreadyInCase && !HoldsMadeFromValue(*cell.binding, variable)) {
        // Made from 10, now 12 in the case and edited to 15 is a conflict; edited to 12 it is
        // none, as the case holds that already. Conflicts are noted cell by cell, since each
        // cell's binding records its own starting value.
        plan_.conflicts.push_back({cell.place, MadeFromWords(*cell.binding, variable),
                                   CurrentWords(variable), change.newShown});
      }
    }
    return change;
  }

  const BoundWorkbook& workbook_;
  const SimulationCase& plant_;
  const CaseVariables variables_;
  // Empty while the workbook's unit set can be used.
  std::string unitSetProblem_;
  ApplyPlan plan_;
  // From the text of a reason to its position in plan_.mismatches.
  std::map<std::string, std::size_t> mismatchIndex_;
  std::vector<Candidate> candidates_;
  std::vector<bool> movedSheets_;  // of bindings.sheets
};

}  // namespace

std::string CellPlace::Words() const {
  return SheetWords(sheet) + "!" + cell + " (" + moniker + ")";
}

// Zero when the same workbook is applied a second time to a case that kept its values.
std::size_t ApplyPlan::WriteCount() const {
  return static_cast<std::size_t>(std::count_if(
      changes.begin(), changes.end(), [](const ValueChange& c) { return !c.alreadyInCase; }));
}

// The first obstacle not lifted by a choice decides, so the order sets the exit code when several
// apply. A plan with a mismatch and a conflict gives kMismatch without choices, kConflicts with
// --partial alone, and goes on with --partial and --force together. Ignored edits and warnings
// have no say.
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
  // kNoChanges is no refusal: RunApply stops there for --in-place, but with --output it still
  // writes the file.
  return plan.WriteCount() == 0 ? ApplyVerdict::kNoChanges : ApplyVerdict::kWrite;
}

// Besides returning the plan, this leaves the workbook's unit set selected in the shared
// UnitSystem.
ApplyPlan PlanApply(const BoundWorkbook& workbook, const SimulationCase& plant) {
  return Planner(workbook, plant).Plan();
}
