#pragma once

#include <memory>
#include <string>

#include <cstdint>

#include "binding/PageObject.h"
#include "host/HVector.h"
#include "host/Text.h"
#include "host/Viewable.h"
#include "layout/ExcelElementBase.h"
#include "layout/MessageNode.h"
#include "xml/XMLElement.h"

namespace OrvexToExcelTransform {

// One worksheet: made from a template's WorkSheet element for one host
// object, it owns the elements placed on the sheet and its messages.
class PageNode {
 public:
  explicit PageNode(Viewable* object);
  PageNode(const PageNode&) = delete;
  PageNode& operator=(const PageNode&) = delete;
  virtual ~PageNode();

  // Name, Top and Left of the WorkSheet element.
  void ParseAttributes(const MSXMLWrapper::XMLElement& element);
  // A placed element for every direct TABLE or SUBSECTION child (in any case).
  void ParseChildren(const MSXMLWrapper::XMLElement& element);
  // A message for every Message element at any depth below the WorkSheet element.
  void ParseMessages(const MSXMLWrapper::XMLElement& element);
  // Appends the page as a WorkSheet element: messages first, then the placed
  // elements, each placed relative to the one before.
  void Write(MSXMLWrapper::XMLElement& parent) const;

  const HVector<ExcelElementBase*>& Elements() const { return elements_; }
  const HVector<MessageNode*>& Messages() const { return messages_; }
  std::int32_t Top() const { return top_; }
  std::int32_t Left() const { return left_; }
  const Text& Name() const { return name_; }
  const PageObject& GetPageObject() const { return *pageObject_; }
  // The template the page was read from, for reports made while it is written.
  void SetTemplate(std::shared_ptr<const std::string> templatePath) {
    templatePath_ = std::move(templatePath);
  }

 private:
  HVector<ExcelElementBase*> elements_;
  HVector<MessageNode*> messages_;
  std::int32_t top_ = 0;
  std::int32_t left_ = 0;
  Text name_;
  PageObject* pageObject_;
  std::shared_ptr<const std::string> templatePath_;
};

}  // namespace OrvexToExcelTransform
