#pragma once

#include <libxml/tree.h>

#include <memory>
#include <string>
#include <vector>

namespace MSXMLWrapper {

// Owns one libxml2 document together with every node of it that is not (or no longer) in its
// tree. Wrappers, lists and documents share it through DocumentRef, so a node handed out stays
// valid for as long as anything still refers to its document: nodes taken out of the tree are
// kept, not freed, until the last reference goes.
class DocumentHandle {
 public:
  // Takes ownership of doc, which must not be null.
  explicit DocumentHandle(xmlDocPtr doc) noexcept;
  DocumentHandle(const DocumentHandle&) = delete;
  DocumentHandle& operator=(const DocumentHandle&) = delete;
  virtual ~DocumentHandle();

  xmlDocPtr Get() const noexcept { return doc_; }

  // A new element of this document outside its tree; null when libxml2 cannot allocate one.
  xmlNodePtr NewElement(const std::string& name);
  // Appends child, which must come from NewElement and still be outside the tree, as the last
  // child of parent; from then on the tree owns it. False (nothing changed) otherwise.
  bool AppendChild(xmlNodePtr parent, xmlNodePtr child);
  // Takes node out of the tree and keeps it until the document goes.
  void Detach(xmlNodePtr node);

 private:
  xmlDocPtr doc_;
  std::vector<xmlNodePtr> detached_;
};

using DocumentRef = std::shared_ptr<DocumentHandle>;

// Wraps doc in a new handle; frees doc if that fails. Null doc gives a null reference.
DocumentRef AdoptDocument(xmlDocPtr doc);

}  // namespace MSXMLWrapper
