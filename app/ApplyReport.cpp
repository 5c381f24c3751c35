#include "ApplyReport.h"

#include <algorithm>
#include <set>

#include "Wording.h"

namespace {

constexpr const char* kError = "telm-workbook: error: ";
constexpr const char* kWarning = "telm-workbook: warning: ";

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// "Streams!C5 (/S1:Temperature) and 'Heater 1'!H1 (/H1/Feed:Temperature)"
std::string PlacesWords(const std::vector<CellPlace>& places) {
  std::string words;
  for (std::size_t i = 0; i < places.size(); ++i) {
    words += (i == 0 ? "" : i + 1 == places.size() ? " and " : ", ") + places[i].Words();
  }
  return words;
}

std::string ChangeLine(const ValueChange& change) {
  std::string line = PlacesWords(change.cells) + ": ";
  if (change.alreadyInCase) {
    return line + change.newShown + ", which the case holds already: nothing to write";
  }
  line += change.oldShown + " -> " + change.newShown;
  if (!change.oldInternal.empty() || !change.newInternal.empty()) {
    const auto orNone = [](const std::string& value) {
      return value.empty() ? std::string("no value") : value;
    };
    line += " (in the case file: " + orNone(change.oldInternal) + " -> " +
            orNone(change.newInternal) + ")";
  }
  return line;
}

}  // namespace

ApplyReport::ApplyReport(const ApplyPlan& plan, const std::string& casePath, std::ostream& changes,
                         std::ostream& problems)
    : plan_(plan), casePath_(casePath), changes_(changes), problems_(problems) {}

void ApplyReport::PrintProblems(const ApplyChoices& choices) const {
  PrintWarnings();
  PrintIgnored();
  PrintMismatches(!choices.partial);
  PrintErrors();
  PrintUnforceable(!choices.partial);
  PrintConflicts(!choices.force);
}

void ApplyReport::PrintWarnings() const {
  for (const std::string& warning : plan_.warnings) {
    problems_ << kWarning << warning << ".\n";
  }
}

void ApplyReport::PrintIgnored() const {
  if (plan_.ignored.empty()) {
    return;
  }
  const auto count = static_cast<long long>(plan_.ignored.size());
  problems_ << kWarning << Counted(count, "edited cell is", "edited cells are")
            << " not an input of the case, and " << (count == 1 ? "its edit is" : "their edits are")
            << " not applied:\n";
  for (const CellProblem& cell : plan_.ignored) {
    problems_ << "  " << cell.place.Words() << ", edited to " << cell.content << ": " << cell.why
              << "\n";
  }
}

void ApplyReport::PrintMismatches(bool refused) const {
  if (plan_.mismatches.empty()) {
    return;
  }
  if (refused) {
    problems_ << kError << "the workbook does not match the case " << casePath_
              << ", so nothing was written:\n";
  } else {
    problems_ << kWarning << "the workbook does not match the case " << casePath_
              << " in these points; the cells they concern were skipped (--partial):\n";
  }
  for (const Mismatch& mismatch : plan_.mismatches) {
    problems_ << "  " << mismatch.why;
    if (!mismatch.cells.empty()) {
      problems_ << ": " << PlacesWords(mismatch.cells);
    }
    problems_ << "\n";
  }
  if (!refused) {
    return;
  }
  const bool moved = std::any_of(plan_.mismatches.begin(), plan_.mismatches.end(),
                                 [](const Mismatch& m) { return m.movedCells; });
  const bool other = std::any_of(plan_.mismatches.begin(), plan_.mismatches.end(),
                                 [](const Mismatch& m) { return !m.movedCells; });
  if (moved) {
    problems_ << "Undo the insertion, deletion, sort or move in the workbook, or make a new "
                 "workbook ('telm-workbook generate') and type the edits there. ";
  }
  if (other) {
    problems_ << "Check that the workbook was made from this case file. ";
  }
  problems_ << "To apply the edits that match the case and skip the rest, run again with "
               "--partial.\n";
}

void ApplyReport::PrintErrors() const {
  if (plan_.errors.empty()) {
    return;
  }
  const auto count = static_cast<long long>(plan_.errors.size());
  problems_ << kError << Counted(count, "cell") << " of the workbook cannot be applied, so "
            << "nothing was written:\n";
  for (const CellProblem& cell : plan_.errors) {
    problems_ << "  " << cell.place.Words() << ": " << cell.why << "\n";
  }
  problems_ << "Correct " << (count == 1 ? "this cell" : "these cells")
            << " in the workbook (or undo the edit) and run apply again.\n";
}

void ApplyReport::PrintConflicts(bool refused) const {
  if (plan_.conflicts.empty()) {
    return;
  }
  const auto count = static_cast<long long>(plan_.conflicts.size());
  if (refused) {
    problems_ << kError << "the case " << casePath_
              << " has changed since the workbook was made: " << Counted(count, "edited cell")
              << " would replace a value the workbook did not "
              << "show, so nothing was written:\n";
  } else {
    problems_ << kWarning << Counted(count, "edited cell") << " replace" << (count == 1 ? "s" : "")
              << " a value the case " << casePath_
              << " changed since the workbook was made (--force):\n";
  }
  for (const Conflict& conflict : plan_.conflicts) {
    problems_ << "  " << conflict.place.Words() << ": the workbook was made when the case held "
              << conflict.madeFrom << "; it holds " << conflict.now << " now; the workbook sets "
              << conflict.wanted;
    if (conflict.now == conflict.wanted) {
      problems_ << " (the case holds the workbook's value already: was this workbook applied "
                   "before?)";
    }
    problems_ << "\n";
  }
  if (refused) {
    problems_ << "Make a new workbook from the case as it is now ('telm-workbook generate') and "
                 "edit that, or run again with --force to write the workbook's values over the "
                 "case's.\n";
  }
}

void ApplyReport::PrintUnforceable(bool refused) const {
  if (plan_.unforceable.empty()) {
    return;
  }
  const auto count = static_cast<long long>(plan_.unforceable.size());
  if (refused) {
    problems_ << kError << "the case " << casePath_ << " has changed since the workbook was made "
              << "where " << Counted(count, "edited cell") << " would write, in a way that "
              << "--force does not write over either, so nothing was written:\n";
  } else {
    problems_ << kWarning << Counted(count, "edited cell") << " of the workbook "
              << (count == 1 ? "was" : "were") << " not applied and skipped (--partial): the case "
              << casePath_ << " has changed there since the workbook was made:\n";
  }
  for (const Unforceable& cell : plan_.unforceable) {
    problems_ << "  " << cell.place.Words() << ": " << cell.what << "\n";
  }
  if (refused) {
    problems_ << "Make a new workbook from the case as it is now ('telm-workbook generate') and "
                 "edit that, or run again with --partial to apply the other edits and skip "
              << (count == 1 ? "this one" : "these") << ".\n";
  }
}

void ApplyReport::PrintChanges() const {
  if (plan_.WriteCount() == 0) {
    changes_ << "telm-workbook: no changes: "
             << (plan_.changes.empty() ? "no input of the workbook was edited"
                                       : "the case holds every edited value already")
             << "\n";
    return;
  }
  changes_ << "Changes to the case " << casePath_;
  if (!plan_.unitSet.empty()) {
    changes_ << " (values shown in the unit set " << Quoted(plan_.unitSet) << ")";
  }
  changes_ << ":\n";
  std::set<std::size_t> objects;
  for (std::size_t i = 0; i < plan_.changes.size(); ++i) {
    const ValueChange& change = plan_.changes[i];
    if (i == 0 || plan_.changes[i - 1].address.object != change.address.object) {
      changes_ << "  " << change.objectType << " " << Quoted(change.objectName) << ":\n";
    }
    changes_ << "    " << ChangeLine(change) << "\n";
    if (!change.alreadyInCase) {
      objects.insert(change.address.object);
    }
  }
  changes_ << Counted(static_cast<long long>(plan_.WriteCount()), "value") << " changed in "
           << Counted(static_cast<long long>(objects.size()), "object") << ".\n";
}
