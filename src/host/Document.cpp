#include "host/Document.h"

#include <utility>
#include <vector>

#include "host/Viewable.h"

namespace {

Viewable* activeDocument = nullptr;

}  // namespace

Viewable* ActiveDocument() {
  return activeDocument;
}

Viewable* SetActiveDocument(Viewable* document) {
  return std::exchange(activeDocument, document);
}

Text RelativeMoniker(const Viewable* from, const Viewable* to, bool absolute) {
  std::vector<const Viewable*> chain;  // `to` and its owners, innermost first
  for (const Viewable* current = to; current != nullptr && current != from;
       current = current->Owner()) {
    chain.push_back(current);
  }
  if (!chain.empty() && chain.back()->Owner() == nullptr && from != nullptr && to != from) {
    // `to` is not below `from`: the outermost owner is the root, not part of the path.
    chain.pop_back();
  }
  Text moniker;
  if (absolute) {
    moniker.Append('/');
  }
  for (auto object = chain.rbegin(); object != chain.rend(); ++object) {
    if (object != chain.rbegin()) {
      moniker.Append('/');
    }
    moniker.Append((*object)->GetName());
  }
  return moniker;
}
