#include "xml/SharedContent.h"

#include <libxml/dict.h>
#include <libxml/xmlmemory.h>

#include <cstring>

namespace MSXMLWrapper {

namespace {

// Content libxml2 keeps inside the node itself (a compact parse does this for short text).
bool StoredInNode(const xmlNode* text) {
  return text->content == reinterpret_cast<const xmlChar*>(&text->properties);
}

// The dictionary's copy of `content`, when content of its length is shared
// and the dictionary takes it; null otherwise.
const xmlChar* DictionaryCopy(xmlDictPtr dict, const xmlChar* content) {
  const std::size_t length =
      ::strnlen(reinterpret_cast<const char*>(content), kLongestSharedContent + 1);
  if (length > kLongestSharedContent) {
    return nullptr;
  }
  const int size = static_cast<int>(length);
  return xmlDictSize(dict) < kMostSharedEntries ? xmlDictLookup(dict, content, size)
                                                : xmlDictExists(dict, content, size);
}

}  // namespace

void ShareContent(xmlNodePtr text) noexcept {
  if (text == nullptr || text->type != XML_TEXT_NODE || text->content == nullptr ||
      text->doc == nullptr || text->doc->dict == nullptr || StoredInNode(text) ||
      xmlDictOwns(text->doc->dict, text->content) == 1) {
    return;
  }
  const xmlChar* shared = DictionaryCopy(text->doc->dict, text->content);
  if (shared == nullptr) {
    return;
  }
  xmlFree(text->content);
  text->content = const_cast<xmlChar*>(shared);
}

xmlNodePtr NewSharedText(xmlDocPtr doc, const xmlChar* content) noexcept {
  if (doc == nullptr || doc->dict == nullptr || content == nullptr) {
    return nullptr;
  }
  const xmlChar* shared = DictionaryCopy(doc->dict, content);
  if (shared == nullptr) {
    return nullptr;
  }
  xmlNodePtr text = xmlNewDocText(doc, nullptr);
  if (text != nullptr) {
    text->content = const_cast<xmlChar*>(shared);
  }
  return text;
}

}  // namespace MSXMLWrapper
