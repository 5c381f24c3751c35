/*
 * Ties an element to a reference on its document and reads values from the element's own attribute
 * list.
 */
#include "xml/AttributeMap.h"

#include <utility>

#include "xml/TextConversion.h"

namespace MSXMLWrapper {

// doc_ is initialised before element_, which tests it: both are set or both are null, also when
// doc is null or the node is no element.
AttributeMap::AttributeMap(DocumentRef doc, xmlNodePtr element) noexcept
    : doc_(element != nullptr && element->type == XML_ELEMENT_NODE ? std::move(doc) : nullptr),
      element_(doc_ != nullptr ? element : nullptr) {}

AttributeMap::~AttributeMap() = default;

std::string GetAttribute(const AttributeMap& map, const std::string& name) {
  const xmlNodePtr element = map.Element();
  if (element == nullptr) {
    return {};
  }
  for (xmlAttrPtr attribute = element->properties; attribute != nullptr;
       attribute = attribute->next) {
    if (!text::QualifiedNameIs(attribute->ns, attribute->name, name)) {
      continue;
    }
    return text::TakeXml(xmlNodeListGetString(element->doc, attribute->children, 1));
  }
  return {};
}

}  // namespace MSXMLWrapper
