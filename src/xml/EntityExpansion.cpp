#include "xml/EntityExpansion.h"

#include <cstring>
#include <unordered_map>
#include <vector>

namespace MSXMLWrapper::entities {

namespace {

// Sizes of entity expansions, each entity measured once however often it is referenced.
class ExpansionMeter {
 public:
  explicit ExpansionMeter(std::uint64_t budget) : budget_(budget) {}

  // Saturates just above the budget, so sums never overflow.
  std::uint64_t EntitySize(xmlEntityPtr entity, int depth) {
    const std::uint64_t too_large = budget_ + 1;
    if (entity == nullptr) {
      return 0;
    }
    if (depth > kMaxNesting) {
      return too_large;
    }
    if (auto found = sizes_.find(entity); found != sizes_.end()) {
      return found->second;
    }
    sizes_[entity] = too_large;  // while measuring: a reference back to it is a loop
    std::uint64_t size = 0;
    if (entity->etype == XML_INTERNAL_PREDEFINED_ENTITY) {
      size = TextSize(entity->content);
    } else {
      size = ListSize(entity->children, depth);
    }
    sizes_[entity] = size;
    return size;
  }

  // Every node of the sibling list first and below it, with references expanded.
  std::uint64_t ListSize(xmlNodePtr first, int depth) {
    std::uint64_t size = 0;
    std::vector<xmlNodePtr> pending{first};
    while (!pending.empty() && size <= budget_) {
      xmlNodePtr node = pending.back();
      if (node == nullptr) {
        pending.pop_back();
        continue;
      }
      pending.back() = node->next;
      size = Add(size, 1);
      switch (node->type) {
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
          size = Add(size, TextSize(node->content));
          break;
        case XML_ENTITY_REF_NODE:
          size = Add(size, EntitySize(ReferencedEntity(node), depth + 1));
          break;
        case XML_ELEMENT_NODE:
          pending.push_back(node->children);
          break;
        default:
          break;
      }
    }
    return size;
  }

  std::uint64_t Add(std::uint64_t a, std::uint64_t b) const {
    return a + b > budget_ || a + b < a ? budget_ + 1 : a + b;
  }

 private:
  static std::uint64_t TextSize(const xmlChar* text) {
    return text == nullptr ? 0 : std::strlen(reinterpret_cast<const char*>(text));
  }

  std::uint64_t budget_;
  std::unordered_map<xmlEntityPtr, std::uint64_t> sizes_;
};

}  // namespace

xmlEntityPtr ReferencedEntity(xmlNodePtr ref) {
  if (ref == nullptr || ref->type != XML_ENTITY_REF_NODE) {
    return nullptr;
  }
  // libxml2 points a reference's children at the entity declaration it resolved to.
  xmlEntityPtr entity = nullptr;
  if (ref->children != nullptr && ref->children->type == XML_ENTITY_DECL) {
    entity = reinterpret_cast<xmlEntityPtr>(ref->children);
  } else if (ref->doc != nullptr) {
    entity = xmlGetDocEntity(ref->doc, ref->name);
  }
  if (entity == nullptr || (entity->etype != XML_INTERNAL_GENERAL_ENTITY &&
                            entity->etype != XML_INTERNAL_PREDEFINED_ENTITY)) {
    return nullptr;
  }
  return entity;
}

bool ExpansionWithin(xmlDocPtr doc, std::uint64_t budget) {
  if (doc == nullptr) {
    return true;
  }
  ExpansionMeter meter(budget);
  std::uint64_t total = 0;
  // Only the references count here: the tree's own text is already in memory.
  std::vector<xmlNodePtr> pending{doc->children};
  while (!pending.empty() && total <= budget) {
    xmlNodePtr node = pending.back();
    if (node == nullptr) {
      pending.pop_back();
      continue;
    }
    pending.back() = node->next;
    if (node->type == XML_ENTITY_REF_NODE) {
      total = meter.Add(total, meter.EntitySize(ReferencedEntity(node), 1));
    } else if (node->type == XML_ELEMENT_NODE) {
      for (xmlAttrPtr attribute = node->properties; attribute != nullptr;
           attribute = attribute->next) {
        for (xmlNodePtr part = attribute->children; part != nullptr; part = part->next) {
          if (part->type == XML_ENTITY_REF_NODE) {
            total = meter.Add(total, meter.EntitySize(ReferencedEntity(part), 1));
          }
        }
      }
      pending.push_back(node->children);
    }
  }
  return total <= budget;
}

namespace {

// The line of every node from first on, and below them, becomes `line`.
void SetLines(xmlNodePtr first, unsigned short line) {
  std::vector<xmlNodePtr> pending{first};
  while (!pending.empty()) {
    xmlNodePtr node = pending.back();
    if (node == nullptr) {
      pending.pop_back();
      continue;
    }
    pending.back() = node->next;
    node->line = line;
    if (node->type == XML_ELEMENT_NODE) {
      pending.push_back(node->children);
    }
  }
}

// What `entity` holds, as new nodes of doc; null when it holds nothing.
xmlNodePtr CopyOfContent(xmlDocPtr doc, xmlEntityPtr entity) {
  if (entity->children != nullptr) {
    return xmlDocCopyNodeList(doc, entity->children);
  }
  return entity->content != nullptr ? xmlNewDocText(doc, entity->content) : nullptr;
}

// Puts the content of the entity `ref` stands for in its place; returns the first node put
// there, or the node after ref when the entity holds nothing.
xmlNodePtr Expand(xmlNodePtr ref, xmlEntityPtr entity) {
  xmlNodePtr next = ref->next;
  xmlNodePtr content = CopyOfContent(ref->doc, entity);
  if (content != nullptr) {
    SetLines(content, ref->line);
    next = content;
    while (content != nullptr) {
      xmlNodePtr following = content->next;
      content->next = nullptr;
      content->prev = nullptr;
      content->parent = nullptr;
      xmlNodePtr placed = xmlAddPrevSibling(ref, content);
      if (placed != content) {
        // Merged into a text before it: the copy is spent.
        if (next == content) {
          next = placed;
        }
      }
      content = following;
    }
  }
  xmlUnlinkNode(ref);
  xmlFreeNode(ref);
  return next;
}

}  // namespace

void ExpandInternalEntities(xmlDocPtr doc) {
  if (doc == nullptr) {
    return;
  }
  std::vector<xmlNodePtr> pending{xmlDocGetRootElement(doc)};
  while (!pending.empty()) {
    xmlNodePtr node = pending.back();
    if (node == nullptr) {
      pending.pop_back();
      continue;
    }
    if (node->type == XML_ENTITY_REF_NODE) {
      if (xmlEntityPtr entity = ReferencedEntity(node)) {
        pending.back() = Expand(node, entity);  // what came in is looked at next
        continue;
      }
    }
    pending.back() = node->next;
    if (node->type == XML_ELEMENT_NODE) {
      pending.push_back(node->children);
    }
  }
}

}  // namespace MSXMLWrapper::entities
