#pragma once

#include <ostream>
#include <string>

#include "apply/ApplyPlan.h"

// What apply tells the engineer about a plan, in words that need no knowledge
// of the program: each problem with the sheet, the cell and the moniker, and
// what to do about it; the changes grouped by object, old and new, as the
// workbook shows them and as the case file holds them.
class ApplyReport {
 public:
  // Problems go to `problems`, the changes to `changes`.
  ApplyReport(const TelmApply::ApplyPlan& plan, const std::string& casePath, std::ostream& changes,
              std::ostream& problems);

  // Every problem of the plan: as an error where it stops the run, as a
  // warning where the user's choices (--partial, --force) let it go on.
  void PrintProblems(const TelmApply::ApplyChoices& choices) const;
  // The changes, or that there are none.
  void PrintChanges() const;

 private:
  void PrintOtherCase(bool refused) const;
  void PrintWarnings() const;
  void PrintIgnored() const;
  void PrintMismatches(bool refused) const;
  void PrintErrors() const;
  void PrintConflicts(bool refused) const;
  void PrintUnforceable(bool refused) const;

  const TelmApply::ApplyPlan& plan_;
  std::string casePath_;
  std::ostream& changes_;
  std::ostream& problems_;
};
