#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "CellEdits.h"
#include "host/model/CaseValueLocations.h"
#include "host/model/SimulationCase.h"
#include "xlsx/read/BoundWorkbook.h"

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
  std::string why;
};

// Something of the workbook that the case does not have, or has otherwise: for
// the whole workbook (no cells), or for the cells listed.
struct Mismatch {
  std::string why;
  std::vector<CellPlace> cells;
  bool movedCells = false;  // a sheet whose cells moved: the workbook, not the case, changed
};

// An edited value whose variable the case holds otherwise now than when the
// workbook was made.
struct Conflict {
  CellPlace place;
  std::string madeFrom;  // the value the workbook was made from
  std::string now;       // the case's value now
  std::string wanted;    // the workbook's new value
};

// An edited cell that --force does not write either: its variable is no input
// of the case now, its state changed, or its moniker's path leads to another
// object than when the workbook was made.
struct Unforceable {
  CellPlace place;
  std::string what;  // what changed: "the Feed of V-100 was Inlet-Gas ... and is Sep-Liquid now"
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
  std::vector<std::string> warnings;  // in case order of their objects, then cell order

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

// Reads every bound cell of `workbook` against `plant`, the active case, whose
// unit set becomes the workbook's when the case has it.
ApplyPlan PlanApply(const TelmXlsx::BoundWorkbook& workbook, const SimulationCase& plant);
