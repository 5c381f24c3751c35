#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "ProgressDisplay.h"
#include "xml/TemplateProblems.h"

// What the plug-in reported of the templates while it read them, installed
// as its problem sink for its lifetime. A report repeated for many objects
// of one template is kept once, with the objects it came for.
class TemplateReport : public OrvexToExcelTransform::TemplateProblemSink {
 public:
  struct Entry {
    OrvexToExcelTransform::TemplateProblem problem;
    std::vector<std::string> objects;  // every object the report came for, in order
  };

  TemplateReport();
  ~TemplateReport() override;

  void Report(const OrvexToExcelTransform::TemplateProblem& problem) override;

  const std::vector<Entry>& Entries() const { return entries_; }
  bool Empty() const { return entries_.empty(); }

  // "FILE:LINE: what happened", for the user.
  static std::string Words(const Entry& entry);
  // One report a line, then how many there were.
  void WriteText(std::ostream& out) const;
  // {"reports": [{"template", "line", "element", "kind", ...}]}
  void WriteJson(std::ostream& out) const;
  // Every report as a warning of the kind "template".
  void Warn(ProgressDisplay& display) const;

 private:
  OrvexToExcelTransform::TemplateProblemSink* previous_;
  std::vector<Entry> entries_;
};
