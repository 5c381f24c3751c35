/*
 * Prints an apply plan for the user: its problems to one stream, its changes to another.
 * PrintProblems turns the user's choices into a "refused" flag for each group that a choice can
 * release, and the group's method then words it as an error with advice or as a warning. The
 * reasons come from ApplyProblemWords and the places from the plan's cells, and the text leaves
 * through PrintLine, which escapes it. Nothing here decides whether the case is written or writes
 * it: "nothing was written" is a statement the caller has to make true.
 */
#include "ApplyReport.h"

#include <algorithm>
#include <set>

#include "ApplyProblemWords.h"
#include "TerminalText.h"
#include "Wording.h"
#include "host/Quoted.h"

namespace {

using TelmApply::ApplyChoices;
using TelmApply::ApplyPlan;
using TelmApply::CellPlace;
using TelmApply::CellProblem;
using TelmApply::Conflict;
using TelmApply::Mismatch;
using TelmApply::MismatchKind;
using TelmApply::Unforceable;
using TelmApply::ValueChange;

// These prefixes go on a group's heading line only; the cells below it are indented by two spaces
// and advice lines start at the margin without a prefix.
constexpr const char* kError = "telm-workbook: error: ";
constexpr const char* kWarning = "telm-workbook: warning: ";

// One line of the report. Its texts are the workbook's (monikers, sheet names,
// cell values) and anyone's: shown with their control characters escaped.
void PrintLine(std::ostream& out, const std::string& line) {
  // The line end is added after the escaping, so it stays a real one, while control characters
  // within the text do not reach the terminal as such. Callers pass one line at a time for the
  // same reason.
  out << TerminalSafe(line) << "\n";
}

// "Streams!C5 (/S1:Temperature) and 'Heater 1'!H1 (/H1/Feed:Temperature)"
std::string PlacesWords(const std::vector<CellPlace>& places) {
  // The separator is chosen before each place: nothing before the first, " and " before the last,
  // ", " between. Three places give "A, B and C", two give "A and B", and a single one stands
  // alone because the test for the first comes before the test for the last.
  std::string words;
  for (std::size_t i = 0; i < places.size(); ++i) {
    words += (i == 0 ? "" : i + 1 == places.size() ? " and " : ", ") + places[i].Words();
  }
  return words;
}

// A change reads, for example, "Streams!C5 (/S1:Temperature): 12.5 C -> 20 C (in the case file:
// 285.65 -> 293.15)". A formula, if there is one, comes at the end.
std::string ChangeLine(const ValueChange& change) {
  std::string line = PlacesWords(change.cells) + ": ";
  const std::string fromFormula = change.formula.empty() ? "" : " (from " + change.formula + ")";
  // A value the case already holds has no old and new to tell apart, so it is shown once and the
  // arrow is left out.
  if (change.alreadyInCase) {
    return line + change.newShown + fromFormula +
           ", which the case holds already: nothing to write";
  }
  line += change.oldShown + " -> " + change.newShown;
  // One filled side is enough to show the pair. The empty side then reads "no value", as when a
  // cell that was empty is given a number.
  if (!change.oldInternal.empty() || !change.newInternal.empty()) {
    const auto orNone = [](const std::string& value) {
      return value.empty() ? std::string("no value") : value;
    };
    line += " (in the case file: " + orNone(change.oldInternal) + " -> " +
            orNone(change.newInternal) + ")";
  }
  return line + fromFormula;
}

}  // namespace

// The plan and both streams are kept by reference and must outlive the report; the path is copied.
ApplyReport::ApplyReport(const ApplyPlan& plan, const std::string& casePath, std::ostream& changes,
                         std::ostream& problems)
    : plan_(plan), casePath_(casePath), changes_(changes), problems_(problems) {}

// The groups are independent, so one run lists them all, not just the one that stops it. Each
// choice is negated because the methods ask whether the group is refused. Ignored cells and
// warnings do not stop a run, and errors cannot be released by a choice, so these three take no
// flag.
void ApplyReport::PrintProblems(const ApplyChoices& choices) const {
  PrintOtherCase(!choices.otherCase);
  PrintWarnings();
  PrintIgnored();
  PrintMismatches(!choices.partial);
  PrintErrors();
  PrintUnforceable(!choices.partial);
  PrintConflicts(!choices.force);
}

void ApplyReport::PrintOtherCase(bool refused) const {
  // An empty name means that the workbook was made from this case.
  if (plan_.otherCase.empty()) {
    return;
  }
  const std::string cases = "the workbook was made from the case " + Quoted(plan_.otherCase) +
                            "; this case is " + Quoted(plan_.caseName);
  if (!refused) {
    PrintLine(problems_, std::string(kWarning) + cases +
                             ": its cells are matched to this case's variables " +
                             "by their monikers (--other-case)");
    return;
  }
  PrintLine(problems_,
            std::string(kError) + cases + " (" + casePath_ + "), so nothing was written");
  PrintLine(problems_,
            "Check that the workbook was made from this case file. To apply it to this case "
            "all the same, each cell to the variable its moniker names, run again with "
            "--other-case.");
}

void ApplyReport::PrintWarnings() const {
  for (const TelmApply::ApplyWarning warning : plan_.warnings) {
    PrintLine(problems_, std::string(kWarning) + WarningWords(warning) + ".");
  }
}

// The same warning appears whatever the user chose. The content is added to each line because
// reasons such as "the case calculates this value" do not say what was typed.
void ApplyReport::PrintIgnored() const {
  if (plan_.ignored.empty()) {
    return;
  }
  const auto count = static_cast<long long>(plan_.ignored.size());
  PrintLine(problems_, std::string(kWarning) +
                           Counted(count, "edited cell is", "edited cells are") +
                           " not an input of the case, and " +
                           (count == 1 ? "its edit is" : "their edits are") + " not applied:");
  for (const CellProblem& cell : plan_.ignored) {
    PrintLine(problems_, "  " + cell.place.Words() + ", edited to " + cell.content + ": " +
                             CellProblemWords(cell.why));
  }
}

void ApplyReport::PrintMismatches(bool refused) const {
  if (plan_.mismatches.empty()) {
    return;
  }
  if (refused) {
    PrintLine(problems_, std::string(kError) + "the workbook does not match the case " + casePath_ +
                             ", so nothing was written:");
  } else {
    PrintLine(problems_, std::string(kWarning) + "the workbook does not match the case " +
                             casePath_ +
                             " in these points; the cells they concern were skipped (--partial):");
  }
  for (const Mismatch& mismatch : plan_.mismatches) {
    std::string line = "  " + MismatchWords(mismatch);
    // A mismatch of the whole workbook, such as a missing unit set, can have no cells; its line
    // then ends with the reason.
    if (!mismatch.cells.empty()) {
      line += ": " + PlacesWords(mismatch.cells);
    }
    PrintLine(problems_, line);
  }
  if (!refused) {
    return;
  }
  // Moved cells are a change to the workbook, other mismatches point to the wrong case, and the
  // remedies differ. The list is not empty here, so at least one of the two flags is true; with
  // both, the two pieces of advice follow each other on one line, which is why each ends in a
  // space.
  const bool moved =
      std::any_of(plan_.mismatches.begin(), plan_.mismatches.end(),
                  [](const Mismatch& m) { return m.kind == MismatchKind::kCellsMoved; });
  const bool other =
      std::any_of(plan_.mismatches.begin(), plan_.mismatches.end(),
                  [](const Mismatch& m) { return m.kind != MismatchKind::kCellsMoved; });
  std::string advice;
  if (moved) {
    advice +=
        "Undo the insertion, deletion, sort or move in the workbook, or make a new "
        "workbook ('telm-workbook generate') and type the edits there. ";
  }
  if (other) {
    advice += "Check that the workbook was made from this case file. ";
  }
  PrintLine(problems_, advice +
                           "To apply the edits that match the case and skip the rest, run again "
                           "with --partial.");
}

void ApplyReport::PrintErrors() const {
  if (plan_.errors.empty()) {
    return;
  }
  const auto count = static_cast<long long>(plan_.errors.size());
  PrintLine(problems_, std::string(kError) + Counted(count, "cell") +
                           " of the workbook cannot be applied, so nothing was written:");
  // The typed content is not added here as it is for ignored cells; reasons such as "is not a
  // number" name it themselves.
  for (const CellProblem& cell : plan_.errors) {
    PrintLine(problems_, "  " + cell.place.Words() + ": " + CellProblemWords(cell.why));
  }
  PrintLine(problems_, std::string("Correct ") + (count == 1 ? "this cell" : "these cells") +
                           " in the workbook (or undo the edit) and run apply again.");
}

// --force is what turns this group into a warning; --partial has no effect on it.
void ApplyReport::PrintConflicts(bool refused) const {
  if (plan_.conflicts.empty()) {
    return;
  }
  const auto count = static_cast<long long>(plan_.conflicts.size());
  if (refused) {
    PrintLine(problems_,
              std::string(kError) + "the case " + casePath_ +
                  " has changed since the workbook was made: " + Counted(count, "edited cell") +
                  " would replace a value the workbook did not show, so nothing was "
                  "written:");
  } else {
    PrintLine(problems_, std::string(kWarning) + Counted(count, "edited cell") + " replace" +
                             (count == 1 ? "s" : "") + " a value the case " + casePath_ +
                             " changed since the workbook was made (--force):");
  }
  for (const Conflict& conflict : plan_.conflicts) {
    std::string line = "  " + conflict.place.Words() +
                       ": the workbook was made when the case held " + conflict.madeFrom +
                       "; it holds " + conflict.now + " now; the workbook sets " + conflict.wanted;
    // The comparison is between the shown texts. With 10 when the workbook was made, 20 now and 20
    // wanted, the cell is still listed as a conflict, and the hint tells the user that writing it
    // would not alter what is shown.
    if (conflict.now == conflict.wanted) {
      line += " (the case holds the workbook's value already: was this workbook applied before?)";
    }
    PrintLine(problems_, line);
  }
  if (refused) {
    PrintLine(problems_,
              "Make a new workbook from the case as it is now ('telm-workbook generate') and "
              "edit that, or run again with --force to write the workbook's values over the "
              "case's.");
  }
}

// Released by --partial, which skips these cells, and not by --force, which would have to write
// them. The advice therefore differs from that for conflicts.
void ApplyReport::PrintUnforceable(bool refused) const {
  if (plan_.unforceable.empty()) {
    return;
  }
  const auto count = static_cast<long long>(plan_.unforceable.size());
  if (refused) {
    PrintLine(problems_, std::string(kError) + "the case " + casePath_ +
                             " has changed since the workbook was made where " +
                             Counted(count, "edited cell") + " would write, in a way that " +
                             "--force does not write over either, so nothing was written:");
  } else {
    PrintLine(problems_, std::string(kWarning) + Counted(count, "edited cell") +
                             " of the workbook " + (count == 1 ? "was" : "were") +
                             " not applied and skipped (--partial): the case " + casePath_ +
                             " has changed there since the workbook was made:");
  }
  for (const Unforceable& cell : plan_.unforceable) {
    PrintLine(problems_, "  " + cell.place.Words() + ": " + UnforceableWords(cell));
  }
  if (refused) {
    PrintLine(problems_,
              std::string("Make a new workbook from the case as it is now ('telm-workbook "
                          "generate') and edit that, or run again with --partial to apply the "
                          "other edits and skip ") +
                  (count == 1 ? "this one" : "these") + ".");
  }
}

void ApplyReport::PrintChanges() const {
  // With nothing to write there are two cases: the plan has no changes at all, or it has some and
  // the case holds their values already. The latter are summed up in this one line and not listed.
  if (plan_.WriteCount() == 0) {
    PrintLine(changes_,
              std::string("telm-workbook: no changes: ") +
                  (plan_.changes.empty() ? "no input of the workbook was edited"
                                         : "the case already holds the workbook's values"));
    return;
  }
  std::string heading = "Changes to the case " + casePath_;
  if (!plan_.unitSet.empty()) {
    heading += " (values shown in the unit set " + Quoted(plan_.unitSet) + ")";
  }
  PrintLine(changes_, heading + ":");
  // Objects that get at least one written value, each counted once however many of its values
  // change.
  std::set<std::size_t> objects;
  for (std::size_t i = 0; i < plan_.changes.size(); ++i) {
    const ValueChange& change = plan_.changes[i];
    // A heading is printed when the object differs from that of the change before. This relies on
    // the changes of an object standing together in the plan; otherwise its heading would appear
    // again.
    if (i == 0 || plan_.changes[i - 1].address.object != change.address.object) {
      PrintLine(changes_, "  " + change.objectType + " " + Quoted(change.objectName) + ":");
    }
    PrintLine(changes_, "    " + ChangeLine(change));
    // Values already held are listed but do not make their object count as changed. If S1 has one
    // written and one held value and H1 has only a held one, both get a heading, but the object
    // count is 1.
    if (!change.alreadyInCase) {
      objects.insert(change.address.object);
    }
  }
  PrintLine(changes_, Counted(static_cast<long long>(plan_.WriteCount()), "value") +
                          " changed in " +
                          Counted(static_cast<long long>(objects.size()), "object") + ".");
}
