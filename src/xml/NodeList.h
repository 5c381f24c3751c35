#pragma once

#include <libxml/tree.h>

#include <vector>

#include "xml/DocumentHandle.h"
#include "xml/XMLNode.h"

namespace MSXMLWrapper {

// A snapshot of nodes taken when the list was made; later changes to the tree do not show.
class NodeList {
 public:
  NodeList() noexcept = default;
  NodeList(DocumentRef doc, std::vector<xmlNodePtr> nodes) noexcept;
  NodeList(const NodeList&) = default;
  NodeList& operator=(const NodeList&) = default;
  NodeList(NodeList&&) noexcept = default;
  NodeList& operator=(NodeList&&) noexcept = default;
  virtual ~NodeList();

  long Length() const noexcept;
  // A null node when index is out of range.
  XMLNode Item(long index) const;

 private:
  DocumentRef doc_;
  std::vector<xmlNodePtr> nodes_;
};

}  // namespace MSXMLWrapper
