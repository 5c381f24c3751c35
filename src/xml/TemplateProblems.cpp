/*
 * Keeps the context in which a template is read and adds it to each problem before the installed
 * sink gets it. A TemplateReading sets up the thread's state, and each ElementReading inside it
 * pushes its element and pops it again, so the innermost element is at the back. The Report
 * functions fill in a record and pass it to ReportTemplateProblem, which adds path, object,
 * element and line. Both a sink and a TemplateReading are needed: the sink has to be installed
 * before the TemplateReading is made, or the reading goes unreported.
 */
#include "xml/TemplateProblems.h"

#include <libxml/tree.h>

#include <algorithm>
#include <utility>

namespace OrvexToExcelTransform {

namespace {

// Shared by all threads and used without a lock, so change it only while no thread is reading a
// template.
TemplateProblemSink* installedSink = nullptr;

struct ReadingState {
  std::string templatePath;
  std::string object;
  // The elements being read, innermost last: their names and lines.
  std::vector<std::pair<std::string, long>> elements;
};

// One per thread, so templates read in parallel keep separate paths and element stacks.
thread_local ReadingState* reading = nullptr;

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameWithoutCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Lower(x) == Lower(y); });
}

// Levenshtein distance without regard to case.
std::size_t Distance(const std::string& a, const std::string& b) {
  // Two rows are enough: previous[j] is the distance from the first i - 1 characters of a to the
  // first j of b, and current is the same for i characters.
  std::vector<std::size_t> previous(b.size() + 1);
  std::vector<std::size_t> current(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) {
    previous[j] = j;
  }
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t substitution =
          previous[j - 1] + (Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1);
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
    }
    std::swap(previous, current);
  }
  // The last swap left the finished row in previous; for an empty a it is still the first row,
  // which gives b.size().
  return previous[b.size()];
}

// Gives local names, since libxml2 keeps an attribute's prefix in its ns field. Namespace
// declarations are not in this list, so xmlns is not reported as unknown.
std::vector<std::string> AttributeNames(const MSXMLWrapper::XMLElement& element) {
  std::vector<std::string> names;
  const xmlNodePtr node = element.GetAttributes().Element();
  for (xmlAttrPtr attribute = node != nullptr ? node->properties : nullptr; attribute != nullptr;
       attribute = attribute->next) {
    names.emplace_back(reinterpret_cast<const char*>(attribute->name));
  }
  return names;
}

}  // namespace

TemplateProblemSink::~TemplateProblemSink() = default;

TemplateProblemSink* InstallTemplateProblemSink(TemplateProblemSink* sink) {
  return std::exchange(installedSink, sink);
}

bool TemplateProblemSinkInstalled() {
  return installedSink != nullptr;
}

bool TemplateProblemsWatched() {
  return installedSink != nullptr && reading != nullptr;
}

TemplateReading::TemplateReading(std::string templatePath, std::string objectMoniker) {
  if (installedSink != nullptr) {
    // Replaces the thread's state rather than stacking it, so only one TemplateReading may live on
    // a thread at a time.
    reading = new ReadingState{std::move(templatePath), std::move(objectMoniker), {}};
  }
}

TemplateReading::~TemplateReading() {
  delete reading;
  reading = nullptr;
}

ElementReading::ElementReading(const MSXMLWrapper::XMLElement& element,
                               std::initializer_list<const char*> knownAttributes) {
  if (!TemplateProblemsWatched()) {
    return;
  }
  // Pushed before the attributes are checked, so that their reports carry this element's name and
  // line.
  reading->elements.emplace_back(element.GetName(), element.Line());
  entered_ = true;
  for (const std::string& name : AttributeNames(element)) {
    // Case counts here: with "Left" known, "left" is reported, and NearestNames offers "Left" at
    // distance 0.
    const bool known = std::any_of(knownAttributes.begin(), knownAttributes.end(),
                                   [&](const char* known) { return name == known; });
    if (known) {
      continue;
    }
    TemplateProblem problem;
    problem.kind = TemplateProblemKind::kUnknownAttribute;
    problem.attribute = name;
    problem.value = name;
    std::vector<std::string> candidates(knownAttributes.begin(), knownAttributes.end());
    problem.nearest = NearestNames(name, candidates);
    ReportTemplateProblem(std::move(problem));
  }
}

ElementReading::ElementReading(const MSXMLWrapper::XMLElement& element) {
  if (TemplateProblemsWatched()) {
    reading->elements.emplace_back(element.GetName(), element.Line());
    entered_ = true;
  }
}

ElementReading::~ElementReading() {
  // entered_ tells whether this object pushed an element, so one made while nothing was watched
  // does not pop another's. The other tests cover a TemplateReading that ended first.
  if (entered_ && reading != nullptr && !reading->elements.empty()) {
    reading->elements.pop_back();
  }
}

void ReportTemplateProblem(TemplateProblem problem) {
  if (!TemplateProblemsWatched()) {
    return;
  }
  problem.templatePath = reading->templatePath;
  problem.object = reading->object;
  // Only fields the caller left unset are filled: ReportUnknownElement gives the child's line,
  // while the element name still becomes that of its parent.
  if (!reading->elements.empty()) {
    if (problem.element.empty()) {
      problem.element = reading->elements.back().first;
    }
    if (problem.line == 0) {
      problem.line = reading->elements.back().second;
    }
  }
  installedSink->Report(problem);
}

void ReportKeyword(const char* attribute, const std::string& value,
                   std::initializer_list<const char*> documented, const std::string& readAs,
                   const char* rule, bool caseMatters) {
  if (!TemplateProblemsWatched() || value.empty()) {
    return;
  }
  const bool isDocumented = std::any_of(
      documented.begin(), documented.end(),
      [&](const char* word) { return caseMatters ? value == word : SameWithoutCase(value, word); });
  if (isDocumented) {
    return;
  }
  TemplateProblem problem;
  problem.kind = TemplateProblemKind::kKeywordReadAs;
  problem.attribute = attribute;
  problem.value = value;
  problem.readAs = readAs;
  problem.rule = rule;
  // Holds all the documented words, in the order given, not just those close to the value.
  problem.nearest.assign(documented.begin(), documented.end());
  ReportTemplateProblem(std::move(problem));
}

void ReportUnboundMoniker(const char* attribute, const std::string& moniker) {
  TemplateProblem problem;
  problem.kind = TemplateProblemKind::kUnboundMoniker;
  problem.attribute = attribute == nullptr ? "" : attribute;
  problem.value = moniker;
  ReportTemplateProblem(std::move(problem));
}

void ReportUnknownElement(const MSXMLWrapper::XMLElement& child) {
  if (!TemplateProblemsWatched() || child.IsEmpty()) {
    return;
  }
  TemplateProblem problem;
  problem.kind = TemplateProblemKind::kUnknownElement;
  problem.value = child.GetName();
  problem.line = child.Line();
  ReportTemplateProblem(std::move(problem));
}

std::vector<std::string> NearestNames(const std::string& name,
                                      const std::vector<std::string>& candidates) {
  // A name of 4 letters allows 2 edits, one of 12 allows 4.
  const std::size_t within = std::max<std::size_t>(2, name.size() / 3);
  std::vector<std::pair<std::size_t, std::string>> near;
  for (const std::string& candidate : candidates) {
    const std::size_t distance = SameWithoutCase(name, candidate) ? 0 : Distance(name, candidate);
    // An exact match is left out, as it would suggest the name itself; one that differs only in
    // case stays.
    if (distance <= within && candidate != name) {
      near.emplace_back(distance, candidate);
    }
  }
  // Stable, so candidates at equal distance keep the order in which they were passed.
  std::stable_sort(near.begin(), near.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> nearest;
  for (std::size_t i = 0; i < near.size() && nearest.size() < 3; ++i) {
    nearest.push_back(near[i].second);
  }
  return nearest;
}

}  // namespace OrvexToExcelTransform
