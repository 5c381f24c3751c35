#pragma once

#include <libxml/tree.h>

#include "xml/DocumentHandle.h"

namespace MSXMLWrapper {

// Any node of a document (element, text, comment, ...) as handed out by a NodeList; wrap it in an
// XMLElement to use it. Keeps its document alive.
class XMLNode {
 public:
  XMLNode() noexcept = default;
  XMLNode(DocumentRef doc, xmlNodePtr node) noexcept;
  XMLNode(const XMLNode&) = default;
  XMLNode& operator=(const XMLNode&) = default;
  XMLNode(XMLNode&&) noexcept = default;
  XMLNode& operator=(XMLNode&&) noexcept = default;
  virtual ~XMLNode();

  bool IsNull() const noexcept { return node_ == nullptr; }
  xmlNodePtr Node() const noexcept { return node_; }
  const DocumentRef& Handle() const noexcept { return doc_; }

 private:
  DocumentRef doc_;
  xmlNodePtr node_ = nullptr;
};

}  // namespace MSXMLWrapper
