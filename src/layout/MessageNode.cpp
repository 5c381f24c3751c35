/*
 * Reads a fixed text with its position from a template element and later writes it out as a child
 * of a worksheet element. A missing coordinate is reported while reading, but the message is kept.
 * The page object is borrowed and must outlive the message, because writing takes the moniker from
 * it.
 */
#include "layout/MessageNode.h"

#include "layout/TemplateNumbers.h"
#include "writer/DescriptionVocabulary.h"
#include "xml/TemplateProblems.h"

namespace OrvexToExcelTransform {

namespace {

std::int32_t ReadPosition(const MSXMLWrapper::AttributeMap& attributes, const char* name) {
  const std::string text = MSXMLWrapper::GetAttribute(attributes, name);
  // An empty text becomes kNoPosition, not 0, so the constructor can tell a missing position from
  // a written zero.
  return text.empty() ? MessageNode::kNoPosition : ReadTemplateNumber(name, text);
}

}  // namespace

MessageNode::MessageNode(const MSXMLWrapper::XMLElement& element, PageObject* pageObject)
    : pageObject_(pageObject) {
  const ElementReading reading(element, {"Top", "Left", "VisibleName"});
  const MSXMLWrapper::AttributeMap attributes = element.GetAttributes();
  top_ = ReadPosition(attributes, "Top");
  left_ = ReadPosition(attributes, "Left");
  message_ = Text(element.GetText());
  // One report covers both coordinates: if both are missing, only Top is named. The text is read
  // beforehand so that the report can quote it.
  if (top_ == kNoPosition || left_ == kNoPosition) {
    TemplateProblem problem;
    problem.kind = TemplateProblemKind::kNotPlaced;
    problem.attribute = top_ == kNoPosition ? "Top" : "Left";
    problem.value = message_.Str();
    ReportTemplateProblem(std::move(problem));
  }
  visibleName_ = Text(MSXMLWrapper::GetAttribute(attributes, "VisibleName"));
}

void MessageNode::Write(MSXMLWrapper::XMLElement& parent) const {
  MSXMLWrapper::XMLElement written = parent.AppendChild(Description::kMessage);
  written.SetAttribute(Description::kObject, pageObject_->moniker.Str());
  written.SetAttribute(Description::kTop, top_);
  written.SetAttribute(Description::kLeft, left_);
  if (!visibleName_.IsEmpty()) {
    written.SetAttribute(Description::kVisibleName, visibleName_.Str());
  }
  written.SetRecurringText(message_.Str());
}

}  // namespace OrvexToExcelTransform
