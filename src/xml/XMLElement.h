#pragma once

#include <libxml/tree.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "xml/AttributeMap.h"
#include "xml/DocumentHandle.h"
#include "xml/NodeList.h"
#include "xml/XMLNode.h"

namespace MSXMLWrapper {

// An element of a document, or an empty wrapper (default-constructed, or made from a node that
// is not an element), on which reads give "" or empty results and changes do nothing. Keeps its
// document alive, so it may outlive the XMLDOM it came from. Copies refer to the same element.
class XMLElement {
 public:
  XMLElement() noexcept;
  // Empty unless node is an element.
  XMLElement(DocumentRef doc, xmlNodePtr node) noexcept;
  explicit XMLElement(const XMLNode& node) noexcept;
  // A copy refers to the same element.
  XMLElement(const XMLElement& other) noexcept;
  XMLElement& operator=(const XMLElement& other) noexcept;
  XMLElement(XMLElement&& other) noexcept;
  XMLElement& operator=(XMLElement&& other) noexcept;
  virtual ~XMLElement();

  bool IsEmpty() const noexcept { return node_ == nullptr; }

  // The tag name, with its prefix if it has one.
  std::string GetName() const;
  // GetName with ASCII letters upper-cased; other bytes unchanged.
  std::string GetUpperName() const;

  // The line of the file the element starts on (an element written in an entity: the line of
  // the entity's reference); 0 when unknown or for an empty wrapper.
  long Line() const;

  // The text content, white space normalised as described in ElementText.h.
  std::string GetText() const;
  // Replaces all content with text, stored literally ("a & b <c>" reads back as written).
  void SetText(const std::string& text);
  // SetText for text that recurs through the document, such as row and column labels: held once
  // per document when short (see SharedContent.h), which saves memory in a large tree. Reads and
  // saves exactly as SetText. Text met once (a cell's moniker) is better stored with SetText.
  void SetRecurringText(const std::string& text);

  AttributeMap GetAttributes() const;
  // Sets or, keeping its position, replaces the attribute. Values are stored literally; short
  // ones are held once per document (see SharedContent.h), as they tend to recur.
  void SetAttribute(const std::string& name, const std::string& value);
  void SetAttribute(const std::string& name, const char* value);  // null stores ""
  void SetAttribute(const std::string& name, std::int32_t value);
  void SetAttribute(const std::string& name, std::uint32_t value);

  // A new element appended as the last child; empty if this wrapper is.
  XMLElement AppendChild(const std::string& name);

  // Every element below this one (never itself) named exactly name, in document order.
  NodeList GetElementsByTagName(const std::string& name) const;
  // The direct children of every kind (elements, text, CDATA, comments, ...), in order.
  NodeList GetChildNodes() const;

 private:
  void ReplaceContent(const std::string& text, bool recurring);
  // value is followed by a NUL (it comes from a std::string or a C string); this wrapper is
  // not empty.
  void SetAttributeText(const std::string& name, std::string_view value);

  // The owner document: AppendChild makes elements with it. Held from the
  // start (it is what keeps the element alive), so never fetched.
  DocumentRef doc_;
  xmlNodePtr node_ = nullptr;
};

}  // namespace MSXMLWrapper
