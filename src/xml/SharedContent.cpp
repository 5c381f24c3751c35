/*
 * ShareContent swaps a text node's own string for the dictionary's equal one, once it has ruled
 * out content that must not be freed with xmlFree: text held inside the node and text the
 * dictionary already owns.
 */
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

}  // namespace

void ShareContent(xmlNodePtr text) noexcept {
  if (text == nullptr || text->type != XML_TEXT_NODE || text->content == nullptr ||
      text->doc == nullptr || text->doc->dict == nullptr || StoredInNode(text)) {
    return;
  }
  xmlDictPtr dict = text->doc->dict;
  // Stops after 33 bytes, so long text is not scanned to its end: 32 still qualifies, 33 means too
  // long.
  const std::size_t length =
      ::strnlen(reinterpret_cast<const char*>(text->content), kLongestSharedContent + 1);
  if (length > kLongestSharedContent || xmlDictOwns(dict, text->content) == 1) {
    return;
  }
  const int size = static_cast<int>(length);
  const xmlChar* shared = xmlDictSize(dict) < kMostSharedEntries
                              ? xmlDictLookup(dict, text->content, size)
                              : xmlDictExists(dict, text->content, size);
  if (shared == nullptr) {
    return;
  }
  // Freed only now, because the lookup reads the old content and a null result has to leave it in
  // place.
  xmlFree(text->content);
  text->content = const_cast<xmlChar*>(shared);
}

}  // namespace MSXMLWrapper
