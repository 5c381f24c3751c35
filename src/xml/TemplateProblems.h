#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "xml/XMLElement.h"

// What reading a template drops, defaults or binds only in part, told to an
// optional sink as typed records; the host turns them into words. The
// template language stays forgiving: the description is the same whether a
// sink listens or not, and without one nothing is done for the reports.
namespace OrvexToExcelTransform {

enum class TemplateProblemKind {
  kUnknownName,       // a name in a path that names no variable: `value`, of `typeName`
  kUnknownElement,    // an element where the reader looks for children, which it ignores
  kUnknownAttribute,  // an attribute the element's reader does not know
  kKeywordReadAs,     // a keyword `value` that is none of the documented words, read as `readAs`
  kNumberReadAs,      // a number `value` read only in part or clamped, as `readAs`
  kNeverShown,        // an element whose DisplayVariable `value` names no variable of `typeName`
  kNotPlaced,         // a Message without Top or Left, which the workbook cannot show
  kLeftOut,           // a TABLE that gives no cell, left out of the workbook
  kNoWorksheet,       // a template without a WorkSheet element below its document element
  kOverlap,           // a table (`value`) placed over an earlier one (`text`, of line `readAs`)
  kUnboundMoniker,    // a RAWMONIKER `value` that names no variable from the object
  kIndexBeyond,       // a fixed index `value` of `text` beyond what the object holds (`readAs`)
  kTagNotFound,       // a unique tag `value` that no object reached carries
};

struct TemplateProblem {
  TemplateProblemKind kind = TemplateProblemKind::kUnknownElement;
  std::string templatePath;
  long line = 0;                     // of the element (an attribute's: its element's)
  std::string element;               // the element's name as written
  std::string object;                // the moniker of the worksheet's object
  std::string attribute;             // for an attribute
  std::string value;                 // the name, element or attribute concerned
  std::string text;                  // the whole text it stands in, for a name in a path
  std::string boundPart;             // what of that text was bound, for a name in a path
  std::string typeName;              // the type a name was looked for in
  std::string readAs;                // how a keyword was read
  std::string rule;                  // the reading rule that made it so
  std::vector<std::string> nearest;  // up to three names of that kind close to `value`
};

class __attribute__((visibility("default"))) TemplateProblemSink {
 public:
  TemplateProblemSink() = default;
  TemplateProblemSink(const TemplateProblemSink&) = delete;
  TemplateProblemSink& operator=(const TemplateProblemSink&) = delete;
  virtual ~TemplateProblemSink();
  virtual void Report(const TemplateProblem& problem) = 0;
};

// Installs `sink` (not owned; null: none) and returns the one installed before.
__attribute__((visibility("default"))) TemplateProblemSink* InstallTemplateProblemSink(
    TemplateProblemSink* sink);

// Whether a sink listens while a template is read: readers do the work a report needs only then.
bool TemplateProblemsWatched();
// Whether a sink is installed at all, before any template is being read.
bool TemplateProblemSinkInstalled();

// The template being read, for the reports its readers make, while this lives.
class TemplateReading {
 public:
  TemplateReading(std::string templatePath, std::string objectMoniker);
  TemplateReading(const TemplateReading&) = delete;
  TemplateReading& operator=(const TemplateReading&) = delete;
  ~TemplateReading();
};

// The element being read, for the reports made while this lives; reports the
// element's attributes that are not among `knownAttributes`.
class ElementReading {
 public:
  ElementReading(const MSXMLWrapper::XMLElement& element,
                 std::initializer_list<const char*> knownAttributes);
  // Only the element and its line, for reading part of it before its whole reader runs.
  explicit ElementReading(const MSXMLWrapper::XMLElement& element);
  ElementReading(const ElementReading&) = delete;
  ElementReading& operator=(const ElementReading&) = delete;
  ~ElementReading();

 private:
  bool entered_ = false;
};

// Tells the sink, with the template, element, line and object being read; nothing without one.
void ReportTemplateProblem(TemplateProblem problem);

// The keyword `value` of `attribute`, read as `readAs` by `rule`, unless it is one of
// `documented` (compared without regard to case unless `caseMatters`) or empty.
void ReportKeyword(const char* attribute, const std::string& value,
                   std::initializer_list<const char*> documented, const std::string& readAs,
                   const char* rule, bool caseMatters = false);

// An element `child` of the element being read that its reader ignores.
void ReportUnknownElement(const MSXMLWrapper::XMLElement& child);

// A moniker written in `attribute` (or as the element's text, for none) that names no variable
// from the worksheet's object.
void ReportUnboundMoniker(const char* attribute, const std::string& moniker);

// Up to three of `candidates` nearest to `name`, without regard to case, within an edit
// distance of max(2, length / 3); the nearest first.
std::vector<std::string> NearestNames(const std::string& name,
                                      const std::vector<std::string>& candidates);

}  // namespace OrvexToExcelTransform
