/*
 * Rebuilds a document's elements, attributes and text as a fresh libxml2 tree, depth first:
 * BuildBareCopy sets up the document and root, and CopyChildren recurses for the rest, passing
 * over other node kinds such as comments.
 */
#include "BareXmlFloor.h"

namespace {

void CopyChildren(xmlDocPtr target, xmlNodePtr to, xmlNodePtr from) {
  for (xmlNodePtr child = from->children; child != nullptr; child = child->next) {
    if (child->type == XML_TEXT_NODE) {
      xmlAddChild(to, xmlNewDocText(target, child->content));
    } else if (child->type == XML_ELEMENT_NODE) {
      xmlNodePtr copy = xmlNewDocNode(target, nullptr, child->name, nullptr);
      for (xmlAttrPtr attribute = child->properties; attribute; attribute = attribute->next) {
        // This string is newly allocated and xmlNewProp copies it, so it is freed each time round.
        xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attribute));
        xmlNewProp(copy, attribute->name, value);
        xmlFree(value);
      }
      xmlAddChild(to, copy);
      CopyChildren(target, copy, child);
    }
  }
}

}  // namespace

xmlDocPtr BuildBareCopy(xmlDocPtr description) {
  xmlDocPtr copy = xmlNewDoc(BAD_CAST "1.0");
  // Set before the first node is made, because xmlNewDocNode takes names from the document's
  // dictionary when there is one.
  copy->dict = xmlDictCreate();
  xmlNodePtr sourceRoot = xmlDocGetRootElement(description);
  xmlNodePtr root = xmlNewDocNode(copy, nullptr, sourceRoot->name, nullptr);
  xmlDocSetRootElement(copy, root);
  CopyChildren(copy, root, sourceRoot);
  return copy;
}
