#pragma once

#include <libxml/tree.h>

#include <vector>

namespace MSXMLWrapper {

// Calls `visit` for every element from `first` on, its siblings and everything below them, in
// document order (pre-order), without recursion. An entity reference's children are the shared
// entity declaration, not part of the tree, so the walk does not enter them.
template <typename Visit>
void ForEachElementFrom(xmlNodePtr first, Visit&& visit) {
  std::vector<xmlNodePtr> pending{first};
  while (!pending.empty()) {
    xmlNodePtr node = pending.back();
    if (node == nullptr) {
      pending.pop_back();
      continue;
    }
    pending.back() = node->next;
    if (node->type == XML_ELEMENT_NODE) {
      visit(node);
      pending.push_back(node->children);
    }
  }
}

}  // namespace MSXMLWrapper
