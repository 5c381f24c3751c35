#pragma once

#include <cstdint>

#include "binding/PageObject.h"
#include "host/Text.h"
#include "xml/XMLElement.h"

namespace OrvexToExcelTransform {

// A fixed text that a template places on a worksheet at a row and column.
class MessageNode {
 public:
  // The row or column of a message whose template gives none.
  static constexpr std::int32_t kNoPosition = INT32_MIN;

  MessageNode(const MSXMLWrapper::XMLElement& element, PageObject* pageObject);
  MessageNode(const MessageNode&) = delete;
  MessageNode& operator=(const MessageNode&) = delete;
  virtual ~MessageNode() = default;

  // Appends the message to the description's WorkSheet element.
  void Write(MSXMLWrapper::XMLElement& parent) const;

  std::int32_t Top() const { return top_; }
  std::int32_t Left() const { return left_; }
  const Text& Message() const { return message_; }
  const Text& VisibleName() const { return visibleName_; }

 private:
  std::int32_t top_;
  std::int32_t left_;
  Text message_;
  Text visibleName_;
  PageObject* pageObject_;
};

}  // namespace OrvexToExcelTransform
