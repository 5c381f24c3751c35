/*
 * Reports tables that overlap on one worksheet. A PlacedTables is its thread's current page while
 * it lives, and Note checks each table against those kept for that page before keeping it too.
 */
#include "layout/PlacedTables.h"

#include "xml/TemplateProblems.h"

namespace OrvexToExcelTransform {

namespace {

thread_local PlacedTables* current = nullptr;

}  // namespace

PlacedTables::PlacedTables(std::shared_ptr<const std::string> templatePath,
                           const std::string& object)
    : outer_(current) {
  // Without a sink nothing is kept: writing a page costs what it cost before.
  if (TemplateProblemSinkInstalled()) {
    templatePath_ = std::move(templatePath);
    object_ = object;
  }
  current = this;
}

PlacedTables::~PlacedTables() {
  // Gives the thread back to the enclosing page, so nested pages must end in reverse order.
  current = outer_;
}

void PlacedTables::Note(const PlacementRect& room, long line, const Text& title) {
  PlacedTables* page = current;
  if (page == nullptr || page->templatePath_ == nullptr) {
    return;
  }
  const TemplateReading reading(*page->templatePath_, page->object_);
  if (!TemplateProblemsWatched()) {
    return;
  }
  for (const std::size_t index : page->rooms_.Overlapping(room)) {
    const Placed& earlier = page->placed_[index];
    TemplateProblem problem;
    problem.kind = TemplateProblemKind::kOverlap;
    problem.element = "TABLE";
    problem.line = line;
    problem.value = title.Str();
    problem.text = earlier.title;
    problem.readAs = std::to_string(earlier.line);
    ReportTemplateProblem(std::move(problem));
  }
  // Added after the query, so a room never meets itself; both lists grow together, so a room's
  // number also finds its line and title.
  page->rooms_.Add(room);
  page->placed_.push_back(Placed{line, title.Str()});
}

}  // namespace OrvexToExcelTransform
