/*
 * Collects the problems found while templates are read and words them for the user as text, JSON
 * or warnings. A TemplateReport installs itself as the problem sink, and each problem then arrives
 * at Report, which merges repeats into one entry with a list of objects. The writers go through
 * these entries in order of first arrival and take their sentences from WhatHappened, so a new
 * kind of problem needs a case there and another in KindName. Nothing here locks, so a problem
 * must not arrive while the entries are being written.
 */
#include "TemplateReport.h"

#include <nlohmann/json.hpp>

#include "Wording.h"

using OrvexToExcelTransform::TemplateProblem;
using OrvexToExcelTransform::TemplateProblemKind;

namespace {

// Objects a repeated report names before it only counts them.
constexpr std::size_t kObjectsNamed = 3;

// The object is not compared, since the same problem met on another object has to count as a
// repeat. Nor are typeName, boundPart, readAs and nearest: a merged entry keeps those of the
// problem that came first.
bool SameReport(const TemplateProblem& a, const TemplateProblem& b) {
  return a.kind == b.kind && a.templatePath == b.templatePath && a.line == b.line &&
         a.element == b.element && a.attribute == b.attribute && a.value == b.value &&
         a.text == b.text;
}

// These words are the "kind" values of the JSON, so a tool that reads it may depend on their
// spelling. Without a default case a compiler can warn about a kind that has no word yet; the last
// return serves values outside the enumeration.
std::string KindName(TemplateProblemKind kind) {
  switch (kind) {
    case TemplateProblemKind::kUnknownName:
      return "unknown name";
    case TemplateProblemKind::kUnknownElement:
      return "unknown element";
    case TemplateProblemKind::kUnknownAttribute:
      return "unknown attribute";
    case TemplateProblemKind::kKeywordReadAs:
      return "keyword read as";
    case TemplateProblemKind::kNumberReadAs:
      return "number read as";
    case TemplateProblemKind::kNeverShown:
      return "never shown";
    case TemplateProblemKind::kNotPlaced:
      return "message not placed";
    case TemplateProblemKind::kLeftOut:
      return "table left out";
    case TemplateProblemKind::kNoWorksheet:
      return "no worksheet";
    case TemplateProblemKind::kOverlap:
      return "overlap";
    case TemplateProblemKind::kUnboundMoniker:
      return "unbound moniker";
    case TemplateProblemKind::kIndexBeyond:
      return "index beyond the data";
    case TemplateProblemKind::kTagNotFound:
      return "tag not found";
  }
  return "problem";
}

// Three names a, b and c give " (did you mean a, b or c?)", each name in backticks. No names give
// an empty text, so callers append the result, leading space included, without a test.
std::string Suggestion(const std::vector<std::string>& nearest) {
  if (nearest.empty()) {
    return std::string();
  }
  std::string names;
  for (std::size_t i = 0; i < nearest.size(); ++i) {
    names += (i == 0 ? "" : i + 1 == nearest.size() ? " or " : ", ") + ("`" + nearest[i] + "`");
  }
  return " (did you mean " + names + "?)";
}

// What a field holds depends on the kind: readAs is how a value was read for kKeywordReadAs, the
// other table's line for kOverlap and what the object holds for kIndexBeyond. Check the case here
// before filling a field for a kind.
std::string WhatHappened(const TemplateProblem& problem) {
  switch (problem.kind) {
    case TemplateProblemKind::kUnknownName:
      // With the text "Feed:Flw", boundPart "Feed" and value "Flw", the message says that only
      // Feed was bound and that Flw is missing. An empty boundPart means that nothing was bound,
      // so the whole text is said to name nothing.
      if (problem.boundPart.empty()) {
        return "`" + problem.text + "` names nothing: there is no variable `" + problem.value +
               "` in type `" + problem.typeName + "`" + Suggestion(problem.nearest);
      }
      return "`" + problem.text + "` binds `" + problem.boundPart +
             "` only: there is no variable `" + problem.value + "` in type `" + problem.typeName +
             "`" + Suggestion(problem.nearest);
    case TemplateProblemKind::kUnknownElement:
      return "<" + problem.value + "> is not read inside <" + problem.element +
             ">, so it is ignored";
    case TemplateProblemKind::kUnknownAttribute:
      return "`" + problem.attribute + "` is not an attribute of <" + problem.element +
             ">, so it is ignored" + Suggestion(problem.nearest);
    case TemplateProblemKind::kKeywordReadAs:
      return problem.attribute + "=\"" + problem.value + "\" is read as " + problem.readAs + ": " +
             problem.rule;
    case TemplateProblemKind::kNumberReadAs:
      return problem.attribute + "=\"" + problem.value + "\" is read as " + problem.readAs +
             ": a whole number is read from the start of the text, within -2147483648 to "
             "2147483647";
    case TemplateProblemKind::kNeverShown:
      return "DisplayVariable=\"" + problem.value + "\" names no variable of type `" +
             problem.typeName + "`, so the <" + problem.element + "> is never shown" +
             Suggestion(problem.nearest);
    case TemplateProblemKind::kNotPlaced:
      return "the message \"" + problem.value + "\" has no " + problem.attribute +
             ", so the workbook cannot show it: give it Top and Left";
    case TemplateProblemKind::kLeftOut:
      return "the table" + (problem.value.empty() ? std::string() : " \"" + problem.value + "\"") +
             " gives no cell (no data source names a variable of the object or passes its "
             "filters), so it is left out";
    case TemplateProblemKind::kNoWorksheet:
      return "the template has no WorkSheet element below its document element <" +
             problem.element + ">, so it adds no worksheet";
    case TemplateProblemKind::kOverlap:
      // Here value is the table placed on top and text the one whose room it takes. Either may be
      // empty and is then left out with its quotes, so the line in readAs still tells which table
      // is meant.
      return "the table" + (problem.value.empty() ? std::string() : " \"" + problem.value + "\"") +
             " is placed over the room of the table" +
             (problem.text.empty() ? std::string() : " \"" + problem.text + "\"") + " of line " +
             problem.readAs + ": the workbook writes its cells over that table's";
    case TemplateProblemKind::kUnboundMoniker:
      // The attribute decides what was lost: without one the moniker stood for cells, with one it
      // should have given a label.
      if (problem.attribute.empty()) {
        return "the moniker `" + problem.value +
               "` names no variable from the object (a step of its path leads to no object, or "
               "the object has no such variable), so its cells are bound to nothing";
      }
      return problem.attribute + "=\"" + problem.value +
             "\" names no variable from the object (a step of its path leads to no object, or "
             "the object has no such variable), so it gives no label";
    case TemplateProblemKind::kIndexBeyond:
      return "the fixed index " + problem.value + " of `" + problem.text +
             "` is beyond what the object holds there (" + problem.readAs +
             "), so it gives no cell";
    case TemplateProblemKind::kTagNotFound:
      return "no object reached from the worksheet's object carries the tag `" + problem.value +
             "`, so the tag gives no cell";
  }
  return std::string();
}

// "/T-100/Feed/" as the user names the object: "T-100/Feed".
std::string ObjectName(const std::string& moniker) {
  std::string name = moniker;
  // The test for empty has to come first: a moniker of slashes alone is used up completely, and
  // front or back of an empty string is undefined.
  while (!name.empty() && name.front() == '/') {
    name.erase(0, 1);
  }
  while (!name.empty() && name.back() == '/') {
    name.pop_back();
  }
  return name;
}

std::string ObjectsText(const std::vector<std::string>& objects) {
  std::string text;
  for (std::size_t i = 0; i < objects.size() && i < kObjectsNamed; ++i) {
    text += (i == 0 ? "" : ", ") + ObjectName(objects[i]);
  }
  // Five objects give the first three names and then " and 2 more"; exactly three give no such
  // ending.
  if (objects.size() > kObjectsNamed) {
    text += " and " + std::to_string(objects.size() - kObjectsNamed) + " more";
  }
  return text;
}

}  // namespace

// The sink that was there before is kept for the destructor. Reports must therefore end in the
// reverse order of their making, or a destructor would install a sink that is already gone.
TemplateReport::TemplateReport()
    : previous_(OrvexToExcelTransform::InstallTemplateProblemSink(this)) {}

TemplateReport::~TemplateReport() {
  OrvexToExcelTransform::InstallTemplateProblemSink(previous_);
}

void TemplateReport::Report(const TemplateProblem& problem) {
  for (Entry& entry : entries_) {
    if (SameReport(entry.problem, problem)) {
      // Only the last object is compared, so one that raises the same problem several times in a
      // row is listed once: T-100, T-100, E-101 leaves two objects.
      if (entry.objects.empty() || entry.objects.back() != problem.object) {
        entry.objects.push_back(problem.object);
      }
      return;
    }
  }
  entries_.push_back(Entry{problem, {problem.object}});
}

std::string TemplateReport::Words(const Entry& entry) {
  const TemplateProblem& problem = entry.problem;
  std::string where = problem.templatePath;
  // A line of 0 or less is left out, and the path alone stands before the message.
  if (problem.line > 0) {
    where += ":" + std::to_string(problem.line);
  }
  std::string words = where + ": " + WhatHappened(problem);
  // Several objects are counted and named, a single one is only named, and a single one with an
  // empty moniker adds nothing.
  if (entry.objects.size() > 1) {
    words += "; for " + Counted(static_cast<long long>(entry.objects.size()), "object") + " (" +
             ObjectsText(entry.objects) + ")";
  } else if (!entry.objects.empty() && !entry.objects.front().empty()) {
    words += "; for " + ObjectName(entry.objects.front());
  }
  return words;
}

void TemplateReport::WriteText(std::ostream& out) const {
  for (const Entry& entry : entries_) {
    out << Words(entry) << "\n";
  }
  // This closing line comes in either case, so the output is never empty even when there are no
  // entries.
  out << (entries_.empty() ? std::string("Nothing to report: every name, element and attribute "
                                         "of the templates was understood.")
                           : Counted(static_cast<long long>(entries_.size()), "report"))
      << "\n";
}

void TemplateReport::WriteJson(std::ostream& out) const {
  // The ordered kind of JSON keeps the keys as they are written below, where the plain one would
  // sort them.
  nlohmann::ordered_json reports = nlohmann::ordered_json::array();
  for (const Entry& entry : entries_) {
    const TemplateProblem& problem = entry.problem;
    // The objects stay full monikers here, slashes included, unlike in Words. The message carries
    // no path or line, as both have keys of their own.
    reports.push_back({{"template", problem.templatePath},
                       {"line", problem.line},
                       {"element", problem.element},
                       {"kind", KindName(problem.kind)},
                       {"attribute", problem.attribute},
                       {"value", problem.value},
                       {"text", problem.text},
                       {"bound", problem.boundPart},
                       {"type", problem.typeName},
                       {"readAs", problem.readAs},
                       {"nearest", problem.nearest},
                       {"objects", entry.objects},
                       {"message", WhatHappened(problem)}});
  }
  out << nlohmann::ordered_json{{"reports", reports}}.dump(2) << "\n";
}

void TemplateReport::Warn(ProgressDisplay& display) const {
  for (const Entry& entry : entries_) {
    display.Warn("template: " + Words(entry));
  }
}
