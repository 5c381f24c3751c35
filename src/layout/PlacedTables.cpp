/*
 * Remembers, per thread, which rectangles are taken on the worksheet being written and reports
 * each earlier table that a new one overlaps. An instance makes itself current for its lifetime
 * and then restores the one before, so instances must end in reverse order of creation. This lets
 * the static Note find its page without being handed it.
 */
#include "layout/PlacedTables.h"

#include "xml/TemplateProblems.h"

namespace OrvexToExcelTransform {

namespace {

thread_local PlacedTables* current = nullptr;

bool Overlap(const PlacementRect& a, const PlacementRect& b) {
  // Ends are exclusive: rows 1 to 5 and rows 5 to 9 only touch, because 5 < 5 is false.
  return a.top < b.bottom && b.top < a.bottom && a.left < b.right && b.left < a.right;
}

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
  for (const Placed& earlier : page->placed_) {
    if (Overlap(earlier.room, room)) {
      TemplateProblem problem;
      problem.kind = TemplateProblemKind::kOverlap;
      problem.element = "TABLE";
      problem.line = line;
      problem.value = title.Str();
      problem.text = earlier.title;
      problem.readAs = std::to_string(earlier.line);
      ReportTemplateProblem(std::move(problem));
    }
  }
  // Added after the comparison, so that a table is not checked against itself.
  page->placed_.push_back(Placed{room, line, title.Str()});
}

}  // namespace OrvexToExcelTransform
