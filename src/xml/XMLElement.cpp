/*
 * Reads and edits one element of a libxml2 tree through a document reference paired with a raw
 * node pointer; copies point at the same node, so an edit through one shows in the others. Names,
 * text and child lists are computed from the tree at each call. Text and attribute values being
 * written first go through StorableXmlText, then into a node that uses either the document
 * dictionary's string or a copy of its own.
 */
#include "xml/XMLElement.h"

#include "xml/ElementWalk.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "xml/ElementText.h"
#include "xml/SharedContent.h"
#include "xml/TextConversion.h"

namespace MSXMLWrapper {

namespace {

// Lets a unique_ptr own a node that is not yet linked into a tree, so an early return frees it.
struct FreeNode {
  void operator()(xmlNodePtr node) const { xmlFreeNode(node); }
};

}  // namespace

XMLElement::XMLElement() noexcept = default;

// A null or non-element node sets neither member, so a text node taken from a list gives an empty
// element.
XMLElement::XMLElement(DocumentRef doc, xmlNodePtr node) noexcept {
  if (doc != nullptr && node != nullptr && node->type == XML_ELEMENT_NODE) {
    doc_ = std::move(doc);
    node_ = node;
  }
}

XMLElement::XMLElement(const XMLNode& node) noexcept : XMLElement(node.Handle(), node.Node()) {}

XMLElement::XMLElement(const XMLElement& other) noexcept : doc_(other.doc_), node_(other.node_) {}

XMLElement& XMLElement::operator=(const XMLElement& other) noexcept {
  if (this != &other) {
    doc_ = other.doc_;
    node_ = other.node_;
  }
  return *this;
}

// Moving a raw pointer would leave it set in the source, so it is exchanged for null.
XMLElement::XMLElement(XMLElement&& other) noexcept
    : doc_(std::move(other.doc_)), node_(std::exchange(other.node_, nullptr)) {}

XMLElement& XMLElement::operator=(XMLElement&& other) noexcept {
  if (this != &other) {
    doc_ = std::move(other.doc_);
    node_ = std::exchange(other.node_, nullptr);
  }
  return *this;
}

XMLElement::~XMLElement() = default;

std::string XMLElement::GetName() const {
  return IsEmpty() ? std::string() : text::QualifiedName(node_->ns, node_->name);
}

std::string XMLElement::GetUpperName() const {
  return text::ToUpperAscii(GetName());
}

long XMLElement::Line() const {
  if (node_ == nullptr) {
    return 0;
  }
  const long line = xmlGetLineNo(node_);
  // libxml2 gives -1 when it finds no line; callers see 0 instead.
  return line > 0 ? line : 0;
}

std::string XMLElement::GetText() const {
  return IsEmpty() ? std::string() : ElementText(node_);
}

void XMLElement::SetText(const std::string& text) {
  ReplaceContent(text, false);
}

void XMLElement::SetRecurringText(const std::string& text) {
  ReplaceContent(text, true);
}

void XMLElement::ReplaceContent(const std::string& text, bool recurring) {
  if (IsEmpty()) {
    return;
  }
  // Must outlive content, which may point into it.
  std::string converted;
  const xmlChar* content = text::StorableXmlText(text, converted);
  std::unique_ptr<xmlNode, FreeNode> replacement(recurring ? NewSharedText(doc_->Get(), content)
                                                           : nullptr);
  if (replacement == nullptr) {
    // Also reached for recurring text that cannot be shared, such as 33 bytes against the limit of
    // 32.
    replacement.reset(xmlNewDocText(doc_->Get(), content));
  }
  if (replacement == nullptr) {
    return;  // out of memory: keep the old content rather than lose it
  }
  // Detached rather than freed: lists and wrappers may still refer to the old children.
  while (node_->children != nullptr) {
    doc_->Detach(node_->children);
  }
  // With no children left there is no neighbouring text to merge into, so the tree takes this very
  // node and ownership is released.
  if (xmlAddChild(node_, replacement.get()) != nullptr) {
    replacement.release();
  }
}

AttributeMap XMLElement::GetAttributes() const {
  return AttributeMap(doc_, node_);
}

void XMLElement::SetAttribute(const std::string& name, const std::string& value) {
  if (IsEmpty()) {
    return;
  }
  SetAttributeText(name, value);
}

void XMLElement::SetAttribute(const std::string& name, const char* value) {
  if (IsEmpty()) {
    return;
  }
  // Null stores an empty value; the attribute is not removed.
  SetAttributeText(name, value != nullptr ? value : "");
}

// The value must be followed by a NUL, as StorableXmlText requires; both callers pass a
// std::string or a C string.
void XMLElement::SetAttributeText(const std::string& name, std::string_view value) {
  std::string converted;
  const xmlChar* content = text::StorableXmlText(value, converted);
  // xmlSetProp replaces an existing attribute's value in place, so the order stays.
  if (std::unique_ptr<xmlNode, FreeNode> shared(NewSharedText(doc_->Get(), content)); shared) {
    // Set empty, then given the shared value: no copy of it made and freed again.
    const xmlAttrPtr attribute = xmlSetProp(node_, text::AsXml(name), nullptr);
    if (attribute != nullptr &&
        xmlAddChild(reinterpret_cast<xmlNodePtr>(attribute), shared.get()) != nullptr) {
      shared.release();
    }
    return;
  }
  const xmlAttrPtr attribute = xmlSetProp(node_, text::AsXml(name), content);
  // Its value is one text node (none when libxml2 could not allocate one).
  if (attribute != nullptr && attribute->children != nullptr &&
      attribute->children == attribute->last) {
    // A 40-byte value keeps the copy xmlSetProp made, since ShareContent leaves content over 32
    // bytes alone.
    ShareContent(attribute->children);
  }
}

void XMLElement::SetAttribute(const std::string& name, std::int32_t value) {
  SetAttribute(name, std::to_string(value));
}

void XMLElement::SetAttribute(const std::string& name, std::uint32_t value) {
  SetAttribute(name, std::to_string(value));
}

XMLElement XMLElement::AppendChild(const std::string& name) {
  if (IsEmpty()) {
    return {};
  }
  xmlNodePtr child = doc_->NewElement(name);
  if (child == nullptr || !doc_->AppendChild(node_, child)) {
    // The caller gets an empty element on failure, on which later setters do nothing.
    return {};
  }
  return XMLElement(doc_, child);
}

NodeList XMLElement::GetElementsByTagName(const std::string& name) const {
  if (IsEmpty()) {
    return {};
  }
  std::vector<xmlNodePtr> found;
  // Starting at the children leaves this element out of its own result. Names match with their
  // prefix, so "cell" does not find "p:cell".
  ForEachElementFrom(node_->children, [&](xmlNodePtr node) {
    if (text::QualifiedNameIs(node->ns, node->name, name)) {
      found.push_back(node);
    }
  });
  return NodeList(doc_, std::move(found));
}

NodeList XMLElement::GetChildNodes() const {
  if (IsEmpty()) {
    return {};
  }
  std::vector<xmlNodePtr> children;
  // Takes direct children of every node type, text and comments included.
  for (xmlNodePtr child = node_->children; child != nullptr; child = child->next) {
    children.push_back(child);
  }
  return NodeList(doc_, std::move(children));
}

}  // namespace MSXMLWrapper
