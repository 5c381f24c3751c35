/*
 * Pairs raw node pointers with the document reference that Item hands on with each node; without a
 * document the constructor drops the pointers, so Length is 0 and Item gives null nodes.
 */
#include "xml/NodeList.h"

#include <utility>

namespace MSXMLWrapper {

NodeList::NodeList(DocumentRef doc, std::vector<xmlNodePtr> nodes) noexcept
    : doc_(std::move(doc)), nodes_(std::move(nodes)) {
  if (doc_ == nullptr) {
    nodes_.clear();
  }
}

NodeList::~NodeList() = default;

long NodeList::Length() const noexcept {
  return static_cast<long>(nodes_.size());
}

XMLNode NodeList::Item(long index) const {
  if (index < 0 || static_cast<unsigned long>(index) >= nodes_.size()) {
    return {};
  }
  return XMLNode(doc_, nodes_[static_cast<std::size_t>(index)]);
}

}  // namespace MSXMLWrapper
