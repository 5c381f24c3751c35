/*
 * Copies default attribute values from a document's internal subset onto its elements.
 * Declarations are first gathered by element name, then one walk over the tree adds what each
 * element lacks. The walk does not enter entity references, so internal entities must be expanded
 * beforehand for the elements they bring in to get defaults too.
 */
#include "xml/AttributeDefaults.h"

#include <libxml/valid.h>

#include "xml/ElementWalk.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace MSXMLWrapper::defaults {

namespace {

// Borrows both strings from the DTD, so it must not outlive the subset it was read from.
struct Default {
  const xmlChar* name;
  const xmlChar* value;
};

// The declared defaults by element name, in declaration order.
std::unordered_map<std::string, std::vector<Default>> DeclaredDefaults(xmlDtdPtr subset) {
  std::unordered_map<std::string, std::vector<Default>> defaults;
  for (xmlNodePtr node = subset->children; node != nullptr; node = node->next) {
    if (node->type != XML_ATTRIBUTE_DECL) {
      continue;
    }
    const auto* declaration = reinterpret_cast<xmlAttributePtr>(node);
    // #REQUIRED and #IMPLIED declarations have no value to supply; a plain default and #FIXED do.
    const bool hasDefault =
        declaration->def == XML_ATTRIBUTE_NONE || declaration->def == XML_ATTRIBUTE_FIXED;
    if (hasDefault && declaration->defaultValue != nullptr && declaration->prefix == nullptr &&
        declaration->elem != nullptr && declaration->name != nullptr) {
      defaults[reinterpret_cast<const char*>(declaration->elem)].push_back(
          {declaration->name, declaration->defaultValue});
    }
  }
  return defaults;
}

// Whether the element itself carries the attribute (xmlHasProp would also answer from the DTD).
bool Carries(xmlNodePtr element, const xmlChar* name) {
  for (xmlAttrPtr attribute = element->properties; attribute != nullptr;
       attribute = attribute->next) {
    if (attribute->ns == nullptr && xmlStrEqual(attribute->name, name) != 0) {
      return true;
    }
  }
  return false;
}

void Supply(xmlNodePtr element, const std::vector<Default>& defaults) {
  for (const Default& attribute : defaults) {
    // Needed because xmlNewProp appends without looking for an existing attribute. It also sees
    // what this loop added, so the first of two defaults for one name wins.
    if (!Carries(element, attribute.name)) {
      xmlNewProp(element, attribute.name, attribute.value);
    }
  }
}

}  // namespace

void SupplyAttributeDefaults(xmlDocPtr doc) {
  if (doc == nullptr || doc->intSubset == nullptr) {
    return;
  }
  const auto defaults = DeclaredDefaults(doc->intSubset);
  if (defaults.empty()) {
    return;
  }
  ForEachElementFrom(xmlDocGetRootElement(doc), [&](xmlNodePtr element) {
    if (const auto found = defaults.find(reinterpret_cast<const char*>(element->name));
        found != defaults.end()) {
      Supply(element, found->second);
    }
  });
}

}  // namespace MSXMLWrapper::defaults
