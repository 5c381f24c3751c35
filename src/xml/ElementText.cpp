#include "xml/ElementText.h"

#include <string_view>
#include <utility>
#include <vector>

#include "xml/EntityExpansion.h"

namespace MSXMLWrapper {

namespace {

bool IsXmlSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view View(const xmlChar* text) {
  return text == nullptr ? std::string_view()
                         : std::string_view(reinterpret_cast<const char*>(text));
}

class NormalisingText {
 public:
  void AddNormalised(std::string_view text) {
    for (char c : text) {
      if (IsXmlSpace(c)) {
        space_pending_ = true;
        continue;
      }
      FlushSpace();
      out_ += c;
    }
  }

  void Add(std::string_view text, bool verbatim) {
    if (verbatim) {
      AddVerbatim(text);
    } else {
      AddNormalised(text);
    }
  }

  void AddVerbatim(std::string_view text) {
    if (text.empty()) {
      return;  // an empty CDATA section must not split a run of spaces in two
    }
    FlushSpace();
    out_ += text;
  }

  // A space still pending here is trailing, so it is dropped.
  std::string Take() { return std::move(out_); }

 private:
  void FlushSpace() {
    // Nothing written yet means the run is leading, so it is dropped.
    if (space_pending_ && !out_.empty()) {
      out_ += ' ';
    }
    space_pending_ = false;
  }

  std::string out_;
  bool space_pending_ = false;
};

// xml:space on element itself: true for "preserve", false for "default", inherited otherwise.
bool PreservesSpace(xmlNodePtr element, bool inherited) {
  xmlChar* value = xmlGetNsProp(element, BAD_CAST "space", XML_XML_NAMESPACE);
  if (value == nullptr) {
    return inherited;
  }
  const std::string_view mode = View(value);
  const bool preserve = mode == "preserve" ? true : mode == "default" ? false : inherited;
  xmlFree(value);
  return preserve;
}

struct Level {
  xmlNodePtr next;  // the next sibling to read at this level
  bool preserve;
  int nesting;  // entity expansions this level is inside
};

}  // namespace

std::string ElementText(xmlNodePtr element) {
  if (element == nullptr) {
    return {};
  }
  NormalisingText text;
  // A stack rather than recursion: trees built by a program can be arbitrarily deep.
  std::vector<Level> levels{{element->children, xmlNodeGetSpacePreserve(element) == 1, 0}};
  while (!levels.empty()) {
    const Level level = levels.back();
    if (level.next == nullptr) {
      levels.pop_back();
      continue;
    }
    const xmlNodePtr node = level.next;
    levels.back().next = node->next;
    switch (node->type) {
      case XML_TEXT_NODE:
        text.Add(View(node->content), level.preserve);
        break;
      case XML_CDATA_SECTION_NODE:
        text.AddVerbatim(View(node->content));
        break;
      case XML_ELEMENT_NODE:
        levels.push_back({node->children, PreservesSpace(node, level.preserve), level.nesting});
        break;
      case XML_ENTITY_REF_NODE: {
        const xmlEntityPtr entity = entities::ReferencedEntity(node);
        if (entity == nullptr || level.nesting >= entities::kMaxNesting) {
          break;
        }
        if (entity->etype == XML_INTERNAL_PREDEFINED_ENTITY) {
          text.Add(View(entity->content), level.preserve);
        } else {
          levels.push_back({entity->children, level.preserve, level.nesting + 1});
        }
        break;
      }
      default:
        break;  // comments, processing instructions
    }
  }
  return text.Take();
}

}  // namespace MSXMLWrapper
