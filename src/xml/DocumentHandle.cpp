#include "xml/DocumentHandle.h"

#include <algorithm>

namespace MSXMLWrapper {

DocumentHandle::DocumentHandle(xmlDocPtr doc) noexcept : doc_(doc) {}

DocumentHandle::~DocumentHandle() {
  // Before the document: freeing a node uses the document's dictionary and ID table.
  for (xmlNodePtr node : detached_) {
    // Another component holding Document() may have put it into a tree, which owns it then.
    if (node->parent == nullptr) {
      xmlFreeNode(node);
    }
  }
  xmlFreeDoc(doc_);
}

xmlNodePtr DocumentHandle::NewElement(const std::string& name) {
  detached_.reserve(detached_.size() + 1);  // so that keeping the node cannot fail
  xmlNodePtr node =
      xmlNewDocNode(doc_, nullptr, reinterpret_cast<const xmlChar*>(name.c_str()), nullptr);
  if (node != nullptr) {
    detached_.push_back(node);
  }
  return node;
}

bool DocumentHandle::AppendChild(xmlNodePtr parent, xmlNodePtr child) {
  if (parent == nullptr || child == nullptr || child->parent != nullptr) {
    return false;
  }
  // Usually the element made last, so search from the back.
  auto it = std::find(detached_.rbegin(), detached_.rend(), child);
  if (it == detached_.rend()) {
    return false;
  }
  if (xmlAddChild(parent, child) == nullptr) {
    return false;
  }
  detached_.erase(std::next(it).base());
  return true;
}

void DocumentHandle::Detach(xmlNodePtr node) {
  if (node == nullptr || node->parent == nullptr) {
    return;
  }
  detached_.reserve(detached_.size() + 1);
  xmlUnlinkNode(node);
  detached_.push_back(node);
}

DocumentRef AdoptDocument(xmlDocPtr doc) {
  if (doc == nullptr) {
    return nullptr;
  }
  try {
    return std::make_shared<DocumentHandle>(doc);
  } catch (...) {
    xmlFreeDoc(doc);
    throw;
  }
}

}  // namespace MSXMLWrapper
