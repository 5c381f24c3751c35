/*
 * Reads one worksheet from a template and writes it into the description. The parse methods fill
 * the name, the start position and two owned lists, and Write then turns these into a sheet
 * element, so parsing and SetTemplate have to come first. While writing, a cursor rectangle runs
 * through the placed elements in template order.
 */
#include "layout/PageNode.h"

#include "xml/TemplateProblems.h"

#include "layout/ElementFactory.h"
#include "layout/PlacedTables.h"
#include "layout/TemplateNumbers.h"
#include "writer/DescriptionVocabulary.h"

namespace OrvexToExcelTransform {

PageNode::PageNode(Viewable* object) : pageObject_(new PageObject(object)) {}

PageNode::~PageNode() {
  for (ExcelElementBase*& element : elements_) {
    delete element;
    element = nullptr;
  }
  for (MessageNode*& message : messages_) {
    delete message;
    message = nullptr;
  }
  // Goes last because the elements and messages deleted above were given this pointer.
  delete pageObject_;
}

void PageNode::ParseAttributes(const MSXMLWrapper::XMLElement& element) {
  const MSXMLWrapper::AttributeMap attributes = element.GetAttributes();
  name_ = Text(MSXMLWrapper::GetAttribute(attributes, "Name"));
  top_ = ReadTemplateNumber("Top", MSXMLWrapper::GetAttribute(attributes, "Top"));
  left_ = ReadTemplateNumber("Left", MSXMLWrapper::GetAttribute(attributes, "Left"));
}

void PageNode::ParseChildren(const MSXMLWrapper::XMLElement& element) {
  const MSXMLWrapper::NodeList nodes = element.GetChildNodes();
  const long count = nodes.Length();
  for (long i = 0; i < count; ++i) {
    const MSXMLWrapper::XMLElement child(nodes.Item(i));
    const std::string name = child.GetUpperName();
    // These two names are matched in any case, but Message and WorkSheet below only as spelled, so
    // a child named "message" is reported as unknown.
    if (name != "TABLE" && name != "SUBSECTION") {
      // Messages are found at any depth and nested worksheets are worksheets of their own.
      if (child.GetName() != "Message" && child.GetName() != "WorkSheet") {
        ReportUnknownElement(child);
      }
      continue;
    }
    if (ExcelElementBase* placed = CreateElement(child, pageObject_)) {
      elements_.Append(placed);
    }
  }
}

void PageNode::ParseMessages(const MSXMLWrapper::XMLElement& element) {
  const MSXMLWrapper::NodeList nodes = element.GetElementsByTagName("Message");
  const long count = nodes.Length();
  for (long i = 0; i < count; ++i) {
    messages_.Append(new MessageNode(MSXMLWrapper::XMLElement(nodes.Item(i)), pageObject_));
  }
}

void PageNode::Write(MSXMLWrapper::XMLElement& parent) const {
  MSXMLWrapper::XMLElement sheet = parent.AppendChild(Description::kWorkSheet);
  for (const MessageNode* message : messages_) {
    message->Write(sheet);
  }
  sheet.SetAttribute(Description::kName, name_.Str());
  // An empty rectangle at the page's start: Top 3 and Left 2 give {3, 2, 3, 2}. With startHere
  // false, the first element is placed relative to it, unlike the first child of a section.
  PlacementRect cursor{top_, left_, top_, left_, false};
  // Has to live across the whole loop, since tables noted while no page is current are ignored.
  const PlacedTables placed(templatePath_, pageObject_->moniker.Str());
  for (ExcelElementBase* element : elements_) {
    cursor = element->Write(sheet, cursor);
  }
}

}  // namespace OrvexToExcelTransform
