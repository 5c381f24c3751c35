#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "apply/CaseVariables.h"
#include "apply/CellEdits.h"
#include "host/model/CaseValueLocations.h"
#include "host/model/SimulationCase.h"
#include "xlsx/read/BoundWorkbook.h"

namespace TelmApply {

// What applying an edited workbook to a case would do, and what stands in its
// way: everything is found before anything is written, so that every problem
// can be listed at once.

// Where a bound cell is: its sheet, its cell and its moniker.
struct CellPlace {
  std::string sheet;
  std::string cell;
  std::string moniker;

  // 'Stream S1'!C5 (/S1:Temperature)
  std::string Words() const;
};

// A cell that is not applied, and why.
struct CellProblem {
  CellPlace place;
  std::string content;  // as the user sees it: 12.5, "abc", (empty)
  CellProblemReason why;
};

// What of the workbook the case does not have, or has otherwise. The values
// a kind names are listed with it, in their order.
enum class MismatchKind {
  kUnitSetMissing,  // the workbook's unit set; the case's unit sets ("SI, Field"; empty: none)
  kCellsMoved,      // the sheet; its first cell that moved (the workbook, not the case, changed)
  kSheetMissing,    // the sheet
  kNoVariable,      // the moniker names no variable of the case (variableProblem says why)
  kOtherKind,       // variable, object type, object (and caseKind, workbookKind)
  kOtherQuantity,   // variable, object type, object, the case's quantity, the workbook's
                    // (a quantity is empty for a plain number)
  kOtherUnit,       // quantity, the case's unit, the unit set, the workbook's unit
  kOtherConversion  // quantity, unit, the number the workbook shows, the one the case shows
};

// Something of the workbook that the case does not have, or has otherwise: for
// the whole workbook (no cells), or for the cells listed. Mismatches of one
// kind and the same values are one, with all their cells.
struct Mismatch {
  MismatchKind kind = MismatchKind::kNoVariable;
  std::vector<std::string> values;
  // kOtherKind: what the case holds, and what the workbook shows.
  TelmXlsx::ValueKind caseKind = TelmXlsx::ValueKind::kUnknown;
  TelmXlsx::ValueKind workbookKind = TelmXlsx::ValueKind::kUnknown;
  // kNoVariable: why, its values being the mismatch's.
  VariableProblemKind variableProblem = VariableProblemKind::kNone;
  std::vector<CellPlace> cells;
};

// An edited value whose variable the case holds otherwise now than when the
// workbook was made.
struct Conflict {
  CellPlace place;
  std::string madeFrom;  // the value the workbook was made from
  std::string now;       // the case's value now
  std::string wanted;    // the workbook's new value
};

// What the case holds otherwise now than when the workbook was made, in a way
// that no edit may be written over. The values a kind names, in their order:
enum class UnforceableKind {
  kPathUnrecorded,      // the moniker, whose path the workbook does not record
  kPathLeadsElsewhere,  // the attachment, the object it is of, the object then, the one now
  kCalculatedNow,       // variable, object type, object (madeState: as the workbook shows it)
  kStateChanged         // variable, object type, object (madeState, nowState)
};

// An edited cell that --force does not write either: its variable is no input
// of the case now, its state changed, or its moniker's path leads to another
// object than when the workbook was made.
struct Unforceable {
  CellPlace place;
  UnforceableKind kind = UnforceableKind::kStateChanged;
  std::vector<std::string> values;
  TelmXlsx::BoundState madeState = TelmXlsx::BoundState::kCalculated;
  TelmXlsx::BoundState nowState = TelmXlsx::BoundState::kCalculated;
};

// A variable the workbook gives a new value.
struct ValueChange {
  std::string objectName;  // the object that holds the value
  std::string objectType;
  std::vector<CellPlace> cells;  // one, or more that give the same value
  CaseValueAddress address;
  CaseValue newValue;
  // Old and new as the workbook shows them, with the unit; and as the case
  // file holds them, where that reads otherwise (empty where it does not).
  std::string oldShown;
  std::string newShown;
  std::string oldInternal;
  std::string newInternal;
  // "the formula =B6/50" where a cell gives the value by its formula; empty otherwise.
  std::string formula;
  bool alreadyInCase = false;  // the case holds the new value already: nothing to write
};

// What the user should know of a workbook although nothing stops the run.
enum class ApplyWarning {
  // Bindings of the first form, which do not record where labels and titles
  // stand: moved cells cannot be seen.
  kEarlierBindingsForm
};

struct ApplyPlan {
  std::string unitSet;   // the workbook's
  std::string caseName;  // this case's
  // The case the workbook was made from, when it is not this one (by name); empty when it is.
  std::string otherCase;
  std::vector<Mismatch> mismatches;
  std::vector<CellProblem> ignored;  // edited cells that are no inputs
  std::vector<CellProblem> errors;   // edited inputs that cannot be applied
  std::vector<Conflict> conflicts;
  std::vector<Unforceable> unforceable;
  std::vector<ValueChange> changes;
  // What the user should know although nothing stops the run.
  std::vector<ApplyWarning> warnings;

  // The changes that write something.
  std::size_t WriteCount() const;
};

// What the user allows: --force writes over values the case holds otherwise
// now, --partial applies what matches the case and skips the rest,
// --other-case applies a workbook made from another case, its cells matched
// by moniker.
struct ApplyChoices {
  bool force = false;
  bool partial = false;
  bool otherCase = false;
};

// What comes of a plan, the first that holds: errors stop it, then a
// workbook made from another case (unless otherCase), then a workbook that
// does not match the case (unless partial), then edits that --force does not
// write (unless partial), then conflicts (unless forced);
// else there is something to write, or nothing.
enum class ApplyVerdict { kErrors, kMismatch, kConflicts, kNoChanges, kWrite };
ApplyVerdict DecideApply(const ApplyPlan& plan, const ApplyChoices& choices);

// Whether a bound cell's content can matter to a plan: it was changed, or
// its sheet is gone. A workbook read holding only those plans as one read whole.
bool WorthReading(const TelmXlsx::BindingsDocument& bindings, std::size_t binding,
                  const TelmXlsx::CellContent& content);

// Reads every bound cell of `workbook` against `plant`, its numbers in the
// workbook's unit set. The case need not be active, and no unit set is
// selected: the process's unit system stays as it was.
ApplyPlan PlanApply(const TelmXlsx::BoundWorkbook& workbook, const SimulationCase& plant);

}  // namespace TelmApply
